// Third stage of a fission event: the prompt neutrons of both fragments. Each fragment
// evaporates with gamma competition; every neutron, emitted isotropically in its fragment's
// frame, is carried into the frame of the fissioning nucleus with the speed the Coulomb
// repulsion has given the fragment at the moment of emission. Then the post-neutron fragments,
// their yields, multiplicities and kinetic energies (recoils applied to the fully accelerated
// fragment, in the order of emission).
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
#include "physics/deexcitation.h"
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
struct Neutron_Fragment {
    bool light;
    int64_t frag;  // Prompt_Evap's fragment index (1 light, 2 heavy)
    // Copied when the view is built, as are the energies and spin below; the reference members
    // write straight through to Event and Lists.
    int64_t Z_sci, A_sci, Z_partner, A_partner;
    float Eexc, J, Ekin_pre;
    // Goes into Prompt_Evap as the stop level and comes back as the energy left, which the gamma
    // stage then spends.
    float& E_rest;
    int64_t& Z_post;
    int64_t& N_post;
    int64_t& A_post;
    float& Nu;
    // Speeds are in units where energy is mass number times speed squared, so a neutron's speed is
    // simply the root of its energy.
    float& V_full;
    float& Ekin_post;
    Bounded_array<float>& En_cm;
    Bounded_array<float>& Vn_cm;
    Bounded_array<float>& Vfrag_emit;
    Bounded_array<float>& Vn_long;
    Bounded_array<float>& Vn_trans;
    Bounded_array<float>& En_lab;
    Bounded_array<float>& Cos_lab;
    Bounded_array<float>& Phi_lab;
    Bounded_array<float>& Array_Egn;
    Bounded_array<double>& NN_frag;  // NNlight or NNheavy
};

