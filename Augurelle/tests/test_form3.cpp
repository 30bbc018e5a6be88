// The numerology window and the biorhythms offscreen, started from the main
// window as a user does: the names asked for and kept in the person files,
// the heading, the results and "Détails", closing and opening again,
// printing without a printer; the chart window lent to the biorhythms and
// given back to the astrology.
#include "appshell.h"
#include "numerology/numerologystudy.h"
#include "pdfreading.h"
#include "platform/paintercanvas.h"
#include "records/examplepersons.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "windowtestkit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace augurelle;

namespace {

const QString kResources = QStringLiteral(AUGURELLE_RESOURCES);

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the text operations whose string equals text exactly; each comparison adds 0 or 1. A
// count of 1 after a second study shows the window drew its heading afresh and did not add it to
// the old drawing.
int drawnCount(const std::vector<DrawOp> &ops, const std::string &text)
{
    int n = 0;
    for (const DrawOp &op : ops)
        n += op.kind == DrawOp::Kind::Text && op.text == text;
    return n;
}

// Returns the first text operation with exactly this string, or null. Callers check the pointer,
// or rely on an earlier check that found the same text.
const DrawOp *drawnText(const std::vector<DrawOp> &ops, const std::string &text)
{
    for (const DrawOp &op : ops)
        if (op.kind == DrawOp::Kind::Text && op.text == text) return &op;
    return nullptr;
}

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// A text printed on the window and the box it covers there: from its
// first pixel to its last, from its font's ascent to its descent.
struct Printed {
    QString text;
    QRectF box;
};

// Gives each drawn text a box whose top-left is the operation's point. The width is the larger of
// the advance and the tight bounding rectangle's right edge, so glyphs that reach past the
// advance, as italics can, still count. The height is ascent plus descent. The metrics are built
// on the window's image, so they use that device's resolution.
std::vector<Printed> printedTexts(const Form3 &w)
{
    std::vector<Printed> printed;
    for (const DrawOp &op : w.drawnOps()) {
        if (op.kind != DrawOp::Kind::Text) continue;
        const QString text = q(op.text);
        const QFontMetricsF metrics(toQFont(op.font), &w.image());
        const qreal width =
            std::max(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right());
        printed.push_back({text, QRectF(op.a.x, op.a.y, width, metrics.ascent() + metrics.descent())});
    }
    return printed;
}

// A typed person, married to a spouse named as the study starts.
StudyInput typedPerson(const QString &lastName, const QString &firstName, const QString &place)
{
    // Fills the input the way the main window would from seven typed fields; qFatal ends the whole
    // run if ReadFields returns an error.
    StudyInput input;
    const PersonFields fields{lastName.toStdString(),
                              firstName.toStdString(),
                              place.toStdString(),
                              "-48,51",
                              "-179,59",
                              "28/12/1987",
                              "23,59"};
    if (const auto error = ReadFields(fields, input)) qFatal("%s", error->message.c_str());
    // Affichage runs on the input after the fields are read and before the spouse names are set.
    Affichage(input);
    // The spouse takes the person's own names, cut to 40 characters. In the case with a
    // 2048-character surname, the spouse's surname is therefore the only form of it that can show
    // whole.
    input.spouseLastName = lastName.left(40).toStdString();
    input.spouseFirstName = firstName.left(40).toStdString();
    return input;
}

} // namespace

// QTest calls initTestCase once, then init before every other slot, so each test starts with its
// own folder of example persons.
class NumerologyWindowTests : public QObject {
    Q_OBJECT

    // A folder of its own for each test, with the example persons.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }

    // Opens the main window and clicks the given line of its list. It returns null without
    // clicking when no window opened, so callers verify the pointer.
    Form1 *openWith(AppShell &shell, int line)
    {
        shell.openMainWindow();
        Form1 *main = shell.mainWindow();
        if (main) clickLine(*main, line);
        return main;
    }

  private slots:
    // The locale is set once for every test, so locale-dependent formatting and parsing follow
    // French rules throughout.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void init()
    {
        // Replacing the pointer deletes the previous test's folder together with its files.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // WriteExamplePersons returns an empty string on success; comparing it as a QString puts
        // any error message in the failure output.
        QCOMPARE(q(WriteExamplePersons(folder().toStdString())), QString());
    }

