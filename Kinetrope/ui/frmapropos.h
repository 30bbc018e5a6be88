// The about window of the player: its name, version and purpose, a few
// lines on what it plays and how, "&OK" and "&Aide". Modeless; it deletes
// itself when closed.
#pragma once

#include <QWidget>

#include <functional>

class FrmApropos : public QWidget {
    Q_OBJECT
  public:
    // `showHelp` opens the help file at its contents.
    explicit FrmApropos(std::function<void()> showHelp, QWidget *parent = nullptr);

  private:
    std::function<void()> m_showHelp;
};
