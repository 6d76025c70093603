#include "events/calculation.h"

#include <cmath>

#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_state.h"
#include "events/channel_setup.h"
#include "events/event_stages.h"
#include "events/list_mode.h"
#include "events/setup_state.h"
#include "platform/console.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::events {

using run::Run;

namespace {

// Rotational energy of the compound nucleus (MeV) for the bin's nucleus and excitation
// energy, with a moment of inertia that approaches the rigid one as the shells fade.
float Rotational_Energy(int64_t A_fis, float Eexc, float spin) {
    const float I_rig = 1.3456f * std::pow(float(A_fis), 1.6667f) / 103.8415f;
    const float I_eff = (1.0f - 0.8f * std::exp(-0.693f * Eexc / 5.0f)) * I_rig;
    return spin * (spin + 1.0f) / (2.0f * I_eff);
}

// One bin of the loop nest: its nucleus, energy, spin and weight; its set-up and events
// when it has any.
void Run_Bin(bool multi_chance) {
    Calculation_Frame& F = Frame;
    entrance::Entrance_State& E = entrance::Entrance;
    if (multi_chance) {
        F.A_fis = Run.A_CN - F.N_pre_n - F.N_pre_p;
        F.Z_fis = Run.Z_CN - F.N_pre_p;
        F.Eexc_Bin = 0.1f * float(F.I_Estar_Bin);
        F.W_Bin = analyzers::Get_Fixed(entrance::Chances.P_Chance_E, F.N_pre_n, F.N_pre_p, F.I_Estar_Bin);
        if (Run.Emode == run::Emode_EM) E.Spin_CN = 0.0f;
    } else {
        F.A_fis = Run.A_CN;
        if (Run.Emode == run::Emode_ES) {
            const entrance::Espec_Table& T = entrance::Espec;
            F.Eexc_Bin = analyzers::Get_Fixed(T.Espec_E, F.I_Espec_Row);
            E.Spin_CN = analyzers::Get_Fixed(T.Espec_J, F.I_Espec_Row);
            F.W_Bin = analyzers::Get_Fixed(T.Espec_W, F.I_Espec_Row);
        } else {
            F.Eexc_Bin = E.Eexc_CN;
        }
    }
    F.Erot_CN = Rotational_Energy(F.A_fis, F.Eexc_Bin, E.Spin_CN);
    F.N_Events_Bin = support::CINT(float(Run.N_Events) * F.W_Bin);
    if (F.N_Events_Bin <= 0) return;

    if (Run.Emode == run::Emode_ES) {
        support::Line line("E_exc: ");
        line << F.Eexc_Bin;
        line.Zone() << ", spin: " << E.Spin_CN;
        line.Zone() << ", normalized weight: " << F.W_Bin;
        platform::Console_Line(line.str());
    }
    if (F.N_pre_n > F.N_pre_n_max) F.N_pre_n_max = F.N_pre_n;
    if (F.N_pre_p > F.N_pre_p_max) F.N_pre_p_max = F.N_pre_p;

    Channel_Geometry();
    Potential_And_Yields();
    Sampling_Tables();
    if (!Setup.Yields_Vanish) Bin_Events();
    // The bin's work arrays are released.
    Setup.Shell_Damp = {};
    Setup.E_gap = {};
}

}  // namespace

void Start_Calculation() {
    analyzers::Reset_Calculation_Arrays();
    Frame.N_Events_Mode = {};
    Rearm_Event_Warnings();
    Write_List_Mode_Header();
}

void Run_Bin_Loop() {
    Calculation_Frame& F = Frame;
    F.Eexc_Bin = Run.Energy;
    F.A_fis = Run.A_CN;
    F.Z_fis = Run.Z_CN;
    F.I_Event = 0;
    F.W_Bin = 1.0f;
    F.N_pre_n_max = 0;
    F.N_pre_p_max = 0;

    const bool multi_chance = Run.Emode == run::Emode_EM || entrance::Chances.N_Chance_Emit > 0;
    // The rows of the table run to its upper bound (empty when it was never read).
    const int64_t last_row = Run.Emode == run::Emode_ES ? entrance::Espec.Espec_E.UBound(1) : 1;
    const int64_t pre_max = multi_chance ? 10 : 0;
    const int64_t top_bin = multi_chance ? 1000 : 0;
    // The bin fields keep the last bin visited.
    for (int64_t row = 1; row <= last_row; ++row) {
        for (int64_t n = 0; n <= pre_max; ++n) {
            for (int64_t p = 0; p <= pre_max; ++p) {
                for (int64_t bin = top_bin; bin >= 0; --bin) {
                    F.I_Espec_Row = row;
                    F.N_pre_n = n;
                    F.N_pre_p = p;
                    F.N_pre_np = n + p;
                    F.I_Estar_Bin = bin;
                    Run_Bin(multi_chance);
                }
            }
        }
    }
}

void Bin_Events() {
    for (int64_t i = 1; i <= Frame.N_Events_Bin; ++i) One_Event();
}

void Reset_Cycle() {
    Frame.Erot_CN = 0.0f;
}

}  // namespace zov::events
