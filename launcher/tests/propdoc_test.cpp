// Card documents: reading, writing, the item list and its focus, drawing.
#include <QGuiApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QPainter>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "launcher/cards/propdoc.h"
#include "launcher/strings.h"
#include "launcher/tests/fixtures.h"

namespace vx::launcher {
namespace {

using testing::FakeServices;
using testing::ReadText;
using testing::StandInWindowFactory;
using testing::WriteText;

class CardDocTest : public ::testing::Test {
 protected:
  CPropDoc* Open(const std::string& name, const std::string& text) {
    WriteText(fx.Sys(name), text);
    return tmpl.OpenDocumentFile(QString::fromStdString(fx.Sys(name).string()), true, {}, false);
  }
  // The first number of ITEM is one more than the count of items that follow: 10 for nine items, 4
  // for three.
  std::string NineItems() {
    std::string s = "[PAGE]\nITEM=10;1;2;3;4;5;6;7;8;9\n";
    for (int i = 1; i <= 9; ++i) s += "[ITEM_" + std::to_string(i) + "]\nDESCRIPTION=p" + std::to_string(i) + "\n";
    return s;
  }
  FakeServices fx;
  StandInWindowFactory windows;
  CPropDocTemplate tmpl{fx.services, &windows};
};

TEST_F(CardDocTest, ReadsFocusColoursAndTitle) {
  // COLOR_TITLE mixes a semicolon and a blank between its numbers and still yields 10, 20, 30; an
  // empty COLOR_PAGE falls back to ButtonFace(). Two items carry FOCUS=1: both keep their flag,
  // and the first becomes the focus item.
  CPropDoc* doc = Open("TOOLS.MDL",
                       "[PAGE]\nCOLOR_TITLE=10;20 30\nCOLOR_PAGE=\nITEM=4;1;2;3\n[ITEM_1]\n"
                       "[ITEM_2]\nFOCUS=1\n[ITEM_3]\nFOCUS=1\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->m_items.size(), 3u);
  EXPECT_EQ(doc->m_items[1]->m_bFocus, 1);
  EXPECT_EQ(doc->m_items[2]->m_bFocus, 1);
  EXPECT_EQ(doc->m_pFocusItem, doc->m_items[1].get());
  EXPECT_EQ(doc->m_items[0]->m_pDoc, doc);
  EXPECT_EQ(doc->m_colorTitle, QColor(10, 20, 30));
  EXPECT_EQ(doc->m_colorPage, ButtonFace());
  EXPECT_EQ(doc->GetCardTitle(), "TOOLS");
  EXPECT_EQ(windows.windows.at(0)->title, "TOOLS");
  EXPECT_TRUE(windows.windows.at(0)->shown);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(CardDocTest, MissingFileOpensEmptyUnreadableOneOpensNothing) {
  CPropDoc* missing = tmpl.OpenDocumentFile(QString::fromStdString(fx.Sys("NEU.MDL").string()), true, {}, true);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->m_sizePage, QSize(500, 1000));
  EXPECT_EQ(missing->GetCardTitle(), "NEU");
  EXPECT_TRUE(fx.prompter.shown.empty());

  // A directory under the card's name exists but cannot be read as a file, whatever rights the
  // user has, so it tells a failed read from a missing file.
  std::filesystem::create_directories(fx.Sys("DIR.MDL"));
  EXPECT_EQ(tmpl.OpenDocumentFile(QString::fromStdString(fx.Sys("DIR.MDL").string()), true, {}, false), nullptr);
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_OPEN_FAILED});
  EXPECT_TRUE(windows.windows.empty());  // its window was discarded
}

TEST_F(CardDocTest, OtherCaseOfTheNameIsFound) {
  WriteText(fx.Sys("Tools.mdl"), "[PAGE]\nTITLE=Werkzeuge\n");
  CPropDoc* doc = tmpl.OpenDocumentFile(QString::fromStdString(fx.Sys("TOOLS.MDL").string()), true, {}, true);
  ASSERT_NE(doc, nullptr);
  // A card that was not found would open empty under the title TOOLS; Werkzeuge proves that
  // Tools.mdl was read.
  EXPECT_EQ(doc->GetCardTitle(), "Werkzeuge");
}

TEST_F(CardDocTest, SaveRenumbersAndKeepsReadOnlyMode) {
  CPropDoc* doc = Open("A.MDL",
                       "[PAGE]\nITEM=3;3;7\n[ITEM_3]\nDESCRIPTION=a\n[ITEM_7]\nDESCRIPTION=b\n[JUNK]\nX=1\n");
  ASSERT_NE(doc, nullptr);
  ::chmod(fx.Sys("A.MDL").c_str(), 0444);
  // Nothing was changed since the card was opened, yet the save is expected to rewrite it: items 3
  // and 7 become 1 and 2, ITEM is 2 + 1 = 3 followed by both numbers, and the section JUNK is
  // dropped.
  ASSERT_TRUE(doc->SaveModified());
  const IniFile saved = IniFile::FromText(ReadText(fx.Sys("A.MDL")));
  EXPECT_EQ(saved.sections(), (std::vector<std::string>{"PAGE", "ITEM_1", "ITEM_2"}));
  EXPECT_EQ(saved.get("PAGE", "ITEM"), "3;1;2");
  EXPECT_EQ(saved.get("ITEM_2", "DESCRIPTION"), "b");
  struct stat st {};
  ::stat(fx.Sys("A.MDL").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_NE(ReadText(fx.Sys("A.MDL")).find("\r\n"), std::string::npos);
}

TEST_F(CardDocTest, FailedWriteKeepsTheOldFile) {
  const std::string old = "[PAGE]\nTITLE=Alt\nITEM=2;1\n[ITEM_1]\nDESCRIPTION=x\n";
  CPropDoc* doc = Open("A.MDL", old);
  ASSERT_NE(doc, nullptr);
  doc->AddNewItem("/bin/true", "neu", "", "", "", 0, 0, 1);
  // The write function reports failure by returning an error text. This one does not touch the
  // file, so the old content must survive, the text must reach the message's detail, and the card
  // must stay modified because the new item is not saved.
  fx.services.writeFile = [](const std::filesystem::path&, std::string_view) { return std::string("Datenträger voll"); };
  EXPECT_FALSE(doc->SaveModified());
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_SAVE_FAILED});
  EXPECT_NE(fx.prompter.shown.at(0).detail.indexOf("Datenträger voll"), -1);
  EXPECT_EQ(ReadText(fx.Sys("A.MDL")), old);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(CardDocTest, SaveUnderTitleGoesToTheSystemDirectory) {
  CPropDoc* doc = tmpl.OpenDocumentFile({}, true, "Mein Programm", false);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), "Mein Programm");
  ASSERT_TRUE(doc->DoSave({}, true));
  // The file name is the title up to the blank; x#y below ends at the number sign in the same way
  // and gives x.MDL.
  EXPECT_TRUE(std::filesystem::exists(fx.Sys("Mein.MDL")));
  EXPECT_EQ(doc->GetPathName(), "Mein.MDL");
  // A failed save under a formed name leaves no file behind.
  CPropDoc* other = tmpl.OpenDocumentFile({}, true, "x#y", true);
  fx.services.writeFile = [](const std::filesystem::path& p, std::string_view d) {
    testing::WriteText(p, std::string(d));  // a write that leaves a file and fails
    return std::string("E/A-Fehler");
  };
  EXPECT_FALSE(other->DoSave({}, true));
  EXPECT_FALSE(std::filesystem::exists(fx.Sys("x.MDL")));
}

