/*
 * Shows a text question or a notice as a modal Qt dialog, owned by the window now active or else
 * by m_parent.
 */
#include "prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// A prompt belongs to the window the user is working in.
QWidget *owner(QWidget *fallback)
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : fallback;
}

} // namespace

std::optional<QString> QtPrompts::askText(const QString &title, const QString &text, const QString &proposed)
{
    QInputDialog dialog(owner(m_parent));
    dialog.setWindowTitle(title);
    dialog.setLabelText(text);
    dialog.setTextValue(proposed);
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancelling or closing the dialog gives nothing, which callers can tell apart from an
    // accepted empty text.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void QtPrompts::inform(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner(m_parent));
    box.exec();
}
