// The platform pieces: the system-information tool found on the PATH, and
// texts that stay whole in the places the windows give them.
#include "chart/wheel.h"
#include "chartfixtures.h"
#include "platform/filereason.h"
#include "platform/paintercanvas.h"
#include "platform/sysinfo.h"
#include "platform/textfit.h"
#include "testing/tempfolder.h"
#include "widgets/translations.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace augurelle;

namespace {

// The widest persons the fields let through: long names, a place of 21
// letters, a western longitude of three digits, the longest house system.
const PersonFields kWidest[] = {
    {"Dupont-Lefebvre-Mart", "Marie-Christ", "Saint-Rémy-de-Provenc", "46,49", "171,13", "25/12/1950",
     "23,59"},
    {"DUPONT-LEFEBVRE-MARTI", "MARIE-CHRIST", "SAINT-RÉMY-DE-PROVENC", "-46,49", "-171,13", "31/12/1950",
     "23,59"},
    {"WWWWWWWWWWWWWWWWWWWWW", "MMMMMMMMMMMM", "WWWWWWWWWWWWWWWWWWWWW", "-45,59", "-179,59", "31/12/1999",
     "0"},
    {"Martin", "Léa", "Québec", "46,49", "71,13", "01/01/2000", "12"},
};

} // namespace

TEST(SystemInfo, FirstKnownToolOnThePath)
{
    const TempFolder folder("augurelle-sysinfo");
    const std::filesystem::path &root = folder.path();
    std::filesystem::create_directories(root / "a");
    std::filesystem::create_directories(root / "b");
    auto makeTool = [&](const std::filesystem::path &path, bool executable) {
        std::ofstream(path) << "#!/bin/sh\n";
        std::filesystem::permissions(path, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read);
    };
    const std::string path = (root / "a").string() + "::" + (root / "b").string();
    EXPECT_FALSE(FindSystemInfoTool(path));
    makeTool(root / "a" / "hardinfo", false); // not executable
    EXPECT_FALSE(FindSystemInfoTool(path));
    makeTool(root / "b" / "gnome-control-center", true);
    auto tool = FindSystemInfoTool(path);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->program, root / "b" / "gnome-control-center");
    EXPECT_EQ(tool->arguments, std::vector<std::string>{"info-overview"});
    makeTool(root / "b" / "hardinfo", true); // preferred over the control centre
    EXPECT_EQ(FindSystemInfoTool(path)->program, root / "b" / "hardinfo");
    EXPECT_FALSE(FindSystemInfoTool(""));
}

TEST(TextFit, ChartHeaderStaysInsideTheWindow)
{
    // The header is drawn on an image wider than the window: whatever the
    // fonts of this system, nothing may be painted right of the window's
    // 736 pixels.
    for (const char *system : {"Placidus", "Regiomontanus", "Ancienne"}) {
        for (const PersonFields &fields : kWidest) {
            const StudyInput input = person(fields);
            QImage image(kChartWindowWidth + 300, kChartWindowHeight, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            PainterCanvas canvas(painter, QSizeF(kChartWindowWidth, kChartWindowHeight), Qt::white);
            ChartDrawing d(canvas);
            DrawChartHeader(d, input, system);
            painter.end();
            int rightmost = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255)) rightmost = std::max(rightmost, x);
            EXPECT_LT(rightmost, kChartWindowWidth) << system << " " << fields.lastName;
            EXPECT_GT(rightmost, kChartWindowWidth - 60)
                << "the longest line is not shrunk further than needed";
        }
    }
}

TEST(TextFit, BodyLabelsPaintInsideTheBoxesTheirSpreadingKeeps)
{
    // The wheel keeps labels apart by boxes estimated without the fonts:
    // what this system's fonts paint must stay inside them (an italic J
    // may lean a pixel or two to the left, into the two pixels kept
    // between labels), or labels spread apart would still touch.
    const FontSpec sun{"Arial Black", 10, false, false}, body{"Arial Black", 8, true, false};
    for (const char *label : {"SOL", "MER", "VEN", "MAR", "JUP", "SAT", "URA", "NEP", "PLU", "LUN"}) {
        for (const FontSpec &font : {sun, body}) {
            const std::string what = std::string(label) + (font.italic ? " italic" : "");
            const Point at{40, 40};
            QImage image(200, 120, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            PainterCanvas canvas(painter, image.size(), Qt::white);
            canvas.text(at, label, font, {0, 0, 0});
            painter.end();
            QRect ink;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
            ASSERT_FALSE(ink.isEmpty()) << what;
            const TextBox box = EstimatedTextBox(label, font);
            EXPECT_GE(ink.left(), at.x - 2) << what;
            EXPECT_GE(ink.top(), at.y - 1) << what;
            EXPECT_LE(ink.right() + 1, at.x + box.width) << what;
            EXPECT_LE(ink.bottom() + 1, at.y + box.height) << what;
            // Not so wide that the wheel's labels are spread for nothing.
            EXPECT_GT(ink.width(), box.width * 0.6) << what;
        }
    }
}

TEST(TextFit, FontsCondenseThenShrinkOnlyWhenNeeded)
{
    QFont font(QStringLiteral("Arial Black"));
    font.setPointSizeF(9);
    font.setWeight(QFont::Black);
    const QString line = QStringLiteral(" Position =  N  46.49 ; W  171.13");
    const qreal natural = widestLine(font, {line});
    EXPECT_EQ(fitFont(font, {line}, natural + 1), font) << "a text that fits keeps its font";
    for (const qreal room : {natural * 0.9, natural * 0.7, natural * 0.5}) {
        const QFont fitted = fitFont(font, {line}, room);
        EXPECT_LE(widestLine(fitted, {line}), room) << room;
        EXPECT_EQ(fitted.family(), font.family());
        EXPECT_EQ(fitted.weight(), font.weight());
    }
    EXPECT_EQ(fitFont(font, {line}, natural * 0.9).pointSizeF(), 9) << "condensed before made smaller";
}

TEST(FileReason, QtFileErrorsAreSaidInFrench)
{
    const TempFolder folder("augurelle-filereason");
    folder.write("fichier", "x");
    folder.write("lecture-seule", "x");
    std::filesystem::create_directory(folder.path() / "dossier");
    std::filesystem::permissions(folder.path() / "lecture-seule", std::filesystem::perms::owner_read);
    struct Case {
        const char *name;
        const char *reason;
        bool failsForRoot;
    };
    const Case cases[] = {
        {"fichier/page.pdf", "un élément du chemin n'est pas un dossier", true},
        {"absent/page.pdf", "fichier ou dossier introuvable", true},
        {"dossier", "c'est un dossier", true},
        {"lecture-seule", "accès refusé", false},
    };
    const auto check = [&](const char *qtWords) {
        for (const Case &c : cases) {
            if (!c.failsForRoot && ::geteuid() == 0) continue; // root writes any file
            const QString path = QString::fromStdString((folder.path() / c.name).string());
            QSaveFile file(path);
            ASSERT_FALSE(file.open(QIODevice::WriteOnly) && file.commit()) << c.name;
            EXPECT_EQ(frenchFileError(file).toStdString(), c.reason)
                << c.name << ", " << qtWords << ": " << file.errorString().toStdString();
        }
    };
    check("Qt's own words");
    // The program runs with Qt's texts in French, where they are installed.
    if (installFrenchQtTranslations(*QCoreApplication::instance())) check("Qt's words in French");
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
