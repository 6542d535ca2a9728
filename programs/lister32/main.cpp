/*
 * Ends early without a display; otherwise the viewer gets the arguments QApplication left in argv,
 * without the program's name.
 */
#include <QApplication>

#include "platform/console/run.h"
#include "programs/lister32/viewer.h"

int main(int argc, char** argv) {
  if (!vx::console::CheckDisplay(argv[0])) return vx::console::kNoDisplay;
  QApplication app(argc, argv);
  vx::console::LoadGermanQtTexts();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return vx::lister::RunViewer(args, true);
}
