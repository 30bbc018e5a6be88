// The play list window offscreen: its controls, deleting and moving entries,
// reading and saving lists (through the real dialogs), playing, docking the
// main window, dropped files.
#include "playlist/playlistfile.h"
#include "ui/frmplaylist.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace {

// Answers the modal dialogs in the order they come up; dialogs beyond the
// answers are cancelled, and one an answer left open is cancelled after a
// while, so that a fault fails the test instead of hanging it.
class ModalAnswers : public QObject {
  public:
    using Answer = std::function<void(QDialog *)>;

    explicit ModalAnswers(QList<Answer> answers) : m_answers(std::move(answers)) { poll(); }

    // Window titles of the dialogs that came up, in order.
    QStringList seen;

  private:
    void poll()
    {
        QTimer::singleShot(10, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            poll();
            if (!dialog || dialog == m_front) return;
            m_front = dialog;
            seen << dialog->windowTitle();
            if (m_answers.isEmpty()) return dialog->reject();
            const QPointer<QDialog> guard(dialog);
            QTimer::singleShot(8000, this, [guard] {
                if (guard && guard->isVisible()) guard->reject();
            });
            m_answers.takeFirst()(dialog);
        });
    }

    QList<Answer> m_answers;
    QPointer<QDialog> m_front;
};

void typeFileName(QDialog *dialog, const QString &path)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (!edit || !buttons) {
        qWarning("not a file dialog: %s", dialog->metaObject()->className());
        return dialog->reject();
    }
    edit->setText(path);
    for (QAbstractButton *button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) return button->click();
}

ModalAnswers::Answer chooseFile(const QString &path)
{
    return [path](QDialog *dialog) { typeFileName(dialog, path); };
}

ModalAnswers::Answer pressButton(QMessageBox::StandardButton which)
{
    return [which](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box && box->button(which)) return box->button(which)->click();
        dialog->reject();
    };
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList numbered(int n)
{
    QStringList paths;
    for (int i = 1; i <= n; ++i)
        paths << QStringLiteral("/musique/%1.mp3").arg(i);
    return paths;
}

QToolButton *button(FrmPlayList &window, const char *name)
{
    auto *found = window.findChild<QToolButton *>(QLatin1String(name));
    if (!found) qFatal("no button %s", name);
    return found;
}

// A window with its main window, counting the plays and keeping the reports.
struct Player {
    Player()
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
    bool upDownEnabled()
    {
        return button(window, "ImgUP")->isEnabled() && button(window, "ImgDW")->isEnabled();
    }
    // Empties the list by deletion, which turns up and down off.
    void emptyByDeletion()
    {
        window.setEntries({QStringLiteral("/musique/seule.mp3")});
        window.select(0);
        window.DeleteSelected();
    }

    QWidget mainWindow;
    FrmPlayList window;
    int plays = 0;
    QStringList played;
    QStringList reports;
};

} // namespace

