// The elements <Gammas> and <Neutrons> of the results file: prompt-gamma multiplicities and
// spectra, prompt-neutron multiplicities (by mass, by origin, by fragment, by direction and
// against TKE), the neutron spectra by origin and by fission chance with their ratio to a
// Maxwellian, the spectrum in variable bins and the mean neutron energies.
//
// On its way it normalises NNCN, NNsci, NNfr, NN, NNlight and NNheavy (analyzers::Arr) to unit
// sum, as the analyzer dumps then see them, and sets xml::Results.Nubar, the mean of NN. A
// distribution with sum 0 stays as it is and has mean and variance 0.
#pragma once

#include <cstdint>

namespace zov::xml {

// Largest numbers of neutrons and protons emitted before fission in the calculation's events:
// they choose the per-chance columns of the neutron spectrum.
struct Pre_Fission_Extent {
    int64_t N_pre_n_max = 0;
    int64_t N_pre_p_max = 0;
};

// Writes <Gammas> and <Neutrons> to run::Run.Fnum_Out. Reads run::Run.N_Events and the number
// of fission events of the pre-fission cascade (entrance::Chances.N_Chance_Fis).
void Write_Gammas_Neutrons(const Pre_Fission_Extent& extent);

// The Maxwellian shape of the 100-keV bin j of the neutron table: exp(-E/1.32) sqrt(E) at the
// bin centre E = 0.05 + 0.1 j (single precision); bin 0 has no shape and reads 0.
float Maxwell_Shape(int64_t j);

}  // namespace zov::xml
