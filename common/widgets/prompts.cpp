/*
 * Qt implementation of Prompts. Each method builds its dialog on the stack, owned by the active
 * window or else the stored parent, runs it modally with exec() and turns the result into the
 * interface's return value. askSaveFile uses Qt's own file dialog, and when the chosen name has no
 * ending it appends the ending of the selected filter.
 */
#include "widgets/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// A prompt belongs to the window the user is working in.
QWidget *owner(QWidget *fallback)
{
    // This is null when no window of the application is active; the fallback may be null too, and
    // the dialog then has no owner.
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
    // Cancel, Escape or closing the dialog gives nothing; an accepted empty text is still
    // returned, as an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

bool QtPrompts::askYesNo(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, owner(m_parent));
    // Yes is the default button, so Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtPrompts::inform(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner(m_parent));
    box.exec();
}

std::optional<QString> QtPrompts::askSaveFile(const QString &title, const QString &proposed,
                                              const QString &filters)
{
    // The proposed path is split: "/x/theme.png" opens the folder "/x" with "theme.png"
    // preselected.
    QFileDialog dialog(owner(m_parent), title, QFileInfo(proposed).absolutePath(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog is a widget whose filter and file can be set and accepted from code, as the
    // widget tests do.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(QFileInfo(proposed).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString path = dialog.selectedFiles().constFirst();
    // Only a name with no suffix gets one: "roue" under "Image SVG (*.svg)" becomes "roue.svg",
    // while a filter such as "(*)" has no match and adds nothing.
    if (QFileInfo(path).suffix().isEmpty()) {
        // "Image PNG (*.png)" gives ".png".
        const auto match =
            QRegularExpression(QStringLiteral("\\*(\\.[A-Za-z0-9]+)")).match(dialog.selectedNameFilter());
        if (match.hasMatch()) path += match.captured(1);
    }
    return path;
}
