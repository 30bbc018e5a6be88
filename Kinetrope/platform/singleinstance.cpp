#include "platform/singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

#include <unistd.h>

namespace {

constexpr int answerWaitMs = 1000;
constexpr QChar separator = QChar(0x1F); // unit separator: never in a path typed or passed

} // namespace

QString SingleInstance::defaultName()
{
    return QStringLiteral("kinetrope-%1").arg(static_cast<qulonglong>(::getuid()));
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
    {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(answerWaitMs)) {
            socket.write(message.toUtf8());
            socket.flush();
            socket.waitForBytesWritten(answerWaitMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(answerWaitMs);
            return nullptr;
        }
    }
    // Nobody answers: a socket file left by a player that died goes.
    QLocalServer::removeServer(name);
    auto *server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // Cannot listen (a folder without rights): run alone rather than not at all.
        delete server;
        server = nullptr;
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(server));
}

SingleInstance::SingleInstance(QLocalServer *server) : m_server(server)
{
    if (!m_server) return;
    m_server->setParent(this);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            auto finished = std::make_shared<bool>(false);
            auto finish = [this, socket, buffer, finished] {
                if (*finished) return;
                *finished = true;
                buffer->append(socket->readAll());
                // A command line is short; anything huge is not one.
                if (buffer->size() <= 64 * 1024) emit messageReceived(QString::fromUtf8(*buffer));
                socket->deleteLater();
            };
            connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] { buffer->append(socket->readAll()); });
            connect(socket, &QLocalSocket::disconnected, this, finish);
            if (socket->state() == QLocalSocket::UnconnectedState) finish();
        }
    });
}

SingleInstance::~SingleInstance() = default;
