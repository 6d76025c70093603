// The built-in nuclear tables: the nuclide table and its isomer records, the mass,
// deformation and shell grids, and the element symbols.
#include "params/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "physics/masses.h"
#include "physics/nuclides.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "support/table_reader.h"

namespace {

using zov::params::Isomer_Rec;
using zov::params::NucTab_Rec;
using zov::params::Tables;

NucTab_Rec Row(int64_t z, int64_t a, int64_t iso, float j, float eexc = 0, std::string t = "t=1s") {
    NucTab_Rec r;
    r.Z = z;
    r.A = a;
    r.I_ISO = iso;
    r.J = j;
    r.Parity = 1;
    r.Mass_excess = -1000.0 * static_cast<double>(z);
    r.Eexc = eexc;
    r.Half_life = std::move(t);
    return r;
}

const Isomer_Rec& Record_Of(int64_t z, int64_t a) {
    const int64_t k = zov::physics::Isomer_record_ZA(z, a);
    EXPECT_GT(k, 0) << "no isomer record for Z=" << z << " A=" << a;
    return Tables.IsoTab(k);
}

class Built_In_Tables : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Tables = {};
        zov::params::Load_Nuclide_Tables();
        zov::params::Create_Mass_Grids();
        zov::params::Load_Mass_Tables();
    }
    static void TearDownTestSuite() { Tables = {}; }
};

TEST_F(Built_In_Tables, Nuclide_Table_Rows_In_Order_From_The_Neutron_To_Rg286) {
    ASSERT_GT(Tables.N_MAT, 4000);
    const NucTab_Rec& n = Tables.NucTab(1);
    EXPECT_EQ(n.Z, 0);
    EXPECT_EQ(n.A, 1);
    EXPECT_EQ(n.I_ISO, 0);
    EXPECT_EQ(n.J, 0.5f);
    EXPECT_EQ(n.Parity, 1);
    EXPECT_EQ(n.Mass_excess, 8071.3181);
    EXPECT_EQ(n.Eexc, 0.0f);
    EXPECT_EQ(n.Half_life, "t=609.8s");
    const NucTab_Rec& last = Tables.NucTab(Tables.N_MAT);
    EXPECT_EQ(last.Z, 111);
    EXPECT_EQ(last.A, 286);

    // Ordered by Z, A, state; a nucleus starts with its ground state; no spin left negative.
    int64_t isomers = 0;
    for (int64_t i = 1; i <= Tables.N_MAT; ++i) {
        const NucTab_Rec& r = Tables.NucTab(i);
        ASSERT_GE(r.J, 0.0f) << "row " << i;
        ASSERT_EQ(r.Half_life.rfind("t=", 0), 0u) << "row " << i;
        if (r.I_ISO == 1) ++isomers;
        if (i == 1) continue;
        const NucTab_Rec& p = Tables.NucTab(i - 1);
        const bool same = p.Z == r.Z && p.A == r.A;
        ASSERT_TRUE(p.Z < r.Z || (p.Z == r.Z && p.A < r.A) || (same && p.I_ISO < r.I_ISO)) << "row " << i;
        if (!same) {
            ASSERT_EQ(r.I_ISO, 0) << "row " << i;
        }
    }
    EXPECT_EQ(Tables.N_Iso, isomers);
}

TEST_F(Built_In_Tables, Isomer_Records_Order_States_By_Spin_With_Upper_Limits) {
    // Lu-174: ground state spin 1, isomer spin 6 at 0.17083 MeV.
    const Isomer_Rec& lu = Record_Of(71, 174);
    ASSERT_EQ(lu.N_states, 2);
    EXPECT_EQ(lu.J[1], 1.0f);
    EXPECT_EQ(lu.J[2], 6.0f);
    EXPECT_EQ(lu.I_ISO[1], 0);
    EXPECT_EQ(lu.I_ISO[2], 1);
    EXPECT_NEAR(lu.J_upper[1], 1 + (0.5 + 0.5 * 0.034166 / 0.084166) * 5, 1e-4);
    EXPECT_NEAR(lu.J_upper[1], 4.51, 0.01);
    EXPECT_EQ(lu.J_upper[2], 1000.0f);
    EXPECT_EQ(lu.IMAT, zov::physics::IMAT_of_ZA(71, 174));

    // Every record: states within 1..N_states ordered by rising spin, ground state among them.
    for (int64_t k = 1; k <= Tables.N_Iso; ++k) {
        const Isomer_Rec& r = Tables.IsoTab(k);
        ASSERT_EQ(r.IMAT, Tables.Iso_GS_List(k));
        ASSERT_GE(r.N_states, 2) << "record " << k;
        bool has_ground = false;
        for (int64_t m = 1; m <= r.N_states; ++m) {
            if (r.I_ISO[m] == 0) has_ground = true;
            if (m > 1) {
                ASSERT_LE(r.J[m - 1], r.J[m]) << "record " << k;
            }
        }
        EXPECT_TRUE(has_ground) << "record " << k;
    }
}