    void typedPersonIsAskedEverythingAndNothingIsStored()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        shell.openMainWindow();
        Form1 *main = shell.mainWindow();
        QVERIFY(main);
        // The two files are taken before a person is typed and compared at the end, to prove that
        // a typed study writes nothing to them.
        const QByteArray persons = fileBytes(folder() + "/Augurel.don");
        const QByteArray labels = fileBytes(folder() + "/Augurel.ret");
        child<QPushButton>(main, "Command1")->click();
        typePerson(*main, {"Martin", "Jean", "Rennes", "48,07", "1,41", "12/03/1950", "9,30"});
        // The scripted "N" goes to the prompt raised by the Command6 click.
        prompts.answers = {QStringLiteral("N")};
        child<QPushButton>(main, "Command6")->click();

        // asked is cleared so the comparison below covers only the numerology prompts. The
        // lowercase "n" is still taken as no, as the unmarried result shows.
        prompts.asked.clear();
        prompts.answers = {QStringLiteral("Dupont"), QStringLiteral("n")};
        QTest::mouseClick(child<QPushButton>(main, "Command3"), Qt::LeftButton);
        Form3 *w = shell.numerologyWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Form3"));
        // Each prompt is recorded with its default in brackets, empty here.
        QCOMPARE(prompts.asked, QStringList({"Entrez nom Jeune Fille de votre Mère :? []", "MARIE (O/N): ? []"}));

        // The window as designed: the box and the button at their places
        // (the button under the box, hiding none of it), under a menu
        // "Fichier" with "Imprimer" and "Quitter".
        QWidget *client = w->centralWidget();
        QCOMPARE(client->size(), QSize(649, 510));
        QCOMPARE(w->textBox()->geometry(), QRect(8, 80, 625, 393));
        QCOMPARE(w->detailsButton()->geometry(), QRect(256, 478, 121, 25));
        QCOMPARE(w->detailsButton()->text(), QStringLiteral("Détails"));
        QVERIFY(w->detailsButton()->isVisible());
        QCOMPARE(w->menuBar()->actions().size(), 1);
        QCOMPARE(w->menuBar()->actions()[0]->text(), QStringLiteral("&Fichier"));
        QCOMPARE(w->printAction()->text(), QStringLiteral("&Imprimer"));
        QCOMPARE(w->quitAction()->text(), QStringLiteral("&Quitter"));
        // The pixel lies between the menu and the box, whose top is at 80, so it shows the
        // window's grey background.
        QCOMPARE(w->image().pixelColor(300, 70), QColor(224, 224, 224));

        // The heading printed on the window.
        const auto &ops = w->drawnOps();
        // Each expected text comes with its drawing point, and the Points are compared exactly.
        // The typed "48,07" and "9,30" come back reprinted with a point, as "48.07" and "9.3".
        const std::pair<const char *, Point> heading[] = {
            {"Etude  Numérologique", {200, 0}},
            {" De : Jean  Martin", {80, 20}},
            {"Né(e) à : Rennes", {4000.0 / 15, 20}},
            {" Position =  N  48.07 ; W  1.41", {6500.0 / 15, 20}},
            {"A  9.3  h.", {5000.0 / 15, 40}},
        };
        for (const auto &[text, at] : heading) {
            const DrawOp *op = drawnText(ops, text);
            QVERIFY2(op, text);
            QCOMPARE(op->a, at);
            QCOMPARE(op->font.family, std::string("Arial Black"));
        }
        QVERIFY(drawnText(ops, "Etude  Numérologique")->font.italic);
        QCOMPARE(drawnText(ops, " De : Jean  Martin")->font.points, 9.0);

        // The results: an unmarried person's.
        const NumerologyResult expected = NumerologyNumbers({"Martin", "Jean", "Dupont"}, false, 12, 3, 1950);
        QCOMPARE(w->result(), expected);
        QCOMPARE(w->boxText(), q(ResultsText(expected)));
        // boxText is the text as the window set it. The widget's own plain text is compared
        // through asBoxGivesItBack instead.
        QCOMPARE(w->textBox()->toPlainText(), asBoxGivesItBack(q(ResultsText(expected))));
        QCOMPARE(w->textBox()->font().pointSizeF(), 14.0);
        QVERIFY(w->textBox()->font().italic());
        QVERIFY(!w->boxText().contains("Conjoint"));

