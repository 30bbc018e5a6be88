// The tarot window: the person's heading, the panel of the spread chosen
// in the main window with its card positions and draw buttons, and a box
// over the spread for the text of a clicked card.
#pragma once

#include "chart/canvas.h"
#include "study/studyinput.h"
#include "tarot/tarot.h"

#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <utility>

class QTextEdit;

// A card position: a box with a single border that shows its card's
// picture stretched to its size, or nothing.
class CardBox : public QFrame {
    Q_OBJECT
  public:
    explicit CardBox(QWidget *parent = nullptr);
    void setCard(int card);
    int card() const { return m_card; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    int m_card = 0;
};

// The Bohemian grid: rows × columns of equal cells, each able to show a
// card; a click names its cell.
class CardGrid : public QWidget {
    Q_OBJECT
  public:
    CardGrid(int rows, int columns, QWidget *parent = nullptr);
    // Cell sizes in pixels (every column alike, every row alike).
    void setCellSize(int width, int height);
    void setCard(int row, int column, int card);
    int card(int row, int column) const;
    void clearCells();
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // The cell's rectangle, in the grid's pixels.
    QRect cellRect(int row, int column) const;
    // The row and column of the cell under `at` (the grid's pixels).
    std::optional<std::pair<int, int>> cellAt(QPoint at) const;

  signals:
    void cellClicked(int row, int column);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    int m_rows;
    int m_columns;
    int m_cellWidth = 1;
    int m_cellHeight = 1;
    std::vector<int> m_cards;
};

// A button whose caption wraps at its width, as long captions do.
class WrappingButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

class Form4 : public QWidget {
    Q_OBJECT
  public:
    // Opens on `spread` for the person of `input`; the draws take their
    // numbers from `random` (a clock-seeded one when none is given).
    Form4(const augurelle::StudyInput &input, augurelle::Spread spread, QWidget *parent = nullptr,
          std::unique_ptr<augurelle::TarotRandom> random = nullptr);
    ~Form4() override;

    augurelle::Spread spread() const { return m_spread; }
    // The panel of a spread (only the chosen one is shown).
    QWidget *panel(augurelle::Spread spread) const;
    // Position 0–9 of a ten-position spread.
    CardBox *cardBox(augurelle::Spread spread, int index) const;
    CardGrid *grid() const { return m_grid; }
    // "La Croix": the majors, minors and restart buttons.
    QPushButton *majorsButton() const { return m_majors; }
    QPushButton *minorsButton() const { return m_minors; }
    QPushButton *restartButton() const { return m_restart; }
    // "Mélange et Tirage" of the other spreads.
    QPushButton *drawButton(augurelle::Spread spread) const;
    QTextEdit *textBox() const { return m_text; }
    // The box's text as built, with CR LF line breaks.
    const QString &boxText() const { return m_boxText; }
    const augurelle::TarotDraw &draw() const { return m_draw; }
    // What was printed on the window.
    const QImage &image() const { return m_image; }
    const std::vector<augurelle::DrawOp> &drawnOps() const { return m_record.ops(); }

    // The draw buttons' work.
    void DrawCross(bool minors);
    void Restart();
    void DrawTen();
    void DrawBohemians();
    // A click on position `index` of the ten-position spread shown.
    void ClickPosition(int index);
    // A click on a cell of the Bohemian grid.
    void ClickCell(int row, int column);
    // Shows the box with the text of `card` at `position`; a position
    // without a card shows the box with its text unchanged.
    void ShowCardText(int card, int position);
    // A click on the box: emptied and hidden.
    void ClearText();
    // A click at `at` (the window's pixels) on the box, which lies over
    // some cards: a laid card there is read as if clicked; elsewhere the
    // box is cleared.
    void ClickTextBox(QPoint at);

  protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildPanels();
    void showTen();
    bool readCardAt(QPoint at);

    augurelle::Spread m_spread;
    std::unique_ptr<augurelle::TarotRandom> m_random;
    augurelle::TarotDraw m_draw;

    // The heading, printed once when the window opens.
    QImage m_image;
    augurelle::RecordingCanvas m_record;

    std::array<QWidget *, 4> m_panels{};
    std::array<std::array<CardBox *, 10>, 4> m_boxes{};
    std::array<QPushButton *, 4> m_drawButtons{};
    CardGrid *m_grid = nullptr;
    QPushButton *m_majors = nullptr;
    QPushButton *m_minors = nullptr;
    QPushButton *m_restart = nullptr;
    QTextEdit *m_text = nullptr;
    QString m_boxText;
};
