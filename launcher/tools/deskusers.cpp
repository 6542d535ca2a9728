// deskusers: creates and maintains the user file "z2_user.dbf" of the
// launcher's login. The access code is read from the terminal without echo,
// or as the first line of standard input; never from the command line.
//
//   deskusers create FILE
//   deskusers add FILE LOGNAME [--flags N] [--set FIELD=VALUE]...
//   deskusers flags FILE LOGNAME N
//   deskusers delete FILE LOGNAME
//   deskusers list FILE
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "launcher/users/userfile.h"
#include "runtime/atomic_file.h"

namespace users = vx::launcher::users;

namespace {

// A user file is small; anything beyond this is not one.
constexpr std::size_t kMaxUserFile = std::size_t{64} << 20;

constexpr const char* kUsage =
    "usage: deskusers create FILE\n"
    "       deskusers add FILE LOGNAME [--flags N] [--set FIELD=VALUE]...\n"
    "       deskusers flags FILE LOGNAME N\n"
    "       deskusers delete FILE LOGNAME\n"
    "       deskusers list FILE\n"
    "The access code of add is read from the terminal, or as the first line of standard input.\n";

// A command line that is not understood: the usage, status 2.
int Usage(const std::string& why = {}) {
  if (!why.empty()) std::cerr << "deskusers: " << why << "\n";
  std::cerr << kUsage;
  return 2;
}

int Fail(const std::string& file, const std::string& reason) {
  std::cerr << "deskusers: " << file << ": " << reason << "\n";
  return 1;
}

int CannotOpen(const std::string& file, int error) {
  std::cerr << "deskusers: cannot open " << file << ": " << std::strerror(error) << "\n";
  return 1;
}

bool ParseNumber(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= 0 && value <= 999999;
}

// The access code: from the terminal without echo (asked twice), else the
// first line of standard input.
bool ReadCode(std::string& code) {
  auto readLine = [](std::string& line) {
    line.clear();
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
  };
  if (!isatty(STDIN_FILENO)) return readLine(code) || true;
  termios old{};
  tcgetattr(STDIN_FILENO, &old);
  termios quiet = old;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  std::string again;
  std::cerr << "Zugriffskennung: " << std::flush;
  readLine(code);
  std::cerr << "\nWiederholen: " << std::flush;
  readLine(again);
  std::cerr << "\n";
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
  bool same = code == again;
  std::fill(again.begin(), again.end(), '\0');
  if (!same) std::cerr << "deskusers: the codes differ\n";
  return same;
}

// Changes a user file under the lock the launcher's login and its change of
// access code take, and writes it whole (mode 0600).
template <typename Change>
int Modify(const std::string& file, Change change) {
  const users::UserFileLock lock(file, users::LockUse::Write);
  if (lock.status() == users::Status::Locked) return Fail(file, "the file is in use");
  std::string bytes, reason;
  if (!vx::ReadFile(file, bytes, &reason, kMaxUserFile)) {
    std::cerr << "deskusers: cannot open " << file << ": " << reason << "\n";
    return 1;
  }
  if (lock.status() != users::Status::Ok)
    return Fail(users::UserFileLockPath(file).string(), "the lock file cannot be made");
  if (!change(bytes, reason)) return Fail(file, reason);
  if (users::WriteUserFile(file, bytes) != users::Status::Ok) return Fail(file, std::strerror(errno));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  if (argc < 3) return Usage();
  const std::string cmd = argv[1], file = argv[2];
  if (cmd == "create" && argc == 3) {
    if (::access(file.c_str(), F_OK) == 0) return Fail(file, "the file exists already");
    if (users::WriteUserFile(file, users::NewUserFile(users::StandardFields())) != users::Status::Ok)
      return Fail(file, std::strerror(errno));
    return 0;
  }
  if (cmd == "add" && argc >= 4) {
    users::NewUser user;
    user.logName = argv[3];
    user.address.assign(9, {});
    for (int i = 4; i < argc; ++i) {
      std::string a = argv[i];
      if (a == "--flags" && i + 1 < argc) {
        if (!ParseNumber(argv[++i], user.flags)) return Usage("bad flags: " + std::string(argv[i]));
      } else if (a == "--set" && i + 1 < argc) {
        std::string kv = argv[++i];
        auto eq = kv.find('=');
        int field = -1;
        for (int k = 0; k < 9 && eq != std::string::npos; ++k)
          if (kv.substr(0, eq) == users::kAddressFields[k]) field = k;
        if (field < 0) return Usage("unknown field in " + kv);
        user.address[field] = kv.substr(eq + 1);
      } else {
        return Usage();
      }
    }
    if (user.logName.empty() || user.logName.size() > 10) return Usage("a login name has 1 to 10 characters");
    if (::access(file.c_str(), F_OK) != 0) return CannotOpen(file, errno);
    if (!ReadCode(user.code)) return 1;
    // As the login's change of code: a user without a code is refused.
    if (user.code.empty()) return Fail(file, "an empty access code is refused; nothing was added");
    if (user.code.size() > 40) return Fail(file, "an access code has at most 40 characters");
    int rc = Modify(file, [&](std::string& b, std::string& r) { return users::AddUser(b, user, &r); });
    std::fill(user.code.begin(), user.code.end(), '\0');
    return rc;
  }
  if (cmd == "flags" && argc == 5) {
    long flags = 0;
    if (!ParseNumber(argv[4], flags)) return Usage("bad flags: " + std::string(argv[4]));
    return Modify(file, [&](std::string& b, std::string& r) { return users::SetUserFlags(b, argv[3], flags, &r); });
  }
  if (cmd == "delete" && argc == 4)
    return Modify(file, [&](std::string& b, std::string& r) { return users::DeleteUser(b, argv[3], &r); });
  if (cmd == "list" && argc == 3) {
    if (::access(file.c_str(), R_OK) != 0) return CannotOpen(file, errno);
    users::LoginTable table;
    if (users::ReadLoginTable(file, table) != users::Status::Ok)
      return Fail(file, "in use, or not a user file");
    for (const users::UserEntry& e : table.users)
      std::cout << (e.active ? ' ' : '*') << ' ' << e.logName << " flags=" << e.flags << "\n";
    return 0;
  }
  return Usage();
}
