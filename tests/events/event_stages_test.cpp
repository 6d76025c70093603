// The stages of a fission event on a set-up bin: fragments, energies, neutrons and gammas,
// their balances and counting rules, and the guarded paths (redraw caps, repairs, overflows).
#include "events/event_stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "events_fixture.h"
#include "physics/masses.h"
#include "platform/stops.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace {

using namespace zov::events;
Channel_Setup& Chan = zov::events::Setup;
using zov::analyzers::Arr;
namespace accum = zov::accum;
zov::run::Run_State& St = zov::run::Run;

using Event_Stages_Test = events_test::Events_Test;

template <class T>
double Sum(const zov::support::Bounded_array<T>& a) {
    double s = 0;
    for (size_t i = 0; i < a.Size(); ++i) s += double(a.Data()[i]);
    return s;
}

// Every event of U-235 thermal fission keeps its nucleon numbers, its energy balance and the
// counting rules of its distributions: a multiplicity once per event, a spectrum once per
// particle, a yield twice (both fragments) with the event weight.
TEST_F(Event_Stages_Test, Thermal_Events_Keep_Nucleons_Energy_And_Counts) {
    Open_Bin();
    const Fission_Event& V = Event;
    const int n = 2000;
    int64_t neutrons = 0, competing = 0;
    for (int i = 0; i < n; ++i) {
        One_Event();
        SCOPED_TRACE(i);
        ASSERT_GE(V.A2draw, V.A1draw);
        ASSERT_GE(V.A1draw, 1.0f);
        ASSERT_EQ(V.Z1sad + V.Z2sad, 92);
        ASSERT_EQ(V.A1sad + V.A2sad, 236);
        // Cold fragments at scission: nothing emitted there.
        ASSERT_EQ(V.N_sci_n, 0);
        ASSERT_EQ(V.A1sci, V.A1sad);
        ASSERT_EQ(V.Z2sci, V.Z2sad);
        ASSERT_NEAR(V.Etot_light + V.Etot_heavy + V.TKE, V.E_avail, 1e-4f * V.E_avail);
        ASSERT_FLOAT_EQ(V.E_avail, Chan.E_at_fission + V.Qvalue_sci);
        ASSERT_NEAR(V.Ekin_light_pre + V.Ekin_heavy_pre, V.TKE, 1e-4f * V.TKE);
        ASSERT_GE(V.J_light, 0.0f);
        ASSERT_EQ(V.Nu_light, float(V.A1sci - V.A1post));
        ASSERT_EQ(V.Z1post, V.Z1sci);
        ASSERT_EQ(V.Nu_tot, V.Nu_light + V.Nu_heavy);
        ASSERT_EQ(V.I_nu_all, int64_t(V.Nu_frag));
        // Each neutron carries its speed away: the recoils cost kinetic energy on average, and
        // a fragment without neutrons keeps its energy (its final mass, its full speed).
        if (V.Nu_light == 0.0f) {
            ASSERT_NEAR(V.Ekin_light_post, V.Ekin_light_pre, 1e-4f * V.TKE);
        }
        neutrons += V.I_nu_all;
        for (auto* list : {&Lists.Array_Egn_light, &Lists.Array_Egn_heavy}) {
            for (int64_t k = 1; k <= 100 && (*list)(k) != 0.0f; ++k)
                competing += zov::support::CINT(1000.0f * (*list)(k)) > 0;
        }
    }
    EXPECT_EQ(Frame.I_Event, n);
    EXPECT_EQ(Frame.N_Events_Mode[10], n);
    EXPECT_EQ(std::accumulate(Frame.N_Events_Mode.begin(), Frame.N_Events_Mode.begin() + 8, int64_t{0}), n);
    for (auto* once : {&Arr.NNsci, &Arr.NN, &Arr.NNfr, &Arr.NNlight, &Arr.NNheavy, &Arr.NP, &Arr.NNCN,
                       &Arr.NGammatot, &Arr.TKEpre, &Arr.TKEpost, &Arr.TotXE}) {
        EXPECT_EQ(Sum(*once), n);
    }
    EXPECT_EQ(Arr.NNsci(0), n);
    EXPECT_EQ(Sum(accum::Acc.ENfr), double(neutrons));
    EXPECT_EQ(Sum(accum::Acc.ENfrfs), double(neutrons));
    EXPECT_EQ(Sum(Arr.ENlight) + Sum(Arr.ENheavy), double(neutrons));
    EXPECT_EQ(Sum(accum::Acc.Eentrance), 2.0 * n);
    EXPECT_EQ(Sum(accum::Acc.ATKEpre), 2.0 * n);
    EXPECT_EQ(Sum(Arr.NZPRE), 2.0 * n);
    const double W = Chan.W_Event;
    EXPECT_NEAR(Sum(Arr.APRE), 2.0 * n * W, 1e-9);
    EXPECT_NEAR(Sum(Arr.APOST), 2.0 * n * W, 1e-9);
    EXPECT_NEAR(Sum(accum::Acc.NZPOST), 2.0 * n * W, 1e-9);
    // The gammas of the gamma stage are in EgammaL or EgammaH and in Egamma; those competing
    // with the neutrons in Egamma only.
    EXPECT_GT(competing, 0);
    EXPECT_EQ(Sum(accum::Acc.EgammaL) + Sum(accum::Acc.EgammaH) + double(competing), Sum(accum::Acc.Egamma));
    EXPECT_EQ(Console_Text(), "");
}

