// Whole charts from the shipped ephemeris files: the data panel text of two
// charts pinned by golden files, and "augurelle --theme" run as a user runs
// it, giving the library's values.
#include "astro/chart.h"
#include "chartfixtures.h"
#include "commands/textescommand.h"
#include "interpretation/content.h"
#include "interpretation/interpretation.h"
#include "numerology/numerologystudy.h"
#include "records/examplepersons.h"
#include "records/personfiles.h"
#include "study/studyinput.h"
#include "tarot/tarot.h"
#include "testing/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include <unistd.h>

using namespace augurelle;

namespace {

// Folder of the golden files, given to the build as AUGURELLE_GOLDEN.
const std::filesystem::path kGolden = AUGURELLE_GOLDEN;

// Compares with the golden file; AUGURELLE_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(const std::string &text, const std::string &name)
{
    const auto path = kGolden / name;
    // The variable only has to be set, to any value even empty or 0. The file is then rewritten
    // and the function returns without comparing, so such a run passes whatever the text is.
    if (std::getenv("AUGURELLE_UPDATE_GOLDEN")) {
        // Binary mode writes the line ends exactly as the text holds them.
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    // A missing golden file stops the test here, rather than letting the text be compared with an
    // empty read.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(text, TempFolder::readFile(path)) << name;
}

// The number after "key": in the JSON text, from position `from`.
double jsonNumber(const std::string &json, const std::string &key, std::size_t from = 0)
{
    // The key is searched with its quotes, the colon and one blank, as in "\"ramc\": ". Starting
    // at from lets a caller read the field of an object further down the text.
    const auto at = json.find("\"" + key + "\": ", from);
    // A missing key gives NaN, which compares equal to nothing, so any EXPECT_EQ on it fails.
    if (at == std::string::npos) return std::nan("");
    // key.size() + 4 skips the two quotes, the colon and the blank. strtod then reads the number
    // and stops at the comma or brace after it.
    return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

std::string run(const std::string &command)
{
    std::string output;
    // popen runs the command through the shell and reads only its standard output. Callers add
    // 2>&1 to see the error stream and echo " status=$?" to see the exit code, since pclose's
    // result is not kept.
    if (FILE *pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        // Each chunk of up to 4096 bytes is appended until fread returns 0 at the end of the
        // stream.
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        pclose(pipe);
    }
    // When popen fails, the output is empty.
    return output;
}

} // namespace

TEST(Theme, DataPanelTextOfTwoCharts)
{
    // The ephemeris files installed with the program are used, and ComputeChart reports failure
    // through ok() and error.
    const ShippedFiles files = shippedFiles();
    const ChartResult marie = ComputeChart(person(kMarie), "Placidus", files.ephemeris());
    ASSERT_TRUE(marie.ok()) << marie.error;
    // The comma is the decimal mark of the panel text.
    expectGolden(DataPanelText(marie.state, ","), "marie_placidus.txt");

    // A southern chart in the old equal houses, then its sky of 14/07/2001:
    // the bodies of that day, the person's own houses and Sun sign.
    const StudyInput south = person(kSouth);
    const ChartResult own = ComputeChart(south, "Ancienne", files.ephemeris());
    ASSERT_TRUE(own.ok()) << own.error;
    // Turns the typed sky date into its ephemeris day; this test dereferences the result without
    // checking it.
    const auto sky = skyEphemerisDay("14/07/2001");
    // Given the sky's day and the birth chart's state, the chart takes the bodies of that day but
    // keeps the person's houses and Sun sign, as the lines below check.
    const ChartResult skyChart =
        ComputeChart(south, "Ancienne", files.ephemeris(), sky->ephemerisDay, &own.state);
    ASSERT_TRUE(skyChart.ok());
    EXPECT_EQ(skyChart.state.SunSign, own.state.SunSign);
    EXPECT_EQ(skyChart.state.Ascendant, own.state.Ascendant);
    // The first point moves between the birth and 2001, which shows the bodies really come from
    // the sky date.
    EXPECT_NE(skyChart.state.points[0].longitude, own.state.points[0].longitude);
    expectGolden(DataPanelText(skyChart.state, ","), "silva_ancienne_ciel_2001.txt");
}

// Reads four bytes starting at at as one big-endian unsigned number. at() throws if fewer than
// four bytes remain.
static std::uint32_t bigEndian(const std::string &bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

namespace {

// The text between an SVG's <tag> and </tag>, or "<none>".
std::string svgElement(const std::string &svg, const std::string &tag)
{
    // Only the first opening tag and the first closing tag are used. The content starts tag.size()
    // + 2 characters after the opening tag, past "<" and ">", so "<title>Thème astral</title>"
    // gives "Thème astral".
    const std::size_t from = svg.find("<" + tag + ">");
    const std::size_t to = svg.find("</" + tag + ">");
    if (from == std::string::npos || to == std::string::npos) return "<none>";
    return svg.substr(from + tag.size() + 2, to - from - tag.size() - 2);
}

// A PDF's title, from its /Title string (UTF-16 after FE FF, escapes
// undone), as UTF-8; "<none>" when it has none.
std::string pdfTitle(const std::string &pdf)
{
    // Only a literal string title "(...)" is read. Its bytes begin 8 characters after the start of
    // "/Title (".
    std::size_t at = pdf.find("/Title (");
    if (at == std::string::npos) return "<none>";
    std::string bytes;
    for (at += 8; at < pdf.size() && pdf[at] != ')'; ++at) {
        // A backslash keeps the following byte as it stands, so "\(" and "\)" give parentheses.
        // The loop ends at the first unescaped ")".
        if (pdf[at] == '\\' && at + 1 < pdf.size()) ++at;
        bytes.push_back(pdf[at]);
    }
    // Without the FE FF byte order mark, the bytes are returned unchanged.
    if (bytes.rfind("\xFE\xFF", 0) != 0) return bytes;
    std::string text;
    // After the two mark bytes, each pair of bytes is one big-endian 16-bit unit; an odd last byte
    // is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned unit =
            (unsigned(static_cast<unsigned char>(bytes[i])) << 8) | static_cast<unsigned char>(bytes[i + 1]);
        // Each unit becomes a UTF-8 sequence of 1 to 3 bytes chosen by its size. For example, é is
        // 0x00E9, which is below 0x800, so it becomes C3 A9.
        if (unit < 0x80) {
            text.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            text.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return text;
}

} // namespace

TEST(Theme, CommandLineWritesTheChartImage)
{
    const TempFolder folder("augurelle-theme");
    const std::filesystem::path &work = folder.path();
    ASSERT_EQ(WriteExamplePersons(work), "");
    // DISPLAY and WAYLAND_DISPLAY are removed so the images must be drawn with no display at all.
    // The command runs in the folder that holds the example person files.
    const std::string cd = "cd '" + work.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                           std::string(AUGURELLE_EXECUTABLE) + "' --theme --personne Marie ";

    // The images come beside the usual text, which does not change.
    const std::string plain = run(cd + "2>&1");
    // All three formats and a sky date are asked for in one run. The SVG name holds a blank, which
    // checks the quoting, and the final echo reports the exit code.
    const std::string withImages =
        run(cd + "--png roue.png --svg 'ciel du jour.svg' --pdf roue.pdf --ciel-du-jour 14/07/2001 2>&1; "
                 "echo \" status=$?\"");
    EXPECT_NE(withImages.find("status=0"), std::string::npos) << withImages;
    // No warning naming QStandardPaths may reach the output in this display-less run.
    EXPECT_EQ(withImages.find("QStandardPaths"), std::string::npos) << withImages;
    // Asking for an image leaves the printed text exactly as in the run without one.
    EXPECT_EQ(run(cd + "--png roue2.png 2>&1"), plain);

    // A PNG of the chart window's size, 736 x 521.
    const std::string png = folder.read("roue.png");
    // 24 bytes are needed to reach the end of the height field.
    ASSERT_GT(png.size(), 24u);
    // The eight-byte PNG signature comes first. The IHDR chunk follows, with the width at byte 16
    // and the height at byte 20.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(bigEndian(png, 16), 736u);
    EXPECT_EQ(bigEndian(png, 20), 521u);
    // The SVG holds the drawing as text and shapes, the sky line included.
    const std::string svg = folder.read("ciel du jour.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The sky line is drawn as real text, with the weekday and the sky's date.
    EXPECT_NE(svg.find("Ciel du :Samedi  14/07/2001"), std::string::npos);
    EXPECT_NE(svg.find(" Thème Astral"), std::string::npos);
    EXPECT_EQ(svgElement(svg, "title"), "Thème astral");
    EXPECT_EQ(svgElement(svg, "desc"), "Roue du thème astral dessinée par Augurelle");
    EXPECT_EQ(folder.read("roue.pdf").substr(0, 5), "%PDF-");
    // The PDF's title, decoded from UTF-16, matches the SVG's title.
    EXPECT_EQ(pdfTitle(folder.read("roue.pdf")), "Thème astral");

    // A file that cannot be written: a French message and status 1.
    const std::string refused = run(cd + "--png '" + (work / "absent" / "roue.png").string() +
                                    "' 2>&1 >/dev/null; echo \" status=$?\"");
    // 2>&1 >/dev/null first sends the error stream to the pipe and then drops the standard output,
    // so only the message and the echoed status are read.
    EXPECT_NE(refused.find("Impossible d'écrire"), std::string::npos) << refused;
    // A file that could not be written ends with status 1. Misused options, as in the cases
    // further down, end with status 2.
    EXPECT_NE(refused.find("status=1"), std::string::npos) << refused;
}

TEST(Theme, CommandLineGivesTheLibraryValues)
{
    const TempFolder folder("augurelle-theme");
    const std::filesystem::path &work = folder.path();
    ASSERT_EQ(WriteExamplePersons(work), "");
    const std::string cd =
        "cd '" + work.string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) + "' --theme ";
    const ShippedFiles files = shippedFiles();

    // Each house system is run through the command, with the person typed as options, and through
    // ComputeChart with the same person. Every value must match exactly, so the JSON must print
    // enough digits to read back the same double.
    for (const char *system : {"Placidus", "Campanus", "Regiomontanus", "Ancienne"}) {
        const std::string json = run(cd +
                                     "--nom Dupont --prenom Marie --lieu Paris --latitude 48,52 "
                                     "--longitude -2,20 --date 12/03/1950 --heure 14,30 --json --maisons " +
                                     system + " 2>&1");
        const ChartResult chart = ComputeChart(person(kMarie), system, files.ephemeris());
        ASSERT_TRUE(chart.ok());
        // jsonNumber searches from the start of the text, so these top-level keys must appear
        // before any point's field of the same name.
        EXPECT_EQ(jsonNumber(json, "siderealTime"), chart.state.SiderealTime) << system << json;
        EXPECT_EQ(jsonNumber(json, "ramc"), chart.state.Ramc) << system;
        EXPECT_EQ(jsonNumber(json, "ascendant"), chart.state.Ascendant) << system;
        EXPECT_EQ(jsonNumber(json, "midheaven"), chart.state.Midheaven) << system;
        // at moves forward from one point's name to the next. The points must therefore appear in
        // the library's order, and each longitude and declination is read after its own name.
        std::size_t at = 0;
        for (const ChartPoint &p : chart.state.points) {
            at = json.find("\"name\": \"" + p.name + "\"", at);
            ASSERT_NE(at, std::string::npos) << p.name;
            EXPECT_EQ(jsonNumber(json, "longitude", at), p.longitude) << system << " " << p.name;
            EXPECT_EQ(jsonNumber(json, "declination", at), p.declination) << system << " " << p.name;
            // The sign and house strings must follow the name, in this exact order and spacing of
            // keys.
            EXPECT_NE(json.find("\"sign\": \"" + p.sign + "\", \"house\": \"" + p.house + "\"", at),
                      std::string::npos);
        }
        // Each cusp mark's label must open an object somewhere in the JSON.
        for (const CuspMark &m : chart.marks)
            EXPECT_NE(json.find("{\"label\": \"" + m.label + "\""), std::string::npos) << m.label;
    }

    // A stored person by its label, printed as the data panel shows it.
    const std::string panel = run("LC_ALL=C " + cd + "--personne Marie");
    const ChartResult marie = ComputeChart(person(kMarie), "Placidus", files.ephemeris());
    EXPECT_EQ(panel, DataPanelText(marie.state, ".") + "\r\n");

    // Refusals exit non-zero with a French message.
    EXPECT_NE(run(cd + "--personne Inconnu 2>&1; echo \" status=$?\"").find("aucune personne"),
              std::string::npos);
    // A latitude of 70 is refused with a message about the polar circle.
    EXPECT_NE(run(cd + "--latitude 70 --longitude 0 --date 01/01/2000 --heure 12 2>&1; echo \" status=$?\"")
                  .find("cercle polaire"),
              std::string::npos);
    // An impossible date ends with status 1.
    EXPECT_NE(run(cd + "--latitude 45 --longitude 0 --date 31/02/2000 --heure 12 2>&1; echo \" status=$?\"")
                  .find("status=1"),
              std::string::npos);
    // An unknown house system is an option error and ends with status 2.
    EXPECT_NE(run(cd + "--maisons Koch --personne Marie 2>&1; echo \" status=$?\"").find("status=2"),
              std::string::npos);
    // Soleil.pdb is removed from the work folder. The run below starts from another, empty folder.
    std::filesystem::remove(work / "Soleil.pdb");
    const TempFolder noFilesFolder("augurelle-theme-nofiles");
    const std::filesystem::path &noFiles = noFilesFolder.path();
    // No data folder of the user's or the machine's may lend it the files either.
    const std::string moved = "cd '" + noFiles.string() + "' && cp '" + std::string(AUGURELLE_EXECUTABLE) +
                              "' ./augurelle-copy && XDG_DATA_HOME=\"$PWD/data\" XDG_DATA_DIRS=\"$PWD/none\" "
                              "./augurelle-copy --theme --latitude 45 --longitude 0 --date "
                              "01/01/2000 --heure 12 2>&1; echo \" status=$?\"";
    // The program is copied into an empty folder, and both XDG data variables point at places with
    // nothing in them. No ephemeris can then be found, and the message names the first missing
    // file.
    const std::string missing = run(moved);
    EXPECT_NE(missing.find("Soleil.pdb"), std::string::npos) << missing;
    EXPECT_NE(missing.find("status=1"), std::string::npos);
}

TEST(Theme, CommandLineOnlyReadsThePersonFilesAndNamesTheOneAtFault)
{
    const TempFolder empty("augurelle-theme-empty");
    const std::string here =
        "cd '" + empty.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) + "' ";

    // A typed person: nothing is created where the command runs.
    const std::string typed = run(here + "--theme --latitude 48,52 --longitude -2,20 --date 12/03/1950 "
                                         "--heure 14,30 2>&1; echo \" status=$?\"");
    // A typed person gets the full chart text, here with the Sun sign Poissons.
    EXPECT_NE(typed.find("Votre Signe = Poissons"), std::string::npos) << typed;
    EXPECT_NE(typed.find("status=0"), std::string::npos) << typed;
    // The folder stays empty: running a chart creates no person file or any other file.
    EXPECT_EQ(empty.count(), 0u) << "the folder stays empty";

    // A stored person where there are no person files: said, and still nothing created.
    const std::string none = run(here + "--theme --personne Marie 2>&1; echo \" status=$?\"");
    // The message quotes the full path of the missing Augurel.don.
    EXPECT_NE(none.find((empty.path() / "Augurel.don").string() + " » n'existe pas"), std::string::npos)
        << none;
    EXPECT_NE(none.find("status=1"), std::string::npos);
    // The message blames the person files, not the ephemeris.
    EXPECT_EQ(none.find("Soleil.pdb"), std::string::npos) << "the ephemeris is not to blame";
    EXPECT_EQ(empty.count(), 0u);

    const TempFolder blocked("augurelle-theme-blocked");
    ASSERT_EQ(WriteExamplePersons(blocked.path()), "");
    std::filesystem::remove(blocked / "Augurel.ret");
    // Augurel.ret is replaced by a folder of the same name, so the files exist but one of them
    // cannot be read. The message names that file.
    std::filesystem::create_directory(blocked / "Augurel.ret");
    const std::string folderInstead =
        run("cd '" + blocked.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) +
            "' --theme --personne Marie 2>&1; echo \" status=$?\"");
    EXPECT_NE(folderInstead.find("Augurel.ret » ne peut pas être lu"), std::string::npos) << folderInstead;
    EXPECT_NE(folderInstead.find("status=1"), std::string::npos);
}

TEST(Theme, DamagedStoredPersonIsNamedWithItsField)
{
    const TempFolder folder("augurelle-theme-damaged");
    ASSERT_EQ(WriteExamplePersons(folder.path()), "");
    {
        // Marie's hour becomes 99.99.
        std::fstream don(folder / "Augurel.don", std::ios::in | std::ios::out | std::ios::binary);
        // Four bytes at offset 132 + 128 of Augurel.don are overwritten with the float in the
        // machine's own layout. The stream closes at the end of the block, so the change is on
        // disk before the run.
        don.seekp(132 + 128);
        const float hour = 99.99f;
        don.write(reinterpret_cast<const char *>(&hour), 4);
    }
    const std::string before = folder.read("Augurel.don");
    const std::string out =
        run("cd '" + folder.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) +
            "' --theme --personne Marie 2>&1; echo \" status=$?\"");
    // The stored value is quoted in the field form, with a decimal comma: 99,99.
    EXPECT_NE(
        out.find("augurelle : la fiche « Marie » (Marie Dupont) est abîmée : Heure : « 99,99 » n'est pas une "
                 "heure du jour."),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("status=1"), std::string::npos);
    // "Longitude =" belongs to the chart text; its absence shows no chart was printed for the
    // damaged record.
    EXPECT_EQ(out.find("Longitude ="), std::string::npos) << "no chart of a damaged person";
    // The command neither rewrites nor repairs the damaged file.
    EXPECT_EQ(folder.read("Augurel.don"), before);
}

TEST(PersonCommands, ListShowsTheStoredPersonsAsTheFieldsDo)
{
    const TempFolder folder("augurelle-liste");
    const std::string cd =
        "cd '" + folder.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) + "' ";
    // With no person files, the list is empty and only the echoed status is printed.
    EXPECT_EQ(run(cd + "--liste 2>&1; echo \"status=$?\""), "status=0\n") << "no person files: nobody";
    EXPECT_EQ(folder.count(), 0u) << "and nothing created";

