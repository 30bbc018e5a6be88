/*
 * Lets the user type a birth's local date and hour with a time zone, and turns them into Universal
 * Time for the UT date and hour fields beside it. The constructor lays out the labels, an editable
 * zone list with a contains-search completer, and two text fields. Each user edit marks the panel
 * as edited, emits edited() and calls convert(). convert() runs read(), emits noteChanged with
 * noteOf's text, and sends the UT date and hour only for a single valid conversion. showPerson
 * does the reverse, from a stored UT time to local time, and sets m_showing while it fills the
 * fields so its own changes are not treated as typing.
 */
#include "ui/birthtime.h"

#include "widgets/windowfont.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

using namespace augurelle;

namespace {

// Converts a UTF-8 std::string for the Qt widgets.
QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

BirthTimePanel::BirthTimePanel(const ZoneRules &zones, QWidget *parent) : QWidget(parent), m_zones(zones)
{
    setObjectName(QStringLiteral("BirthTimePanel"));
    const QFont plain = windowFont(QStringLiteral("MS Sans Serif"), 8.25);
    setFont(plain);

    // The panel's rows line up with the fields beside it: the zone with the
    // longitude, the local date and hour with the Universal ones.
    auto *explanation = new QLabel(
        QStringLiteral("« Date Naissance » et « Heure » sont en temps universel (TU). Tapez plutôt ici "
                       "la date et l'heure locales du lieu de naissance : elles sont converties en TU dans "
                       "ces deux champs."),
        this);
    explanation->setObjectName(QStringLiteral("Label10"));
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    explanation->setGeometry(0, 4, 188, 88);

    // Object name, caption and row top of each label. Each label sits 2 pixels below its row so it
    // lines up with the 22-pixel fields at x 76.
    const struct {
        const char *name;
        const char *caption;
        int y;
    } rows[] = {
        {"Label11", "Fuseau", 136}, {"Label12", "Date locale", 168}, {"Label13", "Heure locale", 200}};
    QLabel *labels[3];
    for (int i = 0; i < 3; ++i) {
        labels[i] = new QLabel(QString::fromUtf8(rows[i].caption), this);
        labels[i]->setObjectName(QLatin1String(rows[i].name));
        labels[i]->setGeometry(0, rows[i].y + 2, 74, 18);
    }

    m_zone = new QComboBox(this);
    m_zone->setObjectName(QStringLiteral("Combo1"));
    m_zone->setEditable(true);
    // Typed text never becomes a list item, so zoneName() reads the raw edit text, and read() must
    // check it with knows().
    m_zone->setInsertPolicy(QComboBox::NoInsert);
    m_zone->setMaxVisibleItems(16);
    // The empty first item stands for "no zone", and index 0 starts the panel blank.
    m_zone->addItem(QString());
    for (const std::string &name : m_zones.zoneNames())
        m_zone->addItem(q(name));
    m_zone->setCurrentIndex(0);
    // "paris" finds Europe/Paris.
    m_zone->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_zone->completer()->setFilterMode(Qt::MatchContains);
    m_zone->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_zone->setGeometry(76, 136, 112, 22);
    m_zone->setToolTip(
        QStringLiteral("Le fuseau horaire de l'heure locale (Europe/Paris…) ; choisir un lieu de "
                       "l'atlas le remplit."));
    labels[0]->setBuddy(m_zone);

    m_localDate = new QLineEdit(this);
    m_localDate->setObjectName(QStringLiteral("Text8"));
    m_localDate->setGeometry(76, 168, 112, 22);
    m_localDate->setPlaceholderText(QStringLiteral("JJ/MM/AAAA"));
    labels[1]->setBuddy(m_localDate);
    m_localHour = new QLineEdit(this);
    m_localHour->setObjectName(QStringLiteral("Text9"));
    m_localHour->setGeometry(76, 200, 112, 22);
    m_localHour->setPlaceholderText(QStringLiteral("HH,mm"));
    labels[2]->setBuddy(m_localHour);

    // Skipped while m_showing is set, so fills made by showPerson or clearLocalTime neither mark
    // the panel edited nor rewrite the UT fields.
    const auto changed = [this] {
        if (m_showing) return;
        m_edited = true;
        emit edited();
        convert();
    };
    connect(m_localDate, &QLineEdit::textChanged, this, changed);
    connect(m_localHour, &QLineEdit::textChanged, this, changed);
    connect(m_zone, &QComboBox::currentTextChanged, this, changed);
}

QString BirthTimePanel::zoneName() const
{
    return m_zone->currentText().trimmed();
}

void BirthTimePanel::setZone(const QString &zone)
{
    // An exact match selects the list item. Any other text goes into the edit field, so an unknown
    // zone stays visible and read() reports it.
    const int index = m_zone->findText(zone);
    if (index >= 0)
        m_zone->setCurrentIndex(index);
    else
        m_zone->setEditText(zone);
}

bool BirthTimePanel::hasLocalTime() const
{
    return !m_localDate->text().trimmed().isEmpty() || !m_localHour->text().trimmed().isEmpty();
}

void BirthTimePanel::clearLocalTime()
{
    m_edited = false;
    // Guards the clears so the textChanged signals they cause are not counted as user edits.
    m_showing = true;
    m_localDate->clear();
    m_localHour->clear();
    m_showing = false;
}

void BirthTimePanel::showPerson(const StudyInput &person)
{
    m_edited = false;
    m_showing = true;
    setZone(q(person.timeZone));
    // The local fields are emptied first. A person whose zone is empty or unknown, or whose stored
    // time cannot be converted, is therefore shown with blank local fields.
    m_localDate->clear();
    m_localHour->clear();
    m_showing = false;
    if (person.timeZone.empty() || !m_zones.knows(person.timeZone)) return;
    const double t = person.birthTime;
    if (!std::isfinite(t) || !std::isfinite(person.day) || !std::isfinite(person.month) ||
        !std::isfinite(person.year))
        return;
    CivilTime utc;
    utc.year = static_cast<int>(person.year);
    utc.month = static_cast<int>(person.month);
    utc.day = static_cast<int>(person.day);
    // birthTime holds HH,mm as a decimal. For 14.30, the hour is floor(14.30) = 14 and the minute
    // is lround(0.30 × 100) = 30.
    utc.hour = static_cast<int>(std::floor(t));
    utc.minute = static_cast<int>(std::lround((t - std::floor(t)) * 100));
    // Out-of-range values leave the local fields blank rather than being converted.
    if (utc.month < 1 || utc.month > 12 || utc.day < 1 || utc.day > 31 || utc.hour > 23 || utc.minute > 59)
        return;
    const auto local =
        LocalTimeOf(m_zones, person.timeZone, utc, LongitudeEastOfDegMin(person.longitudeDegMin));
    if (!local) return;
    m_showing = true;
    m_localDate->setText(q(DateText(*local)));
    m_localHour->setText(q(HourText(*local)));
    m_showing = false;
}

// Checks run in this order: date, hour, zone, conversion, gap, year range. The first failure fills
// field and problem and returns, so conversion is set only once the zone check has passed.
BirthTimePanel::Reading BirthTimePanel::read() const
{
    Reading reading;
    const QString date = m_localDate->text().trimmed();
    const QString hour = m_localHour->text().trimmed();
    const auto typedDate = readTypedDate(date.toStdString());
    if (!typedDate) {
        reading.field = QStringLiteral("Date locale");
        reading.problem =
            date.isEmpty() ? QStringLiteral("Date locale : tapez la date de naissance locale sous la forme "
                                            "JJ/MM/AAAA, avec l'heure locale.")
                           : QStringLiteral("Date locale : « %1 » n'est pas une date du calendrier. Tapez-la "
                                            "sous la forme JJ/MM/AAAA, par exemple 07/03/1950.")
                                 .arg(date);
        return reading;
    }
    const auto typedHour = readTypedHour(hour.toStdString());
    if (!typedHour) {
        reading.field = QStringLiteral("Heure locale");
        reading.problem =
            hour.isEmpty()
                ? QStringLiteral("Heure locale : tapez l'heure de naissance locale, avec la date locale.")
                : QStringLiteral(
                      "Heure locale : « %1 » n'est pas une heure du jour. Tapez les heures (0 à 23), "
                      "une virgule, puis les minutes sur deux chiffres (14,30 pour 14 h 30).")
                      .arg(hour);
        return reading;
    }
    const QString zone = zoneName();
    if (zone.isEmpty() || !m_zones.knows(zone.toStdString())) {
        reading.field = QStringLiteral("Fuseau");
        reading.problem = zone.isEmpty()
                              ? QStringLiteral("Fuseau : choisissez le fuseau horaire de l'heure locale "
                                               "(Europe/Paris…), ou un lieu de l'atlas dans « Lieu "
                                               "Naissance ».")
                              : QStringLiteral("Fuseau : « %1 » n'est pas un fuseau horaire connu. "
                                               "Choisissez-le dans la liste (Europe/Paris…).")
                                    .arg(zone);
        return reading;
    }
    // The typed hour gives the time of day, and the date parts are copied onto it.
    reading.local = *typedHour;
    reading.local.year = typedDate->year;
    reading.local.month = typedDate->month;
    reading.local.day = typedDate->day;
    reading.conversion = ConvertLocalTime(m_zones, zone.toStdString(), reading.local, longitude());
    if (!reading.conversion) {
        reading.field = QStringLiteral("Fuseau");
        reading.problem = QStringLiteral("Fuseau : « %1 » n'est pas un fuseau horaire connu.").arg(zone);
        return reading;
    }
    const std::string zoneText = zone.toStdString();
    // A gap means the local time was skipped by a clock change. conversion stays set so noteOf can
    // describe the jump, but problem blocks any UT output.
    if (reading.conversion->kind == LocalTimeConversion::Kind::Gap) {
        reading.field = QStringLiteral("Heure locale");
        reading.problem =
            QStringLiteral("Heure locale : %1 n'existe pas le %2 à %3 : %4. Vérifiez l'heure de "
                           "l'acte de naissance.")
                .arg(q(HourText(reading.local)), q(DateText(reading.local)), zone,
                     q(GapJumpText(*reading.conversion)));
        return reading;
    }
    // Each candidate is checked, since a repeated hour yields two, and either may fall outside
    // years 1 to 9999.
    for (const UtcReading &r : reading.conversion->readings)
        if (r.utc.year < 1 || r.utc.year > 9999) {
            reading.field = QStringLiteral("Date locale");
            reading.problem =
                QStringLiteral("Date locale : le %1 à %2 tombe hors du calendrier en temps universel "
                               "(avant l'an 1 ou après l'an 9999).")
                    .arg(q(DateText(reading.local)), zone);
            return reading;
        }
    return reading;
}

QString BirthTimePanel::noteOf(const Reading &reading) const
{
    // Both local fields blank gives an empty note, which clears the line under the fields.
    if (!hasLocalTime()) return {};
    // Two lines at most under the fields; "O.K." says the whole of it.
    if (reading.conversion && reading.conversion->kind == LocalTimeConversion::Kind::Gap) {
        return QStringLiteral("Heure sautée : ") + q(GapJumpText(*reading.conversion)) + QStringLiteral(".");
    }
    if (!reading.problem.isEmpty()) return reading.problem;
    // An empty problem means read() ran to its end, so conversion is set here.
    const LocalTimeConversion &c = *reading.conversion;
    // A repeated hour has two UT readings, the earlier first. Both are shown and the choice is
    // left for later.
    if (c.kind == LocalTimeConversion::Kind::Repeated)
        return QStringLiteral(
                   "Heure répétée : d'abord à %1 (%2 TU), puis à %3 (%4 TU) ; la question sera posée.")
            .arg(q(ReadingKindText(c.readings.front())), q(HourText(c.readings.front().utc)),
                 q(ReadingKindText(c.readings.back())), q(HourText(c.readings.back().utc)));
    return q(ConversionNote(c.readings.front(), reading.local));
}

void BirthTimePanel::longitudeChanged()
{
    // Recomputes only after the user has typed a local time. Moving the longitude while a stored
    // person is shown leaves that person's UT fields unchanged.
    if (!m_showing && m_edited && hasLocalTime()) convert();
}

void BirthTimePanel::convert()
{
    const Reading reading = read();
    emit noteChanged(noteOf(reading));
    // The note is emitted first, even when the local fields are blank. The UT fields are then only
    // touched once some local text exists.
    if (!hasLocalTime()) return;
    // Only a unique conversion with no problem has a single UT time to write.
    if (reading.problem.isEmpty() && reading.conversion->kind == LocalTimeConversion::Kind::Unique) {
        const UtcReading &utc = reading.conversion->readings.front();
        emit universalTimeChanged(q(DateText(utc.utc)), q(HourText(utc.utc)));
    } else {
        // Empty strings blank the UT fields when the local time has a problem or a repeated hour
        // needs a choice.
        emit universalTimeChanged({}, {});
    }
}