// A selected channel gives every event; S11 and S22 draw their charge at the unchanged charge
// density with the symmetric width.
TEST_F(Event_Stages_Test, Selected_Channel_Gives_Every_Event) {
    for (int64_t m : {3, 6, 7}) {
        SCOPED_TRACE(m);
        St.I_Mode_selected = m;
        Open_Bin();
        for (int i = 0; i < 200; ++i) {
            One_Event();
            ASSERT_EQ(Event.I_Mode, m);
            if (m >= 6) {
                ASSERT_EQ(Event.Z2mean, float(double(Event.A2draw) * 92.0 / 236.0));
            }
        }
        EXPECT_EQ(Frame.N_Events_Mode[size_t(m)], 200);
        EXPECT_EQ(Frame.N_Events_Mode[10], 200);
    }
}

// Hot fragments: an intrinsic sum at the threshold emits nothing; above it each fragment
// evaporates down to its stop level. The eleventh neutron at scission leaves the code
// unchanged, and a multiplicity above 50 is dropped from NNsci with one warning.
TEST_F(Event_Stages_Test, Neutrons_Of_Hot_Fragments_At_Scission) {
    struct Case {
        float E_intr;  // EPART of each fragment
        float thresh;
        int64_t min_n, max_n;
    };
    const Case cases[] = {
        {25.0f, 50.0f, 0, 0}, {25.0f, 49.99f, 1, 10}, {150.0f, 1.0f, 11, 50}, {600.0f, 1.0f, 51, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.E_intr);
        St.I_Mode_selected = 2;
        Open_Bin();
        Arr.EPART.Fill(c.E_intr);
        Chan.E_hot_thresh = c.thresh;
        Event_Fragments();
        const Fission_Event& V = Event;
        EXPECT_GE(V.N_sci_n, c.min_n);
        EXPECT_LE(V.N_sci_n, c.max_n);
        EXPECT_EQ(V.A1sad - V.A1sci + V.A2sad - V.A2sci, V.N_sci_n);
        EXPECT_EQ(V.Z1sci, V.Z1sad);
        EXPECT_EQ(V.Asci, 236 - V.N_sci_n);
        EXPECT_EQ(Sum(accum::Acc.ENsci), double(V.N_sci_n));
        std::string code(10, '0');
        for (int64_t k = 0; k < V.N_sci_n && k < 10; ++k) code[size_t(k)] = '5';
        EXPECT_EQ(std::string(V.Code_Sci.data(), 10), code);
        for (int64_t k = 1; k <= V.N_sci_n; ++k) EXPECT_GT(V.En_sci_list[size_t(k)], 0.0f) << k;
        if (V.N_sci_n <= 50) {
            EXPECT_EQ(Arr.NNsci(V.N_sci_n), 1.0);
            EXPECT_EQ(Console_Text(), "");
        } else {
            EXPECT_EQ(Sum(Arr.NNsci), 0.0);
            EXPECT_EQ(Console_Text(), "<W> Index outside the bounds of array NNsci; value not added.\n");
        }
    }
}

