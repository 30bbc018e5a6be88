// Window helpers and the Qt prompts, answered through their real dialogs.
#include "widgets/prompts.h"
#include "widgets/translations.h"
#include "widgets/windowfont.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `answer` on the modal dialog as soon as it shows.
void whenModal(std::function<void(QWidget *)> answer)
{
    // A zero-delay timer runs only once the event loop turns, which is inside the prompt's exec();
    // until the dialog is the active modal widget, the lambda copies itself into a new timer, so
    // it retries for as long as no dialog shows.
    QTimer::singleShot(0, [answer] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            whenModal(answer); // not shown yet: look again on the next turn
            return;
        }
        answer(dialog);
    });
}

} // namespace

// Qt Test runs each private slot as one test case. Each prompt test arms whenModal before calling
// the prompt, because the prompt blocks in exec() until the queued answer closes the dialog.
class WidgetsTest : public QObject {
    Q_OBJECT

  private slots:
    void twipsAreFifteenToAPixel()
    {
        const struct {
            int twips, pixels;
        } cases[] = {{0, 0}, {15, 1}, {120, 8}, {855, 57}, {14, 0}, {4740, 316}};
        for (const auto &c : cases)
            QCOMPARE(twips(c.twips), c.pixels);
        QCOMPARE(pixelsToTwips(57), 855);
        QCOMPARE(twipsRect(840, 120, 8280, 4740), QRect(56, 8, 552, 316));
    }

    void fontsAskForEveryAttribute()
    {
        const QFont plain = windowFont(QStringLiteral("MS Sans Serif"), 8.25);
        QCOMPARE(plain.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(plain.pointSizeF(), 8.25);
        QCOMPARE(plain.weight(), QFont::Normal);
        // The weight counts as explicitly set, so when Qt resolves a child's font against a bold
        // parent's font, the child's weight is kept.
        QVERIFY(plain.resolveMask() & QFont::WeightResolved); // not inherited from a bold frame
        QVERIFY(!plain.italic() && !plain.strikeOut());

        const QFont styled =
            windowFont(QStringLiteral("Arial"), 12, {.bold = true, .italic = true, .strikeOut = true});
        QCOMPARE(styled.weight(), QFont::Bold);
        QVERIFY(styled.italic() && styled.strikeOut());
        // "Arial Black" gets the black weight even though the style asks for no bold.
        QCOMPARE(windowFont(QStringLiteral("Arial Black"), 10).weight(), QFont::Black);
    }

    void qtSpeaksFrench()
    {
        // Fails when the French translations are missing from the machine; the file dialog in the
        // last case then also speaks English.
        QVERIFY(installFrenchQtTranslations(*qApp));
        QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Oui"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Non"));
    }

    void yesNoQuestionHasNoIcon()
    {
        QtPrompts prompts;
        // Each pass arms a new answer, because a single-shot timer fires only once.
        for (const bool yes : {true, false}) {
            QString title, text;
            // The icon starts at Warning, so reading NoIcon afterwards proves that the box's own
            // icon was read.
            QMessageBox::Icon icon = QMessageBox::Warning;
            whenModal([&](QWidget *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            QCOMPARE(prompts.askYesNo(QStringLiteral("Attention"), QStringLiteral("Sortir ?")), yes);
            QCOMPARE(title, QStringLiteral("Attention"));
            QCOMPARE(text, QStringLiteral("Sortir ?"));
            QCOMPARE(icon, QMessageBox::NoIcon);
        }
    }

    void textPromptGivesTheTypedTextOrNothing()
    {
        QtPrompts prompts;
        whenModal([](QWidget *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            QVERIFY(input);
            // The proposed text must already fill the box before anything is typed.
            QCOMPARE(input->textValue(), QStringLiteral("12/03/1950"));
            input->setTextValue(QStringLiteral("14/07/2001"));
            input->accept();
        });
        QCOMPARE(prompts.askText(QStringLiteral("Augurelle"), QStringLiteral("Date ?"),
                                 QStringLiteral("12/03/1950")),
                 std::optional<QString>(QStringLiteral("14/07/2001")));
        // Rejecting stands for Cancel, and askText must then return nothing rather than an empty
        // string.
        whenModal([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
        QCOMPARE(prompts.askText(QStringLiteral("Augurelle"), QStringLiteral("Date ?"), QString()),
                 std::nullopt);
    }

    void savedNameTakesTheEndingOfTheChosenFilter()
    {
        // A real folder, so that the dialog can open in it and the expected path can point into
        // it; it is removed at the end of the scope.
        QTemporaryDir dir;
        QtPrompts prompts;
        whenModal([](QWidget *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(files);
            // The name is given without an ending and the filter is switched to SVG, so the ".svg"
            // must come from the chosen filter and not from the proposed "theme.png".
            files->selectNameFilter(QStringLiteral("Image SVG (*.svg)"));
            files->selectFile(QStringLiteral("roue"));
            static_cast<QDialog *>(files)->accept(); // QFileDialog::accept, which checks the name
        });
        const auto chosen =
            prompts.askSaveFile(QStringLiteral("Enregistrer"), dir.filePath(QStringLiteral("theme.png")),
                                QStringLiteral("Image PNG (*.png);;Image SVG (*.svg)"));
        QCOMPARE(chosen, std::optional<QString>(dir.filePath(QStringLiteral("roue.svg"))));
    }
};

// QTEST_MAIN creates the QApplication that the dialogs need and runs every slot; the moc file
// included below is what Q_OBJECT needs in a .cpp file.
QTEST_MAIN(WidgetsTest)
#include "test_widgets.moc"
