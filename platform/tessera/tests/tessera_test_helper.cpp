// A second program for the tests of the common services: it takes and
// probes locks from its own process, and as a started program it writes its
// arguments to the file named by VX_HELPER_ARGS_OUT (and lingers for
// VX_HELPER_LINGER_MS milliseconds).
//
//   helper hold <drive C> <position> <user>   take the lock, print "rc=N", wait for EOF
//   helper probe <drive C> <position>         print "locked=N user=NAME"
//   helper unlock <drive C> <position>        UnLockPosition, print "done"
//   helper instance <runtime dir> <name>      print "another=N", wait for EOF
// The project directory is "C:\PROJ\".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/tessera/linux_tessera.h"
#include "runtime/dospath.h"

using vx::tessera::LinuxTessera;

namespace {

constexpr const char* kProject = "C:\\PROJ\\";

void WaitForEof() {
  char c;
  while (::read(0, &c, 1) > 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* out = std::getenv("VX_HELPER_ARGS_OUT")) {
    std::ofstream f(std::string(out) + ".tmp", std::ios::binary);
    for (int i = 0; i < argc; ++i) f << argv[i] << '\n';
    f.close();
    std::rename((std::string(out) + ".tmp").c_str(), out);
    // A program that runs on after it started (VX_HELPER_LINGER_MS).
    if (const char* ms = std::getenv("VX_HELPER_LINGER_MS")) ::usleep(1000u * std::atoi(ms));
    return 0;
  }
  if (argc < 4) return 2;
  const std::string cmd = argv[1];
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (cmd == "instance") {
    vx::tessera::LinuxTesseraOptions o;
    o.runtimeDirectory = argv[2];
    o.programName = argv[3];
    LinuxTessera t(o);
    std::printf("another=%d\n", t.Is_Another_APP_Runing());
    WaitForEof();
    return 0;
  }
  vx::CurrentDriveMap().drives['C'] = argv[2];
  const int position = std::atoi(argv[3]);
  LinuxTessera t;
  if (cmd == "hold" && argc >= 5) {
    std::printf("rc=%d\n", t.LockPosition(position, argv[4], kProject));
    WaitForEof();
    return 0;
  }
  if (cmd == "probe") {
    std::int32_t locked = -1;
    t.IsPositionLocked(position, locked, kProject);
    const auto holder = t.LastRefusedHolder();
    std::printf("locked=%d user=%s\n", locked, holder ? holder->user.c_str() : "");
    return 0;
  }
  if (cmd == "unlock") {
    t.UnLockPosition(position, kProject);
    std::printf("done\n");
    return 0;
  }
  return 2;
}
