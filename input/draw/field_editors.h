// The field editors of the mask steps: a number field (integer, real or
// yes/no, `Numein`), a text field (`Alfein`), the choice between them by a
// kind letter (`Fne`), the reset of the per-field settings (`Lmpull`); the
// keystroke loop both editors run (`Strinp` with `Actcha`, `Chknum`,
// `Actbla`); the wait for the next key or click and its meaning (`Reakbd`,
// `Lmchkz`, `Lmmocu`, `Lmscpf`, `Lmdrag`, `Lmtast`, `wdelay`); the editing
// keys and the field outline (`Lmzelb`, `Lmeumr`), the routines of the
// field's pull-down list and the warning beep (`Belmsk`).
//
// All words live in `maske`, `mskcom` and `mpull`; everything runs on the
// logic thread. Texts are code page 850, blank-padded to their length.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vx::input {

// Return codes of the editors.
enum FieldCode : std::int32_t {
  kFieldAccepted = 0, kFieldPageDown = 1, kFieldBack = 2, kFieldEscape = 3, kFieldNext = 4,
  kFieldPageUp = 5,
};
// Exit codes that only the edit loop uses.
inline constexpr std::int32_t kExitRedraw = -2, kExitCursor = -1, kExitDefault = 999, kExitCharacter = 1000;

// The editor by kind letter: "N" a number field whose format text ("f2.0",
// "f6.3") gives an integer or a real field; any other letter a text field of
// `length` characters.
void Fne(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view format, float value,
         char kind, float defaultValue, std::string_view defaultText, std::int32_t& code, std::int32_t mode,
         float& result, std::span<char> resultText);

// Number field of format "In", "Fw.d" or "Ew.d" (formatLength characters of
// format). Mode 1 only shows the field and returns 4.
void Numein(std::int32_t column, std::int32_t row, std::int32_t formatLength, std::string_view format, float value,
            float defaultValue, std::int32_t& code, std::int32_t mode, float& result, float lower, float upper);

// Text field of `length` characters; resultText receives the edit buffer.
void Alfein(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text,
            std::string_view defaultText, std::int32_t& code, std::int32_t mode, std::span<char> resultText);

void Lmpull();

// n beeps; none for n of 0 or less.
void Belmsk(std::int32_t n);

// The edit loop on `buffer` (length bytes); the exit code is left in mskcom.
void Strinp(std::int32_t cursorStartColumn, std::int32_t firstColumn, std::span<char> buffer,
            std::string_view shown, std::int32_t length, std::int32_t row);
void Actcha(std::span<char> buffer, std::int32_t length);
void Chknum(std::int32_t& rejected);
void Actbla(std::span<char> buffer, std::int32_t length, std::int32_t position);

void Reakbd(std::int32_t& keyCode, std::span<char> buffer, std::int32_t length);
void Lmchkz(std::span<char> buffer, std::int32_t length);
void Lmmocu(std::int32_t direction, std::int32_t length);
void Lmscpf(std::int32_t slot);
void Lmdrag(std::int32_t& dx, std::int32_t& dy, std::int32_t& button);
void Lmtast(std::int32_t& button);
// Asks the window to move the mouse pointer to the top-left pixel of a cell
// (the mouse-move request of `maske`). With the mouse in use the stored
// mouse position takes the middle of that cell at once and the cell becomes
// the target and mouse cell, as the mouse step would make it once the
// pointer arrived: Enter then takes the entry the pointer was sent to.
// Nothing for a cell off the grid.
void RequestPointerAtCell(std::int32_t column, std::int32_t row);
// Reads the mouse button (0 none, 1 left, 2 right; 0 when the mouse is not
// used), the pointer's movement since the stored position in dx and dy.
std::int32_t ReadButton(std::int16_t& dx, std::int16_t& dy);
// Waits on the window's events (mouse moves, ticks, the release) until no
// mouse button is held, serving the status clock; returns at once when none
// is held. Any other event (a key) ends the wait and is not kept.
void WaitForButtonRelease();
// The next event while a mouse button is held (for drag loops that read the
// mouse after each event): true for a mouse event or a tick, false for any
// other event, which is not kept.
bool WaitWhileButtonHeld();
void wdelay(std::int16_t seconds);

// The editing keys: 1 Insert, 2 Delete, 3 Backspace.
void Lmzelb(std::int32_t mode, std::span<char> buffer, std::int32_t length);
void Lmeumr(std::int32_t row, std::int32_t column, std::int32_t length, std::int32_t slot, std::int32_t mode);

// The field's pull-down list. Without a current list (working kind 0) they
// draw nothing and change nothing; Lmpulc finds no entry, Lmchkt gives 0.
void Lmpula(std::int32_t mode);
void lmpacopd(std::int32_t mode);
void Lmpulb();
void Lmpulc(std::int32_t& found, std::int32_t& entry);
void Lmchkt(std::int32_t direction, std::int32_t from, std::int32_t& result);
void Lmpuln(std::span<const char> text, std::int32_t length);
void Lmpuls(std::span<const char> text, std::int32_t length, std::int32_t entry, std::int32_t& match);
void Lmknos(std::int32_t entry, std::int32_t raised);
void Lmpscr(std::int32_t rows, std::span<char> text, std::int32_t length);
void Lmpge1(std::int32_t mode, std::int32_t firstEntry, std::span<std::int32_t> flags, std::int32_t count);

// The read/write format of the number field being edited ("(F6.3)"); blank
// while a text field is edited. The paste of a number uses it.
std::string_view CurrentNumberFormat();

}  // namespace vx::input
