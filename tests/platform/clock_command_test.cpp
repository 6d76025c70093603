/*
 * Checks the platform layer's local date text, its clock and sleep, and its shell command runner.
 * The date tests put a fixed instant through several TZ values, each held by a scoped guard whose
 * destructor runs before the next is set. The command test compares exit statuses, then uses a
 * temporary folder to show that a call returns after its command has ended.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/command.h"

namespace zp = zov::platform;

namespace {

// Sets TZ for the test and restores it afterwards.
struct Time_Zone {
    std::string old;
    bool had;
    explicit Time_Zone(const char* tz) {
        const char* o = std::getenv("TZ");
        had = o != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (had) old = o;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Time_Zone() {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

TEST(Clock, Local_Date_Time_Follows_The_Time_Zone) {
    // 2024-02-29 23:59:58.75 UTC
    const double t = 1709251198.75;
    {
        Time_Zone tz("UTC");
        EXPECT_EQ(zp::Local_Date_Time_Of(t), "29.02.2024, 23:59:58");
        EXPECT_EQ(zp::Local_Date_Time_Of(0), "01.01.1970, 00:00:00");
    }
    {
        // A POSIX rule string needs no zone database. Its sign is reversed: CET-1 is one hour
        // ahead of UTC, so 23:59:58 on 29 February becomes 00:59:58 on 1 March.
        Time_Zone tz("CET-1CEST,M3.5.0,M10.5.0/3");
        EXPECT_EQ(zp::Local_Date_Time_Of(t), "01.03.2024, 00:59:58");
        EXPECT_EQ(zp::Local_Date_Time_Of(1719792000), "01.07.2024, 02:00:00");  // summer time
    }
    {
        Time_Zone tz("EST5");
        EXPECT_EQ(zp::Local_Date_Time_Of(t), "29.02.2024, 18:59:58");
        const std::string now = zp::Local_Date_Time();
        // The same shape: digits where "dd.mm.yyyy, hh:mm:ss" has letters.
        const std::string shape = "dd.mm.yyyy, hh:mm:ss";
        // Equal sizes are asserted first because the loop indexes now with positions of shape.
        ASSERT_EQ(now.size(), shape.size()) << now;
        for (size_t i = 0; i < shape.size(); ++i) {
            if (std::isalpha(static_cast<unsigned char>(shape[i])))
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(now[i]))) << now;
            else
                EXPECT_EQ(now[i], shape[i]) << now;
        }
    }
}

TEST(Clock, Seconds_Have_Sub_Second_Resolution_And_Sleep_Waits) {
    const double a = zp::Clock_Seconds();
    EXPECT_NEAR(a, static_cast<double>(std::time(nullptr)), 2.0);
    zp::Sleep_Seconds(0.05);
    const double b = zp::Clock_Seconds();
    EXPECT_GE(b - a, 0.049);
    EXPECT_LT(b - a, 2.0);
    EXPECT_NE(b - static_cast<double>(static_cast<long long>(b)), 0.0);  // fractions are kept
    const double c = zp::Clock_Seconds();
    zp::Sleep_Seconds(-1);
    // 0.0 / 0.0 is NaN. Neither it nor the negative time may wait; the 0.5 s limit would expose a
    // sleep of 1 s.
    zp::Sleep_Seconds(0.0 / 0.0);
    EXPECT_LT(zp::Clock_Seconds() - c, 0.5);
}

TEST(Command, Runs_With_The_Shell_And_Returns_The_Exit_Status) {
    EXPECT_EQ(zp::Run_Command("true"), 0);
    EXPECT_EQ(zp::Run_Command("exit 3"), 3);
    EXPECT_EQ(zp::Run_Command("cd /nonexistent_zov_folder && true"), 2);  // && stops at the failed cd
    // $$ is the shell's own process number, so the shell dies by signal 9 and 137 is expected.
    EXPECT_EQ(zp::Run_Command("kill -9 $$"), 128 + 9);
    EXPECT_EQ(zp::Run_Command("no_such_program_zov 2>/dev/null"), 127);
    // The shell waits: a file written by the command is there on return.
    char tmpl[] = "/tmp/zov_cmd_XXXXXX";
    // mkdtemp replaces the X characters in place, hence the writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string d = tmpl;
    EXPECT_EQ(zp::Run_Command("sleep 0.1; echo done > '" + d + "/f'"), 0);
    EXPECT_EQ(zp::Run_Command("test -s '" + d + "/f'"), 0);
    std::system(("rm -rf " + d).c_str());
}

}  // namespace
