// State of one fission event: the event variables that the five stages of an event set and
// read in turn (fragments at the saddle and at scission, energies and spins, prompt neutrons,
// prompt gammas, multiplicities and the list-mode record), the per-event lists they fill, and
// the few counters that outlive an event.
//
// Fragment 1 is the light, fragment 2 the heavy fragment. Names with "sad" are the fragments
// as drawn at the saddle, "sci" after the emission from the hot fragments at scission, "post"
// after the prompt neutrons.
//
// Units: energies MeV (E_gamma_event keV), spins hbar, times 10^-21 s after scission, speeds in
// the unit in which a body of mass number A at speed v has the kinetic energy A v^2.
// Precision: reals are single precision (float), integers 64-bit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/bounded_array.h"

namespace zov::events {

// ---------------------------------------------------------------- event variables
// Lifetime: one event; every event overwrites them (a field an event does not reach keeps
// the value of an earlier one). Start values are those of a fresh program run.
struct Fission_Event {
    // ---- channel, saddle and scission
    int64_t I_Mode = 0;   // channel: 0 super-long, 1..5 S1..S5, 6 S11, 7 S22
    float A2draw = 0.0f;  // mass and charge of the heavy fragment as drawn
    float Z2draw = 0.0f;
    float A1draw = 0.0f;  // A_fis - A2draw, Z_fis - Z2draw
    float Z1draw = 0.0f;
    float Z2mean = 0.0f;                   // mean charge of the heavy fragment at the drawn mass
    int64_t Zsad = 0, Asad = 0, Nsad = 0;  // the nucleus at fission
    int64_t Z1sad = 0, A1sad = 0, N1sad = 0, Z2sad = 0, A2sad = 0, N2sad = 0;
    float Qvalue = 0.0f;  // Q value of the split at the saddle
    int64_t Z1sci = 0, A1sci = 0, N1sci = 0, Z2sci = 0, A2sci = 0, N2sci = 0;
    int64_t Zsci = 0, Asci = 0, Nsci = 0;  // sums of the two fragments at scission
    int64_t N_sci_n = 0;                   // neutrons emitted from the hot fragments at scission
    // Their energies, light fragment's first, elements 1..N_sci_n (each hot list holds 50).
    std::array<float, 101> En_sci_list{};
    // "0000000000": the k-th neutron at scission sets character k (from 1) to '5'.
    std::array<char, 10> Code_Sci{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};

    // ---- energies at scission, spins and kinetic energy
    float Edefo_light = 0.0f, Edefo_heavy = 0.0f;        // mean deformation energy
    float SigEdefo_light = 0.0f, SigEdefo_heavy = 0.0f;  // width of its draw
    float TKEmin = 0.0f;                                 // Coulomb energy of two touching spheres
    float E_intr_light = 0.0f, E_intr_heavy = 0.0f;      // intrinsic excitation energy
    float E_intr_light_mean = 0.0f, E_intr_heavy_mean = 0.0f;
    // Channel 0 only: means from the energy-sorting table (mic) and the macroscopic split (mac).
    float E_intr_light_S0_mic = 0.0f, E_intr_light_S0_mac = 0.0f;
    float E_intr_heavy_S0_mic = 0.0f, E_intr_heavy_S0_mac = 0.0f;
    float E_asym_S0 = 0.0f;   // channel 0: macroscopic energy of the split against symmetry
    float Qvalue_sci = 0.0f;  // Q value of the split at scission
    float Ecoll_light = 0.0f, Ecoll_heavy = 0.0f;  // collective excitation energy
    float Eexc_light = 0.0f, Eexc_heavy = 0.0f;    // excitation above the yrast line
    float J_light = 0.0f, J_heavy = 0.0f;          // fragment spins (>= 0)
    float Irot_light = 0.0f, Irot_heavy = 0.0f;    // moments of inertia (post-neutron after
                                                   //   the gamma stage)
    float Erot_light = 0.0f, Erot_heavy = 0.0f;    // rotational energies
    float Etot_light = 0.0f, Etot_heavy = 0.0f;    // rotational + excitation energy
    float E_avail = 0.0f;                          // E_at_fission + Qvalue_sci
    float E_frag_sum = 0.0f;                       // excitation and rotational energies of both fragments
    float TKE = 0.0f;                              // total kinetic energy before neutron emission
    float Ekin_light_pre = 0.0f, Ekin_heavy_pre = 0.0f;  // after full acceleration

    // ---- prompt neutrons
    int64_t I_nu_all = 0;                            // neutrons of the event in En_lab_all
    float Ekin_sci = 0.0f;                           // kinetic energy of the fragments at scission
    float E_rest_light = 0.0f, E_rest_heavy = 0.0f;  // excitation left after the last neutron
    int64_t Z1post = 0, N1post = 0, A1post = 0, Z2post = 0, N2post = 0, A2post = 0;
    float Nu_light = 0.0f, Nu_heavy = 0.0f, Nu_frag = 0.0f;  // neutrons of the fragments
    float V_light_full = 0.0f, V_heavy_full = 0.0f;          // speeds after full acceleration
    float Ekin_light_post = 0.0f, Ekin_heavy_post = 0.0f, TKE_post = 0.0f;

