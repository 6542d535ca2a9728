/*
 * Builds a throwaway project on disk and runs programs against it. Open copies the suite, installs
 * the recording services and loads the path table, and the other calls rely on that having worked.
 * AddPosition keeps the position list in memory and writes it out whole, HandOver then names one
 * of its records as the position to calculate, and Record reads the list back from disk to show
 * what a program changed. Most steps return an empty string on success and otherwise the reason.
 * Close must come last, as it removes the copy.
 */
#include "programs/mascal/tests/suite_project.h"

#include <chrono>
#include <thread>

#include "masonry/input/arb1.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/ini.h"
#include "runtime/textfile.h"
#include "tools/demo-lists/program_run.h"

namespace vx::mascal::testing {

// The base class records the call, then its status is replaced by that of a real copy: 0 when both
// paths resolve and the copy works, else 6. An unresolved path means that no copy is tried.
void CopyingTessera::copyf(std::string_view source, std::string_view target, std::int32_t& status) {
  RecordingTessera::copyf(source, target, status);
  const auto from = ResolveDosPath(tessera::CallerText(source));
  const auto to = ResolveDosPath(tessera::CallerText(target));
  status = from && to && CopyFileAtomic(*from, *to).empty() ? 0 : 6;
}

std::string SuiteProject::Open(const fs::path& installedTree, bool keepDemo) {
  suite_ = std::make_unique<console::TempSuite>(installedTree);
  if (!suite_->ok()) return suite_->error();
  tessera::SetTessera(&tessera_);
  project::ResetSharedRecords();
  if (std::string w = IniWriteString(suite_->suiteFolder() / "vendrix.ini", "Lister", "Drucker", "PDF"); !w.empty())
    return w;
  project_ = suite_->root() / "drive-c/vendrix/W1/D1";
  errFile_ = suite_->root() / "mascal.err";
  // The fixtures make their own position list: the demo project's position
  // files go, so that no description or list of theirs is taken for a
  // fixture's.
  std::error_code ec;
  if (keepDemo) {
    records_ = programrun::ReadPositionList(project_ / "PLANN");
  } else {
    for (const auto& e : fs::directory_iterator(project_, ec)) {
      const std::string n = e.path().filename().string();
      // Eleven characters is the length of a name such as dat0101.001: three letters, four digits,
      // the dot and three digits.
      if (n.size() == 11 && (n.rfind("dat", 0) == 0 || n.rfind("DAT", 0) == 0)) fs::remove(e.path(), ec);
    }
  }
  std::int32_t s = 0;
  project::LoadPathTable(project::kGeneralChannel, s, 7, "RECHNEN");
  if (s != 0) return "RECHNEN: " + std::to_string(s);
  return SetOutputMode(0);
}

// Open units are closed while their files still exist. The services pointer is cleared because it
// refers to a member of this object and would dangle once the object is gone.
void SuiteProject::Close() {
  project::CloseAllUnits();
  tessera::SetTessera(nullptr);
  suite_.reset();
}

std::string SuiteProject::AddPosition(int number, const std::string& name, const masonry::Mwein& rec,
                                      bool withoutInput, const std::string& code) {
  // Numbers count from 1, and position 101 sits at index 100. Adding it to an empty list creates
  // 100 blank records before it, so that its place in the file is right.
  if (records_.size() < static_cast<std::size_t>(number)) records_.resize(static_cast<std::size_t>(number));
  project::PositionRecord r;
  r.flags = Text<20>("1" + std::string(19, '0'));
  r.name = Text<16>(name);
  r.code = Text<5>(code);
  r.user = Text<50>("");
  r.created = Text<25>("03/04/2021 10:11:12");
  r.modified = Text<25>("03/04/2021 10:11:12");
  r.text1 = Text<50>("Mauerwerk " + name);
  records_[static_cast<std::size_t>(number - 1)] = r;
  std::string plann;
  for (const auto& p : records_) plann += EncodePositionRecord(p);
  if (std::string w = WriteFileAtomic(project_ / "PLANN", plann); !w.empty()) return w;
  char file[16];
  std::snprintf(file, sizeof file, "dat%04d.001", number);
  // The record is already on disk with its input flag set, even when withoutInput leaves the file
  // out; that mismatch is what the test of a missing input needs.
  if (!withoutInput && !masonry::Mauers(rec, project_ / file).ok()) return std::string("Mauers ") + file;
  return {};
}

std::string SuiteProject::HandOver(int number) {
  // The position must have been added before, since at() throws for a number beyond the list.
  return programrun::HandOver(records_.at(static_cast<std::size_t>(number - 1)), number, "mascal",
                              "MAUERWERKSNACHWEIS");
}

std::string SuiteProject::SetOutputMode(int mode) { return programrun::SetOutputMode(suite_->suiteFolder(), mode); }

bool SuiteProject::WaitForChain(int seconds) { return programrun::WaitForChain(seconds); }

int SuiteProject::RunProgram(const std::string& program, const std::vector<std::string>& script,
                             struct rusage* usage) {
  programrun::Start start;
  start.exe = fs::path(VX_BIN_DIR) / program;
  start.suiteFolder = suite_->suiteFolder();
  start.script = suite_->root() / "mascal.script";
  start.errFile = errFile_;
  // The single-instance locks of this project's programs, apart from those
  // of other tests running at the same time.
  start.runtimeDir = suite_->root() / "run";
  const programrun::Result r = programrun::Run(start, script);
  if (usage) *usage = r.usage;
  chainEnded_ = r.chainEnded;
  return r.status;
}

std::string SuiteProject::Bytes(const fs::path& p) const {
  std::string data;
  ReadFile(p, data);
  return data;
}

project::PositionRecord SuiteProject::Record(int number) const {
  project::PositionRecord r;
  const std::string plann = Bytes(project_ / "PLANN");
  // Records are 400 bytes long, so 101 starts at byte 40000 and needs a file of at least 40400. A
  // shorter file gives back a default record, not an error.
  const std::size_t off = static_cast<std::size_t>(number - 1) * 400;
  if (plann.size() >= off + 400) project::DecodePositionRecord(std::string_view(plann).substr(off, 400), r);
  return r;
}

bool SuiteProject::WaitFor(const fs::path& p, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    // An empty file does not count yet, because its writer may only just have created it. With
    // seconds at 0 the loop never looks and the answer is false.
    if (fs::exists(p, ec) && fs::file_size(p, ec) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace vx::mascal::testing