    ASSERT_EQ(WriteExamplePersons(folder.path()), "");
    const std::string list = run(cd + "--liste");
    // Each line is tab-separated: label, last name, first name, place, date, hour, latitude,
    // longitude. Hour and position are in the field forms, with a decimal comma and no trailing
    // zeros.
    EXPECT_EQ(list.substr(0, list.find('\n') + 1),
              "Marie\tDupont\tMarie\tParis\t12/03/1950\t14,3\t48,52\t-2,2\n");
    EXPECT_NE(list.find("Élise Q.\tTremblay\tÉlise\tQuébec\t15/08/1991\t17\t46,49\t71,13\n"),
              std::string::npos)
        << list;
    // The list has one line per example person.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), static_cast<long>(ExamplePersons().size()));

    // Files that disagree: what can be listed is, and the command says why
    // others may be missing, without writing anything.
    const std::string labels = folder.read("Augurel.ret");
    // Augurel.ret is cut to its first 36 bytes, so it no longer agrees with the other person
    // files.
    folder.write("Augurel.ret", labels.substr(0, 12 * 3));
    const std::string partial = run(cd + "--liste 2>/dev/null");
    // Only two persons are listed from the cut files, and the reason goes to the error stream.
    EXPECT_EQ(std::count(partial.begin(), partial.end(), '\n'), 2);
    EXPECT_NE(run(cd + "--liste 2>&1 >/dev/null").find("ne s'accordent pas"), std::string::npos);
    // The cut file is left as it was, since --liste writes nothing.
    EXPECT_EQ(folder.read("Augurel.ret"), labels.substr(0, 12 * 3));

