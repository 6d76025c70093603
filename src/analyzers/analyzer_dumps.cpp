/*
 * Writes the analyzer arrays of a finished calculation as text files under dmp/, in a folder named
 * after the run. Write_Analyzer_Dumps drives it: it sets Dump.Dump_Comment, makes the folder and
 * calls the writers in turn. A writer passes its content as a lambda to Write_File, which builds
 * the path from Dump_Comment, opens the file and hands over a Dump_File. Header lines wait in that
 * object while arrays go out through Dump_analyzer_D, so the two stay in order only because Block
 * flushes first. One row buffer, passed by reference, serves the analyzers with more than one
 * index.
 */
#include "analyzers/analyzer_dumps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "entrance/entrance_state.h"
#include "events/setup_state.h"
#include "output/dump_block.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/bounded_array.h"
#include "support/line_writer.h"

namespace zov::analyzers {

namespace {

using output::Dump_analyzer_D;
using run::Run;
using support::Bounded_array;
using support::Text_Of;

// The file being written: its lines of our own collect in `text`, which goes out before each
// block and at the end, so that the file is written in a few large pieces.
struct Dump_File {
    // Only collects the line. Nothing reaches the file until the next Flush, so a line added here
    // must not be expected on disk at once.
    void Line(std::string_view line) {
        text += line;
        text += '\n';
    }
    // The view is made a string first because + does not join a literal and a string_view.
    void Topic(std::string_view topic) { Line("ZOV analyzer dump: " + std::string(topic)); }
    // Clearing after the write is essential: otherwise the same lines would go out again before
    // the next block. With two blocks in a row the text is empty and an empty string is written.
    void Flush() {
        platform::File_Write(Dump.Fnum_Dump, text);
        text.clear();
    }
    // Flushing first keeps the file in reading order. Without it the topic and header lines would
    // land below the block they introduce, since the block does not pass through `text`.
    void Block(const Bounded_array<double>& a, std::string_view name, std::string_view comment) {
        Flush();
        Dump_analyzer_D(a, name, comment);
    }

