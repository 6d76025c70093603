#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../test_files.h"
#include "platform/console.h"
#include "platform/stops.h"

namespace zp = zov::platform;

namespace {

using zov_test::Slurp;

// Each test works in a fresh temporary folder with the scripted console.
struct Files : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/zov_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        zp::Console_Use_Script({});
    }
    void TearDown() override {
        zp::File_Fail_Writes(false);
        zp::File_Close_All();
        zp::Console_Use_Real();
        std::system(("rm -rf " + dir).c_str());
    }
    // Runs f and returns the text of the Program_Stop it throws (exit status must be 1).
    template <class F>
    std::string Stop_Text(F f) {
        try {
            f();
        } catch (const zov::platform::Program_Stop& s) {
            EXPECT_EQ(s.exit_status, 1);
            return s.text;
        }
        ADD_FAILURE() << "no stop";
        return "";
    }
};

TEST_F(Files, Write_Append_Read_Round_Trip_By_Number) {
    const std::string path = dir + "/a.txt";
    const int64_t n = zp::File_Free_Number();
    EXPECT_EQ(n, 1);
    ASSERT_TRUE(zp::File_Open(n, path, zp::File_Mode::Write));
    EXPECT_TRUE(zp::File_Is_Open(n));
    EXPECT_EQ(zp::File_Free_Number(), 2);
    zp::File_Write(n, "ab");
    zp::File_Line(n, "c");
    zp::File_Close(n);
    EXPECT_FALSE(zp::File_Is_Open(n));
    ASSERT_TRUE(zp::File_Open(n, path, zp::File_Mode::Append));
    zp::File_Line(n, "second");
    zp::File_Close(n);
    EXPECT_EQ(Slurp(path), "abc\nsecond\n");

    ASSERT_TRUE(zp::File_Open(7, path, zp::File_Mode::Read));
    std::string line;
    EXPECT_FALSE(zp::File_Eof(7));
    ASSERT_TRUE(zp::File_Read_Line(7, line));
    EXPECT_EQ(line, "abc");
    ASSERT_TRUE(zp::File_Read_Line(7, line));
    EXPECT_EQ(line, "second");
    EXPECT_TRUE(zp::File_Eof(7));
    EXPECT_FALSE(zp::File_Read_Line(7, line));
    zp::File_Write(7, "ignored");  // a file open for reading takes no text
    zp::File_Close(7);
    EXPECT_EQ(Slurp(path), "abc\nsecond\n");

    ASSERT_TRUE(zp::File_Open(n, path, zp::File_Mode::Write));  // Write replaces the file
    zp::File_Line(n, "pending");
    // Opening another file under the same number closes the first one with its text.
    ASSERT_TRUE(zp::File_Open(n, dir + "/b.txt", zp::File_Mode::Write));
    EXPECT_EQ(Slurp(path), "pending\n");
    zp::File_Close(n);
}

TEST_F(Files, Reading_Takes_Crlf_And_A_Last_Line_Without_End) {
    const std::string path = dir + "/in.txt";
    std::ofstream(path) << "one\r\n\ntwo";
    ASSERT_TRUE(zp::File_Open(3, path, zp::File_Mode::Read));
    std::string a, b, c, d;
    EXPECT_TRUE(zp::File_Read_Line(3, a));
    EXPECT_TRUE(zp::File_Read_Line(3, b));
    EXPECT_TRUE(zp::File_Read_Line(3, c));
    EXPECT_FALSE(zp::File_Read_Line(3, d));
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "two");
}

TEST_F(Files, Numbers_Not_Open_Or_Out_Of_Range_Do_Nothing) {
    for (int64_t n : {0, 5, 255, 256, -1}) {
        zp::File_Write(n, "x");
        zp::File_Line(n, "x");
        zp::File_Close(n);
        std::string s = "stale";
        EXPECT_FALSE(zp::File_Read_Line(n, s));
        EXPECT_EQ(s, "");
        EXPECT_TRUE(zp::File_Eof(n));
        EXPECT_FALSE(zp::File_Is_Open(n));
    }
    EXPECT_FALSE(zp::File_Open(0, dir + "/x", zp::File_Mode::Read));
    EXPECT_FALSE(zp::File_Open(256, dir + "/x", zp::File_Mode::Read));
    EXPECT_FALSE(zp::File_Can_Read(dir + "/x"));
    EXPECT_EQ(zp::Console_Captured(), "");
}

