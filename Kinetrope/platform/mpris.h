// The player on the session bus, where media keys, sound applets and
// playerctl find it: the object /org/mpris/MediaPlayer2 with its two
// interfaces, read from and driven through MediaControls.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class MediaControls;
class MprisPlayerAdaptor;

class MprisService : public QObject {
    Q_OBJECT
  public:
    // Registers at once, on a connection of its own, as
    // org.mpris.MediaPlayer2.kinetrope, or with ".instance<pid>" added when
    // another player holds that name. Without a session bus it does nothing
    // and says nothing. `controls` must outlive the service.
    explicit MprisService(MediaControls &controls, QObject *parent = nullptr);
    ~MprisService() override;

    bool registered() const { return !m_serviceName.isEmpty(); }
    // Empty when not registered.
    QString serviceName() const { return m_serviceName; }

  private:
    QVariantMap announcedProperties() const;
    void announceChanges();

    MediaControls &m_controls;
    QString m_connectionName;
    QString m_serviceName;
    MprisPlayerAdaptor *m_player = nullptr;
    QVariantMap m_announced;
};
