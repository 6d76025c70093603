// The supported region of fissioning nuclei and the default shell effect of the symmetric
// fission channel. Pure functions of Z and A.
#pragma once

#include <cstdint>

namespace zov::physics {

// True when the fissioning nucleus (Z, A) lies in the supported region:
// 76 <= Z <= 120, 40/19 <= A/Z <= 289/90 (ratios in double precision), and the nucleus is
// bound against neutron emission (ground-state masses of (Z, A-1) and (Z, A)).
bool Nucleus_In_Range(int64_t Z, int64_t A);

// Default shell effect of the symmetric channel in MeV, offered as the dialog's guess:
// 0 for every nucleus.
float Delta_S0_Default(int64_t Z, int64_t A);

}  // namespace zov::physics