    // --liste takes no person options; giving one ends with status 2.
    EXPECT_NE(run(cd + "--liste --nom X 2>&1; echo \" status=$?\"").find("status=2"), std::string::npos);
    // --ajouter needs the whole person, and the first missing option is named.
    EXPECT_NE(run(cd + "--ajouter --nom X 2>&1; echo \" status=$?\"").find("il manque --latitude"),
              std::string::npos);
    // The field's message ends with a full stop, and the echoed status follows on the next line.
    EXPECT_NE(run(cd + "--ajouter --nom X --latitude 91 --longitude 0 --date 01/01/2000 --heure 12 2>&1; "
                       "echo \" status=$?\"")
                  .find("Latitude : « 91 » dépasse 90 degrés.\n status=1"),
              std::string::npos);
    const std::string help = run(cd + "--help");
    EXPECT_NE(help.find("augurelle --liste"), std::string::npos) << help;
    EXPECT_NE(help.find("augurelle --ajouter"), std::string::npos) << help;
}

TEST(PersonCommands, LabelsTheListCannotShowOrAlreadyHasAreRefused)
{
    const TempFolder folder("augurelle-etiquette");
    ASSERT_EQ(WriteExamplePersons(folder.path()), "");
    const std::string cd =
        "cd '" + folder.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) + "' ";
    // The person to add; each case supplies the first name and, when given, the label.
    const std::string person =
        "--nom Roche --latitude 45,46 --longitude -4,5 --date 01/02/2003 --heure 4,05 ";
    // status is the expected exit code. said is the refusal message, or on success the start of
    // the line that --liste then shows.
    const struct {
        std::string options;
        int status;
        const char *said; // the message, or the line --liste then shows
    } cases[] = {
        {"--prenom Luc --etiquette TrèsLongNom", 1,
         "augurelle : --etiquette « TrèsLongNom » est trop long : la liste garde 8 caractères au plus, soit "
         "« TrèsLong ».\n"},
        {"--prenom Luc --etiquette Łukasz", 1, "la liste ne peut pas écrire « Ł »"},
        {"--prenom Luc --etiquette ' MARIE '", 1,
         "augurelle : « MARIE » est déjà le nom de Marie Dupont dans la liste ; donnez à cette personne un "
         "autre nom avec --etiquette.\n"},
        {"--prenom Luc --etiquette HÉLÈNE", 1, "est déjà le nom de Hélène"},
        {"--prenom Marie", 1, "« Marie » est déjà le nom de Marie Dupont"}, // the label by default
        {"--prenom Luc --etiquette Marie2", 0, "Marie2\tRoche\tLuc\t"},
        {"--prenom Luc --etiquette Huit-car", 0, "Huit-car\tRoche\tLuc\t"},
        {"--prenom Jean-Christophe", 0, "Jean-Chr\tRoche\tJean-Christophe\t"}, // cut as the window cuts it
    };
    // The three person files are read before each run, so a refusal can be shown to leave them
    // byte for byte the same.
    for (const auto &c : cases) {
        const std::string before =
            folder.read("Augurel.don") + folder.read("Augurel.ret") + folder.read("Augurel.nom");
        const std::string said = run(cd + "--ajouter " + person + c.options + " 2>&1; echo \"status=$?\"");
        EXPECT_NE(said.find("status=" + std::to_string(c.status)), std::string::npos) << c.options << "\n"
                                                                                      << said;
        if (c.status != 0) {
            EXPECT_NE(said.find(c.said), std::string::npos) << c.options << "\n" << said;
            EXPECT_EQ(folder.read("Augurel.don") + folder.read("Augurel.ret") + folder.read("Augurel.nom"),
                      before)
                << c.options;
        } else {
            // A successful --ajouter prints nothing but the echoed status.
            EXPECT_EQ(said, "status=0\n");
            // The added person then appears in the list under the expected label.
            EXPECT_NE(run(cd + "--liste").find(c.said), std::string::npos) << c.options;
        }
    }
    // A label stored as given finds its person again.
    EXPECT_EQ(run(cd + "--theme --personne Huit-car >/dev/null 2>&1; echo \"status=$?\""), "status=0\n");
}

