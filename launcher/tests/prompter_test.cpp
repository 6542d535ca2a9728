// The message boxes of the launcher: caption, texts and German buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "launcher/platform/linux_services.h"
#include "launcher/strings.h"

namespace vx::launcher {
namespace {

// Answers the next message box by the text of one of its buttons and records it.
struct Clicker {
  QString press;
  QString title, text, informative;
  QStringList buttons;
  // Show() blocks until the box is answered, so Arm() must be called first: the zero timer fires
  // in the box's own event loop, when the box is the active modal widget. The Clicker must live
  // until then.
  void Arm() {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      informative = box->informativeText();
      for (QAbstractButton* b : box->buttons()) {
        buttons << b->text();
        // press must equal the whole label, with its ampersand; if none matches, nothing is
        // clicked and the box stays open. The loop still records the remaining labels after the
        // click.
        if (b->text() == press) b->click();
      }
    });
  }
};

TEST(MessageBoxPrompter, CaptionTextsAndAnswers) {
  MessageBoxPrompter prompter;
  struct Case {
    unsigned id;
    Buttons buttons;
    const char* press;
    int answer;
  } cases[] = {
      {IDS_RESTORE_DEFAULTS, Buttons::YesNo, "&Nein", IDNO},
      {IDS_RESTORE_DEFAULTS, Buttons::YesNo, "&Ja", IDYES},
      {IDS_FILE_NOT_FOUND, Buttons::Ok, "OK", IDOK},
      {IDS_NEED_DESCRIPTION, Buttons::OkCancel, "Abbrechen", IDCANCEL},
  };
  for (const auto& c : cases) {
    // A new Clicker for each case, so that labels recorded from an earlier box cannot satisfy the
    // check.
    Clicker clicker;
    clicker.press = c.press;
    clicker.Arm();
    EXPECT_EQ(prompter.Show(c.id, c.buttons, "/tmp/a.MDL\nGrund"), c.answer) << c.press;
    EXPECT_EQ(clicker.title, "Tarvisco-Manager");
    EXPECT_EQ(clicker.text.toStdString(), std::string(StringText(c.id)));
    EXPECT_EQ(clicker.informative, "/tmp/a.MDL\nGrund");
    EXPECT_TRUE(clicker.buttons.contains(c.press));
  }
}

}  // namespace
}  // namespace vx::launcher
