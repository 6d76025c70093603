// ZOV perturbed parameter sets: events, sets and the actual parameter values of a calculation.
#include "params/perturbation.h"

#include <cmath>
#include <string>

#include "params/parameters.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::params {

namespace {

using platform::Console_Line;
using run::Run;
using support::Line;

// Every actual copy takes its nominal value.
void Set_Nominal_Values() {
    for (const auto& table : {Default_Parameters(), Further_Parameters()}) {
        for (const Param_Entry& e : table) {
            if (e.Actual) Par.*e.Actual = Par.*e.Nominal;
        }
    }
}

// The number of events of the calculation (and of sets), with the calculation's announcement.
void Fix_Number_Of_Events() {
    const double events = 100000 * Run.Fenhance;
    if (Run.Perturbed_Run && Run.Fit_Mode) {
        Run.N_Events = support::CINT_D(events);
        Run.N_Sets = 1;
    } else if (Run.Perturbed_Run) {
        // Below a factor of 0.01 (or for a factor that is no positive number) the integer
        // part of sqrt(100 Fenhance) leaves no perturbed set: the analysis cannot be made.
        const int64_t sets = support::Int_Part(std::sqrt(100 * Run.Fenhance));
        if (!(Run.Fenhance > 0) || sets < 1)
            platform::Stop_Program(
                1, "<E> The uncertainty analysis needs an enhancement factor of at least 0.01.");
        Run.N_Sets = sets;
        Run.N_Events = support::CINT_D(events / static_cast<double>(Run.N_Sets));
        Console_Line((Line("Calculation (")
                      << Run.I_Set + 1 << " of " << Run.N_Sets << ") with perturbed model parameters.")
                         .str());
    } else {
        Run.N_Events = support::CINT_D(events);
        Console_Line("Calculation with nominal model parameters.");
    }
    if (Run.N_Events > 0) Console_Line((Line() << Run.N_Events << " events will be calculated.").str());
}

}  // namespace

void Fix_Parameter_Set() {
    // 1. The event counters of the calculation start from 0.
    Run.N_Events = 0;
    // 2. A nominal calculation with less than 100,000 events is warned about.
    if (!Run.Perturbed_Run && Run.Fenhance < 1) {
        Console_Line(
            (Line("<W> The calculation with ") << 100000 * Run.Fenhance << " events will be subject").str());
        Console_Line("    to grave statistical fluctuations!");
    }
    // 3. Events and sets.
    Fix_Number_Of_Events();
    // 4. The shell effect of the super-long channel.
    Par.Delta_S0 = Par.Nom_Delta_S0;
    // 6. A nominal calculation (and, for now, every perturbed one) uses the nominal values.
    Set_Nominal_Values();
}

}  // namespace zov::params
