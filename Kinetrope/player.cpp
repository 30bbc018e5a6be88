#include "player.h"

#include "options/apppaths.h"
#include "platform/commondialog.h"
#include "platform/engine/mp.h"
#include "platform/savedsettings.h"
#include "playlist/entries.h"
#include "playlist/playlistfile.h"
#include "transport/transport.h"
#include "ui/frmapropos.h"
#include "ui/frmconf.h"
#include "ui/frmmain.h"
#include "ui/frmmovie.h"
#include "ui/frmplaylist.h"
#include "ui/playerkeys.h"
#include "widgets/windowfont.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace {

// A saved place off every screen (a screen since unplugged, a damaged
// setting) is brought back onto the primary one.
QPoint onSomeScreen(QPoint place, QSize size)
{
    const QRect window(place, size);
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(window)) return place;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary) return place;
    const QRect area = primary->availableGeometry();
    return {std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - size.width())),
            std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - size.height()))};
}

} // namespace

Player::Player(Folders folders, QSettings &settings, QObject *parent)
    : QObject(parent), m_folders(std::move(folders)), m_settings(settings),
      m_options(kinetrope::optionsFromValues({})), m_endProgram([] { QCoreApplication::exit(0); })
{
    PlayerKeys::Actions actions;
    actions.playPause = [this] { PlayPause(); };
    actions.next = [this] { Next(); };
    actions.previous = [this] { Previous(); };
    actions.toggleMute = [this] { ToggleMute(); };
    actions.toggleFullScreen = [this] { ToggleFullScreen(); };
    actions.seekBy = [this](double seconds) { SeekBy(seconds); };
    actions.changeVolume = [this](double percent) { ChangeVolume(percent); };
    actions.isFullScreen = [this] { return isFullScreen(); };
    PlayerKeys::Windows windows;
    windows.main = [this]() -> QWidget * { return m_main.get(); };
    windows.movie = [this]() -> QWidget * { return m_movie.data(); };
    windows.list = [this]() -> QWidget * { return m_playList.data(); };
    m_keys = new PlayerKeys(std::move(actions), std::move(windows), this);
    m_askAddress = [this] { return askAddressInDialog(); };
    QCoreApplication::instance()->installEventFilter(m_keys);
}

Player::~Player()
{
    m_ending = true;
    delete m_movie.data();
    delete m_playList.data();
    delete m_conf.data();
    delete m_about.data();
}

FrmMovie *Player::loadedMovie() const
{
    return m_movie.data();
}

FrmPlayList *Player::loadedPlayList() const
{
    return m_playList.data();
}

FrmConf *Player::loadedConf() const
{
    return m_conf.data();
}

FrmApropos *Player::loadedAbout() const
{
    return m_about.data();
}

QString Player::mediaFilter()
{
    return QStringLiteral(
        "Video (MPEG-AVI-MOV)|*.mpg;*.mpeg;*.mov;*.mp*;*.wm*;*.wvx;*.vm*;*.avi|Windows Média "
        "(ASF-ASX)|*.asf;*.asx;"
        "*.wva|Audio (WAV-SND-AIF-MP3-AU)|*.MP3;*.MP2;*.DAT;*.WAV;*.AU;*.SND;*.AIF;*.AIF?;*.M1V;*.RA|Audio "
        "MIDI "
        "(MID-RMI-MIDI)|*.mid;*.rmi;*.midi|CD Audio (CDA)|*.cda|Audio (MP3-AU-SND)|*.mp3;*.au;*.snd|Fichiers "
        "images(BMP-GIF-JPG)|*.BMP;*.GIF;*.JPG;*.jp*;*.jif|Tous les fichiers (*.*)|*.*");
}

