#include "decay/endf_file.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "entrance/entrance_state.h"
#include "events/setup_state.h"
#include "output/endf_fields.h"
#include "params/tables.h"
#include "physics/masses.h"
#include "physics/nuclides.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::decay {

using output::ENDF_File;
using output::ENDF_MAT_MF_MT;
using output::ENDF_real;
using output::Int_right;
using platform::Console_Line;
using run::Run;
using support::Text_Of;

namespace {

ENDF_Writer_State& W = ENDF_Writer;

// ---------------------------------------------------------------- fixed texts
// The data part of every SEND line.
constexpr std::string_view Zero_Data = " 0.000000+0 0.000000+0          0          0          0          0";
// The tape end: the zero data part and the control field of MAT -1.
constexpr std::string_view Tape_End_Line =
    " 0.000000+0 0.000000+0          0          0          0          0  -1 0  0    0";
constexpr std::string_view TPID_SF = " ZOVY-9.1   SPONTANEOUS FISSION PRODUCT YIELDS FILE December 2023 ";
constexpr std::string_view TPID_N = " ZOVY-9.1   N-INDUCED FISSION PRODUCT YIELDS FILE December 2023   ";
constexpr std::string_view Stars = "******************************************************************";
constexpr std::string_view Decay_Data_Line =
    "** Isomers: NUBASE2020; cumul. yields: ENDF/B-VIII.1 decay data **";

// The descriptive lines after the two lines that name the code and its decay data: framed
// lines on the development, the thanks, the disclaimer and the references. Each fits into
// the 66 data columns (checked at compile time below).
constexpr std::array<std::string_view, 23> Own_Text_Lines = {
    "**  Developed 2023-2024                                         **",
    "**  by the ZOV developers                                       **",
    "The ZOV developers thank the evaluators of NUBASE2020, AME2020,",
    "FRDM 1995 and the ENDF/B-VIII.1 decay sublibrary, whose public",
    "data are built into ZOV.",
    "These data are given as they are, without any warranty. The ZOV",
    "developers take no responsibility for any use of these data or",
    "for any consequence of their use. Check the yields against",
    "measured data before using them in applications.",
    "References:",
    "[1] NUBASE2020: F.G. Kondev, M. Wang, W.J. Huang, S. Naimi,",
    "    G. Audi, Chinese Physics C 45 (2021) 030001.",
    "[2] AME2020: W.J. Huang et al., Chinese Physics C 45 (2021)",
    "    030002; M. Wang et al., Chinese Physics C 45 (2021) 030003.",
    "[3] FRDM 1995: P. Moller, J.R. Nix, W.D. Myers, W.J. Swiatecki,",
    "    Atomic Data and Nuclear Data Tables 59 (1995) 185.",
    "[4] ENDF/B-VIII.1 radioactive decay sublibrary, NNDC, Brookhaven",
    "    National Laboratory (2024); decay data as in ENDF/B-VIII.0:",
    "    D.A. Brown et al., Nuclear Data Sheets 148 (2018) 1.",
    "The built-in tables of ZOV are converted from these evaluations;",
    "data/README.md of the ZOV sources names the files, selections",
    "and conversions.",
    "See README.md of the ZOV sources for the program and its use.",
};

constexpr bool Own_Lines_Fit() {
    for (std::string_view l : Own_Text_Lines)
        if (l.size() > 66) return false;
    return Stars.size() == 66 && Decay_Data_Line.size() == 66 && TPID_SF.size() == 66 &&
           TPID_N.size() == 66 && Zero_Data.size() == 66 && Tape_End_Line.size() == 80 &&
           Own_Text_Lines[0].size() == 66 && Own_Text_Lines[1].size() == 66;
}
static_assert(Own_Lines_Fit(), "every ENDF-6 text line fits into its 66 data columns");

// ---------------------------------------------------------------- lines
// The text brought to exactly 66 characters: padded with blanks or cut.
std::string Data_66(std::string_view text) {
    std::string s(text.substr(0, 66));
    s.resize(66, ' ');
    return s;
}

// One line the writer prints itself: 66 data columns and the control field.
void Put(int64_t fnum, std::string_view text, int64_t MAT, int64_t MF, int64_t MT, int64_t NS) {
    platform::File_Line(fnum, Data_66(text) + ENDF_MAT_MF_MT(MAT, MF, MT, NS));
}

// The data part of a HEAD or CONT record: two reals and four integers.
std::string Record(double c1, double c2, int64_t l1, int64_t l2, int64_t n1, int64_t n2) {
    return ENDF_real(c1) + ENDF_real(c2) + Int_right(l1, 11) + Int_right(l2, 11) + Int_right(n1, 11) +
           Int_right(n2, 11);
}

// ---------------------------------------------------------------- nuclide states
// One nuclide state of a LIST: ZAFP = 1000 Z + A, FPS its isomer number, and the share of
// the nuclide's independent yield that the state takes (1 without isomer record).
struct State_Item {
    int64_t Z, N, A, FPS;
    float Ratio;
};

// Calls item(State_Item) for every nuclide state of the selection, in the order of the
// LIST: Z over the Z range, N over the N range of that Z (only where both N bounds are above
// 0), and for a nuclide with an isomer record, for g = 0 .. N_states-1, every state of the
// record (in record order) whose isomer number is g.
template <class F>
void Walk(const ENDF_Selection& sel, F&& item) {
    const params::Nuclear_Tables& t = params::Tables;
    for (int64_t Z = sel.Z_min; Z <= sel.Z_max; ++Z) {
        if (Z < 1 || Z > ENDF_Z_Max) continue;
        const int64_t n_lo = sel.N_min[static_cast<size_t>(Z)];
        const int64_t n_hi = sel.N_max[static_cast<size_t>(Z)];
        if (!(n_lo > 0 && n_hi > 0)) continue;
        for (int64_t N = n_lo; N <= n_hi; ++N) {
            const int64_t A = Z + N;
            const int64_t k = physics::Isomer_record_ZA(Z, A);
            if (k <= 0 || !t.IsoTab.In_Bounds(k)) {
                item(State_Item{Z, N, A, 0, 1.0f});
                continue;
            }
            const params::Isomer_Rec& rec = t.IsoTab(k);
            const int64_t n_states = rec.N_states < params::Isomer_Rec::Max_State
                                         ? rec.N_states
                                         : int64_t{params::Isomer_Rec::Max_State};
            for (int64_t g = 0; g < rec.N_states; ++g) {
                for (int64_t s = 1; s <= n_states; ++s) {
                    const size_t i = static_cast<size_t>(s);
                    if (rec.I_ISO[i] == g) item(State_Item{Z, N, A, g, rec.Isomeric_ratio[i]});
                }
            }
        }
    }
}

int64_t Count_States(const ENDF_Selection& sel) {
    int64_t n = 0;
    Walk(sel, [&n](const State_Item&) { ++n; });
    return n;
}

// ---------------------------------------------------------------- steps 1 and 2
void Dimension_Accumulated() {
    for (support::Bounded_array<float>* a : {&W.ENDF_Yind, &W.ENDF_Ycumu}) {
        if (a->In_Bounds(0, 0) && a->In_Bounds(ENDF_N_Max, ENDF_Z_Max)) continue;
        a->Redim({0, ENDF_N_Max}, {0, ENDF_Z_Max});
    }
}

float Cumulative_Yield(int64_t N, int64_t Z, int64_t I) {
    const auto& y = analyzers::Arr.Ycumu_NZI;
    return y.In_Bounds(N, Z, I) ? y(N, Z, I) : 0.0f;
}

// Step 1: the yields of this calculation added to the accumulated ones (single precision).
void Accumulate() {
    Dimension_Accumulated();
    for (int64_t N = 1; N <= ENDF_N_Sel; ++N) {
        for (int64_t Z = 1; Z <= ENDF_Z_Max; ++Z) {
            W.ENDF_Yind(N, Z) =
                static_cast<float>(static_cast<double>(W.ENDF_Yind(N, Z)) + accum::Get_NZPOST(N, Z));
            float states = 0.0f;
            for (int64_t I = 0; I <= 2; ++I) states += Cumulative_Yield(N, Z, I);
            W.ENDF_Ycumu(N, Z) = W.ENDF_Ycumu(N, Z) + states;
        }
    }
}

// The nuclides whose accumulated yield exceeds the limit, per Z from the first to the last
// such N (the N between them are taken whatever their yield).
ENDF_Selection Select(const support::Bounded_array<float>& y, float limit) {
    ENDF_Selection sel;
    for (int64_t Z = 1; Z <= ENDF_Z_Max; ++Z) {
        const size_t z = static_cast<size_t>(Z);
        for (int64_t N = 1; N <= ENDF_N_Sel; ++N) {
            if (!(y(N, Z) > limit)) continue;
            if (sel.N_min[z] <= 0) sel.N_min[z] = N;
            sel.N_max[z] = N;
        }
        if (sel.N_max[z] > 0) {
            if (sel.Z_max < 1) sel.Z_min = Z;
            sel.Z_max = Z;
        }
    }
    sel.NFP = Count_States(sel);
    return sel;
}

// Step 2: the selections of one and a half events, then the accumulated yields cleared.
void Select_Nuclides() {
    Dimension_Accumulated();
    const float limit = 1.5f * events::Setup.W_Event;
    W.Sel_Ind = Select(W.ENDF_Yind, limit);
    W.Sel_Cumu = Select(W.ENDF_Ycumu, limit);
    W.ENDF_Yind.Fill(0.0f);
    W.ENDF_Ycumu.Fill(0.0f);
}

// ---------------------------------------------------------------- one call
// The steps of one call, by option and energy point; step 9 runs before step 8.
struct Steps {
    std::array<bool, 10> on{};
    Steps(std::initializer_list<int> list) {
        for (int s : list) on[static_cast<size_t>(s)] = true;
    }
    bool operator[](int s) const { return on[static_cast<size_t>(s)]; }
};

Steps Steps_Of(bool spontaneous, bool perturbed, int64_t point, int64_t n_points) {
    if (spontaneous) return {1, 2, 3, 5, 6, 9};
    if (n_points <= 1) return {1, 2, 4, 5, 6, 9};
    if (n_points == 2) return point == 1 ? Steps{1, 2} : Steps{4, 5, 6, 9};
    if (point == 1) return {1};
    if (point == 2) return {1, 2};
    if (point == n_points) return {8, 9};
    if (perturbed) return {4, 5, 6};
    return point == 3 ? Steps{4, 5, 7} : Steps{5, 7};
}

// What one call writes.
struct Call {
    bool spontaneous = false;
    bool perturbed = false;    // the output file is the random file of the calculation
    bool first_energy = true;  // the LIST is the first (or only) one of its section
    double ZA = 0.0;           // 1000 Z + ENDF_A
    double AWR = 0.0;
    double E_eV = 0.0;          // energy of the yield set
    double EMAX = 0.0;          // eV
    int64_t File_Energies = 1;  // energies the output file holds
};

// The yield of a state as a fraction per fission; 0 when there is nothing to divide by.
double Per_Fission(double percent) {
    return W.ENDF_Norm > 0.0f ? percent / W.ENDF_Norm : 0.0;
}

// The 35 text lines of MF1/MT451.
std::array<std::string, 35> Text_Lines(const Call& c) {
    std::array<std::string, 35> t;
    const auto& symbols = params::Tables.ElementSymbol;
    const int64_t Z = Run.Z_CN;
    std::string symbol = symbols.In_Bounds(Z) ? symbols(Z) : std::string();
    symbol.resize(2, ' ');
    const std::string ZSYMAM =
        Int_right(Z, 3) + "-" + symbol + "-" + Int_right(W.ENDF_A, 3) + (Run.I_Iso > 0 ? "M" : " ");
    t[0] = ZSYMAM + "MORVA      " + "EVAL-DEC23 " + "L.V.OSTRAND";
    t[1] = std::string(22, ' ') + "DIST-AUG11 " + "DIST-DEC23 ";
    t[2] = std::string(c.perturbed ? "----ZOVY-9.1 RANDOM   MATERIAL " : "----ZOVY-9.1          MATERIAL ") +
           Int_right(ENDF_File.ENDF_MAT, 4);
    t[3] = c.spontaneous ? "-----SPONTANEOUS FISSION PRODUCT YIELDS     "
                         : "-----NEUTRON-INDUCED FISSION PRODUCT YIELDS ";
    t[4] = "------ENDF-6 FORMAT   ";
    t[5] = std::string(Stars);
    t[6] =
        Data_66("**  Fission yields obtained with the ZOV code, version " + Run.Version).substr(0, 64) + "**";
    t[7] = std::string(Decay_Data_Line);
    t[8] = std::string(Own_Text_Lines[0]);
    t[9] = std::string(Own_Text_Lines[1]);
    t[10] = std::string(Stars);
    t[11] = std::string(Own_Text_Lines[2]);
    t[12] = std::string(Own_Text_Lines[3]);
    t[13] = std::string(Own_Text_Lines[4]);
    t[14] = "";
    for (size_t i = 0; i < 4; ++i) t[15 + i] = std::string(Own_Text_Lines[5 + i]);
    t[19] = "";
    for (size_t i = 0; i < 14; ++i) t[20 + i] = std::string(Own_Text_Lines[9 + i]);
    t[34] = "";
    return t;
}

// Lines of a yield section: the HEAD and, per energy, the LIST head and ceil(4 NFP / 6)
// data lines.
int64_t Section_Lines(int64_t NFP, int64_t energies) {
    const float c = support::Ceil_S(static_cast<float>(4 * NFP) / 6.0f);
    return support::CINT((c + 1.0f) * static_cast<float>(energies) + 1.0f);
}

// Steps 3 and 4: tape identification (random file, or main file at its start), MF1/MT451
// with its SEND and FEND, and the HEAD of MF8/MT454.
void Write_Head(const Call& c) {
    const int64_t f = ENDF_File.Fnum_ENDF;
    const int64_t MAT = ENDF_File.ENDF_MAT;
    if (c.perturbed || W.New_File) Put(f, c.spontaneous ? TPID_SF : TPID_N, MAT, 0, 0, 0);
    if (!c.perturbed) W.New_File = false;
    int64_t& NS = ENDF_File.ENDF_NS;
    NS = 1;
    Put(f, Record(c.ZA, c.AWR, -1, 1, 99, 1), MAT, 1, 451, NS);
    Put(f, Record(1e6 * static_cast<double>(entrance::Entrance.E_Isomer), 1.0, Run.I_Iso, Run.I_Iso, 0, 6),
        MAT, 1, 451, ++NS);
    Put(f, Record(c.spontaneous ? 0.0 : 1.0, c.EMAX, 1, 0, c.spontaneous ? 5 : 11, 1), MAT, 1, 451, ++NS);
    Put(f, Record(0.0, 0.0, 0, 0, 35, 3), MAT, 1, 451, ++NS);
    for (const std::string& text : Text_Lines(c)) Put(f, text, MAT, 1, 451, ++NS);
    const auto directory = [](int64_t MF, int64_t MT, int64_t NC) {
        return std::string(22, ' ') + Int_right(MF, 11) + Int_right(MT, 11) + Int_right(NC, 11) +
               Int_right(0, 11);
    };
    Put(f, directory(1, 451, 42), MAT, 1, 451, ++NS);
    Put(f, directory(8, 454, Section_Lines(W.Sel_Ind.NFP, c.File_Energies)), MAT, 1, 451, ++NS);
    Put(f, directory(8, 459, Section_Lines(W.Sel_Cumu.NFP, c.File_Energies)), MAT, 1, 451, ++NS);
    NS = 99999;
    Put(f, Zero_Data, MAT, 1, 0, NS);
    NS = 0;
    Put(f, "", MAT, 0, 0, NS);
    NS = 1;
    Put(f, Record(c.ZA, c.AWR, c.File_Energies, 0, 0, 0), MAT, 8, 454, NS);
}

enum class Stream { Output, Work };

// One LIST record of MT 454 (independent) or 459 (cumulative yields) to the output or work
// file. NS holds the number of the line before the record and, afterwards, of its last line.
void Write_List(Stream stream, int64_t MT, double E, int64_t I, int64_t& NS) {
    const bool cumulative = MT == 459;
    const ENDF_Selection& sel = cumulative ? W.Sel_Cumu : W.Sel_Ind;
    const int64_t f = stream == Stream::Output ? ENDF_File.Fnum_ENDF : ENDF_File.Fnum_CUMU;
    const int64_t MAT = ENDF_File.ENDF_MAT;
    ++NS;
    Put(f, Record(E, 0.0, I, 0, 4 * sel.NFP, sel.NFP), MAT, 8, MT, NS);
    ++NS;
    std::string line;
    const auto field = [&](double x) {
        line += ENDF_real(x);
        const std::string control = ENDF_MAT_MF_MT(MAT, 8, MT, NS);
        if (stream == Stream::Output) {
            output::ENDF_line_out_1(line, control, NS);
        } else {
            output::ENDF_line_out_2(line, control, NS);
        }
    };
    const auto& sums = analyzers::Arr.Ycumu_NZI_sums;
    // Deviations of the cumulative yields belong to the perturbed sets of this energy point;
    // a point without them has none.
    const bool deviations = Run.Err_Analysis;
    Walk(sel, [&](const State_Item& s) {
        double Y = 0.0;
        double DY = 0.0;
        if (cumulative) {
            Y = W.ENDF_Norm > 0.0f ? static_cast<double>(Cumulative_Yield(s.N, s.Z, s.FPS) / W.ENDF_Norm)
                                   : 0.0;
            if (deviations && sums.In_Bounds(0, s.N, s.Z, s.FPS)) DY = Per_Fission(sums(0, s.N, s.Z, s.FPS));
        } else {
            Y = Per_Fission(accum::Get_NZPOST(s.N, s.Z)) * static_cast<double>(s.Ratio);
            DY = Per_Fission(accum::Get_d_NZPOST(0, s.N, s.Z)) * static_cast<double>(s.Ratio);
        }
        field(static_cast<double>(1000 * s.Z + s.A));
        field(static_cast<double>(s.FPS));
        field(Y);
        field(DY);
    });
    if (line.empty()) {
        --NS;
    } else {
        Put(f, line, MAT, 8, MT, NS);
    }
}

// Step 5: the independent yields; the LIST of a later energy of an energy list continues
// the main file's numbering from the previous point.
void Write_Independent(const Call& c) {
    int64_t& NS = ENDF_File.ENDF_NS;
    if (!c.perturbed && !c.first_energy) NS = W.NS_Saved;
    const int64_t I = c.perturbed ? 0 : (c.first_energy ? W.ENDF_N_Energies - 1 : ENDF_Interpol);
    Write_List(Stream::Output, 454, c.E_eV, I, NS);
    if (!c.perturbed) W.NS_Saved = NS;
}

// Step 6: the cumulative yields in the same file, and the end of the material.
void Write_Cumulative(const Call& c) {
    const int64_t f = ENDF_File.Fnum_ENDF;
    const int64_t MAT = ENDF_File.ENDF_MAT;
    int64_t& NS = ENDF_File.ENDF_NS;
    NS = 99999;
    Put(f, Zero_Data, MAT, 8, 0, NS);
    NS = 1;
    Put(f, Record(c.ZA, c.AWR, 1, 0, 0, 0), MAT, 8, 459, NS);
    Write_List(Stream::Output, 459, c.E_eV, 0, NS);
    NS = 99999;
    Put(f, Zero_Data, MAT, 8, 0, NS);
    NS = 0;
    Put(f, "", MAT, 0, 0, NS);
    Put(f, "", 0, 0, 0, NS);
}

void Open_Work_File(platform::File_Mode mode) {
    ENDF_File.File_CUMU = output::CUMU_File_Name(Run.I_thread);
    ENDF_File.Fnum_CUMU = platform::File_Free_Number();
    platform::File_Open(ENDF_File.Fnum_CUMU, ENDF_File.File_CUMU, mode);
}

// Step 7: the cumulative LIST of this energy to the work file, created anew with the SEND of
// MT454 and the HEAD of MT459 at the first energy of a list.
void Write_Work_List(const Call& c) {
    int64_t& NS = ENDF_File.ENDF_NS_CUMU;
    const int64_t MAT = ENDF_File.ENDF_MAT;
    if (W.CUMU_First_Write) {
        Open_Work_File(platform::File_Mode::Write);
        NS = 99999;
        Put(ENDF_File.Fnum_CUMU, Zero_Data, MAT, 8, 0, NS);
        NS = 1;
        Put(ENDF_File.Fnum_CUMU, Record(c.ZA, c.AWR, W.ENDF_N_Energies, 0, 0, 0), MAT, 8, 459, NS);
        W.CUMU_First_Write = false;
    } else {
        Open_Work_File(platform::File_Mode::Append);
    }
    Write_List(Stream::Work, 459, c.E_eV, c.first_energy ? W.ENDF_N_Energies - 1 : ENDF_Interpol, NS);
    platform::File_Close(ENDF_File.Fnum_CUMU);
}

// Step 9: the closing records of MT459, MF8 and the material to the work file.
void Close_Work_File() {
    int64_t& NS = ENDF_File.ENDF_NS_CUMU;
    Open_Work_File(platform::File_Mode::Append);
    NS = 99999;
    Put(ENDF_File.Fnum_CUMU, Zero_Data, ENDF_File.ENDF_MAT, 8, 0, NS);
    NS = 0;
    Put(ENDF_File.Fnum_CUMU, "", ENDF_File.ENDF_MAT, 0, 0, NS);
    Put(ENDF_File.Fnum_CUMU, "", 0, 0, 0, NS);
    platform::File_Close(ENDF_File.Fnum_CUMU);
}

// Step 8: the work file copied line by line to the end of the output file. A work file that
// cannot be read would lose the cumulative yields of the list: the program stops.
void Merge_Work_File() {
    Open_Work_File(platform::File_Mode::Read);
    if (!platform::File_Is_Open(ENDF_File.Fnum_CUMU))
        platform::Stop_Program(1, "<E> Cannot read file " + ENDF_File.File_CUMU + ".");
    std::string line;
    while (platform::File_Read_Line(ENDF_File.Fnum_CUMU, line))
        platform::File_Line(ENDF_File.Fnum_ENDF, line);
    platform::File_Close(ENDF_File.Fnum_CUMU);
}

std::string Base_Name(bool spontaneous, int64_t ENDF_A) {
    std::string base = "ENDF/ZOVY_" + Text_Of(Run.Z_CN) + "_" + Text_Of(ENDF_A);
    if (Run.I_Iso > 0) base += (spontaneous ? "f" : "m") + Text_Of(Run.I_Iso);
    return base + (spontaneous ? "_s" : "_n");
}

}  // namespace

