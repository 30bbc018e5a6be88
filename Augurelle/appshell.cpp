/*
 * Builds the main window on the first click on the title window, then turns its signals into the
 * chart, numerology, tarot and symbolism windows, each built on first need as a child of the main
 * window. Those windows sit in QPointer members, so one that has been destroyed reads as null and
 * the next request builds it afresh. Before a study the chart window comes forward, and
 * MainWindowPlace picks where the main window moves so that their frames stop overlapping.
 */
#include "appshell.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>

std::optional<QPoint> MainWindowPlace(const QRect &available, const QRect &chart, const QSize &main)
{
    // Both bounds are raised to the area's edge so that std::clamp always gets lo <= hi, even for
    // a window larger than the area.
    const int lowestTop = std::max(available.top(), available.bottom() + 1 - main.height());
    const int leftmost = std::max(available.left(), available.right() + 1 - main.width());
    // Example: area 0,0 1920x1080, chart 0,0 800x600, main 600x400: 799 + 600 = 1399 <= 1919, so
    // the main window goes to (800, clamp(0, 0, 680)) = (800, 0).
    if (main.height() <= available.height() && chart.right() + main.width() <= available.right())
        return QPoint(chart.right() + 1, std::clamp(chart.top(), available.top(), lowestTop));
    if (main.width() <= available.width() && chart.bottom() + main.height() <= available.bottom())
        return QPoint(std::clamp(chart.left(), available.left(), leftmost), chart.bottom() + 1);
    // A default QRect, as when no screen is known, has zero size, so a non-empty window fails both
    // tests.
    return std::nullopt;
}

namespace {

QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry(), inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

} // namespace

AppShell::AppShell(Prompts &prompts, QString folder, QStringList ephemerisFolders)
    : m_prompts(prompts), m_folder(std::move(folder)), m_ephemerisFolders(std::move(ephemerisFolders))
{
    connect(&m_splash, &Form5::clicked, this, &AppShell::openMainWindow);
    // Closing the title window ends the program like "Quitter".
    connect(&m_splash, &Form5::closing, this, [this] {
        if (m_main)
            m_main->close();
        else
            QApplication::quit();
    });
}

AppShell::~AppShell()
{
    delete m_chart.data();
    delete m_numerology.data();
    delete m_tarot.data();
    // The main window is a child of m_splash; deleting it here, before m_splash is destroyed,
    // keeps the splash from deleting it behind the unique_ptr.
    m_main.reset();
}

void AppShell::openMainWindow()
{
    // Returning here keeps the connections below from being made twice: they are set only on a
    // newly built main window.
    if (m_main) {
        m_main->show();
        m_main->raise();
        m_main->activateWindow();
        return;
    }
    // A child of the title window: it stays above it and out of the task bar.
    m_main = std::make_unique<Form1>(m_input, m_prompts, m_folder, m_ephemerisFolders, &m_splash);
    if (!m_main->load()) {
        m_main.reset();
        emit failed();
        return;
    }
    connect(m_main.get(), &Form1::houseSystemChosen, this, &AppShell::startChart);
    connect(m_main.get(), &Form1::numerologyRequested, this, &AppShell::startNumerology);
    connect(m_main.get(), &Form1::biorhythmsRequested, this, &AppShell::startBiorhythms);
    connect(m_main.get(), &Form1::spreadChosen, this, &AppShell::startTarot);
    connect(m_main.get(), &Form1::skyOfTheDayChosen, this, [this] {
        if (m_chart) m_chart->StartSkyOfTheDay();
    });
    connect(m_main.get(), &Form1::studiedPersonDeleted, this, [this] {
        if (m_chart) m_chart->WithdrawSkyOfTheDay();
    });
    m_main->show();
}

Form2 &AppShell::chartWindowLoaded()
{
    if (!m_chart) {
        Form1 *main = m_main.get();
        // The chart window gets a function rather than the files, so each call reads the files the
        // main window holds at that moment; callers check m_main first.
        m_chart = new Form2(
            m_input, m_prompts,
            [main] {
                return augurelle::Ephemeris{main->files().sun.get(), main->files().planets.get()};
            },
            main);
        connect(m_chart, &Form2::skyOfTheDayStarted, main, &Form1::enterSkyOfTheDay);
        connect(m_chart, &Form2::symbolismRequested, this, &AppShell::openSymbolism);
    }
    return *m_chart;
}

void AppShell::startChart(const QString &houseSystemName)
{
    if (!m_main) return;
    chartWindowLoaded().StartChart(houseSystemName);
    bringChartWindowForward();
}

void AppShell::bringChartWindowForward()
{
    // Both m_chart and m_main must be set; both callers check m_main and load the chart window
    // before this.
    Form2 &chart = *m_chart;
    if (!chart.isVisible()) chart.show();
    // A window just shown may not have its frame yet: it will have the
    // main window's, from its place on.
    QMargins margins = frameMargins(chart);
    if (margins.isNull()) margins = frameMargins(*m_main);
    // QWidget::pos is the frame's top-left corner, so the client size grown by the margins gives
    // the whole frame.
    const QRect chartFrame(chart.pos(), chart.size().grownBy(margins));
    const QRect mainFrame = m_main->frameGeometry();
    if (mainFrame.intersects(chartFrame)) {
        // The test hook wins; otherwise the chart's screen is used; with neither, the area stays
        // empty and no place is found.
        QRect available = m_availableScreen ? m_availableScreen() : QRect();
        if (!m_availableScreen && chart.screen()) available = chart.screen()->availableGeometry();
        if (const auto place = MainWindowPlace(available, chartFrame, mainFrame.size())) m_main->move(*place);
    }
    // Raised in every case, so that when no place was found the chart window still comes over the
    // main window.
    chart.raise();
    chart.activateWindow();
}

void AppShell::openSymbolism()
{
    if (!m_symbolism) m_symbolism = new Form6(m_main.get());
    m_symbolism->show();
    m_symbolism->raise();
    m_symbolism->activateWindow();
}

void AppShell::startNumerology()
{
    if (!m_main) return;
    if (!m_numerology) {
        Form1 *main = m_main.get();
        m_numerology = new Form3(m_input, m_prompts, [main] { return main->files().persons.get(); }, main);
    }
    m_numerology->show();
    m_numerology->raise();
    m_numerology->activateWindow();
    // Runs on every request, even when the window was already open.
    m_numerology->RunStudy();
}

void AppShell::startBiorhythms()
{
    if (!m_main) return;
    Form2 &window = chartWindowLoaded();
    bringChartWindowForward();
    window.StartBiorhythms();
}

void AppShell::startTarot(int spreadNumber)
{
    // Numbers outside 1..4 are dropped before the cast to augurelle::Spread; 5, for example, opens
    // nothing.
    if (!m_main || spreadNumber < 1 || spreadNumber > 4) return;
    if (!m_tarot) {
        m_tarot = new Form4(m_input, static_cast<augurelle::Spread>(spreadNumber), m_main.get());
        m_tarot->show();
    }
    m_tarot->raise();
    m_tarot->activateWindow();
}
