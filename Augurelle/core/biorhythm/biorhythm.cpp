/*
 * Reads and checks the month a biorhythm study is asked for, turns it back into text, and draws
 * that month's biorhythm chart on a ChartDrawing. ReadStudyMonth gives the StudyMonth that
 * DaysInMonth, MonthName, DaysFromBirth and MonthPrecedesBirth work from. DrawBiorhythmMonth uses
 * them to size the day axis and to place each curve sample. Both drawing functions change the
 * drawing's shared font, colour and pen width, and leave them changed for whatever draws next.
 */
#include "biorhythm/biorhythm.h"

#include "astro/calendar.h"

#include <cmath>
#include <cstdio>

namespace augurelle {

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not, being divisible by 100 but not by
// 400.
bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool allDigits(std::string_view text)
{
    // Empty text fails, so "/2025" or "3/" is refused rather than handed to std::stoi.
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

std::optional<StudyMonth> ReadStudyMonth(std::string_view answer)
{
    const std::string text = trimBlanks(answer);
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string month = text.substr(0, slash), year = text.substr(slash + 1);
    // The month is one or two digits before the first slash and the year exactly four after it, so
    // "03/2025" and "3/2025" pass while "03/25", "2025/03" and "3/20/25" do not; the size limits
    // also keep std::stoi from overflowing.
    if (month.size() > 2 || !allDigits(month) || year.size() != 4 || !allDigits(year)) return std::nullopt;
    StudyMonth study{std::stoi(month), std::stoi(year)};
    // "00/2025" and "05/0000" get past the digit checks and are refused here.
    if (study.month < 1 || study.month > 12 || study.year < 1) return std::nullopt;
    return study;
}

std::string StudyMonthText(StudyMonth month)
{
    char text[16];
    // Pads both fields, so {3, 2025} becomes "03/2025", which ReadStudyMonth reads back unchanged.
    std::snprintf(text, sizeof text, "%02d/%04d", month.month, month.year);
    return text;
}

std::string StudyMonthRefusal(std::string_view answer)
{
    const std::string text = trimBlanks(answer);
    // An answer that is blank after trimming is taken as a cancellation, not as a wrong answer.
    if (text.empty()) return "Aucun mois n'a été donné : les biorythmes ne sont pas tracés.";
    return "« " + text +
           " » n'est pas un mois : tapez le mois et l'année de l'étude sous la forme MM/AAAA, par exemple "
           "03/2025. Les biorythmes ne sont pas tracés.";
}

int DaysInMonth(StudyMonth month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An out-of-range month gives 0 days, so DrawBiorhythmMonth prints no day numbers and its
    // sample loops do not run, since lround(-1 / step) is negative.
    if (month.month < 1 || month.month > 12) return 0;
    if (month.month == 2 && isLeapYear(month.year)) return 29;
    return kDays[month.month - 1];
}

std::string MonthName(int month)
{
    static const char *const kNames[12] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                           "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Décembre"};
    // An out-of-range month gives an empty name rather than reading outside the table.
    return month >= 1 && month <= 12 ? kNames[month - 1] : std::string();
}

double DaysFromBirth(const StudyInput &input, StudyMonth month)
{
    // The result is negative when the month starts before the birth; the curves are still computed
    // from it.
    return DayNumber(1, month.month, month.year) - 694325 - input.ephemerisDay;
}

bool MonthPrecedesBirth(const StudyInput &input, StudyMonth month)
{
    const int birthYear = static_cast<int>(input.year), birthMonth = static_cast<int>(input.month);
    // Compares the year first, then the month within the same year; the day is ignored, so the
    // month of birth itself does not count as before.
    return month.year < birthYear || (month.year == birthYear && month.month < birthMonth);
}

DrawingTitle BiorhythmImageTitle(const StudyInput &input, StudyMonth month)
{
    // Written as running French: lower case, "août" with its accent, "d'"
    // before a vowel.
    static const char *const kOfMonth[12] = {"de janvier",   "de février", "de mars",     "d'avril",
                                             "de mai",       "de juin",    "de juillet",  "d'août",
                                             "de septembre", "d'octobre",  "de novembre", "de décembre"};
    // An out-of-range month leaves the phrase empty rather than indexing past the table.
    const std::string ofMonth = month.month >= 1 && month.month <= 12 ? kOfMonth[month.month - 1] : "";
    // Each name is trimmed, then the joined text again, so a missing first or last name leaves no
    // stray blank.
    std::string who = trimBlanks(trimBlanks(input.firstName) + " " + trimBlanks(input.lastName));
    return {kBiorhythmTitle, "Biorythmes de " + who + " pour le mois " + ofMonth + " " +
                                 std::to_string(month.year) + ", tracés par Augurelle"};
}

void DrawBiorhythmHeading(ChartDrawing &d, const StudyInput &input)
{
    // The window may have drawn a chart before: black text, thin lines.
    d.foreColour = PaletteColour(0);
    d.drawWidth = 1;
    // setFont does not touch bold, so it is cleared here separately.
    d.font.bold = false;
    d.setFont("Arial Black", 12, true);
    d.printAt({200, 0}, " B I O R Y T H M E S");
    // Keeps the Arial Black family and shrinks it to 9 upright points for the person's lines.
    d.font.points = 9;
    d.font.italic = false;
    PrintPersonLines(d, input, {{200, 30}, {100, 50}, {400, 50}, {150, 70}, {350, 70}});
}

void DrawBiorhythmMonth(ChartDrawing &d, const StudyInput &input, StudyMonth month)
{
    const Rgb black = PaletteColour(0);
    const double d0 = DaysFromBirth(input, month);
    const int days = DaysInMonth(month);

    d.font.points = 12;
    d.printAt({200, 100}, "Pour le Mois de  " + MonthName(month.month) + "  " + std::to_string(month.year));
    // A month before the birth is still drawn; it only gets a red notice under the month title.
    if (MonthPrecedesBirth(input, month)) {
        // The curves run on backwards from the birth; the reader is told
        // that they describe nobody yet, between the title and the frame.
        d.font.points = 9;
        d.foreColour = PaletteColour(4);
        d.printAt({200, 126}, kMonthBeforeBirth);
        // Restores black so that the frame and the labels are not drawn in the notice's colour.
        d.foreColour = black;
    }

    // The frame, its zero line, its sides.
    d.filledRect({5, 150}, {620, 450}, Rgb{192, 255, 255});
    d.drawWidth = 1;
    d.line({5, 300}, {620, 300}, black);
    d.drawWidth = 2;
    d.line({5, 150}, {620, 150}, black);
    d.line({5, 450}, {620, 450}, black);
    d.line({5, 150}, {5, 450}, black);
    d.line({620, 150}, {620, 450}, black);

    d.setFont("Arial Black", 9);
    d.drawWidth = 1;
    d.printAt({550, 160}, "PLUS");
    d.printAt({10, 160}, "PLUS");
    d.printAt({550, 430}, "MOINS");
    d.printAt({10, 430}, "MOINS");

    // The legend: a bar in each curve's colour, then the names under them.
    d.drawWidth = 2;
    // Every other pixel gives dotted bars for intellect and emotions; the physique bar is solid.
    for (int x = 150; x <= 200; x += 2)
        d.pset({double(x), 170}, PaletteColour(10));
    for (int x = 250; x <= 300; x += 2)
        d.pset({double(x), 170}, PaletteColour(1));
    for (int x = 350; x <= 400; ++x)
        d.pset({double(x), 170}, PaletteColour(4));
    d.drawWidth = 1;
    d.printAt({150, 180}, " Intellect           Emotionnel          Physique");

    // Day k is labelled at 18k + 14, where the curves reach the start of day k, since sample x is
    // 32 + 18 × (days since the 1st): day 1 sits at 32.
    for (int k = 1; k <= days; ++k)
        d.printAt({18.0 * k + 14, 300}, std::to_string(k));

    d.font.family = "MS Sans Serif";
    d.drawWidth = 2;
    for (const BiorhythmCurve &curve : kBiorhythmCurves) {
        const Rgb colour = PaletteColour(curve.palette);
        // Each sample counted from the month's start, so that no step's
        // rounding drops the last day's samples.
        const long samples = std::lround((days - 1) / curve.step);
        for (long i = 0; i <= samples; ++i) {
            const double t = d0 + static_cast<double>(i) * curve.step;
            const double x = 32 + 18 * (t - d0);
            // Amplitude is 100 pixels about the zero line at y = 300; a positive sine goes up the
            // screen.
            const double y = 300 - 100 * std::sin(2 * PI * t / curve.period);
            // A sample within half a pixel of the zero line counts as a crossing. Each label is
            // pushed 2 × palette pixels lower (20, 2 and 8) so curves crossing near the same day
            // do not print over each other.
            if (y > 299.5 && y < 300.5) {
                d.line({x, y}, {x, y + 110}, colour);
                d.foreColour = colour;
                d.printAt({x, y + 110 + 2 * curve.palette}, "Critique");
            }
            d.pset({x, y}, colour);
            // Set back each sample because a "Critique" label just changed it to the curve's
            // colour.
            d.foreColour = black;
        }
    }
    d.drawWidth = 1;
}

} // namespace augurelle
