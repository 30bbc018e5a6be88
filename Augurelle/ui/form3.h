// The numerology window: the study's heading printed on the window, the
// table of results in a box, "Détails" for the passages of each number,
// and a menu to print the window or close it.
#pragma once

#include "chart/canvas.h"
#include "chart/wheel.h"
#include "numerology/numerologystudy.h"
#include "study/studyinput.h"

#include <QImage>
#include <QMainWindow>

#include <functional>
#include <memory>

class ImageCanvas;
class Prompts;
class QAction;
class QPushButton;
class QTextEdit;

namespace augurelle {
class PersonFiles;
}

class Form3 : public QMainWindow {
    Q_OBJECT
  public:
    // `persons` gives the open person files (a stored person's record is
    // read and completed through them).
    using PersonFilesSource = std::function<augurelle::PersonFiles *()>;
    Form3(augurelle::StudyInput &input, Prompts &prompts, PersonFilesSource persons, QWidget *parent = nullptr);
    ~Form3() override;

    // Prints the heading, asks for the names the study lacks, computes the
    // numbers and shows the table of results.
    void RunStudy();
    // "Détails": the passages of each number in place of the table.
    void ShowDetails();
    // "&Imprimer": the window as it stands, on the default printer.
    void PrintWindow();

    QTextEdit *textBox() const { return m_text; }
    QPushButton *detailsButton() const { return m_details; }
    QAction *printAction() const { return m_print; }
    QAction *quitAction() const { return m_quit; }
    // The box's text as built, with CR LF line breaks.
    const QString &boxText() const { return m_boxText; }
    const augurelle::NumerologyResult &result() const { return m_result; }
    // What the heading area shows, and what was printed on it.
    const QImage &image() const { return m_image; }
    const std::vector<augurelle::DrawOp> &drawnOps() const { return m_record.ops(); }

  private:
    void setBoxText(const QString &text, double points);
    void placeTextBox();

    augurelle::StudyInput &m_input;
    QString m_studied; // first name and surname of the person studied, whoever the main window shows now
    Prompts &m_prompts;
    PersonFilesSource m_persons;
    augurelle::NumerologyResult m_result;

    QImage m_image;
    std::unique_ptr<ImageCanvas> m_imageCanvas;
    augurelle::RecordingCanvas m_record;
    std::unique_ptr<augurelle::TeeCanvas> m_canvas;
    std::unique_ptr<augurelle::ChartDrawing> m_drawing;

    QTextEdit *m_text = nullptr;
    QPushButton *m_details = nullptr;
    QAction *m_print = nullptr;
    QAction *m_quit = nullptr;
    QString m_boxText;
};
