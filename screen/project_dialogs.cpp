#include "screen/project_dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <memory>
#include <optional>

#include "platform/console/console.h"
#include "platform/console/qt_window.h"
#include "platform/resources/resources.h"
#include "project/project_dialogs.h"
#include "runtime/text.h"
#include "screen/dialog_windows.h"
#include "screen/window_layer.h"

namespace vx {
namespace {

using tessera::Button;
using tessera::DialogRequest;
using tessera::DialogResult;

QString Shown(std::string_view cp850) { return QString::fromStdString(Cp850ToUtf8(cp850)); }

}  // namespace

std::unique_ptr<console::TemplateDialog> DialogFromTemplate(QWidget& owner, int resource, const DialogRequest& r) {
  const auto library = resources::LoadResourceLibrary(resources::kLibraryName);
  if (!library) return nullptr;
  const auto t = library->dialog(resource);
  if (!t || t->controls.empty()) return nullptr;
  std::vector<console::WindowControl> controls;
  for (const resources::DialogControl& c : t->controls) {
    console::WindowControl w;
    switch (c.kind) {
      case resources::DialogControl::Kind::kText: w.kind = console::WindowControl::Kind::kText; break;
      case resources::DialogControl::Kind::kEdit: w.kind = console::WindowControl::Kind::kEdit; break;
      case resources::DialogControl::Kind::kCombo: w.kind = console::WindowControl::Kind::kCombo; break;
      case resources::DialogControl::Kind::kButton: w.kind = console::WindowControl::Kind::kButton; break;
      case resources::DialogControl::Kind::kList: w.kind = console::WindowControl::Kind::kList; break;
    }
    w.id = c.id;
    w.text = Shown(c.text);
    controls.push_back(std::move(w));
  }
  return std::make_unique<console::TemplateDialog>(&owner, resource, Shown(r.caption.empty() ? t->caption : r.caption),
                                                   controls);
}

namespace {

// Dialog 112: yes keeps the input, no discards it. It must be answered:
// it has no Cancel, and Escape and the close box do nothing.
std::optional<DialogResult> TemporarySaveWindow(QWidget& owner, const DialogRequest& r) {
  auto d = DialogFromTemplate(owner, resources::kTemporarySaveDialog, r);
  if (!d || !d->control(6) || !d->control(7)) return std::nullopt;
  // Only "Nein" discards; a dialog ended any other way keeps the input.
  return DialogResult{d->run() == static_cast<int>(Button::kNo) ? Button::kNo : Button::kYes, {}};
}

// Dialog 114 on the dialog object of the procedure that shows it.
std::optional<DialogResult> ProjectChoiceWindow(QWidget& owner, const DialogRequest& r) {
  project::ShownProjectDialog* shown = project::ShownDialog(project::kProjectChoiceDialog);
  if (!shown) return std::nullopt;
  auto d = DialogFromTemplate(owner, resources::kProjectChoiceDialog, r);
  if (!d) return std::nullopt;
  auto* drives = d->control<QComboBox>(1010);
  auto* projects = d->control<QComboBox>(1011);
  auto* ok = d->control<QPushButton>(1);
  if (!drives || !projects || !ok) return std::nullopt;
  project::ProjectChoiceDialog& c = *shown->choice;
  auto index = [](int i) { return i == project::kNoSelection ? -1 : i; };

  for (const std::string& e : c.driveEntries()) drives->addItem(Shown(e));
  drives->setCurrentIndex(index(c.driveSelection()));
  auto fillProjects = [&] {
    const QSignalBlocker quiet(projects);
    projects->clear();
    for (const std::string& n : c.projectNames()) projects->addItem(Shown(n));
    projects->setCurrentIndex(index(c.projectSelection()));
    ok->setEnabled(c.okEnabled());
  };
  fillProjects();
  // A drive taken from the list refills the projects with the drive's first
  // one selected; a change of the drive by the keys or the wheel as well.
  auto takeDrive = [&](int i) {
    c.SelectDrive(i);
    fillProjects();
  };
  QObject::connect(drives, &QComboBox::activated, d.get(), takeDrive);
  QObject::connect(drives, &QComboBox::currentIndexChanged, d.get(), [&](int i) {
    if (i >= 0 && i != c.driveSelection()) takeDrive(i);
  });
  QObject::connect(projects, &QComboBox::currentIndexChanged, d.get(), [&](int i) {
    c.SelectProject(i);
    ok->setEnabled(c.okEnabled());
  });
  // OK stays disabled until both lists have a selection.
  d->setButtonHandler(1, [&] {
    if (c.okEnabled()) d->done(1);
  });
  const int button = d->run();
  shown->driven = true;
  const auto selected = [](const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
  };
  return DialogResult{button == 1 ? Button::kOk : Button::kCancel,
                      {selected(c.driveEntries(), c.driveSelection()), selected(c.projectNames(), c.projectSelection())}};
}

// Dialog 113 on the dialog object of the procedure that shows it; its
// button 3 runs dialog 114 over it.
std::optional<DialogResult> ChangeProjectWindow(QWidget& owner, const DialogRequest& r) {
  project::ShownProjectDialog* shown = project::ShownDialog(project::kChangeProjectDialog);
  if (!shown) return std::nullopt;
  auto d = DialogFromTemplate(owner, resources::kChangeProjectDialog, r);
  if (!d) return std::nullopt;
  auto* drive = d->control<QLineEdit>(1010);
  auto* name = d->control<QLineEdit>(1009);
  auto* ok = d->control<QPushButton>(1);
  auto* choose = d->control<QPushButton>(3);
  if (!drive || !name || !ok || !choose) return std::nullopt;
  const project::ChangeProjectDialog& c = *shown->change;
  drive->setReadOnly(true);
  name->setReadOnly(true);
  auto fill = [&] {
    drive->setText(Shown(c.driveText()));
    name->setText(Shown(c.nameText()));
  };
  fill();
  choose->setEnabled(c.chooseEnabled());
  d->setButtonHandler(3, [&] {
    if (shown->chooseAnother()) fill();
    ok->setDefault(true);
    ok->setFocus();
  });
  const int button = d->run();
  shown->driven = true;
  return DialogResult{button == 1 ? Button::kOk : Button::kCancel, {c.driveText(), c.nameText()}};
}

}  // namespace

void InstallProjectDialogs() {
  SetChangeProjectDialog([](ProjectChoice& chosen) {
    const bool locked = console::Current().store().changeProjectLock() != 0;
    project::DialogProject p;
    // The window layer's project directory belongs to the logic thread; the
    // dialog reads the current project from the path file, which every
    // change of project writes before the directory follows it.
    if (project::ChangeProjectDialogProc(std::string(), locked, p) != 1) return 0;
    chosen.drive = p.drive[0];
    chosen.name = std::string(p.name.trimmed());
    chosen.number = p.number;
    return 1;
  });
  console::SetWindowDialog(resources::kTemporarySaveDialog, TemporarySaveWindow);
  console::SetWindowDialog(resources::kChangeProjectDialog, ChangeProjectWindow);
  console::SetWindowDialog(resources::kProjectChoiceDialog, ProjectChoiceWindow);
  InstallLoadDialogWindows();
}

}  // namespace vx
