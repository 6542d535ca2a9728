#include "project/menu/batch_request.h"

#include <utility>

namespace vx::menu {

namespace {

BatchRequest& batchRequest() {
  static BatchRequest r;
  return r;
}

}  // namespace

void Stapeiqw(std::int32_t& status) { status = 0; }

void SetBatchRequest(BatchRequest request) { batchRequest() = std::move(request); }

void RunBatchRequest(std::int32_t& status) {
  if (batchRequest()) batchRequest()(status);
  else Stapeiqw(status);
}

void Berwin(const Text<25>&, const Text<25>&) {}
void ShowStatusWindow(const Text<25>&, const Text<25>&) {}
void Stapaus(const Text<25>&, const Text<25>&, std::int32_t) {}

}  // namespace vx::menu
