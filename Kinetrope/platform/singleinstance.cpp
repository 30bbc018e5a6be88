#include "platform/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QChar separator = QChar(0x1F); // unit separator: never in a path typed or passed

// A command line is short; anything bigger is not one.
constexpr quint32 maxMessageBytes = 64 * 1024;
// On the wire a message is its length (32 bits, big endian), then its UTF-8.
constexpr qint64 headerBytes = sizeof(quint32);

// A start that finds the name held keeps trying this long: the holder may be
// starting and not listen yet, or ending and about to let the name go.
constexpr int handOverPatienceMs = 2000;
constexpr int connectWaitMs = 200;
constexpr int retryPauseMs = 50;
constexpr int writeWaitMs = 1000;
// A connection that does not bring a whole message in this time is dropped.
constexpr int readWaitMs = 5000;

// Where QLocalServer and QLocalSocket put a name.
QString socketPath(const QString &name)
{
    if (name.startsWith(QLatin1Char('/'))) return name;
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
}

enum class Lock { Taken, Held, Unusable };

// The lock beside the socket, held by the running player for its whole life
// through flock(): the kernel lets it go when the player ends or dies, so
// holding it proves no player is alive, with no guess from process ids. The
// descriptor is not inherited by programs the player starts.
Lock takeLock(const QByteArray &path, int &fd)
{
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Lock::Unusable;
    struct stat opened {};
    // In a shared temporary folder, a file of another user's is not ours to trust.
    if (::fstat(fd, &opened) != 0 || opened.st_uid != ::getuid()) {
        ::close(fd);
        fd = -1;
        return Lock::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        return error == EWOULDBLOCK || error == EINTR ? Lock::Held : Lock::Unusable;
    }
    // A player on its way out removes the file before letting it go: a lock
    // taken on the removed file proves nothing, and the next try opens the
    // new one.
    struct stat named {};
    if (::stat(path.constData(), &named) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino) {
        ::close(fd);
        fd = -1;
        return Lock::Held;
    }
    return Lock::Taken;
}

void releaseLock(const QByteArray &path, int fd)
{
    // Removed while still held, so that no one locks the removed file
    // thinking it is the current one (see takeLock).
    ::unlink(path.constData());
    ::close(fd);
}

QByteArray frame(const QString &message)
{
    const QByteArray text = message.toUtf8();
    QByteArray bytes(headerBytes, Qt::Uninitialized);
    qToBigEndian(quint32(text.size()), bytes.data());
    return bytes + text;
}

// True once the whole message sits with the player, read or not.
bool handOver(const QString &name, const QByteArray &bytes)
{
    const QFileInfo socketFile(socketPath(name));
    if (!socketFile.exists() || socketFile.ownerId() != ::getuid()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(connectWaitMs)) {
        socket.abort();
        return false;
    }
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(writeWaitMs)) {
            socket.abort();
            return false;
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(writeWaitMs);
    return true;
}

} // namespace

QString SingleInstance::defaultName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = QStringLiteral("sans-ecran");
    // A Wayland display may be a path; the name stays one file.
    display.replace(QLatin1Char('/'), QLatin1Char('_'));

    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return QDir(runtime).filePath(QStringLiteral("kinetrope-") + display);
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("kinetrope-%1-").arg(static_cast<qulonglong>(::getuid())) + display);
}

QString SingleInstance::encode(const QString &currentFolder, const QString &commandLine)
{
    return currentFolder + separator + commandLine;
}

std::pair<QString, QString> SingleInstance::decode(const QString &message)
{
    const qsizetype at = message.indexOf(separator);
    if (at < 0) return {QString(), message};
    return {message.left(at), message.mid(at + 1)};
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString &name, const QString &message)
{
    const QByteArray lockPath = QFile::encodeName(socketPath(name) + QStringLiteral(".lock"));
    const QByteArray bytes = frame(message);
    const QDeadlineTimer patience(handOverPatienceMs);
    for (;;) {
        int fd = -1;
        const Lock lock = takeLock(lockPath, fd);
        if (lock == Lock::Taken) {
            // No player is alive: a socket file there is a dead one's. Only
            // the holder of the lock ever makes or removes the socket.
            QLocalServer::removeServer(name);
            auto *server = new QLocalServer;
            server->setSocketOptions(QLocalServer::UserAccessOption);
            if (server->listen(name))
                return std::unique_ptr<SingleInstance>(new SingleInstance(server, fd, lockPath));
            // Cannot listen (a name too long, a folder without rights): run
            // alone, and let the next start find the name free at once.
            delete server;
            releaseLock(lockPath, fd);
            break;
        }
        if (handOver(name, bytes)) return nullptr;
        if (lock == Lock::Unusable || patience.hasExpired()) break;
        QThread::msleep(retryPauseMs);
    }
    // A live player that does not answer keeps its name: running alone beats
    // taking the name from under it.
    return std::unique_ptr<SingleInstance>(new SingleInstance(nullptr, -1, QByteArray()));
}

SingleInstance::SingleInstance(QLocalServer *server, int lockFd, QByteArray lockPath)
    : m_server(server), m_lockFd(lockFd), m_lockPath(std::move(lockPath))
{
    if (!m_server) return;
    m_server->setParent(this);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            socket->setReadBufferSize(headerBytes + maxMessageBytes);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            // The last bytes may come with the close.
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(readWaitMs, socket, &QObject::deleteLater);
            readFrom(socket);
        }
    });
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    char header[headerBytes];
    if (socket->peek(header, headerBytes) < headerBytes) return;
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > maxMessageBytes) {
        disconnect(socket, nullptr, this, nullptr);
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < headerBytes + size) return;
    socket->skip(headerBytes);
    const QByteArray text = socket->read(size);
    disconnect(socket, nullptr, this, nullptr);
    socket->deleteLater();
    emit messageReceived(QString::fromUtf8(text));
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        // Closing sockets must not call back into a half-destroyed player.
        for (QLocalSocket *socket : m_server->findChildren<QLocalSocket *>())
            disconnect(socket, nullptr, this, nullptr);
        // The socket goes before the lock: a start that then takes the lock
        // finds nothing listening to take over.
        delete m_server;
        m_server = nullptr;
    }
    if (m_lockFd >= 0) releaseLock(m_lockPath, m_lockFd);
}
