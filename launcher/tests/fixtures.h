// Small helpers of the launcher's Qt tests: a temporary system directory,
// files written and read, and headless card windows.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/cards/propdoc.h"
#include "launcher/platform/fakes.h"
#include "launcher/platform/linux_services.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Kept in the global namespace, where the Qt types live, so that googletest finds the overload by
// argument-dependent lookup.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }

namespace vx::launcher::testing {

// Binary mode keeps "\r\n" as given, and an existing file is replaced. The stream is a temporary,
// so the file is closed and complete when the call returns.
inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A missing file reads as an empty string without an error; tests that must tell the two apart
// check for existence separately.
inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A card window without a screen: records what the framework did to it.
class StandInCardWindow : public CardWindow {
 public:
  // The document is not owned and must outlive the window.
  explicit StandInCardWindow(CPropDoc* doc) : doc_(doc) {}
  CPropDoc* Document() const override { return doc_; }
  void SetTitle(const QString& t) override { title = t; }
  void InitialUpdate(bool visible) override { shown = visible; }
  // Counts the call, then passes it on to the document and marks that as modified, so a later save
  // includes it.
  void ArrangeItems() override {
    ++arranged;
    doc_->ArrangeItems();
    doc_->SetModifiedFlag();
  }
  QString title;
  bool shown = false;
  int arranged = 0;

 private:
  CPropDoc* doc_;
};

// Owns its windows and hands out plain pointers, which become invalid once DestroyCardWindow is
// called for them.
class StandInWindowFactory : public CardWindowFactory {
 public:
  CardWindow* CreateCardWindow(CPropDoc& doc) override {
    // Lets a test play a failed creation: null is returned and nothing is stored.
    if (fail) return nullptr;
    windows.push_back(std::make_unique<StandInCardWindow>(&doc));
    return windows.back().get();
  }
  void DestroyCardWindow(CardWindow* w) override {
    std::erase_if(windows, [w](const auto& p) { return p.get() == w; });
  }
  bool fail = false;
  std::vector<std::unique_ptr<StandInCardWindow>> windows;
};

// The services with fakes, in a temporary system directory.
struct FakeServices {
  // `services` points into this object, so it must stay where it was built for as long as the
  // services are used.
  FakeServices() : dir(tmp.path()) {
    services.systemDirectory = &dir;
    services.prompter = &prompter;
    services.processes = &processes;
    services.launcher = &launcher;
    services.opener = &opener;
    services.windows = &windows;
    services.versions = &versions;
    // Kept short so that a test waiting for a program to close does not stall.
    services.closeTimeoutMs = 300;
  }
  std::filesystem::path Sys(const std::string& name = {}) const {
    return name.empty() ? std::filesystem::path(tmp.path().toStdString())
                        : std::filesystem::path(tmp.path().toStdString()) / name;
  }
  // Must stay ahead of `dir`, which is built from its path. Being first, it is also destroyed
  // last, and the directory is removed only after the fakes are gone.
  QTemporaryDir tmp;
  FixedSystemDirectory dir;
  FakePrompter prompter;
  FakeProcessTable processes;
  FakeProcessLauncher launcher;
  FakeDocumentOpener opener;
  FakeWindowSystem windows;
  FakeVersionInfo versions;
  LauncherServices services;
};

}  // namespace vx::launcher::testing
