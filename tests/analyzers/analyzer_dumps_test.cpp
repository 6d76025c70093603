// The 27 analyzer dump files of a calculation, written from analyzers filled by the test.
#include "analyzers/analyzer_dumps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"
#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "entrance/entrance_state.h"
#include "events/setup_state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"

namespace zov::analyzers {
namespace {

using zov_test::Lines_Of;
using zov_test::Slurp;

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Serves three roles at once: the run name in SetUp, the folder below "dmp" that File reads from,
// and the text of the first COMMENT line of a block. Changing it therefore moves the files and the
// expected texts together.
const std::string Point = "Z92_A236_n_E2.53e-08MeV";

// The text with the date of every "C: Written on" line masked.
std::string Masked(const std::string& text) {
    // Only a stamp of exactly this digit layout is replaced, so a line with a malformed date stays
    // as written and the comparison with "<date>" fails. The pattern is static so that it is
    // compiled once, although Masked runs for every file that is read.
    static const std::regex date(R"(C: Written on \d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)");
    return std::regex_replace(text, date, "C: Written on <date>");
}

// One analyzer block of a dump file: its lines from "C: Written on" to the blank line.
struct Block {
    // The tests index this list by position: 0 is the date stamp, 1 the program line, 2 the
    // analyzer name, 3 the title, 4 the energy point, 5 the first comment, 9 the "A:" line with
    // the X range and 10 the data. The closing line with its single space is kept as the last
    // element.
    std::vector<std::string> lines;
    // Gives the whole line, for example "S: ANALYZER(TKEpre)", not the bare name. A block cut off
    // before its third line gives an empty string, so comparisons fail without reading past the
    // end.
    std::string Name() const { return lines.size() > 2 ? lines[2] : ""; }
};

// The lines in front of the first block (topic and head lines), the blocks, and the lines
// between blocks.
struct Dump_Text {
    // Also receives the whole text of a file that has no block at all.
    std::vector<std::string> head;
    std::vector<Block> blocks;
    std::vector<std::string> between;
};

// Walks the lines once with a single flag for being inside a block. Lines outside a block go to
// the head until the first block has been seen, and to the lines between blocks afterwards, so no
// line of the file is dropped.
Dump_Text Parse(const std::string& text) {
    Dump_Text d;
    bool in_block = false;
    for (const std::string& line : Lines_Of(text)) {
        if (line.rfind("C: Written on", 0) == 0) {
            d.blocks.push_back({});
            in_block = true;
        }
        if (in_block) {
            d.blocks.back().lines.push_back(line);
            // Evaluated after the push, so the closing line still belongs to the block. The
            // "blank" line is one space; a truly empty line would not end the block.
            in_block = line != " ";
        } else {
            (d.blocks.empty() ? d.head : d.between).push_back(line);
        }
    }
    return d;
}

// A scratch working folder with "dmp", the analyzer table of a cycle and the run state of a
// U-236 calculation of 100000 events.
class AnalyzerDumps : public ::testing::Test {
  protected:
    // The order matters: "dmp" is a relative path and Declare_Analyzers makes its folder "ENDF" in
    // the current folder, so the change into the scratch folder has to come first. The run state
    // is set before the declarations, the event count and chance tables after them.
    void SetUp() override {
        old_dir_ = fs::current_path();
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/zov_dumps_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
        fs::create_directory("dmp");
        // Capture starts before Declare_Analyzers, which reports the folder it creates. The second
        // call further down starts again with an empty capture, so that the tests can compare the
        // whole console text of the dump writer.
        platform::Console_Use_Script({});
        run::Run = run::Run_State{};
        run::Run.Z_CN = 92;
        run::Run.A_CN = 236;
        run::Run.Run_Name_E = Point;
        Declare_Analyzers();
        platform::Console_Use_Script({});  // without the message of the folder ENDF
        events::Frame = events::Calculation_Frame{};
        // This count is the "100000 fission events" expected in the block comments.
        events::Frame.I_Event = 100000;
        entrance::Chances = entrance::Chance_Tables{};
        // Both tables are indexed by the number of emitted neutrons and then protons. The third
        // index of P_Chance_E is an energy bin, with 0.1 per bin on the X axis of the dump.
        entrance::Chances.P_Chance.Redim({0, 10}, {0, 10});
        entrance::Chances.P_Chance_E.Redim({0, 10}, {0, 10}, {0, 1000});
    }
    // Files are closed and the old folder is restored before the scratch folder is deleted, so
    // that the process does not stand in a removed folder. Arr and the accumulators are not reset
    // here; Declare_Analyzers in the next SetUp creates them zeroed.
    void TearDown() override {
        platform::File_Close_All();
        platform::Console_Use_Real();
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
        run::Run = run::Run_State{};
        entrance::Chances = entrance::Chance_Tables{};
        Table = Analyzer_Table{};
        Dump = Dump_State{};
    }
    // The path is relative, so it resolves only while the scratch folder is current. Every text
    // passes through Masked, which makes two runs comparable even if the clock moved on between
    // them.
    static std::string File(const std::string& name) { return Masked(Slurp(fs::path("dmp") / Point / name)); }
    // Reads and parses the file again on every call; tests that look at several blocks keep the
    // result in a local.
    static Dump_Text Dump_Of(const std::string& name) { return Parse(File(name)); }

