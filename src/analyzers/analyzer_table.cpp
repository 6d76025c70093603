// Declare_Analyzers and Analyzer_index.
#include "analyzers/analyzer_table.h"

#include <algorithm>
#include <initializer_list>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "params/tables.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/bounded_array.h"

namespace zov::analyzers {

namespace {

using support::Bounds;

// A text longer than Analyzer_Text_Max loses its tail without a message, so the fields filled by
// Declarer stay within that length. The limit counts bytes, not characters. The result is an own
// string, so a record does not depend on the lifetime of the text it was declared with.
std::string Cut(std::string_view s) {
    return std::string(s.substr(0, std::min(s.size(), Analyzer_Text_Max)));
}

// Declares the records in order, counting them: each call fills the next record with name,
// title, labels and style; the caller adds the axis settings.
struct Declarer {
    // Raised before use, so the first declaration gets number 1 and number 0 stays free as the
    // "not found" answer of Analyzer_index. The count lives in this object, so the declarations of
    // a cycle must go through one and the same Declarer; a second one would start again at 1 and
    // overwrite records.
    int64_t running = 0;  // running number of the declarations of this cycle

    // The reference points into Table.Analyzers and holds only while that vector keeps its size.
    // Declare_Analyzers sizes it once before the first declaration and not again during the cycle.
    // Fields that neither this call nor the caller sets keep the defaults assigned there.
    Analyzer_Rec& operator()(std::string_view name, std::string_view title, std::string_view x_label,
                             std::string_view y_label, std::string_view style) {
        ++running;
        // The element must exist already: the table has elements 0 to Analyzer_Table_Last, and
        // this access does not extend it. Added declarations must fit under that limit.
        Analyzer_Rec& rec = Table.Analyzers[static_cast<size_t>(running)];
        rec.Name = Cut(name);
        rec.Title_text = Cut(title);
        rec.X_label = Cut(x_label);
        rec.Y_label = Cut(y_label);
        rec.Style = Cut(style);
        return rec;
    }
};

// Re-dimensions a cycle array with every element zero (empty for texts); no storage is an
// error stop.
template <class T>
void Create(support::Bounded_array<T>& a, const char* name, std::initializer_list<Bounds> b) {
    // The number of bounds selects the Redim overload: {{0, 7}, {0, 150}} has size 2 and becomes
    // Redim(p[0], p[1]). Both limits of a pair belong to the array, so this one has 8 times 151
    // elements. The pointer is good for the whole call, because the list passed by the caller
    // lives that long.
    const Bounds* p = b.begin();
    bool ok = false;
    switch (b.size()) {
        case 1:
            ok = a.Redim(p[0]);
            break;
        case 2:
            ok = a.Redim(p[0], p[1]);
            break;
        case 3:
            ok = a.Redim(p[0], p[1], p[2]);
            break;
        case 4:
            ok = a.Redim(p[0], p[1], p[2], p[3]);
            break;
        default:
            // No bounds, or more than four, leave ok false and so end in the same stop as a failed
            // allocation.
            break;
    }
    if (!ok) platform::Stop_Program(1, "<E> No storage for array " + std::string(name) + ".");
}

// Bin edges of ENfrvar in eV: 0; 1, 2, 4, 6, 8 times 10^k for k = -5..3; 10 keV to
// 100 keV by 10 keV; 150 keV to 5 MeV by 50 keV; 5.1 to 10 MeV by 100 keV; 10.2 to 30 MeV
// by 200 keV. Each edge is formed from its integer step count, so no rounding accumulates.
void Fill_ENfrvar_Edges() {
    // The array must already have the bounds 0 to 303. The steps below write 1 + 45 + 10 + 98 + 50
    // + 100 = 304 edges, and i runs through them without a gap. A changed range or step here needs
    // new bounds in Declare_Analyzers, and ENfrvar itself is created with the same bounds in
    // Declare_1_to_126.
    support::Bounded_array<double>& e = Arr.ENfrvar_Edges;
    int64_t i = 0;
    e(i++) = 0.0;
    const double decade[9] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3};
    const double factor[5] = {1.0, 2.0, 4.0, 6.0, 8.0};
    // Nine decades with five factors each fill elements 1 to 45, from 1e-5 eV to 8000 eV. For
    // example 6 eV has decade position 5 and factor position 3, both counted from 0, and lands in
    // element 1 + 5 * 5 + 3 = 29.
    for (double d : decade) {
        for (double f : factor) e(i++) = f * d;
    }
    // Elements 46 to 55. The first edge, 10 keV, carries on from the 8 keV that ends the decades.
    for (int64_t n = 1; n <= 10; ++n) e(i++) = 10000.0 * static_cast<double>(n);
    // Elements 56 to 153. The count starts at 3 because 2 steps of 50 keV would repeat the 100 keV
    // edge just written; equal neighbours would make a bin of zero width.
    for (int64_t n = 3; n <= 100; ++n) e(i++) = 50000.0 * static_cast<double>(n);
    // Elements 154 to 203. Step 50 would be 5 MeV again, so the first is 51, which gives 5.1 MeV.
    for (int64_t n = 51; n <= 100; ++n) e(i++) = 100000.0 * static_cast<double>(n);
    // Elements 204 to 303, from 51 * 200 keV = 10.2 MeV to 150 * 200 keV = 30 MeV. The last edge
    // fills the last element of the array.
    for (int64_t n = 51; n <= 150; ++n) e(i++) = 200000.0 * static_cast<double>(n);
}

// Declarations 1 to 126, in table order, each with its data array.
void Declare_1_to_126(Declarer& Declare) {
    // Points to the record declared last. The axis and N_dim lines act on whatever it points to,
    // so they must stay directly behind their own Declare call; moved past the next one, they
    // would change the wrong record. The number of a record is only its position in this sequence,
    // so an insertion shifts the numbers of all later records.
    Analyzer_Rec* rec = nullptr;
    // In these first arrays the last dimension carries the quantity of the x label: 0 to 150 for
    // an atomic number, 0 to 350 for a mass number. The dimensions before it tell cases apart. The
    // second one runs from 1 to 2, which is why Axis[2].Ax_from is set to 1. The first one starts
    // at -1 for Beta and Edefo but at 0 from Zmean on, so loops over it cannot be copied from one
    // to the other unchanged.
    Create(Arr.Beta, "Beta", {{-1, 7}, {1, 2}, {0, 150}});
    rec = &Declare("Beta", "Mean fragment deformation at scission", "Atomic number", "beta", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.Edefo, "Edefo", {{-1, 5}, {1, 2}, {0, 150}});
    rec = &Declare("Edefo", "Fragment deformation energy at scission", "Atomic number", "E / MeV", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.Zmean, "Zmean", {{0, 5}, {1, 2}, {0, 350}});
    rec = &Declare("Zmean", "Mean Z at scission", "Mass number", "Zm$e$a$n$", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.Zshift, "Zshift", {{0, 5}, {1, 2}, {0, 350}});
    rec = &Declare("Zshift", "Z polarisation at scission", "Mass number", "Zm$e$a$n$ - ZU$C$D$", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.Temp, "Temp", {{0, 5}, {1, 2}, {0, 350}});
    rec = &Declare("Temp", "Nuclear temperature (level-density parameter)", "Mass number", "T / MeV", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.TempFF, "TempFF", {{0, 5}, {1, 2}, {0, 350}});
    rec = &Declare("TempFF", "Nuclear temperature (level-density parameter) of FF", "Mass number", "T / MeV",
                   "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.Eshell, "Eshell", {{0, 5}, {1, 2}, {0, 350}});
    rec = &Declare("Eshell", "Local shell effect over pre-neutron mass", "Mass number", "de^U / MeV", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.PEOZ, "PEOZ", {{0, 7}, {1, 2}, {0, 350}});
    rec = &Declare("PEOZ", "Local even-odd effect in Z", "Mass number", "de^P", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.PEON, "PEON", {{0, 7}, {1, 2}, {0, 350}});
    rec = &Declare("PEON", "Local even-odd effect in N", "Mass number", "de^N", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    Create(Arr.EPART, "EPART", {{0, 7}, {1, 2}, {0, 350}});
    rec = &Declare("EPART", "Energy partition", "Mass number",
                   "Mean fragment intrinsic excitation energy at scission / MeV", "LT0");
    rec->Axis[2].Ax_from = 1.0f;
    // Four dimensions, 8 * 2 * 200 * 150 = 480000 elements. The neutron and atomic numbers start
    // at 1 here, unlike in NZPRE, where they start at 0, so axes 3 and 4 need a start of 1 as well
    // as axis 2.
    Create(Arr.SpinRMSNZ, "SpinRMSNZ", {{0, 7}, {1, 2}, {1, 200}, {1, 150}});
    rec = &Declare("SpinRMSNZ", "RMS spin of fragments", "Neutron number", "Atomic number", "HT0");
    rec->Axis[2].Ax_from = 1.0f;
    rec->Axis[3].Ax_from = 1.0f;
    rec->Axis[4].Ax_from = 1.0f;
    // Counts the dimensions of the plotted map, not those of the array: the two leading indices
    // choose a map, and neutron number against atomic number remain.
    rec->N_dim = 2;
    // The next four records have no Create of their own because their data come from this call. It
    // has no access to the Declarer, so the running number stays at 11 and BEldmTF becomes 12.
    params::Create_Mass_Grids();  // Nos. 12 to 15: BEldmTF, BEexp, Beta_gs, ShellMO
    rec = &Declare("BEldmTF", "Liquid-drop mass (-BE)", "Neutron number", "Atomic number", "HT0");
    rec->N_dim = 2;
    rec = &Declare("BEexp", "Experimental mass (-BE)", "Neutron number", "Atomic number", "HT0");
    rec->N_dim = 2;
    rec = &Declare("be^g$s$ (Moeller)", "Nuclear deformations (Moeller)", "Neutron number", "Atomic number",
                   "HT0");
    rec->N_dim = 2;
    rec = &Declare("ShellMO", "Shell effect", "Neutron number", "Atomic number", "HT0");
    rec->N_dim = 2;
    // The limits 203 and 136 belong to this grid alone; the nuclide arrays created in this file,
    // such as NZPRE, go to 200 and 150. A loop written for one grid must not be used on the other
    // without adapting its limits.
    Create(Arr.EVOD, "EVOD", {{0, 203}, {0, 136}});
    rec = &Declare("EVOD", "Even-odd fluctuating binding energy", "Neutron number", "Atomic number", "HT0");
    rec->N_dim = 2;
    Create(Arr.EMpot, "EMpot", {{0, 7}, {0, 150}});
    rec = &Declare("EMpot", "Potential energy for first-chance fission", "Fragment atomic number", "E / MeV",
                   "LTBR1");
    Create(Arr.Emultichance, "Emultichance", {{0, 1000}});
    rec = &Declare("Emultichance", "E* at fission", "Ee$x$c$ / MeV", "Probability", "HTB0");
    // Start and step are both 0.1 on an axis labelled in MeV. The array has elements 0 to 1000, so
    // its 1000 steps span 100 MeV.
    rec->Axis[1].Ax_from = 0.1f;
    rec->Axis[1].Ax_by = 0.1f;
    Create(Arr.ZPROV, "ZPROV", {{0, 150}});
    rec = &Declare("ZPROV", "Provisional element distribution", "Atomic number", "Yield", "LTR11");
    // An M in the name goes with a leading index from 0 to 7 in this and the similar pairs below
    // (ZPOST and ZMPOST, APRE and AMPRE, TKEpre and TKEpreM). The remaining dimension has the same
    // bounds as in the array without it, so an index along the distribution means the same element
    // in both.
    Create(Arr.ZMPROV, "ZMPROV", {{0, 7}, {0, 150}});
    rec = &Declare("ZMPROV", "Provisional element distribution", "Atomic number", "Yield", "RBT1");
    // NZPOST: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("NZPOST", "Nuclide distribution, post-neutron", "Neutron number", "Atomic number", "HT0");
    Create(Arr.ZPOST, "ZPOST", {{0, 150}});
    rec = &Declare("ZPOST", "Element distribution, post-neutron", "Atomic number", "Yield", "RT11");
    Create(Arr.ZMPOST, "ZMPOST", {{0, 7}, {0, 150}});
    rec = &Declare("ZMPOST", "Element distribution, post-neutron", "Atomic number", "Yield", "RBT1");
    Create(Arr.NPRE, "NPRE", {{0, 200}});
    rec = &Declare("NPRE", "Neutron-number distribution, pre-neutron", "Neutron number", "Yield", "RT11");
    Create(Arr.NMPRE, "NMPRE", {{0, 7}, {0, 200}});
    rec = &Declare("NMPRE", "Neutron-number distribution, pre-neutron", "Neutron number", "Yield", "RBT1");
    Create(Arr.NPOST, "NPOST", {{0, 200}});
    rec = &Declare("NPOST", "Neutron-number distribution, post-neutron", "Neutron number", "Yield", "RT11");
    Create(Arr.NMPOST, "NMPOST", {{0, 7}, {0, 200}});
    rec = &Declare("NMPOST", "Neutron-number distribution, post-neutron", "Neutron number", "Yield", "RBT1");
    Create(Arr.APOST, "APOST", {{0, 350}});
    rec = &Declare("APOST", "Mass distribution, post-neutron", "Mass number", "Yield", "BT11");
    Create(Arr.AMPOST, "AMPOST", {{0, 7}, {0, 350}});
    rec = &Declare("AMPOST", "Mass distribution, post-neutron", "Mass number", "Yield", "GT1");
    Create(Arr.APROV, "APROV", {{0, 350}});
    rec = &Declare("APROV", "Provisional mass distribution, pre-neutron", "Mass number", "Yield", "GT11");
    Create(Arr.AMPROV, "AMPROV", {{0, 7}, {0, 350}});
    rec = &Declare("AMPROV", "Provisional mass distribution, pre-neutron", "Mass number", "Yield", "GT1");
    Create(Arr.APRE, "APRE", {{0, 350}});
    rec = &Declare("APRE", "Mass distribution, pre-neutron", "Mass number", "Yield", "GT11");
    Create(Arr.AMPRE, "AMPRE", {{0, 7}, {0, 350}});
    rec = &Declare("AMPRE", "Mass distribution, pre-neutron", "Mass number", "Yield", "GT1");
    // ZISOPRE: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ZISOPRE", "Isobaric Z distribution for A = &, pre-neutron", "Mass number",
                   "Atomic number", "LRT11");
    // ZISOPOST: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ZISOPOST", "Isobaric Z distribution for A = &, post-neutron", "Mass number",
                   "Atomic number", "LRT11");
    Create(Arr.SigmaZpre, "SigmaZpre", {{0, 350}});
    rec = &Declare("SigmaZpre", "Sigma of isobaric Z distribution", "Mass number, pre-neutron", "si^Z$",
                   "LRT11");
    Create(Arr.SigmaZpost, "SigmaZpost", {{0, 350}});
    rec = &Declare("SigmaZpost", "Sigma of isobaric Z distribution", "Mass number, post-neutron", "si^Z$",
                   "LRT11");
    Create(Arr.Zpolarpre, "Zpolarpre", {{0, 350}});
    rec = &Declare("Zpolarpre", "Charge polarisation", "Mass number, pre-neutron", "Zb$a$r$ - ZU$C$D$",
                   "LRT11");
    Create(Arr.Zpolarmac, "Zpolarmac", {{0, 350}});
    rec = &Declare("Zpolarmac", "Charge polarisation, macroscopic", "Mass number, pre-neutron",
                   "Zb$a$r$ - ZU$C$D$", "LGT11");
    Create(Arr.Zpolarpost, "Zpolarpost", {{0, 350}});
    rec = &Declare("Zpolarpost", "Charge polarisation", "Mass number, post-neutron", "Zb$a$r$ - ZU$C$D$",
                   "LRT11");
    // Edefo2d: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("Edefo2d", "Deformation energy over mass number, pre-neutron", "Mass number",
                   "Ed$e$f$o$ / MeV", "HT0");
    // Axis numbers follow the dimensions of the array: the mass number is the first, the energy
    // the second. The step of 0.1 therefore goes to Axis[2], and ten elements along it make 1 MeV.
    // Eintr2d and Ecoll2d are set up alike.
    rec->Axis[2].Ax_by = 0.1f;
    rec->N_dim = 2;
    Create(Arr.EdefoA, "EdefoA", {{0, 350}});
    rec = &Declare("EdefoA", "Mean deformation energy versus mass number, pre-neutron", "Mass number",
                   "<Ed$e$f$o$> / MeV", "LGT11");
    rec->Axis[1].Ax_by = 1.0f;
    // JFRAGpre: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("JFRAGpre", "Fragment spin distribution, unit 1 hb^, pre-neutron", "J / hb^", "Counts",
                   "LTR11");
    // JFRAGpost: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("JFRAGpost", "Fragment spin distribution, unit 1 hb^, post-neutron", "J / hb^", "Counts",
                   "LTR11");
    // Eintr2d: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("Eintr2d", "Intrinsic energy over mass number, pre-neutron", "Mass number",
                   "Ei$n$t$r$ / MeV", "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    rec->N_dim = 2;
    Create(Arr.EintrA, "EintrA", {{0, 350}});
    rec = &Declare("EintrA", "Mean intrinsic energy versus mass number, pre-neutron", "Mass number",
                   "<Ei$n$t$r$> / MeV", "LGT11");
    // Ecoll2d: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("Ecoll2d", "Collective energy over mass number, pre-neutron", "Mass number",
                   "Ec$o$l$l$ / MeV", "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    rec->N_dim = 2;
    Create(Arr.EcollA, "EcollA", {{0, 350}});
    rec = &Declare("EcollA", "Mean collective energy versus mass number, pre-neutron", "Mass number",
                   "<Ec$o$l$l$> / MeV", "LGT11");
    rec->Axis[1].Ax_by = 1.0f;
    // Eexc2dlight: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("Eexc2dlight", "Excitation energy over mass number, pre-neutron", "Mass number",
                   "Ee$x$c$ / MeV", "LTR11");
    rec->Axis[2].Ax_by = 0.1f;
    rec->N_dim = 2;
    Create(Arr.EexcL2dlight, "EexcL2dlight", {{0, 1000}, {0, 50}});
    rec = &Declare("EexcL2dlight", "Intrinsic excitation energy over angular momentum", "L / hb^",
                   "Ee$x$c$ / MeV", "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    rec->N_dim = 2;
    Create(Arr.ErotL2dlight, "ErotL2dlight", {{0, 500}, {0, 50}});
    rec = &Declare("ErotL2dlight", "Rotational energy over angular momentum", "L / hb^", "Er$o$t$ / MeV",
                   "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    rec->N_dim = 2;
    Create(Arr.EexcL2dheavy, "EexcL2dheavy", {{0, 1000}, {0, 50}});
    rec = &Declare("EexcL2dheavy", "Intrinsic excitation energy over angular momentum", "L / hb^",
                   "Ee$x$c$ / MeV", "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    rec->N_dim = 2;
    Create(Arr.ErotL2dheavy, "ErotL2dheavy", {{0, 500}, {0, 50}});
    rec = &Declare("ErotL2dheavy", "Rotational energy over angular momentum", "L / hb^", "Er$o$t$ / MeV",
                   "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    rec->N_dim = 2;
    // The second index is a neutron multiplicity and ends at 20 in the four maps over mass, while
    // the plain multiplicity distributions such as NN go to 50. A multiplicity from 21 to 50 has
    // an element there but none here.
    Create(Arr.Nmulti2dpre, "Nmulti2dpre", {{0, 350}, {0, 20}});
    rec = &Declare("Nmulti2dpre", "Prompt-neutron multiplicity (from CN) over pre-neutron mass",
                   "Mass number", "Neutron multiplicity", "HT0");
    rec->N_dim = 2;
    Create(Arr.Nmulti2dpost, "Nmulti2dpost", {{0, 350}, {0, 20}});
    rec = &Declare("Nmulti2dpost", "Prompt-neutron multiplicity (from CN) over post-neutron mass",
                   "Mass number", "Neutron multiplicity", "HT0");
    rec->N_dim = 2;
    Create(Arr.N2dpre, "N2dpre", {{0, 350}, {0, 20}});
    rec = &Declare("N2dpre", "Prompt-neutron multiplicity (from fragments) over pre-neutron mass",
                   "Mass number", "Neutron multiplicity", "HT0");
    rec->N_dim = 2;
    Create(Arr.N2dpost, "N2dpost", {{0, 350}, {0, 20}});
    rec = &Declare("N2dpost", "Prompt-neutron multiplicity (from fragments) over post-neutron mass",
                   "Mass number", "Neutron multiplicity", "HT0");
    rec->N_dim = 2;
    Create(Arr.NmultiApre, "NmultiApre", {{0, 350}});
    rec =
        &Declare("NmultiApre", "Mean prompt neutron multiplicity (from CN) as a function of pre-neutron mass",
                 "Mass number, pre-neutron", "Mean neutron multiplicity", "LTR11");
    Create(Arr.NmultiApost, "NmultiApost", {{0, 350}});
    rec = &Declare("NmultiApost",
                   "Mean prompt neutron multiplicity (from CN) as a function of post-neutron mass",
                   "Mass number, post-neutron", "Mean neutron multiplicity", "LTR11");
    Create(Arr.NApre, "NApre", {{0, 350}});
    rec = &Declare("NApre",
                   "Mean prompt neutron multiplicity (from fragments) as a function of pre-neutron mass",
                   "Mass number, pre-neutron", "Mean neutron multiplicity", "LTR11");
    Create(Arr.NApost, "NApost", {{0, 350}});
    rec = &Declare("NApost",
                   "Mean prompt neutron multiplicity (from fragments) as a function of post-neutron mass",
                   "Mass number, post-neutron", "Mean neutron multiplicity", "LTR11");
    // EPCN: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("EPCN", "Prompt proton-energy spectrum from CN", "Energy / MeV", "Counts", "HTR0");
    // A step of 0.001 on an axis labelled in MeV makes bins of 1 keV. Most one-dimensional spectra
    // of this table use it, so an index can be read directly as an energy in keV.
    rec->Axis[1].Ax_by = 0.001f;
    // ENCN: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ENCN", "Prompt neutron-energy spectrum from CN", "Energy / MeV", "Counts", "HTRB0");
    rec->Axis[1].Ax_by = 0.001f;
    // ENsci: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ENsci", "Prompt neutron-energy spectrum - between saddle and scission", "Energy / MeV",
                   "Counts", "HTRB0");
    rec->Axis[1].Ax_by = 0.001f;
    // Same quantity as ENCN in bins 100 times as wide: 1000 steps of 0.1 MeV span 100 MeV. An
    // index of one array does not fit the other.
    Create(Arr.ENCNtest, "ENCNtest", {{0, 1000}});
    rec = &Declare("ENCNtest", "Prompt neutron-energy spectrum from CN", "Energy / MeV", "Counts", "HTRB0");
    rec->Axis[1].Ax_by = 0.1f;
    // ENfr: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec =
        &Declare("ENfr", "Prompt neutron-energy spectrum from fragments", "Energy / MeV", "Counts", "HTRG0");
    rec->Axis[1].Ax_by = 0.001f;
    // The bins are uneven, so no Ax_by is set and an index cannot be turned into an energy by
    // multiplication. The edges stand in Arr.ENfrvar_Edges, which has the same bounds, 0 to 303.
    Create(Arr.ENfrvar, "ENfrvar", {{0, 303}});
    rec = &Declare("ENfrvar", "Prompt neutron-energy spectrum from fragments, variable binsize",
                   "Energy / MeV", "Counts", "HTRRB0");
    // ENfrfs: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ENfrfs", "Prompt neutron-energy spectrum from fragments in fragment frame",
                   "Energy / MeV", "Counts", "HTGB0");
    rec->Axis[1].Ax_by = 0.001f;
    // ENfrC: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ENfrC", "Prompt neutron-energy spectrum from fragments for Chances (nlost, plost)",
                   "Energy / MeV", "Counts", "HTGB0");
    rec->Axis[1].Ax_by = 0.001f;
    // 100000 steps of 0.001 MeV span 100 MeV, the same range as the 1000 steps of 0.1 MeV in
    // ENApre2d. The upper bound and the step set below it have to be changed together to keep the
    // range.
    Create(Arr.ENlight, "ENlight", {{0, 100000}});
    rec = &Declare("ENlight", "Prompt neutron-energy spectrum from light fragments", "Energy / MeV", "Counts",
                   "HTRB0");
    rec->Axis[1].Ax_by = 0.001f;
    Create(Arr.ENheavy, "ENheavy", {{0, 100000}});
    rec = &Declare("ENheavy", "Prompt neutron-energy spectrum from heavy fragments", "Energy / MeV", "Counts",
                   "HTBG0");
    rec->Axis[1].Ax_by = 0.001f;
    // The mode is the first dimension and the energy the second, so the step is set on Axis[2]
    // although the energy is the x label. With 8 * 100001 = 800008 elements this is the largest
    // array created in this function.
    Create(Arr.ENM, "ENM", {{0, 7}, {0, 100000}});
    rec = &Declare("ENM", "Neutron-energy spectrum for mode &", "Energy / MeV", "Counts", "HTR0");
    rec->Axis[2].Ax_by = 0.001f;
    Create(Arr.ENApre2d, "ENApre2d", {{0, 350}, {0, 1000}});
    rec = &Declare("ENApre2d", "Neutron-energy spectrum over pre-neutron mass (from fragments)", "Apre",
                   "Energy / MeV", "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    Create(Arr.ENApost2d, "ENApost2d", {{0, 350}, {0, 1000}});
    rec = &Declare("ENApost2d", "Neutron-energy spectrum over post-neutron mass (from fragments)", "Apost",
                   "Energy / MeV", "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    Create(Arr.ENApre, "ENApre", {{0, 350}});
    rec = &Declare("ENApre", "Mean neutron energy over pre-neutron mass (from fragments)", "Apre",
                   "Energy / MeV", "HTR0");
    rec->Axis[2].Ax_by = 1.0f;
    Create(Arr.ENApost, "ENApost", {{0, 350}});
    rec = &Declare("ENApost", "Mean neutron energy over post-neutron mass (from fragments)", "Apost",
                   "Energy / MeV", "HTB0");
    rec->Axis[2].Ax_by = 1.0f;
    // ENApre2dfs: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ENApre2dfs",
                   "Neutron-energy spectrum over pre-neutron mass (from fragments in fragment frame)", "Apre",
                   "Energy / MeV", "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    // ENApost2dfs: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ENApost2dfs",
                   "Neutron-energy spectrum over post-neutron mass (from fragments in fragment frame)",
                   "Apost", "Energy / MeV", "HT0");
    rec->Axis[2].Ax_by = 0.1f;
    Create(Arr.ENAprefs, "ENAprefs", {{0, 350}});
    rec = &Declare("ENAprefs", "Mean neutron energy over pre-neutron mass (from fragments in fragment frame)",
                   "Apre", "Energy / MeV", "HTR0");
    rec->Axis[2].Ax_by = 1.0f;
    Create(Arr.ENApostfs, "ENApostfs", {{0, 350}});
    rec =
        &Declare("ENApostfs", "Mean neutron energy over post-neutron mass (from fragments in fragment frame)",
                 "Apost", "Energy / MeV", "HTB0");
    rec->Axis[2].Ax_by = 1.0f;
    Create(Arr.NP, "NP", {{0, 50}});
    rec = &Declare("NP", "Proton multiplicity", "Number of protons", "Probability", "LTR11");
    Create(Arr.NN, "NN", {{0, 50}});
    rec = &Declare("NN", "Neutron multiplicity", "Number of neutrons", "Probability", "LTR11");
    Create(Arr.NNCN, "NNCN", {{0, 50}});
    rec = &Declare("NNCN", "Neutron multiplicity (from CN)", "Number of neutrons", "Probability", "LTR11");
    Create(Arr.NNsci, "NNsci", {{0, 50}});
    rec = &Declare("NNsci", "Neutron multiplicity (between saddle and scission)", "Number of neutrons",
                   "Probability", "LTRB11");
    Create(Arr.NNfr, "NNfr", {{0, 50}});
    rec = &Declare("NNfr", "Neutron multiplicity (from fragments)", "Number of neutrons", "Probability",
                   "LTR11");
    Create(Arr.NNlight, "NNlight", {{0, 50}});
    rec = &Declare("NNlight", "Neutron multiplicity (from light fragments)", "Number of neutrons",
                   "Probability", "LTR11");
    Create(Arr.NNheavy, "NNheavy", {{0, 50}});
    rec = &Declare("NNheavy", "Neutron multiplicity (from heavy fragments)", "Number of neutrons",
                   "Probability", "LTR11");
    // The index can be negative: it is the cosine in steps of 0.01, so -100 to 100 covers -1 to 1.
    // An angle of 60 degrees, cosine 0.5, belongs to index 50.
    Create(Arr.Ndirlight, "Ndirlight", {{-100, 100}});
    rec = &Declare("Ndirlight", "Neutron angle vs. light fragment (cos)", "cos(alpha)", "Counts", "LTR0");
    rec->Axis[1].Ax_by = 0.01f;
    // The TKE index ends at 250 in this map and in nuTKEpost, but at 300 in TKEpre and TKEpost. An
    // index that is valid for the spectra must be checked again before it is used here.
    Create(Arr.nuTKEpre, "nuTKEpre", {{0, 250}, {0, 20}});
    rec = &Declare("nuTKEpre", "Neutron multiplicity vs. TKE (pre-neutron)", "TKE / MeV", "nu^", "HT0");
    rec->N_dim = 2;
    Create(Arr.nuTKEpost, "nuTKEpost", {{0, 250}, {0, 20}});
    rec = &Declare("nuTKEpost", "Neutron multiplicity vs. TKE (post-neutron)", "TKE / MeV", "nu^", "HT0");
    rec->N_dim = 2;
    Create(Arr.DPLOCAL, "DPLOCAL", {{0, 150}});
    rec = &Declare("DPLOCAL", "Local even-odd effect in Z", "Z (add 0.5!)", "de^p$", "LTR11");
    Create(Arr.DNLOCAL, "DNLOCAL", {{0, 200}});
    rec = &Declare("DNLOCAL", "Local even-odd effect in N", "N (add 0.5!)", "de^n$", "LTB11");
    // AEkinpre: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("AEkinpre", "Ekin over Apre", "Mass number", "Ek$i$n$ / MeV", "HT0");
    rec->N_dim = 2;
    Create(Arr.EkinApre, "EkinApre", {{0, 350}});
    rec = &Declare("EkinApre", "Mean Ekin versus A, pre-neutron", "Mass number", "<Ek$i$n$> / MeV", "HT0");
    Create(Arr.Ekinpre, "Ekinpre", {{0, 300}});
    rec = &Declare("Ekinpre", "Fragment kinetic energy, pre-neutron", "Ek$i$n$ / MeV", "Counts", "HTR0");
    Create(Arr.EkinpreM, "EkinpreM", {{0, 7}, {0, 300}});
    rec = &Declare("EkinpreM", "Fragment kinetic energy, pre-neutron", "Ek$i$n$ / MeV", "Counts", "HTRB0");
    // AEkinpost: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("AEkinpost", "Ekin over Apost", "Mass number", "Ek$i$n$ / MeV", "HT0");
    rec->N_dim = 2;
    Create(Arr.EkinApost, "EkinApost", {{0, 350}});
    rec = &Declare("EkinApost", "Mean Ekin versus A, post-neutron", "Mass number", "<Ek$i$n$> / MeV", "HT0");
    Create(Arr.Ekinpost, "Ekinpost", {{0, 300}});
    rec = &Declare("Ekinpost", "Fragment kinetic energy, post-neutron", "Ek$i$n$ / MeV", "Counts", "HTB0");
    Create(Arr.EkinpostM, "EkinpostM", {{0, 7}, {0, 300}});
    rec = &Declare("EkinpostM", "Fragment kinetic energy, post-neutron", "Ek$i$n$ / MeV", "Counts", "HTRB0");
    // ATKEpre: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ATKEpre", "TKE over Apre", "Mass number", "TKE / MeV", "HT0");
    rec->N_dim = 2;
    // ATKEpost: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("ATKEpost", "TKE over Apost", "Mass number", "TKE / MeV", "HT0");
    rec->N_dim = 2;
    Create(Arr.TKEpre, "TKEpre", {{0, 300}});
    rec = &Declare("TKEpre", "TKE pre-neutron", "TKE / MeV", "Counts", "HTR0");
    Create(Arr.TKEApre, "TKEApre", {{0, 350}});
    rec = &Declare("TKEApre", "Mean TKE versus A, pre-neutron", "Mass number", "<TKE> / MeV", "HTB0");
    Create(Arr.TKEpreM, "TKEpreM", {{0, 7}, {0, 300}});
    rec = &Declare("TKEpreM", "TKE pre-neutron", "TKE / MeV", "Counts", "HTBR0");
    Create(Arr.TKEpost, "TKEpost", {{0, 300}});
    rec = &Declare("TKEpost", "TKE post-neutron", "TKE / MeV", "Counts", "HTR0");
    Create(Arr.TKEpostM, "TKEpostM", {{0, 7}, {0, 300}});
    rec = &Declare("TKEpostM", "TKE post-neutron", "TKE / MeV", "Counts", "HTBR0");
    Create(Arr.TKEApost, "TKEApost", {{0, 350}});
    rec = &Declare("TKEApost", "Mean TKE versus A, post-neutron", "Mass number", "<TKE> / MeV", "HTB0");
    Create(Arr.TotXE, "TotXE", {{0, 300}});
    rec = &Declare("TotXE", "Total excitation energy", "TXE / MeV", "Counts", "HTR0");
    Create(Arr.Qvalues, "Qvalues", {{0, 300}});
    rec = &Declare("Qvalues", "Spectrum of Q values", "Q value / MeV", "Counts", "HTR0");
    // AQpre: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("AQpre", "Q value over Ap$r$e$", "Mass number", "Q value / MeV", "HT0");
    rec->N_dim = 2;
    Create(Arr.QA, "QA", {{0, 350}});
    rec = &Declare("QA", "Mean Q value versus Ap$r$e$", "Mass number", "<Q value> / MeV", "HTB0");
    // EgammaCN: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("EgammaCN", "Prompt-gamma spectrum, pre-fission", "Ega^$ / MeV", "Counts", "HTBR0");
    rec->Axis[1].Ax_by = 0.001f;
    // Egamma: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("Egamma", "Prompt-gamma spectrum", "Ega^$ / MeV", "Counts", "HTBR0");
    rec->Axis[1].Ax_by = 0.001f;
    // EgammaL: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("EgammaL", "Prompt-gamma spectrum, light fragments", "Ega^$ / MeV", "Counts", "HTR0");
    rec->Axis[1].Ax_by = 0.001f;
    // EgammaH: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("EgammaH", "Prompt-gamma spectrum, heavy fragments", "Ega^$ / MeV", "Counts", "HTB0");
    rec->Axis[1].Ax_by = 0.001f;
    // EgammaE2: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("EgammaE2", "Prompt-E2-gamma spectrum (from fragments)", "Ega^$ / MeV", "Counts", "HTG0");
    rec->Axis[1].Ax_by = 0.001f;
    Create(Arr.NGammatot, "NGammatot", {{0, 100}});
    rec = &Declare("NGammatot", "Gamma multiplicity per fission (from fragments)", "Gamma multiplicity",
                   "Counts", "LTB11");
    // The second dimension has the bounds of NGammatot, 0 to 100, so a gamma multiplicity that
    // fits one fits the other.
    Create(Arr.NgammaA, "NgammaA", {{0, 350}, {0, 100}});
    rec = &Declare("NgammaA", "Gamma multiplicity per fission", "Post-neutron fragment mass number",
                   "Gamma multiplicity", "HT0");
    rec->N_dim = 2;
    // Egammatot: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("Egammatot", "Total gamma energy per fission", "Total gamma energy / MeV", "Counts",
                   "HTBR0");
    rec->Axis[1].Ax_by = 0.001f;
    // Eentrance: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("Eentrance", "Entrance energy above yrast line", "Energy after last neutron / MeV",
                   "Counts", "HTR0");
    rec->Axis[1].Ax_by = 0.001f;
    // 20000 steps of 0.001 MeV give a range of 20 MeV. The label names -Q, so the axis holds
    // positive energies for decays whose Q value is negative in this sign convention.
    Create(Arr.Qbeta, "Qbeta", {{0, 20000}});
    rec = &Declare("Qbeta", "Q values of beta decay", "-Q / MeV", "Multiplicity", "HTG0");
    rec->Axis[1].Ax_by = 0.001f;
    // d_NZPOST: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("d_NZPOST", "Post-neutron fragment distribution (uncertainties)",
                   "Post-neutron neutron number", "Atomic number", "HT0");
    rec->N_dim = 2;
    // d_ZISOPOST: accumulator array, created with its initial bounds by accum::Create_Accumulators.
    rec = &Declare("d_ZISOPOST", "Isobaric Z distribution, post-neutron (uncertainties)",
                   "Z distribution for A = &", "Counts", "LTR11");
    // The leading index has three elements, 0 to 2, as in the sums arrays of Declare_Analyzers;
    // the mass number comes second. N_dim is set to 1 because one curve over the mass number is
    // plotted for each leading index. d_ZPOST follows the same pattern with the atomic number.
    Create(Arr.d_APOST, "d_APOST", {{0, 2}, {0, 350}});
    rec = &Declare("d_APOST", "Mass distribution, post neutron (uncertainties)", "Mass number", "Yield",
                   "BT11");
    rec->N_dim = 1;
    Create(Arr.d_ZPOST, "d_ZPOST", {{0, 2}, {0, 150}});
    rec = &Declare("d_ZPOST", "Element distribution, post-neutron (uncertainties)", "Atomic number", "Yield",
                   "RT11");
    rec->N_dim = 1;
    // Writes into Arr.ENfrvar_Edges without creating it, so the caller must have given that array
    // its bounds before it calls this function.
    Fill_ENfrvar_Edges();
}

}  // namespace

