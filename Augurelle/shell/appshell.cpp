#include "appshell.h"

#include <QApplication>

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
    if (!m_main->load()) {
        m_main.reset();
        emit failed();
        return;
    }
    m_main->show();
}
