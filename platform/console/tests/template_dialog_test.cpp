// Dialogs built from the controls of their templates, and the frame
// window's choice between such a dialog and the generic one.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/console/qt_window.h"
#include "platform/console/run.h"

namespace vx::console {
namespace {

using Kind = WindowControl::Kind;

std::vector<WindowControl> Question(bool withCancel) {
  std::vector<WindowControl> c = {{Kind::kText, 0, "Weiter?"}, {Kind::kButton, 6, "Ja"}, {Kind::kButton, 7, "Nein"}};
  if (withCancel) c.push_back({Kind::kButton, 2, "Abbrechen"});
  return c;
}

// Runs f on the dialog once it is shown (the dialog's event loop runs).
void WhenShown(TemplateDialog& d, std::function<void()> f) { QTimer::singleShot(0, &d, std::move(f)); }

class TemplateDialogTest : public ::testing::Test {
 protected:
  int argc_ = 1;
  char name_[16] = "console_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication app_{argc_, argv_};
};

TEST_F(TemplateDialogTest, ControlsAreFoundByTheirNumbersAndButtonsEndWithThem) {
  QWidget owner;
  TemplateDialog d(&owner, 113, "Projekt",
                   {{Kind::kText, 0, "Laufwerk"}, {Kind::kEdit, 1010, "C:"}, {Kind::kCombo, 1011, ""},
                    {Kind::kButton, 1, "OK"}, {Kind::kButton, 2, "Abbrechen"}, {Kind::kButton, 3, "Wählen"}});
  EXPECT_EQ(d.objectName(), "113");
  ASSERT_NE(d.control<QLineEdit>(1010), nullptr);
  EXPECT_EQ(d.control<QLineEdit>(1010)->text(), "C:");
  EXPECT_NE(d.control<QComboBox>(1011), nullptr);
  EXPECT_EQ(d.control<QComboBox>(1010), nullptr);  // not a list
  EXPECT_EQ(d.control(4), nullptr);
  ASSERT_NE(d.control<QPushButton>(1), nullptr);
  EXPECT_TRUE(d.control<QPushButton>(1)->isDefault());
  EXPECT_EQ(d.findChild<QLabel*>()->buddy(), d.control(1010));

  // A handler keeps the dialog open; a button without one ends it.
  int handled = 0;
  d.setButtonHandler(3, [&] { ++handled; });
  WhenShown(d, [&] {
    d.control<QPushButton>(3)->click();
    d.control<QPushButton>(3)->click();
    d.control<QPushButton>(1)->click();
  });
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(handled, 2);
}

TEST_F(TemplateDialogTest, EscapeCancelsOnlyADialogWithCancel) {
  for (const bool withCancel : {true, false}) {
    SCOPED_TRACE(withCancel);
    QWidget owner;
    TemplateDialog d(&owner, 112, "Frage", Question(withCancel));
    WhenShown(d, [&] {
      QTest::keyClick(&d, Qt::Key_Escape);
      d.close();
      // Still open without Cancel: the question must be answered.
      if (d.isVisible()) d.control<QPushButton>(7)->click();
    });
    EXPECT_EQ(d.run(), withCancel ? 2 : 7);
  }
}

TEST_F(TemplateDialogTest, DialogOpensCentredOverItsOwner) {
  QWidget owner;
  owner.setGeometry(200, 150, 640, 400);
  owner.show();
  TemplateDialog d(&owner, 112, "Frage", Question(false));
  QPoint centre;
  WhenShown(d, [&] {
    centre = d.frameGeometry().center();
    d.done(6);
  });
  d.run();
  EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
}

}  // namespace

// The frame window shows a dialog with controls of its own where one is
// registered for the resource, and the generic one where it declines.
TEST(FrameWindowDialogTest, RegisteredDialogIsShownInPlaceOfTheGenericOne) {
  ::unsetenv("VENDRIX_SCRIPT");
  std::vector<int> asked;
  SetWindowDialog(150, [&](QWidget& owner, const tessera::DialogRequest& r) -> std::optional<tessera::DialogResult> {
    asked.push_back(r.resource);
    TemplateDialog d(&owner, r.resource, "Frage", Question(false));
    WhenShown(d, [&] { d.control<QPushButton>(7)->click(); });
    return tessera::DialogResult{static_cast<tessera::Button>(d.run()), {}};
  });
  SetWindowDialog(151, [&](QWidget&, const tessera::DialogRequest& r) -> std::optional<tessera::DialogResult> {
    asked.push_back(r.resource);
    return std::nullopt;
  });
  char name[] = "prog";
  char* argv[] = {name, nullptr};
  std::vector<tessera::DialogResult> results;
  const int status = runProgram(1, argv, [&](int, char**) -> int {
    // The generic dialog of 151, answered by the window thread.
    Current().frontEnd()->post([] {
      QTimer::singleShot(50, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
      });
    });
    for (const int resource : {150, 151}) results.push_back(tessera::CurrentDialogHost().ModalDialog({nullptr, resource, "", {"Text"}, {"Feld"}}));
    return 0;
  });
  SetWindowDialog(150, {});
  SetWindowDialog(151, {});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(asked, (std::vector<int>{150, 151}));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].button, tessera::Button::kNo);
  EXPECT_EQ(results[1].button, tessera::Button::kCancel);
  EXPECT_EQ(results[1].fields, (std::vector<std::string>{"Feld"}));
}

}  // namespace vx::console
