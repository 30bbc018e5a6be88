// The play list window: the list of entries (LstPlay), open a list, save it
// as M3U, delete and move entries, hide; a double click plays an entry;
// dragging the title picture moves the window and brings the main window
// along, docked above it.
//
// Each item keeps its entry: the location (what plays, and what every rule
// of the list, saving and the session use), the title its list gave it and
// its length. The item shows the title, with the location as its tooltip;
// an entry without a title shows its location.
#pragma once

#include "playlist/playlistfile.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class CommonDialog;
class QLabel;
class QListWidget;
class QToolButton;
class QUrl;

class FrmPlayList : public QWidget {
    Q_OBJECT
  public:
    // The window's fixed size.
    static constexpr int windowWidth = 352;
    static constexpr int windowHeight = 232;

    explicit FrmPlayList(QWidget *parent = nullptr);
    ~FrmPlayList() override;

    // The main window docked above this one.
    void setMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }
    // How the main window is hidden once a list is loaded (the player's own way).
    void setHideMainWindow(std::function<void()> hide) { m_hideMainWindow = std::move(hide); }
    // Plays the selected entry (the main window's PlaySelected).
    void setPlaySelected(std::function<void()> playSelected) { m_playSelected = std::move(playSelected); }
    // Where a French line goes when a list cannot be read (the player's
    // status panel).
    void setReport(std::function<void(const QString &)> report) { m_report = std::move(report); }
    // Files dropped on the window (media files, lists, folders).
    void setDropHandler(std::function<void(const QList<QUrl> &)> onDrop);

    // The roles of an item with a title, which shows the title and has the
    // location as its tooltip. An item without a title holds nothing but its
    // text, which is its location.
    static constexpr int LocationRole = Qt::UserRole;
    static constexpr int TitleRole = Qt::UserRole + 1;
    static constexpr int LengthRole = Qt::UserRole + 2;
    // The list addresses an entry was fetched through, outermost first (an
    // entry of a list fetched from the network): lists naming each other
    // are seen, however far down the list they are.
    static constexpr int ViaRole = Qt::UserRole + 3;

    QListWidget *LstPlay() const { return m_list; }
    // The entries' locations, in order (what plays, never the titles shown).
    QStringList entries() const;
    // The whole entries, in order.
    std::vector<kinetrope::PlayListEntry> playListEntries() const;
    int count() const;
    // -1 when no entry is selected.
    int selectedIndex() const;
    // Selects an entry; -1 or out of range clears the selection.
    void select(int index);
    // Appends an entry; returns its index.
    int appendEntry(const kinetrope::PlayListEntry &entry);
    // Appends a location (a full path or an address) without a title.
    int appendEntry(const QString &location);
    // Puts `entries` in place of the entry at `index` (a list fetched for it),
    // in order; an index out of range changes nothing. The selection is
    // the caller's to set again.
    void replaceEntry(int index, const std::vector<kinetrope::PlayListEntry> &entries);
    // The same, each new entry remembering the list addresses it came through.
    void replaceEntry(int index, const std::vector<kinetrope::PlayListEntry> &entries,
                      const QStringList &via);
    QStringList viaOf(int index) const;
    // Replaces the whole list (no selection afterwards).
    void setEntries(const std::vector<kinetrope::PlayListEntry> &entries);
    // Replaces the whole list with locations without titles.
    void setEntries(const QStringList &locations);
    // The location of the selected entry (what plays); empty when none.
    QString selectedText() const;
    // The title of the selected entry; empty when none or when it has none.
    QString selectedTitle() const;

    // Asks for a list file (M3U, M3U8 or PLS) and reads it with LireListe.
    void OuvrirListe();
    // Asks for a file name and writes the list there as M3U, with the titles.
    void EnregistrerListe();
    // Reads a list file: the list is replaced by its entries and their
    // titles, entry 0 selected, this window and the main window hidden, and
    // entry 0 played. A stream's own list (HLS) is one entry, the list
    // itself. A list that gives no entry, and one that cannot be opened,
    // leave the list as it was and say why. Returns whether entries were
    // read.
    bool LireListe(const QString &path);
    // Moves the selected entry up (-1) or down (+1), title and all.
    void MovePLe(int direction);
    // Up and down (and delete) available according to the list.
    void SetUpDn();
    // Deletes the selected entry, selects its neighbour, then SetUpDn.
    void DeleteSelected();
    // Moves the main window so that it sits right above this one.
    void DockMainWindow();

    CommonDialog &commonDialog() { return *m_dialog; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void buildControls();
    // Inserts entries from `row` on, in order.
    void insertEntries(int row, const std::vector<kinetrope::PlayListEntry> &entries);
    void moveEvent(QMoveEvent *event) override;
    // The title picture: dragging the window, docking the main window.
    bool titleEvent(QEvent *event);
    // A French line for the player's status panel, or a message box when
    // the owner gave no panel.
    void report(const QString &text);

    QWidget *m_mainWindow = nullptr;
    std::function<void()> m_playSelected;
    std::function<void()> m_hideMainWindow;
    std::function<void(const QString &)> m_report;
    CommonDialog *m_dialog = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_title = nullptr;       // imgPlayList
    QToolButton *m_open = nullptr;   // ImgOuvrir
    QToolButton *m_save = nullptr;   // Image1
    QToolButton *m_up = nullptr;     // ImgUP
    QToolButton *m_down = nullptr;   // ImgDW
    QToolButton *m_delete = nullptr; // ImgDEL
    QToolButton *m_exit = nullptr;   // imgExit
    // Between a left-button press on the title and its release.
    bool m_dragging = false;
    // The system moves the window; otherwise the mouse moves it here.
    bool m_systemMove = false;
    QPoint m_dragStartMouse;  // global position of the press
    QPoint m_dragStartWindow; // position of the window at the press
};
