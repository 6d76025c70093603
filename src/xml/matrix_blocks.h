// Matrix blocks of the results file: covariance and correlation matrices of yields in the two
// layouts every block follows, written to the open results file (run::Run.Fnum_Out).
//
//   square block  - a matrix over one index (Z or A, of one system or of a pair), both indices
//                   over lo..hi; 20 values to a line.
//   nuclide block - a matrix over nuclides (Z, A): a key table of Amin(Z), Amax(Z) first, then
//                   one line per nuclide (Z1, A1) with the cells of every (Z2, A2).
//
// The caller gives the tag line (at its own indentation), the title line, the range and the
// cell values; a cell is read through the given function, which the caller makes return 0 for
// a cell outside its matrix. Every value is rounded to 4 significant digits (single precision).
// A Z whose Amax(Z) is 0 has no nuclides: no key line, no row and no value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/bounded_array.h"

namespace zov::xml {

// Kind of a square block: the letter and system texts of its header line.
enum class Square_Kind { Z, A, Z_Two_Systems, A_Two_Systems };

struct Square_Block {
    std::string Tag;    // opening tag line as written, e.g. "        <Z_covariances>"
    std::string Title;  // title line
    Square_Kind Kind = Square_Kind::Z;
    int64_t Lo = 0;  // range of both indices
    int64_t Hi = -1;
    std::function<float(int64_t i, int64_t j)> Cell;  // value of cell (i, j)
    bool Blank_Before_Tag = false;                    // a line " " before the tag line
    bool Blank_After_Tag = false;                     // a line " " between the tag and the title
};

struct Nuclide_Block {
    std::string Tag;  // opening tag line as written
    std::string Title;
    int64_t Lo = 0;  // Z range of both nuclide indices
    int64_t Hi = -1;
    std::function<int64_t(int64_t Z)> Amin;  // key table: A range of each Z of lo..hi
    std::function<int64_t(int64_t Z)> Amax;
    // Value of the cell of nuclides (Z1, A1) and (Z2, A2), given by position j = A - Amin(Z) + 1.
    std::function<float(int64_t Z1, int64_t j1, int64_t Z2, int64_t j2)> Cell;
};

// The closing tag line of an opening one: "</" in place of its first "<", same indentation.
std::string Closing_Tag(const std::string& tag);

void Write_Square_Block(const Square_Block& block);
void Write_Nuclide_Block(const Nuclide_Block& block);

// Key table functions over a range array of the covariance evaluation: element (Z, 1) holds
// Amin(Z), element (Z, 2) Amax(Z); a Z outside the array reads 0.
std::function<int64_t(int64_t)> Range_Amin(const support::Bounded_array<int64_t>& range);
std::function<int64_t(int64_t)> Range_Amax(const support::Bounded_array<int64_t>& range);

}  // namespace zov::xml
