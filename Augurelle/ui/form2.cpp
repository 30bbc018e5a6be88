/*
 * Builds the chart window's nine command buttons and four text boxes from tables, then drives the
 * astrology chart, the sky of the day and the biorhythm month in the one window. All drawing goes
 * through a canvas given both the kept image's canvas and a record of draw operations: paintEvent
 * shows the image, while printing and saving replay the record. m_lentToBiorhythms decides which
 * study owns the window; BuildChart hands it back to the chart, and StartBiorhythms takes it. A
 * sky date asked for by StartSkyOfTheDay is used by the next BuildChart only. Before each drawing,
 * the person is copied so that file names and titles follow who was drawn.
 */
#include "ui/form2.h"

#include "platform/paintercanvas.h"
#include "platform/printing.h"
#include "platform/textfit.h"
#include "ui/textboxes.h"
#include "widgets/prompts.h"
#include "widgets/windowfont.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include <iostream>
#include <utility>

using namespace augurelle;

namespace {

// Used as the window title for the chart and as the caption of every prompt and message that the
// chart side shows.
const QString kCaption = QStringLiteral("Astrologie");

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// "Marie Dupont": who a drawing is of, in the names of its files.
QString personName(const StudyInput &input)
{
    // Both names are trimmed before joining, so " Marie " and "Dupont " give "Marie Dupont"; an
    // empty first name still leaves the joining space, giving " Dupont".
    return QStringLiteral("%1 %2").arg(q(trimBlanks(input.firstName)), q(trimBlanks(input.lastName)));
}

// One command button: its number is its index in m_command, its place is in twips, and its caption
// is UTF-8 text.
struct ButtonRow {
    int number;
    QRect place;
    const char *caption;
    bool black; // Arial Black 8.25 italic
    bool visible;
};

// One text box: its number indexes m_text, and its background and centring are handed to
// paintTextBox.
struct TextRow {
    int number;
    QRect place;
    const char *toolTip;
    QColor background;
    bool centred;
};

} // namespace

// m_today defaults to the system date until setToday replaces it. Member order in the header puts
// m_image, m_imageCanvas and m_record before m_canvas and m_drawing, so each reference taken here
// already exists.
Form2::Form2(const StudyInput &input, Prompts &prompts, EphemerisSource ephemeris, QWidget *parent)
    : QWidget(parent, Qt::Window), m_input(input), m_prompts(prompts), m_ephemeris(std::move(ephemeris)),
      m_today([] { return QDate::currentDate(); }),
      m_image(kChartWindowWidth, kChartWindowHeight, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    setFixedSize(kChartWindowWidth, kChartWindowHeight);
    setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25));
    // Filled before anything is drawn, so areas no drawing touches match the window background.
    m_image.fill(toQColor(kChartWindowBackground));
    m_imageCanvas = std::make_unique<ImageCanvas>(m_image, toQColor(kChartWindowBackground));
    m_canvas = std::make_unique<TeeCanvas>(*m_imageCanvas, m_record);
    m_drawing = std::make_unique<ChartDrawing>(*m_canvas);
    buildControls();
    // When loaded the window sits 10 twips from the top and left of the screen.
    move(1, 1);
}

Form2::~Form2() = default;

const std::vector<DrawOp> &Form2::drawnOps() const
{
    return m_record.ops();
}

QTextEdit *Form2::textBox(int number) const
{
    // Slot 0 of each array is never filled; any number outside 1 to 4 (1 to 9 for buttons) gives
    // nullptr instead of reading past the array.
    return number >= 1 && number <= 4 ? m_text[number] : nullptr;
}

QPushButton *Form2::commandButton(int number) const
{
    return number >= 1 && number <= 9 ? m_command[number] : nullptr;
}

