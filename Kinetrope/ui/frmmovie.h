// The video window: the player control under a toolbar of twenty buttons
// (transport, display size, the control's panels, configuration, quit,
// about, help). Every activation applies the player's options to the
// control; closing it stops the player and keeps the window's size.
#pragma once

#include "options/playeroptions.h"
#include "ui/videocontrols.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class Mp;
class QAction;
class QActionGroup;
class QToolBar;

// What the video window shares with the rest of the player.
struct VideoWindowState {
    kinetrope::PlayerOptions &options;
    // Outer size of the window in twips, kept between its loads.
    int &videoWidth;
    int &videoHeight;
    // The level and mute the user set during the run (keys, the desktop's
    // controls), which each activation keeps over the options' own.
    std::optional<int> *sessionVolume = nullptr;
    std::optional<bool> *sessionMute = nullptr;
};

class FrmMovie : public QWidget, public VideoControls {
    Q_OBJECT
  public:
    // Design size of the window, in twips.
    static constexpr int designWidth = 7365;
    static constexpr int designHeight = 6300;

    // The load step runs here: toolbar shown by the options, layout, window
    // state. The window stays hidden.
    FrmMovie(VideoWindowState state, QWidget *parent = nullptr);
    ~FrmMovie() override;

    Mp &player() override { return *m_player; }
    void setToolbarButtonPressed(int index, bool pressed) override;
    bool isToolbarButtonPressed(int index) const override;
    void setToolbarVisible(bool visible) override;
    bool isToolbarVisible() const override;
    void layoutVertical() override;
    void setFitToScreen(bool maximized) override;

    // The activation step: size, toolbar, and every option sent to the
    // control. Runs on each activation of the window.
    void Activate();
    // Clicks a toolbar button (1 to 20), as the user would.
    void clickToolbarButton(int index);
    QToolBar *toolbar() const { return m_toolbar; }
    QAction *toolbarButton(int index) const;
    // Files, folders and lists dropped on the window.
    void setDropHandler(std::function<void(const QList<QUrl> &)> onDrop);

  signals:
    // The player's end of a file, for the play list's rules.
    void EndOfStream(int result);
    void configurationRequested();
    void quitRequested();
    void aboutRequested();
    // Toolbar button 20: the player shows its help (the viewer outlives this window).
    void helpRequested();

  protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildToolbar();
    void onToolbarButton(int index);
    void onFullScreenChanged(bool fullScreen);

    VideoWindowState m_state;
    Mp *m_player = nullptr;
    QToolBar *m_toolbar = nullptr;
    QAction *m_buttons[21] = {};
    QActionGroup *m_sizes = nullptr;
    bool m_fullScreen = false;
};
