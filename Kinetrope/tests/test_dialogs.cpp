// The open, save and colour dialogs answered as a user would, and the help
// viewer, offscreen.
#include "platform/commondialog.h"
#include "platform/helpviewer.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <deque>
#include <functional>

namespace {

// Three filters. CommonDialog counts filter indexes from 1 and the dialog's combo box from 0, so
// index 1 shows combo row 0.
const QString kPlayerFilter = QStringLiteral(
    "Video (MPEG-AVI-MOV)|*.mpg;*.mpeg;*.avi;*.mov|Audio (MP3-WAV)|*.mp3;*.wav|Tous (*.*)|*.*");

// Answers the dialogs as they come to the front, in order; a dialog that
// comes back to the front (after a question it asked) takes the next answer.
// Dialogs beyond the answers are rejected, and a dialog an answer left open
// is rejected after a while, so that a fault fails the test instead of
// hanging it.
class DialogAnswers : public QObject {
  public:
    using Answer = std::function<void(QDialog *)>;

    // Polling starts at construction, so the object is made just before the call that opens the
    // dialog and must outlive that call; its timers stop when it is destroyed.
    explicit DialogAnswers(std::initializer_list<Answer> answers) : m_answers(answers) { poll(); }
    // Added answers come after those given to the constructor, in the order added.
    void add(Answer answer) { m_answers.push_back(std::move(answer)); }

    // Class names of the dialogs that came up, in order.
    QStringList seen;

  private:
    // Every 10 ms it looks at the active modal widget. A widget that is not a dialog, or the one
    // already answered, only schedules the next look.
    void poll()
    {
        QTimer::singleShot(10, this, [this] {
            QWidget *front = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<QDialog *>(front);
            if (!dialog || front == m_front) return poll();
            m_front = front;
            seen << QString::fromLatin1(dialog->metaObject()->className());
            poll(); // first: the answer may wait inside a question of the dialog
            // With no answer left the dialog is rejected, so an unexpected dialog closes and still
            // shows in `seen`.
            if (m_answers.empty()) return dialog->reject();
            const Answer answer = std::move(m_answers.front());
            m_answers.pop_front();
            // The guard turns null when the dialog is deleted, so the 8-second rejection does
            // nothing to a dialog that is gone.
            const QPointer<QDialog> guard(dialog);
            QTimer::singleShot(8000, this, [guard] {
                if (guard && guard->isVisible()) guard->reject();
            });
            // The answer runs inside this timer callback and may block there, in QTest::qWaitFor
            // or in a modal question that a click opens; the poll scheduled above keeps answering
            // meanwhile.
            answer(dialog);
        });
    }

    std::deque<Answer> m_answers;
    // The dialog last answered. A question over the file dialog differs from it and is answered.
    // When the question closes, the file dialog is in front again and differs from the question,
    // so it takes the next answer. A QPointer, so a deleted dialog cannot match a new one at the
    // same address.
    QPointer<QWidget> m_front;
};

// Searches every descendant by object name. A missing control is warned about and returned as
// null, and callers then skip their step or return a marker value.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found) qWarning("no control %s", name);
    return found;
}

// Clicks the first button of that role found in any of the dialog's button boxes, and stops there.
void clickButtonOfRole(QDialog *dialog, QDialogButtonBox::ButtonRole role)
{
    const auto boxes = dialog->findChildren<QDialogButtonBox *>();
    for (QDialogButtonBox *box : boxes)
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == role) return button->click();
    qWarning("no button of role %d", int(role));
}

// Names the file dialog lists (folders and the files its filter lets through).
QStringList listing(QFileDialog *dialog)
{
    // Rows that are not enabled are left out, so a greyed name the filter does not pass is not
    // counted; sorting makes the model's order irrelevant.
    QStringList names;
    auto *view = child<QListView>(dialog, "listView");
    if (!view || !view->model()) return names;
    // The view's root index is the folder being shown.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex index = view->model()->index(row, 0, root);
        if (index.flags() & Qt::ItemIsEnabled) names << index.data().toString();
    }
    names.sort();
    return names;
}

// The listing once it fits, or as it stands after a while: the dialog fills
// it from another thread.
QStringList listingOnce(QFileDialog *dialog, const std::function<bool(const QStringList &)> &fits)
{
    // qWaitFor processes events and retries for up to 3 s. On timeout the listing as it stands is
    // returned, so the comparison that follows fails with what was seen.
    if (!QTest::qWaitFor([&] { return fits(listing(dialog)); }, 3000)) qWarning("listing still incomplete");
    return listing(dialog);
}