TEST_F(Built_In_Tables, Grids_Have_Their_Bounds_And_Empty_Values) {
    struct Case {
        const char* name;
        const zov::support::Bounded_array<float>* grid;
        int64_t n_max;
    };
    const Case cases[] = {{"BEldmTF", &Tables.BEldmTF, 203},
                          {"BEexp", &Tables.BEexp, 203},
                          {"Beta_gs", &Tables.Beta_gs, 236},
                          {"ShellMO", &Tables.ShellMO, 203}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.grid->Dims(), 2);
        EXPECT_EQ(c.grid->LBound(1), 0);
        EXPECT_EQ(c.grid->UBound(1), c.n_max);
        EXPECT_EQ(c.grid->LBound(2), 0);
        EXPECT_EQ(c.grid->UBound(2), 136);
    }
    for (int64_t z = 0; z <= 136; ++z) {
        EXPECT_EQ(Tables.BEldmTF(0, z), 0.0f);
        EXPECT_EQ(Tables.ShellMO(0, z), 0.0f);
    }
    for (int64_t n = 0; n <= 203; ++n) {
        EXPECT_EQ(Tables.BEldmTF(n, 0), 0.0f);
        EXPECT_EQ(Tables.ShellMO(n, 0), 0.0f);
    }
    // No experimental mass beyond the heaviest elements measured.
    EXPECT_EQ(Tables.BEexp(180, 130), zov::params::BEexp_Absent);
    EXPECT_EQ(Tables.Beta_gs(236, 0), 0.0f);
}

TEST_F(Built_In_Tables, Experimental_Masses_Agree_With_The_Nuclide_Mass_Excesses) {
    // -BE = mass excess - Z M(1H) - N M(n): both tables come from the same evaluation.
    int64_t compared = 0;
    for (int64_t i = 1; i <= Tables.N_MAT; ++i) {
        const NucTab_Rec& r = Tables.NucTab(i);
        if (r.I_ISO != 0) continue;
        const int64_t n = r.A - r.Z;
        const double be = r.Mass_excess / 1000.0 - r.Z * 7.288971064 - n * 8.0713181;
        ASSERT_GT(Tables.BEexp(n, r.Z), zov::params::BEexp_Present) << "Z=" << r.Z << " A=" << r.A;
        ASSERT_NEAR(Tables.BEexp(n, r.Z), be, 2e-4) << "Z=" << r.Z << " A=" << r.A;
        ++compared;
    }
    EXPECT_GT(compared, 3000);
    EXPECT_NEAR(Tables.BEexp(2, 2), -28.2957, 1e-3);  // the alpha particle
}

// The nuclei of the macroscopic model, (N, Z): those of the deformation table.
std::set<std::pair<int64_t, int64_t>> Model_Nuclei() {
    std::set<std::pair<int64_t, int64_t>> model;
    auto& rd = zov::support::Data_Reader;
    EXPECT_TRUE(rd.Restore("Beta_gs"));
    for (;;) {
        const int64_t z = rd.Read_Int();
        const int64_t n = rd.Read_Int();
        if (z < 0) break;
        rd.Read_Double();
        rd.Read_Double();
        model.emplace(n, z);
    }
    return model;
}

