// Second stage of a fission event: the energies of the two fragments at scission (deformation,
// intrinsic and collective), their spins and rotational energies, and the energy balance that
// leaves the total kinetic energy; then the pre-neutron distributions.
//
// All Z, A and N are the fragments at scission ("sci"). Single precision unless a step says
// double; products with constants given to double precision are formed in double.
#include <cmath>

#include "accum/accumulators.h"
#include "accum/bins.h"
#include "analyzers/analyzer_arrays.h"
#include "events/event_helpers.h"
#include "events/event_stages.h"
#include "events/event_state.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "physics/barriers.h"
#include "physics/level_density.h"
#include "physics/masses.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/portable_math.h"
#include "support/random.h"

namespace zov::events {

using analyzers::Add_Fixed;
using analyzers::Arr;
using analyzers::Get_Fixed;
using params::Par;
using support::CINT;
using support::Gauss_Rnd;
using support::Line;
using support::Max_S;
using support::Min_S;

namespace {

void Console(const Line& line) {
    platform::Console_Line(line.str());
}

// A fragment's view of the event variables that the twin steps fill.
struct Fragment {
    int64_t Z, A, N;
    int64_t frag;  // fragment index into the rows of the set-up tables
    float& Edefo;
    float& SigEdefo;
    float& E_intr;
    float& E_intr_mean;
    float& Ecoll;
    float& Eexc;
    float& J;
    float& Irot;
    float& Erot;
};

// Step 1: mean deformation energy and the width of its draw for one fragment.
void Deformation_Mean(Fragment& f, const Channel_Rows& rows, int64_t I_Mode) {
    const Channel_Setup& S = Setup;
    float b0;
    int64_t beta_row;
    if (I_Mode == 0) {
        const float E_SL = Max_S(S.E_Exc_S0 + S.E_diss_sci, 0.0f);
        const float w = support::Erf_Step(E_SL - 20.0f, 5.0f);
        f.Edefo =
            w * Get_Fixed(Arr.Edefo, 0, f.frag, f.Z) + (1.0f - w) * Get_Fixed(Arr.Edefo, -1, f.frag, f.Z);
        b0 = Par.SIGDEFO_0;
        beta_row = 0;
    } else {
        f.Edefo = Get_Fixed(Arr.Edefo, rows.row, f.frag, f.Z);
        b0 = Par.SIGDEFO;
        beta_row = rows.row;
    }
    const float beta = Get_Fixed(Arr.Beta, beta_row, f.frag, f.Z);
    const float db = Min_S(b0, beta);
    f.SigEdefo =
        physics::E_LD(float(f.Z), float(f.A), beta + db) - physics::E_LD(float(f.Z), float(f.A), beta);
    if (f.Edefo < 0.0f) f.Edefo = 0.0f;
}

// Step 3: the deformation energy drawn within 0 .. D.
float Draw_Deformation(const Fragment& f, float D) {
    const float mean = f.Edefo;
    const float width = Min_S(f.SigEdefo, mean);
    return Redraw(
        Redraw_Loop::Deformation, 0.0f, D, mean, [&] { return Gauss_Rnd(mean, width); },
        [&](float x) { return 0.0f <= x && x <= D; });
}

// Width of the intrinsic-energy draw (channel 0 step 9, also channels 1..7).
float Intrinsic_Width(float mean) {
    const Channel_Setup& S = Setup;
    const float spread =
        Par.EexcSIGrel * std::sqrt(Par.SIGENECK * Par.SIGENECK + S.E_diss_sci * S.E_diss_sci);
    return Min_S(float(0.5 + double(spread) * 0.7071067811865476), mean);
}

// Even-odd shift p of the intrinsic energies: one draw only when Z_fis and the light
// fragment's Z are both even.
float Even_Odd_Shift(int64_t I_Mode, int64_t Z_light, int64_t Asci) {
    if (Frame.Z_fis % 2 != 0 || Z_light % 2 != 0) return 0.0f;
    const double r = support::Uniform_Rnd();
    const int64_t a = support::CINT_D(0.5 * double(Asci));
    if (r < double(Get_Fixed(Arr.PEOZ, I_Mode, 1, a))) return -24.0f / std::sqrt(float(Asci));
    return 0.0f;
}

// A fragment's mean intrinsic energy with its share of the even-odd shift p, shared in
// proportion to the two means (sum). Two fragments without intrinsic energy have nothing to
// share: their means stay 0 (no 0/0).
float Shifted_Mean(float mean, float p, float sum) {
    if (sum == 0.0f) return mean;
    return mean + mean * p / sum;
}

// Macroscopic energy of the asymmetric split relative to the symmetric one (double).
float Asymmetry_Energy_S0(const Fragment& l, const Fragment& h, int64_t Zsci, int64_t Asci) {
    using support::Pow_D;
    const double DNECK = Par.DNECK;
    const double bl = Get_Fixed(Arr.Beta, 0, 1, l.Z);
    const double bh = Get_Fixed(Arr.Beta, 0, 2, h.Z);
    const int64_t z_half = CINT(float(Zsci) / 2.0f);
    const double b1 = Get_Fixed(Arr.Beta, 0, 1, z_half);
    const double b2 = Get_Fixed(Arr.Beta, 0, 2, z_half);
    const double Zh2 = double(Zsci) / 2.0;
    const double Ah2 = double(Asci) / 2.0;
    const double dC = 1.44 * double(l.Z) * double(h.Z) /
                          (DNECK + 1.16 * ((1.0 + 0.66667 * bl) * Pow_D(double(l.A), 0.33333) +
                                           (1.0 + 0.66667 * bh) * Pow_D(double(h.A), 0.33333))) -
                      1.44 * (Zh2 * Zh2) /
                          (1.16 * ((1.0 + 0.66667 * b1) * Pow_D(Ah2, 0.33333) +
                                   (1.0 + 0.66667 * b2) * Pow_D(Ah2, 0.33333)) +
                           DNECK);
    const double E =
        dC +
        (double(physics::Mass_Mac(float(Zsci), float(Asci), 0.0f)) - double(physics::Mass_GS(Zsci, Asci))) +
        double(physics::E_LD(float(l.Z), float(l.A), 0.0f)) +
        double(physics::E_LD(float(h.Z), float(h.A), 0.0f)) -
        2.0 * double(physics::E_LD(float(Zh2), float(Ah2), 0.0f));
    return float(E);
}

// Step 4, channel 0: the intrinsic energies from the blend of the macroscopic split and the
// energy-sorting table.
void Intrinsic_S0(Fragment& l, Fragment& h) {
    Fission_Event& V = Event;
    const Channel_Setup& S = Setup;
    const float s = l.E_intr_mean + h.E_intr_mean;
    const float g = s < 10.0f ? float(0.36603636804356027 * double(s) / 2.35)
                              : 0.47f * s * std::exp(-std::sqrt(s / 160.0f)) / 2.35f;
    l.E_intr = Gauss_Rnd(l.E_intr_mean, g);
    h.E_intr = s - l.E_intr;
    for (Fragment* f : {&l, &h}) {
        f->E_intr = f->E_intr + physics::Mass_Mac(float(f->Z), float(f->A), 0.0f) -
                    physics::Mass_GS(f->Z, f->A) - 24.0f / std::sqrt(float(f->A));
    }
    V.E_asym_S0 = Asymmetry_Energy_S0(l, h, V.Zsci, V.Asci);
    l.E_intr = l.E_intr - V.E_asym_S0 * float(l.A) / float(V.Asci);
    h.E_intr = h.E_intr - V.E_asym_S0 * float(h.A) / float(V.Asci);
    V.E_intr_light_S0_mac = Max_S(0.0f, l.E_intr);
    V.E_intr_heavy_S0_mac = Max_S(0.0f, h.E_intr);

    const float p = Even_Odd_Shift(0, l.Z, V.Asci);
    V.E_intr_light_S0_mic = Shifted_Mean(l.E_intr_mean, p, l.E_intr_mean + h.E_intr_mean);
    if (V.E_intr_light_S0_mic < 0.0f) V.E_intr_light_S0_mic = 0.0f;
    V.E_intr_heavy_S0_mic = Shifted_Mean(h.E_intr_mean, p, h.E_intr_mean + l.E_intr_mean);
    if (V.E_intr_heavy_S0_mic < 0.0f) V.E_intr_heavy_S0_mic = 0.0f;
    V.E_intr_light_S0_mic -= physics::E_Pair(l.Z, l.A);
    V.E_intr_heavy_S0_mic -= physics::E_Pair(h.Z, h.A);

    const float w = support::Erf_Step(Max_S(S.E_Exc_S0 + S.E_diss_sci, 0.0f) - 20.0f, 5.0f);
    l.E_intr_mean = w * V.E_intr_light_S0_mac + (1.0f - w) * V.E_intr_light_S0_mic;
    h.E_intr_mean = w * V.E_intr_heavy_S0_mac + (1.0f - w) * V.E_intr_heavy_S0_mic;
    for (Fragment* f : {&l, &h}) {
        const float mean = f->E_intr_mean;
        const float width = Intrinsic_Width(mean);
        f->E_intr = Redraw(
            Redraw_Loop::Intrinsic, 0.0f, INFINITY, mean, [&] { return Gauss_Rnd(mean, width); },
            [](float x) { return x >= 0.0f; });
    }
}

// Step 4, channels 1 to 7: the shifted means of the energy-sorting table, drawn with the
// pairing energy taken off.
void Intrinsic_Standard(Fragment& l, Fragment& h, int64_t I_Mode) {
    const float p = Even_Odd_Shift(I_Mode, l.Z, Event.Asci);
    l.E_intr_mean = Shifted_Mean(l.E_intr_mean, p, l.E_intr_mean + h.E_intr_mean);
    if (l.E_intr_mean < 0.0f) l.E_intr_mean = 0.0f;
    h.E_intr_mean = Shifted_Mean(h.E_intr_mean, p, h.E_intr_mean + l.E_intr_mean);
    if (h.E_intr_mean < 0.0f) h.E_intr_mean = 0.0f;
    for (Fragment* f : {&l, &h}) {
        const float mean = f->E_intr_mean;
        const float width = Intrinsic_Width(mean);
        const float pair = physics::E_Pair(f->Z, f->A);
        f->E_intr = Redraw(
            Redraw_Loop::Intrinsic, 0.0f, INFINITY, mean - pair,
            [&] { return Gauss_Rnd(mean, width) - pair; }, [](float x) { return x >= 0.0f; });
    }
}

// Step 5: the eight lines of a negative Q value at scission (the event goes on).
void Warn_Negative_Q(const Fragment& l, const Fragment& h) {
    const Fission_Event& V = Event;
    Console(Line("<W> Q value = ") << V.Qvalue_sci << " (<0).");
    Console(Line("I_Mode = ") << V.I_Mode);
    const int64_t Z[3] = {V.Zsci, l.Z, h.Z};
    const int64_t A[3] = {V.Asci, l.A, h.A};
    Line masses, drops;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) masses.Zone(), drops.Zone();
        masses << physics::Mass_GS(Z[k], A[k]);
        drops << physics::E_LD(float(Z[k]), float(A[k]), 0.0f);
    }
    Console(masses);
    Console(drops);
    Line numbers;
    numbers << V.Zsci;
    for (int64_t n : {V.Asci, l.Z, l.A, h.Z, h.A}) numbers.Zone() << n;
    Console(numbers);
    for (int k = 0; k < 3; ++k) {
        Line terms;
        terms << physics::Mass_Mac(float(Z[k]), float(A[k]), 0.0f);
        terms.Zone() << physics::Shell_Table(Z[k], A[k]);
        terms.Zone() << physics::E_Pair(Z[k], A[k]);
        Console(terms);
    }
}