    fs::path old_dir_;
    fs::path dir_;
};

TEST_F(AnalyzerDumps, Folder_And_The_27_Files) {
    Write_Analyzer_Dumps();
    // The message is compared as literal text and shows backslashes, while the folder itself is
    // found below through fs::path.
    EXPECT_EQ(platform::Console_Captured(), "Subfolder \\dmp\\" + Point + " created.\n");
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path("dmp") / Point)) files.insert(e.path().filename());
    const auto& names = Dump_File_Names();
    // The size is checked on the list because the set in the next comparison would merge a name
    // that occurs twice. The set comparison then reports missing files as well as extra ones.
    EXPECT_EQ(names.size(), 27u);
    EXPECT_EQ(files, std::set<std::string>(names.begin(), names.end()));
    EXPECT_EQ(Dump.Dump_Comment, Point);
    // Each file number from 1 to 255 must be closed again, so the writer leaves no file open
    // behind it.
    for (int64_t n = 1; n <= 255; ++n) EXPECT_FALSE(platform::File_Is_Open(n)) << n;
}

// Topic and head lines, the first block of every file with its name, title and comment, and the
// number of blocks (first-chance fission only: no cascade blocks).
TEST_F(AnalyzerDumps, Topics_First_Blocks_And_Block_Counts) {
    Write_Analyzer_Dumps();
    // The expected head is the complete list of lines before the first block, so an added or
    // missing head line fails too. It is empty for Decay.dmp, which starts directly with a block.
    struct Case {
        const char* file;
        std::vector<std::string> head;
        const char* first_name;
        const char* first_comment;
        size_t blocks;
    };
    const std::string n = "100000 fission events";
    // These 24 files share the common block layout; Multichance.dmp is checked after the loop, and
    // ZApre.dmp and ZApost.dmp have a test of their own, which makes 27. Block counts follow from
    // the rows: EMpot has 8 modes, Apre one total and 8 modes, and XE has 4 single blocks and 8
    // modes times 2 fragments, 20 in all. Spacing around commas differs between the comments and
    // is matched as written.
    const Case cases[] = {
        {"EMpot.dmp",
         {"ZOV analyzer dump: Potential energy close to the outer saddle",
          "C: in the different fission-mode pockets."},
         "EMpot(0)",
         "Potential energy for mode 0",
         8},
        {"Aprov.dmp",
         {"ZOV analyzer dump: provisional pre-neutron mass distributions"},
         "APROV",
         " Provisional pre-neutron mass distribution,100000 fission events",
         9},
        {"Apre.dmp",
         {"ZOV analyzer dump: pre-neutron mass distributions"},
         "APRE",
         "Pre-neutron mass distribution,100000 fission events",
         9},
        {"Apost.dmp",
         {"ZOV analyzer dump: post-neutron mass distributions"},
         "APOST",
         "Post-neutron mass distribution, 100000 fission events",
         9},
        {"Ekin.dmp",
         {"ZOV analyzer dump: Energies of fission fragments"},
         "Ekinpre",
         "Pre-neutron fragment kinetic energy, 100000 fission events",
         40},
        {"Zpost.dmp",
         {"ZOV analyzer dump: element distributions"},
         "ZPOST",
         "Fragment element distribution, 100000 fission events,",
         9},
        {"Npre.dmp",
         {"ZOV analyzer dump: pre-neutron neutron-number distributions"},
         "NPRE",
         "Fragment neutron distribution before prompt-neutron emission, 100000 fission events",
         9},
        {"Npost.dmp",
         {"ZOV analyzer dump: post-neutron neutron-number distributions"},
         "NPOST",
         "Fragment neutron distribution after prompt-neutron emission, 100000 fission events",
         9},
        {"ZPolarpre.dmp",
         {"ZOV analyzer dump: pre-neutron charge polarization"},
         "ZPolarpre",
         "<Z|Apre> - Apre*ZCN/ACN, 100000 fission events",
         1},
        {"ZPolarpost.dmp",
         {"ZOV analyzer dump: post-neutron charge polarization"},
         "ZPolarpost",
         "<Z|Apost> - Apost*ZCN/ACN, 100000 fission events",
         1},
        {"SigmaZpre.dmp",
         {"ZOV analyzer dump: pre-neutron width of charge polarization"},
         "SigmaZpre",
         "Width (standard deviation) of Zpolarpre, 100000 fission events",
         1},
        {"SigmaZpost.dmp",
         {"ZOV analyzer dump: post-neutron width of charge polarization"},
         "SigmaZpost",
         "Width (standard deviation) of Zpolarpost, 100000 fission events",
         1},
        {"NA.dmp",
         {"ZOV analyzer dump: neutron multiplicity vs. fragment mass"},
         "NmultiApre",
         "Prompt-neutron multiplicity (from CN) vs. pre-neutron mass, 100000 fission events",
         4},
        {"EN.dmp",
         {"ZOV analyzer dump: prompt-neutron energy spectra"},
         "ENsci",
         "Spectrum of prompt neutrons emitted between saddle and scission, 100000 fission events",
         9},
        {"NP.dmp",
         {"ZOV analyzer dump: multiplicity of prompt protons"},
         "NP",
         "Multiplicity distribution of prompt protons, 100000 fission events",
         1},
        {"NN.dmp",
         {"ZOV analyzer dump: multiplicity of prompt neutrons"},
         "NN",
         "Multiplicity distribution of prompt neutrons, 100000 fission events",
         1},
        {"DPlocal.dmp",
         {"ZOV analyzer dump: proton even-odd effect"},
         "DPlocal",
         "Fission-fragment even-odd effect in Z distribution, 100000 fission events",
         1},
        {"DNlocal.dmp",
         {"ZOV analyzer dump: neutron even-odd effect after prompt-neutron emission"},
         "DNlocal",
         "Fission-fragment even-odd effect in N distribution, 100000 fission events",
         1},
        {"Egamma.dmp",
         {"ZOV analyzer dump: energies of prompt gammas",
          "C: The energy spectrum shows the energies of the nuclear gamma transitions.",
          "C: Measured gamma spectra are smeared out by the doppler shift due to the",
          "C: emission from the moving fragments."},
         "Egamma",
         "Prompt-gamma spectrum from fragments, 100000 fission events",
         5},
        {"Decay.dmp", {}, "Qbeta", "Distribution of Q beta values, 100000 fission events", 1},
        {"Ngammatot.dmp",
         {"ZOV analyzer dump: gamma multiplicity per fission"},
         "Ngammatot",
         "Gamma multiplicity per fission, 100000 fission events",
         1},
        {"Eexc.dmp",
         {"ZOV analyzer dump: entrance energy above yrast line"},
         "Eentrance",
         "Energy of entrance line for gamma emission minus E(yrast line), 100000 fission events",
         1 + 1001 + 501 + 1001 + 501},
        {"Qvalues.dmp",
         {"ZOV analyzer dump: distribution of Q values"},
         "Qvalues",
         "Distribution of Q values,100000 fission events",
         2},
        {"XE.dmp",
         {"ZOV analyzer dump: excitation energies of final fragments"},
         "TotXE",
         "Distribution of total excitation energies of final fragments, 100000 fission events",
         4 + 16},
    };
    for (const Case& c : cases) {
        const Dump_Text d = Dump_Of(c.file);
        EXPECT_EQ(d.head, c.head) << c.file;
        // Fatal, because front() on an empty list is undefined. The length check below protects
        // the fixed indexes in the same way.
        ASSERT_EQ(d.blocks.size(), c.blocks) << c.file;
        const Block& b = d.blocks.front();
        ASSERT_GE(b.lines.size(), 12u) << c.file;
        EXPECT_EQ(b.lines[2], std::string("S: ANALYZER(") + c.first_name + ")") << c.file;
        EXPECT_EQ(b.lines[4], "S: COMMENT(" + Point + ")") << c.file;
        EXPECT_EQ(b.lines[5], std::string("S: COMMENT(") + c.first_comment + ")") << c.file;
        // An unknown name gives index 0 in the analyzer table, and record 0 has an empty title. An
        // empty TITLE is therefore the sign of a block name that matches no declaration.
        EXPECT_NE(b.lines[3], "S: TITLE()") << c.file << ": the name finds its analyzer";
        // Parse keeps the closing line, so this shows that each block was properly ended, the last
        // one of the file included.
        for (const Block& each : d.blocks) EXPECT_EQ(each.lines.back(), " ") << c.file;
    }
    // With no later chance recorded, the file holds this one line and neither a topic line nor
    // blocks. The text is matched literally, spelling included.
    EXPECT_EQ(File("Multichance.dmp"), "C: Only first-chance fission occured.\n");
}

