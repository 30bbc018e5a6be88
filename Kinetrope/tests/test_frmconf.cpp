// The configuration window and the about window, driving the real player
// control. The engine reads its configuration from MPV_HOME, pointed at a
// folder of the test's own: no picture, sound discarded.
#include "platform/commondialog.h"
#include "ui/frmapropos.h"
#include "ui/frmconf.h"
#include "platform/engine/mp.h"
#include "options/playeroptions.h"
#include "testing/tempfolder.h"
#include "ui/videocontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

using kinetrope::PlayerOptions;

// Registers PlayerOptions with Qt's meta-type system, which QTest::addColumn and QFETCH need in
// order to carry a whole option set as one column of a data-driven row.
Q_DECLARE_METATYPE(PlayerOptions)

namespace {

// The video window as the configuration window sees it: a real player, and
// a toolbar, a layout and a window state that only remember what they were
// told.
class RecordingVideo : public VideoControls {
  public:
    // Each RecordingVideo owns its own Mp, so every Session talks to a fresh player and reads back
    // exactly what the configuration window pushed into it.
    Mp &player() override { return m_player; }
    // Pressing a button in the group first clears the whole group and then inserts the new index:
    // pressing 7 while 5 is down erases 5 through 9, then inserts 7, leaving 7 alone in the group.
    void setToolbarButtonPressed(int index, bool pressed) override
    {
        // Buttons 5 to 9 are a group: pressing one releases the others.
        if (pressed && index >= 5 && index <= 9)
            for (int other = 5; other <= 9; ++other)
                m_pressed.erase(other);
        // Releasing erases only the given index, even inside the group, so the group can end up
        // with no button pressed; outside the group, pressing adds just that index.
        if (pressed)
            m_pressed.insert(index);
        else
            m_pressed.erase(index);
    }
    bool isToolbarButtonPressed(int index) const override { return m_pressed.count(index) != 0; }
    void setToolbarVisible(bool visible) override { m_toolbarVisible = visible; }
    bool isToolbarVisible() const override { return m_toolbarVisible; }
    // Only counts the calls; the apply test asks for at least one re-layout, not a particular
    // number.
    void layoutVertical() override { ++layouts; }
    void setFitToScreen(bool maximized) override { fitToScreen = maximized; }

    // Public so the tests read the recorded layout count and fit-to-screen request directly,
    // without an accessor.
    int layouts = 0;
    bool fitToScreen = false;

  private:
    // The player lives as long as the RecordingVideo, not the window, so values sent to it stay
    // readable after the configuration window has closed, as the slider test relies on.
    Mp m_player;
    // As designed: 100 % and the four panel buttons pressed.
    std::set<int> m_pressed{5, 11, 12, 13, 14, 15};
    bool m_toolbarVisible = true;
};

// Returns the whole file as a std::string, so tests can compare two writes byte for byte.
std::string readBytes(const std::filesystem::path &path)
{
    return TempFolder::readFile(path);
}

template <typename T> T *control(QWidget *window, const char *name)
{
    // findChild searches every descendant, not just direct children, and filters by type, so a
    // control with the right name but another class counts as missing.
    T *found = window->findChild<T *>(QLatin1String(name));
    // qFatal stops the run at once rather than letting a test dereference a null control.
    if (!found) qFatal("no control %s of the expected kind", name);
    return found;
}

// Answers the next modal dialog; one the answer leaves open is rejected
// after a while, so that a fault fails the test instead of hanging it.
class ModalAnswer : public QObject {
  public:
    // Polling starts in the constructor, so a ModalAnswer must exist before the click that opens
    // the dialog: the click only returns once the dialog's own event loop ends, and only timers
    // already running fire inside that loop.
    explicit ModalAnswer(std::function<void(QDialog *)> answer) : m_answer(std::move(answer))
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            // A modal widget that is not a QDialog is ignored, and polling goes on until a dialog
            // appears.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Stopping before answering means one ModalAnswer handles exactly one dialog, even if
            // the answer itself opens another.
            m_poll.stop();
            // The safety timer takes the dialog as its context object, so Qt drops it if the
            // dialog is destroyed first; it is armed before the answer runs, so an answer that
            // returns without closing is still covered.
            QTimer::singleShot(5000, dialog, [dialog] {
                if (dialog->isVisible()) dialog->reject();
            });
            m_answer(dialog);
        });
        m_poll.start();
    }

  private:
    std::function<void(QDialog *)> m_answer;
    // Held as a member, so polling stops when the ModalAnswer goes out of scope at the end of the
    // test.
    QTimer m_poll;
};

