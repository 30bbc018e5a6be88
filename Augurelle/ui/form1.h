// The main window: the list of stored persons, the person's fields, the
// choice of study. It owns the person files for the run and ends the
// program.
#pragma once

#include "platform/zonerules.h"
#include "records/personfiles.h"
#include "study/studyinput.h"

#include <QDateTime>
#include <QMainWindow>

#include <functional>
#include <optional>
#include <vector>

namespace augurelle {
struct Place;
}
class BirthTimePanel;
class PlaceCompleter;
class Prompts;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

class Form1 : public QMainWindow {
    Q_OBJECT
  public:
    Form1(augurelle::StudyInput &input, Prompts &prompts, QString folder, QStringList ephemerisFolders,
          QWidget *parent = nullptr);
    ~Form1() override;

    // Opens the person and ephemeris files and lists the persons; false
    // (after a message) when the person files cannot be opened. When the
    // count and the files disagree, says so and offers to rebuild the list
    // of labels; declined, lists what it can.
    bool load();
    // Today's date and time for the status bar (tests set it).
    void setClock(std::function<QDateTime()> clock);
    // Record number shown by each list line.
    const std::vector<int> &listRecords() const { return m_records; }
    // The stored person shown in the fields, which "Modifier" rewrites and
    // "Supprimer" blanks; 0 for none.
    int shownRecord() const { return m_shownRecord; }
    augurelle::OpenFiles &files() { return m_files; }
    // The local date, hour and zone beside the fields, and the atlas' proposals under "Lieu Naissance".
    BirthTimePanel *birthTime() const { return m_birthTime; }
    PlaceCompleter *placeCompleter() const { return m_placeCompleter; }
    // The sky of the day has started in the chart window: the house systems
    // go, "Nouveau" comes back, and the other studies wait.
    void enterSkyOfTheDay();

  signals:
    // The studies that the choice buttons start.
    void houseSystemChosen(const QString &houseSystemName);
    void skyOfTheDayChosen();
    void numerologyRequested();
    void biorhythmsRequested();
    void spreadChosen(int spreadNumber);
    // The person the studies read has just been deleted: no study may read
    // it again.
    void studiedPersonDeleted();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

  private:
    void buildControls();
    void buildStatusBar();
    void updateStatusBar();
    void onNouveau();
    void onOk();
    void onListClick(int row);
    void onModifier();
    void onSupprimer();
    void onChanger();
    void onAstrologie();
    void onCartomancie();
    void onQuitter();
    void showAbout();
    // The fields read into a copy of the study input; nothing (after a
    // message) when one cannot be used. A local time typed is first turned
    // into the Universal date and hour (asking which, for an hour the clocks
    // showed twice).
    std::optional<augurelle::StudyInput> readFields();
    bool convertLocalTime();
    void placeChosen(const augurelle::Place *place);
    // The person becomes the study input, prepared, and is shown in the fields.
    void prepareAndShow(const augurelle::StudyInput &person);
    // Shows the person in the fields, uncovered, as the stored `record` (0
    // for none) that "Modifier" and "Supprimer" act on; the study input is
    // left as it is.
    void showPerson(const augurelle::StudyInput &person, int record);
    void showFields(const augurelle::StudyInput &person);
    void reloadList();
    void showFrame2(bool shown);
    // True when the fields show a stored person; else says what to do first.
    bool hasShownRecord(const QString &action);
    void setStudyButtonsEnabled(bool enabled);
    // Hides the house systems and the spreads.
    void hideStudyChoices();
    void markCurrentPerson();
    void fileError(const QString &what);

    augurelle::StudyInput &m_input;
    Prompts &m_prompts;
    QString m_folder;
    QStringList m_ephemerisFolders;
    augurelle::OpenFiles m_files;
    std::vector<int> m_records;
    // The stored record the fields show (0 for a person being typed): what
    // "Modifier" rewrites and "Supprimer" deletes.
    int m_shownRecord = 0;
    bool m_showing = false; // fields being filled by the program, not typed
    QtZoneRules m_zoneRules;
    BirthTimePanel *m_birthTime = nullptr;
    PlaceCompleter *m_placeCompleter = nullptr;
    QLabel *m_note = nullptr;
    bool m_closed = false;
    std::function<QDateTime()> m_clock;

    QListWidget *m_list = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QGroupBox *m_frame3 = nullptr;
    QGroupBox *m_frame4 = nullptr;
    QPushButton *m_nouveau = nullptr;
    QPushButton *m_astrologie = nullptr;
    QPushButton *m_numerologie = nullptr;
    QPushButton *m_biorythmes = nullptr;
    QPushButton *m_cartomancie = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_modifier = nullptr;
    QLineEdit *m_fields[7] = {};
    QRadioButton *m_houseOptions[5] = {};
    QRadioButton *m_spreadOptions[4] = {};
    QLabel *m_datePanel = nullptr;
    QLabel *m_timePanel = nullptr;
    QLabel *m_capsPanel = nullptr;
    QLabel *m_numPanel = nullptr;
    QTimer *m_clockTimer = nullptr;
};
