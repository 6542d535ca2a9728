#include <QApplication>

#include "programs/lister32/viewer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return vx::lister::RunViewer(args, true);
}
