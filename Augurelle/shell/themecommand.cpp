/*
 * Runs the --theme command. The arguments become an options map. The person then comes either from
 * typed fields through ReadFields or from the person files by list label. ComputeChart gives the
 * chart, and a second computation follows for the sky of the day. Requested images are drawn onto
 * a RecordingCanvas and handed to writeImage, and the result is printed as the data panel text or
 * as JSON. Option errors return 2, any other failure returns 1 with its message on err, and
 * success returns 0.
 */
#include "themecommand.h"

#include "chart.h"
#include "wheel.h"
#include "personfiles.h"
#include "studyinput.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>

namespace augurelle {

namespace {

std::string number(double value)
{
    // Zero, -0 included, prints as "0"; other values take the shortest to_chars form that reads
    // back to the same double.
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
            // The cast keeps bytes from 0x80 up, negative as signed char, out of this branch, so
            // UTF-8 text passes through unchanged.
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

std::string json(const ChartResult &chart, const std::string &houseSystem, std::optional<double> skyDay)
{
    const ChartState &s = chart.state;
    std::string j = "{\n";
    j += "  \"houseSystem\": " + jsonString(houseSystem) + ",\n";
    // The key is present only when a sky date was given.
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
    // Every unordered pair among twelve aspect points is tried, 66 in all, and only pairs that
    // form an aspect are written.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            if (const auto aspect = AspectOfPair(points, a, b)) {
                j += std::string(first ? "\n" : ",\n") + "    {\"pair\": " + jsonString(aspect->pairKey) +
                     ", \"label\": " + jsonString(AspectLabel(aspect->kind)) + ", \"quality\": " +
                     jsonString(aspect->quality) + "}";
                first = false;
            }
    // With no aspect the array closes as [] on the same line.
    j += first ? "]\n}\n" : "\n  ]\n}\n";
    return j;
}

} // namespace

std::string ThemeCommandHelp()
{
    return "Utilisation : augurelle --theme [PERSONNE] [--maisons MÉTHODE] [--ciel-du-jour JJ/MM/AAAA] [--json]\n"
           "                         [--png FICHIER] [--svg FICHIER] [--pdf FICHIER]\n"
           "\n"
           "Calcule un thème astral sans ouvrir de fenêtre et affiche les « Données\n"
           "Astronomiques » telles que la fenêtre du thème les montre.\n"
           "\n"
           "La personne, tapée comme dans la fenêtre principale :\n"
           "  --nom NOM  --prenom PRÉNOM  --lieu LIEU\n"
           "  --latitude DD,mm     degrés,minutes ; négative au sud (48,52 pour 48° 52′ N)\n"
           "  --longitude DD,mm    degrés,minutes ; négative à l'est (-2,20 pour 2° 20′ E)\n"
           "  --date JJ/MM/AAAA    date de naissance\n"
           "  --heure HH,mm        heure de naissance, en temps universel\n"
           "ou une personne enregistrée dans les fiches du dossier courant :\n"
           "  --personne NOM       le nom sous lequel elle figure dans la liste\n"
           "\n"
           "  --maisons MÉTHODE    Placidus (par défaut), Campanus, Regiomontanus ou Ancienne\n"
           "  --ciel-du-jour DATE  les astres de ce jour à 12 h dans les maisons de la personne\n"
           "  --json               toutes les valeurs calculées (radians), en JSON\n"
           "  --png FICHIER        écrit aussi l'image du thème (la roue et l'en-tête de la\n"
           "  --svg FICHIER        fenêtre du thème) en PNG, en SVG ou en PDF ; plusieurs\n"
           "  --pdf FICHIER        de ces options peuvent se suivre\n"
           "\n"
           "Code de sortie : 0 si le thème est calculé, 1 sinon (le message dit pourquoi),\n"
           "2 pour une option inconnue ou incomplète.\n";
}

int RunThemeCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                    const std::filesystem::path &folder,
                    const std::vector<std::filesystem::path> &ephemerisFolders, std::string_view decimalSeparator,
                    const ChartImageWriter &writeImage)
{
    // Maps each option that takes a value to its key in options; a repeated option keeps its last
    // value.
    static const std::map<std::string, std::string> valued = {
        {"--nom", "nom"},         {"--prenom", "prenom"},   {"--lieu", "lieu"},
        {"--latitude", "latitude"}, {"--longitude", "longitude"}, {"--date", "date"},
        {"--heure", "heure"},     {"--personne", "personne"}, {"--maisons", "maisons"},
        {"--ciel-du-jour", "ciel"}, {"--png", "png"},           {"--svg", "svg"},
        {"--pdf", "pdf"}};
    std::map<std::string, std::string> options;
    bool asJson = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        if (arg == "--json") {
            asJson = true;
        } else if (arg == "--help" || arg == "-h") {
            out << ThemeCommandHelp();
            return 0;
        } else if (const auto found = valued.find(arg); found != valued.end()) {
            if (i + 1 >= arguments.size()) {
                err << "augurelle : l'option « " << arg << " » attend une valeur\n";
                return 2;
            }
            // The next argument becomes the value even when it begins with --.
            options[found->second] = arguments[++i];
        } else {
            err << "augurelle : option inconnue « " << arg << " »\n" << ThemeCommandHelp();
            return 2;
        }
    }

    std::string houseSystem = options.count("maisons") ? options["maisons"] : "Placidus";
    for (const char *known : {"Placidus", "Campanus", "Regiomontanus", "Ancienne"}) {
        std::string lower = houseSystem, name = known;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Matching ignores case and rewrites the name in its listed spelling, so campanus becomes
        // Campanus; an unmatched name stays as typed and is rejected below.
        if (lower == name) houseSystem = known;
    }
    if (houseSystem != "Placidus" && houseSystem != "Campanus" && houseSystem != "Regiomontanus" &&
        houseSystem != "Ancienne") {
        err << "augurelle : méthode de maisons inconnue « " << houseSystem
            << " » (Placidus, Campanus, Regiomontanus ou Ancienne)\n";
        return 2;
    }

    // Opened on both paths because the ephemeris files come from here; a typed person goes on even
    // when the person files failed to open.
    OpenFiles files = OpenPersonFiles(folder, ephemerisFolders);
    StudyInput input;
    if (options.count("personne")) {
        if (!files.persons) {
            err << "augurelle : " << files.error << '\n';
            return 1;
        }
        // Both the wanted name and each label are trimmed, and the first match in list order is
        // taken.
        const std::string wanted = trimBlanks(options["personne"]);
        bool found = false;
        for (const PersonListEntry &entry : files.persons->LoadPersonList()) {
            if (trimBlanks(entry.label) != wanted) continue;
            LoadRecord(input, files.persons->ReadPerson(entry.recordNumber));
            input.recordNumber = entry.recordNumber;
            input.fromFile = true;
            found = true;
            break;
        }
        if (!found) {
            err << "augurelle : aucune personne enregistrée sous le nom « " << wanted << " » dans « "
                << (folder / kIndexFileName).string() << " »\n";
            return 1;
        }
    } else {
        // Only these four are required; a missing nom, prenom or lieu reads as an empty string
        // through operator[].
        for (const char *needed : {"latitude", "longitude", "date", "heure"})
            if (!options.count(needed)) {
                err << "augurelle : il manque --" << needed << " (ou --personne)\n";
                return 2;
            }
        const PersonFields fields{options["nom"],      options["prenom"], options["lieu"],   options["latitude"],
                                  options["longitude"], options["date"],   options["heure"]};
        if (const auto error = ReadFields(fields, input)) {
            err << "augurelle : " << error->message << '\n';
            return 1;
        }
    }
    Affichage(input);

    const Ephemeris ephemeris{files.sun.get(), files.planets.get()};
    ChartResult chart = ComputeChart(input, houseSystem, ephemeris);
    std::optional<double> skyDay;
    std::optional<SkyDate> sky;
    // The sky of the day is computed only after the person's own chart succeeded.
    if (chart.ok() && options.count("ciel")) {
        sky = skyEphemerisDay(options["ciel"]);
        if (!sky) {
            err << "augurelle : « " << options["ciel"]
                << " » n'est pas une date ; le ciel du jour s'écrit JJ/MM/AAAA\n";
            return 1;
        }
        skyDay = sky->ephemerisDay;
        // A copy is taken because chart is overwritten by the very call that receives it.
        const ChartState own = chart.state;
        chart = ComputeChart(input, houseSystem, ephemeris, skyDay, &own);
    }
    if (!chart.ok()) {
        err << "augurelle : " << chart.error << '\n';
        return 1;
    }
    // Each requested format draws the chart again; writing stops at the first failure with status
    // 1.
    for (const char *format : {"png", "svg", "pdf"}) {
        if (!options.count(format)) continue;
        if (!writeImage) {
            err << "augurelle : les images du thème ne peuvent pas être écrites ici\n";
            return 1;
        }
        // The same drawing as the chart window's: the chart, then its
        // header printed once more.
        RecordingCanvas drawing;
        ChartDrawing d(drawing);
        BuildChart(d, input, houseSystem, ephemeris, sky);
        DrawChartHeader(d, input, houseSystem);
        if (const auto error = writeImage(drawing.ops(), options[format], format)) {
            err << "augurelle : " << *error << '\n';
            return 1;
        }
    }
    if (asJson)
        out << json(chart, houseSystem, skyDay);
    else
        out << DataPanelText(chart.state, decimalSeparator) << "\r\n";
    return 0;
}

bool ThemeCommandWantsImages(const std::vector<std::string> &arguments)
{
    // Any argument equal to an image option counts, including one given as another option's value,
    // as in --nom --png.
    for (const std::string &arg : arguments)
        if (arg == "--png" || arg == "--svg" || arg == "--pdf") return true;
    return false;
}

} // namespace augurelle
