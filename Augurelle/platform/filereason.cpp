/*
 * Turns the last error of a Qt file into a French reason. It first matches Qt's error text against
 * the system's messages for codes 1 to 255 and passes the matching code to text::frenchReason.
 * Failing that, it looks at what the file's name shows: a folder, or an existing file that may not
 * be written. Last, it falls back on the kind of failure Qt recorded.
 */
#include "platform/filereason.h"

#include "text/systemerror.h"

#include <QFileDevice>
#include <QFileInfo>

#include <system_error>

namespace {

QString reasonOf(std::errc error)
{
    return QString::fromStdString(text::frenchReason(std::make_error_code(error)));
}

} // namespace

QString frenchFileError(const QFileDevice &file)
{
    // Qt words the system's errors with qt_error_string, translated or not
    // as the message was: the same words give back the number.
    const QString said = file.errorString();
    // The first match wins: a text equal to qt_error_string(N) gives the reason for generic code
    // N, and code 0 is never tried.
    for (int code = 1; code < 256; ++code)
        if (qt_error_string(code) == said)
            return QString::fromStdString(text::frenchReason({code, std::generic_category()}));
    // Qt's own refusals.
    const QFileInfo target(file.fileName());
    if (target.isDir()) return reasonOf(std::errc::is_a_directory);
    if (target.exists() && !target.isWritable()) return reasonOf(std::errc::permission_denied);
    switch (file.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("la lecture a échoué");
    case QFileDevice::OpenError:
        return QStringLiteral("le fichier n'a pas pu être ouvert");
    case QFileDevice::RenameError:
        return QStringLiteral("le fichier n'a pas pu prendre son nom");
    case QFileDevice::AbortError:
        return QStringLiteral("l'écriture a été abandonnée");
    // Every other error kind, WriteError included, is reported as a failed write.
    default:
        return QStringLiteral("l'écriture a échoué");
    }
}
