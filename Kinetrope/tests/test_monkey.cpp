// The whole player under a seeded monkey (common/testing/monkey.h), on the
// real engine with no picture and no sound: started as the program starts
// it, with good and broken media and play lists (M3U, M3U8, PLS) to choose
// in its file dialogs, random events on every window it shows (main, play
// list, video, configuration, about, help), its message boxes and dialogs
// answered at random. A stored file changes only when the user asked: a
// play list written where the save dialog was told to, the options file
// after the configuration window was open, the settings store (window
// places and the list kept for the next start) when the player ends.
#include "mediafixtures.h"
#include "options/playeroptions.h"
#include "player.h"
#include "testing/monkey.h"
#include "ui/frmconf.h"
#include "ui/frmmain.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

// Media and play lists, good and broken, in `folder`.
QStringList writeMedia(const QString &folder)
{
    const auto at = [&](const char *name) { return folder + QLatin1Char('/') + QString::fromUtf8(name); };
    if (!writeToneWav(at("la.wav"), 0.4, 8000, 1, 0.3, 440) ||
        !writeToneWav(at("mi.wav"), 0.3, 8000, 2, 0.3, 660) ||
        !writeColourBarsY4m(at("barres.y4m"), 8, 64, 48, 25))
        qFatal("cannot write the media");
    const QByteArray wav = readFixture(at("la.wav"));
    writeFixture(at("coupé.wav"), wav.left(60));
    writeFixture(at("vide.wav"), {});
    writeFixture(at("texte.mp3"), "ceci n'est pas un son\n");
    writeFixture(at("bonne.m3u"), "#EXTM3U\r\n#EXTINF:1,La\r\nla.wav\r\nmi.wav\r\nbarres.y4m\r\n");
    writeFixture(at("accents.m3u8"), "#EXTM3U\n" + at("coupé.wav").toUtf8() + "\nmi.wav\n");
    writeFixture(at("bonne.pls"),
                 "[playlist]\nFile1=la.wav\nTitle1=La\nFile2=mi.wav\nNumberOfEntries=2\nVersion=2\n");
    writeFixture(at("absents.m3u"),
                 "nulle-part.wav\r\n/dossier/absent/x.mp3\r\nhttp://exemple.invalid/flux\r\n");
    writeFixture(at("elle-meme.m3u"), "elle-meme.m3u\r\nbonne.m3u\r\nla.wav\r\n");
    writeFixture(at("binaire.m3u"), QByteArray("\x00\xFF\xFE\x01\x80\r\n", 7).repeated(40));
    writeFixture(at("vide.pls"), {});
    writeFixture(at("cassee.pls"), "[playlist]\nFile1=\nFile99999999999=la.wav\nNumberOfEntries=-3\n");
    writeFixture(at("longue.m3u"), QByteArray(50000, 'a') + ".wav\r\n");
    QStringList choices;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        choices << file.absoluteFilePath();
    choices << folder; // a folder: its playable files
    return choices;
}

// A player's place: its folders, settings store and options file.
struct Place {
    QString app, config, media, settingsFile;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Monkey monkey(QStringLiteral("kinetrope_monkey"), 20260303);
    monkey.shortcuts = {Qt::Key_Space,
                        Qt::Key_M,
                        Qt::Key_F,
                        Qt::Key_N,
                        Qt::Key_P,
                        Qt::Key_Left,
                        Qt::Key_Up,
                        Qt::Key_F1,
                        QKeyCombination(Qt::ShiftModifier, Qt::Key_Right),
                        QKeyCombination(Qt::AltModifier, Qt::Key_F4)};

    // Closing the main window ends the player: rarely, so that a run goes
    // deep into the other windows.
    monkey.mayClose = [&monkey](QWidget *window) {
        return !qobject_cast<FrmMain *>(window) || monkey.chance(0.15);
    };

    QTemporaryDir root;
    if (!root.isValid() || !useNullEngine(root.filePath(QStringLiteral("mpv"))))
        qFatal("no engine configuration");
    Place place{root.filePath(QStringLiteral("app")), root.filePath(QStringLiteral("config")),
                root.filePath(QStringLiteral("media")), root.filePath(QStringLiteral("settings.ini"))};
    for (const QString &folder : {place.app, place.media})
        QDir().mkpath(folder);
    monkey.openChoices = writeMedia(place.media);
    monkey.saveFolder = place.media;
    monkey.saveChoices = {place.media + QStringLiteral("/bonne.m3u"), place.media + QStringLiteral("/liste")};
    // An options file with odd but accepted values.
    kinetrope::PlayerOptions options = kinetrope::defaultOptions();
    options.playCount = 2;
    options.loopList = 1;
    writeFixture(place.app + QStringLiteral("/Kinetrope.cfg"),
                 QByteArray::fromStdString(kinetrope::formatOptions(options)));

    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Player> player;
    FileSnapshot before;
    bool ended = false, confShown = false;
    int starts = 0;

    const auto check = [&] {
        const FileSnapshot after = FileSnapshot::of(root.path());
        for (const QString &name : FileSnapshot::changed(before, after)) {
            const QString path = QDir(root.path()).filePath(name);
            if (name == QStringLiteral("settings.ini") || name.startsWith(QStringLiteral("mpv/"))) continue;
            if (name.endsWith(QStringLiteral("Kinetrope.cfg")) && confShown) continue;
            const bool chosen = monkey.filesChosenForWriting.count(path) ||
                                (path.endsWith(QStringLiteral(".m3u")) &&
                                 monkey.filesChosenForWriting.count(path.chopped(4)));
            if (chosen) continue;
            monkey.fail(QStringLiteral("stored file %1 changed without the user asking for it").arg(name));
        }
    };
    const auto start = [&] {
        ++starts;
        ended = confShown = false;
        monkey.filesChosenForWriting.clear();
        before = FileSnapshot::of(root.path());
        settings = std::make_unique<QSettings>(place.settingsFile, QSettings::IniFormat);
        player = std::make_unique<Player>(Player::Folders{place.app, place.config, {}}, *settings);
        player->setEndProgram([&] { ended = true; });
        player->start(QString(), place.media);
        monkey.log(QStringLiteral("program started"));
    };
    const auto stop = [&] {
        player.reset();
        settings.reset();
        Monkey::settle();
        check();
    };

    Monkey::exec([&] {
        start();
        monkey.run([&] {
            if (player->loadedConf() && player->loadedConf()->isVisible()) confShown = true;
            monkey.takeQuitRequest();
            if (ended) {
                stop();
                start();
            }
        });
        stop();
    });
    std::printf("kinetrope_monkey: %d events, %d starts, no fault\n", monkey.done(), starts);
    return 0;
}