        // Pressing "Détails" hides the button, replaces the results with DetailsText and drops the
        // box's font from 14 to 9 points.
        QTest::mouseClick(w->detailsButton(), Qt::LeftButton);
        QVERIFY(!w->detailsButton()->isVisible());
        QCOMPARE(w->boxText(), q(DetailsText(expected)));
        QCOMPARE(w->textBox()->font().pointSizeF(), 9.0);

        // Again on the open window: asked again, married this time; the
        // heading is the new one alone, "Détails" stays hidden.
        prompts.asked.clear();
        prompts.answers = {QStringLiteral("Dupont"), QStringLiteral("O"), QStringLiteral("Durand"),
                           QStringLiteral("Marie")};
        QTest::mouseClick(child<QPushButton>(main, "Command3"), Qt::LeftButton);
        // The open window is reused rather than a second one opened.
        QCOMPARE(shell.numerologyWindow(), w);
        QCOMPARE(prompts.asked.size(), 4);
        QCOMPARE(prompts.asked[3], QStringLiteral("Entrez prénom conjoint : ?  []"));
        QVERIFY(w->result().married);
        QVERIFY(w->boxText().contains("    Personnalité Conjoint = 9"));
        // The button stays hidden because it was already pressed on this window.
        QVERIFY(!w->detailsButton()->isVisible());
        QCOMPARE(drawnCount(w->drawnOps(), "Etude  Numérologique"), 1);
        // The spouse's line comes with the names known when the study starts.
        prompts.answers = {QStringLiteral("Dupont"), QStringLiteral("O"), QStringLiteral("Durand"),
                           QStringLiteral("Marie")};
        w->RunStudy();
        const DrawOp *spouse = drawnText(w->drawnOps(), " Conjoint(e) de Marie  Durand");
        QVERIFY(spouse);
        // At its place, or just low enough to clear the date's line.
        const DrawOp *date = drawnText(w->drawnOps(), " Le  " + shell.input().dateLine);
        QVERIFY(date);
        const QFontMetricsF dateMetrics(toQFont(date->font), &w->image());
        QCOMPARE(spouse->a.x, 2000.0 / 15);
        // The spouse line's y is the larger of its designed position and the bottom of the date
        // line. For example, a date line at y 40 whose font gives ascent plus descent of 16 puts
        // the spouse line at 56, below the date rather than over it.
        QCOMPARE(spouse->a.y, std::max(800.0 / 15, date->a.y + dateMetrics.ascent() + dateMetrics.descent()));

