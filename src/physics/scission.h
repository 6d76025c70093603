// Scission configuration: Coulomb energy of the two touching fragments, fragment deformation
// against charge number, charge polarisation and the equilibrium deformations of the pair.
//
// Single precision, energies in MeV, distances in fm; no random draws. Only Beta_Equi writes
// anything (one line when its search does not converge).
#pragma once

#include <cstdint>

namespace zov::physics {

// Coulomb energy of two fragments (point charges at the distance of the two elongated radii
// plus the tip distance d). The cube roots and the sum are taken in double precision.
float E_Coul_Sci(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d);

// Deformation of a fragment as a linear function of its charge number: (Z - b0) b1 / 20.
float Beta_Light(int64_t Z, float b0, float b1);
float Beta_Heavy(int64_t Z, float b0, float b1);

// Most probable charge of fragment 1 for the mass split A1 + A2 of a nucleus of charge Z:
// the charge at the nucleus's charge density, moved to the vertex of the parabola through the
// energies at -1, 0 and +1 charge units. A vertex more than two units away, or a parabola
// without a vertex (flat or not finite), leaves the charge at the charge density.
float Z_Equi(int64_t Z, int64_t A1, int64_t A2, float beta1, float beta2, float d);

// Grid search (steps of 0.0005) for the deformations that minimise the liquid-drop energies
// of both fragments plus their Coulomb energy, started at (beta1_start, beta2_start).
// beta1, beta2 are written only when a point below the start energy is found; otherwise they
// keep what the caller put in. When the search runs beyond shell 998 the line
// "Beta_Equi not converged: ", Z1, s is written to the results file Fnum_Out when that file
// is open, and to the console otherwise (the channel set-up runs while no results file is
// open).
void Beta_Equi(float& beta1, float& beta2, float A1, float A2, float Z1, float Z2, float d, float beta1_start,
               float beta2_start, int64_t Fnum_Out = 0);

}  // namespace zov::physics
