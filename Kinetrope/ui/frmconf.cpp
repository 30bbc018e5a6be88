/*
 * Configuration dialog that edits a `PlayerOptions` held by reference, shows it in controls placed
 * at fixed twip positions, and saves it to `m_configPath`. The constructor builds the controls,
 * loads the options into them, and only then connects their signals, so loading does not fire the
 * handlers; the handlers that must run are called by hand. Display size, border size, border
 * colour, volume and balance reach the options as soon as their controls change, and volume and
 * balance also go to the player. Every other field is read from the controls only in `Apply`,
 * which pushes everything to the player when a video window is available and then writes the file.
 */
#include "ui/frmconf.h"

#include "platform/commondialog.h"
#include "platform/engine/mp.h"
#include "ui/videocontrols.h"
#include "widgets/windowfont.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Twips of the row added under the volume and balance sliders.
constexpr int resumeRow = 360;

// One-line controls placed without a size (check boxes, option buttons,
// short labels) are this high, and as wide as their text.
constexpr int lineHeight = twips(255);
// Room kept free (twips) before a frame's inner edge and between controls.
constexpr int frameEdge = 30;
constexpr int gap = 60;

// Together with the validator on the count field, these are the only characters the key filter
// lets through as typed text.
const QString typedCountCharacters = QStringLiteral("0123456789.");

// The dialog's own font, MS Sans Serif 8.25; every attribute is set, so
// that controls inside a frame do not take its bold caption font.
QFont dialogFont(bool bold)
{
    return windowFont(QStringLiteral("MS Sans Serif"), 8.25, {.bold = bold});
}

// `Control` must take a parent pointer; an empty `text` leaves the control's own text untouched.
template <typename Control> Control *make(QWidget *parent, const char *name, const QString &text = {})
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setFont(dialogFont(false));
    // Only controls with `setText` get a text; for `QFrame`, `QScrollBar` and `QSlider` the
    // requirement fails and the branch is compiled out.
    if constexpr (requires { control->setText(text); }) {
        if (!text.isEmpty()) control->setText(text);
    }
    return control;
}

void place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twipsRect(left, top, width, height));
}

// This font is wider than the one the window was drawn with: a text that
// does not fit its room gets the same font narrowed step by step, and at
// last a little smaller, until `fits` says it shows whole.
void narrowUntil(QWidget *control, const std::function<bool()> &fits)
{
    struct Step {
        int stretch;
        qreal points;
    };
    // Each step starts again from the control's current font, so only stretch and size change; 100
    // % at 8.25 pt is tried first.
    static constexpr Step steps[] = {{100, 8.25}, {90, 8.25}, {80, 8.25}, {75, 8.25}, {75, 7.5}};
    for (const Step &step : steps) {
        QFont font = control->font();
        font.setStretch(step.stretch);
        font.setPointSizeF(step.points);
        control->setFont(font);
        // If no step fits, the last one (75 %, 7.5 pt) stays on the control.
        if (fits()) return;
    }
}

// Without a size in the design: one line as wide as its whole text, which
// must end before `right` (twips, in the parent: the next control or the
// frame's inner edge).
void placeAt(QWidget *control, int left, int top, int right)
{
    // Both edges are converted separately so the room matches where the neighbouring control's
    // left edge really lands.
    const int room = twips(right) - twips(left);
    narrowUntil(control, [&] { return control->sizeHint().width() <= room; });
    // The width is the text's width when it fits, otherwise clipped to the room; the height is
    // always `lineHeight`.
    control->setGeometry(twips(left), twips(top), std::min(control->sizeHint().width(), room), lineHeight);
}

QGroupBox *makeFrame(QWidget *parent, const char *name, const QString &caption)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFont(dialogFont(true));
    return frame;
}

// The number a text of digits and points starts with, read up to its
// second point or its first other character: "12" → 12, "2.5" → 2.5,
// "1.2.3" → 1.2, "" and "." → 0. Far too large: infinity.
double leadingNumber(const QString &text)
{
    // Only the run of digits and at most one point is kept, so "3x" gives "3" and ".5" gives ".5",
    // which reads as 0.5.
    std::string number;
    bool point = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.push_back(static_cast<char>(c.unicode()));
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    // `from_chars` would fail on these, and they are meant to read as 0.
    if (number.empty() || number == ".") return 0;
    double value = 0;
    // `from_chars` ignores the locale, so the point is always the decimal separator whatever the
    // system language.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    if (error != std::errc()) return 0;
    return value;
}