// Does nothing when the folder is there, so it can run in every cycle and prints its line only
// when it has created the folder itself.
void Make_ENDF_Folder() {
    if (platform::Folder_Exists("ENDF")) return;
    if (platform::Make_Folder("ENDF")) {
        platform::Console_Line("Subfolder /ENDF created for output of ZOV.");
    } else if (!platform::Folder_Exists("ENDF")) {
        // Reached only when the creation failed and a second look still finds no folder. If the
        // folder appeared between the first look and the attempt, for instance through another
        // running process, the program goes on.
        platform::Stop_Program(1, "<E> Cannot create subfolder /ENDF.");
    }
}

// Run at the head of a cycle. It resets the table, recreates the data arrays with zeros and
// declares the records again in a fixed order, so results of the previous cycle that are still
// needed must have been taken out before. Numbers 1 to 126 come from Declare_1_to_126; ZISOCUMU,
// NZPRE and NZMPRE follow as 127 to 129.
void Declare_Analyzers() {
    // Compact-shape suppression is on at the head of every cycle; the dialog or the batch
    // options may switch it off later.
    run::Run.Supp_compact = true;
    // Every record takes the defaults.
    Table.Analyzers.assign(static_cast<size_t>(Analyzer_Table_Last + 1), Analyzer_Rec{});
    // Stays 0 until the last statement of this function, so Analyzer_index finds nothing while the
    // table is only partly filled.
    Table.N_Analyzers = 0;
    Arr.Warned_Fixed.clear();
    Declarer Declare;

    // Must come before the declarations, whose accumulator records have no Create of their own and
    // rely on the arrays made here. A Create added for one of them further down would discard the
    // bounds it was given.
    accum::Create_Accumulators();
    // Has to precede Declare_1_to_126, which fills the edges as its last step.
    Create(Arr.ENfrvar_Edges, "ENfrvar_Edges", {{0, 303}});
    Declare_1_to_126(Declare);

    // The fourteen sums arrays over perturbed parameter sets, zeroed.
    for (auto* s :
         {&Arr.NNCN_sums, &Arr.NNsci_sums, &Arr.NNfr_sums, &Arr.NNlight_sums, &Arr.NNheavy_sums,
          &Arr.Nu_tot_sums, &Arr.ENfr_sums, &Arr.NGammatot_sums, &Arr.Egamma_sums, &Arr.Egammatot_sums,
          &Arr.Qvalues_sums, &Arr.TKEpre_sums, &Arr.TKEpost_sums, &Arr.TotXE_sums}) {
        // The loop over a braced list compiles only while all the pointers have one type, so a
        // sums array with another element type needs its own Create, as the Ycumu sums with their
        // extra dimensions do. The shared name means that a stop reads "<E> No storage for array
        // sums." without telling which one failed.
        Create(*s, "sums", {{0, 2}});
    }

    Make_ENDF_Folder();

    // The arrays with _sums in their names repeat the shape of their partner behind a leading
    // index from 0 to 2. Ycumu_NZI has 251 * 121 * 4 = 121484 elements and its sums array three
    // times as many, 364452. A changed bound must be changed in both.
    Create(Arr.Ycumu_NZI, "Ycumu_NZI", {{0, 250}, {0, 120}, {0, 3}});
    Create(Arr.Ycumu_NZI_sums, "Ycumu_NZI_sums", {{0, 2}, {0, 250}, {0, 120}, {0, 3}});
    Create(Arr.Ycumu_NZ, "Ycumu_NZ", {{0, 250}, {0, 120}});
    Create(Arr.Ycumu_NZ_sums, "Ycumu_NZ_sums", {{0, 2}, {0, 250}, {0, 120}});

    Analyzer_Rec* rec = nullptr;
    Create(Arr.ZISOCUMU, "ZISOCUMU", {{0, 350}, {0, 150}});
    rec = &Declare("ZISOCUMU", "Isobaric Z distribution for A = &, cumulative", "Atomic number", "Yield",
                   "LRT11");

    // These four arrays get storage but no record. They take no analyzer number and Analyzer_index
    // cannot find them by name.
    Create(Arr.Nu_delayed_sums, "Nu_delayed_sums", {{0, 2}});
    Create(Arr.Antinu_List, "Antinu_List", {{0, 1}});
    Create(Arr.BranchData, "BranchData", {{0, 3425}});
    Create(Arr.N_stab, "N_stab", {{0, 90}});

    Create(Arr.NZPRE, "NZPRE", {{0, 200}, {0, 150}});
    rec = &Declare("NZPRE", "Nuclide distribution, pre-neutron", "Neutron number", "Atomic number", "HT0");
    rec->N_dim = 2;
    // The mode index 0 to 7 stands before the bounds of NZPRE, giving 8 * 201 * 151 = 242808
    // elements. N_dim is still 2, since each mode is a map of its own.
    Create(Arr.NZMPRE, "NZMPRE", {{0, 7}, {0, 200}, {0, 150}});
    rec = &Declare("NZMPRE", "Nuclide distribution of modes, pre-neutron", "Neutron number", "Atomic number",
                   "HT0");
    rec->N_dim = 2;

    // Publishes the finished table: the count, 129 with the declarations above, equals the number
    // of the last record because numbering starts at 1. Declarations placed after this line would
    // not be seen by Analyzer_index.
    Table.N_Analyzers = Declare.running;
}

