// The main window: a frameless skin with transparent hot spots over the
// buttons it draws, two modes (compact and expanded), the file's name, the
// time and the position indicator, the popup menu and the tray icon. It is
// dragged by its skin, and the play list window stays docked below it.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;

// A transparent area that reacts to a click, with its tooltip; it may draw
// a picture of its own.
class HotSpot : public QWidget {
    Q_OBJECT
  public:
    HotSpot(const QString &name, QRect place, const QString &toolTip, QWidget *parent);
    void setPicture(const QString &resource);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    QString m_picture;
    bool m_pressed = false;
};

class FrmMain : public QWidget {
    Q_OBJECT
  public:
    // Client area and skin, in twips.
    static constexpr int designWidth = 5280;
    static constexpr int designHeight = 1545;

    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // The play list window docked below (created on first use).
    void setPlayList(std::function<QWidget *()> playList) { m_playList = std::move(playList); }

    enum class Skin { Design, Compact, Expanded };
    Skin skin() const { return m_skin; }
    bool isExpanded() const { return m_expanded; }
    // Compact mode without changing the skin picture (start-up).
    void hideExpandedControls();
    void goExpanded();
    void goCompact();
    void togglePlayList();
    // "Réduire": into the tray (or the task bar when there is no tray).
    void hideToTray();
    // "Afficher": back in its normal state, in front.
    void restore();
    // "Masquer".
    void hideWindows();
    void DockPlayList();

    // A path shown as its name, then its folder.
    void setCaption(const QString &text);
    // A title, then where it plays from (the path or address); a path alone
    // when there is no title.
    void setTitledCaption(const QString &title, const QString &location);
    QString caption() const;
    // Where the caption's folder line is drawn, in the window's coordinates.
    QRect captionFolderRect() const;
    // Files, folders and lists dropped on the window.
    void setDropHandler(std::function<void(const QList<QUrl> &)> onDrop);
    void setTimeText(const QString &text);
    QString timeText() const;
    // Left edge of the position indicator, in twips.
    void setSliderLeft(int left);
    int sliderLeft() const;

    // The tray icon, when the desktop has a notification area.
    void installTrayIcon(const QString &toolTip);
    bool hasTray() const;
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    QMenu *menu() const { return m_menu; }
    QTimer *timeTimer() const { return m_tCount; }
    QTimer *sliderTimer() const { return m_tSlider; }
    // The tray icon's click rules: a left click or a double click restores,
    // a right click opens the menu.
    void onTrayActivated(int reason);

    // Closing without saving anything ("Quitter" from the menu).
    void setQuitting() { m_quitting = true; }

  signals:
    void openRequested();
    // "Ouvrir une adresse...": a stream or a list on the network.
    void openAddressRequested();
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();
    void configurationRequested();
    void aboutRequested();
    void helpRequested();
    void quitRequested();    // "Quitter" of the skin: saves, then ends
    void quitNowRequested(); // "Quitter" of the menu: ends at once
    void unloading();        // the window is closing: save and close the others

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void buildControls();
    void buildMenu();
    void setSkin(Skin skin);
    void setPlayListVisible(bool visible);
    // Hidden with a tray icon to bring it back, minimised without one.
    void hideOrMinimise();
    QWidget *playList() const;

    std::function<QWidget *()> m_playList;
    Skin m_skin = Skin::Design;
    bool m_expanded = false;
    bool m_quitting = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    int m_sliderTwips = 1320; // the indicator's left edge, kept in twips

    QLabel *m_imgMain = nullptr;
    HotSpot *m_imgConf = nullptr;
    HotSpot *m_imgLock = nullptr;
    HotSpot *m_imgUnLock = nullptr;
    HotSpot *m_imgMini = nullptr;
    HotSpot *m_imgExit = nullptr;
    HotSpot *m_imgInfo = nullptr;
    HotSpot *m_imgPause = nullptr;
    HotSpot *m_imgOpen = nullptr;
    HotSpot *m_imgPlay = nullptr;
    HotSpot *m_imgStop = nullptr;
    HotSpot *m_imgList = nullptr;
    QLabel *m_imgSlider = nullptr;
    QLabel *m_lblCaption = nullptr;
    QLabel *m_lblTime = nullptr;
    QMenu *m_menu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_tCount = nullptr;
    QTimer *m_tSlider = nullptr;
};