QStringList listingOnceIs(QFileDialog *dialog, const QStringList &expected)
{
    return listingOnce(dialog, [&](const QStringList &names) { return names == expected; });
}

// One key press on the combo box moves the filter one row, as a user would: Down to the next row,
// Up to the previous one.
void chooseFilterWithKey(QFileDialog *dialog, Qt::Key key)
{
    if (auto *combo = child<QComboBox>(dialog, "fileTypeCombo")) QTest::keyClick(combo, key);
}

// -2 when the combo box is missing, apart from any index the combo reports and from the -1 the
// tests start with.
int shownFilterIndex(QFileDialog *dialog)
{
    auto *combo = child<QComboBox>(dialog, "fileTypeCombo");
    return combo ? combo->currentIndex() : -2;
}

// A marker text stands in for a missing field, so the comparison fails instead of reading the
// field as empty.
QString fileNameField(QFileDialog *dialog)
{
    auto *edit = child<QLineEdit>(dialog, "fileNameEdit");
    return edit ? edit->text() : QStringLiteral("(no field)");
}

// The text may be one name or several names in quotes, as in openTakesSeveralFilesWhenAllowed.
void acceptFileName(QFileDialog *dialog, const QString &name)
{
    if (auto *edit = child<QLineEdit>(dialog, "fileNameEdit")) edit->setText(name);
    clickButtonOfRole(dialog, QDialogButtonBox::AcceptRole);
}

// Empty by default, and an existing file is emptied and rewritten. A file that cannot be written
// stops the whole run.
void writeFile(const QString &path, const QByteArray &bytes = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// Only visible viewers count, because a closed viewer can stay a child until it is deleted later
// (see helpKeepsOneViewerPerFile).
QList<HelpViewer *> shownViewers(QWidget *owner)
{
    QList<HelpViewer *> shown;
    const auto viewers = owner->findChildren<HelpViewer *>();
    for (HelpViewer *viewer : viewers)
        if (viewer->isVisible()) shown << viewer;
    return shown;
}

// Clicks the link whose text is `text`, as the user would with the mouse.
void clickLink(QTextBrowser *browser, const QString &text)
{
    // Takes the first occurrence of the text in the document.
    QTextCursor found = browser->document()->find(text);
    if (found.isNull()) {
        qWarning("no link %s", qPrintable(text));
        return;
    }
    // Moves one character into the found text and drops the selection, so the cursor rectangle
    // lies over the link and not at its left edge. ensureCursorVisible then scrolls it into the
    // viewport before the click.
    found.setPosition(found.selectionStart() + 1);
    browser->setTextCursor(found);
    browser->ensureCursorVisible();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(found).center());
}

