/*
 * The main window: a list of stored persons, a panel of one person's fields laid over that list,
 * and the buttons that start studies for the person chosen. load() opens the person files and
 * reloadList() fills the list, keeping m_records parallel to its rows so that a row leads to its
 * record number. A typed or chosen person goes through readFields(), which first turns any local
 * time into the Universal date and hour fields and then parses all seven fields into a StudyInput.
 * prepareAndShow() copies that whole into m_input, which studies read. While code rather than the
 * user fills fields, m_showing is raised, so only the user's edits enable "Modifier".
 */
#include "ui/form1.h"

#include "atlas/atlas.h"
#include "platform/keylocks.h"
#include "study/numbertext.h"
#include "ui/birthtime.h"
#include "ui/frmabout.h"
#include "ui/placecompleter.h"
#include "widgets/prompts.h"
#include "widgets/windowfont.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <utility>

using namespace augurelle;

namespace {

const QString kTitle = QStringLiteral("Augurelle");

// The window is wider than its first design by the column of the local
// date, hour and zone beside the person's fields.
constexpr int kWidth = 740;
// The list is drawn inside this frame's area: it starts at x 10 against the frame's 6 and is 6
// narrower, so the fields can cover it exactly.
constexpr int kFieldsWidth = 446; // Frame2, over the list
// Leaves a 6-pixel gap after Frame2, which ends at 6 + 446 = 452.
constexpr int kRightColumn = 458; // Frame1, Frame3, Frame4

// Bridges the study code's std::string and Qt's QString; fromStdString and toStdString treat the
// bytes as UTF-8.
QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string s(const QString &text)
{
    return text.toStdString();
}

// Every control has a fixed place in its parent, because the window has a fixed size and no
// layouts. Auto-default is off on each button.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect place)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
}

// One cell of the status bar: a sunken panel label with 4-pixel side margins, which buildStatusBar
// adds with a stretch factor.
QLabel *panel(const QString &text, const char *name)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

// An answer to an "( O / N )" question: trimmed and in capitals (empty when
// the question was cancelled), and whether it says yes or no.
struct OuiNon {
    QString text;
    bool yes = false;
    bool no = false;
};

// " oui " gives text "OUI" and yes; "x" gives "X" with neither; a cancel or blanks give empty text
// with neither. Callers test the empty text first, so a cancel stops quietly while any other
// answer is told it is wrong.
OuiNon ouiNon(const std::optional<QString> &answer)
{
    const QString upper = answer ? answer->trimmed().toUpper() : QString();
    return {upper, upper == QLatin1String("O") || upper == QLatin1String("OUI"),
            upper == QLatin1String("N") || upper == QLatin1String("NON")};
}

// The list of persons, where moving with the keys selects like a click.
class PersonList final : public QListWidget {
  public:
    using QListWidget::QListWidget;
    std::function<void(int)> onKeyMove;

  protected:
    // The base class moves the current row first. The callback runs only when the row really
    // changed and is valid, so a key that does not move, or an empty list (row -1), reloads no
    // one.
    void keyPressEvent(QKeyEvent *event) override
    {
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        if (currentRow() != before && currentRow() >= 0 && onKeyMove) onKeyMove(currentRow());
    }
};

} // namespace

// The flags make a fixed-size window with a title, a close button and a system menu. m_clock is
// set in the initializer list because buildStatusBar, called last, already reads it.
Form1::Form1(StudyInput &input, Prompts &prompts, QString folder, QStringList ephemerisFolders,
             QWidget *parent)
    : QMainWindow(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint),
      m_input(input), m_prompts(prompts), m_folder(std::move(folder)),
      m_ephemerisFolders(std::move(ephemerisFolders)), m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Augurelle "));
    setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(kWidth, twips(6090));
    buildControls();
    buildStatusBar();
}

// The person files opened by load() are closed when the window goes.
Form1::~Form1()
{
    CloseAllFiles(m_files);
}

