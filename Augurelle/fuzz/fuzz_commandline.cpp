// Feeds arbitrary arguments to the command-line modes: the bytes split on
// NUL are the arguments, the first byte chooses the mode (--theme, --liste,
// --ajouter, --numerologie, --biorythmes, --tarot, --textes, the option
// reader alone, or --atlas on the built-in atlas). Each mode runs on a
// folder of the fuzzer's own that holds the example persons and the
// shipped ephemeris; images are drawn, never written. A typed person's
// --lieu-atlas is looked up in the built-in atlas, and --heure-locale
// converted at the zones of a small database of the fuzzer's own (this
// build has no Qt), which has summer times, gaps, repeated hours and a
// local mean time.
//
// Checks: the exit status is 0, 1 or 2; a refusal says why on the error
// stream; with arguments in UTF-8 both streams are UTF-8; only --ajouter
// writes to the person files, and it only appends: every stored person's
// bytes stay as they were; the option reader keeps only the options it
// knows and reads its own result back the same; --atlas prints at most 20
// places, five fields each.
#include "atlas/atlas.h"
#include "commands/atlascommand.h"
#include "commands/commandline.h"
#include "commands/numerologycommand.h"
#include "commands/personcommands.h"
#include "commands/tarotcommand.h"
#include "commands/textescommand.h"
#include "commands/themecommand.h"
#include "encoding/encoding.h"
#include "records/examplepersons.h"
#include "records/personfiles.h"
#include "study/localtime.h"

#include "testing/tempfolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace augurelle;
namespace fs = std::filesystem;

