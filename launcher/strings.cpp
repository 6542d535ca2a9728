#include "launcher/strings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vx::launcher {
namespace {

// Sorted by number.
constexpr std::pair<unsigned, std::string_view> kStrings[] = {
    {128, "Tarvisco-Manager"},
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
    {1030, "RUN"},
    {61457, "Bitte geben Sie eine Beschreibung an."},
    {61462, "Willkommen"},
    {61463, "Datei Komponente nicht gefunden. Überprüfen Sie, ob Pfad- und Dateiname richtig sind."},
    {61468, "Sind Sie sicher, daß Sie die Standard-Einstellungen wiederherstellen möchten ?"},
    {61469, "Die Komponente konnte nicht gestartet werden."},
    {61470, "Das laufende Programm konnte nicht geschlossen werden. Bitte beenden Sie es zuerst."},
    {62001, "Die Karte konnte nicht geöffnet werden."},
    {62002, "Die Karte konnte nicht gespeichert werden."},
    {62003, "Die Karte konnte nicht angelegt werden."},
};

}  // namespace

std::string_view StringText(unsigned id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const auto& e, unsigned v) { return e.first < v; });
  if (it == std::end(kStrings) || it->first != id) return {};
  return it->second;
}

}  // namespace vx::launcher