// The form that browser->source() gives for a local file, for the help tests' comparisons.
QString localUrl(const QString &path)
{
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

// One temporary folder of files with known names serves every test. QTEST_MAIN runs the private
// slots in declaration order, and each _data slot feeds the test of the same name.
class DialogTests : public QObject {
    Q_OBJECT

  public slots:
    // Stands for the desktop's browser.
    void openExternally(const QUrl &url) { m_openedExternally << url; }

  private:
    // Made once for the test object and removed with it. Tests add files to it (clip.mpg,
    // autre.hlp, abimee.hlp, encodage.hlp) that later tests can find.
    QTemporaryDir m_dir;
    QList<QUrl> m_openedExternally;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The help file, a second page, and a picture.
    void writeHelpFiles()
    {
        // 150 filler paragraphs push the anchored heading below the first screen, so a jump to
        // "#raccourcis" has to scroll.
        QByteArray lines;
        for (int i = 0; i < 150; ++i)
            lines += "<p>Ligne de remplissage.</p>\n";
        // HTML under a .hlp name, with a relative link, an in-page anchor, an https link and a
        // 40x40 picture.
        writeFile(path("Kinetrope.hlp"),
                  "<html><head><meta charset=\"utf-8\"><title>Kinetrope : aide</title></head><body>\n"
                  "<h1>Sommaire</h1><p><img src=\"logo.png\" width=\"40\" height=\"40\"></p>\n"
                  "<p><a href=\"lecture.html\">Lire une vidéo</a></p>\n"
                  "<p><a href=\"#raccourcis\">Raccourcis clavier</a></p>\n"
                  "<p><a href=\"https://example.org/kinetrope\">Site du lecteur</a></p>\n" +
                      lines +
                      "<h2><a name=\"raccourcis\"></a>Touches</h2><p>Espace : pause.</p></body></html>\n");
        // The second page links back to the help file's anchor and to a page that does not exist.
        writeFile(path("lecture.html"), "<html><head><title>Lire une vidéo</title></head><body>"
                                        "<p>Choisissez Fichier, Ouvrir.</p>"
                                        "<p><a href=\"Kinetrope.hlp#raccourcis\">Voir les touches</a></p>"
                                        "<p><a href=\"absente.html\">Page absente</a></p></body></html>");
        // Solid red so that helpShowsTheFileAndFollowsLinks can count its pixels on screen: 1600
        // in all.
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::red);
        logo.save(path("logo.png"));
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Names of mixed case, one without a dot, and a folder, to show what each filter lists.
        for (const char *name : {"film.avi", "Clip.Mov", "CHANSON.MP3", "piste.wav", "notes", "liste.m3u"})
            writeFile(path(name));
        QVERIFY(QDir(m_dir.path()).mkdir("sous-dossier"));
        writeHelpFiles();
    }

    // Colour numbers hold red in the low byte, then green, then blue, so 0x123456 is red 0x56,
    // green 0x34 and blue 0x12. The byte above is dropped, so 0x80000005 is red 5, and -1, with
    // every bit set, is white, 0xFFFFFF.
    void colorNumbersConvert_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("normalised");
        QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0) << 0x0000FF;
        QTest::newRow("green") << 256 * 255 << QColor(0, 255, 0) << 256 * 255;
        QTest::newRow("blue") << 65536 * 255 << QColor(0, 0, 255) << 65536 * 255;
        QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12) << 0x123456;
        QTest::newRow("black") << 0 << QColor(0, 0, 0) << 0;
        QTest::newRow("white") << 0xFFFFFF << QColor(255, 255, 255) << 0xFFFFFF;
        QTest::newRow("high byte ignored") << int(0x80000005u) << QColor(5, 0, 0) << 5;
        QTest::newRow("negative") << -1 << QColor(255, 255, 255) << 0xFFFFFF;
    }
    void colorNumbersConvert()
    {
        QFETCH(int, number);
        QFETCH(QColor, color);
        QFETCH(int, normalised);
        QCOMPARE(colorFromNumber(number), color);
        QCOMPARE(colorNumber(color), normalised);
        // The number must not depend on the colour's spec: the HSV form gives the same number.
        QCOMPARE(colorNumber(color.toHsv()), normalised);
        // An invalid colour gives 0.
        QCOMPARE(colorNumber(QColor()), 0);
    }

    // Filter index 1 shows combo row 0. Down goes to the audio filter, and Down again goes to
    // "Tous", whose "*" lists the dotless "notes". Up brings back the audio filter, so
    // FilterIndex() reads 2 after the accept.
    void openReturnsPathAndChosenFilter()
    {
        CommonDialog dialog;
        dialog.setDialogTitle(QStringLiteral("Ouvrir une vidéo"));
        dialog.setFilter(kPlayerFilter);
        dialog.setFilterIndex(1);
        dialog.setFlags(CommonDialog::HideReadOnly);
        dialog.setInitDir(m_dir.path());
        QString title, folder;
        int shownFilter = -1;
        QList<QStringList> listings;
        DialogAnswers answers{[&](QDialog *d) {
            auto *files = qobject_cast<QFileDialog *>(d);
            if (!files) return;
            title = files->windowTitle();
            folder = files->directory().absolutePath();
            shownFilter = shownFilterIndex(files);
            // The folder is listed under every filter, and Clip.Mov passes "*.mov" whatever the
            // case.
            listings << listingOnceIs(files, {"Clip.Mov", "film.avi", "sous-dossier"});
            chooseFilterWithKey(files, Qt::Key_Down);
            listings << listingOnceIs(files, {"CHANSON.MP3", "piste.wav", "sous-dossier"});
            chooseFilterWithKey(files, Qt::Key_Down);
            listings << listingOnce(files, [](const QStringList &names) { return names.contains("notes"); });
            chooseFilterWithKey(files, Qt::Key_Up);
            acceptFileName(files, QStringLiteral("CHANSON.MP3"));
        }};

        QVERIFY(dialog.ShowOpen());
        QCOMPARE(title, QStringLiteral("Ouvrir une vidéo"));
        QCOMPARE(folder, QDir(m_dir.path()).absolutePath());
        QCOMPARE(shownFilter, 0);
        // Patterns match whatever the case; "*.*" lists names without a dot.
        QCOMPARE(listings.value(0), QStringList({"Clip.Mov", "film.avi", "sous-dossier"}));
        QCOMPARE(listings.value(1), QStringList({"CHANSON.MP3", "piste.wav", "sous-dossier"}));
        QVERIFY(listings.value(2).contains("notes"));
        QVERIFY(listings.value(2).contains("CHANSON.MP3"));
        QCOMPARE(dialog.FileName(), path("CHANSON.MP3"));
        QCOMPARE(dialog.FilterIndex(), 2);
        // Only the file dialog came up: opening an existing file asks no question.
        QCOMPARE(answers.seen, QStringList({"QFileDialog"}));
    }

    void openTakesSeveralFilesWhenAllowed()
    {
        struct Case {
            int flags;
            QString typed;
            QStringList chosen;
        };
        // Several names typed in quotes come back in the order typed, and FileName() gives the
        // first.
        const Case cases[] = {
            {CommonDialog::HideReadOnly | CommonDialog::AllowMultiSelect,
             QStringLiteral("\"film.avi\" \"Clip.Mov\""),
             {path("film.avi"), path("Clip.Mov")}},
            // Without the flag, one file as before.
            {CommonDialog::HideReadOnly, QStringLiteral("film.avi"), {path("film.avi")}},
        };
        for (const Case &c : cases) {
            CommonDialog dialog;
            dialog.setFilter(kPlayerFilter);
            dialog.setFilterIndex(1);
            dialog.setFlags(c.flags);
            dialog.setInitDir(m_dir.path());
            QFileDialog::FileMode mode = QFileDialog::AnyFile;
            DialogAnswers answers{[&](QDialog *d) {
                auto *files = qobject_cast<QFileDialog *>(d);
                if (!files) return;
                mode = files->fileMode();
                acceptFileName(files, c.typed);
            }};
            QVERIFY(dialog.ShowOpen());
            // The file mode shows whether the dialog was opened for one existing file or for
            // several.
            QCOMPARE(mode, c.chosen.size() > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            QCOMPARE(dialog.FileNames().join(QLatin1Char('|')), c.chosen.join(QLatin1Char('|')));
            QCOMPARE(dialog.FileName(), c.chosen.first());
        }
    }

    // filterIndex is CommonDialog's 1-based index and shownFilter the combo's 0-based row: 3 shows
    // row 2, while 0 and 9, both out of range, show row 0.
    void cancelLeavesFileNameAndFilterIndex_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<int>("shownFilter");
        QTest::newRow("open, third filter") << false << 3 << 2;
        QTest::newRow("save, third filter") << true << 3 << 2;
        QTest::newRow("open, index 0 shows the first") << false << 0 << 0;
        QTest::newRow("save, index beyond shows the first") << true << 9 << 0;
    }
    void cancelLeavesFileNameAndFilterIndex()
    {
        QFETCH(bool, save);
        QFETCH(int, filterIndex);
        QFETCH(int, shownFilter);
        CommonDialog dialog;
        // The cancelled call must return false and leave the name and the index as they were
        // before the dialog.
        dialog.setCancelError(true);
        dialog.setFilter(kPlayerFilter);
        dialog.setFilterIndex(filterIndex);
        dialog.setFileName(path("film.avi"));
        int shown = -1;
        DialogAnswers answers{[&](QDialog *d) {
            auto *files = qobject_cast<QFileDialog *>(d);
            if (!files) return;
            shown = shownFilterIndex(files);
            // The user changes both, then thinks better of it.
            chooseFilterWithKey(files, shown == 0 ? Qt::Key_Down : Qt::Key_Up);
            if (auto *edit = child<QLineEdit>(files, "fileNameEdit")) edit->setText("piste.wav");
            clickButtonOfRole(files, QDialogButtonBox::RejectRole);
        }};

        QVERIFY(!(save ? dialog.ShowSave() : dialog.ShowOpen()));
        QCOMPARE(shown, shownFilter);
        QCOMPARE(dialog.FileName(), path("film.avi"));
        QCOMPARE(dialog.FilterIndex(), filterIndex);
        QCOMPARE(answers.seen, QStringList({"QFileDialog"}));
    }

    void saveProposesNameAndAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("reply"); // to the question about replacing, if asked
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("seen");
        const QStringList plain{"QFileDialog"};
        const QStringList asked{"QFileDialog", "QMessageBox"};
        QTest::newRow("new file") << "soiree.m3u" << CommonDialog::OverwritePrompt << "" << true << plain;
        QTest::newRow("replace, yes")
            << "liste.m3u" << CommonDialog::OverwritePrompt << "oui" << true << asked;
        // Answering No brings the file dialog back to the front, where a third answer cancels it,
        // so seen lists the file dialog twice.
        QTest::newRow("replace, no then cancel")
            << "liste.m3u" << CommonDialog::OverwritePrompt << "non" << false << (asked + plain);
        // Without OverwritePrompt the existing liste.m3u is replaced with no question.
        QTest::newRow("replace without asking") << "liste.m3u" << 0 << "" << true << plain;
    }
    void saveProposesNameAndAsksBeforeReplacing()
    {
        QFETCH(QString, name);
        QFETCH(int, flags);
        QFETCH(QString, reply);
        QFETCH(bool, saved);
        QFETCH(QStringList, seen);
        CommonDialog dialog;
        dialog.setFilter(QStringLiteral("Listes de lecture|*.m3u|Tous|*.*"));
        dialog.setFlags(flags);
        dialog.setInitDir(m_dir.path());
        dialog.setFileName(name);
        QString title, folder, proposed;
        DialogAnswers answers{[&](QDialog *d) {
            auto *files = qobject_cast<QFileDialog *>(d);
            if (!files) return;
            title = files->windowTitle();
            folder = files->directory().absolutePath();
            proposed = fileNameField(files);
            clickButtonOfRole(files, QDialogButtonBox::AcceptRole);
        }};
        // The question's answer is queued only when the row expects a question; an unexpected one
        // is rejected by DialogAnswers and shows in seen.
        if (!reply.isEmpty()) {
            answers.add([reply](QDialog *d) {
                if (auto *box = qobject_cast<QMessageBox *>(d))
                    box->button(reply == "oui" ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        }
        if (reply == "non")
            answers.add([](QDialog *d) { clickButtonOfRole(d, QDialogButtonBox::RejectRole); });

        QCOMPARE(dialog.ShowSave(), saved);
        QCOMPARE(title, QStringLiteral("Enregistrer sous"));
        QCOMPARE(folder, QDir(m_dir.path()).absolutePath());
        QCOMPARE(proposed, name);
        // A saved name comes back as a full path in the start folder; a cancelled one stays as it
        // was set.
        QCOMPARE(dialog.FileName(), saved ? path(name) : name);
        QCOMPARE(answers.seen, seen);
    }

    // A later dialog with no start folder opens where the last file was chosen, even from another
    // CommonDialog, and a start folder that does not exist falls back there too. A preset full
    // path sends the dialog to that path's folder and proposes the bare name.
    void startFolderFollowsTheUser()
    {
        const QString sub = path("sous-dossier");
        writeFile(sub + "/clip.mpg");
        // accept and cancel make answers that record the folder shown, and for cancel the name
        // field, into the strings given.
        auto accept = [](const QString &name, QString *folder) {
            return [name, folder](QDialog *d) {
                auto *files = qobject_cast<QFileDialog *>(d);
                if (!files) return;
                *folder = files->directory().absolutePath();
                acceptFileName(files, name);
            };
        };
        auto cancel = [](QString *folder, QString *field) {
            return [folder, field](QDialog *d) {
                auto *files = qobject_cast<QFileDialog *>(d);
                if (!files) return;
                *folder = files->directory().absolutePath();
                *field = fileNameField(files);
                clickButtonOfRole(files, QDialogButtonBox::RejectRole);
            };
        };
        QString first, afterwards, missingInitDir, presetPath, proposed, unused;
        {
            // The braces around this dialog end it and its DialogAnswers before the next set of
            // answers starts polling.
            CommonDialog dialog;
            dialog.setInitDir(sub);
            DialogAnswers answers{accept("clip.mpg", &first)};
            QVERIFY(dialog.ShowOpen());
        }
        CommonDialog other; // another window's
        // The three answers go to the three calls below, in order.
        DialogAnswers answers{cancel(&afterwards, &unused), cancel(&missingInitDir, &unused),
                              cancel(&presetPath, &proposed)};
        QVERIFY(!other.ShowOpen());
        other.setInitDir(path("dossier-absent"));
        QVERIFY(!other.ShowOpen());
        other.setFileName(path("film.avi"));
        QVERIFY(!other.ShowSave());

        QCOMPARE(first, sub);
        QCOMPARE(afterwards, sub);
        QCOMPARE(missingInitDir, sub);
        QCOMPARE(presetPath, QDir(m_dir.path()).absolutePath());
        QCOMPARE(proposed, QStringLiteral("film.avi"));
    }

    void colorDialogShowsAndReturnsTheNumber_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QColor>("shown");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("result");
        // Orange (255, 128, 0) reads back as 255 + 256 * 128 = 0x0080FF; a cancel keeps the
        // preset.
        QTest::newRow("blue, orange chosen") << 65536 * 255 << QColor(0, 0, 255) << true << 255 + 256 * 128;
        QTest::newRow("red, cancelled") << 0x0000FF << QColor(255, 0, 0) << false << 0x0000FF;
    }
    void colorDialogShowsAndReturnsTheNumber()
    {
        QFETCH(int, preset);
        QFETCH(QColor, shown);
        QFETCH(bool, accept);
        QFETCH(int, result);
        CommonDialog dialog;
        dialog.setColor(preset);
        dialog.setFlags(0);
        QColor seenColor;
        QString title;
        DialogAnswers answers{[&](QDialog *d) {
            auto *colors = qobject_cast<QColorDialog *>(d);
            if (!colors) return;
            seenColor = colors->currentColor();
            title = colors->windowTitle();
            // The answer changes the colour before accepting or rejecting, so the result shows
            // whether the choice was kept.
            colors->setCurrentColor(QColor(255, 128, 0));
            clickButtonOfRole(colors, accept ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
        }};

        QCOMPARE(dialog.ShowColor(), accept);
        QCOMPARE(seenColor, shown);
        QCOMPARE(title, QStringLiteral("Couleur"));
        QCOMPARE(dialog.Color(), result);
    }

    void helpShowsTheFileAndFollowsLinks()
    {
        QWidget owner;
        owner.show();
        // The viewer turns up among the owner's children, and ShowHelp returns while the viewer
        // stays open.
        CommonDialog dialog(&owner);
        dialog.setHelpFile(path("Kinetrope.hlp"));
        dialog.setHelpCommand(CommonDialog::HelpContents);
        dialog.ShowHelp();

        const QList<HelpViewer *> viewers = shownViewers(&owner);
        QCOMPARE(viewers.size(), 1);
        HelpViewer *viewer = viewers.first();
        // The window must be exposed before the viewport is grabbed for red pixels.
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        auto *browser = child<QTextBrowser>(viewer, "browser");
        QVERIFY(browser);
        QScrollBar *scroll = browser->verticalScrollBar();
        auto *back = child<QPushButton>(viewer, "backButton");
        auto *forward = child<QPushButton>(viewer, "forwardButton");
        QVERIFY(back && forward);

        // Read as HTML although named ".hlp", at its top, with its picture.
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Kinetrope : aide"));
        QVERIFY(browser->toPlainText().startsWith("Sommaire"));
        QCOMPARE(scroll->value(), 0);
        QVERIFY(!back->isEnabled());
        const QImage shot = browser->viewport()->grab().toImage();
        // More than 400 red pixels, of the picture's 1600, show that it was drawn.
        int redPixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                redPixels += shot.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY2(redPixels > 400, qPrintable(QString::number(redPixels)));

        clickLink(browser, "Raccourcis clavier");
        // An in-page link sets only the source's fragment and scrolls down; Home goes back to the
        // top.
        QCOMPARE(browser->source().fragment(), QStringLiteral("raccourcis"));
        QVERIFY(scroll->value() > 0);
        child<QPushButton>(viewer, "homeButton")->click();
        QCOMPARE(scroll->value(), 0);

        clickLink(browser, "Lire une vidéo");
        QCOMPARE(browser->source().toString(), localUrl(path("lecture.html")));
        QVERIFY(browser->toPlainText().contains("Choisissez Fichier, Ouvrir."));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Lire une vidéo"));
        QVERIFY(back->isEnabled());

        // A link to another file's anchor loads that file at the anchor. Back then returns to the
        // page before and enables Forward.
        clickLink(browser, "Voir les touches");
        QCOMPARE(browser->source().toString(), localUrl(path("Kinetrope.hlp")) + "#raccourcis");
        QVERIFY(scroll->value() > 0);
        back->click();
        QCOMPARE(browser->source().toString(), localUrl(path("lecture.html")));
        QVERIFY(forward->isEnabled());

        // A missing page is reported in the browser's own text, and Back still leads to the page
        // before.
        clickLink(browser, "Page absente");
        // (The plain text has ordinary blanks for the non-breaking ones.)
        QVERIFY2(browser->toPlainText().contains("absente.html » est introuvable"),
                 qPrintable(browser->toPlainText()));
        back->click();
        QVERIFY(browser->toPlainText().contains("Choisissez Fichier"));

        child<QPushButton>(viewer, "homeButton")->click();
        QCOMPARE(browser->source().toString(), localUrl(path("Kinetrope.hlp")));
        QCOMPARE(scroll->value(), 0);

        m_openedExternally.clear();
        // An https link goes to the desktop's handler, here this object's slot, and the browser
        // stays on its page. The handler is removed at once so later tests are not routed here.
        QDesktopServices::setUrlHandler("https", this, "openExternally");
        clickLink(browser, "Site du lecteur");
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(m_openedExternally, QList<QUrl>({QUrl("https://example.org/kinetrope")}));
        QCOMPARE(browser->source().toString(), localUrl(path("Kinetrope.hlp")));

        child<QPushButton>(viewer, "closeButton")->click();
        // Close leaves no viewer visible.
        QVERIFY(shownViewers(&owner).isEmpty());
    }

    // Two CommonDialogs of one owner share the viewer of a help file. A second ShowHelp brings
    // back the same viewer at the top, and another file gets a viewer of its own. HelpQuit closes
    // only that file's viewer, and a later show makes a new one.
    void helpKeepsOneViewerPerFile()
    {
        writeFile(path("autre.hlp"), "<p>Autre aide</p>");
        QWidget owner;
        owner.show();
        CommonDialog first(&owner), second(&owner);
        for (CommonDialog *dialog : {&first, &second}) {
            dialog->setHelpFile(path("Kinetrope.hlp"));
            dialog->setHelpCommand(CommonDialog::HelpContents);
        }
        first.ShowHelp();
        QCOMPARE(shownViewers(&owner).size(), 1);
        HelpViewer *viewer = shownViewers(&owner).first();
        auto *browser = child<QTextBrowser>(viewer, "browser");
        QVERIFY(browser);
        clickLink(browser, "Raccourcis clavier");
        QVERIFY(browser->verticalScrollBar()->value() > 0);

        // Again, from this window or another: the same viewer, back at the top.
        for (CommonDialog *dialog : {&first, &second}) {
            dialog->ShowHelp();
            QCOMPARE(shownViewers(&owner), QList<HelpViewer *>({viewer}));
            QCOMPARE(browser->verticalScrollBar()->value(), 0);
            clickLink(browser, "Lire une vidéo");
        }

        // Another help file has its own viewer.
        second.setHelpFile(path("autre.hlp"));
        second.ShowHelp();
        QCOMPARE(shownViewers(&owner).size(), 2);
        QCOMPARE(shownViewers(&owner).count(viewer), 1);

        // Quitting closes the viewer of that file only.
        first.setHelpCommand(CommonDialog::HelpQuit);
        first.ShowHelp();
        QCOMPARE(shownViewers(&owner).size(), 1);
        QCOMPARE(shownViewers(&owner).first()->fileName(), path("autre.hlp"));
        // Running the deferred deletions must leave one viewer child, so the closed viewer does
        // not linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(owner.findChildren<HelpViewer *>().size(), 1);

        // Shown again after closing: a new viewer.
        first.setHelpCommand(CommonDialog::HelpContents);
        first.ShowHelp();
        QCOMPARE(shownViewers(&owner).size(), 2);
    }

    void unreadableHelpFileIsReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        const auto cannotOpen = [](const QString &file) -> QString {
            return "Impossible d'ouvrir le fichier d'aide «\u00A0" + file +
                   "\u00A0». Vérifiez qu'il existe et que vous avez le droit de le lire.";
        };
        const QString missing = m_dir.filePath("manque/Kinetrope.hlp");
        QTest::newRow("missing") << missing << cannotOpen(missing);
        const QString folder = m_dir.filePath("sous-dossier");
        QTest::newRow("a folder") << folder << cannotOpen(folder);
        // No file at all gives a message of its own, with no file name in it.
        QTest::newRow("none given") << QString() << QStringLiteral("Aucun fichier d'aide n'est indiqué.");
    }
    void unreadableHelpFileIsReported()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QWidget owner;
        owner.show();
        CommonDialog dialog(&owner);
        dialog.setHelpFile(file);
        dialog.setHelpCommand(CommonDialog::HelpContents);
        QString text, title;
        // Any dialog that comes up is accepted. Only a QMessageBox gives text, so any other kind
        // fails the text and seen comparisons.
        DialogAnswers answers{[&](QDialog *d) {
            title = d->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(d)) text = box->text();
            clickButtonOfRole(d, QDialogButtonBox::AcceptRole);
        }};

        dialog.ShowHelp();
        QCOMPARE(answers.seen, QStringList({"QMessageBox"}));
        QCOMPARE(title, QStringLiteral("Aide de Kinetrope"));
        QCOMPARE(text, message);
        // No viewer is made for a file that cannot be read.
        QVERIFY(owner.findChildren<HelpViewer *>().isEmpty());
    }

    // Each row is one way a page may be encoded, and the viewer must show the body's accented text
    // right in each. A page with no title takes the viewer's default title, "Aide de Kinetrope".
    void helpPagesReadInTheirEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        const QByteArray body = "<p>Lecture d'une vid\xC3\xA9o</p>";
        const QByteArray declared =
            "<html><head><meta charset=\"utf-8\"><title>Vid\xC3\xA9o</title></head><body>";
        QTest::newRow("UTF-8 declared") << declared + body + "</body></html>" << QStringLiteral("Vidéo");
        QTest::newRow("UTF-8 undeclared, no title") << body << QStringLiteral("Aide de Kinetrope");
        QTest::newRow("UTF-8 with byte-order mark")
            << "\xEF\xBB\xBF" + body << QStringLiteral("Aide de Kinetrope");
        QTest::newRow("Windows-1252 declared")
            << QByteArray(
                   "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                   "charset=windows-1252\">"
                   "<title>Vid\xE9o \x80</title></head><body><p>Lecture d'une vid\xE9o</p></body></html>")
            << QStringLiteral("Vidéo €");
        // No declaration, and bytes that are not valid UTF-8: the expected title needs them read
        // as Windows-1252.
        QTest::newRow("Windows-1252 undeclared")
            << QByteArray("<title>\x80 vid\xE9o</title><p>Lecture d'une vid\xE9o</p>")
            << QStringLiteral("€ vidéo");
        // The text's UTF-16 code units are copied as raw bytes after a little-endian byte-order
        // mark.
        const QString utf16 = QStringLiteral("<title>Vidéo</title><p>Lecture d'une vidéo</p>");
        QTest::newRow("UTF-16 with byte-order mark")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char *>(utf16.utf16()), 2 * utf16.size())
            << QStringLiteral("Vidéo");
    }

    // Pages that cannot be shown say so in the viewer, which stays usable.
    void emptyOrHugeHelpPageIsSaid_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Page vide")
                               << QStringLiteral("» est vide.");
        // A page of only line ends and blanks counts as empty.
        QTest::newRow("blank lines only")
            << QByteArray("\r\n \r\n") << QStringLiteral("Page vide") << QStringLiteral("» est vide.");
        // One byte over 8 × 1024 × 1024 is refused as too large.
        QTest::newRow("larger than 8 MB")
            << QByteArray(8 * 1024 * 1024 + 1, 'a') << QStringLiteral("Page trop volumineuse")
            << QStringLiteral("» est trop volumineuse pour être affichée (plus de 8 Mo).");
    }
    void emptyOrHugeHelpPageIsSaid()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, says);
        const QString file = path("abimee.hlp");
        writeFile(file, bytes);
        QWidget owner;
        // Made directly under an owner that is never shown, so openFile is tested without the help
        // command; the owner deletes it.
        auto *viewer = new HelpViewer(&owner);
        // openFile still succeeds: the page is replaced by a message that names the file.
        QVERIFY(viewer->openFile(file));
        // The plain text gives the page's no-break spaces as plain ones.
        const QString shown = child<QTextBrowser>(viewer, "browser")->toPlainText();
        QVERIFY2(shown.startsWith(QStringLiteral("La page « ") + file + QStringLiteral(" » ")),
                 qPrintable(shown));
        QVERIFY2(shown.endsWith(says), qPrintable(shown));
        QCOMPARE(viewer->windowTitle(), title);
    }
    void helpPagesReadInTheirEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        const QString file = path("encodage.hlp");
        writeFile(file, bytes);
        QWidget owner;
        auto *viewer = new HelpViewer(&owner);
        QVERIFY(viewer->openFile(file));
        auto *browser = child<QTextBrowser>(viewer, "browser");
        QVERIFY(browser);
        QVERIFY2(browser->toPlainText().contains(QStringLiteral("Lecture d'une vidéo")),
                 qPrintable(browser->toPlainText()));
        QCOMPARE(viewer->windowTitle(), title);
    }
};

// QTEST_MAIN makes the application, runs the test object's private slots and returns the number of
// failures; the .moc include below gives the in-file Q_OBJECT class its meta-object.
QTEST_MAIN(DialogTests)
#include "test_dialogs.moc"
