// What the window tests share: prompts answered by the test, controls
// found by name, a person typed into the main window.
#pragma once

#include "form1.h"
#include "prompts.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <deque>

class ScriptedPrompts final : public Prompts {
  public:
    std::deque<QVariant> answers; // a null variant cancels the prompt
    QStringList asked;    // texts of the input prompts
    QStringList messages; // texts of the message boxes

    std::optional<QString> askText(const QString &, const QString &text, const QString &proposed) override
    {
        asked << text + QStringLiteral(" [") + proposed + QStringLiteral("]");
        if (answers.empty()) return std::nullopt;
        const QVariant answer = answers.front();
        answers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer.toString();
    }
    void inform(const QString &, const QString &text) override { messages << text; }

    std::deque<QVariant> saveAnswers; // file names; a null variant cancels
    QStringList saveTitles;
    std::optional<QString> askSaveFile(const QString &title, const QString &, const QString &) override
    {
        saveTitles << title;
        if (saveAnswers.empty()) return std::nullopt;
        const QVariant answer = saveAnswers.front();
        saveAnswers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer.toString();
    }
};

template <typename T> inline T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

inline void typePerson(Form1 &w, const QStringList &texts)
{
    for (int i = 0; i < 7; ++i) {
        auto *field = child<QLineEdit>(&w, QStringLiteral("Text%1").arg(i + 1).toLatin1().constData());
        field->clear();
        QTest::keyClicks(field, texts[i]);
    }
}