// Rounded to the nearest integer, halves to the even one, within 0 … 32767.
int playCountFor(double number)
{
    // Also catches NaN, since every comparison with NaN is false.
    if (!(number > 0)) return 0;
    if (number >= 32767) return 32767;
    const double floor = std::floor(number);
    const double fraction = number - floor;
    int rounded = static_cast<int>(floor);
    // Examples: 2.5 gives 2, 3.5 gives 4, 2.6 gives 3, 0.4 gives 0; infinity was already capped to
    // 32767 above.
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0)) ++rounded;
    return std::min(rounded, 32767);
}

// Options store their switches as 16-bit 0 or 1.
std::int16_t flag(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

FrmConf::FrmConf(kinetrope::PlayerOptions &options, std::function<VideoControls &()> video,
                 std::filesystem::path configPath, QWidget *parent)
    : QWidget(parent, Qt::Dialog), m_options(options), m_video(std::move(video)),
      m_configPath(std::move(configPath)), m_dialog(new CommonDialog(this))
{
    setObjectName(QStringLiteral("FrmConf"));
    setWindowTitle(QStringLiteral("Configuration"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(dialogFont(false));
    // One row taller than designed, for "Reprendre la lecture au démarrage".
    setFixedSize(465, 465 + twips(resumeRow));
    // `loadFromOptions` needs every control in place, and `connectControls` must come after it so
    // that setting the controls does not run the handlers twice.
    buildControls();
    loadFromOptions();
    connectControls();
}

FrmConf::~FrmConf() = default;

void FrmConf::buildControls()
{
    // Affichage Vidéo: the display size.
    m_frame1 = makeFrame(this, "Frame1", QStringLiteral("Affichage Vidéo"));
    place(m_frame1, 120, 120, 2535, 2295);
    static const char *const videoNames[] = {"OptionVideo0", "OptionVideo1", "OptionVideo2", "OptionVideo3",
                                             "OptionVideo4"};
    const QString videoTexts[] = {QStringLiteral("Echelle 100%"), QStringLiteral("Echelle 50%"),
                                  QStringLiteral("Echelle 200%"), QStringLiteral("Plein écran"),
                                  QStringLiteral("Echelle personalisée")};
    // The radio button index is the stored `displaySize` value, 0 to 4.
    for (int i = 0; i < 5; ++i) {
        m_optionVideo[i] = make<QRadioButton>(m_frame1, videoNames[i], videoTexts[i]);
        place(m_optionVideo[i], 240, 360 + 360 * i, 2175, 255);
    }

    // Commandes & Affichage: the player's panels, the toolbar, the window.
    // A group box reads "&" as a mnemonic mark, so the caption doubles it
    // to show one.
    m_frame2 = makeFrame(this, "Frame2", QStringLiteral("Commandes && Affichage"));
    place(m_frame2, 2760, 120, 4095, 2295);
    struct CheckRow {
        int number;
        QString text;
    };
    // In the order of the options' fields 2 to 9.
    const CheckRow displayRows[] = {
        {1, QStringLiteral("Afficher les boutons de commande ")},
        {2, QStringLiteral("Afficher le curseur de son")},
        {3, QStringLiteral("Afficher la barre de défilement")},
        {4, QStringLiteral("Afficher la fenêtre de titres")},
        {5, QStringLiteral("Afficher la fenêtre d'état")},
        {10, QStringLiteral("Boutons de commande en plein écran")},
        {9, QStringLiteral("Afficher la barre d'outils")},
        {11, QStringLiteral("Fenêtre vidéo ajustée à la taille de l'écran")},
    };
    const auto makeCheck = [this](QWidget *frame, const CheckRow &row, int left, int top, int right) {
        // Names run "Check1" to "Check13", and `m_check` is indexed by number minus one, so
        // `m_check[11]` is Check12 and `m_check[12]` is Check13.
        const QByteArray name = "Check" + QByteArray::number(row.number);
        QCheckBox *box = make<QCheckBox>(frame, name.constData(), row.text);
        placeAt(box, left, top, right);
        m_check[static_cast<std::size_t>(row.number - 1)] = box;
    };
    // Eight rows at 240-twip steps end at 1920, inside the frame's 2295-twip height.
    int top = 240;
    for (const CheckRow &row : displayRows) {
        makeCheck(m_frame2, row, 240, top, 4095 - frameEdge);
        top += 240;
    }
    m_check[0]->setToolTip(QStringLiteral("Lecture - Pause - Stop"));

    // Propriétés du lecteur: rewinding, starting, sound and the border.
    m_frame3 = makeFrame(this, "Frame3", QStringLiteral("Propriétes du lecteur"));
    place(m_frame3, 120, 2520, 6735, 1575);
    // The right edge stops a gap short of the "Couleur de bordure" button at 4080.
    makeCheck(m_frame3, {6, QStringLiteral("Rembobiner automatiquement en fin de lecture")}, 240, 360,
              4080 - gap);
    makeCheck(m_frame3, {7, QStringLiteral("Départ automatique en lecture")}, 240, 720, 4080 - gap);
    makeCheck(m_frame3, {8, QStringLiteral("Son inactif au démarrage")}, 240, 1080, 4080 - gap);
    m_command1 = make<QPushButton>(m_frame3, "Command1", QStringLiteral("Couleur de bordure"));
    m_command1->setToolTip(QStringLiteral("Affecter une couleur de bordure à la vidéo"));
    place(m_command1, 4080, 360, 1935, 375);
    m_picture1 = make<QFrame>(m_frame3, "Picture1");
    m_picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_picture1->setLineWidth(2);
    m_picture1->setAutoFillBackground(true);
    m_picture1->setBackgroundRole(QPalette::Window);
    place(m_picture1, 6120, 360, 375, 375);
    m_label1 = make<QLabel>(m_frame3, "Label1", QStringLiteral("Taille bordure : (en pixels)   "));
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_label1, 4080, 960, 1095, 375);
    // The label wraps, so it fits when its wrapped height for the placed width is no taller than
    // its 375-twip box.
    narrowUntil(m_label1,
                [this] { return m_label1->heightForWidth(m_label1->width()) <= m_label1->height(); });
    m_hScroll1 = make<QScrollBar>(m_frame3, "HScroll1");
    m_hScroll1->setOrientation(Qt::Horizontal);
    // Border width in pixels, 0 to 300, echoed as a number by `m_label2`.
    m_hScroll1->setRange(0, 300);
    m_hScroll1->setSingleStep(1);
    m_hScroll1->setPageStep(10);
    place(m_hScroll1, 5280, 960, 735, 255);
    m_label2 = make<QLabel>(m_frame3, "Label2", QStringLiteral("0"));
    place(m_label2, 6120, 960, 495, 255);

    // Options de lecture: repeating, the list, quitting, volume and balance.
    m_frame6 = makeFrame(this, "Frame6", QStringLiteral("Options de lecture"));
    place(m_frame6, 120, 4200, 6735, 1935 + resumeRow);
    m_optionRepet = make<QRadioButton>(m_frame6, "OptionRepet", QStringLiteral("Répéter automatiquement"));
    placeAt(m_optionRepet, 240, 360, 3600 - gap);
    // Default choice; `loadFromOptions` switches to "Lire" when a play count is stored.
    m_optionRepet->setChecked(true);
    m_optionLire = make<QRadioButton>(m_frame6, "OptionLire", QStringLiteral("Lire"));
    placeAt(m_optionLire, 3600, 360, 4800 - gap);
    m_text1 = make<QLineEdit>(m_frame6, "Text1", QStringLiteral("1"));
    // The pattern accepts any mix of digits and points, including none, so an empty or multi-point
    // text is allowed and read by `leadingNumber`.
    m_text1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_text1));
    m_text1->setTextMargins(0, 0, 0, 0);
    // The dialog's `eventFilter` screens typed keys in this field.
    m_text1->installEventFilter(this);
    place(m_text1, 4800, 360, 495, 285);
    m_label3 = make<QLabel>(m_frame6, "Label3", QStringLiteral("fois"));
    placeAt(m_label3, 5400, 360, 6735 - frameEdge);
    makeCheck(m_frame6, {13, QStringLiteral("Liste M3U en boucle")}, 240, 720, 3600 - gap);
    makeCheck(m_frame6, {12, QStringLiteral("Arrêt du programme en fin de lecture")}, 3600, 720,
              6735 - frameEdge);
    // Enabled only while a single play is chosen; see `updateQuitAtEnd`.
    m_check[11]->setToolTip(QStringLiteral("Quitte le programme après une lecture unique"));
    m_label4 = make<QLabel>(m_frame6, "Label4", QStringLiteral("Volume"));
    m_label4->setFont(dialogFont(true));
    placeAt(m_label4, 240, 1080, 3600 - gap);
    m_label5 = make<QLabel>(m_frame6, "Label5", QStringLiteral("Balance"));
    m_label5->setFont(dialogFont(true));
    placeAt(m_label5, 3600, 1080, 4800 - gap);
    m_label6 = make<QLabel>(m_frame6, "Label6", QStringLiteral("--- | ---"));
    m_label6->setToolTip(QStringLiteral("Balance à zéro"));
    m_label6->setCursor(Qt::PointingHandCursor);
    // The label acts as a button: a click on it centres the balance through `eventFilter`.
    m_label6->installEventFilter(this);
    placeAt(m_label6, 4800, 1080, 6735 - frameEdge);
    m_slider1 = make<QSlider>(m_frame6, "Slider1");
    m_slider1->setOrientation(Qt::Horizontal);
    // Ticks every 200 give ten intervals from -2000 to 0.
    m_slider1->setRange(-2000, 0);
    m_slider1->setSingleStep(50);
    m_slider1->setPageStep(200);
    m_slider1->setTickPosition(QSlider::TicksBelow);
    m_slider1->setTickInterval(200);
    place(m_slider1, 240, 1440, 3000, 375);
    m_slider2 = make<QSlider>(m_frame6, "Slider2");
    m_slider2->setOrientation(Qt::Horizontal);
    // Ticks every 950 give ten intervals on each side of centre.
    m_slider2->setRange(-9500, 9500);
    m_slider2->setSingleStep(100);
    m_slider2->setPageStep(950);
    m_slider2->setTickPosition(QSlider::TicksBelow);
    m_slider2->setTickInterval(950);
    place(m_slider2, 3600, 1440, 3000, 375);
    m_resume = make<QCheckBox>(m_frame6, "CheckReprise", QStringLiteral("Reprendre la lecture au démarrage"));
    m_resume->setToolTip(QStringLiteral("Au prochain démarrage, la liste de lecture revient, en pause à "
                                        "l'endroit où la lecture s'est arrêtée"));
    placeAt(m_resume, 240, 1890, 6735 - frameEdge);

    // The buttons.
    m_frame4 = makeFrame(this, "Frame4", QString());
    // Pushed down by `resumeRow` because the frame above it grew by the same amount.
    place(m_frame4, 120, 6120 + resumeRow, 6735, 735);
    m_command2 = make<QPushButton>(m_frame4, "Command2", QStringLiteral("&Appliquer..."));
    place(m_command2, 840, 240, 2055, 375);
    m_command3 = make<QPushButton>(m_frame4, "Command3", QStringLiteral("&Fermer"));
    place(m_command3, 3840, 240, 2055, 375);
}