TEST_F(AnalyzerDumps, Block_Order_Names_And_Row_Comments) {
    Write_Analyzer_Dumps();
    auto names_of = [](const std::string& file) {
        std::vector<std::string> names;
        // Twelve is the length of "S: ANALYZER(", so what remains is the name with the closing
        // bracket, such as "NApre)". For a block without a name line Name() is empty and substr
        // throws std::out_of_range, which fails the test.
        for (const Block& b : Dump_Of(file).blocks) names.push_back(b.Name().substr(12));
        return names;
    };
    // Builds the eight row names of modes 0 to 7, such as "EkinpreM(0))". The first bracket closes
    // the row index and the second one the ANALYZER( of the line.
    auto rows = [](const std::string& prefix) {
        std::vector<std::string> r;
        for (int k = 0; k <= 7; ++k) r.push_back(prefix + "(" + std::to_string(k) + "))");
        return r;
    };
    // The list is built in file order, and the index checks further down rely on it: 0 is the
    // total, 1 to 8 are its modes, 9 is EkinApre and 10 is Ekinpost. The parts add up as
    // 1+8+2+8+2+8+1+8+2 = 40, the block count expected for Ekin.dmp.
    std::vector<std::string> ekin = {"Ekinpre)"};
    for (const auto& r : rows("EkinpreM")) ekin.push_back(r);
    ekin.insert(ekin.end(), {"EkinApre)", "Ekinpost)"});
    for (const auto& r : rows("EkinpostM")) ekin.push_back(r);
    ekin.insert(ekin.end(), {"EkinApost)", "TKEpre)"});
    for (const auto& r : rows("TKEpreM")) ekin.push_back(r);
    ekin.push_back("TKEpost)");
    for (const auto& r : rows("TKEpostM")) ekin.push_back(r);
    ekin.insert(ekin.end(), {"TKEApre)", "TKEApost)"});
    EXPECT_EQ(names_of("Ekin.dmp"), ekin);
    EXPECT_THAT(names_of("NA.dmp"), ElementsAre("NmultiApre)", "NmultiApost)", "NApre)", "NApost)"));
    EXPECT_THAT(names_of("EN.dmp"), ElementsAre("ENsci)", "ENfr)", "ENlight)", "ENheavy)", "ENApre)",
                                                "ENApost)", "ENfrfs)", "ENAprefs)", "ENApostfs)"));
    EXPECT_THAT(names_of("Egamma.dmp"),
                ElementsAre("Egamma)", "EgammaL)", "EgammaH)", "EgammaE2)", "Egammatot)"));
    EXPECT_THAT(names_of("Qvalues.dmp"), ElementsAre("Qvalues)", "QA)"));
    std::vector<std::string> xe = {"TotXE)", "EintrA)", "EdefoA)", "EcollA)"};
    // The mode is the outer loop and the fragment the inner one, so Epart(m,f) is block 4 + 2*m +
    // (f - 1). For mode 2, fragment 2 this gives 9, the 4 + 5 used below.
    for (int m = 0; m <= 7; ++m)
        for (int f = 1; f <= 2; ++f)
            xe.push_back("Epart(" + std::to_string(m) + "," + std::to_string(f) + "))");
    EXPECT_EQ(names_of("XE.dmp"), xe);

    // Comments of rows and of the other blocks of a file.
    const Dump_Text xe_dump = Dump_Of("XE.dmp");
    EXPECT_EQ(
        xe_dump.blocks[4 + 5].lines[5],
        "S: COMMENT(Partition of excitation energy at scission, mode = 2, light(1)/heavy(2) fragment = 2 "
        "over Apre)");
    EXPECT_EQ(xe_dump.blocks[3].lines[5],
              "S: COMMENT(Mean collective energy per fragment at scission over Apre, 100000 fission events)");
    // The rows follow each other in groups: block 0 is Eentrance, then 1001 rows EexcL2dlight, 501
    // rows ErotL2dlight, and the same two groups for the heavy fragment. ErotL2dlight(0) thus
    // stands at 1 + 1001 = 1002, and the last block is row 500 of the heavy group.
    const Dump_Text eexc = Dump_Of("Eexc.dmp");
    EXPECT_EQ(eexc.blocks[1].Name(), "S: ANALYZER(EexcL2dlight(0))");
    EXPECT_EQ(eexc.blocks[1].lines[5], "S: COMMENT(Intrinsic excitation energy, over angular momentum)");
    EXPECT_EQ(eexc.blocks[1 + 1001].Name(), "S: ANALYZER(ErotL2dlight(0))");
    EXPECT_EQ(eexc.blocks[1 + 1001].lines[5],
              "S: COMMENT(Rotational excitation energy, over angular momentum)");
    EXPECT_EQ(eexc.blocks[1 + 1001 + 501].Name(), "S: ANALYZER(EexcL2dheavy(0))");
    EXPECT_EQ(eexc.blocks.back().Name(), "S: ANALYZER(ErotL2dheavy(500))");
    const Dump_Text ekin_dump = Dump_Of("Ekin.dmp");
    EXPECT_EQ(ekin_dump.blocks[1].lines[5],
              "S: COMMENT(Pre-neutron fragment kinetic energy per mode, 100000 fission events)");
    EXPECT_EQ(ekin_dump.blocks[9].lines[5],
              "S: COMMENT(Pre-neutron mean Ekin vs Apre, 100000 fission events)");
    EXPECT_EQ(ekin_dump.blocks[10].lines[5],
              "S: COMMENT(Post-neutron fragment kinetic energy,100000 fission events)");
    // The dollar signs in the label belong to the file text and are compared as they stand.
    EXPECT_EQ(Dump_Of("Qvalues.dmp").blocks[1].lines[5],
              "S: COMMENT(Mean Q value over Ap$r$e$,100000 fission events)");
    EXPECT_EQ(Dump_Of("Aprov.dmp").blocks[1].lines[5],
              "S: COMMENT(Provisional pre-neutron mass distribution per mode,100000 fission events)");
}

