/*
 * Builds the quiz window's controls at fixed places given in twips, wires each control's signals
 * to the presenter, and after every presenter call copies the presenter's view back onto the
 * widgets. Each user action goes through act(), which runs the presenter call and then refresh().
 * refresh first takes any finished game and records its score in the working folder, then applies
 * visibility, texts, the file list, the picture, the choice buttons, the countdown timer and
 * focus. When writing back, refresh compares values before setting them and blocks the scroll
 * bar's and list's signals, so copying the view never calls the presenter again. Enter on buttons
 * and in the list is handled by the event filter, and the digit keys choose among the choices.
 */
#include "ui/form1.h"

#include "core/scores.h"
#include "core/text.h"
#include "generated/sourcedate.h"
#include "ui/picturearea.h"
#include "widgets/prompts.h"
#include "widgets/windowfont.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// kGreen is the window's background; the other colours are used for label texts.
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kDarkGreen(0, 192, 0);

// The presenter's strings are UTF-8, and fromStdString reads them as such.
QString q(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// Creates a child of type W, gives it an object name, and places it with twipsRect from a left,
// top, width and height in twips, relative to its parent.
template <typename W> W *make(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

// Buttons are not autoDefault, and the enclosing window is installed as their event filter, so
// Form1::eventFilter can turn Enter on a focused button into a click.
QPushButton *button(QWidget *parent, const char *name, int left, int top, int width, int height,
                    const QString &caption)
{
    auto *b = make<QPushButton>(parent, name, left, top, width, height);
    b->setText(caption);
    b->setAutoDefault(false);
    b->installEventFilter(parent->window());
    return b;
}

// The system's own colours, set role by role: a palette copied whole would
// count as "not set" and the window's green would show through.
QPalette systemPalette()
{
    const QPalette system = QApplication::palette();
    QPalette palette = system;
    for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                            QPalette::Button, QPalette::ButtonText})
        palette.setColor(role, system.color(role));
    return palette;
}

// Frames have the colour of buttons and dialogs, not the window's green.
QGroupBox *frame(QWidget *parent, const char *name, int left, int top, int width, int height,
                 const QString &caption)
{
    // Every frame starts hidden; refresh shows it when the view's matching flag is set.
    auto *f = make<QGroupBox>(parent, name, left, top, width, height);
    f->setTitle(caption);
    f->setPalette(systemPalette());
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// A centred label on the system's window colour.
QLabel *label(QWidget *parent, const char *name, int left, int top, int width, int height,
              const QString &text, const QColor &colour, const QFont &font)
{
    auto *l = make<QLabel>(parent, name, left, top, width, height);
    l->setText(text);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    l->setFont(font);
    QPalette palette = systemPalette();
    // The label's filled background takes the palette's Base colour, and its text takes the given
    // colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    l->setAutoFillBackground(true);
    return l;
}

void applyVisible(QWidget *widget, const enigmo::ControlState &state)
{
    widget->setVisible(state.visible);
}

// The text is set only when it differs, so an unchanged label is left as it is.
void showWithText(QLabel *widget, const enigmo::ControlState &state)
{
    if (widget->text() != q(state.text)) widget->setText(q(state.text));
    widget->setVisible(state.visible);
}

// Paints a 64×64 icon: a green rounded square with a dark green border and a bold red question
// mark in the middle.
QIcon quizIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kGreen);
    painter.setPen(QPen(QColor(0, 120, 0), 3));
    painter.drawRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
    painter.setPen(kRed);
    QFont font = windowFont(QStringLiteral("Arial"), 30, {.bold = true});
    // The pixel size replaces the point size, so the glyph's size follows the 64-pixel icon and
    // not the screen.
    font.setPixelSize(46);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pixmap);
}

} // namespace

