// One player per user and display: a later start in the same session hands
// its command line to the player already running there and ends.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The full path of the session's player: "kinetrope-" and the display
    // in $XDG_RUNTIME_DIR, or "kinetrope-", the user's id and the display
    // in the temporary folder when there is no runtime folder.
    static QString defaultName();

    // Becomes the running player under `name` (a full path, or a bare name
    // taken in the temporary folder); nothing when another one is alive
    // there, after `message` has been handed to it. A name left behind by a
    // player that died is taken over. When a live player cannot be reached
    // in time, returns a start that runs alone: it does not listen and
    // leaves the name to that player.
    static std::unique_ptr<SingleInstance> claim(const QString &name, const QString &message);
    ~SingleInstance() override;

    // False for a start that runs alone.
    bool isListening() const;

    // The command line of a later start: its current folder, then the
    // command line itself.
    static QString encode(const QString &currentFolder, const QString &commandLine);
    static std::pair<QString, QString> decode(const QString &message);

  signals:
    void messageReceived(const QString &message);

  private:
    SingleInstance(QLocalServer *server, int lockFd, QByteArray lockPath);
    void readFrom(QLocalSocket *socket);

    QLocalServer *m_server;
    int m_lockFd;
    QByteArray m_lockPath;
};
