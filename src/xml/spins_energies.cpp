/*
 * Writes the closing sections of the prompt results: spin distributions, isomeric yields, the Q,
 * TKE and TXE spectra and the mass-energy maps. The numbers come from the accumulators and the
 * analyzer arrays, and rows go straight to the results file as they are formed. Two results
 * outlast the output: the isomeric ratios, stored in the nuclear tables, and the mean TKE values
 * in Results. The spin tables must come directly before the isomeric yields, since the first
 * writer opens the FF_spin element and the second closes it.
 */
#include "xml/spins_energies.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "params/tables.h"
#include "physics/nuclides.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "xml/result_lines.h"
#include "xml/results_state.h"

namespace zov::xml {

using analyzers::Arr;
using analyzers::Get_Fixed;
using run::Run;
using support::Line;
using support::Mask_Row;

namespace {

using Dist = support::Bounded_array<double>;
using Getter = double (*)(int64_t, int64_t, int64_t);

// Spin table of the nuclides with a yield: mean spin and the counts of bins 0..25 of the
// nuclides with more than 4 counts in bins 0..50.
void Spin_Rows(double (*yield)(int64_t, int64_t), Getter counts, const char* bin_mask) {
    for (int64_t a = 20; a <= Run.A_CN - 20; ++a) {
        // Nuclei of odd mass have half-integer spins, so their bin k stands for k + 1/2: bin 3
        // means spin 3 for A = 96 and 3.5 for A = 95.
        const double h = a % 2 == 0 ? 0.0 : 0.5;
        for (int64_t z = 10; z <= Run.Z_CN - 10; ++z) {
            if (!(yield(a, z) > 0)) continue;
            double s = 0, m = 0;
            // The mean uses bins 0 to 50 although the row shows bins 0 to 25, so it can differ
            // from a mean worked out from the printed counts.
            for (int64_t k = 0; k <= 50; ++k) {
                const double c = counts(a - z, z, k);
                s += c;
                m += (h + static_cast<double>(k)) * c;
            }
            // Exactly 4 counts are still too few. The test also keeps the division m / s below
            // away from a zero sum.
            if (!(s > 4)) continue;
            std::string row = Mask_Row("### ## ##.## ########", {a, z, m / s, counts(a - z, z, 0)});
            // Bin 0 is already in the row through the first mask; the other bins take the width
            // that the caller chose for its table.
            for (int64_t k = 1; k <= 25; ++k) row += Mask_Row(bin_mask, {counts(a - z, z, k)});
            Put(row);
        }
    }
}

void Spin_Distributions() {
    Put("    <FF_spin>");
    Put("      <A_Z_spin>");
    Put_Dashes(46);
    Put("--- Fragment angular-momentum distribution ---");
    Put("---   before emission of prompt neutrons   ---");
    Put_Dashes(46);
    Put(" ");
    Put(" A  Z   Jmean  J distribution, unnormalized (0 to 25 (1/2 to 51/2) for even (odd) Apre)");
    Spin_Rows(accum::Get_ZISOPRE, accum::Get_JFRAGpre, "########");
    Put(" ");
    Put(" ");
    Put_Dashes(53);
    Put("---    Fragment angular-momentum distribution     ---");
    Put("--- after the emission of the last prompt neutron ---");
    Put_Dashes(53);
    Put(" ");
    Put(" A  Z   Jmean  J distribution, unnormalized (0 to 25 (1/2 to 51/2) for even (odd) Apost)");
    Spin_Rows(accum::Get_ZISOPOST, accum::Get_JFRAGpost, "#########");
    Put("      </A_Z_spin>");
}

// The states of one nucleus with isomers: populations from the post-neutron spin counts
// between the spin limits of the states, the isomeric ratios into the table, one line each.
void Isomer_States(params::Isomer_Rec& rec, int64_t n, int64_t a, int64_t z) {
    // One ground state is added to the n isomers, and the result is held to what the record and
    // its arrays can store. States count from 1, hence the extra element in pop.
    const int64_t n_states = std::min<int64_t>({n + 1, rec.N_states, params::Isomer_Rec::Max_State});
    float pop[params::Isomer_Rec::Max_State + 1] = {};
    for (int64_t k = 1; k <= n_states; ++k) {
        // The limits are cut to 50, the last spin bin that the spin tables sum. The cut value is
        // written back to the record, so it is also the limit printed below.
        if (rec.J_upper[k] > 50.0f) rec.J_upper[k] = 50.0f;
    }
    for (int64_t k = 1; k <= n_states; ++k) {
        // State 1 collects the spins 0, 1, 2, ... up to its limit; a higher state those from
        // the limit of the state below it, in steps of 1 (single precision), to its own.
        const float start = k == 1 ? 0.0f : rec.J_upper[k - 1];
        // (A limit of 2^24 or more in magnitude would not move on in steps of 1.)
        if (!(std::fabs(start) < 16777216.0f)) continue;
        // With limits 2.5 and 50, state 1 takes j = 0, 1 and 2, while state 2 starts at 2.5. A
        // state whose limit lies below its start collects nothing and keeps population 0.
        for (float j = start; j <= rec.J_upper[k]; j = j + 1.0f) {
            const double c = accum::Get_JFRAGpost(a - z, z, support::CINT(j));
            pop[k] = static_cast<float>(static_cast<double>(pop[k]) + c);
        }
    }
    // The ratios are relative to the listed states of this nucleus alone: populations 30 and 10
    // give 0.75 and 0.25, printed as 75 and 25 %. Without counts every ratio is set to 0, which
    // replaces a value left from an earlier calculation.
    float p = 0.0f;
    for (int64_t k = 1; k <= n_states; ++k) p = p + pop[k];
    for (int64_t k = 1; k <= n_states; ++k) {
        rec.Isomeric_ratio[k] = p != 0.0f ? pop[k] / p : 0.0f;
        if (k == 1) Put(" ");
        Line l;
        l << a;
        l.Zone() << z;
        l.Zone() << rec.J[k];
        l.Zone() << rec.Eexc[k];
        l.Zone() << rec.Isomeric_ratio[k] * 100.0f << " %";
        l.Zone() << pop[k];
        l.Zone() << rec.J_upper[k];
        l.Zone() << rec.Half_life[k];
        Put(l);
    }
}

void Isomeric_Yields(int64_t N_fis) {
    Put("      <Isomeric_yields>");
    Put_Title(44, "--- Relative independent isomeric yields ---");
    Put(" ");
    Put(std::string("The calculation is based on spin and energy values from ") + "NUBASE-2020" + ".");
    for (const char* l : {" ", "J and E* are the spin and the excitation energy of the state.",
                          "Yield is the relative production yield of that state.",
                          "The number of events allows to estimate the statistical uncertainty.",
                          "The 'upper limit' is an internal parameter to calculate the yield.",
                          "Finally, the half-life of the state is listed.", " ",
                          "The listed yield values only include the first population",
                          "of the state (ground state or one of the isomeric states)",
                          "by the emission of 'prompt' neutrons and gammas.",
                          "Note that measured yields may include the population",
                          "by the delayed consecutive decay from higher-lying isomers,",
                          "depending on the conditions of the experiment!", " "})
        Put(l);
    Line head(" A");
    for (const char* h : {" Z", " J", " E*", "Yield", "Events", "Upper limit"}) head.Zone() << h;
    Put(head);
    params::Nuclear_Tables& t = params::Tables;
    for (int64_t a = 20; a <= Run.A_CN - 20; ++a) {
        for (int64_t z = 10; z <= Run.Z_CN - 10; ++z) {
            const int64_t n_neutrons = a - z;
            // Keeps neutron numbers from 10 to N_fis - 10, so the partner fragment also has at
            // least 10; N_fis = 144 allows 10 to 134.
            if (!(n_neutrons > 9 && n_neutrons < N_fis - 9)) continue;
            if (!(accum::Get_ZISOPOST(a, z) > 0)) continue;
            const int64_t imat = physics::IMAT_of_ZA(z, a);
            const int64_t n = physics::N_Isomers(imat);
            if (n == 0) continue;
            const int64_t r = physics::Isomer_list_index(imat);
            // The index is checked before the table is read, and row 0 or below is refused even if
            // the array has one. A nucleus skipped by one of these tests keeps its stored ratios
            // unchanged here.
            if (!t.IsoTab.In_Bounds(r) || r < 1) continue;
            Isomer_States(t.IsoTab(r), n, a, z);
        }
    }
    Put("      </Isomeric_yields>");
    Put("    </FF_spin>");
}

// Sum of the counts and of value times count of a 1-MeV spectrum over the given bins.
struct Sums {
    double w = 0;
    double s = 0;
};
// Reads through Get_Fixed, so the range may reach past the bounds of d, where the bins read 0.
// With 2 counts in bin 170 and 6 in bin 174, w is 8 and s is 1384, a mean of 173.
Sums Spectrum_Sums(const Dist& d, int64_t lo, int64_t hi) {
    Sums r;
    for (int64_t i = lo; i <= hi; ++i) {
        r.w += Get_Fixed(d, i);
        r.s += static_cast<double>(i) * Get_Fixed(d, i);
    }
    return r;
}

// The bins with counts of a 1-MeV spectrum, one row each; returns its mean over its bounds.
double Counted_Bins_And_Mean(const Dist& d) {
    for (int64_t i = d.LBound(1); i <= d.UBound(1); ++i) {
        if (d(i) > 0) Put(Mask_Row("########   ###########", {i, d(i)}));
    }
    const Sums s = Spectrum_Sums(d, d.LBound(1), d.UBound(1));
    // An empty spectrum gives mean 0 through Ratio.
    return Ratio(s.s, s.w);
}

void Energy_Spectra(bool unc) {
    Put("    <Q_value>");
    Put_Title(60, "--- Q value spectrum (bins with zero content suppressed) ---");
    Put(" ");
    Put("   Q/MeV        Counts");
    Line q("Mean value: Q-bar =");
    // The call writes the spectrum rows to the file while this line is still held in memory, so
    // the mean appears below the rows. The same holds for the TXE line.
    q << Counted_Bins_And_Mean(Arr.Qvalues) << " MeV";
    if (unc) q << " +-" << static_cast<float>(Get_Fixed(Arr.Qvalues_sums, 0)) << " MeV";
    Put(q);
    Put("    </Q_value>");

    Put("    <TKE>");
    Put_Title(80, "--- TKE spectrum (pre- and post-neutron) (bins with zero content suppressed) ---");
    Put(" ");
    Put("   TKE/MeV     Counts(pre)   Counts(post) ");
    // The bounds of the pre-neutron spectrum rule the rows, sums and variances of both spectra,
    // which keeps the two columns and their means on the same bins.
    const int64_t lo = Arr.TKEpre.LBound(1), hi = Arr.TKEpre.UBound(1);
    for (int64_t t = lo; t <= hi; ++t) {
        const double pre = Arr.TKEpre(t), post = Get_Fixed(Arr.TKEpost, t);
        if (post > 0 || pre > 0) Put(Mask_Row("########   ###########   ###########", {t, pre, post}));
    }
    const Sums pre = Spectrum_Sums(Arr.TKEpre, lo, hi);
    const Sums post = Spectrum_Sums(Arr.TKEpost, lo, hi);
    // The double values are stored before the variance loop, which needs them; the
    // single-precision copies below serve the printed text.
    Results.TKE_pre_mean = Ratio(pre.s, pre.w);
    Results.TKE_post_mean = Ratio(post.s, post.w);
    const float tpre = static_cast<float>(Results.TKE_pre_mean),
                tpost = static_cast<float>(Results.TKE_post_mean);
    if (unc) {
        Put(Line("Mean values: TKE_pre =")
            << tpre << " MeV +-" << static_cast<float>(Get_Fixed(Arr.TKEpre_sums, 0)) << " MeV,");
        Put(Line("             TKE_post =")
            << tpost << " MeV +-" << static_cast<float>(Get_Fixed(Arr.TKEpost_sums, 0)) << " MeV");
    } else {
        Put(Line("Mean values: TKE_pre =") << tpre << " MeV, TKE_post =" << tpost << " MeV");
    }
    double vpre = 0, vpost = 0;
    for (int64_t t = lo; t <= hi; ++t) {
        const double dp = static_cast<double>(t) - Results.TKE_pre_mean;
        const double dq = static_cast<double>(t) - Results.TKE_post_mean;
        vpre += Arr.TKEpre(t) * dp * dp;
        vpost += Get_Fixed(Arr.TKEpost, t) * dq * dq;
    }
    // Also guards the divisions by the count sums. The line is left out for both spectra if either
    // is empty or has all its counts in one bin.
    if (vpre > 0 && vpost > 0) {
        // The variance is divided by the full count sum, not by one less: 2 counts at 170 and 6 at
        // 174 give 24 / 8 = 3, a deviation of about 1.73 MeV.
        Put(Line("Standard deviation: sigma_TKE_pre =")
            << static_cast<float>(std::sqrt(vpre / pre.w)) << " MeV,"
            << " sigma_TKE_post =" << static_cast<float>(std::sqrt(vpost / post.w)) << " MeV");
    }
    Put("    </TKE>");

    Put("    <TXE>");
    Put_Title(57, "--- TXE spectrum (bins with zero content suppressed) ---");
    Put(" ");
    Put("   TXE/MeV      Counts");
    Line x("Mean value: TXE =");
    x << static_cast<float>(Counted_Bins_And_Mean(Arr.TotXE)) << " MeV";
    if (unc) x << " +-" << static_cast<float>(Get_Fixed(Arr.TotXE_sums, 0)) << " MeV";
    Put(x);
    Put("    </TXE>");
}

// Extent of a pair of mass-energy maps: the smallest and largest A in 20..a_max and E in
// 1..300 with a positive entry in either map; all 0 when there is none.
struct Extent {
    int64_t A1 = 0, A2 = 0, E1 = 0, E2 = 0;
};
Extent Map_Extent(double (*pre)(int64_t, int64_t), double (*post)(int64_t, int64_t), int64_t a_max) {
    Extent x;
    bool any = false;
    for (int64_t a = 20; a <= a_max; ++a) {
        for (int64_t e = 1; e <= 300; ++e) {
            if (!(pre(a, e) > 0 || post(a, e) > 0)) continue;
            if (!any) {
                // The first hit fixes A1, because the masses are scanned upwards, and each later
                // hit can simply set A2. Energies restart with each mass and so need real
                // comparisons. Hits at (95, 60), (96, 70) and (97, 40) give A 95 to 97 and E 40 to
                // 70.
                x = {a, a, e, e};
                any = true;
            }
            x.A2 = a;
            if (e < x.E1) x.E1 = e;
            if (e > x.E2) x.E2 = e;
        }
    }
    return x;
}

void Map_Block(int dashes, const char* title, double (*map)(int64_t, int64_t), const Extent& x) {
    Put_Title(dashes, title);
    Put(" ");
    Put(Line("2-dim. array: (A = ") << x.A1 << " To " << x.A2 << " Step 1) (E = " << x.E1 << " To " << x.E2
                                    << " Step 1)");
    Put(" ");
    Put("(The data are written according to the loop structure specified above.");
    Put("The last loop is the inner-most one. Line breaks are not related to the data structure!");
    Put(" ");
    // The count runs on across masses: 3 masses with 31 energies make one line of 50 values and
    // one of 43. An extent of all zeros still writes one value, the cell (0, 0).
    Value_Lines values(50);
    for (int64_t a = x.A1; a <= x.A2; ++a) {
        for (int64_t e = x.E1; e <= x.E2; ++e) values.Add(support::Str_Double(map(a, e)));
    }
    values.End();
}

void Mass_Energy_Maps() {
    // Both maps of a pair share one extent, so equal positions in the two blocks mean the same
    // mass and energy. It has to be known before the first block, whose header states it.
    const Extent ekin = Map_Extent(accum::Get_AEkinpre, accum::Get_AEkinpost, 200);
    Put("    <A_Ekin>");
    Map_Block(36, "--- A-Ekin spectrum (pre-neutron)---", accum::Get_AEkinpre, ekin);
    Put(" ");
    Map_Block(37, "--- A-Ekin spectrum (post-neutron)---", accum::Get_AEkinpost, ekin);
    Put("    </A_Ekin>");
    const Extent tke = Map_Extent(accum::Get_ATKEpre, accum::Get_ATKEpost, 300);
    Put("    <A_TKE>");
    Map_Block(36, "--- A-TKE spectrum (pre-neutron)---", accum::Get_ATKEpre, tke);
    Put(" ");
    Map_Block(37, "--- A-TKE spectrum (post-neutron)---", accum::Get_ATKEpost, tke);
    Put("    </A_TKE>");
}

}  // namespace

// Has to run after the other writers of prompt results, because it ends their common element,
// whose opening tag it does not write itself.
void Write_Spins_Energies(int64_t N_fis) {
    Spin_Distributions();
    Isomeric_Yields(N_fis);
    Energy_Spectra(Uncertainty_Pass());
    Mass_Energy_Maps();
    Put("  </Prompt_results>");
}

}  // namespace zov::xml
