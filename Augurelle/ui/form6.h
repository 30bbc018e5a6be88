// The symbolism window: a reference picture of the astrological sky, and on
// request the symbolism of the planets or the meaning of the houses in its
// place. Closing it unloads it; the next opening shows the picture again.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

class Form6 : public QWidget {
    Q_OBJECT
  public:
    explicit Form6(QWidget *parent = nullptr);

    // "Planètes" and "Maisons": each rebuilds Text1 from the start.
    void ShowPlanetsSymbolism();
    void ShowHousesMeaning();

    QLabel *image() const { return m_image; }
    QTextEdit *text() const { return m_text; }
    QPushButton *commandButton(int number) const;
    // Text1's text as built, with CR LF line breaks.
    const QString &builtText() const { return m_builtText; }

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void showText(const QString &text);
    void renderPicture();

    QLabel *m_image = nullptr;
    QTextEdit *m_text = nullptr;
    QPushButton *m_command[4] = {};
    QString m_builtText;
};
