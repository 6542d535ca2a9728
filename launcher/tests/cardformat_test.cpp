// The card file's values: numbers, item lists, run flags, the writer's
// order, and the caption fit.
#include <gtest/gtest.h>

#include "launcher/cards/cardformat.h"
#include "launcher/names.h"

namespace vx::launcher {
namespace {

// No card file is opened; the path serves for the default title, "TOOLS". Without `os`, no program
// can be asked for its operating system.
CardData Read(const std::string& text, const OsFieldOf& os = {}) {
  return ReadCard(IniFile::FromText(text), "/cards/TOOLS.MDL", os);
}

TEST(CardFile, ItemListsPickTheirSections) {
  // The first number is the item count plus one, the rest are section numbers. "2;4;9" takes one
  // item, so 9 is ignored, and "1;5" takes none. "5;3;7" announces four but lists two, and two are
  // read. A number listed twice gives two items.
  struct Case {
    const char* item;
    std::vector<std::string> descriptions;
  } cases[] = {
      {"1", {}},
      {"0", {}},
      {"1;5", {}},
      {"5;3;7", {"drei", "sieben"}},
      {"2;4;9", {"vier"}},
      {"3;4;4", {"vier", "vier"}},
      {"9;3", {"drei"}},  // fewer numbers than the count
  };
  const std::string sections =
      "[ITEM_3]\nDESCRIPTION=drei\n[ITEM_4]\nDESCRIPTION=vier\n[ITEM_7]\nDESCRIPTION=sieben\n"
      "[ITEM_9]\nDESCRIPTION=neun\n";
  for (const auto& c : cases) {
    const CardData card = Read(std::string("[PAGE]\nITEM=") + c.item + "\n" + sections);
    std::vector<std::string> got;
    for (const auto& it : card.items) got.push_back(it.description);
    EXPECT_EQ(got, c.descriptions) << c.item;
  }
}

TEST(CardFile, PageDefaultsAndNumbers) {
  CardData empty = Read("");
  EXPECT_EQ(empty.width, 500);
  EXPECT_EQ(empty.height, 1000);
  EXPECT_EQ(empty.title, "TOOLS");
  EXPECT_FALSE(empty.colorTitle);
  EXPECT_FALSE(empty.colorPage);
  EXPECT_TRUE(empty.items.empty());

  CardData c = Read("[page]\nsize=640\ntitle=\nCOLOR_TITLE=10;20 30\nCOLOR_PAGE=256,0,300\n");
  EXPECT_EQ(c.width, 640);
  // Once SIZE is given, a missing height is 0; the default of 1000 holds only when the key is
  // absent.
  EXPECT_EQ(c.height, 0);
  EXPECT_EQ(c.title, "TOOLS");  // an empty value takes the default
  EXPECT_EQ(c.colorTitle, (Rgb{10, 20, 30}));
  // Color parts keep their low byte: 256 becomes 0 and 300 becomes 44. By the same rule -1 becomes
  // 255, while text and missing parts read as 0.
  EXPECT_EQ(c.colorPage, (Rgb{0, 0, 44}));
  EXPECT_EQ(Read("[PAGE]\nCOLOR_TITLE=7\nCOLOR_PAGE=-1,x,5\n").colorTitle, (Rgb{7, 0, 0}));
  EXPECT_EQ(Read("[PAGE]\nCOLOR_PAGE=-1,x,5\n").colorPage, (Rgb{255, 0, 5}));
}

TEST(CardFile, ItemSectionDefaultsAndRunFlags) {
  const ItemData bare = Read("[PAGE]\nITEM=2;3\n[ITEM_3]\n").items.at(0);
  // Without a description the item takes the name of its section.
  EXPECT_EQ(bare.description, "ITEM_3");
  EXPECT_EQ(bare.commandLine, "");
  EXPECT_EQ(bare.iconNumber, 0u);
  EXPECT_EQ(bare.focus, 0);
  EXPECT_EQ(bare.rect, (std::array<std::int32_t, 4>{0, 0, 100, 100}));
  EXPECT_EQ(bare.run, (RunFlags{0, 1}));

  // A first flag of 0 forces the second to 1, even for "0,0". After a first flag of 1 the second
  // is taken as given, or 0 when missing.
  struct Case {
    const char* lines;
    RunFlags run;
  } cases[] = {
      {"", {0, 1}},           // no RUN
      {"RUN=\n", {0, 1}},     // RUN empty: the program file has no version information
      {"RUN=1\n", {1, 0}},
      {"RUN=0\n", {0, 1}},
      {"RUN=1.0\n", {1, 0}},
      {"RUN=0,0\n", {0, 1}},  // a 16-bit flag of 0 forces the separate memory
      {"RUN=1;1\n", {1, 1}},
  };
  for (const auto& c : cases) {
    const ItemData it = Read(std::string("[PAGE]\nITEM=2;1\n[ITEM_1]\n") + c.lines).items.at(0);
    EXPECT_EQ(it.run, c.run) << c.lines;
  }
  const ItemData r = Read("[PAGE]\nITEM=2;1\n[ITEM_1]\nRECTANGLE=10,20\nICON_NUMBER=3\n").items.at(0);
  // As with SIZE, a partial rectangle is filled with 0 and not with the default of 100.
  EXPECT_EQ(r.rect, (std::array<std::int32_t, 4>{10, 20, 0, 0}));
  EXPECT_EQ(r.iconNumber, 3u);
}

TEST(CardFile, EmptyRunAsksTheProgramFile) {
  const std::string text = "[PAGE]\nITEM=2;1\n[ITEM_1]\nCOMMAND_LINE=/opt/w16.exe\nRUN=\n";
  // Answers for one path only, so the result also proves that the item's command line is what gets
  // looked up.
  const auto os = [](const std::string& f) -> std::optional<std::uint32_t> {
    return f == "/opt/w16.exe" ? std::optional<std::uint32_t>(0x10001) : std::nullopt;
  };
  EXPECT_EQ(Read(text, os).items.at(0).run, (RunFlags{1, 0}));
}

TEST(CardFile, OperatingSystemTable) {
  // The whole value decides, not one half of it: 0x10001 gives {1, 0} but 0x10004 gives {0, 1},
  // though their upper halves are equal. No value at all gives {0, 1}.
  struct Case {
    std::optional<std::uint32_t> os;
    RunFlags run;
  } cases[] = {
      {std::nullopt, {0, 1}}, {0x1, {1, 0}},     {0x2, {1, 0}},     {0x10000, {1, 0}},
      {0x10001, {1, 0}},      {0x20000, {1, 0}}, {0x20002, {1, 0}}, {0x0, {0, 1}},
      {0x3, {0, 1}},          {0x4, {0, 1}},     {0x10004, {0, 1}}, {0x30000, {0, 1}},
      {0x30003, {0, 1}},      {0x40000, {0, 1}}, {0x40004, {0, 1}}, {0x50000, {0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(RunFlagsFromOsField(c.os), c.run) << (c.os ? *c.os : 0xFFFFFFFFu);
}

TEST(CardFile, WriterRenumbersInItsOrder) {
  const CardData card =
      Read("[PAGE]\nITEM=3;3;7\nTITLE=Werkzeuge\n[ITEM_3]\nDESCRIPTION=a\nFOCUS=1\n[ITEM_7]\nDESCRIPTION=b\n"
           "[OTHER]\nX=1\n");
  const IniFile out = WriteCard(card);
  // Sections 3 and 7 become 1 and 2 in list order, and the unknown section OTHER is not carried
  // over.
  EXPECT_EQ(out.sections(), (std::vector<std::string>{"PAGE", "ITEM_1", "ITEM_2"}));
  EXPECT_EQ(out.keys("PAGE"), (std::vector<std::string>{"SIZE", "TITLE", "COLOR_TITLE", "COLOR_PAGE", "ITEM"}));
  // Two items give a count of 3, and an empty card still writes "1".
  EXPECT_EQ(out.get("PAGE", "ITEM"), "3;1;2");
  EXPECT_EQ(out.keys("ITEM_1"), (std::vector<std::string>{"DESCRIPTION", "COMMAND_LINE", "WORKING_DIRECTORY",
                                                          "PARAMETER", "ICON_FILE", "ICON_NUMBER", "FOCUS",
                                                          "RECTANGLE", "RUN"}));
  EXPECT_EQ(out.get("ITEM_2", "DESCRIPTION"), "b");
  EXPECT_EQ(out.get("ITEM_1", "RECTANGLE"), "0,0,100,100");
  EXPECT_EQ(out.get("ITEM_1", "RUN"), "0,1");
  EXPECT_EQ(WriteCard(CardData{}).get("PAGE", "ITEM"), "1");
  // Read back, the card is the same.
  const CardData again = ReadCard(IniFile::FromText(out.text()), "x.MDL", {});
  ASSERT_EQ(again.items.size(), 2u);
  EXPECT_EQ(again.title, "Werkzeuge");
  EXPECT_EQ(again.items[0].focus, 1);
}

TEST(CardFile, LongValuesAreCutAndLatin1IsConverted) {
  const std::string longValue(2000, 'x');
  const CardData c = Read("[PAGE]\nTITLE=" + longValue + "\n");
  EXPECT_EQ(c.title.size(), kMaxValue);
  // E4 followed by "r" is not valid UTF-8 and is converted from Latin-1; text that is already
  // valid passes unchanged.
  EXPECT_EQ(TextAsUtf8("\xE4rger"), "\xC3\xA4rger");
  EXPECT_EQ(TextAsUtf8("\xC3\xA4rger"), "\xC3\xA4rger");
}

// One pixel per byte: "..." is 3 wide.
int Bytes(const std::string& s) { return static_cast<int>(s.size()); }

TEST(CardCaption, FitsOrIsShortened) {
  // A caption must stay below 96 pixels to be left whole.
  EXPECT_EQ(FitCaption(std::string(95, 'a'), Bytes), std::string(95, 'a'));
  // 96 is too wide: 20 characters and "..." (23) fit.
  EXPECT_EQ(FitCaption(std::string(96, 'a'), Bytes), std::string(20, 'a') + "...");
  // Ten pixels a character: shortened until below 96.
  const auto tens = [](const std::string& s) { return 10 * static_cast<int>(s.size()); };
  // The cut to 20 characters is still 230 wide. Seven and the dots make 100, six make 90, so six
  // remain.
  EXPECT_EQ(FitCaption(std::string(30, 'b'), tens), std::string(6, 'b') + "...");
  // Characters, not bytes, are cut.
  EXPECT_EQ(FitCaption(std::string(30, 'b') + "\xC3\xA4", [](const std::string& s) { return s.size() > 20 ? 200 : 0; }),
            std::string(17, 'b') + "...");
  // "..." alone is too wide: the loop ends there.
  EXPECT_EQ(FitCaption("Mauerwerksberechnung", [](const std::string&) { return 96; }), "...");
}

TEST(CardCaption, Rectangle) {
  // The box is the text size plus 4 in width and 2 in height, centered on x + 51 and starting 32
  // below y: 60 wide at 100 gives 119 to 183.
  EXPECT_EQ(CaptionRect(100, 5, 60, 13), (CaptionBox{119, 37, 183, 52}));
  EXPECT_EQ(CaptionRect(0, 0, 96, 13), (CaptionBox{1, 32, 101, 47}));
}

TEST(CardNames, Cutting) {
  EXPECT_EQ(BaseName("C:\\CARDS\\TOOLS.MDL"), "TOOLS");
  // A point in a directory name is no extension, so nothing is cut from "name".
  EXPECT_EQ(BaseName("/a/b.c/name"), "name");
  EXPECT_EQ(StripLeadingDirectories("a/b\\c.MDL", 1), "b\\c.MDL");
  EXPECT_EQ(StripLeadingDirectories("c.MDL", 1), "c.MDL");
  EXPECT_EQ(StripLeadingDirectories("a/b/c", 2), "c");
  // The extension has to go first, because only then do the digits stand at the end.
  EXPECT_EQ(StripTrailingDigits(CutBeforeLastPoint("KARTE12.MDL")), "KARTE");
}

}  // namespace
}  // namespace vx::launcher
