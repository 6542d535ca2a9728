// The load-transfer dialogs in the window: the load reference of a field
// (dialog 122), the load transfer itself (dialog 150) and the input list of
// the print action (dialog 190), each with the controls of its template.
// They answer the dialog request as the scripted responder does, so the
// procedures behind them stay the same for both front ends.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <optional>

#include "platform/console/qt_window.h"
#include "platform/resources/resources.h"
#include "platform/vexodlg/vexodlg.h"
#include "project/load_transfer.h"
#include "runtime/text.h"
#include "screen/dialog_windows.h"

namespace vx {
namespace {

using tessera::Button;
using tessera::DialogRequest;
using tessera::DialogResult;
namespace res = resources;

QString Shown(std::string_view cp850) { return QString::fromStdString(Cp850ToUtf8(cp850)); }
std::string Cp(const QString& s) { return Utf8ToCp850(s.toStdString()); }

// The caption format of a template text with its "%d" replaced by n.
QString Caption(QString format, std::int64_t n) {
  const int at = format.indexOf("%d");
  if (at < 0) return format;
  return format.replace(at, 2, QString::number(n));
}

// Dialog 122: the reference described in text 1025, the caption by the
// sign of the number (formats 1027 and 1028); 1020 changes the reference
// through the load-transfer dialog, 1021 deletes it, OK and closing keep it.
std::optional<DialogResult> LoadReferenceWindow(QWidget& owner, const DialogRequest& r) {
  auto d = DialogFromTemplate(owner, res::kLoadReferenceDialog, r);
  if (!d) return std::nullopt;
  auto* text = d->control<QLabel>(res::kLoadReferenceText);
  auto* taken = d->control<QLabel>(res::kTakenCaptionFormat);
  auto* own = d->control<QLabel>(res::kOwnCaptionFormat);
  if (!text || !taken || !own || !d->control(project::kButtonChange) || !d->control(project::kButtonDelete) ||
      !d->control(1))
    return std::nullopt;
  taken->hide();
  own->hide();
  // The dialog's number is the one its procedure keeps as the saved number.
  const std::int64_t number = project::SavedLoadNumber();
  if (number != 0) d->setWindowTitle(Caption(number < 0 ? own->text() : taken->text(), number < 0 ? -number : number));
  text->setText(r.texts.size() > 1 ? Shown(r.texts[1]) : QString());
  d->setCloseResult(1);
  const int button = d->run();
  return DialogResult{static_cast<Button>(button == project::kButtonChange || button == project::kButtonDelete ? button : 1),
                      {""}};
}

// Dialog 150 on the choices of the procedure that shows it: the kind, the
// value and factor, and the lists of positions, supports, loads and
// reactions; its answer is the seven fields of the request, which the
// procedure checks as any answer.
std::optional<DialogResult> LoadTransferWindow(QWidget& owner, const DialogRequest& r) {
  const vexodlg::LoadTransferChoices* choices = vexodlg::ShownLoadTransferChoices();
  if (!choices || r.fields.size() < 7) return std::nullopt;
  auto d = DialogFromTemplate(owner, res::kLoadTransferDialog, r);
  if (!d) return std::nullopt;
  auto* kind = d->control<QComboBox>(res::kTransferKind);
  auto* value = d->control<QLineEdit>(res::kTransferValue);
  auto* factor = d->control<QLineEdit>(res::kTransferFactor);
  auto* positions = d->control<QListWidget>(res::kTransferPositions);
  auto* supports = d->control<QListWidget>(res::kTransferSupports);
  auto* loads = d->control<QListWidget>(res::kTransferLoads);
  auto* reactions = d->control<QListWidget>(res::kTransferReactions);
  auto* unit = d->control<QLabel>(res::kTransferUnit);
  if (!kind || !value || !factor || !positions || !supports || !loads || !reactions || !unit) return std::nullopt;

  const QString unitText = choices->kind == 2 ? "kNm" : choices->kind == 3 ? "kNm2" : "kN";
  unit->setText("Einheit: " + unitText);
  kind->addItem("Eigener Wert", "E");
  kind->addItem(Shown("Last\x81" "bernahme"), "L");
  value->setText(Shown(r.fields[1]));
  factor->setText(Shown(r.fields[2]));
  // Items show their text; the name they stand for is their data.
  auto add = [](QListWidget* list, const QString& shown, const QString& name) {
    auto* item = new QListWidgetItem(shown, list);
    item->setData(Qt::UserRole, name);
    return item;
  };
  auto select = [](QListWidget* list, const QString& name) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toString() == name) list->setCurrentRow(i);
  };
  auto chosen = [](const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
  };
  for (const vexodlg::LoadSource& s : choices->sources)
    add(positions, s.readable ? Shown(s.name) : Shown(s.name) + " (nicht lesbar)", Shown(s.name));

