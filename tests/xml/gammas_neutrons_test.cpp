/*
 * Checks the neutron and gamma part of the result document: energy spectra with their means,
 * multiplicity distributions, gamma tables and the table of multiplicity against TKE. Tests fill
 * accumulators by energy in keV or analyzer arrays by number, call Write_Gammas_Neutrons once per
 * output and compare rows of 0.1 MeV bins and summary lines. The argument gives the largest
 * pre-fission neutron and proton numbers and decides whether the spectrum has a column per chance.
 * Multiplicity distributions are normalised in place, so expected array values after the call
 * differ from those entered.
 */
#include "xml/gammas_neutrons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "entrance/entrance_state.h"
#include "results_fixture.h"
#include "support/line_writer.h"
#include "xml/results_state.h"

namespace zx = zov::xml;
namespace zr = zov::run;
namespace za = zov::accum;
using zov::analyzers::Arr;
using zov_test::Count_Of;
using zov_test::Section;

namespace {

// N_Events is set to 100 because the pre-saddle spectrum is scaled with it; the Chances tables are
// reset since their fission count is the other half of that factor.
struct Gammas_Neutrons : zov_test::Results_Fixture {
    void SetUp() override {
        Results_Fixture::SetUp();
        zov::analyzers::Declare_Analyzers();
        zov::entrance::Chances = zov::entrance::Chance_Tables{};
        zx::Results = zx::Results_State{};
        zr::Run.N_Events = 100;
    }
};

// Largest pre-fission numbers beyond the bounds of ENfrC: the spectrum table has no
// per-chance columns.
const zx::Pre_Fission_Extent No_Columns{99, 99};

bool Has(const std::vector<std::string>& lines, const std::string& l) {
    for (const auto& x : lines)
        if (x == l) return true;
    return false;
}

// The Maxwellian ratio: bin 0 has no shape and bins from 327 on a shape below 1e-10, so they
// write "Overflow"; bin 326 still gets its ratio; an energy from 100.1 MeV on has no bin.
TEST_F(Gammas_Neutrons, Maxwellian_Ratio_And_Overflow) {
    // Energies are given in keV and 100 keV make a bin: 1050 falls into bin 10, 32650 into 326 and
    // 32700 into 327. The entry at 100100 would be bin 1001 and must not appear.
    za::Add_ENfr(0, 1.0);
    za::Add_ENfr(1050, 10000.0);
    za::Add_ENfr(32650, 2.0);
    za::Add_ENfr(32700, 3.0);
    za::Add_ENfr(100100, 5.0);
    zx::Write_Gammas_Neutrons(No_Columns);
    const std::string text = Text();
    const auto table = Section(text, "      <Nspectrum>", "      </Nspectrum>");
    std::vector<std::string> rows;
    // Table rows are recognised by the decimal point at index 4, where the mask ####.# puts it;
    // this skips headings and other text.
    for (const auto& l : table)
        if (l.size() > 6 && l[4] == '.') rows.push_back(l);
    ASSERT_EQ(rows.size(), 4u) << text;
    EXPECT_EQ(rows[0], "   0.0               0               0              1             1      Overflow");
    EXPECT_EQ(rows[3], "  32.7               0               0              3             3      Overflow");
    // The ratio R total(j) / shape(j), R = sum of shapes / sum of totals over j = 1..1000.
    auto shape = [](int j) {
        const float e = 0.05f + 0.1f * static_cast<float>(j);
        return static_cast<double>(std::exp(-e / 1.32f) * std::sqrt(e));
    };
    double sum_shape = 0;
    for (int j = 1; j <= 1000; ++j) sum_shape += shape(j);
    // The sum of totals is 10000 + 2 + 3 = 10005. Bin 0 and the energy above the table are not
    // part of it, so counting either would shift every ratio.
    const double R = sum_shape / 10005.0;
    for (auto [row, j, total] : {std::tuple{rows[1], 10, 10000.0}, std::tuple{rows[2], 326, 2.0}}) {
        EXPECT_EQ(row.substr(0, 6), zov::support::Mask_Row("####.#", {j * 0.1})) << row;
        // The ratio is the last number of the row and is parsed back from the text, so the
        // tolerance is relative and allows for the printed digits.
        const double ratio = std::stod(row.substr(row.rfind(' ') + 1));
        EXPECT_NEAR(ratio, R * total / shape(j), 1e-6 * ratio) << row;
    }
    EXPECT_EQ(zx::Maxwell_Shape(0), 0.0f);
    // At 32.65 MeV the shape is about 1.03e-10 and at 32.75 MeV about 9.6e-11, so the limit of
    // 1e-10 falls between bins 326 and 327.
    EXPECT_GT(zx::Maxwell_Shape(326), 1e-10f);
    EXPECT_LT(zx::Maxwell_Shape(327), 1e-10f);
    EXPECT_EQ(Count_Of(text, "nan"), 0u);
}

// The pre-saddle spectrum is scaled to the calculation's events when the cascade had fission
// events, and enters unscaled otherwise; the mean lines name what was emitted.
TEST_F(Gammas_Neutrons, Pre_Saddle_Scaling_And_Mean_Energies) {
    struct Case {
        bool pre, sci;
        int64_t n_fis;
        std::string pre_row;
        std::vector<std::string> means;
    } cases[] = {
        {false,
         false,
         0,
         "",
         {"Mean neutron energy  =  0.7005 MeV", "No pre-saddle neutrons emitted.",
          "No neutrons emitted between saddle and scission."}},
        {true,
         false,
         0,
         "   0.5               4               0              0             4      ",
         {"Mean energy of pre-saddle neutrons =  0.5005 MeV",
          "No neutrons emitted between saddle and scission.",
          "Mean energy of all emitted neutrons =  0.6005 MeV"}},
        {true,
         true,
         50,
         "   0.5               8               0              0             8      ",
         {"Mean energy of pre-saddle neutrons =  0.5005 MeV",
          "Mean energy of neutrons emitted between saddle and scission =  0.3005 MeV",
          "Mean energy of all emitted neutrons =  0.5290715 MeV"}},
    };
    for (const Case& c : cases) {
        // Clears the spectra as well as the arrays. Without it the 700 keV entries would pile up
        // from case to case and shift the means.
        zov::analyzers::Declare_Analyzers();
        // With 50 fission events and N_Events = 100 the pre-saddle counts are doubled, 4 to 8.
        // With 0 the factor would divide by zero, so they stay at 4.
        zov::entrance::Chances.N_Chance_Fis = c.n_fis;
        za::Add_ENfr(700, 4.0);
        if (c.pre) za::Add_ENCN(500, 4.0);
        if (c.sci) za::Add_ENsci(300, 2.0);
        Open();
        zx::Write_Gammas_Neutrons(No_Columns);
        const std::string text = Text();
        const auto lines = Section(text, "      <Enmean>", "      </Enmean>");
        // Neutron means use the middle of the 1 keV bin, hence 0.7005 for 700. In the last case
        // the weights are 4, 8 and 2: (4 x 0.7005 + 8 x 0.5005 + 2 x 0.3005) / 14 = 0.52907.
        for (const auto& m : c.means) EXPECT_TRUE(Has(lines, m)) << m << "\n" << text;
        // The overall mean is written only when there is a second source besides the fragments;
        // otherwise it would repeat the first mean.
        EXPECT_EQ(Count_Of(text, "Mean energy of all emitted neutrons"), c.pre || c.sci ? 1u : 0u);
        if (!c.pre_row.empty()) {
            EXPECT_NE(text.find("\n" + c.pre_row), std::string::npos) << text;
        }
    }
}

// Multiplicity distributions are normalised in place; Nubar is the mean of the total; the
// fragment widths are standard deviations; a distribution with sum 0 is left as it is.
TEST_F(Gammas_Neutrons, Multiplicities_Normalised_With_Moments) {
    // The sum is 4, giving shares 0.25 and 0.75 and a mean of 2 x 0.75 = 1.5. The variance is 0.25
    // x 2.25 + 0.75 x 0.25 = 0.75, whose root is the width 0.8660254.
    Arr.NN(0) = 1;
    Arr.NN(2) = 3;
    Arr.NNlight(1) = 2;
    Arr.NNlight(3) = 2;
    Arr.NNfr(2) = 5;
    zr::Run.Err_Analysis = true;
    // In an uncertainty run, element 0 of these arrays is printed behind the mean as its
    // uncertainty.
    Arr.Nu_tot_sums(0) = 0.125;
    Arr.NNlight_sums(0) = 0.5;
    zx::Write_Gammas_Neutrons({});
    const std::string text = Text();
    EXPECT_DOUBLE_EQ(zx::Results.Nubar, 1.5);
    EXPECT_DOUBLE_EQ(Arr.NN(2), 0.75);
    EXPECT_DOUBLE_EQ(Arr.NNlight(3), 0.5);
    EXPECT_EQ(Arr.NNsci(0), 0.0);
    const auto m = Section(text, "      <Nmult>", "      </Nmult>");
    EXPECT_TRUE(Has(m, " 2             0             0             1             0.75"));
    EXPECT_TRUE(Has(m, "Mean value (total):                        1.5 +- 0.125"));
    EXPECT_TRUE(Has(m, "Width (standard deviation):                0.8660254"));
    EXPECT_TRUE(Has(m, "Mean value (from saddle to scission):      0 +- 0"));
    // This part has no tags of its own, so the headline of the next distribution serves as the end
    // of the section.
    const auto light = Section(text, "--- Multiplicity distribution of prompt neutrons (light fragment) ---",
                               "--- Multiplicity distribution of prompt neutrons (heavy-fragment) ---");
    EXPECT_TRUE(Has(light, " 1             0.5"));
    EXPECT_TRUE(Has(light, "Mean value:    2 +- 0.5"));
    EXPECT_TRUE(Has(light, "Width (standard deviation):                1"));
}

TEST_F(Gammas_Neutrons, Gamma_Tables) {
    Arr.APOST(100) = 1.0;
    // The mean for mass 100 is (1 x 2 + 3 x 4) / 4 = 3.5, and the row lists the raw counts for 0
    // to 20 gammas after it.
    Arr.NgammaA(100, 2) = 1;
    Arr.NgammaA(100, 4) = 3;
    Arr.NGammatot(3) = 1;
    Arr.NGammatot(5) = 3;
    za::Add_Eentrance(0, 5.0);  // keV bin 0 is left out of the table
    za::Add_Eentrance(150, 2.0);
    za::Add_Egamma(1230, 2.0);
    za::Add_EgammaE2(1250, 1.0);
    za::Add_Egammatot(0, 1.0);  // ... but counts for the mean total energy
    za::Add_Egammatot(2000, 1.0);
    zx::Write_Gammas_Neutrons({});
    const std::string text = Text();
    std::string row = " 100   3.500         0         0         1         0         3";
    for (int k = 5; k <= 20; ++k) row += "         0";
    const auto g = Section(text, "      <Gamma_multiplicity>", "      </Gamma_multiplicity>");
    EXPECT_TRUE(Has(g, row));
    EXPECT_TRUE(Has(g, " 3             0.25"));
    EXPECT_TRUE(Has(g, " 5             0.75"));
    EXPECT_FALSE(Has(g, " 6             0"));
    EXPECT_TRUE(Has(g, "Mean gamma multiplicity:  4.5"));
    const auto e = Section(text, "      <E_entrance>", "      </E_entrance>");
    EXPECT_TRUE(Has(e, "   0.1               2"));
    EXPECT_FALSE(Has(e, "   0.0               5"));
    const auto eg = Section(text, "      <E_gammas>", "      </E_gammas>");
    EXPECT_TRUE(Has(eg, "   1.2               2                 1"));
    // The E2 entry shares the bin 1.2 but has its own column and does not enter the mean, which
    // would otherwise be 1.2367. Unlike the neutron means, no half keV is added.
    EXPECT_TRUE(Has(eg, "Mean gamma energy:  1.23 MeV"));
    const auto t = Section(text, "      <Sum_gamma_energy>", "      </Sum_gamma_energy>");
    EXPECT_TRUE(Has(t, "   2.0               1"));
    // The event with zero energy counts: (0 + 2000) / 2 keV = 1 MeV. Leaving it out would give 2
    // MeV.
    EXPECT_TRUE(Has(t, "Mean total gamma energy per fission:  1 MeV"));
}

// Every TKE bin between the first and the last non-empty one is written.
TEST_F(Gammas_Neutrons, Multiplicity_Versus_TKE_Rows) {
    // A row shows the TKE bin, its number of events, the mean multiplicity and the counts for 0 to
    // 20 neutrons. Bin 151 is empty but lies between filled ones, so it appears with mean 0.
    Arr.nuTKEpre(150, 2) = 1;
    Arr.nuTKEpre(152, 3) = 3;
    zx::Write_Gammas_Neutrons({});
    const auto lines = zov_test::Lines_Of(Text());
    auto row = [](const std::string& head, int v, int n) {
        std::string r = head;
        for (int k = 0; k <= 20; ++k) r += k == v ? zov::support::Mask_Row("#########", {n}) : "        0";
        return r;
    };
    EXPECT_TRUE(Has(lines, row("  150        1    2.00", 2, 1)));
    EXPECT_TRUE(Has(lines, row("  151        0    0.00", -1, 0)));
    EXPECT_TRUE(Has(lines, row("  152        3    3.00", 3, 3)));
    EXPECT_FALSE(Has(lines, row("  149        0    0.00", -1, 0)));
}

// The per-chance columns: written when the largest pre-fission numbers lie within ENfrC.
TEST_F(Gammas_Neutrons, Chance_Columns) {
    // The chance table and the overall spectrum are filled separately, as the writer reads the 1 /
    // 0 column from one and the all/all column from the other.
    za::Add_ENfrC(1, 0, 1500, 7.0);
    za::Add_ENfr(1500, 7.0);
    zx::Write_Gammas_Neutrons({1, 0});
    std::string text = Text();
    EXPECT_NE(text.find("\n                                             0 / 0         1 / 0          all/all "
                        "(summed over all DN "
                        "and DZ values)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n              pre-saddle    saddle-scission from fragments ...                    "
                        "      total\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n   1.5               0               0             0             7              7 "
                        "            7 "),
              std::string::npos);

    Open();
    // The spectra are still filled from above, since writing leaves them unchanged; only the
    // extent differs, and the total stays 7.
    zx::Write_Gammas_Neutrons({6, 0});  // beyond the bounds of ENfrC (0..5): no chance columns
    text = Text();
    EXPECT_NE(text.find("\n              pre-saddle    saddle-scission from fragments    total\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n   1.5               0               0              7             7 "),
              std::string::npos);
}

}  // namespace