FrmMain &Player::mainWindow()
{
    if (!m_main) {
        m_main = std::make_unique<FrmMain>();
        FrmMain *w = m_main.get();
        w->setPlayList([this]() -> QWidget * { return &playList(); });
        connect(w, &FrmMain::openRequested, this, &Player::OpenFile);
        connect(w, &FrmMain::openAddressRequested, this, &Player::OpenAddress);
        connect(w, &FrmMain::playRequested, this, &Player::Play);
        connect(w, &FrmMain::pauseRequested, this, &Player::Pause);
        connect(w, &FrmMain::stopRequested, this, &Player::Stop);
        connect(w, &FrmMain::nextRequested, this, &Player::Next);
        connect(w, &FrmMain::previousRequested, this, &Player::Previous);
        connect(w, &FrmMain::configurationRequested, this, &Player::showConfiguration);
        connect(w, &FrmMain::aboutRequested, this, &Player::showAbout);
        connect(w, &FrmMain::helpRequested, this, &Player::showHelp);
        connect(w, &FrmMain::quitRequested, w, &QWidget::close);
        connect(w, &FrmMain::quitNowRequested, this, &Player::quitNow);
        connect(w, &FrmMain::unloading, this, &Player::shutDown);
        w->setDropHandler([this](const QList<QUrl> &urls) { handleDrop(urls); });
        connect(w->timeTimer(), &QTimer::timeout, this, &Player::updateTime);
        connect(w->sliderTimer(), &QTimer::timeout, this, &Player::updateSlider);
    }
    return *m_main;
}

FrmMovie &Player::movie()
{
    if (!m_movie) {
        m_movie = new FrmMovie(
            VideoWindowState{m_options, m_videoWidth, m_videoHeight, &m_sessionVolume, &m_sessionMute});
        placeBesideMainWindow(*m_movie);
        m_movie->setDropHandler([this](const QList<QUrl> &urls) { handleDrop(urls); });
        connect(m_movie, &FrmMovie::EndOfStream, this, &Player::EndOfStream);
        // A radio's current title comes while it plays.
        connect(&m_movie->player().engine(), &MpvEngine::titleChanged, this, &Player::showCaption);
        connect(m_movie, &FrmMovie::helpRequested, this, &Player::showHelp);
        connect(m_movie, &FrmMovie::configurationRequested, this, &Player::showConfiguration);
        connect(m_movie, &FrmMovie::aboutRequested, this, &Player::showAbout);
        connect(m_movie, &FrmMovie::quitRequested, this, [this] {
            if (m_playList) m_playList->close();
            mainWindow().close();
        });
    }
    return *m_movie;
}

void Player::placeBesideMainWindow(QWidget &window) const
{
    // A new window opens beside the player rather than over it: on its
    // right when there is room, else on its left, else under the play list
    // docked below it.
    if (!m_main) return;
    const QScreen *screen = m_main->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect main = m_main->frameGeometry();
    constexpr int gap = 12;
    if (main.right() + gap + window.width() <= area.right()) {
        window.move(main.right() + gap, main.top());
    } else if (main.left() - gap - window.width() >= area.left()) {
        window.move(main.left() - gap - window.width(), main.top());
    } else {
        const int top = main.bottom() + FrmPlayList::windowHeight + gap; // the list docked below
        if (top + window.height() <= area.bottom())
            window.move(
                std::clamp(main.left(), area.left(), std::max(area.left(), area.right() - window.width())),
                top);
    }
}

FrmPlayList &Player::playList()
{
    if (!m_playList) {
        m_playList = new FrmPlayList;
        m_playList->setMainWindow(&mainWindow());
        m_playList->setHideMainWindow([this] { mainWindow().hideWindows(); });
        m_playList->setPlaySelected([this] { PlaySelected(); });
        m_playList->setReport([this](const QString &text) { report(text); });
        m_playList->setDropHandler([this](const QList<QUrl> &urls) { handleDrop(urls); });
    }
    return *m_playList;
}