TEST_F(Built_In_Tables, Liquid_Drop_Grid_Is_The_Formula_Where_The_Model_Table_Has_No_Nucleus) {
    const std::set<std::pair<int64_t, int64_t>> model = Model_Nuclei();
    // Everywhere else the grid holds the program's own liquid drop at zero deformation,
    // value for value.
    int64_t compared = 0;
    for (int64_t n = 1; n <= 203; ++n) {
        for (int64_t z = 1; z <= 136; ++z) {
            if (model.count({n, z}) != 0) continue;
            ASSERT_EQ(Tables.BEldmTF(n, z),
                      zov::physics::E_LD(static_cast<float>(z), static_cast<float>(n + z), 0.0f))
                << "N=" << n << " Z=" << z;
            ++compared;
        }
    }
    EXPECT_GT(compared, 15000);
    // Where the model has the nucleus, its macroscopic mass is close to the liquid drop.
    for (int64_t z = 20; z <= 110; z += 10) {
        const int64_t n = z * 3 / 2;
        ASSERT_NE(Tables.ShellMO(n, z), 0.0f);
        EXPECT_NEAR(Tables.BEldmTF(n, z),
                    zov::physics::E_LD(static_cast<float>(z), static_cast<float>(n + z), 0.0f), 20.0)
            << "N=" << n << " Z=" << z;
    }
}

// The liquid-drop grid is the smooth reference of the shell and pairing corrections: it carries
// no odd-even staggering. The four-point difference (-1)^N [f(N+1) - 3 f(N) + 3 f(N-1) - f(N-2)] / 4
// along isotopes (and the same in Z along isotones) measures the staggering; a smooth mass has
// only its own curvature there, which is subtracted as the same difference of the liquid drop
// (it reaches 0.05 MeV only in the lightest nuclei). Sets that touch N = Z are left out: the
// model's Wigner term has its cusp there.
TEST_F(Built_In_Tables, Liquid_Drop_Grid_Has_No_Odd_Even_Staggering) {
    const std::set<std::pair<int64_t, int64_t>> model = Model_Nuclei();
    auto drop = [](int64_t n, int64_t z) {
        return static_cast<double>(
            zov::physics::E_LD(static_cast<float>(z), static_cast<float>(n + z), 0.0f));
    };
    auto grid = [](int64_t n, int64_t z) { return static_cast<double>(Tables.BEldmTF(n, z)); };
    int64_t sets = 0;
    int64_t staggering_sets = 0;
    double largest = 0.0;
    std::string where;
    for (const auto& [n0, z0] : model) {
        for (const bool along_n : {true, false}) {
            const int64_t dn = along_n ? 1 : 0;
            const int64_t dz = along_n ? 0 : 1;
            bool inside = true;
            for (int64_t k = -2; k <= 1; ++k) {
                const int64_t n = n0 + k * dn;
                const int64_t z = z0 + k * dz;
                inside = inside && n <= 203 && z <= 136 && n != z && model.count({n, z}) != 0;
            }
            if (!inside) continue;
            auto difference = [&](auto f) {
                const double sign = ((along_n ? n0 : z0) % 2 == 0) ? 1.0 : -1.0;
                return sign *
                       (f(n0 + dn, z0 + dz) - 3.0 * f(n0, z0) + 3.0 * f(n0 - dn, z0 - dz) -
                        f(n0 - 2 * dn, z0 - 2 * dz)) /
                       4.0;
            };
            const double staggering = std::fabs(difference(grid) - difference(drop));
            ++sets;
            if (staggering >= 0.05) ++staggering_sets;
            if (staggering > largest) {
                largest = staggering;
                where = std::string(along_n ? "isotopes" : "isotones") + " at N=" + std::to_string(n0) +
                        " Z=" + std::to_string(z0);
            }
        }
    }
    EXPECT_GT(sets, 14000);
    EXPECT_EQ(staggering_sets, 0) << "of " << sets << "; largest " << largest << " MeV, " << where;
    // Tin 121..124: the smooth grid's neutron separation energies fall slowly and steadily
    // (with the pairing left in they alternated by 2 MeV).
    const double sn[] = {grid(70, 50) - grid(71, 50), grid(71, 50) - grid(72, 50),
                         grid(72, 50) - grid(73, 50), grid(73, 50) - grid(74, 50)};
    for (int k = 1; k < 4; ++k) {
        EXPECT_GT(sn[k - 1] - sn[k], 0.0) << "A=" << 121 + k << ": " << sn[k] << " after " << sn[k - 1];
        EXPECT_LT(sn[k - 1] - sn[k], 0.3) << "A=" << 121 + k << ": " << sn[k] << " after " << sn[k - 1];
    }
}

TEST_F(Built_In_Tables, Deformations_And_Shell_Effects_Of_Known_Nuclei) {
    // Doubly magic Pb-208 is spherical with a deep shell minimum; U-238 is deformed.
    EXPECT_NEAR(Tables.Beta_gs(126, 82), 0.0f, 0.01);
    EXPECT_LT(Tables.ShellMO(126, 82), -10.0f);
    EXPECT_GT(Tables.Beta_gs(146, 92), 0.2f);
    EXPECT_LT(Tables.ShellMO(146, 92), 0.0f);
}