// Energy balance negative after four spin draws: the report, the repair that leaves 1 MeV for
// the kinetic energy, and the balance that then holds with a TKE that may be negative. The
// spin draws fill their distributions once per pass. A negative TKE gives the fragments no
// speed (no NaN) in the later stages.
TEST_F(Event_Stages_Test, Excessive_Excitation_Is_Reported_And_Repaired) {
    St.I_Mode_selected = 2;
    Open_Bin();
    Chan.E_at_fission = -300.0f;
    Event_Fragments();
    Event_Energies();
    const Fission_Event& V = Event;
    EXPECT_EQ(Event_Run.N_Excess_E, 1);
    EXPECT_EQ(Sum(accum::Acc.JFRAGpre), 8.0);
    EXPECT_EQ(Sum(accum::Acc.AQpre), 8.0);
    EXPECT_EQ(Sum(Arr.Qvalues), 4.0);
    EXPECT_NEAR(V.Etot_light + V.Etot_heavy + V.TKE, V.E_avail, 1e-3f);
    EXPECT_LT(V.TKE, 0.0f);
    const std::string text = Console_Text();
    const char* labels[] = {"<E> Event with excessive excitation energy found.\n",
                            "I_A_light,I_Z_light,I_A_heavy,I_Z_heavy    ",
                            "Q value,TKE,I_Mode           ",
                            "Eexc_light,Eexc_heavy,Erot_light,Erot_heavy              ",
                            "J_rms_light,J_rms_heavy      ",
                            "J_light,J_heavy              ",
                            "Ecoll_light,Eintr_light      ",
                            "Ecoll_heavy,Eintr_heavy      ",
                            "I_Mode,Edefo(light),Edefo_(heavy)          2             "};
    size_t at = 0;
    for (const char* label : labels) {
        const size_t found = text.find(label, at);
        ASSERT_NE(found, std::string::npos) << label << "\n" << text;
        at = found;
    }
    const std::string first = "I_A_light,I_Z_light,I_A_heavy,I_Z_heavy    " + std::to_string(V.A1sci);
    EXPECT_NE(text.find(first), std::string::npos) << text;

    Event_Neutrons();
    EXPECT_EQ(V.V_light_full, 0.0f);
    EXPECT_EQ(V.V_heavy_full, 0.0f);
    EXPECT_FALSE(std::isnan(V.TKE_post));
    Event_Gammas();
    Event_Record();
}

// The 100th repaired event of the program run ends it with exit status 1; an event with no
// excitation at all keeps 0 through the repair, and a NaN mean of the intrinsic energy (a NaN
// entry of the energy-sorting table) ends its redraw at 0 with one warning per calculation.
TEST_F(Event_Stages_Test, Hundredth_Repair_Stops_And_Empty_Fragments_Stay_Empty) {
    St.I_Mode_selected = 2;
    Open_Bin();
    zov::params::Par.ECOLLFRAC = 0.0f;
    Arr.EPART.Fill(std::numeric_limits<float>::quiet_NaN());
    Arr.Edefo.Fill(0.0f);
    Arr.SpinRMSNZ.Fill(0.0f);
    Chan.E_gap = {};
    Chan.E_at_fission = -300.0f;
    const Fission_Event& V = Event;
    for (int i = 0; i < 2; ++i) {
        Event_Fragments();
        Event_Energies();
        EXPECT_EQ(V.Eexc_light, 0.0f);
        EXPECT_EQ(V.Eexc_heavy, 0.0f);
        EXPECT_EQ(V.E_intr_light, 0.0f);
        EXPECT_EQ(V.E_frag_sum, 0.0f);
        EXPECT_EQ(V.TKE, V.E_avail);
    }
    const std::string text = Console_Text();
    const std::string cap =
        "<W> Intrinsic excitation energy not drawn within its limits in 10000 tries; the nearest limit "
        "taken.\n";
    ASSERT_NE(text.find(cap), std::string::npos) << text;
    EXPECT_EQ(text.find(cap, text.find(cap) + 1), std::string::npos);
    EXPECT_EQ(Event_Run.N_Excess_E, 2);

    Event_Run.N_Excess_E = 98;
    Event_Fragments();
    Event_Energies();
    Event_Fragments();
    try {
        Event_Energies();
        ADD_FAILURE() << "no stop";
    } catch (const zov::platform::Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
        EXPECT_EQ(stop.text, "<S> Calculation stopped due to numerical problem.");
    }
    EXPECT_EQ(Event_Run.N_Excess_E, 100);
}