TEST(PersonCommands, LocalHourAndAtlasPlaceAreTheUniversalOnesTyped)
{
    // Folder a receives the person from the atlas and the local hour. Folder b receives typed
    // coordinates, the Universal hour and the time zone. The two must give identical files.
    const TempFolder a("augurelle-locale"), b("augurelle-tu");
    const std::string program = "'" + std::string(AUGURELLE_EXECUTABLE) + "' ";
    const auto in = [&](const TempFolder &folder) {
        return "cd '" + folder.path().string() + "' && " + program;
    };
    // A birth certificate: the town and the local hour. By hand: the town's
    // coordinates (GeoNames: 45.43333 N, 4.4 E), the Universal hour, the zone.
    EXPECT_EQ(run(in(a) + "--ajouter --nom Lefèbvre --prenom Jean-Christophe --lieu-atlas 'saint etienne' "
                          "--date 14/07/1990 --heure-locale 14,30 --etiquette JC 2>&1; echo \"status=$?\""),
              "status=0\n");
    // 14,30 local time in July, at UTC+2, is 12,30 Universal time, which is the hour typed here.
    EXPECT_EQ(run(in(b) +
                  "--ajouter --nom Lefèbvre --prenom Jean-Christophe --lieu Saint-Étienne --latitude 45,26 "
                  "--longitude -4,24 --date 14/07/1990 --heure 12,30 --fuseau Europe/Paris --etiquette JC "
                  "2>&1; echo \"status=$?\""),
              "status=0\n");
    // All three person files must match byte for byte.
    for (const char *file : {"Augurel.don", "Augurel.ret", "Augurel.nom"})
        EXPECT_EQ(a.read(file), b.read(file)) << file;
    // The stored position is in degrees.minutes, with east negative: 45,26 and -4,24.
    EXPECT_EQ(run(in(a) + "--liste"),
              "JC\tLefèbvre\tJean-Christophe\tSaint-Étienne\t14/07/1990\t12,3\t45,26\t-4,24\n");

    // The same chart, and the same numbers, as from the Universal hour and date.
    const std::string paris = "--nom Dupont --prenom Marie --lieu-atlas Paris ";
    // The typed coordinates that the atlas gives for Paris.
    const std::string byHand = "--nom Dupont --prenom Marie --lieu Paris --latitude 48,51 --longitude -2,21 ";
    // In each pair, the local form and the Universal form must print the same output and the same
    // status.
    const struct {
        const char *mode;
        std::string local, universal;
    } same[] = {
        {"--theme", paris + "--date 14/07/1990 --heure-locale 14,30",
         byHand + "--date 14/07/1990 --heure 12,30"},
        // 27 October 2024, 02,30 came twice: O the first (summer time), N the second.
        {"--theme", paris + "--date 27/10/2024 --heure-locale 2,30 --heure-ete O",
         byHand + "--date 27/10/2024 --heure 0,30"},
        {"--theme --json", paris + "--date 27/10/2024 --heure-locale 2,30 --heure-ete n",
         byHand + "--date 27/10/2024 --heure 1,30"},
        // Sydney, New Year's night: the Universal date is the day before.
        {"--numerologie",
         "--nom Smith --prenom Ann --lieu-atlas Sydney --date 01/01/2000 --heure-locale 0,30",
         "--nom Smith --prenom Ann --date 31/12/1999 --heure 13,30"},
        {"--theme --json",
         "--nom Smith --prenom Ann --lieu-atlas Sydney --date 01/01/2000 --heure-locale 0,30",
         "--nom Smith --prenom Ann --lieu Sydney --latitude -33,52 --longitude -151,12 --date 31/12/1999 "
         "--heure 13,30"},
        // Before standard time, the place's own mean time: Brest, 4° 29′ W, is 0:17:56 behind Greenwich.
        {"--theme", "--nom X --lieu-atlas 'Brest, FR' --date 26/02/1880 --heure-locale 22,30",
         "--nom X --lieu Brest --latitude 48,24 --longitude 4,29 --date 26/02/1880 --heure 22,48"},
        {"--theme",
         "--nom X --latitude 48,51 --longitude -2,21 --fuseau Europe/Paris --date 01/01/1900 "
         "--heure-locale 12",
         "--nom X --latitude 48,51 --longitude -2,21 --date 01/01/1900 --heure 11,51"},
    };
    // The whole outputs are compared, echoed status included, and that status must be 0.
    for (const auto &c : same) {
        const std::string local = run(in(a) + c.mode + " " + c.local + " 2>&1; echo \"status=$?\"");
        EXPECT_EQ(local, run(in(a) + c.mode + " " + c.universal + " 2>&1; echo \"status=$?\"")) << c.local;
        EXPECT_NE(local.find("status=0"), std::string::npos) << local;
    }

    // Status 1 marks data that cannot be used. Status 2 marks options that are missing or do not
    // go together.
    const struct {
        std::string options;
        int status;
        const char *said;
    } refused[] = {
        {paris + "--date 27/10/2024 --heure-locale 02,30", 1,
         "augurelle : l'heure locale 02,30 du 27/10/2024 a eu lieu deux fois à Europe/Paris : d'abord à "
         "UTC+2, "
         "heure "
         "d'été, soit 00,30 TU, puis à UTC+1, heure d'hiver, soit 01,30 TU. Dites laquelle avec --heure-ete "
         "O"},
        {paris + "--date 31/03/2024 --heure-locale 02,30", 1,
         "augurelle : l'heure locale 02,30 du 31/03/2024 n'existe pas à Europe/Paris : les horloges sont "
         "passées de "
         "02,00 à 03,00"},
        {paris + "--date 31/03/2024 --heure-locale midi", 1,
         "augurelle : Heure locale : « midi » n'est pas une heure"},
        {"--nom X --latitude 1 --longitude 1 --date 01/01/2000 --heure-locale 12", 2,
         "demande un fuseau horaire"},
        {paris + "--date 01/01/2000 --heure 12 --heure-locale 12", 2, "--heure-locale tient lieu de --heure"},
        {paris + "--latitude 1 --date 01/01/2000 --heure 12", 2, "--lieu-atlas tient lieu de --latitude"},
        {paris + "--date 01/01/2000 --heure-locale 12 --heure-ete peut-être", 2, "--heure-ete attend O"},
        {"--nom X --lieu-atlas Zzyzxqw --date 01/01/2000 --heure 12", 1,
         "aucun lieu de l'atlas ne correspond à « Zzyzxqw »"},
        {paris + "--date 01/01/2000 --heure 12 --fuseau Mars/Olympus", 1,
         "fuseau horaire inconnu : « Mars/Olympus »"},
        {"--nom X --longitude 1 --date 01/01/2000 --heure 12", 2,
         "il manque --latitude (ou --lieu-atlas, ou --personne)"},
        {"--nom X --latitude 1 --longitude 1 --date 01/01/2000", 2, "il manque --heure (ou --heure-locale"},
        // A day skipped, and the ends of the calendar.
        {"--nom X --latitude -13,5 --longitude 171,45 --fuseau Pacific/Apia --date 30/12/2011 --heure-locale "
         "12",
         1, "les horloges sont passées de 00,00 le 30/12/2011 à 00,00 le 31/12/2011"},
        {"--nom X --latitude 1 --longitude 1 --fuseau America/New_York --date 31/12/9999 --heure-locale "
         "23,59",
         1, "tombe hors du calendrier en temps universel"},
        {paris + "--date 01/01/2000 --heure 12 --fuseau ../../../etc/localtime", 1, "fuseau horaire inconnu"},
        {paris + "--date 01/01/2000 --heure-locale 99999999999999999999", 1, "n'est pas une heure du jour"},
        {"--nom X --latitude Paris --longitude 1 --date 01/01/2000 --heure 12", 1,
         "augurelle : Latitude : « Paris » n'est pas un nombre."},
        {"--nom X --latitude 1 --longitude est --date 01/01/2000 --heure 12", 1,
         "augurelle : Longitude : « est » n'est pas un nombre."},
        {"--nom X --latitude 1 --longitude 1 --date 01/01/2000 --heure midi", 1,
         "augurelle : Heure : « midi » n'est pas une heure du jour."},
    };
    // Only the error stream is kept, followed by the echoed status.
    for (const auto &r : refused) {
        const std::string said = run(in(a) + "--theme " + r.options + " 2>&1 >/dev/null; echo \"status=$?\"");
        EXPECT_NE(said.find(r.said), std::string::npos) << r.options << "\n" << said;
        EXPECT_NE(said.find("status=" + std::to_string(r.status)), std::string::npos) << r.options << "\n"
                                                                                      << said;
    }
    // Stored nothing, and said the same way by --ajouter.
    EXPECT_EQ(run(in(a) + "--ajouter " + refused[0].options + " 2>/dev/null; echo \"status=$?\""),
              "status=1\n");
    // Folder a's records still equal folder b's, so the refused additions stored nothing.
    EXPECT_EQ(a.read("Augurel.don"), b.read("Augurel.don"));

    // A date the ephemeris was not checked for: the chart, and a warning.
    const std::string old = run(
        in(a) +
        "--theme --nom Hugo --lieu-atlas Besançon --date 26/02/1802 --heure-locale 22,30 2>&1 >/dev/null; "
        "echo \"status=$?\"");
    // A date outside 1900–2100 still gives a chart and status 0, with one warning on the error
    // stream naming the date.
    EXPECT_EQ(
        old,
        "augurelle : Attention : le thème est calculé pour le 26/02/1802, hors des années 1900 à 2100 pour "
        "lesquelles la précision des éphémérides a été vérifiée ; les astres peuvent s'y écarter davantage "
        "de leur place réelle.\nstatus=0\n");
}