// Values read by hand from the lines of the two evaluation files, so that a converter that
// takes a wrong column, loses a parity or a limit sign, or mixes up beta2 with beta3/beta4
// is caught even after the tables have been regenerated from it.
TEST_F(Built_In_Tables, Hand_Checked_Values_Of_The_Evaluations) {
    struct State {
        int64_t z, a, iso;
        float j;
        int64_t parity;
        double mass_excess;  // keV
        float eexc;          // MeV
        const char* half_life;
    };
    const State states[] = {
        {1, 1, 0, 0.5f, 1, 7288.971064, 0.0f, "t=stbl"},
        {92, 235, 0, 3.5f, -1, 40918.8, 0.0f, "t=704My"},         // 7/2-
        {92, 235, 1, 0.5f, 1, 40918.9, 0.000076737f, "t=25.7m"},  // level at 0.076737 keV
        {92, 236, 0, 0.0f, 1, 42444.6, 0.0f, "t=23.42My"},
        {92, 236, 1, 4.0f, -1, 43497.1, 1.0525f, "t=100ns"},
        {95, 242, 0, 1.0f, -1, 55468.0, 0.0f, "t=16.02h"},
        {95, 242, 1, 5.0f, -1, 55516.6, 0.0486f, "t=141y"},
        {94, 239, 0, 0.5f, 1, 48588.2, 0.0f, "t=24.11ky"},
        {94, 239, 1, 3.5f, -1, 48979.8, 0.391584f, "t=193ns"},
        {21, 54, 1, 5.0f, 1, -34328.0, 0.1105f, "t=2.77us"},     // list (5+,4+): first candidate
        {47, 118, 1, 1.0f, -1, -79508.0, 0.04579f, "t=~0.1us"},  // (1,2)-: sign of the list
        {75, 164, 1, 9.0f, 1, -27520.0, -0.05f, "t=890ms"},      // isomer listed below the ground state
        {111, 286, 0, 0.0f, 0, 166510.0, 0.0f, "t=10#s"},        // no spin: 0; systematics kept
        {5, 20, 0, 1.0f, -1, 69400.0, 0.0f, "t=&gt;912.4ys"},    // lower limit
        {5, 18, 0, 2.0f, -1, 51790.0, 0.0f, "t=&lt;26ns"},       // limit only in the uncertainty
        {82, 208, 0, 0.0f, 1, -21748.5, 0.0f, "t=stbl"},         // stable (a lower limit is given)
        {82, 208, 1, 10.0f, 1, -16853.3, 4.89523f, "t=535ns"},
    };
    for (const State& s : states) {
        SCOPED_TRACE(testing::Message() << "Z=" << s.z << " A=" << s.a << " state " << s.iso);
        const int64_t row = zov::physics::IMAT_of_ZA(s.z, s.a) + s.iso;
        ASSERT_LE(row, Tables.N_MAT);
        const NucTab_Rec& r = Tables.NucTab(row);
        EXPECT_EQ(r.Z, s.z);
        EXPECT_EQ(r.A, s.a);
        EXPECT_EQ(r.I_ISO, s.iso);
        EXPECT_EQ(r.J, s.j);
        EXPECT_EQ(r.Parity, s.parity);
        EXPECT_EQ(r.Mass_excess, s.mass_excess);
        EXPECT_EQ(r.Eexc, s.eexc);
        EXPECT_EQ(r.Half_life, s.half_life);
    }

    // The grids, from the mass-model lines "Z A El fl Mexp Mth Emic beta2 beta3 beta4 beta6"
    // and the ground-state mass excesses above; -BE = ME - Z 7.288971064 - N 8.0713181 (MeV).
    struct Nucleus {
        int64_t z, a;
        double mth, emic, beta2;  // mass model (MeV, MeV, -)
        double mass_excess;       // evaluation (MeV)
    };
    const Nucleus nuclei[] = {
        {92, 235, 41.340, -1.460, 0.215, 40.9188},  // beta3 blank, beta4 0.110
        {95, 242, 55.940, -2.610, 0.224, 55.4680},  // beta4 0.079
        {94, 239, 49.080, -2.120, 0.223, 48.5882},  // beta4 0.095
        {8, 16, -4.840, 2.140, 0.021, -4.7370021},  // positive shell energy; beta4 -0.108
    };
    for (const Nucleus& c : nuclei) {
        SCOPED_TRACE(testing::Message() << "Z=" << c.z << " A=" << c.a);
        const int64_t n = c.a - c.z;
        const double nucleons = c.z * 7.288971064 + n * 8.0713181;
        // The model's average pairing is not part of the liquid-drop grid: r_mac / N^(1/3) for
        // odd N, r_mac / Z^(1/3) for odd Z, less h / A^(2/3) for odd-odd (r_mac 4.80, h 6.6 MeV).
        double pairing = 0.0;
        if (n % 2 == 1) pairing += 4.80 / std::cbrt(static_cast<double>(n));
        if (c.z % 2 == 1) pairing += 4.80 / std::cbrt(static_cast<double>(c.z));
        if (n % 2 == 1 && c.z % 2 == 1) pairing -= 6.6 / std::pow(static_cast<double>(c.a), 2.0 / 3.0);
        // The model's mass excess is that of the atom: the grid is nuclear, without the
        // electrons' binding 1.433e-5 Z^2.39 that the macroscopic mass adds back.
        const double electrons = 1.433e-5 * std::pow(static_cast<double>(c.z), 2.39);
        EXPECT_FLOAT_EQ(Tables.BEldmTF(n, c.z),
                        static_cast<float>(c.mth - c.emic - nucleons - pairing + electrons));
        EXPECT_FLOAT_EQ(Tables.ShellMO(n, c.z), static_cast<float>(c.emic));
        EXPECT_FLOAT_EQ(Tables.Beta_gs(n, c.z), static_cast<float>(c.beta2));
        EXPECT_NEAR(Tables.BEexp(n, c.z), c.mass_excess - nucleons, 2e-4);
    }
}