Form1::Form1(enigmo::QuizPresenter &presenter, Prompts &prompts, QString workFolder, QStringList helpFolders,
             QWidget *parent)
    : QWidget(parent), m_presenter(presenter), m_prompts(prompts), m_workFolder(std::move(workFolder)),
      m_helpFolders(std::move(helpFolders))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Enigmo"));
    setWindowIcon(quizIcon());
    QPalette palette = this->palette();
    // Children inherit this green Window colour unless they set their own palette, which is why
    // frames and labels use systemPalette.
    palette.setColor(QPalette::Window, kGreen);
    setPalette(palette);
    setAutoFillBackground(true);
    // Large enough for every control when the window is not maximised.
    resize(twips(10620), twips(7800));
    // Every 900 ms timeout calls the presenter's tick; refresh alone starts and stops the timer.
    m_minchrono = new QTimer(this);
    m_minchrono->setObjectName(QStringLiteral("minchrono"));
    m_minchrono->setInterval(900);
    // The widgets must exist before connectEvents can connect to them.
    build();
    connectEvents();
}

void Form1::build()
{
    // Coordinates are in twips. Widgets created inside Picture1 or inside a frame are placed
    // relative to that parent.
    Comfichier = button(this, "Comfichier", 0, 120, 855, 375, QStringLiteral("Fichier..."));
    Comaide = button(this, "Comaide", 9120, 120, 855, 375, QStringLiteral("Aide..."));

    Picture1 =
        make<PictureArea>(this, "Picture1", 840, 120, PictureArea::kWidthTwips, PictureArea::kHeightTwips);
    Comoptions = button(Picture1, "Comoptions", 1440, 0, 855, 395, QStringLiteral("Délai ..."));
    cadoptions = frame(Picture1, "cadoptions", 1200, 120, 2415, 2175, QStringLiteral("Délai... (sec.)"));
    Texbar = make<QLineEdit>(cadoptions, "Texbar", 480, 360, 975, 375);
    Texbar->setText(QStringLiteral("30"));
    HScroll1 = make<QScrollBar>(cadoptions, "HScroll1", 120, 1080, 2175, 375);
    HScroll1->setOrientation(Qt::Horizontal);
    // The delay slider runs from 5 to 90 in steps of 5 and starts at 30, the same value Texbar
    // starts with.
    HScroll1->setRange(5, 90);
    HScroll1->setSingleStep(5);
    HScroll1->setPageStep(10);
    HScroll1->setValue(30);
    HScroll1->setFocusPolicy(Qt::StrongFocus);
    Comvaloptions = button(cadoptions, "Comvaloptions", 1560, 1680, 615, 375, QStringLiteral("O.K."));

    cadfichier =
        frame(this, "cadfichier", 480, 240, 3735, 3735, QStringLiteral("Choisir un questionnaire..."));
    Fichier1 = make<QListWidget>(cadfichier, "Fichier1", 240, 360, 3135, 2625);
    Fichier1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With the window as its filter, pressing Enter in the list loads the selected file.
    Fichier1->installEventFilter(this);
    Comvalfich = button(cadfichier, "Comvalfich", 2160, 3240, 855, 455, QStringLiteral("Ok"));

    cadaide = frame(this, "cadaide", 5760, 120, 4215, 4215, QStringLiteral("Aide :"));
    Labelapropos = make<QLabel>(cadaide, "Labelapropos", 600, 240, 3375, 495);
    Labelapropos->setAlignment(Qt::AlignCenter);
    // The second line gives the month and year of the source date.
    Labelapropos->setText(QStringLiteral("Enigmo 2 · logiciel gratuit\n") +
                          QString::fromStdString(enigmo::frenchMonthAndYear(ENIGMO2_SOURCE_DATE)));
    Texaide = make<QPlainTextEdit>(cadaide, "Texaide", 120, 840, 3975, 2895);
    Texaide->setReadOnly(true);
    Texaide->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Texaide->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Comvuaide = button(cadaide, "Comvuaide", 2400, 3840, 495, 375, QStringLiteral("Vu"));

    etquestion = label(this, "etquestion", 360, 4920, 7335, 615, QStringLiteral("Question..."), kBlue,
                       windowFont(QStringLiteral("Arial"), 12, {.bold = true}));
    etscore = label(this, "etscore", 8400, 4920, 1455, 495, QStringLiteral("00"), kBlue,
                    windowFont(QStringLiteral("Arial"), 14.25));
    Texreponse = make<QLineEdit>(this, "Texreponse", 360, 5640, 5655, 375);
    Texreponse->setText(QStringLiteral("Ta Réponse ..."));
    Texreponse->setFont(windowFont(QStringLiteral("Arial"), 12, {.bold = true}));
    {
        QPalette palette = systemPalette();
        palette.setColor(QPalette::Text, kDarkGreen);
        Texreponse->setPalette(palette);
    }
    etsec = label(this, "etsec", 8520, 5640, 1215, 375, QStringLiteral("0"), kDarkGreen,
                  windowFont(QStringLiteral("MS Sans Serif"), 12, {.bold = true}));
    etcetait = label(this, "etcetait", 360, 6240, 5655, 375, QStringLiteral("C'était ..."), kRed,
                     windowFont(QStringLiteral("MS Sans Serif"), 12, {.bold = true}));
    eterreur = label(this, "eterreur", 8040, 6360, 2415, 495, QStringLiteral("EXACT !"), kRed,
                     windowFont(QStringLiteral("Arial"), 14.25));
    Comsuite = button(this, "Comsuite", 1320, 6720, 1455, 495, QStringLiteral("Suite..."));
    Comfin = button(this, "Comfin", 6360, 6720, 1335, 495, QStringLiteral("Fin"));
    Comvalrep = button(this, "Comvalrep", 1440, 6840, 1575, 495, QStringLiteral("Valide"));
    // Creates six choice buttons named Choix1 to Choix6. They start on the answer row, hidden;
    // applyChoices later gives them their real place and text.
    for (std::size_t i = 0; i < Choix.size(); ++i) {
        const QByteArray name = "Choix" + QByteArray::number(static_cast<int>(i) + 1);
        Choix[i] = button(this, name.constData(), 360, 5640, 1215, 375, QString());
        Choix[i]->setFont(windowFont(QStringLiteral("Arial"), 10, {.bold = true}));
        Choix[i]->hide();
    }

    // The status strip's geometry is set in resizeEvent, not here.
    Pictureetat = new QWidget(this);
    Pictureetat->setObjectName(QStringLiteral("Pictureetat"));
    Pictureetat->setPalette(systemPalette());
    Pictureetat->setAutoFillBackground(true);
    Labeletat = make<QLabel>(Pictureetat, "Labeletat", 120, 0, 7695, 255);
    Labeletat->setText(QStringLiteral("0"));

    // These controls stay hidden until the presenter's view shows them.
    for (QWidget *hidden : {static_cast<QWidget *>(etquestion), static_cast<QWidget *>(Texreponse),
                            static_cast<QWidget *>(etcetait), static_cast<QWidget *>(eterreur),
                            static_cast<QWidget *>(Comsuite), static_cast<QWidget *>(Comfin),
                            static_cast<QWidget *>(Comvalrep)})
        hidden->hide();
    // The frames lie over the picture area and the buttons.
    cadfichier->raise();
    cadaide->raise();
}

