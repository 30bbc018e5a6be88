// The about box: title, version, description, credits, and a button that
// starts the system-information tool of the desktop.
#pragma once

#include <QDialog>

#include <functional>

class Prompts;
class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    // Starts a program with its arguments; false when it could not start.
    using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;

    frmAbout(Prompts &prompts, QWidget *parent = nullptr);
    // Where the system-information tool is looked for (tests set it).
    void setSearchPath(const QString &path) { m_searchPath = path; }
    void setStarter(Starter starter) { m_starter = std::move(starter); }

    void StartSysInfo();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    Prompts &m_prompts;
    QString m_searchPath;
    Starter m_starter;
};
