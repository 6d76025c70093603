// The files of the perturbed parameter sets: tmp/<run>.par and tmp/<point>_Single.mvd.
#include "stats/set_files.h"

#include <initializer_list>
#include <string>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "events/list_mode.h"
#include "params/perturbation.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/text.h"

namespace zov::stats {

namespace {

using analyzers::Arr;
using analyzers::Get_Fixed;
using platform::File_Line;
using run::Run;
using support::Line;
using support::Mask_Row;

// Column at which the post-neutron yield of a nuclide row begins.
constexpr size_t Post_Column = 60;

// Texts placed in 14-column zones (each after the first at the next zone).
std::string Zoned(std::initializer_list<const char*> items) {
    // The first item starts at column 0 and later ones at 14, 28, 42 and so on. An item of 14 or
    // more characters pushes its successor to a later zone, since Zone() adds at least one blank.
    Line l;
    bool first = true;
    for (const char* item : items) {
        if (!first) l.Zone();
        l << item;
        first = false;
    }
    return l.str();
}

}  // namespace

void List_Parameter_Set() {
    if (!params::Perturbation.New_Set) return;
    // The wait stands before File_Open, so the file is not held open while this thread waits for
    // its slot.
    if (Run.Batch_Mode) support::Wait_for_time_slot(Run.I_thread, Run.I_thread_max);
    const int64_t fnum = platform::File_Free_Number();
    platform::File_Open(fnum, "tmp/" + Run.Run_Name + ".par", platform::File_Mode::Append);
    if (Run.I_Set == 0) {
        for (const char* l : {"*", "* This file provides the values of the disturbed parameters",
                              "* which are used for the calculation of uncertainties,",
                              "* variances and correlations.", "* "})
            File_Line(fnum, l);
        events::Run_header(fnum, "Z", "A", "*");
    }
    for (const std::string& l : params::Parameter_Set_Block()) File_Line(fnum, l);
    platform::File_Close(fnum);
}

void Write_Per_Set_Group() {
    // I_Set counts from 0 but the file numbers sets from 1: I_Set 0 appears as set 1 in the group
    // title and in the rows.
    const int64_t set = Run.I_Set + 1;
    const int64_t fnum = platform::File_Free_Number();
    // Set 0 has to come first: it opens in Write mode and starts the file, and later sets add
    // their groups behind it.
    platform::File_Open(fnum, "tmp/" + Run.Run_Name_E + "_Single.mvd",
                        Run.I_Set == 0 ? platform::File_Mode::Write : platform::File_Mode::Append);
    if (Run.I_Set == 0) {
        for (const char* l : {"* This file provides the multi-variate distributions of ZOV",
                              "* yields, which form the raw data for determining covariance data",
                              "* for fission yields by establishing correlations of the results",
                              "* of several perturbed calculations."})
            File_Line(fnum, l);
    }
    File_Line(fnum, "*");
    events::Run_header(fnum, "Z", "A", "'");
    File_Line(fnum, "*");
    File_Line(fnum, "* Perturbed parameter set #" + support::Text_Of(set));
    File_Line(fnum, "*");
    // Element yields.
    File_Line(fnum, "* Set     Z         Y(Z)");
    File_Line(fnum, "*Z*");
    for (int64_t Z = 10; Z <= Run.Z_CN - 10; ++Z) {
        const double y = Get_Fixed(Arr.ZPOST, Z);
        // The test looks at the value, not the printed text, so a positive yield of 0.000004 still
        // gets a row, reading 0.00000. A set number above 9999 overflows its four-character field
        // and is written with a leading "%".
        if (y > 0.0) File_Line(fnum, Mask_Row("####    ####    ###.#####", {set, Z, y}));
    }
    // Mass yields.
    File_Line(fnum, "*");
    File_Line(fnum, Zoned({"* Set", "A", " Y(A) ", "    Y(A) "}));
    File_Line(fnum, Zoned({"*", " ", " pre-neutron", "    post-neutron"}));
    File_Line(fnum, "*A*");
    for (int64_t A = 20; A <= Run.A_CN - 20; ++A) {
        const double pre = Get_Fixed(Arr.APRE, A), post = Get_Fixed(Arr.APOST, A);
        // One positive yield is enough to keep the row, so the other column may read 0.00000.
        if (pre > 0.0 || post > 0.0)
            File_Line(fnum,
                      Mask_Row("####        ####         ###.#####        ###.#####", {set, A, pre, post}));
    }
    // Nuclide yields: integers in 14-column zones, the post-neutron yield at its own column.
    File_Line(fnum, "*");
    File_Line(fnum, "* Set          A             Z            Y(A,Z)pre        Y(A,Z)post");
    File_Line(fnum, "*AZ*");
    for (int64_t A = 20; A <= Run.A_CN - 20; ++A) {
        for (int64_t Z = 10; Z <= Run.Z_CN - 10; ++Z) {
            const double pre = accum::Get_ZISOPRE(A, Z), post = accum::Get_ZISOPOST(A, Z);
            if (!(pre > 0.0 || post > 0.0)) continue;
            Line l;
            // Numbers appended with << carry a leading blank in place of a plus sign, so set 1
            // gives " 1" and A follows from column 14, Z from 28 and the pre-neutron yield from
            // 42.
            l << set;
            l.Zone() << A;
            l.Zone() << Z;
            l.Zone() << pre;
            // Zone() is not used here because a yield written with 16 digits can outgrow its zone.
            // " 0.5" ends at column 46 and gets 14 blanks to reach 60; " 0.1234567890123456" ends
            // at 61, past the column, and gets a single blank to keep the numbers apart.
            l.text.append(l.text.size() < Post_Column ? Post_Column - l.text.size() : 1, ' ');
            l << post;
            File_Line(fnum, l.str());
        }
    }
    platform::File_Close(fnum);
}

}  // namespace zov::stats
