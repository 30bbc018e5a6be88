/*
 * Runs "--theme" from parsed arguments to printed output. The command checks the options, settles
 * the house system and resolves the person from options or stored files. It reads the optional
 * sky-of-the-day date, opens the ephemeris files and computes the chart. Next it writes any
 * requested images through the caller's writer. Last it prints one of three forms: the
 * interpretation texts, JSON built by json with the number and jsonString helpers, or the data
 * panel. The images are written before anything goes to `out`, so a failed image write returns 1
 * and prints no chart text.
 */
#include "commands/themecommand.h"

#include "astro/chart.h"
#include "chart/wheel.h"
#include "commands/commandline.h"
#include "interpretation/interpretation.h"
#include "records/personfiles.h"
#include "study/studyinput.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace augurelle {

namespace {

// to_chars without a precision gives the shortest text that reads back to the same double, and 64
// bytes hold any such text. Zero is returned at once; -0.0 also compares equal to 0, so it prints
// "0" and not "-0".
std::string number(double value)
{
    if (value == 0) return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// The "skyEphemerisDay" key appears only when a sky day was given. In the points and cusps arrays,
// every element except the last ends with a comma, chosen by i + 1 < size.
std::string json(const ChartResult &chart, const std::string &houseSystem, std::optional<double> skyDay)
{
    const ChartState &s = chart.state;
    std::string j = "{\n";
    j += "  \"houseSystem\": " + jsonString(houseSystem) + ",\n";
    if (skyDay) j += "  \"skyEphemerisDay\": " + number(*skyDay) + ",\n";
    j += "  \"sunSign\": " + jsonString(s.SunSign) + ",\n";
    j += "  \"siderealTime\": " + number(s.SiderealTime) + ",\n";
    j += "  \"ramc\": " + number(s.Ramc) + ",\n";
    j += "  \"ascendant\": " + number(s.Ascendant) + ",\n";
    j += "  \"midheaven\": " + number(s.Midheaven) + ",\n";
    j += "  \"points\": [\n";
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        const ChartPoint &p = s.points[i];
        j += "    {\"name\": " + jsonString(p.name) + ", \"longitude\": " + number(p.longitude) +
             ", \"declination\": " + number(p.declination) + ", \"sign\": " + jsonString(p.sign) +
             ", \"house\": " + jsonString(p.house) + "}" + (i + 1 < s.points.size() ? ",\n" : "\n");
    }
    j += "  ],\n  \"cusps\": [\n";
    for (std::size_t i = 0; i < chart.marks.size(); ++i) {
        const CuspMark &m = chart.marks[i];
        j += "    {\"label\": " + jsonString(m.label) + ", \"longitude\": " + number(m.longitude) +
             ", \"outerRadius\": " + std::to_string(m.outerRadius) +
             ", \"innerRadius\": " + std::to_string(m.innerRadius) + "}" +
             (i + 1 < chart.marks.size() ? ",\n" : "\n");
    }
    j += "  ],\n  \"aspects\": [";
    const AspectPoints points = AspectPointsOf(s);
    bool first = true;
    // The twelve aspect points give 66 pairs with a < b, so each pair is tested once. `first`
    // places the commas and tells whether any aspect was found.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            if (const auto aspect = AspectOfPair(points, a, b)) {
                j += std::string(first ? "\n" : ",\n") + "    {\"pair\": " + jsonString(aspect->pairKey) +
                     ", \"label\": " + jsonString(AspectLabel(aspect->kind)) +
                     ", \"quality\": " + jsonString(aspect->quality) + "}";
                first = false;
            }
    // With no aspect the array closes on the same line as "aspects": [].
    j += first ? "]\n}\n" : "\n  ]\n}\n";
    return j;
}

} // namespace

std::string ThemeCommandHelp()
{
    return std::string(
               "Utilisation : augurelle --theme [PERSONNE] [--maisons MÉTHODE] [--ciel-du-jour JJ/MM/AAAA] "
               "[--json]\n"
               "                         [--interpretation] [--png FICHIER] [--svg FICHIER] [--pdf FICHIER]\n"
               "\n"
               "Calcule un thème astral sans ouvrir de fenêtre et affiche les « Données\n"
               "Astronomiques » telles que la fenêtre du thème les montre.\n"
               "\n"
               "La personne, tapée comme dans la fenêtre principale :\n"
               "  --nom NOM  --prenom PRÉNOM  --lieu LIEU\n"
               "  --latitude DD,mm     degrés,minutes ; négative au sud (48,52 pour 48° 52′ N)\n"
               "  --longitude DD,mm    degrés,minutes ; négative à l'est (-2,20 pour 2° 20′ E)\n"
               "  --date JJ/MM/AAAA    date de naissance\n"
               "  --heure HH,mm        heure de naissance, en temps universel (TU)\n") +
           BirthOptionsHelp() +
           "ou une personne enregistrée dans les fiches du dossier courant :\n"
           "  --personne NOM       le nom sous lequel elle figure dans la liste\n"
           "\n"
           "  --maisons MÉTHODE    Placidus (par défaut), Campanus, Regiomontanus ou Ancienne\n"
           "  --ciel-du-jour DATE  les astres de ce jour à 12 h dans les maisons de la personne\n"
           "  --json               toutes les valeurs calculées (radians), en JSON\n"
           "  --interpretation     affiche à la place les textes d'interprétation : celui du\n"
           "                       bouton « THEME » puis celui de « Suite : Planètes et\n"
           "                       Maisons , Aspects » (fins de ligne CR LF, comme la fenêtre)\n"
           "  --png FICHIER        écrit aussi l'image du thème (la roue et l'en-tête de la\n"
           "  --svg FICHIER        fenêtre du thème) en PNG, en SVG ou en PDF ; plusieurs\n"
           "  --pdf FICHIER        de ces options peuvent se suivre\n"
           "\n"
           "Code de sortie : 0 si le thème est calculé, 1 sinon (le message dit pourquoi),\n"
           "2 pour une option inconnue ou incomplète.\n";
}

int RunThemeCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                    const std::filesystem::path &folder,
                    const std::vector<std::filesystem::path> &ephemerisFolders,
                    std::string_view decimalSeparator, const ChartImageWriter &writeImage,
                    const BirthSources &sources)
{
    const auto line = ParseCommandLine(
        arguments, PersonOptionsAnd({"--personne", "--maisons", "--ciel-du-jour", "--png", "--svg", "--pdf"}),
        {"--json", "--interpretation"}, err, ThemeCommandHelp());
    if (!line) return 2;
    if (line->help) {
        out << ThemeCommandHelp();
        return 0;
    }
    const bool interpretation = line->flags.count("--interpretation") != 0;
    // This conflict is refused with usage status 2 before any file is read.
    if (interpretation && line->flags.count("--json")) {
        err << "augurelle : --interpretation et --json ne vont pas ensemble (le texte d'interprétation "
               "n'a pas de forme JSON)\n";
        return 2;
    }

    // Any letter case of a known method is turned into its canonical spelling, for example
    // "campanus" becomes "Campanus". An unknown name stays as typed and is refused just below.
    std::string houseSystem = line->has("--maisons") ? line->value("--maisons") : "Placidus";
    for (const char *known : {"Placidus", "Campanus", "Regiomontanus", "Ancienne"}) {
        std::string lower = houseSystem, name = known;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == name) houseSystem = known;
    }
    if (houseSystem != "Placidus" && houseSystem != "Campanus" && houseSystem != "Regiomontanus" &&
        houseSystem != "Ancienne") {
        err << "augurelle : méthode de maisons inconnue « " << houseSystem
            << " » (Placidus, Campanus, Regiomontanus ou Ancienne)\n";
        return 2;
    }

    // The person files are only read, and only for a stored person.
    int status = 0;
    // On failure PersonOfOptions leaves the exit status in `status` and writes its message, and
    // that status is returned unchanged.
    auto person = PersonOfOptions(*line, folder, {"--latitude", "--longitude", "--date", "--heure"}, sources,
                                  {}, err, status);
    if (!person) return status;
    StudyInput &input = *person;

    std::optional<SkyDate> sky;
    if (line->has("--ciel-du-jour")) {
        // A malformed date is a refused value rather than a usage error, so it returns 1.
        sky = skyEphemerisDay(line->value("--ciel-du-jour"));
        if (!sky) {
            err << "augurelle : « " << line->value("--ciel-du-jour")
                << " » n'est pas une date ; le ciel du jour s'écrit JJ/MM/AAAA\n";
            return 1;
        }
    }

    // `ephemeris` holds the raw pointers of `files`, so `files` must outlive the chart computation
    // and the drawing; both are locals of this function.
    OpenFiles files;
    OpenEphemerisFiles(files, folder, ephemerisFolders);
    const Ephemeris ephemeris{files.sun.get(), files.planets.get()};
    const ChartResult chart = ComputeRequestedChart(input, houseSystem, ephemeris, sky);
    // An error stops with 1. A warning is only reported, and the command carries on.
    if (!chart.ok()) {
        err << "augurelle : " << chart.error << '\n';
        return 1;
    }
    if (!chart.warning.empty()) err << "augurelle : " << chart.warning << '\n';
    // Formats are written in the order png, svg, pdf. The first failure returns 1, and files
    // already written stay on disk. Any image option without a writer is refused with 1.
    for (const char *format : {"png", "svg", "pdf"}) {
        const std::string option = std::string("--") + format;
        if (!line->has(option)) continue;
        if (!writeImage) {
            err << "augurelle : les images du thème ne peuvent pas être écrites ici\n";
            return 1;
        }
        // The same drawing as the chart window's: the chart, then its
        // header printed once more.
        RecordingCanvas drawing;
        // Each format gets a fresh recording, so one format's operations never leak into the next.
        ChartDrawing d(drawing);
        DrawChart(d, input, houseSystem, chart, sky);
        DrawChartHeader(d, input, houseSystem);
        if (const auto error = writeImage(drawing.ops(), line->value(option), format, ChartImageTitle())) {
            err << "augurelle : " << *error << '\n';
            return 1;
        }
    }
    // The two interpretation texts are separated by a blank CR LF line, and each text output ends
    // with CR LF, as the window holds it. The JSON ends with LF.
    if (interpretation)
        out << ThemeText(chart.state) << "\r\n\r\n" << HousesAndAspectsText(chart.state) << "\r\n";
    else if (line->flags.count("--json"))
        out << json(chart, houseSystem, sky ? std::optional<double>(sky->ephemerisDay) : std::nullopt);
    else
        out << DataPanelText(chart.state, decimalSeparator) << "\r\n";
    return 0;
}

// Scans the raw arguments, so "--png" counts wherever it stands, even as the value of another
// option.
bool ThemeCommandWantsImages(const std::vector<std::string> &arguments)
{
    for (const std::string &arg : arguments)
        if (arg == "--png" || arg == "--svg" || arg == "--pdf") return true;
    return false;
}

} // namespace augurelle
