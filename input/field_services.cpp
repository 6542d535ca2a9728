/*
 * Holds the process-wide connection points that the field editors call through: one service
 * pointer, two hooks, a help-call counter and the source number of the field. A setter replaces
 * whatever was installed before, and the calls that use the service or a hook cope with none being
 * there. The save status itself lives in the project record, so Ippa and its callers share that
 * word.
 */
#include "input/field_services.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "project/records.h"

namespace vx::input {

namespace {

class NoLoadBindings final : public LoadBindingService {
 public:
  void Loadbind(std::int32_t) override {}
  void FreeLoadNumbers(std::int32_t& own, std::int32_t& taken) override { own = taken = 1; }
  void ShowLoadReferenceDialog(std::int32_t&) override {}
  std::int32_t Lmlast(std::span<char>) override { return 0; }
  void EnableLoadCommands() override {}
};

NoLoadBindings gNoLoadBindings;
LoadBindingService* gLoadBindings = nullptr;
SaveHook gSaveHook;
HelpHook gHelpHook;

}  // namespace

void SetLoadBindingService(LoadBindingService* service) { gLoadBindings = service; }
// Chosen anew at each call, so a reference kept across SetLoadBindingService still names the
// former service.
LoadBindingService& loadBindings() { return gLoadBindings ? *gLoadBindings : gNoLoadBindings; }

void SetSaveHook(SaveHook hook) { gSaveHook = std::move(hook); }

std::int32_t& saveStatus() { return project::vdx_mqw().saveStatus; }

void Ippa() {
  // A hook that never reaches the save leaves the status nonzero, so that
  // nothing that depends on a saved position follows.
  saveStatus() = 1;
  if (gSaveHook) gSaveHook();
}

void SetHelpHook(HelpHook hook) { gHelpHook = std::move(hook); }

std::int32_t& helpCallsWithoutHelp() {
  static std::int32_t calls = 0;
  return calls;
}

void Lmhelp(std::int32_t n) {
  if (gHelpHook) gHelpHook(n);
  else ++helpCallsWithoutHelp();
}

std::int32_t& fieldSourceNumber() {
  static std::int32_t number = 0;
  return number;
}

void FormatFieldLoadReference(std::span<char> text, std::int32_t length, std::int32_t /*fieldWidth*/) {
  // A negative length must become 0 before the cast, which would otherwise turn it into a huge
  // unsigned count.
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  std::fill_n(text.begin(), n, ' ');
  const std::int32_t b = fieldSourceNumber();
  std::string s = b < 0 ? std::string(" \x9a") : std::string(" V");
  const long magnitude = std::labs(static_cast<long>(b));
  if (magnitude <= 99999) s += std::to_string(magnitude);
  // Cuts to the space given: source number 123 with n = 3 shows " V1".
  std::copy_n(s.begin(), std::min(n, s.size()), text.begin());
}

}  // namespace vx::input
