/*
 * Wraps one edit callback in the state a load-bound cell needs: kind, load commands and source
 * number are set before it, and number and kind go back to zero before returning.
 */
#include "input/draw/bound_load_field.h"

#include "input/field_services.h"
#include "project/load_bindings.h"
#include "project/load_transfer.h"

namespace vx::input {

bool EditBoundLoadCell(std::int32_t i, std::int32_t j, std::int32_t k, std::int16_t kind,
                       const std::function<void()>& edit) {
  std::int16_t& fieldKind = project::fieldLoadKind();
  fieldKind = kind;
  project::SetCellKind(i, j, k, kind);
  // For j = 5 the cell above is j = 4.
  project::Loadmenu(1, i, j, k, i, j - 1, k);
  fieldSourceNumber() = project::GetBoundLoad(i, j, k);
  edit();
  const bool copied = project::Loadmenu(0, i, j, k, i, j - 1, k) == 1;
  fieldSourceNumber() = 0;
  fieldKind = 0;
  return copied;
}

}  // namespace vx::input