// Two fragments without intrinsic energy in the energy-sorting table (a nucleus below every
// barrier, such as Hg-180 at 10 MeV) have no even-odd shift to share: their means stay 0, so
// each fragment's intrinsic energy is its pairing energy taken off a zero draw, at the first
// draw, in the macroscopic-microscopic blend of channel 0 as in the other channels.
TEST_F(Event_Stages_Test, Fragments_Without_Intrinsic_Energy_Keep_Their_Pairing_Term) {
    for (int64_t mode : {2, 0}) {
        SCOPED_TRACE(mode);
        St.I_Mode_selected = mode;
        Open_Bin();
        Arr.EPART.Fill(0.0f);
        const Fission_Event& V = Event;
        int shifted = 0;
        for (int i = 0; i < 40; ++i) {
            Event_Fragments();
            Event_Energies();
            SCOPED_TRACE(i);
            const float pair_l = -zov::physics::E_Pair(V.Z1sci, V.A1sci);
            const float pair_h = -zov::physics::E_Pair(V.Z2sci, V.A2sci);
            if (mode == 0) {
                ASSERT_EQ(V.E_intr_light_S0_mic, pair_l);
                ASSERT_EQ(V.E_intr_heavy_S0_mic, pair_h);
                ASSERT_TRUE(std::isfinite(V.E_intr_light_mean) && std::isfinite(V.E_intr_heavy_mean));
                ASSERT_GE(V.E_intr_light, 0.0f);
            } else {
                ASSERT_EQ(V.E_intr_light_mean, 0.0f);
                ASSERT_EQ(V.E_intr_heavy_mean, 0.0f);
                ASSERT_EQ(V.E_intr_light, pair_l);
                ASSERT_EQ(V.E_intr_heavy, pair_h);
            }
            if (V.Z1sci % 2 == 0) ++shifted;  // the even-odd shift was drawn
        }
        EXPECT_GT(shifted, 0);
        EXPECT_EQ(Console_Text().find("<W>"), std::string::npos);
    }
}

// A fragment left below its separation energy emits nothing: its post-neutron nucleus is its
// nucleus at scission and NNlight(0) grows; the other fragment's neutrons after the time 100
// see the fully accelerated fragment.
TEST_F(Event_Stages_Test, Fragment_Below_Separation_Energy_Emits_No_Neutron) {
    Open_Bin();
    int64_t late = 0;
    for (int i = 0; i < 300; ++i) {
        Event_Fragments();
        Event_Energies();
        Event.Eexc_light = 0.0f;
        Event_Neutrons();
        ASSERT_EQ(Event.A1post, Event.A1sci);
        ASSERT_EQ(Event.Z1post, Event.Z1sci);
        ASSERT_EQ(Event.Nu_light, 0.0f);
        ASSERT_EQ(Lists.En_cm_light(1), 0.0f);
        // The times in Tn_emit are the heavy fragment's now.
        for (int64_t k = 1; k <= 50 && Lists.En_cm_heavy(k) != 0.0f; ++k) {
            if (Lists.Tn_emit(k) > 100.0f) {
                ASSERT_EQ(Lists.Vfrag_emit_heavy(k), Event.V_heavy_full);
                ++late;
            } else {
                ASSERT_LT(Lists.Vfrag_emit_heavy(k), Event.V_heavy_full);
            }
        }
        Event_Gammas();
        Event_Record();
    }
    EXPECT_EQ(Arr.NNlight(0), 300.0);
    EXPECT_GT(late, 0);
}

