// The play list window offscreen: its controls, deleting and moving entries,
// titles shown and kept, reading and saving lists (through the real
// dialogs), playing, docking the main window, dropped files, the titles
// taken up by the player at its next start.
#include "platform/commondialog.h"
#include "player.h"
#include "playlist/playlistfile.h"
#include "ui/frmmain.h"
#include "ui/frmplaylist.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Answers the modal dialogs in the order they come up; dialogs beyond the
// answers are cancelled, and one an answer left open is cancelled after a
// while, so that a fault fails the test instead of hanging it.
class ModalAnswers : public QObject {
  public:
    using Answer = std::function<void(QDialog *)>;

    // Polling starts at construction, so the object must exist before the click that opens the
    // first dialog; the answers are then used front first, one per new dialog.
    explicit ModalAnswers(QList<Answer> answers) : m_answers(std::move(answers)) { poll(); }

    // Window titles of the dialogs that came up, in order.
    QStringList seen;

  private:
    // Every 10 ms this looks at the active modal widget and answers it only the first time it sees
    // it. m_front remembers the dialog last answered, so the same dialog still open on the next
    // tick is skipped.
    void poll()
    {
        // The timer takes this object as its context, so the pending call is dropped once the
        // ModalAnswers goes out of scope and polling stops with it.
        QTimer::singleShot(10, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // The next poll is armed before the answer runs, because an answer that clicks a
            // button can open another dialog inside a nested event loop; without this, that second
            // dialog would never be seen or answered.
            poll();
            // m_front is a QPointer, so it turns null when an answered dialog is deleted, and a
            // later dialog at the same address still counts as new.
            if (!dialog || dialog == m_front) return;
            m_front = dialog;
            seen << dialog->windowTitle();
            // With no answers left, the dialog is still recorded in seen and then rejected at
            // once.
            if (m_answers.isEmpty()) return dialog->reject();
            // The guard becomes null if the dialog is deleted, so the late reject below never
            // touches a destroyed dialog.
            const QPointer<QDialog> guard(dialog);
            QTimer::singleShot(8000, this, [guard] {
                if (guard && guard->isVisible()) guard->reject();
            });
            // takeFirst consumes the answer, so the second dialog gets the second answer, and so
            // on.
            m_answers.takeFirst()(dialog);
        });
    }

    // Answers not yet used; emptied front first by poll.
    QList<Answer> m_answers;
    // The last dialog answered or rejected; compared by identity, not by title, since two dialogs
    // can share a title.
    QPointer<QDialog> m_front;
};

// Fills in the name field of a widget-based QFileDialog, found by its child object name, then
// presses its accept button. Anything lacking that field or a button box is rejected with a
// warning, so the test sees a cancelled dialog instead of waiting.
void typeFileName(QDialog *dialog, const QString &path)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (!edit || !buttons) {
        qWarning("not a file dialog: %s", dialog->metaObject()->className());
        return dialog->reject();
    }
    edit->setText(path);
    // Only the first accept-role button is clicked. If none exists, nothing is pressed, and the
    // 8-second guard in ModalAnswers rejects the dialog later.
    for (QAbstractButton *button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) return button->click();
}

// Wraps typeFileName as an answer; the path is captured by value, so it outlives the caller's
// string.
ModalAnswers::Answer chooseFile(const QString &path)
{
    return [path](QDialog *dialog) { typeFileName(dialog, path); };
}

// Clicks the given standard button of a QMessageBox. A dialog that isn't a message box, or lacks
// that button, is rejected instead, which reads as a refusal.
ModalAnswers::Answer pressButton(QMessageBox::StandardButton which)
{
    return [which](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box && box->button(which)) return box->button(which)->click();
        dialog->reject();
    };
}

// A file that cannot be created ends the whole test run through qFatal. The QFile closes when it
// leaves scope, so the bytes are on disk before the window under test reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// A missing or unreadable file reads as an empty array, so checks on a file never written compare
// against empty bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Numbers start at one: numbered(3) gives /musique/1.mp3, /musique/2.mp3 and /musique/3.mp3, and
// numbered(0) gives an empty list.
QStringList numbered(int n)
{
    QStringList paths;
    for (int i = 1; i <= n; ++i)
        paths << QStringLiteral("/musique/%1.mp3").arg(i);
    return paths;
}

// Looks up a tool button by object name among the window's children; a missing name stops the run
// through qFatal instead of crashing on a null pointer.
QToolButton *button(FrmPlayList &window, const char *name)
{
    auto *found = window.findChild<QToolButton *>(QLatin1String(name));
    if (!found) qFatal("no button %s", name);
    return found;
}

// A window with its main window, counting the plays and keeping the reports.
struct StandInPlayer {
    // The main window gets height 103, the figure the docking test subtracts from the list
    // window's y. The play callback records selectedText at the moment of playing, so played holds
    // locations, never titles.
    StandInPlayer()
    {
        mainWindow.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        mainWindow.resize(352, 103);
        window.setMainWindow(&mainWindow);
        window.setPlaySelected([this] {
            ++plays;
            played << window.selectedText();
        });
        window.setReport([this](const QString &text) { reports << text; });
    }
    void showBoth()
    {
        mainWindow.show();
        window.show();
    }
    // True only when both move buttons are enabled; one enabled and one off counts as off.
    bool upDownEnabled()
    {
        return button(window, "ImgUP")->isEnabled() && button(window, "ImgDW")->isEnabled();
    }
    // Empties the list by deletion, which turns up and down off.
    void emptyByDeletion()
    {
        // One entry, selected and then deleted, leaves the list empty.
        window.setEntries({QStringLiteral("/musique/seule.mp3")});
        window.select(0);
        window.DeleteSelected();
    }

    // Declared before window, so it is built first and destroyed after the window that was given
    // its address in setMainWindow.
    QWidget mainWindow;
    FrmPlayList window;
    int plays = 0;
    QStringList played;
    QStringList reports;
};

} // namespace

