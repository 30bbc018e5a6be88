// The player's run: the state shared by its windows (options, video window
// size, current file, list file), the windows themselves (each created on
// first use, at most once), start-up and shut-down, and the transport: open,
// play, pause, stop, the hand-over of the list's selected entry to the
// player control, the end-of-file rules and the one-second display updates.
#pragma once

#include "options/playeroptions.h"
#include "playlist/playlistfile.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class CommonDialog;
class ListFetcher;
class FrmApropos;
class FrmConf;
class FrmMain;
class FrmMovie;
class FrmPlayList;
class PlayerKeys;
class QSettings;
class QWidget;
namespace kinetrope {
struct FetchedAddress;
}

class Player : public QObject {
    Q_OBJECT
  public:
    struct Folders {
        QString appFolder;        // the program's folder
        QString userConfigFolder; // where the options file goes unless one is beside the program
        QStringList helpFolders;  // where the help file is looked for, in order
    };

    Player(Folders folders, QSettings &settings, QObject *parent = nullptr);
    ~Player() override;

    // The start-up: saved geometry, options file, main window shown in
    // compact mode, tray icon, list docked, then the command line.
    void start(const QString &commandLine, const QString &currentFolder);
    // A command line (at start-up or from a later start), its arguments
    // separated by `argumentSeparator`: one list is loaded, one media file
    // appended and played; several files and lists are all appended and the
    // first of them plays. The arguments joined by blanks that name a file
    // are one path.
    void handleCommandLine(const QString &commandLine, const QString &currentFolder);
    static constexpr QChar argumentSeparator = QChar(0x1E); // record separator: never in a path
    // A command line handed over by a later start: an empty one brings the
    // player forward; the files and lists of any other are added to the
    // list (a list too), and the first of them plays.
    void handleHandOver(const QString &commandLine, const QString &currentFolder);
    // Files dropped on a window.
    void handleDrop(const QList<QUrl> &urls);

    // The windows; each is created, hidden, on first use.
    FrmMain &mainWindow();
    FrmMovie &movie();
    FrmMovie *loadedMovie() const;
    FrmPlayList &playList();
    FrmPlayList *loadedPlayList() const;
    FrmConf &conf();
    FrmConf *loadedConf() const;
    FrmApropos &about();
    FrmApropos *loadedAbout() const;

    kinetrope::PlayerOptions &options() { return m_options; }
    const kinetrope::PlayerOptions &options() const { return m_options; }
    int videoWidth() const { return m_videoWidth; }
    int videoHeight() const { return m_videoHeight; }
    QString currentFile() const { return m_currentFile; }
    QString listFile() const { return m_listFile; }
    QString configPath() const { return m_configPath; }
    QString helpFile() const;
    int lastFilterIndex() const { return m_lastFilterIndex; }
    CommonDialog &openDialog();

    // The transport.
    void OpenFile();
    // "Ouvrir une adresse...": a stream or a list on the network, added to
    // the list and played.
    void OpenAddress();
    // How the address is asked, and how a refusal is told (tests answer).
    void setAskAddress(std::function<std::optional<QString>()> ask) { m_askAddress = std::move(ask); }
    void setTellUser(std::function<void(const QString &)> tell) { m_tellUser = std::move(tell); }
    // The address being fetched for the selected entry; empty when none.
    QString fetchingAddress() const { return m_fetchIndex >= 0 ? m_fetchAddress : QString(); }
    void Play();
    void Pause();
    void Stop();
    // Plays the selected entry. The video window comes to the front when the
    // player already has the focus or `takeFocus` says the user asked for
    // it; otherwise it never takes the focus from another application.
    void PlaySelected(bool takeFocus = false);
    void ShowVideoWindow(const QString &file, bool takeFocus = false);
    // "Suivant", "Précédent" in the list's order; the keys' actions.
    void Next();
    void Previous();
    void PlayPause();
    void SeekBy(double seconds);
    // To `seconds` from the start (within the length when it is known).
    void SeekTo(double seconds);
    // Volume up or down by `percent` of the engine's scale; kept for the
    // run (the options file is written only by the configuration window).
    void ChangeVolume(double percent);
    void ToggleMute();
    void ToggleFullScreen();
    bool isFullScreen() const;
    // The level on the engine's scale, 0 to 1 (the desktop's controls).
    double volumeLevel() const;
    void setVolumeLevel(double level);
    void ChargeListe();
    void EndOfStream(int result);
    void updateTime();
    void updateSlider();

    // Whether the next start takes up the play list and the position where
    // this run leaves them (a setting of the settings store, off at first).
    bool resumeAtStart() const;
    void setResumeAtStart(bool resume);

    void showConfiguration();
    void showAbout();
    void showHelp();

    // How the program ends (tests watch it instead).
    void setEndProgram(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }
    // The text of the filter of the open dialog.
    static QString mediaFilter();

  signals:
    // The position jumped (a seek, a restart), in seconds.
    void seeked(double seconds);
    // What the desktop's controls show may have changed (entry, list).
    void controlsChanged();

  private:
    void appendAndPlay(const QStringList &paths, bool takeFocus);
    void appendAndPlay(const std::vector<kinetrope::PlayListEntry> &entries, bool takeFocus);
    void takeCommandLine(const QString &commandLine, const QString &currentFolder, bool handOver);
    // The caption for the entry playing: the radio's current title, the
    // list's title for the entry, or its path.
    void showCaption();
    // Addresses (addresses.cpp).
    bool needsFetching(const QString &entry) const;
    void fetchSelected(const QString &address);
    void addressFetched(const kinetrope::FetchedAddress &result);
    void cancelFetch();
    void skipEntry(const QString &why);
    std::optional<QString> askAddressInDialog();
    // The configuration window set the level: the run's own gives way.
    void clearSessionLevel();
    void saveSession();
    // Writes the settings now; a failure is told on standard error, and in
    // a message when `onScreen` and the options window is open.
    void writeSettings(bool onScreen = false);
    bool restoreSession();
    void shutDown();
    void quitNow();
    void closeWindows();
    void report(const QString &text);
    void placeBesideMainWindow(QWidget &window) const;

    Folders m_folders;
    QSettings &m_settings;
    kinetrope::PlayerOptions m_options;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    QString m_currentFile;
    QString m_listFile;
    QString m_configPath;
    int m_lastFilterIndex = 0;
    bool m_ending = false;
    std::function<void()> m_endProgram;

    std::unique_ptr<FrmMain> m_main;
    QPointer<FrmMovie> m_movie;
    QPointer<FrmPlayList> m_playList;
    QPointer<FrmConf> m_conf;
    QPointer<FrmApropos> m_about;
    CommonDialog *m_openDialog = nullptr;
    PlayerKeys *m_keys = nullptr;
    CommonDialog *m_helpDialog = nullptr;
    // The level and mute set by the keys or the desktop during the run.
    std::optional<int> m_sessionVolume;
    std::optional<bool> m_sessionMute;
    // What the engine was given for the current entry.
    QString m_playedTarget;
    // Addresses: the fetcher, what it is fetching for which entry, the lists
    // fetched in turn for it, and the addresses the servers said are streams.
    ListFetcher *m_fetcher = nullptr;
    int m_fetchIndex = -1;
    QString m_fetchAddress;
    QStringList m_fetchChain;
    QSet<QString> m_knownStreams;
    std::function<std::optional<QString>()> m_askAddress;
    std::function<void(const QString &)> m_tellUser;
};