namespace {

// The fuzzer's folder with the example persons and the ephemeris, made at
// the first input; it goes, with all it holds, when the run ends.
struct Fixture : TempFolder {
    Fixture() : TempFolder("augurelle-fuzz")
    {
        write("Soleil.pdb", readFile(fs::path(AUGURELLE_RESOURCES) / "Soleil.pdb"));
        write("Planet.pdb", readFile(fs::path(AUGURELLE_RESOURCES) / "Planet.pdb"));
        reset();
        persons = read(kPersonFileName);
        labels = read(kIndexFileName);
    }
    void reset() const
    {
        if (!WriteExamplePersons(path()).empty()) __builtin_trap();
    }
    std::string persons, labels;
};

const Fixture &fixture()
{
    static const Fixture folder;
    return folder;
}

std::vector<std::string> splitArguments(std::string_view bytes)
{
    std::vector<std::string> arguments;
    while (!bytes.empty() && arguments.size() < 32) {
        const std::size_t end = std::min(bytes.find('\0'), bytes.size());
        arguments.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return arguments;
}

// Every zone name known here keeps the same rules: local mean time
// (0:09:21) until 1911, then UTC+1, with a summer time (UTC+2) from 30 March
// to 26 October, 01:00 UTC, from 1916 on.
class FuzzZoneRules final : public ZoneRules {
  public:
    std::vector<std::string> zoneNames() const override { return {"Europe/Paris", "Fuzz/Zone"}; }
    bool knows(const std::string &zone) const override
    {
        return zone == "Europe/Paris" || zone == "Fuzz/Zone";
    }
    std::optional<ZoneState> stateAt(const std::string &zone, std::int64_t utc) const override
    {
        if (!knows(zone)) return std::nullopt;
        const CivilTime t = civilOf(utc);
        if (t.year < 1911) return ZoneState{561, 561, false, "LMT"};
        if (t.year >= 1916 && utc >= summerStart(t.year) && utc < summerEnd(t.year))
            return ZoneState{7200, 3600, true, "CEST"};
        return ZoneState{3600, 3600, false, "CET"};
    }
    std::vector<std::int64_t> changesBetween(const std::string &zone, std::int64_t from,
                                             std::int64_t to) const override
    {
        std::vector<std::int64_t> changes;
        if (!knows(zone) || from > to) return changes;
        const int first = civilOf(from).year, last = civilOf(to).year;
        for (int year = first; year <= last && year - first < 400; ++year) {
            std::vector<std::int64_t> candidates = {secondsOf(CivilTime{year, 1, 1, 0, 0})};
            if (year >= 1916) candidates = {summerStart(year), summerEnd(year)};
            if (year == 1911) candidates = {secondsOf(CivilTime{1911, 1, 1, 0, 0})};
            if (year != 1911 && year < 1916) candidates.clear();
            for (const std::int64_t at : candidates)
                if (at >= from && at <= to) changes.push_back(at);
        }
        return changes;
    }

  private:
    static std::int64_t summerStart(int year) { return secondsOf(CivilTime{year, 3, 30, 1, 0}); }
    static std::int64_t summerEnd(int year) { return secondsOf(CivilTime{year, 10, 26, 1, 0}); }
};

BirthSources birthSources()
{
    static const FuzzZoneRules zones;
    return {[](std::string &error) { return BuiltInAtlas(error); }, &zones};
}

std::optional<std::string> drawNothing(const std::vector<DrawOp> &, const fs::path &, const std::string &,
                                       const DrawingTitle &)
{
    return std::nullopt;
}

// The option reader alone: what it keeps is only what it knows, and the
// arguments made of its result read back the same.
void checkOptionReader(const std::vector<std::string> &arguments)
{
    static const std::vector<std::string> valued = PersonOptionsAnd({"--personne", "--maisons", "--png"});
    static const std::vector<std::string> flags = {"--json", "--donnees"};
    std::ostringstream err;
    const auto line = ParseCommandLine(arguments, valued, flags, err, "AIDE\n");
    if (!line) {
        if (err.str().empty() || !err.str().starts_with("augurelle : ")) __builtin_trap();
        return;
    }
    if (!err.str().empty()) __builtin_trap();
    std::vector<std::string> again;
    for (const auto &[name, value] : line->values) {
        if (std::find(valued.begin(), valued.end(), name) == valued.end()) __builtin_trap();
        again.push_back(name);
        again.push_back(value);
    }
    for (const std::string &flag : line->flags) {
        if (std::find(flags.begin(), flags.end(), flag) == flags.end()) __builtin_trap();
        again.push_back(flag);
    }
    if (line->help) again.push_back("-h");
    const auto reread = ParseCommandLine(again, valued, flags, err, "AIDE\n");
    if (!reread || reread->values != line->values || reread->flags != line->flags ||
        reread->help != line->help)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) return 0;
    std::vector<std::string> arguments =
        splitArguments(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
    const Fixture &folder = fixture();
    const int mode = data[0] % 9;
    if (mode == 7) {
        checkOptionReader(arguments);
        return 0;
    }

    // Pictures of the cards go to a folder inside the fuzzer's own.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--images" && !arguments[i + 1].empty())
            arguments[i + 1] = (folder / "images").string();

    bool utf8 = true;
    for (const std::string &argument : arguments)
        utf8 = utf8 && encoding::isValidUtf8(argument);

    std::ostringstream out, err;
    int status = -1;
    switch (mode) {
    case 0:
        status = RunThemeCommand(arguments, out, err, folder.path(), {folder.path()}, ",", drawNothing,
                                 birthSources());
        break;
    case 1:
        status = RunListCommand(arguments, out, err, folder.path());
        break;
    case 2:
        status = RunAddCommand(arguments, err, folder.path(), birthSources());
        break;
    case 3:
        status = RunNumerologyCommand(arguments, out, err, folder.path(), birthSources());
        break;
    case 4:
        status = RunBiorhythmCommand(arguments, out, err, folder.path(), drawNothing, birthSources());
        break;
    case 5:
        status = RunTarotCommand(arguments, out, err, [](int, const fs::path &) { return std::nullopt; });
        break;
    case 6:
        // The listing of every text is long: only its refusals and help.
        if (arguments.empty()) return 0;
        status = RunTextesCommand(arguments, out, err);
        break;
    case 8: {
        std::string error;
        const Atlas *atlas = BuiltInAtlas(error);
        if (!atlas) __builtin_trap(); // the atlas built in always reads
        status = RunAtlasCommand(arguments, out, err, atlas, error);
        // Places, one a line, unless the help was asked for.
        const bool help = std::find_if(arguments.begin(), arguments.end(), [](const std::string &argument) {
                              return argument == "--help" || argument == "-h";
                          }) != arguments.end();
        const std::string printed = out.str();
        const auto lines = std::count(printed.begin(), printed.end(), '\n');
        if (!help && ((status == 0) != (lines > 0) || lines > 20 ||
                      std::count(printed.begin(), printed.end(), '\t') != 4 * lines))
            __builtin_trap();
        break;
    }
    }

    if (status < 0 || status > 2) __builtin_trap();
    if (status != 0 && err.str().empty()) __builtin_trap();
    if (utf8 && (!encoding::isValidUtf8(out.str()) || !encoding::isValidUtf8(err.str()))) __builtin_trap();

    const std::string persons = folder.read(kPersonFileName);
    if (mode == 2) {
        // A stored person is never written over: the file only grows.
        if (persons.compare(0, folder.persons.size(), folder.persons) != 0) __builtin_trap();
        if (status == 0 && persons.size() != folder.persons.size() + kPersonRecordSize) __builtin_trap();
        if (persons != folder.persons || folder.read(kIndexFileName) != folder.labels) folder.reset();
    } else if (persons != folder.persons || folder.read(kIndexFileName) != folder.labels) {
        __builtin_trap(); // a mode that only reads wrote to the files
    }
    return 0;
}