// Steps 4 and 5 for one fragment: evaporation, the frame change of every stored neutron,
// the neutron spectra, the post-neutron yields and multiplicities.
void Fragment_Neutrons(Neutron_Fragment& f, float T_unused) {
    Fission_Event& V = Event;
    Bounded_array<float>& Tn = Lists.Tn_emit;
    const int64_t m = V.I_Mode;

    // The zeros matter: the first zero En_cm ends the neutron loop below, and a zero Vn_long is
    // skipped by Post_Neutron_Energy. Lists not cleared here keep old values beyond this event's
    // last neutron.
    for (int64_t i = 1; i <= 50; ++i) {
        f.En_cm(i) = 0.0f;
        f.Vn_long(i) = 0.0f;
        f.Vn_trans(i) = 0.0f;
        Tn(i) = 0.0f;
    }
    for (int64_t i = 1; i <= 100; ++i) f.Array_Egn(i) = 0.0f;

    f.E_rest = 0.0f;  // stop level of the evaporation
    float Z_out = 0.0f, A_out = 0.0f;
    physics::Prompt_Evap(f.frag, Z_out, A_out, f.E_rest, f.En_cm, Tn, float(f.Z_sci), float(f.A_sci), f.Eexc,
                         T_unused, f.J, f.Array_Egn);
    f.Z_post = CINT(Z_out);
    f.N_post = CINT(A_out - Z_out);
    // The mass is rebuilt from the rounded Z and N, so A = Z + N holds exactly for the indices
    // used below.
    f.A_post = f.Z_post + f.N_post;
    // Final speed after full acceleration: 100 MeV on mass 100 gives 1.0. A negative energy gives
    // 0 instead of NaN.
    f.V_full = Sqrt_Energy(f.Ekin_pre / float(f.A_sci));

    physics::Coulomb_March march;
    bool marching = false;
    for (int64_t i = 1; i <= 50 && f.En_cm(i) != 0.0f; ++i) {
        const float vc = std::sqrt(f.En_cm(i));
        f.Vn_cm(i) = vc;
        // The fragment's speed at the emission; the neutrons' times rise, so one march of the
        // Coulomb acceleration serves all of them.
        float Vf = f.V_full;
        // Neutrons emitted later than 100 on the scale of Tn take the final speed without a march.
        // The negated test sends a NaN time to the march as well.
        if (!(Tn(i) > 100.0f)) {
            // Started at the first neutron that needs it and then only continued, so a fragment
            // with late neutrons alone never pays for the integration.
            if (!marching) {
                march.Start(float(f.A_sci), float(f.Z_sci), float(f.A_partner), float(f.Z_partner), V.TKE,
                            V.Ekin_sci);
                marching = true;
            }
            Vf = march.Speed(Tn(i));
        }
        f.Vfrag_emit(i) = Vf;
        // A cosine uniform in -1 to 1 makes the emission isotropic. This draw precedes the one for
        // the azimuth; swapping them changes the random sequence of the run.
        const float vl = float((2.0 * support::Uniform_Rnd() - 1.0) * double(vc));
        // Rounding can make the difference slightly negative when the neutron flies almost along
        // the axis; Sqrt_Energy turns that into 0.
        const float vt = Sqrt_Energy(vc * vc - vl * vl);
        f.Vn_long(i) = vl;
        f.Vn_trans(i) = vt;
        // Only the component along the fragment's motion changes with the frame. Example: vc = 1,
        // Vf = 1 and a draw of 0.75 give vl = 0.5 and vt = 0.866; then along = 1.5, E = 0.75 +
        // 2.25 = 3.0 and the cosine is 1.5 / 1.732 = 0.866.
        const float along = vl + Vf;
        const float v = std::sqrt(vt * vt + along * along);
        const float E = v * v;
        f.En_lab(i) = E;
        // Runs on from the light to the heavy fragment, so the light fragment's neutrons come
        // first in the joint lists.
        V.I_nu_all += 1;
        const int64_t n = V.I_nu_all;
        Lists.En_lab_all(n) = E;
        const float c = along / v;
        f.Cos_lab(i) = c;
        const float phi = float(360.0 * support::Uniform_Rnd());
        f.Phi_lab(i) = phi;
        // Directions relative to the light fragment's.
        const float c_light = f.light ? c : -c;
        Lists.Cos_lab_all(n) = c_light;
        float phi_light = phi;
        if (!f.light) {
            // The heavy fragment flies the opposite way, so the azimuth turns by half a circle and
            // is brought back to at most 360: 270 becomes 450 and then 90.
            phi_light = phi + 180.0f;
            if (phi_light > 360.0f) phi_light -= 360.0f;
        }
        Lists.Phi_lab_all(n) = phi_light;

        Add_Neutron_Spectra(f.light, E, c_light, f.En_cm(i), f.A_sci, f.A_post);
    }

    // Yields carry the event weight, while the multiplicity counts further down add 1 per event.
    const double W = double(Setup.W_Event);
    Add_Fixed(Arr.APOST, "APOST", W, f.A_post);
    Add_Fixed(Arr.AMPOST, "AMPOST", W, m, f.A_post);
    Add_Fixed(Arr.ZPOST, "ZPOST", W, f.Z_post);
    Add_Fixed(Arr.ZMPOST, "ZMPOST", W, m, f.Z_post);
    Add_Fixed(Arr.NPOST, "NPOST", W, f.N_post);
    Add_Fixed(Arr.NMPOST, "NMPOST", W, m, f.N_post);
    accum::Add_NZPOST(f.N_post, f.Z_post, W);

    // Taken from the mass balance and not from the number of listed energies.
    const int64_t nu = f.A_sci - f.A_post;
    f.Nu = float(nu);
    if (0 <= nu && nu <= 50) Add_If_In(f.NN_frag, 1.0, nu);
    if (0 <= nu && nu <= 20) {
        Add_Fixed(Arr.N2dpost, "N2dpost", 1.0, f.A_post, nu);
        Add_Fixed(Arr.N2dpre, "N2dpre", 1.0, f.A_sci, nu);
    }
}

// Step 9: the post-neutron kinetic energy of a fragment from the recoils of its neutrons.
float Post_Neutron_Energy(const Neutron_Fragment& f) {
    // Needs Fragment_Neutrons to have run for this fragment, since it reads the recoil lists and
    // A_post. It starts from the full speed, not from the speeds at emission.
    float V = Sqrt_Energy(f.Ekin_pre / float(f.A_sci));
    float M = float(f.A_sci);
    for (int64_t i = 1; i <= 50; ++i) {
        if (f.Vn_long(i) == 0.0f) continue;
        // The mass drops before the recoil is applied, because the momentum is shared with what
        // remains. From mass 100, a neutron with vl = 0.99 slows the fragment by 0.99 / 99 = 0.01.
        M = M - 1.0f;
        V = V - f.Vn_long(i) / M;
        const float across = f.Vn_trans(i) / M;
        // The sideways recoil adds in quadrature, and the resulting speed becomes the axis for the
        // next neutron.
        V = std::sqrt(V * V + across * across);
    }
    return float(f.A_post) * (V * V);
}

}  // namespace

