/*
 * Checks the text helpers (yes/no answers, splitting a line into fields, trimming, leading
 * numbers) and the wait for a time slot. Tests that touch the console run on a scripted one:
 * Script queues the input lines, the helper runs, and Out gives the prompts and messages to
 * compare. Terminating input is seen as a thrown Program_Stop, so its status and text can be
 * checked without ending the test run. The time slot tests work through the shared Timing state
 * instead and put it back to its defaults at the end.
 */
#include "support/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/stops.h"

namespace {

using namespace zov::support;
namespace platform = zov::platform;
using zov::platform::Program_Stop;

// Runs with a scripted console; the real console comes back afterwards.
class Scripted : public ::testing::Test {
protected:
    // Also starts a new capture, so a test may call it again midway and then compare only the
    // output written since.
    void Script(std::vector<std::string> lines) { platform::Console_Use_Script(std::move(lines)); }
    // Runs after a fatal assertion too, so a failed test does not leave its script to the next
    // one.
    void TearDown() override { platform::Console_Use_Real(); }
    static std::string Out() { return platform::Console_Captured(); }
};

// ---------------------------------------------------------------- Yes_No_Answer

using Yes_No = Scripted;

TEST_F(Yes_No, First_Answer_Without_Question) {
    struct Case { const char* answer; const char* def; int64_t want; };
    // Case does not matter and a leading part such as "Ye" is enough. Only an empty answer uses
    // the default, and a default other than YES, such as "MAYBE", gives 0.
    const Case cases[] = {
        {"", "YES", 1}, {"", "NO", 0}, {"", "MAYBE", 0}, {"y", "NO", 1},  {"Ye", "", 1},
        {"yes", "", 1}, {"YES", "", 1}, {"1", "NO", 1},  {"n", "YES", 0}, {"No", "", 0},
        {"0", "YES", 0},
    };
    for (const Case& c : cases) {
        // With no lines queued, a valid first answer must be settled without a prompt or a read.
        Script({});
        EXPECT_EQ(Yes_No_Answer(c.answer, c.def), c.want) << c.answer << "/" << c.def;
        EXPECT_EQ(Out(), "") << c.answer;
    }
}

TEST_F(Yes_No, Invalid_Answer_Asks_Again_Without_1_And_0) {
    // "yess" is invalid, and so are "1", "0" and "ja" as re-answers; "nO" ends the loop, which
    // makes four prompts.
    Script({"1", "0", "ja", "nO"});
    EXPECT_EQ(Yes_No_Answer("yess", "YES"), 0);
    EXPECT_EQ(Out(), "Enter YES or NO: Enter YES or NO: Enter YES or NO: Enter YES or NO: ");
    Script({" yes , whatever"});  // a text item ends at the first comma
    EXPECT_EQ(Yes_No_Answer("ja", ""), 1);
    Script({"", "Y"});  // an empty re-answer takes no default
    EXPECT_EQ(Yes_No_Answer("", ""), 1);
    EXPECT_EQ(Out(), "Enter YES or NO: Enter YES or NO: ");
}

TEST_F(Yes_No, Five_Invalid_Answers_Terminate_With_Status_1) {
    // The bad first argument does not count towards the limit: five re-answers are read and
    // refused, and "YES" stays in the script.
    Script({"a", "b", "c", "d", "e", "YES"});
    try {
        Yes_No_Answer("x", "YES");
        FAIL() << "no stop";
    } catch (const Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
        EXPECT_EQ(stop.text, "Program is terminated.");
    }
    std::string want;
    for (int i = 0; i < 5; ++i) want += "Enter YES or NO: ";
    EXPECT_EQ(Out(), want + "Program is terminated.\n");
    EXPECT_EQ(platform::Console_Script_Left(), 1u);  // the sixth line is not read
}

TEST_F(Yes_No, End_Of_Input_Stops_At_Once) {
    // The first prompt reads "what", the second finds no line. The stop comes there, before the
    // limit of five, and its message starts on a new line.
    Script({"what"});
    try {
        Yes_No_Answer("?", "NO");
        FAIL() << "no stop";
    } catch (const Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
        EXPECT_EQ(stop.text, "<S> End of input.");
    }
    EXPECT_EQ(Out(), "Enter YES or NO: Enter YES or NO: \n<S> End of input.\n");
}

// ---------------------------------------------------------------- CC_count, CC_cut

TEST(CC_count, Fields_Of_A_Line) {
    struct Case { const char* text; const char* sep; int64_t want; };
    // Tabs count as blanks and outer blanks are dropped first. A run of blanks is one separator,
    // while ",," encloses an empty field and a trailing "," adds one.
    const Case cases[] = {
        {"  1, 2,3  ", ",", 3}, {"", ",", 0},        {"    ", ",", 0},      {"abc", ",", 1},
        {"a  b\t c", " ", 3},   {"a,,b", ",", 3},    {"x = 5", "=", 2},     {"a,", ",", 2},
        {"\t\t", " ", 0},       {"abc", "", 1},      {"ab", "abc", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CC_count(c.text, c.sep), c.want) << "'" << c.text << "'";
}

using CC_cut_Test = Scripted;

struct Cut_Case {
    const char* text;
    const char* sep;
    std::vector<std::string> fields;
};

TEST_F(CC_cut_Test, Splits_Into_Fields_From_Index_1) {
    // Blanks after a separator are dropped but those before it stay: "92 , 236, GS" gives "92 ",
    // "236", "GS".
    const Cut_Case cases[] = {
        {"92 , 236, GS", ",", {"92 ", "236", "GS"}},
        {"a\tb", ",", {"a b"}},
        {"  \tx y\t ", ",", {"x y"}},
        {"1.5   2.5 \t 3.5", " ", {"1.5", "2.5", "3.5"}},
        {"_P_DZ_Mean_S1 = 0.5", "=", {"_P_DZ_Mean_S1 ", "0.5"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a , b ", "", {"a , b"}},  // an empty separator never splits
        {"a==b", "==", {"a", "b"}},
    };
    for (const Cut_Case& c : cases) {
        Script({});
        Bounded_array<std::string> out;
        // The lower bound 0 gives the list an element below the first field, so the check of
        // out(0) can show that it stays empty.
        ASSERT_TRUE(out.Redim({0, 10}));
        // A start value no split can return, so a count left unset fails the test.
        int64_t count = -1;
        CC_cut(c.text, c.sep, out, count);
        ASSERT_EQ(count, static_cast<int64_t>(c.fields.size())) << c.text;
        for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(out(i + 1), c.fields[i]) << c.text;
        EXPECT_EQ(out(0), "");
        EXPECT_EQ(Out(), "");
        EXPECT_EQ(CC_count(c.text, c.sep), count) << c.text;
    }
}

TEST_F(CC_cut_Test, Empty_Text_Writes_Nothing) {
    Script({});
    Bounded_array<std::string> out;
    ASSERT_TRUE(out.Redim({1, 3}));
    out.Fill("old");
    int64_t count = 7;
    CC_cut("   ", ",", out, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out(1), "old");
}

TEST_F(CC_cut_Test, Too_Small_List_Reports_And_Overwrites_Last) {
    Script({});
    Bounded_array<std::string> out;
    ASSERT_TRUE(out.Redim({1, 2}));
    int64_t count = 0;
    // "b" goes to index 2, then "c" has no place of its own, is reported and replaces it. The
    // count stays at the upper bound, 2.
    CC_cut("a,b,c", ",", out, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out(1), "a");
    EXPECT_EQ(out(2), "c");
    EXPECT_EQ(Out(), "<E> Dimension of COut too small in CC_cut(a,b,c)\n");

    Script({});
    // Two fields too many, "r" and "s", give two reports. They quote the text as passed, outer
    // blanks included.
    CC_cut(" p,q,r,s ", ",", out, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out(2), "s");
    const std::string line = "<E> Dimension of COut too small in CC_cut( p,q,r,s )\n";
    EXPECT_EQ(Out(), line + line);
}

TEST_F(CC_cut_Test, List_Without_Room_Is_Never_Written_Outside) {
    // An erased list (upper bound -1) and a list 0..0: nothing lands outside the bounds.
    Script({});
    Bounded_array<std::string> none;
    int64_t count = 5;
    CC_cut("a,b", ",", none, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(none.Dims(), 0);
    Bounded_array<std::string> zero;
    ASSERT_TRUE(zero.Redim({0, 0}));
    CC_cut("abc", ",", zero, count);
    EXPECT_EQ(count, 0);
    // The last field still lands at the upper bound, here index 0, although the count is 0.
    EXPECT_EQ(zero(0), "abc");
    const std::string m1 = "<E> Dimension of COut too small in CC_cut(a,b)\n";
    EXPECT_EQ(Out(), m1 + m1 + "<E> Dimension of COut too small in CC_cut(abc)\n");
}

// ---------------------------------------------------------------- small text helpers

TEST(Text_Helpers, Tabs_Trim_Upper) {
    EXPECT_EQ(Tabs_to_blanks("a\tb\t\t"), "a b  ");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a b  "), "a b  ");
    EXPECT_EQ(RTrim("  a b  "), "  a b");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // only blanks are trimmed
    EXPECT_EQ(Upper("abc_Xyz-9"), "ABC_XYZ-9");
}

TEST(Text_Helpers, Val_Takes_The_Longest_Leading_Number) {
    struct Case { const char* text; double want; };
    // An exponent without digits is left out ("1e" gives 1), a second point ends the number, and
    // overflow gives infinity.
    const Case cases[] = {
        {"42", 42},        {"  -3.5e2xyz", -350}, {"+.5", 0.5},     {"7.", 7},
        {"1e", 1},         {"1e+", 1},            {"2E-3,4", 0.002}, {"1.2.3", 1.2},
        {"abc", 0},        {"", 0},               {"-", 0},          {".", 0},
        {"-.e5", 0},       {"\t 12 34", 12},      {"0.1", 0.1},      {"3,5", 3},
        {"92 , 236", 92},  {"1e400", HUGE_VAL},
    };
    for (const Case& c : cases) EXPECT_EQ(Val(c.text), c.want) << "'" << c.text << "'";
}

// ---------------------------------------------------------------- Wait_for_time_slot

TEST(Wait_for_time_slot, Returns_In_The_Own_Slot) {
    Timing.T_start = platform::Clock_Seconds();
    const auto t0 = std::chrono::steady_clock::now();
    Wait_for_time_slot(3, 8);
    const double dt = platform::Clock_Seconds() - Timing.T_start;
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Slots last 0.1 s and repeat after 8 + 1 of them: 1.25 s after T_start, floor(12.5) = 12 and
    // 12 % 9 = 3.
    const int64_t k = static_cast<int64_t>(std::floor(10.0 * dt)) % 9;
    EXPECT_TRUE(k == 3 || k == 4) << "slot " << k;  // 4: the slot ended just after return
    // A full cycle takes 0.9 s, so the limit leaves room for a slow machine.
    EXPECT_LT(waited, 3.0);
    Timing = Timing_State{};
}

TEST(Wait_for_time_slot, Numbers_Outside_The_Range_Return_At_Once) {
    Timing.T_start = platform::Clock_Seconds();
    const auto t0 = std::chrono::steady_clock::now();
    Wait_for_time_slot(9, 8);
    Wait_for_time_slot(-1, 8);
    Wait_for_time_slot(0, 0);
    Wait_for_time_slot(1, -3);
    // The elapsed time is then not a number and matches no slot, so waiting for one would not end.
    Timing.T_start = std::nan("");
    Wait_for_time_slot(1, 8);
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(waited, 0.5);
    Timing = Timing_State{};
}

}  // namespace