void Form1::connectEvents()
{
    // Most slots run their presenter call through act, so the window is refreshed right after it.
    connect(Comfichier, &QPushButton::clicked, this, [this] { openFileFrame(); });
    // refresh blocks this list's signals, so only the user's selection reaches selectFile.
    connect(Fichier1, &QListWidget::currentRowChanged, this,
            [this](int row) { act([&] { m_presenter.selectFile(row); }); });
    connect(Fichier1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { chooseFile(Fichier1->row(item)); });
    connect(Comvalfich, &QPushButton::clicked, this, [this] { confirmFile(); });

    connect(Comoptions, &QPushButton::clicked, this, [this] { act([&] { m_presenter.openDelayFrame(); }); });
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { act([&] { m_presenter.scrollDelay(value); }); });
    connect(Texbar, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_presenter.editDelay(text.toStdString()); });
    connect(Comvaloptions, &QPushButton::clicked, this, [this] { act([&] { m_presenter.setDelay(); }); });

    connect(Comaide, &QPushButton::clicked, this, [this] {
        // The help folders are passed as paths in their given order; the text afficheaide returns
        // becomes the help frame's content.
        std::vector<std::filesystem::path> folders;
        for (const QString &folder : m_helpFolders)
            folders.emplace_back(folder.toStdString());
        act([&] { m_presenter.openHelp(enigmo::afficheaide(folders)); });
    });
    connect(Comvuaide, &QPushButton::clicked, this, [this] { act([&] { m_presenter.closeHelp(); }); });

    connect(Comsuite, &QPushButton::clicked, this, [this] { act([&] { m_presenter.nextQuestion(); }); });
    connect(Texreponse, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_presenter.editAnswer(text.toStdString()); });
    // Enter validates; a line edit neither inserts it nor beeps.
    connect(Texreponse, &QLineEdit::returnPressed, this,
            [this] { act([&] { m_presenter.validereponse(); }); });
    connect(Comvalrep, &QPushButton::clicked, this, [this] { act([&] { m_presenter.validereponse(); }); });
    connect(m_minchrono, &QTimer::timeout, this, [this] { act([&] { m_presenter.tick(); }); });
    connect(Comfin, &QPushButton::clicked, this, [this] { act([&] { m_presenter.endQuiz(); }); });
    // Each button captures its own index, so Choix[i] always chooses place i.
    for (std::size_t i = 0; i < Choix.size(); ++i)
        connect(Choix[i], &QPushButton::clicked, this,
                [this, i] { act([&] { m_presenter.choose(static_cast<int>(i)); }); });
}

