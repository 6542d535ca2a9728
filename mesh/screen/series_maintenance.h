// The maintenance of the mat series, reached through the batch command of
// the position menu: the series menu and its chooser, the name-and-number
// entry the editors share, the storage-mat and list-mat editors, the
// printouts of a series and the special-length series.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "mesh/record.h"
#include "mesh/series/series.h"

namespace vx::mesh {

// The driver: runs until the engineer leaves the series menu.
void Zede3();
// The series menu: entry 1-6 and the step code (5 returned as 3).
void Zede3h(std::int32_t& code, std::int32_t& entry);
// The chooser of an existing series: itab 1-9 storage, 11-19 list.
void Zede3w(const std::string& occupancy, std::int32_t& code, std::int32_t& fieldState, std::int32_t& itab,
            std::string_view storageHeading, std::string_view listHeading);

// The name and target number of the series being edited. Prepare with
// itabfd 99 (storage, special length) or -99 (list); later calls edit.
struct NameEntry {
  std::int32_t itab = 0;    // the series' own number (0: new series)
  std::int32_t itabfd = 0;  // the target number
  std::int32_t firstFree = 0;
  SeriesKind kind = SeriesKind::kStorage;
  Name name;
  Name sourceName;
  int left = 4;  // the editor's left column
};
// Preparation: false (message 18) when a new series finds no free number.
bool Zede3nPrepare(NameEntry& e, const std::string& occupancy, const NameTable<kSeriesPerKind>& names);
void Zede3n(NameEntry& e, const std::string& occupancy, const NameTable<kSeriesPerKind>& names,
            std::int32_t& code);

// Deletes series itab after the prompt; message 25 for an active series.
void DeleteSeries(std::int32_t itab, std::string& occupancy);

// The editors: itab 0 = new series, else the series of the kind; the
// occupancy follows a save.
void Zede3m(std::int32_t itab, std::string& occupancy);
void Zede3l(std::int32_t itab, std::string& occupancy);

// The printouts of a series: the step code of the options (5 = choose again).
std::int32_t Zede3d(std::int32_t itab);
std::int32_t Zede3p(std::int32_t itab);

// Special lengths.
void Zede5();
void Zede5h(std::int32_t& code, std::int32_t& entry);
void Zede5w(const std::string& occupancy, std::int32_t& code, std::int32_t& fieldState, std::int32_t& n,
            std::int32_t entry, const std::string& presence);
void Zede5m(std::int32_t n, std::int32_t entry, const std::string& occupancy, std::int32_t& code);
std::int32_t Zede5d(std::int32_t n);

// Plugs the maintenance into the program's batch routine.
void InstallSeriesMaintenance();

}  // namespace vx::mesh

namespace vx::mesh {

// The frame the series printouts run in: the print-options screen (its
// step code), the start of the list under a heading, series name and kind
// (1 storage, 2 list, 3 special lengths), and the end of the list. Lines go
// through the print-line writer of the text service. Without a frame the
// options return 0 and the list is neither started nor ended. The list
// start finds the series key in plan text 2 and the kind and series name in
// the record's printout words.
struct SeriesListFrame {
  std::function<std::int32_t(std::string_view title)> options;
  std::function<std::int32_t(std::string_view heading, const Name& seriesName, std::int32_t kind)> start;  // status
  std::function<void()> end;
};
void SetSeriesListFrame(SeriesListFrame frame);

}  // namespace vx::mesh
