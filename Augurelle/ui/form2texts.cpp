// The chart window's interpretation texts: the core builds them, the
// window shows them in its text boxes over the wheel.
#include "ui/form2.h"

#include "interpretation/interpretation.h"

#include <QPushButton>
#include <QTextEdit>

using namespace augurelle;

namespace {

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

const QString kNoChart =
    QStringLiteral("Aucun thème n'est calculé : choisissez d'abord un système de maisons "
                   "dans la fenêtre principale.");

} // namespace

QString Form2::boxText(int number) const
{
    // Numbers outside 1 to 4 give an empty string instead of reading m_boxText.
    return number >= 1 && number <= 4 ? m_boxText[number] : QString();
}

void Form2::setBoxText(int number, const QString &text)
{
    // The kept text keeps its CR LF breaks, so boxText gives back the text as built; only the copy
    // shown in the box has them turned into LF.
    m_boxText[number] = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text[number]->setPlainText(shown);
}

void Form2::placeOverWheel(int number)
{
    QTextEdit *box = m_text[number];
    // A fixed place over the wheel; raise() puts the box above its siblings, which may overlap it.
    box->setGeometry(10, 10, 490, 490);
    box->show();
    box->raise();
}

void Form2::showOverWheel(int number, const QString &text)
{
    setBoxText(number, text);
    placeOverWheel(number);
}

void Form2::ShowThemeText()
{
    // ThemeText also receives what box 2 holds now, which is why refreshChartTexts empties box 2
    // before calling this.
    QString text = m_hasChart ? q(ThemeText(m_state, m_boxText[2].toStdString())) : kNoChart;
    // The refusal is added only when there is no chart, after a blank line.
    if (!m_hasChart && !m_refusal.isEmpty()) text += QStringLiteral("\r\n\r\n") + m_refusal;
    showOverWheel(2, text);
    m_text2Holds = Text2Holds::Theme;
    // Button 6 shows only while a chart's theme is shown.
    m_command[6]->setVisible(m_hasChart);
}

void Form2::ShowHousesAndAspectsText()
{
    if (!m_hasChart) return; // the button only shows with a chart's text
    showOverWheel(2, q(HousesAndAspectsText(m_state)));
    m_text2Holds = Text2Holds::HousesAndAspects;
}

void Form2::ShowGuidePage()
{
    m_text[3]->hide();
    m_command[6]->hide();
    showOverWheel(2, q(GuidePage()));
    m_text2Holds = Text2Holds::Guide;
}

void Form2::refreshChartTexts()
{
    QTextEdit *panel = m_text[1];
    if (panel->isHidden())
        panel->clear();
    else
        ShowDataPanel();
    // Only the theme and the houses-and-aspects texts depend on the chart; any other content of
    // box 2, such as the guide, is left as it is.
    if (m_text2Holds != Text2Holds::Theme && m_text2Holds != Text2Holds::HousesAndAspects) return;
    // Rebuilt from nothing: a portrait the new chart lacks must not be
    // taken from the text of the chart before.
    const Text2Holds held = m_text2Holds;
    setBoxText(2, QString());
    m_text2Holds = Text2Holds::Nothing;
    // A hidden box stays empty with Nothing held, so it is rebuilt only when shown again.
    if (m_text[2]->isHidden()) {
        m_command[6]->hide();
        return;
    }
    // Without a chart, a houses text falls back to the theme path, which shows kNoChart.
    if (held == Text2Holds::HousesAndAspects && m_hasChart)
        ShowHousesAndAspectsText();
    else
        ShowThemeText();
}

void Form2::Suite()
{
    m_text[2]->hide();
    showOverWheel(3, q(MoreExamplesPage()));
    m_command[9]->move(400, 500);
    m_command[9]->show();
    m_command[9]->raise();
}

void Form2::ShowSynthesisStep()
{
    QPushButton *button = m_command[9];
    const QString caption = button->text();
    // The button's caption picks the step: "Suite" opens box 4; "Précédent" returns to box 3; any
    // other caption only rewrites box 3.
    if (caption == QStringLiteral("Suite")) {
        placeOverWheel(4);
        Suite1();
        button->setText(QStringLiteral("Précédent"));
        return;
    }
    // Falls through so that box 3 is rewritten with the essay after coming back.
    if (caption == QStringLiteral("Précédent")) {
        m_text[4]->hide();
        m_text[3]->show();
        button->setText(QStringLiteral("Suite"));
    }
    setBoxText(3, q(SynthesisEssay()));
    button->setText(QStringLiteral("Suite"));
}

void Form2::Suite1()
{
    setBoxText(4, q(FortuneNotes()));
}
