// What the window tests share: prompts answered by the test (the shared
// ScriptedPrompts), controls found by name, a person typed into the main window.
#pragma once

#include "testing/scriptedprompts.h"
#include "ui/form1.h"

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTest>

template <typename T> inline T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

// A click on line `line` of the main window's person list.
// A text as a box gives it back with toPlainText(): its lines broken by
// "\n", its no-break spaces (shown as such) given back as blanks.
inline QString asBoxGivesItBack(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QChar(0x00A0), QLatin1Char(' '));
}

inline void clickLine(Form1 &w, int line)
{
    auto *list = child<QListWidget>(&w, "List1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
}

inline void typePerson(Form1 &w, const QStringList &texts)
{
    for (int i = 0; i < 7; ++i) {
        auto *field = child<QLineEdit>(&w, QStringLiteral("Text%1").arg(i + 1).toLatin1().constData());
        field->clear();
        QTest::keyClicks(field, texts[i]);
    }
}