FrmConf &Player::conf()
{
    if (!m_conf) {
        m_conf = new FrmConf(
            m_options, [this]() -> VideoControls & { return movie(); }, m_configPath.toStdString());
        m_conf->setLevelChosen([this] { clearSessionLevel(); });
        m_conf->setResumeSetting([this] { return resumeAtStart(); },
                                 [this](bool resume) { setResumeAtStart(resume); });
        placeBesideMainWindow(*m_conf);
    }
    return *m_conf;
}

FrmApropos &Player::about()
{
    if (!m_about) {
        m_about = new FrmApropos([this] { showHelp(); });
        placeBesideMainWindow(*m_about);
    }
    return *m_about;
}

CommonDialog &Player::openDialog()
{
    if (!m_openDialog) m_openDialog = new CommonDialog(&mainWindow());
    return *m_openDialog;
}

QString Player::helpFile() const
{
    const QString name = QStringLiteral("Kinetrope.hlp");
    for (const QString &folder : m_folders.helpFolders)
        if (QFileInfo(QDir(folder).filePath(name)).isFile()) return QDir(folder).filePath(name);
    // Not found: the viewer says so, naming where it was expected.
    return QString::fromStdString(kinetrope::WithBackslash(m_folders.appFolder.toStdString())) + name;
}

void Player::start(const QString &commandLine, const QString &currentFolder)
{
    FrmMain &main = mainWindow();
    const SavedPlaces saved = readSavedPlaces(m_settings);
    const auto x = saved.x;
    const auto y = saved.y;
    // Reading the video window's size loads it, while the options are all 0.
    FrmMovie &video = movie();
    m_videoWidth = saved.videoWidth.value_or(pixelsToTwips(video.width()));
    m_videoHeight = saved.videoHeight.value_or(pixelsToTwips(video.height()));
    main.move(onSomeScreen(QPoint(x ? twips(*x) : main.x(), y ? twips(*y) : main.y()), main.size()));
    if (m_videoWidth > 0 && m_videoHeight > 0) video.resize(twips(m_videoWidth), twips(m_videoHeight));

    m_configPath = QString::fromStdString(
        kinetrope::configPath(m_folders.appFolder.toStdString(), m_folders.userConfigFolder.toStdString())
            .string());
    m_options = kinetrope::loadOptions(m_configPath.toStdString());

    main.show();
    main.installTrayIcon(QString::fromStdString(kinetrope::TrayTip()));
    main.DockPlayList();
    main.hideExpandedControls();
    main.timeTimer()->start();
    main.sliderTimer()->start();
    // A file given on the command line wins over the list of the last run.
    if (commandLine.trimmed().isEmpty() && resumeAtStart() && restoreSession()) return;
    takeCommandLine(commandLine, currentFolder, false);
}

void Player::handleCommandLine(const QString &commandLine, const QString &currentFolder)
{
    takeCommandLine(commandLine, currentFolder, false);
}

void Player::takeCommandLine(const QString &commandLine, const QString &currentFolder, bool handOver)
{
    std::vector<std::string> arguments;
    for (const QString &argument : commandLine.split(argumentSeparator, Qt::SkipEmptyParts))
        arguments.push_back(argument.toStdString());
    const auto paths = kinetrope::CommandLinePaths(arguments, currentFolder.toStdString());
    if (paths.empty()) return;
    // One list of this computer at the start is the list; handed over by a
    // later start, it is added to the running one. A list's address plays
    // as an entry: it is fetched, and its entries take its place.
    if (!handOver && paths.size() == 1 && paths.front().isPlayList &&
        !kinetrope::isNetworkStream(paths.front().path)) {
        m_listFile = QString::fromStdString(paths.front().path);
        ChargeListe();
        return;
    }
    // Folders give their playable files, lists their entries; every entry
    // is checked when played.
    std::vector<kinetrope::PlayListEntry> entries;
    for (const kinetrope::CommandLinePath &path : paths) {
        // A list that cannot be read, or holds nothing to play, is said.
        if (path.isPlayList && !kinetrope::isNetworkStream(path.path)) {
            const kinetrope::PlayListRead read = kinetrope::LireListe(path.path);
            if (!read.opened) {
                report(QString::fromStdString(read.error));
                continue;
            }
            if (!kinetrope::hasPlayableEntry(read.entries)) {
                report(QStringLiteral("La liste «\u00A0%1\u00A0» ne contient aucune entrée lisible.")
                           .arg(QFileInfo(QString::fromStdString(path.path)).fileName()));
                continue;
            }
            entries.insert(entries.end(), read.entries.begin(), read.entries.end());
            continue;
        }
        for (kinetrope::PlayListEntry &entry : kinetrope::entriesFor(path.path))
            entries.push_back(std::move(entry));
    }
    appendAndPlay(entries, true);
}

