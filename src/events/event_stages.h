// The stages of one fission event, run in this order for every event of a bin:
//   1. Event_Fragments: channel, fragments at the saddle with even-odd staggering, Q value,
//      neutrons of the hot fragments at scission;
//   2. Event_Energies: deformation, intrinsic and collective energies, spins, the energy
//      balance with its repair, TKE and the pre-neutron distributions;
//   3. Event_Neutrons: prompt neutrons of both fragments, their frame change and spectra,
//      post-neutron fragments and kinetic energies;
//   4. Event_Gammas: statistical gammas and the yrast E2 cascade of both fragments;
//   5. Event_Record: multiplicities, the pre-fission history, the list-mode record and the
//      progress line.
//
// State: events::Event (event variables), events::Lists (per-event lists), the bin's set-up
// (events::Setup, events::Frame and the set-up tables of analyzers::Arr), the run state, the
// model parameters, the chance tables of the entrance channel; the stages fill the analyzer
// data arrays (analyzers::Arr, adds outside their bounds dropped with one "<W>" line per array
// and calculation) and the accumulator arrays (accum::Acc). Random draws: each stage's comment
// says which; the order is part of the results.
#pragma once

#include <cstdint>

namespace zov::events {

// Head of a cycle: every per-event list made with its bounds, all elements 0.
void Make_Event_Lists();

// Head of a calculation: the warnings of the redraw loops are re-armed.
void Rearm_Event_Warnings();

// Stage 1. Draws: the channel (one uniform, all channels only), the heavy mass (again while
// it falls outside A_fis/2 .. A_fis - 1) and charge, Prompt_Evap's draws for a hot pair.
void Event_Fragments();

// Stage 2. Draws: deformation, intrinsic and collective energies (redrawn while outside their
// intervals), the even-odd shift (one uniform, even Z_fis and light Z only), 1 to 4 spin pairs.
// Stops the program (exit status 1) at the 100th repaired event of the run.
void Event_Energies();

// Stage 3. Draws: Ekin_sci (redrawn while negative), Prompt_Evap's draws per fragment, two
// uniforms per stored neutron (direction and azimuth).
void Event_Neutrons();

// Stage 4. Draws: per statistical gamma the sampler's draws and the Gaussian spread (redrawn
// while outside 0 .. 2 e0).
void Event_Gammas();

// Stage 5. Draws only when a list-mode record is written (directions, azimuths, the spread
// of the pre-fission energies).
void Event_Record();

// The five stages of one event.
void One_Event();

// ---- pieces of the stages
// One prompt neutron in the spectra: E its energy in the frame of the fissioning nucleus, c the
// cosine to the light fragment's direction, e its energy in the fragment's frame, A_sci and
// A_post the masses of its fragment. Reads I_Mode, N_pre_n and N_pre_p.
void Add_Neutron_Spectra(bool light, float E, float c, float e, int64_t A_sci, int64_t A_post);

// One prompt gamma of energy e in the spectra and counters when its keV bin is above 0: an E2
// gamma of the yrast cascade takes the bin floor(0.5 + 1000 e), a statistical one the nearest.
void Add_Gamma(bool light, float e, bool E2);

}  // namespace zov::events
