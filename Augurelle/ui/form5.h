// The start window: the program's title picture; a click opens the main
// window.
#pragma once

#include <QWidget>

class QSvgRenderer;

class Form5 : public QWidget {
    Q_OBJECT
  public:
    explicit Form5(QWidget *parent = nullptr);
    bool hasPicture() const;

  signals:
    void clicked();
    // The user closed this window: the program ends.
    void closing();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    QSvgRenderer *m_picture;
};
