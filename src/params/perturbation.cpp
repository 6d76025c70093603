// ZOV perturbed parameter sets: widths, draws, per-set memories, and the events and sets of a
// calculation.
#include "params/perturbation.h"

#include <cmath>
#include <string>

#include "params/parameters.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/random.h"

namespace zov::params {

namespace {

using platform::Console_Line;
using run::Run;
using support::Line;
using M = Model_Parameters;
using S = Perturbation_State;

// clang-format off
// A drawn parameter X with its .par label, width coefficient and rule (absolute / relative).
#define D(X, label, coefficient, relative) \
    Drawn_Parameter{#X, label, &M::X, &M::Nom_##X, &S::X##_mem, coefficient, relative}
constexpr bool Abs = false;
constexpr bool Rel = true;

constexpr std::array<Drawn_Parameter, N_Drawn> Drawn_Table{
    D(P_DZ_Mean_S1,    "P_DZ_Mean_S1 = ",    0.06, Abs),
    D(P_corr_S1,       "P_corr_S1 =    ",    0.01, Abs),
    D(P_DZ_Mean_S2,    "P_DZ_Mean_S2 = ",    0.06, Abs),
    D(P_DZ_Mean_S3,    "P_DZ_Mean_S3 = ",    0.06, Abs),
    D(P_DZ_Mean_S4,    "P_DZ_Mean_S4 = ",    0.06, Abs),
    D(P_DZ_Mean_SL5,   "P_DZ_Mean_SL5 = ",   0.06, Abs),
    D(P_DZ_Mean_S5,    "P_DZ_Mean_S5 = ",    0.06, Abs),
    D(P_Z_Curv_S1,     "P_Z_Curv_S1 =  ",    0.03, Rel),
    D(P_Z_Curv_S2,     "P_Z_Curv_S2 =  ",    0.03, Rel),
    D(S2leftmod,       "S2leftmod =    ",    0.03, Rel),
    D(P_A_Width_S2,    "P_A_Width_S2 = ",    0.03, Rel),
    D(P_Z_Curv_S3,     "P_Z_Curv_S3 =  ",    0.03, Rel),
    D(P_Z_Curv_S4,     "P_Z_Curv_S4 =  ",    0.03, Rel),
    D(P_Z_Curv_SL5,    "P_Z_Curv_SL5 =  ",   0.03, Rel),
    D(P_Z_Curv_S5,     "P_Z_Curv_S5 =  ",    0.03, Rel),
    D(PZ_S3_olap_pos,  "PZ_S3_olap_pos = ",  0.1,  Abs),
    D(PZ_S3_olap_curv, "PZ_S3_olap_curv = ", 0.03, Rel),
    D(Delta_S0,        "Delta_S0 =     ",    0.06, Abs),
    D(P_Shell_S1,      "P_Shell_S1 =   ",    0.06, Abs),
    D(P_Shell_S2,      "P_Shell_S2 =   ",    0.06, Abs),
    D(P_Shell_S3,      "P_Shell_S3 =   ",    0.12, Abs),
    D(P_Shell_S4,      "P_Shell_S4 =   ",    0.06, Abs),
    D(P_Shell_SL5,     "P_Shell_SL5 =   ",   0.03, Abs),
    D(P_Shell_S5,      "P_Shell_S5 =   ",    0.03, Abs),
    D(dE_Defo_S1,      "dE_Defo_S1 =   ",    0.25, Abs),
    D(dE_Defo_S2,      "dE_Defo_S2 =   ",    0.25, Abs),
    D(dE_Defo_S3,      "dE_Defo_S3 =   ",    0.25, Abs),
    D(dE_Defo_S4,      "dE_Defo_S4 =   ",    0.25, Abs),
    D(dE_Defo_S5,      "dE_Defo_S5 =   ",    0.25, Abs),
    D(betaL0,          "betaL0 =       ",    2,    Abs),
    D(betaL1,          "betaL1 =       ",    0.02, Abs),
    D(betaH0,          "betaH0 =       ",    2,    Abs),
    D(betaH1,          "betaH1 =       ",    0.02, Abs),
    D(dbeta_S3,        "dbeta_S3 =     ",    0.05, Abs),
    D(T_low_SL,        "T_low_SL =     ",    0.006, Abs),
    D(T_low_S1,        "T_low_S1 =     ",    0.006, Abs),
    D(T_low_S2,        "T_low_S2 =     ",    0.006, Abs),
    D(T_low_S3,        "T_low_S3 =     ",    0.006, Abs),
    D(T_low_S4,        "T_low_S4 =     ",    0.006, Abs),
    D(T_low_S5,        "T_low_S5 =     ",    0.006, Abs),
    D(ECOLLFRAC,       "ECOLLFRAC =    ",    0.05, Abs),
    D(EDISSFRAC,       "EDISSFRAC =    ",    0.05, Abs),
    D(P_att_pol,       "P_att_pol =    ",    0.12, Rel),
    D(HOMPOL,          "HOMPOL =       ",    0.06, Rel),
    D(POLARadd,        "POLARadd =     ",    0.06, Abs),
    D(Jscaling,        "Jscaling =     ",    0.06, Rel),
};
#undef D
// clang-format on

// Every actual copy takes its nominal value.
void Set_Nominal_Values() {
    for (const auto& table : {Default_Parameters(), Further_Parameters()}) {
        for (const Param_Entry& e : table) {
            if (e.Actual) Par.*e.Actual = Par.*e.Nominal;
        }
    }
}

// The number of events of the calculation (and of sets), with the calculation's announcement.
void Fix_Number_Of_Events() {
    const double events = 100000 * Run.Fenhance;
    if (Run.Perturbed_Run && Run.Fit_Mode) {
        Run.N_Events = support::CINT_D(events);
        Run.N_Sets = 1;
    } else if (Run.Perturbed_Run) {
        // Below a factor of 0.01 (or for a factor that is no positive number) the integer
        // part of sqrt(100 Fenhance) leaves no perturbed set: the analysis cannot be made.
        const int64_t sets = support::Int_Part(std::sqrt(100 * Run.Fenhance));
        if (!(Run.Fenhance > 0) || sets < 1)
            platform::Stop_Program(
                1, "<E> The uncertainty analysis needs an enhancement factor of at least 0.01.");
        Run.N_Sets = sets;
        Run.N_Events = support::CINT_D(events / static_cast<double>(Run.N_Sets));
        Console_Line((Line("Calculation (")
                      << Run.I_Set + 1 << " of " << Run.N_Sets << ") with perturbed model parameters.")
                         .str());
    } else {
        Run.N_Events = support::CINT_D(events);
        Console_Line("Calculation with nominal model parameters.");
    }
    if (Run.N_Events > 0) Console_Line((Line() << Run.N_Events << " events will be calculated.").str());
}

// A new set: 46 Gaussian draws in the table's order, kept as element I_Set of the memories
// (which are made 0..N_Sets, cleared, for set 0).
void Draw_New_Set() {
    if (Run.Fit_Mode)
        Console_Line((Line("New set of ZOV parameters, number ") << Run.I_Fit_Set << ".").str());
    for (size_t k = 0; k < N_Drawn; ++k) {
        const Drawn_Parameter& p = Drawn_Table[k];
        Par.*p.Actual = support::Gauss_Rnd(Par.*p.Nominal, Perturbation.Width[k]);
    }
    Par.P_att_rel = Par.Nom_P_att_rel;
    Perturbation.New_Set = true;
    for (const Drawn_Parameter& p : Drawn_Table) {
        support::Bounded_array<float>& mem = Perturbation.*p.Mem;
        if (Run.I_Set == 0) mem.Redim({0, Run.N_Sets});
        if (mem.In_Bounds(Run.I_Set)) mem(Run.I_Set) = Par.*p.Actual;
    }
}

// The set kept for I_Set (P_att_rel keeps its value). An element outside a memory reads 0.
void Use_Stored_Set() {
    for (const Drawn_Parameter& p : Drawn_Table) {
        const support::Bounded_array<float>& mem = Perturbation.*p.Mem;
        Par.*p.Actual = mem.In_Bounds(Run.I_Set) ? mem(Run.I_Set) : 0.0f;
    }
}

}  // namespace

std::span<const Drawn_Parameter> Drawn_Parameters() {
    return Drawn_Table;
}

void Init_Perturbation() {
    Perturbation = Perturbation_State{};
    for (const Drawn_Parameter& p : Drawn_Table) (Perturbation.*p.Mem).Redim({0, 1});
}

void Compute_Widths() {
    const double f = Perturbation.Width_Factor;
    const double d = Run.D_Par_Fac;
    for (size_t k = 0; k < N_Drawn; ++k) {
        const Drawn_Parameter& p = Drawn_Table[k];
        double w = p.Coefficient * f * d;
        if (p.Relative) w = w * static_cast<double>(Par.*p.Nominal);
        Perturbation.Width[k] = static_cast<float>(w);
    }
}

float Width_Of(std::string_view name) {
    for (size_t k = 0; k < N_Drawn; ++k)
        if (Drawn_Table[k].Name == name) return Perturbation.Width[k];
    return 0.0f;
}

void Fix_Parameter_Set() {
    // 1. The event counters of the calculation start from 0.
    Run.N_Events = 0;
    Perturbation.New_Set = false;
    // 2. A nominal calculation with less than 100,000 events is warned about.
    if (!Run.Perturbed_Run && Run.Fenhance < 1) {
        Console_Line(
            (Line("<W> The calculation with ") << 100000 * Run.Fenhance << " events will be subject").str());
        Console_Line("    to grave statistical fluctuations!");
    }
    // 3. Events and sets.
    Fix_Number_Of_Events();
    // 4. The shell effect of the super-long channel.
    Par.Delta_S0 = Par.Nom_Delta_S0;
    if (Run.Perturbed_Run && !(Run.Fit_Mode && Run.I_Fit_Set == 1)) {
        // 5. A perturbed set: drawn for the first system of a pair and the first calculation
        //    of a fit iteration, taken from the memories for the second system and the later
        //    calculations of the iteration.
        if ((Run.Fit_Mode && Run.Fit_First) || (!Run.Fit_Mode && Run.I_Sys_Pair == 1)) Draw_New_Set();
        if ((Run.Fit_Mode && !Run.Fit_First) || Run.I_Sys_Pair == 2) Use_Stored_Set();
    } else {
        // 6. A nominal calculation, and the first fit iteration, use the nominal values.
        Set_Nominal_Values();
    }
}

std::array<std::string, 50> Parameter_Set_Block() {
    std::array<std::string, 50> lines;
    size_t n = 0;
    lines[n++] = "*";
    lines[n++] = "* Perturbed parameter set #" + support::Text_Of(Run.I_Set + 1);
    lines[n++] = "*";
    for (const Drawn_Parameter& p : Drawn_Table) {
        lines[n++] = (Line(p.Label).Zone() << Par.*p.Actual).str();
        if (p.Actual == &M::P_att_pol) lines[n++] = (Line("P_att_rel =    ").Zone() << Par.P_att_rel).str();
    }
    return lines;
}

}  // namespace zov::params