TEST_F(Files, Free_Number_Takes_The_Lowest_And_Ends_At_255) {
    for (int64_t n = 1; n <= 255; ++n) ASSERT_TRUE(zp::File_Open(n, dir + "/f", zp::File_Mode::Append));
    EXPECT_EQ(zp::File_Free_Number(), 0);
    // A result file opened under the 0 of an exhausted File_Free_Number would take no text
    // at all: that is a failed write, reported and stopped, never a silent loss.
    const std::string lost = dir + "/result.dat";
    for (zp::File_Mode mode : {zp::File_Mode::Write, zp::File_Mode::Append}) {
        EXPECT_EQ(Stop_Text([&] { zp::File_Open(zp::File_Free_Number(), lost, mode); }),
                  "<E> Cannot write file " + lost + ".");
        EXPECT_EQ(Stop_Text([&] { zp::File_Open(256, lost, mode); }), "<E> Cannot write file " + lost + ".");
    }
    EXPECT_FALSE(zp::File_Can_Read(lost));
    EXPECT_FALSE(zp::File_Open(0, dir + "/f", zp::File_Mode::Read));
    zp::File_Close(17);
    EXPECT_EQ(zp::File_Free_Number(), 17);
}

TEST_F(Files, Missing_Files_And_Folders_Are_Not_Readable) {
    std::string s;
    EXPECT_FALSE(zp::File_Open(1, dir + "/missing.txt", zp::File_Mode::Read));
    EXPECT_FALSE(zp::File_Is_Open(1));
    EXPECT_FALSE(zp::File_Open(1, dir, zp::File_Mode::Read));  // a folder is no file
    EXPECT_FALSE(zp::File_Can_Read(dir));
    std::ofstream(dir + "/here.txt") << "x\n";
    EXPECT_TRUE(zp::File_Can_Read(dir + "/here.txt"));
}

TEST_F(Files, Backslash_Is_A_Folder_Separator) {
    EXPECT_EQ(zp::Native_Path("out\\ZOV_92_236.dat"), "out/ZOV_92_236.dat");
    ASSERT_TRUE(zp::Make_Folder(dir + "\\tmp"));
    ASSERT_TRUE(zp::File_Open(2, dir + "\\tmp\\p.dat", zp::File_Mode::Write));
    zp::File_Line(2, "1");
    zp::File_Close(2);
    EXPECT_EQ(Slurp(dir + "/tmp/p.dat"), "1\n");
}

TEST_F(Files, Folders_Are_Tested_By_Stat_And_Made_With_Mode_0775) {
    const std::string f = dir + "/GRAF";
    EXPECT_FALSE(zp::Folder_Exists(f));
    const mode_t old = umask(0);
    const bool made = zp::Make_Folder(f);
    umask(old);
    ASSERT_TRUE(made);
    EXPECT_TRUE(zp::Folder_Exists(f));
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0775u);
    EXPECT_FALSE(zp::Make_Folder(f));  // exists already: not created by this call
    std::ofstream(dir + "/plain") << "x";
    EXPECT_FALSE(zp::Folder_Exists(dir + "/plain"));
    EXPECT_FALSE(zp::Make_Folder(dir + "/no/such/parent"));
}

TEST_F(Files, A_File_That_Cannot_Be_Created_Stops_The_Program) {
    const std::string path = dir + "/no_folder/x.dat";
    EXPECT_EQ(Stop_Text([&] { zp::File_Open(4, path, zp::File_Mode::Write); }),
              "<E> Cannot write file " + path + ".");
    EXPECT_FALSE(zp::File_Is_Open(4));
    EXPECT_EQ(Stop_Text([&] { zp::File_Open(4, path, zp::File_Mode::Append); }),
              "<E> Cannot write file " + path + ".");
    EXPECT_EQ(zp::Console_Captured(),
              "<E> Cannot write file " + path + ".\n<E> Cannot write file " + path + ".\n");
}

TEST_F(Files, A_Failed_Write_Stops_The_Program_And_Frees_The_Number) {
    const std::string path = dir + "/w.dat";
    ASSERT_TRUE(zp::File_Open(5, path, zp::File_Mode::Write));
    zp::File_Line(5, "kept");
    zp::File_Fail_Writes(true);
    EXPECT_EQ(Stop_Text([&] { zp::File_Line(5, "lost"); }), "<E> Cannot write file " + path + ".");
    EXPECT_FALSE(zp::File_Is_Open(5));
    zp::File_Fail_Writes(false);
    zp::File_Close_All();  // nothing left to report
    EXPECT_EQ(zp::Console_Captured(), "<E> Cannot write file " + path + ".\n");
}

