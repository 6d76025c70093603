/*
 * Writes the fragment-yield tables from the accumulated yield arrays, one section function per
 * table, in the order that Write_Fragment_Yields fixes. The element, N/Z, isotonic and mass tables
 * come first; then Derive_Nuclide_Curves rescales the nuclide arrays and fills the moment curves,
 * which the nuclide table and the Z moments read. The sections share the analyzer arrays, the
 * accumulators, the covariance state and Results. In the uncertainty pass the element, mass and
 * nuclide tables gain an uncertainty column and are followed by matrix blocks, built through small
 * adapters that hide whether a matrix holds covariances or correlations.
 */
#include "xml/fragment_yields.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "accum/accumulators.h"
#include "accum/yield_steps.h"
#include "analyzers/analyzer_arrays.h"
#include "stats/covariance_state.h"
#include "support/line_writer.h"
#include "xml/matrix_blocks.h"
#include "xml/result_lines.h"
#include "xml/results_state.h"

namespace zov::xml {

using analyzers::Arr;
using analyzers::Get_Fixed;
using run::Run;
using support::Line;
using support::Mask_Row;
using support::Sig;

namespace {

// ---------------------------------------------------------------- matrix blocks
const stats::Covariance_State& C() {
    return stats::Cov;
}

// Wraps a matrix as a cell lookup by two indices. The overloads for covariance and correlation
// matrices let Square pick the matching accessor from the type of its argument. The matrix is
// captured by reference, so it must outlive the returned function; the callers here pass members
// of stats::Cov.
std::function<float(int64_t, int64_t)> Cells(const stats::Cov_matrix& m) {
    return [&m](int64_t i, int64_t j) { return stats::Cov_Of(m, i, j); };
}
std::function<float(int64_t, int64_t)> Cells(const stats::Corr_matrix& m) {
    return [&m](int64_t i, int64_t j) { return stats::Corr_Of(m, i, j); };
}
// Same scheme with four indices, the pair of the first nuclide and then the pair of the second.
// They are handed on unchanged, so the accessor and the block writer must agree on the order z1,
// j1, z2, j2. The capture is by reference here too.
std::function<float(int64_t, int64_t, int64_t, int64_t)> Cells4(const stats::Cov_matrix& m) {
    return [&m](int64_t z1, int64_t j1, int64_t z2, int64_t j2) { return stats::Cov_Of(m, z1, j1, z2, j2); };
}
std::function<float(int64_t, int64_t, int64_t, int64_t)> Cells4(const stats::Corr_matrix& m) {
    return [&m](int64_t z1, int64_t j1, int64_t z2, int64_t j2) { return stats::Corr_Of(m, z1, j1, z2, j2); };
}

// One square block of the element (8 blanks before its tags).
template <class M>
void Square(const char* name, const char* title, Square_Kind kind, const stats::Index_range& r, const M& m,
            bool blank_before = false, bool blank_after = false) {
    Square_Block b;
    b.Tag = std::string("        <") + name + ">";
    b.Title = title;
    b.Kind = kind;
    // One range serves both axes, because the matrix relates a quantity to itself.
    b.Lo = r.lo;
    b.Hi = r.hi;
    b.Cell = Cells(m);
    b.Blank_Before_Tag = blank_before;
    b.Blank_After_Tag = blank_after;
    Write_Square_Block(b);
}

// Counterpart of Square for matrices between nuclides. The range r limits the charge, while the
// mass limits are derived from key; key must therefore belong to the same distribution as m, pre-
// or post-neutron and one or two systems.
template <class M>
void Nuclides(const char* name, const char* title, const stats::Index_range& r,
              const support::Bounded_array<int64_t>& key, const M& m) {
    Nuclide_Block b;
    b.Tag = std::string("        <") + name + ">";
    b.Title = title;
    b.Lo = r.lo;
    b.Hi = r.hi;
    b.Amin = Range_Amin(key);
    b.Amax = Range_Amax(key);
    b.Cell = Cells4(m);
    Write_Nuclide_Block(b);
}

// Out_Cov and Out_Cor act independently, so both kinds of block, one or neither may appear. The
// blocks of the single system come first, and the function returns before the two-system blocks
// unless Second_Of_Pair() holds. Those use Range2_Z, not Range_Z, and their own kind.
void Z_Blocks() {
    const bool cov = Run.Out_Cov, cor = Run.Out_Cor;
    if (cov) {
        Square("Z_covariances", "--- Covariance matrix of Z yields ---", Square_Kind::Z, C().Range_Z,
               C().Cov_Z);
    }
    if (cor) {
        Square("Z_correlations", "--- Corrrelation matrix of Z yields ---", Square_Kind::Z, C().Range_Z,
               C().Corr_Z);
    }
    if (!Second_Of_Pair()) return;
    if (cov) {
        Square("Z_covariances_2_systems",
               "--- Covariance matrix of Z yields for the two fissioning systems ---",
               Square_Kind::Z_Two_Systems, C().Range2_Z, C().Cov2_Z);
    }
    if (cor) {
        Square("Z_correlations_2_systems",
               "--- Correlation matrix of Z yields for the two fissioning systems ---",
               Square_Kind::Z_Two_Systems, C().Range2_Z, C().Corr2_Z);
    }
}

void A_Blocks() {
    const bool cov = Run.Out_Cov, cor = Run.Out_Cor;
    const Square_Kind A = Square_Kind::A, A2 = Square_Kind::A_Two_Systems;
    if (cov) {
        Square("Apre_covariances", "--- Covariance matrix of A yields before prompt-neutron emission ---", A,
               C().Range_Apre, C().Cov_Apre);
    }
    if (cor) {
        Square("Apre_correlations", "--- Correlation matrix of A yields before prompt-neutron emission ---",
               A, C().Range_Apre, C().Corr_Apre);
    }
    if (cov) {
        Square("Apost_covariances", "--- Covariance matrix of A yields after prompt-neutron emission ---", A,
               C().Range_Apost, C().Cov_Apost);
    }
    if (cor) {
        Square("Apost_correlations", "--- Correlation matrix of A yields after prompt-neutron emission ---",
               A, C().Range_Apost, C().Corr_Apost);
    }
    if (!Second_Of_Pair()) return;
    if (cov) {
        // The last argument requests a blank line before the tag. It belongs to this block, so it
        // appears only when covariances are written.
        Square("Apre_covariances_2_systems",
               "--- Covariance matrix of A yields before neutron emission for the two fissioning systems ---",
               A2, C().Range2_Apre, C().Cov2_Apre, true);
    }
    if (cor) {
        Square(
            "Apre_correlations_2_systems",
            "--- Correlation matrix of A yields before neutron emission for the two fissioning systems ---",
            A2, C().Range2_Apre, C().Corr2_Apre);
    }
    if (cov) {
        Square("Apost_covariances_2_systems",
               "--- Covariance matrix of A yields after neutron emission for the two fissioning systems ---",
               A2, C().Range2_Apost, C().Cov2_Apost);
    }
    if (cor) {
        // The two flags are blank_before and blank_after: this closing block asks for a blank line
        // after its tag and none before it.
        Square("Apost_correlations_2_systems",
               "--- Correlation matrix of A yields after neutron emission for the two fissioning systems ---",
               A2, C().Range2_Apost, C().Corr2_Apost, false, true);
    }
}

// Pre- and post-neutron blocks share the charge range but take different mass-range tables,
// ZA_Range_pre and ZA_Range_post. Matrix and table have to be changed together, since the mass
// limits of the block come from the table alone.
void Nuclide_Blocks() {
    const bool cov = Run.Out_Cov, cor = Run.Out_Cor;
    if (cov) {
        Nuclides("ZApre_covariances",
                 "--- Covariance matrix of independent yields before prompt-neutron emission ---",
                 C().Range_Z, C().ZA_Range_pre, C().Cov_ZApre);
    }
    if (cor) {
        Nuclides("ZApre_correlations",
                 "--- Correlation matrix of independent yields before prompt-neutron emission ---",
                 C().Range_Z, C().ZA_Range_pre, C().Corr_ZApre);
    }
    if (cov) {
        Nuclides("ZApost_covariances",
                 "--- Covariance matrix of independent yields after prompt-neutron emission ---", C().Range_Z,
                 C().ZA_Range_post, C().Cov_ZApost);
    }
    if (cor) {
        Nuclides("ZApost_correlations",
                 "--- Correlation matrix of independent yields after prompt-neutron emission ---",
                 C().Range_Z, C().ZA_Range_post, C().Corr_ZApost);
    }
    if (!Second_Of_Pair()) return;
    if (cov) {
        Nuclides("ZApre_covariances_2_systems",
                 "--- Covariance matrix of the nuclide pre-neutron yields for the two fissioning systems ---",
                 C().Range2_Z, C().ZA2_Range_pre, C().Cov2_ZApre);
    }
    if (cor) {
        Nuclides(
            "ZApre_correlations_2_systems",
            "--- Correlation matrix of the nuclide pre-neutron yields for the two fissioning systems ---",
            C().Range2_Z, C().ZA2_Range_pre, C().Corr2_ZApre);
    }
    if (cov) {
        Nuclides(
            "ZApost_covariances_2_systems",
            "--- Covariance matrix of the nuclide post-neutron yields for the two fissioning systems ---",
            C().Range2_Z, C().ZA2_Range_post, C().Cov2_ZApost);
    }
    if (cor) {
        Nuclides(
            "ZApost_correlations_2_systems",
            "--- Correlation matrix of the nuclide post-neutron yields for the two fissioning systems ---",
            C().Range2_Z, C().ZA2_Range_post, C().Corr2_ZApost);
    }
}

// ---------------------------------------------------------------- sections
double ZPOST(int64_t z) {
    return Get_Fixed(Arr.ZPOST, z);
}

// Opens <FF>, which stays open until the end of Write_Fragment_Yields, so this section has to run
// first. It also stores the global even-odd effect in Results.Zeo.
void Element_Yields() {
    const bool unc = Uncertainty_Pass();
    Put("    <FF>");
    Put("      <FF_Z>");
    Put("        <Element_yields>");
    Put_Title(34, "--- Element-yield distribution ---");
    Put(" ");
    Put(unc ? "  Z         Yield          Uncertainty(+-)" : "  Z         Yield");
    Put(" ");
    for (int64_t z = 20; z <= 70; ++z) {
        const double y = ZPOST(z);
        // The negated comparison skips a NaN yield as well as a zero one.
        if (!(y > 0)) continue;
        if (unc) {
            const float s = static_cast<float>(Get_Fixed(Arr.d_ZPOST, 0, z));
            // The arguments follow the mask from left to right: the strings go to the & fields and
            // the numbers to the # fields. The spread is stored once and printed a second time
            // with its sign reversed.
            Put(Mask_Row("####    ###.#####   &###.#####   &###.#####", {z, y, "  ", s, " ", -s}));
        } else {
            Put(Mask_Row("####    ###.#####", {z, y}));
        }
    }
    Put("        </Element_yields>");
    double se = 0, so = 0;
    // Even charges 20 to 70 against odd charges 21 to 69, in percent of their sum. With se = 110
    // and so = 90 the result is 100 * 20 / 200 = 10 %.
    for (int64_t z = 20; z <= 70; z += 2) se += ZPOST(z);
    for (int64_t z = 21; z <= 69; z += 2) so += ZPOST(z);
    Results.Zeo = static_cast<float>(Ratio(100.0 * (se - so), se + so));
    Put("        <Z_even_odd>");
    Put(Line("Global even-odd effect in Z yields: ") << Sig{Results.Zeo, 3} << " %");
    Put("        </Z_even_odd>");
    if (unc) Z_Blocks();
    Put("      </FF_Z>");
}

// N_mean / Z of the elements from a nuclide distribution y(N, Z), N 30..120; the rows are
// those of the elements with a post-neutron yield.
template <class F>
void N_Over_Z_Rows(F y) {
    // The upper limit mirrors the lower one: the partner of a fragment with charge 20 has Z_CN -
    // 20. The post-neutron yield selects the rows for the pre-neutron table as well, so both
    // tables list the same elements.
    for (int64_t z = 20; z <= Run.Z_CN - 20; ++z) {
        if (!(ZPOST(z) > 0)) continue;
        double sn = 0, s = 0;
        for (int64_t n = 30; n <= 120; ++n) {
            const double v = y(n, z);
            sn += static_cast<double>(n) * v;
            s += v;
        }
        // The yield-weighted mean of N divided by Z; for Z = 50 and a mean N of 80 this is 1.6. A
        // common scale factor of the yields cancels in Ratio(sn, s).
        const float r = static_cast<float>(Ratio(sn, s) / static_cast<double>(z));
        Put((Line() << z).Zone() << r);
    }
}

void N_Over_Z() {
    Put("      <N_over_Z>");
    Put_Title(56, "--- N_mean/Z over Z (before prompt-neutron emission) ---");
    Put(" ");
    Put("  Z         N_mean/Z (pre-neutron)");
    N_Over_Z_Rows([](int64_t n, int64_t z) { return static_cast<double>(Get_Fixed(Arr.NZPRE, n, z)); });
    Put(" ");
    Put(" ");
    Put_Title(55, "--- N_mean/Z over Z (after prompt-neutron emission) ---");
    Put(" ");
    Put("  Z         N_mean/Z (post-neutron)");
    N_Over_Z_Rows([](int64_t n, int64_t z) { return accum::Get_NZPOST(n, z); });
    Put("      </N_over_Z>");
}

void Isotonic_Yields() {
    Put("      <FF_N>");
    Put("        <Isotonic_yields>");
    Put_Title(76, "--- Isotonic yield distribution before and after prompt-neutron emission ---");
    Put(" ");
    Put("  N         Yield(pre-neutron)     Yield(post-neutron)");
    Put(" ");
    for (int64_t n = 20; n <= 120; ++n) {
        const double pre = Get_Fixed(Arr.NPRE, n), post = Get_Fixed(Arr.NPOST, n);
        // A row needs only one positive yield, because neutron emission moves fragments to lower N
        // and a neutron number can be populated on one side alone.
        if (post > 0 || pre > 0)
            Put(Mask_Row("####         ###.#####              ###.#####", {n, pre, post}));
    }
    Put("        </Isotonic_yields>");
    Put("      </FF_N>");
}

void Mass_Yields() {
    const bool unc = Uncertainty_Pass();
    Put("      <FF_A>");
    Put("        <Mass_yields>");
    Put_Title(72, "--- Mass-yield distribution before and after prompt-neutron emission ---");
    Put(" ");
    Line head("  A");
    head.Zone() << " Yield";
    head.Zone() << "    Yield";
    // The third heading has to appear under the same condition as the uncertainty fields of the
    // rows below.
    if (unc) head.Zone() << "     Uncertainty(+-)";
    Put(head);
    Line head2(" ");
    head2.Zone() << " pre-neutron";
    head2.Zone() << "    post-neutron";
    Put(head2);
    Put(" ");
    for (int64_t a = 20; a <= 190; ++a) {
        const double pre = Get_Fixed(Arr.APRE, a), post = Get_Fixed(Arr.APOST, a);
        if (!(pre > 0 || post > 0)) continue;
        if (unc) {
            // The spread belongs to the post-neutron yield; the pre-neutron column carries none.
            const float s = static_cast<float>(Get_Fixed(Arr.d_APOST, 0, a));
            Put(Mask_Row("####          ###.######       ###.######   &###.#####   &###.##### ",
                         {a, pre, post, "  ", s, " ", -s}));
        } else {
            Put(Mask_Row("####          ###.######       ###.######", {a, pre, post}));
        }
    }
    Put("        </Mass_yields>");
    if (unc) A_Blocks();
    Put("      </FF_A>");
}

// Mean Z and width of the charge distribution of every mass 1..300 of a nuclide array; a
// mass without yield keeps its earlier values.
void Charge_Moments(const accum::Acc_array& yields, support::Bounded_array<double>& polar,
                    support::Bounded_array<double>& sigma) {
    for (int64_t a = 1; a <= 300; ++a) {
        double s0 = 0, s1 = 0;
        for (int64_t z = 1; z <= 100; ++z) {
            const double y = accum::detail::Get_2D(yields, a, z);
            s0 += y;
            s1 += static_cast<double>(z) * y;
        }
        // This also protects the divisions by s0 further down.
        if (!(s0 > 0)) continue;
        // Charge that mass a would have with the charge density of the fissioning nucleus. For
        // Z_CN = 92, A_CN = 236 and a = 118 it is 92 * 118 / 236 = 46.
        const double u = static_cast<double>(Run.Z_CN * a) / static_cast<double>(Run.A_CN);
        // The deviation of the mean charge from u is stored, not the mean itself; a mean of 45.5
        // at u = 46 gives -0.5. Z_Mean_Rows adds u again and must use the same formula.
        const double p = s1 / s0 - u;
        double v = 0;
        for (int64_t z = 1; z <= 100; ++z) {
            // p + u is the mean charge, so d is the distance from the mean. This needs a second
            // pass over z once the mean is known.
            const double d = static_cast<double>(z) - p - u;
            v += d * d * accum::detail::Get_2D(yields, a, z) / s0;
        }
        // The loop runs to mass 300 whatever the size of the target arrays, so masses outside
        // their bounds are dropped here.
        if (polar.In_Bounds(a)) polar(a) = p;
        if (sigma.In_Bounds(a)) sigma(a) = std::sqrt(v);
    }
}

// Local even-odd effect at i + 2 from the yields at i + 1 .. i + 5 (logarithms in single
// precision), for i from 9 to last; an entry whose five neighbours are not all non-zero keeps
// its value.
void Local_Even_Odd(const support::Bounded_array<double>& y, support::Bounded_array<double>& out,
                    int64_t last) {
    for (int64_t i = 9; i <= last; ++i) {
        float v[6];
        bool all = true;
        for (int k = 1; k <= 5; ++k) {
            // The zero test acts on the single-precision value, so a yield too small for float
            // counts as missing. Because such entries are skipped, no logarithm of zero is taken.
            v[k] = static_cast<float>(Get_Fixed(y, i + k));
            if (v[k] == 0.0f) all = false;
        }
        if (!all || !out.In_Bounds(i + 2)) continue;
        // Third difference of the logarithms, in which a smooth trend up to second order cancels.
        // If even yields are raised by exp(d) and odd ones lowered by exp(-d), the terms add up to
        // d + 3d + 3d + d = 8d when i + 1 is even.
        const float t = std::log(v[1]) - 3.0f * std::log(v[2]) + 3.0f * std::log(v[3]) - std::log(v[4]);
        // The sign turns the difference positive for an even excess whichever parity the window
        // starts with. At i = 9 it starts at 10 and the sign is +1; at i = 10 it starts at 11, the
        // difference is -8d and the sign is -1. The factor 0.125 then gives d in both cases.
        const double sign = (i + 1) % 2 == 0 ? 1.0 : -1.0;
        out(i + 2) = 0.125 * sign * static_cast<double>(t);
    }
}

// Expects ZISOPRE and ZISOPOST already normalised by Derive_Nuclide_Curves. It opens <FF_AZ> but
// leaves it open, because the Z moments belong to the same element; Write_Fragment_Yields closes
// it.
void Independent_Yields() {
    const bool unc = Uncertainty_Pass();
    Put("      <FF_AZ>");
    Put("        <Independent_yields>");
    Put_Title(78, "--- Independent nuclide yields before and after prompt-neutron emission ---");
    Put("    (Isomeric ratios are given in another table below -> 'FF_spin -> Isomeric_yields'.)");
    Put(" ");
    Put(unc ? "  A    Z        Yield              Yield          Uncertainty(+-)"
            : "  A    Z        Yield              Yield");
    Put("                pre-neutron        post-neutron");
    for (int64_t a = 20; a <= Run.A_CN - 20; ++a) {
        bool first = true;
        for (int64_t z = 10; z <= Run.Z_CN - 10; ++z) {
            const double p = accum::Get_ZISOPRE(a, z), q = accum::Get_ZISOPOST(a, z);
            if (!(q > 0 || p > 0)) continue;
            // One blank line separates the mass groups. It is written with the first row found, so
            // a mass without yields leaves no gap.
            if (first) Put(" ");
            first = false;
            if (unc) {
                const double s = accum::Get_d_ZISOPOST(0, a, z);
                Put(Mask_Row("####  ###     ###.######         ###.######   &###.######  &###.######",
                             {a, z, p, q, "  ", s, " ", -s}));
            } else {
                Put(Mask_Row("####  ###     ###.######         ###.######", {a, z, p, q}));
            }
        }
    }
    Put("        </Independent_yields>");
    if (unc) Nuclide_Blocks();
}

// Prints one row per mass with positive yield in masses, so the moments come from masses that had
// yield when Charge_Moments ran. The three arrays must describe the same stage, before or after
// neutron emission.
void Z_Mean_Rows(const support::Bounded_array<double>& masses, const support::Bounded_array<double>& polar,
                 const support::Bounded_array<double>& sigma) {
    for (int64_t a = 20; a <= Run.A_CN - 20; ++a) {
        if (!(Get_Fixed(masses, a) > 0)) continue;
        const double u = static_cast<double>(Run.Z_CN * a) / static_cast<double>(Run.A_CN);
        const double p = Get_Fixed(polar, a);
        // p + u restores the mean charge from the stored deviation: -0.5 at u = 46 prints as 45.5
        // and -0.5.
        Put(Mask_Row(" ####         ###.####     ###.####        ###.####",
                     {a, p + u, p, Get_Fixed(sigma, a)}));
    }
}

void Z_Mean() {
    Put("        <Z_mean>");
    Put_Title(65, "--- Moments of Z-yield distributions for given mass (pre-neutron) ---");
    Put(" ");
    Put("  A_pre        Z_mean       Z_mean-Z_UCD    sigma_Z");
    Put(" ");
    Z_Mean_Rows(Arr.APRE, Arr.Zpolarpre, Arr.SigmaZpre);
    Put(" ");
    Put(" ");
    Put_Title(66, "--- Moments of Z-yield distributions for given mass (post-neutron) ---");
    Put(" ");
    Put("  A_post       Z_mean       Z_mean-Z_UCD    sigma_Z");
    Put(" ");
    Z_Mean_Rows(Arr.APOST, Arr.Zpolarpost, Arr.SigmaZpost);
    Put("        </Z_mean>");
}

}  // namespace

void Derive_Nuclide_Curves(float Yield_Mode_sel) {
    // Both nuclide arrays are rescaled in place before the moments are taken. The moments divide
    // by the sum over each mass, so they do not depend on the scale, but the table written
    // afterwards does.
    accum::Normalise_Isobaric_Yields(accum::Acc.ZISOPRE, Yield_Mode_sel);
    accum::Normalise_Isobaric_Yields(accum::Acc.ZISOPOST, Yield_Mode_sel);
    Charge_Moments(accum::Acc.ZISOPRE, Arr.Zpolarpre, Arr.SigmaZpre);
    Charge_Moments(accum::Acc.ZISOPOST, Arr.Zpolarpost, Arr.SigmaZpost);
    // The last start index 84 reads charges up to 89 and fills entry 86; in the next call 150
    // reads neutron numbers up to 155 and fills entry 152.
    Local_Even_Odd(Arr.ZPOST, Arr.DPLOCAL, 84);
    Local_Even_Odd(Arr.NPOST, Arr.DNLOCAL, 150);
    double even = 0, odd = 0;
    // The conditional expression selects the variable that is added to. The range 9 to 84 is wider
    // than the one used for Zeo, and the result is a fraction, not a percentage: sums of 110 and
    // 90 give 0.1.
    for (int64_t i = 9; i <= 84; ++i) (i % 2 == 0 ? even : odd) += ZPOST(i);
    Results.Even_odd_Z_ratio = static_cast<float>(Ratio(even - odd, odd + even));
}

void Write_Fragment_Yields(float Yield_Mode_sel) {
    Element_Yields();
    N_Over_Z();
    Isotonic_Yields();
    Mass_Yields();
    // Has to stand before the next two calls, which read the normalised arrays and the moment
    // curves it fills.
    Derive_Nuclide_Curves(Yield_Mode_sel);
    Independent_Yields();
    Z_Mean();
    Put("      </FF_AZ>");
    Put("    </FF>");
}

}  // namespace zov::xml
