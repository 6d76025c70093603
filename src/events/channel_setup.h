// The set-up of one excitation-energy bin: three stages that turn the nucleus at fission
// (Frame.Z_fis, Frame.A_fis), its excitation energy Frame.Eexc_Bin and the model parameters
// into the fission channels and tables that the bin's events sample from. They run in the
// order below, once per bin with events (the bin loop of events/calculation.h calls them).
//
// State written: events::Setup (channel scalars) and the set-up tables in analyzers::Arr
// (Beta, Edefo, Zmean, Zshift, EMpot, Eshell, Temp, TempFF, PEOZ, PEON, EPART, SpinRMSNZ);
// params::Par.R_SUPP_S1..S3. State read: events::Frame, the run state (A_CN, Supp_compact,
// I_Mode_selected, EOScale), Spin_CN of the entrance channel, N_Events of the calculation and
// the actual model parameters. No random draws.
//
// Table ends: the tables keep their fixed bounds. A write outside them is dropped with one
// "<W>" line per table and calculation (analyzers::Set_Fixed); a read outside them, or at an
// index formed from a NaN, gives 0.
#pragma once

#include <cstdint>

namespace zov::events {

// First stage, fission-channel geometry: E_hot_thresh, the channel positions ZC_Mode_0..5 and
// their printed copies, N_fis, the tables Beta (Z 10..Z_fis-10) and Edefo, the charge
// polarisation tables Zmean and Zshift (A 10..A_fis-10), then the mass centres. Beta_Equi may
// write its "not converged" line (to the results file when one is open, else the console).
void Channel_Geometry();

// The mass-centre procedure: for each channel k = 0..5 three passes of
// a = A_fis (ZC - s) / Z_fis, s = Zshift(k, r, CINT(a)) (row r = 1 for channel 4, else 2),
// then AC_Mode_k = A_fis (ZC - s) / Z_fis and NC_Mode_k = AC_Mode_k - ZC.
void Mass_Centres();

// Second stage, potential landscape and channel yields: stiffnesses, shell effects, barriers,
// excitation energies above them, temperatures, widths, the shell damping and the shift of
// the positions it causes, the suppression of compact shapes, EMpot (in the calculation's
// reference bin only), the damped Zshift with the final mass centres, and the yields.
// Console: "<W> All fission-channel yields vanish in this bin; its events are skipped." when
// the yields sum to 0 or to no finite value (Setup.Yields_Vanish is then set and all yields
// are 0); the two "<I>" lines when the selected channel has no yield.
void Potential_And_Yields();

// Third stage, sampling tables: the mass widths, Eshell, Temp and TempFF (A 1..A_fis-1), the
// per-channel intrinsic energies at scission with E_gap, the even-odd tables PEOZ and PEON
// and the energy sorting EPART (A 40..A_fis-40), the spin table SpinRMSNZ and W_Event.
void Sampling_Tables();

}  // namespace zov::events