void Form2::buildControls()
{
    // Commands 2, 6 and 9 start hidden: BuildChart shows Command2, and the other two stay hidden
    // until an interpretation step shows them.
    const ButtonRow buttons[] = {
        {1, twipsRect(9360, 7200, 1215, 495), "Fermer", false, true},
        {2, twipsRect(9360, 6000, 1215, 495), "Ciel du Jour", false, false},
        {3, twipsRect(9360, 6600, 1215, 495), "Imprimer", false, true},
        {4, twipsRect(9420, 5460, 1215, 435), "Données Astro", false, true},
        {5, twipsRect(8100, 5460, 1155, 1035), "THEME", true, true},
        {6, twipsRect(2400, 7440, 3735, 315), "Suite : Planètes et Maisons , Aspects", false, false},
        {7, twipsRect(8100, 6600, 1155, 495), "Symbolique", false, true},
        {8, twipsRect(7680, 7200, 1575, 495), "Interprétation", true, true},
        {9, twipsRect(4620, 3000, 975, 375), "Synthèse", false, false},
    };
    for (const ButtonRow &row : buttons) {
        auto *b = new QPushButton(QString::fromUtf8(row.caption), this);
        b->setObjectName(QStringLiteral("Command%1").arg(row.number));
        b->setGeometry(row.place);
        b->setAutoDefault(false);
        if (row.black) b->setFont(windowFont(QStringLiteral("Arial Black"), 8.25, {false, true, false}));
        b->setVisible(row.visible);
        m_command[row.number] = b;
    }
    // Closing a window built with WA_DeleteOnClose also deletes it.
    connect(m_command[1], &QPushButton::clicked, this, &QWidget::close);
    connect(m_command[2], &QPushButton::clicked, this, &Form2::StartSkyOfTheDay);
    connect(m_command[3], &QPushButton::clicked, this, &Form2::PrintChartWindow);
    connect(m_command[4], &QPushButton::clicked, this, &Form2::ShowDataPanel);
    connect(m_command[5], &QPushButton::clicked, this, &Form2::ShowThemeText);
    connect(m_command[6], &QPushButton::clicked, this, &Form2::ShowHousesAndAspectsText);
    // "Symbolique" only re-emits a signal; this window opens nothing for it.
    connect(m_command[7], &QPushButton::clicked, this, &Form2::symbolismRequested);
    connect(m_command[8], &QPushButton::clicked, this, &Form2::ShowGuidePage);
    connect(m_command[9], &QPushButton::clicked, this, &Form2::ShowSynthesisStep);

    const QColor interpretation(255, 224, 192);
    const TextRow texts[] = {
        {1, twipsRect(8040, 900, 2835, 4275), "Cliquer pour effacer", QColor(255, 255, 192), false},
        {2, twipsRect(3360, 3540, 2115, 1455), "Cliquer pour Fermer", interpretation, true},
        {3, twipsRect(3660, 1140, 2235, 2295), "Clic pour fermer", interpretation, true},
        {4, twipsRect(2040, 360, 1335, 1035), "Clic Gauche pour fermer", interpretation, true},
    };
    // The filter is installed on each viewport because mouse presses on a QTextEdit arrive at its
    // viewport, not at the edit itself.
    for (const TextRow &row : texts) {
        auto *t = new QTextEdit(this);
        t->setObjectName(QStringLiteral("Text%1").arg(row.number));
        t->setGeometry(row.place);
        t->setReadOnly(true);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25, {true, false, false}));
        t->setToolTip(QString::fromUtf8(row.toolTip));
        paintTextBox(t, row.background, row.centred);
        t->viewport()->installEventFilter(this);
        // A right press on a text is its own (further examples), never the
        // window's menu.
        t->setContextMenuPolicy(Qt::PreventContextMenu);
        // Every box starts hidden; a study shows it when it fills it.
        t->hide();
        m_text[row.number] = t;
    }
    // The data panel is a table of short lines: none is ever wrapped.
    m_text[1]->setLineWrapMode(QTextEdit::NoWrap);
    // Kept before any fitting so that each ShowDataPanel fits from the original font, not from one
    // already shrunk by an earlier text.
    m_panelFont = m_text[1]->font();
}

