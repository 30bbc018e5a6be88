// The player as the desktop sees it: what the media keys and the sound
// applets read and drive. The player implements it; MprisService puts it on
// the session bus.
#pragma once

#include <QObject>
#include <QString>

class MediaControls : public QObject {
    Q_OBJECT
  public:
    enum class Status { Playing, Paused, Stopped };
    struct Track {
        int index = -1;        // the entry's place in the play list; -1: no entry
        QString path;          // the local path (or the stream's URL)
        QString title;         // the file's title tag, else its file name
        QString artist, album; // tags; empty when the file has none
        qint64 lengthUs = 0;   // 0 while unknown
    };
    using QObject::QObject;
    virtual Status status() const = 0;
    virtual Track track() const = 0;
    virtual qint64 positionUs() const = 0;
    virtual double volume() const = 0; // 0 to 1
    virtual void setVolume(double volume) = 0;
    virtual QString loopStatus() const = 0; // "None", "Track" or "Playlist"
    virtual bool canGoNext() const = 0;
    virtual bool canGoPrevious() const = 0;
    virtual bool canPlay() const = 0;
    virtual bool canPause() const = 0;
    virtual bool canSeek() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void setPositionUs(qint64 positionUs) = 0; // within the track
    virtual void openUri(const QString &uri) = 0;      // a file:// URI or a path
    virtual void raise() = 0;
    virtual void quit() = 0;
  signals:
    void changed();                 // any value above may have changed
    void seeked(qint64 positionUs); // the position jumped (a seek, a restart)
};
