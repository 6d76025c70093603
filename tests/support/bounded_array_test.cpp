/*
 * Checks an array template whose dimensions each carry their own inclusive lower and upper bound.
 * Redim gives it bounds and cleared elements, Erase takes them away, and a failed Redim ends in
 * the same erased state. The tests fill arrays through index calls and compare them with the raw
 * storage behind Data, which pins the memory layout as well as the values. Resizing with kept
 * contents, copying and moving are covered last.
 */
#include "support/bounded_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using zov::support::Bounded_array;

// With bounds 0 and -1, a loop from LBound to UBound over an erased array runs zero times. The
// Redim uses other bounds, so the checks after Erase cannot pass on leftovers.
TEST(Bounded_array, Erased_Bounds_Are_0_And_Minus_1) {
    Bounded_array<double> a;
    EXPECT_EQ(a.Dims(), 0);
    EXPECT_EQ(a.Size(), 0u);
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.LBound(1), 0);
    EXPECT_EQ(a.UBound(1), -1);
    EXPECT_FALSE(a.In_Bounds(0));
    ASSERT_TRUE(a.Redim({-1, 7}, {20, 22}));
    a.Erase();
    EXPECT_EQ(a.Dims(), 0);
    EXPECT_EQ(a.LBound(2), 0);
    EXPECT_EQ(a.UBound(2), -1);
    EXPECT_EQ(a.Data(), nullptr);
}

// The element (i, j, k) lies at offset (i + 1) * 6 + (j - 2) * 3 + (k + 2); for example (0, 3, -1)
// is at 6 + 3 + 1 = 10 and holds 29.
TEST(Bounded_array, Negative_Bounds_And_Last_Index_Fastest) {
    Bounded_array<int64_t> a;
    ASSERT_TRUE(a.Redim({-1, 1}, {2, 3}, {-2, 0}));
    EXPECT_EQ(a.Dims(), 3);
    EXPECT_EQ(a.Size(), 3u * 2u * 3u);
    EXPECT_EQ(a.LBound(1), -1);
    EXPECT_EQ(a.UBound(1), 1);
    EXPECT_EQ(a.LBound(3), -2);
    EXPECT_EQ(a.UBound(3), 0);
    EXPECT_EQ(a.UBound(4), -1);  // not a dimension
    for (int64_t i = -1; i <= 1; ++i)
        for (int64_t j = 2; j <= 3; ++j)
            for (int64_t k = -2; k <= 0; ++k) a(i, j, k) = 100 * i + 10 * j + k;
    // Layout order: the last index varies fastest.
    const int64_t* p = a.Data();
    size_t n = 0;
    for (int64_t i = -1; i <= 1; ++i)
        for (int64_t j = 2; j <= 3; ++j)
            for (int64_t k = -2; k <= 0; ++k) EXPECT_EQ(p[n++], 100 * i + 10 * j + k);
    EXPECT_TRUE(a.In_Bounds(-1, 3, 0));
    EXPECT_FALSE(a.In_Bounds(-2, 3, 0));
    EXPECT_FALSE(a.In_Bounds(1, 4, 0));
    EXPECT_FALSE(a.In_Bounds(1, 3, 1));
    EXPECT_FALSE(a.In_Bounds(1, 3));  // wrong number of indices
}

// Elements are incremented from their cleared 0 instead of assigned, so two index tuples sharing
// an address would leave a 2 in one place and a 0 in another. The sizes are 8, 27 and 60.
TEST(Bounded_array, One_Two_And_Four_Dimensions_Address_Every_Element_Once) {
    Bounded_array<int> a1, a2, a4;
    ASSERT_TRUE(a1.Redim({-3, 4}));
    ASSERT_TRUE(a2.Redim({5, 7}, {-1, 7}));
    ASSERT_TRUE(a4.Redim({0, 1}, {-1, 1}, {3, 4}, {-2, 2}));
    for (int64_t i = -3; i <= 4; ++i) a1(i) += 1;
    for (int64_t i = 5; i <= 7; ++i)
        for (int64_t j = -1; j <= 7; ++j) a2(i, j) += 1;
    for (int64_t i = 0; i <= 1; ++i)
        for (int64_t j = -1; j <= 1; ++j)
            for (int64_t k = 3; k <= 4; ++k)
                for (int64_t l = -2; l <= 2; ++l) a4(i, j, k, l) += 1;
    for (const auto* a : {&a1, &a2, &a4})
        for (size_t n = 0; n < a->Size(); ++n) EXPECT_EQ(a->Data()[n], 1) << n;
    // The end of one row is directly followed by the start of the next, with no padding between
    // them.
    EXPECT_EQ(&a2(5, 7) + 1, &a2(6, -1));
    EXPECT_EQ(&a4(0, 1, 4, 2) + 1, &a4(1, -1, 3, -2));
}

