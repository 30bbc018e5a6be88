// The read-only text boxes the windows lay over their drawings: black text
// on a background of their own, centred or not.
#pragma once

#include <QColor>
#include <QPalette>
#include <QTextEdit>

inline void paintTextBox(QTextEdit *box, QColor background, bool centred)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    if (centred) {
        QTextOption option = box->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        box->document()->setDefaultTextOption(option);
    }
}