TEST_F(AnalyzerDumps, Blocks_Take_Their_Analyzer_Definitions) {
    // Two neighbouring channels are filled so that the written range can be seen to shrink to
    // them: the block reads "X = 170 TO 171 BY 1" with the data "4,6,".
    Arr.TKEpre(170) = 4.0;
    Arr.TKEpre(171) = 6.0;
    // Channel 500 times the declared step of 0.001 gives the X value 0.5 expected in the axis
    // line.
    accum::Add_ENfr(500, 1.0);
    Write_Analyzer_Dumps();
    const Dump_Text ekin = Dump_Of("Ekin.dmp");
    // Points into the blocks of the local dump, so that dump must stay alive and unchanged while
    // the pointer is used.
    const Block* tke = nullptr;
    for (const Block& b : ekin.blocks)
        if (b.Name() == "S: ANALYZER(TKEpre)") tke = &b;
    ASSERT_NE(tke, nullptr);
    // The one place where a complete block is compared line by line, which fixes the order of its
    // lines for the index checks of the other tests.
    EXPECT_THAT(
        tke->lines,
        ElementsAre("C: Written on <date>", "C: Calculation performed with ZOV2024/1.1",
                    "S: ANALYZER(TKEpre)", "S: TITLE(TKE pre-neutron)", "S: COMMENT(" + Point + ")",
                    "S: COMMENT(Pre-neutron total-kinetic-energy distribution,100000 fission events)",
                    "C: Y_{i}(X_{i}) contains the spectrum between X_{i} and X_{i+1}, when X continuous.",
                    "X: TKE / MeV", "Y: Counts", "A: (X = 170 TO 171 BY 1) Y,HTR0", "4,6,", " "));
    const Dump_Text en = Dump_Of("EN.dmp");
    EXPECT_EQ(en.blocks[1].Name(), "S: ANALYZER(ENfr)");
    EXPECT_EQ(en.blocks[1].lines[9], "A: (X = 0.5 TO 0.5 BY 0.001) Y,HTRG0");
    // Names spelled otherwise than their declarations still find them.
    EXPECT_EQ(Dump_Of("ZPolarpre.dmp").blocks[0].lines[3], "S: TITLE(Charge polarisation)");
    // Block 4 is named "Epart(0,1)" while the declaration is EPART. Lookup ignores case and cuts
    // the key at the first bracket, so the title is still found.
    EXPECT_EQ(Dump_Of("XE.dmp").blocks[4].lines[3], "S: TITLE(Energy partition)");
}

