// The composition root of the program: the one study input, the prompts,
// the title window and the main window it opens (once).
#pragma once

#include "study/studyinput.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/form5.h"
#include "ui/form6.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class Prompts;

// Where the main window's frame (of size `main`) goes so as to leave the
// chart window's frame `chart` in sight, within the screen's `available`
// area: to its right, else under it; nothing when the screen has room for
// neither (the chart window is then raised over it at each study).
std::optional<QPoint> MainWindowPlace(const QRect &available, const QRect &chart, const QSize &main);

class AppShell : public QObject {
    Q_OBJECT
  public:
    AppShell(Prompts &prompts, QString folder, QStringList ephemerisFolders);
    ~AppShell() override;

    Form5 &splash() { return m_splash; }
    // Nothing until the title window has been clicked.
    Form1 *mainWindow() const { return m_main.get(); }
    // The chart window while it is loaded.
    Form2 *chartWindow() const { return m_chart.data(); }
    // The numerology window while it is open.
    Form3 *numerologyWindow() const { return m_numerology.data(); }
    // The tarot window while it is open.
    Form4 *tarotWindow() const { return m_tarot.data(); }
    // The symbolism window while it is open.
    Form6 *symbolismWindow() const { return m_symbolism.data(); }
    augurelle::StudyInput &input() { return m_input; }
    // The part of the screen windows may use (tests set it); by default the
    // available geometry of the chart window's screen.
    void setAvailableScreen(std::function<QRect()> available) { m_availableScreen = std::move(available); }

    // The click on the title window: opens the main window, or brings the
    // one already open to the front.
    void openMainWindow();
    // A house system chosen: the chart window (loaded again at its start
    // place when it was closed) draws the chart of the current study.
    void startChart(const QString &houseSystemName);
    // "Symbolique": the symbolism window, loaded again when it was closed.
    void openSymbolism();
    // "Numérologie": the numerology window (made afresh when it was closed)
    // runs the study of the current person.
    void startNumerology();
    // "Biorythmes": the chart window, lent to the biorhythms.
    void startBiorhythms();
    // A spread chosen: the tarot window opens on it; a tarot window already
    // open keeps its own spread and is brought to the front.
    void startTarot(int spreadNumber);

  signals:
    // The person files could not be opened: the program cannot go on.
    void failed();

  private:
    // The chart window, loaded at its start place when it is not.
    Form2 &chartWindowLoaded();
    // A study in the chart window: the main window steps aside from it
    // when the screen has room, else the chart window comes over it.
    void bringChartWindowForward();

    Prompts &m_prompts;
    QString m_folder;
    QStringList m_ephemerisFolders;
    augurelle::StudyInput m_input;
    Form5 m_splash;
    std::unique_ptr<Form1> m_main;
    QPointer<Form2> m_chart;
    QPointer<Form6> m_symbolism;
    QPointer<Form3> m_numerology;
    QPointer<Form4> m_tarot;
    std::function<QRect()> m_availableScreen;
};
