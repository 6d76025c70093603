// The decay table: the committed built-in table, the reading of rows, its errors, the index
// behind Branch_index and the seeding of the populations.
#include "decay/decay_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "decay_fixture.h"
#include "physics/nuclides.h"

namespace {

using zov_test::Stop_Output;

using namespace zov;
using analyzers::Arr;
using analyzers::BranchData_Rec;
using ::testing::HasSubstr;
using zov_test::Decay_Scratch;

// The record of (Z, A, state) in the loaded table, by a plain scan.
const BranchData_Rec* Find(int64_t Z, int64_t A, int64_t iso) {
    for (int64_t r = 1; r <= Arr.BranchData.UBound(); ++r) {
        const BranchData_Rec& rec = Arr.BranchData(r);
        if (rec.Z == Z && rec.A == A && rec.I_ISO == iso) return &rec;
    }
    return nullptr;
}

using Built_In_Table = Decay_Scratch;

TEST_F(Built_In_Table, Holds_The_Evaluated_Decays) {
    decay::Load_Decay_Data();
    const BranchData_Rec* br87 = Find(35, 87, 0);
    ASSERT_NE(br87, nullptr);
    EXPECT_EQ(br87->T_half, 55.65f);
    EXPECT_EQ(br87->Branch_gs.Beta_minus, 0.974f);
    EXPECT_EQ(br87->Branch_gs.Beta_n, 0.026f);

    const BranchData_Rec* rb98 = Find(37, 98, 0);
    ASSERT_NE(rb98, nullptr);
    EXPECT_EQ(rb98->Branch_gs.Beta_n, 0.138f);
    EXPECT_EQ(rb98->Branch_gs.Beta_2n, 0.00051f);

    // Cd-115 decays almost entirely into In-115m: the continuation row.
    const BranchData_Rec* cd115 = Find(48, 115, 0);
    ASSERT_NE(cd115, nullptr);
    EXPECT_EQ(cd115->Branch_m.Beta_minus, 0.9999993f);
    EXPECT_FLOAT_EQ(cd115->Branch_gs.Beta_minus, 7e-7f);

    const BranchData_Rec* cs137 = Find(55, 137, 0);
    ASSERT_NE(cs137, nullptr);
    EXPECT_EQ(cs137->Branch_m.Beta_minus, 0.9469945f);
    const BranchData_Rec* ba137m = Find(56, 137, 1);
    ASSERT_NE(ba137m, nullptr);
    EXPECT_EQ(ba137m->Branch_gs.IT, 1.0f);
    EXPECT_EQ(ba137m->T_half, 153.12f);

    // A chain end that ENDF lists as radioactive with T1/2 = 0 is stable here.
    const BranchData_Rec* xe136 = Find(54, 136, 0);
    ASSERT_NE(xe136, nullptr);
    EXPECT_EQ(xe136->T_half, 1e20f);
    EXPECT_EQ(xe136->Branch_gs.Beta_minus, 0.0f);

    // ENDF's Ag-110m1 (250 d) is not the nuclide table's isomer: only the ground state.
    EXPECT_NE(Find(47, 110, 0), nullptr);
    EXPECT_EQ(Find(47, 110, 1), nullptr);

    EXPECT_EQ(Arr.N_stab(50), 68);
    EXPECT_EQ(Arr.N_stab(1), 0);
    EXPECT_EQ(Arr.N_stab(90), 133);
}

TEST_F(Built_In_Table, Runs_From_The_Neutron_To_Ra234_And_Loads_Alike_Twice) {
    decay::Load_Decay_Data();
    // The neutron row continues record 0; the records are ordered by Z, A and state.
    EXPECT_EQ(Arr.BranchData(0).Z, 0);
    EXPECT_EQ(Arr.BranchData(0).A, 1);
    EXPECT_EQ(Arr.BranchData(0).Branch_m.Beta_minus, 1.0f);
    int64_t last = 0;
    for (int64_t r = 1; r <= Arr.BranchData.UBound() && Arr.BranchData(r).Z > 0; ++r) last = r;
    EXPECT_EQ(Arr.BranchData(last).Z, 88);
    EXPECT_EQ(Arr.BranchData(last).A, 234);
    EXPECT_LT(last, decay::Max_Records);
    for (int64_t r = 2; r <= last; ++r) {
        const BranchData_Rec& a = Arr.BranchData(r - 1);
        const BranchData_Rec& b = Arr.BranchData(r);
        EXPECT_TRUE(a.Z < b.Z || (a.Z == b.Z && (a.A < b.A || (a.A == b.A && a.I_ISO < b.I_ISO)))) << r;
        // No fractions above 1, none negative beyond rounding.
        for (const analyzers::Branch_set* s : {&b.Branch_gs, &b.Branch_m}) {
            for (float f : {s->Beta_minus, s->Beta_plus, s->Beta_n, s->Beta_2n, s->Beta_p, s->Beta_2p, s->IT,
                            s->Alpha}) {
                EXPECT_LE(f, 1.0f + 1e-6f) << r;
                EXPECT_GE(f, -1e-6f) << r;
            }
        }
    }
    std::vector<BranchData_Rec> first(Arr.BranchData.Data(), Arr.BranchData.Data() + Arr.BranchData.Size());
    decay::Load_Decay_Data();
    auto same_set = [](const analyzers::Branch_set& x, const analyzers::Branch_set& y) {
        return x.Beta_minus == y.Beta_minus && x.Beta_plus == y.Beta_plus && x.Beta_n == y.Beta_n &&
               x.Beta_2n == y.Beta_2n && x.Beta_p == y.Beta_p && x.Beta_2p == y.Beta_2p && x.IT == y.IT &&
               x.Alpha == y.Alpha;
    };
    for (size_t r = 0; r < first.size(); ++r) {
        const BranchData_Rec& a = first[r];
        const BranchData_Rec& b = Arr.BranchData.Data()[r];
        ASSERT_TRUE(a.Z == b.Z && a.A == b.A && a.I_ISO == b.I_ISO && a.T_half == b.T_half &&
                    same_set(a.Branch_gs, b.Branch_gs) && same_set(a.Branch_m, b.Branch_m) &&
                    same_set(a.Branch_mm, b.Branch_mm))
            << "record " << r;
    }
}

// The index gives the answers of a scan over the whole table: the first record of a state,
// and for Z 20..88 the A of that Z's last record in table order.
TEST_F(Built_In_Table, Branch_Index_Answers_As_A_Scan_Does) {
    decay::Load_Decay_Data();
    auto scan = [](int64_t Z, int64_t A, int64_t iso) -> int64_t {
        int64_t last_A = 0;
        for (int64_t r = 1; r <= Arr.BranchData.UBound(); ++r) {
            const BranchData_Rec& rec = Arr.BranchData(r);
            if (rec.Z == Z) last_A = rec.A;
            if (rec.Z == Z && rec.A == A && rec.I_ISO == iso) return r;
        }
        if (Z >= physics::Z_Branch_min && Z <= physics::Z_Branch_max) {
            if (A < last_A) return -1;
            if (A > last_A) return -2;
        }
        return 0;
    };
    int64_t misses = 0;
    for (int64_t Z = 0; Z <= 95; ++Z) {
        for (int64_t A = Z; A <= 3 * Z + 20; A += 1) {
            for (int64_t iso = 0; iso <= 3; ++iso) {
                const int64_t expected = scan(Z, A, iso);
                ASSERT_EQ(physics::Branch_index(Z, A, iso), expected) << Z << " " << A << " " << iso;
                if (expected < 0) ++misses;
            }
        }
    }
    EXPECT_GT(misses, 0);
}

using Decay_Table_Rows = Decay_Scratch;

TEST_F(Decay_Table_Rows, Fractions_Half_Lives_And_Continuation_Rows) {
    Use_Table({
        "0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0",
        "3, 11, 0, 8.75, ms, 100, 0, 84.9, 6, 0, 0",
        "10, 24, 0, 3.38, min, 0, 0, 0, 0, 0, 0",
        "-10, 24, 0, 3.38, min, 100, 0, 0, 0, 0, 0",
        "20, 40, 0, 1, stable, 0, 0, 0, 0, 0, 0",
        "30, 60, 0, 2, y, 0, 60, 10, 0, 0, 10",
        "-30, 60, 0, 2, y, 0, 0, 0, 0, 0, 22",
        "40, 90, 1, 5, h, 0, 0, 0, 0, 100, 0",
        "41, 90, 0, 7, d, 0, 100, 20, 5, 0, 0",
        "42, 90, 0, 12, ns, 0, 0, 0, 0, 0, 0",
    });
    decay::Load_Decay_Data();
    const BranchData_Rec& li11 = Arr.BranchData(1);
    EXPECT_EQ(li11.T_half, 8.75f * 0.001f);
    EXPECT_FLOAT_EQ(li11.Branch_gs.Beta_minus, 0.091f);
    EXPECT_FLOAT_EQ(li11.Branch_gs.Beta_n, 0.849f);
    EXPECT_FLOAT_EQ(li11.Branch_gs.Beta_2n, 0.06f);
    EXPECT_EQ(li11.Branch_gs.Beta_p, 0.0f);

    const BranchData_Rec& ne24 = Arr.BranchData(2);
    EXPECT_EQ(ne24.T_half, 3.38f * 60.0f);
    EXPECT_EQ(ne24.Branch_gs.Beta_minus, 0.0f);
    EXPECT_EQ(ne24.Branch_m.Beta_minus, 1.0f);

    EXPECT_EQ(Arr.BranchData(3).T_half, 1e20f);

    // Two years of 31,556,926 s; the alpha of the continuation row stays in Branch_m.
    const BranchData_Rec& zn60 = Arr.BranchData(4);
    EXPECT_EQ(zn60.T_half, 2.0f * 31556926.0f);
    EXPECT_NE(zn60.T_half, 2.0f * 31536000.0f);
    EXPECT_FLOAT_EQ(zn60.Branch_gs.Beta_plus, 0.5f);
    EXPECT_FLOAT_EQ(zn60.Branch_gs.Beta_p, 0.1f);
    EXPECT_EQ(zn60.Branch_gs.Beta_n, 0.0f);
    EXPECT_FLOAT_EQ(zn60.Branch_gs.Alpha, 0.1f);
    EXPECT_FLOAT_EQ(zn60.Branch_m.Alpha, 0.22f);

    EXPECT_EQ(Arr.BranchData(5).I_ISO, 1);
    EXPECT_EQ(Arr.BranchData(5).T_half, 5.0f * 3600.0f);
    EXPECT_EQ(Arr.BranchData(5).Branch_gs.IT, 1.0f);
    EXPECT_EQ(Arr.BranchData(6).T_half, 7.0f * 86400.0f);
    EXPECT_FLOAT_EQ(Arr.BranchData(6).Branch_gs.Beta_plus, 0.75f);
    EXPECT_FLOAT_EQ(Arr.BranchData(6).Branch_gs.Beta_2p, 0.05f);
    EXPECT_EQ(Arr.BranchData(7).T_half, 12.0f * 1e-9f);
    // The row Z 88, A 234 is the last one read; nothing after it.
    EXPECT_EQ(Arr.BranchData(8).Z, 88);
    EXPECT_EQ(Arr.BranchData(9).Z, 0);
    EXPECT_EQ(physics::Branch_index(41, 90, 0), 6);
}

// A broken table prints its message and "ZOV stopped." (where it says so), waits for a key
// and stops with exit status 1; it never reads on for ever.
TEST_F(Decay_Table_Rows, Broken_Tables_Stop_The_Program) {
    struct Case {
        std::vector<const char*> rows;
        bool add_end;
        std::string expected;
    };
    const Case cases[] = {
        {{"0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0", "20, 40, 12, 1, stable, 0, 0, 0, 0, 0, 0"},
         true,
         // the isomer number and the record number each in the next 14-column zone
         "<E> Error in branching table: I_ISO, nmbr " + std::string(14, ' ') + " 12" + std::string(11, ' ') +
             " 1\nZOV stopped.\n"},
        {{"0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0", "20, 40, 0, 1, stable, 0, 0, 0, 0, 0, 0",
          "20, 41, 0, 1, hours, 0, 0, 0, 0, 0, 0"},
         true,
         "Error in time unit hours 2\n"},
        {{"0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0", "20, 40, 0, 1, stable, 0, 0, 0, 0, 0, 0", "9999"},
         false,
         "<E> Error in branching table: it ends before the row Z = 88, A = 234.\nZOV stopped.\n"},
        {{"0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0", "20, 40, 0, 1, stable, 0, 0, 0, 0, 0, 0"},
         false,
         "<E> Error in branching table: it ends before the row Z = 88, A = 234.\nZOV stopped.\n"},
    };
    for (const Case& c : cases) {
        table_text = "@TABLE Branching_Table\n";
        for (const char* r : c.rows) table_text += std::string(r) + "\n";
        if (c.add_end) table_text += "88, 234, 0, 30, s, 100, 0, 0, 0, 0, 0\n9999\n";
        chain = std::make_unique<support::Table_Chain>(support::Build_Table_Chain({table_text}));
        support::Data_Reader.chain = chain.get();
        platform::Console_Use_Script({});
        EXPECT_EQ(Stop_Output([] { decay::Load_Decay_Data(); }), c.expected);
    }
}

TEST_F(Decay_Table_Rows, More_Records_Than_The_Table_Holds_Stop) {
    table_text = "@TABLE Branching_Table\n0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0\n";
    for (int64_t i = 0; i < decay::Max_Records + 1; ++i) {
        table_text += "20, " + std::to_string(40 + i) + ", 0, 1, stable, 0, 0, 0, 0, 0, 0\n";
    }
    table_text += "88, 234, 0, 30, s, 100, 0, 0, 0, 0, 0\n9999\n";
    chain = std::make_unique<support::Table_Chain>(support::Build_Table_Chain({table_text}));
    support::Data_Reader.chain = chain.get();
    EXPECT_EQ(Stop_Output([] { decay::Load_Decay_Data(); }),
              "<E> Error in branching table: more than 3425 records before the row Z = 88, A = 234.\n"
              "ZOV stopped.\n");
}

// Branch_index on a small table: Sn listed from A 110 to 150.
TEST_F(Decay_Table_Rows, Branch_Index_Tells_Missing_Nuclides_Apart) {
    Use_Table({"0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0", "50, 110, 0, 4, h, 0, 100, 0, 0, 0, 0",
               "50, 130, 0, 3.7, min, 100, 0, 0, 0, 0, 0", "50, 130, 1, 1.7, min, 100, 0, 0, 0, 0, 0",
               "50, 150, 0, 0.1, s, 100, 0, 0, 0, 0, 0", "90, 232, 0, 1, stable, 0, 0, 0, 0, 0, 0"});
    decay::Load_Decay_Data();
    struct Case {
        int64_t Z, A, iso, expected;
    };
    const Case cases[] = {
        {50, 110, 0, 1},  {50, 130, 1, 3}, {50, 160, 0, -2}, {50, 140, 0, -1},
        {50, 100, 0, -1}, {50, 150, 1, 0}, {90, 232, 0, 5},  {90, 233, 0, 0},
        {91, 300, 0, 0},  {19, 40, 0, 0},  {51, 120, 0, -2},  // a Z of the range without any record
    };
    for (const Case& c : cases) {
        EXPECT_EQ(physics::Branch_index(c.Z, c.A, c.iso), c.expected) << c.Z << " " << c.A << " " << c.iso;
    }
}

// Seeding: yields without an isomer record go to the ground state, with one by the ratios of
// its states; N and Z outside 10..190 and 10..90 are never seeded.
TEST_F(Decay_Table_Rows, Seeding_Splits_By_The_Isomeric_Ratios) {
    std::vector<params::NucTab_Rec> rows;
    auto add = [&](int64_t Z, int64_t A, int64_t iso, float J) {
        params::NucTab_Rec r;
        r.Z = Z;
        r.A = A;
        r.I_ISO = iso;
        r.J = J;
        rows.push_back(r);
    };
    add(50, 130, 0, 0.0f);
    add(50, 130, 1, 7.0f);
    add(40, 100, 0, 0.0f);
    add(30, 80, 0, 0.0f);
    add(30, 80, 1, 2.0f);
    params::Build_Nuclide_Tables(rows);
    const int64_t sn = physics::Isomer_record_ZA(50, 130);
    ASSERT_GT(sn, 0);
    params::Isomer_Rec& rec = params::Tables.IsoTab(sn);
    ASSERT_EQ(rec.N_states, 2);
    rec.Isomeric_ratio[1] = 0.7f;
    rec.Isomeric_ratio[2] = 0.3f;
    // A state numbered above 3 is left out with its warning.
    params::Isomer_Rec& zn = params::Tables.IsoTab(physics::Isomer_record_ZA(30, 80));
    zn.I_ISO[2] = 4;
    zn.Isomeric_ratio[1] = 0.5f;
    zn.Isomeric_ratio[2] = 0.5f;

    Use_Table({"0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0"});
    decay::Load_Decay_Data();
    accum::Add_NZPOST(80, 50, 10.0);
    accum::Add_NZPOST(60, 40, 4.0);
    accum::Add_NZPOST(50, 30, 2.0);
    accum::Add_NZPOST(9, 9, 5.0);     // Z and N below 10
    accum::Add_NZPOST(100, 95, 5.0);  // Z above 90
    accum::Add_NZPOST(191, 60, 5.0);  // N above 190
    decay::Seed_Populations();
    const auto& Y = Arr.Ycumu_NZI;
    EXPECT_FLOAT_EQ(Y(80, 50, 0), 7.0f);
    EXPECT_FLOAT_EQ(Y(80, 50, 1), 3.0f);
    EXPECT_EQ(Y(60, 40, 0), 4.0f);
    EXPECT_EQ(Y(60, 40, 1), 0.0f);
    EXPECT_EQ(Y(50, 30, 0), 1.0f);
    EXPECT_EQ(Console(), "<W> Population of isomer nmbr.  4 of Z,A =  30 80 not supported.\n");
    double total = 0;
    for (size_t i = 0; i < Y.Size(); ++i) total += Y.Data()[i];
    EXPECT_DOUBLE_EQ(total, 15.0);

    // A new load clears the populations.
    decay::Load_Decay_Data();
    EXPECT_EQ(Y(80, 50, 0), 0.0f);
}

}  // namespace