TEST_F(AnalyzerDumps, Rows_Are_Copied_Into_Blocks_Of_Their_Own) {
    // Every filled row gets a value of its own, so a row copied from the wrong mode, fragment or
    // array shows up in the data line.
    Arr.AMPRE(3, 100) = 7.5;
    Arr.EMpot(5, 40) = -1.25f;  // single rows are widened to double
    Arr.EPART(6, 2, 120) = 3.5f;
    // The expected line "0,0,0,0,2," has four zeros before the value at index 4, whereas the AMPRE
    // row is cut down to its single filled position at 100.
    Arr.EexcL2dheavy(17, 4) = 2.0;
    Write_Analyzer_Dumps();
    auto block = [](const std::string& file, const std::string& name) {
        // Binding the loop to a member of the returned dump keeps that whole temporary alive for
        // the loop. If the blocks came through a function returning a reference, this would no
        // longer hold.
        for (const Block& b : Dump_Of(file).blocks)
            if (b.Name() == "S: ANALYZER(" + name + ")") return b.lines;
        // An unknown name gives an empty list, which makes the Contains matchers fail instead of
        // crashing.
        return std::vector<std::string>{};
    };
    EXPECT_THAT(block("Apre.dmp", "AMPRE(3)"), ::testing::Contains("A: (X = 100 TO 100 BY 1) Y,GT1"));
    EXPECT_THAT(block("Apre.dmp", "AMPRE(3)"), ::testing::Contains("7.5,"));
    EXPECT_THAT(block("Apre.dmp", "AMPRE(2)"),
                ::testing::Contains("0,0,"));  // the buffer is refilled per row
    EXPECT_THAT(block("EMpot.dmp", "EMpot(5)"), ::testing::Contains("-1.25,"));
    EXPECT_THAT(block("XE.dmp", "Epart(6,2)"), ::testing::Contains("3.5,"));
    // Row (6,2) is filled but (6,1) is not, which separates the two fragments of a mode. A row
    // without content is written as two zeros.
    EXPECT_THAT(block("XE.dmp", "Epart(6,1)"), ::testing::Contains("0,0,"));
    EXPECT_THAT(block("Eexc.dmp", "EexcL2dheavy(17)"), ::testing::Contains("0,0,0,0,2,"));
}