void Player::appendAndPlay(const QStringList &paths, bool takeFocus)
{
    std::vector<kinetrope::PlayListEntry> entries;
    for (const QString &path : paths)
        entries.push_back({path.toStdString(), {}, {}});
    appendAndPlay(entries, takeFocus);
}

void Player::appendAndPlay(const std::vector<kinetrope::PlayListEntry> &entries, bool takeFocus)
{
    if (entries.empty()) return;
    FrmPlayList &list = playList();
    const bool hadEntries = list.count() > 0;
    int first = -1;
    for (const kinetrope::PlayListEntry &entry : entries) {
        const int index = list.appendEntry(entry);
        if (first < 0) first = index;
    }
    list.select(hadEntries ? first : 0);
    emit controlsChanged();
    PlaySelected(takeFocus);
}

void Player::handleHandOver(const QString &commandLine, const QString &currentFolder)
{
    // A second start without a file brings the running player forward:
    // otherwise a player hidden or minimised could not be found.
    if (QString(commandLine).remove(argumentSeparator).trimmed().isEmpty()) {
        mainWindow().restore();
        return;
    }
    takeCommandLine(commandLine, currentFolder, true);
}

void Player::handleDrop(const QList<QUrl> &urls)
{
    FrmPlayList &list = playList();
    QStringList media;
    QString firstList;
    for (const QUrl &url : urls) {
        const QString text = url.isLocalFile() ? url.toLocalFile() : url.toString();
        if (url.isLocalFile() &&
            kinetrope::playListFormat(text.toStdString()) != kinetrope::PlayListFormat::None) {
            if (firstList.isEmpty()) firstList = text;
            continue;
        }
        for (const kinetrope::PlayListEntry &entry : kinetrope::entriesFor(text.toStdString()))
            media << QString::fromStdString(entry.location);
    }
    if (!firstList.isEmpty()) {
        // A list replaces the list and plays; the media dropped with it follow.
        m_listFile = firstList;
        const bool loaded = list.LireListe(firstList);
        for (const QString &path : media)
            list.appendEntry(path);
        if (!loaded && !media.isEmpty()) {
            list.select(list.count() - static_cast<int>(media.size()));
            PlaySelected();
        }
        return;
    }
    if (media.isEmpty()) return;
    const int first = list.count();
    for (const QString &path : media)
        list.appendEntry(path);
    list.select(first);
    emit controlsChanged();
    PlaySelected(true);
}

void Player::OpenFile()
{
    if (m_lastFilterIndex == 0) m_lastFilterIndex = 1;
    CommonDialog &dialog = openDialog();
    dialog.setCancelError(true);
    dialog.setInitDir(QString());
    dialog.setDialogTitle(QStringLiteral("Ouvrir un fichier multimédia"));
    dialog.setFlags(CommonDialog::HideReadOnly | CommonDialog::AllowMultiSelect);
    dialog.setFilter(mediaFilter());
    dialog.setFilterIndex(m_lastFilterIndex);
    if (!dialog.ShowOpen()) return;
    m_lastFilterIndex = dialog.FilterIndex();
    // Every file chosen goes to the list, in order; the first plays.
    appendAndPlay(dialog.FileNames(), true);
}

