// The Qt window's dialogs: a dialog with a registered renderer shows the
// client area the renderer paints instead of plain labels of its texts.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/run.h"
#include "platform/tessera/dialog_host.h"

namespace vx::console {
namespace {

TEST(FrameWindowDialogTest, RegisteredRendererPaintsTheClientArea) {
  ::unsetenv("VENDRIX_SCRIPT");
  QImage painted(120, 40, QImage::Format_RGB32);
  painted.fill(Qt::darkBlue);
  SetDialogRenderer(109, [&](const tessera::DialogRequest&) { return painted; });
  struct Seen {
    QImage picture;
    QStringList labels;
  };
  std::vector<Seen> seen;
  char name[] = "prog";
  char* argv[] = {name, nullptr};
  const int status = runProgram(1, argv, [&](int, char**) -> int {
    for (const int resource : {109, 113}) {
      Current().frontEnd()->post([&] {
        QTimer::singleShot(50, [&] {
          auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
          if (!d) return;
          Seen s;
          for (QLabel* l : d->findChildren<QLabel*>()) {
            if (!l->pixmap().isNull()) s.picture = l->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            if (!l->text().isEmpty()) s.labels << l->text();
          }
          seen.push_back(s);
          d->done(QDialog::Accepted);
        });
      });
      tessera::CurrentDialogHost().ModalDialog({nullptr, resource, "Hilfe", {"Hilfezeile"}, {}});
    }
    return 0;
  });
  SetDialogRenderer(109, {});
  EXPECT_EQ(status, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].picture, painted);  // dialog 109: the renderer's picture
  EXPECT_TRUE(seen[0].labels.isEmpty());
  EXPECT_TRUE(seen[1].picture.isNull());  // no renderer: the texts
  EXPECT_EQ(seen[1].labels, QStringList{"Hilfezeile"});
}

}  // namespace
}  // namespace vx::console