void FrmConf::loadFromOptions()
{
    // The handlers below write into the options: read them all first.
    const kinetrope::PlayerOptions o = m_options;
    // An out-of-range stored size selects the nearest end: -1 picks "Echelle 100%", 7 picks
    // "Echelle personalisée".
    const int displaySize = std::clamp<int>(o.displaySize, 0, 4);
    m_optionVideo[static_cast<std::size_t>(displaySize)]->setChecked(true);
    const std::pair<int, std::int16_t> checks[] = {
        {1, o.showControls},  {2, o.showVolume},          {3, o.showTracker}, {4, o.showTitles},
        {5, o.showStatusBar}, {10, o.fullScreenControls}, {9, o.showToolbar}, {11, o.fitToScreen},
        {6, o.autoRewind},    {7, o.autoStart},           {8, o.muteAtStart},
    };
    // Each pair gives a check box number and its stored switch; any non-zero value counts as
    // checked.
    for (const auto &[number, value] : checks)
        m_check[static_cast<std::size_t>(number - 1)]->setChecked(value != 0);
    // A stored count of 0 means repeat, so a saved "Lire 0 fois" comes back as "Répéter
    // automatiquement".
    if (o.playCount != 0) {
        m_optionLire->setChecked(true);
        m_text1->setText(QString::number(o.playCount));
    } else {
        m_optionRepet->setChecked(true);
    }
    showBorderColour(o.borderColour);
    m_hScroll1->setValue(o.borderSize);
    m_check[11]->setChecked(o.quitAtEnd != 0);
    m_slider1->setValue(o.volume);
    m_slider2->setValue(o.balance);
    m_check[12]->setChecked(o.loopList != 0);

    // What the controls' own events do when they are set.
    onDisplaySize(displaySize);
    // This writes the clamped display size back into the options and shows the border size beside
    // its scroll bar.
    onBorderSize(m_hScroll1->value());
    onVolume(m_slider1->value());
    onBalance(m_slider2->value());
    updateQuitAtEnd();
}

