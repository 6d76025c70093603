// First stage of a fission event: the channel, the two fragments at the saddle with their
// even-odd staggering, the Q value, and the neutrons that very hot fragments emit already at
// scission.
#include "accum/accumulators.h"
#include "accum/bins.h"
#include "analyzers/analyzer_arrays.h"
#include "events/event_helpers.h"
#include "events/event_stages.h"
#include "events/event_state.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "physics/deexcitation.h"
#include "physics/masses.h"
#include "run/run_state.h"
#include "support/numerics.h"
#include "support/random.h"

namespace zov::events {

using analyzers::Add_Fixed;
using analyzers::Arr;
using analyzers::Get_Fixed;
using support::CINT;
using support::Gauss_Rnd;

namespace {

// Step 1: the channel of the event, drawn from the cumulative channel yields (single
// precision, in channel order) unless one channel is selected; a draw beyond the last
// cumulative yield gives channel 7.
int64_t Draw_Channel() {
    const int64_t selected = run::Run.I_Mode_selected;
    if (selected != -1) return selected;
    const double r = support::Uniform_Rnd();
    float c = 0.0f;
    for (int64_t k = 0; k <= 7; ++k) {
        c = c + Setup.*Yield_Mode[k];
        if (r < c) return k;
    }
    return 7;
}

// Step 2: one draw of the heavy fragment's mass in channel m.
float Draw_Heavy_Mass(int64_t m, float A_fis) {
    const Channel_Setup& S = Setup;
    switch (m) {
        case 2:
            return support::Gauss_Flat_Rnd(S.AC_Mode_2, params::Par.S2leftmod * S.SigA_Mode_2, S.SigA_Mode_2,
                                           params::Par.P_A_Width_S2, S.S2_Skew);
        case 5: {
            // The drawn mass belongs to the fragment with the S5 shell: the light one when the
            // symmetric charge position is at or above that of S5.
            const float g = Gauss_Rnd(S.AC_Mode_5, S.SigA_Mode_5);
            return S.ZC_Mode_0 >= S.ZC_Mode_5 ? A_fis - g : g;
        }
        case 6:
            return Gauss_Rnd(S.AC_Mode_0, S.SigA_Mode_11);
        case 7:
            return Gauss_Rnd(S.AC_Mode_0, S.SigA_Mode_22);
        default:
            return Gauss_Rnd(S.*AC_Mode[m], S.*SigA_Mode[m]);
    }
}

// Mean of the heavy-fragment mass drawn in channel m (the reference of the redraw cap).
float Mean_Heavy_Mass(int64_t m, float A_fis) {
    const Channel_Setup& S = Setup;
    if (m == 5) return S.ZC_Mode_0 >= S.ZC_Mode_5 ? A_fis - S.AC_Mode_5 : S.AC_Mode_5;
    if (m >= 6) return S.AC_Mode_0;
    return S.*AC_Mode[m];
}

// Step 7 for one fragment: Prompt_Evap without gamma competition from the fragment at the
// saddle, down to the stop level s; the neutrons are counted and listed, the fragment at
// scission formed, the excitation energy left returned through E_intr.
void Hot_Fragment(int64_t Z, int64_t A, float& E_intr, support::Bounded_array<float>& hot,
                  support::Bounded_array<float>& gammas, int64_t& Z_sci, int64_t& A_sci, int64_t& N_sci) {
    Fission_Event& V = Event;
    support::Bounded_array<float>& Tn = Lists.Tn_emit;
    for (int64_t i = 1; i <= 50; ++i) {
        hot(i) = 0.0f;
        Tn(i) = 0.0f;
    }
    float E_io = Setup.E_hot_thresh * float(A) / float(V.Asad) - 9.0f;
    float Z_out = 0.0f, A_out = 0.0f;
    physics::Prompt_Evap(0, Z_out, A_out, E_io, hot, Tn, float(Z), float(A), E_intr, 0.0f, 0.0f, gammas);
    for (int64_t i = 1; i <= 50 && hot(i) != 0.0f; ++i) {
        const float E = hot(i);
        int64_t b;
        if (accum::Bin_keV_Nearest(E, b)) accum::Add_ENsci(b, 1.0);
        V.N_sci_n += 1;
        V.En_sci_list[size_t(V.N_sci_n)] = E;
        if (V.N_sci_n <= 10) V.Code_Sci[size_t(V.N_sci_n - 1)] = '5';
    }
    Z_sci = CINT(Z_out);
    A_sci = CINT(A_out);
    N_sci = A_sci - Z_sci;
    E_intr = E_io;
}

}  // namespace

void Event_Fragments() {
    Fission_Event& V = Event;
    const Channel_Setup& S = Setup;
    const int64_t Z_fis = Frame.Z_fis;
    const int64_t A_fis = Frame.A_fis;
    const float Zf = float(Z_fis);
    const float Af = float(A_fis);
    const double W = double(S.W_Event);

    // 1. Channel.
    V.I_Mode = Draw_Channel();
    const int64_t m = V.I_Mode;
    Frame.N_Events_Mode[size_t(m)] += 1;
    Frame.N_Events_Mode[10] += 1;

    // 2. Heavy fragment at the saddle, redrawn (same channel) until both fragments have at
    //    least one nucleon and the heavy one is not the lighter.
    V.A2draw = Redraw(
        Redraw_Loop::Mass, 0.5f * Af, Af - 1.0f, Mean_Heavy_Mass(m, Af),
        [&] { return Draw_Heavy_Mass(m, Af); },
        [&](float a2) {
            const float a1 = Af - a2;
            return a1 >= 1.0f && a2 >= 1.0f && a2 >= a1;
        });
    const double density = double(V.A2draw) * double(Z_fis) / double(A_fis);
    float width;
    if (m <= 5) {
        V.Z2mean = float(double(Get_Fixed(Arr.Zshift, m, 2, CINT(V.A2draw))) + density);
        width = S.*Sigpol_Mode[m];
    } else {
        V.Z2mean = float(density);
        width = S.Sigpol_Mode_0;
    }
    V.Z2draw = Gauss_Rnd(V.Z2mean, width);
    V.Z1draw = Zf - V.Z2draw;
    V.A1draw = Af - V.A2draw;

    // 3. Provisional yields before the even-odd rounding, heavy fragment first.
    for (float z : {V.Z2draw, V.Z1draw}) {
        const int64_t i = CINT(z);
        if (Arr.ZPROV.In_Bounds(i)) {
            Arr.ZPROV(i) += W;
            Add_Fixed(Arr.ZMPROV, "ZMPROV", W, m, i);
        }
    }
    for (float z : {V.Z2draw, V.Z1draw}) {
        const int64_t a = support::CINT_D(double(z) * double(A_fis) / double(Z_fis) + 0.5);
        Add_Fixed(Arr.APROV, "APROV", W, a);
        Add_Fixed(Arr.AMPROV, "AMPROV", W, m, a);
    }

    // 4. Integer nuclides with even-odd staggering.
    const int64_t a2 = CINT(V.A2draw);
    V.N2sad = support::Round_Even_Odd(V.A2draw - V.Z2draw, Get_Fixed(Arr.PEON, m, 2, a2));
    V.Z2sad = support::Round_Even_Odd(V.Z2draw, Get_Fixed(Arr.PEOZ, m, 2, a2));
    V.A2sad = V.Z2sad + V.N2sad;
    V.Z1sad = Z_fis - V.Z2sad;
    V.N1sad = S.N_fis - V.N2sad;
    V.A1sad = A_fis - V.A2sad;
    V.Zsad = Z_fis;
    V.Asad = A_fis;
    V.Nsad = S.N_fis;

    // 5. Q value.
    V.Qvalue = physics::Mass_GS(V.Zsad, V.Asad) - physics::Mass_GS(V.Z2sad, V.A2sad) -
               physics::Mass_GS(V.Z1sad, V.A1sad);

    // 6. Intrinsic energies from the energy-sorting table.
    V.E_intr_light = Get_Fixed(Arr.EPART, m, 1, V.A1sad);
    V.E_intr_heavy = Get_Fixed(Arr.EPART, m, 2, V.A2sad);

    // 7. Emission from the hot fragments at scission.
    V.N_sci_n = 0;
    V.Code_Sci.fill('0');
    if (V.E_intr_light + V.E_intr_heavy <= S.E_hot_thresh) {
        V.Z1sci = V.Z1sad, V.A1sci = V.A1sad, V.N1sci = V.N1sad;
        V.Z2sci = V.Z2sad, V.A2sci = V.A2sad, V.N2sci = V.N2sad;
    } else {
        Hot_Fragment(V.Z1sad, V.A1sad, V.E_intr_light, Lists.En_hot_light, Lists.Array_Egn_light, V.Z1sci,
                     V.A1sci, V.N1sci);
        Hot_Fragment(V.Z2sad, V.A2sad, V.E_intr_heavy, Lists.En_hot_heavy, Lists.Array_Egn_heavy, V.Z2sci,
                     V.A2sci, V.N2sci);
    }
    V.Zsci = V.Z1sci + V.Z2sci;
    V.Asci = V.A1sci + V.A2sci;
    V.Nsci = V.N1sci + V.N2sci;

    // 8. Scission-neutron multiplicity, also for events without emission.
    Add_Fixed(Arr.NNsci, "NNsci", 1.0, V.N_sci_n);
}

}  // namespace zov::events