class PlayListWindowTests : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

  private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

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
        Player player;
        FrmPlayList &window = player.window;
        if (emptiedBefore) {
            player.emptyByDeletion();
            QVERIFY(!player.upDownEnabled());
        }
        window.setEntries(numbered(size));
        window.select(selected);
        QCOMPARE(window.selectedIndex(), selected);
        QCOMPARE(player.upDownEnabled(), size > 0); // any change of the list sets them

        button(window, "ImgDEL")->click();
        QCOMPARE(window.entries(), remaining);
        QCOMPARE(window.selectedIndex(), selectedAfter);
        QCOMPARE(window.LstPlay()->selectedItems().size(), selectedAfter >= 0 ? 1 : 0);
        QCOMPARE(window.selectedText(), selectedAfter >= 0 ? remaining[selectedAfter] : QString());
        QCOMPARE(player.upDownEnabled(), upDown);
        QVERIFY(button(window, "ImgDEL")->isEnabled());
    }

    void upDownComeBackWithAListLoadedAfterDeletions()
    {
        Player player;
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
        QTest::mouseClick(button(window, "ImgDW"), Qt::LeftButton);
        QCOMPARE(window.entries(), QStringList({"/musique/a.mp3", "/musique/c.mp3", "/musique/b.mp3"}));
        QCOMPARE(window.selectedIndex(), 2);
    }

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
        FrmPlayList window;
        window.setEntries({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
        window.select(selected);
        button(window, direction < 0 ? "ImgUP" : "ImgDW")->click();
        QCOMPARE(window.entries(), after);
        QCOMPARE(window.selectedIndex(), selectedAfter);
        QCOMPARE(window.LstPlay()->selectedItems().size(), selectedAfter >= 0 ? 1 : 0);
    }

    void readingAList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected"); // "%1": the list's folder
        QTest::addColumn<QString>("reported");     // empty: nothing reported
        const QStringList before = {"/avant/film.avi"};
        QTest::newRow("M3U, relative entry and comments")
            << "Ma liste.m3u" << true
            << QByteArray("#EXTM3U\r\n#EXTINF:215,Artiste - Titre\r\nchanson.mp3\r\n"
                          "/musique/\xC3\xA9t\xC3\xA9.mp3\r\n")
            << QStringList{"%1/chanson.mp3", "/musique/été.mp3"} << QString();
        QTest::newRow("PLS") << "radio.PLS" << true
                             << QByteArray("[playlist]\r\nFile1=/musique/a.mp3\r\nTitle1=A\r\nLength1=12\r\n"
                                           "File2=sous/b.ogg\r\nNumberOfEntries=2\r\nVersion=2\r\n")
                             << QStringList{"/musique/a.mp3", "%1/sous/b.ogg"} << QString();
        QTest::newRow("missing file") << "absente.m3u" << false << QByteArray() << before
                                      << "Impossible d'ouvrir la liste « absente.m3u »";
        QTest::newRow("empty list") << "vide.m3u" << true << QByteArray() << QStringList() << QString();
        QTest::newRow("not a list") << "notes.txt" << true << QByteArray("/musique/a.mp3\r\n")
                                    << QStringList() << QString();
    }
    void readingAList()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QFETCH(QString, reported);
        const QString list = path(name);
        QFile::remove(list);
        if (exists) writeFile(list, bytes);
        for (QString &entry : expected)
            if (entry.contains(QLatin1String("%1"))) entry = entry.arg(m_dir.path());

        Player player;
        FrmPlayList &window = player.window;
        window.setEntries({"/avant/film.avi"});
        window.select(0);
        player.showBoth();

        const bool loaded = !expected.isEmpty() && exists;
        QCOMPARE(window.LireListe(list), loaded);
        QCOMPARE(window.entries(), expected);
        QCOMPARE(window.selectedIndex(), exists ? (loaded ? 0 : -1) : 0);
        QCOMPARE(window.isVisible(), !loaded);
        // Without a notification area the main window is minimised, never
        // hidden: nothing would bring it back.
        QVERIFY(player.mainWindow.isVisible());
        QCOMPARE(player.mainWindow.isMinimized(), loaded);
        QCOMPARE(player.played, loaded ? QStringList{expected[0]} : QStringList());
        if (reported.isEmpty()) {
            QCOMPARE(player.reports, QStringList());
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
    void openingThroughTheDialog()
    {
        QFETCH(bool, choose);
        const QString list = path("ouvrir.m3u");
        writeFile(list, "/musique/nouvelle.mp3\r\n");
        Player player;
        FrmPlayList &window = player.window;
        window.setEntries({"/avant/film.avi"});
        player.showBoth();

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

        Player player;
        FrmPlayList &window = player.window;
        const QStringList entries = {"/musique/été.mp3", "/musique/b.ogg", "https://radio.example/flux"};
        window.setEntries(entries);
        window.show();

        QList<ModalAnswers::Answer> steps;
        steps << (typed.isEmpty() ? ModalAnswers::Answer([](QDialog *d) { d->reject(); })
                                  : chooseFile(folder.filePath(typed)));
        steps << pressButton(replace ? QMessageBox::Yes : QMessageBox::No);
        ModalAnswers answers(steps);
        button(window, "Image1")->click();
        QCOMPARE(answers.seen, dialogs);

        std::vector<kinetrope::PlayListEntry> lines;
        for (const QString &entry : entries)
            lines.push_back({entry.toStdString(), {}, {}});
        const std::string expected = kinetrope::m3uBytes(lines, target.toStdString());
        QVERIFY(expected.find("\xE9t\xE9") != std::string::npos); // Windows-1252
        if (written)
            QCOMPARE(readFile(target), QByteArray::fromStdString(expected));
        else if (existing == "file")
            QCOMPARE(readFile(target), oldBytes);
        else if (existing.isEmpty())
            QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QVERIFY(!QFileInfo::exists(folder.filePath("liste")));
        if (reported.isEmpty()) {
            QCOMPARE(player.reports, QStringList());
        } else {
            QCOMPARE(player.reports.size(), 1);
            QVERIFY2(player.reports[0].startsWith(reported), qPrintable(player.reports[0]));
        }
        QCOMPARE(window.entries(), entries);
    }

    void longListsStayUsable()
    {
        Player player;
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

    void doubleClickPlaysTheEntry()
    {
        Player player;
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

    void mainWindowDocksAbove()
    {
        Player player;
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
        const auto send = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
            QApplication::sendEvent(title, &event);
        };
        const QPoint grip(50, 10);
        const QPoint start = window.pos() + grip;
        send(QEvent::MouseButtonPress, grip, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, grip, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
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
        QCOMPARE(dropped, QList<QUrl>({file, QUrl("https://radio.example/flux"), folder}));

        // Nothing the player opens: refused.
        QMimeData web;
        web.setUrls({QUrl("ftp://serveur.example/a.mp3"), QUrl("av://lavfi:sine")});
        QDragEnterEvent refused(where, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &refused);
        QVERIFY(!refused.isAccepted());
        QDropEvent webDrop(where, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &webDrop);
        QCOMPARE(drops, 1);
        QCOMPARE(window.entries(), QStringList{"/m/a.mp3"});
    }
};

QTEST_MAIN(PlayListWindowTests)
#include "test_frmplaylist.moc"
