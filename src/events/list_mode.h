// The list-mode file of a calculation and the run header that it shares with the listing of
// perturbed parameter sets and the per-set multivariate file.
//
// The list-mode file (run::Run.LMD_File, only when run::Run.LMD_Name is not empty) is opened
// for appending at the head of every calculation, so it collects the header and the event
// records of every calculation of the energy point; it stays open through the events under
// events::Frame.Fnum_LMD and is closed when the results file of the calculation is opened.
// A file that cannot be created or written stops the program ("<E> Cannot write file ...",
// exit status 1).
#pragma once

#include <cstdint>
#include <string_view>

namespace zov::events {

// Writes the run header to file `fnum`: the date line, "* ", the nucleus line
// "* Calculation for the nucleus <Z_label> = " ... ", <A_label> = " ... through the mask
// "& ### & ###", the energy lines of the energy option, the isomer line (isomer number above
// 0) and the even-odd line (EOScale not 1). The rows of an excitation-energy table (options ES
// and EM) begin with `row_prefix`. The list-mode file passes "Ztot", "Atot", "*"; the other two
// files "Z", "A" and their own prefix ("*" or "'").
// Reads the run state (Z_CN, A_CN, Emode, Energy, I_Iso, EOScale) and the entrance channel
// (Eexc_CN, Spin_CN, Spin_Target, E_Incident, E_Isomer, the excitation-energy table).
void Run_header(int64_t fnum, std::string_view Z_label, std::string_view A_label,
                std::string_view row_prefix);

// Opens the list-mode file for appending and writes its header: a line of 50 "*", the run
// header, the parameter-set lines, the column line and the explanation block. Nothing when no
// list-mode file is named. When no column and no list line is selected, the column line is
// written unfinished and the program stops after a key ("<E> No listmode data defined to be
// written to file ...", exit status 1).
void Write_List_Mode_Header();

// Closes the list-mode file when one is named (the first step of opening the results file).
void Close_List_Mode_File();

}  // namespace zov::events
