// The quiz window. Its controls carry the names they were designed under;
// every event hands the user's input to the presenter, asks it to act, then
// copies the presenter's view back onto the controls.
#pragma once

#include "ui/quizpresenter.h"

#include <QStringList>

#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

class PictureArea;
class Prompts;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

class Form1 : public QWidget {
  public:
    // workFolder: where the questionnaires are listed from, and where the
    // scores are kept (scores.tsv); helpFolders: where the help file is
    // looked for, in order.
    Form1(enigmo::QuizPresenter &presenter, Prompts &prompts, QString workFolder, QStringList helpFolders,
          QWidget *parent = nullptr);

    // Runs the load step: resets the quiz and shows its invitation.
    void start();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void build();
    void connectEvents();
    template <typename Action> void act(Action action)
    {
        action();
        refresh();
    }
    void refresh();
    void applyPicture(const enigmo::PictureContent &content);
    void applyChoices(const enigmo::QuizView &view);
    void keepScore(const enigmo::FinishedGame &game);
    QWidget *focusTarget(enigmo::Focus focus) const;
    void openFileFrame();
    void confirmFile();
    void chooseFile(int row); // a double click or Enter in the file list

    enigmo::QuizPresenter &m_presenter;
    Prompts &m_prompts;
    QString m_workFolder;
    QStringList m_helpFolders;
    QTimer *m_minchrono = nullptr;
    unsigned m_countdownStarts = 0;
    std::optional<enigmo::PictureContent> m_shownPicture;

    QPushButton *Comfichier = nullptr;
    QPushButton *Comaide = nullptr;
    PictureArea *Picture1 = nullptr;
    QPushButton *Comoptions = nullptr;
    QGroupBox *cadoptions = nullptr;
    QLineEdit *Texbar = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QPushButton *Comvaloptions = nullptr;
    QGroupBox *cadfichier = nullptr;
    QListWidget *Fichier1 = nullptr;
    QPushButton *Comvalfich = nullptr;
    QGroupBox *cadaide = nullptr;
    QLabel *Labelapropos = nullptr;
    QPlainTextEdit *Texaide = nullptr;
    QPushButton *Comvuaide = nullptr;
    QLabel *etquestion = nullptr;
    QLabel *etscore = nullptr;
    QLineEdit *Texreponse = nullptr;
    QLabel *etsec = nullptr;
    QLabel *etcetait = nullptr;
    QLabel *eterreur = nullptr;
    QPushButton *Comsuite = nullptr;
    QPushButton *Comfin = nullptr;
    QPushButton *Comvalrep = nullptr;
    // The choices of a multiple-choice question, in place of the answer box; keys 1 to 6 choose too.
    std::array<QPushButton *, 6> Choix{};
    QWidget *Pictureetat = nullptr;
    QLabel *Labeletat = nullptr;
};
