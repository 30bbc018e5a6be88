// The player's keys and mouse wheel, the same on its main, video and play
// list windows: Space plays or pauses, Left and Right seek 5 s (60 s with
// Shift), Up and Down change the volume by 5 % (the list window keeps them
// for its selection), M mutes, F toggles full screen and Escape leaves it,
// N and P go to the next and previous entry; the wheel over the main or
// video window changes the volume. Installed on the application, it sees a
// key before the control that has the focus, so a focused button never
// takes Space.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class PlayerKeys : public QObject {
    Q_OBJECT
  public:
    struct Actions {
        std::function<void()> playPause, next, previous, toggleMute, toggleFullScreen;
        std::function<void(double seconds)> seekBy;
        std::function<void(double percent)> changeVolume;
        std::function<bool()> isFullScreen;
    };
    // The windows, looked up at each event (each may be closed and made again).
    struct Windows {
        std::function<QWidget *()> main, movie, list;
    };
    PlayerKeys(Actions actions, Windows windows, QObject *parent = nullptr);

    static constexpr double seekStep = 5;
    static constexpr double longSeekStep = 60;
    static constexpr double volumeStep = 5;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    enum class Window { None, Main, Movie, List };
    Window windowOf(QObject *watched) const;
    bool onKey(Window window, int key, Qt::KeyboardModifiers modifiers);

    Actions m_actions;
    Windows m_windows;
    int m_wheelRest = 0; // eighths of a degree not yet turned into a step
};