// Swallows context menus on all four texts. A right press on Text2 opens the further examples; a
// left press closes the box pressed on, together with the buttons and boxes that only continue it.
bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    auto viewportOf = [this](int n) { return m_text[n]->viewport(); };
    // The right press on a text is its own: no menu, the window's or the text's.
    if (event->type() == QEvent::ContextMenu)
        for (int n = 1; n <= 4; ++n)
            if (watched == viewportOf(n)) return true;
    if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
    const auto *press = static_cast<QMouseEvent *>(event);
    // Checked before the left-button test, so this is the only right press on any text that does
    // anything.
    if (watched == viewportOf(2) && press->button() == Qt::RightButton) {
        Suite();
        return true;
    }
    if (press->button() != Qt::LeftButton) return QWidget::eventFilter(watched, event);
    if (watched == viewportOf(1)) {
        m_text[1]->hide();
    } else if (watched == viewportOf(2)) {
        m_text[2]->hide();
        // Command6 continues Text2's text, so it goes when Text2 closes.
        m_command[6]->hide();
    } else if (watched == viewportOf(3)) {
        m_text[3]->hide();
        m_command[6]->hide();
        m_command[9]->hide();
    } else if (watched == viewportOf(4)) {
        // Closing the notes in Text4 also closes Text3 and its Command9, returning to the state
        // before Suite.
        m_text[4]->hide();
        m_text[3]->hide();
        m_command[9]->hide();
    } else {
        // Presses on any other watched object take the default path.
        return QWidget::eventFilter(watched, event);
    }
    return true;
}

void Form2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(kChartWindowBackground));
    painter.drawImage(0, 0, m_image);
}

void Form2::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("Enregistrer l'image..."));
    QAction *print = menu.addAction(QStringLiteral("Imprimer"));
    // Save is greyed out until a chart or a biorhythm month is drawn; Print is always offered.
    save->setEnabled(hasDrawing());
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == save)
        SaveChartImage();
    else if (chosen == print)
        PrintChartWindow();
}

void Form2::printHeader()
{
    DrawChartHeader(*m_drawing, m_input, m_houseSystemName.toStdString());
    update();
}

void Form2::StartChart(const QString &houseSystemName)
{
    // Stored before BuildChart, which passes the name to the chart computation, and printHeader,
    // which prints it.
    m_houseSystemName = houseSystemName;
    show();
    BuildChart();
    setEnabled(true);
    printHeader();
}

void Form2::StartSkyOfTheDay()
{
    // The date first: a cancel or a wrong date leaves everything as it was.
    const QString proposed = m_today().toString(QStringLiteral("dd/MM/yyyy"));
    // A cancel returns nothing; the proposed text is today's date in dd/MM/yyyy form.
    const auto answer = m_prompts.askText(kCaption, QStringLiteral("Date désirée (JJ/MM/AAA) :? "), proposed);
    if (!answer) {
        m_prompts.inform(kCaption, QStringLiteral("Ciel du jour annulé : le thème affiché reste inchangé."));
        return;
    }
    const auto sky = skyEphemerisDay(answer->toStdString());
    if (!sky) {
        m_prompts.inform(kCaption, QStringLiteral("« %1 » n'est pas une date. Tapez la date désirée sous la "
                                                  "forme JJ/MM/AAAA, par exemple 14/07/2001. Le thème "
                                                  "affiché reste inchangé.")
                                       .arg(answer->trimmed()));
        return;
    }
    // Only a valid date reaches this point, so the main window is told, and the chart redrawn,
    // only for a date that can be used.
    m_skyDate = sky;
    emit skyOfTheDayStarted();
    show();
    setEnabled(true);
    raise();
    printHeader();
    BuildChart();
}

void Form2::WithdrawSkyOfTheDay()
{
    m_command[2]->hide();
}