        // Both files are byte for byte as before the typed study.
        QCOMPARE(fileBytes(folder() + "/Augurel.don"), persons);
        QCOMPARE(fileBytes(folder() + "/Augurel.ret"), labels);
    }

    void longNamesKeepTheHeadingClearOfItself()
    {
        struct Case {
            const char *what;
            // The number of characters taken for each field.
            int lastName, firstName, place; // characters
            // Whether the full last name must appear among the printed texts.
            bool whole;                     // every text printed whole
        };
        const QString kLastName =
            QStringLiteral("Lefèbvre-Dumoulinière de Saint-Éloi-Hérault-Bézieux-Lagrèze");
        const QString kFirstName = QStringLiteral("Marie-Hélène Anne-Sophie Ève-Léonie Zoé-Aimée Thérèse");
        const QString kPlace =
            QStringLiteral("Saint-Étienne-du-Bois-lès-Château-Thierry-sur-Sèvre-Niortaise");
        // Only the last case is longer than the sample strings, so only its surname is expected to
        // be cut.
        const Case cases[] = {
            {"the widths of the record", 21, 12, 21, true},
            {"30 characters", 30, 30, 30, true},
            {"40 characters", 40, 40, 40, true},
            {"a surname of 4 KB", 2048, 40, 40, false},
        };
        for (const Case &c : cases) {
            // Takes the first length characters, or, when the sample is shorter, length copies of
            // 'é'. The 2048 case is therefore 2048 'é' characters.
            const auto cut = [](const QString &text, int length) {
                return length <= text.size() ? text.left(length) : QString(length, QChar(0xE9));
            };
            StudyInput input =
                typedPerson(cut(kLastName, c.lastName), cut(kFirstName, c.firstName), cut(kPlace, c.place));
            ScriptedPrompts prompts;
            // The spouse names given are the ones typedPerson set, so the spouse line carries
            // known lengths.
            prompts.answers = {QStringLiteral("Lagrange"), QStringLiteral("O"), q(input.spouseLastName),
                               q(input.spouseFirstName)};
            // The window is built directly, without the shell or main window, with an empty last
            // argument.
            Form3 w(input, prompts, {});
            w.RunStudy();
            QVERIFY2(w.result().married, c.what);
            const std::vector<Printed> printed = printedTexts(w);
            // Seven texts are expected, so a text split into pieces or drawn twice fails here.
            QCOMPARE(printed.size(), std::size_t(7));
            // Above the results box, within the window.
            const QRectF room(0, 0, w.centralWidget()->width(), w.textBox()->geometry().top());
            QString all;
            for (std::size_t i = 0; i < printed.size(); ++i) {
                // Every box must lie inside the room, and each pair of boxes is checked once for
                // overlap.
                QVERIFY2(room.contains(printed[i].box),
                         qPrintable(QStringLiteral("%1: %2").arg(c.what, printed[i].text)));
                for (std::size_t j = i + 1; j < printed.size(); ++j)
                    QVERIFY2(!printed[i].box.intersects(printed[j].box),
                             qPrintable(QStringLiteral("%1: « %2 » meets « %3 »")
                                            .arg(c.what, printed[i].text, printed[j].text)));
                // Joining with newlines keeps a search from matching across two texts.
                all += printed[i].text + QLatin1Char('\n');
            }
            // Both strings must be non-empty, since an empty one would be found in any text.
            QVERIFY(!input.positionText.empty() && !input.dateLine.empty());
            // These texts must appear whole in every case, including the 40-character spouse
            // names.
            for (const std::string *text : {&input.firstName, &input.birthPlace, &input.spouseLastName,
                                            &input.spouseFirstName, &input.positionText, &input.dateLine})
                QVERIFY2(all.contains(q(*text)), c.what);
            // The last name appears whole except in the 4 KB case, where an ellipsis must show
            // that it was cut.
            QCOMPARE(all.contains(q(input.lastName)), c.whole);
            if (!c.whole) QVERIFY(all.contains(QStringLiteral("…")));
        }
    }

    void detailsButtonHidesNoResult()
    {
        // A married person of personality 1: the longest table of results.
        StudyInput input =
            typedPerson(QStringLiteral("Martin"), QStringLiteral("Anne-Sophie"), QStringLiteral("Rennes"));
        ScriptedPrompts prompts;
        prompts.answers = {QStringLiteral("Roux"), QStringLiteral("O"), QStringLiteral("Girard"),
                           QStringLiteral("Luc")};
        Form3 w(input, prompts, {});
        w.RunStudy();
        // With these names the personality number is 1, and the person is married.
        QCOMPARE(w.result().personalityNumber, 1);
        QVERIFY(w.result().married);
        QWidget *client = w.centralWidget();
        const QRect button = w.detailsButton()->geometry();
        QTextEdit *box = w.textBox();
        // Pending events are handled first so the document's size and the scroll bar's range are
        // up to date.
        QApplication::processEvents();
        // What the box paints of the results, at the top and scrolled to
        // the end: the results' lines within the box's inside.
        for (const int scroll : {box->verticalScrollBar()->minimum(), box->verticalScrollBar()->maximum()}) {
            box->verticalScrollBar()->setValue(scroll);
            // The document's rectangle in viewport coordinates, moved up by the scroll value.
            const QRectF lines(QPointF(0, -scroll), box->document()->size());
            const QRectF painted = QRectF(box->viewport()->rect()).intersected(lines);
            // Maps the painted part into client coordinates, the coordinates in which the button's
            // geometry is compared.
            const QRectF shown(box->viewport()->mapTo(client, painted.topLeft().toPoint()), painted.size());
            QVERIFY(!shown.isEmpty());
            QVERIFY2(!shown.intersects(QRectF(button)),
                     qPrintable(QStringLiteral("scrolled to %1").arg(scroll)));
        }
        // Used, the button goes and the box keeps its place.
        QTest::mouseClick(w.detailsButton(), Qt::LeftButton);
        // Once the button is hidden, the box keeps its designed geometry and does not grow into
        // the button's place.
        QCOMPARE(box->geometry(), QRect(8, 80, 625, 393));
    }

    void storedPersonKeepsTheNamesItWasAskedFor()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWith(shell, 0); // Marie Dupont: no extra names yet
        QVERIFY(main);
        // Only the maiden name and the married question are asked here.
        prompts.answers = {QStringLiteral("Berthier"), QStringLiteral("N")};
        QTest::mouseClick(child<QPushButton>(main, "Command3"), Qt::LeftButton);
        Form3 *w = shell.numerologyWindow();
        QVERIFY(w);
        QVERIFY(prompts.messages.isEmpty());
        // The answered maiden name is written into the person's record, read back as number 2 of
        // the persons file.
        QCOMPARE(main->files().persons->ReadPerson(2).motherMaidenName, std::string("Berthier"));
        QVERIFY(!w->result().married);

        // "Quitter" closes the window; the next study opens it afresh and
        // asks only for what the record still lacks.
        QPointer<Form3> closed = w;
        w->quitAction()->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        prompts.asked.clear();
        // The maiden name is now in the record, so only the married question and the spouse names
        // are asked. The lowercase "o" counts as yes.
        prompts.answers = {QStringLiteral("o"), QStringLiteral("Girard"), QStringLiteral("Luc")};
        QTest::mouseClick(child<QPushButton>(main, "Command3"), Qt::LeftButton);
        w = shell.numerologyWindow();
        QVERIFY(w);
        QVERIFY(w->detailsButton()->isVisible());
        QCOMPARE(prompts.asked, QStringList({"MARIE (O/N): ? []", "Entrez Nom du conjoint : ? []",
                                             "Entrez prénom conjoint : ?  []"}));
        QVERIFY(w->result().married);
        const PersonRecord record = main->files().persons->ReadPerson(2);
        QCOMPARE(record.spouseLastName, std::string("Girard"));
        QCOMPARE(record.spouseFirstName, std::string("Luc"));
        // The study changes only the added names and leaves the record's last name as it was.
        QCOMPARE(record.lastName, std::string("Dupont"));

        // A stored person whose record holds both names: no question at all.
        prompts.asked.clear();
        // No answers are queued, so the empty asked list shows that nothing was even asked.
        QTest::mouseClick(child<QPushButton>(main, "Command3"), Qt::LeftButton);
        QVERIFY(prompts.asked.isEmpty());
        QVERIFY(w->boxText().contains("    Personnalité Conjoint = "));

        // "Modifier" keeps the names the study added.
        clickLine(*main, 0);
        auto *place = child<QLineEdit>(main, "Text3");
        place->clear();
        QTest::keyClicks(place, QStringLiteral("Paris 8e"));
        QTest::mouseClick(child<QPushButton>(main, "Command10"), Qt::LeftButton);
        const PersonRecord modified = main->files().persons->ReadPerson(2);
        QCOMPARE(modified.birthPlace, std::string("Paris 8e"));
        QCOMPARE(modified.motherMaidenName, std::string("Berthier"));
        QCOMPARE(modified.spouseLastName, std::string("Girard"));
    }

    void printingWithoutAPrinterOffersAPdf()
    {
        // The PDF path is taken only when no default printer exists, so machines with a printer
        // skip the test.
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a printer");
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWith(shell, 2); // Hélène: a spouse, no mother's name
        QVERIFY(main);
        // This record already holds a spouse, so only the maiden name is needed.
        prompts.answers = {QStringLiteral("Roux")};
        QTest::mouseClick(child<QPushButton>(main, "Command3"), Qt::LeftButton);
        Form3 *w = shell.numerologyWindow();
        QVERIFY(w);
        QCOMPARE(prompts.asked.last(), QStringLiteral("Entrez nom Jeune Fille de votre Mère :? []"));
        QVERIFY(w->result().married);
        const QString pdf = folder() + QStringLiteral("/étude.pdf");
        // saveAnswers supplies the path chosen in the save dialog; it contains accented
        // characters.
        prompts.saveAnswers = {pdf};
        w->printAction()->trigger();
        // The file must begin with the PDF header.
        QCOMPARE(fileBytes(pdf).left(5), QByteArray("%PDF-"));
        QVERIFY(prompts.messages.last().contains(pdf));

        // The table of results shows whole in its box: one page, the
        // heading, the table and the button as texts, and no number.
        PdfReading reading = readPdfText(pdf);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        QCOMPARE(reading.pages.size(), 1);
        QString page = readable(reading.pages[0]);
        // The whole results text must be on the page, which shows the table fits in its box.
        for (const QString &shown : {QStringLiteral("Etude Numérologique"), QStringLiteral("De : Hélène"),
                                     readable(w->boxText()), QStringLiteral("Détails")})
            QVERIFY2(page.contains(readable(shown)), qPrintable(shown + " / " + page));
        // A single page carries no page number.
        QVERIFY(!page.contains(readable(QStringLiteral("Page 1"))));

        // "Détails", longer than its box: the part the box shows on the
        // first page, then the whole text on numbered pages, once, in order.
        QTest::mouseClick(w->detailsButton(), Qt::LeftButton);
        const QString details = folder() + QStringLiteral("/détails.pdf");
        prompts.saveAnswers = {details};
        w->printAction()->trigger();
        QCOMPARE(prompts.messages.last(),
                 QStringLiteral("La page est enregistrée dans « %1 ».").arg(details));
        reading = readPdfText(details);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        const int count = int(reading.pages.size());
        // At least three pages: the first page plus two or more numbered pages that follow it.
        QVERIFY2(count >= 3, qPrintable(QString::number(count)));
        page = readable(reading.pages[0]);
        QVERIFY2(page.contains(readable(QStringLiteral("De : Hélène"))), qPrintable(page));
        QVERIFY2(page.contains(readable(QStringLiteral("Page 1 / %1").arg(count))), qPrintable(page));
        QVERIFY(!page.contains(readable(QStringLiteral("Détails")))); // the button went when pressed
        // Each following page starts with this header line and ends with "Page n / count"; the
        // lines between them are collected.
        const QString who = QStringLiteral("Étude numérologique — Hélène Lefèvre");
        QString following;
        for (int n = 2; n <= count; ++n) {
            const QStringList lines = reading.pages[n - 1].trimmed().split(QLatin1Char('\n'));
            QVERIFY(lines.size() > 2);
            QCOMPARE(lines.first().simplified(), who);
            QCOMPARE(lines.last().simplified(), QStringLiteral("Page %1 / %2").arg(n).arg(count));
            // The pages' middle lines are joined with spaces and, through readable, must equal the
            // whole details text, proving it is printed once, in order, with nothing dropped.
            following += lines.mid(1, lines.size() - 2).join(QLatin1Char(' ')) + QLatin1Char(' ');
        }
        const QString whole = readable(w->boxText());
        QCOMPARE(readable(following), whole);
        // The check is meaningful only if the text really is long enough to need more pages.
        QVERIFY(whole.size() > 2000);
    }

    // The biorhythm month printed: its title and the person's lines as
    // texts, the curves and the frame in lines, no picture at all.
    void printedBiorhythmMonthIsTextAndLines()
    {
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a printer");
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWith(shell, 0);
        QVERIFY(main);
        prompts.answers = {QStringLiteral("3/2025")};
        QTest::mouseClick(child<QPushButton>(main, "Command4"), Qt::LeftButton);
        Form2 *w = shell.chartWindow();
        QVERIFY(w && w->biorhythmMonth());
        const QString pdf = folder() + QStringLiteral("/biorythmes.pdf");
        prompts.saveAnswers = {pdf};
        // Prints the chart window directly, with the March 2025 month already drawn.
        w->PrintChartWindow();
        QCOMPARE(prompts.saveTitles.last(),
                 QStringLiteral("Aucune imprimante : enregistrer les biorythmes en PDF"));
        QCOMPARE(prompts.messages.last(), QStringLiteral("La page est enregistrée dans « %1 ».").arg(pdf));
        const PdfReading reading = readPdfText(pdf);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        QCOMPARE(reading.pages.size(), 1);
        const QString page = readable(reading.pages[0]);
        for (const QString &shown :
             {QStringLiteral("B I O R Y T H M E S"), QStringLiteral("Pour le Mois de Mars 2025"),
              QStringLiteral("De : Marie Dupont"), QStringLiteral("Né(e) à : Paris")})
            QVERIFY2(page.contains(readable(shown)), qPrintable(shown + " / " + page));
        QString error;
        // The page holds no embedded image, so the curves and frame must be drawn as vector lines.
        const std::vector<PdfImage> images = readPdfImages(pdf, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(images.size(), std::size_t(0));
    }

    void biorhythmsBorrowTheChartWindowAndGiveItBack()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWith(shell, 0);
        QVERIFY(main);
        // Command2 and then Option1 put an astrology chart in the chart window before the
        // biorhythms borrow it.
        QTest::mouseClick(child<QPushButton>(main, "Command2"), Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(main, "Option1"), Qt::LeftButton);
        Form2 *w = shell.chartWindow();
        QVERIFY(w && w->chart());
        // Fixing today's date makes the default offered in the prompt, "[04/2026]", the same on
        // every run.
        w->setToday([] { return QDate(2026, 4, 9); });

        prompts.answers = {QStringLiteral("3/2025")};
        QTest::mouseClick(child<QPushButton>(main, "Command4"), Qt::LeftButton);
        // The biorhythms reuse the chart window instead of opening another.
        QCOMPARE(shell.chartWindow(), w);
        QCOMPARE(prompts.asked.last(), QStringLiteral("Entrez MOIS et ANNEE de l'Etude ( MM/AAAA ) :?  [04/2026]"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Biorythmes"));
        for (int n = 1; n <= 9; ++n)
            QVERIFY2(!w->commandButton(n)->isVisible(), qPrintable(QString::number(n)));
        QVERIFY(!w->chart());
        // The chart is gone: the drawing starts again with the heading.
        const auto &ops = w->drawnOps();
        QVERIFY(!ops.empty());
        // The first operation is the drawing position set before the first text.
        QCOMPARE(ops.front().kind, DrawOp::Kind::Point); // the drawing position of the first text
        QVERIFY(drawnText(ops, " B I O R Y T H M E S"));
        QVERIFY(!drawnText(ops, " Thème Astral"));
        QVERIFY(drawnText(ops, "Pour le Mois de  Mars  2025"));
        // A "31" is drawn because March has 31 days.
        QVERIFY(drawnText(ops, "31"));
        QCOMPARE(w->biorhythmMonth(), (std::optional<StudyMonth>(StudyMonth{3, 2025})));
        // The frame's light cyan in the window's pixels.
        QCOMPARE(w->image().pixelColor(300, 250), QColor(192, 255, 255));

        // A month that is none: said, and no curve drawn.
        prompts.answers = {QStringLiteral("13/2025")};
        QTest::mouseClick(child<QPushButton>(main, "Command4"), Qt::LeftButton);
        QVERIFY(prompts.messages.last().contains("« 13/2025 » n'est pas un mois"));
        QVERIFY(drawnText(w->drawnOps(), " B I O R Y T H M E S"));
        QVERIFY(!drawnText(w->drawnOps(), "Pour le Mois de  Mars  2025"));
        QVERIFY(!w->biorhythmMonth());
        // A QVariant with no value as the answer gives a message starting "Aucun mois".
        prompts.answers = {QVariant()};
        QTest::mouseClick(child<QPushButton>(main, "Command4"), Qt::LeftButton);
        QVERIFY(prompts.messages.last().startsWith("Aucun mois"));

        // A chart afterwards gets its caption and buttons back.
        QTest::mouseClick(child<QRadioButton>(main, "Option2"), Qt::LeftButton);
        QCOMPARE(w->windowTitle(), QStringLiteral("Astrologie"));
        for (const int n : {1, 2, 3, 4, 5, 7, 8})
            QVERIFY2(w->commandButton(n)->isVisible(), qPrintable(QString::number(n)));
        QVERIFY(w->chart());
        QVERIFY(!drawnText(w->drawnOps(), " B I O R Y T H M E S"));

        // Closed, the window comes back for the biorhythms too.
        QPointer<Form2> closed = w;
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        prompts.answers = {QStringLiteral("02/2024")};
        QTest::mouseClick(child<QPushButton>(main, "Command4"), Qt::LeftButton);
        QVERIFY(shell.chartWindow());
        // February 2024 has 29 days, so "29" is drawn and "30" is not.
        QVERIFY(drawnText(shell.chartWindow()->drawnOps(), "29"));
        QVERIFY(!drawnText(shell.chartWindow()->drawnOps(), "30"));
    }
};

QTEST_MAIN(NumerologyWindowTests)
#include "test_form3.moc"
