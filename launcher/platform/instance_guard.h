// One running launcher per user: an open-file-description lock on a file in
// the user's run-time directory, and a local socket beside it through which a
// second start asks the running one to come forward.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace vx::launcher {

class InstanceGuard {
 public:
  // Lock file dir/name.lock, socket dir/name.sock.
  InstanceGuard(QString directory, QString name);
  // $XDG_RUNTIME_DIR (else /tmp/vendrix-<uid>), name progdesk.
  static QString DefaultDirectory();
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // Called (on the event loop) for each "come forward" of a later start.
  void SetComeForward(std::function<void()> f) { comeForward_ = std::move(f); }
  // True: this is the only instance, the lock is held. False: another one
  // runs (it has been asked to come forward) or the lock file cannot be made
  // (then Error() says why, naming the folder or the file). The folder is
  // made with mode 0700 when missing and must be this user's and writable by
  // nobody else; the lock file is never opened through a symbolic link.
  bool Acquire();
  bool Held() const { return fd_ >= 0; }
  const QString& Error() const { return error_; }

 private:
  QString dir_, name_;
  QString error_;
  int fd_ = -1;
  std::unique_ptr<QLocalServer> server_;
  std::function<void()> comeForward_;
};

}  // namespace vx::launcher
