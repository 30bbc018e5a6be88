// Message boxes go through this interface so that window tests can answer them.
#pragma once

#include <QString>

class QWidget;

class Prompts {
  public:
    virtual ~Prompts() = default;
    // A question with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const QString &title, const QString &text) = 0;
    virtual void inform(const QString &title, const QString &text) = 0;
};

class QtPrompts final : public Prompts {
  public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    bool askYesNo(const QString &title, const QString &text) override;
    void inform(const QString &title, const QString &text) override;

  private:
    QWidget *m_parent;
};
