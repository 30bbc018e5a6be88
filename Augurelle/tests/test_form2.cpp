// The chart window offscreen: a chart started from the main window for a
// stored person, the pixels of its kept image, the data panel, the sky of
// the day, closing and loading again, printing without a printer, the
// chart image saved as PNG, SVG and PDF, and the biorhythms' image and
// print under their own title.
#include "appshell.h"
#include "interpretation/interpretation.h"
#include "pdfreading.h"
#include "records/examplepersons.h"
#include "ui/form2.h"
#include "ui/form6.h"
#include "windowtestkit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>

using namespace augurelle;

namespace {

// Folder of the program's resources, fixed at build time by the AUGURELLE_RESOURCES macro; every
// AppShell in these tests is built with it as its only resource path.
const QString kResources = QStringLiteral(AUGURELLE_RESOURCES);

// Each coordinate is rounded down with floor, so a point such as (250.5, 250.5) reads pixel (250,
// 250), and -0.5 goes to -1 rather than to 0 as a plain int cast would.
QColor pixel(const QImage &image, Point p)
{
    return image.pixelColor(int(std::floor(p.x)), int(std::floor(p.y)));
}

// How many of the points at `radius` around `centre` have exactly `colour`.
int ringCount(const QImage &image, Point centre, double radius, QColor colour, int samples)
{
    // The samples are spread evenly round the full turn; x takes the sine and y the cosine, so
    // sample 0 lies straight below the centre in image coordinates. Only exact colour matches
    // count, so callers ask for a share of hits rather than every one.
    int found = 0;
    for (int i = 0; i < samples; ++i) {
        // With 72 samples the step is 5 degrees; i = 18 gives a = π/2, the point to the right of
        // the centre.
        const double a = 2 * M_PI * i / samples;
        if (pixel(image, {centre.x + radius * std::sin(a), centre.y + radius * std::cos(a)}) == colour) ++found;
    }
    return found;
}

// Looks through the window's recorded drawing operations for a Text operation whose string equals
// `text` exactly, so leading and doubled spaces must be given as the window draws them.
bool drawn(const Form2 &w, const std::string &text)
{
    for (const DrawOp &op : w.drawnOps())
        if (op.kind == DrawOp::Kind::Text && op.text == text) return true;
    return false;
}

// A PDF's title as its /Title string holds it (UTF-16 after FE FF).
QString pdfTitle(const QByteArray &pdf)
{
    qsizetype at = pdf.indexOf("/Title (");
    if (at < 0) return QStringLiteral("<none>");
    QByteArray bytes;
    // Adding 8 skips the eight characters of "/Title (" itself; bytes are then copied up to the
    // first closing parenthesis.
    for (at += 8; at < pdf.size() && pdf[at] != ')'; ++at) {
        // A backslash makes the byte after it be taken as it stands, so an escaped ')' does not
        // end the title.
        if (pdf[at] == '\\') ++at;
        // The bounds check is repeated because the backslash step may have moved past the end of
        // the data.
        if (at < pdf.size()) bytes.append(pdf[at]);
    }
    // Without the two-byte big-endian byte-order mark the title is taken as Latin-1.
    if (!bytes.startsWith("\xFE\xFF")) return QString::fromLatin1(bytes);
    // The mark is dropped before decoding, so it does not show up as a character at the start of
    // the title.
    QStringDecoder utf16(QStringConverter::Utf16BE);
    return utf16.decode(bytes.mid(2));
}

// Returns at most `bytes` bytes from the start of the file, fewer for a short file, and an empty
// array when the file cannot be opened, so a check for "%PDF-" or "<svg" fails instead of
// crashing.
QByteArray head(const QString &path, int bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(bytes);
}

} // namespace

// Each test builds its own AppShell and windows over one shared temporary folder, which
// initTestCase fills with the example persons once before any test runs.
class ChartWindowTests : public QObject {
    Q_OBJECT

