/*
 * Turns command-line arguments into a person to study. ParseCommandLine sorts the arguments into
 * help, flags and valued options. PersonOfOptions either loads a stored person by its list label
 * or checks the required options with FirstMissing. In the second case, BirthFieldsOfOptions
 * builds the typed fields: it fills latitude, longitude and place from the atlas and rewrites a
 * local hour as universal date and hour. ReadFields then reads those fields. Failures print to
 * `err` and set `status` to 2 for a misused command line and to 1 for data that is refused.
 */
#include "commands/commandline.h"

#include "atlas/atlas.h"
#include "records/personfiles.h"
#include "study/localtime.h"
#include "study/numbertext.h"

#include <algorithm>
#include <cctype>

namespace augurelle {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string> &arguments,
                                            const std::vector<std::string> &valued,
                                            const std::vector<std::string> &flags, std::ostream &err,
                                            const std::string &help)
{
    const auto known = [](const std::vector<std::string> &list, const std::string &name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        // Help does not stop the scan, so an unknown option after "--help" still makes parsing
        // fail.
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (known(flags, arg)) {
            line.flags.insert(arg);
        } else if (known(valued, arg)) {
            // A valued option in last place is an error; unlike an unknown option, no help text
            // follows the message.
            if (i + 1 >= arguments.size()) {
                err << "augurelle : l'option « " << arg << " » attend une valeur\n";
                return std::nullopt;
            }
            // The next argument is taken whatever it is ("--nom --date" makes "--date" the name);
            // a repeated option keeps its last value.
            line.values[arg] = arguments[++i];
        } else {
            err << "augurelle : option inconnue « " << arg << " »\n" << help;
            return std::nullopt;
        }
    }
    return line;
}

std::vector<std::string> PersonOptionsAnd(const std::vector<std::string> &own)
{
    std::vector<std::string> options = kPersonOptions;
    options.insert(options.end(), own.begin(), own.end());
    return options;
}

// Requirements are checked in the order of `required`, and only the first gap is reported.
// --lieu-atlas stands for both coordinates and --heure-locale for --heure, and the message names
// the alternative: "--heure (ou --heure-locale)".
std::optional<std::string> FirstMissing(const CommandLine &line, const std::vector<std::string> &required)
{
    for (const std::string &option : required) {
        if (line.has(option)) continue;
        if (option == "--latitude" || option == "--longitude") {
            if (line.has("--lieu-atlas")) continue;
            return option + " (ou --lieu-atlas)";
        }
        if (option == "--heure") {
            if (line.has("--heure-locale")) continue;
            return option + " (ou --heure-locale)";
        }
        return option;
    }
    return std::nullopt;
}

std::string BirthOptionsHelp()
{
    return "  --lieu-atlas NOM     le lieu de naissance pris dans l'atlas, au lieu de\n"
           "                       --latitude et --longitude : le premier que donne\n"
           "                       « augurelle --atlas NOM » (son nom devient --lieu\n"
           "                       s'il n'est pas donné, son fuseau celui de l'heure locale) ;\n"
           "                       le plus peuplé d'abord : donnez le pays pour Brest en\n"
           "                       France, « Brest, FR », et non en Biélorussie\n"
           "  --heure-locale HH,mm l'heure de naissance à l'horloge du lieu, au lieu de\n"
           "                       --heure ; --date est alors la date locale. Elle est\n"
           "                       convertie en temps universel (heure d'été, temps moyen\n"
           "                       local du lieu d'avant l'heure légale compris)\n"
           "  --fuseau ZONE        le fuseau horaire de l'heure locale (Europe/Paris…), à\n"
           "                       défaut de celui de --lieu-atlas\n"
           "  --heure-ete O|N      pour une heure locale qui a eu lieu deux fois (quand on\n"
           "                       retarde les horloges) : O la première (la plus avancée,\n"
           "                       d'ordinaire l'heure d'été), N la seconde\n";
}

