// The login against the rights management's user file, the user's
// properties and the change of the user's access code.
#pragma once

#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "launcher/cards/framework.h"
#include "launcher/frame.h"

class QDialog;

namespace vx::launcher {

class CUserLogin : public LoginService {
 public:
  CUserLogin(LauncherServices& services, UiServices ui) : m_services(services), m_ui(ui) {}

  bool Login(CLauncherApp& app) override;
  bool ComeForward() override;

  // 32777: asks, logs in anew; on failure switches to the first other present
  // group through `switchProduct`, or, with none, calls `closeMain`.
  void OnNewLogin(CLauncherApp& app, const std::function<void(int)>& switchProduct,
                  const std::function<void()>& closeMain, const std::function<void()>& redraw);
  void OnWhoAmI(CLauncherApp& app);
  void OnChangeAccessCode(CLauncherApp& app);
  // The nine address fields of the logged-in user; false after a message.
  bool ReadUserRecord(CLauncherApp& app, QStringList& values);

  // The record of the logged-in user.
  std::uint32_t m_nUserRecord = 0;

 private:
  QString KelvHelp(const CLauncherApp& app) const;
  void Show(unsigned id, const QString& detail = {});
  LauncherServices& m_services;
  UiServices m_ui;
  QPointer<QDialog> m_shown;
};

}  // namespace vx::launcher