// Builds every control at a fixed place. The seven person fields land in m_fields in caption
// order, and later code relies on it: 3 latitude, 4 longitude, 5 Universal date, 6 Universal hour.
void Form1::buildControls()
{
    auto *fileMenu = menuBar()->addMenu(QStringLiteral("&Fichier"));
    QAction *about = fileMenu->addAction(QStringLiteral("A &Propos"));
    connect(about, &QAction::triggered, this, &Form1::showAbout);
    QAction *quit = fileMenu->addAction(QStringLiteral("&Quitter"));
    connect(quit, &QAction::triggered, this, &Form1::onQuitter);

    auto *area = new QWidget(this);
    setCentralWidget(area);

    auto *label1 = new QLabel(QStringLiteral("A U G U R E L L E"), area);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(windowFont(QStringLiteral("Arial Black"), 14.25, {true, true, true}));
    label1->setStyleSheet(QStringLiteral("color: #FF0000;"));
    label1->setAlignment(Qt::AlignCenter);
    label1->setGeometry(0, 0, kWidth, 30);

    auto *label2 =
        new QLabel(QStringLiteral("Astrologie                Numérologie              Biorythmes"), area);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(windowFont(QStringLiteral("System"), 9.75, {true, true, false}));
    label2->setAlignment(Qt::AlignCenter);
    label2->setGeometry(0, 30, kWidth, 18);

    // The list fills the space that Frame2 later covers; a click or a key move both lead to
    // onListClick with the row.
    m_list = new PersonList(area);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(10, 56, kFieldsWidth - 6, 296);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { onListClick(m_list->row(item)); });
    // Moving through the list with the keys selects like a click.
    static_cast<PersonList *>(m_list)->onKeyMove = [this](int row) { onListClick(row); };

    m_frame1 = new QGroupBox(QStringLiteral("Cliquez votre Choix dans la liste ou Nouveau"), area);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(kRightColumn, 52, 276, 150);
    // Numerology and biorhythms emit their signals straight away; astrology and cartomancy first
    // show their frame of choices.
    m_nouveau = button(m_frame1, "Command1", QStringLiteral("Nouveau"), {12, 24, 116, 26});
    m_ok = button(m_frame1, "Command6", QStringLiteral("O.K."), {12, 66, 116, 26});
    m_ok->setFont(windowFont(QStringLiteral("Arial Black"), 9.75, {true, false, false}));
    auto *quitter = button(m_frame1, "Command5", QStringLiteral("Quitter"), {12, 114, 116, 26});
    m_astrologie = button(m_frame1, "Command2", QStringLiteral("Astrologie"), {148, 24, 116, 26});
    m_numerologie = button(m_frame1, "Command3", QStringLiteral("Numérologie"), {148, 54, 116, 26});
    m_biorythmes = button(m_frame1, "Command4", QStringLiteral("Biorythmes"), {148, 84, 116, 26});
    m_cartomancie = button(m_frame1, "Command9", QStringLiteral("Cartomancie"), {148, 114, 116, 26});
    connect(m_nouveau, &QPushButton::clicked, this, &Form1::onNouveau);
    connect(m_ok, &QPushButton::clicked, this, &Form1::onOk);
    connect(quitter, &QPushButton::clicked, this, &Form1::onQuitter);
    connect(m_astrologie, &QPushButton::clicked, this, &Form1::onAstrologie);
    connect(m_numerologie, &QPushButton::clicked, this, &Form1::numerologyRequested);
    connect(m_biorythmes, &QPushButton::clicked, this, &Form1::biorhythmsRequested);
    connect(m_cartomancie, &QPushButton::clicked, this, &Form1::onCartomancie);
    // With no person yet, no study and no O.K.: "Nouveau" or a list click enables them.
    setStudyButtonsEnabled(false);
    m_ok->setEnabled(false);

    // The person's fields lie over the list; "Changer" uncovers it again.
    m_frame2 = new QGroupBox(QStringLiteral("Entrez vos Données"), area);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_frame2->setFont(windowFont(QStringLiteral("Arial"), 8.25, {true, false, false}));
    m_frame2->setGeometry(6, 52, kFieldsWidth, 300);
    // The frame lies over the list, so it paints its own background or the list would show through
    // its fields.
    m_frame2->setAutoFillBackground(true);
    // The frame's font is its caption's; its controls keep the window's.
    const QFont plain = windowFont(QStringLiteral("MS Sans Serif"), 8.25);
    // The captions' order is m_fields' order; labels are named Label3 to Label9 and fields Text1
    // to Text7.
    static const char *const captions[7] = {"Nom",
                                            "Prénom",
                                            "Lieu Naissance",
                                            "à Latitude (- Sud)",
                                            "à Longitude (-Est)",
                                            "Date Naissance   JJ/MM/AAAA",
                                            "Heure HH,mm"};
    for (int i = 0; i < 7; ++i) {
        // Rows are 32 pixels apart: the seventh (i = 6) sits at y 214, its label 4 pixels higher
        // so that wrapped captions centre on the field.
        const int y = 22 + i * 32;
        auto *label = new QLabel(QString::fromUtf8(captions[i]), m_frame2);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 3));
        label->setFont(plain);
        label->setWordWrap(true);
        label->setGeometry(8, y - 4, 104, 30);
        auto *field = new QLineEdit(m_frame2);
        field->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        field->setFont(plain);
        field->setGeometry(114, y, 124, 22);
        label->setBuddy(field);
        connect(field, &QLineEdit::textChanged, this, [this] {
            // m_modifier is created after this loop but before any text can change, so the lambda
            // never sees it null.
            if (!m_showing) m_modifier->setEnabled(true);
        });
        m_fields[i] = field;
    }
    // Beside the fields: the local time of the birth and its zone, which
    // fill the Universal date and hour; under them, what was done.
    m_birthTime = new BirthTimePanel(m_zoneRules, m_frame2);
    // Starts right of the field column, which ends at 114 + 124 = 238.
    m_birthTime->setGeometry(250, 14, 188, 224);
    m_note = new QLabel(m_frame2);
    m_note->setObjectName(QStringLiteral("Label14"));
    m_note->setFont(plain);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_note->setStyleSheet(QStringLiteral("color: #000080;"));
    m_note->setGeometry(8, 238, kFieldsWidth - 16, 28);
    connect(m_birthTime, &BirthTimePanel::edited, this, [this] {
        if (!m_showing) m_modifier->setEnabled(true);
    });
    connect(m_birthTime, &BirthTimePanel::noteChanged, m_note, &QLabel::setText);
    // The panel reports its conversion as texts that go straight into the Universal fields; empty
    // texts clear them while the local time is not yet one instant.
    connect(m_birthTime, &BirthTimePanel::universalTimeChanged, this,
            [this](const QString &date, const QString &hour) {
                // std::exchange raises m_showing so the fields' textChanged does not enable
                // "Modifier" by itself, then puts back the old value. "Modifier" is enabled here
                // only when this came from the user, not while a person is being shown.
                const bool showing = std::exchange(m_showing, true);
                m_fields[5]->setText(date);
                m_fields[6]->setText(hour);
                m_showing = showing;
                if (!m_showing) m_modifier->setEnabled(true);
            });
    // Typing the Universal date or hour by hand: they, not a local time, say
    // when the person was born.
    for (QLineEdit *universal : {m_fields[5], m_fields[6]})
        connect(universal, &QLineEdit::textEdited, this, [this] {
            // textEdited fires only for the user's typing, never for setText, so the Universal
            // fields filled by a conversion do not clear the local time that produced them.
            if (!m_birthTime->hasLocalTime()) return;
            m_birthTime->clearLocalTime();
            m_note->clear();
        });
    // Before standard time, a town kept its own mean time: the local time
    // is converted with the longitude typed.
    m_birthTime->setLongitude([this] { return LongitudeEastOf(s(m_fields[4]->text())); });
    // textChanged also fires when the atlas fills the longitude, so a chosen place converts the
    // local time again with its own longitude.
    connect(m_fields[4], &QLineEdit::textChanged, m_birthTime, &BirthTimePanel::longitudeChanged);
    // Choosing a place from the completer fills latitude, longitude and zone through placeChosen.
    m_placeCompleter = new PlaceCompleter(m_fields[2]);
    connect(m_placeCompleter, &PlaceCompleter::placeChosen, this, &Form1::placeChosen);
    // The way through the fields: the person, the place (which the atlas
    // may fill), the local time, then the Universal one.
    QWidget *order[] = {m_fields[0],
                        m_fields[1],
                        m_fields[2],
                        m_fields[3],
                        m_fields[4],
                        m_birthTime->zoneChoice(),
                        m_birthTime->localDate(),
                        m_birthTime->localHour(),
                        m_fields[5],
                        m_fields[6]};
    // Chains each widget to the next: ten widgets, nine links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // The buttons sit under the note, which ends at 238 + 28 = 266.
    auto *changer = button(m_frame2, "Command7", QStringLiteral("Changer"), {8, 266, 72, 26});
    m_modifier = button(m_frame2, "Command10", QStringLiteral("Modifier"), {86, 266, 72, 26});
    auto *supprimer = button(m_frame2, "Command8", QStringLiteral("Supprimer"), {164, 266, 74, 26});
    for (QPushButton *b : {changer, m_modifier, supprimer})
        b->setFont(plain);
    m_modifier->setEnabled(false);
    connect(changer, &QPushButton::clicked, this, &Form1::onChanger);
    connect(m_modifier, &QPushButton::clicked, this, &Form1::onModifier);
    connect(supprimer, &QPushButton::clicked, this, &Form1::onSupprimer);
    // The fields stay hidden until "Nouveau" or a click on the list.
    m_frame2->hide();

    m_frame3 = new QGroupBox(QStringLiteral("    Choisissez la Méthode de Domification"), area);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_frame3->setGeometry(kRightColumn, 206, 276, 146);
    static const char *const houses[5] = {"Placidus", "Campanus", "Regiomontanus", "Ancienne",
                                          "Ciel du Jour"};
    for (int i = 0; i < 5; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(houses[i]), m_frame3);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // Placidus to Ancienne stack at x 24, y 26, 54, 82, 110; the fifth shares the first row at
        // x 160.
        option->setGeometry(i < 4 ? 24 : 160, 26 + (i < 4 ? i : 0) * 28, i < 4 ? 130 : 108, 22);
        connect(option, &QRadioButton::clicked, this, [this, option, i] {
            // The choice starts a study and never stays selected, so the
            // same one can be chosen again.
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
            // The first four pass their caption as the house system's name; the fifth has its own
            // signal.
            if (i < 4)
                emit houseSystemChosen(option->text());
            else
                emit skyOfTheDayChosen();
        });
        m_houseOptions[i] = option;
    }
    // The fifth option is hidden; enterSkyOfTheDay does not show it.
    m_houseOptions[4]->hide();
    m_frame3->hide();

    m_frame4 = new QGroupBox(QStringLiteral("                  * * *   Méthode    * * * "), area);
    m_frame4->setObjectName(QStringLiteral("Frame4"));
    m_frame4->setGeometry(kRightColumn, 206, 276, 146);
    static const char *const spreads[4] = {"La Croix", "L'Arbre de Vie", "Les Bohémiens",
                                           "La Croix Celtique"};
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(spreads[i]), m_frame4);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 6));
        option->setGeometry(24, 26 + i * 28, 200, 22);
        // Spreads stay disabled until "Cartomancie" enables them; "Nouveau" and "Supprimer"
        // disable them again.
        option->setEnabled(false);
        connect(option, &QRadioButton::clicked, this, [this, option, i] {
            // The spread is numbered 1 to 4 in caption order and stored in the study input before
            // the signal, so a study started from it reads it.
            m_input.spreadNumber = i + 1;
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
            emit spreadChosen(i + 1);
        });
        m_spreadOptions[i] = option;
    }
    m_frame4->hide();
}

