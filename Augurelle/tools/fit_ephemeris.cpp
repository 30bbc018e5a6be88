// augurelle-ephemerides: fits the mean elements of "Soleil.pdb" and
// "Planet.pdb" so that the program's own computation follows the reference
// ephemeris over 1900-2100, writes the two files, and measures them.
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "records/personfiles.h"
#include "records/recordstore.h"
#include "reference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace augurelle {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
// Days in a Julian century. Rates kept "a century" are divided by this to get the per-day rates
// that the records store.
constexpr double kCentury = 36525;
// Body indices: 0 is the Sun, 1 to 8 are the planets and 9 is the Moon. The same numbers are cast
// to Body for the reference and used to index names, targets and accuracies.
constexpr int kBodies = 10;
constexpr int kSun = 0;
constexpr int kMoon = 9;

// Names shown in the printed tables, indexed like kTargets and the accuracy array.
const char *const kBodyNames[kBodies] = {"Soleil",  "Mercure", "Vénus",   "Mars",   "Jupiter",
                                         "Saturne", "Uranus",  "Neptune", "Pluton", "Lune"};
// Names written into the records, each padded to seven characters. There are only nine because
// only the Sun and the eight planets are written; the Moon has no record here.
const char *const kRecordNames[9] = {"SOLEIL ", "MERCURE", "VENUS  ", "MARS   ", "JUPITER",
                                     "SATURNE", "URANUS ", "NEPTUNE", "PLUTON "};
// Largest geocentric longitude error allowed over the span, degrees.
constexpr double kTargets[kBodies] = {0.015, 0.02, 0.02, 0.06, 0.15, 0.2, 0.05, 0.03, 0.03, 0.12};
// Degrees, compared with the worst sidereal error that printAccuracy finds, which is also in
// degrees.
constexpr double kSiderealTarget = 0.001;

// Written as E8 of the Sun record and of each planet record.
constexpr std::int16_t kSunIterations = 10;
constexpr std::int16_t kPlanetIterations = 30;

// Brings an angle difference into [-π, π], so a residual across the 0/2π seam stays small. For
// example, 2π - 0.01 becomes -0.01 and not 6.27.
double wrapped(double a)
{
    return std::remainder(a, 2 * kPi);
}

// ---------------------------------------------------------------------------
// The reference, once per day of the span.

struct ReferenceDay {
    // Indexed by the body numbers above, from 0 (Sun) to 9 (Moon).
    double d = 0; // ephemeris day at 0h UT
    std::array<ReferencePosition, kBodies> body{};
    double obliquity = 0;
    double siderealTime = 0;
    // Each day also at another whole hour, so that the hour term of the
    // sidereal time is checked too.
    double hour = 0;
    // The reference sidereal time at d + hour/24.
    double siderealTimeAtHour = 0;
};

// The span's first day at hour 0. Both ends are included in computeReference's loop.
double firstDay()
{
    return EphemerisDay(DayNumber(1, 1, 1900), 0);
}

double lastDay()
{
    return EphemerisDay(DayNumber(31, 12, 2100), 0);
}

// Builds one ReferenceDay for each day of the span, both ends included. If any body's reference
// position fails, the whole result is nullopt and `error` holds what ReferenceBody reported.
std::optional<std::vector<ReferenceDay>> computeReference(std::string &error)
{
    std::vector<ReferenceDay> days;
    for (double d = firstDay(); d <= lastDay(); d += 1) {
        ReferenceDay day;
        day.d = d;
        for (int b = 0; b < kBodies; ++b) {
            const std::optional<ReferencePosition> p = ReferenceBody(static_cast<Body>(b), d, error);
            if (!p) return std::nullopt;
            day.body[static_cast<std::size_t>(b)] = *p;
        }
        day.obliquity = ReferenceMeanObliquity(d);
        day.siderealTime = ReferenceSiderealTime(d);
        // The hour cycles with the day's index. Day 0 is checked at 0 h, day 1 at 1 h, and so on
        // until day 24 returns to 0 h, so every hour of the day gets sampled over the span.
        day.hour = static_cast<double>(days.size() % 24);
        // The hour is turned into a fraction of a day before the reference is asked.
        day.siderealTimeAtHour = ReferenceSiderealTime(d + day.hour / 24);
        days.push_back(day);
    }
    return days;
}

// ---------------------------------------------------------------------------
// Minimisation of the largest residual: least squares first, then the L^p
// norm for growing p, whose minimum tends to the minimax one. Each step is
// Newton's for the L^p norm (a weighted least-squares step, weights
// |r|^(p-2), shortened by p - 1), damped and tried along a line; the
// Jacobian is numerical.

struct FitProblem {
    std::vector<double> start;
    std::vector<double> steps; // finite-difference steps, in the parameters' units
    // Fills `r` for the given parameters, sizing it itself. It is called once per Jacobian column
    // and once per line-search try, so its cost dominates the fit.
    std::function<void(const std::vector<double> &, std::vector<double> &)> residuals;
};

// Largest absolute value, or 0 for an empty vector.
double largest(const std::vector<double> &r)
{
    double m = 0;
    for (const double x : r)
        m = std::max(m, std::fabs(x));
    return m;
}

