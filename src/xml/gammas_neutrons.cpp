/*
 * Writes the gamma and prompt-neutron sections of the results: multiplicity distributions, spectra
 * in 100-keV bins and mean energies. Tables come from the analyzer arrays and from the per-keV
 * accumulators, which small helpers rebin and average. Write_Gammas_Neutrons calls four section
 * functions in a fixed order, because each pair of them shares one enclosing element that the
 * first opens and the second closes. The neutron part also changes shared state: it normalises the
 * multiplicity distributions in place and stores the mean total multiplicity in Results.Nubar.
 */
#include "xml/gammas_neutrons.h"

#include <cmath>
#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_state.h"
#include "support/bounded_array.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "xml/result_lines.h"
#include "xml/results_state.h"

namespace zov::xml {

using accum::Acc;
using accum::Acc_array;
using analyzers::Arr;
using analyzers::Get_Fixed;
using run::Run;
using support::Line;
using support::Mask_Row;
using support::Sig;

namespace {

using Dist = support::Bounded_array<double>;

// ---------------------------------------------------------------- gammas
// A per-keV spectrum in 100-keV bins 0..CINT(upper bound / 100): bin b sums the keV bins
// 100 b .. 100 b + 99 from `first` to the upper bound (single-precision counts).
std::vector<float> Rebin_100keV(const Acc_array& keV, int64_t first) {
    const int64_t ub = keV.UBound(1);
    const int64_t n = support::CINT(static_cast<float>(static_cast<double>(ub) / 100.0));
    // One more entry than the highest bin index; a negative index gives an empty vector. With an
    // upper bound of 20000 keV there are 201 bins, and the last one receives keV bin 20000 alone.
    std::vector<float> bins(static_cast<size_t>(n < 0 ? 0 : n + 1), 0.0f);
    // Starting at the larger of the two limits keeps the index within the array and, as the
    // callers pass 0 or 1, non-negative, so that i / 100 rounds down. With first = 1 the content
    // of keV bin 0 stays out of the table.
    for (int64_t i = std::max(first, keV.LBound(1)); i <= ub; ++i) {
        const int64_t b = i / 100;
        if (b >= 0 && b < static_cast<int64_t>(bins.size())) {
            bins[static_cast<size_t>(b)] =
                static_cast<float>(static_cast<double>(bins[static_cast<size_t>(b)]) + keV(i));
        }
    }
    return bins;
}

// Mean energy in MeV of a per-keV spectrum over its bounds, i * 0.001 per bin; 0 for no counts.
double Mean_keV_Energy(const Acc_array& keV) {
    double s = 0, w = 0;
    for (int64_t i = keV.LBound(1); i <= keV.UBound(1); ++i) {
        // Uses the lower edge of the keV bin, not its centre. Content of bin 0 adds to the weight
        // but nothing to the sum, so it lowers the mean, even for tables whose rebinning starts at
        // 1 keV.
        s += static_cast<double>(i) * keV(i) * 0.001;
        w += keV(i);
    }
    return Ratio(s, w);
}

// Opens <Gammas>, which Gamma_Spectra closes. The table per mass keeps raw counts next to the
// mean, while the total distribution is printed as probabilities.
void Gamma_Multiplicity(bool unc) {
    Put("    <Gammas>");
    Put("      <Gamma_multiplicity>");
    Put_Title(58, "--- Mass-dependent gamma multiplicity (from fragments) ---");
    Put(" ");
    Put(Line("Apost  Nmean").Zone() << " Multiplicity distribution, unnormalized (0 to 20)");
    for (int64_t a = 20; a <= Run.A_CN - 20; ++a) {
        if (!(Get_Fixed(Arr.APOST, a) > 0)) continue;
        double s = 0, m = 0;
        for (int64_t k = 0; k <= 20; ++k) {
            const double v = Get_Fixed(Arr.NgammaA, a, k);
            s += v;
            // Sum of k times counts; divided by the sum of counts it gives the mean. Two counts at
            // k = 3 and two at k = 5 yield 16 / 4 = 4. Multiplicities above 20 enter neither sum.
            m += static_cast<double>(k) * v;
        }
        std::string row = Mask_Row("#### ###.###", {a, Ratio(m, s)});
        for (int64_t k = 0; k <= 20; ++k) row += Mask_Row(" #########", {Get_Fixed(Arr.NgammaA, a, k)});
        Put(row);
    }
    Put(" ");
    Put(" ");
    Put(" ");
    Put_Title(71, "--- Total gamma-multiplicity distribution (emission from fragments) ---");
    Put(" ");
    Put(" N             Probability ");
    double s = 0, m = 0;
    int64_t kmax = 0;
    for (int64_t k = 0; k <= 50; ++k) {
        const double v = Get_Fixed(Arr.NGammatot, k);
        s += v;
        m += static_cast<double>(k) * v;
        // Remembers the last multiplicity with counts. The rows below run up to it without gaps,
        // so zeros inside the distribution are printed and only the empty tail is cut off.
        if (v > 0) kmax = k;
    }
    for (int64_t k = 0; k <= kmax; ++k) {
        Put((Line() << k).Zone() << Sig{static_cast<float>(Ratio(Get_Fixed(Arr.NGammatot, k), s)), 4});
    }
    Put(" ");
    Line mean("Mean gamma multiplicity: ");
    mean << Sig{static_cast<float>(Ratio(m, s)), 4};
    // Element 0 of the _sums arrays supplies the number printed after +-, here and in the other
    // mean-value lines, and is read only in the uncertainty pass.
    if (unc) mean << " +-" << Sig{static_cast<float>(Get_Fixed(Arr.NGammatot_sums, 0)), 4};
    Put(mean);
    Put("      </Gamma_multiplicity>");
}

// The first two spectra print the whole list; the sum-energy section writes its own first line and
// takes entries 1 and 2 by index, so the order of the entries matters.
const char* const Bin_Note[] = {
    "Binsize = 100 keV.",
    "The energy values mark the lower limit of the corresponding energy bins:",
    " e.g  channel '0.1 MeV' contains the spectrum between 0.1 and 0.2 MeV.",
};

void Gamma_Spectra(bool unc) {
    Put("      <E_entrance>");
    Put(" ");
    Put(" ");
    Put_Title(75, "--- Distribution of E_entrance (E* after last neutron) above yrast line ---");
    Put(" ");
    for (const char* l : Bin_Note) Put(l);
    Put(" ");
    Put(Line(" E / MeV").Zone() << "   Counts");
    const std::vector<float> entrance = Rebin_100keV(Acc.Eentrance, 1);
    for (size_t b = 0; b < entrance.size(); ++b) {
        // The printed energy is the lower limit of the bin: bin 37 appears as 3.7 MeV. Empty bins
        // are left out.
        if (entrance[b] > 0)
            Put(Mask_Row("####.#    ############", {static_cast<double>(b) * 0.1, entrance[b]}));
    }
    Put("      </E_entrance>");

    Put("      <E_gammas>");
    Put(" ");
    Put(" ");
    Put_Title(63, "--- Spectrum of prompt individual gammas from the fragments ---");
    Put(" ");
    for (const char* l : Bin_Note) Put(l);
    Put("(The dmp folder provides spectra with 1 keV resolution.");
    Put(" There is also a spectrum of pre-saddle gammas.)");
    Put(" ");
    Put("The energy spectrum shows the energies of the nuclear gamma transitions.");
    Put("Measured gamma spectra are smeared out by the doppler shift due to the");
    Put("emission from the moving fragments.");
    Put(" ");
    Put(Line("E_gamma / MeV").Zone() << "  Counts(total)     Counts(E2 only)");
    const std::vector<float> total = Rebin_100keV(Acc.Egamma, 0);
    const std::vector<float> e2 = Rebin_100keV(Acc.EgammaE2, 0);
    // The mean is taken from the 1-keV array, not from the rebinned values, which would shift it
    // by the coarser bin width.
    const double e = Mean_keV_Energy(Acc.Egamma);
    for (size_t b = 0; b < total.size(); ++b) {
        if (!(total[b] > 0)) continue;
        // The E2 spectrum is rebinned by its own upper bound and may have fewer bins than the
        // total, hence the size check.
        const float e2b = b < e2.size() ? e2[b] : 0.0f;
        Put(Mask_Row("####.#    ############      ############",
                     {static_cast<double>(b) * 0.1, total[b], e2b}));
    }
    Put(" ");
    if (unc) {
        Put(Line("Mean gamma energy: (")
            << Sig{static_cast<float>(e), 4} << " +-"
            << Sig{static_cast<float>(Get_Fixed(Arr.Egamma_sums, 0)), 4} << " ) MeV");
    } else {
        Put(Line("Mean gamma energy: ") << Sig{static_cast<float>(e), 4} << " MeV");
    }
    Put("(Calculated from a spectrum with 1 keV resolution.)");
    Put("      </E_gammas>");

    Put("      <Sum_gamma_energy>");
    Put(" ");
    Put(" ");
    Put_Title(70, "--- Distribution of total gamma energy per fission (from fragments) --");
    Put(" ");
    Put("Binsize = 100 keV; bins with zero content suppressed.");
    Put(Bin_Note[1]);
    Put(Bin_Note[2]);
    Put("(The dmp folder provides a spectrum with 1 keV resolution.)");
    Put(" ");
    Put(" Egamma / MeV     Counts ");
    const std::vector<float> sum = Rebin_100keV(Acc.Egammatot, 1);
    // Covers the complete array including keV bin 0, while the table above starts at 1 keV; see
    // Mean_keV_Energy.
    const double t = Mean_keV_Energy(Acc.Egammatot);
    for (size_t b = 0; b < sum.size(); ++b) {
        if (sum[b] > 0) Put(Mask_Row("####.#    ############", {static_cast<double>(b) * 0.1, sum[b]}));
    }
    Put(" ");
    if (unc) {
        Put(Line("Mean total gamma energy per fission: (")
            << Sig{static_cast<float>(t), 4} << " +-"
            << Sig{static_cast<float>(Get_Fixed(Arr.Egammatot_sums, 0)), 4} << " ) MeV");
    } else {
        Put(Line("Mean total gamma energy per fission: ") << Sig{static_cast<float>(t), 4} << " MeV");
    }
    Put("(Calculated from a spectrum with 1 keV resolution.)");
    Put("      </Sum_gamma_energy>");
    Put("    </Gammas>");
}

// ---------------------------------------------------------------- neutron multiplicities
struct Moments {
    double mean = 0;
    double var = 0;
};

// Divides a distribution by its sum and gives mean and variance; a distribution with sum 0
// stays unchanged with moments 0.
Moments Normalise(Dist& p) {
    // Works on the caller's array, so later readers see probabilities, not counts. Counts of 1, 2
    // and 1 for v = 0, 1 and 2 become 0.25, 0.5 and 0.25, with mean 1 and variance 0.5. A repeated
    // call finds a sum of 1 and changes nothing beyond rounding.
    Moments r;
    double s = 0;
    for (int64_t v = 0; v <= p.UBound(1); ++v) s += Get_Fixed(p, v);
    // Avoids dividing by zero for a distribution without events, such as a calculation without
    // pre-saddle neutrons.
    if (s == 0) return r;
    for (int64_t v = 0; v <= p.UBound(1); ++v) {
        if (p.In_Bounds(v)) p(v) = p(v) / s;
    }
    for (int64_t v = 0; v <= p.UBound(1); ++v) r.mean += static_cast<double>(v) * Get_Fixed(p, v);
    // The variance needs its own loop, because the mean must be complete before distances from it
    // are taken.
    for (int64_t v = 0; v <= p.UBound(1); ++v) {
        const double d = static_cast<double>(v) - r.mean;
        r.var += d * d * Get_Fixed(p, v);
    }
    return r;
}

float Width(const Moments& m) {
    return static_cast<float>(std::sqrt(m.var));
}

// One row per mass with the two mean values, cn first and frag second, followed by the counts for
// 0 to 16 neutrons. A positive value in either mean is enough for a row. The means are read
// ready-made from the arrays, not computed from dist.
void Multiplicity_By_Mass(const char* head, const Dist& cn, const Dist& frag, const Dist& dist) {
    Put(Line(head).Zone() << " Multiplicity distribution, unnormalized (0 to 16)");
    Put("       (CN)   (frag ->)");
    for (int64_t a = 20; a <= Run.A_CN - 20; ++a) {
        const double f = Get_Fixed(frag, a), c = Get_Fixed(cn, a);
        if (!(f > 0 || c > 0)) continue;
        std::string row = Mask_Row("#### ###.###", {a, c}) + Mask_Row("###.###", {f});
        for (int64_t v = 0; v <= 16; ++v) row += Mask_Row(" #########", {Get_Fixed(dist, a, v)});
        Put(row);
    }
}

// Mean-value line of the multiplicity section: label, mean (double) and, in the uncertainty
// pass, " +-" and the spread (single).
void Mean_Line(const char* label, double mean, bool unc, const Dist& sums) {
    Line l(label);
    l.Zone() << mean;
    if (unc) l << " +-" << static_cast<float>(Get_Fixed(sums, 0));
    Put(l);
}
void Width_Line(const char* label, const Moments& m) {
    Put(Line(label).Zone() << Width(m));
}

// Expects p after Normalise, with m being the moments that call returned; otherwise the table
// would show counts and not match the mean and width printed below it.
void Fragment_Multiplicity(const char* title, const Dist& p, const Moments& m, bool unc, const Dist& sums) {
    Put(" ");
    Put(" ");
    Put_Title(69, title);
    Put(" ");
    for (int64_t v = 0; v <= p.UBound(1); ++v) {
        if (Get_Fixed(p, v) > 0) Put((Line() << v).Zone() << static_cast<float>(p(v)));
    }
    Put(" ");
    Mean_Line("Mean value: ", m.mean, unc, sums);
    Width_Line("Width (standard deviation): ", m);
}

void Multiplicity_Versus_TKE(const Dist& nu) {
    // The first pass finds the lowest and highest TKE with events; -1 marks that none has been
    // found yet. The break leaves only the loop over v, so the search goes on to higher TKE.
    int64_t t1 = -1, t2 = -1;
    for (int64_t t = 0; t <= 250; ++t) {
        for (int64_t v = 0; v <= 20; ++v) {
            if (Get_Fixed(nu, t, v) > 0) {
                if (t1 < 0) t1 = t;
                t2 = t;
                break;
            }
        }
    }
    // An array without events produces no rows at all.
    if (t1 < 0) return;
    for (int64_t t = t1; t <= t2; ++t) {
        double events = 0, num = 0;
        for (int64_t v = 0; v <= 20; ++v) {
            events += Get_Fixed(nu, t, v);
            num += static_cast<double>(v) * Get_Fixed(nu, t, v);
        }
        const float ev = static_cast<float>(events);
        // Rows between t1 and t2 are printed even when empty, so the division is made only if
        // there are neutrons. Three events with 2 neutrons and one with 6 give 12 / 4 = 3; events
        // with no neutrons give 0.
        const double mean = num != 0 ? Ratio(num, static_cast<double>(ev)) : 0.0;
        std::string row = Mask_Row("#####  #######  ###.##", {t, ev, mean});
        for (int64_t v = 0; v <= 20; ++v) row += Mask_Row("#########", {Get_Fixed(nu, t, v)});
        Put(row);
    }
}

// Opens <Neutrons>, which Neutron_Spectra closes. The distributions are normalised before <Nmult>
// is written, since its tables print probabilities and take mean and width from the returned
// moments.
void Neutron_Multiplicities(bool unc) {
    Put("    <Neutrons>");
    Put("      <NmultA>");
    Put_Dashes(58);
    Put("---     Mass-dependent prompt-neutron multiplicity     ---");
    Put("--- as a function of pre-neutron and post-neutron mass ---");
    Put("... (Mean values from CN and from fragments,           ---");
    Put("---full distribution only for emission from fragments.)---");
    Put_Dashes(58);
    Put(" ");
    Multiplicity_By_Mass(" Apre  Nmean  Nmean", Arr.NmultiApre, Arr.NApre, Arr.N2dpre);
    Put(" ");
    Multiplicity_By_Mass(" Apost  Nmean  Nmean", Arr.NmultiApost, Arr.NApost, Arr.N2dpost);
    Put("      </NmultA>");

    const Moments cn = Normalise(Arr.NNCN);
    const Moments fr = Normalise(Arr.NNfr);
    const Moments all = Normalise(Arr.NN);
    const Moments light = Normalise(Arr.NNlight);
    const Moments heavy = Normalise(Arr.NNheavy);
    const Moments sci = Normalise(Arr.NNsci);
    // Keeps the mean total multiplicity beyond this function; the line for the total below prints
    // it from here.
    Results.Nubar = all.mean;

    Put("      <Nmult>");
    Put(" ");
    Put_Title(85, "--- Multiplicity distribution of prompt neutrons (only fission events considered) ---");
    Put(" ");
    Put(" N       pre-saddle      saddle-scission from fragments     total");
    // The total distribution sets the length of the table for the four columns together.
    int64_t vmax = 0;
    for (int64_t v = 0; v <= Arr.NN.UBound(1); ++v) {
        if (Get_Fixed(Arr.NN, v) > 0) vmax = v;
    }
    for (int64_t v = 0; v <= vmax; ++v) {
        Line l;
        l << v;
        // The order of this list must follow the heading above: pre-saddle, saddle to scission,
        // fragments, total.
        for (const Dist* d : {&Arr.NNCN, &Arr.NNsci, &Arr.NNfr, &Arr.NN})
            l.Zone() << static_cast<float>(Get_Fixed(*d, v));
        Put(l);
    }
    Put(" ");
    Mean_Line("Mean value (pre-saddle):             ", cn.mean, unc, Arr.NNCN_sums);
    Width_Line("Width (standard deviation):    ", cn);
    Put(" ");
    Mean_Line("Mean value (from saddle to scission):", sci.mean, unc, Arr.NNsci_sums);
    Put(" ");
    Mean_Line("Mean value (from fragments):         ", fr.mean, unc, Arr.NNfr_sums);
    Width_Line("Width (standard deviation): ", fr);
    Put(" ");
    Mean_Line("Mean value (total):                  ", Results.Nubar, unc, Arr.Nu_tot_sums);
    Width_Line("Width (standard deviation):          ", all);
    Put(" ");
    Fragment_Multiplicity("--- Multiplicity distribution of prompt neutrons (light fragment) ---",
                          Arr.NNlight, light, unc, Arr.NNlight_sums);
    Fragment_Multiplicity("--- Multiplicity distribution of prompt neutrons (heavy-fragment) ---",
                          Arr.NNheavy, heavy, unc, Arr.NNheavy_sums);

    Put(" ");
    Put(" ");
    Put_Dashes(69);
    Put("--- Neutron multiplicity versus neutron direction relative to LF  ---");
    Put("--- (Only neutrons from fragments with En >= 0.4 MeV considered.) ---");
    Put_Dashes(69);
    Put(" ");
    Put(" Cos(alpha)             Counts");
    for (int64_t i = -100; i <= 99; ++i) {
        // Each bin is 0.01 wide in the cosine and is labelled by its centre: i = -100 gives -0.995
        // and i = 99 gives 0.995.
        Put(Mask_Row(" ##.###        ##############",
                     {static_cast<double>(i) / 100.0 + 0.005, Get_Fixed(Arr.Ndirlight, i)}));
    }

    Put(" ");
    Put(" ");
    Put_Dashes(51);
    Put("--- Neutron multiplicity versus pre-neutron TKE ---");
    Put("--        Only neutrons from fragments          ---");
    Put_Dashes(51);
    Put(" ");
    Put("  TKE   events  nu_mean   nu distribution (nu = 0 to 20)");
    Put(" ");
    Multiplicity_Versus_TKE(Arr.nuTKEpre);
    Put(" ");
    Put(" ");
    Put_Dashes(52);
    Put("--- Neutron multiplicity versus post-neutron TKE ---");
    Put("---        Only neutrons from fragments          ---");
    Put_Dashes(52);
    Put(" ");
    Put("  TKE   events  nu_mean   nu distribution (nu = 0 to 20)");
    Put(" ");
    Multiplicity_Versus_TKE(Arr.nuTKEpost);
    Put("      </Nmult>");
}

// ---------------------------------------------------------------- neutron spectra
constexpr int64_t Spectrum_Bins = 1000;  // 100-keV bins 0..1000 (0 to 100.1 MeV)

// Adds a per-keV spectrum into 100-keV bins 0..1000; energies from 100.1 MeV on have no bin.
void Add_100keV(const Acc_array& keV, std::vector<double>& bins) {
    // Starting at 0 or above keeps the bin index non-negative. The caller must supply
    // Spectrum_Bins + 1 entries, because index 1000 is in use.
    for (int64_t i = std::max<int64_t>(keV.LBound(1), 0); i <= keV.UBound(1); ++i) {
        const int64_t b = i / 100;
        // The bin index grows with i, so nothing after the first overflow can fit and the loop may
        // end. Bin i = 100099 still goes to 1000, while i = 100100 would go to 1001.
        if (b > Spectrum_Bins) break;
        bins[static_cast<size_t>(b)] += keV(i);
    }
}

// Weighted mean energy in MeV of per-keV spectra with the bin centre 0.0005 + 0.001 i over
// the bounds of `over`; 0 when the weight sum is not positive.
template <class W>
double Mean_Neutron_Energy(const Acc_array& over, W weight) {
    // The array over supplies only the range of i; the weights come from the function, which may
    // combine several spectra. With half a keV added, bin 1000 counts as 1.0005 MeV. All bins take
    // part, including those beyond the end of the 100-keV table.
    double s = 0, w = 0;
    for (int64_t i = over.LBound(1); i <= over.UBound(1); ++i) {
        const double x = weight(i);
        s += (0.0005 + 0.001 * static_cast<double>(i)) * x;
        w += x;
    }
    return w > 0 ? s / w : 0.0;
}

}  // namespace

// Unnormalised Maxwellian sqrt(E) * exp(-E / 1.32 MeV) at the centre of 100-keV bin j. For j = 1,
// E is 0.15 MeV and the value about 0.346. Bins below 1 give 0, which callers must not divide by.
// It stands between the two unnamed namespaces and so has external linkage.
float Maxwell_Shape(int64_t j) {
    if (j < 1) return 0.0f;
    const float e = 0.05f + 0.1f * static_cast<float>(j);
    return std::exp(-e / 1.32f) * std::sqrt(e);
}

namespace {

// Prepares all spectra, means and the normalisation first, then writes the table, the spectrum
// with variable bins and the mean energies. The extent limits the columns per number of emitted
// neutrons and protons. It closes <Neutrons>, so it must follow Neutron_Multiplicities.
void Neutron_Spectra(bool unc, const Pre_Fission_Extent& ext) {
    const size_t nb = static_cast<size_t>(Spectrum_Bins + 1);
    std::vector<double> pre(nb, 0.0), sci(nb, 0.0), fr(nb, 0.0), total(nb, 0.0);
    Add_100keV(Acc.ENCN, pre);
    Add_100keV(Acc.ENsci, sci);
    Add_100keV(Acc.ENfr, fr);
    const int64_t n_fis = entrance::Chances.N_Chance_Fis;
    // Brings the pre-saddle spectrum to the number of events of the others. With 100000 events and
    // 80000 counted in N_Chance_Fis the factor is 1.25; without such counts it stays 1.
    const double f = n_fis > 0 ? static_cast<double>(Run.N_Events) / static_cast<double>(n_fis) : 1.0;
    if (n_fis > 0) {
        for (double& v : pre) v *= f;
    }
    // Must come after the scaling, so that the total contains the scaled pre-saddle part, as the
    // printed column does.
    for (size_t b = 0; b < nb; ++b) total[b] = fr[b] + pre[b] + sci[b];

    // Per-chance spectra (DN, DZ, 100-keV bin) over the bounds of ENfrC.
    const Acc_array& c = Acc.ENfrC;
    const int64_t dn_max = c.UBound(1), dz_max = c.UBound(2);
    support::Bounded_array<double> chance;
    // The per-chance columns appear only if the array has three dimensions and covers the
    // requested extent. Otherwise chance stays without dimensions, and the code below must not
    // read it unless columns is true.
    const bool columns = c.Dims() == 3 && ext.N_pre_n_max <= dn_max && ext.N_pre_p_max <= dz_max;
    if (columns) {
        chance.Redim({0, ext.N_pre_n_max}, {0, ext.N_pre_p_max}, {0, Spectrum_Bins});
        for (int64_t dn = 0; dn <= ext.N_pre_n_max; ++dn) {
            for (int64_t dz = 0; dz <= ext.N_pre_p_max; ++dz) {
                // The condition on i / 100 keeps the target index within the last dimension of
                // chance, the same limit as in Add_100keV.
                for (int64_t i = std::max<int64_t>(c.LBound(3), 0);
                     i <= c.UBound(3) && i / 100 <= Spectrum_Bins; ++i) {
                    chance(dn, dz, i / 100) += accum::Get_ENfrC(dn, dz, i);
                }
            }
        }
    }

    // Uses the unscaled spectrum, which is sufficient because a constant factor cancels in a mean.
    const double mpre = Mean_Neutron_Energy(Acc.ENCN, [](int64_t i) { return Acc.ENCN(i); });
    const double msci = Mean_Neutron_Energy(Acc.ENsci, [](int64_t i) { return Acc.ENsci(i); });
    const double mfr = Mean_Neutron_Energy(Acc.ENfr, [](int64_t i) { return Acc.ENfr(i); });
    // Here the factor does matter, because the three spectra are added before averaging. The range
    // is that of ENfr, so content of the other two outside these bounds does not count.
    const double mall = Mean_Neutron_Energy(Acc.ENfr, [f](int64_t i) {
        return f * accum::Get_ENCN(i) + accum::Get_ENsci(i) + accum::Get_ENfr(i);
    });

    double sum_shape = 0, sum_total = 0;
    // Starts at 1 because the shape is 0 for bin 0; both sums must cover the same bins.
    for (int64_t j = 1; j <= Spectrum_Bins; ++j) {
        sum_shape += Maxwell_Shape(j);
        sum_total += total[static_cast<size_t>(j)];
    }
    // Scales the total spectrum to the area of the Maxwellian, so a spectrum of exactly that shape
    // gives 1 in the last column of each row.
    const double R = Ratio(sum_shape, sum_total);

    Put("      <Nspectrum>");
    Put_Dashes(72);
    Put("--- Spectra and mean energy values of prompt neutrons                ---");
    Put("... in cm system of the fissioning nucleus.                          ---");
    Put("--- pre-saddle, between saddle and scission and from fragments       ---");
    Put("--- after emssion of DN neutrons and DZ protons.                     ---");
    Put_Dashes(72);
    Put(" ");
    Put("The energy values mark the lower limit of the corresponding energy bins:");
    Put("e.g  channel '0.1 MeV' contains the spectrum between 0.1 and 0.2 MeV.");
    Put("The dmp folder provides spectra with 1 keV resolution.");
    Put("The spectrum of pre-saddle neutrons is calculated with a different");
    Put("number of events than the saddle-scission or post-scission values.");
    Put("In the following table, the counts of this spectrum are up- or down-scaled");
    Put("in order to make the spectra comparable.");
    Put(" ");

    // Number of chance columns: an extent of 2 neutrons and 1 proton gives 3 * 2 = 6. The four
    // heading lines below depend on it or on columns, and the rows must add the same number of
    // fields.
    const int64_t n_cols = columns ? (ext.N_pre_n_max + 1) * (ext.N_pre_p_max + 1) : 0;
    Line h1("E_neutron");
    h1.Zone() << "   Counts";
    h1.Zone() << "   Counts";
    for (int64_t k = 0; k < n_cols; ++k) h1.Zone() << "    Counts";
    h1.Zone() << "    Counts";
    h1.Zone() << "    Counts";
    h1.Zone() << "Yield norm. to Maxwellian";
    Put(h1);
    Line h2("   MeV ");
    h2.Zone() << " ";
    h2.Zone() << " ";
    for (int64_t k = 0; k < n_cols; ++k) h2.Zone() << "  DN / DZ ";
    h2.Zone() << "    DN / DZ ";
    h2.Zone() << "  ";
    h2.Zone() << "Yield / (sqrt(En)*exp(-En/1.32MeV))";
    Put(h2);
    Line h3(" ");
    h3.Zone() << " ";
    h3.Zone() << " ";
    h3.Zone();
    if (columns) {
        for (int64_t dn = 0; dn <= ext.N_pre_n_max; ++dn) {
            // The neutron number runs in the outer loop and the proton number in the inner one.
            // The rows use the same nesting, which keeps each label above its spectrum.
            for (int64_t dz = 0; dz <= ext.N_pre_p_max; ++dz) (h3 << "  " << dn << " /" << dz).Zone();
        }
    }
    h3 << "    all/all (summed over all DN and DZ values)";
    Put(h3);
    Line h4("       ");
    h4.Zone() << "pre-saddle";
    h4.Zone() << "saddle-scission "
              << "from fragments";
    if (columns) h4 << " ...";
    for (int64_t k = 0; k < n_cols; ++k) (h4 << " ").Zone();
    h4 << "    total";
    Put(h4);

    for (int64_t j = 0; j <= Spectrum_Bins; ++j) {
        const size_t b = static_cast<size_t>(j);
        if (!(total[b] > 0)) continue;
        std::string row = Mask_Row("####.#      ##########      ##########",
                                   {static_cast<double>(j) * 0.1, pre[b], sci[b]});
        if (columns) {
            for (int64_t dn = 0; dn <= ext.N_pre_n_max; ++dn) {
                for (int64_t dz = 0; dz <= ext.N_pre_p_max; ++dz)
                    row += Mask_Row("    ##########", {chance(dn, dz, j)});
            }
        }
        const float shape = Maxwell_Shape(j);
        // Below this limit the ratio would be meaningless or a division by zero, so the word
        // Overflow takes the place of the number. This applies to bin 0 and to energies from
        // roughly 32.7 MeV on.
        if (shape > 1e-10f) {
            // The last field is the scaled total over the shape: a total of 200 with R = 0.001 and
            // a shape of 0.4 gives 0.5.
            row += Mask_Row("     ##########    ########## ########.######",
                            {fr[b], total[b], R * total[b] / static_cast<double>(shape)});
        } else {
            row += Mask_Row("     ##########    ##########      Overflow", {fr[b], total[b]});
        }
        Put(row);
    }

    Put(" ");
    Put(" ");
    Put("---  Prompt-neutron spectrum (emission from fragments) with variable bin size  ---");
    Put(" ");
    Put("            E_neutrons            E_neutrons              Counts");
    Put("                eV                     eV ");
    Put("        lower channel limit   upper channel limit");
    Put(" ");
    // Channel j lies between edges j - 1 and j, so the edge array starts one index below the first
    // channel used here and must reach the same upper index.
    for (int64_t j = 1; j <= Arr.ENfrvar.UBound(1); ++j) {
        Put(Mask_Row("  ############.######    ############.######   ##################",
                     {Get_Fixed(Arr.ENfrvar_Edges, j - 1), Get_Fixed(Arr.ENfrvar_Edges, j), Arr.ENfrvar(j)}));
    }
    Put(" ");
    Put("      </Nspectrum>");

    Put("      <Enmean>");
    Put(" ");
    if (unc) {
        Put(Line("Mean neutron energy  = (") << static_cast<float>(mfr) << " +-"
                                             << static_cast<float>(Get_Fixed(Arr.ENfr_sums, 0)) << " ) MeV");
    } else {
        Put(Line("Mean neutron energy  = ") << static_cast<float>(mfr) << " MeV");
    }
    Put("(Includes only neutrons emitted from fragments.)");
    Put(" ");
    // A mean of 0 stands for an empty spectrum. From keV bin 0 on, the lowest bin centre is 0.0005
    // MeV, so positive counts give a mean above 0.
    if (mpre > 0) {
        Put(Line("Mean energy of pre-saddle neutrons = ") << static_cast<float>(mpre) << " MeV");
    } else {
        Put("No pre-saddle neutrons emitted.");
    }
    if (msci > 0) {
        Put(Line("Mean energy of neutrons emitted between saddle and scission = ")
            << static_cast<float>(msci) << " MeV");
    } else {
        Put("No neutrons emitted between saddle and scission.");
    }
    // Without neutrons from before scission the overall mean would only repeat the fragment value,
    // so the line is left out.
    if (mpre > 0 || msci > 0)
        Put(Line("Mean energy of all emitted neutrons = ") << static_cast<float>(mall) << " MeV");
    Put("(All mean energies are calculated from the corresponding neutron spectrum with 1 keV resolution.)");
    Put("      </Enmean>");
    Put("    </Neutrons>");
}

}  // namespace

// The uncertainty flag is determined once and passed to the four sections, so they agree on the
// form of their mean-value lines. The extent is needed for the per-chance columns of the spectra
// alone.
void Write_Gammas_Neutrons(const Pre_Fission_Extent& extent) {
    const bool unc = Uncertainty_Pass();
    Gamma_Multiplicity(unc);
    Gamma_Spectra(unc);
    Neutron_Multiplicities(unc);
    Neutron_Spectra(unc, extent);
}

}  // namespace zov::xml
