// Runs of the built program through the loads page: the loads typed into the
// table of a separate wall are in the saved wall input.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/vexostore/vexostore.h"
#include "programs/maswin/tests/maswin_run.h"
#include "project/load_bindings.h"
#include "runtime/atomic_file.h"
#include "runtime/le.h"

namespace vx::maswin::testing {
namespace {

TEST_F(MaswinRun, SeparateWallLoadsAreSaved) {
  AddPosition(101, "WAND9", "", [](masonry::Mwein& rec) {
    rec.WallCount() = 1;
    rec.WallName(1) = Text<11>("A");
    rec.WallLength(1) = 4.0f;
    rec.WallHeight(1) = 2.75f;
    for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
  });
  const ProcessRun r = Run("separate_loads.txt", {"$_MEIER", "WAND9"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE EINZELWAENDE"), std::string::npos)
      << DumpRow("loads", 8) << "\n" << DumpRow("loads", 9) << "\n" << r.stderrText;
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["LoadCount"], 1), "2");
  // Texts are dumped in quotes, load after load.
  EXPECT_EQ(d["LoadKind"].substr(0, 3), "\"LF");
  EXPECT_EQ(d["LoadCode"].substr(0, 5), "\"vGsW");
  // The line load of a separate wall: over the whole wall, g and p uniform.
  EXPECT_EQ(Word(d["LoadPosition"], 1), "0");
  EXPECT_EQ(Word(d["LoadWidth"], 1), "4");
  EXPECT_EQ(Word(d["LoadValue4"], 1), "12.5");
  EXPECT_EQ(Word(d["LoadValue5"], 1), "12.5");
  EXPECT_EQ(Word(d["LoadValue6"], 1), "3");
  EXPECT_EQ(Word(d["LoadValue7"], 1), "3");
  // The area load: its depth, width and values as typed.
  EXPECT_EQ(Word(d["LoadDepth"], 2), "0.5");
  EXPECT_EQ(Word(d["LoadWidth"], 2), "1");
  EXPECT_EQ(Word(d["LoadValue4"], 2), "2");
  EXPECT_EQ(Word(d["LoadValue5"], 2), "2.5");
  EXPECT_EQ(Word(d["LoadValue7"], 2), "1.5");

  // The output options: scope 2 set every switch and the second choice of
  // combinations; under the own scope the table switch (option 9) went off.
  EXPECT_NE(DumpRow("options", 7).find("Standardausgabe"), std::string::npos) << DumpRow("options", 7);
  const int expected[17] = {4, 1, 1, 1, 1, 1, 1, 2, 0, 1, 1, 1, 2, 0, 0, 0, 0};
  for (int k = 1; k <= 17; ++k) {
    const long long word = std::stoll(Word(d["HeaderWords"], 41 + (k - 1) / 4));
    EXPECT_EQ((word >> (8 * ((k - 1) % 4))) & 0xff, expected[k - 1]) << "option " << k;
  }
}

}  // namespace
}  // namespace vx::maswin::testing

namespace vx::maswin::testing {
namespace {

// The ceilings of a wall system: derived from the cross wall, completed on
// the ceilings page and saved.
TEST_F(MaswinRun, SystemCeilingsAreDerivedCompletedAndSaved) {
  AddPosition(101, "SYSTEM", "", [](masonry::Mwein& rec) {
    OneSystemWall(rec, 6.0f);
    rec.CrossWallCount(1) = 1;
    rec.CrossWallSide(1, 1) = 'L';
    rec.CrossWallDistance(1, 1) = 3.0f;
    rec.CrossWallThickness(1, 1) = 0.24f;
    rec.CrossWallBefore(1, 1) = 3.5f;
    rec.CrossWallAfter(1, 1) = 4.0f;
    rec.CrossWallRowsLeft(1, 1) = 1;
    rec.CrossWallRowsLeft(2, 1) = 1;
  });
  const ProcessRun r = Run("system_ceilings.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos) << r.stderrText;
  // Both ceilings of the left side, the end ceiling with its free edge 4.
  EXPECT_NE(DumpRow("ceilings", 17).find("2     0.00     0.00  S  S  S  N"), std::string::npos)
      << DumpRow("ceilings", 17);
  // Forward to the loads page of the wall system, with its info line.
  EXPECT_NE(DumpRow("checked", 21).find("L = 6.000 m  H = 2.750 m"), std::string::npos) << DumpRow("checked", 21);
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["SupportCount"], 1), "2");
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Word(d["SupportValue1"], k), "5");
    EXPECT_EQ(Word(d["SupportValue2"], k), "2.75");
    EXPECT_EQ(Word(d["SupportValue3"], k), "0.18");
    EXPECT_EQ(Word(d["SupportValue7"], k), "25");
  }
  EXPECT_EQ(d["SupportCodes"].substr(0, 9), "\"GNSGSGSG") << d["SupportCodes"];
}

}  // namespace
}  // namespace vx::maswin::testing