// E and c belong to the frame of the fissioning nucleus, with c measured from the light fragment's
// direction for either fragment; e is the energy in the emitting fragment's own frame. The channel
// comes from Event, so it must be drawn already.
void Add_Neutron_Spectra(bool light, float E, float c, float e, int64_t A_sci, int64_t A_post) {
    const int64_t m = Event.I_Mode;
    const int64_t N_pre_n = Frame.N_pre_n;
    const int64_t N_pre_p = Frame.N_pre_p;
    if (E > 0.4f) {
        int64_t d;
        // Flooring, unlike truncation, keeps the bins around zero equally wide: 0.866 goes to 86
        // and -0.005 to -1.
        if (support::Index_Of(double(support::Floor_S(100.0f * c)), d))
            Add_Fixed(Arr.Ndirlight, "Ndirlight", 1.0, d);
    }
    int64_t j;
    // This spectrum is looked up in eV, hence the factor on the MeV value.
    if (analyzers::ENfrvar_Bin(1.0e6 * double(E), j)) Arr.ENfrvar(j) += 1.0;
    int64_t b;
    if (accum::Bin_keV_Floor(E, b)) {
        accum::Add_ENfr(b, 1.0);
        // A light-fragment neutron counts in ENfrC only below the array's current upper
        // bounds (which the heavy fragment's neutrons may have grown).
        if (!light || accum::ENfrC_Takes_Light(N_pre_n, N_pre_p)) accum::Add_ENfrC(N_pre_n, N_pre_p, b, 1.0);
        Add_Fixed(Arr.ENM, "ENM", 1.0, m, b);
        if (light) {
            Add_Fixed(Arr.ENlight, "ENlight", 1.0, b);
        } else {
            Add_Fixed(Arr.ENheavy, "ENheavy", 1.0, b);
        }
    }
    if (accum::Bin_01MeV(E, b)) {
        // The same neutron is filed under the fragment's mass before and after the whole
        // evaporation.
        Add_Fixed(Arr.ENApre2d, "ENApre2d", 1.0, A_sci, b);
        Add_Fixed(Arr.ENApost2d, "ENApost2d", 1.0, A_post, b);
    }
    // From here on b is binned from e, so these spectra are in the fragment frame; the index from
    // E must not be reused.
    if (accum::Bin_01MeV(e, b)) {
        accum::Add_ENApre2dfs(A_sci, b, 1.0);
        accum::Add_ENApost2dfs(A_post, b, 1.0);
    }
    if (accum::Bin_keV_Nearest(e, b)) accum::Add_ENfrfs(b, 1.0);
}