    // Lines not yet written. There is no destructor that flushes them, so whoever owns a Dump_File
    // has to call Flush before the file is closed.
    std::string text;
};

// Opens dmp/<Dump_Comment>/<file_name> for appending under a free number in Fnum_Dump, lets
// `content` write it and closes it.
void Write_File(std::string_view file_name, const std::function<void(Dump_File&)>& content) {
    // The number lives in the shared Dump state, where Flush reads it again for each write. So one
    // file can be open at a time: a Write_File called from inside `content` would replace the
    // number, and the rest of the outer file would go to the wrong place.
    Dump.Fnum_Dump = platform::File_Free_Number();
    // Append mode keeps what is already there: a second dump under the same Dump_Comment adds its
    // blocks after those of the first. Dump_Comment must be set before this point.
    platform::File_Open(Dump.Fnum_Dump, "dmp/" + Dump.Dump_Comment + "/" + std::string(file_name),
                        platform::File_Mode::Append);
    Dump_File f;
    content(f);
    // Sends out the lines that follow the last block, or all lines of a file without blocks, such
    // as the single line of Multichance.dmp when there was only first-chance fission.
    f.Flush();
    platform::File_Close(Dump.Fnum_Dump);
}

// The number of events of the calculation followed by " fission events".
std::string Events_Text() {
    // Read from the shared frame at the time of the call. The writers take it once at their start,
    // so the blocks of one writer quote the same count.
    return Text_Of(events::Frame.I_Event) + " fission events";
}

// One block per row k of a two-dimensional analyzer (first index k), each row copied into the
// row buffer with the bounds of the last index: name prefix + k + ")".
template <class T>
void Row_Blocks(Dump_File& f, Bounded_array<double>& row, const Bounded_array<T>& a, std::string_view prefix,
                const std::function<std::string(int64_t)>& comment) {
    // An analyzer with another number of dimensions has no second index to take bounds from. It is
    // passed over silently, and the file keeps its topic line and other blocks.
    if (a.Dims() != 2) return;
    // The buffer takes over the bounds of the last index, not just its length, so row(j) means the
    // same j as in the analyzer. Each call sets them anew, which lets one buffer serve arrays of
    // different widths.
    row.Redim({a.LBound(2), a.UBound(2)});
    // Both bounds are included. With a first index from 0 to 2, the prefix "EMpot(" gives the
    // blocks EMpot(0), EMpot(1) and EMpot(2). The closing bracket is added here, so a prefix must
    // end with the open one.
    for (int64_t k = a.LBound(1); k <= a.UBound(1); ++k) {
        // Every element of the buffer is overwritten, so nothing of the previous row is left. The
        // cast is there because the analyzer's element type T may differ from the double of the
        // buffer.
        for (int64_t j = a.LBound(2); j <= a.UBound(2); ++j) row(j) = static_cast<double>(a(k, j));
        f.Block(row, std::string(prefix) + Text_Of(k) + ")", comment(k));
    }
}

// Rows with a comment that does not depend on the row.
template <class T>
void Row_Blocks(Dump_File& f, Bounded_array<double>& row, const Bounded_array<T>& a, std::string_view prefix,
                const std::string& comment) {
    // Passing a lambda selects the overload above, as a lambda does not convert to a string; this
    // is therefore no recursion. Holding `comment` by reference is fine since the callback is used
    // only during this call.
    Row_Blocks(f, row, a, prefix, [&comment](int64_t) { return comment; });
}

// Uses the callback form of Row_Blocks because the mode number belongs in the comment as well as
// in the block name: row 1 is EMpot(1) with "Potential energy for mode 1".
void Write_EMpot(Bounded_array<double>& row) {
    Write_File("EMpot.dmp", [&](Dump_File& f) {
        f.Topic("Potential energy close to the outer saddle");
        f.Line("C: in the different fission-mode pockets.");
        Row_Blocks(f, row, Arr.EMpot, "EMpot(",
                   [](int64_t k) { return "Potential energy for mode " + Text_Of(k); });
    });
}

// Multichance.dmp: per number of neutrons and protons emitted before fission, its relative
// probability and the excitation energy at fission.
void Write_Multichance() {
    Write_File("Multichance.dmp", [&](Dump_File& f) {
        const entrance::Chance_Tables& c = entrance::Chances;
        // With both maxima at 0 the file is still created, but holds this one line and no topic.
        // The return leaves only the lambda, so Write_File goes on to flush and close.
        if (!(c.Chance_n_max > 0 || c.Chance_p_max > 0)) {
            f.Line("C: Only first-chance fission occured.");
            return;
        }
        f.Topic("Multi-chance fission (fission after the emission of gammas, neutrons and protons)");
        // Both loops start at 0 and include their maximum, so fission without prior emission gets
        // a block too. Maxima of 2 neutrons and 1 proton give 3 * 2 = 6 blocks.
        for (int64_t n = 0; n <= c.Chance_n_max; ++n) {
            for (int64_t p = 0; p <= c.Chance_p_max; ++p) {
                // The line waits in the buffer and is flushed by the Block call below, which
                // places each probability directly above its own spectrum.
                f.Line((support::Line("C: Relative probability for fission after the emission of ")
                        << n << " neutrons and " << p << " protons: " << Get_Fixed(c.P_Chance, n, p))
                           .str());
                // Arr.Emultichance is a work array, refilled for each pair (n, p) from the
                // four-index table; afterwards it holds the last pair. The bounds check drops bins
                // of the table that the array has no place for.
                for (int64_t e = 0; e <= c.Chance_bin_max; ++e) {
                    if (Arr.Emultichance.In_Bounds(e)) Arr.Emultichance(e) = Get_Fixed(c.P_Chance_E, n, p, e);
                }
                f.Block(Arr.Emultichance, "Emultichance(" + Text_Of(n) + "," + Text_Of(p) + ")",
                        "E* at fission after the emission of " + Text_Of(n) + " neutrons and " + Text_Of(p) +
                            " protons, " + Events_Text());
            }
        }
    });
}

// Three files for three stages of the mass distribution: provisional, before and after neutron
// emission. Each has the same layout, the sum over modes as one block followed by one block per
// mode.
void Write_Mass_Distributions(Bounded_array<double>& row) {
    const std::string n = Events_Text();
    Write_File("Aprov.dmp", [&](Dump_File& f) {
        f.Topic("provisional pre-neutron mass distributions");
        f.Block(Arr.APROV, "APROV", " Provisional pre-neutron mass distribution," + n);
        Row_Blocks(f, row, Arr.AMPROV, "AMPROV(", "Provisional pre-neutron mass distribution per mode," + n);
    });
    Write_File("Apre.dmp", [&](Dump_File& f) {
        f.Topic("pre-neutron mass distributions");
        f.Block(Arr.APRE, "APRE", "Pre-neutron mass distribution," + n);
        Row_Blocks(f, row, Arr.AMPRE, "AMPRE(", "Pre-neutron mass distribution per mode," + n);
    });
    Write_File("Apost.dmp", [&](Dump_File& f) {
        f.Topic("post-neutron mass distributions");
        f.Block(Arr.APOST, "APOST", "Post-neutron mass distribution, " + n);
        Row_Blocks(f, row, Arr.AMPOST, "AMPOST(", "Post-neutron mass distribution per mode, " + n);
    });
}

// All kinetic-energy analyzers share one file. The distributions come with rows per mode, while
// the means over mass (EkinApre, EkinApost, TKEApre, TKEApost) are single blocks.
void Write_Ekin(Bounded_array<double>& row) {
    const std::string n = Events_Text();
    Write_File("Ekin.dmp", [&](Dump_File& f) {
        f.Topic("Energies of fission fragments");
        f.Block(Arr.Ekinpre, "Ekinpre", "Pre-neutron fragment kinetic energy, " + n);
        Row_Blocks(f, row, Arr.EkinpreM, "EkinpreM(", "Pre-neutron fragment kinetic energy per mode, " + n);
        f.Block(Arr.EkinApre, "EkinApre", "Pre-neutron mean Ekin vs Apre, " + n);
        f.Block(Arr.Ekinpost, "Ekinpost", "Post-neutron fragment kinetic energy," + n);
        Row_Blocks(f, row, Arr.EkinpostM, "EkinpostM(",
                   "Post-neutron fragment kinetic energy per mode, " + n);
        f.Block(Arr.EkinApost, "EkinApost", "Post-neutron mean Ekin vs Apost, " + n);
        f.Block(Arr.TKEpre, "TKEpre", "Pre-neutron total-kinetic-energy distribution," + n);
        Row_Blocks(f, row, Arr.TKEpreM, "TKEpreM(", "Pre-neutron TKE distribution per mode, " + n);
        f.Block(Arr.TKEpost, "TKEpost", "Post-neutron fragment total-kinetic-energy distribution," + n);
        Row_Blocks(f, row, Arr.TKEpostM, "TKEpostM(", "Post-neutron TKE distribution per mode, " + n);
        f.Block(Arr.TKEApre, "TKEApre", "Mean TKE versus Af, pre-neutron, " + n);
        f.Block(Arr.TKEApost, "TKEApost", "Mean TKE versus Af, post-neutron, " + n);
    });
}

// The texts of one of the two nuclide files: "pre" or "post" with the plotting program's
// subscript markup, the axis style and the blanks before "Y" of the neutron-number blocks.
struct Nuclide_File {
    const char* file;
    const char* topic;
    const char* sub;       // "p$r$e$" or "p$o$s$t$"
    const char* plain;     // "pre" or "post" in the block names
    const char* style;     // "LTR1" or "LTBR1"
    const char* n_blanks;  // blanks between "X" and "Y," in the neutron-number blocks
};

// A nuclide line: the number in "####", four blanks, the yield in "###.######".
std::string Nuclide_Row(int64_t i, const support::Mask_Item& y) {
    // The yield is taken as a Mask_Item and not as a double, so that a single-precision value is
    // not widened on its way to the mask.
    return support::Mask_Row("####    ###.######", {i, y});
}

// ZApre.dmp and ZApost.dmp: Z distributions for fixed A, then A and N distributions for
// fixed Z of the post-neutron elements, normalised by F = 200 / T (T the sum of the nuclide
// counts over the Z and N ranges, in single precision; 0 when T is 0).
template <class Get_Iso, class Get_NZ>
void Write_Nuclides(const Nuclide_File& d, const Bounded_array<double>& A_dist, Get_Iso iso, Get_NZ nz) {
    Write_File(d.file, [&](Dump_File& f) {
        // Inclusive limits that mirror each other about the compound nucleus: for Z_CN = 92 they
        // are 10 and 82, and a fragment at one limit has its partner at the other. With Z_CN below
        // 20 the range is empty and the loops over Z write nothing.
        const int64_t Z_lo = 10, Z_hi = Run.Z_CN - 10;
        // The same rule for neutrons: A_CN = 236 and Z_CN = 92 leave 144 neutrons, so N runs from
        // 10 to 134.
        const int64_t N_lo = 10, N_hi = (Run.A_CN - Run.Z_CN) - 10;
        const std::string S = d.sub;
        f.Topic(d.topic);
        // The time of writing is part of the file, so two dumps of the same calculation differ in
        // this line.
        f.Line("C: Written on " + platform::Local_Date_Time());
        f.Line("C: Calculation performed with ZOV" + Run.Version);
        f.Line("C: Z distributions for fixed A" + S);
        // The mass limits are the sums of the lower limits for Z and N, 10 + 10 = 20, taken from
        // both ends: 20 to 216 for A_CN = 236.
        for (int64_t A = 20; A <= Run.A_CN - 20; ++A) {
            // A mass without yield gets no header at all. Written as "not greater than 0", the
            // test also skips a value that is not a number.
            if (!(Get_Fixed(A_dist, A) > 0)) continue;
            f.Line("S: Analyzer(Z" + std::string(d.plain) + "(" + Text_Of(A) + "))");
            f.Line("C: A" + S + " = " + Text_Of(A));
            f.Line("X: Z" + S);
            f.Line("Y: Yield (%)");
            f.Line("A:  X     Y," + std::string(d.style));
            // Values from `iso` are written as they come, without the factor F used further down.
            // Charges without yield are left out, so the Z column may have gaps.
            for (int64_t Z = Z_lo; Z <= Z_hi; ++Z) {
                const double y = iso(A, Z);
                if (y > 0) f.Line(Nuclide_Row(Z, y));
            }
        }
        // Summed in single precision, where rounding depends on the order of the additions.
        // Swapping the loops or using a double can change the last digits of F and with them the
        // printed yields.
        float T = 0.0f;
        for (int64_t Z = Z_lo; Z <= Z_hi; ++Z) {
            for (int64_t N = N_lo; N <= N_hi; ++N) T = T + static_cast<float>(nz(N, Z));
        }
        // Scales the counts so that the yields over these ranges add up to 200 percent, two
        // fragments per fission. With T = 200000, F is 0.001 and a count of 5000 becomes 5
        // percent. The test avoids a division by zero when nothing was counted.
        const float F = T != 0.0f ? 200.0f / T : 0.0f;
        // The two passes over the elements: A (axis shifted by Z) and N.
        for (int pass = 0; pass < 2; ++pass) {
            // Both passes print the same rows, with N in the first column. Only the headers
            // differ, and the axis line tells the reader of the file how to take that column.
            const std::string X = pass == 0 ? "A" : "N";
            f.Line(" ");
            f.Line("C: " + X + S + " distributions for fixed Z");
            for (int64_t Z = Z_lo; Z <= Z_hi; ++Z) {
                // ZPOST decides for ZApre.dmp as well, so both files list the same elements,
                // whatever the pre-neutron counts are.
                if (!(Get_Fixed(Arr.ZPOST, Z) > 0)) continue;
                f.Line("S: Analyzer(" + X + d.plain + "(" + Text_Of(Z) + "))");
                f.Line("C: Z = " + Text_Of(Z));
                f.Line("X: " + X + S);
                f.Line("Y: Yield (%)");
                // "X+Z" has the plot add the charge to the printed neutron number: in the block
                // for Z = 50 a row with 82 stands for A = 132. The second pass leaves the number
                // as N.
                f.Line(pass == 0 ? "A:  X+" + Text_Of(Z) + "     Y," + d.style
                                 : "A:  X" + std::string(d.n_blanks) + "Y," + d.style);
                for (int64_t N = N_lo; N <= N_hi; ++N) {
                    // `auto` keeps the type that `nz` returns. A float count times the float F
                    // stays single, a double count gives a double, and the printed digits can
                    // depend on this.
                    const auto v = nz(N, Z);
                    if (v > 0) f.Line(Nuclide_Row(N, F * v));
                }
            }
        }
    });
}

// Both files come from one routine. The mass distribution passed in selects the masses that get a
// block, and the two lambdas hide that the counts are reached in different ways before and after
// neutron emission.
void Write_ZA() {
    // Pre-neutron: NZPRE is single, so F times it is single; post-neutron: NZPOST is double.
    Write_Nuclides(
        {"ZApre.dmp", "nuclide distribution, pre-neutron (Zpre(Apre) and Npre(Z))", "p$r$e$", "pre", "LTR1",
         "     "},
        Arr.APRE, [](int64_t A, int64_t Z) { return accum::Get_ZISOPRE(A, Z); },
        [](int64_t N, int64_t Z) { return Get_Fixed(Arr.NZPRE, N, Z); });
    Write_Nuclides(
        {"ZApost.dmp", "nuclide distribution, post-neutron (Zpost(A) and Apost(Z))", "p$o$s$t$", "post",
         "LTBR1", "      "},
        Arr.APOST, [](int64_t A, int64_t Z) { return accum::Get_ZISOPOST(A, Z); },
        [](int64_t N, int64_t Z) { return accum::Get_NZPOST(N, Z); });
}

// Neutron numbers have a file for each side of prompt-neutron emission, elements only one, from
// ZPOST and ZMPOST.
void Write_Elements_And_Neutron_Numbers(Bounded_array<double>& row) {
    const std::string n = Events_Text();
    Write_File("Zpost.dmp", [&](Dump_File& f) {
        f.Topic("element distributions");
        f.Block(Arr.ZPOST, "ZPOST", "Fragment element distribution, " + n + ",");
        Row_Blocks(f, row, Arr.ZMPOST, "ZMPOST(", "Fragment element distribution per mode, " + n);
    });
    Write_File("Npre.dmp", [&](Dump_File& f) {
        f.Topic("pre-neutron neutron-number distributions");
        f.Block(Arr.NPRE, "NPRE", "Fragment neutron distribution before prompt-neutron emission, " + n);
        Row_Blocks(f, row, Arr.NMPRE, "NMPRE(",
                   "Fragment neutron distribution before prompt-neutron emission per mode, " + n);
    });
    Write_File("Npost.dmp", [&](Dump_File& f) {
        f.Topic("post-neutron neutron-number distributions");
        f.Block(Arr.NPOST, "NPOST", "Fragment neutron distribution after prompt-neutron emission, " + n);
        Row_Blocks(f, row, Arr.NMPOST, "NMPOST(",
                   "Fragment neutron distribution after prompt-neutron emission per mode, " + n);
    });
}

// Files of a single block after the topic line.
void Write_Single(std::string_view file, std::string_view topic, const Bounded_array<double>& a,
                  std::string_view name, const std::string& comment) {
    // Capturing everything by reference is sound because Write_File runs the lambda before it
    // returns, while the arguments still exist.
    Write_File(file, [&](Dump_File& f) {
        f.Topic(topic);
        f.Block(a, name, comment);
    });
}

// The comment strings state the quantity: mean Z at a given mass minus the charge for an unchanged
// Z/A ratio. For A = 140 from Z = 92, A = 236 that ratio gives 140 * 92 / 236 = 54.58, so a mean Z
// of 54 shows as -0.58.
void Write_Charge_Polarisation() {
    const std::string n = Events_Text();
    Write_Single("ZPolarpre.dmp", "pre-neutron charge polarization", Arr.Zpolarpre, "ZPolarpre",
                 "<Z|Apre> - Apre*ZCN/ACN, " + n);
    Write_Single("ZPolarpost.dmp", "post-neutron charge polarization", Arr.Zpolarpost, "ZPolarpost",
                 "<Z|Apost> - Apost*ZCN/ACN, " + n);
    Write_Single("SigmaZpre.dmp", "pre-neutron width of charge polarization", Arr.SigmaZpre, "SigmaZpre",
                 "Width (standard deviation) of Zpolarpre, " + n);
    Write_Single("SigmaZpost.dmp", "post-neutron width of charge polarization", Arr.SigmaZpost, "SigmaZpost",
                 "Width (standard deviation) of Zpolarpost, " + n);
}

void Write_Neutrons() {
    const std::string n = Events_Text();
    // Two pairs of blocks, told apart by the origin of the neutrons: the Nmulti arrays are
    // labelled as from the compound nucleus, NApre and NApost as from the fragments. Each pair has
    // one block per choice of mass axis.
    Write_File("NA.dmp", [&](Dump_File& f) {
        f.Topic("neutron multiplicity vs. fragment mass");
        f.Block(Arr.NmultiApre, "NmultiApre",
                "Prompt-neutron multiplicity (from CN) vs. pre-neutron mass, " + n);
        f.Block(Arr.NmultiApost, "NmultiApost",
                "Prompt-neutron multiplicity (from CN) vs. post-neutron mass, " + n);
        f.Block(Arr.NApre, "NApre",
                "Prompt-neutron multiplicity (from fragments) vs. pre-neutron mass, " + n);
        f.Block(Arr.NApost, "NApost",
                "Prompt-neutron multiplicity (from fragments) vs. post-neutron mass, " + n);
    });
    Write_File("EN.dmp", [&](Dump_File& f) {
        f.Topic("prompt-neutron energy spectra");
        // The spectra from before fission refer to their own number of events, so their comments
        // quote this count and not the `n` of the other blocks. At 0 both blocks are left out.
        const int64_t cascade = entrance::Chances.N_Chance_Fis;
        if (cascade > 0) {
            const std::string c = Text_Of(cascade) + " fission events";
            f.Block(accum::Acc.ENCN, "ENCN", "Spectrum of prompt neutrons before fission, " + c);
            f.Block(accum::Acc.EPCN, "EPCN", "Spectrum of prompt protons before fission, " + c);
        }
        f.Block(accum::Acc.ENsci, "ENsci",
                "Spectrum of prompt neutrons emitted between saddle and scission, " + n);
        f.Block(accum::Acc.ENfr, "ENfr", "Spectrum of prompt neutrons from fragments, " + n);
        f.Block(Arr.ENlight, "ENlight", "Spectrum of prompt neutrons from light fragments, " + n);
        f.Block(Arr.ENheavy, "ENheavy", "Spectrum of prompt neutrons from heavy fragments, " + n);
        f.Block(Arr.ENApre, "ENApre", "Mean energy per fragment mass, pre-neutron, " + n);
        f.Block(Arr.ENApost, "ENApost", "Mean energy per fragment mass, post-neutron, " + n);
        f.Block(accum::Acc.ENfrfs, "ENfrfs", "Spectrum of prompt neutrons from fragments, " + n);
        f.Block(Arr.ENAprefs, "ENAprefs", "Mean energy per fragment mass, pre-neutron, " + n);
        f.Block(Arr.ENApostfs, "ENApostfs", "Mean energy per fragment mass, post-neutron, " + n);
    });
    Write_Single("NP.dmp", "multiplicity of prompt protons", Arr.NP, "NP",
                 "Multiplicity distribution of prompt protons, " + n);
    Write_Single("NN.dmp", "multiplicity of prompt neutrons", Arr.NN, "NN",
                 "Multiplicity distribution of prompt neutrons, " + n);
    // The block name in the file is the string given here, spelled differently from the array
    // DPLOCAL. Renaming the array does not change the file; changing the string does.
    Write_Single("DPlocal.dmp", "proton even-odd effect", Arr.DPLOCAL, "DPlocal",
                 "Fission-fragment even-odd effect in Z distribution, " + n);
    Write_Single("DNlocal.dmp", "neutron even-odd effect after prompt-neutron emission", Arr.DNLOCAL,
                 "DNlocal", "Fission-fragment even-odd effect in N distribution, " + n);
}

void Write_Gammas_And_Decay() {
    const std::string n = Events_Text();
    Write_File("Egamma.dmp", [&](Dump_File& f) {
        f.Topic("energies of prompt gammas");
        f.Line("C: The energy spectrum shows the energies of the nuclear gamma transitions.");
        f.Line("C: Measured gamma spectra are smeared out by the doppler shift due to the");
        f.Line("C: emission from the moving fragments.");
        // As for the neutrons in EN.dmp, the pre-saddle spectrum quotes its own event count and is
        // left out when that is 0.
        const int64_t cascade = entrance::Chances.N_Chance_Fis;
        if (cascade > 0) {
            f.Block(accum::Acc.EgammaCN, "EgammaCN",
                    "Pre-saddle prompt-gamma spectrum, " + Text_Of(cascade) + " fission events");
        }
        f.Block(accum::Acc.Egamma, "Egamma", "Prompt-gamma spectrum from fragments, " + n);
        f.Block(accum::Acc.EgammaL, "EgammaL", "Prompt-gamma spectrum from light fragments, " + n);
        f.Block(accum::Acc.EgammaH, "EgammaH", "Prompt-gamma spectrum from heavy fragments, " + n);
        f.Block(accum::Acc.EgammaE2, "EgammaE2", "Non-statistical prompt-gamma spectrum, " + n);
        f.Block(accum::Acc.Egammatot, "Egammatot",
                "Spectrum of total gamma energy from fragments per fission, " + n);
    });
    // The file begins directly with its block, so the flush in Block has only an empty text to
    // write.
    Write_File("Decay.dmp", [&](Dump_File& f) {  // no topic line
        f.Block(Arr.Qbeta, "Qbeta", "Distribution of Q beta values, " + n);
    });
    Write_Single("Ngammatot.dmp", "gamma multiplicity per fission", Arr.NGammatot, "Ngammatot",
                 "Gamma multiplicity per fission, " + n);
}

void Write_Excitation_Energies(Bounded_array<double>& row) {
    const std::string n = Events_Text();
    Write_File("Eexc.dmp", [&](Dump_File& f) {
        f.Topic("entrance energy above yrast line");
        f.Block(accum::Acc.Eentrance, "Eentrance",
                "Energy of entrance line for gamma emission minus E(yrast line), " + n);
        // Shared by the light and the heavy fragment, whose blocks differ only in their names.
        // These comments carry no event count.
        const std::string intrinsic = "Intrinsic excitation energy, over angular momentum";
        const std::string rotational = "Rotational excitation energy, over angular momentum";
        Row_Blocks(f, row, Arr.EexcL2dlight, "EexcL2dlight(", intrinsic);
        Row_Blocks(f, row, Arr.ErotL2dlight, "ErotL2dlight(", rotational);
        Row_Blocks(f, row, Arr.EexcL2dheavy, "EexcL2dheavy(", intrinsic);
        Row_Blocks(f, row, Arr.ErotL2dheavy, "ErotL2dheavy(", rotational);
    });
    Write_File("Qvalues.dmp", [&](Dump_File& f) {
        f.Topic("distribution of Q values");
        f.Block(Arr.Qvalues, "Qvalues", "Distribution of Q values," + n);
        f.Block(Arr.QA, "QA", "Mean Q value over Ap$r$e$," + n);
    });
    Write_File("XE.dmp", [&](Dump_File& f) {
        f.Topic("excitation energies of final fragments");
        f.Block(Arr.TotXE, "TotXE", "Distribution of total excitation energies of final fragments, " + n);
        f.Block(Arr.EintrA, "EintrA", "Mean intrinsic energy per fragment at scission over Apre, " + n);
        f.Block(Arr.EdefoA, "EdefoA", "Mean deformation energy per fragment at scission over Apre, " + n);
        f.Block(Arr.EcollA, "EcollA", "Mean collective energy per fragment at scission over Apre, " + n);
        // Energy partition per channel m and fragment f, over the pre-neutron mass.
        const Bounded_array<float>& e = Arr.EPART;
        // Row_Blocks handles two indices only, so the third level is looped here with the same
        // buffer, resized to the mass bounds. Epart(2,1) is the light fragment of mode 2. An array
        // without three dimensions adds no block.
        if (e.Dims() == 3) {
            row.Redim({e.LBound(3), e.UBound(3)});
            for (int64_t m = e.LBound(1); m <= e.UBound(1); ++m) {
                for (int64_t fr = e.LBound(2); fr <= e.UBound(2); ++fr) {
                    for (int64_t a = e.LBound(3); a <= e.UBound(3); ++a)
                        row(a) = static_cast<double>(e(m, fr, a));
                    f.Block(row, "Epart(" + Text_Of(m) + "," + Text_Of(fr) + ")",
                            "Partition of excitation energy at scission, mode = " + Text_Of(m) +
                                ", light(1)/heavy(2) fragment = " + Text_Of(fr) + " over Apre");
                }
            }
        }
    });
}

}  // namespace

// The names in the order in which Write_Analyzer_Dumps writes them. The code does not link this
// list to the names passed to Write_File, so a file added, renamed or removed there must be
// changed here too. The list is built at the first call and the reference stays valid afterwards.
const std::vector<std::string>& Dump_File_Names() {
    static const std::vector<std::string> names = {
        "EMpot.dmp",      "Multichance.dmp", "Aprov.dmp",      "Apre.dmp",   "Apost.dmp", "Ekin.dmp",
        "ZApre.dmp",      "ZApost.dmp",      "Zpost.dmp",      "Npre.dmp",   "Npost.dmp", "ZPolarpre.dmp",
        "ZPolarpost.dmp", "SigmaZpre.dmp",   "SigmaZpost.dmp", "NA.dmp",     "EN.dmp",    "NP.dmp",
        "NN.dmp",         "DPlocal.dmp",     "DNlocal.dmp",    "Egamma.dmp", "Decay.dmp", "Ngammatot.dmp",
        "Eexc.dmp",       "Qvalues.dmp",     "XE.dmp",
    };
    return names;
}

void Write_Analyzer_Dumps() {
    // A perturbed run leaves before anything is touched: no folder, no files, and Dump_Comment
    // keeps its earlier value.
    if (Run.Perturbed_Run) return;
    // Has to come before the first writer, because Write_File takes the folder name from here and
    // not from an argument.
    Dump.Dump_Comment = Run.Run_Name_E;
    const std::string folder = "dmp/" + Dump.Dump_Comment;
    // A folder that cannot be made shows at the first file, which then cannot be written.
    if (!platform::Folder_Exists(folder) && platform::Make_Folder(folder)) {
        // Reached only if the folder was absent and this call made it, so a later dump into the
        // same folder prints nothing.
        platform::Console_Line("Subfolder \\dmp\\" + Dump.Dump_Comment + " created.");
    }
    Bounded_array<double> row;  // the row buffer of the two- and three-dimensional analyzers
    // Each writer opens and closes its own files, and Row_Blocks resizes the buffer itself, so no
    // writer depends on what another left in it. Keep the order in step with Dump_File_Names.
    Write_EMpot(row);
    Write_Multichance();
    Write_Mass_Distributions(row);
    Write_Ekin(row);
    Write_ZA();
    Write_Elements_And_Neutron_Numbers(row);
    Write_Charge_Polarisation();
    Write_Neutrons();
    Write_Gammas_And_Decay();
    Write_Excitation_Energies(row);
    row.Erase();
}

}  // namespace zov::analyzers
