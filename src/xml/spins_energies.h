// The last children of <Prompt_results> and its end tag: fragment spin distributions and the
// isomeric yields (<FF_spin>), the Q-value, TKE and TXE spectra with their means, and the
// mass-energy arrays (<A_Ekin>, <A_TKE>).
//
// The isomeric-yield section stores the relative population of every state of each fragment
// nucleus it treats as that state's Isomeric_ratio in params::Tables.IsoTab (the decay
// cumulation reads them) and caps every J_upper it meets at 50 for good. The TKE section sets
// xml::Results.TKE_pre_mean and TKE_post_mean.
#pragma once

#include <cstdint>

namespace zov::xml {

// Writes the sections to run::Run.Fnum_Out. `N_fis`: neutron number of the fissioning nucleus
// as the event loop left it (the isomeric yields take fragments with 9 < N < N_fis - 9).
void Write_Spins_Energies(int64_t N_fis);

}  // namespace zov::xml
