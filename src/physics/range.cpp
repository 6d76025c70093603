#include "physics/range.h"

#include "physics/masses.h"

namespace zov::physics {

bool Nucleus_In_Range(int64_t Z, int64_t A) {
    // The Z limits first: they also keep Z = 0 out of the ratio below.
    if (Z > 120 || Z <= 75) return false;
    const double ratio = static_cast<double>(A) / static_cast<double>(Z);
    if (ratio > 289.0 / 90.0 || ratio < 40.0 / 19.0) return false;
    // Bound against neutron emission.
    return !(Mass_GS(Z, A - 1) - Mass_GS(Z, A) < 0.0f);
}

float Delta_S0_Default(int64_t, int64_t) {
    return 0.0f;
}

}  // namespace zov::physics
