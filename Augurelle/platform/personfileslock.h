// One Augurelle at a time on the person files of a folder: two programs
// writing the same fixed records would damage them. A lock file,
// "Augurel.lck", stands beside them while a window or "--ajouter" works.
#pragma once

#include <QString>

#include <optional>

class QLockFile;

QString personFilesLockPath(const QString &folder);

// Takes the lock; the French reason when it cannot be taken.
std::optional<QString> lockPersonFiles(QLockFile &lock);