TEST(Interpretation, CommandLinePrintsBothTextsOfTheChart)
{
    const TempFolder empty("augurelle-interpretation");
    const std::string here =
        "cd '" + empty.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) + "' --theme ";
    const std::string marie =
        "--nom Dupont --prenom Marie --latitude 48,52 --longitude -2,20 --date 12/03/1950 "
        "--heure 14,30 ";
    const ShippedFiles files = shippedFiles();
    const StudyInput input = person(kMarie);

    // Without a sky date the natal chart is used, in Placidus. With one, the Campanus chart of
    // that day's sky is used.
    struct Case {
        const char *options;
        std::optional<std::string> sky;
    };
    // The lower-case "campanus" on the command line is matched to the Campanus system.
    const Case cases[] = {{"--interpretation", std::nullopt},
                          {"--maisons campanus --ciel-du-jour 14/07/2001 --interpretation", "14/07/2001"}};
    for (const Case &c : cases) {
        std::optional<SkyDate> sky;
        if (c.sky) sky = skyEphemerisDay(*c.sky);
        const ChartResult chart =
            ComputeRequestedChart(input, c.sky ? "Campanus" : "Placidus", files.ephemeris(), sky);
        ASSERT_TRUE(chart.ok());
        // The command prints the theme text, two CR LF, the houses and aspects text, and a final
        // CR LF.
        const std::string expected =
            ThemeText(chart.state) + "\r\n\r\n" + HousesAndAspectsText(chart.state) + "\r\n";
        EXPECT_EQ(run(here + marie + c.options), expected) << c.options;
        // The portrait stays Marie's own (Poissons), whatever the sky's Sun.
        EXPECT_EQ(expected.rfind("LES POISSONS", 0), 0u) << c.options;
        // The Sun in Cancer appears only in the chart of the July sky.
        EXPECT_EQ(expected.find("SOLEIL\r\nDans Le Cancer\r\n") != std::string::npos, c.sky.has_value());
    }
    // No JSON form of a text.
    const std::string both = run(here + marie + "--interpretation --json 2>&1; echo \" status=$?\"");
    // --interpretation together with --json is refused as an option error.
    EXPECT_NE(both.find("--interpretation et --json"), std::string::npos) << both;
    EXPECT_NE(both.find("status=2"), std::string::npos) << both;
}