std::optional<PersonFields> BirthFieldsOfOptions(const CommandLine &line, const BirthSources &sources,
                                                 std::string &timeZone, std::ostream &err, int &status)
{
    // `usage` and `refuse` differ only in the status: 2 for options that contradict or lack each
    // other, 1 for values the atlas, the zones or the conversion refuse.
    const auto usage = [&](const std::string &message) -> std::optional<PersonFields> {
        err << "augurelle : " << message << '\n';
        status = 2;
        return std::nullopt;
    };
    const auto refuse = [&](const std::string &message) -> std::optional<PersonFields> {
        err << "augurelle : " << message << '\n';
        status = 1;
        return std::nullopt;
    };
    // The typed fields are the starting point; the atlas and the local-hour conversion overwrite
    // parts of them below. `timeZone` is cleared so that it stays empty unless a zone is found.
    PersonFields fields = TypedPersonFields(line);
    timeZone.clear();
    // All contradictions are refused before the atlas or the zones are consulted.
    if (line.has("--lieu-atlas") && (line.has("--latitude") || line.has("--longitude")))
        return usage("--lieu-atlas tient lieu de --latitude et de --longitude : donnez l'un ou les autres");
    if (line.has("--heure-locale") && line.has("--heure"))
        return usage("--heure-locale tient lieu de --heure : donnez l'une ou l'autre");
    if (line.has("--heure-locale") && !line.has("--lieu-atlas") && !line.has("--fuseau"))
        return usage(
            "--heure-locale demande un fuseau horaire : celui du lieu de --lieu-atlas NOM, ou --fuseau "
            "ZONE (Europe/Paris…)");
    // Stays unset without --heure-ete and is only read for a local hour that happened twice;
    // answers are trimmed and upper-cased, so " o " counts as "O".
    std::optional<bool> earlier;
    if (line.has("--heure-ete")) {
        std::string answer = trimBlanks(line.value("--heure-ete"));
        for (char &c : answer)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (answer != "O" && answer != "N")
            return usage("--heure-ete attend O (la première des deux heures) ou N (la seconde), pas « " +
                         line.value("--heure-ete") + " »");
        earlier = answer == "O";
    }

    if (line.has("--lieu-atlas")) {
        const std::string wanted = trimBlanks(line.value("--lieu-atlas"));
        std::string why;
        // The atlas is obtained only when --lieu-atlas is given; without a source, or with no
        // reason returned, a generic message is used.
        const Atlas *atlas = sources.atlas ? sources.atlas(why) : nullptr;
        if (!atlas) return refuse(why.empty() ? "l'atlas des lieux n'est pas disponible ici" : why);
        // Only the first match is asked for, the one "augurelle --atlas" lists first.
        const auto found = atlas->Search(wanted, 1);
        if (found.empty()) return refuse("aucun lieu de l'atlas ne correspond à « " + wanted + " »");
        const Place &place = *found.front().place;
        fields.latitude = shortestText(LatitudeDegMin(place), ",");
        fields.longitude = shortestText(LongitudeDegMin(place), ",");
        // A typed --lieu keeps priority over the place's name, whereas the coordinates always come
        // from the place, since typing them as well was refused above.
        if (!line.has("--lieu")) fields.birthPlace = std::string(place.name);
        timeZone = std::string(place.timeZone);
    }
    // Read after the atlas, so --fuseau replaces the atlas place's zone when both are given.
    if (line.has("--fuseau")) {
        const std::string zone = trimBlanks(line.value("--fuseau"));
        if (!sources.zones) return refuse("les fuseaux horaires ne sont pas disponibles ici");
        if (!sources.zones->knows(zone))
            return refuse("fuseau horaire inconnu : « " + zone +
                          " » ; donnez un nom de la base des fuseaux, comme Europe/Paris ou America/Montreal "
                          "(« augurelle --atlas VILLE » donne celui d'un lieu)");
        timeZone = zone;
    }
    // Without a local hour the typed --date and --heure stand, but `timeZone` may still have been
    // set from the atlas or --fuseau.
    if (!line.has("--heure-locale")) return fields;

    // The local date and hour become the Universal ones. A date that is none
    // is left to the field's own message.
    const auto date = readTypedDate(fields.date);
    // An unreadable date is passed on unchanged, so ReadFields reports it with the field's own
    // message.
    if (!date) return fields;
    const std::string typedHour = trimBlanks(line.value("--heure-locale"));
    const auto hour = readTypedHour(typedHour);
    if (!hour)
        return refuse(
            "Heure locale : « " + typedHour +
            " » n'est pas une heure du jour. Tapez les heures (0 à 23), une virgule, puis les minutes "
            "sur deux chiffres (14,30 pour 14 h 30).");
    if (!sources.zones) return refuse("les fuseaux horaires ne sont pas disponibles ici");
    CivilTime local = *hour;
    local.year = date->year;
    local.month = date->month;
    local.day = date->day;
    // The east longitude lets the conversion use the place's local mean time before standard time;
    // an empty result is taken as an unknown zone.
    const auto conversion =
        ConvertLocalTime(*sources.zones, timeZone, local, LongitudeEastOf(fields.longitude));
    if (!conversion) return refuse("fuseau horaire inconnu : « " + timeZone + " »");
    const UtcReading *reading = nullptr;
    // A Gap hour never occurred on the clock and is refused. A Repeated hour needs --heure-ete: O
    // takes the first reading and N the last. A Unique hour has a single reading.
    switch (conversion->kind) {
    case LocalTimeConversion::Kind::Gap:
        return refuse(GapText(*conversion, timeZone, local) + ".");
    case LocalTimeConversion::Kind::Repeated:
        if (!earlier)
            return refuse(RepeatedTimeText(*conversion, timeZone, local) +
                          ". Dites laquelle avec --heure-ete O (la première) ou --heure-ete N (la seconde).");
        reading = *earlier ? &conversion->readings.front() : &conversion->readings.back();
        break;
    case LocalTimeConversion::Kind::Unique:
        reading = &conversion->readings.front();
        break;
    }
    // The conversion can cross a year boundary, for example 00,30 on 1 January of year 1 in a zone
    // ahead of universal time, so the universal year is checked before being printed into the
    // fields.
    if (reading->utc.year < 1 || reading->utc.year > 9999)
        return refuse("l'heure locale " + HourText(local) + " du " + DateText(local) + " à " + timeZone +
                      " tombe hors du calendrier en temps universel (avant l'an 1 ou après l'an 9999).");
    // The fields now carry universal date and hour, exactly as a typed --date and --heure would.
    fields.date = DateText(reading->utc);
    fields.hour = HourText(reading->utc);
    return fields;
}

