#include "launcher/platform/instance_guard.h"

#include <QDir>
#include <QHostInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vx::launcher {
namespace {
constexpr char kComeForward[] = "come forward\n";
}

InstanceGuard::InstanceGuard(QString directory, QString name) : dir_(std::move(directory)), name_(std::move(name)) {}

QString InstanceGuard::DefaultDirectory() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (run && *run) return QString::fromLocal8Bit(run);
  return QStringLiteral("/tmp/vendrix-%1").arg(::getuid());
}

InstanceGuard::~InstanceGuard() {
  if (server_) server_->close();
  if (fd_ >= 0) ::close(fd_);
}

bool InstanceGuard::Acquire() {
  if (fd_ >= 0) return true;
  QDir().mkpath(dir_);
  const QByteArray lockPath = QFile::encodeName(dir_ + "/" + name_ + ".lock");
  const QString socketPath = dir_ + "/" + name_ + ".sock";
  const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    ::close(fd);
    // Another instance holds the lock: ask it to come forward.
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(2000)) {
      socket.write(kComeForward);
      socket.waitForBytesWritten(2000);
      socket.disconnectFromServer();
    }
    return false;
  }
  fd_ = fd;
  // The holder: user, host, process.
  const QByteArray holder = (qgetenv("USER") + "@" + QHostInfo::localHostName().toUtf8() + " " +
                             QByteArray::number(::getpid()) + "\n");
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] ssize_t n = ::pwrite(fd_, holder.constData(), static_cast<size_t>(holder.size()), 0);
  }
  server_ = std::make_unique<QLocalServer>();
  QLocalServer::removeServer(socketPath);  // a stale socket of an ended instance
  server_->listen(socketPath);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      auto handle = [this, s] {
        if (s->canReadLine() && s->readLine() == kComeForward && comeForward_) comeForward_();
      };
      QObject::connect(s, &QLocalSocket::readyRead, s, handle);
      handle();
    }
  });
  return true;
}

}  // namespace vx::launcher