void Form1::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    setStatusBar(bar);
    m_datePanel = panel(QStringLiteral("La Date est :"), "Panel1");
    m_timePanel = panel(QStringLiteral("L' Heure est :"), "Panel2");
    m_capsPanel = panel(QStringLiteral("MAJ"), "Panel3");
    m_numPanel = panel(QStringLiteral("NUM"), "Panel4");
    m_capsPanel->setAlignment(Qt::AlignCenter);
    m_numPanel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_datePanel, 3);
    bar->addWidget(m_timePanel, 3);
    bar->addWidget(m_capsPanel, 1);
    bar->addWidget(m_numPanel, 1);
    // The clock panels tick every second; key events refresh the lock panels sooner.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &Form1::updateStatusBar);
    m_clockTimer->start();
    updateStatusBar();
}

void Form1::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    updateStatusBar();
}

void Form1::updateStatusBar()
{
    // Shows the date as day/month/four-digit year and the time on a 24-hour clock with seconds,
    // from m_clock so that setClock can fix the time shown.
    const QDateTime now = m_clock();
    m_datePanel->setText(QStringLiteral("La Date est : ") + now.toString(QStringLiteral("dd/MM/yyyy")));
    m_timePanel->setText(QStringLiteral("L' Heure est : ") + now.toString(QStringLiteral("HH:mm:ss")));
    // A lock key that is off is shown greyed, as keyboards light theirs.
    if (const auto locks = currentKeyLocks()) {
        m_capsPanel->setEnabled(locks->capsLock);
        m_numPanel->setEnabled(locks->numLock);
    }
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // The base class handles the key first; the lock panels then show the new Caps or Num state at
    // once rather than up to a second later.
    QMainWindow::keyPressEvent(event);
    updateStatusBar();
}

