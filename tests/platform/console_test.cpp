#include "platform/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/stops.h"

namespace zp = zov::platform;

namespace {

struct Scripted_Console : ::testing::Test {
    void TearDown() override { zp::Console_Use_Real(); }
};

TEST_F(Scripted_Console, Reads_Lines_In_Order_Then_End_Of_Input) {
    zp::Console_Use_Script({"92", "236\r", ""});
    std::string a;
    ASSERT_TRUE(zp::Console_Read_Line("Z = ", a));
    EXPECT_EQ(a, "92");
    ASSERT_TRUE(zp::Console_Read_Line("A = ", a));
    EXPECT_EQ(a, "236");  // a CR LF line end is dropped whole
    ASSERT_TRUE(zp::Console_Read_Line("", a));
    EXPECT_EQ(a, "");
    a = "stale";
    EXPECT_FALSE(zp::Console_Read_Line("E = ", a));
    EXPECT_EQ(a, "");
    EXPECT_FALSE(zp::Console_Read_Line("E = ", a));
    // Prompts are written as they are, without line end or added text.
    EXPECT_EQ(zp::Console_Captured(), "Z = A = E = E = ");
}

TEST_F(Scripted_Console, Wait_Key_Takes_One_Line_And_Returns_At_End_Of_Input) {
    zp::Console_Use_Script({"x", "y"});
    zp::Console_Wait_Key();
    EXPECT_EQ(zp::Console_Script_Left(), 1u);
    zp::Console_Wait_Key();
    zp::Console_Wait_Key();  // input exhausted: returns at once
    EXPECT_EQ(zp::Console_Script_Left(), 0u);
    EXPECT_EQ(zp::Console_Captured(), "");
}

TEST_F(Scripted_Console, Key_Poll_Sees_Only_Scripted_Keys_And_Set_Row_Writes_Nothing) {
    zp::Console_Use_Script({"line"});
    EXPECT_EQ(zp::Console_Key_Poll(), 0);
    zp::Console_Script_Keys("q");
    EXPECT_EQ(zp::Console_Key_Poll(), 'q');
    EXPECT_EQ(zp::Console_Key_Poll(), 0);
    EXPECT_EQ(zp::Console_Script_Left(), 1u);  // a key poll takes no input line
    zp::Console_Set_Row(45);
    zp::Console_Write("a");
    zp::Console_Line("b");
    EXPECT_EQ(zp::Console_Captured(), "ab\n");
    EXPECT_FALSE(zp::Console_Input_Is_Terminal());
}

TEST_F(Scripted_Console, Stop_Program_Writes_Its_Text_And_Throws) {
    zp::Console_Use_Script({});
    try {
        zov::platform::Stop_Program(1, "Program is terminated.");
        FAIL() << "Stop_Program returned";
    } catch (const zov::platform::Program_Stop& s) {
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_EQ(s.text, "Program is terminated.");
    }
    EXPECT_THROW(zov::platform::Stop_Program(0, ""), zov::platform::Program_Stop);
    EXPECT_EQ(zp::Console_Captured(), "Program is terminated.\n");  // no empty line for ""
}

// The real console with standard input taken from a file, as in an unattended run.
TEST(Real_Console, Input_From_A_File_Reads_Lines_And_Never_Waits_At_End) {
    char name[] = "/tmp/zov_stdin_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(name) << "first\r\nsecond\nlast";
    ASSERT_NE(std::freopen(name, "r", stdin), nullptr);
    zp::Console_Use_Real();
    EXPECT_FALSE(zp::Console_Input_Is_Terminal());
    EXPECT_EQ(zp::Console_Key_Poll(), 0);  // not a terminal: never a key
    std::string a;
    ASSERT_TRUE(zp::Console_Read_Line("", a));
    EXPECT_EQ(a, "first");
    zp::Console_Wait_Key();  // takes "second"
    ASSERT_TRUE(zp::Console_Read_Line("", a));
    EXPECT_EQ(a, "last");  // a last line without line end
    EXPECT_FALSE(zp::Console_Read_Line("", a));
    zp::Console_Wait_Key();  // end of input: returns at once
    EXPECT_FALSE(zp::Console_Read_Line("", a));
    std::freopen("/dev/null", "r", stdin);
    std::remove(name);
}

}  // namespace
