// The analyzer table: the definitions of the named distributions of a calculation (name,
// title, axis labels, plot style, axis ranges), built afresh at the head of every cycle by
// Declare_Analyzers together with the zeroed data arrays of all analyzers.
//
// Texts use the markup of the outside plotting program ("Ee$x$c$" subscripts, "ga^" symbols,
// "&" for the slice number) and are stored and written unchanged.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::analyzers {

// Highest index of the table (records 0..1000).
inline constexpr int64_t Analyzer_Table_Last = 1000;
// Longest text of a record field; longer texts are cut.
inline constexpr std::size_t Analyzer_Text_Max = 128;

// One axis of a definition. Ax_by of axis 1 is the bin width of the first axis: a dump
// writes the first axis as channel number times Ax_by.
struct Axis_range {
    float Ax_from = 0.0f;
    float Ax_to = 0.0f;
    float Ax_by = 1.0f;
};

// One definition. Axis is numbered 1 to 4 (element 0 is unused and keeps the defaults).
struct Analyzer_Rec {
    std::string Name;
    std::string Title_text;
    std::string X_label = "Channel";
    std::string Y_label = "Counts";
    std::string Style = "HT0";
    std::array<Axis_range, 5> Axis{};
    int64_t N_dim = 1;  // number of axes of the map (1 or 2)
};

struct Analyzer_Table {
    // Records 0..1000; record 0 is never declared and keeps the defaults (the dump block of
    // an undeclared name is written from it).
    std::vector<Analyzer_Rec> Analyzers = std::vector<Analyzer_Rec>(Analyzer_Table_Last + 1);
    // Number of declared records: 0 before the first declarations, then 129 every cycle.
    int64_t N_Analyzers = 0;
};

inline Analyzer_Table Table;

// State of a dump pass, read by the dump block writer.
struct Dump_State {
    int64_t Fnum_Dump = 0;     // file number of the dump file being written (set per file)
    std::string Dump_Comment;  // comment of the whole pass: the energy-point name
};

inline Dump_State Dump;

// Head of every cycle: builds the table (records 1..129), the zeroed data arrays of every
// analyzer (analyzers::Arr, the accumulator arrays of accum::Acc, the mass grids of
// params::Tables), the sums arrays, the cumulative-yield and decay arrays, and creates the
// folder "ENDF" when it is missing (announced on the console). A folder that cannot be
// created, or storage that cannot be had, stops the program (exit status 1).
void Declare_Analyzers();

// Creates the output folder "ENDF" when it is missing ("Subfolder /ENDF created for output of
// ZOV."); a folder that cannot be created stops the program (exit status 1).
void Make_ENDF_Folder();

// A text field as the dump block writes it and the lookup compares it: blanks taken from the
// front, blanks and NULs from the end; tabs and other characters stay.
std::string Trim_Field(std::string_view s);

// Number of the first declared record whose name matches: the part of `name` before its
// first "(" (the whole name without one), upper-cased and trimmed, against each record's
// Name treated the same way, records 1 to N_Analyzers. 0 when none matches. Trimming takes
// blanks from the front and blanks and NULs from the end; tabs stay.
int64_t Analyzer_index(std::string_view name);

}  // namespace zov::analyzers
