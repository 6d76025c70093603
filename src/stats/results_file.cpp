/*
 * Brackets the output phase of one calculation and condenses two-dimensional spectra into mean
 * curves over the mass number. Opening picks the target and mode from the run state and leaves the
 * file number in Run.Fnum_Out, which closing uses again, so the two calls have to be paired. The
 * curves need no open file: they read the accumulated arrays of analyzers and accum and overwrite
 * one-dimensional arrays in analyzers::Arr, so the events must be accumulated first.
 */
#include "stats/results_file.h"

#include <algorithm>
#include <string>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "events/list_mode.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"

namespace zov::stats {

using platform::Console_Line;
using run::Run;

void Open_Results_File(const std::function<void()>& take_lock) {
    events::Close_List_Mode_File();
    Console_Line(" ");
    if (!Run.Perturbed_Run) {
        Console_Line("Output is written to file " + Run.Result_File + ".");
        Console_Line(" ");
    }
    // A nominal run needs only a list-mode name for this message; a perturbed run needs the
    // extended output option as well.
    if (!Run.LMD_Name.empty() && (!Run.Perturbed_Run || Run.Out_PTB)) {
        Console_Line("List-mode data are written to file " + Run.LMD_File + ".");
        Console_Line("");
    }
    // Taken before the open below, so that a batch process does not touch the results file while
    // it is still waiting.
    if (Run.Batch_Mode) take_lock();

    Run.Fnum_Out = platform::File_Free_Number();
    const int64_t f = Run.Fnum_Out;
    // The nominal file gets no head lines here, hence the early return.
    if (!Run.Perturbed_Run) {
        platform::File_Open(f, Run.Result_File, platform::File_Mode::Append);
        return;
    }
    if (Run.Out_PTB) {
        platform::File_Open(f, "out/" + Run.Run_Name_E + ".ptb", platform::File_Mode::Append);
    } else {
        // Write mode discards the previous set's text, which is why the note below goes into this
        // file and not into the appended one.
        platform::File_Open(f, "tmp/" + Run.Run_Name_E + ".ptb", platform::File_Mode::Write);
        platform::File_Line(f, " Note: This file only keeps the last calculation.");
        platform::File_Line(f, " Choose the appropriate output option:");
        platform::File_Line(f, " 'extended output of perturbed calculations'");
        platform::File_Line(f, " to provide full information!");
    }
    platform::File_Line(f, " ");
    platform::File_Line(f, "*******************************************");
    platform::File_Line(f, "***  Results of perturbed calculations  ***");
    // Printed one higher than stored: I_Set 0 appears as #1.
    platform::File_Line(f, "          Parameter set #" + support::Text_Of(Run.I_Set + 1));
    platform::File_Line(f, "*******************************************");
    platform::File_Line(f, " ");
}

void Close_Results_File() {
    // Fnum_Out keeps its old value after this, so nothing may write through it until the next
    // opening.
    platform::File_Close(Run.Fnum_Out);
}

namespace {

using Curve = support::Bounded_array<double>;

// Curve(A) = sum_k x(k) D(A, k) / sum_k D(A, k) for A in a_lo..a_hi and k in k_lo..k_hi, with
// D read as 0 outside its bounds; only the part of the ranges inside D's bounds can add to
// the sums, so the loops run over that part alone. x(k) = x0 + dx k.
void Mean_Curve(Curve& curve, const support::Bounded_array<double>& d, int64_t a_lo, int64_t a_hi,
                int64_t k_lo, int64_t k_hi, double x0, double dx) {
    // Cleared before the dimension check, so a source that is not two-dimensional yields a curve
    // of zeros, not the values of the previous calculation.
    curve.Fill(0.0);
    if (d.Dims() != 2) return;
    // If the ranges do not overlap, the lower limit exceeds the upper one and the loop does not
    // run.
    const int64_t a1 = std::max(a_lo, d.LBound(1)), a2 = std::min(a_hi, d.UBound(1));
    const int64_t k1 = std::max(k_lo, d.LBound(2)), k2 = std::min(k_hi, d.UBound(2));
    for (int64_t a = a1; a <= a2; ++a) {
        double w = 0.0, s = 0.0;
        for (int64_t k = k1; k <= k2; ++k) {
            const double v = d(a, k);
            w += v;
            s += (x0 + dx * static_cast<double>(k)) * v;
        }
        // With x0 = 0.5 and dx = 1, counts of 3 at k = 2 and 1 at k = 4 give s = 7.5 + 4.5 = 12, w
        // = 4 and a mean of 3. An empty row keeps its 0 and avoids a division by zero.
        if (w > 0.0 && curve.In_Bounds(a)) curve(a) = s / w;
    }
}

// The same over the whole bounds of an analyzer source, x(k) = k.
void Mean_Curve_Over_Bounds(Curve& curve, const support::Bounded_array<double>& d) {
    Mean_Curve(curve, d, d.LBound(1), d.UBound(1), d.LBound(2), d.UBound(2), 0.0, 1.0);
}

}  // namespace

void Mean_Value_Curves() {
    using accum::Acc;
    using analyzers::Arr;
    Mean_Curve_Over_Bounds(Arr.NmultiApre, Arr.Nmulti2dpre);
    Mean_Curve_Over_Bounds(Arr.NmultiApost, Arr.Nmulti2dpost);
    Mean_Curve_Over_Bounds(Arr.NApre, Arr.N2dpre);
    Mean_Curve_Over_Bounds(Arr.NApost, Arr.N2dpost);
    // Here bin k stands for 0.1 k, so k = 25 enters as 2.5; bins above 1000 are ignored even if
    // the source has them.
    Mean_Curve(Arr.ENApre, Arr.ENApre2d, 0, 350, 0, 1000, 0.0, 0.1);
    Mean_Curve(Arr.ENApost, Arr.ENApost2d, 0, 350, 0, 1000, 0.0, 0.1);
    Mean_Curve(Arr.ENAprefs, Acc.ENApre2dfs, 0, 350, 0, 1000, 0.0, 0.1);
    Mean_Curve(Arr.ENApostfs, Acc.ENApost2dfs, 0, 350, 0, 1000, 0.0, 0.1);
    // The energy maps in 0.1-MeV bins take 0.5 + 0.1 k, those in 1-MeV bins 0.5 + k.
    Mean_Curve(Arr.EdefoA, Acc.Edefo2d, 0, 350, 0, 800, 0.5, 0.1);
    Mean_Curve(Arr.EintrA, Acc.Eintr2d, 0, 350, 0, 1000, 0.5, 0.1);
    Mean_Curve(Arr.EcollA, Acc.Ecoll2d, 0, 350, 0, 500, 0.5, 0.1);
    Mean_Curve(Arr.EkinApre, Acc.AEkinpre, 0, 350, 0, 300, 0.5, 1.0);
    Mean_Curve(Arr.EkinApost, Acc.AEkinpost, 0, 350, 0, 300, 0.5, 1.0);
    Mean_Curve(Arr.TKEApre, Acc.ATKEpre, 0, 350, 0, 300, 0.5, 1.0);
    Mean_Curve(Arr.TKEApost, Acc.ATKEpost, 0, 350, 0, 300, 0.5, 1.0);
    Mean_Curve(Arr.QA, Acc.AQpre, 0, 350, 0, 300, 0.5, 1.0);
}

}  // namespace zov::stats