TEST_F(CardDocTest, FocusMovesOnTheArrangedGrid) {
  CPropDoc* doc = Open("N.MDL", NineItems());
  doc->ArrangeItems();
  // Four items stand in a row, 100 apart and starting at y = 5: index 3 is at x = 300, index 4
  // opens the next row at x = 0, y = 105. Down and Up thus change the index by 4, as from 1 to 5
  // and back.
  EXPECT_EQ(doc->m_items[3]->m_rect, QRect(QPoint(300, 5), QPoint(400, 105)));
  EXPECT_EQ(doc->m_items[4]->m_rect, QRect(QPoint(0, 105), QPoint(100, 205)));
  ASSERT_TRUE(doc->SetFocusIndex(1));
  ASSERT_TRUE(doc->MoveFocus(Qt::Key_Down));
  EXPECT_EQ(doc->GetFocusIndex(), 5);
  ASSERT_TRUE(doc->MoveFocus(Qt::Key_Up));
  EXPECT_EQ(doc->GetFocusIndex(), 1);
  ASSERT_TRUE(doc->SetFocusIndex(8));
  EXPECT_FALSE(doc->MoveFocus(Qt::Key_Right));
  EXPECT_FALSE(doc->MoveFocus(Qt::Key_Escape));
  EXPECT_EQ(doc->GetFocusIndex(), 8);
  // Cleared first so that the next checks show that the refused index 9, one past the last of nine
  // items, does not mark the card as modified.
  doc->SetModifiedFlag(false);
  EXPECT_FALSE(doc->SetFocusIndex(9));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->m_pFocusItem, doc->m_items[8].get());
  // Only one item carries the flag.
  int flagged = 0;
  for (const auto& it : doc->m_items) flagged += it->m_bFocus;
  EXPECT_EQ(flagged, 1);
}