void Form1::keyReleaseEvent(QKeyEvent *event)
{
    QMainWindow::keyReleaseEvent(event);
    updateStatusBar();
}

// Returns false only when the persons' files cannot be opened, after saying why; a failed rebuild
// is told but the list is still loaded as the files hold it.
bool Form1::load()
{
    std::vector<std::filesystem::path> ephemeris;
    for (const QString &folder : m_ephemerisFolders)
        ephemeris.emplace_back(s(folder));
    // The ephemeris folders are passed as paths beside the persons' folder.
    m_files = OpenPersonFiles(s(m_folder), ephemeris);
    if (!m_files.persons) {
        m_prompts.inform(kTitle, QStringLiteral("Les fiches des personnes (Augurel.don, Augurel.ret) ne "
                                                "peuvent pas être ouvertes dans le dossier « %1 » : %2")
                                     .arg(m_folder, q(m_files.error)));
        return false;
    }
    if (const PersonFilesSurvey survey = m_files.persons->Survey(); !survey.agree()) {
        const auto answer = m_prompts.askText(
            kTitle,
            QStringLiteral(
                "Les fiches des personnes ne s'accordent pas : %1\n\nAucune personne enregistrée ne "
                "sera écrasée. Reconstruire la liste des personnes (celles qui n'y ont pas de nom y "
                "prendront leur prénom) ? ( O / N ) : ? ")
                .arg(q(survey.disagreement())),
            QStringLiteral("O"));
        // Only "O" or "OUI" rebuilds; "N", anything else or a cancel leaves the files as they are.
        // The proposed answer is "O".
        if (ouiNon(answer).yes && !m_files.persons->RebuildLabels())
            fileError(QStringLiteral("La liste des personnes n'a pas pu être reconstruite"));
    }
    reloadList();
    return true;
}

