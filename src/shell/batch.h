// Batch mode: the batch list "file.in" and the input-data files it names.
//
// "file.in" lists input files (one name a line), may switch on the fit mode ("FIT"), set the
// number of fit iterations ("NITER(n)") and ends at "END"; lines beginning with "'" are
// comments. An input file gives the statistics factor (first item), an energy list or the
// quoted name of an excitation-energy file (rest of the first line, or the second line),
// option lines (OPTIONS(...), FIT(...), NITER(...), MODE(...)), "END", and one line per
// system: "Z, A, option" (A may be a mass range "A1-A2" or "A1-A2+step") or
// "Z, A, Z2, A2, E2, option" for a correlated pair.
//
// The readers set the run state (run::Run) and the tables below. Every stop after bad
// input prints its messages, waits for a key and ends the program with exit status 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/bounded_array.h"

namespace zov::shell {

// Largest number of systems one input file may give (records 1..Max_Systems).
inline constexpr int64_t Max_Systems = 5000;
// Largest number of input files of "file.in" (elements 1..Max_Input_Files are used).
inline constexpr int64_t Max_Input_Files = 999;

// One system to calculate.
struct System_Rec {
    int64_t Z = 0;         // Z of the fissioning nucleus
    int64_t A = 0;         // A of the fissioning nucleus
    int64_t Z_sys2 = 0;    // Z of a second system for correlations; 0 = none
    int64_t A_sys2 = 0;    // A of the second system
    float E_sys2 = 0.0f;   // single, MeV: energy of the second system
    std::string E_option;  // energy option as written (blanks and enclosing quotes removed)
};

// ---- state of the batch readers
struct Batch_State {
    // Systems of the current input file: records 1..Run.N_Systems; record 0 holds nothing.
    // Dimensioned 0..Max_Systems on first use (program run).
    support::Bounded_array<System_Rec> Systems;
    // Names of the input files of file.in, elements 1..Run.N_Input_Files (fit iteration).
    support::Bounded_array<std::string> Input_Files;
    std::string Input_Line;    // the line being read
    std::string Energy_Entry;  // energy entry of the current input file
    // Energy list of the current input file, elements 1..N_E_List: energies (single, MeV) and
    // rms spins (single, hbar; 0 where none is given). Two zeros and count 1 at the head of
    // every fit iteration (Clear_Batch_Lists).
    support::Bounded_array<float> E_List;
    support::Bounded_array<float> J_List;
    int64_t N_E_List = 1;
    bool Spins_Given = false;    // some item of the energy list carries "/spin"
    int64_t I_Random_first = 1;  // number of the first random ENDF-6 file (program run)
    double Fenhance_In = 0.0;    // double: statistics factor read from the input file
    int64_t A_Range_From = 0;    // mass range of the last system line with "-"
    int64_t A_Range_To = 0;
    int64_t A_Range_Step = 0;
};
inline Batch_State Batch;

// Head of a fit iteration: energy list back to two zeros with count 1, no input files.
void Clear_Batch_Lists();

// Reads "file.in" of the working directory: fills Batch.Input_Files / Run.N_Input_Files and
// may set Run.Fit_Mode, Err_Analysis, Plot_On and NITER (Plot_On is cleared first).
void Read_Batch_List();

// Reads input file number `index` of Batch.Input_Files completely: statistics factor, energy
// list, options and the system records 1..Run.N_Systems. Sets Run.Batch_Mode.
void Read_Input_File(int64_t index);

// The same for a file given by name (the reader behind Read_Input_File).
void Read_Input_File_Named(const std::string& name);

// Copies system record `i_system` into the run state (Z_CN, A_CN, the second system,
// E_Option_Text in upper case).
void Take_System(int64_t i_system);

// True when Decode_Energy_Option takes the option text (upper case): two letters that name an
// option, and for IS, EN, EP and EA an isomer number that converts to an integer.
bool Energy_Option_Valid(const std::string& text);

// Turns Run.E_Option_Text into Emode and I_Iso, sets N_Energies for the option (see
// Number_Of_Energy_Points in shell/run_names.h) and Energy to E_last; an option outside the
// table stops the program.
void Decode_Energy_Option();

// True when the whole text (blanks at both ends aside) is one number: optional sign, digits
// with at most one decimal point (at least one digit), optional exponent.
bool Is_Number_Text(std::string_view text);

}  // namespace zov::shell
