// The main window, the title window and the about box, offscreen, with the
// prompts answered by the test.
#include "appshell.h"
#include "numerology/numerology.h"
#include "numerology/numerologystudy.h"
#include "platform/personfileslock.h"
#include "records/examplepersons.h"
#include "records/personfiles.h"
#include "records/wholenames.h"
#include "ui/birthtime.h"
#include "ui/form1.h"
#include "ui/form5.h"
#include "ui/frmabout.h"
#include "ui/placecompleter.h"
#include "widgets/prompts.h"
#include "windowtestkit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <deque>
#include <filesystem>

using namespace augurelle;

namespace {

// Collects List1's item texts from top to bottom. Tests compare them with the stored 8-character
// labels, trailing blanks included, so the label "Marie" comes back as "Marie" followed by three
// blanks.
QStringList listLines(Form1 &w)
{
    QStringList lines;
    auto *list = child<QListWidget>(&w, "List1");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Finds the button by its object name through the test kit's child<> and reports only whether it
// is enabled; a missing name is handled by child<>, not here.
bool enabled(Form1 &w, const char *name)
{
    return child<QPushButton>(&w, name)->isEnabled();
}

// Reads the line edit named Text<i>. Text1 to Text7 take the entries of kPaul in order, so
// fieldText(w, 6) holds kPaul[5], the date, and fieldText(w, 7) holds kPaul[6], the Universal
// hour.
QString fieldText(Form1 &w, int i)
{
    return child<QLineEdit>(&w, QStringLiteral("Text%1").arg(i).toLatin1().constData())->text();
}

// One person in Text1 to Text7 order: last name, first name, place, latitude and longitude as
// degrees,minutes, date as DD/MM/YYYY, and Universal hour as hours,minutes. A positive longitude
// such as 1,33 is written back as West, and the atlas enters an east longitude as negative.
const QStringList kPaul = {"Durand", "Paul", "Nantes", "47,13", "1,33", "05/06/1977", "8,05"};

} // namespace

class WindowTests : public QObject {
    Q_OBJECT

