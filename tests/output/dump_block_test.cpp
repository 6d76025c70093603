// Analyzer blocks of the dump files: range rules, value lines, head lines and the lookup of
// the analyzer record.
#include "output/dump_block.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analyzers/analyzer_table.h"
#include "output_scratch.h"
#include "platform/files.h"
#include "run/run_state.h"

namespace zov::output {
namespace {

using support::Bounded_array;

// Checks the text that Dump_analyzer_D and Dump_analyzer_S write, by running them on small spectra
// and comparing the lines read back from a scratch file. The fixture fills the global analyzer
// table and dump state before a test, because the routines take the file number, titles and labels
// from there and not as arguments. Lines_Of opens the file, runs the writer and returns the lines
// with the first date masked. Tail then keeps the axis line and value lines, so that the range
// cases can leave out the head lines.
std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// A small analyzer table: record 1 with the defaults of labels, step and style, record 2 with
// the bin width 0.1 and fields with blanks around them, record 3 "EMpot".
class DumpBlock : public Output_Scratch {
  protected:
    // The base SetUp runs first because it makes the folder that Path refers to. The three globals
    // are then replaced as a whole, so nothing left by an earlier test in the same process reaches
    // this one. Record 0 is not filled here and keeps its defaults, which the test with an
    // undeclared name relies on.
    void SetUp() override {
        Output_Scratch::SetUp();
        run::Run = run::Run_State{};
        analyzers::Table = analyzers::Analyzer_Table{};
        analyzers::Analyzer_Rec& plain = analyzers::Table.Analyzers[1];
        plain.Name = "Plain";
        plain.Title_text = "A plain spectrum";
        analyzers::Analyzer_Rec& tenth = analyzers::Table.Analyzers[2];
        tenth.Name = "Tenth";
        tenth.Title_text = "  Binned in tenths  ";
        tenth.X_label = "E / MeV   ";
        // The length 8 is given because construction from a plain literal would stop at the first
        // zero byte and keep only the 6 letters. The two zero bytes thus reach the writer, and the
        // expected line "Y: Counts" shows that they are trimmed like blanks.
        tenth.Y_label = std::string("Counts\0\0", 8);
        tenth.Style = "LTR1 ";
        tenth.Axis[1].Ax_by = 0.1f;
        analyzers::Analyzer_Rec& empot = analyzers::Table.Analyzers[3];
        empot.Name = "EMpot";
        empot.Title_text = "Potential energy for first-chance fission";
        empot.X_label = "Deformation";
        empot.Y_label = "Energy / MeV";
        empot.Style = "LTBR1";
        analyzers::Table.N_Analyzers = 3;
        // The reset replaces the whole state, so it has to come before the comment is set.
        analyzers::Dump = analyzers::Dump_State{};
        analyzers::Dump.Dump_Comment = "Z92_A236_n_E2.53e-08MeV";
    }
    void TearDown() override {
        Output_Scratch::TearDown();
        analyzers::Table = analyzers::Analyzer_Table{};
        analyzers::Dump = analyzers::Dump_State{};
    }

