/*
 * Builds the resource library in code: the title, the menu and the dialog templates are put
 * together in memory, and nothing is read from disk. LoadResourceLibrary checks the failure flag
 * and the name, then fills the maps of a new library from the builder functions above it. Lookups
 * by number return copies, so a caller may change what it gets without altering the library.
 * Dialog texts carry code page 850 bytes as escapes, whereas the menu texts are plain literals.
 */
#include "platform/resources/resources.h"

#include <atomic>

#include "runtime/dospath.h"

namespace vx::resources {

namespace {

// Shared by all loads in the process; atomic, so one thread may set it while another loads.
std::atomic<bool> gFail{false};

// The item numbers do not follow the order on the menu (115 stands before 112), so an item must be
// identified by number, not by position.
console::Menu FrameMenu() {
  using console::MenuItem;
  console::Menu m;
  m.popups = {
      {"Datei", {MenuItem{108, "Beenden", "Alt+F4"}}},
      {"Bearbeiten", {MenuItem{109, "Kopieren", "Strg+C"}, MenuItem{110, "Einfügen", "Strg+V"}}},
      {"Position",
       {MenuItem{118, "Speichern", "F11"}, MenuItem{119, "Projekt wechseln ...", "F12"}, MenuItem{},
        MenuItem{120, "Lastübernahme ...", "Strg+L"}, MenuItem{121, "Lastübergabe", ""}}},
      {"Extras", {MenuItem{113, "Rechner", ""}}},
      {"Hilfe",
       {MenuItem{111, "Hilfe zum Feld", "F1"}, MenuItem{115, "Hilfe zum Programm", ""},
        MenuItem{112, "Inhalt", ""}, MenuItem{124, "Tastatur", "Strg+I"},
        MenuItem{126, "Allgemeine Bedienung", ""}, MenuItem{}, MenuItem{127, "Info ...", ""}}},
  };
  return m;
}

using Kind = DialogControl::Kind;

DialogTemplate TemporarySaveDialog() {
  DialogTemplate t;
  t.caption = "Eingabe nicht gespeichert";
  // There is no button 2 here: the answer is yes or no, without a cancel.
  t.controls = {{Kind::kText, 0, "Die Eingabe wurde ohne Speichern verlassen."},
                {Kind::kText, 0, "Soll die bisherige Eingabe vorl\x84ufig gespeichert werden?"},
                {Kind::kButton, 6, "Ja"},
                {Kind::kButton, 7, "Nein"}};
  return t;
}

DialogTemplate ChangeProjectDialog() {
  DialogTemplate t;
  t.caption = "Projekt wechseln";
  // Order matters: each fixed text stands directly before the field it labels, and the three
  // buttons stay together to share a row.
  t.controls = {{Kind::kText, 0, "Laufwerk"},
                {Kind::kEdit, 1010, ""},
                {Kind::kText, 0, "Projektname"},
                {Kind::kEdit, 1009, ""},
                {Kind::kButton, 1, "OK"},
                {Kind::kButton, 2, "Abbrechen"},
                {Kind::kButton, 3, "Projekt w\x84hlen ..."}};
  return t;
}

DialogTemplate ProjectChoiceDialog() {
  DialogTemplate t;
  t.caption = "Projekt ausw\x84hlen";
  // Number 1010 is a combo box here but an edit field in ChangeProjectDialog, so code fetching it
  // by type must know which dialog it has. Both boxes start without entries.
  t.controls = {{Kind::kText, 0, "Laufwerk"},
                {Kind::kCombo, 1010, ""},
                {Kind::kText, 0, "Projekt"},
                {Kind::kCombo, 1011, ""},
                {Kind::kButton, 1, "OK"},
                {Kind::kButton, 2, "Abbrechen"}};
  return t;
}

DialogTemplate LoadReferenceDialog() {
  DialogTemplate t;
  t.caption = "Lastbezug";
  // The two texts with "%d" are formats for one int each, so an edit must keep exactly one "%d" in
  // them. The text with the empty string is a place to be filled for the field at hand.
  t.controls = {{Kind::kText, 0, "Lastbezug:"},
                {Kind::kText, kLoadReferenceText, ""},
                {Kind::kText, kTakenCaptionFormat, "Last\x81" "bernahme V%d"},
                {Kind::kText, kOwnCaptionFormat, "Eigener Wert \x9a%d"},
                {Kind::kButton, 1020, "\x8e" "ndern ..."},
                {Kind::kButton, 1021, "L\x94schen"},
                {Kind::kButton, 1, "OK"}};
  return t;
}

DialogTemplate LoadTransferDialog() {
  DialogTemplate t;
  // The literal is split after \x81 because the following "b" is a hex digit and would be taken
  // into the escape.
  t.caption = "Last\x81" "bertragung";
  // The lists and the unit text start empty; the template fixes only their numbers and order.
  t.controls = {{Kind::kText, 0, "Art"},
                {Kind::kCombo, kTransferKind, ""},
                {Kind::kText, 0, "Wert"},
                {Kind::kEdit, kTransferValue, ""},
                {Kind::kText, 0, "Faktor"},
                {Kind::kEdit, kTransferFactor, ""},
                {Kind::kText, 0, "Position"},
                {Kind::kList, kTransferPositions, ""},
                {Kind::kText, 0, "Auflager"},
                {Kind::kList, kTransferSupports, ""},
                {Kind::kText, 0, "Last"},
                {Kind::kList, kTransferLoads, ""},
                {Kind::kText, 0, "Reaktion"},
                {Kind::kList, kTransferReactions, ""},
                {Kind::kText, kTransferUnit, ""},
                {Kind::kButton, 1, "OK"},
                {Kind::kButton, 2, "Abbrechen"}};
  return t;
}

DialogTemplate InputListDialog() {
  DialogTemplate t;
  t.caption = "Liste der Eingabe";
  t.controls = {{Kind::kText, 0, "Die Liste der Eingabe wird ausgegeben f\x81r:"},
                {Kind::kList, kInputListLines, ""},
                {Kind::kButton, 1, "OK"},
                {Kind::kButton, 2, "Abbrechen"}};
  return t;
}

}  // namespace

// An unknown number and a stored empty string look the same to the caller; menu() and dialog()
// tell the two cases apart with nullopt.
std::string ResourceLibrary::string(int id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? std::string() : it->second;
}

std::optional<console::Menu> ResourceLibrary::menu(int id) const {
  auto it = menus_.find(id);
  if (it == menus_.end()) return std::nullopt;
  return it->second;
}

std::optional<DialogTemplate> ResourceLibrary::dialog(int id) const {
  auto it = dialogs_.find(id);
  if (it == dialogs_.end()) return std::nullopt;
  return it->second;
}

// A template already stored under this number is replaced.
void ResourceLibrary::addDialog(int id, DialogTemplate t) { dialogs_[id] = std::move(t); }

std::optional<ResourceLibrary> LoadResourceLibrary(std::string_view name) {
  if (gFail || !SameNameNoCase(name, kLibraryName)) return std::nullopt;
  // Each call makes its own library, so a dialog added to one is not found in another.
  ResourceLibrary r;
  r.strings_[kFrameTitle] = "Vendrix Tragwerksplanung";
  r.menus_[kFrameMenu] = FrameMenu();
  // This template uses plain texts and has no controls, while the ones below fill the controls and
  // leave the texts empty. Readers must cope with both forms.
  r.dialogs_[kAboutDialog] = DialogTemplate{"Info", {"Vendrix Tragwerksplanung", "Version", "OK"}, {}, {}};
  r.dialogs_[kTemporarySaveDialog] = TemporarySaveDialog();
  r.dialogs_[kChangeProjectDialog] = ChangeProjectDialog();
  r.dialogs_[kProjectChoiceDialog] = ProjectChoiceDialog();
  r.dialogs_[kLoadReferenceDialog] = LoadReferenceDialog();
  r.dialogs_[kLoadTransferDialog] = LoadTransferDialog();
  r.dialogs_[kInputListDialog] = InputListDialog();
  return r;
}

// Stays in force until called with false; libraries loaded earlier keep working.
void SetResourceLoadFailure(bool fail) { gFail = fail; }

}  // namespace vx::resources