// Rebuilds both the list and m_records in the same order, so m_records[row] is always the record
// of that row.
void Form1::reloadList()
{
    m_list->clear();
    m_records.clear();
    for (const PersonListEntry &entry : m_files.persons->LoadPersonList()) {
        auto *item = new QListWidgetItem(q(entry.label), m_list);
        item->setCheckState(Qt::Unchecked);
        m_records.push_back(entry.recordNumber);
    }
    // Ticks the row of the person studied now, if it is in the list.
    markCurrentPerson();
}

// The list is disabled while covered, so keys cannot move it to another person under the fields.
void Form1::showFrame2(bool shown)
{
    m_frame2->setVisible(shown);
    // The fields lie over the list: a hidden list takes no click and no key.
    m_list->setEnabled(!shown);
}

void Form1::setStudyButtonsEnabled(bool enabled)
{
    for (QPushButton *b : {m_astrologie, m_numerologie, m_biorythmes, m_cartomancie})
        b->setEnabled(enabled);
}

void Form1::hideStudyChoices()
{
    m_frame3->hide();
    m_frame4->hide();
}

// Opens empty-handed: fields are not cleared, so the last person shown stays as a starting point
// to overtype.
void Form1::onNouveau()
{
    showFrame2(true);
    m_nouveau->setEnabled(false);
    setStudyButtonsEnabled(false);
    // No study can start while a person is being typed: its choices go too.
    hideStudyChoices();
    for (QRadioButton *option : m_spreadOptions)
        option->setEnabled(false);
    m_ok->setEnabled(true);
    // The person typed now is a new one: "Modifier" must not rewrite the
    // person shown before.
    m_shownRecord = 0;
    m_fields[0]->setFocus();
}

void Form1::placeChosen(const Place *place)
{
    // A null place leaves the fields as typed.
    if (!place) return;
    // Degrees and minutes, written in their shortest form with a comma separator.
    m_fields[3]->setText(q(shortestText(LatitudeDegMin(*place), ",")));
    m_fields[4]->setText(q(shortestText(LongitudeDegMin(*place), ",")));
    // The zone's bytes are read as UTF-8 with their own length, so the text need not end in a null
    // byte.
    m_birthTime->setZone(
        QString::fromUtf8(place->timeZone.data(), static_cast<qsizetype>(place->timeZone.size())));
}

// Returns false after saying what is wrong and focusing the field at fault, which stops
// readFields; returns true when there is nothing to convert or when the Universal fields now hold
// the conversion.
bool Form1::convertLocalTime()
{
    const QString zone = m_birthTime->zoneName();
    // The zone is checked even when no local time is typed, because readFields stores it with the
    // person; an empty zone is allowed.
    if (!zone.isEmpty() && !m_zoneRules.knows(s(zone))) {
        m_prompts.inform(kTitle,
                         QStringLiteral("Fuseau : « %1 » n'est pas un fuseau horaire connu. Choisissez-le "
                                        "dans la liste (Europe/Paris…), ou videz le champ.")
                             .arg(zone));
        m_birthTime->zoneChoice()->setFocus();
        return false;
    }
    // A person shown with its local time and not changed since keeps its
    // Universal date and hour (an hour the clocks showed twice is not asked again).
    if (!m_birthTime->hasLocalTime() || !m_birthTime->localTimeEdited()) return true;
    const BirthTimePanel::Reading reading = m_birthTime->read();
    // The field named decides the focus: the local date, the local hour, or the zone choice for
    // any other name.
    if (!reading.problem.isEmpty()) {
        m_prompts.inform(kTitle, reading.problem);
        if (reading.field == QLatin1String("Date locale"))
            m_birthTime->localDate()->setFocus();
        else if (reading.field == QLatin1String("Heure locale"))
            m_birthTime->localHour()->setFocus();
        else
            m_birthTime->zoneChoice()->setFocus();
        return false;
    }
    const LocalTimeConversion &conversion = *reading.conversion;
    // Every kind but Repeated takes the first reading.
    const UtcReading *chosen = &conversion.readings.front();
    // A repeated hour has two readings: the earlier at the front and the later at the back.
    if (conversion.kind == LocalTimeConversion::Kind::Repeated) {
        // On lines of their own: the prompt does not wrap its text.
        const UtcReading &earlier = conversion.readings.front(), &later = conversion.readings.back();
        const QString first = q(OffsetText(earlier.offsetSeconds));
        const QString second = q(OffsetText(later.offsetSeconds));
        const QString question =
            QStringLiteral("L'heure locale %1 du %2 a eu lieu deux fois à %3 :\n"
                           "d'abord à %4, soit %5 TU,\npuis à %6, soit %7 TU.\n\n"
                           "Est-ce la première (%8) ? « N » pour la seconde (%9). ( O / N ) : ? ")
                .arg(q(HourText(reading.local)), q(DateText(reading.local)), zone,
                     q(ReadingKindText(earlier)), q(HourText(earlier.utc)), q(ReadingKindText(later)),
                     q(HourText(later.utc)), first, second);
        const OuiNon reply = ouiNon(m_prompts.askText(kTitle, question, {}));
        // A cancel or a blank answer stops without a message; neither O nor N is told, and the
        // fields keep their old Universal values.
        if (reply.text.isEmpty()) return false;
        if (!reply.yes && !reply.no) {
            m_prompts.inform(kTitle,
                             QStringLiteral("Répondez « O » pour la première heure (%1), ou « N » pour la "
                                            "seconde (%2).")
                                 .arg(first, second));
            return false;
        }
        chosen = reply.yes ? &conversion.readings.front() : &conversion.readings.back();
    }
    // Raised while filling so textChanged does not enable "Modifier"; the caller, O.K. or
    // "Modifier", saves anyway.
    const bool showing = std::exchange(m_showing, true);
    m_fields[5]->setText(q(DateText(chosen->utc)));
    m_fields[6]->setText(q(HourText(chosen->utc)));
    m_showing = showing;
    // The note names the reading chosen, so in a repeated hour it says which of the two was taken.
    m_note->setText(q(ConversionNote(*chosen, reading.local)));
    return true;
}

