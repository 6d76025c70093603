// ZOV parameter files: reading files of "key = value" lines, the parameter dump
// tmp/ParameterUpdate.dat, the fit record Fitpar.dat and the user's MyParameters.dat.
//
// Syntax of a parameter file line: "/'" opens a comment that the next "'/" closes; after the
// enclosed comments are removed, "'" starts a comment that runs to the end of the line. What
// remains, trimmed, is empty or "key = value": keys are compared in upper case, the value is
// the leading number of its text (0 when it has none), stored in single precision. Later lines
// win over earlier ones.
#pragma once

#include <string>
#include <string_view>

namespace zov::params {

// Removes the comments of one parameter-file line: every "/' ... '/" (a closing mark is looked
// for only after its opening mark), then everything from the first "'" on; the result is
// trimmed. A "/'" without a closing "'/" after it comments out the rest of the line and sets
// `unclosed`.
std::string Strip_Parameter_Comments(std::string_view line, bool& unclosed);

// Reads the parameter file `file_name` completely and assigns every valid key to the nominal
// copy (EOSCALE, D_PAR_FAC and CHISQR_FIT_MIN to the run state). Every assignment is echoed on
// the console; syntax errors and unknown keys are reported and passed over; the line
// " Chisqr_Fit_present = ..." that Fitpar.dat carries is passed over silently. For
// "Fitpar.dat" and "MyParameters.dat" the reading is announced first. Returns false (and reads
// nothing) when the file cannot be opened for reading.
bool Read_Parameter_File(const std::string& file_name);

// Applies the user's MyParameters.dat when the run state asks for it (Read_MyParameters):
// announces and reads it, or reports "File MyParameters.dat not found.". The program shell
// calls it after every per-system reset of the defaults and after every reading of
// Fitpar.dat, so the user's values always have the last word.
void Apply_My_Parameters();

// Writes the dump of the nominal set, tmp/ParameterUpdate.dat, anew (a parameter file that can
// be edited and read back).
void Write_Parameter_Update();

// Appends the parameter set of the last fit improvement to Fitpar.dat (created when missing):
// the actual copies where a parameter has one, the nominal values otherwise, with the fit's
// chi-square values, the iteration number and the process number.
void Append_Fit_Parameters();

}  // namespace zov::params