PersonFields TypedPersonFields(const CommandLine &line)
{
    return {line.value("--nom"),       line.value("--prenom"), line.value("--lieu"), line.value("--latitude"),
            line.value("--longitude"), line.value("--date"),   line.value("--heure")};
}

// A stored person by the label the list shows; nothing (after a message)
// when there is none or its record cannot be studied.
std::optional<StudyInput> FindStoredPerson(const std::filesystem::path &folder, const std::string &label,
                                           std::ostream &err)
{
    std::string error;
    const auto persons = OpenPersonFilesReadOnly(folder, error);
    if (!persons) {
        err << "augurelle : " << error << '\n';
        return std::nullopt;
    }
    // Both sides are trimmed before comparing, and the first entry in list order with that label
    // is used.
    const std::string wanted = trimBlanks(label);
    for (const PersonListEntry &entry : persons->LoadPersonList()) {
        if (trimBlanks(entry.label) != wanted) continue;
        const PersonRecord record = persons->ReadPerson(entry.recordNumber);
        // A damaged record ends the search with its message; a later entry with the same label is
        // not tried.
        if (const auto damaged = CheckStoredPerson(record)) {
            err << "augurelle : " << DamagedPersonText(entry.label, record, *damaged) << '\n';
            return std::nullopt;
        }
        StudyInput input;
        LoadRecord(input, record);
        input.recordNumber = entry.recordNumber;
        input.fromFile = true;
        return input;
    }
    err << "augurelle : aucune personne enregistrée sous le nom « " << wanted << " » dans « "
        << (folder / kIndexFileName).string() << " »\n";
    return std::nullopt;
}

std::optional<StudyInput> PersonOfOptions(const CommandLine &line, const std::filesystem::path &folder,
                                          const std::vector<std::string> &required,
                                          const BirthSources &sources, FieldRequirements fieldsRequired,
                                          std::ostream &err, int &status)
{
    StudyInput input;
    // With --personne the stored record replaces every typed person option: none of them is
    // checked or read.
    if (line.has("--personne")) {
        auto stored = FindStoredPerson(folder, line.value("--personne"), err);
        if (!stored) {
            status = 1;
            return std::nullopt;
        }
        input = std::move(*stored);
    } else {
        if (const auto missing = FirstMissing(line, required)) {
            std::string what = *missing;
            // The hint grows to include --personne: "--heure (ou --heure-locale)" becomes "--heure
            // (ou --heure-locale, ou --personne)", and "--nom" becomes "--nom (ou --personne)".
            what = what.back() == ')' ? what.substr(0, what.size() - 1) + ", ou --personne)"
                                      : what + " (ou --personne)";
            err << "augurelle : il manque " << what << '\n';
            status = 2;
            return std::nullopt;
        }
        std::string zone;
        const auto fields = BirthFieldsOfOptions(line, sources, zone, err, status);
        // `status` was already set by BirthFieldsOfOptions.
        if (!fields) return std::nullopt;
        if (const auto error = ReadFields(*fields, input, fieldsRequired)) {
            err << "augurelle : " << error->message << '\n';
            status = 1;
            return std::nullopt;
        }
        // The zone is kept on the input; it is empty when neither --lieu-atlas nor --fuseau gave
        // one.
        input.timeZone = zone;
    }
    Affichage(input);
    return input;
}

} // namespace augurelle
