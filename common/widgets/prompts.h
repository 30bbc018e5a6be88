// Input prompts, questions and message boxes go through this interface, so
// that window tests can answer them (testing/scriptedprompts.h).
#pragma once

#include <QString>

#include <optional>

class QWidget;

class Prompts {
  public:
    virtual ~Prompts() = default;
    // A prompt with a title, a text and a proposed answer; nothing when
    // cancelled.
    virtual std::optional<QString> askText(const QString &title, const QString &text,
                                           const QString &proposed) = 0;
    // A question with Yes and No buttons and no icon; true for Yes.
    virtual bool askYesNo(const QString &title, const QString &text) = 0;
    virtual void inform(const QString &title, const QString &text) = 0;
    // A file name to write, proposed with its folder; `filters` as the
    // file dialog takes them ("Image PNG (*.png);;..."). A name without an
    // ending gets the one of the chosen filter. Nothing when cancelled.
    virtual std::optional<QString> askSaveFile(const QString &title, const QString &proposed,
                                               const QString &filters) = 0;
};

// The same through Qt's dialogs, owned by the active window (else `parent`).
class QtPrompts final : public Prompts {
  public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    std::optional<QString> askText(const QString &title, const QString &text,
                                   const QString &proposed) override;
    bool askYesNo(const QString &title, const QString &text) override;
    void inform(const QString &title, const QString &text) override;
    std::optional<QString> askSaveFile(const QString &title, const QString &proposed,
                                       const QString &filters) override;

  private:
    QWidget *m_parent;
};