void Player::Play()
{
    FrmPlayList &list = playList();
    if (list.count() == 0) {
        OpenFile();
        return;
    }
    // The file in the player resumes where it was paused or stopped, rather
    // than being opened again from its start.
    if (m_movie && !m_currentFile.isEmpty() && list.selectedText() == m_currentFile &&
        m_movie->player().FileName() == m_playedTarget && m_movie->player().canResume()) {
        ShowVideoWindow(m_currentFile);
        m_movie->player().Play();
        return;
    }
    PlaySelected();
}

void Player::Pause()
{
    movie().player().Pause();
}

void Player::Stop()
{
    cancelFetch();
    if (!m_movie) return;
    m_movie->player().Stop();
    m_movie->close();
}

void Player::PlaySelected(bool takeFocus)
{
    FrmPlayList &list = playList();
    if (list.isVisible()) list.LstPlay()->setFocus();
    const QString text = list.selectedText();
    if (text.isEmpty()) return;
    m_currentFile = text;
    showCaption();
    movie();
    ShowVideoWindow(m_currentFile, takeFocus);
    Mp &mp = movie().player();
    // An address of the web is asked about first: a list takes its place.
    if (needsFetching(text)) {
        mp.setFileName(QString());
        m_playedTarget.clear();
        fetchSelected(text);
        return;
    }
    if (m_fetchIndex >= 0) cancelFetch();
    const kinetrope::PlayEntryVerdict verdict = kinetrope::checkPlayEntry(text.toStdString());
    if (!verdict.accepted) {
        // The entry stays in the list; the player says why it is not
        // played and goes on as at the end of a file, once back in the
        // event loop (a list of refused entries never recurses).
        mp.setFileName(QString());
        m_playedTarget.clear();
        report(QStringLiteral("Entrée refusée : %1").arg(QString::fromStdString(verdict.reason)));
        const QPointer<Player> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->EndOfStream(MpvEngine::refusedEntry);
        });
        return;
    }
    m_playedTarget = QString::fromStdString(verdict.target);
    mp.setTitleHint(list.selectedTitle());
    mp.setFileName(m_playedTarget);
    showCaption(); // the file before this one no longer has a say
    mp.Play();
    emit controlsChanged();
}

void Player::ShowVideoWindow(const QString &file, bool takeFocus)
{
    FrmMovie &video = movie();
    // The list's title for the entry, when it has one, else its path.
    const QString title =
        m_playList && m_playList->selectedText() == file ? m_playList->selectedTitle() : QString();
    video.setWindowTitle(title.isEmpty() ? file : title);
    // A change of file while the user works in another application leaves
    // the focus there: the window is shown, not brought forward.
    if (takeFocus || QApplication::activeWindow()) {
        video.hide();
        video.setAttribute(Qt::WA_ShowWithoutActivating, false);
        video.show();
        video.raise();
        video.activateWindow();
    } else if (!video.isVisible()) {
        video.setAttribute(Qt::WA_ShowWithoutActivating, true);
        video.show();
    }
    // The options reach the control when the window is shown, whether or
    // not the desktop makes it the active window.
    video.Activate();
}

void Player::ChargeListe()
{
    const QString file = m_listFile;
    QCoreApplication::processEvents();
    playList().LireListe(file);
}

void Player::EndOfStream(int result)
{
    if (m_ending) return;
    FrmPlayList &list = playList();
    const auto decision = kinetrope::EndOfFile(m_options, list.selectedIndex(), list.count(), result);
    switch (decision.action) {
    case kinetrope::EndAction::Quit:
        list.close();
        mainWindow().close();
        break;
    case kinetrope::EndAction::Loop:
        list.select(0);
        m_currentFile = list.selectedText();
        mainWindow().hideWindows();
        PlaySelected();
        break;
    case kinetrope::EndAction::Advance:
        list.select(decision.nextIndex);
        m_currentFile = list.selectedText();
        if (!m_currentFile.isEmpty()) PlaySelected();
        break;
    case kinetrope::EndAction::Nothing:
        break;
    }
}

