/*
 * Runs the open, save and colour dialogs and the help viewer for CommonDialog. It reads the
 * properties the caller set and writes results back only when the user accepts. Open and save
 * share showFileDialog, which builds a non-native QFileDialog and turns the Filter text into name
 * filters through kinetrope::qtNameFilters. It picks a start folder from FileName, then InitDir,
 * then the folder last chosen, then the home folder. One last folder is kept per process and
 * updated after each accepted file dialog, so any later dialog of any window starts there.
 */
#include "platform/commondialog.h"

#include "platform/helpviewer.h"
#include "transport/dialogfilter.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>

namespace {

// Shared by every window: the next dialog starts where the user went last.
QString &lastFolder()
{
    // A function-local static: created on first use, one per process, and empty until a file
    // dialog is accepted.
    static QString folder;
    return folder;
}

QString existingFolder(const QString &path)
{
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    // A path that does not exist or names a file gives an empty string, which the callers read as
    // "try the next candidate".
    return info.isDir() ? info.absoluteFilePath() : QString();
}

QString startFolder(const QString &initDir, const QString &fileName)
{
    // A preset FileName with an absolute path wins when its folder exists: "/home/u/a.avi" starts
    // in /home/u. A bare or relative name falls through to InitDir and then the last folder.
    if (QDir::isAbsolutePath(fileName)) {
        const QString folder = existingFolder(QFileInfo(fileName).absolutePath());
        if (!folder.isEmpty()) return folder;
    }
    for (const QString &candidate : {initDir, lastFolder()}) {
        const QString folder = existingFolder(candidate);
        if (!folder.isEmpty()) return folder;
    }
    return QDir::homePath();
}

// To the right of the player's window, or to its left, when the screen has
// room there; otherwise the window manager places it.
void placeBeside(QWidget *viewer, QWidget *owner)
{
    if (!owner || !owner->isVisible() || !owner->screen()) return;
    const QRect frame = owner->window()->frameGeometry();
    const QRect screen = owner->screen()->availableGeometry();
    const QSize size = viewer->size();
    // The right side is tried first. The viewer fits when the owner's right edge plus the viewer's
    // width stays inside the screen's available area.
    if (frame.right() + size.width() < screen.right())
        viewer->move(frame.right() + 1, frame.top());
    else if (frame.left() - size.width() > screen.left())
        viewer->move(frame.left() - size.width(), frame.top());
}

} // namespace

QColor colorFromNumber(int number)
{
    // Going through unsigned makes the shifts of a negative number well defined. Only the three
    // low bytes are read, so 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    const auto value = static_cast<unsigned>(number);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int colorNumber(const QColor &color)
{
    // An invalid colour gives 0, the same number as black.
    if (!color.isValid()) return 0;
    // Converted first so that a colour held as HSV or CMYK yields its RGB components.
    const QColor rgb = color.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

CommonDialog::CommonDialog(QObject *parent) : QObject(parent) {}

QWidget *CommonDialog::parentWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

bool CommonDialog::ShowOpen()
{
    return showFileDialog(false);
}

bool CommonDialog::ShowSave()
{
    return showFileDialog(true);
}

bool CommonDialog::showFileDialog(bool save)
{
    QFileDialog dialog(parentWidget());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!m_dialogTitle.isEmpty())
        dialog.setWindowTitle(m_dialogTitle);
    else
        dialog.setWindowTitle(save ? QStringLiteral("Enregistrer sous") : QStringLiteral("Ouvrir"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save                           ? QFileDialog::AnyFile
                       : (m_flags & AllowMultiSelect) ? QFileDialog::ExistingFiles
                                                      : QFileDialog::ExistingFile);
    // Without OverwritePrompt, choosing an existing file replaces it without a question.
    if (save && !(m_flags & OverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Files copied from Windows say "FILM.AVI" where the filter says "*.avi":
    // the dialog compares names without regard to case while this stays off.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);

    QStringList nameFilters;
    for (const std::string &nameFilter : kinetrope::qtNameFilters(m_filter.toStdString()))
        nameFilters << QString::fromStdString(nameFilter);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        // FilterIndex is 1-based; 0, a negative value or one past the last pair selects the first
        // filter.
        const bool inRange = m_filterIndex >= 1 && m_filterIndex <= nameFilters.size();
        // The dialog's own list: it has tidied the blanks of each entry.
        dialog.selectNameFilter(dialog.nameFilters().value(inRange ? m_filterIndex - 1 : 0));
    }

    dialog.setDirectory(startFolder(m_initDir, m_fileName));
    if (!m_fileName.isEmpty()) dialog.selectFile(QFileInfo(m_fileName).fileName());

    // Cancelled or closed: no member changes, including the shared last folder.
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;

    m_fileName = chosen.first();
    m_fileNames = chosen;
    // Only an accepted dialog moves the shared start folder, and it moves to the folder of the
    // first file chosen.
    lastFolder() = QFileInfo(m_fileName).absolutePath();
    if (!nameFilters.isEmpty()) {
        const int selected = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
        // Converted back to 1-based. A filter not found in the list leaves FilterIndex as it was.
        if (selected >= 0) m_filterIndex = selected + 1;
    }
    return true;
}

bool CommonDialog::ShowColor()
{
    QColorDialog dialog(colorFromNumber(m_color), parentWidget());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(m_dialogTitle.isEmpty() ? QStringLiteral("Couleur") : m_dialogTitle);
    if (dialog.exec() != QDialog::Accepted) return false;
    m_color = colorNumber(dialog.selectedColor());
    return true;
}

void CommonDialog::ShowHelp()
{
    HelpViewer *viewer = HelpViewer::find(m_helpFile);
    // HelpQuit only closes a viewer already open for HelpFile. With none open it does nothing and
    // shows no message.
    if (m_helpCommand == HelpQuit) {
        if (viewer) viewer->close();
        return;
    }
    if (viewer) {
        // Any other command, HelpContents included, brings the existing viewer back to its top.
        viewer->showContents();
    } else {
        viewer = new HelpViewer(parentWidget());
        if (!viewer->openFile(m_helpFile)) {
            // The viewer that could not open its file is destroyed before the message, so no empty
            // window stays behind.
            delete viewer;
            const QString text =
                m_helpFile.isEmpty()
                    ? QStringLiteral("Aucun fichier d'aide n'est indiqué.")
                    : QStringLiteral(
                          "Impossible d'ouvrir le fichier d'aide «\u00A0%1\u00A0». Vérifiez qu'il existe "
                          "et que vous avez le droit de le lire.")
                          .arg(QDir::toNativeSeparators(m_helpFile));
            QMessageBox::warning(parentWidget(), QStringLiteral("Aide de Kinetrope"), text);
            return;
        }
        // Only a new viewer is placed; a reused one stays where the user left it.
        placeBeside(viewer, parentWidget());
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
