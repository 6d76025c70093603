/*
 * Each rule scales its value in a set precision, does its own rounding where it needs one, and
 * leaves the final rounding and the rejection of NaN or infinity to Index_Of.
 */
#include "accum/bins.h"

#include <cmath>

#include "support/numerics.h"

namespace zov::accum {

using support::Index_Of;

bool Bin_keV_Nearest(float E_MeV, int64_t& bin) {
    const float kev = 1000.0f * E_MeV;
    return Index_Of(static_cast<double>(kev), bin);
}

bool Bin_keV_Floor(float E_MeV, int64_t& bin) {
    const float kev = 1000.0f * E_MeV;
    return Index_Of(std::floor(static_cast<double>(kev)), bin);
}

bool Bin_keV_Half_Up(float E_MeV, int64_t& bin) {
    const float kev = 1000.0f * E_MeV;
    // A product of 2.5 gives floor(3.0) = 3 here, while Bin_keV_Nearest gives 2.
    return Index_Of(std::floor(0.5 + static_cast<double>(kev)), bin);
}

bool Bin_01MeV(float E_MeV, int64_t& bin) {
    const float tenth = 10.0f * E_MeV;
    return Index_Of(static_cast<double>(tenth), bin);
}

bool Bin_01MeV_Double(float E_MeV, int64_t& bin) {
    // Widening first keeps the product for 0.35f just under 3.5; in single precision it would
    // round to exactly 3.5.
    return Index_Of(10.0 * static_cast<double>(E_MeV), bin);
}

bool Bin_MeV(float E_MeV, int64_t& bin) {
    return Index_Of(static_cast<double>(E_MeV), bin);
}

bool Bin_keV_Sum(float E_keV, int64_t& bin) {
    return Index_Of(static_cast<double>(E_keV), bin);
}

bool Bin_Spin(float J, int64_t& bin) {
    return Index_Of(static_cast<double>(Spin_Raised(J)), bin);
}

}  // namespace zov::accum
