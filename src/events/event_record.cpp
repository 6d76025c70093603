// Last stage of a fission event: the neutron multiplicities of the whole event, the stored
// pre-fission history that fits the event's bin, the list-mode record and the progress line.
#include <cmath>
#include <string>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_state.h"
#include "events/event_helpers.h"
#include "events/event_stages.h"
#include "events/event_state.h"
#include "events/setup_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/portable_math.h"
#include "support/random.h"

namespace zov::events {

using analyzers::Add_Fixed;
using analyzers::Arr;
using run::Run;
using support::Bounded_array;

namespace {

// ---------------------------------------------------------------- pre-fission history
// Step 2: the first stored history of mass loss L after the one taken last (cyclic, at most
// 2 N_Chance_Fis + 1 - Search_Pos positions) whose protons and bin at fission fit the bin.
void Take_History(int L) {
    Fission_Event& V = Event;
    entrance::Multi_Histories& H = entrance::Chances.En_multi_mem;
    const int64_t U = entrance::History_Count(H, L);
    if (U <= 0) return;  // nothing stored for this mass loss: no search
    const int64_t last = 2 * entrance::Chances.N_Chance_Fis;
    for (int64_t g = H.Search_Pos[size_t(L)]; g <= last; ++g) {
        const int64_t K = g % U + 1;
        const uint64_t code = H.Key_Codes[size_t(L)][size_t(K)];
        const entrance::Packed_History& packed = H.Packed_Energies[size_t(L)][size_t(K)];
        if (support::Count_Protons(code) != Frame.N_pre_p) continue;
        if (entrance::Packed_Field(packed, 0) != Frame.I_Estar_Bin) continue;
        H.Search_Pos[size_t(L)] = K;
        // Octal digits of the key code, no leading zeros.
        char digits[24];
        int n = 0;
        uint64_t c = code;
        do {
            digits[n++] = char('0' + (c & 7u));
            c >>= 3;
        } while (c != 0 && n < 24);
        V.Code_Pre_Size = n;
        for (int i = 0; i < n; ++i) V.Code_Pre[size_t(i)] = digits[n - 1 - i];
        for (int i = 1; i <= L; ++i) V.Epre_list[size_t(i)] = entrance::Packed_Field(packed, i);
        return;
    }
}

// ---------------------------------------------------------------- list-mode record
// A mask field: width, decimals (-1: none) and whether the mask ends with a blank.
struct Field {
    int width;
    int decimals;
    bool blank = true;
};

constexpr Field I3{3, -1}, I4{4, -1}, F3_1{5, 1}, F4_2{7, 2}, F3_4{8, 4}, F5_2{8, 2}, F4_3{8, 3};

struct Record_Text {
    std::string& s;
    void Real(float v, Field f) {
        s += support::Mask_Number(double(v), true, f.width, f.decimals);
        if (f.blank) s += ' ';
    }
    void Int(int64_t v, Field f) {
        s += support::Mask_Number(double(v), false, f.width, f.decimals);
        if (f.blank) s += ' ';
    }
    void Text(std::string_view t) { s.append(t); }
    void End() { s += " \n"; }
};

// Speed of the fissioning nucleus along the beam; 0 and no boost without a beam.
bool Beam_Speed(float& u) {
    const float A = float(Frame.A_fis);
    switch (Run.Emode) {
        case run::Emode_EN:
        case run::Emode_EP:
            u = std::sqrt(Run.Energy) / A;
            return true;
        case run::Emode_EA:
            u = 4.0f * std::sqrt(Run.Energy / 4.0f) / A;
            return true;
        default:
            u = 0.0f;
            return false;
    }
}

// Energy, cosine to the beam and azimuth of one emitted particle of kinetic energy e (frame of
// the emitting nucleus), written with its masks. Draws: the direction, then the azimuth.
void Particle(Record_Text& out, float e, bool beam, float u) {
    float E, c;
    if (beam) {
        const float v = Sqrt_Energy(e);
        const float k = float(2.0 * support::Uniform_Rnd() - 1.0);
        const float along = v * k + u;
        const float across = Sqrt_Energy(v * v - (v * k) * (v * k));
        c = along / std::sqrt(across * across + along * along);
        E = across * across + along * along;
    } else {
        E = e;
        c = float(2.0 * support::Uniform_Rnd() - 1.0);
    }
    out.Real(E, F4_3);
    out.Real(c, F3_4);
    out.Real(float(360.0 * support::Uniform_Rnd()), F5_2);
}

// Arc cosine of a double in [-1, 1] from IEEE arithmetic only (the same bits on every
// build): half-angle reduction and the arcsine series, to double accuracy.
double Acos_Portable(double x) {
    auto asin_small = [](double z) {  // |z| <= 0.5
        const double z2 = z * z;
        double term = z, sum = z;
        for (int n = 1; n < 40; ++n) {
            term *= z2 * double(2 * n - 1) * double(2 * n - 1) / (double(2 * n) * double(2 * n + 1));
            const double next = sum + term;
            if (next == sum) break;
            sum = next;
        }
        return sum;
    };
    constexpr double pi = 3.14159265358979323846;
    if (!(x >= -1.0 && x <= 1.0)) return NAN;
    if (x > 0.5) return 2.0 * asin_small(std::sqrt((1.0 - x) / 2.0));
    if (x < -0.5) return pi - 2.0 * asin_small(std::sqrt((1.0 + x) / 2.0));
    return pi / 2.0 - asin_small(x);
}

// sin(arccos c) with both functions taken in single precision.
float Sin_Arccos_S(float c) {
    const float a = float(Acos_Portable(double(c)));
    return float(support::Sin_D(double(a)));
}

// Lab energy and lab cosine of neutron i of a fragment of direction cosine c (beam only).
void Neutron_Lab(Record_Text& out, float c, const Bounded_array<float>& Vfrag, const Bounded_array<float>& vl,
                 const Bounded_array<float>& vt, const Bounded_array<float>& phi, float E, int64_t i,
                 float u) {
    const double turn = support::Cos_D(double(phi(i)) * 0.017453278435601127);
    float along = float(double(c * (Vfrag(i) + vl(i))) - double(Sin_Arccos_S(c) * vt(i)) * turn);
    const float across = along * along < E ? std::sqrt(E - along * along) : 0.0f;
    along = along + u;
    const float E_lab = across * across + along * along;
    out.Real(E_lab, F4_3);
    out.Real(along / std::sqrt(E_lab), F4_3);
}

void Gamma_Line(Record_Text& out, const char* section, const Bounded_array<float>& g, int64_t count) {
    out.Text(section);
    for (int64_t i = 1; i <= count && i <= g.UBound(1) && g(i) != 0.0f; ++i) out.Real(g(i), F4_3);
}

void Write_Record() {
    Fission_Event& V = Event;
    const Event_Lists& L = Lists;
    std::string& buffer = Lists.Record;
    buffer.clear();
    Record_Text out{buffer};
    float u = 0.0f;
    const bool beam = Beam_Speed(u);

    out.Int(V.I_Mode, I3);
    out.Int(V.Z1sad + V.Z2sad, I4);
    out.Int(V.A1sad + V.A2sad, I4);
    out.Real(V.Qvalue, F3_1);
    if (Run.LMD_Col_Z) out.Int(V.Z1post, I3);
    if (Run.LMD_Col_Z2) out.Int(V.Z2post, I3);
    if (Run.LMD_Col_A1sci) out.Int(V.A1sci, I4);
    if (Run.LMD_Col_A2sci) out.Int(V.A2sci, I4);
    if (Run.LMD_Col_A1post) out.Int(V.A1post, I4);
    if (Run.LMD_Col_A2post) out.Int(V.A2post, I4);
    auto spin_text = [](float J, int64_t A) {
        return A % 2 == 0 ? support::Floor_S(0.5f + J) : 0.5f + support::Floor_S(J);
    };
    if (Run.LMD_Col_I1) out.Real(spin_text(V.J_light, V.A1sci), F3_1);
    if (Run.LMD_Col_I2) out.Real(spin_text(V.J_heavy, V.A2sci), F3_1);
    if (Run.LMD_Col_I1) out.Real(V.J_gs_light, F3_1);
    if (Run.LMD_Col_I2) out.Real(V.J_gs_heavy, F3_1);
    if (Run.LMD_Col_Elab) {
        V.Cos_frag_light = float(1.0 - 2.0 * support::Uniform_Rnd());
        V.Cos_frag_heavy = -V.Cos_frag_light;
        const float phi1 = float(360.0 * support::Uniform_Rnd());
        float phi2 = phi1 + 180.0f;
        if (phi2 > 360.0f) phi2 -= 360.0f;
        const float c[2] = {V.Cos_frag_light, V.Cos_frag_heavy};
        const float Vfull[2] = {V.V_light_full, V.V_heavy_full};
        const float A[2] = {float(V.A1sci), float(V.A2sci)};
        const float phi[2] = {phi1, phi2};
        for (int k = 0; k < 2; ++k) {
            float cos_lab, E_lab;
            if (beam) {
                const float x = c[k] * Vfull[k] + u;
                const float y = Sqrt_Energy(Vfull[k] * Vfull[k] - (c[k] * Vfull[k]) * (c[k] * Vfull[k]));
                // A fragment at rest without a boost (a repaired event's negative TKE at beam
                // energy 0) keeps its drawn direction: no 0/0.
                const float speed = std::sqrt(y * y + x * x);
                cos_lab = speed > 0.0f ? x / speed : c[k];
                E_lab = A[k] * (x * x + y * y);
            } else {
                cos_lab = c[k];
                E_lab = A[k] * (Vfull[k] * Vfull[k]);
            }
            out.Real(E_lab, F4_2);
            out.Real(cos_lab, F3_4);
            out.Real(phi[k], F5_2);
        }
    }
    if (Run.LMD_Col_Eexc) {
        out.Real(V.Etot_light, F4_2);
        out.Real(V.Etot_heavy, F4_2);
    }
    if (Run.LMD_Col_n1) out.Real(V.Nu_light, I3);
    if (Run.LMD_Col_n2) out.Real(V.Nu_heavy, I3);
    if (Run.LMD_Col_TKEpre) out.Real(V.TKE, F4_2);
    if (Run.LMD_Col_TKEpost) out.Real(V.TKE_post, F4_2);
    if (Run.LMD_Col_Efis) {
        const float E_fis = Setup.E_at_fission;
        if (entrance::Chances.N_Chance_Emit > 0) {
            out.Real(E_fis, Field{5, 1, false});
        } else {
            out.Real(E_fis, Field{7, 3, false});
        }
        if (Frame.N_pre_np <= 6) {
            out.Text(" ");
            out.Text(std::string_view(V.Code_Pre.data(), size_t(V.Code_Pre_Size)));
            out.Text(" ");
            for (int64_t i = 1; i <= Frame.N_pre_np; ++i) {
                const double r = support::Uniform_Rnd();
                Particle(out, float(0.1 * (double(V.Epre_list[size_t(i)]) + r)), beam, u);
            }
        } else {
            out.Text(" Multiplicity of pre-scission particles > 6!");
        }
        if (V.N_sci_n > 0) {
            out.Text(" ");
            out.Text(std::string_view(V.Code_Sci.data(), V.Code_Sci.size()));
            out.Text(" ");
            for (int64_t i = 1; i <= V.N_sci_n; ++i) Particle(out, V.En_sci_list[size_t(i)], beam, u);
        }
    }
    out.End();

    if (Run.LMD_Neutrons) {
        out.Text("  0");
        for (int64_t n = 1; n <= V.I_nu_all; ++n) {
            out.Real(L.En_lab_all(n), F4_3);
            out.Real(L.Cos_lab_all(n), F4_3);
            out.Real(L.Phi_lab_all(n), F5_2);
        }
        out.End();
        struct Side {
            const char* section;
            float c;
            const Bounded_array<float>&En_cm, &En_lab, &Vfrag, &vl, &vt, &phi;
        };
        const Side sides[2] = {{"  1", V.Cos_frag_light, L.En_cm_light, L.En_lab_light, L.Vfrag_emit_light,
                                L.Vn_long_light, L.Vn_trans_light, L.Phi_lab_light},
                               {"  2", V.Cos_frag_heavy, L.En_cm_heavy, L.En_lab_heavy, L.Vfrag_emit_heavy,
                                L.Vn_long_heavy, L.Vn_trans_heavy, L.Phi_lab_heavy}};
        for (const Side& s : sides) {
            out.Text(s.section);
            for (int64_t i = 1; i <= 50 && s.En_cm(i) != 0.0f; ++i) {
                out.Real(s.En_cm(i), F4_3);
                out.Real(s.En_lab(i), F4_3);
                if (beam) Neutron_Lab(out, s.c, s.Vfrag, s.vl, s.vt, s.phi, s.En_lab(i), i, u);
            }
            out.End();
        }
    }
    if (Run.LMD_Gammas) {
        // Sections 3 to 5 of the light fragment, 6 to 8 of the heavy one: the gammas competing
        // with the neutrons, the statistical gammas, the E2 gammas with the final state.
        struct Gammas {
            const char* sections[3];
            const Bounded_array<float>&competing, &statistical, &E2;
            int64_t n_statistical, n_E2;
            std::string_view label;
        };
        const Gammas fragments[2] = {
            {{"  3", "  4", "  5"},
             L.Array_Egn_light,
             L.Array_Eg1_light,
             L.Array_Eg2_light,
             V.Ig1_light,
             V.Ig2_light,
             std::string_view(V.Gs_Label_light.data(), size_t(V.Gs_Label_Size_light))},
            {{"  6", "  7", "  8"},
             L.Array_Egn_heavy,
             L.Array_Eg1_heavy,
             L.Array_Eg2_heavy,
             V.Ig1_heavy,
             V.Ig2_heavy,
             std::string_view(V.Gs_Label_heavy.data(), size_t(V.Gs_Label_Size_heavy))}};
        for (const Gammas& g : fragments) {
            Gamma_Line(out, g.sections[0], g.competing, g.competing.UBound(1));
            out.End();
            Gamma_Line(out, g.sections[1], g.statistical, g.n_statistical);
            out.End();
            Gamma_Line(out, g.sections[2], g.E2, g.n_E2);
            out.Text("  ");
            out.Text(g.label);
            out.End();
        }
    }
    platform::File_Write(Frame.Fnum_LMD, buffer);
}

// ---------------------------------------------------------------- progress
void Progress_Line() {
    const int64_t I = Frame.I_Event;
    const int64_t N = Run.N_Events;
    const bool show = (N >= 1000000 && 100 * I == N) || (N >= 100000 && (10 * I) % N == 0) ||
                      (N >= 10000 && (2 * I) % N == 0);
    if (!show) return;
    support::Line line;
    line << I << " Events (" << support::CINT_D(100.0 * double(I) / double(N)) << "% ) of " << N
         << " events processed at " << platform::Local_Date_Time();
    platform::Console_Line(line.str());
}

}  // namespace

void Event_Record() {
    Fission_Event& V = Event;
    const Calculation_Frame& F = Frame;

    // 1. Multiplicities of the whole event.
    V.Code_Pre_Size = 0;
    V.Epre_list.fill(0);
    Add_Fixed(Arr.NP, "NP", 1.0, F.N_pre_p);
    Add_Fixed(Arr.NNCN, "NNCN", 1.0, F.N_pre_n);
    V.Nu_tot = float(F.N_pre_n) + (float(V.N_sci_n) + V.Nu_frag);
    if (float(Arr.NN.LBound(1)) <= V.Nu_tot && V.Nu_tot <= float(Arr.NN.UBound(1))) {
        Arr.NN(support::CINT(V.Nu_tot)) += 1.0;
    } else {
        platform::Console_Line((support::Line("<W> NN out of bounds, I_nu =") << V.Nu_tot).str());
    }

    // 2. Pre-fission history of the event's mass loss.
    if (F.N_pre_np >= 1 && F.N_pre_np <= entrance::Max_Stored_Loss) Take_History(int(F.N_pre_np));

    // 3. List-mode record.
    if (!Run.LMD_Name.empty() && (Run.Out_PTB || !Run.Perturbed_Run)) Write_Record();

    // 4.-5. Event count and progress.
    Frame.I_Event += 1;
    Progress_Line();
}

}  // namespace zov::events