// The nuclide files from a small fixture: U-236 (Z 10..82, N 10..134), yields at A = 100 and
// 101 (pre-neutron) and 99 (post-neutron), the counts of the elements Z = 40 and 41.
TEST_F(AnalyzerDumps, Nuclide_Files_Line_By_Line) {
    // A mass block appears when the yield APRE is above 0, and its lines come from ZISOPRE. The
    // two sources are filled separately here so that each condition can be seen on its own.
    Arr.APRE(100) = 2.0;
    Arr.APRE(101) = 1e-9;  // a yield above 0: a block, but its Z yields are all 0
    Arr.APRE(19) = 1.0;    // below A = 20: no block
    accum::Add_ZISOPRE(100, 40, 1.234567);
    accum::Add_ZISOPRE(100, 41, 0.5);
    accum::Add_ZISOPRE(100, 9, 5.0);  // below Z = 10: no line
    // ZPOST decides which elements get a block in both files, also in the pre-neutron one, where
    // Apre(40) and Npre(40) are written from NZPRE.
    Arr.ZPOST(40) = 1.0;
    Arr.ZPOST(41) = 0.0;  // no block for Z = 41
    // The counts of an element are scaled to a total of 200. T is 3 + 1 + 4 = 8, so the lines
    // become 3/8*200 = 75 and 1/8*200 = 25. If the 100 at N = 9 were counted, T would be 108 and
    // the first line about 5.56.
    Arr.NZPRE(60, 40) = 3.0f;
    Arr.NZPRE(61, 40) = 1.0f;
    Arr.NZPRE(62, 41) = 4.0f;   // counts in T, not written (ZPOST(41) = 0)
    Arr.NZPRE(9, 40) = 100.0f;  // N below 10: neither counted nor written
    Arr.APOST(99) = 3.0;
    accum::Add_ZISOPOST(99, 40, 12.5);
    // The only post-neutron count, so T is 1 and its line shows 1/1*200 = 200.
    accum::Add_NZPOST(59, 40, 1.0);
    Write_Analyzer_Dumps();
    // Whole-file comparison, including column widths and the lines holding a single space between
    // the sections. In the Apre block the first column is still N; the "X+40" in the axis line
    // adds Z, so 60 stands for mass 100.
    EXPECT_EQ(File("ZApre.dmp"),
              R"(ZOV analyzer dump: nuclide distribution, pre-neutron (Zpre(Apre) and Npre(Z))
C: Written on <date>
C: Calculation performed with ZOV2024/1.1
C: Z distributions for fixed Ap$r$e$
S: Analyzer(Zpre(100))
C: Ap$r$e$ = 100
X: Zp$r$e$
Y: Yield (%)
A:  X     Y,LTR1
  40      1.234567
  41      0.500000
S: Analyzer(Zpre(101))
C: Ap$r$e$ = 101
X: Zp$r$e$
Y: Yield (%)
A:  X     Y,LTR1
 
C: Ap$r$e$ distributions for fixed Z
S: Analyzer(Apre(40))
C: Z = 40
X: Ap$r$e$
Y: Yield (%)
A:  X+40     Y,LTR1
  60     75.000000
  61     25.000000
 
C: Np$r$e$ distributions for fixed Z
S: Analyzer(Npre(40))
C: Z = 40
X: Np$r$e$
Y: Yield (%)
A:  X     Y,LTR1
  60     75.000000
  61     25.000000
)");
    // The layout matches the pre-neutron file except for its labels, the style LTBR1 and one more
    // space in the axis line of the Npost block; these details are compared too.
    EXPECT_EQ(File("ZApost.dmp"),
              R"(ZOV analyzer dump: nuclide distribution, post-neutron (Zpost(A) and Apost(Z))
C: Written on <date>
C: Calculation performed with ZOV2024/1.1
C: Z distributions for fixed Ap$o$s$t$
S: Analyzer(Zpost(99))
C: Ap$o$s$t$ = 99
X: Zp$o$s$t$
Y: Yield (%)
A:  X     Y,LTBR1
  40     12.500000
 
C: Ap$o$s$t$ distributions for fixed Z
S: Analyzer(Apost(40))
C: Z = 40
X: Ap$o$s$t$
Y: Yield (%)
A:  X+40     Y,LTBR1
  59    200.000000
 
C: Np$o$s$t$ distributions for fixed Z
S: Analyzer(Npost(40))
C: Z = 40
X: Np$o$s$t$
Y: Yield (%)
A:  X      Y,LTBR1
  59    200.000000
)");
}

