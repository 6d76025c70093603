// ZOV perturbed parameter sets: the number of events and of perturbed sets of a calculation,
// and the actual values of the 47 parameters with an actual copy (params/parameters.h).
//
// The uncertainty mode calculates every energy point first with N_Sets sets of parameters
// drawn around their nominal values, then once with the nominal values; the fit mode draws
// one set per fit iteration after the first. Fix_Parameter_Set decides, for each calculation,
// which values the calculation uses: the nominal ones, a new Gaussian draw of 46 of them
// (P_att_rel is not drawn), or the draw kept for the same set (the second system of a pair,
// the later calculations of a fit iteration). A new draw is listed in tmp/<run>.par by
// stats::List_Parameter_Set.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "params/parameters.h"
#include "support/bounded_array.h"

namespace zov::params {

// Number of parameters drawn for a perturbed set.
inline constexpr std::size_t N_Drawn = 46;

struct Perturbation_State {
    // Common factor of all variation widths (single); Init_Perturbation sets it every cycle.
    float Width_Factor = 0.5f;
    // Variation widths of the drawn parameters (single), in the order of the draws
    // (Drawn_Parameters()); Compute_Widths fills them at the head of every fit iteration.
    std::array<float, N_Drawn> Width{};
    // True when the current calculation drew a new set (it is to be listed in tmp/<run>.par).
    bool New_Set = false;

    // ---- per-set memories, one per drawn parameter, indices 0..N_Sets: element i holds the
    //      value of set i. Dimensioned 0..1 per cycle, 0..N_Sets (cleared) when set 0 is drawn.
    support::Bounded_array<float> P_DZ_Mean_S1_mem;
    support::Bounded_array<float> P_corr_S1_mem;
    support::Bounded_array<float> P_DZ_Mean_S2_mem;
    support::Bounded_array<float> P_DZ_Mean_S3_mem;
    support::Bounded_array<float> P_DZ_Mean_S4_mem;
    support::Bounded_array<float> P_DZ_Mean_SL5_mem;
    support::Bounded_array<float> P_DZ_Mean_S5_mem;
    support::Bounded_array<float> P_Z_Curv_S1_mem;
    support::Bounded_array<float> P_Z_Curv_S2_mem;
    support::Bounded_array<float> S2leftmod_mem;
    support::Bounded_array<float> P_A_Width_S2_mem;
    support::Bounded_array<float> P_Z_Curv_S3_mem;
    support::Bounded_array<float> P_Z_Curv_S4_mem;
    support::Bounded_array<float> P_Z_Curv_SL5_mem;
    support::Bounded_array<float> P_Z_Curv_S5_mem;
    support::Bounded_array<float> PZ_S3_olap_pos_mem;
    support::Bounded_array<float> PZ_S3_olap_curv_mem;
    support::Bounded_array<float> Delta_S0_mem;
    support::Bounded_array<float> P_Shell_S1_mem;
    support::Bounded_array<float> P_Shell_S2_mem;
    support::Bounded_array<float> P_Shell_S3_mem;
    support::Bounded_array<float> P_Shell_S4_mem;
    support::Bounded_array<float> P_Shell_SL5_mem;
    support::Bounded_array<float> P_Shell_S5_mem;
    support::Bounded_array<float> dE_Defo_S1_mem;
    support::Bounded_array<float> dE_Defo_S2_mem;
    support::Bounded_array<float> dE_Defo_S3_mem;
    support::Bounded_array<float> dE_Defo_S4_mem;
    support::Bounded_array<float> dE_Defo_S5_mem;
    support::Bounded_array<float> betaL0_mem;
    support::Bounded_array<float> betaL1_mem;
    support::Bounded_array<float> betaH0_mem;
    support::Bounded_array<float> betaH1_mem;
    support::Bounded_array<float> dbeta_S3_mem;
    support::Bounded_array<float> T_low_SL_mem;
    support::Bounded_array<float> T_low_S1_mem;
    support::Bounded_array<float> T_low_S2_mem;
    support::Bounded_array<float> T_low_S3_mem;
    support::Bounded_array<float> T_low_S4_mem;
    support::Bounded_array<float> T_low_S5_mem;
    support::Bounded_array<float> ECOLLFRAC_mem;
    support::Bounded_array<float> EDISSFRAC_mem;
    support::Bounded_array<float> P_att_pol_mem;
    support::Bounded_array<float> HOMPOL_mem;
    support::Bounded_array<float> POLARadd_mem;
    support::Bounded_array<float> Jscaling_mem;
};

// The one perturbation state of the program (lifetime: a cycle).
inline Perturbation_State Perturbation;

// One drawn parameter: its name, its label in tmp/<run>.par, its actual copy and nominal
// member, its memory, and its width rule: Coefficient x Width_Factor x D_Par_Fac, times the
// nominal value when Relative.
struct Drawn_Parameter {
    std::string_view Name;
    std::string_view Label;
    Param_Member Actual;
    Param_Member Nominal;
    support::Bounded_array<float> Perturbation_State::*Mem;
    double Coefficient;
    bool Relative;
};

// The 46 drawn parameters in the order of the draws (which fixes the random stream).
std::span<const Drawn_Parameter> Drawn_Parameters();

// Head of every cycle: Width_Factor 0.5, the memories dimensioned 0..1 (cleared).
void Init_Perturbation();

// Head of every fit iteration: the widths from Width_Factor, run::Run.D_Par_Fac and the
// nominal values, each computed in double precision and stored as a single.
void Compute_Widths();

// The width of the drawn parameter `name` (its actual copy's name); 0 for another name.
float Width_Of(std::string_view name);

// Fixes the calculation's number of events (run::Run.N_Events), for a perturbed calculation
// outside fit mode the number of perturbed sets (run::Run.N_Sets), and the actual parameter
// values; prints the calculation's announcement on the console.
// Reads: Perturbed_Run, Fit_Mode, Fit_First, I_Fit_Set, I_Set, I_Sys_Pair, Fenhance
// (run::Run); the nominal parameters and the widths.
// Writes: N_Events, N_Sets; the 47 actual copies of params::Par; New_Set and, for a new set,
// the memories.
// Draws: one Gauss_Rnd per drawn parameter, in the order of Drawn_Parameters(), only when a
// new set is drawn (a perturbed calculation of the first system of a pair outside fit mode;
// the first calculation of a fit iteration after the first).
// Stops (exit 1) a perturbed calculation outside fit mode whose statistics factor leaves no
// perturbed set (below 0.01, not positive, NaN).
void Fix_Parameter_Set();

// The block of the current set for tmp/<run>.par: "*", "* Perturbed parameter set #" with
// I_Set + 1, "*", then the 47 lines of a label and the actual value at the next 14-column zone
// (P_att_rel after P_att_pol). Lines without line ends.
std::array<std::string, 50> Parameter_Set_Block();

}  // namespace zov::params