namespace vx::maswin::testing {
namespace {

// The wall stack of a wall system typed entry by entry and saved.
TEST_F(MaswinRun, SystemStackEntriesAreSaved) {
  AddPosition(101, "SYSTEM", "", [](masonry::Mwein& rec) {
    rec.InputMode() = 1;
    rec.WallCount() = 2;
    rec.WallName(1) = Text<11>("A");
    rec.WallName(2) = Text<11>("B");
    for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
    for (int w : {1, 2}) {
      rec.WallLength(w) = 5.0f;
      rec.WallHeight(w) = 2.75f;
      rec.WallThickness(w) = 0.24f;
    }
  });
  const ProcessRun r = Run("system_stack.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText << DumpRow("stack", 10) << "\n" << DumpRow("stack", 11);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos) << r.stderrText;
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["HeaderWords"], 7), "2");  // SystemRowCount
  EXPECT_EQ(d["SystemRowName"].substr(0, 3), "\"A ") << d["SystemRowName"];
  EXPECT_EQ(Word(d["SystemRowWall"], 1), "1");
  EXPECT_EQ(Word(d["SystemRowWall"], 2), "2");
  EXPECT_EQ(Word(d["SystemRowValue5"], 1), "0.3");
  EXPECT_EQ(Word(d["SystemRowValue5"], 2), "0.24");
  EXPECT_EQ(Word(d["SystemRowInt6"], 1), "50");
  EXPECT_EQ(Word(d["SystemRowInt6"], 2), "40");
  EXPECT_EQ(Word(d["SystemRowInt7"], 2), "60");
  EXPECT_EQ(Word(d["SystemRowValue8"], 2), "0.02");
  // The offset is stored negated; entry 1 has none.
  EXPECT_EQ(Word(d["SystemRowValue4"], 1), "0");
  EXPECT_EQ(Word(d["SystemRowValue4"], 2), "-0.1");
  // The overhang of entry 2: real 2 of NeighbourValue13.
  EXPECT_EQ(Word(d["NeighbourValue13"], 2), "0.2");
}

}  // namespace
}  // namespace vx::maswin::testing

namespace vx::maswin::testing {
namespace {

// The loads of a wall of the wall system: a point load, a line load typed
// on the row after it (its kind chosen by its letter, not the one above) and
// an area load.
TEST_F(MaswinRun, SystemLoadsOfAllKindsAreSaved) {
  AddPosition(101, "SYSTEM", "", [](masonry::Mwein& rec) {
    OneSystemWall(rec, 5.0f);
  });
  const ProcessRun r = Run("system_loads.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText << DumpRow("loads", 8) << "\n" << DumpRow("loads", 9);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos) << r.stderrText;
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["LoadCount"], 1), "3");
  EXPECT_EQ(d["LoadKind"].substr(0, 4), "\"ELF");
  EXPECT_EQ(d["LoadCode"].substr(0, 7), "\"vGvGsW");
  EXPECT_EQ(Word(d["LoadPosition"], 1), "2");
  EXPECT_EQ(Word(d["LoadWidth"], 1), "0.2");
  EXPECT_EQ(Word(d["LoadValue4"], 1), "30");
  EXPECT_EQ(Word(d["LoadValue6"], 1), "10");
  // The line load of the wall system keeps distinct start and end values.
  EXPECT_EQ(Word(d["LoadPosition"], 2), "1");
  EXPECT_EQ(Word(d["LoadWidth"], 2), "2");
  EXPECT_EQ(Word(d["LoadValue4"], 2), "5");
  EXPECT_EQ(Word(d["LoadValue5"], 2), "6");
  EXPECT_EQ(Word(d["LoadValue7"], 2), "2.5");
  // The area load: no position, its depth, width and four values.
  EXPECT_EQ(Word(d["LoadPosition"], 3), "0");
  EXPECT_EQ(Word(d["LoadDepth"], 3), "0.5");
  EXPECT_EQ(Word(d["LoadWidth"], 3), "1");
  EXPECT_EQ(Word(d["LoadValue5"], 3), "1.5");
}

}  // namespace
}  // namespace vx::maswin::testing


namespace vx::maswin::testing {
namespace {

// The bindings of a bind file: magic, count and the records with their
// source texts.
std::vector<project::BindRecordFields> BoundCells(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<project::BindRecordFields> cells;
  const std::size_t entry = vexostore::kBindRecordSize + 260;
  if (data.size() < 8 || data.compare(0, 4, vexostore::kBindMagic) != 0) return cells;
  for (std::size_t at = 8; at + entry <= data.size(); at += entry) {
    vexostore::BindRecord r{};
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), r.size(), r.begin());
    cells.push_back(project::DecodeBindRecord(r));
  }
  return cells;
}