void FrmConf::connectControls()
{
    // Only the button being switched on reports, so each change of choice stores one index.
    for (int i = 0; i < 5; ++i) {
        connect(m_optionVideo[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) onDisplaySize(i);
        });
    }
    connect(m_hScroll1, &QScrollBar::valueChanged, this, &FrmConf::onBorderSize);
    connect(m_slider1, &QSlider::valueChanged, this, &FrmConf::onVolume);
    connect(m_slider2, &QSlider::valueChanged, this, &FrmConf::onBalance);
    // The three signals keep the quit-at-end box enabled only for a single play.
    connect(m_optionLire, &QRadioButton::toggled, this, &FrmConf::updateQuitAtEnd);
    connect(m_optionRepet, &QRadioButton::toggled, this, &FrmConf::updateQuitAtEnd);
    connect(m_text1, &QLineEdit::textChanged, this, &FrmConf::updateQuitAtEnd);
    connect(m_command1, &QPushButton::clicked, this, &FrmConf::chooseBorderColour);
    connect(m_command2, &QPushButton::clicked, this, &FrmConf::Apply);
    connect(m_command3, &QPushButton::clicked, this, &QWidget::close);
}

VideoControls *FrmConf::video() const
{
    // The window is looked up on every call; without a getter the player is simply not touched.
    return m_video ? &m_video() : nullptr;
}