void Player::updateTime()
{
    if (m_ending) return;
    Mp &mp = movie().player();
    mainWindow().setTimeText(
        QString::fromStdString(kinetrope::TimeLabel(mp.CurrentPosition(), mp.Duration())));
}

void Player::updateSlider()
{
    if (m_ending) return;
    Mp &mp = movie().player();
    FrmMain &main = mainWindow();
    main.setSliderLeft(kinetrope::SliderLeft(mp.CurrentPosition(), mp.Duration(), main.sliderLeft()));
}

void Player::showConfiguration()
{
    FrmConf &window = conf();
    window.show();
    window.raise();
    window.activateWindow();
}

void Player::showAbout()
{
    FrmApropos &window = about();
    window.show();
    window.raise();
    window.activateWindow();
}

void Player::showHelp()
{
    // The help belongs to the player, not to a window that may close.
    if (!m_helpDialog) m_helpDialog = new CommonDialog(&mainWindow());
    m_helpDialog->setHelpFile(helpFile());
    m_helpDialog->setHelpCommand(CommonDialog::HelpContents);
    m_helpDialog->ShowHelp();
}

void Player::showCaption()
{
    if (m_currentFile.isEmpty()) return;
    QString title;
    if (m_playList && m_playList->selectedText() == m_currentFile) title = m_playList->selectedTitle();
    if (m_movie) {
        // A radio says what it plays; a file's own title tag keeps the
        // caption as it always was, its path.
        const MpvEngine &engine = m_movie->player().engine();
        if (engine.hasOpenFile() && engine.hasOwnTitle())
            title = kinetrope::isNetworkStream(m_currentFile.toStdString()) ? engine.title() : QString();
        m_movie->setWindowTitle(title.isEmpty() ? m_currentFile : title);
    }
    mainWindow().setTitledCaption(title, m_currentFile);
}

void Player::report(const QString &text)
{
    movie().player().showStatusMessage(text);
    if (m_main) m_main->setCaption(text);
}

void Player::closeWindows()
{
    // This may run inside a signal of the video window's player (the end
    // of a file): the windows go once control is back in the event loop.
    for (QWidget *window : {static_cast<QWidget *>(m_movie.data()), static_cast<QWidget *>(m_playList.data()),
                            static_cast<QWidget *>(m_conf.data()), static_cast<QWidget *>(m_about.data())}) {
        if (!window) continue;
        window->close();
        window->deleteLater();
    }
}

void Player::shutDown()
{
    if (m_ending) return;
    saveSession();
    m_ending = true;
    FrmMain &main = mainWindow();
    main.timeTimer()->stop();
    main.sliderTimer()->stop();
    m_settings.beginGroup(QStringLiteral("config"));
    m_settings.setValue(QStringLiteral("X"), QString::number(pixelsToTwips(main.x())));
    m_settings.setValue(QStringLiteral("Y"), QString::number(pixelsToTwips(main.y())));
    m_settings.endGroup();
    m_settings.beginGroup(QStringLiteral("config2"));
    m_settings.setValue(QStringLiteral("VX"), QString::number(m_videoWidth));
    m_settings.setValue(QStringLiteral("VY"), QString::number(m_videoHeight));
    m_settings.endGroup();
    writeSettings();
    closeWindows();
    m_endProgram();
}

void Player::quitNow()
{
    // Ends at once: nothing of the windows is saved, only the list to take
    // up at the next start when the user asked for it.
    saveSession();
    m_ending = true;
    mainWindow().setQuitting();
    m_endProgram();
}
