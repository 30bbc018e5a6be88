// In-process timings of the largest play list the player takes: read into
// the play list window until the window shows it, and saved again.
#include "playlist/playlistfile.h"
#include "testing/tempfolder.h"
#include "ui/frmplaylist.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// A music library's paths: artists with three albums of a dozen tracks each.
std::vector<kinetrope::PlayListEntry> libraryEntries()
{
    static constexpr std::array<const char *, 6> titles = {"Titre",    "Chanson d'été", "Mélodie",
                                                           "Sérénade", "Prélude",       "Ballade"};
    std::vector<kinetrope::PlayListEntry> entries;
    entries.reserve(kinetrope::maxPlayListEntries);
    for (std::size_t k = 0; k < kinetrope::maxPlayListEntries; ++k) {
        char path[160];
        std::snprintf(path, sizeof path, "/home/user/Musique/Artiste %04zu/Album %zu/%02zu - %s %zu.mp3",
                      k / 36 + 1, k / 12 % 3 + 1, k % 12 + 1, titles[k % titles.size()], k % 12 + 1);
        entries.push_back({path, {}, {}});
    }
    return entries;
}

// Counts the paintings of a widget: the list shows its entries once its
// viewport has been painted.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Reads the list into the window as the player does, then shows the window
// and lets it do the work it defers until the list is painted. False when the
// list did not come whole or was never painted.
bool readAndShow(FrmPlayList &window, PaintCounter &counter, const QString &list)
{
    if (!window.LireListe(list)) return false;
    counter.paints = 0;
    window.show();
    for (int round = 0; counter.paints == 0 && round < 1000; ++round)
        QApplication::processEvents();
    return counter.paints > 0 && window.count() == static_cast<int>(kinetrope::maxPlayListEntries);
}

void M3uReadAndShown(benchmark::State &state)
{
    const TempFolder folder("kinetrope-bench");
    const std::filesystem::path file =
        folder.write("bibliotheque.m3u", kinetrope::m3uBytes(libraryEntries(), "bibliotheque.m3u"));
    const QString list = QString::fromStdString(file.string());

    FrmPlayList window;
    QStringList reports;
    window.setReport([&reports](const QString &text) { reports << text; });
    PaintCounter counter;
    window.LstPlay()->viewport()->installEventFilter(&counter);
    // The window's first showing makes its system window; later ones only show it.
    if (!readAndShow(window, counter, list) || !reports.isEmpty())
        return state.SkipWithError(
            ("the list was not shown whole: " + reports.join(' ')).toStdString().c_str());

    for (auto _ : state) {
        if (!readAndShow(window, counter, list)) {
            state.SkipWithError("the list was not shown whole");
            break;
        }
    }
}

void M3uWritten(benchmark::State &state)
{
    const TempFolder folder("kinetrope-bench");
    const std::vector<kinetrope::PlayListEntry> entries = libraryEntries();
    const std::filesystem::path file = folder / "bibliotheque.m3u";
    if (const auto error = kinetrope::writeM3u(file, entries)) return state.SkipWithError(error->c_str());
    if (kinetrope::readPlayListFile(file).entries != entries)
        return state.SkipWithError("the list did not read back");

    for (auto _ : state) {
        if (const auto error = kinetrope::writeM3u(file, entries)) {
            state.SkipWithError(error->c_str());
            break;
        }
    }
}

} // namespace

// The figure that counts for both is the wall-clock time of an iteration
// ("real_time" in every report): showing the window waits on its events,
// saving on the disk. UseRealTime() would only choose the number of
// iterations by it too, and would add "/real_time" to the names the reports
// are read by.
BENCHMARK(M3uReadAndShown)->Name("kinetrope/m3u_32766_read_and_shown")->Unit(benchmark::kMicrosecond);
BENCHMARK(M3uWritten)->Name("kinetrope/m3u_32766_written")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // The play list window needs no display, nor a session: without one,
    // Qt's runtime files go to a private folder of this run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<TempFolder> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace("kinetrope-bench-runtime");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime->path().string()));
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
