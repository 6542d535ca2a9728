// The help and picture window: a modal dialog over the place on the 80 x 25
// grid where a help box would stand, with the help lines in a fixed-pitch
// line-drawing font and, in dialog 116, a text metafile drawn in a picture
// box beside them. Dialog 109 shows the text alone. Both close with push
// button 1008 or cancel.
#pragma once

#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

inline constexpr int kHelpTextDialog = 109;
inline constexpr int kHelpPictureDialog = 116;
inline constexpr int kHelpCloseButton = 1008;
inline constexpr int kHelpLines = 24;

// The help lines: 24 slots of 81 bytes, each a NUL-terminated text of at most
// 80 code page 850 characters.
using HelpLineStore = std::array<std::array<char, 81>, kHelpLines>;
HelpLineStore& helpLines();
// Stores the text (up to its NUL, at most 80 characters) in slot k (from 0)
// over a slot of blanks; a slot outside 0..23 is left alone.
void SetHelpLine(std::string_view text, std::int32_t k);

// The request of a help dialog: columns and rows from 0.
struct HelpRequest {
  std::int32_t textColumn = 0, textRow = 0, textWidth = 0, textHeight = 0;
  std::int32_t pictureColumn = 0, pictureRow = 0, pictureWidth = 0, pictureHeight = 0;
  std::string metafile;
  std::int32_t kind = 1;
};

// Where the dialog's client area and its button lie, in screen pixels.
struct HelpPlacement {
  int left = 0, top = 0, right = 0, bottom = 0;
  int buttonX = 0, buttonY = 0, buttonWidth = 0, buttonHeight = 0;
};
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 23;
// cw, ch: client size of the program window; originX, originY: its client
// origin on the screen.
HelpPlacement PlaceHelpDialog(const HelpRequest& r, int cw, int ch, int originX, int originY);

// Shows the help lines (and the metafile) in dialog 109 (kind 1) or 116
// (any other kind), columns and rows counted from 1; returns when it is
// closed. A picture that cannot be drawn closes the dialog and shows
// "Fehler beim Öffnen von Metafile!".
void ShowHelpDialog(std::int32_t textColumn, std::int32_t textRow, std::int32_t textWidth,
                    std::int32_t textHeight, std::int32_t pictureColumn, std::int32_t pictureRow,
                    std::int32_t pictureWidth, std::int32_t pictureHeight, std::string_view metafile,
                    std::int32_t kind);

// The dialog procedure's messages.
enum class HelpMessage { kInit, kPaint, kCommand };
struct HelpDialogState {
  HelpRequest request;
  HelpPlacement placement;
  QImage client;       // what the last paint drew
  bool fault = false;  // the picture could not be drawn
  bool closed = false;
};
// Handles one message: kInit places the dialog, kPaint paints the client
// area (and closes the dialog on a fault of the picture), kCommand closes it
// on 1008 or 2. True when the message was handled.
bool HelpDialogProc(HelpDialogState& state, HelpMessage message, int command = 0);

// Draws the metafile into the picture box of the dialog's painter (device =
// client pixels); 0 when it was read without fault, 1 otherwise; an empty
// name draws nothing and gives 0.
std::int32_t DrawMetafileGdi(QPainter& painter, const HelpRequest& r, int cw, int ch, std::string_view metafile);

}  // namespace vx
