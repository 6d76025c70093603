// The fragment-yield element <FF> of the results file: element yields with their global
// even-odd effect, N/Z per element, isotonic, mass and independent nuclide yields, the moments
// of the charge distribution per mass and, in the nominal calculation of an uncertainty run,
// the covariance and correlation blocks of these yields.
//
// On its way it normalises ZISOPRE and ZISOPOST in place to percent (200 % times the selected
// channel's relative yield) and derives Zpolarpre/post, SigmaZpre/post, DPLOCAL, DNLOCAL
// (analyzers::Arr) and Zeo, Even_odd_Z_ratio (xml::Results); the later sections and the
// analyzer dumps see the normalised arrays.
#pragma once

namespace zov::xml {

// Writes <FF> to run::Run.Fnum_Out. `Yield_Mode_sel`: relative yield of the selected channel
// (1 when all channels are calculated).
void Write_Fragment_Yields(float Yield_Mode_sel);

// The derived curves alone (normalisation, moments per mass, local and global even-odd
// effects), as the writer runs them before the nuclide table.
void Derive_Nuclide_Curves(float Yield_Mode_sel);

}  // namespace zov::xml