TEST_F(AnalyzerDumps, Multi_Chance_Probabilities_And_Energies) {
    entrance::Chance_Tables& c = entrance::Chances;
    // Limits the written chances to 0 or 1 neutrons with 0 protons, which gives the two blocks
    // expected below.
    c.Chance_n_max = 1;
    c.Chance_p_max = 0;
    c.Chance_bin_max = 620;
    c.P_Chance(0, 0) = 0.75f;
    c.P_Chance(1, 0) = 0.25f;
    // Bin 620 with a step of 0.1 is the X value 62 in the axis line, and bin 500 of the next
    // chance becomes 50.
    c.P_Chance_E(0, 0, 620) = 0.75f;
    c.P_Chance_E(1, 0, 500) = 0.25f;
    c.P_Chance_E(1, 0, 621) = 9.0f;  // above the largest bin: not copied
    Write_Analyzer_Dumps();
    const Dump_Text d = Dump_Of("Multichance.dmp");
    // The probability line of the first chance precedes the first date stamp, so Parse puts it
    // into the head. Its numbers are padded to two places, unlike those in the COMMENT line of the
    // block.
    EXPECT_THAT(d.head,
                ElementsAre("ZOV analyzer dump: Multi-chance fission (fission after the emission of "
                            "gammas, neutrons and protons)",
                            "C: Relative probability for fission after the emission of  0 neutrons and  0 "
                            "protons:  0.75"));
    ASSERT_EQ(d.blocks.size(), 2u);
    const std::vector<std::string>& first = d.blocks[0].lines;
    EXPECT_EQ(first[2], "S: ANALYZER(Emultichance(0,0))");
    EXPECT_EQ(first[3], "S: TITLE(E* at fission)");
    EXPECT_EQ(first[5],
              "S: COMMENT(E* at fission after the emission of 0 neutrons and 0 protons, 100000 fission "
              "events)");
    EXPECT_EQ(first[9], "A: (X = 62 TO 62 BY 0.1) Y,HTB0");
    EXPECT_EQ(first[10], "0.75,");
    // The line of the next chance follows the block's blank line.
    EXPECT_THAT(d.between,
                ElementsAre("C: Relative probability for fission after the emission of  1 neutrons and "
                            " 0 protons:  0.25"));
    const std::vector<std::string>& second = d.blocks[1].lines;
    EXPECT_EQ(second[2], "S: ANALYZER(Emultichance(1,0))");
    // If the 0.75 of the first chance were left in the copy buffer, this range would reach up to
    // 62.
    EXPECT_EQ(second[9], "A: (X = 50 TO 50 BY 0.1) Y,HTB0");  // bin 620 now holds P_Chance_E(1, 0, 620) = 0
    EXPECT_EQ(second[10], "0.25,");
}

