#include "physics/range.h"

#include <gtest/gtest.h>

#include "params/tables.h"

namespace {

TEST(Nucleus_In_Range, Z_Limits_A_Over_Z_Limits_And_Neutron_Binding) {
    zov::params::Load_Mass_Tables();
    struct Case {
        int64_t z, a;
        bool in;
    } const cases[] = {
        {92, 236, true},   {75, 190, false},   {121, 300, false}, {76, 180, true},  {120, 253, true},
        {0, 0, false},     {-92, -236, false}, {76, 160, true},   {76, 159, false},  // A/Z = 40/19 is the
                                                                                     // lowest ratio admitted
        {90, 289, true},   {90, 290, false},   // A/Z = 289/90 is the highest ratio admitted
        {120, 385, false}, {100, 321, false},  // ratio inside, but not bound against neutrons
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zov::physics::Nucleus_In_Range(c.z, c.a), c.in) << c.z << "/" << c.a;
    }
    EXPECT_EQ(zov::physics::Delta_S0_Default(92, 236), 0.0f);
}

}  // namespace