TEST_F(Files, A_Failed_Flush_At_Close_Stops_The_Program) {
    // /dev/full takes the buffered text without complaint and fails when it is flushed.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(zp::File_Open(6, "/dev/full", zp::File_Mode::Write));
    zp::File_Line(6, "a short line stays in the buffer");
    EXPECT_EQ(Stop_Text([&] { zp::File_Close(6); }), "<E> Cannot write file /dev/full.");
    EXPECT_FALSE(zp::File_Is_Open(6));

    ASSERT_TRUE(zp::File_Open(6, "/dev/full", zp::File_Mode::Write));
    ASSERT_TRUE(zp::File_Open(8, dir + "/ok.dat", zp::File_Mode::Write));
    zp::File_Line(6, "x");
    zp::File_Line(8, "y");
    EXPECT_EQ(Stop_Text([&] { zp::File_Close_All(); }), "<E> Cannot write file /dev/full.");
    EXPECT_FALSE(zp::File_Is_Open(8));  // every file is closed before the stop
    EXPECT_EQ(Slurp(dir + "/ok.dat"), "y\n");
}

// A FIFO, a device or a folder is no file to read: its open does not wait for a writer and
// fails, so no reader blocks on it.
TEST_F(Files, Only_Regular_Files_Are_Read) {
    const std::string fifo = dir + "/file.in";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_FALSE(zp::File_Can_Read(fifo));
    EXPECT_FALSE(zp::File_Open(3, fifo, zp::File_Mode::Read));
    EXPECT_FALSE(zp::File_Is_Open(3));
    EXPECT_TRUE(zp::File_Is_Special(fifo));
    EXPECT_FALSE(zp::File_Can_Read("/dev/null"));
    EXPECT_TRUE(zp::File_Is_Special("/dev/null"));
    EXPECT_FALSE(zp::File_Is_Special(dir));
    EXPECT_FALSE(zp::File_Is_Special(dir + "/missing"));
    std::ofstream(dir + "/plain.txt") << "x\n";
    EXPECT_FALSE(zp::File_Is_Special(dir + "/plain.txt"));
    EXPECT_TRUE(zp::File_Can_Read(dir + "/plain.txt"));
}

// A line may hold up to 1 MiB (with a CR LF line end too); a longer one is an input error
// that stops the program instead of taking unbounded memory.
TEST_F(Files, A_Line_Longer_Than_1_MiB_Stops_The_Program) {
    const std::string path = dir + "/long.txt";
    const std::string longest(zp::File_Line_Max, 'x');
    std::ofstream(path, std::ios::binary) << longest << "\r\n" << longest << "\n" << longest << "y\nz\n";
    ASSERT_TRUE(zp::File_Open(4, path, zp::File_Mode::Read));
    std::string line;
    ASSERT_TRUE(zp::File_Read_Line(4, line));
    EXPECT_EQ(line.size(), zp::File_Line_Max);
    ASSERT_TRUE(zp::File_Read_Line(4, line));
    EXPECT_EQ(line.size(), zp::File_Line_Max);
    EXPECT_EQ(Stop_Text([&] { zp::File_Read_Line(4, line); }),
              "<E> A line of file " + path + " is longer than 1 MiB.");
    EXPECT_TRUE(line.empty());
    // Without a line end at all.
    std::ofstream(path, std::ios::binary) << longest << "xy";
    ASSERT_TRUE(zp::File_Open(4, path, zp::File_Mode::Read));
    EXPECT_EQ(Stop_Text([&] { zp::File_Read_Line(4, line); }),
              "<E> A line of file " + path + " is longer than 1 MiB.");
}

TEST_F(Files, Lock_Creates_The_Control_File_And_Excludes_Other_Processes) {
    const std::string ctl = dir + "/done.ctl";
    const std::string probe = "flock -n " + ctl + " true";
    {
        zp::File_Lock lock(ctl);
        EXPECT_TRUE(zp::File_Can_Read(ctl));
        if (std::system("command -v flock >/dev/null 2>&1") != 0) GTEST_SKIP() << "no flock tool";
        EXPECT_NE(std::system(probe.c_str()), 0);  // another process cannot take it
    }
    EXPECT_EQ(std::system(probe.c_str()), 0);  // released with the object
    EXPECT_EQ(Stop_Text([&] { zp::File_Lock bad(dir + "/no/x.ctl"); }),
              "<E> Cannot write file " + dir + "/no/x.ctl.");
}

}  // namespace