TEST(Bounded_array, Redim_Clears_And_Failure_Leaves_It_Erased) {
    Bounded_array<double> a;
    ASSERT_TRUE(a.Redim({0, 3}));
    a.Fill(2.5);
    EXPECT_EQ(a(3), 2.5);
    // Again four elements, so storage reused without clearing would still show 2.5.
    ASSERT_TRUE(a.Redim({1, 4}));
    for (int64_t i = 1; i <= 4; ++i) EXPECT_EQ(a(i), 0.0);
    // An upper bound below its lower bound, in any dimension.
    EXPECT_FALSE(a.Redim({0, 3}, {5, 4}));
    EXPECT_EQ(a.Dims(), 0);
    EXPECT_EQ(a.UBound(1), -1);
    // No storage to be had: a size beyond any memory.
    ASSERT_TRUE(a.Redim({0, 1}));
    // About 2^60 elements of 8 bytes exceed what an allocation can provide; the call must report
    // this by returning false.
    EXPECT_FALSE(a.Redim({0, 1 << 20}, {0, 1 << 20}, {0, 1 << 20}));
    EXPECT_EQ(a.Dims(), 0);
    EXPECT_EQ(a.Data(), nullptr);
    // The full index range has 2^64 elements, a count that wraps to 0 in 64 bits and must not pass
    // for a small array.
    EXPECT_FALSE(a.Redim({INT64_MIN, INT64_MAX}));
    EXPECT_EQ(a.Dims(), 0);
}

// Only the upper bound moves, so kept elements stay at their indices. Strings show that elements
// are carried over as objects and that new ones start out empty.
TEST(Bounded_array, Preserve_Upper_Keeps_Contents) {
    Bounded_array<std::string> a;
    ASSERT_TRUE(a.Redim({-2, 1}));
    a(-2) = "first";
    a(1) = "last";
    ASSERT_TRUE(a.Redim_Preserve_Upper(5));
    EXPECT_EQ(a.LBound(), -2);
    EXPECT_EQ(a.UBound(), 5);
    EXPECT_EQ(a(-2), "first");
    EXPECT_EQ(a(1), "last");
    EXPECT_EQ(a(5), "");
    ASSERT_TRUE(a.Redim_Preserve_Upper(-2));  // shrink keeps the common part
    EXPECT_EQ(a.Size(), 1u);
    EXPECT_EQ(a(-2), "first");
    // An upper bound below the lower bound -2 fails and also erases the array, unlike the refusal
    // for two dimensions below.
    EXPECT_FALSE(a.Redim_Preserve_Upper(-3));
    EXPECT_EQ(a.Dims(), 0);
    // An erased array extends from lower bound 0.
    ASSERT_TRUE(a.Redim_Preserve_Upper(2));
    EXPECT_EQ(a.LBound(), 0);
    EXPECT_EQ(a.UBound(), 2);
    // More than one dimension: refused, unchanged.
    Bounded_array<double> b;
    ASSERT_TRUE(b.Redim({0, 1}, {0, 1}));
    EXPECT_FALSE(b.Redim_Preserve_Upper(4));
    EXPECT_EQ(b.Dims(), 2);
}

// Writing 8 through the copy must leave the 7 in the source. The move then hands over bounds and
// contents together, and the final assignment replaces an array that already holds data.
TEST(Bounded_array, Copies_Are_Deep_And_Moves_Leave_Source_Erased) {
    Bounded_array<double> a;
    ASSERT_TRUE(a.Redim({-1, 1}, {0, 2}));
    a(-1, 0) = 7;
    Bounded_array<double> b = a;
    b(-1, 0) = 8;
    EXPECT_EQ(a(-1, 0), 7);
    EXPECT_EQ(b.LBound(1), -1);
    EXPECT_EQ(b.UBound(2), 2);
    Bounded_array<double> c = std::move(b);
    EXPECT_EQ(c(-1, 0), 8);
    EXPECT_EQ(b.Dims(), 0);  // NOLINT(bugprone-use-after-move): moved-from is erased
    c = a;
    EXPECT_EQ(c(-1, 0), 7);
}

}  // namespace
