// ENDF-6 fission-product-yield files: the independent and cumulative yields of a calculation
// written as MF1/MT451 (general information), MF8/MT454 (independent yields) and MF8/MT459
// (cumulative yields).
//
// Spontaneous fission (energy-option code 1: GS and ISx) writes one whole tape per energy
// point to the main file ENDF/ZOVY_<Z>_<A>[f<iso>]_s.dat. Neutron-induced fission (code 2, EN)
// with one energy writes one tape to ENDF/ZOVY_<Z>_<A-1>[m<iso>]_n.dat; with an energy list
// the tape grows over the energy points of the list: points 1 and 2 (first and last energy)
// accumulate the yields and choose the nuclides once, points 3 .. N_Energies-1 add one MT454
// LIST each to the main file and one MT459 LIST to the per-process work file tmp/CUMU<k>.dat,
// and the last point closes the work file and copies it to the end of the main file. A
// perturbed calculation with random files writes a whole single-energy tape to its own file
// <base>_E<e>_R<set>.rnd. Every file is opened for appending: a second run adds a second tape.
//
// Yields are fractions per fission: NZPOST and Ycumu_NZI (percent) divided by ENDF_Norm, so
// that the independent yields of a file add up to 2 r per fission of a calculation restricted
// to a channel of relative yield r (2 when all channels are calculated).
//
// State touched: ENDF_Writer below (program run), output::ENDF_File (file numbers, NS
// counters, MAT), run::Run.Out_Random (switched off when random files are refused), the
// console; read: run::Run, entrance::Entrance (E_Incident, E_Isomer), events::Setup (W_Event,
// Yield_Mode_sel), accum NZPOST and d_NZPOST, analyzers Ycumu_NZI and Ycumu_NZI_sums, the
// nuclide and isomer tables. No random draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/bounded_array.h"

namespace zov::decay {

// Bounds of the accumulated yields and of the nuclide selection.
inline constexpr int64_t ENDF_N_Max = 250;  // N 0..250 accumulated
inline constexpr int64_t ENDF_Z_Max = 100;  // Z 0..100 accumulated, Z 1..100 selected
inline constexpr int64_t ENDF_N_Sel = 200;  // N 1..200 selected
// Interpolation code of the later energies of a LIST series (linear-linear).
inline constexpr int64_t ENDF_Interpol = 4;

// The nuclides written in one LIST record: per Z the smallest and largest N, over all Z the
// smallest and largest Z that have nuclides; an empty range is 0 .. -1. Only a Z whose two
// N bounds are above 0 is written. NFP: the number of nuclide states written.
struct ENDF_Selection {
    std::array<int64_t, ENDF_Z_Max + 1> N_min{};
    std::array<int64_t, ENDF_Z_Max + 1> N_max = Empty_Max();
    int64_t Z_min = 0;
    int64_t Z_max = -1;
    int64_t NFP = 0;

    static constexpr std::array<int64_t, ENDF_Z_Max + 1> Empty_Max() {
        std::array<int64_t, ENDF_Z_Max + 1> a{};
        for (int64_t& v : a) v = -1;
        return a;
    }
};

// ---- state of the ENDF-6 file writer (program run)
struct ENDF_Writer_State {
    // Single, percent: independent and cumulative (states 0..2) nuclide yields [N 0..250,
    // Z 0..100] summed over the energy points since the last selection; cleared by it.
    // Dimensioned at their first use.
    support::Bounded_array<float> ENDF_Yind;
    support::Bounded_array<float> ENDF_Ycumu;
    // The selections of the independent and of the cumulative list; they serve every later
    // call until the next selection.
    ENDF_Selection Sel_Ind;
    ENDF_Selection Sel_Cumu;
    // Single: the sum of NZPOST (percent) that makes the yields fractions per fission.
    float ENDF_Norm = 0.0f;
    // NS of the last line of the main file's MT454 section, for the LIST of the next energy
    // point of an energy list.
    int64_t NS_Saved = 0;
    // The next MT459 LIST to the work file creates it anew (set at energy point 1).
    bool CUMU_First_Write = false;
    // The next head written to the main file starts with the tape identification line
    // (cleared by that head, set again after every tape end).
    bool New_File = true;
    // Number of energies of the file being written (1 but for the main file of an EN list).
    int64_t ENDF_N_Energies = 1;
    // A of the material: the compound nucleus (spontaneous fission), the target (EN).
    int64_t ENDF_A = 0;
};
inline ENDF_Writer_State ENDF_Writer;

// The file names of the current calculation (run state, entry ENDF_A): the main file
// "ENDF/ZOVY_" Z "_" A [ "f" or "m" iso ] "_s" or "_n" ".dat", and the random file of
// parameter set I_Set at energy point I_Energy, the same base with "_E" (I_Random_first +
// I_Energy - 3) "_R" (I_Set + 1) ".rnd".
std::string ENDF_Main_File_Name(bool spontaneous, int64_t ENDF_A);
std::string ENDF_Random_File_Name(bool spontaneous, int64_t ENDF_A, int64_t I_Random_first);

// AWR of (Z, A): (A + ME / 931494.10242 keV) / 1.00866491595 with ME the nuclide table's
// mass excess (keV) of the ground state; for a nucleus missing there ME = Mass_GS + Z
// 7.288971064 MeV + N 8.0713181 MeV. Double precision.
double ENDF_AWR(int64_t Z, int64_t A);

// The ENDF-6 work of one calculation, after its cumulative yields (see the head of this
// file). The caller runs it in a nominal calculation with ENDF-6 output on and in a
// perturbed one with random files; I_Random_first: the number of the first random file.
// Console: "Start ENDF routine.", the refusals of random files, "Subfolder /ENDF created
// for output of ZOV.", "Determining cumulative yields.", "Independent and cumulative yields
// will be written to file" with the main file's name, "End ENDF routine.". A file that
// cannot be written stops the program (exit status 1).
void Write_ENDF_Files(int64_t I_Random_first);

}  // namespace zov::decay
