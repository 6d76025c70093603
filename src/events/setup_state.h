// State of the event generator's set-up: the frame of one calculation (its bin loop and the
// list-mode file) and the fission channels of the current excitation-energy bin, which the
// events of the bin read.
//
// Channel index (shared by every table and family below): 0 super-long (symmetric), 1 to 5
// the standard channels S1 to S5, 6 for S11 and 7 for S22; row -1 of Beta and Edefo is the
// reference line that the super-long channel blends in. Fragment index 1 and 2 select the two
// rows of a channel.
//
// The per-bin tables (Beta, Edefo, Zmean, Zshift, Eshell, Temp, TempFF, PEOZ, PEON, EPART,
// SpinRMSNZ, EMpot) are analyzer data arrays and live in analyzers::Arr with their fixed
// bounds; the set-up writes only the ranges its stages name, so other entries keep what
// earlier bins of the cycle left. The suppression factors R_SUPP_S1..S3 are model parameters
// (params::Par) that the channel yields overwrite per bin.
//
// Precision: reals are single precision (float), integers 64-bit.
#pragma once

#include <array>
#include <cstdint>

namespace zov::events {

// ---------------------------------------------------------------- calculation and bin loop
// Lifetime: the calculation (each parameter set). Start_Calculation resets the counters;
// the bin loop sets the bin fields for every bin it visits, also for bins without events.
struct Calculation_Frame {
    // Events per channel 0..7 and, in element 10, of all channels; cleared at the head of
    // every calculation, counted by the events.
    std::array<int64_t, 11> N_Events_Mode{};
    int64_t I_Espec_Row = 1;   // row of the user excitation-energy table (1 when there is none)
    int64_t N_pre_n = 0;       // neutrons emitted before the saddle in the bin (0..10)
    int64_t N_pre_p = 0;       // protons emitted before the saddle in the bin (0..10)
    int64_t N_pre_np = 0;      // N_pre_n + N_pre_p
    int64_t I_Estar_Bin = 0;   // excitation-energy bin at fission, 0.1 MeV (1000 down to 0)
    int64_t Z_fis = 92;        // Z of the nucleus at fission in the bin
    int64_t A_fis = 236;       // A of the nucleus at fission in the bin
    float Eexc_Bin = 0.0f;     // MeV: excitation energy of the nucleus at fission in the bin
    float W_Bin = 1.0f;        // weight of the bin (1, the table weight or the chance probability)
    int64_t N_Events_Bin = 0;  // events of the bin: N_Events x W_Bin, half to even
    float Erot_CN = 0.0f;      // MeV: rotational energy of the compound nucleus in the bin
                               //   (also set to 0 at the head of every cycle)
    int64_t N_pre_n_max = 0;   // largest N_pre_n of a bin with events (chance table of the
    int64_t N_pre_p_max = 0;   //   results file); likewise N_pre_p
    int64_t I_Event = 0;       // events generated so far in the calculation (progress lines)
    int64_t Fnum_LMD = 0;      // file number of the open list-mode file; 0 when none is open
};

inline Calculation_Frame Frame;

// ---------------------------------------------------------------- channels of one bin
// Lifetime: recomputed for every bin with events and kept until the next such bin, so after
// a calculation they hold its last bin (the <Control> block of the results file prints
// them). Start values are those of a fresh program run.
struct Channel_Setup {
    // ---- geometry (first stage)
    float E_hot_thresh = 0.0f;  // MeV: excitation energy at scission above which the hot
                                //   fragments emit particles
    // Z positions of the channels: ZC_Mode_0 = Z_fis / 2; S1 to S4 heavy-fragment Z, S5 light-
    // fragment Z. S1 to S3 and S5 are moved by the shell damping (second stage); S4 stays 84.
    float ZC_Mode_0 = 0.0f, ZC_Mode_1 = 0.0f, ZC_Mode_2 = 0.0f, ZC_Mode_3 = 0.0f, ZC_Mode_4 = 0.0f,
          ZC_Mode_5 = 0.0f;
    // Printed channel positions (<Control> block); P_Z_Mean_S5 is the S5 position before its shift.
    float P_Z_Mean_S1 = 0.0f, P_Z_Mean_S2 = 0.0f, P_Z_Mean_S3 = 0.0f, P_Z_Mean_S4 = 0.0f, P_Z_Mean_S5 = 0.0f;
    int64_t N_fis = 144;  // A_fis - Z_fis
    // Mean mass of the fragment whose charge is the channel position, and that mass minus the
    // position (the mass-centre procedure; final values after the second stage).
    float AC_Mode_0 = 0.0f, AC_Mode_1 = 0.0f, AC_Mode_2 = 0.0f, AC_Mode_3 = 0.0f, AC_Mode_4 = 0.0f,
          AC_Mode_5 = 0.0f;
    float NC_Mode_0 = 0.0f, NC_Mode_1 = 0.0f, NC_Mode_2 = 0.0f, NC_Mode_3 = 0.0f, NC_Mode_4 = 0.0f,
          NC_Mode_5 = 0.0f;
    float Zfrag = 0.0f;  // scratch charge of the polarisation loops; keeps its last value

