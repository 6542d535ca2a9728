// The pull-down list routines that the field editors call, in their form for
// a field without a list (working kind 0): nothing is drawn, no list word
// changes, no entry lies under the mouse and no entry is selectable. The
// list part fills them in.
#include "input/draw/field_editors.h"

namespace vx::input {

void Lmpula(std::int32_t) {}
void lmpacopd(std::int32_t) {}
void Lmpulb() {}

void Lmpulc(std::int32_t& found, std::int32_t& entry) {
  found = 0;
  entry = 0;
}

void Lmchkt(std::int32_t, std::int32_t, std::int32_t& result) { result = 0; }
void Lmpuln(std::span<const char>, std::int32_t) {}
void Lmpuls(std::span<const char>, std::int32_t, std::int32_t, std::int32_t& match) { match = 0; }
void Lmknos(std::int32_t, std::int32_t) {}
void Lmpscr(std::int32_t, std::span<char>, std::int32_t) {}
void Lmpge1(std::int32_t, std::int32_t, std::span<std::int32_t>, std::int32_t) {}

}  // namespace vx::input