// Sum of (|x|/scale)^p, without the p-th root, since minimising the sum minimises the norm.
// Dividing by the stage's largest residual keeps the terms near or below 1, so p up to 128 does
// not overflow.
double normP(const std::vector<double> &r, double scale, double p)
{
    double sum = 0;
    for (const double x : r)
        sum += std::pow(std::fabs(x) / scale, p);
    return sum;
}

// Gaussian elimination with partial pivoting; nothing when singular.
std::optional<std::vector<double>> solve(std::vector<double> a, std::vector<double> b)
{
    // `a` is n×n in row-major order. Both arguments are taken by value, so the elimination never
    // touches the caller's copies.
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[pivot * n + c])) pivot = r;
        // Written as a negated comparison so that a NaN pivot is rejected along with a tiny one.
        if (!(std::fabs(a[pivot * n + c]) > 1e-300)) return std::nullopt;
        if (pivot != c) {
            for (std::size_t k = 0; k < n; ++k)
                std::swap(a[c * n + k], a[pivot * n + k]);
            std::swap(b[c], b[pivot]);
        }
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r * n + c] / a[c * n + c];
            for (std::size_t k = c; k < n; ++k)
                a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    }
    std::vector<double> x(n);
    // Back substitution from row n-1 down to 0. Testing `c-- > 0` keeps the unsigned counter from
    // wrapping.
    for (std::size_t c = n; c-- > 0;) {
        double s = b[c];
        for (std::size_t k = c + 1; k < n; ++k)
            s -= a[c * n + k] * x[k];
        x[c] = s / a[c * n + c];
    }
    return x;
}

