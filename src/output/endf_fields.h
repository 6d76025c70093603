// ENDF-6 fields and lines: the fixed-width fields of the fission-product-yield files and the
// routine that writes a data line once it holds its 66 data columns.
//
// An ENDF-6 line is six data fields of 11 columns (1-66), then the control field: MAT in 4,
// MF in 2, MT in 3, NS in 5 columns (67-80), ended by a single LF.
//
// The yield-file writer owns the files, the line buffer, the counters and the material number;
// their state is declared here, below the writer, because the line routines read the file
// numbers at every call.
#pragma once

#include <cstdint>
#include <string>

namespace zov::output {

// ---------------------------------------------------------------- state of the yield-file writer
// Set by the ENDF-6 file writer; the line routines only read the two file numbers.
struct ENDF_File_State {
    int64_t Fnum_ENDF = 0;     // number of the open yield file: the main file of the system, or the
                               //   random file of a perturbed calculation (ENDF_line_out_1)
    int64_t Fnum_CUMU = 0;     // number of the open work file File_CUMU (ENDF_line_out_2)
    std::string File_CUMU;     // name of the per-process work file of the MT 459 records, see
                               //   CUMU_File_Name; never deleted
    int64_t ENDF_NS = 0;       // NS of the current line of the section in the main (random) file
    int64_t ENDF_NS_CUMU = 0;  // NS of the work file, running on over the passes of an energy loop
    int64_t ENDF_MAT = 0;      // MAT of the material being written (0 for the MEND lines)
};

inline ENDF_File_State ENDF_File;

// "tmp/CUMU" + the process number in decimal without blanks + ".dat".
std::string CUMU_File_Name(int64_t i_thread);

// ---------------------------------------------------------------- fields
// The 11-character field of a real number, in scientific notation without the letter E:
//   0 and -0                                          " 0.000000+0"
//   1e-9 <= x, seven-digit form with exponent <= 9    " d.dddddd+e"
//   all other values (negatives, below 1e-9, >= 1e10) "-d.ddddd+ee" (blank for positive)
// The mantissa m = |x| 10^-E (in double, 1 <= m < 10) is cut after n decimals (6 or 5) and
// raised by one unit only when the dropped part is at least half a unit plus 10^-15, so an
// exact half is dropped; a mantissa that rounds to 10 becomes 1 with E + 1.
// Values without an 11-character form: a magnitude below 1e-99 after rounding gives
// " 0.000000+0"; NaN, infinities and magnitudes from 1e100 (after rounding) give
// " 9.99999+99" or, with the sign bit set, "-9.99999+99".
std::string ENDF_real(double x);

// The plain decimal text of value right-justified in n columns (blanks on the left); a longer
// text keeps its last n characters. Empty for n <= 0.
std::string Int_right(int64_t value, int64_t n);

// The 14-character control field: Int_right(MAT, 4) + (MF, 2) + (MT, 3) + (NS, 5).
std::string ENDF_MAT_MF_MT(int64_t MAT, int64_t MF, int64_t MT, int64_t NS);

// ---------------------------------------------------------------- data lines
// When line holds at least 66 characters: writes line (whole) and control as one line to the
// file numbered ENDF_File.Fnum_ENDF (_1) or ENDF_File.Fnum_CUMU (_2), empties line and adds 1
// to counter. A shorter line is left as it is and nothing is written.
void ENDF_line_out_1(std::string& line, const std::string& control, int64_t& counter);
void ENDF_line_out_2(std::string& line, const std::string& control, int64_t& counter);

}  // namespace zov::output
