// The pull-down list routines that the field editors call. They forward to
// the list part (pulldown.h), which for a field without a list (working
// kind 0) draws nothing, changes no list word and selects no entry.
#include "input/draw/field_editors.h"
#include "input/draw/pulldown.h"

namespace vx::input {

void Lmpula(std::int32_t mode) { list::Lmpula(mode); }
void lmpacopd(std::int32_t mode) { list::lmpacopd(mode); }
void Lmpulb() { list::Lmpulb(); }
void Lmpulc(std::int32_t& found, std::int32_t& entry) { list::Lmpulc(found, entry); }
void Lmchkt(std::int32_t direction, std::int32_t from, std::int32_t& result) {
  list::Lmchkt(direction, from, result);
}
void Lmpuln(std::span<const char> text, std::int32_t length) { list::Lmpuln(text, length); }
void Lmpuls(std::span<const char> text, std::int32_t length, std::int32_t entry, std::int32_t& match) {
  list::Lmpuls(text, length, entry, match);
}
void Lmknos(std::int32_t entry, std::int32_t raised) { list::Lmknos(entry, raised); }
void Lmpscr(std::int32_t rows, std::span<char> text, std::int32_t length) { list::Lmpscr(rows, text, length); }
void Lmpge1(std::int32_t mode, std::int32_t first, std::span<std::int32_t> flags, std::int32_t count) {
  list::Lmpge1(mode, first, flags, count);
}

}  // namespace vx::input
