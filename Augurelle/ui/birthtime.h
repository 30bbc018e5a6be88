// The birth as people know it, beside the main window's fields: the local
// date and hour on the clocks of the place, and their time zone. What they
// are in Universal Time goes into the fields "Date Naissance" and
// "Heure HH,mm", which stay Universal Time, and a note says what was done.
#pragma once

#include "study/localtime.h"
#include "study/studyinput.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

class BirthTimePanel final : public QWidget {
    Q_OBJECT
  public:
    BirthTimePanel(const augurelle::ZoneRules &zones, QWidget *parent = nullptr);

    QLineEdit *localDate() const { return m_localDate; }
    QLineEdit *localHour() const { return m_localHour; }
    QComboBox *zoneChoice() const { return m_zone; }
    // Where the birth place's longitude is read (degrees east; nothing when
    // none is typed): before standard time, a town kept its own mean time.
    void setLongitude(std::function<std::optional<double>()> longitudeEast)
    {
        m_longitude = std::move(longitudeEast);
    }
    // The longitude changed: a local time typed is converted again.
    void longitudeChanged();
    // The zone chosen or typed, blanks trimmed ("" for none).
    QString zoneName() const;
    void setZone(const QString &zone);
    // A local date or hour is typed: they, not the Universal fields, say
    // when the person was born.
    bool hasLocalTime() const;
    // The user changed the local date, hour or zone since the person was
    // shown: they, not the Universal fields, are what to store.
    bool localTimeEdited() const { return m_edited; }
    void clearLocalTime();
    // A stored person: its zone, and the local date and hour its Universal
    // ones were at that zone (nothing local when its zone is unknown).
    void showPerson(const augurelle::StudyInput &person);

    // What typing the local time comes to.
    struct Reading {
        // A field at fault and the French sentence naming it; empty when the
        // local time reads.
        QString field, problem;
        augurelle::CivilTime local;
        std::optional<augurelle::LocalTimeConversion> conversion;
    };
    Reading read() const;

    // The note under the fields: what the local time is in Universal Time
    // ("= 13,30 TU (UTC+2, heure d'été)"), or what it lacks; empty when
    // nothing local is typed.
    QString noteOf(const Reading &reading) const;
    QString currentNote() const { return noteOf(read()); }

  signals:
    // The user changed the local date, hour or zone.
    void edited();
    void noteChanged(const QString &note);
    // The local date and hour typed are now this Universal date and hour;
    // empty texts when they are not one instant (yet).
    void universalTimeChanged(const QString &date, const QString &hour);

  private:
    void convert();

    std::optional<double> longitude() const { return m_longitude ? m_longitude() : std::nullopt; }

    const augurelle::ZoneRules &m_zones;
    std::function<std::optional<double>()> m_longitude;
    QComboBox *m_zone = nullptr;
    QLineEdit *m_localDate = nullptr;
    QLineEdit *m_localHour = nullptr;
    bool m_showing = false;
    bool m_edited = false;
};
