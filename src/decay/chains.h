// Decay chains: the populations Ycumu_NZI of the fission products are followed down their
// decay chains, every decay flow adding to the daughter state, so that each state ends up
// with its cumulative yield (nothing is taken from a parent: its population is what has
// passed through it). On the way the delayed neutrons and the beta-minus decays
// (anti-neutrinos) are counted, and the results file (run::Run.Fnum_Out) gets the first
// three parts of the <Delayed> element: dn_emitters, nu_delayed and anti_neutrinos.
//
// Pass 1 (beta minus) runs over N - Z from 100 down to 0, Z from 90 down to 10, states 3 to 0;
// pass 2 (beta plus) over N - Z from 0 up to 100, Z from 90 down to 10, states 2 to 0: every
// parent comes before its daughters. Fractions of a record's Branch_m lead to the daughter's
// state 1, those of Branch_mm to its state 2. A record with T_half >= 3.15e13 s does not
// decay. State touched: Ycumu_NZI, decay::Decay, Nu_delayed_sums, the anti-neutrino table and
// Qbeta (physics::Add_Antinu_Line, nominal calculations only), the sums of the cumulative
// yields. No random draws.
#pragma once

#include <cstdint>

namespace zov::decay {

// The labels of a beta-minus flow from parent state 0..3 along path 0..6: beta- to the
// daughter's state 2, 1, 0; one neutron to state 1, 0; two neutrons to state 1, 0. The
// emitter label exists for the delayed-neutron paths 3..6 only ("" otherwise).
const char* Antinu_Label(int64_t state, int64_t path);
const char* Emitter_Label(int64_t state, int64_t path);

// Both passes with their lines, then the nu_delayed and anti_neutrinos parts. In the
// external pass (Decay.External_Pass) the counts go to Nu_delayed_Ext and N_Antinu_Ext, and
// neither the sums over perturbed sets nor the anti-neutrino table nor Qbeta are touched.
void Cumulate();

}  // namespace zov::decay