// The spectra of one neutron: the angle to the light fragment counts only above 0.4 MeV, the
// keV spectra take the bin below (frame of the fissioning nucleus) and the nearest bin
// (fragment frame), and ENfrC takes a light-fragment neutron only below its upper bounds, which
// a heavy-fragment neutron grows.
TEST_F(Event_Stages_Test, Spectra_Of_One_Neutron) {
    Open_Bin();
    Event.I_Mode = 2;
    Add_Neutron_Spectra(true, 0.4f, 0.5f, 0.0015f, 96, 95);
    EXPECT_EQ(Sum(Arr.Ndirlight), 0.0);
    EXPECT_EQ(accum::Get_ENfr(400), 1.0);
    EXPECT_EQ(accum::Get_ENfrfs(2), 1.0);  // 1.5 keV to the even bin
    EXPECT_EQ(Arr.ENlight(400), 1.0);
    EXPECT_EQ(Arr.ENM(2, 400), 1.0);
    EXPECT_EQ(Arr.ENApre2d(96, 4), 1.0);
    EXPECT_EQ(Arr.ENApost2d(95, 4), 1.0);
    EXPECT_EQ(accum::Get_ENfrC(0, 0, 400), 1.0);
    Add_Neutron_Spectra(false, std::nextafter(0.4f, 1.0f), -1.0f, 0.0025f, 140, 139);
    EXPECT_EQ(Arr.Ndirlight(-100), 1.0);
    EXPECT_EQ(accum::Get_ENfrfs(2), 2.0);
    EXPECT_EQ(Arr.ENheavy(400), 1.0);

    Frame.N_pre_n = 5;  // the first upper bound of ENfrC
    Add_Neutron_Spectra(true, 1.0f, 0.0f, 1.0f, 96, 95);
    EXPECT_EQ(accum::Get_ENfrC(5, 0, 1000), 0.0);
    Add_Neutron_Spectra(false, 1.0f, 0.0f, 1.0f, 140, 139);
    EXPECT_EQ(accum::Get_ENfrC(5, 0, 1000), 1.0);
    Frame.N_pre_n = 6;
    Add_Neutron_Spectra(false, 1.0f, 0.0f, 1.0f, 140, 139);
    EXPECT_EQ(accum::Acc.ENfrC.UBound(1), 6);
    Frame.N_pre_n = 5;
    Add_Neutron_Spectra(true, 1.0f, 0.0f, 1.0f, 96, 95);
    EXPECT_EQ(accum::Get_ENfrC(5, 0, 1000), 2.0);
}

// A gamma of 2.5 keV goes to bin 3 as an E2 gamma and to bin 2 as a statistical one; a gamma
// below half a keV is not counted at all.
TEST_F(Event_Stages_Test, Gamma_Bins_Of_Statistical_And_E2_Gammas) {
    Open_Bin();
    zov::physics::Gamma_Event_Counters& G = zov::physics::Event_Gammas;
    Add_Gamma(true, 0.0025f, true);
    EXPECT_EQ(accum::Get_Egamma(3), 1.0);
    EXPECT_EQ(accum::Get_EgammaL(3), 1.0);
    EXPECT_EQ(accum::Get_EgammaE2(3), 1.0);
    Add_Gamma(false, 0.0025f, false);
    EXPECT_EQ(accum::Get_Egamma(2), 1.0);
    EXPECT_EQ(accum::Get_EgammaH(2), 1.0);
    EXPECT_EQ(Sum(accum::Acc.EgammaE2), 1.0);
    Add_Gamma(true, 0.0004f, true);
    Add_Gamma(true, 0.0004f, false);
    EXPECT_EQ(Sum(accum::Acc.Egamma), 2.0);
    EXPECT_EQ(G.N_gamma_light, 1);
    EXPECT_EQ(G.N_gamma_heavy, 1);
    EXPECT_EQ(G.N_gamma_event, 2);
    EXPECT_FLOAT_EQ(G.E_gamma_event, 5.0f);
}