void FrmConf::onDisplaySize(int index)
{
    // Stored at once; `Apply` pushes it to the player.
    m_options.displaySize = static_cast<std::int16_t>(index);
}

void FrmConf::onBorderSize(int pixels)
{
    m_options.borderSize = static_cast<std::int16_t>(pixels);
    m_label2->setText(QString::number(pixels));
}

void FrmConf::onVolume(int value)
{
    m_options.volume = static_cast<std::int16_t>(value);
    // Called before the player gets the new volume.
    if (m_levelChosen) m_levelChosen();
    if (VideoControls *window = video()) window->player().setVolume(value);
}

void FrmConf::onBalance(int value)
{
    m_options.balance = static_cast<std::int16_t>(value);
    if (VideoControls *window = video()) window->player().setBalance(value);
}

void FrmConf::centreBalance()
{
    // The slider's change sends the balance; already centred, it is sent
    // all the same.
    if (m_slider2->value() == 0)
        onBalance(0);
    else
        m_slider2->setValue(0);
}

void FrmConf::updateQuitAtEnd()
{
    // Compared before rounding: "1", "1." and "01" enable the box, but "0.6", which counts as one
    // play, does not.
    m_check[11]->setEnabled(m_optionLire->isChecked() && leadingNumber(m_text1->text()) == 1.0);
}

int FrmConf::typedPlayCount() const
{
    // Examples: "2.5" gives 2 plays, "" gives 0, "99999" gives 32767.
    return playCountFor(leadingNumber(m_text1->text()));
}

int FrmConf::borderColourShown() const
{
    // The swatch's colour is the one source of the border colour that is shown and saved.
    return colorNumber(m_picture1->palette().color(QPalette::Window));
}

void FrmConf::showBorderColour(int colour)
{
    QPalette palette = m_picture1->palette();
    palette.setColor(QPalette::Window, colorFromNumber(colour));
    m_picture1->setPalette(palette);
}

void FrmConf::chooseBorderColour()
{
    // The colour dialog opens on the colour now shown in the swatch.
    m_dialog->setFlags(0);
    m_dialog->setColor(borderColourShown());
    // On cancel, the options and the swatch keep their colour.
    if (!m_dialog->ShowColor()) return;
    m_options.borderColour = m_dialog->Color();
    showBorderColour(m_options.borderColour);
}

void FrmConf::setResumeSetting(std::function<bool()> read, std::function<void(bool)> write)
{
    // With no reader the box starts unchecked; the writer is called only by `Apply`.
    m_resume->setChecked(read && read());
    m_writeResume = std::move(write);
}