std::optional<StudyInput> Form1::readFields()
{
    // The conversion runs first so the Universal fields read below already hold the converted date
    // and hour.
    if (!convertLocalTime()) return std::nullopt;
    PersonFields typed;
    std::string *texts[7] = {&typed.lastName,  &typed.firstName, &typed.birthPlace, &typed.latitude,
                             &typed.longitude, &typed.date,      &typed.hour};
    for (int i = 0; i < 7; ++i)
        *texts[i] = s(m_fields[i]->text());
    // Starts from a copy of m_input, so whatever ReadFields leaves unset comes from the study
    // input of now.
    StudyInput person = m_input;
    person.timeZone = s(m_birthTime->zoneName());
    if (const auto error = ReadFields(typed, person)) {
        m_prompts.inform(kTitle, q(error->message));
        // Maps ReadFields' field names to m_fields indices; the loop starts at 3, so the empty
        // first names are never compared, and a name matching none moves no focus.
        static const char *const order[] = {"", "", "", "Latitude", "Longitude", "Date Naissance", "Heure"};
        for (int i = 3; i < 7; ++i)
            if (error->field == order[i]) m_fields[i]->setFocus();
        return std::nullopt;
    }
    return person;
}

// Fills the fields under m_showing, so showing a person never enables "Modifier"; the panel then
// shows the person's local time and its note.
void Form1::showFields(const StudyInput &person)
{
    const PersonFields shown = FieldsOf(person);
    const std::string *texts[7] = {&shown.lastName,  &shown.firstName, &shown.birthPlace, &shown.latitude,
                                   &shown.longitude, &shown.date,      &shown.hour};
    m_showing = true;
    for (int i = 0; i < 7; ++i)
        m_fields[i]->setText(q(*texts[i]));
    m_birthTime->showPerson(person);
    m_note->setText(m_birthTime->currentNote());
    m_showing = false;
}

void Form1::prepareAndShow(const StudyInput &person)
{
    // The study input changes here only, whole: a study never reads a half-changed person.
    m_input = person;
    Affichage(m_input);
    // A person not from the files is shown with record 0, so "Modifier" and "Supprimer" refuse it.
    showPerson(m_input, m_input.fromFile ? m_input.recordNumber : 0);
}

void Form1::showPerson(const StudyInput &person, int record)
{
    m_shownRecord = record;
    m_frame2->setTitle(QStringLiteral("Données de l'Etude"));
    showFrame2(true);
    showFields(person);
}

