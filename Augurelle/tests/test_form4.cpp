// The tarot window offscreen, opened from the main window's spreads as a
// user does: its heading and panels, the draw buttons of "La Croix" and
// their states, clicks on laid cards and on the Bohemian grid showing the
// card's text for its position, the box cleared by a click, and a second
// spread choice leaving the open window as it is.
#include "appshell.h"
#include "records/examplepersons.h"
#include "tarot/tarot.h"
#include "ui/form4.h"
#include "windowtestkit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <set>

using namespace augurelle;

namespace {

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// Dereferences the card's text for a position numbered from 1, as each caller passes it.
QString cardText(int card, int position)
{
    return q(*CardText(card, position));
}

} // namespace

// Each slot runs in its own temporary folder of example persons, created by init.
class TarotWindowTests : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }

    // The main window on the first example person, "Cartomancie" pressed.
    Form1 *openSpreads(AppShell &shell)
    {
        shell.openMainWindow();
        Form1 *main = shell.mainWindow();
        if (!main) return nullptr;
        clickLine(*main, 0);
        child<QPushButton>(main, "Command9")->click();
        return main;
    }

    // The spread radio buttons are named from Option6 upward. For example, spread 4 gives
    // "Option9", which opens "La Croix Celtique"; spread 1 gives "Option6" and the Cross; spread 3
    // gives "Option8" and the Bohemians.
    static void chooseSpread(Form1 *main, int spreadNumber)
    {
        QTest::mouseClick(
            child<QRadioButton>(main, QStringLiteral("Option%1").arg(spreadNumber + 5).toLatin1()),
            Qt::LeftButton);
    }

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QCOMPARE(q(WriteExamplePersons(folder().toStdString())), QString());
    }

    void opensOnTheChosenSpreadWithItsHeading()
    {
        ScriptedPrompts prompts;
        // The shell gets an empty list of resource folders.
        AppShell shell(prompts, folder(), {});
        Form1 *main = openSpreads(shell);
        QVERIFY(main);
        // No tarot window exists until a spread is chosen.
        QVERIFY(!shell.tarotWindow());
        chooseSpread(main, 4);
        Form4 *w = shell.tarotWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // The title, with its leading spaces, must match exactly.
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("                         * * *   C A R T O M A N C I E   * * * "));
        QCOMPARE(w->size(), QSize(714, 596));
        QCOMPARE(w->spread(), Spread::CelticCross);
        QCOMPARE(w->image().pixelColor(700, 20), QColor(192, 255, 255));
        // All four panels share one geometry, and only the chosen spread's panel is visible.
        for (const Spread s : {Spread::Cross, Spread::TreeOfLife, Spread::Bohemians, Spread::CelticCross}) {
            QCOMPARE(w->panel(s)->geometry(), QRect(0, 96, 713, 500));
            QCOMPARE(w->panel(s)->isVisible(), s == Spread::CelticCross);
        }
        QCOMPARE(w->panel(Spread::CelticCross)->palette().color(QPalette::Window), QColor(255, 192, 255));
        // The heading: the person of the study at its places.
        const StudyInput &input = shell.input();
        bool pour = false;
        // Every copy of the " Pour : " line, which has two spaces between the names, must be at
        // this point, and at least one copy must exist.
        for (const DrawOp &op : w->drawnOps())
            if (op.kind == DrawOp::Kind::Text &&
                op.text == " Pour : " + input.firstName + "  " + input.lastName) {
                QCOMPARE(op.a, TarotWindowPoint(200, 30));
                pour = true;
            }
        QVERIFY(pour);
        // The positions of "La Croix Celtique" at their places, with their tooltips.
        QCOMPARE(w->cardBox(Spread::CelticCross, 0)->geometry(), QRect(248, 120, 73, 105));
        QCOMPARE(w->cardBox(Spread::CelticCross, 0)->toolTip(),
                 QStringLiteral("Voici ta situation et ta condition présente"));
        QCOMPARE(w->cardBox(Spread::CelticCross, 9)->toolTip(),
                 QStringLiteral("Voici quelle sera ta fin terrestre"));
        QCOMPARE(w->drawButton(Spread::CelticCross)->text(), QStringLiteral("Mélange et Tirage"));

        // Another spread chosen while the window is open changes nothing in it.
        chooseSpread(main, 1);
        QCOMPARE(shell.tarotWindow(), w);
        QCOMPARE(w->spread(), Spread::CelticCross);
        QVERIFY(w->panel(Spread::CelticCross)->isVisible());
        QVERIFY(!w->panel(Spread::Cross)->isVisible());

        // Closed, the next choice opens a window on the new spread.
        w->close();
        // Pending events and then deferred deletes are handled, so the window is gone and the
        // shell no longer returns it.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shell.tarotWindow());
        chooseSpread(main, 3);
        QVERIFY(shell.tarotWindow());
        QCOMPARE(shell.tarotWindow()->spread(), Spread::Bohemians);
    }

    void crossButtonsGoThroughTheirThreeStates()
    {
        StudyInput input;
        // A seeded random source makes the draw the same on every run.
        Form4 w(input, Spread::Cross, nullptr, std::make_unique<SeededRandom>(11));
        w.show();
        QPushButton *majors = w.majorsButton();
        QCOMPARE(majors->text(), QStringLiteral("ARCANES  MAJEURS           Mélange et Tirage"));
        QCOMPARE(w.minorsButton()->text(), QStringLiteral("ARCANES  MINEURS            Mélange et Tirage"));
        QCOMPARE(w.restartButton()->text(), QStringLiteral("Recommencer"));
        QCOMPARE(majors->geometry(), QRect(544, 408, 137, 41));
        QCOMPARE(w.cardBox(Spread::Cross, 5)->geometry(), QRect(200, 160, 97, 145));
        QCOMPARE(w.cardBox(Spread::Cross, 0)->toolTip(), QStringLiteral("Demande du Consultant"));
        QCOMPARE(w.cardBox(Spread::Cross, 5)->toolTip(),
                 QStringLiteral("Carctéristiques et Succès , Evolution , Chance"));
        // True only when the three buttons' visibilities are exactly a, b and c.
        const auto states = [&](bool a, bool b, bool c) {
            return majors->isVisible() == a && w.minorsButton()->isVisible() == b &&
                   w.restartButton()->isVisible() == c;
        };
        QVERIFY(states(true, false, false));

        // A click before any draw shows the box, its text unchanged.
        QVERIFY(!w.textBox()->isVisible());
        QTest::mouseClick(w.cardBox(Spread::Cross, 0), Qt::LeftButton);
        QVERIFY(w.textBox()->isVisible());
        QCOMPARE(w.textBox()->size(), QSize(200, 215));
        QCOMPARE(w.textBox()->geometry().topLeft(), QPoint(312, 36));
        QCOMPARE(w.boxText(), QString());
        QCOMPARE(w.textBox()->toPlainText(), QString());

        // The majors draw lays ten cards numbered 1 to 22 and matching the draw; the set's size of
        // 10 proves that no card repeats.
        QTest::mouseClick(majors, Qt::LeftButton);
        QVERIFY(states(false, true, true));
        std::set<int> laid;
        for (int i = 0; i < 10; ++i) {
            const int card = w.cardBox(Spread::Cross, i)->card();
            QVERIFY(card >= 1 && card <= 22);
            QCOMPARE(card, w.draw().tenCard(i));
            laid.insert(card);
        }
        QCOMPARE(laid.size(), std::size_t(10));
        QTest::mouseClick(w.cardBox(Spread::Cross, 6), Qt::LeftButton);
        // Box 6 reads its card at position 7, one more than its index.
        QCOMPARE(w.boxText(), cardText(w.draw().tenCard(6), 7));
        QCOMPARE(w.textBox()->toPlainText(), asBoxGivesItBack(QString(cardText(w.draw().tenCard(6), 7))));

        // The minors take the same ten positions; position 1 reads a minor.
        QTest::mouseClick(w.minorsButton(), Qt::LeftButton);
        QVERIFY(states(false, false, true));
        const int first = w.cardBox(Spread::Cross, 0)->card();
        QVERIFY(first >= 51 && first <= 106);
        QTest::mouseClick(w.cardBox(Spread::Cross, 0), Qt::LeftButton);
        QCOMPARE(w.boxText(), cardText(first, 1));

        // A click on the box empties and hides it.
        QTest::mouseClick(w.textBox()->viewport(), Qt::LeftButton);
        QVERIFY(!w.textBox()->isVisible());
        QCOMPARE(w.textBox()->toPlainText(), QString());

        // Restarting brings back the first button state and sets every box's card to 0.
        QTest::mouseClick(w.restartButton(), Qt::LeftButton);
        QVERIFY(states(true, false, false));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(w.cardBox(Spread::Cross, i)->card(), 0);
    }

    // For these two spreads the draw button stays visible after each draw, so the majors can be
    // drawn again and again.
    void treeAndCelticDrawMajorsAgainAndAgain()
    {
        StudyInput input;
        for (const Spread spread : {Spread::TreeOfLife, Spread::CelticCross}) {
            Form4 w(input, spread, nullptr, std::make_unique<SeededRandom>(5));
            w.show();
            QPushButton *draw = w.drawButton(spread);
            QTest::mouseClick(draw, Qt::LeftButton);
            QVERIFY(draw->isVisible());
            for (int i = 0; i < 10; ++i) {
                const int card = w.cardBox(spread, i)->card();
                QVERIFY(card >= 1 && card <= 22);
            }
            QTest::mouseClick(w.cardBox(spread, 9), Qt::LeftButton);
            QCOMPARE(w.boxText(), cardText(w.draw().tenCard(9), 10));
            QTest::mouseClick(draw, Qt::LeftButton);
            QVERIFY(draw->isVisible());
        }
        // Built without a random source, since only tooltips and geometry are checked.
        Form4 tree(input, Spread::TreeOfLife);
        QCOMPARE(tree.cardBox(Spread::TreeOfLife, 3)->toolTip(),
                 QStringLiteral("Sentiments,Morale,Spiritualité"));
        QCOMPARE(tree.cardBox(Spread::TreeOfLife, 9)->geometry(), QRect(288, 360, 73, 97));
        QCOMPARE(tree.drawButton(Spread::TreeOfLife)->geometry(), QRect(40, 400, 105, 49));
    }

    void textBoxReadsTheCardsItLiesOver()
    {
        StudyInput input;
        // A click on the box at a point of the window, as the user makes it.
        const auto clickBoxAt = [](Form4 &w, QRect where) {
            QWidget *inside = w.textBox()->viewport();
            const QRect box(inside->mapTo(&w, QPoint(0, 0)), inside->size());
            const QRect under = box.intersected(where);
            QVERIFY(!under.isEmpty());
            QTest::mouseClick(inside, Qt::LeftButton, {}, inside->mapFrom(&w, under.center()));
        };
        const auto placeOf = [](Form4 &w, QWidget *widget) {
            return QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size());
        };
        for (const Spread spread : {Spread::Cross, Spread::TreeOfLife, Spread::CelticCross}) {
            Form4 w(input, spread, nullptr, std::make_unique<SeededRandom>(8));
            w.show();
            QTest::mouseClick(spread == Spread::Cross ? w.majorsButton() : w.drawButton(spread),
                              Qt::LeftButton);
            QTest::mouseClick(w.cardBox(spread, 0), Qt::LeftButton);
            QVERIFY(w.textBox()->isVisible());
            QCOMPARE(w.boxText(), cardText(w.draw().tenCard(0), 1));
            // Every laid card the box lies over reads as if clicked.
            QRect box(w.textBox()->viewport()->mapTo(&w, QPoint(0, 0)), w.textBox()->viewport()->size());
            int covered = 0;
            // Only the boxes of these indices that the text box covers are clicked, and at least
            // two of them must be covered in every spread.
            for (const int index : {9, 5, 3, 0, 2}) {
                const QRect card = placeOf(w, w.cardBox(spread, index));
                if (!card.intersects(box)) continue;
                clickBoxAt(w, card);
                QVERIFY(w.textBox()->isVisible());
                // A card under the box reads at its index plus one, as if it had been clicked
                // directly.
                QCOMPARE(w.boxText(), cardText(w.draw().tenCard(index), index + 1));
                QCOMPARE(w.textBox()->toPlainText(), asBoxGivesItBack(cardText(w.draw().tenCard(index), index + 1)));
                ++covered;
            }
            QVERIFY(covered >= 2);
            // Where no card lies, the box goes, empty.
            clickBoxAt(w, QRect(box.left(), box.top(), box.width(), 10));
            QVERIFY(!w.textBox()->isVisible());
            QCOMPARE(w.boxText(), QString());
            QCOMPARE(w.textBox()->toPlainText(), QString());
        }

        // The Bohemian grid: a cell with a card under the box is read; an
        // empty row under it, or no cell, clears the box.
        Form4 w(input, Spread::Bohemians, nullptr, std::make_unique<SeededRandom>(8));
        w.show();
        QTest::mouseClick(w.drawButton(Spread::Bohemians), Qt::LeftButton);
        CardGrid *grid = w.grid();
        const auto cellPlace = [&](int row, int column) {
            return grid->cellRect(row, column).translated(grid->mapTo(&w, QPoint(0, 0)));
        };
        // Clicking cell (9, 3) shows the box over the grid.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(9, 3).center());
        QVERIFY(w.textBox()->isVisible());
        // Through the box, cell (1, 1) reads at position 5, cell (0, 0) at position 4, and a click
        // over empty row 2 hides the box.
        clickBoxAt(w, cellPlace(1, 1));
        QCOMPARE(w.boxText(), cardText(w.draw().gridCard(1, 1), 5));
        clickBoxAt(w, cellPlace(0, 0));
        QCOMPARE(w.boxText(), cardText(w.draw().gridCard(0, 0), 4));
        clickBoxAt(w, cellPlace(2, 1));
        QVERIFY(!w.textBox()->isVisible());
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(4, 3).center());
        QVERIFY(w.textBox()->isVisible());
        // A 5 by 5 spot at the box's left edge, 10 pixels below the grid's top, touches no cell
        // and so clears the box.
        clickBoxAt(w, QRect(placeOf(w, w.textBox()).left(), grid->mapTo(&w, QPoint(0, 0)).y() + 10, 5, 5));
        QVERIFY(!w.textBox()->isVisible());
        QCOMPARE(w.boxText(), QString());
    }

    void bohemianCellsReadTheirCardAtTheirPosition()
    {
        StudyInput input;
        Form4 w(input, Spread::Bohemians, nullptr, std::make_unique<SeededRandom>(3));
        w.show();
        CardGrid *grid = w.grid();
        // With 10 rows and 4 columns in 346 by 440 pixels, a cell is 86 by 44. Cell (6, 1)
        // therefore starts at x 1 × 86 = 86 and y 6 × 44 = 264.
        QCOMPARE(grid->geometry(), QRect(324, 16, 346, 440));
        QCOMPARE(grid->rows(), 10);
        QCOMPARE(grid->columns(), 4);
        QCOMPARE(grid->cellRect(6, 1), QRect(86, 264, 86, 44));
        QStringList labels;
        // The Bohemian panel carries ten labels, including "Le  Passé" and "Les Espérances".
        for (const QLabel *label : w.panel(Spread::Bohemians)->findChildren<QLabel *>())
            labels << label->text();
        QCOMPARE(labels.size(), 10);
        QVERIFY(labels.contains("Le  Passé") && labels.contains("Les Espérances"));

        const auto clickCell = [&](int row, int column) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(row, column).center());
        };
        // Before any draw: the box shows, its text unchanged.
        clickCell(0, 0);
        QVERIFY(w.textBox()->isVisible());
        QCOMPARE(w.boxText(), QString());
        w.ClearText();

        QTest::mouseClick(w.drawButton(Spread::Bohemians), Qt::LeftButton);
        // After the draw, every cell holds the draw's card for that row and column.
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 4; ++column)
                QCOMPARE(grid->card(row, column), w.draw().gridCard(row, column));
        // Cell (6, 1) holds minorCard(4, 1) and reads it at position 2.
        QCOMPARE(grid->card(6, 1), w.draw().minorCard(4, 1));
        clickCell(6, 1);
        QCOMPARE(w.boxText(), cardText(w.draw().minorCard(4, 1), 2));
        // Column 3 reads at position 10 on each row checked.
        for (const int row : {0, 4, 9}) {
            clickCell(row, 3);
            QCOMPARE(w.boxText(), cardText(grid->card(row, 3), 10));
        }
        clickCell(8, 0);
        QCOMPARE(w.boxText(), cardText(w.draw().minorCard(5, 0), 7));
        // An empty row does nothing: the box keeps its text, or stays hidden.
        const QString shown = w.boxText();
        clickCell(7, 2);
        QCOMPARE(w.boxText(), shown);
        w.ClearText();
        clickCell(7, 0);
        clickCell(2, 3);
        QVERIFY(!w.textBox()->isVisible());
    }
};

QTEST_MAIN(TarotWindowTests)
#include "test_form4.moc"