    // The lines that `write` puts into a fresh dump file, the date line checked and masked.
    std::vector<std::string> Lines_Of(const std::function<void()>& write) {
        const std::string path = Path("block.dmp");
        // The file is opened for appending, so a second call within one test would otherwise also
        // return the block of the first. On the first call there is nothing to remove and the
        // result is ignored.
        std::remove(path.c_str());
        analyzers::Dump.Fnum_Dump = platform::File_Free_Number();
        // EXPECT is used because the ASSERT macros return without a value, which does not compile
        // in a function that returns a vector.
        EXPECT_TRUE(platform::File_Open(analyzers::Dump.Fnum_Dump, path, platform::File_Mode::Append));
        write();
        // Text_Of_File closes every open file before it reads, so buffered text is on disk by
        // then. The number in Fnum_Dump is no longer open afterwards, and each call therefore asks
        // for a new one.
        const std::string text = Text_Of_File(path);
        EXPECT_FALSE(text.empty());
        // Checked on the raw text, because getline drops the line ends and the vector would look
        // the same without the last one.
        EXPECT_EQ(text.back(), '\n');
        std::vector<std::string> lines;
        std::string line;
        std::istringstream split(text);
        while (std::getline(split, line)) lines.push_back(line);
        // Only the first line is masked. When `write` puts out several blocks, the later date
        // lines keep their real time and have to be compared by their beginning.
        if (!lines.empty()) {
            EXPECT_TRUE(
                std::regex_match(lines[0], std::regex(R"(C: Written on \d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)")))
                << lines[0];
            lines[0] = "C: Written on <date>";
        }
        return lines;
    }
    // Axis line and value lines of a block (the lines after the labels, without the blank).
    static std::vector<std::string> Tail(const std::vector<std::string>& lines) {
        // Nine head lines, the axis line and the closing blank line make 11. Anything else yields
        // a marker that equals no expected tail, so the case fails with a readable message and the
        // iterators stay in range.
        if (lines.size() < 11 || lines.back() != " ") return {"<not a block>"};
        return std::vector<std::string>(lines.begin() + 9, lines.end() - 1);
    }
};

// Both bounds are inclusive: 0 to 350 gives 351 elements.
Bounded_array<double> Spectrum(int64_t L, int64_t U, double fill = 0.0) {
    Bounded_array<double> a;
    a.Redim({L, U});
    a.Fill(fill);
    return a;
}

TEST_F(DumpBlock, Whole_Block_With_Head_Lines) {
    // Elements 100 and 101 alone are set, so the axis runs from 100 to 101. The name is looked up
    // without its blanks and without "(3)", but printed with the index. The comment keeps its
    // leading blank.
    Bounded_array<double> a = Spectrum(0, 350);
    a(100) = 0.5;
    a(101) = 2.0;
    const auto lines = Lines_Of([&] { Dump_analyzer_D(a, "  EMpot(3)  ", " Potential energy for mode 3"); });
    const std::vector<std::string> want = {
        "C: Written on <date>",
        "C: Calculation performed with ZOV2024/1.1",
        "S: ANALYZER(EMpot(3))",
        "S: TITLE(Potential energy for first-chance fission)",
        "S: COMMENT(Z92_A236_n_E2.53e-08MeV)",
        "S: COMMENT( Potential energy for mode 3)",
        "C: Y_{i}(X_{i}) contains the spectrum between X_{i} and X_{i+1}, when X continuous.",
        "X: Deformation",
        "Y: Energy / MeV",
        "A: (X = 100 TO 101 BY 1) Y,LTBR1",
        "0.5,2,",
        " ",
    };
    EXPECT_EQ(lines, want);
}

TEST_F(DumpBlock, Record_Fields_Trimmed_And_Undeclared_Names_From_Record_0) {
    analyzers::Dump.Dump_Comment = " pass ";  // written as it is
    Bounded_array<double> a = Spectrum(0, 5, 1.0);
    // The lower-case name still finds record "Tenth", and the head line prints it as the caller
    // spelled it. The last index 5 times the bin width 0.1 gives the upper end 0.5.
    const auto tenth = Lines_Of([&] { Dump_analyzer_D(a, "tenth(1,2)", "c "); });
    const std::vector<std::string> want_tenth = {
        "C: Written on <date>",
        "C: Calculation performed with ZOV2024/1.1",
        "S: ANALYZER(tenth(1,2))",
        "S: TITLE(Binned in tenths)",
        "S: COMMENT( pass )",
        "S: COMMENT(c )",
        "C: Y_{i}(X_{i}) contains the spectrum between X_{i} and X_{i+1}, when X continuous.",
        "X: E / MeV",
        "Y: Counts",
        "A: (X = 0 TO 0.5 BY 0.1) Y,LTR1",
        "1,1,1,1,1,1",
        " ",
    };
    EXPECT_EQ(tenth, want_tenth);

    const auto unknown = Lines_Of([&] { Dump_analyzer_D(a, "Plai", "x"); });  // a beginning only
    // ASSERT stops the test here if lines are missing, since the checks below index up to 9.
    ASSERT_EQ(unknown.size(), 12u);
    EXPECT_EQ(unknown[2], "S: ANALYZER(Plai)");
    EXPECT_EQ(unknown[3], "S: TITLE()");
    EXPECT_EQ(unknown[7], "X: Channel");
    EXPECT_EQ(unknown[8], "Y: Counts");
    EXPECT_EQ(unknown[9], "A: (X = 0 TO 5 BY 1) Y,HT0");
}

// Range rules and value lines of the double block: L = 0, U = 350 and the record's defaults
// unless a case says otherwise.
TEST_F(DumpBlock, Ranges_And_Value_Lines) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<Bounded_array<double>()> spectrum;
        const char* name;
        std::vector<std::string> tail;
    };
    auto with = [](int64_t L, int64_t U, std::vector<std::pair<int64_t, double>> set, double fill = 0.0) {
        // Captured by value, because the lambda runs in the loop below, long after the parameters
        // of `with` are gone.
        return [=] {
            Bounded_array<double> a = Spectrum(L, U, fill);
            for (auto [i, v] : set) a(i) = v;
            return a;
        };
    };
    // The search starts at lo = U - 10 and hi = L + 10. For 0 to 350 without data, lo 340 lies
    // above hi 10, hence L..L+1. For 0 to 5, lo -5 is below L + 35 and becomes L, and hi 10 is
    // above 0.8 U = 4 and becomes U. Value lines break by characters, not by count: 64 times "1,"
    // is 128 characters, and so is "2.5," with 62 times "0,".
    const Case cases[] = {
        {"all zero: fall-back to L..L+1", with(0, 350, {}), "Plain", {"A: (X = 0 TO 1 BY 1) Y,HT0", "0,0,"}},
        {"data 100 to 200: 200 is below U, so it has a comma",
         [] {
             Bounded_array<double> a = Spectrum(0, 350);
             for (int64_t i = 100; i <= 200; ++i) a(i) = 1.0;
             return a;
         },
         "Plain",
         {"A: (X = 100 TO 200 BY 1) Y,HT0", Repeat("1,", 64), Repeat("1,", 37)}},
        {"last data at 281: above 0.8 U, so up to U",
         with(0, 350, {{281, 2.5}}),
         "Plain",
         {"A: (X = 281 TO 350 BY 1) Y,HT0", "2.5," + Repeat("0,", 62), Repeat("0,", 6) + "0"}},
        {"last data at 280 = 0.8 U stays",
         with(0, 350, {{280, 2.5}}),
         "Plain",
         {"A: (X = 280 TO 280 BY 1) Y,HT0", "2.5,"}},
        {"first data at 34: below L + 35, so from L",
         with(0, 350, {{34, 2.5}}),
         "Plain",
         {"A: (X = 0 TO 34 BY 1) Y,HT0", Repeat("0,", 34) + "2.5,"}},
        {"first data at 35 stays",
         with(0, 350, {{35, 2.5}}),
         "Plain",
         {"A: (X = 35 TO 35 BY 1) Y,HT0", "2.5,"}},
        {"only element 0: not seen by the downward search, hi stays L + 10",
         with(0, 350, {{0, 2.5}}),
         "Plain",
         {"A: (X = 0 TO 10 BY 1) Y,HT0", "2.5," + Repeat("0,", 10)}},
        {"only element U: not seen by the upward search, lo stays U - 10",
         with(0, 350, {{350, 2.5}}),
         "Plain",
         {"A: (X = 340 TO 350 BY 1) Y,HT0", Repeat("0,", 10) + "2.5"}},
        {"short spectrum U = 5, all zero: the 80 % rule gives U",
         with(0, 5, {}),
         "Plain",
         {"A: (X = 0 TO 5 BY 1) Y,HT0", "0,0,0,0,0,0"}},
        {"one element, L = U", with(7, 7, {{7, 3.0}}), "Plain", {"A: (X = 7 TO 7 BY 1) Y,HT0", "3,"}},
        {"NaN and negative values are data, -0 is not",
         with(0, 350, {{120, nan}, {130, -1.5}}, -0.0),
         "Plain",
         {"A: (X = 120 TO 130 BY 1) Y,HT0", "nan," + Repeat("-0,", 9) + "-1.5,"}},
        {"only -0: no data", with(0, 350, {}, -0.0), "Plain", {"A: (X = 0 TO 1 BY 1) Y,HT0", "-0,-0,"}},
        {"all ones: five lines of 64 values, then 31 without a final comma",
         with(0, 350, {}, 1.0),
         "Plain",
         {"A: (X = 0 TO 350 BY 1) Y,HT0", Repeat("1,", 64), Repeat("1,", 64), Repeat("1,", 64),
          Repeat("1,", 64), Repeat("1,", 64), Repeat("1,", 30) + "1"}},
        {"values through their nearest single",
         with(0, 350,
              {{100, 12345678.0},
               {101, 0.123456789},
               {102, 0.1},
               {103, 1e-5},
               {104, 1e7},
               {105, -2.5},
               {106, 250.0},
               {107, 0.5}}),
         "Plain",
         {"A: (X = 100 TO 107 BY 1) Y,HT0", "1.234568e+07,0.1234568,0.1,1e-05,1e+07,-2.5,250,0.5,"}},
        {"axis products in single precision: 3 x 0.1 = 0.3, 350 x 0.1 = 35",
         with(3, 350, {}, 1.0),
         "Tenth",
         {"A: (X = 0.3 TO 35 BY 0.1) Y,LTR1", Repeat("1,", 64), Repeat("1,", 64), Repeat("1,", 64),
          Repeat("1,", 64), Repeat("1,", 64), Repeat("1,", 27) + "1"}},
        {"negative lower bound",
         with(-100, 100, {{-50, 1.0}, {40, 2.0}}),
         "Plain",
         {"A: (X = -50 TO 40 BY 1) Y,HT0", "1," + Repeat("0,", 63), Repeat("0,", 26) + "2,"}},
        {"a spectrum without elements reads as zeros: L..L+1",
         [] { return Bounded_array<double>{}; },
         "Plain",
         {"A: (X = 0 TO 1 BY 1) Y,HT0", "0,0"}},
    };
    for (const Case& c : cases) {
        const Bounded_array<double> a = c.spectrum();
        EXPECT_EQ(Tail(Lines_Of([&] { Dump_analyzer_D(a, c.name, "comment"); })), c.tail) << c.what;
    }
}