    // ---- potential landscape and yields (second stage)
    float R_E_exc_Eb = 0.0f;    // MeV: Eexc_Bin minus the fission barrier of the nucleus at fission
    float E_at_fission = 0.0f;  // MeV: Eexc_Bin (list-mode column E@fission)
    float Delta_NZ_Pol = 0.0f;  // 1.64 - N_fis / Z_fis
    // MeV: shell effect of each channel at its barrier.
    float Shell_S1 = 0.0f, Shell_S2 = 0.0f, Shell_S3 = 0.0f, Shell_S4 = 0.0f, Shell_S5 = 0.0f;
    // MeV: barrier of each channel relative to the fission barrier (B_S5 9999 for A_fis > 219).
    float B_S1 = 0.0f, B_S2 = 0.0f, B_S3 = 0.0f, B_S4 = 0.0f, B_S5 = 0.0f, B_S11 = 0.0f, B_S22 = 0.0f;
    float DES11ZPM = 0.0f;  // MeV: extra lowering of the S11 barrier
    // MeV: excitation energy above each channel's barrier.
    float E_Exc_S0 = 0.0f, E_Exc_S1 = 0.0f, E_Exc_S2 = 0.0f, E_Exc_S3 = 0.0f, E_Exc_S4 = 0.0f,
          E_Exc_S5 = 0.0f, E_exc_S11 = 0.0f, E_exc_S22 = 0.0f;
    // MeV: how far a channel lies below its barrier (0 when above). Set from E_Exc_S0 by the
    // second stage and per channel by the third; after the third it holds channel 7's value.
    float E_below_barrier = 0.0f;
    float T_Coll_Mode_0 = 0.0f;  // MeV: collective temperature of the symmetric channel
    // MeV: potential-energy gain from saddle to scission and its dissipated part. Set by the
    // second stage (with Epot_shift inside E_POT_Scission) and again per channel by the third
    // (with Epot_shift in E_diss_sci); after the third they hold channel 7's values.
    float E_POT_Scission = 0.0f;
    float E_diss_sci = 0.0f;
    float P_Pol_Curv_S0 = 0.0f;  // MeV per unit charge squared: stiffness against charge
                                 //   polarisation at symmetry (used by every channel)
    // Width in Z of each channel's fragment distribution.
    float SigZ_Mode_0 = 0.0f, SigZ_Mode_1 = 0.0f, SigZ_Mode_2 = 0.0f, SigZ_Mode_3 = 0.0f, SigZ_Mode_4 = 0.0f,
          SigZ_Mode_5 = 0.0f;
    // Width of the charge distribution at fixed mass; all six are equal.
    float Sigpol_Mode_0 = 0.0f, Sigpol_Mode_1 = 0.0f, Sigpol_Mode_2 = 0.0f, Sigpol_Mode_3 = 0.0f,
          Sigpol_Mode_4 = 0.0f, Sigpol_Mode_5 = 0.0f;
    // Damping factor of each channel's shell effect (0 stays 0; 6 and 7 copy 1 and 2); created
    // cleared with every bin and cleared again at its end.
    std::array<float, 8> Shell_Damp{};
    float R_SUPP_S0 = 1.0f;  // suppression of compact shapes, super-long channel
    float S2_Skew = 0.0f;    // compact-shape factor; also the skew of the S2 mass draw (0 when the
                             //   suppression of compact shapes is off)
    // Relative channel yields, summing to 1 (all 0 when the bin's yields vanish).
    float Yield_Mode_0 = 0.0f, Yield_Mode_1 = 0.0f, Yield_Mode_2 = 0.0f, Yield_Mode_3 = 0.0f,
          Yield_Mode_4 = 0.0f, Yield_Mode_5 = 0.0f, Yield_Mode_11 = 0.0f, Yield_Mode_22 = 0.0f;
    float Yield_Mode_sel = 1.0f;  // yield of the selected channel; 1 when all are calculated
    bool Yields_Vanish = false;   // the bin's yields summed to 0 or to no finite value: its
                                  //   events are skipped

