// The player as the desktop sees it (MediaControls), for the session bus:
// its state, its entry with the file's tags, its level, and the transport,
// next and previous of the player.
#pragma once

#include "platform/mediacontrols.h"

class Mp;
class Player;

class PlayerControls : public MediaControls {
    Q_OBJECT
  public:
    explicit PlayerControls(Player &player, QObject *parent = nullptr);

    Status status() const override;
    Track track() const override;
    qint64 positionUs() const override;
    double volume() const override;
    void setVolume(double volume) override;
    QString loopStatus() const override;
    bool canGoNext() const override;
    bool canGoPrevious() const override;
    bool canPlay() const override;
    bool canPause() const override;
    bool canSeek() const override;
    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void setPositionUs(qint64 positionUs) override;
    void openUri(const QString &uri) override;
    void raise() override;
    void quit() override;

  private:
    // The engine of the video window, once it has been made.
    void watchEngine();
    // The video window's control; none before the window is made.
    Mp *control() const;

    Player &m_player;
    bool m_watching = false;
};