void Form2::BuildChart()
{
    show();
    // A window lent to the biorhythms gets its caption and the buttons 3, 4, 5, 7 and 8 back;
    // Commands 1 and 2 are shown in either case.
    if (m_lentToBiorhythms) {
        m_lentToBiorhythms = false;
        m_biorhythmMonth.reset();
        setWindowTitle(kCaption);
        for (const int number : {3, 4, 5, 7, 8})
            m_command[number]->show();
    }
    m_command[1]->show();
    m_command[2]->show();
    // std::exchange empties m_skyDate, so the next chart is the person's own unless "Ciel du Jour"
    // is asked again.
    const std::optional<SkyDate> sky = std::exchange(m_skyDate, std::nullopt);
    const ChartResult chart =
        augurelle::BuildChart(*m_drawing, m_input, m_houseSystemName.toStdString(), m_ephemeris(), sky);
    // A refused chart keeps the previous m_state, but chart() returns nullptr because m_hasChart
    // is false.
    m_hasChart = chart.ok();
    m_refusal = q(chart.error);
    // Drawn on the chart too; said here for whoever started the program from a terminal.
    if (!chart.warning.empty()) std::cerr << "augurelle : " << chart.warning << '\n';
    if (m_hasChart) m_state = chart.state;
    m_drawnFor = personName(m_input);
    // Copies of the person drawn, used later by file names and the biorhythm image title.
    m_drawnInput = m_input;
    refreshChartTexts();
    update();
}

void Form2::ShowDataPanel()
{
    QString text;
    if (m_hasChart) {
        text = q(DataPanelText(m_state, QLocale().decimalPoint().toStdString()));
    } else {
        text = QStringLiteral("Données Astronomiques \r\n\r\nAucun thème n'est calculé.");
        if (!m_refusal.isEmpty()) text += QStringLiteral("\r\n\r\n") + m_refusal;
    }
    // The CR LF breaks become single newlines, so the split below yields one entry per line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Each line whole: the panel's font is condensed or made smaller until
    // the widest line fits, rather than wrapped or cut.
    QTextEdit *panel = m_text[1];
    // Width left for text: the box minus both frame sides, the always-on vertical scrollbar, both
    // document margins and 2 more pixels. For example, 189 − 2×1 − 17 − 2×4 − 2 = 160.
    const qreal room = panel->width() - 2 * panel->frameWidth() -
                       panel->verticalScrollBar()->sizeHint().width() -
                       2 * panel->document()->documentMargin() - 2;
    panel->setFont(fitFont(m_panelFont, text.split(QLatin1Char('\n')), room));
    panel->setPlainText(text);
    panel->show();
    panel->raise();
}

QString Form2::proposedFileName(const QString &suffix) const
{
    // The person drawn, who may no longer be the one chosen in the main window.
    const QString &who = m_drawnFor;
    // With a month drawn, month 7 is padded to "07" in the name; a window lent to the biorhythms
    // with no month yet falls back to the "Thème" name.
    if (m_lentToBiorhythms && m_biorhythmMonth)
        return proposedDocumentPath(QStringLiteral("Biorythmes %1 %2-%3")
                                        .arg(who)
                                        .arg(m_biorhythmMonth->month, 2, 10, QLatin1Char('0'))
                                        .arg(m_biorhythmMonth->year) +
                                    suffix);
    return proposedDocumentPath(QStringLiteral("Thème ") + who + suffix);
}

