// One player per user: a later start hands its command line to the player
// already running and ends.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The name of the user's player ("kinetrope-" and the user's id).
    static QString defaultName();

    // Becomes the running player under `name`; nothing when another one
    // answers there, after `message` has been handed to it. A name left
    // behind by a player that died is taken over.
    static std::unique_ptr<SingleInstance> claim(const QString &name, const QString &message);
    ~SingleInstance() override;

    // The command line of a later start: its current folder, then the
    // command line itself.
    static QString encode(const QString &currentFolder, const QString &commandLine);
    static std::pair<QString, QString> decode(const QString &message);

  signals:
    void messageReceived(const QString &message);

  private:
    explicit SingleInstance(QLocalServer *server);
    QLocalServer *m_server;
};