// The yrast cascade of a fragment after its statistical gammas: from DJ (its spin above the
// ground-state spin, rounded to even) down to 2, stopped before the gamma at an isomer's spin
// with the isomer's label, or at once when the fragment's rounded spin is that of a state.
TEST_F(Event_Stages_Test, Yrast_Cascade_Stops_At_Isomers) {
    Open_Bin();
    // Nuclide table of three nuclei: 130Sn (ground state 0, isomer 6 at 1.234 MeV), 132Te
    // (ground state 2, isomer 6) and 100Zr (no isomer).
    using zov::params::NucTab_Rec;
    zov::params::Build_Nuclide_Tables({NucTab_Rec{40, 100, 0, 0.0f, 1, -60000, 0.0f, "t=7s"},
                                       NucTab_Rec{50, 130, 0, 0.0f, 1, -80000, 0.0f, "t=3m"},
                                       NucTab_Rec{50, 130, 1, 6.0f, 1, -78766, 1.234f, "t=1m"},
                                       NucTab_Rec{52, 132, 0, 2.0f, 1, -85000, 0.0f, "t=3d"},
                                       NucTab_Rec{52, 132, 1, 6.0f, 1, -83000, 1.5f, "t=1s"}});
    struct Case {
        int64_t Z, A;
        float J;
        int64_t E2;
        const char* label;
    };
    const Case cases[] = {
        {50, 130, 10.3f, 2, "M(6/1.234)"},  // gammas of spins 10 and 8, stop at 6
        {50, 130, 6.2f, 0, "GS"},           // rounded spin 6 is the isomer's
        {50, 130, 0.4f, 0, "GS"},           // rounded spin 0 is the ground state's
        {40, 100, 10.3f, 5, "GS"},          // no isomer: 10, 8, 6, 4, 2
        {40, 100, 1.7f, 1, "GS"},           // rounded spin 2: one gamma
        {52, 132, 10.3f, 2, "M(6/1.5)"},    // DJ 8 above spin 2: gammas at 8 and 6, stop at 4
        {52, 132, 1.2f, 0, "GS"},           // below the ground-state spin: DJ < 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Z) + " " + std::to_string(c.A) + " " + std::to_string(c.J));
        Fission_Event& V = Event;
        V.Z1sci = c.Z, V.A1post = c.A, V.J_light = c.J, V.E_rest_light = 0.05f, V.Erot_light = 1.0f;
        V.Z2sci = 40, V.A2post = 100, V.J_heavy = 0.0f, V.E_rest_heavy = 0.0f, V.Erot_heavy = 0.0f;
        Event_Gammas();
        EXPECT_EQ(V.Ig1_light, 0);
        EXPECT_EQ(V.Ig2_light, c.E2);
        EXPECT_EQ(std::string(V.Gs_Label_light.data(), size_t(V.Gs_Label_Size_light)), c.label);
        for (int64_t k = 1; k <= c.E2; ++k) EXPECT_GT(Lists.Array_Eg2_light(k), 0.0f) << k;
        EXPECT_EQ(V.Ig2_heavy, 0);
    }
    EXPECT_EQ(Sum(accum::Acc.Eentrance), 2.0 * std::size(cases));
    zov::params::Load_Nuclide_Tables();
}