  private:
    // Removed together with the test object; it holds the stored persons that every AppShell
    // reads.
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path(); }

    // The main window on the example persons, with Marie (Paris, 12/03/1950,
    // Sun in Pisces) selected and the house systems shown.
    Form1 *openWithMarie(AppShell &shell)
    {
        shell.openMainWindow();
        Form1 *main = shell.mainWindow();
        if (!main) return nullptr;
        clickLine(*main, 0);
        QTest::mouseClick(child<QPushButton>(main, "Command2"), Qt::LeftButton);
        return main;
    }

    // Marie's chart, by Placidus, in the chart window.
    Form2 *placidusChartOfMarie(AppShell &shell)
    {
        // Option1 starts the chart, and the chart window is then reached through the shell, not
        // through the main window.
        Form1 *main = openWithMarie(shell);
        if (!main) return nullptr;
        QTest::mouseClick(child<QRadioButton>(main, "Option1"), Qt::LeftButton);
        return shell.chartWindow();
    }

  private slots:
    // French is made the default locale before any window exists, so day names, month names and
    // decimal commas come out as the expected strings spell them, for example "Samedi" or "351,".
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QVERIFY(m_dir.isValid());
        // WriteExamplePersons reports trouble as text; an empty string means the files were
        // written.
        QCOMPARE(QString::fromStdString(WriteExamplePersons(folder().toStdString())), QString());
    }

    void chartFromTheMainWindowDrawsTheWheel()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWithMarie(shell);
        QVERIFY(main);
        auto *placidus = child<QRadioButton>(main, "Option1");
        QTest::mouseClick(placidus, Qt::LeftButton);
        // The radio button stays unchecked after the click, so the chosen house system is checked
        // through the chart window's houseSystemName instead.
        QVERIFY(!placidus->isChecked());
        Form2 *chart = shell.chartWindow();
        QVERIFY(chart);
        QVERIFY(chart->isVisible());
        QCOMPARE(chart->windowTitle(), QStringLiteral("Astrologie"));
        QCOMPARE(chart->size(), QSize(736, 521));
        QCOMPARE(chart->houseSystemName(), QStringLiteral("Placidus"));
        // Any prompt message is joined into the failure text, so an unexpected warning is shown
        // along with the failure.
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.join('\n')));
        QVERIFY(chart->chart());
        QCOMPARE(QString::fromStdString(chart->chart()->SunSign), QStringLiteral("Poissons"));

        // Every control at its place, with its caption and visibility.
        struct Control {
            const char *name;
            QRect place;
            const char *caption;
            bool visible;
        };
        // Expected geometry, caption and visibility of each button. Command6 and Command9 start
        // hidden because they appear only together with the text boxes tested further down.
        const Control controls[] = {
            {"Command1", {624, 480, 81, 33}, "Fermer", true},
            {"Command2", {624, 400, 81, 33}, "Ciel du Jour", true},
            {"Command3", {624, 440, 81, 33}, "Imprimer", true},
            {"Command4", {628, 364, 81, 29}, "Données Astro", true},
            {"Command5", {540, 364, 77, 69}, "THEME", true},
            {"Command6", {160, 496, 249, 21}, "Suite : Planètes et Maisons , Aspects", false},
            {"Command7", {540, 440, 77, 33}, "Symbolique", true},
            {"Command8", {512, 480, 105, 33}, "Interprétation", true},
            {"Command9", {308, 200, 65, 25}, "Synthèse", false},
        };
        for (const Control &c : controls) {
            auto *b = child<QPushButton>(chart, c.name);
            QCOMPARE(b->geometry(), c.place);
            QCOMPARE(b->text(), QString::fromUtf8(c.caption));
            QVERIFY2(b->isVisible() == c.visible, c.name);
        }
        // Text1 is the data panel; it has a fixed place beside the wheel and starts hidden, like
        // the other three boxes.
        QCOMPARE(child<QTextEdit>(chart, "Text1")->geometry(), QRect(536, 60, 189, 285));
        QCOMPARE(child<QTextEdit>(chart, "Text1")->toolTip(), QStringLiteral("Cliquer pour effacer"));
        QCOMPARE(child<QTextEdit>(chart, "Text4")->toolTip(), QStringLiteral("Clic Gauche pour fermer"));
        for (const char *text : {"Text1", "Text2", "Text3", "Text4"})
            QVERIFY2(!child<QTextEdit>(chart, text)->isVisible(), text);

        // The kept image is a reference into the window and has the window's own size, 736 by 521.
        const QImage &image = chart->image();
        QCOMPARE(image.size(), QSize(736, 521));
        // The window's background beside the wheel, the wheel's square.
        QCOMPARE(image.pixelColor(700, 300), QColor(192, 255, 192));
        QCOMPARE(image.pixelColor(8, 8), QColor(192, 255, 255));
        // The centre disc: a red rim of 4 pixels round yellow hatching.
        QVERIFY(ringCount(image, {250.5, 250.5}, 30, QColor(128, 0, 0), 72) > 60);
        // One vertical column inside the centre disc is scanned. Since hatching is not solid, only
        // 4 exactly yellow pixels are required out of the 37 scanned.
        int yellow = 0;
        for (int y = 232; y <= 268; ++y)
            if (image.pixelColor(240, y) == QColor(255, 255, 0)) ++yellow;
        QVERIFY(yellow >= 4);
        // Sign boundaries in light red between the radii 155 and 190, at 0,
        // 90, 180 and 270 degrees of the window's grid.
        int boundaries = 0;
        // All four points lie at radius 170 from (250, 250), for example 420 − 250 = 170, which is
        // between 155 and 190; three of the four are enough, so one boundary may be covered by
        // another drawing.
        for (const QPoint p : {QPoint(420, 250), QPoint(250, 420), QPoint(80, 250), QPoint(250, 80)})
            if (image.pixelColor(p) == QColor(255, 0, 0)) ++boundaries;
        QVERIFY(boundaries >= 3);
        // The Sun's marker: its red line between the radii 110 and 180, and
        // its small red circle at 180.
        const double sun = chart->chart()->points[0].longitude;
        int redOnLine = 0;
        // Radii 115, 120 … 170 give 12 samples, of which 10 must be reddish: red above green by
        // more than 50 and green equal to blue, which accepts several shades of red rather than
        // one exact colour.
        for (double r = 115; r <= 170; r += 5)
            if (const QColor c = pixel(image, WheelPoint(sun, r)); c.red() - c.green() > 50 && c.green() == c.blue())
                ++redOnLine;
        QVERIFY(redOnLine >= 10);
        const Point tip = WheelPoint(sun, 180);
        // The 0.5 offsets centre the ring on the tip's pixel; at least 8 of the 16 samples at
        // radius 4 must be dark red.
        QVERIFY(ringCount(image, {tip.x + 0.5, tip.y + 0.5}, 4, QColor(128, 0, 0), 16) >= 8);
        QVERIFY(drawn(*chart, "SOL"));
        QVERIFY(drawn(*chart, " Méthode :  Placidus"));
    }

    void dataPanelShowsTheNumbersAndHidesOnAClick()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        // Any house-system option starts a chart; the panel's numbers are checked independently of
        // the system.
        QTest::mouseClick(child<QRadioButton>(openWithMarie(shell), "Option4"), Qt::LeftButton);
        Form2 *chart = shell.chartWindow();
        QVERIFY(chart);
        auto *panel = child<QTextEdit>(chart, "Text1");
        // Command4 fills and shows the panel for the chart already drawn.
        QTest::mouseClick(child<QPushButton>(chart, "Command4"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        const QString text = panel->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("Données Astronomiques \n\nVotre Signe = Poissons\n"
                                               "Point Vernal Naissance =  ")));
        QVERIFY(text.contains(QStringLiteral("\nAscendant\n  Longitude = ")));
        QVERIFY(text.contains(QStringLiteral("  Déclinaison = ,\n")));
        QVERIFY(text.contains(QStringLiteral("     LES  ASPECTS")));
        // The panel's text uses only '\n' line breaks; a '\r' here would break the exact
        // comparisons made elsewhere against DataPanelText after its CRLFs are converted.
        QVERIFY(!text.contains(QLatin1Char('\r')));
        // Every line whole: none wraps, and the widest fits the panel's width.
        QCOMPARE(panel->lineWrapMode(), QTextEdit::NoWrap);
        // With wrapping off, a line wider than the viewport would need scrolling; idealWidth gives
        // the widest line, and both widths go into the failure text.
        QVERIFY2(panel->document()->idealWidth() <= panel->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(panel->document()->idealWidth()).arg(panel->viewport()->width())));
        QVERIFY(panel->font().bold());
        // A click on the viewport, where the mouse events of a QTextEdit arrive, hides the panel.
        QTest::mouseClick(panel->viewport(), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
    }

    void skyOfTheDayDrawsTheDayInTheStudysHouses()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWithMarie(shell);
        QTest::mouseClick(child<QRadioButton>(main, "Option2"), Qt::LeftButton);
        Form2 *chart = shell.chartWindow();
        QVERIFY(chart);
        // A fixed "today" makes the default date offered in the prompt predictable: 13/12/2026.
        chart->setToday([] { return QDate(2026, 12, 13); });
        // Kept to show that the sky of the day is drawn in the study's houses, so its ascendant
        // stays the birth chart's.
        const double ascendant = chart->chart()->Ascendant;
        // copy() takes a copy of its own, so later redraws of the window's image cannot change
        // this baseline.
        const QImage birthImage = chart->image().copy();
        const auto birthOps = chart->drawnOps().size();

        // Another person is chosen meanwhile; then a cancelled prompt, and an
        // answer that is not a date: nothing changes, not the chart window's
        // image nor its header, not the main window's buttons; a message says so.
        QTest::mouseClick(child<QPushButton>(main, "Command7"), Qt::LeftButton); // "Changer"
        clickLine(*main, 1);
        // Each round sets its own answer and clears the messages, so exactly one message is
        // counted per failed attempt.
        for (const QVariant &answer : {QVariant(), QVariant(QStringLiteral("demain"))}) {
            prompts.answers = {answer};
            prompts.messages.clear();
            QTest::mouseClick(child<QPushButton>(chart, "Command2"), Qt::LeftButton);
            QCOMPARE(prompts.messages.size(), 1);
            QVERIFY(prompts.messages[0].contains(QStringLiteral("inchangé")));
            // Image, number of drawing operations and ascendant all unchanged: a refused date
            // redraws nothing.
            QVERIFY(chart->image() == birthImage);
            QCOMPARE(chart->drawnOps().size(), birthOps);
            QCOMPARE(chart->chart()->Ascendant, ascendant);
            // A failed sky of the day also leaves the main window as it was, house systems shown
            // and study buttons enabled.
            QVERIFY(child<QGroupBox>(main, "Frame3")->isVisible());
            for (const char *on : {"Command2", "Command3", "Command4"})
                QVERIFY2(child<QPushButton>(main, on)->isEnabled(), on);
        }
        // After the loop the messages hold only the second round's message, the one about the
        // answer that is not a date.
        QVERIFY(prompts.messages[0].contains(QStringLiteral("« demain » n'est pas une date")));
        QTest::mouseClick(child<QPushButton>(main, "Command7"), Qt::LeftButton);
        // The first person is selected again so that the successful sky below is drawn for the
        // study on screen.
        clickLine(*main, 0); // Marie again

        prompts.answers = {QStringLiteral("14/07/2001")};
        // Cleared so that only this prompt's question is compared; the bracketed default comes
        // from the fixed today.
        prompts.asked.clear();
        prompts.messages.clear();
        QTest::mouseClick(child<QPushButton>(chart, "Command2"), Qt::LeftButton);
        QCOMPARE(prompts.asked, QStringList{QStringLiteral("Date désirée (JJ/MM/AAA) :?  [13/12/2026]")});
        QVERIFY(prompts.messages.isEmpty());
        // The header carries the French day name of 14/07/2001, a Saturday.
        QVERIFY(drawn(*chart, "Ciel du :Samedi  14/07/2001"));
        QCOMPARE(chart->chart()->Ascendant, ascendant);
        // Point 0, the Sun, is in Cancer on that July day, while the houses stay those of the
        // birth.
        QCOMPARE(QString::fromStdString(chart->chart()->points[0].sign), QStringLiteral("Cancer"));
        QTest::mouseClick(child<QPushButton>(chart, "Command4"), Qt::LeftButton);
        // The data panel still opens with the birth sign, not with the day's Sun sign.
        QVERIFY(child<QTextEdit>(chart, "Text1")->toPlainText().contains(QStringLiteral("Votre Signe = Poissons\n")));

        // The main window: house systems hidden, "Nouveau" back, the other
        // studies waiting.
        QVERIFY(!child<QGroupBox>(main, "Frame3")->isVisible());
        QVERIFY(child<QPushButton>(main, "Command1")->isEnabled());
        for (const char *off : {"Command2", "Command3", "Command4"})
            QVERIFY2(!child<QPushButton>(main, off)->isEnabled(), off);
    }

    void typingAnotherPersonLeavesTheChartAsItWas()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWithMarie(shell);
        QTest::mouseClick(child<QRadioButton>(main, "Option1"), Qt::LeftButton);
        Form2 *chart = shell.chartWindow();
        QVERIFY(chart);
        const QImage before = chart->image().copy();
        // The shell's input is kept as text so it can be compared after the failed attempts to
        // replace it.
        const std::string position = shell.input().positionText;
        QTest::mouseClick(child<QPushButton>(main, "Command7"), Qt::LeftButton); // Changer
        // "Nouveau" opens the entry of a new person, whose fields typePerson then fills.
        QTest::mouseClick(child<QPushButton>(main, "Command1"), Qt::LeftButton); // Nouveau
        typePerson(*main, {"Tremblay", "Elise", "Quebec", "46,49", "71,13", "15/08/1991", "17"});
        // Each answer is given to the prompt that Command6 raises; neither answer makes the typed
        // person the shell's input.
        for (const QVariant &answer : {QVariant(), QVariant(QStringLiteral("?"))}) {
            prompts.answers = {answer};
            QTest::mouseClick(child<QPushButton>(main, "Command6"), Qt::LeftButton);
            // The position text and the first name both stay those of the person studied before.
            QCOMPARE(shell.input().positionText, position);
            QCOMPARE(shell.input().firstName, std::string("Marie"));
        }
        // No house system can be chosen until a person is ready to study.
        QVERIFY(!child<QGroupBox>(main, "Frame3")->isVisible());
        // The chart image is unchanged and its header still names the previous person.
        QVERIFY(chart->image() == before);
        QVERIFY(drawn(*chart, " De : Marie  Dupont"));
    }

    void closingUnloadsAndTheNextChartLoadsAgain()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWithMarie(shell);
        QTest::mouseClick(child<QRadioButton>(main, "Option1"), Qt::LeftButton);
        // QPointer becomes null once the window is destroyed, which lets QTRY_VERIFY wait for the
        // deletion closing schedules.
        QPointer<Form2> first = shell.chartWindow();
        QVERIFY(first);
        // The window is moved and its panel opened before closing, so the next window shows that
        // neither place nor panel is carried over.
        first->move(200, 150);
        QTest::mouseClick(child<QPushButton>(first.data(), "Command4"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(first.data(), "Command1"), Qt::LeftButton);
        QTRY_VERIFY(!first);
        QVERIFY(!shell.chartWindow());

        // Option3 is looked up inside the Frame3 group box, which holds the house-system options.
        QTest::mouseClick(child<QGroupBox>(main, "Frame3")->findChild<QRadioButton *>("Option3"), Qt::LeftButton);
        Form2 *second = shell.chartWindow();
        QVERIFY(second);
        // The new window opens at (1, 1) rather than where the closed one was moved to.
        QCOMPARE(second->pos(), QPoint(1, 1));
        QVERIFY(!child<QTextEdit>(second, "Text1")->isVisible());
        QCOMPARE(second->houseSystemName(), QStringLiteral("Regiomontanus"));
    }

    void textBoxesCloseAsTheySay()
    {
        StudyInput input;
        ScriptedPrompts prompts;
        // Built directly on an empty input, with an ephemeris source that returns a default
        // Ephemeris, since only the boxes' hiding is tested here.
        Form2 w(input, prompts, [] { return Ephemeris{}; });
        // The window must be shown, or isVisible would be false for every child whatever its own
        // state.
        w.show();
        auto *t2 = child<QTextEdit>(&w, "Text2");
        auto *t3 = child<QTextEdit>(&w, "Text3");
        auto *t4 = child<QTextEdit>(&w, "Text4");
        auto *c6 = child<QPushButton>(&w, "Command6");
        auto *c9 = child<QPushButton>(&w, "Command9");
        // Every case starts by showing all five widgets, so each row of the table is tested from
        // the same state.
        auto showAll = [&] {
            for (QWidget *widget : {static_cast<QWidget *>(t2), static_cast<QWidget *>(t3),
                                    static_cast<QWidget *>(t4), static_cast<QWidget *>(c6),
                                    static_cast<QWidget *>(c9)})
                widget->show();
        };
        struct Case {
            QTextEdit *clicked;
            QList<QWidget *> hidden;
        };
        // Clicking Text2 hides it and Command6; Text3 hides itself, Command6 and Command9; Text4
        // hides itself, Text3 and Command9 but leaves Text2.
        const Case cases[] = {
            {t2, {t2, c6}},
            {t3, {t3, c6, c9}},
            {t4, {t4, t3, c9}},
        };
        for (const Case &c : cases) {
            showAll();
            QTest::mouseClick(c.clicked->viewport(), Qt::LeftButton);
            // All five widgets are checked in each case, so hiding a widget not in the row fails
            // as well.
            for (QWidget *widget : {static_cast<QWidget *>(t2), static_cast<QWidget *>(t3),
                                    static_cast<QWidget *>(t4), static_cast<QWidget *>(c6),
                                    static_cast<QWidget *>(c9)})
                QCOMPARE(widget->isVisible(), !c.hidden.contains(widget));
        }
        // A right-button press on any text of Text2 opens the further examples.
        showAll();
        // Command9 is hidden first, so its showing afterwards comes from the right-button press.
        c9->hide();
        // A press, not a click: the box already acts on the button going down.
        QTest::mousePress(t2->viewport(), Qt::RightButton);
        QVERIFY(!t2->isVisible());
        QVERIFY(t3->isVisible());
        QVERIFY(c9->isVisible());
    }

    void themeAndHousesTextsOfTheChartOverTheWheel()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form2 *chart = placidusChartOfMarie(shell);
        QVERIFY(chart && chart->chart());
        auto *t2 = child<QTextEdit>(chart, "Text2");
        auto *c6 = child<QPushButton>(chart, "Command6");

        QTest::mouseClick(child<QPushButton>(chart, "Command5"), Qt::LeftButton);
        QVERIFY(t2->isVisible());
        QCOMPARE(t2->geometry(), QRect(10, 10, 490, 490));
        // The expected THEME text is computed from the same chart state the window holds.
        const QString theme = QString::fromStdString(ThemeText(*chart->chart()));
        QCOMPARE(chart->boxText(2), theme);
        QVERIFY(theme.startsWith(QStringLiteral("LES POISSONS")));
        // The box's plain text is compared through asBoxGivesItBack rather than with the string
        // itself; the exact text is checked through boxText.
        QCOMPARE(t2->toPlainText(), asBoxGivesItBack(QString(theme)));
        QVERIFY(c6->isVisible());
        // "THEME" again: the same text, not appended.
        QTest::mouseClick(child<QPushButton>(chart, "Command5"), Qt::LeftButton);
        // A second press on THEME replaces the box's text, so it stays exactly one copy.
        QCOMPARE(chart->boxText(2), theme);

        QTest::mouseClick(c6, Qt::LeftButton);
        // "Suite" replaces THEME with the houses and aspects in the same box and at the same
        // place.
        QCOMPARE(chart->boxText(2), QString::fromStdString(HousesAndAspectsText(*chart->chart())));
        QCOMPARE(t2->geometry(), QRect(10, 10, 490, 490));
        QVERIFY(chart->boxText(2).contains(QStringLiteral(" ***    LES   ASPECTS    ***")));
        // A click closes the text and its button.
        QTest::mouseClick(t2->viewport(), Qt::LeftButton);
        QVERIFY(!t2->isVisible());
        QVERIFY(!c6->isVisible());
    }

    void aNewChartRebuildsOrClosesThePreviousChartsTexts()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form2 *chart = placidusChartOfMarie(shell);
        QVERIFY(chart && chart->chart());
        Form1 *main = shell.mainWindow();
        chart->setToday([] { return QDate(2026, 12, 13); });
        auto *panel = child<QTextEdit>(chart, "Text1");
        auto *t2 = child<QTextEdit>(chart, "Text2");
        auto *c6 = child<QPushButton>(chart, "Command6");
        // The expected panel text, with "," as the separator and CRLF turned into LF as the panel
        // shows it.
        auto panelOf = [](const ChartState &state) {
            return QString::fromStdString(DataPanelText(state, ","))
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        };
        // Opens the panel and THEME, then "Suite" when asked, so each case starts with the texts
        // it expects to see rebuilt.
        auto openTexts = [&](bool houses) {
            QTest::mouseClick(child<QPushButton>(chart, "Command4"), Qt::LeftButton); // Données Astro
            QTest::mouseClick(child<QPushButton>(chart, "Command5"), Qt::LeftButton); // THEME
            if (houses) QTest::mouseClick(c6, Qt::LeftButton);                        // Suite
        };
        auto chooseLine = [&](int line) {
            QTest::mouseClick(child<QPushButton>(main, "Command7"), Qt::LeftButton); // Changer
            clickLine(*main, line);
        };
        // Command2 makes the house systems available again before the option that starts the chart
        // is clicked.
        auto houseSystem = [&](const char *option) {
            QTest::mouseClick(child<QPushButton>(main, "Command2"), Qt::LeftButton);
            QTest::mouseClick(child<QRadioButton>(main, option), Qt::LeftButton);
        };
        openTexts(true);
        // Takes the line after the first "SOLEIL\n" in the birth chart's panel; it tells later
        // whether a panel is again that birth chart.
        const QString marieSun =
            panelOf(*chart->chart()).section(QStringLiteral("SOLEIL\n"), 1, 1).section('\n', 0, 0);
        QVERIFY(marieSun.startsWith(QStringLiteral("  Longitude = 351,")));

        // Each way to a new chart, with the texts open: they show the new
        // chart, whose header the window prints beside them.
        struct Case {
            const char *what;
            bool houses; // "Suite" open, else THEME
            std::function<void()> start;
            const char *header;
            bool marieSun; // the chart is Marie's, at her birth
        };
        // The cases run in order on one window and build on each other: the second keeps the
        // person chosen in the first, the third is that person's sky of the day, and the last
        // returns to the first person.
        const Case cases[] = {
            {"Lucien, Placidus", true,
             [&] {
                 chooseLine(1);
                 houseSystem("Option1");
             },
             " De : Lucien  Martin", false},
            {"Lucien, Campanus", false, [&] { houseSystem("Option2"); }, " Méthode :  Campanus", false},
            {"sky of the day", true,
             [&] {
                 prompts.answers = {QStringLiteral("14/07/2001")};
                 QTest::mouseClick(child<QPushButton>(chart, "Command2"), Qt::LeftButton);
             },
             "Ciel du :Samedi  14/07/2001", false},
            {"Marie, Regiomontanus", true,
             [&] {
                 chooseLine(0);
                 houseSystem("Option3");
             },
             " De : Marie  Dupont", true},
        };
        for (const Case &c : cases) {
            // The texts are open before the new chart starts, which is the condition under which
            // they must be rebuilt.
            openTexts(c.houses);
            c.start();
            QVERIFY2(prompts.messages.isEmpty(), c.what);
            QVERIFY2(drawn(*chart, c.header), c.what);
            // Read after start(), so it is the new chart's state.
            const ChartState &state = *chart->chart();
            QVERIFY2(panel->isVisible(), c.what);
            QCOMPARE(panel->toPlainText(), panelOf(state));
            // Only the last case is the birth chart again, so only its panel holds the same Sun
            // line.
            QCOMPARE(panel->toPlainText().contains(QStringLiteral("SOLEIL\n") + marieSun), c.marieSun);
            QVERIFY2(t2->isVisible(), c.what);
            QCOMPARE(chart->boxText(2),
                     QString::fromStdString(c.houses ? HousesAndAspectsText(state) : ThemeText(state)));
            QVERIFY2(c6->isVisible(), c.what);
        }

        // Texts closed keep nothing of their chart for the next one; the
        // biorhythms take every text away.
        QTest::mouseClick(panel->viewport(), Qt::LeftButton);
        QTest::mouseClick(t2->viewport(), Qt::LeftButton);
        chooseLine(1);
        houseSystem("Option1");
        QVERIFY(panel->toPlainText().isEmpty());
        QVERIFY(chart->boxText(2).isEmpty());
        openTexts(true);
        // The month answer for the biorhythms prompt that the main window's Command4 raises.
        prompts.answers = {QStringLiteral("03/2026")};
        QTest::mouseClick(child<QPushButton>(main, "Command4"), Qt::LeftButton); // Biorythmes
        QVERIFY(chart->biorhythmMonth());
        // A new chart after the biorhythms does not bring back any of the closed texts.
        houseSystem("Option1");
        for (QWidget *gone :
             {static_cast<QWidget *>(panel), static_cast<QWidget *>(t2), static_cast<QWidget *>(c6)})
            QVERIFY2(!gone->isVisible(), qPrintable(gone->objectName()));
        QVERIFY(panel->toPlainText().isEmpty());
        QVERIFY(chart->boxText(2).isEmpty());
    }

    void guidePagesFollowTheButtonsCaption()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form2 *chart = placidusChartOfMarie(shell);
        QVERIFY(chart);
        auto *t2 = child<QTextEdit>(chart, "Text2");
        auto *t3 = child<QTextEdit>(chart, "Text3");
        auto *t4 = child<QTextEdit>(chart, "Text4");
        auto *c6 = child<QPushButton>(chart, "Command6");
        auto *c9 = child<QPushButton>(chart, "Command9");
        const QRect overWheel(10, 10, 490, 490);
        // Names of the visible widgets among the five, always in the same order and joined by
        // spaces, so an expected string spells the exact set shown.
        auto shown = [&] {
            QStringList names;
            for (QWidget *w : {static_cast<QWidget *>(t2), static_cast<QWidget *>(t3),
                               static_cast<QWidget *>(t4), static_cast<QWidget *>(c6),
                               static_cast<QWidget *>(c9)})
                if (w->isVisible()) names << w->objectName();
            return names.join(QLatin1Char(' '));
        };
        const QString page1 = QString::fromStdString(GuidePage());
        const QString page2 = QString::fromStdString(MoreExamplesPage());
        const QString essay = QString::fromStdString(SynthesisEssay());
        const QString notes = QString::fromStdString(FortuneNotes());

        // THEME is opened first so that the check shows the guide page replacing it and Command6
        // going away.
        QTest::mouseClick(child<QPushButton>(chart, "Command5"), Qt::LeftButton); // THEME first
        QTest::mouseClick(child<QPushButton>(chart, "Command8"), Qt::LeftButton);
        QCOMPARE(shown(), QStringLiteral("Text2"));
        QCOMPARE(chart->boxText(2), page1);
        QCOMPARE(t2->geometry(), overWheel);

        // The press opens the further examples and no menu: the context
        // menu event the system sends with it is the text's own.
        bool menuShown = false;
        // A zero-delay timer runs once pending events are processed; if a popup menu is open it
        // notes it and closes it, so a menu cannot block the test.
        QTimer::singleShot(0, chart, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        QTest::mousePress(t2->viewport(), Qt::RightButton);
        // The context-menu event is sent by hand right after the press, as a desktop sends it.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(20, 20), t2->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(t2->viewport(), &menuEvent);
        // Lets the zero-delay timer run before menuShown is read.
        QCoreApplication::processEvents();
        QVERIFY(!menuShown);
        QCOMPARE(shown(), QStringLiteral("Text3 Command9"));
        QCOMPARE(chart->boxText(3), page2);
        QCOMPARE(t3->geometry(), overWheel);
        QCOMPARE(c9->pos(), QPoint(400, 500));
        QCOMPARE(c9->text(), QStringLiteral("Synthèse"));

        // The step holds a reference to its text; the referenced strings live in this test's scope
        // for the whole loop.
        struct Step {
            const char *shown;
            int box;
            const QString &text;
            const char *caption;
        };
        // Each press on Command9 swaps between the essay in Text3 and the notes in Text4 over it,
        // and its caption names the other page: "Suite" leads on to the notes, "Précédent" back to
        // the essay.
        const Step steps[] = {
            {"Text3 Command9", 3, essay, "Suite"},
            {"Text3 Text4 Command9", 4, notes, "Précédent"},
            {"Text3 Command9", 3, essay, "Suite"},
            {"Text3 Text4 Command9", 4, notes, "Précédent"},
        };
        for (const Step &step : steps) {
            QTest::mouseClick(c9, Qt::LeftButton);
            QCOMPARE(shown(), QString::fromLatin1(step.shown));
            QCOMPARE(chart->boxText(step.box), step.text);
            QCOMPARE(c9->text(), QString::fromUtf8(step.caption));
        }
        QCOMPARE(t4->geometry(), overWheel);

        // Closing keeps the caption; the next time the button goes on from it.
        QTest::mouseClick(t4->viewport(), Qt::LeftButton);
        QCOMPARE(shown(), QString());
        QTest::mouseClick(child<QPushButton>(chart, "Command8"), Qt::LeftButton);
        QCOMPARE(chart->boxText(2), page1);
        QTest::mousePress(t2->viewport(), Qt::RightButton);
        // The caption left at the last close, "Précédent", is kept, so the next press goes back to
        // the essay and the caption becomes "Suite".
        QCOMPARE(c9->text(), QStringLiteral("Précédent"));
        QTest::mouseClick(c9, Qt::LeftButton);
        QCOMPARE(chart->boxText(3), essay);
        QCOMPARE(c9->text(), QStringLiteral("Suite"));
    }

    void symbolismWindowShowsThePictureThenItsTexts()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form2 *chart = placidusChartOfMarie(shell);
        QVERIFY(chart);
        QTest::mouseClick(child<QPushButton>(chart, "Command7"), Qt::LeftButton);
        // Kept as a QPointer so its deletion after "Fermer" can be seen.
        QPointer<Form6> w = shell.symbolismWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Form6"));
        QCOMPARE(w->size(), QSize(573, 600));
        QCOMPARE(w->pos(), QPoint(66, 6));
        QLabel *image = w->image();
        QVERIFY(image->isVisible());
        QCOMPARE(image->geometry(), QRect(3, 3, 566, 533));
        QVERIFY(!w->text()->isVisible());
        // The picture is drawn: many colours, not a blank frame.
        const QImage picture = image->pixmap().toImage();
        // The pixmap fills exactly the label's contents rectangle.
        QCOMPARE(picture.size(), image->contentsRect().size());
        QSet<QRgb> colours;
        // Sampling every 7th pixel in both directions; more than 20 distinct colours counts as a
        // drawn picture, and the count is shown on failure.
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));

        struct Button {
            const char *name;
            const char *caption;
            QRect place;
        };
        const Button buttons[] = {{"Command1", "Planètes", {24, 544, 117, 25}},
                                  {"Command2", "Maisons", {184, 544, 105, 25}},
                                  {"Command3", "Fermer", {444, 544, 65, 25}}};
        for (const Button &b : buttons) {
            auto *button = child<QPushButton>(w.data(), b.name);
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->geometry(), b.place);
        }

        // The first command button trades the picture for the text box.
        QTest::mouseClick(w->commandButton(1), Qt::LeftButton);
        QVERIFY(!image->isVisible());
        QVERIFY(w->text()->isVisible());
        QCOMPARE(w->text()->geometry(), QRect(3, 32, 533, 500));
        QCOMPARE(w->builtText(), QString::fromStdString(PlanetsSymbolismText()));
        // "Maisons" rebuilds the text from the start; the picture stays away.
        QTest::mouseClick(w->commandButton(2), Qt::LeftButton);
        QCOMPARE(w->builtText(), QString::fromStdString(HousesMeaningText()));
        // The houses text holds nothing of the planets text, so it was built from the start rather
        // than appended.
        QVERIFY(!w->builtText().contains(QStringLiteral("Les Planètes")));
        QVERIFY(!image->isVisible());

        // Closed, it is unloaded; opened again, the picture is back.
        QTest::mouseClick(w->commandButton(3), Qt::LeftButton);
        // The third button closes the window; QTRY_VERIFY waits until it is deleted.
        QTRY_VERIFY(!w);
        QTest::mouseClick(child<QPushButton>(chart, "Command7"), Qt::LeftButton);
        w = shell.symbolismWindow();
        QVERIFY(w);
        QVERIFY(w->image()->isVisible());
        QVERIFY(!w->text()->isVisible());
    }

    void refusedChartIsSaidInTheWindow()
    {
        StudyInput north;
        // ReadFields refuses these fields and returns false; the input is used as it is left.
        QVERIFY(!ReadFields({"Nord", "Ola", "Tromsø", "69,39", "-18,57", "01/01/1990", "12,00"}, north));
        Affichage(north);
        ScriptedPrompts prompts;
        Form2 w(north, prompts, [] { return Ephemeris{}; });
        // Asking for the chart directly, without a shell; chart() stays null because no chart was
        // made.
        w.StartChart(QStringLiteral("Placidus"));
        QVERIFY(!w.chart());
        bool said = false;
        // No circle and no line are drawn, and at least one wrapped text says why.
        for (const DrawOp &op : w.drawnOps()) {
            QVERIFY(op.kind != DrawOp::Kind::Circle && op.kind != DrawOp::Kind::Line);
            if (op.kind == DrawOp::Kind::WrappedText) said = true;
        }
        QVERIFY(said);
        QTest::mouseClick(child<QPushButton>(&w, "Command4"), Qt::LeftButton);
        // The data panel says that there is no chart rather than showing numbers.
        QVERIFY(child<QTextEdit>(&w, "Text1")->toPlainText().contains(QStringLiteral("Aucun thème")));
        // No wheel, nothing to save.
        w.SaveChartImage();
        // Without a wheel no save dialog is opened, so no title is recorded.
        QVERIFY(prompts.saveTitles.isEmpty());
    }

    void printingWithoutAPrinterOffersAPdf()
    {
        // Skipped when a default printer exists, since the PDF path is taken only without one.
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a printer");
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        QTest::mouseClick(child<QRadioButton>(openWithMarie(shell), "Option1"), Qt::LeftButton);
        Form2 *chart = shell.chartWindow();
        QVERIFY(chart);

        // A null save answer: the dialog is asked once and, cancelled, leaves no message.
        prompts.saveAnswers = {QVariant()};
        QTest::mouseClick(child<QPushButton>(chart, "Command3"), Qt::LeftButton);
        QCOMPARE(prompts.saveTitles.size(), 1);
        QVERIFY(prompts.messages.isEmpty());

        const QString pdf = folder() + QStringLiteral("/imprimé.pdf");
        prompts.saveAnswers = {pdf};
        QTest::mouseClick(child<QPushButton>(chart, "Command3"), Qt::LeftButton);
        // With a path the file starts with the PDF signature, and the single message names the
        // path.
        QCOMPARE(head(pdf, 5), QByteArray("%PDF-"));
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].contains(pdf));
    }

    // The print holds everything as text: the window as shown on its first
    // page (the header, the wheel's labels, the buttons, the parts of the
    // data panel and of THEME their boxes show), then each of the two
    // texts whole from a page of its own, the pages numbered; the wheel in
    // lines, not in a picture of the window.
    void printedThemeHoldsTheWindowAndTheWholeText()
    {
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a printer");
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form2 *chart = placidusChartOfMarie(shell);
        QVERIFY(chart);
        QTest::mouseClick(child<QPushButton>(chart, "Command4"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(chart, "Command5"), Qt::LeftButton);
        QTextEdit *theme = chart->textBox(2);
        QVERIFY(theme->isVisible());
        // Scrolled a little, as a reader leaves it: the whole text is printed all the same.
        theme->verticalScrollBar()->setValue(theme->verticalScrollBar()->pageStep());
        // Another person chosen in the main window, no study started: the
        // print is still all Marie's, the header's person.
        Form1 *main = shell.mainWindow();
        QTest::mouseClick(child<QPushButton>(main, "Command7"), Qt::LeftButton); // Changer
        clickLine(*main, 1);
        // Only the first six characters are compared, enough to know that the second person is now
        // selected.
        QCOMPARE(shell.input().firstName.substr(0, 6), std::string("Lucien"));
        const QString pdf = folder() + QStringLiteral("/thème imprimé.pdf");
        prompts.saveAnswers = {pdf};
        QTest::mouseClick(child<QPushButton>(chart, "Command3"), Qt::LeftButton);
        // Exactly one message, naming the saved file.
        QCOMPARE(prompts.messages,
                 QStringList(QStringLiteral("La page est enregistrée dans « %1 ».").arg(pdf)));

        const PdfReading reading = readPdfText(pdf);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        // At least three pages: the window, then one for each of the two texts.
        const int count = int(reading.pages.size());
        QVERIFY2(count >= 3, qPrintable(QString::number(count)));
        // Both sides go through readable before comparing, so only the text the PDF gives back
        // matters.
        const QString first = readable(reading.pages[0]);
        for (const QString &shown : {QStringLiteral("Thème Astral"), QStringLiteral("Méthode : Placidus"),
                                     QStringLiteral("Imprimer"), QStringLiteral("Données Astro"),
                                     QStringLiteral("Page 1 / %1").arg(count)})
            QVERIFY2(first.contains(readable(shown)), qPrintable(shown + " / " + first));
        // The header operation is the one whose text begins with " De : "; find returning 0 means
        // it is a prefix.
        for (const DrawOp &op : chart->drawnOps())
            if (op.kind == DrawOp::Kind::Text && op.text.find(" De : ") == 0)
                QVERIFY2(first.contains(readable(QString::fromStdString(op.text))), qPrintable(first));

        // The pages after it: the title and whose study it is at the top,
        // the number at the foot, and between them THEME, whole, once, in
        // its order.
        const QString panel = chart->textBox(1)->toPlainText();
        // The first line of THEME marks the page on which THEME begins.
        const QString themeStart = readable(chart->boxText(2).section(QLatin1Char('\n'), 0, 0));
        QString following;
        int themePage = 0;
        // Every later page must start with the title line and end with its page number; the lines
        // between are joined with spaces, so the pages together must give the panel followed by
        // THEME, each whole and once.
        for (int n = 2; n <= count; ++n) {
            QStringList lines = reading.pages[n - 1].trimmed().split(QLatin1Char('\n'));
            QVERIFY(lines.size() > 2);
            QCOMPARE(lines.first().simplified(), QStringLiteral("Thème astral — Marie Dupont"));
            QCOMPARE(lines.last().simplified(), QStringLiteral("Page %1 / %2").arg(n).arg(count));
            // The first page whose second line is THEME's first line is where THEME begins.
            if (!themePage && readable(lines[1]) == themeStart) themePage = n;
            following += lines.mid(1, lines.size() - 2).join(QLatin1Char(' ')) + QLatin1Char(' ');
        }
        QCOMPARE(readable(following), readable(panel) + readable(chart->boxText(2)));
        // THEME starts after page 2, and the page before it ends with the panel's last line then
        // its page number, so THEME begins on a page of its own.
        QVERIFY(themePage > 2);
        QVERIFY(readable(reading.pages[themePage - 2])
                    .endsWith(readable(panel.section(QLatin1Char('\n'), -1)) +
                              readable(QStringLiteral("Page %1 / %2").arg(themePage - 1).arg(count))));

        // The wheel in lines: the file holds no picture the size of the window.
        QString error;
        // Every picture in the PDF must be smaller than a tenth of the window: 736 × 521 = 383456,
        // so the limit is 38345 pixels.
        for (const PdfImage &image : readPdfImages(pdf, error))
            QVERIFY2(image.width * image.height < chart->width() * chart->height() / 10,
                     qPrintable(QStringLiteral("%1 x %2").arg(image.width).arg(image.height)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void chartImageIsSavedInThreeFormats()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        QTest::mouseClick(child<QRadioButton>(openWithMarie(shell), "Option1"), Qt::LeftButton);
        Form2 *chart = shell.chartWindow();
        QVERIFY(chart);
        const QString png = folder() + "/roue.PNG", svg = folder() + "/roue.svg", pdf = folder() + "/roue.pdf";
        // Four answers are used in order by the four saves; the upper-case ".PNG" is still taken
        // as PNG.
        prompts.saveAnswers = {png, svg, pdf, folder() + "/roue.txt"};
        for (int i = 0; i < 4; ++i)
            chart->SaveChartImage();
        const QImage saved(png);
        QCOMPARE(saved.size(), QSize(736, 521));
        // The file holds the wheel as the window draws it.
        int same = 0;
        for (int i = 0; i < 400; ++i) {
            // 400 points spread by the steps 37 and 53; for example i = 20 gives (740 mod 736,
            // 1060 mod 521) = (4, 18). More than 390 matches leave room for a few differing
            // pixels.
            const QPoint p((i * 37) % 736, (i * 53) % 521);
            if (saved.pixelColor(p) == chart->image().pixelColor(p)) ++same;
        }
        QVERIFY(same > 390);
        QVERIFY(head(svg, 400).contains("<svg"));
        QCOMPARE(head(pdf, 5), QByteArray("%PDF-"));
        // Only the ".txt" save gives a message, which lists the accepted extensions, and that file
        // is not written.
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].contains(QStringLiteral(".png, .svg ou .pdf")));
        QVERIFY(!QFile::exists(folder() + "/roue.txt"));
    }

    void biorhythmsAreSavedAndPrintedAsBiorhythms()
    {
        ScriptedPrompts prompts;
        AppShell shell(prompts, folder(), {kResources});
        Form1 *main = openWithMarie(shell);
        // Marie was born in March 1950: February comes before her birth.
        prompts.answers = {QStringLiteral("02/1950")};
        // Command4 of the main window asks for a month and draws the biorhythms in the chart
        // window.
        QTest::mouseClick(child<QPushButton>(main, "Command4"), Qt::LeftButton);
        Form2 *w = shell.chartWindow();
        QVERIFY(w && w->biorhythmMonth());
        QVERIFY(drawn(*w, "Pour le Mois de  Février  1950"));
        QVERIFY(drawn(*w, "Ce mois précède la naissance."));

        const QString svg = folder() + QStringLiteral("/biorythmes.svg");
        prompts.saveAnswers = {svg};
        w->SaveChartImage();
        // The save dialog's title names the biorhythms, not the chart.
        QCOMPARE(prompts.saveTitles.last(), QStringLiteral("Enregistrer l'image des biorythmes"));
        const QString text = QString::fromUtf8(head(svg, 100000));
        QVERIFY(text.contains(QStringLiteral("<title>Biorythmes</title>")));
        QVERIFY(text.contains(QStringLiteral(
            "<desc>Biorythmes de Marie Dupont pour le mois de février 1950, tracés par Augurelle</desc>")));
        QVERIFY(text.contains(QStringLiteral("Ce mois précède la naissance.")));
        // The SVG holds nothing of the chart's title.
        QVERIFY(!text.contains(QStringLiteral("Thème astral")));
        if (QPrinterInfo::defaultPrinter().isNull()) {
            const QString pdf = folder() + QStringLiteral("/biorythmes imprimés.pdf");
            prompts.saveAnswers = {pdf};
            w->PrintChartWindow();
            // Up to 16 MiB (1 << 24 bytes) of the PDF are read to find its title.
            QCOMPARE(pdfTitle(head(pdf, 1 << 24)), QStringLiteral("Biorythmes"));
        }

        // The month of the birth, and the chart after it, say nothing of it.
        prompts.answers = {QStringLiteral("03/1950")};
        QTest::mouseClick(child<QPushButton>(main, "Command4"), Qt::LeftButton);
        QVERIFY(drawn(*w, "Pour le Mois de  Mars  1950"));
        QVERIFY(!drawn(*w, "Ce mois précède la naissance."));
        // Option1 turns the same window back into a wheel, whose SVG is titled as a chart again.
        QTest::mouseClick(child<QRadioButton>(main, "Option1"), Qt::LeftButton);
        const QString wheel = folder() + QStringLiteral("/roue-après.svg");
        prompts.saveAnswers = {wheel};
        w->SaveChartImage();
        QVERIFY(
            QString::fromUtf8(head(wheel, 100000)).contains(QStringLiteral("<title>Thème astral</title>")));
    }
};

// Creates the application object and runs the private slots in the order they are declared,
// initTestCase first.
QTEST_MAIN(ChartWindowTests)
#include "test_form2.moc"
