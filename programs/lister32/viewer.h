// The list viewer's window side: one painter for screen and printer over the
// page model, the printing (to the default printer, or a PDF file in the
// list's project folder), the window with its pages, and the answer to the programs' request
// to show a list in the open viewer.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QPen>
#include <QRectF>

#include "programs/lister32/list_model.h"

class QMainWindow;
class QPainter;
class QPagedPaintDevice;

namespace vx::lister {

// The rows of a painted page: header block, body, footer block.
inline constexpr int kHeaderRows = 6;
inline constexpr int kFooterRows = 5;

// The text metafiles of a list's placed drawings, by the name the list
// gives; a drawing without one here is a framed box with its file name.
using Drawings = std::map<std::string, std::vector<std::string>>;
// Reads the drawings of the pages from the list's directory (names matched
// without regard to case); a missing or unreadable file is left out.
Drawings ReadDrawings(const std::vector<Page>& pages, const std::filesystem::path& listDirectory);

// Paints one page into rect (the printable area).
void PaintPage(QPainter& painter, const QRectF& rect, const Page& page, const Layout& layout,
               const Drawings& drawings = {});
// Paints every page onto the device, one device page each; false when the
// device could not be painted on.
bool PaintPages(QPagedPaintDevice& device, const std::vector<Page>& pages, const Layout& layout,
                const Drawings& drawings = {});
// Draws a text metafile into box: its window fitted and centred, y upwards,
// clipped to the box. False when the lines hold no drawable window (then
// nothing is drawn).
bool PaintMetafile(QPainter& painter, const QRectF& box, const std::vector<std::string>& lines);
// The pen of a placed drawing: colour n of the console's 16 colours (white
// drawn black on paper) and the six line types (1 solid, 2 dotted, 3
// dashed, 4 long dashes, 5 dash-dot, 6 dash-dot-dot; any other solid).
QColor PaperColour(std::int32_t colour);
void SetLineType(QPen& pen, std::int32_t type);

// Answers the programs' requests on the viewer's local socket: show is asked
// for the list file of each request and says whether it now shows it.
class ListServer {
 public:
  explicit ListServer(std::function<bool(const std::filesystem::path&)> show);
  ~ListServer();
  ListServer(const ListServer&) = delete;
  ListServer& operator=(const ListServer&) = delete;
  // Listens at the socket (a stale one of an ended viewer is replaced).
  bool Listen(const std::filesystem::path& socket);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs the viewer for its arguments (UTF-8, after the program name).
// Interactive: messages in boxes and, with "/s", the window until it is
// closed; otherwise, and on the offscreen platform or with "/p", messages go
// to stderr and the viewer ends. Without "/prj" the project is the current
// one of the path file.
int RunViewer(const std::vector<std::string>& args, bool interactive);

// The viewer's window on one list file, not yet shown: its first size fits
// the screen's free area, and its pages follow the width of the window.
// Null, with the reason in error, when the list cannot be read.
std::unique_ptr<QMainWindow> NewViewerWindow(const std::filesystem::path& list, const std::string& name,
                                             std::string& error);

}  // namespace vx::lister
