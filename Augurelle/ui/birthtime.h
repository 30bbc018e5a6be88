// The birth as people know it, beside the main window's fields: the local
// date and hour on the clocks of the place, and their time zone. What they
// are in Universal Time goes into the fields "Date Naissance" and
// "Heure HH,mm", which stay Universal Time, and a note says what was done.
#pragma once

#include "study/localtime.h"
#include "study/studyinput.h"

#include <QString>
#include <QWidget>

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

    const augurelle::ZoneRules &m_zones;
    QComboBox *m_zone = nullptr;
    QLineEdit *m_localDate = nullptr;
    QLineEdit *m_localHour = nullptr;
    bool m_showing = false;
    bool m_edited = false;
};
