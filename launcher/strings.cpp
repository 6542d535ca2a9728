/*
 * Turns a string number into its text by bisecting a constant table. StringText is the one way in,
 * since the table sits in an unnamed namespace. A lookup allocates nothing and changes no state,
 * and the view it returns points into a string literal, so callers may keep it for the whole run.
 * The search depends on the rising order of the numbers, so a new row has to go in at its numeric
 * place.
 */
#include "launcher/strings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vx::launcher {
namespace {

// Sorted by number.
constexpr std::pair<unsigned, std::string_view> kStrings[] = {
    {128, "Tarvisco-Manager"},
    {1008, "0 KB"},
    {1009, "%lu KB Frei"},
    {1012, "%lu KB"},
    {1013, "ITEM_%d"},
    {1014, "DESCRIPTION"},
    {1015, "COMMAND_LINE"},
    {1016, "WORKING_DIRECTORY"},
    {1017, "PARAMETER"},
    {1018, "ICON_FILE"},
    {1019, "ICON_NUMBER"},
    {1020, "FOCUS"},
    {1021, "RECTANGLE"},
    {1022, "PAGE"},
    {1023, "SIZE"},
    {1024, "TITLE"},
    {1025, "COLOR_TITLE"},
    {1026, "COLOR_PAGE"},
    {1028, "Tarvisco-Manager Version %d.%d"},
    {1029, "Copyright © "},
    {1030, "RUN"},
    {59137, "UF"},
    {59138, "NUM"},
    {59139, "RF"},
    {61446, "Wählen Sie ein Symbol aus."},
    {61447, "Kein Symbol gefunden."},
    {61448, "Soll das Symbol wirklich gelöscht werden ?"},
    {61451, "Soll die Karteikarte wirklich gelöscht werden ?"},
    {61453, "Die Zugriffskennung ist falsch."},
    {61454, "Die angegebene Zugriffskennung ist falsch."},
    {61455, "Die Datei  ZG_USER konnte nicht gefunden werden bzw. nicht geöffnet werden"},
    {61457, "Bitte geben Sie eine Beschreibung an."},
    {61458, "Möchten Sie sich wirklich neu anmelden ?"},
    {61459, "Die angegebene Zugriffskennung ist falsch. Beachten Sie dabei Groß- und Kleinschreibung."},
    {61460, "Anmeldung schlug fehl. Bitte wenden Sie sich an Ihren System-Administrator."},
    {61462, "Willkommen"},
    {61463, "Datei Komponente nicht gefunden. Überprüfen Sie, ob Pfad- und Dateiname richtig sind."},
    {61464, "Das System konnte Sie nicht anmelden. Überprüfen Sie Benutzername oder wenden Sie sich an Ihren System-Administrator. "},
    {61465, "Das System konnte Sie nicht anmelden. Bitte wenden Sie sich an Ihren System-Administrator. "},
    {61466, "Durwin Office - Rechteverwaltung"},
    {61467, "Neu anmelden nicht möglich. Bitte schließen Sie zuerst das Modul Zugriffsrechte."},
    {61468, "Sind Sie sicher, daß Sie die Standard-Einstellungen wiederherstellen möchten ?"},
    {61469, "Die Komponente konnte nicht gestartet werden."},
    {61470, "Das laufende Programm konnte nicht geschlossen werden. Bitte beenden Sie es zuerst."},
    {61471, "Die Benutzerdatei ist gerade gesperrt. Bitte versuchen Sie es später noch einmal."},
    {61472, "Die neue Zugriffskennung kann nicht gespeichert werden. Bitte wenden Sie sich an Ihren System-Administrator."},
    {61473, "Ihr Eintrag in der Benutzerdatei wurde geändert. Bitte melden Sie sich neu an."},
    {61474, "Die Hilfedatei wurde nicht gefunden:"},
    {61475, "Die Hilfe kann nicht angezeigt werden: kein Programm zum Anzeigen (Browser, xdg-open) gefunden."},
    {62001, "Die Karte konnte nicht geöffnet werden."},
    {62002, "Die Karte konnte nicht gespeichert werden."},
    {62003, "Die Karte konnte nicht angelegt werden."},
    {62010, "Der Manager kann nicht starten: seine Sperrdatei lässt sich nicht sicher anlegen."},
};

}  // namespace

std::string_view StringText(unsigned id) {
  // Finds the first row whose number is not below `id`; a row out of order could make this search
  // miss entries that are in the table.
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const auto& e, unsigned v) { return e.first < v; });
  // The end test comes first because a number above 62010 leaves nothing to dereference. The
  // second test catches gaps: 1027 has no row, so the search stops at 1028, and without the
  // comparison the caller would get the version text instead of an empty view.
  if (it == std::end(kStrings) || it->first != id) return {};
  // A copy of the view, not of the characters.
  return it->second;
}

}  // namespace vx::launcher
