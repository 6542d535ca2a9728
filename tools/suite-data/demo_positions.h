// The positions of the demo project, written from their text files through
// the suite's own record writers: the input file of each position (the
// defaults of a new position, then the words the text gives), its
// description and its record in the position list "PLANN", as the input
// programs save them. The list is written anew, so the demo project holds
// exactly the positions of the text files.
//
// A position file ("#" comments, UTF-8):
//   position=N          number in the project (1 to 99)
//   name=TEXT           name in the list (16 characters)
//   program=masonry|timber|mat
//   text=TEXT           the description line (first position text, 50)
//   description=TEXT    a line of the description file (66; repeatable)
//   WORD=VALUE          a word of the input record:
//     masonry: an element of the wall input file by its name and indices as
//       the file orders them, e.g. WallLength(1)=6.0, OpeningPier(1,1)=2.0,
//       SupportCodes(1,1,1)=G, HeaderWords(11)=1; a one-byte number as #N
//     timber: the words of timber-column, e.g. N(5)=1, R(8)=6, C(83)=G
//     mat: StorageSeries=N and ListSeries=N (the catalogue's series, 1 to
//       9; 1 when not given), StorageMat=QUANTITY DESIGNATION [LENGTH WIDTH]
//       (a stock mat of the series, cut to length and width in m when
//       given) and ListMat=QUANTITY DESIGNATION, one a row in plan order;
//       the rows as the mat pages fill them from the series, saved as the
//       mat program saves a plan (ARB1 and the plan record, kinds 1 and 2)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx::suitedata {

// Writes the positions of the files into the demo project of the suite tree
// (its drive-c/vendrix/W1/D1/). The tree's suite folder must hold the mask
// files, the grade file and the mat program's series. Empty on success, else what went wrong (the file
// and line).
std::string WriteDemoPositions(const std::filesystem::path& tree, const std::vector<std::filesystem::path>& files);

}  // namespace vx::suitedata