TEST(Interpretation, TextesListsEveryTableSpelledRight)
{
    const std::string listing =
        run("'" + std::string(AUGURELLE_EXECUTABLE) + "' --textes; echo \"status=$?\"");
    const std::string status = "status=0\n";
    // The listing must at least hold the echoed status, which is then cut off its end.
    ASSERT_GE(listing.size(), status.size());
    EXPECT_EQ(listing.substr(listing.size() - status.size()), status);
    const std::string text = listing.substr(0, listing.size() - status.size());
    // --textes prints exactly ContentListing, with LF line ends only.
    EXPECT_EQ(text, ContentListing());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("## SignPortraits Bélier\n LE BELIER\n", 0), 0u);

    // Every heading names a table, in the designed order, and a key.
    const std::vector<std::string> order = {"SignPortraits", "BodyGeneralInSigns",
                                            "BodyInSign",    "BodyGeneralInHouses",
                                            "BodyInHouse",   "PairTexts",
                                            "Guide",         "Symbolism",
                                            "Evolution",     "Heredity",
                                            "Destiny",       "Personality",
                                            "Compatibility", "Tarot"};
    // entries counts the headings of each table. last holds the order index of the previous
    // heading's table.
    std::map<std::string, int> entries;
    std::size_t last = 0;
    std::istringstream lines(text);
    std::string line, prose, tarotProse, table;
    while (std::getline(lines, line)) {
        // Any line that is not a heading is prose of the current table. Tarot lines are also kept
        // apart for their own spelling check.
        if (line.rfind("## ", 0) != 0) {
            prose += line + '\n';
            if (table == "Tarot") tarotProse += line + '\n';
            continue;
        }
        // The table name runs from after "## " to the next blank, and the rest of the line is the
        // key.
        const auto blank = line.find(' ', 3);
        ASSERT_NE(blank, std::string::npos) << line;
        table = line.substr(3, blank - 3);
        const auto at = std::find(order.begin(), order.end(), table);
        ASSERT_NE(at, order.end()) << line;
        const std::size_t index = static_cast<std::size_t>(at - order.begin());
        // The index may stay the same or grow but never go back, so each table's entries come
        // together and in the given order.
        EXPECT_GE(index, last) << line;
        last = index;
        ++entries[table];
    }
    // Two counts are taken from the tables themselves; the others are fixed.
    const std::map<std::string, int> counts = {
        {"SignPortraits", 12},
        {"BodyGeneralInSigns", 8},
        {"BodyInSign", 108},
        {"BodyGeneralInHouses", 10},
        {"BodyInHouse", 120},
        {"PairTexts", 132},
        {"Guide", 4},
        {"Symbolism", 2},
        {"Evolution", 55},
        {"Heredity", 31},
        {"Destiny", 25},
        {"Personality", static_cast<int>(Content(ContentTable::Personality).entries().size())},
        {"Compatibility", 9},
        {"Tarot", static_cast<int>(Content(ContentTable::Tarot).entries().size())}};
    EXPECT_EQ(entries, counts);
    for (const char *heading :
         {"## PairTexts MARS-SATURNE D\nD", "## BodyInSign MERCURE Bélier\n", "## BodyInHouse SOLEIL I\n",
          "## Guide 1\n                  * * *  I N T", "## Guide 4\n    La Fortune:\n",
          "## Symbolism Planetes\n\nLes Planètes\n", "## Symbolism Maisons\n\n LES  MAISONS\n",
          "## Evolution 1 1\n Le 1 ", "## Personality 7 TRAVAIL 2\n ",
          "## Compatibility 1\nBonne avec 2,6\nMoyenne avec 5,7\nEviter 8,9\nMauvaise avec 1\n",
          "## Tarot 1 description 1\n", "## Tarot 106 position 10\n"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;

    // French spelling: hunspell knows all but a few words, in all the texts
    // and in the tarot's alone; the proper names and the technical words it
    // lacks are listed beside the tests.
    const std::string have =
        run("command -v hunspell >/dev/null && hunspell -D </dev/null 2>&1 | grep -c fr_FR");
    // hunspell -D lists the dictionaries it can load, and grep -c counts the fr_FR lines. A
    // nonzero digit in the output means the French dictionary is there.
    ASSERT_NE(have.find_first_of("123456789"), std::string::npos)
        << "hunspell and its French dictionary are needed (scripts/setup installs them)";
    const TempFolder folder("augurelle-spelling");
    // The words are written to a file. hunspell -l prints each word it does not know, with the
    // file given by -p as a personal list of accepted words.
    const auto spelling = [&](const std::string &name, const std::string &words, std::size_t atLeast) {
        folder.write(name, words);
        const std::string check = "hunspell -d fr_FR -l -p '" + std::string(AUGURELLE_TEST_DATA) +
                                  "/noms-propres.txt' < '" + (folder / name).string() + "'";
        std::istringstream unknown(run(check));
        std::string list;
        std::size_t wrong = 0;
        for (std::string word; unknown >> word; ++wrong)
            list += word + ' ';
        // Words are counted between blanks of every kind: "mot\u00a0:" is one word.
        std::string blanks = words;
        // The no-break space and the narrow no-break space count as plain blanks, so a word and
        // the punctuation it is kept beside count as two words.
        for (const std::string space : {"\u00a0", "\u202f"})
            for (auto at = blanks.find(space); at != std::string::npos; at = blanks.find(space, at))
                blanks.replace(at, space.size(), " ");
        std::size_t total = 0;
        std::istringstream all(blanks);
        for (std::string word; all >> word;)
            ++total;
        EXPECT_GT(total, atLeast) << name;
        // Fewer than 0.5% of the words may be unknown. For 80 000 words, that allows under 400.
        EXPECT_LT(static_cast<double>(wrong), 0.005 * static_cast<double>(total)) << name << ": " << list;
    };
    spelling("prose.txt", prose, 80000);
    spelling("tarot.txt", tarotProse, 40000);
}

TEST(NumerologyCommand, PrintsTheResultsThenTheDetailsAndWritesNothing)
{
    const TempFolder folder("augurelle-numerologie");
    const std::string cd =
        "cd '" + folder.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) + "' --numerologie ";
    // The expected output is the results, two CR LF, the details and a final CR LF.
    const auto printed = [](const std::vector<std::string> &names, bool married, int day, int month,
                            int year) {
        const NumerologyResult r = NumerologyNumbers(names, married, day, month, year);
        return ResultsText(r) + "\r\n\r\n" + DetailsText(r) + "\r\n";
    };
    const std::string jean = "--nom Martin --prenom Jean --date 12/03/1950 ";
    // The mother's name comes third, and a typed person is unmarried.
    EXPECT_EQ(run(cd + jean + "--mere Dupont"), printed({"Martin", "Jean", "Dupont"}, false, 12, 3, 1950));
    // --marie o marks the person as married and adds the spouse's last and first names.
    EXPECT_EQ(run(cd + jean + "--mere Dupont --marie o --conjoint Durand --conjoint-prenom Marie"),
              printed({"Martin", "Jean", "Dupont", "Durand", "Marie"}, true, 12, 3, 1950));
    EXPECT_EQ(run(cd + jean + "--conjoint Durand"), printed({"Martin", "Jean", ""}, false, 12, 3, 1950))
        << "a typed person is unmarried unless told so";
    EXPECT_EQ(folder.count(), 0u) << "nothing written for a typed person";

    // A stored person: its record's names, unless an option says otherwise.
    ASSERT_EQ(WriteExamplePersons(folder.path()), "");
    const std::string persons = folder.read("Augurel.don"), labels = folder.read("Augurel.ret");
    // The stored married person brings an empty mother's name and the spouse's two names.
    EXPECT_EQ(run(cd + "--personne Hélène"),
              printed({"Lefèvre", "Hélène", "", "Garnier", "Paul"}, true, 23, 10, 1982));
    // --marie N drops the spouse's names, and --mere replaces the stored mother's name.
    EXPECT_EQ(run(cd + "--personne Hélène --marie N --mere Roux"),
              printed({"Lefèvre", "Hélène", "Roux"}, false, 23, 10, 1982));
    EXPECT_EQ(run(cd + "--personne Lucien"), printed({"Martin", "Lucien", "Berthier"}, false, 7, 7, 1968));
    // --conjoint on a stored unmarried person makes them married, with the spouse's first name
    // left empty.
    EXPECT_EQ(run(cd + "--personne Lucien --conjoint Perrin"),
              printed({"Martin", "Lucien", "Berthier", "Perrin", ""}, true, 7, 7, 1968));
    // The person files are read but never written.
    EXPECT_EQ(folder.read("Augurel.don"), persons);
    EXPECT_EQ(folder.read("Augurel.ret"), labels);

    const std::pair<std::string, std::string> refused[] = {
        {"--personne Lucien --marie peut-être", "--marie attend O (marié) ou N (non marié)"},
        {"--nom Martin", "il manque --date (ou --personne)"},
        {"--personne Inconnu", "aucune personne enregistrée sous le nom « Inconnu »"},
        {"--nom Martin --date 31/02/1950", "Date"},
        {"--nom Martin --date 12/03/1950 --signe Lion", "option inconnue « --signe »"},
    };
    for (const auto &[options, message] : refused) {
        const std::string out = run(cd + options + " 2>&1; echo \" status=$?\"");
        EXPECT_NE(out.find(message), std::string::npos) << options << "\n" << out;
        // No results are printed for a refused command.
        EXPECT_EQ(out.find("Votre NOMBRE"), std::string::npos) << options;
    }
    // A missing option ends with status 2; an unknown stored person ends with status 1.
    EXPECT_NE(run(cd + "--nom Martin 2>&1; echo \" status=$?\"").find("status=2"), std::string::npos);
    EXPECT_NE(run(cd + "--personne Inconnu 2>&1; echo \" status=$?\"").find("status=1"), std::string::npos);
    EXPECT_NE(run(cd + "--help").find("--conjoint-prenom"), std::string::npos);
}

