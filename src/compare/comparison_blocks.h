// The comparison data: the four data sources and the fixed table of comparison blocks.
//
// A block names one fissioning system by an energy class and the Z and A of the compound
// nucleus, the post-neutron mass-yield sets of its standard comparisons (one per data source
// at most) and its fit terms. The sets themselves are built-in tables (data/2*_comparison_*.txt)
// read from their names: an array set is Imin, Imax, Y(Imin..Imax), dY(Imin..Imax), a scalar
// set a value and its uncertainty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::compare {

// Data sources (the run state's I_Compare chooses one; a number outside 0..3 matches none).
inline constexpr int64_t Source_ENDF = 0;     // ENDF/B-VII (and the one ENDF/B-VI set)
inline constexpr int64_t Source_JEFF311 = 1;  // JEFF-3.1.1: no set is built in
inline constexpr int64_t Source_JEFF33 = 2;   // JEFF-3.3
inline constexpr int64_t Source_LOH = 3;      // LOHENGRIN spectrometer measurements

// Heading of a source in the chi-square section of the results file ("" outside 0..3).
std::string_view Source_Heading(int64_t source);

enum class Energy_Class {
    Pre_GS,           // pre-neutron, Emode 1 and 0.5 <= Energy <= 1.5
    Pre_EB,           // pre-neutron, Emode 0 and 10 <= Energy <= 11
    Pre_EP,           // pre-neutron, Emode 12 and 27.5 <= Energy <= 28.5
    Spontaneous,      // Emode 1 and Energy exactly 0
    Thermal,          // Emode 2 and 0 <= Energy <= 0.05
    Fast,             // Emode 2 and 0.4 <= Energy <= 2.0, or ES/EM with an "F" in the file name
    Fourteen_MeV,     // Emode 2 and 13.5 <= Energy <= 14.5
    Electromagnetic,  // Emode 1 and |Energy - 14| < 3
    Bi205,            // Emode 1 and |Energy - E0| < 2, in single precision
    Bi209,            // Emode 1 and |Energy - E0| < 2, in double precision
};

// One post-neutron mass-yield set of a block's standard comparisons.
struct Block_Set {
    int64_t Source = 0;         // data source (0..3)
    std::string Name;           // table name, e.g. "U235T_APOST_JEFF33"
    std::string System_Label;   // system shown with the set in legends ("AM242mT" for that set)
    std::string Set_Label;      // "ENDF B VII", "ENDF B VI", "JEFF 3.1.1", "JEFF 3.3", "LOHENGRIN"
    std::string Caption_Label;  // label of the chi-square caption: "ENDF", "JEFF", "LOHENGRIN", ...
};

// One fit term of a block: runs only in the fit pass, when Key occurs in the fit selection.
struct Fit_Term {
    std::string Key;           // APOST, APRE, NUBAR, NUDEL, TKEPRE, TKEPOST, ZEO, ZPOST, ZVSAPOST,
                               //   MODES, ZEMFRS, EMFRS
    std::string Set_Name;      // the set compared; empty for an APOST term that takes the chi-square
                               //   of the block's standard comparison
    int64_t Source = -1;       // APOST terms with a set: the set's data source; -1 otherwise
    double Weight = 1.0;       // weight of the term in the fit total
    std::string Log_Name;      // name that begins the term's fit-log line
    std::string Set_Label;     // the set label of the plot: APRE terms "Apre(Marvodel)", ...;
                               //   APOST terms with a set that set's label ("JEFF 3.3", ...)
    std::string System_Label;  // APOST terms with a set: the system label of its plot
    int64_t Step = 1;          // index step of the set's values (Hg180_APRE: every second mass)
};

struct Comparison_Block {
    Energy_Class Class = Energy_Class::Thermal;
    double E0 = 0.0;  // MeV, centre of the energy window of the Bi blocks
    std::string Label;
    int64_t Z = 0;
    int64_t A = 0;
    std::vector<Block_Set> Sets;  // standard comparisons, in comparison order
    std::vector<Fit_Term> Terms;  // fit terms, in order
};

// The 85 blocks in the order in which the comparison pass walks them.
const std::vector<Comparison_Block>& Comparison_Blocks();

// True when the block's energy class and system match the current calculation (run::Run:
// Z_CN, A_CN, Emode, Energy and the excitation-energy file of the current system).
bool Block_Matches(const Comparison_Block& block);

}  // namespace zov::compare
