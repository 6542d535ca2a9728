// The messages of the mat program by number: the screen's message routine
// once the program has installed it, nothing before. The core (rows, files,
// series) reports through it without knowing the screen.
#pragma once

#include <functional>

namespace vx::mesh {

using MessageHook = std::function<void(int number)>;
void SetMessageHook(MessageHook hook);
// Shows message `number` through the hook (nothing while none is set).
void ShowMeshMessage(int number);

}  // namespace vx::mesh
