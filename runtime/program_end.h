// The end of a program that does not return to its caller (the next-program
// dispatcher, a fatal open, a stop on an internal error) unwinds as this
// exception to main, which carries out the end.
#pragma once

#include <stdexcept>
#include <string>

namespace vx {

class ProgramEnd : public std::exception {
 public:
  explicit ProgramEnd(int exitStatus, std::string reason = {})
      : status_(exitStatus), reason_(std::move(reason)) {}
  int status() const noexcept { return status_; }
  const std::string& reason() const noexcept { return reason_; }
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  int status_;
  std::string reason_;
};

}  // namespace vx
