// The position menu headless on the project of the direct-start tests (three
// positions of "K.734" in "PLANN", their data files, stale work copies): the
// program's main loop calls Mask with a stub input in place of the program's
// own, and the files and screen cells are read afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/run.h"
#include "project/handover.h"
#include "project/menu/tests/direct_fixture.h"

namespace vx::menu::testing {

class MenuFixture : public DirectFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What the main loop saw after one call of Mask.
  struct Pass {
    std::int32_t action = 0;
    bool saveEnabled = false;
  };
  // The stub input of a pass: sets the input return code for the next call
  // of Mask; false ends the loop.
  using Input = std::function<bool(const Pass&)>;

  // Runs the main loop: Mask, then the input, at most `passes` times.
  console::ScriptedResult MainLoop(const std::string& script, const Input& input, int passes = 6);
  // The loop with an input that ends after the first pass.
  console::ScriptedResult Once(const std::string& script);

  // The texts of the message boxes shown, and one argument of each call of
  // an operation of the services.
  static std::vector<std::string> Boxes(const console::ScriptedResult& r);
  std::vector<std::string> Args(std::string_view operation, std::size_t arg = 0) const;
  // The program-name file of the work folder with the record of "K.734".
  void WriteProgramNames();
  // The 43 lines of the chain file "STAPCOM" as read back; false when it
  // is not there.
  bool ReadStapcom(project::Stapcom& s) const;

  // Row n (from 1) of the cells of the script's "dump NAME".
  std::string DumpRow(const std::string& name, int n) const;

  std::vector<Pass> passes_;
};

}  // namespace vx::menu::testing