    // ---- prompt gammas
    float J_gs_light = 0.0f, J_gs_heavy = 0.0f;  // ground-state spins of the post-neutron fragments
    int64_t Ig1_light = 0, Ig1_heavy = 0;        // statistical gammas in Array_Eg1_*
    int64_t Ig2_light = 0, Ig2_heavy = 0;        // yrast E2 gammas in Array_Eg2_*
    // Final state of each cascade: "GS" or "M(" spin "/" energy ")" of an isomer; text of
    // Gs_Label_Length characters at most, Gs_Label_Size_* the length in use.
    static constexpr int Gs_Label_Length = 40;
    std::array<char, Gs_Label_Length> Gs_Label_light{'G', 'S'}, Gs_Label_heavy{'G', 'S'};
    int Gs_Label_Size_light = 2, Gs_Label_Size_heavy = 2;

    // ---- list-mode record
    // Direction cosines of the light and heavy fragment (c1 drawn, c2 = -c1), drawn only for a
    // record with the fragment kinematics; the neutron lines of a beam option read them.
    float Cos_frag_light = 0.0f, Cos_frag_heavy = 0.0f;

    // ---- multiplicities and pre-fission history
    float Nu_tot = 0.0f;  // N_pre_n + N_sci_n + Nu_frag
    // Octal key code of the pre-fission history taken for the event (Code_Pre_Size digits;
    // none when no history was taken).
    std::array<char, 24> Code_Pre{};
    int Code_Pre_Size = 0;
    std::array<int64_t, 11> Epre_list{};  // 1..N_pre_np: particle energies, 0.1-MeV units
};

inline Fission_Event Event;

// ---------------------------------------------------------------- per-event lists
// Lifetime: made with their bounds at the head of every cycle (Make_Event_Lists); every event
// overwrites the elements it reaches. Element i of a fragment's neutron list belongs to its
// i-th neutron; readers stop at the first zero of En_cm_light / En_cm_heavy or use I_nu_all.
struct Event_Lists {
    support::Bounded_array<float> En_hot_light, En_hot_heavy;          // 0..50: hot-fragment neutrons
    support::Bounded_array<float> Tn_emit;                             // 0..50: emission times (shared)
    support::Bounded_array<float> En_cm_light, En_cm_heavy;            // 0..50: fragment frame
    support::Bounded_array<float> Vn_cm_light, Vn_cm_heavy;            // 0..50: speed, fragment frame
    support::Bounded_array<float> Vfrag_emit_light, Vfrag_emit_heavy;  // 0..50: fragment speed
                                                                       //   at the emission
    support::Bounded_array<float> Vn_long_light, Vn_long_heavy;        // 0..50: along the fragment
    support::Bounded_array<float> Vn_trans_light, Vn_trans_heavy;      // 0..50: across it
    support::Bounded_array<float> En_lab_light, En_lab_heavy;          // 0..50: frame of the
                                                                       //   fissioning nucleus
    support::Bounded_array<float> Cos_lab_light, Cos_lab_heavy;        // 0..50: cosine to the fragment
    support::Bounded_array<float> Phi_lab_light, Phi_lab_heavy;        // 0..50: azimuth (degrees)
    support::Bounded_array<float> Array_Egn_light, Array_Egn_heavy;    // 0..100: gammas competing
                                                                       //   with the neutrons
    support::Bounded_array<float> En_lab_all;                          // 0..200: all neutrons, light first
    support::Bounded_array<float> Cos_lab_all, Phi_lab_all;            // 0..100: to the light fragment
    support::Bounded_array<float> Array_Eg1_light, Array_Eg1_heavy;    // 0..100: statistical gammas
    support::Bounded_array<float> Array_Eg2_light, Array_Eg2_heavy;    // 0..100: yrast E2 gammas
    std::string Record;  // text of the list-mode record being written (its storage is reused)
};

inline Event_Lists Lists;

// ---------------------------------------------------------------- longer lifetimes
// Program run: events whose energy balance needed the repair after the fourth spin draw;
// 0 at the start of the program and never reset (the 100th stops the program).
struct Event_Run_Counters {
    int64_t N_Excess_E = 0;
};

inline Event_Run_Counters Event_Run;

// Redraw loops of the event stages whose draw missed its interval 10,000 times: the nearest
// end was taken and the loop's warning printed. Re-armed at the head of every calculation.
enum class Redraw_Loop : int { Mass, Deformation, Intrinsic, Collective, Ekin_sci, Gamma, Count };

struct Event_Warnings {
    std::array<bool, static_cast<size_t>(Redraw_Loop::Count)> Redraw_Capped{};
};

inline Event_Warnings Event_Warned;

}  // namespace zov::events
