// The chart window: the wheel and header drawn into a kept image, the
// buttons of the data panel, printing, the sky of the day and the
// interpretation texts, and the text boxes that show them. The studies that
// borrow the window (interpretation texts, biorhythms) reach its text boxes,
// buttons, caption and drawing through the public members.
#pragma once

#include "astro/chart.h"
#include "biorhythm/biorhythm.h"
#include "chart/canvas.h"
#include "chart/wheel.h"
#include "study/studyinput.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ImageCanvas;
class Prompts;
class QPushButton;
class QTextEdit;

class Form2 : public QWidget {
    Q_OBJECT
  public:
    using EphemerisSource = std::function<augurelle::Ephemeris()>;
    Form2(const augurelle::StudyInput &input, Prompts &prompts, EphemerisSource ephemeris,
          QWidget *parent = nullptr);
    ~Form2() override;

    // A house system chosen in the main window: the chart of the current
    // study, drawn in this window.
    void StartChart(const QString &houseSystemName);
    // "Ciel du Jour": asks for a date, then draws the bodies of that day in
    // the houses of the current study. A cancelled or wrong date changes
    // nothing, here or in the main window.
    void StartSkyOfTheDay();
    // The person studied was deleted: "Ciel du Jour", which would study it
    // again, waits for the next chart.
    void WithdrawSkyOfTheDay();
    // Draws the chart of the current study (of the sky date just asked for,
    // once, after "Ciel du Jour"). A window lent to the biorhythms gets its
    // caption and buttons back.
    void BuildChart();
    // The biorhythm study borrows the window: its caption becomes
    // "Biorythmes", the astrology's buttons and texts go, the drawing is
    // cleared; the heading is printed, a month asked for and its curves
    // drawn. An empty, cancelled or impossible month draws no curve and
    // says why.
    void StartBiorhythms();
    // The month whose biorhythms the window shows, if any.
    std::optional<augurelle::StudyMonth> biorhythmMonth() const { return m_biorhythmMonth; }
    // Text1 with the numbers of the chart, each line whole.
    void ShowDataPanel();
    void PrintChartWindow();
    // "Enregistrer l'image...": asks for a file name, writes PNG, SVG or PDF.
    void SaveChartImage();

    // The interpretation texts, each in its text box over the wheel.
    // "THEME": the sign portrait and the bodies in their signs (Text2).
    void ShowThemeText();
    // "Suite : Planètes et Maisons , Aspects" (Text2).
    void ShowHousesAndAspectsText();
    // "Interprétation": the guide's first page (Text2).
    void ShowGuidePage();
    // A right-button press on Text2: the further examples (Text3), and
    // Command9 to go on.
    void Suite();
    // Command9, by its caption: "Synthèse" the essay, "Suite" the notes,
    // "Précédent" the essay again.
    void ShowSynthesisStep();
    // The notes on fortune, success and love (Text4).
    void Suite1();
    // A text box's text as built, with CR LF line breaks.
    QString boxText(int number) const;

    // The kept image, and what is drawn in it since the last clear.
    const QImage &image() const { return m_image; }
    const std::vector<augurelle::DrawOp> &drawnOps() const;
    // The window's drawing, kept between steps as the window keeps it; call
    // updateDrawing() after drawing so that the window shows it.
    augurelle::ChartDrawing &chartDrawing() { return *m_drawing; }
    void updateDrawing() { update(); }
    // Text1 to Text4 and Command1 to Command9, by their numbers.
    QTextEdit *textBox(int number) const;
    QPushButton *commandButton(int number) const;
    // The chart last computed; nothing when the last chart was refused.
    const augurelle::ChartState *chart() const { return m_hasChart ? &m_state : nullptr; }
    QString houseSystemName() const { return m_houseSystemName; }
    // Today's date for the sky-of-the-day prompt (tests set it).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

  signals:
    // The sky of the day has started: the main window changes its buttons.
    void skyOfTheDayStarted();
    // "Symbolique": the symbolism window is the composition root's.
    void symbolismRequested();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildControls();
    void printHeader();
    // Places a text box over the wheel (and gives it a text).
    void placeOverWheel(int number);
    void showOverWheel(int number, const QString &text);
    void setBoxText(int number, const QString &text);
    // A new chart, or the window lent to the biorhythms: the data panel and
    // a chart's text in Text2 are rebuilt from the chart now drawn when they
    // are open (closed when there is none), emptied when they are not, so
    // that no text of the chart before stays beside the new header.
    void refreshChartTexts();
    QString proposedFileName(const QString &suffix) const;
    // Whether the window shows a drawing worth keeping (a chart, a month).
    bool hasDrawing() const { return m_lentToBiorhythms ? m_biorhythmMonth.has_value() : m_hasChart; }

    const augurelle::StudyInput &m_input;
    Prompts &m_prompts;
    EphemerisSource m_ephemeris;
    std::function<QDate()> m_today;
    QString m_houseSystemName;
    std::optional<augurelle::SkyDate> m_skyDate; // asked for, for the next chart only
    bool m_hasChart = false;
    bool m_lentToBiorhythms = false;
    std::optional<augurelle::StudyMonth> m_biorhythmMonth; // drawn in the window
    augurelle::ChartState m_state;
    QString m_refusal; // why the last chart could not be drawn
    QString m_drawnFor; // first name and surname of the person drawn, for the file names
    // The person drawn, as drawn: the main window's input may have moved on
    // to another person since.
    std::optional<augurelle::StudyInput> m_drawnInput;
    // What Text2 was last given: the chart's texts follow the chart, the guide's pages do not.
    enum class Text2Holds { Nothing, Theme, HousesAndAspects, Guide };
    Text2Holds m_text2Holds = Text2Holds::Nothing;

    QImage m_image;
    std::unique_ptr<ImageCanvas> m_imageCanvas;
    augurelle::RecordingCanvas m_record;
    std::unique_ptr<augurelle::TeeCanvas> m_canvas;
    std::unique_ptr<augurelle::ChartDrawing> m_drawing;

    QPushButton *m_command[10] = {};
    QTextEdit *m_text[5] = {};
    QString m_boxText[5]; // as built, with CR LF
    QFont m_panelFont;    // Text1's own font, before any fitting
};
