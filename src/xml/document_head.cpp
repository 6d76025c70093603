/*
 * Writes the opening of a calculation's document: first the head and a title that repeats the
 * input, then the start of the prompt results with fission probability, fission chances and
 * channel yields. The text is chosen from shared run state, above all the energy mode, the place
 * of the system in a pair and the counts in Chances. Write_Head_And_Title leaves the ZOV elements
 * open and Write_Prompt_Opening leaves Prompt_results open, so later output lands inside them.
 * Most of the code only reads the shared state; the exceptions are the output time and the extents
 * of the chance table, which are stored for use after they are found.
 */
#include "xml/document_head.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_state.h"
#include "events/setup_state.h"
#include "params/param_files.h"
#include "params/parameters.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "xml/result_lines.h"

namespace zov::xml {

using entrance::Chances;
using entrance::Entrance;
using entrance::Espec;
using run::Run;
using support::Line;
using support::Mask_Row;
using support::Sig;

namespace {

// The count is converted to an unsigned size, so it must not be negative.
void Stars(int n) {
    Put(std::string(static_cast<size_t>(n), '*'));
}

// The lines of MyParameters.dat in the title: each cleaned of its comments, empty ones left out.
void My_Parameter_Lines() {
    // Nothing is written, not even the heading, unless the run uses the file and it can be read.
    if (!Run.Read_MyParameters || !platform::File_Can_Read("MyParameters.dat")) return;
    Put(" Values of Parameters found in MyParameters.dat are replaced.");
    const int64_t f = platform::File_Free_Number();
    if (!platform::File_Open(f, "MyParameters.dat", platform::File_Mode::Read)) return;
    for (std::string raw; platform::File_Read_Line(f, raw);) {
        bool unclosed = false;
        // The call also reports an unclosed comment; the title only shows what is left of the line
        // and does not act on that flag.
        const std::string s = params::Strip_Parameter_Comments(raw, unclosed);
        if (!s.empty()) Put(s);
    }
    platform::File_Close(f);
}

// Chooses the wording by Run.Emode. The lambda incident serves the three modes with an incident
// particle, and table serves the two modes with an energy distribution; they differ only in the
// text passed in.
void Energy_Lines() {
    const float spin_cn = Entrance.Spin_CN;
    auto incident = [&](const char* what) {
        Put(Line(what) << Entrance.E_Incident << " MeV.");
        Put(Line(" Spin of target nucleus = ") << Entrance.Spin_Target);
    };
    auto table = [&](const char* chances) {
        Put(" with user-defined excitation-energy distribution");
        // The second system of a pair has its own distribution file; a single system and the first
        // of a pair both use File_Espec1.
        Put(Line(" from the file ") << (Run.I_Sys_Pair == 2 ? Run.File_Espec2 : Run.File_Espec1) << ".");
        Put(chances);
        Put(Line("*").Zone() << "  E* (MeV)      Spin        Weight");
        // The table has one row for each element of Espec_E from 1 to its upper bound, so that
        // array sets the number of rows for spin and weight too.
        for (int64_t i = 1; i <= Espec.Espec_E.UBound(1); ++i) {
            Line row("*");
            row.Zone() << Espec.Espec_E(i);
            row.Zone() << analyzers::Get_Fixed(Espec.Espec_J, i);
            row.Zone() << analyzers::Get_Fixed(Espec.Espec_W, i);
            Put(row);
        }
    };
    switch (Run.Emode) {
        case run::Emode_EB:
            // In this mode the energy counts from the outer saddle, so the value above the ground
            // state comes separately from Entrance. The other modes with a fixed E* already count
            // from the ground state.
            Put(Line(" at E* = ") << Run.Energy << " MeV above the outer saddle");
            Put(Line("   (E* = ") << Entrance.Eexc_CN << " MeV above the ground state).");
            Put(Line(" Spin = ") << spin_cn);
            break;
        case run::Emode_GS:
        case run::Emode_FC:
            Put(Line(" at E* = ") << Run.Energy << " MeV above the ground state.");
            Put(Line(" Spin = ") << spin_cn);
            // Both modes give the energy in the same way; only the restriction to first-chance
            // fission needs one more line.
            if (Run.Emode == run::Emode_FC) Put(" Only first-chance fission!");
            break;
        case run::Emode_EN:
            incident(" formed by (n,f) with En = ");
            Put(Line(" rms spin of commpound nucleus = ") << spin_cn << ".");
            break;
        case run::Emode_EP:
            incident(" formed by (p,f) with Ep = ");
            Put(Line(" rms spin of commpound nucleus = ") << spin_cn);
            break;
        case run::Emode_EA:
            incident(" formed by (alpha,f) with Ealpha = ");
            Put(Line(" rms spin of commpound nucleus = ") << spin_cn);
            break;
        case run::Emode_ES:
            table(" Only first-chance fission.");
            break;
        case run::Emode_EM:
            table(" Multi-chance fission supported.");
            break;
        // An unlisted mode adds no energy lines, and the title goes on without them.
        default:
            break;
    }
}

}  // namespace

// I_Event is the number of events really calculated, which may be below the nominal Run.N_Events.
// The tags opened here must match those that Write_Document_End closes for the same values of
// Two_Systems and I_Sys_Pair.
void Write_Head_And_Title(int64_t I_Event) {
    const bool pair = Run.Two_Systems;
    // The second system continues a document that the first has begun: another XML declaration or
    // outer ZOV tag here would break it. A single system gets the outer tag only, and the first of
    // a pair gets ZOV1 inside it.
    if (pair && Run.I_Sys_Pair == 2) {
        Put(" ");
        Put(" <ZOV2>");
    } else {
        Put("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
        Put("<ZOV>");
        if (pair) Put(" <ZOV1>");
    }
    if (pair && Run.I_Sys_Pair == 2) {
        Put("This ZOV block contains the data of the second system");
        Put("and the combined data (e.g. covariances/correlations) of both systems.");
    } else if (pair) {
        Put("This ZOV block contains only data of the first system!");
        Put("The data of the second system and the combined data of");
        Put("both systems are found in the next ZOV block.");
    }

    Put("  <Title>");
    Stars(59);
    Put(" ");
    Put("       *****************************");
    Put("       *   ZOV Version " + Run.Version + "    *");
    Put("       *  (c) the ZOV developers   *");
    Put("       *****************************");
    Put(" ");
    // The time is taken once and kept in Run, so the printed date belongs to the stored value and
    // not to a second reading of the clock.
    Run.Output_Time = platform::Clock_Seconds();
    Put("Output written on " + platform::Local_Date_Time_Of(Run.Output_Time));
    Put(Line("Calculation with") << I_Event << " events.");
    // With 100000 nominal events and 99950 calculated, the explanation is written; with equal
    // numbers it is left out.
    if (I_Event < Run.N_Events) {
        Put(Line("  The nominal number of") << Run.N_Events << " events was not reached, because");
        Put("  part of the excitation-energy distribution at fission was below");
        Put("  one event per energy bin. This loss can be reduced by increasing");
        Put("  the nominal number of events to be calculated.");
    }
    Put(" ");
    Put(Mask_Row("& ### & ###", {"Calculated yields for the nucleus Z = ", Run.Z_CN, ", A = ", Run.A_CN}));
    Energy_Lines();
    if (Run.I_Iso > 0) Put(Line(" Isomer # ") << Run.I_Iso << ", at E* = " << Entrance.E_Isomer << " MeV");
    Put(" Global parameter values used.");
    Put(Line(" Shell effect at symmetry Delta_S0 = ").Zone() << params::Par.Delta_S0);
    My_Parameter_Lines();
    // A factor of exactly 1 changes nothing and gets no line; the same holds for the factor tested
    // next.
    if (Run.EOScale != 1.0f)
        Put(Line(" Even-odd effect at scission scaled with a factor ") << Run.EOScale << ".");
    if (Run.D_Par_Fac != 1.0f) {
        Put(Line(" Variation of perturbed parameters scaled by a factor ") << Run.D_Par_Fac << ".");
    }
    // The chances were calculated but not one cascade ended in fission. Fission_Probability meets
    // the same case and then gives only an upper limit for P_f.
    if (Chances.Chance_Calc == 1 && Chances.N_Chance_Fis == 0) {
        Put(" ");
        Stars(66);
        Put(" Due to low fission probability, the fission chances could not be determined.");
        Put(" Therefore, only first-chance fission is calculated!");
        Put(" (The validity of this assumption should be checked.)");
        Stars(66);
    }
    // Meant for mode ES alone: mode EM also takes a distribution but follows the later chances, so
    // the note would be untrue there.
    if (Run.Emode == run::Emode_ES && Espec.Espec_High) {
        Put(" ");
        Stars(64);
        Put("Note: Only first-chance fission is calculated ");
        Put("      when an excitation-energy distribution is given on input.");
        Stars(64);
    }
    if (Run.Out_Cov || Run.Out_Cor) {
        Put(" ");
        Put("The program Vanterok may be used to convert the output of");
        Put("the covariance and correlation matrices in this file into");
        Put("a simpler format!");
    }
    Put("  </Title>");
}

namespace {

// Gives P_f as fission events over all cascades, which is possible only when the chances were
// calculated. Mode EM adds a table of the same ratio for each energy of the distribution.
void Fission_Probability() {
    Put("    <P_fission>");
    Put_Title(50, "--- Fission probability P_f (sum over all chances) ---");
    if (Chances.Chance_Calc == 1) {
        const double n_cas = static_cast<double>(Chances.N_Cascades);
        if (Chances.N_Chance_Fis > 0) {
            Put(Line("P_f =") << Chances.N_Chance_Fis << "(fission events) /" << Chances.N_Cascades
                              << "(all events) =" << Ratio(static_cast<double>(Chances.N_Chance_Fis), n_cas));
        } else {
            // Without a fission event the ratio would be 0, so the limit of one event is given
            // instead: 5000 cascades give 0.0002.
            Put(Line(" P_f smaller than") << Ratio(1.0, n_cas));
        }
        if (Run.Emode == run::Emode_EM) {
            Put(" ");
            Put("Energy-dependent fission probability for E* distribution from file");
            Put(" ");
            Put("E*/MeV   Calculated events   Fission events   P_f   Statistical uncertainty (%)");
            const int64_t rows = support::CINT(Espec.N_Espec);
            for (int64_t i = 1; i <= rows; ++i) {
                const int64_t n = analyzers::Get_Fixed(Chances.Espec_N, i),
                              nf = analyzers::Get_Fixed(Chances.Espec_Nfis, i);
                const float fn = static_cast<float>(n), ff = static_cast<float>(nf);
                // An energy without events has no ratio to form; it gets 0 in place of a division
                // by zero.
                const float p = n != 0 ? ff / fn : 0.0f;
                // The relative counting errors of both numbers, 1 over the square root of each,
                // are added in quadrature. For n = 400 and nf = 100, p is 0.25 and u is 100 *
                // sqrt(0.0025 + 0.01), about 11.2 percent. Either count at 0 would divide by zero,
                // so the result is then 0.
                const float u = n != 0 && nf != 0 ? 100.0f * std::sqrt(1.0f / fn + 1.0f / ff) : 0.0f;
                Line row;
                row << analyzers::Get_Fixed(Espec.Espec_E, i);
                row.Zone() << n;
                row.Zone() << nf;
                row.Zone() << Sig{p, 3};
                row.Zone() << Sig{u, 3};
                Put(row);
            }
        }
    } else {
        Put("P_f was not calculated.");
        Put("('GS' option provides P_f above E* = 2 MeV.)");
    }
    Put("    </P_fission>");
}

// Extent of the positive cells of P_Chance_E; the first bin is returned.
int64_t Chance_Extent() {
    // The maxima live in shared state and must start from 0 on each call, or the extents of an
    // earlier calculation would remain.
    Chances.Chance_n_max = Chances.Chance_p_max = Chances.Chance_bin_max = 0;
    int64_t first = 0;
    bool any = false;
    const auto& pe = Chances.P_Chance_E;
    // Without three dimensions there are no cells to search; the extents then stay 0 and no energy
    // table follows.
    if (pe.Dims() != 3) return 0;
    for (int64_t n = pe.LBound(1); n <= pe.UBound(1); ++n) {
        for (int64_t p = pe.LBound(2); p <= pe.UBound(2); ++p) {
            for (int64_t k = pe.LBound(3); k <= pe.UBound(3); ++k) {
                // Written as a negated comparison so that a NaN cell is passed over as well as
                // zero and negative ones.
                if (!(pe(n, p, k) > 0)) continue;
                Chances.Chance_n_max = std::max(Chances.Chance_n_max, n);
                Chances.Chance_p_max = std::max(Chances.Chance_p_max, p);
                Chances.Chance_bin_max = std::max(Chances.Chance_bin_max, k);
                // The first hit has to be taken as it is, because a minimum with the starting 0
                // would stay 0. Bins do not come in rising order across n and p: hits at 57 and
                // then 43 must give 43.
                first = any ? std::min(first, k) : k;
                any = true;
            }
        }
    }
    return first;
}

// Writes the share of each fission chance and, when a chance after particle emission holds events,
// their distribution over E*.
void Multi_Chance() {
    // Called before the early return below, so the extents in Chances are renewed even when no
    // table is written.
    const int64_t first_bin = Chance_Extent();
    Put("    <Multi_chance>");
    if (Chances.N_Chance_Emit == 0) {
        Put("Probability of first-chance fission: 100%.");
        Put("    </Multi_chance>");
        return;
    }
    if (Run.Emode == run::Emode_EN) {
        Put("Pre-compound neutron emission is considered.");
    } else {
        Put("Calculation starts with the assumed formation of a compound nucleus.");
        Put("(Pre-compound processes are not considered.)");
    }
    Put("Fission after eventual emission of neutrons and protons");
    Put("(multi-chance fission) is included.");
    Put(" ");
    Put_Title(63, "--- Relative contributions of the different fission chances ---");
    Put(" ");
    Put(" pre-saddle neutrons      protons      contribution");
    for (int64_t n = 0; n <= 10; ++n) {
        for (int64_t p = 0; p <= 2; ++p) {
            // Only combinations with a positive share get a line, so the list can be shorter than
            // the grid of 0 to 10 neutrons and 0 to 2 protons.
            const float c = analyzers::Get_Fixed(Chances.P_Chance, n, p);
            if (c > 0) Put(((Line("      ").Zone() << n).Zone() << p).Zone() << c);
        }
    }
    Put(" ");
    Put(" ");
    const int64_t n_max = Chances.Chance_n_max, p_max = Chances.Chance_p_max;
    // With both maxima at 0 there is no positive cell beyond the first chance, and the energy
    // table is left out.
    if (n_max > 0 || p_max > 0) {
        Put("--- Number of events with E* (normalized to all fission events) ---");
        Put("(E* = excitation energy above nuclear ground state at fission)");
        Put("Separately given for # of pre-saddle neutrons / protons");
        if (n_max + p_max > 11) Put("Only 11 first chances given.");
        Put(" ");
        struct Column {
            int64_t n, p;
        };
        // The same list drives the heading and every row, which keeps the numbers under their own
        // n and p.
        std::vector<Column> cols;
        for (int64_t n = 0; n <= std::min<int64_t>(10, n_max); ++n) {
            for (int64_t p = 0; p <= std::min<int64_t>(2, p_max); ++p) {
                // Limits the sum of emitted particles as well as each number: with n_max = 10 and
                // p_max = 2, the pair 9, 1 gets a column and 9, 2 does not.
                if (n + p <= 10) cols.push_back({n, p});
            }
        }
        Line head(" E*/MeV ");
        for (const Column& c : cols) head << "  " << c.n << " /" << c.p << "   ";
        head << " ";
        Put(head);
        // Bins are 0.1 MeV wide in the output, so k = 63 is the row for 6.3 MeV. Empty bins before
        // the first and after the last filled one are skipped; those in between keep their row.
        for (int64_t k = first_bin; k <= Chances.Chance_bin_max; ++k) {
            std::string row = Mask_Row("####.#", {static_cast<double>(k) * 0.1});
            for (const Column& c : cols)
                row += Mask_Row("    #.#####", {analyzers::Get_Fixed(Chances.P_Chance_E, c.n, c.p, k)});
            row += " ";
            Put(row);
        }
        Put(" ");
        Put(" ");
        Put("The energies of the pre-saddle neutrons are included in the");
        Put("list-mode output file, if the list-mode option is activated.");
    }
    Put("    </Multi_chance>");
}

// One line of the channel yields: label, the yield in percent (rounded to 4 digits first);
// the channel near Z=38 puts its value one zone further.
void Channel_Line(const char* label, float y, bool extra_zone) {
    Line l(label);
    l.Zone();
    if (extra_zone) (l << " ").Zone();
    // Rounding comes before the change to percent: 0.123456 becomes 0.1235 and is written as
    // 12.35.
    l << support::Round_Sig(y, 4) * 100.0f << " %";
    Put(l);
}

// Takes the yields from one of two sources: the channel setup, when no particle was emitted before
// fission and the mode allows it, or else the counted events of each channel.
void Fission_Channels() {
    const events::Channel_Setup& s = events::Setup;
    // Above A = 219 the channel near Z=38 gets no line in either branch, whatever its yield.
    const bool z38 = Run.A_CN <= 219;
    Put("    <Fission_channels>");
    // The mode test compares numbers, so it depends on the order of the mode constants: a mode
    // numbered above Emode_EN always takes the sampled yields.
    if (Chances.N_Chance_Emit == 0 && Run.Emode <= run::Emode_EN) {
        Put_Title(58, "--- Relative yields of fission channels (exact values) ---");
        Put(" ");
        Channel_Line("Yield of SL (super long) Channel = ", s.Yield_Mode_0, false);
        Channel_Line("Yield of S1 (standard I) Channel = ", s.Yield_Mode_1, false);
        Channel_Line("Yield of S2 (standard II) Channel = ", s.Yield_Mode_2, false);
        Channel_Line("Yield of SA (superasymmetric) Channel = ", s.Yield_Mode_3, false);
        Channel_Line("Yield of Channel near Z=82 = ", s.Yield_Mode_4, false);
        if (z38) Channel_Line("Yield of channel near Z=38 = ", s.Yield_Mode_5, true);
        Channel_Line("Yield of S1 Channel in both fragments = ", s.Yield_Mode_11, false);
        Channel_Line("Yield of S2 Channel in both fragments = ", s.Yield_Mode_22, false);
    } else {
        Put_Title(66, "--- Relative yields of fission channels (Monte-Carlo sampling) ---");
        Put(" ");
        const auto& n = events::Frame.N_Events_Mode;
        // Element 10 is the common denominator of all shares. Elements 6 and 7 belong to S1 and S2
        // in both fragments, which the setup calls modes 11 and 22.
        auto share = [&n](int k) {
            return static_cast<float>(
                Ratio(static_cast<double>(n[static_cast<size_t>(k)]), static_cast<double>(n[10])));
        };
        auto events_of = [&n](int k) { return n[static_cast<size_t>(k)] >= 1; };
        Channel_Line("Yield of SL (super long) Channel = ", share(0), false);
        Channel_Line("Yield of S1 (standard I) Channel = ", share(1), false);
        Channel_Line("Yield of S2 (standard II) Channel = ", share(2), false);
        Channel_Line("Yield of SA (superasymmetric) Channel = ", share(3), false);
        // The first four channels are written even with a share of 0, while the remaining ones
        // need at least one event. Here Z=38 comes before Z=82, the reverse of the exact branch.
        if (events_of(5) && z38) Channel_Line("Yield of channel near Z=38 = ", share(5), true);
        if (events_of(4)) Channel_Line("Yield of channel near Z=82 = ", share(4), false);
        if (events_of(6)) Channel_Line("Yield of S1 Channel in both fragments = ", share(6), false);
        if (events_of(7)) Channel_Line("Yield of S2 Channel in both fragments = ", share(7), false);
    }
    // A negative number means that no channel is selected; 0 is a valid choice and does get the
    // notice.
    if (Run.I_Mode_selected >= 0) {
        Put(" ");
        Put("The following calculations are restricted to the contribution of the selected fission channel " +
            support::Text_Of(Run.I_Mode_selected) + "!");
    }
    Put("    </Fission_channels>");
}

}  // namespace

// Each of the three parts opens and closes its own element, while Prompt_results itself is still
// open on return.
void Write_Prompt_Opening() {
    Put("  <Prompt_results>");
    Fission_Probability();
    Multi_Chance();
    Fission_Channels();
}

}  // namespace zov::xml
