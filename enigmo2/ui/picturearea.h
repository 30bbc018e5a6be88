// The picture area of the quiz window: it keeps what was drawn on it in an
// image (a picture, or a message printed in red) and repaints from it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

class PictureArea : public QWidget {
  public:
    // The area's size in the quiz window, in twips.
    static constexpr int kWidthTwips = 8280;
    static constexpr int kHeightTwips = 4740;

    explicit PictureArea(QWidget *parent = nullptr);

    void clear();
    // Clears, then prints the text in the area's font and colour near the left edge, 2000 twips from the top.
    void printMessage(const QString &text);
    // Clears, then draws the picture at the top left; false when it could not be loaded (the area stays
    // clear).
    bool showPicture(const QString &path);

    const QImage &canvas() const { return m_canvas; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void ensureCanvas();

    QImage m_canvas;
    QColor m_back{0, 255, 0};
    QColor m_fore{255, 0, 0};
    QFont m_font; // printing font; the buttons and frames inside keep their own
};
