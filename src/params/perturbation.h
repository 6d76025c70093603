// ZOV perturbed parameter sets: the number of events and of perturbed sets of a calculation,
// and the actual values of the 47 parameters with an actual copy (params/parameters.h).
//
// The uncertainty mode calculates every energy point first with N_Sets sets of parameters
// drawn around their nominal values, then once with the nominal values; the fit mode draws
// one set per fit iteration after the first. Fix_Parameter_Set decides, for each calculation,
// which values the calculation uses.
#pragma once

namespace zov::params {

// Fixes the calculation's number of events (run::Run.N_Events), for a perturbed calculation
// outside fit mode the number of perturbed sets (run::Run.N_Sets), and the actual parameter
// values; prints the calculation's announcement on the console.
// Reads: Perturbed_Run, Fit_Mode, I_Set, Fenhance (run::Run); the nominal parameters.
// Writes: N_Events, N_Sets; the 47 actual copies of params::Par.
// Stops (exit 1) a perturbed calculation outside fit mode whose statistics factor leaves no
// perturbed set (below 0.01, not positive, NaN).
void Fix_Parameter_Set();

}  // namespace zov::params