TEST_F(CardDocTest, RightWithoutAFocusItem) {
  CPropDoc* doc = Open("T.MDL", "[PAGE]\nITEM=3;1;2\n[ITEM_1]\n[ITEM_2]\n");
  ASSERT_EQ(doc->m_pFocusItem, nullptr);
  // With no focus item the move counts from index 0, so Right ends on index 1 and not on the first
  // item.
  ASSERT_TRUE(doc->MoveFocus(Qt::Key_Right));
  EXPECT_EQ(doc->GetFocusIndex(), 1);
  EXPECT_EQ(doc->m_pFocusItem, doc->m_items[1].get());
}

TEST_F(CardDocTest, PlacingNewItems) {
  CPropDoc* doc = tmpl.OpenDocumentFile({}, true, "Neu", true);
  struct Step {
    QPoint last;  // top-left of the last item
    QPoint next;
  } steps[] = {
      {{300, 5}, {400, 5}},
      {{400, 5}, {0, 105}},
      {{400, 960}, {500, 960}},  // below page height - 50: stays on the row
  };
  EXPECT_EQ(doc->AddNewItem("a", "a", "", "", "", 0, 0, 1)->m_rect.topLeft(), QPoint(0, 5));
  for (const auto& s : steps) {
    // A new item is placed from the position of the last one, so moving that one sets up each
    // step: x = 300 leads to 400, and after 400 comes a new row at x = 0. At y = 960 no further
    // row is opened, so x runs on to 500.
    doc->m_items.back()->m_rect = QRect(s.last, s.last + QPoint(100, 100));
    CItemInfo* it = doc->AddNewItem("b", "b", "", "", "", 0, 0, 1);
    EXPECT_EQ(it->m_rect, QRect(s.next, s.next + QPoint(100, 100)));
    EXPECT_EQ(doc->m_pFocusItem, it);
  }
  int flagged = 0;
  for (const auto& it : doc->m_items) flagged += it->m_bFocus;
  EXPECT_EQ(flagged, 1);
}

TEST_F(CardDocTest, SelectContainsAndRemove) {
  CPropDoc* doc = Open("S.MDL", NineItems());
  doc->ArrangeItems();
  // Column 150 / 100 = 1 and row (110 - 5) / 100 = 1 give index 1 * 4 + 1 = 5. The point at x =
  // 450 below lies right of the four columns, and a miss keeps the focus.
  EXPECT_TRUE(doc->SelectItemAt(QPoint(150, 110)));
  EXPECT_EQ(doc->m_pFocusItem, doc->m_items[5].get());
  EXPECT_FALSE(doc->SelectItemAt(QPoint(450, 5)));
  EXPECT_EQ(doc->m_pFocusItem, doc->m_items[5].get());

  // A copy at another address is found, so items are compared by content; one differing field is
  // enough to make it another item.
  CItemInfo probe(*doc->m_items[2]);
  EXPECT_TRUE(doc->ContainsItem(&probe));
  probe.m_strWorkingDirectory = "/tmp";
  EXPECT_FALSE(doc->ContainsItem(&probe));
  EXPECT_FALSE(doc->ContainsItem(nullptr));
  doc->RemoveMatchingItem(doc->m_items[2].get());
  EXPECT_EQ(doc->m_items.size(), 8u);
  // The focus was on a different item than the removed one, index 5, and still goes to the last
  // item after the removal.
  EXPECT_EQ(doc->m_pFocusItem, doc->m_items.back().get());
  EXPECT_EQ(doc->m_items.back()->m_bFocus, 1);
}