// A console line of a label and values, each item after the first in the next print zone.
template <class... T>
void Zone_Line(const char* label, T... values) {
    Line line(label);
    ((line.Zone() << values), ...);
    Console(line);
}

// Failure report of an event whose balance stayed negative after four spin draws. The
// deformation rows of channels 6 and 7 are the rows the event used (1 and 2, fragment index 2).
void Report_Excess(const Fragment& l, const Fragment& h) {
    const Fission_Event& V = Event;
    const int64_t m = V.I_Mode;
    platform::Console_Line("<E> Event with excessive excitation energy found.");
    Zone_Line("I_A_light,I_Z_light,I_A_heavy,I_Z_heavy", l.A, l.Z, h.A, h.Z);
    Zone_Line("Q value,TKE,I_Mode", V.Qvalue_sci, V.TKE, m);
    Zone_Line("Eexc_light,Eexc_heavy,Erot_light,Erot_heavy", V.Eexc_light, V.Eexc_heavy, V.Erot_light,
              V.Erot_heavy);
    Zone_Line("J_rms_light,J_rms_heavy", Get_Fixed(Arr.SpinRMSNZ, m, 1, l.N, l.Z),
              Get_Fixed(Arr.SpinRMSNZ, m, 2, h.N, h.Z));
    Zone_Line("J_light,J_heavy", V.J_light, V.J_heavy);
    Zone_Line("Ecoll_light,Eintr_light", V.Ecoll_light, V.E_intr_light);
    Zone_Line("Ecoll_heavy,Eintr_heavy", V.Ecoll_heavy, V.E_intr_heavy);
    if (m == 0) {
        Zone_Line("I_Mode,Edefo(light),Edefo_mic(heavy),Edefo_mac(heavy)", m, Get_Fixed(Arr.Edefo, 0, 1, l.Z),
                  Get_Fixed(Arr.Edefo, -1, 2, h.Z), Get_Fixed(Arr.Edefo, 0, 2, h.Z));
        Zone_Line("E_intr_light_S0_mic,..mac,..heavy_S0_mic,..heavy_S0_mac", V.E_intr_light_S0_mic,
                  V.E_intr_light_S0_mac, V.E_intr_heavy_S0_mic, V.E_intr_heavy_S0_mac);
    } else {
        const Channel_Rows rows = Rows_Of(m);
        Zone_Line("I_Mode,Edefo(light),Edefo_(heavy)", m, Get_Fixed(Arr.Edefo, rows.row, l.frag, l.Z),
                  Get_Fixed(Arr.Edefo, rows.row, h.frag, h.Z));
    }
}