class BoundLoadRun : public MaswinRun {
 protected:
  // Wall A of a wall system, 5 m long (with `change` on top), and the
  // position QUELLE whose load store holds support "A1", load "g" and
  // reaction "Auflagerkraft" of 42 kN.
  void AddSystemAndSource(const std::function<void(masonry::Mwein&)>& change = {}) {
    AddPosition(101, "SYSTEM", "", [&](masonry::Mwein& rec) {
      OneSystemWall(rec, 5.0f);
      if (change) change(rec);
    });
    AddPosition(102, "QUELLE", "");
    vexostore::LoadStoreContents c;
    c.positionNumber = 102;
    c.positionName = "QUELLE";
    c.supports = {{1, "A1"}};
    c.loads = {{1, "g"}};
    c.reactions = {{1, 1, 1, 1, 42.0, "Auflagerkraft"}};
    ASSERT_EQ(WriteFileAtomic(DataFile(102, 17), vexostore::FormatLoadStore(c)), "");
  }
};

// A point load of a wall system whose G is taken over from another
// position: only that cell is bound; its P and the loads typed after it are
// plain numbers, as typed.
TEST_F(BoundLoadRun, TakenOverLoadBindsOnlyItsOwnCell) {
  AddSystemAndSource();
  const ProcessRun r = Run("system_taken_load.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText << DumpRow("loads", 8) << "\n" << DumpRow("loads", 9);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos) << r.stderrText;
  // On the screen the reference stands in the G column of the point load
  // only.
  const std::string row1 = DumpRow("loads", 8), row2 = DumpRow("loads", 9);
  EXPECT_NE(row1.find("V1"), std::string::npos) << row1;
  EXPECT_NE(row1.find("10.00"), std::string::npos) << row1;
  EXPECT_EQ(row2.find('V'), std::string::npos) << row2;
  EXPECT_NE(row2.find("5.00"), std::string::npos) << row2;

  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["LoadCount"], 1), "2");
  EXPECT_EQ(Word(d["LoadValue6"], 1), "10");
  EXPECT_EQ(Word(d["LoadPosition"], 2), "1");
  EXPECT_EQ(Word(d["LoadWidth"], 2), "2");
  EXPECT_EQ(Word(d["LoadValue4"], 2), "5");
  EXPECT_EQ(Word(d["LoadValue5"], 2), "6");
  EXPECT_EQ(Word(d["LoadValue6"], 2), "2");
  EXPECT_EQ(Word(d["LoadValue7"], 2), "2.5");
  // One binding: wall 1, load 1, cell 1 (G), taken over as number 1.
  const auto cells = BoundCells(DataFile(101, 16));
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].i, 1);
  EXPECT_EQ(cells[0].j, 1);
  EXPECT_EQ(cells[0].k, 1);
  EXPECT_EQ(cells[0].source, 1);
}

// A point load whose G the position already takes over: the page shows the
// reference in that cell, not the typed number, and its P is typed as a
// plain number; the binding stays as it was.
TEST_F(BoundLoadRun, BoundCellShowsItsReference) {
  AddSystemAndSource([](masonry::Mwein& rec) {
    rec.LoadCount(1) = 1;
    rec.LoadKind(1, 1) = 'E';
    rec.LoadCode(1, 1) = Text<2>("vG");
    rec.LoadPosition(1, 1) = 2.0f;
    rec.LoadWidth(1, 1) = 0.2f;
    rec.LoadValue4(1, 1) = 30.0f;
    rec.LoadValue6(1, 1) = 10.0f;
  });
  project::BindRecordFields b;
  b.i = b.j = b.k = 1;
  b.source = 1;
  b.support = b.load = b.reaction = 1;
  b.factor = 1.0;
  const vexostore::BindRecord record = project::EncodeBindRecord(b);
  std::string bind;
  ByteWriter(bind).bytes(vexostore::kBindMagic).i32(1).bytes(std::string_view(record.data(), record.size())).text(
      "QUELLE", 260);
  ASSERT_EQ(WriteFileAtomic(DataFile(101, 16), bind), "");

  const ProcessRun r = Run("system_bound_load.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText << DumpRow("loads", 8);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos) << r.stderrText;
  for (const char* dump : {"shown", "loads"}) {
    const std::string row = DumpRow(dump, 8);
    EXPECT_NE(row.find("V1"), std::string::npos) << dump << ": " << row;
    EXPECT_EQ(row.find("30.00"), std::string::npos) << dump << ": " << row;
  }
  EXPECT_NE(DumpRow("loads", 8).find("12.00"), std::string::npos) << DumpRow("loads", 8);
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["LoadCount"], 1), "1");
  EXPECT_EQ(Word(d["LoadValue6"], 1), "12");
  const auto cells = BoundCells(DataFile(101, 16));
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].k, 1);
  EXPECT_EQ(cells[0].source, 1);
}

}  // namespace
}  // namespace vx::maswin::testing
