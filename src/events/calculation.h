// The frame of one calculation (one parameter set of an energy point): the reset of the
// distributions at its head, the list-mode header, and the loop over the excitation-energy
// bins, each of which gets its channel set-up and then its events.
//
// State: events::Frame (calculation and bin), events::Setup (through the set-up stages).
// Reads the run state, the entrance channel (Eexc_CN, Spin_CN, the excitation-energy table,
// the chance table P_Chance_E and N_Chance_Emit) and N_Events of the calculation; writes
// Spin_CN for the bins of an excitation-energy table (ES: the row's spin; EM: 0).
#pragma once

namespace zov::events {

// Head of a calculation: every distribution that the events fill is set to 0 (the analyzer
// data arrays and the accumulator arrays of the calculation; the set-up tables, the
// pre-fission spectra, the sums over perturbed sets and the cumulative yields are not), the
// event counters per channel are cleared, the warnings of the event stages re-armed, and the
// list-mode header is written.
void Start_Calculation();

// The bin loop, after the number of events and the parameter set are fixed: rows of the
// excitation-energy table (option ES), then, when multi-chance fission applies (option EM, or
// pre-fission emission found by the cascade), neutrons 0..10 and protons 0..10 emitted before
// the saddle and the 0.1-MeV bins of excitation energy at fission from 1000 down to 0. A bin
// whose share of the events rounds to 0 is skipped; every other bin gets the three set-up
// stages and then its events. Console: for option ES one line per row with events.
void Run_Bin_Loop();

// The events of the current bin: N_Events_Bin times the five stages of events/event_stages.h.
void Bin_Events();

// Head of a cycle: the rotational energy of the last run is 0.
void Reset_Cycle();

}  // namespace zov::events
