// The login at start against a fixture user file, the new login, the user's
// properties and the change of access code, with scripted dialogs.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "launcher/login.h"
#include "launcher/strings.h"
#include "launcher/tests/fixtures.h"
#include "launcher/tests/standins.h"
#include "launcher/users/userfile.h"

namespace vx::launcher {
namespace {

using namespace testing;
namespace users = vx::launcher::users;

// Fills the login dialog (133) and answers OK; records the names it offered.
ScriptedDialogRunner::Step Login(QString name, QString code, QStringList* offered = nullptr,
                                 QString* shownName = nullptr) {
  // The step copies name and code but only the pointers offered and shownName, so what they point
  // to must outlive the dialog run.
  return [=](QDialog& d) {
    auto* combo = d.findChild<QComboBox*>("ctl1004");
    if (offered) {
      offered->clear();
      for (int i = 0; i < combo->count(); ++i) *offered << combo->itemText(i);
    }
    // Read before the edit text is replaced below, else it would record the name typed here and
    // not the one suggested.
    if (shownName) *shownName = combo->currentText();
    // Typed as free text, not picked from the list, so a step can try a name that the list leaves
    // out, such as LOCKED.
    combo->setEditText(name);
    d.findChild<QLineEdit*>("ctl1003")->setText(code);
    return int(QDialog::Accepted);
  };
}
ScriptedDialogRunner::Step Cancel() {
  return [](QDialog&) { return int(QDialog::Rejected); };
}
ScriptedDialogRunner::Step Codes(QString oldCode, QString newCode, QString confirm) {
  return [=](QDialog& d) {
    d.findChild<QLineEdit*>("ctl1027")->setText(oldCode);
    d.findChild<QLineEdit*>("ctl1028")->setText(newCode);
    d.findChild<QLineEdit*>("ctl1029")->setText(confirm);
    return int(QDialog::Accepted);
  };
}

// Builds the user file in memory. MAX is a prefix of MAXIM, which catches a loose name match; GONE
// is added and deleted again; LOCKED comes last but is refused, so the last user who may log in is
// MAX. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
std::string UserFile(std::vector<users::FieldSpec> fields = users::StandardFields()) {
  std::string b = users::NewUserFile(fields);
  EXPECT_TRUE(users::AddUser(b, {"MAXIM", "maxim-code", 0, {}}, nullptr));
  EXPECT_TRUE(users::AddUser(b, {"GONE", "gone", 0, {}}, nullptr));
  EXPECT_TRUE(users::DeleteUser(b, "GONE", nullptr));
  EXPECT_TRUE(users::AddUser(b, {"MAX", "max-code", 0, {"Frau", "Max", "Muster"}}, nullptr));
  EXPECT_TRUE(users::AddUser(b, {"LOCKED", "l", users::kFlagRefused, {}}, nullptr));
  return b;
}

// Wires a CLauncherApp to scripted dialogs and recorded messages. login and ui hold pointers to
// other members, and app is declared last so that it is destroyed first, while the members it
// works with still exist.
class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.createFrame = [this]() -> std::unique_ptr<LauncherFrame> {
      auto f = std::make_unique<StandInFrame>();
      frame = f.get();
      return f;
    };
    ui.cardWindows = &windows;
    ui.login = &login;
    ui.cardProperties = &cardDialog;
  }
  // An empty users string writes no user file and does not remove one from an earlier call.
  // CurGroup=3 in the file is group 2 in the program, which Start() checks.
  void Write(const std::string& users = UserFile(), const std::string& recent = "UserNum=1\nUser1=MAX\n") {
    WriteText(fx.Sys("progdesk.ini"),
              "[Deskbay-Groups]\nCurGroup=3\nDurwin-Group=1\nMirabo-Group=1\n[Deskbay-Users]\n" + recent);
    if (!users.empty()) WriteText(fx.Sys("z2_user.dbf"), users);
  }
  // InitInstance with the Durwin group current: the login comes first.
  bool Start() {
    app = std::make_unique<CLauncherApp>(fx.services, ui);
    return app->InitInstance() && app->GetCurGroup() == 2 && app->m_bLoggedIn;
  }
  std::string Saved() const { return ReadText(fx.Sys("progdesk.ini")); }

  FakeServices fx;
  ScriptedDialogRunner dialogs;
  FakeHelp help;
  CUserLogin login{fx.services, UiServices{&dialogs, &help, nullptr, nullptr}};
  StandInWindowFactory windows;
  StandInCardDialog cardDialog;
  StandInFrame* frame = nullptr;
  LauncherUi ui;
  std::unique_ptr<CLauncherApp> app;
};

