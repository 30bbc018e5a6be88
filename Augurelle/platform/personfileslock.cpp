#include "platform/personfileslock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>

#include <signal.h>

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
    // A program killed while it made the lock file leaves one that names
    // nobody (empty, or cut short), or names it with a machine number cut
    // short, which Qt takes for another computer's: Qt would keep either for
    // ever. A lock being written names its owner within moments; one naming
    // a process of this computer that is gone is taken over.
    if (lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        bool ownerGone = false;
        if (!lock.getLockInfo(&pid, &host, &application)) {
            QThread::msleep(300);
            ownerGone = !lock.getLockInfo(&pid, &host, &application);
        } else {
            ownerGone = host == QSysInfo::machineHostName() && pid > 0 &&
                        ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        if (ownerGone && lock.removeStaleLockFile() && lock.tryLock(0)) return std::nullopt;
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
