// The cutting-sketch data set for the cutting-sketch step that follows in
// the chain: "ARB.DAT" and "ARBT.DAT" (suite folder) with the plan, its
// storage rows and the sketch texts, and in the data-set directory (path
// slot 3) "TABM1" with the plan's storage-mat series as comma lines, read
// from "ITTT" and rewritten in "INFM".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/files/position_files.h"
#include "mesh/output/data_set_index.h"
#include "mesh/record.h"

namespace vx::mesh {

// The comma line of a series row (60 characters) in the series layout.
std::string Tabm1Line(const SeriesValues& values, int row);

// The records of "ARB.DAT".
std::vector<std::string> ArbDatHead(const PlanHeader& header, std::int32_t storageCount);
std::vector<std::string> ArbDatRows(const StorageRowTable& rows, const NameTable<kMaxRows>& names, int count,
                                    const PlanRecord& plan, std::string_view positionName);

// Writes the data set of the current position; the plan's storage rows.
std::int32_t Mschw();
// The entry of the output run: the number of storage rows (0: no data set,
// the step code then -1).
void Msch0(std::int32_t& count);

}  // namespace vx::mesh
