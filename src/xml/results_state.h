// Values that the results-file writers derive from a calculation and leave for the sections
// and subsystems after them (the control block, the comparison with data). Set again by every
// calculation; start values below (program run).
#pragma once

namespace zov::xml {

struct Results_State {
    float Zeo = 0.0f;               // single, %: global even-odd effect of the element yields
    float Even_odd_Z_ratio = 0.0f;  // single: global even-odd ratio of the element yields, Z 9..84
    double Nubar = 0.0;             // double: mean prompt-neutron multiplicity (total)
    double TKE_pre_mean = 0.0;      // double, MeV: mean total kinetic energy before neutron emission
    double TKE_post_mean = 0.0;     // double, MeV: the same after neutron emission
};
inline Results_State Results;

}  // namespace zov::xml