// Every field set here is read back somewhere: borderColour 0x40C0FF is expected on screen as red
// FF, green C0, blue 40, so the low byte of the number is red, and the volume and balance are easy
// to spot when read back from the player.
PlayerOptions customOptions()
{
    PlayerOptions o;
    o.displaySize = 2;
    o.showVolume = 0;
    o.showTitles = 0;
    o.fullScreenControls = 0;
    o.fitToScreen = 1;
    o.autoStart = 0;
    o.muteAtStart = 1;
    o.playCount = 3;
    o.borderColour = 0x40C0FF;
    o.borderSize = 7;
    o.quitAtEnd = 0;
    o.volume = -1234;
    o.balance = 4321;
    o.loopList = 1;
    return o;
}

// Turns every flag off and uses its own count, volume, balance, size and colour, so the save,
// reload and apply round trip also covers zero for each flag.
PlayerOptions everythingOff()
{
    PlayerOptions o;
    o.showControls = o.showVolume = o.showTracker = o.showTitles = o.showStatusBar = 0;
    o.fullScreenControls = o.showToolbar = o.fitToScreen = 0;
    o.autoRewind = o.autoStart = o.muteAtStart = 0;
    o.quitAtEnd = o.loopList = 0;
    o.playCount = 2;
    o.volume = -2000;
    o.balance = -9500;
    o.borderSize = 300;
    o.borderColour = 0xFFFFFF;
    return o;
}

} // namespace

// Each slot builds its own Session, so windows, options and files never carry over from one test
// or data row to the next.
class ConfigurationWindowTests : public QObject {
    Q_OBJECT

  private:
    // MPV_HOME points at this folder for the whole run, so it must outlive every Mp the tests
    // create; it is removed when the test object is destroyed.
    QTemporaryDir m_engineHome;

    // One configuration window at a time, on its own options file.
    struct Session {
        // Member order matters: folder is initialised before config, which is built from
        // folder.path(); reordering them would read a TempFolder that is not yet constructed.
        TempFolder folder;
        std::filesystem::path config = folder.path() / "Kinetrope.cfg";
        // The window is given this object, and the tests see clicks change it, so they read the
        // edited options straight from here.
        PlayerOptions options;
        RecordingVideo video;
        // Collects every reason passed to the window's error callback, so a test can count the
        // reports as well as read their text.
        QStringList reported;
        // The QPointer turns null once the window deletes itself on close, so a test can check
        // that closing happened and the destructor never deletes twice.
        QPointer<FrmConf> window;

        // Can be called again after a close; the new window gets the same options, file and video,
        // and the lambda hands out the video by reference, so the Session must outlive every
        // window it opens.
        FrmConf *open()
        {
            window = new FrmConf(
                options, [this]() -> VideoControls & { return video; }, config);
            window->setReportError([this](const QString &reason) { reported << reason; });
            window->show();
            return window;
        }
        // Runs before the members are destroyed, so the window goes before the video and options
        // it refers to; deleting a null QPointer does nothing.
        ~Session() { delete window; }
    };

