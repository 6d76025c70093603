// Small pieces shared by the set-up stages of a bin (not used outside src/events).
#pragma once

#include "params/parameters.h"

namespace zov::events {

// A value "at least 0": negative values become 0 (NaN stays).
inline float At_Least_0(float x) {
    return x < 0.0f ? 0.0f : x;
}

// A value "at most" a limit: values above it become the limit (NaN stays).
inline float At_Most(float x, float limit) {
    return x > limit ? limit : x;
}

// Parameter families of the channels S1..S5 as member pointers of params::Model_Parameters,
// indexed by k = 1..5 (no member at index 0).
using Param_Field = float params::Model_Parameters::*;
inline constexpr Param_Field P_Z_Curv[6] = {nullptr,
                                            &params::Model_Parameters::P_Z_Curv_S1,
                                            &params::Model_Parameters::P_Z_Curv_S2,
                                            &params::Model_Parameters::P_Z_Curv_S3,
                                            &params::Model_Parameters::P_Z_Curv_S4,
                                            &params::Model_Parameters::P_Z_Curv_S5};
inline constexpr Param_Field P_Z_Curvmod[6] = {nullptr,
                                               &params::Model_Parameters::P_Z_Curvmod_S1,
                                               &params::Model_Parameters::P_Z_Curvmod_S2,
                                               &params::Model_Parameters::P_Z_Curvmod_S3,
                                               &params::Model_Parameters::P_Z_Curvmod_S4,
                                               &params::Model_Parameters::P_Z_Curvmod_S5};
inline constexpr Param_Field dE_Defo[6] = {nullptr,
                                           &params::Model_Parameters::dE_Defo_S1,
                                           &params::Model_Parameters::dE_Defo_S2,
                                           &params::Model_Parameters::dE_Defo_S3,
                                           &params::Model_Parameters::dE_Defo_S4,
                                           &params::Model_Parameters::dE_Defo_S5};

}  // namespace zov::events
