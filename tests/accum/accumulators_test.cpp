// Growth of the accumulator arrays, their reading and adding routines and their lifetimes.
#include "accum/accumulators.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/console.h"
#include "platform/stops.h"

namespace zov::accum {
namespace {

using support::Bounds;
using ::testing::HasSubstr;

// Holds the inclusive bounds of one dimension. The defaulted comparison lets a whole std::vector
// of Dim be checked in one EXPECT_EQ, which also fails when the number of dimensions differs.
struct Dim {
    int64_t lo, hi;
    bool operator==(const Dim&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Dim. A
// failed comparison then shows bounds as 0..50 rather than as raw bytes.
void PrintTo(const Dim& d, std::ostream* os) {
    *os << d.lo << ".." << d.hi;
}

// Dimensions are numbered from 1, so entry 0 of the result describes dimension 1.
std::vector<Dim> Bounds_Of(const Acc_array& a) {
    std::vector<Dim> b;
    for (int d = 1; d <= a.Dims(); ++d) b.push_back({a.LBound(d), a.UBound(d)});
    return b;
}

// Acc is shared by all tests in the program, so each test starts from newly created arrays and
// leaves an empty Accumulators behind. Otherwise the bounds grown in one test would change what
// the next one sees. The scripted console is what lets Console_Captured return the warnings.
class AccumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Console_Use_Script({});
        Create_Accumulators();
    }
    void TearDown() override {
        Acc = Accumulators{};
        platform::Console_Use_Real();
    }
};

// ---------------------------------------------------------------- growth operations

TEST_F(AccumTest, Extend1DKeepsValuesAtTheirIndicesAndZeroesNewOnes) {
    Acc_array a;
    ASSERT_TRUE(a.Redim(Bounds{-1, 7}));
    for (int64_t i = -1; i <= 7; ++i) a(i) = 10.0 + static_cast<double>(i);
    // The upper end asked for equals the present one, so just the lower end moves, by two cells.
    // Values must follow their index and not their storage position: a(-1) was the first cell and
    // becomes the third.
    Extend_array_1D(a, -3, 7);
    EXPECT_EQ(Bounds_Of(a), (std::vector<Dim>{{-3, 7}}));
    EXPECT_EQ(a(-3), 0.0);
    EXPECT_EQ(a(-2), 0.0);
    for (int64_t i = -1; i <= 7; ++i) EXPECT_EQ(a(i), 10.0 + static_cast<double>(i)) << i;
}

TEST_F(AccumTest, Extend1DTakesEachEndByItself) {
    struct Case {
        Dim old_b, wanted, expected;
    };
    const Case cases[] = {
        {{0, 5}, {10, 3}, {0, 5}},   // wanted lower above, wanted upper below: no change
        {{0, 5}, {2, 4}, {0, 5}},    // within the bounds
        {{0, 5}, {-2, 3}, {-2, 5}},  // only the lower end moves
        {{0, 5}, {3, 9}, {0, 9}},    // only the upper end moves
        {{-16777216, 0}, {0, 16777216}, {-16777216, 16777216}},  // the limits are exact
    };
    // Each new bound is the smaller of the two lower ends and the larger of the two upper ends,
    // taken separately. For 0..5 with 10..3 wanted that gives min(0, 10) = 0 and max(5, 3) = 5, so
    // even a reversed request leaves the array as it was.
    for (const Case& c : cases) {
        Acc_array a;
        ASSERT_TRUE(a.Redim(Bounds{c.old_b.lo, c.old_b.hi}));
        // Marking both old ends shows a misplaced copy whichever side grows.
        a(c.old_b.lo) = 1.5;
        a(c.old_b.hi) = 2.5;
        Extend_array_1D(a, c.wanted.lo, c.wanted.hi);
        EXPECT_EQ(Bounds_Of(a), (std::vector<Dim>{c.expected}));
        EXPECT_EQ(a(c.old_b.lo), 1.5);
        EXPECT_EQ(a(c.old_b.hi), 2.5);
    }
}

TEST_F(AccumTest, Extend2DAnd3DGrowOnlyTheDimensionsAskedFor) {
    Acc_array a;
    ASSERT_TRUE(a.Redim(Bounds{0, 50}, Bounds{20, 70}));
    // The value encodes its own index pair, unique because j stays below 1000, so a copy that uses
    // the old row length after the growth shows up as a wrong number.
    for (int64_t i = 0; i <= 50; ++i)
        for (int64_t j = 20; j <= 70; ++j) a(i, j) = static_cast<double>(1000 * i + j);
    Extend_array_2D(a, 0, 52, 18, 70);
    EXPECT_EQ(Bounds_Of(a), (std::vector<Dim>{{0, 52}, {18, 70}}));
    for (int64_t i = 0; i <= 52; ++i) {
        for (int64_t j = 18; j <= 70; ++j) {
            // Of the 53 * 53 = 2809 cells, 51 * 51 = 2601 are old and must keep their value; the
            // other 208 must be zero.
            const double want = (i > 50 || j < 20) ? 0.0 : static_cast<double>(1000 * i + j);
            ASSERT_EQ(a(i, j), want) << i << "," << j;
        }
    }

    Acc_array c;
    ASSERT_TRUE(c.Redim(Bounds{0, 2}, Bounds{0, 50}, Bounds{20, 70}));
    for (int64_t k = 0; k <= 2; ++k)
        for (int64_t i = 0; i <= 50; ++i)
            for (int64_t j = 20; j <= 70; ++j) c(k, i, j) = static_cast<double>(k * 100000 + i * 100 + j);
    Extend_array_3D(c, 0, 2, 0, 50, 20, 75);
    EXPECT_EQ(Bounds_Of(c), (std::vector<Dim>{{0, 2}, {0, 50}, {20, 75}}));
    for (int64_t k = 0; k <= 2; ++k) {
        for (int64_t i = 0; i <= 50; ++i) {
            for (int64_t j = 20; j <= 75; ++j) {
                const double want = j > 70 ? 0.0 : static_cast<double>(k * 100000 + i * 100 + j);
                ASSERT_EQ(c(k, i, j), want) << k << "," << i << "," << j;
            }
        }
    }
}

// An array without storage counts as having bounds 0..-1 in each dimension, and the usual rule is
// applied to those. Asking for 5..7 gives min(0, 5) = 0 and max(-1, 7) = 7, so cells 0 to 4 appear
// as well; asking for -4..-2 gives -4..-1.
TEST_F(AccumTest, AnErasedArrayGrowsFromZeroToMinusOne) {
    struct Case {
        Dim wanted, expected;
    };
    for (const Case& c : {Case{{5, 7}, {0, 7}}, Case{{-4, -2}, {-4, -1}}}) {
        Acc_array a;
        Extend_array_1D(a, c.wanted.lo, c.wanted.hi);
        EXPECT_EQ(Bounds_Of(a), (std::vector<Dim>{c.expected}));
        for (int64_t i = c.expected.lo; i <= c.expected.hi; ++i) EXPECT_EQ(a(i), 0.0);
    }
    Acc_array b;  // two dimensions, grown through the adding path
    detail::Add_2D(b, 3, -2, 4.0, "b");
    EXPECT_EQ(Bounds_Of(b), (std::vector<Dim>{{0, 3}, {-2, -1}}));
    EXPECT_EQ(b(3, -2), 4.0);
}

// 16777217 is one above the largest index accepted in the bounds cases above. The ENfrC case keeps
// each index below that limit and fails on the product instead, about 4.1e21 cells.
TEST_F(AccumTest, GrowthBeyondTheIndexLimitIsAnErrorStop) {
    try {
        Add_EPCN(16777217, 1.0);
        // Without this line a missing stop would leave the try block quietly and the test would
        // pass.
        FAIL() << "no stop";
    } catch (const platform::Program_Stop& s) {
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_THAT(s.text, HasSubstr("<E>"));
        EXPECT_THAT(s.text, HasSubstr("EPCN"));
    }
    EXPECT_EQ(Bounds_Of(Acc.EPCN), (std::vector<Dim>{{0, 1000}}));  // untouched
    // N - Z is INT64_MIN + 1 here, which still fits in int64_t, so the stop comes from the index
    // limit.
    EXPECT_THROW(Add_NZPOST(INT64_MIN / 2, INT64_MAX / 2, 1.0), platform::Program_Stop);
    // A growth that asks for more storage than can be had stops as well.
    EXPECT_THROW(Add_ENfrC(16000000, 16000000, 16000000, 1.0), platform::Program_Stop);
    // Reads far outside are simply 0.
    EXPECT_EQ(Get_EPCN(INT64_MAX), 0.0);
    // Here N - Z would not fit in int64_t at all; the reading is still expected to give 0.
    EXPECT_EQ(Get_NZPOST(INT64_MIN, INT64_MAX), 0.0);
}

// ---------------------------------------------------------------- reading and adding

TEST_F(AccumTest, NZPOSTStoresByNeutronExcess) {
    // Written straight into the array, so the reading below tests the mapping from (N, Z) to (N -
    // Z, Z) without help from the adding routine.
    Acc.NZPOST(20, 40) = 3.0;
    EXPECT_EQ(Get_NZPOST(60, 40), 3.0);  // N - Z = 20
    EXPECT_EQ(Get_NZPOST(95, 40), 0.0);  // N - Z = 55 lies outside
    EXPECT_EQ(Bounds_Of(Acc.NZPOST), (std::vector<Dim>{{0, 50}, {20, 70}}));

    Add_NZPOST(95, 40, 0.25);
    EXPECT_EQ(Bounds_Of(Acc.NZPOST), (std::vector<Dim>{{0, 55}, {20, 70}}));
    EXPECT_EQ(Acc.NZPOST(55, 40), 0.25);
    EXPECT_EQ(Acc.NZPOST(20, 40), 3.0);
    // Adds up the newly created cells except the one just filled, to show that the growth brought
    // in no stray values.
    double others = 0.0;
    for (int64_t d = 51; d <= 55; ++d)
        for (int64_t z = 20; z <= 70; ++z) others += (d == 55 && z == 40) ? 0.0 : Acc.NZPOST(d, z);
    EXPECT_EQ(others, 0.0);
}

TEST_F(AccumTest, AddingWidensExactlyToTheIndex) {
    struct Case {
        int64_t N, Z;
        std::vector<Dim> expected;
    };
    const Case cases[] = {
        {22, 18, {{0, 50}, {18, 70}}},   // N - Z = 4 inside, Z below: only dimension 2
        {10, 15, {{-5, 50}, {15, 70}}},  // both outside: one growth widens both
        {120, 75, {{0, 50}, {20, 75}}},
    };
    for (const Case& c : cases) {
        // Growth is cumulative, so each case needs the initial bounds back before its exact
        // widening can be checked.
        Create_Accumulators();
        Add_NZPOST(c.N, c.Z, 1.0);
        EXPECT_EQ(Bounds_Of(Acc.NZPOST), c.expected) << c.N << "," << c.Z;
        EXPECT_EQ(Get_NZPOST(c.N, c.Z), 1.0);
    }
    Add_EPCN(-3, 1.0);
    EXPECT_EQ(Bounds_Of(Acc.EPCN), (std::vector<Dim>{{-3, 1000}}));
    EXPECT_EQ(Acc.EPCN(-3), 1.0);
    Add_ZISOPRE(170, 50, 0.0);  // adding zero grows all the same
    EXPECT_EQ(Bounds_Of(Acc.ZISOPRE), (std::vector<Dim>{{50, 170}, {20, 80}}));
    Add_JFRAGpre(90, 50, 23, 1.0);  // spin bin 23
    EXPECT_EQ(Bounds_Of(Acc.JFRAGpre), (std::vector<Dim>{{0, 50}, {20, 70}, {0, 23}}));
    EXPECT_EQ(Get_JFRAGpre(90, 50, 23), 1.0);
    EXPECT_EQ(Get_JFRAGpost(90, 50, 23), 0.0);
    Add_AQpre(96, 185, 1.0);
    EXPECT_EQ(Bounds_Of(Acc.AQpre), (std::vector<Dim>{{0, 200}, {185, 200}}));
}

// Dimension 1 of the d_ arrays is a selector with the fixed range 0 to 2. It must stay out of the
// growth, or a wrong selector would enlarge the array instead of being refused.
TEST_F(AccumTest, SelectorDimensionIsNeitherTestedNorGrown) {
    Add_d_NZPOST(1, 100, 75, 2.5);  // N - Z = 25 inside, Z = 75 above 70: only dimension 3
    EXPECT_EQ(Bounds_Of(Acc.d_NZPOST), (std::vector<Dim>{{0, 2}, {0, 50}, {20, 75}}));
    for (int64_t k = 0; k <= 2; ++k) {
        for (int64_t d = 0; d <= 50; ++d) {
            for (int64_t z = 71; z <= 75; ++z) {
                const double want = (k == 1 && d == 25 && z == 75) ? 2.5 : 0.0;
                ASSERT_EQ(Acc.d_NZPOST(k, d, z), want) << k << "," << d << "," << z;
            }
        }
    }
    EXPECT_EQ(Get_d_NZPOST(1, 100, 75), 2.5);
    Add_d_ZISOPOST(2, 40, 30, 1.0);  // A = 40 below 50: dimension 2 grows, dimension 1 stays
    EXPECT_EQ(Bounds_Of(Acc.d_ZISOPOST), (std::vector<Dim>{{0, 2}, {40, 160}, {20, 80}}));
    EXPECT_EQ(Get_d_ZISOPOST(0, 30, 30), 0.0);  // A outside dimension 2
}

// The warning is given once per array, not once per selector value: the -1 for d_NZPOST stays
// silent because the 3 has already been reported, while d_ZISOPOST still gets its own line.
TEST_F(AccumTest, SelectorOutsideZeroToTwoIsDroppedWithOneWarningPerCalculation) {
    Add_d_NZPOST(3, 100, 50, 1.0);
    Add_d_NZPOST(-1, 100, 50, 1.0);
    Add_d_ZISOPOST(7, 100, 50, 1.0);
    EXPECT_EQ(Get_d_NZPOST(3, 100, 50), 0.0);
    // A refused value must not land in a neighbouring valid selector either.
    EXPECT_EQ(Get_d_NZPOST(1, 100, 50), 0.0);
    EXPECT_EQ(Bounds_Of(Acc.d_NZPOST), (std::vector<Dim>{{0, 2}, {0, 50}, {20, 70}}));
    const std::string out = platform::Console_Captured();
    EXPECT_EQ(out,
              "<W> Selector 3 of d_NZPOST lies outside 0 to 2; value not added.\n"
              "<W> Selector 7 of d_ZISOPOST lies outside 0 to 2; value not added.\n");
    Clear_Calculation_Arrays();  // the next calculation warns again
    Add_d_NZPOST(5, 100, 50, 1.0);
    EXPECT_THAT(platform::Console_Captured(), HasSubstr("Selector 5 of d_NZPOST"));
}

// After any sequence of adds, the reading routine gives the sum of the values added at
// that index and 0 everywhere outside; exercised with random indices around the bounds.
TEST_F(AccumTest, RandomAddsReadBackAsTheirSums) {
    // The fixed seed makes a failure repeatable.
    uint64_t state = 12345;  // a small linear congruential stream, enough to scatter indices
    auto pick = [&state](int64_t lo, int64_t hi) {
        // Unsigned arithmetic wraps modulo 2^64, as the generator needs. The upper bits are used
        // because the low bits of such a stream repeat after short periods. Both ends are
        // included: pick(-2, 30) takes the remainder by 33 and gives -2 to 30.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + static_cast<int64_t>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    };
    std::map<std::tuple<int64_t, int64_t>, double> nz;
    std::map<std::tuple<int64_t, int64_t, int64_t>, double> jf;
    std::map<int64_t, double> eg;
    for (int n = 0; n < 3000; ++n) {
        const int64_t N = pick(0, 160), Z = pick(10, 90), k = pick(-2, 30), e = pick(-50, 1500);
        // Multiples of 0.25 up to 2.0 add without rounding at these sizes, which is why the sums
        // below can be compared with exact equality.
        const double x = 0.25 * static_cast<double>(pick(1, 8));
        Add_NZPOST(N, Z, x);
        nz[{N - Z, Z}] += x;
        Add_JFRAGpost(N, Z, k, 1.0);
        jf[{N - Z, Z, k}] += 1.0;
        Add_Egamma(e, x);
        eg[e] += x;
    }
    for (const auto& [key, v] : nz) {
        const auto [d, z] = key;
        // The map is keyed by the stored index N - Z, so N is recovered as d + z.
        ASSERT_EQ(Get_NZPOST(d + z, z), v);
    }
    for (const auto& [key, v] : jf) {
        const auto [d, z, k] = key;
        ASSERT_EQ(Get_JFRAGpost(d + z, z, k), v);
    }
    double total = 0.0, seen = 0.0;
    for (const auto& [e, v] : eg) total += v;
    // Walks the whole grown range and not just the map keys, so cells that were not added to are
    // checked to be 0 too.
    for (int64_t i = Acc.Egamma.LBound(1); i <= Acc.Egamma.UBound(1); ++i) {
        const auto it = eg.find(i);
        ASSERT_EQ(Get_Egamma(i), it == eg.end() ? 0.0 : it->second) << i;
        seen += Get_Egamma(i);
    }
    EXPECT_EQ(seen, total);
    EXPECT_EQ(Get_Egamma(Acc.Egamma.UBound(1) + 1), 0.0);
    EXPECT_EQ(Get_Egamma(Acc.Egamma.LBound(1) - 1), 0.0);
}

// ---------------------------------------------------------------- lifetimes

TEST_F(AccumTest, ClearingsZeroWithinTheGrownBoundsAndOnlyTheirOwnArrays) {
    // Three groups are cleared independently: calculation arrays, cascade spectra and deviation
    // sums. One value goes into each tested array first, then each clearing is followed by checks
    // that its own group is zero and that groups not yet cleared survive. Clearing keeps the grown
    // bounds; Create_Accumulators restores the initial ones.
    Add_NZPOST(95, 40, 1.0);
    Add_Egamma(1800, 1.0);
    Add_ENfrC(7, 0, 2000, 1.0);
    Add_EPCN(6500, 1.0);
    Add_ENCN(10, 1.0);
    Add_EgammaCN(800, 1.0);
    Add_d_NZPOST(1, 60, 40, 2.0);
    Add_d_ZISOPOST(2, 100, 40, 3.0);

    Clear_Calculation_Arrays();
    EXPECT_EQ(Bounds_Of(Acc.NZPOST), (std::vector<Dim>{{0, 55}, {20, 70}}));
    EXPECT_EQ(Bounds_Of(Acc.Egamma), (std::vector<Dim>{{0, 1800}}));
    EXPECT_EQ(Bounds_Of(Acc.ENfrC), (std::vector<Dim>{{0, 7}, {0, 5}, {0, 2000}}));
    EXPECT_EQ(Get_NZPOST(95, 40), 0.0);
    EXPECT_EQ(Get_Egamma(1800), 0.0);
    EXPECT_EQ(Get_ENfrC(7, 0, 2000), 0.0);
    // Cascade spectra and deviation sums belong to the energy point.
    EXPECT_EQ(Get_EPCN(6500), 1.0);
    EXPECT_EQ(Get_ENCN(10), 1.0);
    EXPECT_EQ(Get_EgammaCN(800), 1.0);
    EXPECT_EQ(Get_d_NZPOST(1, 60, 40), 2.0);
    EXPECT_EQ(Get_d_ZISOPOST(2, 100, 40), 3.0);

    Clear_Cascade_Spectra();
    EXPECT_EQ(Get_EPCN(6500), 0.0);
    EXPECT_EQ(Get_ENCN(10), 0.0);
    EXPECT_EQ(Get_EgammaCN(800), 0.0);
    EXPECT_EQ(Bounds_Of(Acc.EPCN), (std::vector<Dim>{{0, 6500}}));
    EXPECT_EQ(Get_d_NZPOST(1, 60, 40), 2.0);

    Clear_Deviation_Sums();
    EXPECT_EQ(Get_d_NZPOST(1, 60, 40), 0.0);
    EXPECT_EQ(Get_d_ZISOPOST(2, 100, 40), 0.0);

    Create_Accumulators();  // next cycle: initial bounds again
    EXPECT_EQ(Bounds_Of(Acc.NZPOST), (std::vector<Dim>{{0, 50}, {20, 70}}));
    EXPECT_EQ(Bounds_Of(Acc.Egamma), (std::vector<Dim>{{0, 1000}}));
    EXPECT_EQ(Bounds_Of(Acc.EPCN), (std::vector<Dim>{{0, 1000}}));
}

TEST_F(AccumTest, LightFragmentNeutronsEnterENfrCBelowItsGrownUpperBounds) {
    EXPECT_TRUE(ENfrC_Takes_Light(0, 0));
    EXPECT_TRUE(ENfrC_Takes_Light(4, 4));
    EXPECT_FALSE(ENfrC_Takes_Light(5, 0));
    EXPECT_FALSE(ENfrC_Takes_Light(0, 5));
    Add_ENfrC(7, 0, 100, 1.0);  // a heavy-fragment neutron of a chance with DN = 7
    EXPECT_EQ(Bounds_Of(Acc.ENfrC), (std::vector<Dim>{{0, 7}, {0, 5}, {0, 1000}}));
    EXPECT_TRUE(ENfrC_Takes_Light(6, 0));
    EXPECT_FALSE(ENfrC_Takes_Light(7, 0));
    Clear_Calculation_Arrays();  // the grown bounds stay until the next cycle
    EXPECT_TRUE(ENfrC_Takes_Light(6, 0));
    Create_Accumulators();
    EXPECT_FALSE(ENfrC_Takes_Light(6, 0));
}

}  // namespace
}  // namespace zov::accum
