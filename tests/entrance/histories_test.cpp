#include <gtest/gtest.h>

#include <cstdint>

#include "entrance/entrance_state.h"

namespace {

using namespace zov::entrance;

// Value of a packed history of up to five particles as one integer (it fits 60 bits).
uint64_t Value_Of(const Packed_History& p) {
    EXPECT_EQ(p.high, 0u);
    return p.low;
}

TEST(Packed_Histories, Three_Particles_Pack_Into_The_Sum_Of_Their_Fields) {
    // Bin 65, energies 2.0, 1.5 and 0.8 MeV: 65 + 20 2^10 + 15 2^20 + 8 2^30.
    const int64_t e[] = {0, 20, 15, 8};
    const Packed_History p = Pack_History(65, e, 3);
    EXPECT_EQ(Value_Of(p), 8605683777u);
    EXPECT_EQ(Packed_Field(p, 0), 65);
    EXPECT_EQ(Packed_Field(p, 1), 20);
    EXPECT_EQ(Packed_Field(p, 2), 15);
    EXPECT_EQ(Packed_Field(p, 3), 8);
    EXPECT_EQ(Packed_Field(p, 4), 0);
}

TEST(Packed_Histories, Six_Particles_Keep_All_Fields_Across_The_Word_Boundary) {
    // The sixth field occupies bits 60..69: its low four bits in the first word, its high
    // six in the second. Every field at its largest value, and a pattern that tells the
    // fields apart.
    const int64_t full[] = {0, 1023, 1023, 1023, 1023, 1023, 1023};
    const Packed_History f = Pack_History(1023, full, 6);
    EXPECT_EQ(f.low, ~uint64_t{0});
    EXPECT_EQ(f.high, 63u);
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(Packed_Field(f, i), 1023) << i;

    const int64_t e[] = {0, 1, 2, 3, 512, 1000, 0x2A5};
    const Packed_History p = Pack_History(777, e, 6);
    EXPECT_EQ(p.high, uint64_t{0x2A5} >> 4);
    EXPECT_EQ(p.low >> 60, uint64_t{0x2A5} & 15u);
    const int64_t expect[] = {777, 1, 2, 3, 512, 1000, 0x2A5};
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(Packed_Field(p, i), expect[i]) << i;
}

TEST(Packed_Histories, Erasing_Clears_Counters_Lists_And_Search_Positions) {
    Chances.En_multi_mem.Key_Codes[2] = {0, 7, 9};
    Chances.En_multi_mem.Search_Pos[2] = 1;
    Chances.N_Chance_Fis = 2;
    Erase_Chance_Tables();
    EXPECT_EQ(Chances.N_Chance_Fis, 0);
    EXPECT_EQ(Chances.En_multi_mem.Search_Pos[2], 0);
    EXPECT_EQ(History_Count(Chances.En_multi_mem, 2), -1);
    EXPECT_FLOAT_EQ(Chances.Eexc_min_multi, 3.0f);
}

}  // namespace
