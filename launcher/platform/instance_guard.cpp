#include "launcher/platform/instance_guard.h"

#include <QDir>
#include <QHostInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vx::launcher {
namespace {
constexpr char kComeForward[] = "come forward\n";

QString ErrnoMessage(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Makes the lock folder (mode 0700) when it is missing and checks that it is
// a directory of this user that nobody else can write: in the shared
// temporary directory another account could otherwise plant the folder, or
// a link in it, and have the lock write land in one of this user's files.
bool PrivateDirectory(const QString& dir, QString* error) {
  const QByteArray path = QFile::encodeName(dir);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    *error = dir + ": " + ErrnoMessage(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) {
    *error = dir + ": " + ErrnoMessage(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 022) != 0) {
    *error = dir + QStringLiteral(": kein Verzeichnis dieses Benutzers, oder andere dürfen hineinschreiben");
    return false;
  }
  return true;
}
}  // namespace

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
  error_.clear();
  if (!PrivateDirectory(dir_, &error_)) return false;
  const QString lockName = dir_ + "/" + name_ + ".lock";
  const QByteArray lockPath = QFile::encodeName(lockName);
  const QString socketPath = dir_ + "/" + name_ + ".sock";
  const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int err = errno;
    error_ = lockName + ": " +
             (err == ELOOP ? QStringLiteral("ist eine symbolische Verknüpfung") : ErrnoMessage(err));
    return false;
  }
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