TEST_F(Built_In_Tables, Element_Symbols_Are_Read_Once) {
    auto& s = Tables.ElementSymbol;
    EXPECT_EQ(s(1), "H");
    EXPECT_EQ(s(2), "He");
    EXPECT_EQ(s(92), "U");
    EXPECT_EQ(s(111), "Rg");
    EXPECT_EQ(s(112), "112");
    EXPECT_EQ(s(120), "120");
    EXPECT_EQ(s(0), "");

    // A second cycle reads them no more, the grids again.
    s(92) = "changed";
    Tables.ShellMO(146, 92) = 99.0f;
    zov::params::Create_Mass_Grids();
    zov::params::Load_Mass_Tables();
    EXPECT_EQ(s(92), "changed");
    EXPECT_LT(Tables.ShellMO(146, 92), 0.0f);
    // When element 1 is not "H" they are read again.
    s(1) = "";
    zov::params::Load_Mass_Tables();
    EXPECT_EQ(s(92), "U");
}

TEST(Mass_Grids, Created_Zero_And_Loaded_Also_When_Not_Created) {
    Tables = {};
    zov::params::Create_Mass_Grids();
    EXPECT_EQ(Tables.BEexp(143, 92), 0.0f);
    EXPECT_EQ(Tables.Beta_gs.Size(), 237u * 137u);
    Tables = {};
    zov::params::Load_Mass_Tables();  // grids missing: they are created first
    EXPECT_GT(Tables.BEexp(143, 92), zov::params::BEexp_Present);
    EXPECT_EQ(Tables.BEexp.UBound(1), 203);
    Tables = {};
}

// ---------------------------------------------------------------- small tables

class Small_Nuclide_Table : public ::testing::Test {
  protected:
    void SetUp() override {
        Tables = {};
        zov::physics::Nuclide_Lookup = {};
    }
    void TearDown() override {
        Tables = {};
        zov::platform::Console_Use_Real();
    }
};