TEST(BiorhythmCommand, WritesTheMonthAsTheWindowDrawsIt)
{
    const TempFolder folder("augurelle-biorythmes");
    const std::string cd =
        "cd '" + folder.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) + "' --biorythmes ";
    const std::string lea = "--nom Durand --prenom Léa --date 01/03/1950 --heure 0 ";
    // Both images are written in one run, and nothing is printed.
    EXPECT_EQ(run(cd + lea + "--mois 3/1950 --png mars.png --svg mars.svg 2>&1; echo \"status=$?\""),
              "status=0\n");
    const std::string png = folder.read("mars.png");
    ASSERT_GE(png.size(), 24u);
    // Bytes 1 to 3 of the PNG signature spell "PNG".
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto be32 = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(png[at])) << 24) |
               (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) |
               unsigned(static_cast<unsigned char>(png[at + 3]));
    };
    // The image has the same size as the chart window, 736 × 521.
    EXPECT_EQ(be32(16), 736u);
    EXPECT_EQ(be32(20), 521u);
    const std::string svg = folder.read("mars.svg");
    EXPECT_NE(svg.find("Critique"), std::string::npos);
    EXPECT_NE(svg.find("Pour le Mois de"), std::string::npos);
    // Titled as the biorhythms they are, not as a chart.
    EXPECT_EQ(svgElement(svg, "title"), "Biorythmes");
    EXPECT_EQ(svgElement(svg, "desc"),
              "Biorythmes de Léa Durand pour le mois de mars 1950, tracés par Augurelle");
    // The month of the birth is not one before it.
    EXPECT_EQ(svg.find("Ce mois précède la naissance."), std::string::npos);

    ASSERT_EQ(WriteExamplePersons(folder.path()), "");
    // The person is taken from the records, and the month is written as a PDF.
    EXPECT_EQ(run(cd + "--personne Marie --mois 02/2024 --pdf fevrier.pdf 2>&1; echo \"status=$?\""),
              "status=0\n");
    EXPECT_EQ(folder.read("fevrier.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(pdfTitle(folder.read("fevrier.pdf")), "Biorythmes");
    // Marie was born in March 1950: the month before says so.
    EXPECT_EQ(run(cd + "--personne Marie --mois 02/1950 --svg avant.svg 2>&1; echo \"status=$?\""),
              "status=0\n");
    const std::string before = folder.read("avant.svg");
    // The month before the birth carries a note saying so.
    EXPECT_NE(before.find("Ce mois précède la naissance."), std::string::npos);
    EXPECT_EQ(svgElement(before, "desc"),
              "Biorythmes de Marie Dupont pour le mois de février 1950, tracés par Augurelle");

    // Each case gives the options, the expected message and the expected status.
    const std::tuple<std::string, std::string, int> refused[] = {
        {lea + "--mois 13/2025 --png x.png", "« 13/2025 » n'est pas un mois", 1},
        {lea + "--mois mars --png x.png", "« mars » n'est pas un mois", 1},
        {lea + "--png x.png", "il manque --mois", 2},
        {lea + "--mois 03/2025", "il manque le fichier de l'image", 2},
        {"--mois 03/2025 --png x.png", "il manque --date", 2},
    };
    for (const auto &[options, message, status] : refused) {
        const std::string out = run(cd + options + " 2>&1; echo \" status=$?\"");
        EXPECT_NE(out.find(message), std::string::npos) << options << "\n" << out;
        EXPECT_NE(out.find("status=" + std::to_string(status)), std::string::npos) << options << "\n" << out;
    }
    // None of the refused cases writes the image.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.png"));
}

TEST(TarotCommand, PrintsACardsTextADrawOrThePictures)
{
    const TempFolder folder("augurelle-tarot");
    const std::string tarot =
        "cd '" + folder.path().string() + "' && '" + std::string(AUGURELLE_EXECUTABLE) + "' --tarot ";
    // The text as the window shows it, CR LF, then a line end.
    EXPECT_EQ(run(tarot + "--carte 1 --position 10"), *CardText(1, 10) + "\r\n");
    EXPECT_EQ(run(tarot + "--carte 93 --position 3"), *CardText(93, 3) + "\r\n");
    // Position 11 is outside 1–10 and prints as position 0. No --position at all prints the same
    // way.
    EXPECT_EQ(run(tarot + "--carte 64 --position 11"), *CardText(64, 0) + "\r\n");
    EXPECT_EQ(run(tarot + "--carte 65"), *CardText(65, 0) + "\r\n");

    // A draw: one line per laid card, "N<tab>NAME<tab>PLACE"; a seed gives
    // the same draw each time.
    const auto lines = [](const std::string &text) {
        // Each line is split at every tab, and empty fields are kept.
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            std::size_t from = 0;
            for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
                fields.push_back(line.substr(from, tab - from));
            fields.push_back(line.substr(from));
            rows.push_back(fields);
        }
        return rows;
    };
    struct Draw {
        std::string options;
        int first, last;
    };
    // Each spread lays ten distinct cards from 1–22, or from 51–106 with --mineurs, listed as
    // positions 1 to 10 in order. The same seed gives the same output.
    for (const Draw &d : {Draw{"croix", 1, 22}, Draw{"croix --mineurs", 51, 106}, Draw{"arbre", 1, 22},
                          Draw{"celtique", 1, 22}}) {
        const std::string out = run(tarot + "--tirage " + d.options + " --graine 12345");
        EXPECT_EQ(out, run(tarot + "--tirage " + d.options + " --graine 12345")) << d.options;
        const auto rows = lines(out);
        ASSERT_EQ(rows.size(), 10u) << d.options;
        std::set<int> cards;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 3u) << d.options;
            const int card = std::stoi(rows[i][0]);
            EXPECT_TRUE(card >= d.first && card <= d.last) << d.options << ' ' << card;
            EXPECT_EQ(rows[i][1], CardName(card));
            EXPECT_EQ(rows[i][2], "position " + std::to_string(i + 1));
            cards.insert(card);
        }
        EXPECT_EQ(cards.size(), 10u) << d.options;
    }
    // The bohemians' spread lays 28 cards, 21 minors and 7 majors. Every place is distinct, majors
    // lie only in column 3, and rows 2, 5 and 7 stay empty.
    const auto bohemians = lines(run(tarot + "--tirage bohemiens --graine 9"));
    ASSERT_EQ(bohemians.size(), 28u);
    std::set<int> minors, majors;
    std::set<std::string> places;
    for (const auto &row : bohemians) {
        ASSERT_EQ(row.size(), 3u);
        const int card = std::stoi(row[0]);
        (card <= 22 ? majors : minors).insert(card);
        EXPECT_EQ(row[1], CardName(card));
        places.insert(row[2]);
        // Only the majors lie in column 3.
        const bool majorColumn = row[2].ends_with("colonne 3");
        EXPECT_EQ(majorColumn, card <= 22) << row[2];
        for (const char *empty : {"rangée 2 ", "rangée 5 ", "rangée 7 "})
            EXPECT_EQ(row[2].find(empty), std::string::npos) << row[2];
    }
    EXPECT_EQ(minors.size(), 21u);
    EXPECT_EQ(majors.size(), 7u);
    EXPECT_EQ(places.size(), 28u);
    EXPECT_TRUE(places.count("rangée 9 colonne 3"));

    // The pictures: 78 PNG files of 85 × 159, in a folder made for them.
    EXPECT_EQ(run(tarot + "--images 'cartes/du jeu' 2>&1; echo \"status=$?\""), "status=0\n");
    int pictures = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path() / "cartes" / "du jeu")) {
        const std::string name = entry.path().filename().string();
        // substr(6) skips "carte-", and stoi stops at ".png".
        const int card = std::stoi(name.substr(6));
        EXPECT_TRUE(IsCard(card)) << name;
        EXPECT_EQ(name, "carte-" + std::to_string(card) + ".png");
        const std::string png = TempFolder::readFile(entry.path());
        ASSERT_GE(png.size(), 24u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        const auto be32 = [&](std::size_t at) {
            return (unsigned(static_cast<unsigned char>(png[at])) << 24) |
                   (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
                   (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) |
                   unsigned(static_cast<unsigned char>(png[at + 3]));
        };
        // Each card picture is 85 × 159.
        EXPECT_EQ(be32(16), 85u) << name;
        EXPECT_EQ(be32(20), 159u) << name;
        ++pictures;
    }
    // There is one picture per card, 78 in all.
    EXPECT_EQ(pictures, 78);

    // A plain file named "fichier" means a folder beneath it cannot be created.
    folder.write("fichier", "x");
    // Wrong numbers and folders that cannot be made end with status 1. Misused or conflicting
    // options end with status 2.
    const std::tuple<std::string, std::string, int> refused[] = {
        {"--carte 23 --position 1", "il n'y a pas de carte numéro 23", 1},
        {"--carte 0", "il n'y a pas de carte numéro 0", 1},
        {"--carte 107", "il n'y a pas de carte numéro 107", 1},
        {"--carte sept", "--carte attend un numéro de carte", 2},
        {"--carte 5 --position haut", "--position attend un nombre", 2},
        {"--tirage pyramide", "--tirage attend croix, arbre, bohemiens ou celtique", 2},
        {"--tirage arbre --mineurs", "--mineurs ne va qu'avec --tirage croix", 2},
        {"--tirage croix --graine -4", "--graine attend un nombre entier positif", 2},
        {"--tirage croix --carte 3", "ne donnez qu'une des options", 2},
        {"--tirage croix --position 3", "« --position » ne va pas avec --tirage", 2},
        {"", "choisissez l'une des options", 2},
        {"--images fichier/cartes", "n'a pas pu être créé", 1},
        {"--carte", "attend une valeur", 2},
        {"--jeu 3", "option inconnue « --jeu »", 2},
    };
    for (const auto &[options, message, status] : refused) {
        const std::string out = run(tarot + options + " 2>&1; echo \" status=$?\"");
        EXPECT_NE(out.find(message), std::string::npos) << options << "\n" << out;
        EXPECT_NE(out.find("status=" + std::to_string(status)), std::string::npos) << options << "\n" << out;
    }
    EXPECT_NE(run(tarot + "--help").find("--tirage croix|arbre|bohemiens|celtique"), std::string::npos);
}

TEST(AtlasCommand, PrintsThePlacesANameFinds)
{
    const std::string atlas = "'" + std::string(AUGURELLE_EXECUTABLE) + "' --atlas ";
    // GeoNames' Paris, 48.85341 N 2.3488 E: 48° 51′, 2° 21′ east (negative).
    const std::string paris = run(atlas + "'Paris, FR'; echo \"status=$?\"");
    // The first line gives the name, country code, latitude and longitude in degrees.minutes (east
    // negative) and the time zone. 48.85341° is 48°51.2′, shown as 48,51; 2.3488° is 2°20.9′,
    // shown as -2,21.
    EXPECT_EQ(paris.substr(0, paris.find('\n') + 1), "Paris\tFR\t48,51\t-2,21\tEurope/Paris\n");
    std::istringstream lines(paris);
    int count = 0;
    // Every line up to the echoed status has five tab-separated fields, all in the country FR.
    for (std::string line; std::getline(lines, line) && line != "status=0"; ++count) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
        EXPECT_NE(line.find("\tFR\t"), std::string::npos) << line;
    }
    EXPECT_TRUE(count >= 3 && count <= 20) << paris; // Paris, La Défense, Paris-Plage...
    EXPECT_NE(paris.find("status=0\n"), std::string::npos);
    // Several words are one name.
    const std::string newYork = run(atlas + "New York");
    // Several words form one name. The positive longitude is west, and zero minutes are dropped,
    // giving "74".
    EXPECT_EQ(newYork.substr(0, newYork.find('\n') + 1), "New York City\tUS\t40,43\t74\tAmerica/New_York\n");

    // An unknown name prints nothing on the standard output and ends with status 1; the message
    // goes to the error stream.
    EXPECT_EQ(run(atlas + "Zzyzxqw 2>/dev/null; echo \"status=$?\""), "status=1\n") << "nothing on stdout";
    EXPECT_EQ(run(atlas + "Zzyzxqw 2>&1 >/dev/null"),
              "augurelle : aucun lieu de l'atlas ne correspond à « Zzyzxqw »\n");
    // With no name, the usage is printed and the status is 2.
    const std::string none = run(atlas + "2>&1; echo \"status=$?\"");
    EXPECT_NE(none.find("Utilisation : augurelle --atlas NOM"), std::string::npos) << none;
    EXPECT_NE(none.find("status=2"), std::string::npos) << none;
    const std::string help = run(atlas + "--help; echo \"status=$?\"");
    EXPECT_NE(help.find("GeoNames (www.geonames.org), licence CC BY 3.0"), std::string::npos) << help;
    EXPECT_NE(help.find("status=0"), std::string::npos) << help;
    const std::string usage = run("'" + std::string(AUGURELLE_EXECUTABLE) + "' --help");
    EXPECT_NE(usage.find("augurelle --atlas NOM"), std::string::npos) << usage;
    EXPECT_NE(usage.find("Atlas des lieux : GeoNames (www.geonames.org), licence CC BY 3.0"),
              std::string::npos);
}