// More than 100 statistical gammas of one fragment: the heavy fragment's list reports every
// one beyond with its own line, the light one's is dropped with one warning per calculation;
// both still count in the spectra and multiplicities.
TEST_F(Event_Stages_Test, Overflowing_Statistical_Gamma_Lists) {
    Open_Bin();
    Fission_Event& V = Event;
    V.Z1sci = 40, V.A1post = 100, V.J_light = 0.0f, V.E_rest_light = 3000.0f, V.Erot_light = 0.0f;
    V.Z2sci = 52, V.A2post = 132, V.J_heavy = 0.0f, V.E_rest_heavy = 3000.0f, V.Erot_heavy = 0.0f;
    Event_Gammas();
    ASSERT_GT(V.Ig1_light, 100);
    ASSERT_GT(V.Ig1_heavy, 100);
    std::string want = "<W> Index outside the bounds of array Array_Eg1_light; value not added.\n";
    for (int64_t k = 101; k <= V.Ig1_heavy; ++k) {
        want += "<W> Array_Eg1_heavy out of bounds, Ig1_heavy =  " + std::to_string(k) + "\n";
    }
    EXPECT_EQ(Console_Text(), want);
    EXPECT_EQ(Sum(accum::Acc.EgammaL), double(V.Ig1_light));
    EXPECT_EQ(Sum(accum::Acc.EgammaH), double(V.Ig1_heavy));
    EXPECT_EQ(Arr.NgammaA(100, V.Ig1_light), 0.0);  // beyond the multiplicity axis: not counted
    EXPECT_EQ(Sum(Arr.NGammatot), 0.0);
    EXPECT_EQ(Sum(accum::Acc.Egammatot), 1.0);
}

// Fragments at scission given directly: the light and heavy nucleus, the channel, the Q value
// of the split at the saddle.
void Set_Split(int64_t m, int64_t Z1, int64_t A1, int64_t Z2, int64_t A2, float Q) {
    Fission_Event& V = Event;
    V.I_Mode = m;
    V.Z1sci = Z1, V.A1sci = A1, V.N1sci = A1 - Z1;
    V.Z2sci = Z2, V.A2sci = A2, V.N2sci = A2 - Z2;
    V.Zsci = Z1 + Z2, V.Asci = A1 + A2, V.Nsci = V.Asci - V.Zsci;
    V.Qvalue = Q;
}

// The warnings of the energy stage, line by line: a Q value below the touching-sphere estimate
// of TKE, and a split whose Q value at scission is negative.
TEST_F(Event_Stages_Test, Warnings_Of_The_Energy_Stage) {
    Open_Bin();
    Set_Split(2, 40, 96, 52, 140, 50.0f);
    Event_Energies();
    const std::string warning =
        "<W> Estimated TKEmin > Qvalue: TKEmin =  102.1859, Qvalue =  50\n"
        "    A_heavy =  140, A_light; 96, Mode =  2\n"
        "    Z_heavy =  52, Z_light; 40, Mode =  2\n";
    EXPECT_EQ(Console_Text().substr(0, warning.size()), warning);
    EXPECT_EQ(Event.TKEmin, 49.0f);

    // Zr-90 into two Ca-45: the masses, liquid drops, charges and masses, and for the system
    // and each fragment the macroscopic mass, shell effect and pairing energy.
    Set_Split(2, 20, 45, 20, 45, 100.0f);
    Event_Energies();
    EXPECT_LT(Event.Qvalue_sci, 0.0f);
    std::string text = Console_Text();
    EXPECT_EQ(text.substr(0, text.find("<E> Event")),
              "<W> Q value = -7.148132 (<0).\n"
              "I_Mode =  2\n"
              "-783.8973     -388.3746     -388.3746\n"
              "-780.0261     -390.8008     -390.8008\n"
              " 40            90            20            45            20            45\n"
              "-779.9449     -1.63         -2.529822\n"
              "-390.4362      0.702        -1.788854\n"
              "-390.4362      0.702        -1.788854\n");
}

// The report of an excessive event of S11 shows the deformation rows the event used: row 1
// with fragment index 2 for both fragments.
TEST_F(Event_Stages_Test, Excess_Report_Of_S11_Shows_Its_Rows) {
    Open_Bin();
    Chan.E_at_fission = -300.0f;
    Set_Split(6, 46, 118, 46, 118, 200.0f);
    Event_Energies();
    zov::support::Line want("I_Mode,Edefo(light),Edefo_(heavy)");
    want.Zone() << int64_t{6};
    want.Zone() << Arr.Edefo(1, 2, 46);
    want.Zone() << Arr.Edefo(1, 2, 46);
    const std::string text = Console_Text();
    EXPECT_NE(text.find(want.str() + "\n"), std::string::npos) << text;
    EXPECT_NE(Arr.Edefo(1, 2, 46), Arr.Edefo(6 - 5, 1, 46));
}

}  // namespace
