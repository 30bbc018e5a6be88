/*
 * Ties the title window to the main and chart windows. A click on the title window builds the main
 * window once and afterwards only brings it back. Choosing a house system builds the chart window
 * once, as a child of the main window, and restarts it on each later choice. Both windows share
 * the same study input and prompts. lockPersonFiles turns a QLockFile failure into the French
 * message shown to the user.
 */
#include "appshell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

QString personFilesLockPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Augurel.lck"));
}

std::optional<QString> lockPersonFiles(QLockFile &lock)
{
    // A lock left by a program that died is taken over at once (its
    // process is gone), whatever its age.
    lock.setStaleLockTime(0);
    // A zero timeout tries once without waiting; success yields no message.
    if (lock.tryLock(0)) return std::nullopt;
    const QString folder = QFileInfo(lock.fileName()).absolutePath();
    // Only a lock held elsewhere gets the "already open" message; any other failure is reported as
    // a folder that cannot be written.
    if (lock.error() == QLockFile::LockFailedError)
        return QStringLiteral("Augurelle est déjà ouvert sur les fiches des personnes du dossier « %1 ». "
                              "Revenez à la fenêtre déjà ouverte : deux Augurelle écrivant les mêmes fiches "
                              "les abîmeraient.")
            .arg(folder);
    return QStringLiteral("Augurelle ne peut pas écrire dans le dossier « %1 », où il garde les fiches des "
                          "personnes. Lancez-le depuis un dossier où vous pouvez écrire.")
        .arg(folder);
}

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
    // The chart window is deleted before its parent, the main window; when m_chart is already null
    // the delete does nothing.
    delete m_chart.data();
    m_main.reset();
}

void AppShell::openMainWindow()
{
    if (m_main) {
        m_main->show();
        m_main->raise();
        m_main->activateWindow();
        return;
    }
    // A child of the title window: it stays above it and out of the task bar.
    m_main = std::make_unique<Form1>(m_input, m_prompts, m_folder, m_ephemerisFolders, &m_splash);
    // A failed load drops the window and emits failed, so the next click builds it anew.
    if (!m_main->load()) {
        m_main.reset();
        emit failed();
        return;
    }
    connect(m_main.get(), &Form1::houseSystemChosen, this, &AppShell::startChart);
    connect(m_main.get(), &Form1::skyOfTheDayChosen, this, [this] {
        // The sky of the day is forwarded only when a chart window already exists.
        if (m_chart) m_chart->StartSkyOfTheDay();
    });
    m_main->show();
}

void AppShell::startChart(const QString &houseSystemName)
{
    if (!m_main) return;
    if (!m_chart) {
        Form1 *main = m_main.get();
        m_chart = new Form2(
            m_input, m_prompts,
            [main] {
                // Evaluated at each call, so the chart uses whatever ephemeris files the main
                // window holds at that moment.
                return augurelle::Ephemeris{main->files().sun.get(), main->files().planets.get()};
            },
            main);
        connect(m_chart, &Form2::skyOfTheDayStarted, main, &Form1::enterSkyOfTheDay);
    }
    m_chart->StartChart(houseSystemName);
    m_chart->raise();
    m_chart->activateWindow();
}
