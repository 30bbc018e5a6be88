#include "settingssave.h"

#include "options/apppaths.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

namespace {

// Two values that are the same once written to the file and read again
// (a number or a flag comes back as its text).
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType() == b.metaType()) return a == b;
    const auto isList = [](const QVariant &v) {
        return v.metaType().id() == QMetaType::QStringList || v.metaType().id() == QMetaType::QVariantList;
    };
    if (isList(a) || isList(b)) return a.toStringList() == b.toStringList();
    return a.toString() == b.toString();
}

// True when the file holds every setting as the store has it. Its bytes
// are read through a copy: settings of one file name share one cache in a
// program, which would answer in place of the file.
bool fileHolds(const QSettings &settings)
{
    const kinetrope::FileBytes bytes = kinetrope::readFileBytes(settings.fileName().toStdString(), 16 << 20);
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/kinetrope-reglages-XXXXXX.conf"));
    if (!bytes.ok || bytes.cut || !copy.open() ||
        copy.write(bytes.bytes.data(), static_cast<qint64>(bytes.bytes.size())) !=
            static_cast<qint64>(bytes.bytes.size()) ||
        !copy.flush())
        return false;
    QSettings file(copy.fileName(), settings.format());
    if (file.status() != QSettings::NoError) return false;
    QStringList expected = settings.allKeys();
    QStringList found = file.allKeys();
    expected.sort();
    found.sort();
    if (expected != found) return false;
    for (const QString &key : expected)
        if (!sameValue(settings.value(key), file.value(key))) return false;
    return true;
}

} // namespace

std::optional<QString> saveSettings(QSettings &settings)
{
    // Qt does not always see a write that fails (a full disk): it may put an
    // empty file in place of the old one and say nothing. The old bytes are
    // kept, and the file read back after the save.
    const std::string path = settings.fileName().toStdString();
    const kinetrope::FileBytes before = kinetrope::readFileBytes(path, 16 << 20);
    settings.sync();
    const QSettings::Status status = settings.status();
    if (status == QSettings::FormatError)
        return QStringLiteral(
                   "Les réglages de Kinetrope n'ont pas pu être enregistrés : le fichier « %1 » est "
                   "illisible.")
            .arg(settings.fileName());
    if (status == QSettings::NoError && fileHolds(settings)) return std::nullopt;
    QString message = QStringLiteral("Les réglages de Kinetrope n'ont pas pu être enregistrés dans « %1 » : "
                                     "l'écriture a échoué (disque plein ou dossier protégé ?).")
                          .arg(settings.fileName());
    // Qt replaces the file whole or not at all; only a file it replaced
    // with wrong bytes needs its old content back.
    if (status == QSettings::NoError && before.ok && !before.cut) {
        if (const auto error = kinetrope::writeFileAtomically(path, before.bytes))
            return message + QStringLiteral(" Les réglages précédents n'ont pas pu être remis : %1.")
                                 .arg(QString::fromStdString(*error));
    }
    return message + QStringLiteral(" Les réglages précédents sont gardés.");
}
