// Bin rules of the accumulator arrays: how an energy, a Q value or a spin becomes the index
// that the fill sites pass to the adding routines.
//
// Every rule returns false (and leaves `bin` untouched) for a NaN or infinite value, so such
// a value never becomes an index; the fill site then adds nothing. The products 1000*E and
// 10*E are formed in single precision unless the rule says double.
#pragma once
#include <cstdint>

namespace zov::accum {

// 1-keV bin, nearest: 1000*E (single) rounded half to even.
// ENsci, ENfrfs, Eentrance; statistical gammas and gammas competing with neutrons.
bool Bin_keV_Nearest(float E_MeV, int64_t& bin);

// 1-keV bin, rounded down: integer part of 1000*E (single).
// EPCN, ENCN, EgammaCN, ENfr, ENfrC.
bool Bin_keV_Floor(float E_MeV, int64_t& bin);

// 1-keV bin, half up: 1000*E formed in single, then 0.5 added and the sum rounded down,
// both in double. E2 gammas of the yrast cascade (Egamma, EgammaL/H, EgammaE2).
bool Bin_keV_Half_Up(float E_MeV, int64_t& bin);

// 0.1-MeV bin with the product in single precision: 10*E rounded half to even.
// Eintr2d, Ecoll2d, Eexc2dlight; ENApre2dfs, ENApost2dfs.
bool Bin_01MeV(float E_MeV, int64_t& bin);

// 0.1-MeV bin with the product in double precision: 10.0 * double(E) rounded half to even.
// Edefo2d (0.35 MeV gives bin 3 here but bin 4 under Bin_01MeV).
bool Bin_01MeV_Double(float E_MeV, int64_t& bin);

// 1-MeV bin: E rounded half to even (single). AEkinpre/post, ATKEpre/post, AQpre.
bool Bin_MeV(float E_MeV, int64_t& bin);

// Total gamma energy of an event, already in keV (single): rounded half to even.
// Egammatot.
bool Bin_keV_Sum(float E_keV, int64_t& bin);

// A fragment spin raised to 0 when negative; the raised value stays in force for the rest
// of the event (the post-neutron count uses it too). NaN stays NaN.
inline float Spin_Raised(float J) {
    return (J < 0.0f) ? 0.0f : J;
}

// Spin bin of JFRAGpre/JFRAGpost: the raised spin rounded half to even
// (-0.3 -> 0, 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.49 -> 3).
bool Bin_Spin(float J, int64_t& bin);

}  // namespace zov::accum