void Form1::start()
{
    act([&] { m_presenter.start(); });
}

void Form1::openFileFrame()
{
    // Read afresh each time, so that files added meanwhile are offered.
    const std::filesystem::path folder = m_workFolder.toStdString();
    // The folder is passed along with the names so the presenter can build the full path of the
    // file that is chosen.
    act([&] { m_presenter.openFileFrame(folder, enigmo::listQuestionnaires(folder)); });
}

void Form1::confirmFile()
{
    std::optional<std::string> problem;
    // act has already refreshed the window when the problem is shown. Focus then returns to the
    // list so another file can be picked.
    act([&] { problem = m_presenter.confirmFile(); });
    if (problem) {
        m_prompts.inform(QStringLiteral("Enigmo"), q(*problem));
        Fichier1->setFocus();
    }
}

void Form1::chooseFile(int row)
{
    // The row is selected first so that the file being confirmed is the one just clicked.
    act([&] { m_presenter.selectFile(row); });
    confirmFile();
}

// A questionnaire played to its end: its score is added to the scores of
// the working folder, and the best one kept on that questionnaire (this game
// included once kept) is shown under the end text. A write that fails is
// said in the status line, and the best score shown is then the best of
// those the file keeps; a damaged scores file is read as far as it is sound.
void Form1::keepScore(const enigmo::FinishedGame &game)
{
    const std::filesystem::path file =
        std::filesystem::path(m_workFolder.toStdString()) / enigmo::kScoresFileName;
    // The time stamp is local time down to the minute, in the form yyyy-MM-ddTHH:mm.
    const enigmo::ScoreEntry entry{
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm")).toStdString(),
        game.questionnaire, game.score, game.questions};
    // A non-empty result from appendScore is the reason the write failed; it goes to the status
    // line.
    if (const auto problem = enigmo::appendScore(file, entry)) m_presenter.scoreNotKept(*problem);
    // The file is read again after the append, so the best score includes this game whenever it
    // was written.
    const std::vector<enigmo::ScoreEntry> entries = enigmo::readScoresFile(file);
    // When no best score is found, the end message is left as it is.
    if (const auto best = enigmo::bestScore(entries, game.questionnaire))
        m_presenter.showBestScore(enigmo::bestScoreText(*best, m_presenter.decimalSeparator()));
}