void FrmConf::Apply()
{
    // Runs before anything reaches the player or the file.
    if (m_levelChosen) m_levelChosen();
    if (m_writeResume) m_writeResume(m_resume->isChecked());
    VideoControls *window = video();
    Mp *player = window ? &window->player() : nullptr;

    // The display size was taken when its option button was chosen.
    if (player && m_options.displaySize >= 0 && m_options.displaySize <= 4) {
        // Only 0 to 4 is sent, and it also presses the matching toolbar button, numbered 5 to 9.
        player->setDisplaySize(m_options.displaySize);
        window->setToolbarButtonPressed(m_options.displaySize + 5, true);
    }

    m_options.showControls = flag(m_check[0]);
    m_options.showVolume = flag(m_check[1]);
    m_options.showTracker = flag(m_check[2]);
    m_options.showTitles = flag(m_check[3]);
    m_options.showStatusBar = flag(m_check[4]);
    m_options.fullScreenControls = flag(m_check[9]);
    m_options.showToolbar = flag(m_check[8]);
    m_options.fitToScreen = flag(m_check[10]);
    m_options.autoRewind = flag(m_check[5]);
    m_options.autoStart = flag(m_check[6]);
    m_options.muteAtStart = flag(m_check[7]);
    m_options.borderColour = borderColourShown();
    m_options.quitAtEnd = flag(m_check[11]);
    m_options.loopList = flag(m_check[12]);
    // "Répéter" stores 0; "Lire" stores the rounded typed count, so "Lire 0 fois" also stores 0.
    m_options.playCount = static_cast<std::int16_t>(m_optionRepet->isChecked() ? 0 : typedPlayCount());

    if (player) {
        const bool showControls = m_options.showControls != 0;
        const bool showVolume = m_options.showVolume != 0;
        const bool showTracker = m_options.showTracker != 0;
        const bool showTitles = m_options.showTitles != 0;
        const bool showStatusBar = m_options.showStatusBar != 0;
        player->setShowControls(showControls);
        // Each panel switch also sets the state of its toolbar button, numbered 11 to 15 in the
        // order of the calls.
        window->setToolbarButtonPressed(11, showControls);
        player->setShowAudioControls(showVolume);
        window->setToolbarButtonPressed(12, showVolume);
        player->setShowTracker(showTracker);
        window->setToolbarButtonPressed(13, showTracker);
        player->setShowDisplay(showTitles);
        window->setToolbarButtonPressed(14, showTitles);
        player->setShowStatusBar(showStatusBar);
        window->setToolbarButtonPressed(15, showStatusBar);

        window->setToolbarVisible(m_options.showToolbar != 0);
        player->setEnableFullScreenControls(m_options.fullScreenControls != 0);
        player->setAutoRewind(m_options.autoRewind != 0);
        player->setAutoStart(m_options.autoStart != 0);
        player->setMute(m_options.muteAtStart != 0);
        player->setPlayCount(m_options.playCount);
        player->setVideoBorderColor(m_options.borderColour);
        player->setVideoBorderWidth(m_options.borderSize);

        window->setToolbarVisible(m_options.showToolbar != 0);
        window->layoutVertical();
    }

    // Read from the sliders again, so the saved values match the controls even if the stored ones
    // were changed elsewhere.
    m_options.volume = static_cast<std::int16_t>(m_slider1->value());
    m_options.balance = static_cast<std::int16_t>(m_slider2->value());
    if (player) {
        player->setVolume(m_options.volume);
        player->setBalance(m_options.balance);
        window->setFitToScreen(m_options.fitToScreen != 0);
    }

    // The options are saved whether or not a player was reached; the last failure's text stays in
    // `m_writeError` until a later save succeeds.
    if (const auto error = kinetrope::saveOptions(m_configPath, m_options)) {
        m_writeError = QString::fromStdString(*error);
        reportError(m_writeError);
    } else {
        m_writeError.clear();
    }
}

void FrmConf::reportError(const QString &reason)
{
    // A reporter set by the owner replaces the warning box.
    if (m_reportError)
        m_reportError(reason);
    else
        QMessageBox::warning(this, QStringLiteral("Configuration"), reason);
}

bool FrmConf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        // Only digits, points and backspace are typed in; keys that type no
        // character (arrows, Delete, Home...) and control shortcuts (copy,
        // paste, undo) keep their use, and the validator refuses a pasted
        // text that holds anything else.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning false lets the line edit handle the key itself.
        if (key->key() == Qt::Key_Backspace) return false;
        const QString text = key->text();
        const bool typesOther = std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.isPrint() && !typedCountCharacters.contains(c);
        });
        // A key is swallowed if it would type any printable character other than a digit or a
        // point; keys with no text, or only control characters, pass.
        return typesOther;
    }
    if (watched == m_label6 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left-button release inside the label counts, so pressing on it and releasing
        // elsewhere does nothing.
        if (mouse->button() == Qt::LeftButton && m_label6->rect().contains(mouse->position().toPoint())) {
            centreBalance();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