  auto source = [&]() -> const vexodlg::LoadSource* {
    const QString name = chosen(positions);
    for (const vexodlg::LoadSource& s : choices->sources)
      if (Shown(s.name) == name) return &s;
    return nullptr;
  };
  auto fillReactions = [&] {
    const QSignalBlocker quiet(reactions);
    reactions->clear();
    const vexodlg::LoadSource* s = source();
    if (!s || !s->readable) return;
    std::int32_t support = 0, load = 0;
    for (const auto& e : s->contents.supports)
      if (Shown(e.name) == chosen(supports)) support = e.number;
    for (const auto& e : s->contents.loads)
      if (Shown(e.name) == chosen(loads)) load = e.number;
    for (const auto& e : s->contents.reactions) {
      if (e.support != support || e.load != load) continue;
      const char* u = e.kind == 2 ? "kNm" : e.kind == 3 ? "kNm2" : "kN";
      add(reactions, Shown(e.name) + "  " + QString::number(e.value, 'f', 2) + " " + u, Shown(e.name));
    }
  };
  // The supports and loads of the chosen position; a store that cannot be
  // read shows its reason in their place.
  auto fillPosition = [&] {
    const QSignalBlocker quietSupports(supports), quietLoads(loads);
    supports->clear();
    loads->clear();
    if (const vexodlg::LoadSource* s = source()) {
      if (!s->readable) {
        auto* reason = add(supports, Shown(s->reason), QString());
        reason->setFlags(Qt::ItemIsEnabled);
      } else {
        for (const auto& e : s->contents.supports) add(supports, Shown(e.name), Shown(e.name));
        for (const auto& e : s->contents.loads) add(loads, Shown(e.name), Shown(e.name));
      }
    }
    fillReactions();
  };
  auto takeOver = [&] { return kind->currentData().toString() == "L"; };
  auto enable = [&] {
    value->setEnabled(!takeOver());
    for (QListWidget* l : {positions, supports, loads, reactions}) l->setEnabled(takeOver());
  };

  kind->setCurrentIndex(Trimmed(r.fields[0]) == "L" || Trimmed(r.fields[0]) == "l" ? 1 : 0);
  {
    const QSignalBlocker quiet(positions);
    select(positions, Shown(Trimmed(r.fields[3])));
  }
  fillPosition();
  select(supports, Shown(Trimmed(r.fields[4])));
  select(loads, Shown(Trimmed(r.fields[5])));
  fillReactions();
  select(reactions, Shown(Trimmed(r.fields[6])));
  enable();
  QObject::connect(kind, &QComboBox::currentIndexChanged, d.get(), enable);
  QObject::connect(positions, &QListWidget::currentRowChanged, d.get(), fillPosition);
  QObject::connect(supports, &QListWidget::currentRowChanged, d.get(), fillReactions);
  QObject::connect(loads, &QListWidget::currentRowChanged, d.get(), fillReactions);

  const int button = d->run();
  if (button != 1) return DialogResult{Button::kCancel, r.fields};
  return DialogResult{Button::kOk,
                      {takeOver() ? "L" : "E", Cp(value->text()), Cp(factor->text()), Cp(chosen(positions)),
                       Cp(chosen(supports)), Cp(chosen(loads)), Cp(chosen(reactions))}};
}

// Dialog 190: the lines of the input list, OK or Abbrechen.
std::optional<DialogResult> InputListWindow(QWidget& owner, const DialogRequest& r) {
  auto d = DialogFromTemplate(owner, res::kInputListDialog, r);
  if (!d) return std::nullopt;
  auto* lines = d->control<QListWidget>(res::kInputListLines);
  if (!lines || !d->control(1) || !d->control(2)) return std::nullopt;
  for (const std::string& t : r.texts) lines->addItem(Shown(Trimmed(t)));
  return DialogResult{d->run() == 1 ? Button::kOk : Button::kCancel, {}};
}

}  // namespace

void InstallLoadDialogWindows() {
  console::SetWindowDialog(res::kLoadReferenceDialog, LoadReferenceWindow);
  console::SetWindowDialog(res::kLoadTransferDialog, LoadTransferWindow);
  console::SetWindowDialog(res::kInputListDialog, InputListWindow);
}

}  // namespace vx
