/*
 * Holds one process-wide hook, built at first use; setting another replaces it.
 */
#include "mesh/messages.h"

#include <utility>

namespace vx::mesh {

namespace {
MessageHook& Hook() {
  static MessageHook h;
  return h;
}
}  // namespace

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

void ShowMeshMessage(int number) {
  if (Hook()) Hook()(number);
}

}  // namespace vx::mesh