// Reads and converts the fields, asks whether to store the person, then makes it the study input
// and enables the studies; every refusal or cancel returns with the fields as typed.
void Form1::onOk()
{
    auto person = readFields();
    if (!person) return;
    // A new person has no extra names until the numerology asks for them.
    person->motherMaidenName.clear();
    person->spouseLastName.clear();
    person->spouseFirstName.clear();

    const auto answer = m_prompts.askText(kTitle, QStringLiteral("Enregistrer Impétrant ( O / N ) : ? "), {});
    const OuiNon reply = ouiNon(answer);
    // A cancel or blank answer stores and studies nothing.
    if (reply.text.isEmpty()) return;
    // "N" studies the person without storing it: record 0 and not from the files.
    if (reply.no) {
        person->fromFile = false;
        person->recordNumber = 0;
    } else if (reply.yes) {
        // The label proposed is the first name.
        const auto label =
            m_prompts.askText(kTitle, QStringLiteral(" Nom Enregistrement"), q(person->firstName));
        std::string labelText = label ? s(*label) : std::string();
        // A label already in the list is said: kept on "O", asked again on
        // "N"; a cancel stores nothing, the fields stay as typed.
        while (const auto same = m_files.persons ? FindSameLabel(m_files.persons->LoadPersonList(), labelText)
                                                 : std::nullopt) {
            const PersonRecord other = m_files.persons->ReadPerson(same->recordNumber);
            const OuiNon keep = ouiNon(m_prompts.askText(
                kTitle,
                QStringLiteral("« %1 » est déjà le nom de %2 dans la liste.\n\nEnregistrer quand même sous "
                               "ce nom ? « N » pour en choisir un autre. ( O / N ) : ? ")
                    .arg(q(trimBlanks(ListedLabel(labelText))),
                         q(trimBlanks(other.firstName + " " + other.lastName))),
                {}));
            if (keep.text.isEmpty()) return;
            if (keep.yes) break;
            if (!keep.no) {
                m_prompts.inform(kTitle,
                                 QStringLiteral("Répondez « O » pour garder ce nom, ou « N » pour en "
                                                "choisir un autre. La personne n'est pas enregistrée."));
                return;
            }
            const auto again = m_prompts.askText(kTitle, QStringLiteral(" Nom Enregistrement"), q(labelText));
            if (!again) return;
            labelText = s(*again);
        }
        // AppendPerson gives the new record number, or nothing on failure, which is told and
        // stores nothing in the study input.
        const auto record =
            m_files.persons ? m_files.persons->AppendPerson(RecordOf(*person), labelText) : std::nullopt;
        if (!record) {
            fileError(QStringLiteral("La personne n'a pas pu être enregistrée"));
            return;
        }
        person->recordNumber = *record;
        person->fromFile = true;
    } else {
        m_prompts.inform(kTitle, QStringLiteral("Répondez « O » pour enregistrer la personne avant l'étude, "
                                                "ou « N » pour l'étudier sans l'enregistrer."));
        return;
    }
    // The answer is kept as typed in capitals, so "oui" is stored as "OUI".
    person->saveAnswer = s(reply.text);
    prepareAndShow(*person);
    // The list as the files now hold it: a person stored after slots that
    // had no label brings theirs along.
    if (person->fromFile)
        reloadList();
    else
        markCurrentPerson();
    m_ok->setEnabled(false);
    m_modifier->setEnabled(false);
    setStudyButtonsEnabled(true);
}

// Rows out of range, such as -1, or closed files are ignored; m_records turns the row into the
// record number.
void Form1::onListClick(int row)
{
    if (row < 0 || row >= static_cast<int>(m_records.size()) || !m_files.persons) return;
    const int record = m_records[static_cast<std::size_t>(row)];
    const PersonRecord stored = m_files.persons->ReadPerson(record);
    // Starts from the study input so what a record does not hold stays as it was.
    StudyInput person = m_input;
    LoadRecord(person, stored);
    person.recordNumber = record;
    person.fromFile = true;
    m_nouveau->setEnabled(false);
    m_ok->setEnabled(false);
    m_modifier->setEnabled(false);
    // A damaged record goes through showPerson, not prepareAndShow: m_input keeps the previous
    // person, so no study can read the damaged one.
    if (const auto damaged = CheckStoredPerson(stored)) {
        // Shown as stored, so that it can be corrected ("Modifier") or
        // deleted; no study reads it.
        QString text = q(DamagedPersonText(s(m_list->item(row)->text()), stored, *damaged));
        // Capitalises the message's first letter for the start of the sentence.
        text[0] = text[0].toUpper();
        m_prompts.inform(kTitle, text + QStringLiteral("\n\nCorrigez la fiche dans les champs puis cliquez "
                                                       "« Modifier », ou supprimez-la."));
        showPerson(person, record);
        setStudyButtonsEnabled(false);
        hideStudyChoices();
        return;
    }
    prepareAndShow(person);
    markCurrentPerson();
    setStudyButtonsEnabled(true);
}

bool Form1::hasShownRecord(const QString &action)
{
    // A record shown (non-zero) and open files are both needed, because both callers read and
    // write the files.
    if (m_shownRecord != 0 && m_files.persons) return true;
    m_prompts.inform(
        kTitle, QStringLiteral("Choisissez d'abord dans la liste la personne enregistrée à %1.").arg(action));
    return false;
}

void Form1::onModifier()
{
    if (!hasShownRecord(QStringLiteral("modifier"))) return;
    auto person = readFields();
    if (!person) return;
    // After a list click the study input holds this record and its extra names came with it. A
    // damaged record leaves m_input on the previous person, so its record number differs and the
    // extra names must come from the stored record.
    if (person->recordNumber != m_shownRecord) {
        // A damaged record being corrected: its own extra names are kept.
        const PersonRecord stored = m_files.persons->ReadPerson(m_shownRecord);
        person->motherMaidenName = stored.motherMaidenName;
        person->spouseLastName = stored.spouseLastName;
        person->spouseFirstName = stored.spouseFirstName;
        person->recordNumber = m_shownRecord;
        person->fromFile = true;
    }
    // Rewrites in place at the record shown, whatever the fields now say.
    if (!m_files.persons->RewritePerson(m_shownRecord, RecordOf(*person))) {
        fileError(QStringLiteral("La fiche n'a pas pu être réécrite"));
        return;
    }
    prepareAndShow(*person);
    markCurrentPerson();
    m_modifier->setEnabled(false);
    setStudyButtonsEnabled(true);
}