TEST_F(Small_Nuclide_Table, Counts_Isomers_And_Orders_States) {
    zov::params::Build_Nuclide_Tables({
        Row(1, 1, 0, 0.5f),
        // ground state spin 3, isomers 1 and 2 with spins 5 and 0
        Row(10, 20, 0, 3.0f),
        Row(10, 20, 1, 5.0f, 0.2f),
        Row(10, 20, 2, 0.0f, 0.3f),
        // six isomer rows
        Row(20, 40, 0, 0.0f),
        Row(20, 40, 1, 1.0f, 0.1f),
        Row(20, 40, 2, 2.0f, 0.2f),
        Row(20, 40, 3, 3.0f, 0.3f),
        Row(20, 40, 4, 4.0f, 0.4f),
        Row(20, 40, 5, 5.0f, 0.5f),
        Row(20, 40, 6, 6.0f, 0.6f),
        // equal spins keep their table order; the limit between them is 1000
        Row(30, 60, 0, 2.0f, 0.0f, "t=a"),
        Row(30, 60, 1, 2.0f, 0.5f, "t=b"),
        // a spin of 2.25 is not placed; spins above 1000 or negative become 0
        Row(40, 80, 0, 2.25f),
        Row(40, 80, 1, 1001.0f, 0.1f),
        Row(50, 90, 0, -1.0f),
    });
    using zov::physics::N_Isomers;
    EXPECT_EQ(Tables.N_MAT, 16);
    EXPECT_EQ(N_Isomers(2), 2);
    EXPECT_EQ(N_Isomers(5), 4);
    EXPECT_EQ(N_Isomers(12), 1);
    EXPECT_EQ(N_Isomers(1), 0);
    EXPECT_EQ(N_Isomers(16), 0);
    EXPECT_EQ(N_Isomers(17), 0);
    EXPECT_EQ(N_Isomers(0), 0);
    EXPECT_EQ(N_Isomers(-3), 0);
    EXPECT_EQ(Tables.NucTab(15).J, 0.0f);
    EXPECT_EQ(Tables.NucTab(16).J, 0.0f);

    ASSERT_EQ(Tables.N_Iso, 4);
    const Isomer_Rec& ne = Record_Of(10, 20);
    ASSERT_EQ(ne.N_states, 3);
    EXPECT_EQ(ne.I_ISO[1], 2);
    EXPECT_EQ(ne.I_ISO[2], 0);
    EXPECT_EQ(ne.I_ISO[3], 1);
    EXPECT_EQ(ne.J[1], 0.0f);
    EXPECT_EQ(ne.Eexc[3], 0.2f);
    // From spin 0 at 0.3 MeV down to spin 3 at 0: the limit moves towards the lower spin.
    EXPECT_LT(ne.J_upper[1], 1.5f);
    EXPECT_GT(ne.J_upper[1], 0.0f);
    EXPECT_EQ(ne.J_upper[3], 1000.0f);

    EXPECT_EQ(Record_Of(20, 40).N_states, 5);  // at most four isomers are looked at

    const Isomer_Rec& zn = Record_Of(30, 60);
    EXPECT_EQ(zn.Half_life[1], "t=a");
    EXPECT_EQ(zn.Half_life[2], "t=b");
    EXPECT_EQ(zn.J_upper[1], 1000.0f);
    // Equal level energies put the limit half-way between the spins.
    zov::params::Build_Nuclide_Tables({Row(5, 10, 0, 1.0f, 0.0f), Row(5, 10, 1, 4.0f, 0.0f)});
    EXPECT_FLOAT_EQ(Record_Of(5, 10).J_upper[1], 2.5f);
}

TEST_F(Small_Nuclide_Table, A_State_With_A_Spin_Between_The_Steps_Is_Not_Placed) {
    zov::params::Build_Nuclide_Tables({Row(40, 80, 0, 2.25f), Row(40, 80, 1, 3.0f, 0.1f)});
    const Isomer_Rec& zr = Record_Of(40, 80);
    EXPECT_EQ(zr.N_states, 2);
    EXPECT_EQ(zr.J[1], 3.0f);
    EXPECT_EQ(zr.I_ISO[1], 1);
    EXPECT_EQ(zr.J[2], 0.0f);  // left empty
}

TEST_F(Small_Nuclide_Table, An_Isomer_Number_Outside_0_To_9_Stops_After_A_Key) {
    for (int64_t bad : {10, -1}) {
        zov::platform::Console_Use_Script({"key"});
        try {
            zov::params::Build_Nuclide_Tables({Row(1, 1, 0, 0.5f), Row(1, 1, bad, 0.5f)});
            ADD_FAILURE() << "no stop for isomer number " << bad;
        } catch (const zov::platform::Program_Stop& stop) {
            EXPECT_EQ(stop.exit_status, 1);
        }
        EXPECT_EQ(zov::platform::Console_Captured(), "<E> Error in NucProp\nZOV stopped.\n");
        EXPECT_EQ(zov::platform::Console_Script_Left(), 0u);
    }
}

}  // namespace