void Form1::refresh()
{
    // takeFinishedGame clears the game it returns, so each score is written once. This runs before
    // the view is read, so text set by showBestScore or scoreNotKept is applied below.
    if (const auto game = m_presenter.takeFinishedGame()) keepScore(*game);
    const enigmo::QuizView &v = m_presenter.view();
    applyVisible(Comfichier, v.Comfichier);
    applyVisible(Comaide, v.Comaide);
    applyPicture(v.picture);
    applyVisible(Picture1, v.Picture1);
    applyVisible(Comoptions, v.Comoptions);
    applyVisible(cadoptions, v.cadoptions);
    // textEdited fires only on user edits, so setting the text here does not reach editDelay.
    if (Texbar->text() != q(v.Texbar.text)) Texbar->setText(q(v.Texbar.text));
    if (HScroll1->value() != v.HScroll1) {
        // Without the blocker, valueChanged would call scrollDelay, which moves focus to the OK
        // button.
        const QSignalBlocker block(HScroll1);
        HScroll1->setValue(v.HScroll1);
    }

    QStringList names;
    for (const std::string &name : v.Fichier1)
        names << q(name);
    {
        // Blocking signals keeps clear, addItems and setCurrentRow from sending currentRowChanged
        // back to selectFile.
        const QSignalBlocker block(Fichier1);
        bool same = Fichier1->count() == names.size();
        for (int i = 0; same && i < names.size(); ++i)
            same = Fichier1->item(i)->text() == names[i];
        // The list is rebuilt only when its names differ, so an unchanged list keeps its state. An
        // index of -1 leaves no row current.
        if (!same) {
            Fichier1->clear();
            Fichier1->addItems(names);
        }
        if (Fichier1->currentRow() != v.Fichier1Index) Fichier1->setCurrentRow(v.Fichier1Index);
    }
    applyVisible(cadfichier, v.cadfichier);
    if (Texaide->toPlainText() != q(v.Texaide.text)) Texaide->setPlainText(q(v.Texaide.text));
    applyVisible(cadaide, v.cadaide);

    showWithText(etquestion, v.etquestion);
    showWithText(etscore, v.etscore);
    if (Texreponse->text() != q(v.Texreponse.text)) Texreponse->setText(q(v.Texreponse.text));
    applyVisible(Texreponse, v.Texreponse);
    showWithText(etsec, v.etsec);
    showWithText(etcetait, v.etcetait);
    showWithText(eterreur, v.eterreur);
    applyVisible(Comsuite, v.Comsuite);
    applyVisible(Comfin, v.Comfin);
    applyVisible(Comvalrep, v.Comvalrep);
    applyChoices(v);
    showWithText(Labeletat, v.Labeletat);

    // The timer stops when the view turns it off. It restarts when it is not running, or when a
    // new countdown has begun since the last refresh. For example, a stored value of 3 against a
    // view value of 4 restarts the 900 ms period even though the timer is already active.
    if (!v.minchrono)
        m_minchrono->stop();
    else if (!m_minchrono->isActive() || v.countdownStarts != m_countdownStarts)
        m_minchrono->start();
    m_countdownStarts = v.countdownStarts;

    // takeFocus empties the request, so focus moves only when the action just run asked for it.
    if (const auto target = m_presenter.takeFocus()) {
        if (QWidget *widget = focusTarget(*target)) widget->setFocus(Qt::OtherFocusReason);
    }
}

// Maps the presenter's focus request to a widget; a null result leaves focus where it is.
QWidget *Form1::focusTarget(enigmo::Focus focus) const
{
    using enigmo::Focus;
    switch (focus) {
    case Focus::Comfichier:
        return Comfichier;
    case Focus::Fichier1:
        return Fichier1;
    case Focus::Comsuite:
        return Comsuite;
    case Focus::Comfin:
        return Comfin;
    case Focus::Texreponse:
        return Texreponse;
    case Focus::HScroll1:
        return HScroll1;
    case Focus::Comvaloptions:
        return Comvaloptions;
    case Focus::Texaide:
        return Texaide;
    case Focus::Choice:
        // The first visible, enabled choice gets focus. When none qualifies, the result is null.
        for (QPushButton *choice : Choix)
            if (choice->isVisible() && choice->isEnabled()) return choice;
        return nullptr;
    }
    // Reached only by a value that matches none of the cases above.
    return nullptr;
}