TEST_F(LoginTest, ExactNamesOfferedOnceAndMatchedExactly) {
  Write();
  QStringList offered;
  // The first step gives MAX the code of MAXIM. A match by prefix could let it in, so it must end
  // in IDS_WRONG_CODE before the second step succeeds.
  dialogs.steps = {Login("MAX", "maxim-code", &offered), Login("MAX", "max-code")};
  ASSERT_TRUE(Start());
  EXPECT_EQ(offered, QStringList{"MAX"});
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_WRONG_CODE});
  EXPECT_EQ(app->m_strUserName, "MAX");
  EXPECT_EQ(login.m_nUserRecord, 2u);
  EXPECT_NE(Saved().find("User1=MAX"), std::string::npos);
}

TEST_F(LoginTest, MessagesOfEachFailedAttemptThenTheEnd) {
  Write(UserFile(), "UserNum=2\nUser1=GONE\nUser2=MAXIM\n");
  QStringList offered;
  // Three attempts, each failing for its own reason: GONE is deleted, LOCKED is refused despite
  // the right code, and MAXIM is given the code of MAX. The third failure also brings
  // IDS_LOGIN_FAILED, which makes four messages.
  dialogs.steps = {Login("GONE", "gone", &offered), Login("LOCKED", "l"), Login("MAXIM", "max-code")};
  EXPECT_FALSE(Start());
  EXPECT_EQ(offered, QStringList{"MAXIM"});
  EXPECT_EQ(fx.prompter.Ids(),
            (std::vector<unsigned>{IDS_NO_USER, IDS_USER_REFUSED, IDS_WRONG_CODE, IDS_LOGIN_FAILED}));
  // The login failed: the first other present group is current.
  EXPECT_EQ(app->GetCurGroup(), 0);
  EXPECT_FALSE(app->m_bLoggedIn);
}

TEST_F(LoginTest, SuccessPutsTheNameAtTheHeadOfTheRecentList) {
  Write(UserFile(), "UserNum=2\nUser1=MAX\nUser2=MAXIM\n");
  dialogs.steps = {Login("MAXIM", "maxim-code")};
  ASSERT_TRUE(Start());
  app->ExitInstance();
  const std::string s = Saved();
  // MAXIM moves from second place to the head instead of being added again, so UserNum stays 2 and
  // MAX slips to User2.
  EXPECT_NE(s.find("[Deskbay-Users]\nUserNum=2\nUser1=MAXIM\nUser2=MAX\n"), std::string::npos) << s;
  EXPECT_EQ(app->GetUserList()->Entries(), (QStringList{"MAXIM", "MAX"}));
}

// Without recent users the last user of the file that may log in is
// offered (never a hidden or refused one); a file without users offers the
// administrator's name.
TEST_F(LoginTest, EmptyRecentListOffersTheLastUserOfTheFile) {
  QString shown;
  auto look = [&](QDialog& d) {
    shown = d.findChild<QComboBox*>("ctl1004")->currentText();
    return int(QDialog::Rejected);
  };
  Write(users::NewUserFile(users::StandardFields()), "");
  dialogs.steps = {look};
  EXPECT_FALSE(Start());
  EXPECT_EQ(shown, "SysAdmin");
  app.reset();
  dialogs.shown.clear();

  Write(UserFile(), "");
  dialogs.steps = {look};
  EXPECT_FALSE(Start());
  EXPECT_EQ(shown, "MAX");
  EXPECT_TRUE(fx.prompter.Ids().empty());
  EXPECT_EQ(dialogs.shown, QStringList{"dlg133"});
}

TEST_F(LoginTest, MissingHeldOrBadFileCannotBeOpened) {
  Write("");
  EXPECT_FALSE(Start());
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_USER_FILE});
  EXPECT_TRUE(dialogs.shown.isEmpty());

  // The rights management's window is open.
  fx.prompter.shown.clear();
  fx.windows.windows.push_back({7, Str(IDS_RIGHTS_WINDOW), "", true, true, 99});
  EXPECT_FALSE(Start());
  EXPECT_EQ(fx.prompter.Ids(), (std::vector<unsigned>{IDS_CLOSE_RIGHTS, IDS_USER_FILE}));
  EXPECT_TRUE(fx.windows.log.contains("restore 7"));
  EXPECT_TRUE(fx.windows.log.contains("activate 7"));
  fx.windows.windows.clear();

  // Held with an exclusive lock (on its lock file) by another process.
  Write();
  fx.prompter.shown.clear();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The child takes the lock and then writes one byte; the parent's read waits for that byte, so
  // Start() cannot run before the lock is held.
  const pid_t child = fork();
  if (child == 0) {
    int fd = open(users::UserFileLockPath(fx.Sys("z2_user.dbf")).c_str(), O_RDWR | O_CREAT, 0600);
    flock(fd, LOCK_EX);
    (void)!write(fds[1], "x", 1);
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(fds[0], &c, 1), 1);
  EXPECT_FALSE(Start());
  kill(child, SIGKILL);
  // The lock ends with the child's descriptor. Waiting for the child makes sure that the next
  // start fails on the header and not on a lock still held.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_USER_FILE});

  // A header that does not fit the file.
  std::string bad = UserFile();
  // Bytes 8 and 9 of a dBASE file hold the header length, low byte first. 20 is less than the 32
  // bytes of the fixed part alone.
  bad[8] = 20;
  bad[9] = 0;
  Write(bad);
  fx.prompter.shown.clear();
  EXPECT_FALSE(Start());
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_USER_FILE});
}

