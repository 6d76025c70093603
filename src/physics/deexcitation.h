// De-excitation of a hot fragment and its motion after scission: neutron evaporation with
// gamma competition, the Coulomb acceleration of the fragment, and statistical gamma energies
// from the giant dipole resonance (GDR).
//
// Units: energies in MeV, times in 10^-21 s (a width Gamma in MeV gives the mean life
// 0.658 / Gamma), speeds in the unit in which a body of mass number A at speed v has the kinetic
// energy A v^2 (a neutron has E = v^2), distances in fm. Single precision throughout.
#pragma once

#include <cstdint>
#include <vector>

#include "support/bounded_array.h"

namespace zov::physics {

// ---- state ---------------------------------------------------------------------------------
// Stop level of the evaporation that Prompt_Evap is running (MeV, single): taken from its
// in-out argument at entry and read at every step of that call.
struct Evaporation_State {
    float E_stop_evap = 0.0f;
};
inline Evaporation_State Evaporation;

// Gamma counters of the current fission event. Prompt_Evap adds the gammas it emits in
// competition with neutrons; the event's gamma stage adds its statistical and E2 gammas and
// the event generator resets them (Event_Gammas = Gamma_Event_Counters{}).
struct Gamma_Event_Counters {
    int64_t N_gamma_event = 0;   // gammas of the event
    int64_t N_gamma_light = 0;   // of them from the light fragment
    int64_t N_gamma_heavy = 0;   // of them from the heavy fragment
    float E_gamma_event = 0.0f;  // total gamma energy of the event, keV
};
inline Gamma_Event_Counters Event_Gammas;

// Work storage of the GDR gamma samplers: the strength binned in 0.1 MeV of the current call,
// the energy grid 0.1, 0.2, ... (single-precision sums) with the factors that depend on the
// energy alone, made once and extended as higher energies come, the per-call decay factors,
// and the resonance components of the last deformed nucleus sampled. The storage is kept from
// call to call (it only grows), so the samplers allocate nothing in the event loop.
struct Gamma_Grid_Point {
    float Eg, Eg2, cube;  // energy, its square, Eg^3
    int64_t index;        // 10 Eg (single) rounded half to even; -1 when it gives no index
};
struct Gamma_Sample_Work {
    std::vector<float> S;
    std::vector<Gamma_Grid_Point> grid;
    std::vector<float> decay;  // exp(-Eg / T) of the current call, by grid point
    // Components k = 1..3 (element 0 unused) of the nucleus last sampled, with its Z, A and
    // ground-state deformation (bit patterns; no nucleus yet when `valid` is false).
    bool valid = false;
    uint32_t Z_bits = 0, A_bits = 0, beta_bits = 0;
    float E0k[4] = {}, Gk[4] = {}, E0k2[4] = {}, width_term[4] = {};
};
inline Gamma_Sample_Work Gamma_Work;

// ---- routines ------------------------------------------------------------------------------

// Evaporates neutrons one after the other from a nucleus (Z, A) with excitation energy E and
// spin J, letting gammas compete at every step when I_frag is 1 (light) or 2 (heavy fragment);
// I_frag = 0 emits no gamma. E_io: in, the stop level (evaporation goes on while E - S_n is
// above it); out, the excitation energy left (never below 0). Z_out, A_out: the nucleus after
// the emission. T is not used.
// Writes from element 1 on: the neutron energies (fragment frame) into En_list, their emission
// times into Tn_list, the gamma energies into Eg_list. An entry beyond a list's upper bound is
// dropped with a "<W> Array_En / Array_Tn / Array_Eg out of bounds, Ifold = " line on the
// console; the emission itself goes on.
// Adds each gamma of at least 1 keV (nearest keV) to the accumulator Egamma and to
// Event_Gammas. Reads the model parameters Tscale, Econd, Etrans.
// Random draws per step: one Exp_Rnd for the step's time, one Uniform_Rnd for the gamma
// competition (also with I_frag = 0), the draws of Egamma_Sample when a gamma is emitted; per
// neutron try one Evap_Energy_Rnd and, when E - eps - T > 5, one Uniform_Rnd.
void Prompt_Evap(int64_t I_frag, float& Z_out, float& A_out, float& E_io,
                 support::Bounded_array<float>& En_list, support::Bounded_array<float>& Tn_list, float Z,
                 float A, float E, float T, float J, support::Bounded_array<float>& Eg_list);

// Speed of fragment 1 at time t after scission while the Coulomb repulsion accelerates the
// pair from the scission distance on; the full speed at once when Ekin_sci > TKE. 0 for t <= 0;
// beyond t = 100 the speed of the last step. A negative TKE gives 0 (the full speed of a
// negative energy is 0).
float V_Coul_Acc(float A1, float Z1, float A2, float Z2, float TKE, float Ekin_sci, float t);

// The march of V_Coul_Acc for one pair, answering rising times with each step taken once:
// after Start, Speed(t) equals V_Coul_Acc(A1, Z1, A2, Z2, TKE, Ekin_sci, t), the march going on
// from where the previous call stopped (a time below the previous one starts it again). For
// the neutrons of one fragment, whose emission times rise.
struct Coulomb_March {
    void Start(float A1, float Z1, float A2, float Z2, float TKE, float Ekin_sci);
    float Speed(float t);

    float A1_ = 0, Z1_ = 0, A2_ = 0, Z2_ = 0, TKE_ = 0, Ekin_sci_ = 0;
    float mu_ = 0, d0_ = 0, d_ = 0, V_ = 0;
    bool at_once_ = false;  // Ekin_sci > TKE: the full speed at every time
    int grid_ = 0;          // 0, 1, 2: the grids of steps 0.01, 0.1 and 1; 3: past t = 100
    float s_ = 0;           // grid time of the next step
    float t_last_ = 0;
};

// Energy of one statistical gamma of a nucleus (Z, A) at excitation energy E, drawn by
// rejection from the GDR strength of a spherical nucleus (Egamma_Sample) or of the nucleus
// with its ground-state deformation, a GDR of three components (Egamma_Sample_Defo, which
// reads the table Beta_gs). Reads Tscale, Econd, Etrans. Two Uniform_Rnd draws per try.
// An energy from Egamma_E_Limit on (or one that is not finite) gives 0 without a draw: there the 0.1-MeV
// grid, accumulated in single precision, would stop advancing and never reach E.
inline constexpr float Egamma_E_Limit = 2097152.0f;  // 2^21 MeV
float Egamma_Sample(float Z, float A, float E);
float Egamma_Sample_Defo(float Z, float A, float E);

// GDR energy 18 / A^0.333333 + 25 / A^0.1666667 (Z is not used).
float E_GDR(float Z, float A);

// GDR width 1.99 (E0 / 10)^1.6.
float Width_GDR(float E0);

// Factor of the GDR energy of axis k (1, 2, 3) of a deformed nucleus; 1 for beta = gamma = 0.
float GDR_Axis_Factor(float beta, float gamma, float k);

}  // namespace zov::physics
