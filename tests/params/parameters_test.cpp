// Model parameter set: start values, the reset to the defaults, and the name table.
#include "params/parameters.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

namespace zov::params {
namespace {

// Byte offset of a member inside the set (members as pointers-to-member have no order).
ptrdiff_t Offset_Of(Param_Member m) {
    static const Model_Parameters probe{};
    return reinterpret_cast<const char*>(&(probe.*m)) - reinterpret_cast<const char*>(&probe);
}

// The members the name table reaches: nominal members with defaults, the further parameters,
// and the actual copies, each by its offset.
std::set<ptrdiff_t> All_Members() {
    std::set<ptrdiff_t> members;
    for (const auto& table : {Default_Parameters(), Further_Parameters()}) {
        for (const Param_Entry& e : table) {
            members.insert(Offset_Of(e.Nominal));
            if (e.Actual) members.insert(Offset_Of(e.Actual));
        }
    }
    return members;
}

// Sets every member the name table reaches to x.
void Fill_All(float x) {
    for (const auto& table : {Default_Parameters(), Further_Parameters()}) {
        for (const Param_Entry& e : table) {
            Par.*e.Nominal = x;
            if (e.Actual) Par.*e.Actual = x;
        }
    }
}

TEST(ModelParameters, NameTableCoversEveryMemberOnce) {
    EXPECT_EQ(Default_Parameters().size(), 100u);
    size_t with_actual = 0;
    size_t entries = 0;
    std::set<std::string_view> names;
    for (const auto& table : {Default_Parameters(), Further_Parameters()}) {
        for (const Param_Entry& e : table) {
            ++entries;
            EXPECT_TRUE(names.insert(e.Name).second) << e.Name;
            // An actual copy exactly for the names that begin with an underscore.
            EXPECT_EQ(e.Actual != nullptr, e.Name.front() == '_') << e.Name;
            if (e.Actual) ++with_actual;
        }
    }
    EXPECT_EQ(with_actual, 47u);
    // No two entries share a member, and no float of the set is left out of the table.
    EXPECT_EQ(All_Members().size(), entries + with_actual);
    EXPECT_EQ(All_Members().size() * sizeof(float), sizeof(Model_Parameters));
}

TEST(ModelParameters, StartValuesAreDefaultsAndZeroActualCopies) {
    const Model_Parameters start{};
    for (const Param_Entry& e : Default_Parameters()) {
        if (e.Actual) {
            EXPECT_EQ(start.*e.Actual, 0.0f) << e.Name;
        }
    }
    for (const Param_Entry& e : Further_Parameters()) EXPECT_EQ(start.*e.Nominal, 0.0f) << e.Name;
    EXPECT_EQ(start.Nom_P_Shell_S1, -2.3f);
    EXPECT_EQ(start.Nom_P_att_rel, 1.0f);
    EXPECT_EQ(start.Nom_Jscaling, 1.002303f);
    EXPECT_EQ(start.Esort_slope_S0, 0.2f);
}

TEST(ModelParameters, ResetRestoresDefaultsOnly) {
    const Model_Parameters start{};
    Par = Model_Parameters{};
    // Overwrite everything, as parameter files and calculations would.
    Fill_All(99.5f);
    Par.Nom_P_Shell_S1 = -2.0f;
    Par.Nom_Delta_S0 = 0.7f;

    Set_Parameter_Defaults();

    for (const Param_Entry& e : Default_Parameters()) {
        EXPECT_EQ(Par.*e.Nominal, start.*e.Nominal) << e.Name;
        if (e.Actual) {
            EXPECT_EQ(Par.*e.Actual, 99.5f) << e.Name;
        }
    }
    EXPECT_EQ(Par.Nom_P_Shell_S1, -2.3f);
    EXPECT_EQ(Par.Nom_Delta_S0, 0.7f);
    EXPECT_EQ(Par.R_SUPP_S2, 99.5f);
    EXPECT_EQ(Par.Delta_S0, 99.5f);
    Par = Model_Parameters{};
}

TEST(ModelParameters, KeyLookupIsByUpperCaseNameAndSkipsNonKeys) {
    const Param_Entry* e = Find_Parameter_Key("_P_SHELL_S1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Nominal, &Model_Parameters::Nom_P_Shell_S1);
    EXPECT_EQ(e->Actual, &Model_Parameters::P_Shell_S1);
    ASSERT_NE(Find_Parameter_Key("_DELTA_S0"), nullptr);
    EXPECT_EQ(Find_Parameter_Key("_DELTA_S0")->Nominal, &Model_Parameters::Nom_Delta_S0);
    EXPECT_EQ(Find_Parameter_Key("_p_shell_s1"), nullptr);  // callers pass the key in upper case
    EXPECT_EQ(Find_Parameter_Key("P_SHELL_S1"), nullptr);   // an actual copy is no key
    EXPECT_EQ(Find_Parameter_Key(""), nullptr);
    // Dumped parameters that the reader does not accept.
    for (const char* name : {"T_LOW_S22", "P_ATT_POL2", "P_ATT_POL3",   "FTRUNC50",    "ZTRUNC50",
                             "FTRUNC28",  "ZTRUNC28",   "ZMAX_S2",      "NTRANSFEREO", "NTRANSFERE",
                             "CSORT",     "ZPOL1",      "P_N_X",        "TSCALE",      "ECOND",
                             "ETRANS",    "T_ORBITAL",  "ESORT_EXTEND", "ESORT_SLOPE", "ESORT_SLOPE_S0"})
        EXPECT_EQ(Find_Parameter_Key(name), nullptr) << name;
}

}  // namespace
}  // namespace zov::params
