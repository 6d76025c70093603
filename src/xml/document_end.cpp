/*
 * Writes the control block and the closing tags of a calculation's document, and replaces the
 * calculated post-neutron yields with those of an external file. Reading that file runs in
 * separate stages: load all lines, check them into triples, then change NZPOST, so a rejected file
 * has no effect on the yields. The field helpers take a whole field or refuse it, and Data_Line
 * adds the limits on Z, A and yield. Write_External_Head and Write_External_End form a pair around
 * output written between them.
 */
#include "xml/document_end.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "events/setup_state.h"
#include "output/comments.h"
#include "params/parameters.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/bounded_array.h"
#include "support/line_writer.h"
#include "support/text.h"
#include "xml/result_lines.h"
#include "xml/results_state.h"

namespace zov::xml {

using platform::Console_Line;
using run::Run;
using support::Line;

void Write_Control_Block() {
    const events::Channel_Setup& s = events::Setup;
    // No part of the calculation sets the quantity EEFFS1 names: its line is written with 0.
    const float EEFFS1 = 0.0f;
    // The array order is the line order in the document, and each label is written as it stands,
    // with its equals sign. The values are copied when the array is set up, so the block shows the
    // state at the time of the call.
    const struct {
        const char* label;
        float value;
    } rows[] = {
        {"R_E_exc_Eb = ", s.R_E_exc_Eb},
        {"Delta_S0 = ", params::Par.Delta_S0},
        {"P_Z_Mean_S1 = ", s.P_Z_Mean_S1},
        {"P_Z_Mean_S2 = ", s.P_Z_Mean_S2},
        {"P_Z_Mean_S3 = ", s.P_Z_Mean_S3},
        {"P_Z_Mean_S4 = ", s.P_Z_Mean_S4},
        {"P_Z_Mean_S5 = ", s.P_Z_Mean_S5},
        {"SigZ_Mode_0 = ", s.SigZ_Mode_0},
        {"SigZ_Mode_1 = ", s.SigZ_Mode_1},
        {"SigZ_Mode_2 = ", s.SigZ_Mode_2},
        {"SigZ_Mode_3 = ", s.SigZ_Mode_3},
        {"SigZ_Mode_4 = ", s.SigZ_Mode_4},
        {"SigZ_Mode_5 = ", s.SigZ_Mode_5},
        {"NC_Mode_0 = ", s.NC_Mode_0},
        {"NC_Mode_1 = ", s.NC_Mode_1},
        {"NC_MODE_2 = ", s.NC_Mode_2},
        {"NC_Mode_3 = ", s.NC_Mode_3},
        {"NC_Mode_4 = ", s.NC_Mode_4},
        {"NC_Mode_5 = ", s.NC_Mode_5},
        {"AC_Mode_0 = ", s.AC_Mode_0},
        {"AC_Mode_1 = ", s.AC_Mode_1},
        {"AC_Mode_2 = ", s.AC_Mode_2},
        {"AC_Mode_3 = ", s.AC_Mode_3},
        {"AC_Mode_4 = ", s.AC_Mode_4},
        {"AC_Mode_5 = ", s.AC_Mode_5},
        {"B_S1 = ", s.B_S1},
        {"B_S2 = ", s.B_S2},
        {"B_S3 = ", s.B_S3},
        {"B_S4 = ", s.B_S4},
        {"B_S5 = ", s.B_S5},
        {"B_S11 = ", s.B_S11},
        {"B_S22 = ", s.B_S22},
        {"DES11ZPM = ", s.DES11ZPM},
        {"Delta_NZ_Pol = ", s.Delta_NZ_Pol},
        {"Yield_Mode_0 = ", s.Yield_Mode_0},
        {"Yield_Mode_1 = ", s.Yield_Mode_1},
        {"Yield_Mode_2 = ", s.Yield_Mode_2},
        {"Yield_Mode_3 = ", s.Yield_Mode_3},
        {"Yield_Mode_4 = ", s.Yield_Mode_4},
        {"Yield_Mode_5 = ", s.Yield_Mode_5},
        {"Yield_Mode_11 = ", s.Yield_Mode_11},
        {"Yield_Mode_22 = ", s.Yield_Mode_22},
        {"P_Pol_Curv_S0 = ", s.P_Pol_Curv_S0},
        {"T_Coll_Mode_0 = ", s.T_Coll_Mode_0},
        {"E_Exc_S0 = ", s.E_Exc_S0},
        {"E_Exc_S1 = ", s.E_Exc_S1},
        {"E_Exc_S2 = ", s.E_Exc_S2},
        {"E_Exc_S3 = ", s.E_Exc_S3},
        {"E_Exc_S4 = ", s.E_Exc_S4},
        {"E_Exc_S5 = ", s.E_Exc_S5},
        {"E_exc_S11 = ", s.E_exc_S11},
        {"E_exc_S22 = ", s.E_exc_S22},
        {"E_POT_Scission = ", s.E_POT_Scission},
        {"EINTR_Scission = ", s.EINTR_Scission},
        {"EEFFS1 = ", EEFFS1},
        {"Sigpol_Mode_0 = ", s.Sigpol_Mode_0},
        {"Even-odd effect = ", Results.Even_odd_Z_ratio},
    };
    Put("  <Control>");
    Put("Control parameters:");
    for (const auto& r : rows) Put(Line(r.label).Zone() << r.value);
    Put("  </Control>");
}

// The comments go out before any closing tag and so stay inside the element. After the first
// system of a pair only the inner ZOV1 is closed; the outer ZOV must stay open, because the second
// system writes its ZOV2 into it and then closes both.
void Write_Document_End() {
    output::Write_Comments();
    if (Run.Two_Systems && Run.I_Sys_Pair == 1) {
        Put(" </ZOV1>");
    } else if (Run.Two_Systems) {
        Put(" </ZOV2>");
        Put("</ZOV>");
    } else {
        Put("</ZOV>");
    }
}

namespace {

struct Triple {
    int64_t Z = 0;
    int64_t A = 0;
    float Y = 0;
};

// A whole field as an integer (optional sign, digits).
bool Integer_Field(const std::string& f, int64_t& v) {
    // On an empty string the conversion stops at the start, which is also the end, so the
    // whole-field test below would pass it as 0.
    if (f.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good field fail.
    errno = 0;
    const long long x = std::strtoll(f.c_str(), &end, 10);
    // The end test refuses trailing characters: "92.0" stops at the point and is no integer. The
    // output argument is written only after both tests pass.
    if (errno != 0 || end != f.c_str() + f.size()) return false;
    v = x;
    return true;
}

// A whole field as a finite number.
bool Number_Field(const std::string& f, double& v) {
    if (f.empty()) return false;
    char* end = nullptr;
    v = std::strtod(f.c_str(), &end);
    // The finite test refuses "inf" and "nan", which strtod accepts, and numbers too large for a
    // double, which it returns as infinity.
    return end == f.c_str() + f.size() && std::isfinite(v);
}

// One data line: exactly three fields Z, A, Y within their limits.
bool Data_Line(const std::string& line, Triple& t) {
    const std::string text = support::Tabs_to_blanks(line);
    // Counting first means that CC_cut gets exactly three fields for its three places and has no
    // surplus to report. Both functions trim after each separator, so a run of blanks separates
    // only once: "92   235  4.5" has three fields.
    if (support::CC_count(text, " ") != 3) return false;
    support::Bounded_array<std::string> f;
    f.Redim({1, 3});
    int64_t n = 0;
    support::CC_cut(text, " ", f, n);
    double y = 0;
    if (n != 3 || !Integer_Field(f(1), t.Z) || !Integer_Field(f(2), t.A) || !Number_Field(f(3), y))
        return false;
    // A not below Z keeps the neutron number A - Z, used later as an index, from going negative:
    // 92 and 235 give 143.
    if (t.Z < 1 || t.Z > 120 || t.A < t.Z || t.A > 350 || !(y >= 0)) return false;
    t.Y = static_cast<float>(y);
    // Checked again after narrowing, since a yield such as 1e300 is finite as a double but not as
    // a float.
    return std::isfinite(t.Y);
}

bool Is_Comment(const std::string& line) {
    const std::string t = support::LTrim(line);
    return !t.empty() && t[0] == '\'';
}

}  // namespace

bool Read_External_Yields() {
    const std::string path = "External/" + Run.Run_Name_E + ".dat";
    if (!platform::File_Can_Read(path)) return false;
    std::vector<std::string> lines;
    {
        // The file is read to its end and closed before any line is judged, so a format error
        // below can return at once without an open file left behind.
        const int64_t f = platform::File_Free_Number();
        if (!platform::File_Open(f, path, platform::File_Mode::Read)) return false;
        for (std::string l; platform::File_Read_Line(f, l);) lines.push_back(l);
        platform::File_Close(f);
    }
    Console_Line("File " + Run.Run_Name_E + ".dat with external post-neutron fragment yields found.");
    Console_Line("Reading data ...");
    Console_Line(" Z             A            Yield ");
    size_t i = 0;
    // Only this leading run counts as comments. A line with an apostrophe after the first data
    // line goes to Data_Line and is a format error.
    for (; i < lines.size() && Is_Comment(lines[i]); ++i) Console_Line(lines[i]);

    // The whole rest is checked first: the first data line must hold a triple (a file of
    // comments only ends on an empty line), later blank lines are passed over.
    std::vector<Triple> triples;
    for (size_t k = i; k < lines.size() || k == i; ++k) {
        const std::string line = k < lines.size() ? lines[k] : std::string();
        // The test k > i exempts the first line after the comments, so a blank line there is an
        // error. With two comment lines and nothing else, i and k are 2, the line is empty and the
        // read fails.
        if (k > i && support::Trim(support::Tabs_to_blanks(line)).empty()) continue;
        Triple t;
        if (!Data_Line(line, t)) {
            Console_Line("<E> Format error in " + line);
            return false;
        }
        triples.push_back(t);
    }

    // From here on nothing returns false: all triples are known to be good, and the old yields may
    // be cleared.
    accum::Acc_array& nz = accum::Acc.NZPOST;
    if (nz.Size() > 0) nz.Fill(0.0);
    for (const Triple& t : triples) {
        Console_Line((((Line() << t.Z).Zone() << t.A).Zone() << t.Y).str());
        // Add_NZPOST takes the neutron number first and then Z, not the Z, A order of the file.
        // Adding onto the cleared array is what sums a nuclide listed twice.
        accum::Add_NZPOST(t.A - t.Z, t.Z, static_cast<double>(t.Y));
    }
    return true;
}

// Opens the element and leaves it open; Write_External_End has to follow once the content is
// written.
void Write_External_Head() {
    Put("<External>");
    Put_Title(77, "--- Cumulation process starting from external post-neutron nuclide yields ---");
    Put("The initial population of isomeric states is taken from the isomeric ratios");
    Put("of the ZOV calculation.");
    Put(" ");
}

void Write_External_End() {
    Put("</External>");
}

}  // namespace zov::xml