  private:
    // One temporary folder serves the whole test object. reset() empties it before each test, so
    // every test gets fresh files at the same path.
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path(); }
    // The bytes of the three person files, to see that nothing changed.
    QByteArray personFileBytes() const
    {
        // Joins the three files, putting a '|' after each and the word "absent" in place of any
        // file that cannot be opened. A before-and-after comparison therefore also notices a file
        // that appears or vanishes, and bytes cannot move from one file into the next without
        // changing the result.
        QByteArray all;
        for (const char *name : {"Augurel.don", "Augurel.ret", "Augurel.nom"}) {
            QFile f(folder() + QLatin1Char('/') + QLatin1String(name));
            all += f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
            all += '|';
        }
        return all;
    }
    // Builds the main window on the test folder with a fixed clock, so the date and hour panels
    // show a known value. Returns nullptr when load() fails. The window is shown so that
    // isVisible() checks on its frames mean something.
    std::unique_ptr<Form1> open(StudyInput &input, ScriptedPrompts &prompts)
    {
        auto w = std::make_unique<Form1>(input, prompts, folder(), QStringList{});
        w->setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(8, 5, 9)); });
        if (!w->load()) return nullptr;
        w->show();
        return w;
    }
    // Removes the folder and everything in it, then creates it again empty. The QTemporaryDir
    // still owns the path and deletes it when the test object goes away.
    void reset()
    {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }

  private slots:
    // Qt Test calls init() before every test slot, so no test reads files that another test wrote.
    void init() { reset(); }

    // Startup in an empty folder. Only the list frame shows, and only Nouveau plus Command5,
    // Command7 and Command8 are enabled. Loading creates the person and label files even though
    // there is no person to store.
    void windowsHaveTheirSizesCaptionsAndFirstState()
    {
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Augurelle "));
        // Wider than the first design by the column of the local time.
        QCOMPARE(w->size(), QSize(740, 406));
        QCOMPARE(child<QLabel>(w.get(), "Label1")->text(), QStringLiteral("A U G U R E L L E"));
        QVERIFY(child<QLabel>(w.get(), "Label1")->font().strikeOut());
        QCOMPARE(child<QLabel>(w.get(), "Label2")->text(),
                 QStringLiteral("Astrologie                Numérologie              Biorythmes"));
        QCOMPARE(child<QGroupBox>(w.get(), "Frame1")->title(),
                 QStringLiteral("Cliquez votre Choix dans la liste ou Nouveau"));
        QVERIFY(child<QGroupBox>(w.get(), "Frame1")->isVisible());
        for (const char *hidden : {"Frame2", "Frame3", "Frame4"})
            QVERIFY(!child<QGroupBox>(w.get(), hidden)->isVisible());
        QCOMPARE(child<QGroupBox>(w.get(), "Frame2")->title(), QStringLiteral("Entrez vos Données"));
        QVERIFY(enabled(*w, "Command1"));
        for (const char *off : {"Command2", "Command3", "Command4", "Command9", "Command6", "Command10"})
            QVERIFY2(!enabled(*w, off), off);
        for (const char *on : {"Command5", "Command7", "Command8"})
            QVERIFY2(enabled(*w, on), on);
        QCOMPARE(child<QPushButton>(w.get(), "Command6")->text(), QStringLiteral("O.K."));
        QCOMPARE(child<QLabel>(w.get(), "Label8")->text(), QStringLiteral("Date Naissance   JJ/MM/AAAA"));
        QCOMPARE(child<QRadioButton>(w.get(), "Option3")->text(), QStringLiteral("Regiomontanus"));
        QCOMPARE(child<QRadioButton>(w.get(), "Option9")->text(), QStringLiteral("La Croix Celtique"));
        QVERIFY(!child<QRadioButton>(w.get(), "Option6")->isEnabled());
        // Both panels show the value from the clock set in open(), not the machine's time.
        QCOMPARE(child<QLabel>(w.get(), "Panel1")->text(), QStringLiteral("La Date est : 12/12/2026"));
        QCOMPARE(child<QLabel>(w.get(), "Panel2")->text(), QStringLiteral("L' Heure est : 08:05:09"));
        QCOMPARE(child<QLabel>(w.get(), "Panel3")->text(), QStringLiteral("MAJ"));
        QCOMPARE(child<QLabel>(w.get(), "Panel4")->text(), QStringLiteral("NUM"));
        const auto menus = w->menuBar()->actions();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->text(), QStringLiteral("&Fichier"));
        QCOMPARE(menus[0]->menu()->actions().at(0)->text(), QStringLiteral("A &Propos"));
        QCOMPARE(menus[0]->menu()->actions().at(1)->text(), QStringLiteral("&Quitter"));
        // Loading alone creates these two files. The names file is not required to exist at this
        // point.
        QVERIFY(QFileInfo::exists(folder() + "/Augurel.don"));
        QVERIFY(QFileInfo::exists(folder() + "/Augurel.ret"));

        // The title window, built on its own with no main window behind it.
        Form5 splash;
        QCOMPARE(splash.size(), QSize(487, 337));
        QVERIFY(splash.hasPicture());
        QVERIFY(!splash.windowIcon().isNull());
        // The picture covers the whole window: no bare background at the corners.
        const QImage shot = splash.grab().toImage();
        const QColor plain = splash.palette().color(QPalette::Window);
        // The three points are just inside the top-left and bottom-right corners of the 487 x 337
        // window, plus its middle. Each must differ from the palette's plain window colour.
        for (const QPoint corner : {QPoint(1, 1), QPoint(485, 335), QPoint(243, 168)})
            QVERIFY(shot.pixelColor(corner) != plain);
        QCOMPARE(splash.windowTitle(), QStringLiteral("          * * *    A U G U R E L L E    * * *"));
    }

    // Storing a new person asks two prompts: the store question, then the label prompt, whose
    // default is the first name. The answer "Paul Durand" is cut to its first 8 characters, "Paul
    // Dur", which becomes the new last line and is selected.
    void newPersonStoredWithOIsListedLastAndSelected()
    {
        WriteExamplePersons(folder().toStdString());
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        const int before = listLines(*w).size();
        child<QPushButton>(w.get(), "Command1")->click();
        QVERIFY(child<QGroupBox>(w.get(), "Frame2")->isVisible());
        QVERIFY(enabled(*w, "Command6"));
        QVERIFY(!enabled(*w, "Command1"));
        typePerson(*w, kPaul);
        // Lowercase "o" is accepted, and saveAnswer records it as uppercase "O".
        prompts.answers = {QStringLiteral("o"), QStringLiteral("Paul Durand")};
        child<QPushButton>(w.get(), "Command6")->click();

        QCOMPARE(prompts.asked,
                 QStringList({"Enregistrer Impétrant ( O / N ) : ?  []", " Nom Enregistrement [Paul]"}));
        QVERIFY(prompts.messages.isEmpty());
        const QStringList lines = listLines(*w);
        QCOMPARE(lines.size(), before + 1);
        QCOMPARE(lines.last(), QStringLiteral("Paul Dur"));
        auto *list = child<QListWidget>(w.get(), "List1");
        QCOMPARE(list->currentRow(), before);
        QCOMPARE(list->item(before)->checkState(), Qt::Checked);
        // Records are numbered from 1, and slot 1 holds no listed person. With `before` persons in
        // slots 2 to before + 1, the new person goes to slot before + 2.
        QCOMPARE(input.recordNumber, before + 2);
        QVERIFY(input.fromFile);
        QCOMPARE(input.saveAnswer, std::string("O"));
        // Built from the typed 47,13 and 1,33. The comma becomes a point, and the positive
        // longitude is marked W.
        QCOMPARE(input.positionText, std::string("N  47.13 ; W  1.33"));
        QCOMPARE(child<QGroupBox>(w.get(), "Frame2")->title(), QStringLiteral("Données de l'Etude"));
        QCOMPARE(fieldText(*w, 6), QStringLiteral("05/06/1977"));
        QCOMPARE(fieldText(*w, 7), QStringLiteral("8,05"));
        // After storing, O.K. is off and the four study buttons are on, the same state as after
        // clicking a stored line.
        QVERIFY(!enabled(*w, "Command6"));
        for (const char *on : {"Command2", "Command3", "Command4", "Command9"})
            QVERIFY2(enabled(*w, on), on);

        // Stored at the slot after the last one, written through the files.
        QCOMPARE(QFileInfo(folder() + "/Augurel.don").size(), qint64((before + 2) * 132));
        // Reads through the window's own file object, so it sees exactly what the window wrote.
        const PersonRecord stored = w->files().persons->ReadPerson(before + 2);
        QCOMPARE(stored.lastName, std::string("Durand"));
        // The stored floats keep the degrees,minutes and hours,minutes values as typed, 47.13 and
        // 8.05; they are not converted to decimal degrees or hours.
        QCOMPARE(stored.latitudeDegMin, 47.13f);
        QCOMPARE(stored.birthTime, 8.05f);
    }

    // A label already in the list is reported together with the person who owns it. O keeps the
    // label, N asks for another one, and a cancel or any other answer stores nothing and leaves
    // the window in typing.
    void labelAlreadyListedIsSaidThenKeptOrAskedAgain()
    {
        WriteExamplePersons(folder().toStdString());
        const int n = int(ExamplePersons().size());
        // Only shortens the calls below; personFileBytes reads the current folder each time it is
        // called.
        auto files = [&] { return personFileBytes(); };
        const QString said = QStringLiteral("« %1 » est déjà le nom de Marie Dupont dans la "
                                            "liste.\n\nEnregistrer quand même sous ce nom ? « N » "
                                            "pour en choisir un autre. ( O / N ) : ?  []");
        const QString labelPrompt = QStringLiteral(" Nom Enregistrement [%1]");
        // One scenario after the store question has been answered O, given with the prompts it
        // must raise and what it must leave in the list.
        struct Case {
            const char *what;
            std::deque<QVariant> answers; // after "O" to the store question
            QStringList asked;            // after the store question
            const char *listed;           // the new last line; nullptr: nothing stored
            // Number of messages expected. It is 1 only when the answer to the duplicate question
            // is neither O nor N.
            int messages;
        };
        // In "kept on O", the label "marie" still matches "Marie" despite the case, and " o " with
        // blanks counts as O. Stored labels are padded to 8 characters, which explains the
        // trailing blanks in the expected lines. The last case has no duplicate, so it shows only
        // the cut to 8 characters.
        const Case cases[] = {
            {"kept on O", {"marie", " o "}, {labelPrompt.arg("Paul"), said.arg("marie")}, "marie   ", 0},
            {"asked again on N",
             {"Marie", "n", "Marie2"},
             {labelPrompt.arg("Paul"), said.arg("Marie"), labelPrompt.arg("Marie")},
             "Marie2  ",
             0},
            {"cancelled", {"MARIE", QVariant()}, {labelPrompt.arg("Paul"), said.arg("MARIE")}, nullptr, 0},
            {"new label cancelled",
             {"Marie", "n", QVariant()},
             {labelPrompt.arg("Paul"), said.arg("Marie"), labelPrompt.arg("Marie")},
             nullptr,
             0},
            {"neither O nor N",
             {"Marie", "peut-être"},
             {labelPrompt.arg("Paul"), said.arg("Marie")},
             nullptr,
             1},
            {"a new label is cut as ever", {"TrèsLongNom"}, {labelPrompt.arg("Paul")}, "TrèsLong", 0},
        };
        // Every case starts from a fresh folder holding the example persons, so the byte
        // comparison and the record number n + 2 refer to the same starting files.
        for (const Case &c : cases) {
            reset();
            WriteExamplePersons(folder().toStdString());
            const QByteArray before = files();
            StudyInput input;
            ScriptedPrompts prompts;
            auto w = open(input, prompts);
            child<QPushButton>(w.get(), "Command1")->click();
            typePerson(*w, kPaul);
            // The leading O answers the store question. The case's answers follow in the order the
            // later prompts appear.
            prompts.answers = {QStringLiteral("O")};
            prompts.answers.insert(prompts.answers.end(), c.answers.begin(), c.answers.end());
            child<QPushButton>(w.get(), "Command6")->click();
            // asked[0] is the store question, so only the prompts after it are compared.
            QCOMPARE(prompts.asked.mid(1), c.asked);
            QCOMPARE(prompts.messages.size(), c.messages);
            // When nothing is stored, the files keep their bytes and the list its n lines. The
            // window stays in typing, with O.K. on and the fields as typed, so the user can try
            // again.
            if (!c.listed) {
                QVERIFY2(files() == before, c.what);
                QCOMPARE(listLines(*w).size(), n);
                QVERIFY2(enabled(*w, "Command6"), c.what); // "O.K." again, the fields as typed
                QCOMPARE(fieldText(*w, 1), QStringLiteral("Durand"));
                continue;
            }
            QCOMPARE(listLines(*w).size(), n + 1);
            QCOMPARE(listLines(*w).last(), QString::fromUtf8(c.listed));
            // With n example persons in slots 2 to n + 1, the new person takes slot n + 2.
            QCOMPARE(input.recordNumber, n + 2);
        }
    }

    // In an empty folder the user answers, in turn, a cancel, an answer that is neither O nor N,
    // and then N. Only N starts a study, and it studies the typed person without storing anything.
    void answersOtherThanOStoreNothing()
    {
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        child<QPushButton>(w.get(), "Command1")->click();
        typePerson(*w, kPaul);

        prompts.answers = {QVariant()}; // cancelled: nothing happens
        child<QPushButton>(w.get(), "Command6")->click();
        QVERIFY(enabled(*w, "Command6"));
        QVERIFY(!enabled(*w, "Command2"));

        prompts.answers = {QStringLiteral("x")}; // not an answer: asked to say O or N
        child<QPushButton>(w.get(), "Command6")->click();
        // This message comes from "x". The earlier cancel produced none.
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(!enabled(*w, "Command2"));

        prompts.answers = {QStringLiteral("n")};
        child<QPushButton>(w.get(), "Command6")->click();
        QVERIFY(enabled(*w, "Command2"));
        // A study built from typed fields has record number 0 and fromFile false. That is how it
        // differs from a study of a stored person.
        QCOMPARE(input.recordNumber, 0);
        QVERIFY(!input.fromFile);
        QCOMPARE(input.lastName, std::string("Durand"));
        QCOMPARE(input.dateLine, std::string("Dimanche   5. 6. 1977"));
        QVERIFY(listLines(*w).isEmpty());
        // The person file exists but stays empty, because no answer was O.
        QCOMPARE(QFileInfo(folder() + "/Augurel.don").size(), qint64(0));
        // One store question per click, three clicks in total. Without an O, the label prompt
        // never appears.
        QCOMPARE(prompts.asked.size(), 3); // never the label prompt
    }

    // The fields are checked before any prompt. A bad date or a bad latitude gives one message and
    // no question, and the study buttons stay off.
    void fieldsThatAreNotADateOrAnAngleStopTheStudy()
    {
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        child<QPushButton>(w.get(), "Command1")->click();
        QStringList typed = kPaul;
        // The form is valid DD/MM/YYYY, but 31/02 is not a real calendar day.
        typed[5] = QStringLiteral("31/02/1977");
        typePerson(*w, typed);
        child<QPushButton>(w.get(), "Command6")->click();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].startsWith(QStringLiteral("Date Naissance")));
        QVERIFY(prompts.asked.isEmpty());
        QVERIFY(!enabled(*w, "Command2"));

        typed[5] = QStringLiteral("7/3/1950"); // one-digit day and month are fine
        // The date is accepted this time, so the only new message concerns the latitude of 95.
        typed[3] = QStringLiteral("95");
        typePerson(*w, typed);
        child<QPushButton>(w.get(), "Command6")->click();
        QCOMPARE(prompts.messages.size(), 2);
        QVERIFY(prompts.messages[1].startsWith(QStringLiteral("Latitude")));

        typed[3] = QStringLiteral("47,13");
        typePerson(*w, typed);
        // N answers the store question, so the study runs without storing.
        prompts.answers = {QStringLiteral("N")};
        child<QPushButton>(w.get(), "Command6")->click();
        QCOMPARE(input.day, 7.0f);
        QCOMPARE(input.month, 3.0f);
        // A one-digit day and month are written back with two digits each.
        QCOMPARE(fieldText(*w, 6), QStringLiteral("07/03/1950"));
    }

    // Stores the same person twice: first typed with Universal date and hour, then chosen from the
    // place atlas with local date and hour. The person file and the names file must come out byte
    // for byte the same both times.
    void localTimeAndAtlasPlaceStoreWhatUniversalTimeTypedByHandStores()
    {
        // By hand: the place's coordinates, the Universal date and hour, the zone.
        const QStringList byHand = {"Lefèbvre", "Jean-Christophe", "Saint-Étienne", "45,26",
                                    "-4,24",    "14/07/1990",      "12,30"};
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        child<QPushButton>(w.get(), "Command1")->click();
        // Set, not typed: QTest types only ASCII.
        for (int i = 0; i < 7; ++i)
            child<QLineEdit>(w.get(), QStringLiteral("Text%1").arg(i + 1).toLatin1().constData())
                ->setText(byHand[i]);
        // The zone is set here as well, so the first store matches the zone the atlas fills in
        // during the second half.
        child<QComboBox>(w.get(), "Combo1")->setEditText(QStringLiteral("Europe/Paris"));
        prompts.answers = {QStringLiteral("O"), QStringLiteral("JC")};
        child<QPushButton>(w.get(), "Command6")->click();
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.join('|')));
        // Destroys the first window before its files are read and the folder is emptied.
        w.reset();
        // expected[0] holds the person file and expected[1] the names file. Both are compared
        // after the second store; the label file is not compared.
        QByteArray expected[2];
        for (int i = 0; i < 2; ++i) {
            QFile file(folder() + (i == 0 ? "/Augurel.don" : "/Augurel.nom"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            expected[i] = file.readAll();
        }
        // The numbers a study counts from the names as typed.
        const auto typedNumbers = NumerologyNumbers(NumerologyNamesOf(input), false, 14, 7, 1990);
        reset();

        // From a birth certificate: the town chosen in the atlas, the local date and hour.
        auto v = open(input, prompts);
        child<QPushButton>(v.get(), "Command1")->click();
        // Text5 is left alone, because choosing the town below sets the longitude.
        for (int i : {1, 2, 3, 4, 6, 7})
            child<QLineEdit>(v.get(), QStringLiteral("Text%1").arg(i).toLatin1().constData())->clear();
        child<QLineEdit>(v.get(), "Text1")->setText(byHand[0]);
        child<QLineEdit>(v.get(), "Text2")->setText(byHand[1]);
        auto *place = child<QLineEdit>(v.get(), "Text3");
        // Typed without accent or hyphen, the search still proposes the accented town with its
        // coordinates as its first entry.
        QTest::keyClicks(place, QStringLiteral("saint etienne"));
        QAbstractItemView *proposals = v->placeCompleter()->completer()->popup();
        QVERIFY(proposals->isVisible());
        QCOMPARE(proposals->model()->index(0, 0).data().toString(),
                 QStringLiteral("Saint-Étienne, FR — 45° 26′ N, 4° 24′ E"));
        // Down then Return pick that first proposal. The completer then fills in the place,
        // latitude, longitude and zone.
        QTest::keyClick(proposals, Qt::Key_Down);
        QTest::keyClick(proposals, Qt::Key_Return);
        QCOMPARE(place->text(), QStringLiteral("Saint-Étienne"));
        QCOMPARE(fieldText(*v, 4), QStringLiteral("45,26"));
        // The east longitude 4° 24′ is entered as -4,24, the same value typed by hand in the first
        // half.
        QCOMPARE(fieldText(*v, 5), QStringLiteral("-4,24"));
        QCOMPARE(child<QComboBox>(v.get(), "Combo1")->currentText(), QStringLiteral("Europe/Paris"));
        // Text8 and Text9 are the local date and hour. Typing in them updates the Universal fields
        // Text6 and Text7.
        QTest::keyClicks(child<QLineEdit>(v.get(), "Text8"), QStringLiteral("14/07/1990"));
        QTest::keyClicks(child<QLineEdit>(v.get(), "Text9"), QStringLiteral("14,30"));
        // The Universal fields receive the conversion, and the window says what it did.
        QCOMPARE(fieldText(*v, 6), QStringLiteral("14/07/1990"));
        QCOMPARE(fieldText(*v, 7), QStringLiteral("12,30"));
        // The summer offset is UTC+2, so 14,30 local becomes 14,30 - 2 = 12,30 Universal, the hour
        // typed by hand in the first half.
        QCOMPARE(child<QLabel>(v.get(), "Label14")->text(),
                 QStringLiteral("= 12,30 TU (UTC+2, heure d'été)"));
        prompts.answers = {QStringLiteral("O"), QStringLiteral("JC")};
        child<QPushButton>(v.get(), "Command6")->click();
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.join('|')));
        for (int i = 0; i < 2; ++i) {
            QFile file(folder() + (i == 0 ? "/Augurel.don" : "/Augurel.nom"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), expected[i]);
        }

        // The long first name is kept whole: the same numbers, typed or stored.
        clickLine(*v, 0);
        QCOMPARE(input.firstName, std::string("Jean-Christophe"));
        const auto storedNumbers = NumerologyNumbers(NumerologyNamesOf(input), false, 14, 7, 1990);
        // These numbers come from the names, so they match only if the stored first name is the
        // whole one that was typed.
        QCOMPARE(storedNumbers.nameNumber, typedNumbers.nameNumber);
        QCOMPARE(storedNumbers.personalityNumber, typedNumbers.personalityNumber);
        QCOMPARE(storedNumbers.destinyNumber, typedNumbers.destinyNumber);
        // Shown back with its local time.
        QCOMPARE(fieldText(*v, 2), QStringLiteral("Jean-Christophe"));
        // The stored Universal values are turned back into the local date and hour for display.
        QCOMPARE(child<QLineEdit>(v.get(), "Text8")->text(), QStringLiteral("14/07/1990"));
        QCOMPARE(child<QLineEdit>(v.get(), "Text9")->text(), QStringLiteral("14,30"));
        // Showing a stored person that has not been edited leaves Modifier off.
        QVERIFY(!enabled(*v, "Command10"));
    }

    // Local hours at a clock change. A skipped hour is refused with a message. A repeated hour is
    // asked about, and the answer chooses the Universal hour. An hour typed in Text7 by hand
    // discards the local time.
    void localTimesTheClocksShowedTwiceAreAskedAndGapsRefused()
    {
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        child<QPushButton>(w.get(), "Command1")->click();
        typePerson(*w, {"Durand", "Paul", "Paris", "48,51", "-2,21", "", ""});
        child<QComboBox>(w.get(), "Combo1")->setEditText(QStringLiteral("Europe/Paris"));
        auto *localDate = child<QLineEdit>(w.get(), "Text8");
        auto *localHour = child<QLineEdit>(w.get(), "Text9");
        auto *note = child<QLabel>(w.get(), "Label14");

        // 31 March 2024: the clocks went from 02,00 to 03,00.
        QTest::keyClicks(localDate, QStringLiteral("31/03/2024"));
        // The hour falls in the skipped hour, so the note explains the jump before O.K. is even
        // pressed.
        QTest::keyClicks(localHour, QStringLiteral("02,30"));
        QCOMPARE(note->text(),
                 QStringLiteral("Heure sautée : les horloges sont passées de 02,00 à 03,00 (de UTC+1, "
                                "heure d'hiver, à UTC+2, heure d'été)."));
        // No Universal hour is filled in for an hour that never existed.
        QCOMPARE(fieldText(*w, 7), QString());
        child<QPushButton>(w.get(), "Command6")->click();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(
            prompts.messages[0],
            QStringLiteral("Heure locale : 02,30 n'existe pas le 31/03/2024 à Europe/Paris : les "
                           "horloges sont passées de 02,00 à 03,00 (de UTC+1, heure d'hiver, à UTC+2, heure "
                           "d'été). Vérifiez l'heure de l'acte de naissance."));
        // The refused hour stops everything before the store question.
        QVERIFY(prompts.asked.isEmpty());
        QVERIFY(!enabled(*w, "Command2"));

        // 27 October 2024: 02,30 came twice; asked, the answer decides.
        localDate->clear();
        // A new date converts again, using the hour already in Text9.
        QTest::keyClicks(localDate, QStringLiteral("27/10/2024"));
        QCOMPARE(note->text(),
                 QStringLiteral("Heure répétée : d'abord à UTC+2, heure d'été (00,30 TU), puis à UTC+1, "
                                "heure d'hiver (01,30 TU) ; la question sera posée."));
        const struct {
            const char *answer;
            float hour; // -1 when nothing was studied
            const char *shown;
        } answers[] = {{"", -1, ""}, {"x", -1, ""}, {"n", 1.30f, "1,3"}, {"O", 0.30f, "0,3"}};
        // Each row gives an answer to the repeated-hour question, the Universal hour expected, and
        // Text7's display of it. O picks the first pass at UTC+2, so 02,30 - 2 = 00,30. N picks
        // the second at UTC+1, so 01,30. Text7 shows 1.30 as "1,3", without the trailing zero. An
        // empty answer and "x" study nothing, and only "x" adds a message.
        for (const auto &a : answers) {
            prompts.asked.clear();
            prompts.messages.clear();
            localHour->clear();
            QTest::keyClicks(localHour, QStringLiteral("02,30"));
            // The second answer, N, goes to the store question that follows once an hour has been
            // chosen.
            prompts.answers = {QString::fromUtf8(a.answer), QStringLiteral("N")};
            child<QPushButton>(w.get(), "Command6")->click();
            QCOMPARE(prompts.asked.value(0),
                     QStringLiteral(
                         "L'heure locale 02,30 du 27/10/2024 a eu lieu deux fois à Europe/Paris :\nd'abord à "
                         "UTC+2, heure d'été, soit 00,30 TU,\npuis à UTC+1, heure d'hiver, soit 01,30 TU.\n\n"
                         "Est-ce la première (UTC+2) ? « N » pour la seconde (UTC+1). ( O / N ) : ?  []"));
            if (a.hour < 0) {
                QCOMPARE(prompts.asked.size(), 1);
                QCOMPARE(prompts.messages.size(), QString(a.answer).isEmpty() ? 0 : 1);
                QVERIFY(!enabled(*w, "Command2"));
                continue;
            }
            QCOMPARE(prompts.asked.size(), 2); // then the store question, answered N
            QCOMPARE(input.birthTime, a.hour);
            QCOMPARE(fieldText(*w, 7), QString::fromUtf8(a.shown));
            // Shown back as typed: the local time of that instant.
            QCOMPARE(localHour->text(), QStringLiteral("02,30"));
            // Changer and then Nouveau put the window back into typing. The next pass clears and
            // retypes only the hour.
            child<QPushButton>(w.get(), "Command7")->click();
            child<QPushButton>(w.get(), "Command1")->click();
        }

        // Shown back and left as it is, the local time is not asked about again.
        prompts.asked.clear();
        // Only the store question is asked. The local hour shown back keeps the last choice, O,
        // which gave 0.30.
        prompts.answers = {QStringLiteral("N")};
        child<QPushButton>(w.get(), "Command6")->click();
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(input.birthTime, 0.30f);
        child<QPushButton>(w.get(), "Command7")->click();
        child<QPushButton>(w.get(), "Command1")->click();

        // Typing the Universal hour by hand: the local time no longer counts.
        QTest::keyClicks(child<QLineEdit>(w.get(), "Text7"), QStringLiteral("5"));
        // One digit typed into Text7 empties the local date, hour and note.
        QCOMPARE(localHour->text(), QString());
        QCOMPARE(localDate->text(), QString());
        QCOMPARE(note->text(), QString());

        // Before standard time, the longitude typed gives the town's own mean
        // time, and a new longitude converts again.
        QTest::keyClicks(localDate, QStringLiteral("26/02/1880"));
        // Longitude -2,21 is 2°21′ east. Local mean time is ahead by 2.35 × 4 minutes = 9 min 24
        // s, so 22,30 local gives 22:20:36, shown rounded as 22,21 TU.
        QTest::keyClicks(localHour, QStringLiteral("22,30"));
        QCOMPARE(note->text(), QStringLiteral("= 22,21 TU (UTC+0:09:24, temps moyen local)"));
        // A longitude set through setText, not typed, still triggers a new conversion.
        child<QLineEdit>(w.get(), "Text5")->setText(QStringLiteral("4,29")); // Brest
        // 4°29′ west is 4.483° × 4 minutes = 17 min 56 s behind Universal time. So 22,30 + 0:17:56
        // = 22:47:56, written into Text7 as 22,48.
        QCOMPARE(note->text(), QStringLiteral("= 22,48 TU (UTC-0:17:56, temps moyen local)"));
        QCOMPARE(fieldText(*w, 7), QStringLiteral("22,48"));
    }

    // Each case replaces one kPaul entry, by index 0 to 6, and expects one message beginning with
    // that field's name before any question is asked.
    void numberFieldsRefuseTextThatIsNoNumber()
    {
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        child<QPushButton>(w.get(), "Command1")->click();
        const struct {
            int field;
            const char *typed;
            const char *message;
        } cases[] = {
            {3, "Paris", "Latitude : « Paris » n'est pas un nombre."},
            {4, "est", "Longitude : « est » n'est pas un nombre."},
            {6, "midi", "Heure : « midi » n'est pas une heure du jour."},
            {3, "", "Latitude : la latitude du lieu de naissance manque."},
            {6, "", "Heure : l'heure de naissance en temps universel manque."},
        };
        for (const auto &c : cases) {
            QStringList typed = kPaul;
            typed[c.field] = QString::fromUtf8(c.typed);
            typePerson(*w, typed);
            // Messages are cleared on each pass but asked is not. asked staying empty therefore
            // means no case ever reached the store question.
            prompts.messages.clear();
            child<QPushButton>(w.get(), "Command6")->click();
            QCOMPARE(prompts.messages.size(), 1);
            QVERIFY2(prompts.messages[0].startsWith(QString::fromUtf8(c.message)),
                     qPrintable(prompts.messages[0]));
            QVERIFY(prompts.asked.isEmpty());
            QVERIFY(!enabled(*w, "Command2"));
        }
    }

    // After a study, Nouveau hides the study frames and turns the study buttons off. A typed
    // person not yet accepted leaves the previous study input exactly as it was.
    void typingStateOffersNoStudyAndLeavesTheStudyInputAlone()
    {
        WriteExamplePersons(folder().toStdString());
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        clickLine(*w, 0);
        child<QPushButton>(w.get(), "Command9")->click(); // Cartomancie: the spreads come on
        child<QPushButton>(w.get(), "Command2")->click(); // Astrologie: the house systems show
        // A copy of the input as Marie's study left it, record 2, for comparison after the failed
        // answers.
        const StudyInput marie = input;
        child<QPushButton>(w.get(), "Command7")->click(); // Changer
        child<QPushButton>(w.get(), "Command1")->click(); // Nouveau
        for (const char *frame : {"Frame3", "Frame4"})
            QVERIFY2(!child<QGroupBox>(w.get(), frame)->isVisible(), frame);
        QVERIFY(!child<QRadioButton>(w.get(), "Option6")->isEnabled());
        for (const char *off : {"Command2", "Command3", "Command4", "Command9"})
            QVERIFY2(!enabled(*w, off), off);
        typePerson(*w, kPaul);

        // A cancelled prompt, or an answer other than O or N: the typing goes
        // on and the study input is still Marie, whole.
        for (const QVariant &answer : {QVariant(), QVariant(QStringLiteral("peut-être"))}) {
            prompts.answers = {answer};
            child<QPushButton>(w.get(), "Command6")->click();
            QCOMPARE(input.lastName, marie.lastName);
            QCOMPARE(input.positionText, marie.positionText);
            QCOMPARE(input.dateLine, marie.dateLine);
            QCOMPARE(input.recordNumber, 2);
            QVERIFY(input.fromFile);
            QVERIFY(enabled(*w, "Command6"));
            QVERIFY(child<QGroupBox>(w.get(), "Frame2")->isVisible());
            QCOMPARE(fieldText(*w, 1), QStringLiteral("Durand"));
            QVERIFY(!enabled(*w, "Command2"));
        }
        // The cancel gives no message. Only "peut-être" leads to the reminder to answer O or N.
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].contains(QStringLiteral("« O »")));
    }

    // Runs twice, answering O and then N to the question about files that disagree. With O the
    // list is rebuilt from the n stored persons; with N it starts empty. In both runs a new person
    // goes after all of them, and the list then shows them all.
    void disagreeingFilesAreSaidAndRebuiltOnRequest()
    {
        const int n = int(ExamplePersons().size());
        for (const bool rebuild : {true, false}) {
            reset();
            WriteExamplePersons(folder().toStdString());
            QFile ret(folder() + "/Augurel.ret");
            QVERIFY(ret.open(QIODevice::ReadWrite));
            // With the label file empty, the person file has n persons and none of them has a
            // label, which the question reports in numbers.
            QVERIFY(ret.resize(0)); // the label file lost
            ret.close();
            const QByteArray persons = [&] {
                QFile f(folder() + "/Augurel.don");
                f.open(QIODevice::ReadOnly);
                return f.readAll();
            }();

            StudyInput input;
            ScriptedPrompts prompts;
            // The answer is queued before open(), because the question comes while load() runs.
            prompts.answers = {rebuild ? QStringLiteral("O") : QStringLiteral("N")};
            auto w = open(input, prompts);
            QCOMPARE(prompts.asked.size(), 1);
            QVERIFY(prompts.asked[0].contains(QStringLiteral("ne s'accordent pas")));
            QVERIFY(prompts.asked[0].contains(QStringLiteral("en contient %1, dont aucune").arg(n)));
            QCOMPARE(listLines(*w).size(), rebuild ? n : 0);
            if (rebuild) QCOMPARE(listLines(*w).first(), QStringLiteral("Marie   "));

            // A new person goes after every stored one, which all come back in the list.
            child<QPushButton>(w.get(), "Command1")->click();
            typePerson(*w, kPaul);
            prompts.answers = {QStringLiteral("O"), QStringLiteral("Paul")};
            child<QPushButton>(w.get(), "Command6")->click();
            QCOMPARE(input.recordNumber, n + 2);
            QFile don(folder() + "/Augurel.don");
            QVERIFY(don.open(QIODevice::ReadOnly));
            // The stored persons' bytes are unchanged at the start of the file. Only the new slot
            // is added after them.
            QCOMPARE(don.readAll().left(persons.size()), persons);
            const QStringList lines = listLines(*w);
            QCOMPARE(lines.size(), n + 1);
            QCOMPARE(lines.first(), QStringLiteral("Marie   "));
            QCOMPARE(lines.last(), QStringLiteral("Paul    "));
            // Once the new person is stored, the files agree again.
            QVERIFY(w->files().persons->Survey().agree());
        }
    }

    // Spoils one stored field on disk. Choosing its line must report the damage and leave nothing
    // to study, and Modifier must then rewrite the corrected record.
    void damagedStoredPersonIsSaidAndCanBeCorrected()
    {
        WriteExamplePersons(folder().toStdString());
        {
            // Lucien's day of birth becomes 45.
            QFile don(folder() + "/Augurel.don");
            QVERIFY(don.open(QIODevice::ReadWrite));
            // Record 3, the second example person, starts at byte 2 * 132 because records are 132
            // bytes long and numbered from 1. The write puts a raw 4-byte float into that record.
            QVERIFY(don.seek(2 * 132 + 87));
            const float day = 45;
            QVERIFY(don.write(reinterpret_cast<const char *>(&day), 4) == 4);
        }
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        clickLine(*w, 1);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(
            prompts.messages[0].startsWith(QStringLiteral("La fiche « Lucien » (Lucien Martin) est abîmée : "
                                                          "Date Naissance : « 45/07/1968 »")),
            qPrintable(prompts.messages[0]));
        // The damaged record fills the fields, but the study input stays empty.
        QCOMPARE(input.recordNumber, 0); // no study reads it
        QVERIFY(input.lastName.empty());
        for (const char *off : {"Command2", "Command3", "Command4", "Command9"})
            QVERIFY2(!enabled(*w, off), off);
        // The bad date is shown exactly as stored, so it can be corrected in place.
        QCOMPARE(fieldText(*w, 6), QStringLiteral("45/07/1968"));

        auto *date = child<QLineEdit>(w.get(), "Text6");
        date->clear();
        QTest::keyClicks(date, QStringLiteral("15/07/1968"));
        child<QPushButton>(w.get(), "Command10")->click(); // Modifier
        // Modifier adds no message. The count stays at the one message about the damage.
        QCOMPARE(prompts.messages.size(), 1);
        PersonRecord expected = ExamplePersons()[1].person;
        expected.day = 15;
        // Only the day changes. Everything else, including the extra names kept in the names file,
        // reads back as WriteExamplePersons wrote it.
        QCOMPARE(w->files().persons->ReadPerson(3), expected); // the extra names kept
        QCOMPARE(input.recordNumber, 3);
        QCOMPARE(input.motherMaidenName, std::string("Berthier"));
        QVERIFY(enabled(*w, "Command2"));
    }

    // Stores six persons through the window, lists them with --liste, and rebuilds another folder
    // from those lines with --ajouter; all three files must match byte for byte. It then checks
    // that a held lock makes --ajouter fail.
    void commandLineListsAndAddsPersonsAsTheWindowDoes()
    {
        // Six persons with accents (and one letter no file can hold) stored
        // through the window.
        const QStringList persons[] = {
            {"Lefèvre", "Hélène", "Besançon", "47,15", "-6,02", "23/10/1982", "21,45", "Hélène"},
            {"Müller", "Jürgen", "Köln", "50,56", "-6,57", "02/02/1960", "6,05", "Jürgen M"},
            {"Œuvray", "Chloé", "Saint-Étienne", "45,26", "-4,23", "09/09/1999", "0", "Chloé"},
            {"N'Diaye", "Aïssatou", "Dakar", "14,40", "17,26", "04/04/1985", "12", ""},
            {"Tremblay", "Élise", "Québec", "46,49", "71,13", "15/08/1991", "17", "Élise Q."},
            {"Petrović", "Đorđe", "Niš", "43,19", "-21,54", "31/12/1970", "23,59", "Đorđe"},
        };
        {
            StudyInput input;
            ScriptedPrompts prompts;
            auto w = open(input, prompts);
            // Each person is typed after Changer and Nouveau. The eighth entry of each row answers
            // the label prompt, and it is empty for the fourth person.
            for (const QStringList &p : persons) {
                child<QPushButton>(w.get(), "Command7")->click();
                child<QPushButton>(w.get(), "Command1")->click();
                for (int i = 0; i < 7; ++i)
                    child<QLineEdit>(w.get(), QStringLiteral("Text%1").arg(i + 1).toLatin1().constData())
                        ->setText(p[i]);
                prompts.answers = {QStringLiteral("O"), p[7]};
                child<QPushButton>(w.get(), "Command6")->click();
            }
            QVERIFY(prompts.messages.isEmpty());
            QCOMPARE(listLines(*w).size(), 6);
        }
        // Runs the built program in the given folder and returns its exit code, waiting at most 30
        // seconds for it to finish.
        auto run = [](const QString &folder, const QStringList &arguments, QByteArray *out = nullptr) {
            QProcess process;
            process.setWorkingDirectory(folder);
            process.start(QStringLiteral(AUGURELLE_EXECUTABLE), arguments);
            process.waitForFinished(30000);
            if (out) *out = process.readAllStandardOutput();
            return process.exitCode();
        };
        QByteArray listed;
        QCOMPARE(run(folder(), {QStringLiteral("--liste")}, &listed), 0);
        const QList<QByteArray> lines = listed.split('\n');
        // Splitting on '\n' after six lines that each end in a newline yields the six lines plus
        // one empty tail.
        QCOMPARE(lines.size(), 7); // six lines and the end of the last
        // The fields come in this order: label, last name, first name, place, date, Universal
        // hour, latitude, longitude.
        QCOMPARE(QString::fromUtf8(lines[0]),
                 QStringLiteral("Hélène\tLefèvre\tHélène\tBesançon\t23/10/1982\t21,45\t47,15\t-6,02"));
        // The label is kept in Windows-1252, the names whole.
        QCOMPARE(QString::fromUtf8(lines[5]).section(QLatin1Char('\t'), 0, 2),
                 QStringLiteral("?or?e\tPetrović\tĐorđe"));

        // Each line given back to --ajouter in another folder: the same files, byte for byte.
        QTemporaryDir other;
        // Each line must split into exactly 8 fields, which are passed back as the matching
        // options.
        for (int k = 0; k < 6; ++k) {
            const QStringList f = QString::fromUtf8(lines[k]).split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 8);
            QCOMPARE(run(other.path(),
                         {"--ajouter", "--etiquette", f[0], "--nom", f[1], "--prenom", f[2], "--lieu", f[3],
                          "--date", f[4], "--heure", f[5], "--latitude", f[6], "--longitude", f[7]}),
                     0);
        }
        for (const char *name : {"Augurel.don", "Augurel.ret", "Augurel.nom"}) {
            QFile a(folder() + "/" + name), b(other.filePath(QLatin1String(name)));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(b.readAll(), a.readAll());
        }
        QByteArray again;
        QCOMPARE(run(other.path(), {QStringLiteral("--liste")}, &again), 0);
        // Listing the rebuilt folder gives the same output as listing the first.
        QCOMPARE(again, listed);

        // While a window holds the files, --ajouter stores nothing and says why.
        QLockFile lock(personFilesLockPath(other.path()));
        // lockPersonFiles returns no message when it gets the lock, so an empty result means the
        // test now holds these files.
        QVERIFY(!lockPersonFiles(lock));
        QProcess refused;
        refused.setWorkingDirectory(other.path());
        refused.start(QStringLiteral(AUGURELLE_EXECUTABLE),
                      {"--ajouter", "--nom", "X", "--latitude", "1", "--longitude", "1", "--date",
                       "01/01/2000", "--heure", "1"});
        QVERIFY(refused.waitForFinished(30000));
        // Exit code 1 and a message on standard error.
        QCOMPARE(refused.exitCode(), 1);
        QVERIFY(QString::fromUtf8(refused.readAllStandardError()).contains(QStringLiteral("déjà ouvert")));
        // The person file keeps its 7 slots, slot 1 plus the six persons, so nothing was added.
        QCOMPARE(QFileInfo(other.filePath(QStringLiteral("Augurel.don"))).size(), qint64(7 * 132));
    }

    // Each line maps to its record, the first line to record 2. Moving with the keys picks a
    // record just as a click does, but only while the list is uncovered.
    void listClickReadsTheRecordOfItsLine()
    {
        WriteExamplePersons(folder().toStdString());
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        QCOMPARE(listLines(*w).size(), int(ExamplePersons().size()));
        QCOMPARE(listLines(*w).at(0), QStringLiteral("Marie   ")); // labels keep their blanks
        clickLine(*w, 1);
        QCOMPARE(input.recordNumber, 3);
        QVERIFY(input.fromFile);
        QCOMPARE(input.lastName, std::string("Martin"));
        QCOMPARE(input.motherMaidenName, std::string("Berthier"));
        QCOMPARE(fieldText(*w, 1), QStringLiteral("Martin"));
        QCOMPARE(fieldText(*w, 4), QStringLiteral("45,46"));
        // A longitude stored as -4,50 is shown without the trailing zero.
        QCOMPARE(fieldText(*w, 5), QStringLiteral("-4,5"));
        QCOMPARE(fieldText(*w, 6), QStringLiteral("07/07/1968"));
        QCOMPARE(fieldText(*w, 7), QStringLiteral("6,15"));
        QVERIFY(!enabled(*w, "Command1"));
        QVERIFY(!enabled(*w, "Command6"));
        QVERIFY(!enabled(*w, "Command10"));
        QVERIFY(enabled(*w, "Command2"));
        // The chosen line is marked checked.
        QCOMPARE(child<QListWidget>(w.get(), "List1")->item(1)->checkState(), Qt::Checked);

        // "Changer" uncovers the list and leaves the study buttons alone.
        child<QPushButton>(w.get(), "Command7")->click();
        QVERIFY(!child<QGroupBox>(w.get(), "Frame2")->isVisible());
        QVERIFY(enabled(*w, "Command1"));
        QVERIFY(enabled(*w, "Command2"));
        clickLine(*w, 0);
        QCOMPARE(input.recordNumber, 2);
        QCOMPARE(input.firstName, std::string("Marie"));

        // Moving with the keys selects like a click; the fields then cover
        // the list, which takes no key until "Changer" uncovers it.
        child<QPushButton>(w.get(), "Command7")->click();
        auto *list = child<QListWidget>(w.get(), "List1");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(input.recordNumber, 3);
        QVERIFY(!list->isEnabled());
        QVERIFY(QApplication::focusWidget() != list);
        // End, sent to the window and then to the covered list, changes nothing.
        QTest::keyClick(w.get(), Qt::Key_End);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(input.recordNumber, 3);
        child<QPushButton>(w.get(), "Command7")->click();
        QVERIFY(list->isEnabled());
        // With the list uncovered, End goes to the last line, record n + 1, the last example
        // person.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(input.recordNumber, int(ExamplePersons().size()) + 1);
    }

    // Modifier rewrites the chosen record in place. The changed last name is written and the extra
    // names are kept, while the neighbouring record and the label stay the same.
    void modifierRewritesTheSelectedPersonAndKeepsItsExtraNames()
    {
        WriteExamplePersons(folder().toStdString());
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        clickLine(*w, 1);
        auto *surname = child<QLineEdit>(w.get(), "Text1");
        surname->clear();
        QTest::keyClicks(surname, QStringLiteral("Martin-Roche"));
        // Editing a field of a stored person turns Modifier on.
        QVERIFY(enabled(*w, "Command10"));
        child<QPushButton>(w.get(), "Command10")->click();
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!enabled(*w, "Command10"));
        PersonRecord expected = ExamplePersons()[1].person;
        expected.lastName = "Martin-Roche";
        QCOMPARE(w->files().persons->ReadPerson(3), expected);
        QCOMPARE(w->files().persons->ReadPerson(2), ExamplePersons()[0].person);
        QCOMPARE(listLines(*w).at(1), QStringLiteral("Lucien  ")); // the label never changes

        // Unchanged fields rewrite the same values.
        clickLine(*w, 0);
        // Setting the same text, then typing a blank and deleting it, leaves the field unchanged
        // but marked as edited, so Modifier can be pressed.
        surname->setText(surname->text());
        QTest::keyClick(surname, Qt::Key_End);
        QTest::keyClicks(surname, QStringLiteral(" "));
        QTest::keyClick(surname, Qt::Key_Backspace);
        child<QPushButton>(w.get(), "Command10")->click();
        QCOMPARE(w->files().persons->ReadPerson(2), ExamplePersons()[0].person);
    }

    // After Nouveau the typed person has no record. Modifier and Supprimer then each give one
    // message and change neither the file nor the list.
    void modifierAndSupprimerNeedAStoredPerson()
    {
        WriteExamplePersons(folder().toStdString());
        const QByteArray before = [&] {
            QFile f(folder() + "/Augurel.don");
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        clickLine(*w, 0);
        child<QPushButton>(w.get(), "Command7")->click(); // Changer
        child<QPushButton>(w.get(), "Command1")->click(); // Nouveau: a new person now
        typePerson(*w, kPaul);
        // Modifier is enabled even here; the refusal comes only when it is clicked.
        QVERIFY(enabled(*w, "Command10"));
        child<QPushButton>(w.get(), "Command10")->click();
        child<QPushButton>(w.get(), "Command8")->click();
        QCOMPARE(prompts.messages.size(), 2);
        QFile f(folder() + "/Augurel.don");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(listLines(*w).size(), int(ExamplePersons().size()));
    }

    // Deletes the second listed person, then edits one person and adds another, and reopens the
    // folder. Each remaining line still opens its own record, because the deleted slot stays in
    // place and empty instead of the records moving up.
    void deletingKeepsEveryOtherLineOnItsPersonAcrossRestarts()
    {
        WriteExamplePersons(folder().toStdString());
        const int n = int(ExamplePersons().size());
        {
            StudyInput input;
            ScriptedPrompts prompts;
            auto w = open(input, prompts);
            clickLine(*w, 1);
            prompts.answers = {QStringLiteral("O")};
            child<QPushButton>(w.get(), "Command8")->click(); // Supprimer
            QVERIFY(prompts.messages.isEmpty());
            QCOMPARE(listLines(*w).size(), n - 1);
            QCOMPARE(input.recordNumber, 0);
            QVERIFY(!input.fromFile);
            child<QPushButton>(w.get(), "Command7")->click();
            // The line now at index 1 points to record 4.
            clickLine(*w, 1); // the line that followed the deleted one
            QCOMPARE(input.recordNumber, 4);
            QCOMPARE(input.lastName, std::string("Lefèvre"));

            // Rewrite through its new line, then store one more person.
            auto *place = child<QLineEdit>(w.get(), "Text3");
            place->clear();
            QTest::keyClicks(place, QStringLiteral("Arcachon"));
            child<QPushButton>(w.get(), "Command10")->click();
            QCOMPARE(w->files().persons->ReadPerson(4).birthPlace, std::string("Arcachon"));
            child<QPushButton>(w.get(), "Command7")->click();
            child<QPushButton>(w.get(), "Command1")->click();
            typePerson(*w, kPaul);
            // A cancelled label prompt still stores the person, with a label of 8 blanks.
            prompts.answers = {QStringLiteral("O"), QVariant()};
            child<QPushButton>(w.get(), "Command6")->click();
            QCOMPARE(input.recordNumber, n + 2);
            QCOMPARE(listLines(*w).last(), QStringLiteral("        "));
            w->close();
        }
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        const QStringList lines = listLines(*w);
        QCOMPARE(lines.size(), n);
        QVERIFY(!lines.contains(QStringLiteral("Lucien  ")));
        // Slot 3 is skipped. The new person went after the last slot, to n + 2 = 8 with the six
        // example persons, not into the empty slot 3.
        QCOMPARE(std::vector<int>(w->listRecords()), (std::vector<int>{2, 4, 5, 6, 7, n + 2}));
        clickLine(*w, 1);
        QCOMPARE(input.birthPlace, std::string("Arcachon"));
        child<QPushButton>(w.get(), "Command7")->click();
        // The last line, index n - 1, is the person just added.
        clickLine(*w, n - 1);
        QCOMPARE(input.lastName, std::string("Durand"));
    }

    // Uses the whole application shell, so the chart window opened for record 3 is present too.
    // Any answer other than O leaves the files, list, fields and chart window as they were. O
    // empties that person everywhere.
    void supprimerAsksFirstAndOnlyODeletes()
    {
        WriteExamplePersons(folder().toStdString());
        const int n = int(ExamplePersons().size());
        auto files = [&] { return personFileBytes(); };
        const QByteArray before = files();
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {});
        shell.openMainWindow();
        Form1 *w = shell.mainWindow();
        QVERIFY(w);
        clickLine(*w, 1); // Lucien
        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(w, "Option1"), Qt::LeftButton); // a chart of him
        QVERIFY(shell.chartWindow());
        // Used to tell what the chart window shows: the button stays visible after each refused
        // delete and is hidden after the real one.
        auto *skyOfTheDay = child<QPushButton>(shell.chartWindow(), "Command2");
        QVERIFY(skyOfTheDay->isVisible());
        prompts.messages.clear();
        const QString question =
            QStringLiteral("Supprimer la fiche de « Lucien » (Lucien Martin) ? ( O / N ) []");

        // Anything but O, a cancel too, changes nothing at all.
        for (const QVariant &answer : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("N")),
                                       QVariant(QStringLiteral(" n ")), QVariant(QStringLiteral("x"))}) {
            prompts.asked.clear();
            prompts.answers = {answer};
            child<QPushButton>(w, "Command8")->click();
            QCOMPARE(prompts.asked, QStringList{question});
            QVERIFY(prompts.messages.isEmpty());
            QVERIFY(files() == before);
            QCOMPARE(listLines(*w).size(), n);
            QCOMPARE(w->shownRecord(), 3);
            QCOMPARE(shell.input().recordNumber, 3);
            QCOMPARE(fieldText(*w, 1), QStringLiteral("Martin"));
            QVERIFY(enabled(*w, "Command2"));
            QVERIFY(skyOfTheDay->isVisible());
        }

        // " o ", lowercase and with blanks, counts as O.
        prompts.answers = {QStringLiteral(" o ")};
        child<QPushButton>(w, "Command8")->click();
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!listLines(*w).contains(QStringLiteral("Lucien  ")));
        QCOMPARE(listLines(*w).size(), n - 1);
        // The slot stays in the file but now holds a blank person.
        QVERIFY(isBlankPerson(w->files().persons->ReadPerson(3)));
        // Nothing of him in sight, and no study until a person is chosen.
        for (int i = 1; i <= 7; ++i)
            QVERIFY2(fieldText(*w, i).isEmpty(), qPrintable(QString::number(i)));
        QVERIFY(w->birthTime()->localDate()->text().isEmpty());
        QVERIFY(w->birthTime()->zoneName().isEmpty());
        for (const char *off : {"Command2", "Command3", "Command4", "Command9", "Command6", "Command10"})
            QVERIFY2(!enabled(*w, off), off);
        QVERIFY(enabled(*w, "Command1"));
        for (const char *hidden : {"Frame2", "Frame3", "Frame4"})
            QVERIFY2(!child<QGroupBox>(w, hidden)->isVisible(), hidden);
        QVERIFY(child<QListWidget>(w, "List1")->isEnabled());
        QVERIFY(!skyOfTheDay->isVisible());
        // After the delete there is no current study: record 0 and fromFile false.
        QCOMPARE(shell.input().recordNumber, 0);
        QVERIFY(!shell.input().fromFile);
        clickLine(*w, 1); // the person after him, ready to study
        QCOMPARE(shell.input().lastName, std::string("Lefèvre"));
        QVERIFY(enabled(*w, "Command2"));

        // His whole names are emptied in the companion too: a person stored
        // later goes to another slot and never brings them back.
        QTest::mouseClick(child<QPushButton>(w, "Command7"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        typePerson(*w, kPaul);
        prompts.answers = {QStringLiteral("O"), QStringLiteral("Paul")};
        child<QPushButton>(w, "Command6")->click();
        QCOMPARE(shell.input().recordNumber, n + 2);
        QFile companion(folder() + "/Augurel.nom");
        QVERIFY(companion.open(QIODevice::ReadOnly));
        const QByteArray names = companion.readAll();
        // The names file is read in order. The last entry for record 3 is the one that counts, and
        // it must hold empty names.
        std::optional<WholeTexts> last;
        for (const auto &[record, texts] : ParseCompanion(std::string_view(names.constData(), names.size())))
            if (record == 3) last = texts;
        QVERIFY(last && *last == WholeTexts{});
        w->close();
        std::string error;
        // Reopens without the window, to check what is on disk rather than what the window holds
        // in memory.
        const auto reopened = OpenPersonFilesReadOnly(folder().toStdString(), error);
        QVERIFY(reopened);
        QVERIFY(isBlankPerson(reopened->ReadPerson(3)));
        for (const PersonListEntry &entry : reopened->LoadPersonList())
            QVERIFY(reopened->ReadPerson(entry.recordNumber).lastName != "Martin");
    }

    // A study choice emits its signal and then unchecks itself at once, so the same choice can be
    // clicked again.
    void studyChoicesShowTheirFramesAndNeverStaySelected()
    {
        WriteExamplePersons(folder().toStdString());
        StudyInput input;
        ScriptedPrompts prompts;
        auto w = open(input, prompts);
        clickLine(*w, 0);
        child<QPushButton>(w.get(), "Command2")->click();
        QVERIFY(child<QGroupBox>(w.get(), "Frame3")->isVisible());
        // Option5 stays hidden in the house-system frame.
        QVERIFY(!child<QRadioButton>(w.get(), "Option5")->isVisible());
        QSignalSpy houses(w.get(), &Form1::houseSystemChosen);
        auto *campanus = child<QRadioButton>(w.get(), "Option2");
        QTest::mouseClick(campanus, Qt::LeftButton);
        QCOMPARE(houses.size(), 1);
        QCOMPARE(houses[0][0].toString(), QStringLiteral("Campanus"));
        QVERIFY(!campanus->isChecked());

        child<QPushButton>(w.get(), "Command9")->click();
        QVERIFY(child<QGroupBox>(w.get(), "Frame4")->isVisible());
        QVERIFY(!child<QGroupBox>(w.get(), "Frame3")->isVisible());
        QSignalSpy spreads(w.get(), &Form1::spreadChosen);
        auto *arbre = child<QRadioButton>(w.get(), "Option7");
        QVERIFY(arbre->isEnabled());
        QTest::mouseClick(arbre, Qt::LeftButton);
        // Clicked twice, the same spread is signalled twice, because the button was unchecked
        // after the first click.
        QTest::mouseClick(arbre, Qt::LeftButton);
        QCOMPARE(spreads.size(), 2);
        QCOMPARE(input.spreadNumber, 2);
        QVERIFY(!arbre->isChecked());
    }

    // The first click on the title window opens the main window; later clicks reuse it. The main
    // window is created as a child of the title window.
    void titleWindowOpensOneMainWindow()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {});
        shell.splash().show();
        QVERIFY(!shell.mainWindow());
        QTest::mouseClick(&shell.splash(), Qt::LeftButton);
        Form1 *first = shell.mainWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QTest::mouseClick(&shell.splash(), Qt::LeftButton);
        QCOMPARE(shell.mainWindow(), first);
        // Exactly one main window is found among the title window's children after two clicks.
        QCOMPARE(shell.splash().findChildren<Form1 *>().size(), 1);
    }

    // First tests MainWindowPlace on its own with worked screens, then checks that the shell
    // applies it after each study in the chart window.
    void mainWindowStepsAsideFromTheChartWindowWhenTheScreenHasRoom()
    {
        // The chart window's frame at its start place, and the main window's
        // frame, as a window manager with title bars makes them.
        const QRect chart(1, 1, 740, 545);
        // The chart frame ends at x 740 and y 545. A place beside it therefore starts at x 741,
        // and one under it at y 546. Beside needs 741 + 744 = 1485 columns; under needs 546 + 430
        // = 976 rows.
        const QSize main(744, 430);
        struct Case {
            const char *screen;
            QRect available;
            std::optional<QPoint> place;
        };
        // A 1485-wide screen fits beside, while a 1484-wide one does not. 975 rows is one short of
        // the 976 needed for under. A panel starting at x 60 moves the place under the chart to x
        // 60. A 1280 x 800 screen fits neither way.
        const Case cases[] = {
            {"wide enough for both side by side", {0, 0, 1600, 1200}, QPoint(741, 1)},
            // The main window, with its local time beside the fields, is 744
            // wide: beside the chart window it would leave a 1 280 screen,
            // so there it stands under the chart window, still covering none
            // of it.
            {"1280 x 1024: under it", {0, 0, 1280, 1024}, QPoint(1, 546)},
            {"a panel on the left pushes it right", {60, 0, 1220, 1024}, QPoint(60, 546)},
            {"1280 x 800: no room, the chart window comes forward", {0, 0, 1280, 800}, std::nullopt},
            {"1024 x 768", {0, 0, 1024, 768}, std::nullopt},
            {"one pixel short on the right and under it", {0, 0, 1484, 975}, std::nullopt},
            {"just enough on the right", {0, 0, 1485, 600}, QPoint(741, 1)},
        };
        for (const Case &c : cases) {
            const auto place = MainWindowPlace(c.available, chart, main);
            // nullopt means the main window is left where it is.
            QVERIFY2(place == c.place, c.screen);
            if (!place) continue;
            const QRect moved(*place, main);
            QVERIFY2(!moved.intersects(chart), c.screen);
            QVERIFY2(c.available.contains(moved), c.screen);
        }

        // Each study in the chart window: the main window stands aside when
        // it can, and is left where it is when it cannot.
        WriteExamplePersons(folder().toStdString());
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {});
        QRect screen(0, 0, 1600, 1200);
        // The lambda reads `screen` by reference, so changing it below changes the screen the
        // shell sees.
        shell.setAvailableScreen([&] { return screen; });
        shell.openMainWindow();
        Form1 *w = shell.mainWindow();
        QVERIFY(w);
        // Moved to a known place, so the check after the second study can tell that nothing moved
        // it.
        w->move(100, 100);
        clickLine(*w, 0);
        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(w, "Option1"), Qt::LeftButton);
        Form2 *chartWindow = shell.chartWindow();
        QVERIFY(chartWindow);
        QTRY_VERIFY(!w->frameGeometry().intersects(chartWindow->frameGeometry()));
        // Placed just right of the chart window, level with its top.
        QCOMPARE(w->pos(), QPoint(chartWindow->frameGeometry().right() + 1, chartWindow->pos().y()));

        screen = QRect(0, 0, 1024, 768);
        w->move(100, 100);
        // The answer to the month prompt of the biorhythm study.
        prompts.answers = {QStringLiteral("03/2026")};
        QTest::mouseClick(child<QPushButton>(w, "Command4"), Qt::LeftButton); // Biorythmes
        QVERIFY(chartWindow->biorhythmMonth());
        // A 1024 x 768 screen has no room, so the main window stays at 100,100 and the chart
        // window is made active instead.
        QCOMPARE(w->pos(), QPoint(100, 100));
        QTRY_VERIFY(chartWindow->isActiveWindow());
    }

    // A directory with the person file's name makes that file unopenable. The shell emits failed
    // once, opens no window, and gives one message that names the file.
    void unusableFolderIsSaidNotCrashed()
    {
        QDir().mkpath(folder() + "/Augurel.don");
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {});
        QSignalSpy failed(&shell, &AppShell::failed);
        shell.openMainWindow();
        QCOMPARE(failed.size(), 1);
        QVERIFY(!shell.mainWindow());
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].contains(QStringLiteral("Augurel.don")));
    }

    // A second lock on the same folder is refused with the "déjà ouvert" message. It is granted
    // once the first lock is released.
    void secondProgramOnTheSameFilesIsRefused()
    {
        QLockFile first(personFilesLockPath(folder()));
        QVERIFY(!lockPersonFiles(first));
        QLockFile second(personFilesLockPath(folder()));
        const auto refused = lockPersonFiles(second);
        QVERIFY(refused);
        QVERIFY(refused->contains(QStringLiteral("déjà ouvert")));
        first.unlock();
        QVERIFY(!lockPersonFiles(second)); // free again once the first one has gone
    }

    void folderWithoutRightToWriteIsSaid()
    {
        // A folder that cannot hold the lock (here one that is not there,
        // which stops the superuser too) is said before any window opens.
        const QString missing = folder() + QStringLiteral("/absent");
        QLockFile lock(personFilesLockPath(missing));
        // The message names the folder the program could not write to.
        QCOMPARE(lockPersonFiles(lock),
                 std::optional<QString>(
                     QStringLiteral("Augurelle ne peut pas écrire dans le dossier « %1 », où il garde "
                                    "les fiches des personnes. Lancez-le depuis un dossier où vous "
                                    "pouvez écrire.")
                         .arg(missing)));
    }

    // The about box is created with new and watched through a QPointer, to check that it deletes
    // itself when closed.
    void aboutBoxAndSystemInformation()
    {
        ScriptedPrompts prompts;
        auto *about = new frmAbout(prompts);
        QPointer<frmAbout> guard(about);
        about->show();
        QCOMPARE(about->windowTitle(), QStringLiteral("À propos de AUGURELLE"));
        QCOMPARE(about->size(), QSize(387, 241));
        QCOMPARE(about->pos(), QPoint(156, 129));
        QCOMPARE(child<QLabel>(about, "lblTitle")->text(), QStringLiteral(" A U G U R E L L E"));
        // The trailing blank is part of the expected text.
        QCOMPARE(child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version 1         Aout  2000 "));
        // The credits, with the place atlas's (its data's licence asks for it).
        const QStringList credits = child<QTextEdit>(about, "Text1")->toPlainText().split('\n');
        QCOMPARE(credits.size(), 5);
        QCOMPARE(credits.mid(3).join(' '),
                 QStringLiteral("Atlas des lieux : données GeoNames (www.geonames.org), licence CC BY 3.0"));
        // Every line whole and in sight: none wraps, none goes below the box.
        const QTextEdit *box = child<QTextEdit>(about, "Text1");
        // A line count of 5 matches the five paragraphs, so no paragraph wraps.
        QCOMPARE(box->document()->lineCount(), 5);
        QVERIFY(box->document()->size().height() <= box->viewport()->height());
        QCOMPARE(child<QTextEdit>(about, "Text1")->alignment(), Qt::AlignCenter);
        QVERIFY(child<QTextEdit>(about, "Text1")->isReadOnly());
        QCOMPARE(child<QPushButton>(about, "cmdSysInfo")->text(), QStringLiteral("&Infos système..."));

        QStringList started;
        // The starter records each launch instead of running the program, and returning true
        // reports that the start succeeded.
        about->setStarter([&](const QString &program, const QStringList &arguments) {
            started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            return true;
        });
        // The tool is looked for only in the test folder, where it does not exist at first.
        about->setSearchPath(folder());
        child<QPushButton>(about, "cmdSysInfo")->click();
        QCOMPARE(prompts.messages, QStringList{QStringLiteral(
                                       "Les informations système ne sont pas disponibles actuellement")});
        // An empty file with owner read and execute rights is enough for the tool to be found.
        QFile tool(folder() + "/kinfocenter");
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        child<QPushButton>(about, "cmdSysInfo")->click();
        // The tool is started with no arguments, so the join leaves only the trailing blank. No
        // second message is added.
        QCOMPARE(started, QStringList{folder() + "/kinfocenter "});
        QCOMPARE(prompts.messages.size(), 1);

        QTest::keyClick(about, Qt::Key_Escape);
        // Escape closes the box, and the box is then deleted, so the guard becomes null.
        QTRY_VERIFY(guard.isNull()); // closed and gone, as with "OK"
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot in turn. The moc include is needed
// because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(WindowTests)
#include "test_form1.moc"