void Form1::onSupprimer()
{
    if (!hasShownRecord(QStringLiteral("supprimer"))) return;
    const int record = m_shownRecord;
    // The row is found by scanning m_records; -1 when the record is not in the list, which leaves
    // the label empty.
    int line = -1;
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i] == record) line = static_cast<int>(i);
    const QString label = line >= 0 ? m_list->item(line)->text().trimmed() : QString();
    // The names as the files keep them, whole, whatever the fields show now.
    const PersonRecord stored = m_files.persons->ReadPerson(record);
    const QString who = QStringList{q(stored.firstName), q(stored.lastName)}.join(QLatin1Char(' ')).trimmed();
    // One slip of the mouse must not lose a person: only "O" deletes.
    const auto answer = m_prompts.askText(
        kTitle, QStringLiteral("Supprimer la fiche de « %1 » (%2) ? ( O / N )").arg(label, who), {});
    // Only "O" deletes: "OUI", a cancel or any other answer keeps the person.
    if (!answer || answer->trimmed().toUpper() != QLatin1String("O")) return;
    if (!m_files.persons->BlankPerson(record)) {
        fileError(QStringLiteral("La fiche n'a pas pu être effacée"));
        return;
    }
    // The row and its m_records entry go together so the two stay parallel.
    if (line >= 0) {
        delete m_list->takeItem(line);
        m_records.erase(m_records.begin() + line);
    }
    m_list->clearSelection();
    m_shownRecord = 0;
    // The person studied now is no longer a stored one: nothing may be
    // written back into the blanked record, and no study reads it again.
    if (m_input.recordNumber == record) {
        m_input.recordNumber = 0;
        m_input.fromFile = false;
        emit studiedPersonDeleted();
    }
    // Nothing of the deleted person stays in sight, and no study can start
    // until a person is chosen in the list, or typed and confirmed.
    m_showing = true;
    for (QLineEdit *field : m_fields)
        field->clear();
    m_birthTime->showPerson(StudyInput{});
    m_note->clear();
    m_showing = false;
    showFrame2(false);
    m_nouveau->setEnabled(true);
    m_ok->setEnabled(false);
    m_modifier->setEnabled(false);
    setStudyButtonsEnabled(false);
    hideStudyChoices();
    for (QRadioButton *option : m_spreadOptions)
        option->setEnabled(false);
    m_list->setFocus();
}

// Only uncovers the list; the fields keep what they hold for the next "Nouveau".
void Form1::onChanger()
{
    showFrame2(false);
    m_nouveau->setEnabled(true);
    m_list->setFocus();
}

// The two choice frames share one place, so one is hidden before the other shows.
void Form1::onAstrologie()
{
    m_frame4->hide();
    m_frame3->show();
}

// Cartomancy stays enabled; the other studies wait for a person.
void Form1::enterSkyOfTheDay()
{
    m_frame3->hide();
    m_nouveau->setEnabled(true);
    for (QPushButton *b : {m_astrologie, m_numerologie, m_biorythmes})
        b->setEnabled(false);
}

void Form1::onCartomancie()
{
    m_frame3->hide();
    m_frame4->show();
    for (QRadioButton *option : m_spreadOptions)
        option->setEnabled(true);
}

// Ticks and selects the row whose record is the study input's; every other row is unticked. It
// reads m_records by row, so the two must have the same length.
void Form1::markCurrentPerson()
{
    for (int row = 0; row < m_list->count(); ++row) {
        const bool current = m_records[static_cast<std::size_t>(row)] == m_input.recordNumber;
        m_list->item(row)->setCheckState(current ? Qt::Checked : Qt::Unchecked);
        if (current) m_list->setCurrentRow(row);
    }
}

void Form1::fileError(const QString &what)
{
    // The files' own error when they give one; otherwise a general sentence naming the three
    // files.
    const std::string why = m_files.persons ? m_files.persons->lastError() : std::string();
    m_prompts.inform(
        kTitle, what + QStringLiteral(" : ") +
                    (why.empty() ? QStringLiteral(
                                       "l'écriture dans « Augurel.don », « Augurel.ret » ou « Augurel.nom » "
                                       "a échoué (disque plein ou fichier protégé ?)")
                                 : QString::fromStdString(why)) +
                    QStringLiteral("."));
}

void Form1::showAbout()
{
    // The dialog is a child of this window, so it goes with the window at the latest.
    auto *about = new frmAbout(m_prompts, this);
    about->open();
}

void Form1::onQuitter()
{
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closes the files before accepting, so nothing is written after the window is gone.
    CloseAllFiles(m_files);
    event->accept();
    // m_closed lets a second close event pass without asking the application to quit again.
    if (!m_closed) {
        m_closed = true;
        QApplication::quit();
    }
}
