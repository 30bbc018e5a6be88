#include "platform/personfileslock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

QString personFilesLockPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Augurel.lck"));
}

std::optional<QString> lockPersonFiles(QLockFile &lock)
{
    // A lock left by a program that died is taken over at once (its
    // process is gone), whatever its age.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) return std::nullopt;
    // A program killed between making the lock file and writing its number
    // in it leaves a lock that names nobody (empty, or cut short): Qt would
    // keep it for ever. One being written names its owner within moments.
    qint64 pid = 0;
    QString host, application;
    if (lock.error() == QLockFile::LockFailedError && !lock.getLockInfo(&pid, &host, &application)) {
        QThread::msleep(300);
        if (!lock.getLockInfo(&pid, &host, &application) && lock.removeStaleLockFile() && lock.tryLock(0))
            return std::nullopt;
    }
    const QString folder = QFileInfo(lock.fileName()).absolutePath();
    if (lock.error() == QLockFile::LockFailedError)
        return QStringLiteral("Augurelle est déjà ouvert sur les fiches des personnes du dossier « %1 ». "
                              "Revenez à la fenêtre déjà ouverte : deux Augurelle écrivant les mêmes fiches "
                              "les abîmeraient.")
            .arg(folder);
    return QStringLiteral("Augurelle ne peut pas écrire dans le dossier « %1 », où il garde les fiches des "
                          "personnes. Lancez-le depuis un dossier où vous pouvez écrire.")
        .arg(folder);
}