// Removes blanks in front, and blanks and zero bytes behind, as they occur in padded fixed-length
// fields. Zero bytes in front of other text stay, and so do tabs. Example: two blanks, "Beta" and
// three blanks give "Beta".
std::string Trim_Field(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    // e is one past the last byte kept. It cannot fall below b, so blanks followed only by zero
    // bytes give an empty string.
    size_t e = s.size();
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
    return std::string(s.substr(b, e - b));
}

namespace {

// Upper-cased byte by byte (a to z), then trimmed as a record field.
std::string Fold(std::string_view s) {
    // Works on a copy and changes only the 26 plain letters, whatever the locale; other bytes,
    // such as the markup signs in names, are compared as they are.
    std::string t(s);
    for (char& c : t) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return Trim_Field(t);
}

}  // namespace

// Returns the table number of a name, or 0 if there is none; callers must test for 0 before they
// use it as an index, since element 0 exists but is no declared analyzer. Case and surrounding
// blanks do not matter, and index text in parentheses is ignored: "apost(120)" becomes "APOST" and
// gives 28.
int64_t Analyzer_index(std::string_view name) {
    const size_t paren = name.find('(');
    const std::string key = Fold(paren == std::string_view::npos ? name : name.substr(0, paren));
    // Keeps the scan within the elements of the table even if the count were larger.
    const int64_t last = std::min<int64_t>(Table.N_Analyzers, Analyzer_Table_Last);
    for (int64_t i = 1; i <= last; ++i) {
        // The scan goes upward and stops at the first match, so of two records with the same
        // folded name the earlier one is found. Each call folds the names again, so a caller that
        // needs a number repeatedly does better to keep it for the cycle.
        if (Fold(Table.Analyzers[static_cast<size_t>(i)].Name) == key) return i;
    }
    return 0;
}

}  // namespace zov::analyzers