TEST_F(CardDocTest, DrawUsesFocusColoursOnlyWithTheViewFocus) {
  CPropDoc* doc = tmpl.OpenDocumentFile({}, true, "Neu", true);
  doc->m_colorPage = QColor(10, 200, 10);
  CItemInfo* it = doc->AddNewItem("a", "A", "", "", "", 0, 0, 1);
  ASSERT_EQ(it->m_bFocus, 1);
  FileIconProvider icons;
  const auto pixelBesideCaption = [&](bool viewFocus) {
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    const QFontMetrics fm(p.font());
    // The box is computed with the painter's own font, because its width and height depend on the
    // font metrics; a pixel beside the letter shows the background and not the text.
    const CaptionBox box = CaptionRect(it->m_rect.left(), it->m_rect.top(), fm.horizontalAdvance("A"), fm.height());
    it->Draw(p, viewFocus, &icons);
    p.end();
    // Inside the caption box, beside the centred one-letter caption.
    return QColor(img.pixel(box.left + 1, box.top + 2));
  };
  EXPECT_EQ(pixelBesideCaption(false), doc->m_colorPage);
  EXPECT_EQ(pixelBesideCaption(true), QGuiApplication::palette().color(QPalette::Highlight));
}

}  // namespace
}  // namespace vx::launcher

namespace vx::launcher {
namespace {

// The bundled card of the suite's programs, with its icon set.
TEST(BundledCard, ProgramsAndIcons) {
  FixedSystemDirectory dir(QStringLiteral(VX_SOURCE_DIR "/suite/progdesk"));
  FakePrompter prompter;
  LauncherServices services;
  services.systemDirectory = &dir;
  services.prompter = &prompter;
  CPropDocTemplate tmpl(services, nullptr);
  for (const char* card : {"Vendrix.MDL", "VendrixStd.MDL"}) {
    // A bare file name is looked up in the system directory, here the source tree's
    // suite/progdesk.
    CPropDoc* doc = tmpl.OpenDocumentFile(card, true, {}, true);
    ASSERT_NE(doc, nullptr) << card;
    QStringList commands;
    for (const auto& it : doc->m_items) commands << it->m_strCommandLine;
    EXPECT_EQ(commands, QStringList({"maswin", "timwin", "zede", "lister32"})) << card;
    EXPECT_EQ(doc->m_items[1]->m_strDescription, "Holzstützen");
    EXPECT_EQ(doc->m_pFocusItem, doc->m_items[0].get());
  }
  EXPECT_TRUE(prompter.shown.empty());

  FileIconProvider icons;
  const QString set = QStringLiteral(VX_SOURCE_DIR "/suite/progdesk/icons");
  std::vector<QImage> images;
  for (unsigned i = 0; i < 4; ++i) {
    const QPixmap pm = icons.Icon(set, i);
    ASSERT_FALSE(pm.isNull()) << i;
    EXPECT_EQ(pm.size(), QSize(32, 32));
    images.push_back(pm.toImage());
  }
  // Two different pictures show that the index selects the icon; the set ends after index 3, so 4
  // yields a null one.
  EXPECT_NE(images[0], images[1]);
  EXPECT_TRUE(icons.Icon(set, 4).isNull());
  EXPECT_TRUE(icons.Icon(set + "/missing.ico", 0).isNull());
  EXPECT_FALSE(icons.AppIcon().isNull());

  // An item whose icon file yields nothing shows icon 129.
  CPropDoc* doc = tmpl.OpenDocumentFile({}, true, "x", true);
  CItemInfo* item = doc->AddNewItem("a", "a", "", "", "keine.ico", 0, 0, 1);
  QImage img(120, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  item->Draw(p, false, &icons);
  p.end();
  // A 32 pixel icon centred in a 100 pixel cell starts at (100 - 32) / 2 = 34; the two further
  // pixels lie inside it, where icon 129 shows this dark blue.
  EXPECT_EQ(QColor(img.pixel(item->m_rect.left() + 34 + 2, item->m_rect.top() + 1)), QColor(0, 0, 0x80));
}

}  // namespace
}  // namespace vx::launcher
