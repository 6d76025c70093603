#include "xml/matrix_blocks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "results_fixture.h"

namespace zx = zov::xml;
using zov_test::Lines_Of;

namespace {

struct Matrix_Blocks : zov_test::Results_Fixture {};

// Z = 30..60: 961 values, 48 full lines of 20 and one of a single value, every line ending
// in two blanks; values rounded to 4 digits, non-negative ones with a leading blank.
TEST_F(Matrix_Blocks, Square_Block_Lines_Of_Twenty) {
    zx::Square_Block b;
    b.Tag = "        <Z_covariances>";
    b.Title = "--- Covariance matrix of Z yields ---";
    b.Lo = 30;
    b.Hi = 60;
    b.Cell = [](int64_t i, int64_t j) { return static_cast<float>(i - j) / 7.0f; };
    zx::Write_Square_Block(b);
    const std::vector<std::string> lines = Lines_Of(Text());
    ASSERT_EQ(lines.size(), 5u + 49u + 1u);
    EXPECT_EQ(lines[0], "        <Z_covariances>");
    EXPECT_EQ(lines[1], "--- Covariance matrix of Z yields ---");
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[3], "  Header for loop structure: (For Z1 = 30 to 60) (For Z2 = 30 to 60)");
    EXPECT_EQ(lines[4], " ");
    EXPECT_EQ(lines[5],
              " 0 -0.1429 -0.2857 -0.4286 -0.5714 -0.7143 -0.8571 -1 -1.143 -1.286 -1.429 -1.571 -1.714 "
              "-1.857 -2 -2.143 -2.286 -2.429 -2.571 -2.714  ");
    // The counter runs over the block: the second line goes on in row i = 30 and wraps into 31.
    EXPECT_EQ(lines[6].substr(0, 23), "-2.857 -3 -3.143 -3.286");
    EXPECT_NE(lines[6].find("-4.286  0.1429  0 -0.1429 "), std::string::npos) << lines[6];
    for (size_t k = 5; k < 5 + 48; ++k) {
        EXPECT_EQ(lines[k].substr(lines[k].size() - 2), "  ") << k;
        std::stringstream values(lines[k]);
        size_t n = 0;
        for (std::string v; values >> v;) ++n;
        EXPECT_EQ(n, 20u) << lines[k];
    }
    EXPECT_EQ(lines[53], " 0  ");  // cell (60, 60)
    EXPECT_EQ(lines[54], "        </Z_covariances>");
}

// 400 values fill 20 lines; the last " " then stands as a line of its own. The two-system
// header, and the extra blank lines some blocks have around their tag.
TEST_F(Matrix_Blocks, Square_Block_Multiple_Of_Twenty_And_Kinds) {
    struct Case {
        zx::Square_Kind kind;
        bool before, after;
        std::string header;
    } cases[] = {
        {zx::Square_Kind::A, false, false,
         "  Header for loop structure: (For A1 = 81 to 100) (For A2 = 81 to 100)"},
        {zx::Square_Kind::A_Two_Systems, true, false,
         "  Header for loop structure: (For A1 (first system) = 81 to 100) (For A2 (second system) = 81 to "
         "100)"},
        {zx::Square_Kind::Z_Two_Systems, false, true,
         "  Header for loop structure: (For Z1 (first system) = 81 to 100) (For Z2 (second system) = 81 to "
         "100)"},
    };
    for (const Case& c : cases) {
        Open();
        zx::Square_Block b;
        b.Tag = "        <Apost_correlations_2_systems>";
        b.Title = "title";
        b.Kind = c.kind;
        b.Lo = 81;
        b.Hi = 100;
        b.Blank_Before_Tag = c.before;
        b.Blank_After_Tag = c.after;
        b.Cell = [](int64_t i, int64_t j) { return i == j ? 1.0f : -0.25f; };
        zx::Write_Square_Block(b);
        std::vector<std::string> lines = Lines_Of(Text());
        size_t k = 0;
        if (c.before) {
            EXPECT_EQ(lines[k++], " ");
        }
        EXPECT_EQ(lines[k++], b.Tag);
        if (c.after) {
            EXPECT_EQ(lines[k++], " ");
        }
        EXPECT_EQ(lines[k++], "title");
        EXPECT_EQ(lines[k++], " ");
        EXPECT_EQ(lines[k++], c.header);
        EXPECT_EQ(lines[k++], " ");
        std::string first = " 1 ";
        for (int v = 1; v < 20; ++v) first += "-0.25 ";
        EXPECT_EQ(lines[k], first + " ");
        ASSERT_EQ(lines.size(), k + 20 + 2);
        EXPECT_EQ(lines[k + 20], " ");
        EXPECT_EQ(lines[k + 21], "        </Apost_correlations_2_systems>");
    }
}

// The key table lists only the Z with nuclides (Amax > 0; a Z of a pair without lines has
// Amin = Amax = 0); rows run over (Z1, A1), values over (Z2, A2) without a leading blank,
// one blank after each and one more at the end of the row.
TEST_F(Matrix_Blocks, Nuclide_Block_Key_Table_And_Rows) {
    zov::support::Bounded_array<int64_t> range;
    range.Redim({40, 43}, {0, 2});
    range(40, 1) = 100;
    range(40, 2) = 101;
    range(41, 1) = 1000;  // no samples: Amin 1000, Amax 0
    range(42, 1) = 0;     // pair without lines: Amin 0, Amax 0
    range(43, 1) = 104;
    range(43, 2) = 104;
    zx::Nuclide_Block b;
    b.Tag = "      <ZAcumu_covariances>";
    b.Title = "--- Covariance matrix of cumulative yields ---";
    b.Lo = 40;
    b.Hi = 43;
    b.Amin = zx::Range_Amin(range);
    b.Amax = zx::Range_Amax(range);
    b.Cell = [&](int64_t z1, int64_t j1, int64_t z2, int64_t j2) {
        return static_cast<float>(z1 - 40) + 0.1f * static_cast<float>(j1) - static_cast<float>(z2 - 40) -
               0.01f * static_cast<float>(j2);
    };
    zx::Write_Nuclide_Block(b);
    const std::vector<std::string> want = {
        "      <ZAcumu_covariances>",
        "--- Covariance matrix of cumulative yields ---",
        " ",
        "  Key table of Amin and Amax values: (Z,Amin(Z),Amax(Z))",
        " 40  100  101",
        " 43  104  104",
        " ",
        "  Header for loop structure: (For Z1 = 40 to 43) (For A1 = Amin(Z1) to Amax(Z1)) (For Z2 = 40 to "
        "43) "
        "(For A2 = Amin(Z2) to Amax(Z2))",
        " ",
        "The data are written according to the loop structure specified above.",
        "The last loop is the inner-most one.",
        "A line break is inserted with a new Z2 value.",
        " ",
        "0.09 0.08 -2.91  ",
        "0.19 0.18 -2.81  ",
        "3.09 3.08 0.09  ",
        " ",
        "      </ZAcumu_covariances>",
    };
    EXPECT_EQ(Lines_Of(Text()), want);
}

TEST(Matrix_Block_Tags, Closing_Tag_Keeps_Indentation) {
    EXPECT_EQ(zx::Closing_Tag("        <Z_covariances>"), "        </Z_covariances>");
    EXPECT_EQ(zx::Closing_Tag("      <ZAcumu_correlations_2_systems>"),
              "      </ZAcumu_correlations_2_systems>");
}

}  // namespace
