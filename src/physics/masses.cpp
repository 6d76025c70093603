/*
 * Builds nuclear masses and their corrections from a liquid-drop formula and the tables in
 * params::Tables, which are indexed by neutron number first, then Z. The macroscopic mass takes
 * its drop energy from a table where a measured mass exists and from the formula elsewhere; the
 * ground-state mass prefers the measured value and otherwise adds shell and pairing terms to the
 * macroscopic one. The smoothed shell and microscopic corrections are differences of these two
 * masses, so a change in either shifts both. Fractional powers go through the shared memo
 * Mass_Powers, which fills as it is used.
 */
#include "physics/masses.h"

#include <cmath>

#include "params/tables.h"
#include "platform/console.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/portable_math.h"

namespace zov::physics {

namespace {

using support::Bounded_array;

// Element [n, z] of a grid, or the grid's empty value outside it.
inline float Grid_At(const Bounded_array<float>& g, int64_t n, int64_t z, float empty) {
    return g.In_Bounds(n, z) ? g(n, z) : empty;
}

// Writes `value` even when the answer is false, so callers may use it only after a true result.
inline bool Has_Exp_Mass(int64_t n, int64_t z, float& value) {
    value = Grid_At(params::Tables.BEexp, n, z, params::BEexp_Absent);
    return value > params::BEexp_Present;
}

// Pow_D(x, y) for the exponent of `table`, through the memo when x is a whole number of it.
inline double Power_Of(double x, double y, double (&table)[Power_Memo_Max + 1]) {
    // The range test comes before the cast and also turns away NaN. A fractional x such as 236.5
    // truncates to 236, fails the equality and is computed directly.
    if (x >= 0.0 && x <= double(Power_Memo_Max)) {
        const int i = static_cast<int>(x);
        if (double(i) == x) {
            double& p = table[i];
            // NaN marks an entry not yet computed. Entries are keyed by x alone, so each table
            // must always be used with the same y.
            if (std::isnan(p)) p = support::Pow_D(x, y);
            return p;
        }
    }
    return support::Pow_D(x, y);
}

}  // namespace

Power_Memo::Power_Memo() {
    for (int i = 0; i <= Power_Memo_Max; ++i) two_thirds[i] = one_third[i] = z_239[i] = NAN;
}

// Deformation raises the surface term and lowers the Coulomb term, both through alpha squared, so
// the sign of beta has no effect.
float E_LD(float Z, float A, float beta) {
    const double z = Z;
    const double a = A;
    const double alpha = 0.6307833850177863 * static_cast<double>(beta);
    const double asym = (a - 2.0 * z) / a;
    const double k = 1.0 - 1.7826 * (asym * asym);
    const double e_vs = -(15.4941 * a - 17.9439 * (1.0 + 0.4 * alpha * alpha) *
                                            Power_Of(a, 2.0 / 3.0, Mass_Powers.two_thirds)) *
                        k;
    const double e_c =
        z * z *
        (0.7053 * (1.0 - 0.2 * alpha * alpha) / Power_Of(a, 1.0 / 3.0, Mass_Powers.one_third) - 1.1529 / a);
    return static_cast<float>(e_c + e_vs);
}

float E_Pair(int64_t Z, int64_t A) {
    // Counts even nucleon numbers: Z = 92, A = 236 gives n = 2 and about -1.56, A = 235 gives n =
    // 1, and odd-odd nuclei get 0.
    const int64_t n = ((A - Z + 1) % 2) + ((Z + 1) % 2);
    const float root = std::sqrt(static_cast<float>(A));
    return static_cast<float>(static_cast<double>(n) * (-12.0 / static_cast<double>(root)));
}

float E_Defo_LD(float Z, float A, float beta) {
    return static_cast<float>(static_cast<double>(E_LD(Z, A, beta)) - static_cast<double>(E_LD(Z, A, 0.0f)));
}

float Mass_Mac(float Z, float A, float beta) {
    int64_t n = -1;
    int64_t z = -1;
    const bool on_grid = support::Index_Of(A - Z, n) && support::Index_Of(Z, z);
    float exp_mass = 0;
    double m;
    if (on_grid && Has_Exp_Mass(n, z, exp_mass)) {
        // The deformation energy of a spherical drop is 0 (E_LD less itself); it is taken only
        // for a deformed one, or where the drop has no finite energy.
        const bool spherical = beta == 0.0f && A > 0.0f && std::isfinite(Z) && std::isfinite(A);
        m = static_cast<double>(Grid_At(params::Tables.BEldmTF, n, z, 0.0f)) +
            (spherical ? 0.0 : static_cast<double>(E_Defo_LD(Z, A, beta)));
    } else {
        m = E_LD(Z, A, beta);
    }
    const float root = std::sqrt(A);
    // The 24 / sqrt(A) offsets E_Pair of an even-even nucleus, so in Mass_GS pairing nets to zero
    // there and to +12 / sqrt(A) for odd A.
    return static_cast<float>(m + 24.0 / static_cast<double>(root) -
                              1.433e-5 * Power_Of(static_cast<double>(Z), 2.39, Mass_Powers.z_239));
}

float Mass_GS(int64_t Z, int64_t A) {
    float exp_mass = 0;
    if (Has_Exp_Mass(A - Z, Z, exp_mass)) return exp_mass;
    const double mac = Mass_Mac(static_cast<float>(Z), static_cast<float>(A), 0.0f);
    return static_cast<float>(mac + static_cast<double>(Shell_Table(Z, A)) +
                              static_cast<double>(E_Pair(Z, A)));
}

float Shell_Table(int64_t Z, int64_t A) {
    const float x = Grid_At(params::Tables.ShellMO, A - Z, Z, 0.0f);
    // Only positive corrections are scaled: 2.0 becomes 0.6, while -2.0 stays.
    if (x > 0.0f) return static_cast<float>(static_cast<double>(x) * 0.3);
    return x;
}

float Shell_Smooth(int64_t Z, int64_t A) {
    auto d = [](int64_t z, int64_t a) {
        return static_cast<double>(Mass_GS(z, a)) - static_cast<double>(E_Pair(z, a)) -
               static_cast<double>(Mass_Mac(static_cast<float>(z), static_cast<float>(a), 0.0f));
    };
    // Weights sum to 1: half for the nucleus, an eighth for each neighbour one neutron or one
    // proton away.
    return static_cast<float>(0.5 * d(Z, A) +
                              0.125 * (d(Z, A - 1) + d(Z, A + 1) + d(Z + 1, A + 1) + d(Z - 1, A - 1)));
}

float Micro_Corr(int64_t Z, int64_t A) {
    return static_cast<float>(
        static_cast<double>(Mass_GS(Z, A)) -
        static_cast<double>(Mass_Mac(static_cast<float>(Z), static_cast<float>(A), 0.0f)));
}

float U_Mass(float Z, float A) {
    // The message does not stop the calculation; a negative A then yields NaN through the square
    // root in Mass_Mac.
    if (Z < 0.0f || A < 0.0f) {
        support::Line line("U_Mass: Z, A");
        line.Zone() << Z;
        line.Zone() << A;
        platform::Console_Line(line.str());
    }
    const double mac = Mass_Mac(Z, A, 0.0f);
    int64_t z = 0;
    int64_t a = 0;
    // A NaN or infinite argument has no table entry: no shell term.
    const double shell = (support::Index_Of(Z, z) && support::Index_Of(A, a)) ? Shell_Table(z, a) : 0.0;
    return static_cast<float>(mac + shell);
}

}  // namespace zov::physics