// Runs one stage per entry of `powers`, each of at most `iterations` Newton steps. It returns the
// parameters with the smallest largest-residual seen in any stage, which need not be the final
// ones.
std::vector<double> minimise(const FitProblem &problem, const std::vector<double> &powers, int iterations)
{
    const std::size_t n = problem.start.size();
    std::vector<double> q = problem.start;
    std::vector<double> r, rTry;
    // The first evaluation fixes m, the residual count, and seeds the best point.
    problem.residuals(q, r);
    const std::size_t m = r.size();
    std::vector<double> best = q;
    double bestMax = largest(r);
    std::vector<double> jacobian(m * n);
    for (const double p : powers) {
        // `r` must be the residuals at `q`, because the forward differences below subtract it.
        problem.residuals(q, r);
        // A fixed scale for the whole stage, so that the norms compare.
        const double scale = largest(r);
        // A zero largest residual means an exact fit, and dividing by the scale would fail, so `q`
        // is returned as it is.
        if (scale == 0) return q;
        double f = normP(r, scale, p);
        // The damping restarts small at each stage and then adapts across that stage's iterations.
        double mu = 1e-10;
        for (int it = 0; it < iterations; ++it) {
            // Forward-difference Jacobian: column j is (r(q + steps[j]) - r(q)) / steps[j].
            for (std::size_t j = 0; j < n; ++j) {
                std::vector<double> qj = q;
                qj[j] += problem.steps[j];
                problem.residuals(qj, rTry);
                for (std::size_t i = 0; i < m; ++i)
                    jacobian[i * n + j] = (rTry[i] - r[i]) / problem.steps[j];
            }
            std::vector<double> a(n * n, 0.0), g(n, 0.0);
            for (std::size_t i = 0; i < m; ++i) {
                // At high p, the weights of small residuals underflow to 0. Those rows are skipped
                // because they no longer affect the step.
                const double w = p == 2 ? 1.0 : std::pow(std::fabs(r[i]) / scale, p - 2);
                if (w < 1e-300) continue;
                const double *row = &jacobian[i * n];
                for (std::size_t j = 0; j < n; ++j) {
                    // g is Jᵀ W r / scale and a is Jᵀ W J. The true gradient is p·g/scale and the
                    // Hessian about p(p-1)·a/scale². Their Newton step is therefore
                    // -scale·a⁻¹g/(p-1), which is the factor applied at the update.
                    g[j] += w * row[j] * r[i] / scale;
                    // Only the upper triangle is accumulated; it is mirrored just after.
                    for (std::size_t k = j; k < n; ++k)
                        a[j * n + k] += w * row[j] * row[k];
                }
            }
            for (std::size_t j = 0; j < n; ++j)
                for (std::size_t k = 0; k < j; ++k)
                    a[j * n + k] = a[k * n + j];
            // Columns brought to unit size, so that the damping treats every
            // parameter alike.
            std::vector<double> d(n);
            for (std::size_t j = 0; j < n; ++j)
                d[j] = a[j * n + j] > 0 ? std::sqrt(a[j * n + j]) : 1.0;
            bool improved = false;
            double fTry = f;
            // Up to six solves, each with a larger damping if the previous one found no decrease.
            // Each solve tries step lengths 1, 1/2 and so on down to 1/64, seven in all.
            for (int attempt = 0; attempt < 6 && !improved; ++attempt) {
                std::vector<double> as(n * n), gs(n);
                for (std::size_t j = 0; j < n; ++j) {
                    // The scaled system is (D⁻¹AD⁻¹ + μI)y = -D⁻¹g with D = diag(d), so the
                    // unscaled step is y/d.
                    gs[j] = -g[j] / d[j];
                    for (std::size_t k = 0; k < n; ++k)
                        as[j * n + k] = a[j * n + k] / (d[j] * d[k]) + (j == k ? mu : 0.0);
                }
                const std::optional<std::vector<double>> y = solve(as, gs);
                if (y) {
                    for (double alpha = 1; alpha > 1.0 / 100 && !improved; alpha /= 2) {
                        std::vector<double> qTry = q;
                        for (std::size_t j = 0; j < n; ++j)
                            qTry[j] += alpha / (p - 1) * scale * (*y)[j] / d[j];
                        problem.residuals(qTry, rTry);
                        fTry = normP(rTry, scale, p);
                        if (fTry < f) {
                            q = qTry;
                            improved = true;
                        }
                    }
                }
                // A success divides μ by 10, floored at 1e-12. A failure multiplies it by 100 and
                // adds 1e-10, so it grows even from a tiny value.
                mu = improved ? std::max(mu / 10, 1e-12) : mu * 100 + 1e-10;
            }
            // Six failed solves end this stage, and the next power starts from the current q.
            if (!improved) break;
            // `rTry` holds the residuals of the accepted `q`, since the search stops at the first
            // try that improves.
            std::swap(r, rTry);
            const double mx = largest(r);
            // A smaller L^p sum does not guarantee a smaller largest residual, so the best point
            // is kept separately.
            if (mx < bestMax) {
                bestMax = mx;
                best = q;
            }
            // The stage stops once a step gains less than one millionth of the sum.
            const bool converged = f - fTry < 1e-6 * f;
            f = fTry;
            if (converged) break;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Sidereal time: E6 + E2 d, with E2 also the Sun's mean motion.

constexpr double kSiderealRate = 2 * kPi * 0.00273790935; // radians a day beyond whole turns

struct SiderealFit {
    // E6 is the sidereal time at d = 0 and E2 its rate in radians a day.
    double E2 = 0, E6 = 0;
};

SiderealFit fitSidereal(const std::vector<ReferenceDay> &days)
{
    // Extrapolates the first day's reference back to d = 0 at the nominal rate. The fitted q[0]
    // and q[1] are then only small corrections to the value and to the rate (radians a century).
    const double st0 = days.front().siderealTime - kSiderealRate * days.front().d;
    FitProblem problem;
    problem.start = {0.0, 0.0};
    problem.steps = {1e-9, 1e-9};
    // Only elements 2 and 6 are set; the rest stay zero, and the time is computed at hour 0.
    problem.residuals = [&](const std::vector<double> &q, std::vector<double> &r) {
        OrbitElements el{};
        el[6] = st0 + q[0];
        el[2] = kSiderealRate + q[1] / kCentury;
        r.resize(days.size());
        for (std::size_t i = 0; i < days.size(); ++i)
            r[i] = wrapped(ComputeSiderealTime(el, days[i].d, 0) - days[i].siderealTime);
    };
    // Starts from zero corrections and steps of 1e-9 in both parameters.
    const std::vector<double> q = minimise(problem, {2, 4, 8, 16, 32, 64, 128}, 30);
    SiderealFit fit;
    fit.E6 = ReduceAngle(st0 + q[0]);
    fit.E2 = kSiderealRate + q[1] / kCentury;
    return fit;
}

// ---------------------------------------------------------------------------
// The Sun.

// Where the fit measures its parameters from: the middle of the span keeps
// the mean longitude and its rate nearly independent.
double middleDay()
{
    // With d at the middle, an error in the rate barely shifts the mean value. Fitting there keeps
    // the two parameters nearly uncorrelated.
    return (firstDay() + lastDay()) / 2;
}

// The Sun's quadratic terms are the program's own; only the constant and
// linear terms are fitted.
struct SunParameters {
    double meanLongitude = 0; // at the middle of the span
    double perigee = 0;       // likewise
    double perigeeRate = 0;   // radians a century
    double eccentricity = 0;
    double axis = 0;
    double rate = 0; // E2, radians a day: the sidereal time's unless tried free
};

// Turns mid-span values into the record's values at d = 0, so E1 + E2·middleDay() gives back
// meanLongitude. The same holds for E3 and E4 for the perigee. E4 becomes radians a day.
SunRecord sunRecord(const SunParameters &s, double obliquity, const SiderealFit &sidereal)
{
    SunRecord r;
    r.name = kRecordNames[0];
    r.E0 = obliquity;
    r.E2 = s.rate;
    r.E1 = ReduceAngle(s.meanLongitude - r.E2 * middleDay());
    r.E4 = s.perigeeRate / kCentury;
    r.E3 = ReduceAngle(s.perigee - r.E4 * middleDay());
    r.E5 = s.axis;
    r.E6 = sidereal.E6;
    r.E7 = s.eccentricity;
    r.E8 = kSunIterations;
    return r;
}

// Variants tried beside the one written, to show what the program leaves.
struct SunVariant {
    // The eccentricity decreasing with time, as the classical theory has
    // it; the program keeps E7 constant.
    bool varyingEccentricity = false;
    // The mean motion fitted on the Sun alone, whatever the sidereal time.
    bool freeRate = false;
};

SunStep sunStep(const OrbitElements &el, double d, const SunVariant &variant)
{
    // T below counts centuries from d = 0, not from the middle.
    if (!variant.varyingEccentricity) return SunStepFromElements(el, d, 0, false);
    OrbitElements varied = el;
    const double T = d / kCentury;
    // For example, at T = 1 the eccentricity is E7 - 4.18e-5 - 1.37e-7.
    varied[7] = el[7] - 4.18e-5 * T - 1.37e-7 * T * T;
    return SunStepFromElements(varied, d, 0, false);
}

struct SunFitResult {
    SunParameters parameters;
    double maxLongitude = 0, rmsLongitude = 0, maxDistance = 0;
};

SunFitResult fitSun(const std::vector<ReferenceDay> &days, double obliquity, const SiderealFit &sidereal,
                    const SunVariant &variant)
{
    // Centuries from J2000 (JD 2451545.0) at the middle day, where the starting values are
    // evaluated.
    const double T0 = (ReferenceJulianDay(middleDay()) - 2451545.0) / kCentury;
    SunParameters start;
    start.meanLongitude = (280.46646 + 36000.76983 * T0 + 0.0003032 * T0 * T0 - 0.00569) * kDegree;
    start.perigee = (282.93735 + 1.71946 * T0 + 0.00046 * T0 * T0) * kDegree;
    start.perigeeRate = 1.71946 * kDegree;
    start.eccentricity = 0.016708634 - 0.000042037 * T0;
    start.axis = 1.000001018;
    start.rate = sidereal.E2;
    auto fromVector = [&](const std::vector<double> &q) {
        // Five fitted values plus the rate. The rate stays the sidereal time's E2 unless freeRate,
        // where q[5] adds a correction in radians a century.
        SunParameters s{q[0], q[1], q[2], q[3], q[4], sidereal.E2};
        if (variant.freeRate) s.rate += q[5] / kCentury;
        return s;
    };
    FitProblem problem;
    problem.start = {start.meanLongitude, start.perigee, start.perigeeRate, start.eccentricity, start.axis};
    // Finer steps are used for the eccentricity and the axis, which are small or near 1 in
    // absolute size.
    problem.steps = {1e-8, 1e-8, 1e-8, 1e-9, 1e-9};
    if (variant.freeRate) {
        problem.start.push_back(0);
        problem.steps.push_back(1e-8);
    }
    problem.residuals = [&](const std::vector<double> &q, std::vector<double> &r) {
        OrbitElements el{};
        LoadSunElements(sunRecord(fromVector(q), obliquity, sidereal), el);
        // Interleaved residuals: longitude at 2i and distance at 2i + 1, giving two per day.
        r.resize(2 * days.size());
        for (std::size_t i = 0; i < days.size(); ++i) {
            const SunStep s = sunStep(el, days[i].d, variant);
            const ReferencePosition &ref = days[i].body[kSun];
            r[2 * i] = wrapped(s.longitude - ref.longitude);
            // The planets are placed from the Sun's rectangular coordinates,
            // so its distance counts as much as its direction (1 AU ~ 1 rad).
            r[2 * i + 1] = std::hypot(s.x, s.y) - ref.distance;
        }
    };
    SunFitResult result;
    // After the fit, the statistics are recomputed on every day, in longitude and distance
    // separately.
    result.parameters = fromVector(minimise(problem, {2, 4, 8, 16, 32}, 20));
    OrbitElements el{};
    LoadSunElements(sunRecord(result.parameters, obliquity, sidereal), el);
    double sum = 0;
    for (const ReferenceDay &day : days) {
        const SunStep s = sunStep(el, day.d, variant);
        const double e = std::fabs(wrapped(s.longitude - day.body[kSun].longitude));
        result.maxLongitude = std::max(result.maxLongitude, e);
        sum += e * e;
        result.maxDistance =
            std::max(result.maxDistance, std::fabs(std::hypot(s.x, s.y) - day.body[kSun].distance));
    }
    result.rmsLongitude = std::sqrt(sum / static_cast<double>(days.size()));
    return result;
}

// The sidereal time's largest error when it advances by `rate` a day, its
// value at the epoch chosen at best.
double siderealErrorWithRate(const std::vector<ReferenceDay> &days, double rate)
{
    OrbitElements el{};
    el[2] = rate;
    double low = 0, high = 0;
    for (const ReferenceDay &day : days) {
        const double e = wrapped(day.siderealTime - ComputeSiderealTime(el, day.d, 0));
        // The first day starts both the low and the high.
        low = day.d == days.front().d ? e : std::min(low, e);
        high = day.d == days.front().d ? e : std::max(high, e);
    }
    return (high - low) / 2;
}

// ---------------------------------------------------------------------------
// The planets.

// Mean elements referred to the ecliptic and equinox of J2000 at J2000, and
// their rates a century: a (AU), e, i, L, perihelion, node (degrees). They
// only start the fit.
struct StartingElements {
    // Indexed by planet number. Entry 0, the Sun, is left empty.
    double a, e, i, L, peri, node;
    double aRate, eRate, iRate, LRate, periRate, nodeRate;
};

const StartingElements kStart[9] = {
    {},
    {0.38709927, 0.20563593, 7.00497902, 252.25032350, 77.45779628, 48.33076593, 0.00000037, 0.00001906,
     -0.00594749, 149472.67411175, 0.16047689, -0.12534081},
    {0.72333566, 0.00677672, 3.39467605, 181.97909950, 131.60246718, 76.67984255, 0.00000390, -0.00004107,
     -0.00078890, 58517.81538729, 0.00268329, -0.27769418},
    {1.52371034, 0.09339410, 1.84969142, -4.55343205, -23.94362959, 49.55953891, 0.00001847, 0.00007882,
     -0.00813131, 19140.30268499, 0.44441088, -0.29257343},
    {5.20288700, 0.04838624, 1.30439695, 34.39644051, 14.72847983, 100.47390909, -0.00011607, -0.00013253,
     -0.00183714, 3034.74612775, 0.21252668, 0.20469106},
    {9.53667594, 0.05386179, 2.48599187, 49.95424423, 92.59887831, 113.66242448, -0.00125060, -0.00050991,
     0.00193609, 1222.49362201, -0.41897216, -0.28867794},
    {19.18916464, 0.04725744, 0.77263783, 313.23810451, 170.95427630, 74.01692503, -0.00196176, -0.00004397,
     -0.00242939, 428.48202785, 0.40805281, 0.04240589},
    {30.06992276, 0.00859048, 1.77004347, -55.12002969, 44.96476227, 131.78422574, 0.00026291, 0.00005105,
     0.00035372, 218.45945325, -0.32241464, -0.00508664},
    {39.48211675, 0.24882730, 17.14001206, 238.92903833, 224.06891629, 110.30393684, -0.00031596, 0.00005170,
     0.00004818, 145.20780515, -0.04062942, -0.01183482},
};

// General precession in longitude, degrees a century: what turns J2000
// longitudes into longitudes of the mean equinox of date.
constexpr double kPrecession = 1.3969713;

// Fitted parameters, angles at the middle of the span, rates a century:
// L, n, perihelion, its rate, a, i, e, node, its rate. For Pluto the first
// four are the mean anomaly, its rate, the argument of perihelion and 0.
using PlanetParameters = std::array<double, 9>;

// Same conversion from the middle to d = 0 as for the Sun. For Pluto (k == 8), E4 is forced to 0
// and E3 is stored as it is, so its argument of perihelion stays constant.
PlanetRecord planetRecord(int k, const PlanetParameters &q)
{
    PlanetRecord r;
    r.name = kRecordNames[k];
    const double mid = middleDay();
    r.E2 = q[1] / kCentury;
    r.E1 = ReduceAngle(q[0] - r.E2 * mid);
    r.E4 = k == 8 ? 0.0 : q[3] / kCentury;
    r.E3 = k == 8 ? ReduceAngle(q[2]) : ReduceAngle(q[2] - r.E4 * mid);
    r.E5 = q[4];
    r.E6 = q[5];
    r.E7 = q[6];
    r.E8 = kPlanetIterations;
    r.E10 = q[8] / kCentury;
    r.E9 = ReduceAngle(q[7] - r.E10 * mid);
    return r;
}

// Evaluates the starting elements at the middle of the span and adds the general precession to
// every longitude and its rate, turning J2000 longitudes into those of date.
PlanetParameters startingPlanet(int k)
{
    const StartingElements &s = kStart[k];
    const double T = (ReferenceJulianDay(middleDay()) - 2451545.0) / kCentury;
    const double L = s.L + s.LRate * T + kPrecession * T;
    const double peri = s.peri + s.periRate * T + kPrecession * T;
    const double node = s.node + s.nodeRate * T + kPrecession * T;
    PlanetParameters q{};
    // For Pluto, the mean anomaly L - peri and the argument peri - node are differences, so the
    // precession added to each cancels. Its rate therefore uses LRate - periRate with no
    // precession.
    if (k == 8) {
        q[0] = (L - peri) * kDegree;
        q[1] = (s.LRate - s.periRate) * kDegree;
        q[2] = (peri - node) * kDegree;
        q[3] = 0;
    } else {
        q[0] = L * kDegree;
        q[1] = (s.LRate + kPrecession) * kDegree;
        q[2] = peri * kDegree;
        q[3] = (s.periRate + kPrecession) * kDegree;
    }
    q[4] = s.a + s.aRate * T;
    q[5] = (s.i + s.iRate * T) * kDegree;
    q[6] = s.e + s.eRate * T;
    q[7] = node * kDegree;
    q[8] = (s.nodeRate + kPrecession) * kDegree;
    return q;
}

struct PlanetFitInput {
    // Not owned. The vector must outlive every use of the input.
    const std::vector<ReferenceDay> *days = nullptr;
    // Indexed like *days. planetResiduals reads sun[i] with the same i as days[i].
    std::vector<SunStep> sun; // the fitted Sun, day by day at 0h
    double obliquity = 0;
};

// Longitude and latitude residuals of every `stride`-th day; latitudes
// count with `latitudeWeight`.
void planetResiduals(const PlanetFitInput &input, int k, const PlanetRecord &record, std::size_t stride,
                     double latitudeWeight, std::vector<double> &r)
{
    const std::vector<ReferenceDay> &days = *input.days;
    OrbitElements el{};
    // The obliquity is put into el[0], beside the elements loaded from the record.
    el[0] = input.obliquity;
    LoadPlanetElements(record, el);
    r.clear();
    // Gives two residuals, longitude then latitude, for every `stride`-th day starting with the
    // first.
    for (std::size_t i = 0; i < days.size(); i += stride) {
        const BodyPosition p = PlanetFromElements(input.sun[i], el, k, days[i].d, 0);
        const ReferencePosition &ref = days[i].body[static_cast<std::size_t>(k)];
        r.push_back(wrapped(p.longitude - ref.longitude));
        r.push_back(latitudeWeight * (p.latitude - ref.latitude));
    }
}

// Largest longitude and latitude residuals of interleaved residuals.
std::pair<double, double> largestPair(const std::vector<double> &r, double latitudeWeight)
{
    // The latitudes are divided back by their weight, so the pair is in plain radians.
    double lon = 0, lat = 0;
    for (std::size_t i = 0; i + 1 < r.size(); i += 2) {
        lon = std::max(lon, std::fabs(r[i]));
        lat = std::max(lat, std::fabs(r[i + 1]) / latitudeWeight);
    }
    return {lon, lat};
}

PlanetRecord fitPlanet(const PlanetFitInput &input, int k)
{
    // Pluto leaves out index 3 (the perihelion rate), which `expand` then holds at its start value
    // of 0.
    const std::vector<int> fitted =
        k == 8 ? std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    const PlanetParameters start = startingPlanet(k);
    // The step for the axis is relative to the axis itself: 1e-9 of a.
    const double steps[9] = {1e-8, 1e-7, 1e-8, 1e-7, 1e-9 * start[4], 1e-8, 1e-9, 1e-8, 1e-7};
    // Mercury's error changes within days; the others' more slowly.
    const std::size_t stride = k == 1 ? 1 : (k <= 3 ? 2 : 4);
    auto expand = [&](const std::vector<double> &v) {
        PlanetParameters q = start;
        for (std::size_t j = 0; j < fitted.size(); ++j)
            q[static_cast<std::size_t>(fitted[j])] = v[j];
        return q;
    };
    // Captured by reference in the residual function below, so changing it later changes the
    // problem being minimised.
    double latitudeWeight = 2;
    FitProblem problem;
    for (const int j : fitted) {
        problem.start.push_back(start[static_cast<std::size_t>(j)]);
        problem.steps.push_back(steps[j]);
    }
    problem.residuals = [&](const std::vector<double> &v, std::vector<double> &r) {
        planetResiduals(input, k, planetRecord(k, expand(v)), stride, latitudeWeight, r);
    };
    std::vector<double> v = minimise(problem, {2, 4, 8, 16, 32, 64, 128}, 30);
    std::vector<double> r;
    problem.residuals(v, r);
    // The longitude error of the first fit, against which the later weights are judged.
    const double longitude = largestPair(r, latitudeWeight).first;
    // The latitudes then count more and more, as long as the longitudes
    // hardly suffer: the declinations gain without the longitudes losing.
    for (const double weight : {4.0, 8.0, 16.0, 32.0}) {
        latitudeWeight = weight;
        problem.start = v;
        // These stages start from the previous fit, so the least-squares stage is skipped and they
        // begin at p = 8.
        const std::vector<double> w = minimise(problem, {8, 16, 32, 64, 128}, 30);
        problem.residuals(w, r);
        // A weight is kept only while the longitude error stays within 2 % of the first fit. For
        // example, 0.10° allows up to 0.102°. The first weight over that limit is dropped, and the
        // loop stops.
        if (largestPair(r, latitudeWeight).first > 1.02 * longitude) break;
        v = w;
    }
    return planetRecord(k, expand(v));
}

// ---------------------------------------------------------------------------
// The accuracy of the files, through the program's reading of them.

struct Accuracy {
    // The angle fields are in degrees. Count is a double so the RMS divides without a cast.
    double maxLongitude = 0;
    double sumSquares = 0;
    double count = 0;
    double maxLatitude = 0;
    double maxDeclination = 0;
};

void add(Accuracy &a, const BodyPosition &p, const ReferencePosition &ref, double obliquity)
{
    const double lon = std::fabs(wrapped(p.longitude - ref.longitude)) / kDegree;
    a.maxLongitude = std::max(a.maxLongitude, lon);
    a.sumSquares += lon * lon;
    a.count += 1;
    a.maxLatitude = std::max(a.maxLatitude, std::fabs(wrapped(p.latitude - ref.latitude)) / kDegree);
    // The reference declination uses that day's obliquity, so the error of the record's constant
    // obliquity shows in this column.
    const double dec = DeclinationOf(ref.longitude, ref.latitude, obliquity);
    a.maxDeclination = std::max(a.maxDeclination, std::fabs(p.declination - dec) / kDegree);
}

std::string number(double x, int decimals)
{
    char text[64];
    // Formats with a dot, then swaps it for a comma for the French tables.
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Prints the table; false when a target is missed.
bool printAccuracy(const Ephemeris &files, const std::vector<ReferenceDay> &days)
{
    // `el` is scratch space handed to every computation.
    std::array<Accuracy, kBodies> acc{};
    double sidereal = 0;
    OrbitElements el{};
    for (const ReferenceDay &day : days) {
        add(acc[kSun], ComputeSun(files, el, day.d, 0), day.body[kSun], day.obliquity);
        for (int k = 1; k <= 8; ++k)
            add(acc[static_cast<std::size_t>(k)], ComputePlanet(files, el, k, day.d, 0),
                day.body[static_cast<std::size_t>(k)], day.obliquity);
        add(acc[kMoon], ComputeMoon(files, el, day.d, 0), day.body[kMoon], day.obliquity);
        // The file's sidereal time, taken at 0 h and at that day's chosen hour, is checked against
        // both reference values.
        const double st0 = ComputeSunStep(files, el, day.d, 0, true).siderealTime;
        const double stH = ComputeSunStep(files, el, day.d + day.hour / 24, day.hour, true).siderealTime;
        sidereal = std::max(sidereal, std::fabs(wrapped(st0 - day.siderealTime)) / kDegree);
        sidereal = std::max(sidereal, std::fabs(wrapped(stH - day.siderealTimeAtHour)) / kDegree);
    }
    bool met = true;
    std::cout << "| Corps | Longitude max (°) | Longitude RMS (°) | Latitude max (°) | Déclinaison max (°) | "
                 "Cible longitude (°) | Tenue |\n"
              << "|---|---:|---:|---:|---:|---:|:---:|\n";
    for (int b = 0; b < kBodies; ++b) {
        const Accuracy &a = acc[static_cast<std::size_t>(b)];
        // Only the longitude is judged against its target; latitude and declination are only
        // reported.
        const bool ok = a.maxLongitude <= kTargets[b];
        met = met && ok;
        std::cout << "| " << kBodyNames[b] << " | " << number(a.maxLongitude, 4) << " | "
                  << number(std::sqrt(a.sumSquares / a.count), 4) << " | " << number(a.maxLatitude, 4)
                  << " | " << number(a.maxDeclination, 4) << " | " << number(kTargets[b], 3) << " | "
                  << (ok ? "oui" : "non") << " |\n";
    }
    const bool ok = sidereal <= kSiderealTarget;
    met = met && ok;
    std::cout << "| Temps sidéral | " << number(sidereal, 5) << " | | | | " << number(kSiderealTarget, 3)
              << " | " << (ok ? "oui" : "non") << " |\n";
    std::cout << "\nÉchantillon : chaque jour à 0 h TU du 1er janvier 1900 au 31 décembre 2100 ("
              << days.size() << " jours) ; le temps sidéral aussi à une heure différente chaque jour.\n";
    return met;
}

// ---------------------------------------------------------------------------

bool writeFile(const std::filesystem::path &path, const std::string &bytes, std::string &error)
{
    // Binary and truncating. Closing before the test lets a failed final flush count as a failure.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "impossible d'écrire « " + path.string() + " ».";
        return false;
    }
    return true;
}

void printElements(const SunRecord &sun, const std::vector<PlanetRecord> &planets)
{
    // Angles and rates are printed in degrees (or degrees a day) with ten decimals.
    auto deg = [](double x) { return number(x / kDegree, 10); };
    std::cout << "| Élément | Soleil |\n|---|---:|\n"
              << "| E0 obliquité (°) | " << deg(sun.E0) << " |\n"
              << "| E1 longitude moyenne (°) | " << deg(sun.E1) << " |\n"
              << "| E2 moyen mouvement (°/j) | " << deg(sun.E2) << " |\n"
              << "| E3 longitude du périgée (°) | " << deg(sun.E3) << " |\n"
              << "| E4 son mouvement (°/j) | " << deg(sun.E4) << " |\n"
              << "| E5 demi-grand axe (UA) | " << number(sun.E5, 10) << " |\n"
              << "| E6 temps sidéral (°) | " << deg(sun.E6) << " |\n"
              << "| E7 excentricité | " << number(sun.E7, 10) << " |\n"
              << "| E8 itérations | " << sun.E8 << " |\n\n";
    std::cout << "| Planète | E1 (°) | E2 (°/j) | E3 (°) | E4 (°/j) | E5 (UA) | E6 (°) | E7 | E8 | E9 (°) | "
                 "E10 (°/j) |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (std::size_t k = 0; k < planets.size(); ++k) {
        const PlanetRecord &p = planets[k];
        // Planet k in the vector is body k + 1, since index 0 of the names is the Sun.
        std::cout << "| " << kBodyNames[k + 1] << " | " << deg(p.E1) << " | " << deg(p.E2) << " | "
                  << deg(p.E3) << " | " << deg(p.E4) << " | " << number(p.E5, 10) << " | " << deg(p.E6)
                  << " | " << number(p.E7, 10) << " | " << p.E8 << " | " << deg(p.E9) << " | " << deg(p.E10)
                  << " |\n";
    }
    std::cout
        << "\nPluton : E1 est l'anomalie moyenne, E2 son mouvement, E3 l'argument du périhélie (E4 nul).\n\n";
}

int fitAndWrite(const std::filesystem::path &folder, const std::vector<ReferenceDay> &days)
{
    // A constant obliquity: the middle of its range over the span keeps the
    // declinations' worst error smallest.
    double low = days.front().obliquity, high = low;
    for (const ReferenceDay &day : days) {
        low = std::min(low, day.obliquity);
        high = std::max(high, day.obliquity);
    }
    // For example, a range from 23.43° to 23.45° gives 23.44°, which is at most 0.01° off on any
    // day.
    const double obliquity = (low + high) / 2;

    // The sidereal time comes first because the Sun takes its E2. The Sun comes before the planets
    // because they are placed from the written Sun.
    const SiderealFit sidereal = fitSidereal(days);
    const SunFitResult sun = fitSun(days, obliquity, sidereal, {});
    // Both variants are only measured and printed; the record uses the first fit.
    const SunFitResult varying = fitSun(days, obliquity, sidereal, {.varyingEccentricity = true});
    const SunFitResult free = fitSun(days, obliquity, sidereal, {.freeRate = true});
    const SunRecord sunRec = sunRecord(sun.parameters, obliquity, sidereal);

    PlanetFitInput input;
    input.days = &days;
    input.obliquity = obliquity;
    OrbitElements sunEl{};
    LoadSunElements(sunRec, sunEl);
    // The Sun's steps are computed once per day and reused by every planet residual evaluation.
    for (const ReferenceDay &day : days)
        input.sun.push_back(SunStepFromElements(sunEl, day.d, 0, false));
    std::vector<PlanetRecord> planets;
    for (int k = 1; k <= 8; ++k) {
        std::cerr << "Ajustement : " << kBodyNames[k] << "…\n";
        planets.push_back(fitPlanet(input, k));
    }

    std::string bytes;
    // The eight records are concatenated in planet order, Mercury first.
    for (const PlanetRecord &p : planets)
        bytes += encodePlanetRecord(p);
    std::string error;
    std::error_code ec;
    // A directory failure is not reported here; it surfaces as a write failure just after.
    std::filesystem::create_directories(folder, ec);
    if (!writeFile(folder / kSunFileName, encodeSunRecord(sunRec), error) ||
        !writeFile(folder / kPlanetFileName, bytes, error)) {
        std::cerr << "augurelle-ephemerides : " << error << '\n';
        return 1;
    }

    printElements(sunRec, planets);
    std::cout << "Soleil, excentricité constante : longitude max " << number(sun.maxLongitude / kDegree, 5)
              << "°, RMS " << number(sun.rmsLongitude / kDegree, 5) << "°, distance max "
              << number(sun.maxDistance, 7) << " UA.\n"
              << "Soleil, excentricité E7 - 4,18e-5 T - 1,37e-7 T² (essai, non appliquée par le programme) : "
                 "longitude max "
              << number(varying.maxLongitude / kDegree, 5) << "°, RMS "
              << number(varying.rmsLongitude / kDegree, 5) << "°, distance max "
              << number(varying.maxDistance, 7) << " UA.\n"
              << "Soleil, E2 ajusté sur le Soleil seul (essai) : E2 = "
              << number(free.parameters.rate / kDegree, 12) << " °/j contre "
              << number(sidereal.E2 / kDegree, 12) << " °/j pour le temps sidéral ; longitude max "
              << number(free.maxLongitude / kDegree, 5) << "°, RMS " << number(free.rmsLongitude / kDegree, 5)
              << "° ; le temps sidéral serait alors au mieux à "
              << number(siderealErrorWithRate(days, free.parameters.rate) / kDegree, 5) << "° près.\n\n";
    return 0;
}

int verify(const std::filesystem::path &folder, const std::vector<ReferenceDay> &days)
{
    std::string error;
    // Both files are opened read-only. `error` keeps whatever the opens report and is printed only
    // alongside a problem found by CheckEphemeris.
    const std::unique_ptr<FileStore> sun =
        FileStore::open(folder / kSunFileName, FileStore::Mode::ReadOnly, error);
    const std::unique_ptr<FileStore> planets =
        FileStore::open(folder / kPlanetFileName, FileStore::Mode::ReadOnly, error);
    // Holds plain pointers; the unique_ptrs own the stores for the whole of verify.
    const Ephemeris files{sun.get(), planets.get()};
    if (const std::optional<std::string> problem = CheckEphemeris(files)) {
        std::cerr << "augurelle-ephemerides : " << *problem << (error.empty() ? "" : " (" + error + ")")
                  << '\n';
        return 1;
    }
    // Exit code 3 means the files were read but a target was missed.
    return printAccuracy(files, days) ? 0 : 3;
}

void usage()
{
    std::cerr << "Utilisation :\n"
                 "  augurelle-ephemerides --ajuster DOSSIER\n"
                 "      ajuste les éléments moyens du Soleil et des planètes sur les éphémérides de\n"
                 "      référence (1900-2100), écrit DOSSIER/Soleil.pdb et DOSSIER/Planet.pdb, puis\n"
                 "      affiche leur précision ;\n"
                 "  augurelle-ephemerides --verifier DOSSIER\n"
                 "      affiche la précision des fichiers de DOSSIER.\n"
                 "Code de sortie : 0 si toutes les cibles sont tenues, 3 si l'une ne l'est pas, 1 en cas\n"
                 "d'erreur, 2 pour une commande mal formée.\n";
}

} // namespace
} // namespace augurelle

int main(int argc, char **argv)
{
    using namespace augurelle;
    // Anything other than a command and a folder gives exit code 2.
    if (argc != 3) {
        usage();
        return 2;
    }
    const std::string command = argv[1];
    if (command != "--ajuster" && command != "--verifier") {
        usage();
        return 2;
    }
    std::cerr << "Calcul des positions de référence…\n";
    std::string error;
    // The reference is computed for both commands. It covers every day of the span, ten bodies per
    // day.
    const std::optional<std::vector<ReferenceDay>> days = computeReference(error);
    if (!days) {
        std::cerr << "augurelle-ephemerides : " << error << '\n';
        return 1;
    }
    if (command == "--ajuster") {
        const int status = fitAndWrite(argv[2], *days);
        if (status != 0) return status;
    }
    // After --ajuster, the freshly written files are read back and measured, so the table shows
    // what the program itself reads from them.
    return verify(argv[2], *days);
}
