// The whole program under a seeded monkey (common/testing/monkey.h): the
// title window opened as the program opens it, in a data folder holding the
// example persons and a damaged one, random events on every window it shows
// (chart, symbolism, numerology, biorhythms, tarot), prompts answered at
// random. A stored person changes only when the monkey rewrote it
// ("Modifier"), blanked it ("Supprimer") or gave it the names the
// numerology asked for; the companion "Augurel.nom" is only added to, and
// only for those persons or a new one; the program is started again
// whenever it ends.
#include "appshell.h"
#include "records/examplepersons.h"
#include "records/personfiles.h"
#include "records/wholenames.h"
#include "testing/monkey.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <set>

namespace {

struct Allowed {
    std::set<int> records;  // 1-based person records the monkey changed
    bool labels = false;    // the list of names may change
    bool newPerson = false; // a person may have been stored
};

// What a run appended to the companion: whole lines, each for a record the
// user changed or for a new person (after every record there was). Empty
// when it is all right, else why not.
QString companionFault(const QByteArray &before, const QByteArray &after, int recordsBefore,
                       const Allowed &allowed)
{
    if (!after.startsWith(before)) return QStringLiteral("Augurel.nom was written over, not added to");
    const std::string added = after.mid(before.size()).toStdString();
    int lines = 0;
    for (const QByteArray &line : QByteArray::fromStdString(added).split('\n'))
        if (!line.isEmpty() && !line.startsWith('#')) ++lines;
    const auto entries = augurelle::ParseCompanion(added);
    if (int(entries.size()) != lines)
        return QStringLiteral("Augurel.nom got %1 lines that are not entries")
            .arg(lines - int(entries.size()));
    for (const auto &[record, texts] : entries)
        if (!allowed.records.count(record) && !(allowed.newPerson && record > recordsBefore))
            return QStringLiteral(
                       "Augurel.nom got an entry for person record %1 without the user asking for it")
                .arg(record);
    return {};
}

// The example persons, then a record of bytes no person has (shown as
// damaged), its label kept in the list.
void writeFixtures(const QString &folder)
{
    const std::string error = augurelle::WriteExamplePersons(folder.toStdString());
    if (!error.empty()) qFatal("cannot write the example persons: %s", error.c_str());
    QFile persons(folder + QStringLiteral("/Augurel.don"));
    if (!persons.open(QIODevice::Append)) qFatal("cannot open the persons file");
    QByteArray damaged(qsizetype(augurelle::kPersonRecordSize), '\xFF');
    damaged.replace(0, 8, "Dam\xE9 \x01\x02");
    persons.write(damaged);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Monkey monkey(QStringLiteral("augurelle_monkey"), 20260101);
    monkey.shortcuts = {Qt::Key_F1, QKeyCombination(Qt::AltModifier, Qt::Key_F4),
                        QKeyCombination(Qt::AltModifier, Qt::Key_N),
                        QKeyCombination(Qt::AltModifier, Qt::Key_O)};

    QTemporaryDir data, saves;
    if (!data.isValid() || !saves.isValid()) qFatal("no temporary folder");
    writeFixtures(data.path());
    QFile(saves.filePath(QStringLiteral("ancien.png"))).open(QIODevice::WriteOnly);

    // Closing the title or the main window ends the program: rarely, so
    // that a run goes deep into the studies.
    monkey.mayClose = [&monkey](QWidget *window) {
        return !(qobject_cast<Form5 *>(window) || qobject_cast<Form1 *>(window)) || monkey.chance(0.15);
    };

    MonkeyPrompts prompts(monkey);
    prompts.saveFolder = saves.path();
    prompts.saveChoices = {saves.filePath(QStringLiteral("ancien.png"))};
    prompts.likelyAnswers = {QStringLiteral("O"),       QStringLiteral("N"),
                             QStringLiteral("o"),       QStringLiteral("Dupont"),
                             QStringLiteral("05/2026"), QStringLiteral("14/07/1989")};

    std::unique_ptr<AppShell> shell;
    Allowed allowed;
    FileSnapshot before;
    int shownAtStep = 0, starts = 0;

    prompts.onAnswer = [&](const QString &text, const std::optional<QString> &answer) {
        if (!answer || !shell) return;
        if (text.contains(QStringLiteral("Enregistrer Impétrant")) ||
            text.contains(QStringLiteral("Nom Enregistrement")))
            allowed.labels = allowed.newPerson = true; // a new person and its label
        else if (text.contains(QStringLiteral("Reconstruire")))
            allowed.labels = true;
        else if (shell->numerologyWindow() && shell->input().fromFile)
            allowed.records.insert(shell->input().recordNumber); // the names the numerology keeps
    };

    const auto check = [&] {
        const FileSnapshot after = FileSnapshot::of(data.path());
        // Also when the run made it: the companion is checked whole.
        const QString companion = QString::fromLatin1(augurelle::kCompanionFileName);
        const QString fault = companionFault(
            before.bytes(companion), after.bytes(companion),
            int(before.bytes(QStringLiteral("Augurel.don")).size() / augurelle::kPersonRecordSize), allowed);
        if (!fault.isEmpty()) monkey.fail(fault);
        for (const QString &name : FileSnapshot::changed(before, after)) {
            if (name == companion) continue;
            if (name == QStringLiteral("Augurel.ret") && (allowed.labels || !allowed.records.empty()))
                continue;
            if (name == QStringLiteral("Augurel.don")) {
                for (const int index : changedRecords(before.bytes(name), after.bytes(name),
                                                      int(augurelle::kPersonRecordSize))) {
                    if (!allowed.records.count(index + 1))
                        monkey.fail(QStringLiteral("person record %1 of Augurel.don changed without the user "
                                                   "asking for it")
                                        .arg(index + 1));
                }
                continue;
            }
            monkey.fail(QStringLiteral("stored file %1 changed without the user asking for it").arg(name));
        }
    };

    const auto start = [&] {
        ++starts;
        before = FileSnapshot::of(data.path());
        allowed = {};
        shell = std::make_unique<AppShell>(prompts, data.path(),
                                           QStringList{QStringLiteral(AUGURELLE_RESOURCES)});
        shell->splash().show();
        monkey.log(QStringLiteral("program started"));
    };

    // "Modifier" and "Supprimer" change the person shown when the event began.
    QPointer<Form1> watched;
    const auto watchMainWindow = [&] {
        Form1 *main = shell ? shell->mainWindow() : nullptr;
        if (!main || main == watched) return;
        watched = main;
        for (const char *name : {"Command10", "Command8"})
            QObject::connect(main->findChild<QPushButton *>(QLatin1String(name)), &QPushButton::clicked, main,
                             [&] { allowed.records.insert(shownAtStep); });
    };

    Monkey::exec([&] {
        start();
        monkey.run([&] {
            watchMainWindow();
            if (monkey.takeQuitRequest() || Monkey::visibleWindows().isEmpty()) {
                // The program has ended ("Quitter", the windows closed): its
                // files are checked, and it starts again.
                shell.reset();
                Monkey::settle();
                check();
                start();
            }
            Form1 *main = shell->mainWindow();
            shownAtStep = main ? main->shownRecord() : 0;
        });
        shell.reset();
        Monkey::settle();
        check();
    });
    std::printf("augurelle_monkey: %d events, %d starts, no fault\n", monkey.done(), starts);
    return 0;
}