TEST(SystemReasons, CommandLineSaysThemInFrench)
{
    const TempFolder folder("augurelle-reasons");
    // a.png is a plain file, so any path through it fails.
    folder.write("a.png", "x");
    std::filesystem::create_directories(folder.path() / "dossier");
    // fiches/Augurel.don is a folder where a person file is expected.
    std::filesystem::create_directories(folder.path() / "fiches" / "Augurel.don");
    std::filesystem::create_directories(folder.path() / "lecture-seule");
    // lecture-seule gives its owner only read and search rights, so nothing can be created in it.
    std::filesystem::permissions(folder.path() / "lecture-seule",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string person = "--nom Martin --prenom Jean --lieu Rennes --latitude 48,07 --longitude 1,41 "
                               "--date 12/03/1950 --heure 9,30 ";
    struct Case {
        const char *where; // the folder it runs in, under the test's
        std::string command;
        std::string message;
        bool failsForRoot;
    };
    const Case cases[] = {
        {".", "--tarot --images a.png",
         "le dossier « a.png » n'a pas pu être créé : un fichier porte déjà ce nom", true},
        {".", "--tarot --images a.png/cartes",
         "« a.png/cartes » n'a pas pu être créé : un élément du chemin n'est pas un dossier", true},
        {".", "--tarot --images lecture-seule/cartes", "n'a pas pu être créé : accès refusé", false},
        {".", "--theme " + person + "--png a.png/theme.png",
         "« a.png/theme.png » : un élément du chemin n'est pas un dossier", true},
        {".", "--theme " + person + "--svg absent/theme.svg",
         "« absent/theme.svg » : fichier ou dossier introuvable", true},
        {".", "--theme " + person + "--png lecture-seule/theme.png",
         "« lecture-seule/theme.png » : accès refusé", false},
        {".", "--biorythmes " + person + "--mois 03/2025 --pdf dossier", "« dossier » : c'est un dossier",
         true},
        {"fiches", "--ajouter " + person + "--etiquette Jean",
         "« Augurel.don » est un dossier et non un fichier", true},
        {"fiches", "--liste", "« Augurel.don » est un dossier et non un fichier", true},
        {".", "--dossier-personnel --liste",
         "« " + (folder.path() / "a.png/donnees/augurelle").string() +
             " » : un élément du chemin n'est pas un dossier",
         true},
    };
    for (const Case &c : cases) {
        if (!c.failsForRoot && ::geteuid() == 0) continue; // root may write in any folder
        // XDG_DATA_HOME points beneath the plain file a.png, so the personal data folder asked for
        // by --dossier-personnel cannot be made.
        const std::string out =
            run("cd '" + (folder.path() / c.where).string() + "' && XDG_DATA_HOME='" +
                (folder.path() / "a.png/donnees").string() + "' '" + std::string(AUGURELLE_EXECUTABLE) +
                "' " + c.command + " 2>&1; echo \" status=$?\"");
        EXPECT_NE(out.find(c.message), std::string::npos) << c.command << "\n" << out;
        EXPECT_NE(out.find("status=1"), std::string::npos) << c.command << "\n" << out;
        // None of the system's own words, which are English here.
        for (int code = 1; code < 134; ++code)
            EXPECT_EQ(out.find(std::strerror(code)), std::string::npos) << c.command << "\n" << out;
    }
    // Gives the owner full rights again on the folder made read-only above.
    std::filesystem::permissions(folder.path() / "lecture-seule", std::filesystem::perms::owner_all);
}