// The choices take the answer box's row, or two rows under the question
// when there are more than three, as wide as the question and the answer
// together; a long choice gets a smaller font, then is cut short (its whole
// text in the tooltip).
void Form1::applyChoices(const enigmo::QuizView &view)
{
    // At most six choices are laid out, and none when choices are hidden. With 0, rows and columns
    // are both 1, and the loop hides every button.
    const int count = view.choicesVisible ? static_cast<int>(std::min(view.choices.size(), Choix.size())) : 0;
    const int rows = count > 3 ? 2 : 1;
    // Worked example with 5 choices: 2 rows and 3 columns, and each cell is (8040 − 2×60)/3 = 2640
    // twips wide. The fourth choice (i = 3) lands in row 1, column 0, at left 360 and top 5550 +
    // 345 = 5895.
    const int columns = std::max(1, (count + rows - 1) / rows);
    constexpr int left = 360, width = 8040, gap = 60;
    const int height = rows == 1 ? 375 : 330;
    const int top = rows == 1 ? 5640 : 5550;
    for (int i = 0; i < static_cast<int>(Choix.size()); ++i) {
        QPushButton *choice = Choix[static_cast<std::size_t>(i)];
        if (i >= count) {
            choice->hide();
            continue;
        }
        const enigmo::ChoiceButton &state = view.choices[static_cast<std::size_t>(i)];
        const int row = i / columns;
        const int column = i % columns;
        const int cell = (width - (columns - 1) * gap) / columns;
        choice->setGeometry(twipsRect(left + column * (cell + gap), top + row * (height + 15), cell, height));
        const QString text = QString::number(i + 1) + QStringLiteral(". ") + q(state.text);
        QFont font = windowFont(QStringLiteral("Arial"), 10, {.bold = true});
        font.setStrikeOut(state.struck);
        // 12 pixels are left for the button's margins. The font shrinks in 0.5-point steps from 10
        // points while the text is too wide, never below 7 points, which takes at most 6 steps.
        // After that the text is elided.
        const int room = choice->width() - 12;
        while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 7)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        choice->setFont(font);
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
        if (choice->text() != shown) choice->setText(shown);
        // The tooltip appears only when the text was cut. It holds the choice text without its
        // number.
        choice->setToolTip(shown == text ? QString() : q(state.text));
        choice->setEnabled(state.enabled);
        choice->show();
    }
}

void Form1::applyPicture(const enigmo::PictureContent &content)
{
    using Kind = enigmo::PictureContent::Kind;
    if (m_shownPicture == content) return; // redrawing the same content would give the same pixels
    // An empty optional never equals content, so the first call always draws.
    m_shownPicture = content;
    switch (content.kind) {
    case Kind::Empty:
        Picture1->clear();
        break;
    case Kind::Message:
        Picture1->printMessage(q(content.message));
        break;
    case Kind::Picture:
        // A picture that cannot be loaded leaves the area clear: the question is asked without it.
        Picture1->showPicture(QString::fromStdString(content.image.string()));
        break;
    }
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing happens only after a yes; ignoring the event keeps the window open.
    if (m_prompts.askYesNo(QStringLiteral("Attention"),
                           QStringLiteral("Voulez-vous vraiment sortir du programme ?")))
        event->accept();
    else
        event->ignore();
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    // Only a click on the window itself: clicks on labels and frames reach here too.
    if (childAt(event->position().toPoint()) == nullptr) act([&] { m_presenter.backgroundClicked(); });
    // The base handler still receives every press.
    QWidget::mousePressEvent(event);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The status strip is docked at the bottom edge and as wide as the window.
    const int height = twips(255);
    Pictureetat->setGeometry(0, this->height() - height, width(), height);
    // The label is at least 7695 twips wide; otherwise it is as wide as the window minus a
    // 120-twip margin on each side.
    Labeletat->resize(std::max(twips(7695), width() - 2 * twips(120)), height);
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // Keys 1 to 6 choose among the choices shown, on the keypad too, and
    // without Shift on a French keyboard (& é " ' ( -).
    static const int keys[][2] = {{Qt::Key_1, Qt::Key_Ampersand}, {Qt::Key_2, Qt::Key_Eacute},
                                  {Qt::Key_3, Qt::Key_QuoteDbl},  {Qt::Key_4, Qt::Key_Apostrophe},
                                  {Qt::Key_5, Qt::Key_ParenLeft}, {Qt::Key_6, Qt::Key_Minus}};
    if (m_presenter.view().choicesVisible) {
        for (int i = 0; i < 6; ++i) {
            if (event->key() == keys[i][0] || event->key() == keys[i][1]) {
                // A key past the number of choices is still accepted, but it chooses nothing.
                if (i < static_cast<int>(m_presenter.view().choices.size()))
                    act([&] { m_presenter.choose(i); });
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // This filter sits on every button made by button() and on Fichier1. Returning true stops the
    // Enter key from reaching the watched widget.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QWidget::eventFilter(watched, event);
    // Enter presses the focused button, as Space does, and loads the file selected in the list.
    if (auto *pressed = qobject_cast<QPushButton *>(watched)) {
        pressed->click();
        return true;
    }
    if (watched == Fichier1) {
        chooseFile(Fichier1->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
