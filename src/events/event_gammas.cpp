// Fourth stage of a fission event: the prompt gammas of both fragments after their last
// neutron. First statistical gammas from the deformed giant dipole resonance until less than
// 0.1 MeV is left above the yrast line; then a cascade of stretched E2 gammas down the yrast
// band of a rotor, two units of spin per gamma, which stops early at the spin of an isomer.
// The cascade energy is the rotational energy of the fragment, removed step by step.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "accum/accumulators.h"
#include "accum/bins.h"
#include "analyzers/analyzer_arrays.h"
#include "events/event_helpers.h"
#include "events/event_stages.h"
#include "events/event_state.h"
#include "params/tables.h"
#include "physics/deexcitation.h"
#include "physics/level_density.h"
#include "physics/nuclides.h"
#include "platform/console.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/random.h"

namespace zov::events {

using analyzers::Add_Fixed;
using analyzers::Arr;
using analyzers::Get_Fixed;
using support::Bounded_array;
using support::CINT;

namespace {

// A fragment's view of the event variables and lists of this stage.
struct Gamma_Fragment {
    bool light;
    int64_t Z, A;
    float J, E_r, Erot;
    float& J_gs;
    float& Irot;
    int64_t& Ig1;
    int64_t& Ig2;
    Bounded_array<float>& Eg1;
    Bounded_array<float>& Eg2;
    std::array<char, Fission_Event::Gs_Label_Length>& label;
    int& label_size;
    const char* Eg1_name;
    const char* Eg2_name;
};

// The final-state label from its pieces, cut at the label's length.
void Set_Label(Gamma_Fragment& f, std::initializer_list<std::string_view> pieces) {
    size_t n = 0;
    for (std::string_view p : pieces) {
        const size_t k = std::min(p.size(), f.label.size() - n);
        std::memcpy(f.label.data() + n, p.data(), k);
        n += k;
    }
    f.label_size = int(n);
}

// Step 4: statistical gammas until less than 0.1 MeV is left. A sampled energy that is not
// positive (or NaN) ends them.
void Statistical_Gammas(Gamma_Fragment& f, int64_t DJ) {
    const float s =
        float(0.3 * double(f.Erot) * (double(1 + DJ) * double(1 + DJ) / (double(DJ - 1) * double(DJ - 1))));
    float E_left = f.E_r;
    f.Ig1 = 0;
    while (E_left >= 0.1f) {
        const float e0 = physics::Egamma_Sample_Defo(float(f.Z), float(f.A), E_left);
        if (!(e0 > 0.0f)) break;
        const float e = Redraw(
            Redraw_Loop::Gamma, 0.0f, 2.0f * e0, e0, [&] { return support::Gauss_Rnd(e0, s); },
            [&](float x) { return 0.0f <= x && x <= 2.0f * e0; });
        f.Ig1 += 1;
        if (f.light) {
            analyzers::Set_Fixed(f.Eg1, f.Eg1_name, e, f.Ig1);
        } else if (f.Eg1.In_Bounds(f.Ig1)) {
            f.Eg1(f.Ig1) = e;
        } else {
            platform::Console_Line(
                (support::Line("<W> Array_Eg1_heavy out of bounds, Ig1_heavy = ") << f.Ig1).str());
        }
        Add_Gamma(f.light, e, false);
        E_left = E_left - e;
    }
}

// Steps 5 to 7: the moment of inertia of the post-neutron nucleus and its yrast E2 cascade
// from DJ down to 2, stopped by an isomer.
void Yrast_Cascade(Gamma_Fragment& f, int64_t IMAT, int64_t DJ) {
    const float Zf = float(f.Z), Af = float(f.A);
    float I = physics::J_Eff(Zf, Af);
    const double beta = double(Get_Fixed(params::Tables.Beta_gs, f.A - f.Z, f.Z));
    const double a = beta / 1.5853302793823634;
    I = float(double(I) * (1.0 + 0.5 * a + 1.2857142857142858 * (a * a)));
    f.Irot = I;

    const int64_t n_iso = physics::N_Isomers(IMAT);
    const params::Isomer_Rec* rec = nullptr;
    if (n_iso > 0) {
        const int64_t k = physics::Isomer_list_index(IMAT);
        if (params::Tables.IsoTab.In_Bounds(k)) rec = &params::Tables.IsoTab(k);
    }
    Set_Label(f, {"GS"});
    f.Ig2 = 0;
    const float J_round = float(CINT(f.J));
    const float f_shell = physics::J_Shell_Factor(Zf, Af);
    for (int64_t Jc = DJ; Jc >= 2; Jc -= 2) {
        if (rec) {
            const int64_t states =
                rec->N_states < params::Isomer_Rec::Max_State ? rec->N_states : params::Isomer_Rec::Max_State;
            for (int64_t k = 1; k <= states; ++k) {
                const float Jk = rec->J[size_t(k)];
                // The fragment's rounded spin is that of a state: no E2 gamma at all.
                if (Jc == DJ && Jk == J_round) return;
                if (f.J_gs + float(Jc) - 0.01f <= Jk && Jk <= f.J_gs + float(DJ) + 0.01f) {
                    Set_Label(f,
                              {"M(", support::Text_Of(Jk), "/", support::Text_Of(rec->Eexc[size_t(k)]), ")"});
                    return;
                }
            }
        }
        float j = 2.0f + float(Jc - 2) * (f_shell * f_shell);
        j = 0.65f * j * support::Max_S((12.0f - j) / 12.0f, 0.0f) + 0.45f * j;
        const float e = j * (j + 1.0f) / (2.0f * I) - (j - 2.0f) * (j - 1.0f) / (2.0f * I);
        f.Ig2 += 1;
        analyzers::Set_Fixed(f.Eg2, f.Eg2_name, e, f.Ig2);
        Add_Gamma(f.light, e, true);
    }
}

void Fragment_Gammas(Gamma_Fragment& f) {
    // 1.-2. Ground-state spin and the spin the E2 cascade removes (even, may be negative).
    const int64_t IMAT = physics::IMAT_of_ZA(f.Z, f.A);
    const params::Nuclear_Tables& T = params::Tables;
    f.J_gs = (IMAT >= T.NucTab.LBound(1) && IMAT <= T.NucTab.UBound(1)) ? T.NucTab(IMAT).J : 0.0f;
    const int64_t k = CINT(f.J - f.J_gs);
    const int64_t DJ = 2 * (k / 2);
    // 3. Entrance energy of the gamma stage.
    int64_t b;
    if (accum::Bin_keV_Nearest(f.E_r, b)) accum::Add_Eentrance(b, 1.0);
    Statistical_Gammas(f, DJ);
    Yrast_Cascade(f, IMAT, DJ);
}

}  // namespace

void Add_Gamma(bool light, float e, bool E2) {
    int64_t b;
    if (!(E2 ? accum::Bin_keV_Half_Up(e, b) : accum::Bin_keV_Nearest(e, b)) || b <= 0) return;
    physics::Gamma_Event_Counters& G = physics::Event_Gammas;
    (light ? G.N_gamma_light : G.N_gamma_heavy) += 1;
    G.N_gamma_event += 1;
    G.E_gamma_event += 1000.0f * e;
    accum::Add_Egamma(b, 1.0);
    if (light) {
        accum::Add_EgammaL(b, 1.0);
    } else {
        accum::Add_EgammaH(b, 1.0);
    }
    if (E2) accum::Add_EgammaE2(b, 1.0);
}

void Event_Gammas() {
    Fission_Event& V = Event;
    Event_Lists& L = Lists;
    physics::Gamma_Event_Counters& G = physics::Event_Gammas;
    Gamma_Fragment light{true,
                         V.Z1sci,
                         V.A1post,
                         V.J_light,
                         V.E_rest_light,
                         V.Erot_light,
                         V.J_gs_light,
                         V.Irot_light,
                         V.Ig1_light,
                         V.Ig2_light,
                         L.Array_Eg1_light,
                         L.Array_Eg2_light,
                         V.Gs_Label_light,
                         V.Gs_Label_Size_light,
                         "Array_Eg1_light",
                         "Array_Eg2_light"};
    Gamma_Fragment heavy{false,
                         V.Z2sci,
                         V.A2post,
                         V.J_heavy,
                         V.E_rest_heavy,
                         V.Erot_heavy,
                         V.J_gs_heavy,
                         V.Irot_heavy,
                         V.Ig1_heavy,
                         V.Ig2_heavy,
                         L.Array_Eg1_heavy,
                         L.Array_Eg2_heavy,
                         V.Gs_Label_heavy,
                         V.Gs_Label_Size_heavy,
                         "Array_Eg1_heavy",
                         "Array_Eg2_heavy"};
    Fragment_Gammas(light);
    Fragment_Gammas(heavy);

    // 8. Multiplicities of the event, then the counters start again.
    if (G.N_gamma_light <= Arr.NgammaA.UBound(2))
        Add_Fixed(Arr.NgammaA, "NgammaA", 1.0, V.A1post, G.N_gamma_light);
    if (G.N_gamma_heavy <= Arr.NgammaA.UBound(2))
        Add_Fixed(Arr.NgammaA, "NgammaA", 1.0, V.A2post, G.N_gamma_heavy);
    if (G.N_gamma_event <= Arr.NGammatot.UBound(1)) Add_If_In(Arr.NGammatot, 1.0, G.N_gamma_event);
    int64_t b;
    if (accum::Bin_keV_Sum(G.E_gamma_event, b)) accum::Add_Egammatot(b, 1.0);
    G = physics::Gamma_Event_Counters{};
}

}  // namespace zov::events
