// The decay work of one calculation: the decay table, the seeded populations, the decay
// chains with delayed neutrons and anti-neutrinos, and the cumulative yields, written into
// the open results file as its <Delayed> element. It runs in every calculation (perturbed
// and nominal) after the prompt results, and once more inside <External> on externally
// given post-neutron yields.
#pragma once

#include <cstdint>

namespace zov::decay {

// The calculation's own yields. N_fis: the neutron number of the fissioning nucleus at
// fission (the limit of the tabulated cumulative yields).
void Decay_Work(int64_t N_fis);

// The same on the post-neutron yields that the external-yields file has put into NZPOST,
// with the counters Nu_delayed_Ext and N_Antinu_Ext: no sums over perturbed sets, no per-set
// sections, no anti-neutrino lines or Qbeta flows, no uncertainties or matrices.
void External_Decay_Work(int64_t N_fis);

}  // namespace zov::decay