std::string ENDF_Main_File_Name(bool spontaneous, int64_t ENDF_A) {
    return Base_Name(spontaneous, ENDF_A) + ".dat";
}

std::string ENDF_Random_File_Name(bool spontaneous, int64_t ENDF_A, int64_t I_Random_first) {
    return Base_Name(spontaneous, ENDF_A) + "_E" + Text_Of(I_Random_first + Run.I_Energy - 3) + "_R" +
           Text_Of(Run.I_Set + 1) + ".rnd";
}

double ENDF_AWR(int64_t Z, int64_t A) {
    const params::Nuclear_Tables& t = params::Tables;
    const int64_t row = physics::IMAT_of_ZA(Z, A);
    double ME = 0.0;  // keV
    if (row >= 1 && row <= t.N_MAT && t.NucTab(row).Z == Z && t.NucTab(row).A == A) {
        ME = t.NucTab(row).Mass_excess;
    } else {
        ME = 1000.0 * (static_cast<double>(physics::Mass_GS(Z, A)) + static_cast<double>(Z) * 7.288971064 +
                       static_cast<double>(A - Z) * 8.0713181);
    }
    return (static_cast<double>(A) + ME / 931494.10242) / 1.00866491595;
}

void Write_ENDF_Files(int64_t I_Random_first) {
    Console_Line("Start ENDF routine.");
    const bool spontaneous = Run.Emode == run::Emode_GS;
    const bool neutrons = Run.Emode == run::Emode_EN;
    if (Run.Out_Random) {
        if (spontaneous) {
            Console_Line("Random files are not supported for spontaneous fission.");
            Run.Out_Random = false;
        } else if (neutrons && Run.N_Energies == 1) {
            Console_Line("Random files only supported for n-induced fission with more than one energy");
            Run.Out_Random = false;
        }
    }
    const bool perturbed = Run.Perturbed_Run;
    if ((perturbed && !Run.Out_Random) || !(spontaneous || neutrons)) {
        Console_Line("End ENDF routine.");
        return;
    }
    analyzers::Make_ENDF_Folder();

    // The material and the energies of this call. MAT is set anew at every call, so that
    // every record of a file carries the material's number.
    Call c;
    c.spontaneous = spontaneous;
    c.perturbed = perturbed;
    if (spontaneous) {
        W.ENDF_N_Energies = 1;
        W.ENDF_A = Run.A_CN;
        c.EMAX = 0.0;
    } else {
        W.ENDF_N_Energies = Run.N_Energies <= 2 ? 1 : Run.N_Energies - 3;
        W.ENDF_A = Run.A_CN - 1;
        c.EMAX = 1e6 * static_cast<double>(Run.E_last);
    }
    c.first_energy = !(neutrons && Run.N_Energies > 2 && Run.I_Energy > 3);
    c.File_Energies = perturbed ? 1 : W.ENDF_N_Energies;
    c.E_eV = 1e6 * static_cast<double>(entrance::Entrance.E_Incident);
    c.ZA = static_cast<double>(1000 * Run.Z_CN + W.ENDF_A);
    c.AWR = ENDF_AWR(Run.Z_CN, W.ENDF_A);
    ENDF_File.ENDF_MAT = physics::IMAT_of_ZA(Run.Z_CN, W.ENDF_A) + (neutrons ? Run.I_Iso : 0);
    const Steps steps = Steps_Of(spontaneous, perturbed, Run.I_Energy, Run.N_Energies);

    // The norm: the yields of the calculated channels add up to 2 times their relative yield.
    float sum = 0.0f;
    for (int64_t N = 1; N <= ENDF_N_Sel; ++N)
        for (int64_t Z = 1; Z <= ENDF_Z_Max; ++Z)
            sum = static_cast<float>(static_cast<double>(sum) + accum::Get_NZPOST(N, Z));
    const float r = events::Setup.Yield_Mode_sel;
    W.ENDF_Norm = r > 0.0f ? sum / 2.0f / r : 0.0f;

    const std::string main_file = ENDF_Main_File_Name(spontaneous, W.ENDF_A);
    const std::string out_file =
        perturbed ? ENDF_Random_File_Name(spontaneous, W.ENDF_A, I_Random_first) : main_file;
    Console_Line("Determining cumulative yields.");
    Console_Line("Independent and cumulative yields will be written to file");
    Console_Line(main_file);
    if (Run.I_Energy == 1) {
        W.CUMU_First_Write = true;
        W.NS_Saved = 0;
    }
    ENDF_File.Fnum_ENDF = platform::File_Free_Number();
    platform::File_Open(ENDF_File.Fnum_ENDF, out_file, platform::File_Mode::Append);

    if (steps[1]) Accumulate();
    if (steps[2]) Select_Nuclides();
    if (steps[3] || steps[4]) Write_Head(c);
    if (steps[5]) Write_Independent(c);
    if (steps[6]) Write_Cumulative(c);
    if (steps[7]) Write_Work_List(c);
    if (steps[9]) Close_Work_File();
    if (steps[8]) Merge_Work_File();

    if (perturbed || steps[9]) {
        platform::File_Line(ENDF_File.Fnum_ENDF, Tape_End_Line);
        W.New_File = true;
    }
    platform::File_Close(ENDF_File.Fnum_ENDF);
    Console_Line("End ENDF routine.");
}

}  // namespace zov::decay