TEST_F(AnalyzerDumps, Cascade_Spectra_Only_After_Cascade_Fissions) {
    // A count above 0 adds blocks in front of the usual ones: two in EN.dmp, so 9 + 2 = 11, and
    // one in Egamma.dmp, so 5 + 1 = 6. Those blocks quote this count of 250, and the blocks after
    // them keep the total of 100000.
    entrance::Chances.N_Chance_Fis = 250;
    Write_Analyzer_Dumps();
    const Dump_Text en = Dump_Of("EN.dmp");
    ASSERT_EQ(en.blocks.size(), 11u);
    EXPECT_EQ(en.blocks[0].Name(), "S: ANALYZER(ENCN)");
    EXPECT_EQ(en.blocks[0].lines[5],
              "S: COMMENT(Spectrum of prompt neutrons before fission, 250 fission events)");
    EXPECT_EQ(en.blocks[1].Name(), "S: ANALYZER(EPCN)");
    EXPECT_EQ(en.blocks[1].lines[5],
              "S: COMMENT(Spectrum of prompt protons before fission, 250 fission events)");
    EXPECT_EQ(en.blocks[2].Name(), "S: ANALYZER(ENsci)");
    EXPECT_THAT(en.blocks[2].lines[5], HasSubstr("100000 fission events"));
    const Dump_Text gamma = Dump_Of("Egamma.dmp");
    ASSERT_EQ(gamma.blocks.size(), 6u);
    EXPECT_EQ(gamma.blocks[0].Name(), "S: ANALYZER(EgammaCN)");
    EXPECT_EQ(gamma.blocks[0].lines[5], "S: COMMENT(Pre-saddle prompt-gamma spectrum, 250 fission events)");
}

TEST_F(AnalyzerDumps, A_Perturbed_Set_Writes_No_Dumps) {
    run::Run.Perturbed_Run = true;
    Write_Analyzer_Dumps();
    // Not even the folder is made, so the perturbed run has to be recognised before any output
    // starts.
    EXPECT_FALSE(fs::exists(fs::path("dmp") / Point));
    EXPECT_EQ(platform::Console_Captured(), "");
}

TEST_F(AnalyzerDumps, A_Second_Calculation_Appends_A_Second_Set) {
    Arr.APOST(100) = 1.0;
    Write_Analyzer_Dumps();
    // Holds the masked text of every file after the first run, since the second run changes the
    // files themselves.
    std::map<std::string, std::string> first;
    for (const std::string& name : Dump_File_Names()) first[name] = File(name);
    platform::Console_Use_Script({});
    Write_Analyzer_Dumps();
    EXPECT_EQ(platform::Console_Captured(), "");  // the folder exists: no message
    // Each file must be exactly its first text twice. This shows that files are opened for
    // appending, that head lines are repeated with each set, and that writing the dumps leaves the
    // analyzers unchanged.
    for (const std::string& name : Dump_File_Names())
        EXPECT_EQ(File(name), first[name] + first[name]) << name;
}

TEST_F(AnalyzerDumps, A_Folder_That_Cannot_Be_Made_Stops_The_Program) {
    fs::remove_all("dmp");
    // The temporary stream is closed at the end of this statement, so a plain file named "dmp"
    // exists before the writer runs and no folder can be made below it.
    std::ofstream("dmp") << "a file in the way\n";
    try {
        Write_Analyzer_Dumps();
        FAIL() << "no stop";
    } catch (const platform::Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
        // The stop names the first file to be written, not the folder: the failure is reported
        // when EMpot.dmp cannot be opened.
        EXPECT_EQ(stop.text, "<E> Cannot write file dmp/" + Point + "/EMpot.dmp.");
    }
    // The console shows the stop text with a line end and nothing else, so no message claims that
    // the folder was created.
    EXPECT_EQ(platform::Console_Captured(), "<E> Cannot write file dmp/" + Point + "/EMpot.dmp.\n");
}

}  // namespace
}  // namespace zov::analyzers