// Step 9: an (energy, spin) distribution grows when 10 E and J lie within its bounds.
void Add_Energy_Spin(support::Bounded_array<double>& a, float E, float J, double W) {
    const float e10 = 10.0f * E;
    if (float(a.LBound(1)) <= e10 && e10 <= float(a.UBound(1)) && float(a.LBound(2)) <= J &&
        J <= float(a.UBound(2))) {
        a(CINT(e10), CINT(J)) += W;
    }
}

}  // namespace

void Event_Energies() {
    Fission_Event& V = Event;
    const Channel_Setup& S = Setup;
    const int64_t m = V.I_Mode;
    const Channel_Rows rows = Rows_Of(m);
    const double W = double(S.W_Event);
    Fragment l{V.Z1sci,       V.A1sci,          V.N1sci,        rows.frag_light,
               V.Edefo_light, V.SigEdefo_light, V.E_intr_light, V.E_intr_light_mean,
               V.Ecoll_light, V.Eexc_light,     V.J_light,      V.Irot_light,
               V.Erot_light};
    Fragment h{V.Z2sci,       V.A2sci,          V.N2sci,        rows.frag_heavy,
               V.Edefo_heavy, V.SigEdefo_heavy, V.E_intr_heavy, V.E_intr_heavy_mean,
               V.Ecoll_heavy, V.Eexc_heavy,     V.J_heavy,      V.Irot_heavy,
               V.Erot_heavy};
    Fragment* both[2] = {&l, &h};

    // 1. Mean deformation energies and their widths.
    for (Fragment* f : both) Deformation_Mean(*f, rows, m);

    // 2. Limit from the Q value: the energy left above the touching-sphere Coulomb energy,
    //    shared by mass (the light fragment's share goes with the heavy mass number).
    V.TKEmin = float(1.44 * double(l.Z) * double(h.Z) /
                     (3.0 * (support::Pow_D(double(l.A), 0.33333) + support::Pow_D(double(h.A), 0.3333))));
    if (V.Qvalue - V.TKEmin < 0.0f) {
        Console(Line("<W> Estimated TKEmin > Qvalue: TKEmin = ") << V.TKEmin << ", Qvalue = " << V.Qvalue);
        Console(Line("    A_heavy = ") << h.A << ", A_light;" << l.A << ", Mode = " << m);
        Console(Line("    Z_heavy = ") << h.Z << ", Z_light;" << l.Z << ", Mode = " << m);
        V.TKEmin = V.Qvalue - 1.0f;
    }
    const float D_l = float(h.A) * (V.Qvalue - V.TKEmin) / float(V.Asci);
    const float D_h = float(l.A) * (V.Qvalue - V.TKEmin) / float(V.Asci);
    if (D_l < V.Edefo_light) V.Edefo_light = Get_Fixed(Arr.Edefo, 0, 1, l.Z);
    if (D_h < V.Edefo_heavy) V.Edefo_heavy = Get_Fixed(Arr.Edefo, 0, 2, h.Z);

    // 3. Deformation energies, the first part of the excitation energies.
    V.Eexc_light = Draw_Deformation(l, D_l);
    V.Eexc_heavy = Draw_Deformation(h, D_h);
    for (Fragment* f : both) {
        int64_t b;
        if (accum::Bin_01MeV_Double(f->Eexc, b)) accum::Add_Edefo2d(f->A, b, W);
    }

    // 4. Intrinsic excitation energies.
    l.E_intr_mean = Get_Fixed(Arr.EPART, m, 1, l.A);
    h.E_intr_mean = Get_Fixed(Arr.EPART, m, 2, h.A);
    if (m == 0) {
        Intrinsic_S0(l, h);
    } else {
        Intrinsic_Standard(l, h, m);
    }

    // 5. Q value at scission.
    V.Qvalue_sci = physics::Mass_GS(V.Zsci, V.Asci) - physics::Mass_GS(h.Z, h.A) - physics::Mass_GS(l.Z, l.A);
    if (V.Qvalue_sci < 0.0f) Warn_Negative_Q(l, h);

    // 6. Pre-neutron yields and intrinsic energies.
    for (Fragment* f : both) {
        Add_Fixed(Arr.APRE, "APRE", W, f->A);
        Add_Fixed(Arr.AMPRE, "AMPRE", W, m, f->A);
        Add_Fixed(Arr.NZPRE, "NZPRE", 1.0, f->N, f->Z);
        Add_Fixed(Arr.NPRE, "NPRE", W, f->N);
        Add_Fixed(Arr.NMPRE, "NMPRE", W, m, f->N);
        accum::Add_ZISOPRE(f->A, f->Z, W);
        int64_t b;
        if (accum::Bin_01MeV(f->E_intr, b)) accum::Add_Eintr2d(f->A, b, W);
    }
    V.Eexc_light += V.E_intr_light;
    V.Eexc_heavy += V.E_intr_heavy;

    // 7. Collective energies.
    float c = Par.ECOLLFRAC *
              (physics::E_Saddle_Scission(float(Frame.Z_fis), float(Frame.A_fis), Par.ESHIFTSASCI_coll) -
               S.E_below_barrier);
    if (c < 0.0f) c = 0.0f;
    const float c_mean = 0.5f * c;
    const float c_width = float(0.7071067811865476 * double(Par.EexcSIGrel) * double(c));
    for (Fragment* f : both) {
        const float x = Redraw(
            Redraw_Loop::Collective, 0.0f, INFINITY, c_mean, [&] { return Gauss_Rnd(c_mean, c_width); },
            [](float e) { return e >= 0.0f; });
        f->Ecoll = x + 0.5f * S.E_gap[size_t(m)];
    }
    for (Fragment* f : both) {
        int64_t b;
        if (accum::Bin_01MeV(f->Ecoll, b)) accum::Add_Ecoll2d(f->A, b, W);
        f->Eexc += f->Ecoll;
        if (accum::Bin_01MeV(f->Eexc, b)) accum::Add_Eexc2dlight(f->A, b, W);
    }

    // 8. Spins and the energy balance: at most four spin draws; the deformation, intrinsic
    //    and collective energies stay.
    for (int pass = 1;; ++pass) {
        for (Fragment* f : both) {
            const float rms = Get_Fixed(Arr.SpinRMSNZ, rows.row, f->frag, f->N, f->Z);
            f->J = support::Spin_Rnd(float(double(rms) / 1.4142135623730951)) - 0.5f;
            if (f->J < 0.0f) f->J = 0.0f;
        }
        for (Fragment* f : both) {
            int64_t k;
            if (accum::Bin_Spin(f->J, k)) accum::Add_JFRAGpre(f->N, f->Z, k, 1.0);
        }
        for (Fragment* f : both) {
            f->Irot = physics::J_Rigid(float(f->Z), float(f->A));
            f->Erot = f->J * (f->J + 1.0f) / (2.0f * f->Irot);
        }
        V.E_frag_sum = V.Erot_heavy + V.Eexc_light + V.Eexc_heavy + V.Erot_light;
        int64_t q;
        if (accum::Bin_MeV(V.Qvalue_sci, q)) {
            for (Fragment* f : both) accum::Add_AQpre(f->A, q, 1.0);
        }
        if (Strictly_Inside(Arr.Qvalues, V.Qvalue_sci)) Add_If_In(Arr.Qvalues, 1.0, CINT(V.Qvalue_sci));
        V.E_avail = S.E_at_fission + V.Qvalue_sci;
        V.TKE = V.E_avail - V.E_frag_sum;
        if (V.TKE >= 0.0f) break;
        if (pass < 4) continue;
        // The fourth failure: reported, and the excitation energies scaled down so that 1 MeV
        // is left for the kinetic energy (an all-zero excitation stays 0).
        Report_Excess(l, h);
        const float E_new = V.TKE + V.E_frag_sum - 1.0f;
        V.TKE = 1.0f;
        if (V.E_frag_sum != 0.0f) {
            V.Eexc_light = E_new * V.Eexc_light / V.E_frag_sum;
            V.Eexc_heavy = E_new * V.Eexc_heavy / V.E_frag_sum;
        }
        V.E_frag_sum = E_new;
        Event_Run.N_Excess_E += 1;
        if (Event_Run.N_Excess_E == 100) {
            platform::Stop_Program(1, "<S> Calculation stopped due to numerical problem.");
        }
        break;
    }

    // 9. Excitation and rotational energy over spin.
    Add_Energy_Spin(Arr.EexcL2dlight, V.Eexc_light, V.J_light, W);
    Add_Energy_Spin(Arr.ErotL2dlight, V.Erot_light, V.J_light, W);
    Add_Energy_Spin(Arr.EexcL2dheavy, V.Eexc_heavy, V.J_heavy, W);
    Add_Energy_Spin(Arr.ErotL2dheavy, V.Erot_heavy, V.J_heavy, W);

    // 10. Final balance (after a repair it replaces the 1 MeV and may be negative).
    V.Etot_light = V.Erot_light + V.Eexc_light;
    V.Etot_heavy = V.Erot_heavy + V.Eexc_heavy;
    V.E_frag_sum = V.Etot_heavy + V.Etot_light;
    V.TKE = V.E_avail - V.E_frag_sum;

    // 11. Kinetic-energy distributions.
    if (Strictly_Inside(Arr.TotXE, V.E_frag_sum)) Add_If_In(Arr.TotXE, 1.0, CINT(V.E_frag_sum));
    V.Ekin_light_pre = V.TKE * float(V.A2sci) / float(V.Asci);
    V.Ekin_heavy_pre = V.TKE * float(V.A1sci) / float(V.Asci);
    const float Ekin[2] = {V.Ekin_light_pre, V.Ekin_heavy_pre};
    for (int k = 0; k < 2; ++k) {
        if (Strictly_Inside(Arr.Ekinpre, Ekin[k])) {
            const int64_t e = CINT(Ekin[k]);
            Add_If_In(Arr.Ekinpre, 1.0, e);
            Add_If_In(Arr.EkinpreM, 1.0, m, e);
        }
        int64_t b;
        if (accum::Bin_MeV(Ekin[k], b)) accum::Add_AEkinpre(both[k]->A, b, 1.0);
    }
    if (Strictly_Inside(Arr.TKEpre, V.TKE)) {
        Add_If_In(Arr.TKEpre, 1.0, CINT(V.TKE));
        Add_If_In(Arr.TKEpreM, 1.0, m, CINT(V.TKE));
    }
    int64_t t;
    if (accum::Bin_MeV(V.TKE, t)) {
        for (Fragment* f : both) accum::Add_ATKEpre(f->A, t, 1.0);
    }
}

}  // namespace zov::events