void Event_Neutrons() {
    Fission_Event& V = Event;
    Event_Lists& L = Lists;
    const int64_t m = V.I_Mode;
    const Channel_Rows rows = Rows_Of(m);

    // 1. The event's gamma counters.
    physics::Event_Gammas = physics::Gamma_Event_Counters{};

    // 2. Kinetic energy of the fragments at scission.
    const float mean = 0.4f * physics::E_Saddle_Scission(float(Frame.Z_fis), float(Frame.A_fis),
                                                         params::Par.ESHIFTSASCI_coll);
    // The width equals the mean, so negative draws are common and are rejected. With an infinite
    // upper end, the fallback for a finite mean is 0. The value must be set before the fragments
    // are treated, as the Coulomb march starts from it.
    V.Ekin_sci = Redraw(
        Redraw_Loop::Ekin_sci, 0.0f, INFINITY, mean, [&] { return support::Gauss_Rnd(mean, mean); },
        [](float x) { return x >= 0.0f; });

    // 3.-5. Light fragment, then heavy.
    V.I_nu_all = 0;
    // Initialised by position, so the entries must follow the member order of Neutron_Fragment;
    // many neighbours share a type, and a swap would still compile.
    Neutron_Fragment light{true,
                           1,
                           V.Z1sci,
                           V.A1sci,
                           V.Z2sci,
                           V.A2sci,
                           V.Eexc_light,
                           V.J_light,
                           V.Ekin_light_pre,
                           V.E_rest_light,
                           V.Z1post,
                           V.N1post,
                           V.A1post,
                           V.Nu_light,
                           V.V_light_full,
                           V.Ekin_light_post,
                           L.En_cm_light,
                           L.Vn_cm_light,
                           L.Vfrag_emit_light,
                           L.Vn_long_light,
                           L.Vn_trans_light,
                           L.En_lab_light,
                           L.Cos_lab_light,
                           L.Phi_lab_light,
                           L.Array_Egn_light,
                           Arr.NNlight};
    // The mirror of the light view: the light fragment is now the partner in the Coulomb march.
    Neutron_Fragment heavy{false,
                           2,
                           V.Z2sci,
                           V.A2sci,
                           V.Z1sci,
                           V.A1sci,
                           V.Eexc_heavy,
                           V.J_heavy,
                           V.Ekin_heavy_pre,
                           V.E_rest_heavy,
                           V.Z2post,
                           V.N2post,
                           V.A2post,
                           V.Nu_heavy,
                           V.V_heavy_full,
                           V.Ekin_heavy_post,
                           L.En_cm_heavy,
                           L.Vn_cm_heavy,
                           L.Vfrag_emit_heavy,
                           L.Vn_long_heavy,
                           L.Vn_trans_heavy,
                           L.En_lab_heavy,
                           L.Cos_lab_heavy,
                           L.Phi_lab_heavy,
                           L.Array_Egn_heavy,
                           Arr.NNheavy};
    // Light must come before heavy: both use the one Tn_emit list, append to the joint lists and
    // draw from the same random sequence.
    Fragment_Neutrons(light, Get_Fixed(Arr.TempFF, rows.row, rows.frag_light, V.A1sci));
    Fragment_Neutrons(heavy, Get_Fixed(Arr.TempFF, rows.row, rows.frag_heavy, V.A2sci));

    // 6.-8. Multiplicities.
    V.Nu_frag = V.Nu_light + V.Nu_heavy;
    // Counts the neutrons of the two fragments only; those emitted at scission are already gone
    // from A1sci and A2sci.
    const int64_t nu = CINT(V.Nu_frag);
    if (0 <= nu && nu <= 50) Add_If_In(Arr.NNfr, 1.0, nu);
    const int64_t n_pre = Frame.N_pre_n;
    // Both fragments are entered, so an event counts twice here; the second index is the frame's
    // N_pre_n, not nu.
    for (int64_t A : {V.A1sci, V.A2sci}) Add_If_In(Arr.Nmulti2dpre, 1.0, A, n_pre);
    for (int64_t A : {V.A1post, V.A2post}) Add_If_In(Arr.Nmulti2dpost, 1.0, A, n_pre);
    // The range is tested on the float first, which also keeps a NaN away from the conversion to
    // an index.
    if (0 <= nu && nu <= 20 && 0.0f <= V.TKE && V.TKE <= 250.0f) {
        Add_If_In(Arr.nuTKEpre, 1.0, CINT(V.TKE), nu);
    }

    // 9.-10. Post-neutron kinetic energies.
    V.Ekin_light_post = Post_Neutron_Energy(light);
    V.Ekin_heavy_post = Post_Neutron_Energy(heavy);
    V.TKE_post = V.Ekin_light_post + V.Ekin_heavy_post;
    if (0 <= nu && nu <= 20 && 0.0f <= V.TKE_post && V.TKE_post <= 250.0f) {
        Add_If_In(Arr.nuTKEpost, 1.0, CINT(V.TKE_post), nu);
    }

    // 11.-12. Post-neutron kinetic-energy distributions, nuclide yields and spins.
    for (float E : {V.Ekin_light_post, V.Ekin_heavy_post}) {
        // The strict test comes before rounding and Add_If_In tests the index again after it. With
        // an upper bound of 200, 199.7 would pass and land in bin 200, while 200.0 would be left
        // out.
        if (Strictly_Inside(Arr.Ekinpost, E)) {
            Add_If_In(Arr.Ekinpost, 1.0, CINT(E));
            Add_If_In(Arr.EkinpostM, 1.0, m, CINT(E));
        }
    }
    if (Strictly_Inside(Arr.TKEpost, V.TKE_post)) {
        Add_If_In(Arr.TKEpost, 1.0, CINT(V.TKE_post));
        Add_If_In(Arr.TKEpostM, 1.0, m, CINT(V.TKE_post));
    }
    int64_t b;
    if (accum::Bin_MeV(V.Ekin_light_post, b)) accum::Add_AEkinpost(V.A1post, b, 1.0);
    if (accum::Bin_MeV(V.Ekin_heavy_post, b)) accum::Add_AEkinpost(V.A2post, b, 1.0);
    if (accum::Bin_MeV(V.TKE_post, b)) {
        // The total energy is one value per event, filed under each of the two masses.
        accum::Add_ATKEpost(V.A1post, b, 1.0);
        accum::Add_ATKEpost(V.A2post, b, 1.0);
    }
    const double W = double(Setup.W_Event);
    accum::Add_ZISOPOST(V.A1post, V.Z1post, W);
    accum::Add_ZISOPOST(V.A2post, V.Z2post, W);
    // The spin is the one the evaporation started with, filed under the nuclide left after it.
    if (accum::Bin_Spin(V.J_light, b)) accum::Add_JFRAGpost(V.N1post, V.Z1post, b, 1.0);
    if (accum::Bin_Spin(V.J_heavy, b)) accum::Add_JFRAGpost(V.N2post, V.Z2post, b, 1.0);
}

}  // namespace zov::events
