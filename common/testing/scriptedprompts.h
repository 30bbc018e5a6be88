// Prompts answered by a test: each kind of prompt takes its answers from its
// own queue, and what was asked is kept for the test to read.
#pragma once

#include "widgets/prompts.h"

#include <QStringList>
#include <QVariant>

#include <deque>

class ScriptedPrompts final : public Prompts {
  public:
    // Input prompts: the answers in turn; a null variant, or none left, cancels.
    std::deque<QVariant> answers;
    QStringList asked; // "text [proposed]" of each input prompt

    // Yes/no questions: the answers in turn; none left answers No.
    std::deque<bool> yesNoAnswers;
    QStringList questions; // "title|text" of each question

    QStringList messages; // texts of the message boxes

    // Save dialogs: file names in turn; a null variant, or none left, cancels.
    std::deque<QVariant> saveAnswers;
    QStringList saveTitles;

    std::optional<QString> askText(const QString &, const QString &text, const QString &proposed) override
    {
        asked << text + QStringLiteral(" [") + proposed + QStringLiteral("]");
        return take(answers);
    }
    bool askYesNo(const QString &title, const QString &text) override
    {
        questions << title + QLatin1Char('|') + text;
        if (yesNoAnswers.empty()) return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    void inform(const QString &, const QString &text) override { messages << text; }
    std::optional<QString> askSaveFile(const QString &title, const QString &, const QString &) override
    {
        saveTitles << title;
        return take(saveAnswers);
    }

  private:
    static std::optional<QString> take(std::deque<QVariant> &queue)
    {
        if (queue.empty()) return std::nullopt;
        const QVariant answer = queue.front();
        queue.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer.toString();
    }
};
