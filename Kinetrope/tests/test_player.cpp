// The whole player offscreen, on the real engine with null outputs and
// media written by the tests: start-up and command line, the end-of-file
// rules, the time display and the position indicator, the video window's
// toolbar and layout, shut-down and the settings, a second start handing
// over its file.
#include "localserver.h"
#include "mediafixtures.h"
#include "platform/engine/mp.h"
#include "platform/helpviewer.h"
#include "platform/singleinstance.h"
#include "player.h"
#include "transport/transport.h"
#include "ui/frmmain.h"
#include "ui/frmmovie.h"
#include "ui/frmplaylist.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

namespace {

// The longest any wait on the real engine may take, in milliseconds.
constexpr int waitMs = 15000;

// The options the player tests vary, in brace order, so {1, 1, 0} means playCount 1, quitAtEnd 1,
// loopList 0. autoRewind and showToolbar start at 1.
struct Options {
    int playCount = 0, quitAtEnd = 0, loopList = 0, autoRewind = 1, showToolbar = 1;
};

} // namespace

class PlayerTests : public QObject {
    Q_OBJECT

  private:
    // Holds the media written once in initTestCase and shared by every test; path() names a file
    // inside it.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A player in a fresh folder: its own settings file, options file,
    // and an engine with no picture and sound thrown away at full speed.
    struct Run {
        // Members are destroyed in reverse order: player first, then the settings it was given by
        // reference, then the folder holding both files.
        std::unique_ptr<QTemporaryDir> folder;
        std::unique_ptr<QSettings> settings;
        std::unique_ptr<Player> player;
        // Counts calls to the end-program hook, so a test can see the player end without the
        // process exiting.
        int ended = 0;
    };

