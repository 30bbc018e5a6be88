// Plays short questionnaires through the real quiz window, offscreen.
#include "scriptedrandom.h"
#include "testing/scriptedprompts.h"
#include "ui/form1.h"
#include "ui/picturearea.h"
#include "ui/quizpresenter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Scans rows top to bottom−1, clamped to the image, for a pixel of exactly this colour; text drawn
// in one pure colour is found this way.
bool hasColourInRows(const QImage &image, const QColor &colour, int top, int bottom)
{
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

} // namespace

// Each slot gets a brand-new window, presenter, prompts and chance source from init, all working
// in the one temporary folder that initTestCase fills. Members are destroyed in reverse order, so
// the window, built on the presenter and prompts, goes before them and the folder goes last.
class Form1Test : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    // Cycles 0.0 then 0.9; the choice tests find buttons by their text, so they do not depend on
    // the order this yields.
    std::unique_ptr<ScriptedRandom> m_random;
    std::unique_ptr<enigmo::QuizPresenter> m_engine;
    // Records the messages and yes/no questions the window raises and answers the latter from
    // yesNoAnswers, as the tests below read and set them.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Form1> m_form;

    // QVERIFY returns from this helper only, so a failed open marks the test failed while the
    // caller keeps running.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Looks up by object name anywhere under the window; a missing control ends the whole run
    // through qFatal instead of dereferencing null.
    template <typename W> W *control(const char *name)
    {
        W *widget = m_form->findChild<W *>(QLatin1String(name));
        if (!widget) qFatal("no control %s", name);
        return widget;
    }
    // isVisible is false whenever an ancestor is hidden, so a control inside a hidden frame reads
    // as not visible.
    bool visible(const char *name) { return control<QWidget>(name)->isVisible(); }
    QString labelText(const char *name) { return control<QLabel>(name)->text(); }
    void click(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Select-all plus Backspace empties the box so the new text replaces any earlier answer;
    // Return then submits it as a user would.
    void typeAnswer(const QString &text)
    {
        auto *box = control<QLineEdit>("Texreponse");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QWidget *focused() { return QApplication::focusWidget(); }
    QString scoresPath() { return m_dir.filePath(QStringLiteral("scores.tsv")); }
    // Opens the file frame, selects the entry whose text equals name, validates it, and checks
    // that the state label now shows that name.
    void load(const QString &name)
    {
        click("Comfichier");
        auto *list = control<QListWidget>("Fichier1");
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
        click("Comvalfich");
        QCOMPARE(labelText("Labeletat"), name);
    }
    // The choice button that shows the text, by its place (from 0); -1 when none does.
    int placeOf(const QString &choice)
    {
        // Only visible buttons count. A button reads "N. text", and the part after the first ". "
        // is compared, so "2. Manet" matches Manet.
        for (int i = 0; i < 6; ++i) {
            auto *button = control<QPushButton>(QByteArray("Choix" + QByteArray::number(i + 1)).constData());
            if (button->isVisible() && button->text().section(QStringLiteral(". "), 1) == choice) return i;
        }
        return -1;
    }
    // Places count from 0 and names from 1: place 0 is Choix1.
    QPushButton *choiceButton(int place)
    {
        return control<QPushButton>(QByteArray("Choix" + QByteArray::number(place + 1)).constData());
    }
    // capitales.enq from "Suite..." to "FIN": one wrong answer first when asked.
    void playCapitales(bool wrongFirst)
    {
        // The wrong first try is what makes the score 1.5 instead of 2.0 in the score tests.
        load(QStringLiteral("capitales.enq"));
        click("Comsuite");
        if (wrongFirst) typeAnswer(QStringLiteral("Lyon"));
        typeAnswer(QStringLiteral("Paris"));
        click("Comsuite");
        typeAnswer(QStringLiteral("Rome"));
        click("Comsuite");
        QCOMPARE(labelText("etquestion"), QStringLiteral("FIN du Questionnaire !"));
    }
    // Reads the message from the presenter's view, not from the drawn picture.
    QString pictureMessage() { return QString::fromStdString(m_engine->view().picture.message); }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The French locale makes the decimal point a comma, which score texts such as "00,5  /
        // 1" depend on.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 200));
        QVERIFY(picture.save(m_dir.filePath(QStringLiteral("bleu.png"))));
        // Files are written with CRLF ends and single bytes for é and è, so they go through the
        // Windows-1252 path. capitales.enq has a title line, then a picture, question and answer
        // line per question; the second question's picture line is empty.
        writeFile(QStringLiteral("capitales.enq"),
                  "Les capitales\r\nbleu.png\r\nCapitale de la France ?\r\nParis\r\n\r\n"
                  "Capitale de l'Italie ?\r\nRome\r\n");
        // The missing answer line is what the load refuses in fileListKeysAndBrokenFiles as "la
        // question 1 est incomplète".
        writeFile(QStringLiteral("casse.enq"), "Incomplet\r\n\r\nQuestion sans r\xE9ponse ?\r\n");
        writeFile(QStringLiteral("enigmoaide.txt"), "Aide du jeu\r\nDeuxi\xE8me ligne\r\n");
    }

    void init()
    {
        m_random = std::make_unique<ScriptedRandom>(std::vector<double>{0.0, 0.9});
        m_engine = std::make_unique<enigmo::QuizPresenter>(*m_random, QLocale().decimalPoint().toStdString());
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_form = std::make_unique<Form1>(*m_engine, *m_prompts, m_dir.path(), QStringList{m_dir.path()});
        m_form->start();
        m_form->resize(1024, 700);
        m_form->show();
        m_form->activateWindow();
        // Waiting for activation lets the focus checks see real keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    void cleanup()
    {
        // The next close prompt is answered yes, so closing succeeds even after closingAsksFirst
        // refused once.
        m_prompts->yesNoAnswers = {true};
        m_form->close();
        m_form.reset();
    }

    void startsWithTheInvitation()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Enigmo"));
        QVERIFY(visible("Comfichier") && visible("Comaide") && visible("Picture1") && visible("Comoptions"));
        QVERIFY(!visible("Comsuite") && !visible("Comfin") && !visible("cadfichier") && !visible("cadaide"));
        QVERIFY(!visible("etquestion") && !visible("Texreponse") && !visible("Comvalrep"));
        QCOMPARE(labelText("etscore"), QStringLiteral("0"));
        QCOMPARE(labelText("Labeletat"), QStringLiteral("0"));
        QCOMPARE(focused(), control<QWidget>("Comfichier"));
        // The invitation is printed in red 2000 twips down the picture area.
        const QImage &canvas = control<PictureArea>("Picture1")->canvas();
        // 2000 twips at 15 twips per pixel is row 133, so red must appear from there and none in
        // the rows above 120.
        QVERIFY(hasColourInRows(canvas, QColor(255, 0, 0), 133, 160));
        QVERIFY(!hasColourInRows(canvas, QColor(255, 0, 0), 0, 120));
        // These geometries pin the layout at the 1024 × 700 size set in init.
        QCOMPARE(control<QWidget>("Picture1")->geometry(), QRect(56, 8, 552, 316));
        QCOMPARE(control<QWidget>("Comvalrep")->geometry(), QRect(96, 456, 105, 33));
    }

    void playsAShortQuestionnaire()
    {
        click("Comfichier");
        QVERIFY(visible("cadfichier"));
        QVERIFY(!visible("Picture1"));
        auto *list = control<QListWidget>("Fichier1");
        // Only the two .enq files are listed; bleu.png and enigmoaide.txt in the same folder are
        // not.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("capitales.enq"));
        QCOMPARE(list->currentRow(), 0);
        click("Comvalfich");
        QVERIFY(!visible("cadfichier"));
        QVERIFY(visible("Comsuite"));
        QCOMPARE(focused(), control<QWidget>("Comsuite"));
        QCOMPARE(labelText("Labeletat"), QStringLiteral("capitales.enq"));

        QTest::keyClick(focused(), Qt::Key_Return); // Enter presses the focused "Suite..."
        QCOMPARE(labelText("etquestion"), QStringLiteral("Capitale de la France ?"));
        // The default delay is 30 seconds, shown both here and in etsec.
        QCOMPARE(
            labelText("Labeletat"),
            QStringLiteral("capitales.enq  /  2 quests. / Quest. no  1 / Délai :  30 Sec.    /  1er Essai."));
        QCOMPARE(labelText("etsec"), QStringLiteral("30 Sec."));
        QVERIFY(!visible("Comfichier") && !visible("Comaide") && !visible("Comoptions") && visible("Comfin"));
        QCOMPARE(focused(), control<QWidget>("Texreponse"));
        auto *countdown = m_form->findChild<QTimer *>(QStringLiteral("minchrono"));
        QVERIFY(countdown && countdown->isActive());
        QCOMPARE(countdown->interval(), 900);
        QCOMPARE(control<PictureArea>("Picture1")->canvas().pixelColor(10, 10), QColor(0, 0, 200));

        typeAnswer(QStringLiteral("Lyon"));
        QCOMPARE(labelText("eterreur"), QStringLiteral("ERREUR !"));
        // The hint after a wrong answer keeps the first letter and gives a dash per remaining
        // letter: Paris has five, so P and four dashes.
        QCOMPARE(labelText("etcetait"), QStringLiteral("P - - - - "));
        QVERIFY(visible("etcetait") && visible("Comvalrep") && !visible("Comsuite"));
        // Enter adds nothing to the box.
        QCOMPARE(control<QLineEdit>("Texreponse")->text(), QStringLiteral("Lyon"));

        // Spaces and case are ignored in the comparison, so this counts; as a second try it earns
        // 0.5, against 1 for a first try.
        typeAnswer(QStringLiteral("  paris "));
        QCOMPARE(labelText("eterreur"), QStringLiteral("EXACT !"));
        QCOMPARE(labelText("etscore"), QStringLiteral("00,5  /  1"));
        QVERIFY(!countdown->isActive());
        QCOMPARE(focused(), control<QWidget>("Comsuite"));

        click("Comsuite");
        QCOMPARE(labelText("etquestion"), QStringLiteral("Capitale de l'Italie ?"));
        // A question without picture clears the area.
        QCOMPARE(control<PictureArea>("Picture1")->canvas().pixelColor(10, 10), QColor(0, 255, 0));
        QCOMPARE(control<QLineEdit>("Texreponse")->text(), QString());
        // An empty submission only asks for an answer and spends no try: "rome" next still earns a
        // full point, 0.5 + 1 = 1.5.
        click("Comvalrep");
        QCOMPARE(labelText("eterreur"), QStringLiteral("Réponse ?!"));
        typeAnswer(QStringLiteral("rome"));
        QCOMPARE(labelText("etscore"), QStringLiteral("01,5  /  2"));

        click("Comsuite");
        QCOMPARE(labelText("etquestion"), QStringLiteral("FIN du Questionnaire !"));
        QVERIFY(!visible("Comsuite") && visible("Comfin"));

        click("Comfin");
        QVERIFY(visible("Comfichier") && visible("Comoptions") && visible("Comaide"));
        QVERIFY(!visible("etquestion") && !visible("Texreponse") && !visible("Comsuite"));
        QCOMPARE(focused(), control<QWidget>("Comfichier"));
    }

    void fileListKeysAndBrokenFiles()
    {
        click("Comfichier");
        auto *list = control<QListWidget>("Fichier1");
        // Row 1 is casse.enq, which sorts after capitales.enq.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_prompts->messages.size(), 1);
        QVERIFY(m_prompts->messages.front().contains(QStringLiteral("la question 1 est incomplète")));
        QVERIFY(visible("cadfichier")); // back to the file choice
        QVERIFY(!visible("Comsuite"));

        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(visible("cadfichier")); // a single click only selects
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QVERIFY(!visible("cadfichier"));
        QVERIFY(visible("Comsuite"));

        click("Comfichier");
        QCOMPARE(list->currentRow(), 0); // the file last loaded is selected again
    }

    void delayHelpAndBackground()
    {
        click("Comoptions");
        QVERIFY(visible("cadoptions"));
        auto *scroll = control<QScrollBar>("HScroll1");
        QCOMPARE(focused(), static_cast<QWidget *>(scroll));
        // One page step back from the 30-second default gives 20.
        scroll->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(control<QLineEdit>("Texbar")->text(), QStringLiteral("20"));
        // After the scroll bar moves, focus passes to the confirm button.
        QCOMPARE(focused(), control<QWidget>("Comvaloptions"));
        click("Comvaloptions");
        QVERIFY(!visible("cadoptions"));
        QCOMPARE(m_engine->delay(), 20.0);

        click("Comaide");
        QVERIFY(visible("cadaide") && !visible("Picture1") && !visible("Comoptions"));
        // The CRLF file comes back with LF ends and its è byte decoded.
        QCOMPARE(control<QPlainTextEdit>("Texaide")->toPlainText(),
                 QStringLiteral("Aide du jeu\nDeuxième ligne\n"));
        click("Comvuaide");
        QVERIFY(!visible("cadaide") && visible("Picture1"));

        click("Comfichier");
        click("Comvalfich");
        // With a questionnaire loaded but not started, this click lands right of the picture area,
        // which ends at x 608 (56 + 552); the presenter's message is then checked.
        QTest::mouseClick(m_form.get(), Qt::LeftButton, {}, QPoint(900, 300));
        QCOMPARE(m_engine->view().picture.message, std::string(" Cliquer sur Fichier "));
    }

    void closingAsksFirst()
    {
        // A refused close leaves the window open and records the question as title and text joined
        // by "|".
        m_prompts->yesNoAnswers = {false};
        QVERIFY(!m_form->close());
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_prompts->questions,
                 QStringList{QStringLiteral("Attention|Voulez-vous vraiment sortir du programme ?")});
        m_prompts->yesNoAnswers = {true};
        QVERIFY(m_form->close());
        QVERIFY(!m_form->isVisible());
    }

    void framesCloseAtTheNextQuestionAndALoadStartsAfresh()
    {
        // Its name sorts after capitales.enq and casse.enq, so it is row 2 of the list below.
        writeFile(QStringLiteral("zz-court.enq"), "Court\r\n\r\nUne seule question ?\r\nOui\r\n");
        click("Comfichier");
        click("Comvalfich"); // capitales.enq
        click("Comoptions");
        click("Comaide");
        click("Comfichier");
        // The options frame lives inside the hidden picture area, so its widget cannot read as
        // visible; the presenter's view holds its state instead.
        QVERIFY(m_engine->view().cadoptions.visible); // inside the hidden picture area
        QVERIFY(visible("cadaide") && visible("cadfichier"));

        click("Comsuite");
        QVERIFY(!visible("cadfichier") && !visible("cadaide") && !m_engine->view().cadoptions.visible);
        QVERIFY(visible("Picture1") && visible("etquestion") && visible("Texreponse"));
        // Four wrong tries end the question, and the right answer then follows "C'était : ".
        for (const char *wrong : {"Lyon", "Nice", "Lille", "Brest"})
            typeAnswer(QString::fromLatin1(wrong));
        QVERIFY(labelText("etcetait").startsWith(QStringLiteral("C'était : ")));

        // A load reaching the window while the answer is shown (the file list
        // takes Enter) starts a new session on the shorter questionnaire.
        auto *list = control<QListWidget>("Fichier1");
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(labelText("Labeletat"), QStringLiteral("zz-court.enq"));
        QCOMPARE(labelText("etscore"), QStringLiteral("0"));
        QVERIFY(visible("Comsuite") && !visible("Texreponse") && !visible("etquestion"));
        QVERIFY(!m_form->findChild<QTimer *>(QStringLiteral("minchrono"))->isActive());

        click("Comsuite");
        QCOMPARE(labelText("etquestion"), QStringLiteral("Une seule question ?"));
        typeAnswer(QStringLiteral("oui"));
        QCOMPARE(labelText("etscore"), QStringLiteral("01,0  /  1"));
        click("Comsuite");
        QCOMPARE(labelText("etquestion"), QStringLiteral("FIN du Questionnaire !"));
        click("Comfin");
        QVERIFY(visible("Comfichier"));
        // Removing the file keeps the list at two entries for the other tests.
        QFile::remove(m_dir.filePath(QStringLiteral("zz-court.enq")));
    }

    // A multiple-choice question: buttons in place of the answer box, keys 1
    // to 6, wrong choices struck out, the right one named after the fourth.
    void multipleChoiceQuestionsAreAnsweredByButtonsAndKeys()
    {
        // The first choice after [choix] is the right one, Monet, and the bars separate five
        // choices. The buttons show them in an order drawn from the chance source, so the test
        // finds each by its text.
        writeFile(QStringLiteral("choix.enq"), "Peintres\r\n\r\nQui a peint les Nymph\xE9"
                                               "as ?\r\n"
                                               "[choix] Monet | Manet | Degas | Renoir | C\xE9zanne\r\n");
        QFile::remove(scoresPath());
        load(QStringLiteral("choix.enq"));
        click("Comsuite");
        QCOMPARE(labelText("etquestion"), QStringLiteral("Qui a peint les Nymphéas ?"));
        QVERIFY(!visible("Texreponse") && !visible("Comvalrep"));
        QStringList shown;
        for (int i = 0; i < 5; ++i) {
            QVERIFY(choiceButton(i)->isVisible() && choiceButton(i)->isEnabled());
            QVERIFY(choiceButton(i)->text().startsWith(QString::number(i + 1) + QStringLiteral(". ")));
            shown << choiceButton(i)->text().section(QStringLiteral(". "), 1);
        }
        QVERIFY(!visible("Choix6"));
        shown.sort();
        // Sorted, the texts are compared without regard to the shuffled order.
        QCOMPARE(shown, (QStringList{"Cézanne", "Degas", "Manet", "Monet", "Renoir"}));
        QCOMPARE(focused(), static_cast<QWidget *>(choiceButton(0)));

        // A key chooses by place: a wrong choice is struck out and spends an attempt; no letters are hinted.
        const int manet = placeOf(QStringLiteral("Manet"));
        // Key 1 presses place 0, so Qt::Key_1 plus a place presses that place's button.
        QTest::keyClick(focused(), static_cast<Qt::Key>(Qt::Key_1 + manet));
        QCOMPARE(labelText("eterreur"), QStringLiteral("ERREUR !"));
        QVERIFY(!choiceButton(manet)->isEnabled() && choiceButton(manet)->font().strikeOut());
        QVERIFY(!visible("etcetait"));
        QVERIFY(labelText("Labeletat").endsWith(QStringLiteral("  /   2eme Essai.")));
        // A wrong choice scores nothing, so the total stays 0.0.
        QCOMPARE(labelText("etscore"), QStringLiteral("00,0  /  1"));
        for (const char *wrong : {"Degas", "Renoir"})
            QTest::mouseClick(choiceButton(placeOf(QString::fromUtf8(wrong))), Qt::LeftButton);
        QVERIFY(!visible("etcetait") && !visible("Comsuite"));
        QTest::mouseClick(choiceButton(placeOf(QStringLiteral("Cézanne"))), Qt::LeftButton);
        // The fourth wrong choice, Cézanne, names Monet and disables it as well, so no button is
        // left to press.
        QCOMPARE(labelText("etcetait"), QStringLiteral("C'était : Monet"));
        QVERIFY(visible("etcetait") && visible("Comsuite"));
        QVERIFY(!choiceButton(placeOf(QStringLiteral("Monet")))->isEnabled());
        QCOMPARE(focused(), control<QWidget>("Comsuite"));

        // Asked again: every choice back, found now for nothing; then the end, and its score kept.
        click("Comsuite");
        QCOMPARE(labelText("etquestion"), QStringLiteral("Qui a peint les Nymphéas ?"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(choiceButton(i)->isEnabled() && !choiceButton(i)->font().strikeOut());
        QTest::keyClick(focused(), static_cast<Qt::Key>(Qt::Key_1 + placeOf(QStringLiteral("Monet"))));
        QCOMPARE(labelText("eterreur"), QStringLiteral("EXACT !"));
        // A question found only when asked again adds nothing to the score.
        QCOMPARE(labelText("etscore"), QStringLiteral("00,0  /  1"));
        click("Comsuite");
        QCOMPARE(labelText("etquestion"), QStringLiteral("FIN du Questionnaire !"));
        QVERIFY(!visible("Choix1"));
        QFile scores(scoresPath());
        QVERIFY(scores.open(QIODevice::ReadOnly));
        // Each kept game is one tab-separated line ending in the questionnaire name, the score
        // with three decimals and the number of questions.
        QVERIFY(scores.readAll().endsWith("\tchoix.enq\t0.000\t1\n"));
        click("Comfin");
        QVERIFY(visible("Comfichier") && !visible("Choix1"));
        QFile::remove(m_dir.filePath(QStringLiteral("choix.enq")));
    }

    // Each questionnaire played to its end adds a line to scores.tsv; the best
    // on that questionnaire is shown under the end text. A damaged file is
    // read as far as it is sound; a failed write is said, and the quiz goes on.
    void aQuestionnairePlayedToItsEndKeepsItsScore()
    {
        // The best score is shown with its day as dd/MM/yyyy, so today's date is built the same
        // way.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QFile::remove(scoresPath());
        playCapitales(true);
        QCOMPARE(pictureMessage(),
                 QStringLiteral(" Cliquer sur F I N . \n Meilleur score : 1,5 / 2, le ") + today);
        click("Comfin");
        playCapitales(false);
        QCOMPARE(pictureMessage(),
                 QStringLiteral(" Cliquer sur F I N . \n Meilleur score : 2,0 / 2, le ") + today);
        click("Comfin");
        playCapitales(true);
        // The third game scores 1.5, so the best shown stays the 2.0 of the second.
        QVERIFY(pictureMessage().endsWith(QStringLiteral("2,0 / 2, le ") + today));
        QVERIFY(labelText("Labeletat").contains(QStringLiteral("Quest. no  3")));
        click("Comfin");
        QFile scores(scoresPath());
        QVERIFY(scores.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = scores.readAll().split('\n');
        scores.close();
        // Three lines plus the empty piece after the final newline.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].endsWith("\tcapitales.enq\t1.500\t2"));
        QVERIFY(lines[1].endsWith("\tcapitales.enq\t2.000\t2"));
        // Each line opens with an ISO date and a time to the minute, then a tab.
        QVERIFY(QRegularExpression(QStringLiteral("^20\\d\\d-[01]\\d-[0-3]\\dT[0-2]\\d:[0-5]\\d\\t"))
                    .match(QString::fromUtf8(lines[0]))
                    .hasMatch());
        QCOMPARE(lines[3], QByteArray());

        // Damaged: binary bytes, a cut line, an older best score.
        writeFile(QStringLiteral("scores.tsv"), QByteArray("\x00\xFF\xFE\r\n2026-01-0", 14) +
                                                    "\n2026-01-05T10:00\tcapitales.enq\t2.000\t2\n"
                                                    "2026-13-05T10:00\tcapitales.enq\t2.000\t2\n");
        playCapitales(false);
        // The binary and cut lines are skipped and the month-13 line is refused, so the best is
        // the 2.0 dated in the file. The new 2.0 only ties it, and the older date stays.
        QCOMPARE(pictureMessage(),
                 QStringLiteral(" Cliquer sur F I N . \n Meilleur score : 2,0 / 2, le 05/01/2026"));
        click("Comfin");

        // Unwritable: a folder in its place. The game is not kept, so no
        // best score is claimed for it.
        QFile::remove(scoresPath());
        // A folder named scores.tsv makes the write fail while the game goes on.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("scores.tsv")));
        playCapitales(true);
        QVERIFY(labelText("Labeletat").startsWith(QStringLiteral("Le score n'a pas pu être enregistré : ")));
        // With the game not kept, the end text carries no best-score line.
        QCOMPARE(pictureMessage(), QStringLiteral(" Cliquer sur F I N . "));
        click("Comfin");
        QVERIFY(visible("Comfichier"));
        // Removing the folder leaves the directory as it was for later tests.
        QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("scores.tsv")));
    }

    // The quiz only reads its questionnaires: two windows on one folder play
    // apart, and the only file either writes is scores.tsv, a line each.
    void twoWindowsOnOneFolderPlayApartAndWriteOnlyTheirScores()
    {
        QFile::remove(scoresPath());
        // Lists every entry, hidden ones included, so that later comparisons can show that only
        // scores.tsv appears.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        // The second window has its own chance source, presenter and prompts, and shares only the
        // folder with the first.
        ScriptedRandom random({0.0, 0.9});
        enigmo::QuizPresenter engine(random, QLocale().decimalPoint().toStdString());
        ScriptedPrompts prompts;
        Form1 second(engine, prompts, m_dir.path(), QStringList{m_dir.path()});
        second.start();
        second.show();

        click("Comfichier");
        click("Comvalfich"); // capitales.enq
        QTest::mouseClick(second.findChild<QPushButton *>(QStringLiteral("Comfichier")), Qt::LeftButton);
        QTest::mouseClick(second.findChild<QPushButton *>(QStringLiteral("Comvalfich")), Qt::LeftButton);
        QCOMPARE(second.findChild<QLabel *>(QStringLiteral("Labeletat"))->text(),
                 QStringLiteral("capitales.enq"));
        click("Comsuite");
        typeAnswer(QStringLiteral("Paris"));
        QCOMPARE(labelText("etscore"), QStringLiteral("01,0  /  1"));
        QCOMPARE(second.findChild<QLabel *>(QStringLiteral("etscore"))->text(), QStringLiteral("0"));
        // Mid-game the folder is unchanged: nothing is written before a questionnaire's end.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);

        // Both played to the end: one line each.
        click("Comsuite");
        typeAnswer(QStringLiteral("Rome"));
        click("Comsuite");
        QTest::mouseClick(second.findChild<QPushButton *>(QStringLiteral("Comsuite")), Qt::LeftButton);
        for (const char *answer : {"Paris", "Rome"}) {
            auto *box = second.findChild<QLineEdit *>(QStringLiteral("Texreponse"));
            QTest::keyClicks(box, QString::fromLatin1(answer));
            QTest::keyClick(box, Qt::Key_Return);
            QTest::mouseClick(second.findChild<QPushButton *>(QStringLiteral("Comsuite")), Qt::LeftButton);
        }
        QCOMPARE(second.findChild<QLabel *>(QStringLiteral("etquestion"))->text(),
                 QStringLiteral("FIN du Questionnaire !"));

        // Yes to the close question, so the second window really closes before the folder is
        // compared.
        prompts.yesNoAnswers = {true};
        second.close();
        QStringList after = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        QVERIFY(after.removeOne(QStringLiteral("scores.tsv")));
        QCOMPARE(after, before);
        QFile scores(scoresPath());
        QVERIFY(scores.open(QIODevice::ReadOnly));
        // Both windows played without a wrong answer, so each added one line with 2.0 out of 2.
        QCOMPARE(scores.readAll().count("\tcapitales.enq\t2.000\t2\n"), 2);
    }
};

// QTEST_MAIN builds the application object and runs each private slot in turn, with init and
// cleanup around every test; the moc include supplies the Q_OBJECT code for this class defined in
// a .cpp file.
QTEST_MAIN(Form1Test)
#include "test_form1.moc"