TEST_F(LoginTest, UserFileNameMatchesWithoutRegardToCase) {
  Write("");
  WriteText(fx.Sys("Z2_USER.DBF"), UserFile());
  dialogs.steps = {Login("MAX", "max-code")};
  EXPECT_TRUE(Start());
}

TEST_F(LoginTest, ChangeOfAccessCode) {
  Write();
  dialogs.steps = {Login("MAX", "max-code")};
  ASSERT_TRUE(Start());
  const std::string before = ReadText(fx.Sys("z2_user.dbf"));
  const struct {
    const char *oldCode, *newCode, *confirm;
    std::vector<unsigned> messages;
  } refused[] = {{"falsch", "neu", "neu", {IDS_WRONG_OLD_CODE}}, {"max-code", "neu", "neo", {IDS_CONFIRM_DIFFERS}}};
  for (const auto& c : refused) {
    fx.prompter.shown.clear();
    dialogs.steps = {Codes(c.oldCode, c.newCode, c.confirm)};
    login.OnChangeAccessCode(*app);
    EXPECT_EQ(fx.prompter.Ids(), c.messages) << c.oldCode;
    EXPECT_EQ(ReadText(fx.Sys("z2_user.dbf")), before);
  }
  // Twice in a row, then a login with the newest code.
  fx.prompter.shown.clear();
  // The second change gives neu-1 as the old code, so it works only if the first one also reached
  // the code that the running program compares with.
  dialogs.steps = {Codes("max-code", "neu-1", "neu-1"), Codes("neu-1", "neu-2", "neu-2")};
  login.OnChangeAccessCode(*app);
  login.OnChangeAccessCode(*app);
  EXPECT_TRUE(fx.prompter.Ids().empty());
  users::LoginTable t;
  ASSERT_EQ(users::ReadLoginTable(fx.Sys("z2_user.dbf"), t), users::Status::Ok);
  EXPECT_EQ(users::MatchLogin(t, "MAX", "neu-2", nullptr), users::LoginMatch::Ok);

  // Another user's record now stands at the index: nothing is written.
  std::string moved = UserFile();
  // A fresh file without MAX replaces the one used for the login, while the program still holds
  // the old record index. The change must notice this and leave the file byte for byte as it is.
  users::DeleteUser(moved, "MAX", nullptr);
  WriteText(fx.Sys("z2_user.dbf"), moved);
  dialogs.steps = {Codes("neu-2", "neu-3", "neu-3")};
  login.OnChangeAccessCode(*app);
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_USER_CHANGED});
  EXPECT_EQ(ReadText(fx.Sys("z2_user.dbf")), moved);
}

TEST_F(LoginTest, ANarrowCodeFieldRefusesTheNewCode) {
  auto fields = users::StandardFields();
  // The empty code of MAX fits in a field of 40, and so would the four letters of lang; it is the
  // stored form of a new code that is longer, so the change is refused.
  fields[1].length = 40;
  std::string b = users::NewUserFile(fields);
  ASSERT_TRUE(users::AddUser(b, {"MAX", "", 0, {}}, nullptr));
  Write(b);
  dialogs.steps = {Login("MAX", "")};
  ASSERT_TRUE(Start());
  dialogs.steps = {Codes("", "lang", "lang")};
  login.OnChangeAccessCode(*app);
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_CODE_DOES_NOT_FIT});
  EXPECT_EQ(ReadText(fx.Sys("z2_user.dbf")), b);
  EXPECT_EQ(app->m_strStoredCode, "");
}

TEST_F(LoginTest, WhoAmIShowsTheAddressAndNewLoginFallsBack) {
  Write();
  dialogs.steps = {Login("MAX", "max-code")};
  ASSERT_TRUE(Start());
  QString first;
  dialogs.steps = {[&](QDialog& d) {
    first = d.findChild<QLineEdit*>("ctl1012")->text();
    return int(QDialog::Accepted);
  }};
  login.OnWhoAmI(*app);
  EXPECT_EQ(first, "Max");
  // A new login that is cancelled switches to the first other present group.
  int switched = -1;
  dialogs.steps = {Cancel()};
  login.OnNewLogin(*app, [&](int g) { switched = g; }, [] {}, [] {});
  // switched started at -1, so 0 proves that the callback ran and named the group. The cancelled
  // login clears the flag but keeps the last user name.
  EXPECT_EQ(switched, 0);
  EXPECT_FALSE(app->m_bLoggedIn);
  EXPECT_EQ(app->m_strUserName, "MAX");
}

}  // namespace
}  // namespace vx::launcher