    // WA_DeleteOnClose defers deletion through deleteLater, and the tests run outside an event
    // loop, so this delivers the pending DeferredDelete events so that the QPointers turn null.
    static void processDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  private slots:
    // The configuration file and MPV_HOME must be in place before any Mp is constructed; the probe
    // then checks the engine loads, so a missing engine fails here once instead of in every later
    // test.
    void initTestCase()
    {
        QVERIFY(m_engineHome.isValid());
        QFile conf(m_engineHome.filePath(QStringLiteral("mpv.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // Null video and audio outputs with untimed audio and no terminal output, so playback runs
        // headless and silent.
        conf.write("vo=null\nao=null\nao-null-untimed=yes\nterminal=no\n");
        conf.close();
        qputenv("MPV_HOME", m_engineHome.path().toUtf8());
        Mp probe;
        QVERIFY(probe.isEngineAvailable());
    }

    // Each row names one control and its expected geometry; the test opens a fresh window for
    // every row.
    void windowIsLaidOutAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // Twips divided by 15, relative to the parent frame.
        QTest::newRow("Frame1") << "Frame1" << QRect(8, 8, 169, 153);
        QTest::newRow("OptionVideo0") << "OptionVideo0" << QRect(16, 24, 145, 17);
        QTest::newRow("OptionVideo4") << "OptionVideo4" << QRect(16, 120, 145, 17);
        QTest::newRow("Frame2") << "Frame2" << QRect(184, 8, 273, 153);
        QTest::newRow("Frame3") << "Frame3" << QRect(8, 168, 449, 105);
        QTest::newRow("Command1") << "Command1" << QRect(272, 24, 129, 25);
        QTest::newRow("Picture1") << "Picture1" << QRect(408, 24, 25, 25);
        QTest::newRow("Label1") << "Label1" << QRect(272, 64, 73, 25);
        QTest::newRow("HScroll1") << "HScroll1" << QRect(352, 64, 49, 17);
        QTest::newRow("Label2") << "Label2" << QRect(408, 64, 33, 17);
        QTest::newRow("Frame6") << "Frame6" << QRect(8, 280, 449, 153);
        QTest::newRow("Text1") << "Text1" << QRect(320, 24, 33, 19);
        QTest::newRow("Slider1") << "Slider1" << QRect(16, 96, 200, 25);
        QTest::newRow("Slider2") << "Slider2" << QRect(240, 96, 200, 25);
        QTest::newRow("Frame4") << "Frame4" << QRect(8, 432, 449, 49);
        QTest::newRow("Command2") << "Command2" << QRect(56, 16, 137, 25);
        QTest::newRow("Command3") << "Command3" << QRect(256, 16, 137, 25);
    }
    // The window-level checks repeat for every row; only the final comparison depends on the row's
    // control.
    void windowIsLaidOutAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        Session session;
        FrmConf *window = session.open();
        QCOMPARE(window->objectName(), QStringLiteral("FrmConf"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Configuration"));
        QVERIFY(window->isWindow());
        QVERIFY(!window->isModal());
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(window->size(), QSize(465, 489));
        QCOMPARE(control<QWidget>(window, name.toLatin1().constData())->geometry(), place);
    }

    void controlsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("parent");
        // An empty QString in the tip column means the control must have no tool tip at all.
        const QString none;
        // The group box reads "&&" as one shown ampersand.
        QTest::newRow("Frame2") << "Frame2"
                                << "Commandes && Affichage" << none << "FrmConf";
        QTest::newRow("OptionVideo3") << "OptionVideo3"
                                      << "Plein écran" << none << "Frame1";
        // The trailing space is part of the expected text; QCOMPARE matches it exactly.
        QTest::newRow("Check1") << "Check1"
                                << "Afficher les boutons de commande "
                                << "Lecture - Pause - Stop"
                                << "Frame2";
        QTest::newRow("Check9") << "Check9"
                                << "Afficher la barre d'outils" << none << "Frame2";
        QTest::newRow("Check11") << "Check11"
                                 << "Fenêtre vidéo ajustée à la taille de l'écran" << none << "Frame2";
        QTest::newRow("Check6") << "Check6"
                                << "Rembobiner automatiquement en fin de lecture" << none << "Frame3";
        QTest::newRow("Command1") << "Command1"
                                  << "Couleur de bordure"
                                  << "Affecter une couleur de bordure à la vidéo"
                                  << "Frame3";
        QTest::newRow("OptionRepet") << "OptionRepet"
                                     << "Répéter automatiquement" << none << "Frame6";
        QTest::newRow("Check12") << "Check12"
                                 << "Arrêt du programme en fin de lecture"
                                 << "Quitte le programme après une lecture unique"
                                 << "Frame6";
        QTest::newRow("Label6") << "Label6"
                                << "--- | ---"
                                << "Balance à zéro"
                                << "Frame6";
        QTest::newRow("Command2") << "Command2"
                                  << "&Appliquer..." << none << "Frame4";
        QTest::newRow("Command3") << "Command3"
                                  << "&Fermer" << none << "Frame4";
    }
    void controlsSayWhatTheyDo()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, parent);
        Session session;
        FrmConf *window = session.open();
        QWidget *widget = control<QWidget>(window, name.toLatin1().constData());
        QString shown;
        // The text is taken by kind: button text, label text or group box title; a widget of any
        // other kind leaves shown empty, which can only match an empty expected text.
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) shown = button->text();
        if (auto *label = qobject_cast<QLabel *>(widget)) shown = label->text();
        if (auto *frame = qobject_cast<QGroupBox *>(widget)) shown = frame->title();
        QCOMPARE(shown, text);
        QCOMPARE(widget->toolTip(), tip);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
    }

    // Checks every child widget that shows text; widgets that are neither buttons nor labels are
    // skipped.
    void everyTextShowsWhole()
    {
        Session session;
        FrmConf *window = session.open();
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // Buttons and labels without word wrap must be at least as wide as their size hint;
            // word-wrapped labels are instead checked for needing no more height than they have at
            // their present width.
            const bool oneLine =
                qobject_cast<QAbstractButton *>(widget) != nullptr ||
                (qobject_cast<QLabel *>(widget) && !static_cast<QLabel *>(widget)->wordWrap());
            auto *wrapped = qobject_cast<QLabel *>(widget);
            if (!oneLine && !(wrapped && wrapped->wordWrap())) continue;
            const QByteArray name = widget->objectName().toLatin1();
            if (oneLine)
                QVERIFY2(widget->width() >= widget->sizeHint().width(), name.constData());
            else
                QVERIFY2(wrapped->heightForWidth(wrapped->width()) <= wrapped->height(), name.constData());
            // Inside its frame, clear of its neighbours (rows one pixel
            // apart may touch).
            QWidget *frame = widget->parentWidget();
            // Shrinking the frame by one pixel on the left and right requires a pixel of clear
            // margin at both sides, while the top and bottom edges may be reached.
            QVERIFY2(frame->rect().adjusted(1, 0, -1, 0).contains(widget->geometry()), name.constData());
            // Both rectangles lose their top and bottom pixel rows before the test: with Label1 at
            // y 64 to 88, a neighbour starting at y 87 still passes, since the insets become 65 to
            // 87 and 88 onward, while one starting at y 86 fails.
            const QRect inner = widget->geometry().adjusted(0, 1, 0, -1);
            // Only direct children of the same parent are compared, so widgets in other frames, or
            // nested deeper, never count as neighbours.
            for (QWidget *other : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other != widget)
                    QVERIFY2(!inner.intersects(other->geometry().adjusted(0, 1, 0, -1)),
                             (name + " / " + other->objectName().toLatin1()).constData());
            }
        }
    }

    void applyingUnchangedOptionsRewritesTheSameFile_data()
    {
        // The rows cover defaults, a custom set, every flag off, a single play with quit and quit
        // kept with endless repeat.
        QTest::addColumn<PlayerOptions>("options");
        PlayerOptions single;
        single.displaySize = 4;
        single.playCount = 1;
        single.quitAtEnd = 1;
        PlayerOptions endlessButQuit; // quitting kept though unavailable
        endlessButQuit.quitAtEnd = 1;
        QTest::newRow("defaults") << PlayerOptions{};
        QTest::newRow("custom") << customOptions();
        QTest::newRow("every check box off") << everythingOff();
        QTest::newRow("one play, then quit") << single;
        QTest::newRow("endless repeat, quit kept") << endlessButQuit;
    }
    // saveOptions reports success with a false result; the file written here becomes the byte
    // reference for the one the window will write.
    void applyingUnchangedOptionsRewritesTheSameFile()
    {
        QFETCH(PlayerOptions, options);
        Session session;
        QVERIFY(!kinetrope::saveOptions(session.config, options));
        const std::string before = readBytes(session.config);
        session.options = kinetrope::loadOptions(session.config);
        // The reloaded options equal the row's, so the window starts from exactly what is on disk.
        QVERIFY(session.options == options);
        FrmConf *window = session.open();
        std::filesystem::remove(session.config); // "&Appliquer..." writes it anew

        // Clicking Command2 exercises the button's connection, not only Apply.
        QTest::mouseClick(control<QPushButton>(window, "Command2"), Qt::LeftButton);

        // Identical bytes show that the apply step wrote the complete file from options that the
        // round trip left unchanged.
        QCOMPARE(readBytes(session.config), before);
        QVERIFY(session.options == options);
        QVERIFY(session.reported.isEmpty());
        QCOMPARE(window->lastWriteError(), QString());
        QVERIFY(window->isVisible()); // the window stays open

        const Mp &mp = session.video.player();
        const RecordingVideo &video = session.video;
        QCOMPARE(mp.DisplaySize(), int(options.displaySize));
        // Only the button at displaySize + 5 is pressed: for displaySize 4 that is button 9, with
        // 5 to 8 released.
        for (int button = 5; button <= 9; ++button)
            QCOMPARE(video.isToolbarButtonPressed(button), button == options.displaySize + 5);
        // The pairs follow toolbar order, so panel i maps to button 11 + i: controls 11, volume
        // 12, tracker 13, titles 14, status bar 15.
        const std::pair<bool, std::int16_t> panels[] = {{mp.ShowControls(), options.showControls},
                                                        {mp.ShowAudioControls(), options.showVolume},
                                                        {mp.ShowTracker(), options.showTracker},
                                                        {mp.ShowDisplay(), options.showTitles},
                                                        {mp.ShowStatusBar(), options.showStatusBar}};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(panels[i].first, panels[i].second != 0);
            QCOMPARE(video.isToolbarButtonPressed(11 + i), panels[i].second != 0);
        }
        QCOMPARE(video.isToolbarVisible(), options.showToolbar != 0);
        // At least one re-layout is required, not a particular number.
        QVERIFY(video.layouts >= 1);
        QCOMPARE(video.fitToScreen, options.fitToScreen != 0);
        QCOMPARE(mp.EnableFullScreenControls(), options.fullScreenControls != 0);
        QCOMPARE(mp.AutoRewind(), options.autoRewind != 0);
        QCOMPARE(mp.AutoStart(), options.autoStart != 0);
        QCOMPARE(mp.Mute(), options.muteAtStart != 0);
        QCOMPARE(mp.PlayCount(), int(options.playCount));
        QCOMPARE(mp.VideoBorderColor(), options.borderColour);
        QCOMPARE(mp.VideoBorderWidth(), int(options.borderSize));
        QCOMPARE(mp.Volume(), int(options.volume));
        QCOMPARE(mp.Balance(), int(options.balance));
    }

    void openingShowsTheOptionsAndSendsVolumeAndBalance()
    {
        Session session;
        session.options = customOptions();
        FrmConf *window = session.open();
        QVERIFY(control<QRadioButton>(window, "OptionVideo2")->isChecked());
        QVERIFY(!control<QCheckBox>(window, "Check2")->isChecked());
        QVERIFY(control<QCheckBox>(window, "Check13")->isChecked());
        // customOptions holds a count of 3, so the single-play choice OptionLire is expected
        // selected, with 3 in Text1.
        QVERIFY(control<QRadioButton>(window, "OptionLire")->isChecked());
        QCOMPARE(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("3"));
        // The number 0x40C0FF is shown as red FF, green C0, blue 40: its low byte is red.
        QCOMPARE(control<QWidget>(window, "Picture1")->palette().color(QPalette::Window),
                 QColor(0xFF, 0xC0, 0x40));
        QCOMPARE(control<QScrollBar>(window, "HScroll1")->value(), 7);
        QCOMPARE(control<QLabel>(window, "Label2")->text(), QStringLiteral("7"));
        // Before any "&Appliquer...", the sliders' values are already playing.
        QCOMPARE(session.video.player().Volume(), -1234);
        QCOMPARE(session.video.player().Balance(), 4321);
        // The player still reports a count of 1 while the options hold 3: only volume and balance
        // reach the player on opening, the count waits for an apply.
        QCOMPARE(session.video.player().PlayCount(), 1);
    }

    void controlsTakeTheirOptionAtOnce()
    {
        Session session;
        FrmConf *window = session.open();
        QTest::mouseClick(control<QRadioButton>(window, "OptionVideo1"), Qt::LeftButton);
        // The radio button writes its option into session.options at once.
        QCOMPARE(session.options.displaySize, std::int16_t(1));
        control<QScrollBar>(window, "HScroll1")->setValue(42);
        QCOMPARE(session.options.borderSize, std::int16_t(42));
        QCOMPARE(control<QLabel>(window, "Label2")->text(), QStringLiteral("42"));
        // The player sees them on "&Appliquer...".
        QCOMPARE(session.video.player().DisplaySize(), 0);
        QCOMPARE(session.video.player().VideoBorderWidth(), 0);
        window->Apply();
        QCOMPARE(session.video.player().DisplaySize(), 1);
        // Applying display size 1 presses button 6 and, through the group rule, releases button 5.
        QVERIFY(session.video.isToolbarButtonPressed(6));
        QVERIFY(!session.video.isToolbarButtonPressed(5));
        QCOMPARE(session.video.player().VideoBorderWidth(), 42);
    }

    void countTakesOnlyDigitsAndPoints()
    {
        Session session;
        FrmConf *window = session.open();
        auto *text1 = control<QLineEdit>(window, "Text1");
        text1->setFocus();
        // Letters, the minus sign and the space are dropped while the 2, the point and the 5 are
        // kept, appended after the 1 already in the field.
        QTest::keyClicks(text1, QStringLiteral("a-2 x.5"));
        QCOMPARE(text1->text(), QStringLiteral("12.5"));
        QTest::keyClick(text1, Qt::Key_Backspace);
        QCOMPARE(text1->text(), QStringLiteral("12."));
        // A pasted text with anything else is refused as a whole.
        text1->clear();
        QApplication::clipboard()->setText(QStringLiteral("4 fois"));
        // The pasted text "4 fois" holds a space and letters, so nothing is inserted, not even its
        // leading 4.
        text1->paste();
        QCOMPARE(text1->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral("45"));
        text1->paste();
        QCOMPARE(text1->text(), QStringLiteral("45"));
    }

    // Check12 is enabled only while single play is chosen and the typed count reads as the number
    // 1.
    void quitAtEndOnlyAfterASinglePlay()
    {
        Session session;
        session.options.playCount = 1;
        FrmConf *window = session.open();
        auto *text1 = control<QLineEdit>(window, "Text1");
        auto *check12 = control<QCheckBox>(window, "Check12");
        QVERIFY(check12->isEnabled());
        text1->setFocus();
        // Moves the cursor to the end without selecting, so each Backspace removes only the last
        // character.
        text1->end(false);
        QTest::keyClick(text1, Qt::Key_Backspace);
        QTest::keyClicks(text1, QStringLiteral("2"));
        // With the text "2", Check12 is disabled; replacing the 2 by 1 enables it again.
        QVERIFY(!check12->isEnabled());
        QTest::keyClick(text1, Qt::Key_Backspace);
        QTest::keyClicks(text1, QStringLiteral("1"));
        QVERIFY(check12->isEnabled());
        QTest::keyClicks(text1, QStringLiteral(".0"));
        QVERIFY(check12->isEnabled()); // still the number 1
        // Choosing repeat disables Check12 even though the count still reads 1.
        QTest::mouseClick(control<QRadioButton>(window, "OptionRepet"), Qt::LeftButton);
        QVERIFY(!check12->isEnabled());
        QTest::mouseClick(control<QRadioButton>(window, "OptionLire"), Qt::LeftButton);
        QVERIFY(check12->isEnabled());
    }

    void typedCountIsRoundedIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("playCount");
        QTest::newRow("whole") << "5" << 5;
        QTest::newRow("leading zeros") << "007" << 7;
        // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; above half rounds
        // up, 1.6 giving 2.
        QTest::newRow("half down to even") << "2.5" << 2;
        QTest::newRow("half up to even") << "3.5" << 4;
        QTest::newRow("above half") << "1.6" << 2;
        // Reading stops at the second point, so "1.2.3" reads as 1.2 and rounds to 1.
        QTest::newRow("second point ends the number") << "1.2.3" << 1;
        QTest::newRow("trailing point") << "8." << 8;
        QTest::newRow("empty: endless repeat") << "" << 0;
        QTest::newRow("a point alone") << "." << 0;
        QTest::newRow("under half") << ".4" << 0;
        // 32767 is the largest std::int16_t; larger counts, even 400 nines, are clamped to it.
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("too large") << "99999" << 32767;
        QTest::newRow("far too large") << QString(400, QLatin1Char('9')) << 32767;
    }
    // OptionLire is chosen first so the typed count is used; the result is checked in the options,
    // in the player and in the reloaded file.
    void typedCountIsRoundedIntoRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, playCount);
        Session session;
        FrmConf *window = session.open();
        QTest::mouseClick(control<QRadioButton>(window, "OptionLire"), Qt::LeftButton);
        control<QLineEdit>(window, "Text1")->setText(typed);
        window->Apply();
        QCOMPARE(int(session.options.playCount), playCount);
        QCOMPARE(session.video.player().PlayCount(), playCount);
        QCOMPARE(int(kinetrope::loadOptions(session.config).playCount), playCount);
    }

    void repeatStoresZeroWhateverTheCount()
    {
        Session session;
        session.options.playCount = 4;
        FrmConf *window = session.open();
        QVERIFY(control<QRadioButton>(window, "OptionLire")->isChecked());
        QTest::mouseClick(control<QRadioButton>(window, "OptionRepet"), Qt::LeftButton);
        control<QLineEdit>(window, "Text1")->setText(QStringLiteral("9"));
        QTest::mouseClick(control<QPushButton>(window, "Command2"), Qt::LeftButton);
        // With repeat chosen, the 9 typed in Text1 is ignored and the count stored is 0.
        QCOMPARE(session.options.playCount, std::int16_t(0));
        QCOMPARE(kinetrope::loadOptions(session.config).playCount, std::int16_t(0));
        QCOMPARE(session.video.player().PlayCount(), 0);

        // Command3 closes the window; its deletion is deferred, so processDeletions must run
        // before the QPointer turns null.
        QTest::mouseClick(control<QPushButton>(window, "Command3"), Qt::LeftButton);
        processDeletions();
        QVERIFY(session.window.isNull());
        // Reopening from options that hold a count of 0 selects repeat and leaves Check12
        // disabled.
        window = session.open();
        QVERIFY(control<QRadioButton>(window, "OptionRepet")->isChecked());
        QVERIFY(!control<QRadioButton>(window, "OptionLire")->isChecked());
        QVERIFY(!control<QCheckBox>(window, "Check12")->isEnabled());
    }

    void slidersPlayAtOnceButTheFileWaitsForApply()
    {
        Session session;
        QVERIFY(!kinetrope::saveOptions(session.config, session.options));
        const std::string before = readBytes(session.config);
        FrmConf *window = session.open();
        // Slider values reach both the player and session.options at once, without an apply.
        control<QSlider>(window, "Slider1")->setValue(-700);
        QCOMPARE(session.video.player().Volume(), -700);
        QCOMPARE(session.options.volume, std::int16_t(-700));
        control<QSlider>(window, "Slider2")->setValue(-2500);
        QCOMPARE(session.video.player().Balance(), -2500);
        QCOMPARE(session.options.balance, std::int16_t(-2500));

        // Closing without an apply leaves the file byte-identical while the player keeps the
        // volume.
        QTest::mouseClick(control<QPushButton>(window, "Command3"), Qt::LeftButton);
        processDeletions();
        QVERIFY(session.window.isNull());
        QCOMPARE(readBytes(session.config), before);
        QCOMPARE(session.video.player().Volume(), -700);
        // The next opening shows the volume kept for the run.
        window = session.open();
        // The new window reads session.options, which still holds -700.
        QCOMPARE(control<QSlider>(window, "Slider1")->value(), -700);
    }

    void balanceLabelCentresTheBalance()
    {
        Session session;
        session.options.balance = 3000;
        FrmConf *window = session.open();
        // The 3000 balance was sent to the player when the window opened.
        QCOMPARE(session.video.player().Balance(), 3000);
        // Clicking Label6 centres the balance slider, which then sends 0 to the player and the
        // options.
        QTest::mouseClick(control<QLabel>(window, "Label6"), Qt::LeftButton);
        QCOMPARE(control<QSlider>(window, "Slider2")->value(), 0);
        QCOMPARE(session.video.player().Balance(), 0);
        QCOMPARE(session.options.balance, std::int16_t(0));
    }

    void borderColourComesFromTheColourDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("colour");
        // When cancelled, the colour stays at the 0x0000FF set below.
        QTest::newRow("chosen") << true << 0x40C0FF;
        QTest::newRow("cancelled") << false << 0x0000FF;
    }
    void borderColourComesFromTheColourDialog()
    {
        QFETCH(bool, accept);
        QFETCH(int, colour);
        Session session;
        session.options.borderColour = 0x0000FF;
        FrmConf *window = session.open();
        QColor preset;
        // The answer must be created before the click, since the click returns only after the
        // modal colour dialog closes.
        ModalAnswer answer([&](QDialog *dialog) {
            auto *colours = qobject_cast<QColorDialog *>(dialog);
            // A dialog that is not a colour dialog is rejected, so it cannot block the test.
            if (!colours) return dialog->reject();
            preset = colours->currentColor();
            colours->setCurrentColor(QColor(0xFF, 0xC0, 0x40));
            accept ? colours->accept() : colours->reject();
        });
        QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
        // The stored 0x0000FF opens the dialog as pure red, its low byte again being red.
        QCOMPARE(preset, QColor(0xFF, 0, 0));
        QCOMPARE(window->commonDialog().Flags(), 0);
        QCOMPARE(control<QWidget>(window, "Picture1")->palette().color(QPalette::Window),
                 colorFromNumber(colour));
        // Accepted, the chosen red FF, green C0, blue 40 is stored as 0x40C0FF; cancelled, the
        // stored colour stays 0x0000FF.
        QCOMPARE(session.options.borderColour, colour);
        // The video gets it on "&Appliquer...".
        QCOMPARE(session.video.player().VideoBorderColor(), 0);
        // Until this Apply the player still reports border colour 0.
        window->Apply();
        QCOMPARE(session.video.player().VideoBorderColor(), colour);
    }

    void unwritableFileIsReportedAndTheOptionsStayApplied()
    {
        Session session;
        std::filesystem::create_directory(session.config); // a folder in the file's place
        FrmConf *window = session.open();
        // Clicking Check1 turns showControls off, so the apply below has a change to push.
        QTest::mouseClick(control<QCheckBox>(window, "Check1"), Qt::LeftButton);
        window->Apply();
        // The failed write is reported once, with the same text the window keeps as its last write
        // error.
        QCOMPARE(session.reported.size(), 1);
        QCOMPARE(session.reported.first(), window->lastWriteError());
        QVERIFY2(window->lastWriteError().startsWith(QStringLiteral("Impossible d'enregistrer les options")),
                 qPrintable(window->lastWriteError()));
        // The options are still applied to the player and the toolbar even though the file could
        // not be written.
        QCOMPARE(session.options.showControls, std::int16_t(0));
        QVERIFY(!session.video.player().ShowControls());
        QVERIFY(!session.video.isToolbarButtonPressed(11));
        QVERIFY(window->isVisible());

        // Once the way is clear, the next "&Appliquer..." writes the file.
        std::filesystem::remove(session.config);
        window->Apply();
        QCOMPARE(window->lastWriteError(), QString());
        // A successful write clears the last error and sends no new report.
        QCOMPARE(session.reported.size(), 1);
        // The file holds exactly what formatOptions produces for the current options.
        QCOMPARE(readBytes(session.config), kinetrope::formatOptions(session.options));
    }

    void aboutWindowSaysWhatItIsAndOpensTheHelp()
    {
        int helpShown = 0;
        // The help callback only counts calls; the QPointer turns null once the window deletes
        // itself.
        QPointer<FrmApropos> about = new FrmApropos([&] { ++helpShown; });
        about->show();
        QCOMPARE(about->objectName(), QStringLiteral("FrmApropos"));
        QCOMPARE(about->windowTitle(), QStringLiteral("A propos de Kinetrope"));
        QVERIFY(about->isWindow());
        QVERIFY(!about->isModal());
        QStringList texts;
        for (const QLabel *label : about->findChildren<QLabel *>())
            texts << label->text();
        for (const char *line : {"Kinetrope", "Version 1.0", "Lecteur Multimédia Audio/Vidéo"})
            QVERIFY2(texts.contains(QString::fromUtf8(line)), line);
        auto *ok = control<QPushButton>(about, "Command1");
        auto *help = control<QPushButton>(about, "Command2");
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QCOMPARE(ok->toolTip(), QStringLiteral("Ferme la fenêtre A Propos"));
        QCOMPARE(help->text(), QStringLiteral("&Aide"));
        QCOMPARE(help->toolTip(), QStringLiteral("Affiche l'aide"));

        QTest::mouseClick(help, Qt::LeftButton);
        QCOMPARE(helpShown, 1);
        // Showing help leaves the about window open; OK closes it, and the deferred deletion needs
        // processDeletions.
        QVERIFY(about->isVisible());
        QTest::mouseClick(ok, Qt::LeftButton);
        processDeletions();
        QVERIFY(about.isNull());

        // Without a way to show the help, "&Aide" does nothing.
        about = new FrmApropos({});
        QTest::mouseClick(control<QPushButton>(about, "Command2"), Qt::LeftButton);
        // This window is never closed, so it is deleted here to end the test without a leak.
        delete about;
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots in the order they are declared,
// initTestCase first and each _data function before its test.
QTEST_MAIN(ConfigurationWindowTests)
#include "test_frmconf.moc"
