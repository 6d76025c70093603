// Run names, energy-point names and the list-mode file name.
//
// Every system gets a run name ("ZOV_92_236_sf") and every energy point an energy-point name
// ("Z92_A236_sf_E0MeV"); the output files are named after them. Numbers inside names are
// written without blanks, energies in the shortest single-precision form ("2.53e-08").
// This file also fixes how many energy points a system has in batch mode and which energy,
// spin and uncertainty flag each point of a batch system gets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/bounded_array.h"

namespace zov::shell {

// Isomer part of the names: "f" x for a fissioning isomer (|Emode| = 1), "m" x for a target
// isomer of a projectile option; empty for the ground state (i_iso <= 0) and other options.
std::string Isomer_Part(int64_t emode, int64_t i_iso);

// Option part of the names: "_EB", "_n", "_p", "_a", "_sf" (|Emode| = 1 at energy 0), "_fc",
// "_cf", "_ed", "_em"; empty for a code outside the table.
std::string Option_Part(int64_t emode, float energy);

// The run name of a system (of a pair when two_systems is set).
std::string Run_Name_Of(int64_t z, int64_t a, bool two_systems, int64_t z2, int64_t a2, int64_t emode,
                        int64_t i_iso, float energy, int64_t i_mode_selected);

// The energy-point name of a point at `energy`.
std::string Point_Name_Of(int64_t z, int64_t a, int64_t emode, int64_t i_iso, float energy,
                          int64_t i_mode_selected);

// The path of the list-mode file of `name`: "out/" name, with ".lmd" added when the name
// holds no ".".
std::string LMD_Path_Of(const std::string& name);

// True when a typed list-mode file name stays inside the folder out/: it holds no "/", no
// "\" and no "..".
bool LMD_Name_Is_Safe(const std::string& name);

// Number of energy points of a batch system with the energy option `option` (as typed, upper
// case; its first two letters decide) and an energy list of n energies. Interactive systems
// always have one point.
int64_t Number_Of_Energy_Points(std::string_view option, int64_t n, bool out_endf, bool out_random);

// What one energy point of a batch system uses.
struct Energy_Point_Choice {
    float Energy = 0.0f;    // single, MeV
    bool Set_Spin = false;  // Spin is the point's spin (EB, GS, ISx, FC)
    float Spin = 0.0f;      // single, hbar
    bool Set_Err = false;   // Err is the point's uncertainty flag (EN with ENDF-6 output)
    bool Err = false;
};

// The choice for point i of n_points of a batch system. e_list / j_list are the energy list
// of the input file (elements 1..n_list; an element outside the list reads as 0); e_first /
// e_last its first and last energy.
Energy_Point_Choice Energy_Point_Of(int64_t emode, bool out_endf, int64_t i, int64_t n_points,
                                    const support::Bounded_array<float>& e_list,
                                    const support::Bounded_array<float>& j_list, float e_first, float e_last);

// Forms Run_Name_Short, Run_Name (first member of a pair only), Result_File and, in
// interactive mode, the list-mode file name, from the run state.
void Form_Run_Name();

// Batch part of an energy point: sets Energy, Spin_Input and (EN with ENDF-6 output)
// Err_Analysis for point I_Energy from the energy list; the second member of a pair takes
// the energy of the second system.
void Choose_Energy_Point(const support::Bounded_array<float>& e_list,
                         const support::Bounded_array<float>& j_list);

// Forms Run_Name_E and, in batch mode, the list-mode file name, from the run state.
void Form_Point_Name();

}  // namespace zov::shell