    // With no options, no Kinetrope.cfg is written and the player starts from its defaults.
    // Otherwise the five varied fields are written over the defaults in the file form.
    std::unique_ptr<Run> makeRun(const std::optional<Options> &options)
    {
        auto run = std::make_unique<Run>();
        run->folder = std::make_unique<QTemporaryDir>();
        const QString app = run->folder->filePath(QStringLiteral("app"));
        QDir().mkpath(app);
        if (options) {
            kinetrope::PlayerOptions o = kinetrope::defaultOptions();
            o.playCount = static_cast<std::int16_t>(options->playCount);
            o.quitAtEnd = static_cast<std::int16_t>(options->quitAtEnd);
            o.loopList = static_cast<std::int16_t>(options->loopList);
            o.autoRewind = static_cast<std::int16_t>(options->autoRewind);
            o.showToolbar = static_cast<std::int16_t>(options->showToolbar);
            QFile cfg(app + QStringLiteral("/Kinetrope.cfg"));
            // Without its options file the run would quietly use the defaults, so failing to write
            // it stops the whole test program.
            if (!cfg.open(QIODevice::WriteOnly)) qFatal("cannot write the options file");
            cfg.write(QByteArray::fromStdString(kinetrope::formatOptions(o)));
        }
        run->settings = std::make_unique<QSettings>(run->folder->filePath(QStringLiteral("settings.ini")),
                                                    QSettings::IniFormat);
        // The program folder is "app", so the options file written above sits beside the program,
        // where configPath looks first.
        Player::Folders folders{app, run->folder->filePath(QStringLiteral("config")), {}};
        run->player = std::make_unique<Player>(folders, *run->settings);
        // The hook keeps a raw pointer to the Run. That is valid because the Run is on the heap
        // and owns the player that holds the hook.
        Run *raw = run.get();
        run->player->setEndProgram([raw] { ++raw->ended; });
        return run;
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Every later run uses the null engine from this folder: no picture, sound thrown away.
        QVERIFY(useNullEngine(path(QStringLiteral("mpv"))));
        QVERIFY(writeToneWav(path(QStringLiteral("a.wav")), 0.4, 8000, 1, 0.3, 440));
        QVERIFY(writeToneWav(path(QStringLiteral("b.wav")), 0.4, 8000, 1, 0.3, 660));
        QVERIFY(writeToneWav(path(QStringLiteral("long.wav")), 1.6, 8000, 1, 0.3, 440));
        QVERIFY(writeColourBarsY4m(path(QStringLiteral("clip.y4m")), 10, 64, 48, 25));
        QFile list(path(QStringLiteral("two.M3U")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The list names its entries relatively. Later tests get a.wav from it even when the
        // player's current folder is "/", so entries are taken from the list's own folder.
        list.write("# two files\r\na.wav\r\nb.wav\r\n");
    }

    void firstStartOpensCompactWithTheDefaults()
    {
        auto run = makeRun(std::nullopt);
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        FrmMain &main = p.mainWindow();
        QVERIFY(main.isVisible());
        // The compact window's size is fixed in pixels.
        QCOMPARE(main.size(), QSize(352, 103));
        QVERIFY(!main.isExpanded());
        QCOMPARE(main.skin(), FrmMain::Skin::Design);
        for (const char *hidden :
             {"imgOpen", "imgPlay", "imgStop", "imgLock", "lblCaption", "lblTime", "imgList", "imgSlider"})
            QVERIFY2(!main.findChild<QWidget *>(QLatin1String(hidden))->isVisible(), hidden);
        for (const char *shown : {"ImgConf", "imgUnLock", "imgMini", "imgExit", "ImgInfo", "ImgPause"})
            QVERIFY2(main.findChild<QWidget *>(QLatin1String(shown))->isVisible(), shown);
        QCOMPARE(main.findChild<QWidget *>(QStringLiteral("imgUnLock"))->toolTip(),
                 QStringLiteral("Ouvrir le lecteur"));
        QCOMPARE(p.options(), kinetrope::defaultOptions());
        QVERIFY(p.loadedMovie());
        QVERIFY(!p.loadedMovie()->isVisible());
        QCOMPARE(p.loadedMovie()->size(), QSize(491, 420));
        // The player keeps the video size in twips at 15 a pixel: 491 × 15 = 7365 and 420 × 15 =
        // 6300.
        QCOMPARE(p.videoWidth(), 7365);
        QCOMPARE(p.videoHeight(), 6300);
        // The list window, hidden, docked under the main window.
        QVERIFY(!p.playList().isVisible());
        // The hidden list window is already placed right under the main window: its top is the
        // main window's top plus the main window's height.
        QCOMPARE(p.playList().pos(), main.pos() + QPoint(0, main.height()));
        QCOMPARE(main.timeText(), QStringLiteral("00:00"));
        QCOMPARE(main.timeTimer()->interval(), 1000);
        QVERIFY(main.timeTimer()->isActive() && main.sliderTimer()->isActive());

        // The popup menu, in order.
        QStringList items;
        for (QAction *action : main.menu()->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // Separators are shown as "-" so the whole menu, order included, is compared in one go.
        QCOMPARE(items, (QStringList{"Afficher", "Masquer", "-", "Ouvrir", "Ouvrir une adresse...", "-",
                                     "Lecture", "Pause", "Stop", "Précédent", "Suivant", "-", "Aide",
                                     "Configuration", "A Propos", "-", "Quitter"}));

        // "Réduire", then a left click on the tray icon: back, in its mode.
        main.hideToTray();
        // Either state is accepted, since without a tray icon the window is minimised rather than
        // hidden.
        QVERIFY(main.isHidden() || main.isMinimized());
        main.onTrayActivated(QSystemTrayIcon::Trigger);
        QVERIFY(main.isVisible() && !main.isMinimized());
        QVERIFY(!p.playList().isVisible());

        // Both modes, the list following.
        main.goExpanded();
        QCOMPARE(main.skin(), FrmMain::Skin::Expanded);
        QVERIFY(p.playList().isVisible());
        QVERIFY(!main.findChild<QWidget *>(QStringLiteral("imgUnLock"))->isVisible());
        main.goCompact();
        QCOMPARE(main.skin(), FrmMain::Skin::Compact);
        QVERIFY(!p.playList().isVisible());
    }

    void commandLineMediaFilePlaysEntryZero()
    {
        // With a bare file name on the command line, the name is taken from the given current
        // folder and the file becomes the list's only entry, at index 0.
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(QStringLiteral("a.wav"), m_dir.path());
        FrmPlayList &list = p.playList();
        QCOMPARE(list.entries(), QStringList{path(QStringLiteral("a.wav"))});
        QCOMPARE(list.selectedIndex(), 0);
        QCOMPARE(p.currentFile(), path(QStringLiteral("a.wav")));
        QCOMPARE(p.mainWindow().caption(), path(QStringLiteral("a.wav")));
        QVERIFY(p.loadedMovie() && p.loadedMovie()->isVisible());
        QCOMPARE(p.loadedMovie()->windowTitle(), path(QStringLiteral("a.wav")));
        QCOMPARE(p.loadedMovie()->player().FileName(), path(QStringLiteral("a.wav")));
        // Duration() becomes available only once the engine has opened the file, hence the timed
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(p.loadedMovie()->player().Duration() > 0.3, waitMs);

        // A quoted path with the list's name in upper case is a list: its
        // first entry plays and both windows hide.
        auto listed = makeRun(Options{});
        Player &q = *listed->player;
        // Starting from "/" shows that the quotes are stripped and that the list's relative
        // entries do not depend on the current folder.
        q.start(QLatin1Char('"') + path(QStringLiteral("two.M3U")) + QLatin1Char('"'), QStringLiteral("/"));
        QCOMPARE(q.listFile(), path(QStringLiteral("two.M3U")));
        QCOMPARE(q.playList().count(), 2);
        QCOMPARE(q.playList().selectedIndex(), 0);
        QCOMPARE(q.currentFile(), path(QStringLiteral("a.wav")));
        QVERIFY(!q.playList().isVisible());
        QVERIFY(!q.mainWindow().isVisible() || q.mainWindow().isMinimized());
    }

    void endOfFileRules()
    {
        struct Case {
            const char *what;
            Options options;
            int selected, result;
            int expectSelected;
            bool expectEnded;
            bool expectMainHidden;
        };
        // In the result column, 0 stands for a normal end and other numbers for failures.
        const Case cases[] = {
            {"advance after a normal end", {1, 0, 0}, 0, 0, 1, false, false},
            {"a failure advances too", {1, 0, 0}, 0, 7, 1, false, false},
            {"the end of the last entry: nothing", {1, 0, 0}, 1, 0, 1, false, false},
            {"the list loops to entry 0", {1, 0, 1}, 1, 0, 0, false, true},
            {"no loop after a failure", {1, 0, 1}, 1, 3, 1, false, false},
            {"quit after a single play", {1, 1, 0}, 0, 0, 0, true, false},
            {"no quit when repeating", {0, 1, 0}, 0, 0, 1, false, false},
        };
        for (const Case &c : cases) {
            auto run = makeRun(c.options);
            Player &p = *run->player;
            p.start(QString(), m_dir.path());
            p.playList().setEntries({path(QStringLiteral("a.wav")), path(QStringLiteral("b.wav"))});
            p.playList().select(c.selected);
            p.EndOfStream(c.result);
            // When the player is expected to end, the selection is not checked.
            QVERIFY2(p.playList().selectedIndex() == c.expectSelected || c.expectEnded, c.what);
            QVERIFY2((run->ended == 1) == c.expectEnded, c.what);
            if (!c.expectEnded) {
                // Hidden, or minimised where no tray icon could bring it back.
                const bool putAway = p.mainWindow().isHidden() || p.mainWindow().isMinimized();
                QVERIFY2(putAway == c.expectMainHidden, c.what);
                // When the selection moved, the newly selected entry must also be the one now
                // playing.
                if (c.expectSelected != c.selected)
                    QVERIFY2(p.currentFile() == p.playList().entries().at(c.expectSelected), c.what);
            }
        }
    }

    void playingToTheEndQuitsAndSavesTheGeometry()
    {
        auto run = makeRun(Options{1, 1, 0});
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        p.mainWindow().move(150, 90);
        p.loadedMovie()->resize(400, 300);
        QPointer<FrmMovie> closed = p.loadedMovie();
        // The window deletes itself on close. QTRY_VERIFY waits for the guarded pointer to clear,
        // and its 400 × 300 size is still remembered.
        closed->close(); // keeps its size
        QTRY_VERIFY(!closed);
        // A single play of a file, with entries after it: the player ends.
        p.playList().setEntries({path(QStringLiteral("a.wav")), path(QStringLiteral("b.wav"))});
        p.playList().select(0);
        p.PlaySelected();
        // With playCount 1 and quitAtEnd 1, a single play that reaches its end ends the player
        // even though another entry follows.
        QTRY_COMPARE_WITH_TIMEOUT(run->ended, 1, waitMs);
        QSettings &s = *run->settings;
        // Places and sizes are saved in twips: 150 × 15 = 2250, 90 × 15 = 1350, 400 × 15 = 6000,
        // 300 × 15 = 4500.
        QCOMPARE(s.value(QStringLiteral("config/X")).toString(), QStringLiteral("2250"));
        QCOMPARE(s.value(QStringLiteral("config/Y")).toString(), QStringLiteral("1350"));
        QCOMPARE(s.value(QStringLiteral("config2/VX")).toString(), QStringLiteral("6000"));
        QCOMPARE(s.value(QStringLiteral("config2/VY")).toString(), QStringLiteral("4500"));

        // The next start uses them.
        auto again = makeRun(std::nullopt);
        again->settings->setValue(QStringLiteral("config/X"), QStringLiteral("2250"));
        again->settings->setValue(QStringLiteral("config/Y"), QStringLiteral("1350"));
        again->settings->setValue(QStringLiteral("config2/VX"), QStringLiteral("6000"));
        again->settings->setValue(QStringLiteral("config2/VY"),
                                  QStringLiteral("abc")); // not a number: design size
        again->player->start(QString(), m_dir.path());
        QCOMPARE(again->player->mainWindow().pos(), QPoint(150, 90));
        // VX reads back as 400 pixels, while the unreadable VY falls back to the design height of
        // 420.
        QCOMPARE(again->player->loadedMovie()->size(), QSize(400, 420));

        // "Quitter" from the menu saves nothing.
        again->player->mainWindow().move(10, 10);
        const auto quit =
            again->player->mainWindow().menu()->findChild<QAction *>(QStringLiteral("Mnu_Quitter"));
        QVERIFY(quit);
        // Quitting from the menu ends the player at once, and the X saved earlier stays 2250
        // despite the move to (10, 10).
        quit->trigger();
        QCOMPARE(again->ended, 1);
        QCOMPARE(again->settings->value(QStringLiteral("config/X")).toString(), QStringLiteral("2250"));
    }

    void timeDisplayAndPositionIndicator()
    {
        // autoRewind is 0 here, so a file played to its end leaves the indicator at its far end.
        auto run = makeRun(Options{1, 0, 0, 0});
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        FrmMain &main = p.mainWindow();
        // Nothing open: 00:00 / 00:00, the indicator stays at its start.
        p.updateTime();
        p.updateSlider();
        QCOMPARE(main.timeText(), QStringLiteral("00:00 / 00:00"));
        // 1320 is the indicator's left edge with nothing open.
        QCOMPARE(main.sliderLeft(), 1320);
        // Played to its end without rewinding: the indicator at 3950.
        p.handleCommandLine(path(QStringLiteral("long.wav")), m_dir.path());
        QSignalSpy ends(p.loadedMovie(), &FrmMovie::EndOfStream);
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, waitMs);
        p.updateSlider();
        p.updateTime();
        QCOMPARE(main.sliderLeft(), 3950);
        // The file's 1.6 seconds show as 00:02, so the time is not truncated to whole seconds.
        QCOMPARE(main.timeText(), QStringLiteral("00:02 / 00:02"));
        // The widget's x is the indicator's position in twips divided by 15: 3950 / 15 = 263
        // pixels.
        QCOMPARE(main.findChild<QWidget *>(QStringLiteral("imgSlider"))->x(), 3950 / 15);
    }

    void videoWindowToolbarAndLayout()
    {
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(path(QStringLiteral("clip.y4m")), m_dir.path());
        FrmMovie &video = *p.loadedMovie();
        QToolBar *toolbar = video.toolbar();
        QCOMPARE(toolbar->objectName(), QStringLiteral("Toolbar1"));
        const char *tips[] = {"Lecture",
                              "Pause",
                              "Fermer",
                              "",
                              "Echelle 100%",
                              "Echelle 50%",
                              "Echelle 200%",
                              "Plein ecran",
                              "Echelle personalisée",
                              "",
                              "Boutons de commande",
                              "Contrôle du son",
                              "Afficher la barre de défilement",
                              "Fenêtre de Titres",
                              "Barre d'état",
                              "",
                              "Configuration du lecteur",
                              "Fermer et quitter Kinetrope",
                              "A propos",
                              "Aide"};
        // Buttons are numbered from 1. An empty tooltip in the table marks a separator, which must
        // have no tooltip check.
        for (int i = 1; i <= 20; ++i) {
            QAction *button = video.toolbarButton(i);
            QVERIFY(button);
            QCOMPARE(button->isSeparator(), !*tips[i - 1]);
            if (*tips[i - 1]) QCOMPARE(button->toolTip(), QString::fromUtf8(tips[i - 1]));
        }
        // The toolbar 420 twips high, the player right below it filling the
        // rest of the client area: no band under it or on its right.
        QCOMPARE(toolbar->height(), 28);
        // 420 twips / 15 = 28 pixels. The player's rectangle is checked again after a resize to
        // show it follows the window.
        QCOMPARE(video.player().geometry(), QRect(0, 28, video.width(), video.height() - 28));
        video.resize(300, 250);
        QCOMPARE(video.player().geometry(), QRect(0, 28, 300, 250 - 28));
        // Button 5, the 100% scale, starts pressed.
        QVERIFY(video.isToolbarButtonPressed(5));

        // "Echelle 50%": the player's size at once, kept in the options and
        // by the next activation.
        video.clickToolbarButton(6);
        // Button 6 sets the display size to 1. The option keeps it, and Activate must not reset
        // it.
        QCOMPARE(video.player().DisplaySize(), 1);
        QCOMPARE(p.options().displaySize, 1);
        video.Activate();
        QCOMPARE(video.player().DisplaySize(), 1);
        QVERIFY(video.isToolbarButtonPressed(6) && !video.isToolbarButtonPressed(5));

        // "Barre d'état" twice: the status bar and the option come back.
        const bool status = video.player().ShowStatusBar();
        // The status bar toggle is driven from whatever state it starts in, so the check does not
        // depend on the default.
        video.clickToolbarButton(15);
        QCOMPARE(video.player().ShowStatusBar(), !status);
        QCOMPARE(p.options().showStatusBar, status ? 0 : 1);
        video.clickToolbarButton(15);
        QCOMPARE(video.player().ShowStatusBar(), status);
        QCOMPARE(p.options().showStatusBar, status ? 1 : 0);

        // "Boutons de commande" lasts until the next activation.
        video.clickToolbarButton(11);
        QVERIFY(!video.player().ShowControls());
        video.Activate();
        QVERIFY(video.player().ShowControls());
        QVERIFY(video.isToolbarButtonPressed(11));

        // Without the toolbar the player fills the whole client area.
        p.options().showToolbar = 0;
        video.Activate();
        QVERIFY(!video.isToolbarVisible());
        QCOMPARE(video.player().geometry(), video.rect());

        // "Fermer" stops and closes the window, keeping its size.
        const QSize size = video.size();
        QPointer<FrmMovie> closed = &video;
        video.clickToolbarButton(3);
        QTRY_VERIFY(!closed);
        // The closed window's width is kept in twips: its width in pixels times 15.
        QCOMPARE(p.videoWidth(), size.width() * 15);
        // The next tick of the timers loads it again, hidden (it may already have).
        p.updateTime();
        QVERIFY(p.loadedMovie() && !p.loadedMovie()->isVisible());
    }

    void transportFromTheHotSpots()
    {
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        // Open a file with three entries in the list: it becomes entry 3.
        p.playList().setEntries(
            {path(QStringLiteral("a.wav")), path(QStringLiteral("b.wav")), path(QStringLiteral("a.wav"))});
        // The open dialog runs its own event loop inside OpenFile. This zero-delay timer fires
        // within that loop, fills in the file name and queues accept, so OpenFile returns with
        // b.wav.
        QTimer::singleShot(0, [this] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Ouvrir un fichier multimédia"));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path(QStringLiteral("b.wav")));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        p.OpenFile();
        // The opened file is appended after the three entries already there, becoming index 3 and
        // playing.
        QCOMPARE(p.playList().count(), 4);
        QCOMPARE(p.playList().selectedIndex(), 3);
        QCOMPARE(p.currentFile(), path(QStringLiteral("b.wav")));
        QCOMPARE(p.lastFilterIndex(), 1);
        // "Arrêt" stops and closes the video window; a tick of the timers may
        // load a new one, hidden.
        QPointer<FrmMovie> closed = p.loadedMovie();
        QVERIFY(closed);
        p.Stop();
        // Stop deletes the video window; the guarded pointer clears once that deletion has run.
        QTRY_VERIFY(!closed);
        QVERIFY(!p.loadedMovie() || !p.loadedMovie()->isVisible());
        // "Lecture" plays the selected entry.
        p.Play();
        QVERIFY(p.loadedMovie() && p.loadedMovie()->isVisible());
        QCOMPARE(p.loadedMovie()->player().FileName(), path(QStringLiteral("b.wav")));
    }

    void secondStartHandsOverItsFile()
    {
        // The process id makes the name unique, so parallel runs of the tests cannot claim each
        // other's name.
        const QString name = QStringLiteral("kinetrope-test-%1").arg(QCoreApplication::applicationPid());
        auto first = SingleInstance::claim(name, QString());
        QVERIFY(first);
        QSignalSpy received(first.get(), &SingleInstance::messageReceived);
        const QString message = SingleInstance::encode(m_dir.path(), QStringLiteral("b.wav"));
        // A claim that finds the name taken sends its message to the holder and returns nothing,
        // standing for a second start that ends there.
        QVERIFY(!SingleInstance::claim(name, message)); // the second start ends
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, waitMs);
        QCOMPARE(received.at(0).at(0).toString(), message);

        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(path(QStringLiteral("a.wav")), m_dir.path());
        // The message carries the second start's folder and command line. Handing them to the
        // running player adds b.wav after a.wav and plays it.
        const auto [folder, line] = SingleInstance::decode(message);
        p.handleCommandLine(line, folder);
        QCOMPARE(p.playList().count(), 2);
        QCOMPARE(p.playList().selectedIndex(), 1);
        QCOMPARE(p.currentFile(), path(QStringLiteral("b.wav")));

        // A name left by a player that died is taken over.
        first.reset();
        auto again = SingleInstance::claim(name, QString());
        QVERIFY(again);
    }

    void droppedFilesFoldersAndLists()
    {
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        const QString sub = path(QStringLiteral("dropped"));
        QDir().mkpath(sub);
        QVERIFY(QFile::copy(path(QStringLiteral("b.wav")), sub + QStringLiteral("/Zed.wav")));
        QVERIFY(QFile::copy(path(QStringLiteral("a.wav")), sub + QStringLiteral("/alpha.wav")));
        QFile(sub + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
        // A dropped folder adds its playable files, skipping notes.txt. They are sorted without
        // regard to case, so "alpha" comes before "Zed" although 'Z' sorts before 'a' in plain
        // byte order.
        p.handleDrop({QUrl::fromLocalFile(path(QStringLiteral("clip.y4m"))), QUrl::fromLocalFile(sub)});
        QCOMPARE(p.playList().entries(),
                 (QStringList{path(QStringLiteral("clip.y4m")), sub + "/alpha.wav", sub + "/Zed.wav"}));
        QCOMPARE(p.playList().selectedIndex(), 0);
        QCOMPARE(p.currentFile(), path(QStringLiteral("clip.y4m")));
        // A dropped list replaces the list and plays its first entry.
        p.handleDrop({QUrl::fromLocalFile(path(QStringLiteral("two.M3U")))});
        QCOMPARE(p.playList().count(), 2);
        QCOMPARE(p.currentFile(), path(QStringLiteral("a.wav")));
    }

    void oneLoadPerPlayAndLectureResumesWherePaused()
    {
        // Sound at its real pace here, to see where a pause leaves it.
        const QByteArray untimed = qgetenv("MPV_HOME");
        QDir().mkpath(path(QStringLiteral("mpv-timed")));
        QFile conf(path(QStringLiteral("mpv-timed/mpv.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // This configuration keeps null outputs but plays in real time, so the position really
        // moves and a pause can be measured.
        conf.write("vo=null\nao=null\nterminal=no\n");
        conf.close();
        qputenv("MPV_HOME", path(QStringLiteral("mpv-timed")).toUtf8());
        QVERIFY(writeToneWav(path(QStringLiteral("ten.wav")), 10, 8000, 1, 0.3, 440));
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(path(QStringLiteral("ten.wav")), m_dir.path());
        Mp &mp = p.loadedMovie()->player();
        QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), waitMs);
        QTest::qWait(700);
        p.Pause();
        // The position is read after a short wait so the engine's last report after the pause has
        // arrived.
        QTest::qWait(300); // the engine's last position arrives
        const double paused = mp.CurrentPosition();
        QVERIFY2(paused > 0.3, qPrintable(QString::number(paused)));

        p.Play(); // "Lecture"
        QTRY_VERIFY(mp.isPlaying());
        QTest::qWait(200);
        const double resumed = mp.CurrentPosition();
        // Playing after a pause must resume near the paused spot, not restart: a small step back
        // is allowed, up to half a second forward.
        QVERIFY2(resumed >= paused - 0.05 && resumed < paused + 0.5,
                 qPrintable(QStringLiteral("%1 then %2").arg(paused).arg(resumed)));
        // The engine opened the file only once across the first play, the pause and the resume.
        QCOMPARE(mp.engine().loadsStarted(), 1); // opened once: no reload for the play, none for the resume
        qputenv("MPV_HOME", untimed);
    }

    void handOverAddsAListToTheRunningOne()
    {
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(path(QStringLiteral("a.wav")), m_dir.path());
        // A list handed over by a later start is added, as files are; its first entry plays.
        p.handleHandOver(QStringLiteral("two.M3U"), m_dir.path());
        QCOMPARE(p.playList().entries(),
                 (QStringList{path(QStringLiteral("a.wav")), path(QStringLiteral("a.wav")),
                              path(QStringLiteral("b.wav"))}));
        QCOMPARE(p.playList().selectedIndex(), 1);
        QCOMPARE(p.currentFile(), path(QStringLiteral("a.wav")));
        QCOMPARE(p.listFile(), QString());

        // A list that cannot be read, or holds nothing to play, is said; the list stays.
        QFile windows(path(QStringLiteral("windows.m3u")));
        QVERIFY(windows.open(QIODevice::WriteOnly));
        // A path in Windows form gives the list nothing it can play.
        windows.write("C:\\Musique\\a.mp3\r\n");
        windows.close();
        const struct {
            const char *list;
            const char *said;
        } unusable[] = {
            {"absente.m3u", "Impossible d'ouvrir la liste «"},
            {"windows.m3u", "La liste «\u00A0windows.m3u\u00A0» ne contient aucune entrée lisible."}};
        for (const auto &u : unusable) {
            p.handleHandOver(QString::fromUtf8(u.list), m_dir.path());
            // After each failed hand-over the three entries stay, and the caption starts with the
            // message.
            QCOMPARE(p.playList().count(), 3);
            QVERIFY2(p.mainWindow().caption().startsWith(QString::fromUtf8(u.said)),
                     qPrintable(p.mainWindow().caption()));
        }
    }

    void addressesPlayAndTheirListsTakeTheirPlace()
    {
        LocalServer server;
        QVERIFY(server.isListening());
        QFile sound(path(QStringLiteral("long.wav")));
        QVERIFY(sound.open(QIODevice::ReadOnly));
        const QByteArray wav = sound.readAll();
        // The local server answers each path with a status, headers and a body. The radio list
        // mixes two addresses with a local path that must be refused.
        server.answer("/direct.wav", {"200 OK", "Content-Type: audio/x-wav\r\n", wav});
        server.answer("/radio.m3u",
                      {"200 OK", "Content-Type: audio/x-mpegurl\r\n",
                       "#EXTM3U\r\n#EXTINF:-1 tvg-name=\"D\" group-title=\"Radios, test\",Radio Test — "
                       "Direct\r\n" +
                           server.url("/direct.wav").toUtf8() +
                           "\r\n/etc/passwd\r\n#EXTINF:-1,Radio Test — Jazz\r\n" +
                           server.url("/jazz.wav").toUtf8() + "\r\n"});
        // A radio's sound never ends: its header says so (the largest size it can).
        QByteArray endless = wav;
        // Both 32-bit size fields are set to the largest signed value, so the engine treats the
        // stream as endless.
        endless.replace(4, 4, "\xFF\xFF\xFF\x7F", 4);
        endless.replace(40, 4, "\xFF\xFF\xFF\x7F", 4);
        server.answer("/icy", {"200 OK", "Content-Type: audio/x-wav\r\n", endless, LocalServer::Send::Icy});
        // The Icy answer also sends a current title for the player to show.
        server.radioTitle("/icy", "Artiste - Chanson du moment");
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        QStringList told;
        // Messages to the user are collected instead of shown, so the test can count them.
        p.setTellUser([&told](const QString &text) { told << text; });

        // Not an address: said, nothing added.
        p.setAskAddress([] { return std::optional<QString>(QStringLiteral(" radio.m3u ")); });
        p.OpenAddress();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(QStringLiteral("«\u00A0radio.m3u\u00A0» n'est pas une adresse")),
                 qPrintable(told[0]));
        QCOMPARE(p.playList().count(), 0);

        // A radio's list: fetched, its entries (the local path refused) take its place, the first plays.
        p.setAskAddress([&server] { return std::optional<QString>(server.url("/radio.m3u")); });
        p.OpenAddress();
        // The fetched list's two remaining entries replace the list, and the first one plays.
        QTRY_COMPARE_WITH_TIMEOUT(p.currentFile(), server.url("/direct.wav"), waitMs);
        QCOMPARE(p.playList().entries(), (QStringList{server.url("/direct.wav"), server.url("/jazz.wav")}));
        QCOMPARE(p.playList().selectedTitle(), QStringLiteral("Radio Test — Direct"));
        // The caption says the address is being read until its server has answered.
        QTRY_COMPARE_WITH_TIMEOUT(p.mainWindow().caption(), QStringLiteral("Radio Test — Direct"), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(p.loadedMovie()->player().FileName(), server.url("/direct.wav"), waitMs);
        QCOMPARE(p.loadedMovie()->windowTitle(), QStringLiteral("Radio Test — Direct"));
        QCOMPARE(server.asked.value(0), QByteArray("/radio.m3u"));
        // The server is asked about each played address before the engine plays it.
        QCOMPARE(server.asked.value(1), QByteArray("/direct.wav")); // asked about, then played
        QVERIFY(!server.asked.contains("/etc/passwd"));
        // The refused local path was dropped without any message to the user.
        QCOMPARE(told.size(), 1);

        // An address nobody serves: said, and the list goes on.
        p.Stop();
        p.playList().setEntries(QStringList{server.url("/nothing.ogg"), path(QStringLiteral("a.wav"))});
        p.playList().select(0);
        p.PlaySelected();
        // While an address is being checked, fetchingAddress names it. When nobody answers, the
        // player moves on to the next entry.
        QCOMPARE(p.fetchingAddress(), server.url("/nothing.ogg"));
        QTRY_COMPARE_WITH_TIMEOUT(p.currentFile(), path(QStringLiteral("a.wav")), waitMs);
        QCOMPARE(p.playList().count(), 2);

        // Lists naming each other further down are each read once, then left.
        server.forget();
        server.answer("/a.m3u",
                      {"200 OK", "Content-Type: audio/x-mpegurl\r\n",
                       server.url("/dead1.mp3").toUtf8() + "\n" + server.url("/b.m3u").toUtf8() + "\n"});
        server.answer("/b.m3u",
                      {"200 OK", "Content-Type: audio/x-mpegurl\r\n",
                       server.url("/dead2.mp3").toUtf8() + "\n" + server.url("/a.m3u").toUtf8() + "\n"});
        p.Stop();
        p.playList().setEntries(QStringList{server.url("/a.m3u")});
        p.playList().select(0);
        p.PlaySelected();
        // Each list is fetched once even though they name each other. The last fetch is over when
        // fetchingAddress is empty.
        QTRY_VERIFY_WITH_TIMEOUT(server.asked.contains("/dead2.mp3") && p.fetchingAddress().isEmpty(),
                                 waitMs);
        // A short wait lets any further request arrive, so the exact request list below also
        // proves none came after.
        QTest::qWait(300);
        QCOMPARE(server.asked, (QByteArrayList{"/a.m3u", "/dead1.mp3", "/b.m3u", "/dead2.mp3"}));
        // The lists' dead entries replace the list entries that named them, leaving only the two
        // files.
        QCOMPARE(p.playList().entries(), (QStringList{server.url("/dead1.mp3"), server.url("/dead2.mp3")}));

        // A radio says what it plays: the caption shows it.
        p.Stop();
        p.setAskAddress([&server] { return std::optional<QString>(server.url("/icy")); });
        p.OpenAddress();
        QTRY_COMPARE_WITH_TIMEOUT(p.mainWindow().caption(), QStringLiteral("Artiste - Chanson du moment"),
                                  waitMs);
        QCOMPARE(p.currentFile(), server.url("/icy"));
        p.Stop();
    }

    void aFilesOwnTitleWinsOverTheListsTitle()
    {
        // A sound whose file names its title (a WAV's INFO/INAM chunk).
        QFile plain(path(QStringLiteral("a.wav")));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QByteArray wav = plain.readAll();
        // The 17 bytes include the final NUL. The INAM size written just after is 17 in
        // little-endian order, and the extra NUL keeps the chunk an even length.
        const QByteArray name("Titre du fichier", 17); // with its final NUL, even
        QByteArray info = "INFO" + QByteArray("INAM") + QByteArray(4, '\0') + name;
        info.replace(8, 4, QByteArray::fromRawData("\x11\0\0\0", 4));
        info += '\0';
        const QByteArray list = "LIST" + QByteArray(4, '\0') + info;
        QByteArray chunk = list;
        const quint32 infoSize = static_cast<quint32>(info.size());
        // The LIST size is the INFO part's length, written in the host's byte order.
        chunk.replace(4, 4, QByteArray(reinterpret_cast<const char *>(&infoSize), 4));
        wav += chunk;
        // The RIFF size is the whole file less its first 8 bytes, so the appended chunk becomes
        // part of the file.
        const quint32 riff = static_cast<quint32>(wav.size() - 8);
        wav.replace(4, 4, QByteArray(reinterpret_cast<const char *>(&riff), 4));
        QFile tagged(path(QStringLiteral("tagged.wav")));
        QVERIFY(tagged.open(QIODevice::WriteOnly));
        tagged.write(wav);
        tagged.close();

        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        p.playList().setEntries(std::vector<kinetrope::PlayListEntry>{
            {path(QStringLiteral("tagged.wav")).toStdString(), "Titre de la liste", ""},
            {path(QStringLiteral("b.wav")).toStdString(), "Titre de B", ""}});
        p.playList().select(0);
        p.PlaySelected();
        Mp &mp = p.loadedMovie()->player();
        QTRY_COMPARE_WITH_TIMEOUT(mp.engine().title(), QStringLiteral("Titre du fichier"), waitMs);
        // The file's own title: the caption is its path, as always.
        QCOMPARE(p.mainWindow().caption(), path(QStringLiteral("tagged.wav")));
        QCOMPARE(p.loadedMovie()->windowTitle(), path(QStringLiteral("tagged.wav")));
        // A file without one: the list's title.
        p.playList().select(1);
        p.PlaySelected();
        QCOMPARE(p.mainWindow().caption(), QStringLiteral("Titre de B"));
        QCOMPARE(p.loadedMovie()->windowTitle(), QStringLiteral("Titre de B"));
        QTRY_COMPARE_WITH_TIMEOUT(mp.FileName(), path(QStringLiteral("b.wav")), waitMs);
        p.Stop();
    }

    void listWithoutTrayKeepsTheMainWindowReachable()
    {
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        FrmMain &main = p.mainWindow();
        // These runs have no tray icon.
        QVERIFY(!main.hasTray());
        p.handleCommandLine(QStringLiteral("two.M3U"), m_dir.path());
        QCOMPARE(p.playList().count(), 2);
        // Minimised, never hidden: nothing would bring a hidden one back.
        QVERIFY(main.isVisible());
        // With no tray icon the main window is only minimised after a list is opened, never
        // hidden.
        QVERIFY(main.isMinimized());
        // A second start without a file brings it forward.
        p.handleHandOver(QString(), m_dir.path());
        QVERIFY(main.isVisible());
        QVERIFY(!main.isMinimized());
    }

    void refusedEntryIsSaidAndSkipped()
    {
        auto run = makeRun(Options{});
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        // The first entry uses a protocol the player refuses before the engine sees it.
        p.playList().setEntries({QStringLiteral("av://lavfi:sine"), path(QStringLiteral("a.wav"))});
        p.playList().select(0);
        p.PlaySelected();
        Mp &mp = p.loadedMovie()->player();
        QVERIFY2(mp.statusText().startsWith(QStringLiteral("Entrée refusée : protocole « av »")),
                 qPrintable(mp.statusText()));
        QCOMPARE(mp.FileName(), QString()); // the engine never saw it
        QCOMPARE(p.playList().count(), 2);  // it stays in the list
        // Then the player goes on as at the end of a file.
        QTRY_COMPARE(p.currentFile(), path(QStringLiteral("a.wav")));
        QCOMPARE(mp.FileName(), path(QStringLiteral("a.wav")));
    }

    void savedPlaceOffEveryScreenComesBack()
    {
        auto run = makeRun(Options{});
        // 600000 twips is 40000 pixels to the right and -90000 twips is 6000 pixels up, off any
        // likely screen.
        run->settings->setValue(QStringLiteral("config/X"), QStringLiteral("600000"));
        run->settings->setValue(QStringLiteral("config/Y"), QStringLiteral("-90000"));
        Player &p = *run->player;
        p.start(QString(), m_dir.path());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The restored window must lie wholly inside the primary screen's available area.
        QVERIFY2(screen.contains(p.mainWindow().geometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(p.mainWindow().x()).arg(p.mainWindow().y())));
    }

    void helpOutlivesTheVideoWindowAndCaptionsStayClearOfTheTime()
    {
        auto run = makeRun(Options{});
        Player &p = *run->player;
        const QString help = run->folder->filePath(QStringLiteral("app/Kinetrope.hlp"));
        QFile file(help);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Aide</h1></body></html>");
        file.close();
        p.start(path(QStringLiteral("a.wav")), m_dir.path());
        QPointer<FrmMovie> video = p.loadedMovie();
        // Button 20 is "Aide". It opens the help file written beside the program, and the viewer
        // is found by that path.
        video->clickToolbarButton(20);
        QPointer<HelpViewer> viewer = HelpViewer::find(help);
        QVERIFY(viewer && viewer->isVisible());
        video->close();
        QTRY_VERIFY(!video);
        // The viewer must outlive the video window that opened it.
        QVERIFY(viewer && viewer->isVisible());
        viewer->close();

        FrmMain &main = p.mainWindow();
        main.goExpanded();
        main.setCaption(
            QStringLiteral("/un/dossier/aux/noms/vraiment/très/longs/pour/tout/remplir/la/ligne/a.wav"));
        const QRect time = main.findChild<QWidget *>(QStringLiteral("lblTime"))->geometry();
        // A long caption's folder part must stop before the time label, yet keep more than 60
        // pixels of width.
        QVERIFY(!main.captionFolderRect().intersects(time));
        QVERIFY(main.captionFolderRect().width() > 60);
    }
};

QTEST_MAIN(PlayerTests)
#include "test_player.moc"