    // ---- sampling tables (third stage)
    // Standard deviation of the heavy-fragment mass of each channel.
    float SigA_Mode_0 = 0.0f, SigA_Mode_1 = 0.0f, SigA_Mode_2 = 0.0f, SigA_Mode_3 = 0.0f, SigA_Mode_4 = 0.0f,
          SigA_Mode_5 = 0.0f, SigA_Mode_11 = 0.0f, SigA_Mode_22 = 0.0f;
    // MeV per channel: excitation energy held back from the intrinsic energy of an even-even
    // nucleus just above its barrier (the event gives half to each fragment); created cleared
    // with every bin and cleared again at its end.
    std::array<float, 8> E_gap{};
    float EINTR_Scission = 0.0f;  // MeV: intrinsic excitation energy at scission of channel 2
    float W_Event = 0.0f;         // weight of one event in the yield analyzers (percent)
};

inline Channel_Setup Setup;

// ---------------------------------------------------------------- channel families by index
// The members of a family as tables of member pointers, indexed by the channel index:
// Setup.*Yield_Mode[m] is Yield_Mode_0 .. Yield_Mode_5, Yield_Mode_11, Yield_Mode_22 for
// m = 0 .. 7. Families of the channels 0..5 have six entries; those of S1..S5 are indexed by
// k = 1..5 and have no member at index 0 (nullptr, never to be used).
using Field = float Channel_Setup::*;
inline constexpr Field ZC_Mode[6] = {&Channel_Setup::ZC_Mode_0, &Channel_Setup::ZC_Mode_1,
                                     &Channel_Setup::ZC_Mode_2, &Channel_Setup::ZC_Mode_3,
                                     &Channel_Setup::ZC_Mode_4, &Channel_Setup::ZC_Mode_5};
inline constexpr Field AC_Mode[6] = {&Channel_Setup::AC_Mode_0, &Channel_Setup::AC_Mode_1,
                                     &Channel_Setup::AC_Mode_2, &Channel_Setup::AC_Mode_3,
                                     &Channel_Setup::AC_Mode_4, &Channel_Setup::AC_Mode_5};
inline constexpr Field NC_Mode[6] = {&Channel_Setup::NC_Mode_0, &Channel_Setup::NC_Mode_1,
                                     &Channel_Setup::NC_Mode_2, &Channel_Setup::NC_Mode_3,
                                     &Channel_Setup::NC_Mode_4, &Channel_Setup::NC_Mode_5};
inline constexpr Field SigZ_Mode[6] = {&Channel_Setup::SigZ_Mode_0, &Channel_Setup::SigZ_Mode_1,
                                       &Channel_Setup::SigZ_Mode_2, &Channel_Setup::SigZ_Mode_3,
                                       &Channel_Setup::SigZ_Mode_4, &Channel_Setup::SigZ_Mode_5};
inline constexpr Field Sigpol_Mode[6] = {&Channel_Setup::Sigpol_Mode_0, &Channel_Setup::Sigpol_Mode_1,
                                         &Channel_Setup::Sigpol_Mode_2, &Channel_Setup::Sigpol_Mode_3,
                                         &Channel_Setup::Sigpol_Mode_4, &Channel_Setup::Sigpol_Mode_5};
inline constexpr Field Shell_S[6] = {nullptr,
                                     &Channel_Setup::Shell_S1,
                                     &Channel_Setup::Shell_S2,
                                     &Channel_Setup::Shell_S3,
                                     &Channel_Setup::Shell_S4,
                                     &Channel_Setup::Shell_S5};
inline constexpr Field B_S[6] = {nullptr,
                                 &Channel_Setup::B_S1,
                                 &Channel_Setup::B_S2,
                                 &Channel_Setup::B_S3,
                                 &Channel_Setup::B_S4,
                                 &Channel_Setup::B_S5};
inline constexpr Field E_Exc[8] = {
    &Channel_Setup::E_Exc_S0, &Channel_Setup::E_Exc_S1, &Channel_Setup::E_Exc_S2,  &Channel_Setup::E_Exc_S3,
    &Channel_Setup::E_Exc_S4, &Channel_Setup::E_Exc_S5, &Channel_Setup::E_exc_S11, &Channel_Setup::E_exc_S22};
inline constexpr Field Yield_Mode[8] = {&Channel_Setup::Yield_Mode_0,  &Channel_Setup::Yield_Mode_1,
                                        &Channel_Setup::Yield_Mode_2,  &Channel_Setup::Yield_Mode_3,
                                        &Channel_Setup::Yield_Mode_4,  &Channel_Setup::Yield_Mode_5,
                                        &Channel_Setup::Yield_Mode_11, &Channel_Setup::Yield_Mode_22};
inline constexpr Field SigA_Mode[8] = {&Channel_Setup::SigA_Mode_0,  &Channel_Setup::SigA_Mode_1,
                                       &Channel_Setup::SigA_Mode_2,  &Channel_Setup::SigA_Mode_3,
                                       &Channel_Setup::SigA_Mode_4,  &Channel_Setup::SigA_Mode_5,
                                       &Channel_Setup::SigA_Mode_11, &Channel_Setup::SigA_Mode_22};

}  // namespace zov::events
