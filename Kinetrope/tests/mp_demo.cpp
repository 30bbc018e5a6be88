// Shows the player control in a window: the file given on the command line,
// or colour bars written for the occasion, played again and again. Used to
// look at the control under a display (for example Xvfb).
#include "mediafixtures.h"
#include "platform/engine/mp.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bars.y4m"));
    if (argc <= 1 && !writeColourBarsY4m(file, 200, 320, 240, 25)) return 1;

    Mp mp;
    mp.setWindowTitle(QStringLiteral("Lecteur : démonstration"));
    mp.resize(480, 420);
    mp.setPlayCount(0);
    mp.setVideoBorderWidth(4);
    mp.setVideoBorderColor(0x40C0FF);
    mp.setDisplaySize(argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0);
    mp.show();
    mp.setFileName(file);
    return app.exec();
}
