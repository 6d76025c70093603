// Nuclide lookups: material numbers (with the control file of numbers given to nuclei
// missing from the table), isomer counts, mass excesses and isomer records.
#include "physics/nuclides.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"
#include "params/tables.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"

namespace {

using zov_test::Slurp;

namespace fs = std::filesystem;
using namespace zov::physics;
using zov::params::NucTab_Rec;
using zov::params::Tables;

NucTab_Rec Row(int64_t z, int64_t a, int64_t iso, double me = 0.0) {
    NucTab_Rec r;
    r.Z = z;
    r.A = a;
    r.I_ISO = iso;
    r.J = static_cast<float>(iso);
    r.Mass_excess = me;
    r.Eexc = 0.1f * static_cast<float>(iso);
    r.Half_life = "t=1s";
    return r;
}

const std::string Warning_Head = "<W> NucProb: Missing MAT number in NucTab for Z,A = ";
const std::string Warning_Tail =
    "    Information on nuclear properties is not available.\n"
    "    Please extend table!\n"
    "    (Note that this message is shown only once for the first case\n"
    "     encountered in one ZOV session!)\n";

// A small nuclide table of 13 rows and a control file in a fresh temporary folder "ctl".
class Lookups : public ::testing::Test {
  protected:
    void SetUp() override {
        Tables = {};
        Nuclide_Lookup = {};
        zov::params::Build_Nuclide_Tables({
            Row(0, 1, 0, 8071.3181),                                   // 1
            Row(1, 1, 0, 7288.971064),                                 // 2
            Row(40, 90, 0, -88767.0), Row(40, 90, 1), Row(40, 90, 2),  // 3..5
            Row(50, 120, 0, -91105.0),                                 // 6
            Row(60, 150, 0), Row(60, 150, 1),                          // 7..8
            Row(2, 4, 0), Row(3, 6, 0), Row(3, 7, 0), Row(4, 9, 0),    // 9..12
            Row(50, 120, 0, 1.0),                                      // 13: listed again
        });
        char pattern[] = "/tmp/zov_nuclides_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ctl = folder / "ctl" / "IMATmax.ctl";
        Nuclide_Lookup.IMATmax_File = ctl.string();
        zov::platform::Console_Use_Script({});
    }
    void TearDown() override {
        zov::platform::Console_Use_Real();
        Tables = {};
        Nuclide_Lookup = {};
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void Write_Ctl(const std::string& text) {
        fs::create_directories(ctl.parent_path());
        std::ofstream(ctl) << text;
    }
    fs::path folder;
    fs::path ctl;
};

TEST_F(Lookups, Table_Nuclei_And_Isomer_Records) {
    EXPECT_EQ(IMAT_of_ZA(0, 1), 1);
    EXPECT_EQ(IMAT_of_ZA(40, 90), 3);
    EXPECT_EQ(IMAT_of_ZA(50, 120), 6);  // the first row of a nucleus listed twice
    EXPECT_EQ(IMAT_of_ZA(60, 150), 7);
    EXPECT_EQ(N_Isomers(3), 2);
    EXPECT_EQ(N_Isomers(6), 0);
    EXPECT_EQ(N_Isomers(7), 1);
    EXPECT_EQ(N_Isomers(13), 0);
    EXPECT_EQ(N_Isomers(14), 0);
    EXPECT_FLOAT_EQ(Mass_excess_ZA(0, 1), 8071.3181f);
    EXPECT_FLOAT_EQ(Mass_excess_ZA(50, 120), -91105.0f);

    EXPECT_EQ(Isomer_list_index(3), 1);
    EXPECT_EQ(Isomer_list_index(7), 2);
    EXPECT_EQ(Isomer_list_index(6), 0);
    EXPECT_EQ(Isomer_list_index(0), 0);
    EXPECT_EQ(Isomer_list_index(-1), 0);
    EXPECT_EQ(Isomer_list_index(1000), 0);
    EXPECT_EQ(Isomer_record_ZA(40, 90), 1);
    EXPECT_EQ(Isomer_record_ZA(60, 150), 2);
    EXPECT_EQ(Isomer_record_ZA(50, 120), 0);
    EXPECT_EQ(Isomer_record_ZA(-5, 300), 0);
    EXPECT_EQ(Isomer_record_ZA(200, 500), 0);
    EXPECT_EQ(N_states_ZA(40, 90), 3);
    EXPECT_EQ(N_states_ZA(60, 150), 2);
    EXPECT_EQ(N_states_ZA(50, 120), 1);
    EXPECT_EQ(N_states_ZA(99, 999), 1);

    EXPECT_EQ(zov::platform::Console_Captured(), "");
    EXPECT_FALSE(fs::exists(ctl));
}

TEST_F(Lookups, Missing_Nuclei_Get_New_Numbers_With_The_Warning_Once) {
    EXPECT_EQ(IMAT_of_ZA(92, 236), 14);
    EXPECT_EQ(zov::platform::Console_Captured(),
              Warning_Head + " 92, 236\n" + Warning_Tail + "<I> IMAT = 14 assigned to Z = 92, A = 236\n");
    EXPECT_EQ(IMAT_of_ZA(-1, 7), 15);  // also outside the lookup index
    EXPECT_EQ(IMAT_of_ZA(92, 236), 14);
    EXPECT_EQ(Mass_excess_ZA(3, 3), 0.0f);
    EXPECT_EQ(zov::platform::Console_Captured(), Warning_Head + " 92, 236\n" + Warning_Tail +
                                                     "<I> IMAT = 14 assigned to Z = 92, A = 236\n"
                                                     "<I> IMAT = 15 assigned to Z =-1, A = 7\n"
                                                     "<I> IMAT = 16 assigned to Z = 3, A = 3\n");
    // Z and A each fill a 14-column zone; lines end with LF.
    EXPECT_EQ(Slurp(ctl),
              " 92            236           14\n"
              "-1             7             15\n"
              " 3             3             16\n");
}

TEST_F(Lookups, Numbers_Already_In_The_Control_File_Are_Taken_From_It) {
    Write_Ctl(
        " 92           236           40\n"
        "30,70,25\n"
        "\n"
        "92 236 41\n"  // a later line overrides an earlier one
        "1 2 3\n");
    EXPECT_EQ(IMAT_of_ZA(92, 236), 41);
    // The warning of the first miss, but no "<I>" line and nothing appended.
    EXPECT_EQ(zov::platform::Console_Captured(), Warning_Head + " 92, 236\n" + Warning_Tail);
    EXPECT_EQ(IMAT_of_ZA(30, 70), 25);
    const std::string before = Slurp(ctl);
    EXPECT_EQ(before.find("30,70,25"), before.rfind("30,70,25"));
    // A new nucleus gets one above the largest number of the table and the file.
    EXPECT_EQ(IMAT_of_ZA(20, 21), 42);
    EXPECT_EQ(zov::platform::Console_Captured(),
              Warning_Head + " 92, 236\n" + Warning_Tail + "<I> IMAT = 42 assigned to Z = 20, A = 21\n");
    EXPECT_EQ(Slurp(ctl), before + " 20            21            42\n");
}

TEST_F(Lookups, The_Control_File_Is_Read_Under_Its_Folder_Path) {
    // A control file of another folder is not seen; the folder is made when missing.
    EXPECT_FALSE(fs::exists(ctl.parent_path()));
    EXPECT_EQ(IMAT_of_ZA(70, 170), 14);
    EXPECT_TRUE(fs::is_regular_file(ctl));
    const fs::path cwd = fs::current_path();
    EXPECT_NE(cwd, ctl.parent_path());
}

TEST_F(Lookups, A_Number_That_Cannot_Be_Recorded_Stops_The_Program) {
    // With every file number taken the new number could not be appended to the control file
    // and would be given again to another nucleus by the next process: that is an error stop.
    const std::string busy = (folder / "busy.txt").string();
    for (int64_t n = 1; n <= 255; ++n) {
        ASSERT_TRUE(zov::platform::File_Open(n, busy, zov::platform::File_Mode::Append));
    }
    try {
        IMAT_of_ZA(92, 236);
        ADD_FAILURE() << "no stop";
    } catch (const zov::platform::Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
        EXPECT_NE(stop.text.find("<E> Cannot write file"), std::string::npos) << stop.text;
    }
    zov::platform::File_Close_All();
}

TEST(Lookups_Built_In, Index_Gives_The_Same_Rows_As_A_Scan) {
    Tables = {};
    Nuclide_Lookup = {};
    zov::params::Load_Nuclide_Tables();
    std::map<std::pair<int64_t, int64_t>, int64_t> first_row;
    for (int64_t i = Tables.N_MAT; i >= 1; --i) {
        first_row[{Tables.NucTab(i).Z, Tables.NucTab(i).A}] = i;
    }
    for (const auto& [za, row] : first_row) {
        ASSERT_EQ(IMAT_of_ZA(za.first, za.second), row) << za.first << "/" << za.second;
    }
    for (int64_t i = 0; i <= Tables.N_MAT + 1; ++i) {
        int64_t k_scan = 0;
        for (int64_t k = 1; k <= Tables.N_Iso && k_scan == 0; ++k) {
            if (Tables.Iso_GS_List(k) == i) k_scan = k;
        }
        ASSERT_EQ(Isomer_list_index(i), k_scan) << i;
    }
    for (int64_t z = 0; z <= 111; z += 3) {
        for (int64_t a = z; a <= 3 * z + 10; ++a) {
            int64_t k_scan = 0;
            for (int64_t k = 1; k <= Tables.N_Iso && k_scan == 0; ++k) {
                if (Tables.IsoTab(k).Z == z && Tables.IsoTab(k).A == a) k_scan = k;
            }
            ASSERT_EQ(Isomer_record_ZA(z, a), k_scan) << z << "/" << a;
        }
    }
    // U-235 has its isomer at 76 eV.
    const int64_t u = IMAT_of_ZA(92, 235);
    EXPECT_EQ(N_Isomers(u), 1);
    EXPECT_NEAR(Tables.NucTab(u + 1).Eexc, 76.737e-6, 1e-6);
    Tables = {};
}

// Several processes ask for numbers of the same missing nuclei, each in its own order.
// Every nucleus must end up with exactly one number, no number may serve two nuclei, and
// every process must see the numbers of the file.
TEST_F(Lookups, Cooperating_Processes_Never_Share_Or_Split_A_Number) {
    constexpr int processes = 6;
    constexpr int nuclei = 24;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                zov::platform::Console_Use_Script({});
                std::ofstream out(folder / ("result" + std::to_string(p)));
                for (int k = 0; k < nuclei; ++k) {
                    const int i = (k * 5 + p * 7) % nuclei;  // a different order per process
                    const int64_t z = 100 + i;
                    const int64_t a = 300 + i;
                    out << z << ' ' << a << ' ' << IMAT_of_ZA(z, a) << '\n';
                }
            } catch (...) {
                status = 3;
            }
            _exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }

    // The file: one line per nucleus, numbers 14 .. 14 + nuclei - 1 each once.
    std::ifstream file(ctl);
    std::map<std::pair<int64_t, int64_t>, int64_t> number_of;
    std::set<int64_t> numbers;
    int64_t z, a, n;
    int lines = 0;
    while (file >> z >> a >> n) {
        ++lines;
        EXPECT_TRUE(number_of.emplace(std::make_pair(z, a), n).second) << "two lines for " << z;
        EXPECT_TRUE(numbers.insert(n).second) << "number " << n << " given twice";
    }
    EXPECT_EQ(lines, nuclei);
    ASSERT_EQ(numbers.size(), static_cast<size_t>(nuclei));
    EXPECT_EQ(*numbers.begin(), 14);
    EXPECT_EQ(*numbers.rbegin(), 14 + nuclei - 1);

    // Every process got the file's number for every nucleus.
    for (int p = 0; p < processes; ++p) {
        std::ifstream in(folder / ("result" + std::to_string(p)));
        int seen = 0;
        while (in >> z >> a >> n) {
            ++seen;
            EXPECT_EQ(number_of[std::make_pair(z, a)], n) << "process " << p << " nucleus " << z;
        }
        EXPECT_EQ(seen, nuclei) << "process " << p;
    }
}

}  // namespace