// Each private slot is a test that QTest runs in order; the slots ending in _data supply table
// rows for the slot of the same name without the suffix.
class PlayListWindowTests : public QObject {
    Q_OBJECT

  private:
    // One temporary folder shared by every test of the run, so a file written by one row is still
    // there for the next unless removed.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

  private slots:
    // Runs once, before any test. The environment variable points the engine at the folder holding
    // the config written here, and it is set before any Player is built in
    // titlesComeBackAtTheNextStart.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The player taking up its list opens the selected entry in the
        // engine: no picture, no sound, whatever the user's configuration.
        QVERIFY(QDir(m_dir.path()).mkpath("mpv"));
        writeFile(path("mpv/mpv.conf"), "vo=null\nao=null\nao-null-untimed=yes\nterminal=no\n");
        qputenv("MPV_HOME", path("mpv").toUtf8());
    }

    // Minimum and maximum are the same size, so the window cannot be resized. The last step shows
    // that the exit button hides the window.
    void controlsAreInPlace()
    {
        FrmPlayList window;
        QCOMPARE(window.objectName(), QStringLiteral("frmPlayList"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Liste de lecture"));
        QVERIFY(window.isWindow());
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.minimumSize(), QSize(352, 232));
        QCOMPARE(window.maximumSize(), QSize(352, 232));

        auto *title = window.findChild<QLabel *>(QStringLiteral("imgPlayList"));
        QVERIFY(title);
        QCOMPARE(title->geometry(), QRect(0, 0, 352, 22));
        QVERIFY(!title->pixmap().isNull());
        auto *frame = window.findChild<QGroupBox *>(QStringLiteral("Frame1"));
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("Liste"));

        QListWidget *list = window.LstPlay();
        QCOMPARE(list->objectName(), QStringLiteral("LstPlay"));
        QCOMPARE(list->parentWidget(), frame);
        QCOMPARE(list->palette().color(QPalette::Text), QColor(0, 255, 0));
        QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::black));
        QVERIFY(!list->isSortingEnabled());
        QVERIFY(list->uniformItemSizes());

        const QList<QPair<const char *, QString>> buttons = {{"ImgOuvrir", "Ouvrir un fichier liste M3U"},
                                                             {"Image1", "Enregistrer la liste"},
                                                             {"ImgUP", "Déplacer vers le haut"},
                                                             {"ImgDW", "Déplacer vers le bas"},
                                                             {"ImgDEL", "Supprimer l'entrée sélectionnée"},
                                                             {"imgExit", "::- Close -::"}};
        for (const auto &[name, tip] : buttons) {
            QToolButton *b = button(window, name);
            QCOMPARE(b->toolTip(), tip);
            QVERIFY(b->autoRaise());
            QVERIFY(!b->icon().isNull());
            QCOMPARE(b->iconSize(), QSize(24, 24));
        }

        window.show();
        button(window, "imgExit")->click();
        QVERIFY(!window.isVisible());
    }

    // The button is captured as an image while enabled and again after DeleteSelected on an empty
    // list turns it off; equal images mean the disabled state draws no differently.
    void disabledButtonLooksTheSame()
    {
        FrmPlayList window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolButton *up = button(window, "ImgUP");
        const QImage enabled = up->grab().toImage();
        window.DeleteSelected(); // an empty list: up turns off
        QVERIFY(!up->isEnabled());
        QCOMPARE(up->grab().toImage(), enabled);
    }

    // Deleting selects the entry that takes the deleted one's place, or the new last one. For
    // example, deleting row 1 of 1, 2, 3 leaves 1, 3 with row 1 (entry 3) selected, while deleting
    // row 2 leaves row 1 selected.
    void deleteSelectsTheNeighbour_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("emptiedBefore");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<bool>("upDown");
        const QStringList three = numbered(3);
        QTest::newRow("last of three") << 3 << 2 << false << three.mid(0, 2) << 1 << true;
        QTest::newRow("middle of three") << 3 << 1 << false << QStringList{three[0], three[2]} << 1 << true;
        QTest::newRow("first of three") << 3 << 0 << false << three.mid(1) << 0 << true;
        QTest::newRow("only entry") << 1 << 0 << false << QStringList() << -1 << false;
        // emptyByDeletion first turns up and down off; setEntries turns them back on, and a delete
        // with nothing selected leaves entries and buttons unchanged.
        QTest::newRow("nothing selected, buttons were off") << 3 << -1 << true << three << -1 << true;
        QTest::newRow("nothing selected, empty list") << 0 << -1 << false << QStringList() << -1 << false;
    }
    void deleteSelectsTheNeighbour()
    {
        QFETCH(int, size);
        QFETCH(int, selected);
        QFETCH(bool, emptiedBefore);
        QFETCH(QStringList, remaining);
        QFETCH(int, selectedAfter);
        QFETCH(bool, upDown);
        StandInPlayer player;
        FrmPlayList &window = player.window;
        if (emptiedBefore) {
            player.emptyByDeletion();
            QVERIFY(!player.upDownEnabled());
        }
        window.setEntries(numbered(size));
        window.select(selected);
        QCOMPARE(window.selectedIndex(), selected);
        // Any list change sets both move buttons from whether the list has entries, whatever
        // deletion did before.
        QCOMPARE(player.upDownEnabled(), size > 0); // any change of the list sets them

        button(window, "ImgDEL")->click();
        QCOMPARE(window.entries(), remaining);
        QCOMPARE(window.selectedIndex(), selectedAfter);
        // Exactly one item is selected in the widget when an entry is selected, and none
        // otherwise.
        QCOMPARE(window.LstPlay()->selectedItems().size(), selectedAfter >= 0 ? 1 : 0);
        QCOMPARE(window.selectedText(), selectedAfter >= 0 ? remaining[selectedAfter] : QString());
        QCOMPARE(player.upDownEnabled(), upDown);
        // The delete button never turns off, even when the list is empty.
        QVERIFY(button(window, "ImgDEL")->isEnabled());
    }

    // Loading a list is a change of the list like setEntries, so it must re-enable the buttons
    // that emptying by deletion turned off.
    void upDownComeBackWithAListLoadedAfterDeletions()
    {
        StandInPlayer player;
        FrmPlayList &window = player.window;
        player.emptyByDeletion();
        QVERIFY(!player.upDownEnabled());
        const QString list = path("trois.m3u");
        writeFile(list, "/musique/a.mp3\r\n/musique/b.mp3\r\n/musique/c.mp3\r\n");
        QVERIFY(window.LireListe(list));
        QCOMPARE(window.count(), 3);
        QVERIFY(player.upDownEnabled());

        // And they work.
        window.show();
        window.select(1);
        // A real mouse click on the down button: b at row 1 swaps with c, and the selection
        // follows b to row 2.
        QTest::mouseClick(button(window, "ImgDW"), Qt::LeftButton);
        QCOMPARE(window.entries(), QStringList({"/musique/a.mp3", "/musique/c.mp3", "/musique/b.mp3"}));
        QCOMPARE(window.selectedIndex(), 2);
    }

    // direction -1 means up and 1 means down. At either end, or with nothing selected, the list
    // and selection stay as they were.
    void moveSwapsWithTheNeighbour_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selectedAfter");
        const QStringList abc = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
        QTest::newRow("first up") << 0 << -1 << abc << 0;
        QTest::newRow("last down") << 2 << 1 << abc << 2;
        QTest::newRow("none selected, down") << -1 << 1 << abc << -1;
        QTest::newRow("none selected, up") << -1 << -1 << abc << -1;
        QTest::newRow("middle up") << 1 << -1 << QStringList{"/m/b.mp3", "/m/a.mp3", "/m/c.mp3"} << 0;
        QTest::newRow("middle down") << 1 << 1 << QStringList{"/m/a.mp3", "/m/c.mp3", "/m/b.mp3"} << 2;
    }
    void moveSwapsWithTheNeighbour()
    {
        QFETCH(int, selected);
        QFETCH(int, direction);
        QFETCH(QStringList, after);
        QFETCH(int, selectedAfter);
        // Titles on both sides of an entry without one: a move takes the
        // whole entry along, never its text alone.
        const std::map<QString, kinetrope::PlayListEntry> entries = {
            {"/m/a.mp3", {"/m/a.mp3", "Artiste - Aube", "245"}},
            {"/m/b.mp3", {"/m/b.mp3", "", ""}},
            {"/m/c.mp3", {"/m/c.mp3", "Crépuscule", "-1"}},
        };
        FrmPlayList window;
        window.setEntries({entries.at("/m/a.mp3"), entries.at("/m/b.mp3"), entries.at("/m/c.mp3")});
        window.select(selected);
        // Up or down is chosen from the row's direction; only one click is made per row.
        button(window, direction < 0 ? "ImgUP" : "ImgDW")->click();
        QCOMPARE(window.entries(), after);
        QCOMPARE(window.selectedIndex(), selectedAfter);
        QCOMPARE(window.LstPlay()->selectedItems().size(), selectedAfter >= 0 ? 1 : 0);
        // Each row must show the moved entry's title, or its location when the title is empty,
        // with the location as tool tip only when a title is shown.
        std::vector<kinetrope::PlayListEntry> expected;
        for (int row = 0; row < after.size(); ++row) {
            const kinetrope::PlayListEntry &entry = entries.at(after[row]);
            expected.push_back(entry);
            const QListWidgetItem *item = window.LstPlay()->item(row);
            QCOMPARE(item->text(), entry.title.empty() ? after[row] : QString::fromStdString(entry.title));
            QCOMPARE(item->toolTip(), entry.title.empty() ? QString() : after[row]);
        }
        // The whole entries, lengths included, must have moved together, not only the texts of the
        // rows.
        QVERIFY(window.playListEntries() == expected);
        if (selectedAfter >= 0) {
            QCOMPARE(window.selectedText(), after[selectedAfter]);
            QCOMPARE(window.selectedTitle(), QString::fromStdString(entries.at(after[selectedAfter]).title));
        }
    }

    void titlesShownLocationsPlayed()
    {
        StandInPlayer player;
        FrmPlayList &window = player.window;
        const kinetrope::PlayListEntry radio{"https://radio.example/flux", "Radio Nuit, en direct", "-1"};
        const kinetrope::PlayListEntry song{"/musique/été.mp3", "Été indien", "245"};
        const kinetrope::PlayListEntry bare{"/musique/b.ogg", "", ""};
        // appendEntry returns the new row. The overload taking a path makes an entry whose title
        // and length are empty, equal to bare below.
        QCOMPARE(window.appendEntry(radio), 0);
        QCOMPARE(window.appendEntry(QStringLiteral("/musique/b.ogg")), 1);
        QCOMPARE(window.appendEntry(song), 2);
        // Collects each row's text and tool tip, in two parallel lists.
        const auto shown = [&] {
            QStringList texts, tips;
            for (int i = 0; i < window.count(); ++i) {
                texts << window.LstPlay()->item(i)->text();
                tips << window.LstPlay()->item(i)->toolTip();
            }
            return QList<QStringList>{texts, tips};
        };
        QCOMPARE(shown(), (QList<QStringList>{{"Radio Nuit, en direct", "/musique/b.ogg", "Été indien"},
                                              {"https://radio.example/flux", "", "/musique/été.mp3"}}));
        // Every rule of the list sees the locations.
        QCOMPARE(window.entries(),
                 QStringList({"https://radio.example/flux", "/musique/b.ogg", "/musique/été.mp3"}));
        QVERIFY(window.playListEntries() == (std::vector<kinetrope::PlayListEntry>{radio, bare, song}));
        window.select(2);
        QCOMPARE(window.selectedText(), QStringLiteral("/musique/été.mp3"));
        QCOMPARE(window.selectedTitle(), QStringLiteral("Été indien"));
        window.select(1);
        QCOMPARE(window.selectedTitle(), QString());
        window.select(-1);
        QCOMPARE(window.selectedTitle(), QString());

        // A double click on a title plays its location.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget *list = window.LstPlay();
        // The centre of row 0 is clicked; the press, release, double click and release sequence is
        // the one doubleClickPlaysTheEntry uses.
        const QPoint where = list->visualItemRect(list->item(0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, where);
        // The row shows the title, but what gets played is the location.
        QCOMPARE(player.played, QStringList{"https://radio.example/flux"});

        // An address whose list was fetched gives way to that list's
        // entries, titles and all; out of range, nothing changes.
        const kinetrope::PlayListEntry first{"https://radio.example/haut.mp3", "Haut débit", "-1"};
        const kinetrope::PlayListEntry second{"https://radio.example/bas.mp3", "", ""};
        // Row 0 is replaced by two entries, so the count goes from 3 to 4 and the rest shift down.
        // Rows -1 and 4, one past the end, are then ignored.
        window.replaceEntry(0, {first, second});
        QVERIFY(window.playListEntries() ==
                (std::vector<kinetrope::PlayListEntry>{first, second, bare, song}));
        QCOMPARE(shown()[0], QStringList({"Haut débit", "https://radio.example/bas.mp3", "/musique/b.ogg",
                                          "Été indien"}));
        for (int outside : {-1, 4})
            window.replaceEntry(outside, {bare});
        QCOMPARE(window.count(), 4);

        // Deleting takes the whole entry; a list of locations has no titles.
        window.select(0);
        window.DeleteSelected();
        QVERIFY(window.playListEntries() == (std::vector<kinetrope::PlayListEntry>{second, bare, song}));
        // A plain list of paths gives entries with empty titles and lengths, and empty tool tips.
        window.setEntries(QStringList{"/m/x.mp3"});
        QVERIFY(window.playListEntries() == (std::vector<kinetrope::PlayListEntry>{{"/m/x.mp3", "", ""}}));
        QCOMPARE(shown(), (QList<QStringList>{{"/m/x.mp3"}, {""}}));
    }

    // A "%1" in expected stands for the list's folder, filled in by readingAList, since relative
    // entries are resolved against the folder that holds the list file.
    void readingAList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected"); // "%1": the list's folder; empty: the list stays
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("reported"); // empty: nothing reported; the whole text when it ends in "."
        const QString nothingReadable =
            QStringLiteral("La liste «\u00A0%1\u00A0» ne contient aucune entrée lisible.");
        QTest::newRow("M3U, relative entry and comments")
            << "Ma liste.m3u" << true
            << QByteArray("#EXTM3U\r\n#EXTINF:215,Artiste - Titre\r\nchanson.mp3\r\n"
                          "/musique/\xC3\xA9t\xC3\xA9.mp3\r\n")
            << QStringList{"%1/chanson.mp3", "/musique/été.mp3"} << QStringList{"Artiste - Titre", ""}
            << QString();
        QTest::newRow("PLS") << "radio.PLS" << true
                             << QByteArray("[playlist]\r\nFile1=/musique/a.mp3\r\nTitle1=A\r\nLength1=12\r\n"
                                           "File2=sous/b.ogg\r\nNumberOfEntries=2\r\nVersion=2\r\n")
                             << QStringList{"/musique/a.mp3", "%1/sous/b.ogg"} << QStringList{"A", ""}
                             << QString();
        // A list of stream segments is kept as one entry, the list file itself, with no title.
        QTest::newRow("a stream's own list")
            << "direct.m3u8" << true
            << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nseg1.ts\n"
                          "#EXTINF:10,\nseg2.ts\n")
            << QStringList{"%1/direct.m3u8"} << QStringList{""} << QString();
        // The missing-file message doesn't end in ".", so only its start is compared.
        QTest::newRow("missing file") << "absente.m3u" << false << QByteArray() << QStringList()
                                      << QStringList() << "Impossible d'ouvrir la liste « absente.m3u »";
        QTest::newRow("empty list") << "vide.m3u" << true << QByteArray() << QStringList() << QStringList()
                                    << nothingReadable.arg("vide.m3u");
        QTest::newRow("comments only")
            << "commentaires.m3u" << true << QByteArray("#EXTM3U\r\n#EXTINF:12,Rien\r\n\r\n") << QStringList()
            << QStringList() << nothingReadable.arg("commentaires.m3u");
        QTest::newRow("PLS without a file")
            << "titres.pls" << true << QByteArray("[playlist]\r\nTitle1=Seul\r\nNumberOfEntries=1\r\n")
            << QStringList() << QStringList() << nothingReadable.arg("titres.pls");
        // The only entry names another list file that doesn't exist, so nothing readable remains.
        QTest::newRow("names only a missing list")
            << "renvoi.m3u" << true << QByteArray("ailleurs.m3u\r\n") << QStringList() << QStringList()
            << nothingReadable.arg("renvoi.m3u");
        // Made on Windows: its drive paths cannot be played here.
        QTest::newRow("only Windows paths")
            << "windows.m3u" << true << QByteArray("C:\\Musique\\a.mp3\r\nD:\\b.mp3\r\n") << QStringList()
            << QStringList() << nothingReadable.arg("windows.m3u");
        // A .txt file is refused even though its one line is a valid path.
        QTest::newRow("not a list") << "notes.txt" << true << QByteArray("/musique/a.mp3\r\n")
                                    << QStringList() << QStringList() << nothingReadable.arg("notes.txt");
    }
    void readingAList()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, titles);
        QFETCH(QString, reported);
        const QString list = path(name);
        // The shared folder may still hold this name from an earlier run or row, and the "missing
        // file" row needs it gone.
        QFile::remove(list);
        if (exists) writeFile(list, bytes);
        // For example, "%1/chanson.mp3" becomes the temporary folder's path followed by
        // /chanson.mp3.
        for (QString &entry : expected)
            if (entry.contains(QLatin1String("%1"))) entry = entry.arg(m_dir.path());

        StandInPlayer player;
        FrmPlayList &window = player.window;
        // The entry the user had before loading, used to show that a failed load keeps it whole.
        const kinetrope::PlayListEntry before{"/avant/film.avi", "Le film d'avant", "5400"};
        window.setEntries({before});
        window.select(0);
        player.showBoth();

        // A row with no expected entries is one where loading must fail.
        const bool loaded = !expected.isEmpty();
        QCOMPARE(window.LireListe(list), loaded);
        if (loaded) {
            QCOMPARE(window.entries(), expected);
            QStringList shown, wanted;
            for (int i = 0; i < window.count(); ++i) {
                shown << window.LstPlay()->item(i)->text() + " | " + window.LstPlay()->item(i)->toolTip();
                // Titled rows read "title | location"; untitled rows read "location | " with an
                // empty tool tip.
                wanted << (titles[i].isEmpty() ? expected[i] + " | " : titles[i] + " | " + expected[i]);
            }
            QCOMPARE(shown, wanted);
        } else {
            // The list the user had stays whole, its selection too.
            QVERIFY(window.playListEntries() == std::vector<kinetrope::PlayListEntry>{before});
        }
        // Row 0 is selected either way: after a load it is the first new entry, the one played;
        // after a failure it is the selection kept from before.
        QCOMPARE(window.selectedIndex(), 0);
        // A successful load hides the list window and minimises the main window; a failure leaves
        // both as they were.
        QCOMPARE(window.isVisible(), !loaded);
        // Without a notification area the main window is minimised, never
        // hidden: nothing would bring it back.
        QVERIFY(player.mainWindow.isVisible());
        QCOMPARE(player.mainWindow.isMinimized(), loaded);
        // A load plays its first entry once; a failure plays nothing.
        QCOMPARE(player.played, loaded ? QStringList{expected[0]} : QStringList());
        // An empty expectation means no report at all; one ending in "." must match whole;
        // otherwise it is only a prefix of the single report.
        if (reported.isEmpty()) {
            QCOMPARE(player.reports, QStringList());
        } else if (reported.endsWith(QLatin1Char('.'))) {
            QCOMPARE(player.reports, QStringList{reported});
        } else {
            QCOMPARE(player.reports.size(), 1);
            QVERIFY2(player.reports[0].startsWith(reported), qPrintable(player.reports[0]));
        }
    }

    void openingThroughTheDialog_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    // The open button shows the real file dialog; on cancel, the earlier list, window and main
    // window stay untouched and nothing plays.
    void openingThroughTheDialog()
    {
        QFETCH(bool, choose);
        const QString list = path("ouvrir.m3u");
        writeFile(list, "/musique/nouvelle.mp3\r\n");
        StandInPlayer player;
        FrmPlayList &window = player.window;
        window.setEntries({"/avant/film.avi"});
        player.showBoth();

        // On cancel, the open dialog is rejected the same way the user closing it would.
        ModalAnswers answers(
            {choose ? chooseFile(list) : ModalAnswers::Answer([](QDialog *d) { d->reject(); })});
        button(window, "ImgOuvrir")->click();
        QCOMPARE(answers.seen, QStringList{"Charger une liste MP3"});
        QCOMPARE(window.entries(), QStringList{choose ? QStringLiteral("/musique/nouvelle.mp3")
                                                      : QStringLiteral("/avant/film.avi")});
        QCOMPARE(player.plays, choose ? 1 : 0);
        QCOMPARE(window.isVisible(), !choose);
        QVERIFY(player.mainWindow.isVisible());
        QCOMPARE(player.mainWindow.isMinimized(), choose);
    }

    // Each filter must list a list kind in both letter cases, and never the .txt or .mp3 file. The
    // folder is set from inside the dialog, so the user's folders don't matter.
    void openDialogOffersEachKindOfList()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QStringList files = {"a.m3u", "B.M3U", "c.m3u8", "D.M3U8", "e.pls", "F.Pls", "g.txt", "h.mp3"};
        for (const QString &file : files)
            writeFile(folder.filePath(file), "/musique/\xC3\xA9t\xC3\xA9.mp3\r\n");
        StandInPlayer player;
        FrmPlayList &window = player.window;
        player.showBoth();

        // What each filter of the dialog lists, in its order; then an M3U8
        // list is chosen with its filter.
        QList<QStringList> listed;
        ModalAnswers answers({[&](QDialog *dialog) {
            auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
            // "listView" is the child name of the file list in Qt's widget-based file dialog.
            auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
            if (!fileDialog || !view) return dialog->reject();
            fileDialog->setDirectory(folder.path());
            const auto listing = [view] {
                QStringList names;
                const QAbstractItemModel *model = view->model();
                // A file dialog can show files a filter excludes greyed out instead of hiding
                // them, so only enabled rows count as listed.
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                    const QModelIndex index = model->index(row, 0, view->rootIndex());
                    if (model->flags(index) & Qt::ItemIsEnabled) names << index.data().toString();
                }
                // Sorted without regard to case, so the comparison doesn't depend on the view's
                // own sort order.
                names.sort(Qt::CaseInsensitive);
                return names;
            };
            const QStringList filters = fileDialog->nameFilters();
            for (const QString &filter : filters) {
                fileDialog->selectNameFilter(filter);
                // The dialog lists anew once back in its event loop; a
                // listing that never changes fails below.
                (void)QTest::qWaitFor([&] {
                    const QStringList names = listing();
                    return names.size() == 2 && (listed.isEmpty() || names != listed.constLast());
                });
                listed << listing();
            }
            // The second filter is selected again before choosing, since typeFileName types the
            // name under whichever filter is active.
            fileDialog->selectNameFilter(filters.value(1));
            (void)QTest::qWaitFor([&] { return listing() == listed.value(1); });
            typeFileName(dialog, folder.filePath("D.M3U8"));
        }});
        button(window, "ImgOuvrir")->click();
        // The filter string is in description|pattern pairs, one pair per list kind.
        QCOMPARE(window.commonDialog().Filter(),
                 QStringLiteral(
                     "Liste de piste MP3(*.M3U)|*.M3U|Liste M3U8 (*.M3U8)|*.M3U8|Liste PLS (*.PLS)|*.PLS"));
        QCOMPARE(listed, (QList<QStringList>{{"a.m3u", "B.M3U"}, {"c.m3u8", "D.M3U8"}, {"e.pls", "F.Pls"}}));
        // The one entry read from D.M3U8 is played once.
        QCOMPARE(window.entries(), QStringList{"/musique/été.mp3"});
        QCOMPARE(player.plays, 1);
    }

    void savingThroughTheDialog_data()
    {
        QTest::addColumn<QString>("typed");       // empty: the dialog is cancelled
        QTest::addColumn<QString>("existing");    // "file", "folder" or "" for liste.m3u before saving
        QTest::addColumn<bool>("replace");        // the answer when asked about replacing
        QTest::addColumn<QStringList>("dialogs"); // the titles of the dialogs shown
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("reported");
        const QString title = QStringLiteral("Enregistrer la liste sous");
        QTest::newRow("with extension") << "liste.m3u"
                                        << "" << false << QStringList{title} << true << "";
        QTest::newRow("without extension") << "liste"
                                           << "" << false << QStringList{title} << true << "";
        QTest::newRow("cancelled") << ""
                                   << "" << false << QStringList{title} << false << "";
        QTest::newRow("without extension, replacing")
            << "liste"
            << "file" << true << QStringList{title, title} << true << "";
        QTest::newRow("without extension, keeping")
            << "liste"
            << "file" << false << QStringList{title, title} << false << "";
        QTest::newRow("a folder has the name") << "liste"
                                               << "folder" << false << QStringList{title} << false
                                               << "Impossible d'enregistrer la liste « liste.m3u »";
    }
    // The save button opens the real dialog; a typed name without an extension gets .m3u, and an
    // existing file of that name triggers a second dialog asking whether to replace it.
    void savingThroughTheDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        QFETCH(QStringList, dialogs);
        QFETCH(bool, written);
        QFETCH(QString, reported);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString target = folder.filePath("liste.m3u");
        const QByteArray oldBytes = "/ancienne/piste.mp3\r\n";
        if (existing == "file") writeFile(target, oldBytes);
        if (existing == "folder") QVERIFY(QDir(folder.path()).mkdir("liste.m3u"));

        StandInPlayer player;
        FrmPlayList &window = player.window;
        const QStringList entries = {"/musique/été.mp3", "/musique/b.ogg", "https://radio.example/flux"};
        window.setEntries(entries);
        window.show();

        QList<ModalAnswers::Answer> steps;
        // The first answer serves the save dialog and the second the replace question; when no
        // question comes, the second answer is simply never used.
        steps << (typed.isEmpty() ? ModalAnswers::Answer([](QDialog *d) { d->reject(); })
                                  : chooseFile(folder.filePath(typed)));
        steps << pressButton(replace ? QMessageBox::Yes : QMessageBox::No);
        ModalAnswers answers(steps);
        button(window, "Image1")->click();
        QCOMPARE(answers.seen, dialogs);

        // Without titles, the list is written as it always was: one line
        // per entry, no header, Windows-1252.
        const QByteArray expected =
            "/musique/\xE9t\xE9.mp3\r\n/musique/b.ogg\r\nhttps://radio.example/flux\r\n";
        // If written, the bytes must match; a kept file must be untouched; with nothing before and
        // nothing written, the folder must stay empty.
        if (written)
            QCOMPARE(readFile(target), expected);
        else if (existing == "file")
            QCOMPARE(readFile(target), oldBytes);
        else if (existing.isEmpty())
            QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        // The extension is added before saving, so no file named without it is ever made.
        QVERIFY(!QFileInfo::exists(folder.filePath("liste")));
        if (reported.isEmpty()) {
            QCOMPARE(player.reports, QStringList());
        } else {
            QCOMPARE(player.reports.size(), 1);
            QVERIFY2(player.reports[0].startsWith(reported), qPrintable(player.reports[0]));
        }
        // Saving, written or not, never changes the entries in the window.
        QCOMPARE(window.entries(), entries);
    }

    // The M3U and M3U8 rows hold the same list in their two encodings. A comma inside a title
    // stays part of it, an untitled entry gets no EXTINF line, and a title without a length is
    // written with -1.
    void savingWritesTheTitles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // A title with a comma, one without a length, an entry without a title.
        QTest::newRow("M3U") << "titres.m3u"
                             << QByteArray("#EXTM3U\r\n#EXTINF:245,\xC9t\xE9 indien, version longue\r\n"
                                           "/musique/\xE9t\xE9.mp3\r\n/musique/b.ogg\r\n"
                                           "#EXTINF:-1,Radio Nuit\r\nhttps://radio.example/flux\r\n");
        QTest::newRow("M3U8") << "titres.m3u8"
                              << QByteArray(
                                     "#EXTM3U\r\n#EXTINF:245,\xC3\x89t\xC3\xA9 indien, version longue\r\n"
                                     "/musique/\xC3\xA9t\xC3\xA9.mp3\r\n/musique/b.ogg\r\n"
                                     "#EXTINF:-1,Radio Nuit\r\nhttps://radio.example/flux\r\n");
    }
    // The list is saved through the dialog, then read back with LireListe to check the round trip.
    void savingWritesTheTitles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString target = folder.filePath(name);
        const std::vector<kinetrope::PlayListEntry> entries = {
            {"/musique/été.mp3", "Été indien, version longue", "245"},
            {"/musique/b.ogg", "", ""},
            {"https://radio.example/flux", "Radio Nuit", ""},
        };
        StandInPlayer player;
        FrmPlayList &window = player.window;
        window.setEntries(entries);
        window.show();
        ModalAnswers answers({chooseFile(target)});
        button(window, "Image1")->click();
        QCOMPARE(answers.seen, QStringList{"Enregistrer la liste sous"});
        QCOMPARE(player.reports, QStringList());
        QCOMPARE(readFile(target), bytes);

        // Read again, the list comes back as it was saved.
        window.setEntries(QStringList());
        QVERIFY(window.LireListe(target));
        // The length left empty is written as -1, so it reads back as "-1", and only that field
        // differs from what was saved.
        std::vector<kinetrope::PlayListEntry> again = entries;
        again[2].length = "-1";
        QVERIFY(window.playListEntries() == again);
    }

    void titlesComeBackAtTheNextStart_data()
    {
        QTest::addColumn<bool>("storedBeforeTitles");
        QTest::newRow("saved with titles") << false;
        QTest::newRow("stored before titles were kept") << true;
    }
    // The list is stored either by a real first run that the user quits, or as settings written by
    // hand in a form holding only locations; both must come back when a second Player starts.
    void titlesComeBackAtTheNextStart()
    {
        QFETCH(bool, storedBeforeTitles);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString settingsFile = folder.filePath("Kinetrope.conf");
        const Player::Folders folders{folder.filePath("app"), folder.filePath("config"), {}};
        std::vector<kinetrope::PlayListEntry> entries = {
            {"/musique/aube.mp3", "Artiste - Aube", "245"},
            {"/musique/b.ogg", "", ""},
            {"https://radio.example/flux", "Radio Nuit, en direct", "-1"},
        };
        if (storedBeforeTitles) {
            // The hand-written settings give the list as one comma-separated value, which
            // QSettings reads back as a list of strings; with no titles stored, the expected
            // entries get empty titles and lengths.
            writeFile(settingsFile, "[reprise]\nactive=true\nliste=/musique/aube.mp3, /musique/b.ogg, "
                                    "https://radio.example/flux\nentree=0\nposition=0\n");
            for (kinetrope::PlayListEntry &entry : entries)
                entry.title = entry.length = "";
        } else {
            // This settings object lives only inside this block, so its destructor writes the file
            // out before the second run reads it.
            QSettings settings(settingsFile, QSettings::IniFormat);
            Player run(folders, settings);
            run.setEndProgram([] {});
            run.start(QString(), folder.path());
            run.setResumeAtStart(true);
            run.playList().setEntries(entries);
            // Closing the main window is the quit that stores the list and its titles in the
            // settings file.
            run.mainWindow().close(); // the user quits
        }
        // A fresh settings object on the same file, read by the second run.
        QSettings settings(settingsFile, QSettings::IniFormat);
        Player next(folders, settings);
        next.setEndProgram([] {});
        next.start(QString(), folder.path());
        FrmPlayList &list = next.playList();
        QVERIFY(list.playListEntries() == entries);
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown << list.LstPlay()->item(i)->text() + " | " + list.LstPlay()->item(i)->toolTip();
        QCOMPARE(shown, storedBeforeTitles
                            ? QStringList({"/musique/aube.mp3 | ", "/musique/b.ogg | ",
                                           "https://radio.example/flux | "})
                            : QStringList({"Artiste - Aube | /musique/aube.mp3", "/musique/b.ogg | ",
                                           "Radio Nuit, en direct | https://radio.example/flux"}));
        // The first entry is selected and is the player's current file, which is why the engine
        // was given its null config in initTestCase.
        QCOMPARE(list.selectedIndex(), 0);
        QCOMPARE(next.currentFile(), QStringLiteral("/musique/aube.mp3"));
        // Resuming at start is turned back off before this run ends.
        next.setResumeAtStart(false);
    }

    // 32766 entries is what the list holds. Deleting the last one, row 32765, selects the new last
    // row, 32764.
    void longListsStayUsable()
    {
        StandInPlayer player;
        FrmPlayList &window = player.window;
        QStringList paths;
        for (int i = 0; i < 32766; ++i)
            paths << QStringLiteral("/musique/album/piste-%1.mp3").arg(i);
        window.setEntries(paths);
        QCOMPARE(window.count(), 32766);
        QCOMPARE(window.selectedIndex(), -1);
        window.select(32765);
        window.DeleteSelected();
        QCOMPARE(window.count(), 32765);
        QCOMPARE(window.selectedIndex(), 32764);
        QCOMPARE(window.selectedText(), paths[32764]);

        // A file longer than a list takes: the first entries, and a word.
        QByteArray bytes;
        // 32767 lines, one more than the list holds: only rows 0 to 32765 are kept, so the last
        // entry is /musique/32765.mp3, and a single report names the file.
        for (int i = 0; i < 32767; ++i)
            bytes += "/musique/" + QByteArray::number(i) + ".mp3\r\n";
        const QString list = path("longue.m3u");
        writeFile(list, bytes);
        QVERIFY(window.LireListe(list));
        QCOMPARE(window.count(), 32766);
        QCOMPARE(window.entries().constLast(), QStringLiteral("/musique/32765.mp3"));
        QCOMPARE(player.reports.size(), 1);
        QVERIFY2(player.reports[0].contains("longue.m3u") && player.reports[0].contains("premières entrées"),
                 qPrintable(player.reports[0]));
    }

    // Selecting an index outside the list, below zero or at or past the count, clears the
    // selection in the widget too; setEntries clears it as well.
    void selectingAndAppending()
    {
        FrmPlayList window;
        QCOMPARE(window.appendEntry("/m/a.mp3"), 0);
        QCOMPARE(window.appendEntry("/m/b.mp3"), 1);
        window.select(1);
        QCOMPARE(window.selectedText(), QStringLiteral("/m/b.mp3"));
        for (int outside : {-1, 2, 99}) {
            window.select(1);
            window.select(outside);
            QCOMPARE(window.selectedIndex(), -1);
            QCOMPARE(window.LstPlay()->currentRow(), -1);
            QVERIFY(window.LstPlay()->selectedItems().isEmpty());
            QCOMPARE(window.selectedText(), QString());
        }
        window.select(0);
        window.setEntries({"/m/c.mp3"});
        QCOMPARE(window.selectedIndex(), -1);
    }

    // The first press and release only select row 2; the play comes from the double click alone,
    // once.
    void doubleClickPlaysTheEntry()
    {
        StandInPlayer player;
        FrmPlayList &window = player.window;
        window.setEntries({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
        window.select(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget *list = window.LstPlay();
        const QPoint where = list->visualItemRect(list->item(2)).center();
        // As the system delivers it: press, release, double click, release.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(player.plays, 0);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(window.selectedIndex(), 2);
        QCOMPARE(player.played, QStringList{"/m/c.mp3"});
    }

    // Docking puts the main window's bottom edge on the list window's top: at (40, 300), with
    // height 103, the main window goes to (40, 197).
    void mainWindowDocksAbove()
    {
        StandInPlayer player;
        FrmPlayList &window = player.window;
        player.mainWindow.move(100, 100);
        player.showBoth();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(40, 300);
        window.DockMainWindow();
        QCOMPARE(player.mainWindow.pos(), QPoint(40, 300 - 103));

        // Dragged by its title: the window follows the mouse, the main window
        // follows the window.
        auto *title = window.findChild<QLabel *>(QStringLiteral("imgPlayList"));
        QVERIFY(title);
        // Mouse events are sent straight to the title label with both a local and a global
        // position, since the drag follows the global position.
        const auto send = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
            QApplication::sendEvent(title, &event);
        };
        const QPoint grip(50, 10);
        const QPoint start = window.pos() + grip;
        send(QEvent::MouseButtonPress, grip, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, grip, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
        // The offset is taken from the press point, not from the last move: +(30, 20) moves (40,
        // 300) to (70, 320), and -(10, -5) from the same start then gives (30, 305).
        QCOMPARE(window.pos(), QPoint(70, 320));
        QCOMPARE(player.mainWindow.pos(), QPoint(70, 320 - 103));
        send(QEvent::MouseMove, grip, start + QPoint(-10, 5), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(window.pos(), QPoint(30, 305));
        QCOMPARE(player.mainWindow.pos(), QPoint(30, 305 - 103));
        send(QEvent::MouseButtonRelease, grip, start + QPoint(-10, 5), Qt::LeftButton, Qt::NoButton);

        // Moving the mouse without the button moves nothing.
        send(QEvent::MouseMove, grip, start + QPoint(200, 200), Qt::NoButton, Qt::NoButton);
        QCOMPARE(window.pos(), QPoint(30, 305));

        // A click on the title brings the main window back.
        player.mainWindow.move(500, 20);
        // The main window, moved away to (500, 20), is docked again by a click on the title: (30,
        // 305 - 103).
        QTest::mouseClick(title, Qt::LeftButton, {}, grip);
        QCOMPARE(window.pos(), QPoint(30, 305));
        QCOMPARE(player.mainWindow.pos(), QPoint(30, 305 - 103));
    }

    void droppedFilesGoToTheOwner_data()
    {
        QTest::addColumn<bool>("onList");
        QTest::newRow("on the window") << false;
        QTest::newRow("on the list") << true;
    }
    // The drop is checked both on the window and on the list's viewport, which is where a drop
    // over the list arrives.
    void droppedFilesGoToTheOwner()
    {
        QFETCH(bool, onList);
        FrmPlayList window;
        QList<QUrl> dropped;
        int drops = 0;
        window.setDropHandler([&](const QList<QUrl> &urls) {
            dropped = urls;
            ++drops;
        });
        window.setEntries({"/m/a.mp3"});
        // The cast gives both branches of the conditional the same type, QWidget pointer.
        QWidget *target = onList ? window.LstPlay()->viewport() : static_cast<QWidget *>(&window);
        const QPoint where(20, 20);

        const QUrl file = QUrl::fromLocalFile("/musique/a.mp3");
        const QUrl folder = QUrl::fromLocalFile("/musique/album");
        QMimeData files;
        files.setUrls({file, QUrl("https://radio.example/flux"), folder});
        QDragEnterEvent enter(where, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(where, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drops, 1);
        // All three addresses reach the handler, in the order dropped and in one call: a file, a
        // web address and a folder.
        QCOMPARE(dropped, QList<QUrl>({file, QUrl("https://radio.example/flux"), folder}));

        // Nothing the player opens: refused.
        QMimeData web;
        // Neither scheme is one the player opens, so the drag is refused at entry.
        web.setUrls({QUrl("ftp://serveur.example/a.mp3"), QUrl("av://lavfi:sine")});
        QDragEnterEvent refused(where, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &refused);
        QVERIFY(!refused.isAccepted());
        QDropEvent webDrop(where, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &webDrop);
        // The refused drop never reaches the handler, and the list keeps its one entry, since the
        // handler, not the window, decides what gets added.
        QCOMPARE(drops, 1);
        QCOMPARE(window.entries(), QStringList{"/m/a.mp3"});
    }
};

// QTEST_MAIN makes the QApplication the widgets need and runs each slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(PlayListWindowTests)
#include "test_frmplaylist.moc"