TEST_F(DumpBlock, Single_Spectra) {
    struct Case {
        const char* what;
        int64_t L, U;
        std::vector<std::pair<int64_t, float>> set;
        std::vector<std::string> tail;
    };
    // The upper end starts at the fixed index 10, not at L + 10, which is why L = 20 gives "20 TO
    // 10" with a single value. Data at 300 ends the axis there, whereas the double block would go
    // on to 350, as 300 is above 0.8 U = 280.
    const Case cases[] = {
        {"all zero, U above 10: up to index 10",
         0,
         350,
         {},
         {"A: (X = 0 TO 10 BY 1) Y,HT0", Repeat("0,", 11)}},
        {"all zero, U = 10: the last value is U's",
         0,
         10,
         {},
         {"A: (X = 0 TO 10 BY 1) Y,HT0", Repeat("0,", 10) + "0"}},
        {"L = 20 above the start value 10: only element L",
         20,
         30,
         {},
         {"A: (X = 20 TO 10 BY 1) Y,HT0", "0,"}},
        {"L = -5: from L to index 10", -5, 20, {}, {"A: (X = -5 TO 10 BY 1) Y,HT0", Repeat("0,", 16)}},
        {"always from L, no 80 % rule",
         0,
         350,
         {{5, 1.5f}, {300, 0.25f}},
         {"A: (X = 0 TO 300 BY 1) Y,HT0", Repeat("0,", 5) + "1.5," + Repeat("0,", 57), Repeat("0,", 64),
          Repeat("0,", 64), Repeat("0,", 64), Repeat("0,", 45) + "0.25,"}},
    };
    for (const Case& c : cases) {
        Bounded_array<float> a;
        // No Fill follows, unlike in Spectrum, so the expected zeros depend on Redim leaving new
        // elements at zero.
        a.Redim({c.L, c.U});
        for (auto [i, v] : c.set) a(i) = v;
        EXPECT_EQ(Tail(Lines_Of([&] { Dump_analyzer_S(a, "Plain", "comment"); })), c.tail) << c.what;
    }
}

TEST_F(DumpBlock, Blocks_Follow_Each_Other_In_The_Open_File) {
    const Bounded_array<double> a = Spectrum(0, 5, 1.0);
    const auto lines = Lines_Of([&] {
        Dump_analyzer_D(a, "Plain", "first");
        Dump_analyzer_D(a, "Plain", "second");
    });
    // Each block has 12 lines: nine head lines, the axis, one value line and the blank. The second
    // block's comment is therefore at 12 + 5 = 17.
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[5], "S: COMMENT(first)");
    EXPECT_EQ(lines[11], " ");
    EXPECT_THAT(lines[12], ::testing::StartsWith("C: Written on "));
    EXPECT_EQ(lines[17], "S: COMMENT(second)");
}

}  // namespace
}  // namespace zov::output