void Form2::StartBiorhythms()
{
    const QString title = QString::fromUtf8(kBiorhythmTitle);
    m_lentToBiorhythms = true;
    // With m_hasChart false, chart() gives nullptr and hasDrawing stays false until a month is
    // drawn, so Save is disabled meanwhile.
    m_hasChart = false;
    m_biorhythmMonth.reset();
    m_skyDate.reset();
    setWindowTitle(title);
    for (const int number : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        m_command[number]->hide();
    for (const int number : {1, 2, 3, 4})
        m_text[number]->hide();
    // Run after m_hasChart is cleared, so the data panel and Text2's chart text are emptied rather
    // than kept from the chart before.
    refreshChartTexts();
    m_drawnFor = personName(m_input);
    m_drawnInput = m_input;
    show();
    setEnabled(true);
    raise();
    // Each study starts from a clear window: a chart, or another month,
    // would show through the curves.
    m_drawing->cls();
    DrawBiorhythmHeading(*m_drawing, m_input);
    update();

    const QDate today = m_today();
    const QString proposed = QString::fromStdString(StudyMonthText({today.month(), today.year()}));
    const auto answer = m_prompts.askText(title, QString::fromUtf8(kAskStudyMonth), proposed);
    // A cancel is read as an empty entry, so ReadStudyMonth refuses it and StudyMonthRefusal gives
    // the reason.
    const std::string typed = answer ? answer->toStdString() : std::string();
    const auto month = ReadStudyMonth(typed);
    if (!month) {
        m_prompts.inform(title, QString::fromStdString(StudyMonthRefusal(typed)));
        return;
    }
    DrawBiorhythmMonth(*m_drawing, m_input, *month);
    // Set only after the curves are drawn; a refused month leaves it empty from the reset above.
    m_biorhythmMonth = month;
    update();
}

void Form2::PrintChartWindow()
{
    // The window as shown: the kept drawing played again from its record,
    // the buttons and text boxes over it; then each box's whole text when
    // it shows only part of it.
    PrintedWindow window{size(),
                         [this](QPainter &painter) {
                             // The page is painted by replaying the recorded operations onto the
                             // printer's painter, not by copying m_image, then the visible child
                             // widgets are painted over it.
                             PainterCanvas canvas(painter, size(), toQColor(kChartWindowBackground));
                             canvas.clear();
                             Replay(m_record.ops(), canvas);
                             paintChildWidgets(painter, *this);
                         },
                         {}};
    // For each box, any text beyond what it shows is collected for pages after the window.
    for (const int number : {1, 2, 3, 4})
        if (auto continued = textBeyondBox(*m_text[number])) window.continued.push_back(*continued);
    // The person drawn, whoever the main window shows now.
    const QString who = m_drawnFor.trimmed();
    // The biorhythm print uses its own title and PDF prompt; the file name still comes from
    // proposedFileName.
    if (m_lentToBiorhythms) {
        PrintWindowAsShown(window, m_prompts,
                           {QString::fromUtf8(kBiorhythmTitle), QString::fromUtf8(kBiorhythmTitle),
                            QStringLiteral("Aucune imprimante : enregistrer les biorythmes en PDF"),
                            proposedFileName(QStringLiteral(".pdf")), who});
        return;
    }
    PrintWindowAsShown(window, m_prompts,
                       {kCaption, QStringLiteral("Thème astral"),
                        QStringLiteral("Aucune imprimante : enregistrer le thème en PDF"),
                        proposedFileName(QStringLiteral(".pdf")), who});
}

void Form2::SaveChartImage()
{
    // Also checked here because the method is public and can be reached without the menu.
    if (!hasDrawing()) return; // nothing drawn to keep
    const auto path =
        m_prompts.askSaveFile(m_lentToBiorhythms ? QStringLiteral("Enregistrer l'image des biorythmes")
                                                 : QStringLiteral("Enregistrer l'image du thème"),
                              proposedFileName(QStringLiteral(".png")),
                              QStringLiteral("Image PNG (*.png);;Dessin SVG (*.svg);;Document PDF (*.pdf)"));
    if (!path) return;
    // hasDrawing has just returned true, which for a lent window means a month is set. The title
    // names the person drawn, falling back to the current input.
    const DrawingTitle title =
        m_lentToBiorhythms ? BiorhythmImageTitle(m_drawnInput.value_or(m_input), *m_biorhythmMonth) : ChartImageTitle();
    // The file is rebuilt from the recorded operations at the image's size, in the format its
    // extension selects; any error text is shown to the user.
    if (const auto error = writeChartImage(m_record.ops(), m_image.size(), toQColor(kChartWindowBackground),
                                           *path, chartImageFormatOf(*path), title))
        m_prompts.inform(kCaption, *error);
}
