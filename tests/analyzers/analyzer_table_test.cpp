// The analyzer table of a cycle: declarations, lookup by name, data arrays and resets.
#include "analyzers/analyzer_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "params/tables.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "run/run_state.h"

namespace zov::analyzers {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs each test in a fresh scratch folder (Declare_Analyzers creates "ENDF" there) with the
// console captured.
class AnalyzerTableTest : public ::testing::Test {
  protected:
    // Does not call Declare_Analyzers, unlike the fixture of the dump tests, so that a test can
    // look at the undeclared state first. The folder change comes before anything else because
    // "ENDF" is created relative to the current folder.
    void SetUp() override {
        old_dir_ = fs::current_path();
        char tmpl[] = "/tmp/zov_analyzers_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
        platform::Console_Use_Script({});
    }
    // The old folder is restored before the scratch folder is removed. The globals are then set
    // back to their defaults, because tests in the same process expect to start with an undeclared
    // table, for example N_Analyzers of 0.
    void TearDown() override {
        platform::Console_Use_Real();
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
        Table = Analyzer_Table{};
        Arr = Analyzer_Arrays{};
        accum::Acc = accum::Accumulators{};
        run::Run = run::Run_State{};
    }
    fs::path old_dir_, dir_;
};

// Accepts 0, which is the undeclared record. at() throws for an index past the table, and a
// negative number becomes a huge size_t and throws as well.
const Analyzer_Rec& Rec(int64_t n) {
    return Table.Analyzers.at(static_cast<size_t>(n));
}

TEST_F(AnalyzerTableTest, DeclaresAllRecordsEveryCycle) {
    EXPECT_EQ(Table.N_Analyzers, 0);
    // Set to false on purpose, so that the check after the call proves that the declarations
    // switch it on.
    run::Run.Supp_compact = false;
    Declare_Analyzers();
    EXPECT_EQ(Table.N_Analyzers, 129);
    EXPECT_TRUE(run::Run.Supp_compact);
    // Indexes 0 to 1000, so the table keeps its full size no matter how many records are declared.
    EXPECT_EQ(Table.Analyzers.size(), 1001u);
    // Leaves a wrong count behind. The declarations must start over from the first record: 129 is
    // expected again, not 3 + 129 = 132.
    Table.N_Analyzers = 3;  // a cycle that ended early
    Declare_Analyzers();
    EXPECT_EQ(Table.N_Analyzers, 129);
    // Records beyond the declarations and record 0 keep the defaults.
    for (int64_t n : {0, 130, 1000}) {
        const Analyzer_Rec& r = Rec(n);
        EXPECT_EQ(r.Name, "");
        EXPECT_EQ(r.Title_text, "");
        EXPECT_EQ(r.X_label, "Channel");
        EXPECT_EQ(r.Y_label, "Counts");
        EXPECT_EQ(r.Style, "HT0");
        EXPECT_EQ(r.N_dim, 1);
        // Axes are numbered from 1 to 4, as in the rest of these tests; element 0 is not looked
        // at.
        for (int ax = 1; ax <= 4; ++ax) {
            EXPECT_EQ(r.Axis[ax].Ax_from, 0.0f);
            EXPECT_EQ(r.Axis[ax].Ax_by, 1.0f);
        }
    }
}

// ---------------------------------------------------------------- the whole table

template <class T>
std::string Type_Name() {
    // These words become part of the reference listing, so changing one changes the expected file.
    // Any type not named here falls through to "records", including integers of another width.
    if constexpr (std::is_same_v<T, float>) return "single";
    if constexpr (std::is_same_v<T, double>) return "double";
    if constexpr (std::is_same_v<T, int64_t>) return "64-bit integer";
    if constexpr (std::is_same_v<T, std::string>) return "text";
    return "records";
}

// Element type and bounds of an array, as "double (0..2, 50..160)".
template <class T>
std::string Describe(const support::Bounded_array<T>& a) {
    // Dimensions are counted from 1. The text shows the bounds at the time of the call, so an
    // array that has grown gives another result than a freshly declared one.
    std::string s = Type_Name<T>() + " (";
    for (int d = 1; d <= a.Dims(); ++d) {
        if (d > 1) s += ", ";
        s += std::to_string(a.LBound(d)) + ".." + std::to_string(a.UBound(d));
    }
    return s + ")";
}

// One array of the cycle as the tests see it: its type and bounds, and for the numeric ones
// a fill with one value and a test whether every element holds a value.
struct Array_Ref {
    // Hides the element type behind std::function, which lets one map hold arrays of singles,
    // doubles, integers, texts and records.
    std::function<std::string()> Describe;
    std::function<void(double)> Fill;          // empty for texts and records
    std::function<bool(double)> All_Equal_To;  // empty for texts and records
};

template <class T>
Array_Ref Ref(support::Bounded_array<T>& a) {
    // The lambdas keep a reference to the array, not a copy, so the array must outlive the result.
    // The arrays used here are members of global objects, and the resets assign into those same
    // objects, so the references stay valid.
    Array_Ref r;
    r.Describe = [&a] { return Describe(a); };
    // Texts and records cannot be filled with a number. Their two functions stay empty, and
    // callers have to test Fill before using it.
    if constexpr (std::is_arithmetic_v<T>) {
        // The tests fill with 3.0, which every numeric element type here holds exactly, so the
        // later comparison needs no tolerance.
        r.Fill = [&a](double v) { a.Fill(static_cast<T>(v)); };
        r.All_Equal_To = [&a](double v) {
            // Goes over the raw storage and not the indexes, so it works for any number of
            // dimensions and any lower bounds.
            for (size_t k = 0; k < a.Size(); ++k)
                if (a.Data()[k] != static_cast<T>(v)) return false;
            // An array without elements counts as not matching. Otherwise an array that was never
            // dimensioned would pass every check.
            return a.Size() > 0;
        };
    }
    return r;
}

// The data array of each declared analyzer by its name, and the other arrays of the cycle.
const std::map<std::string, Array_Ref>& Data_Arrays() {
// The member name itself becomes the key, so it must be spelled exactly like the name in the
// analyzer record. The map lookup is case-sensitive, unlike Analyzer_index.
#define ARR(x) \
    { #x, Ref(Arr.x) }
#define ACC(x) \
    { #x, Ref(accum::Acc.x) }
#define TAB(x) \
    { #x, Ref(params::Tables.x) }
    // Built once and then shared by the tests. The entries refer to live arrays, so they show
    // whatever the last Declare_Analyzers made. The entry for "be^g$s$ (Moeller)" is written by
    // hand because that name cannot be a C++ member. A key given twice would be dropped silently,
    // as std::map keeps the first.
    static const std::map<std::string, Array_Ref> arrays = {
        ARR(Beta),
        ARR(Edefo),
        ARR(Zmean),
        ARR(Zshift),
        ARR(Temp),
        ARR(TempFF),
        ARR(Eshell),
        ARR(PEOZ),
        ARR(PEON),
        ARR(EPART),
        ARR(SpinRMSNZ),
        TAB(BEldmTF),
        TAB(BEexp),
        {"be^g$s$ (Moeller)", Ref(params::Tables.Beta_gs)},
        TAB(ShellMO),
        ARR(EVOD),
        ARR(EMpot),
        ARR(Emultichance),
        ARR(ZPROV),
        ARR(ZMPROV),
        ACC(NZPOST),
        ARR(ZPOST),
        ARR(ZMPOST),
        ARR(NPRE),
        ARR(NMPRE),
        ARR(NPOST),
        ARR(NMPOST),
        ARR(APOST),
        ARR(AMPOST),
        ARR(APROV),
        ARR(AMPROV),
        ARR(APRE),
        ARR(AMPRE),
        ACC(ZISOPRE),
        ACC(ZISOPOST),
        ARR(SigmaZpre),
        ARR(SigmaZpost),
        ARR(Zpolarpre),
        ARR(Zpolarmac),
        ARR(Zpolarpost),
        ACC(Edefo2d),
        ARR(EdefoA),
        ACC(JFRAGpre),
        ACC(JFRAGpost),
        ACC(Eintr2d),
        ARR(EintrA),
        ACC(Ecoll2d),
        ARR(EcollA),
        ACC(Eexc2dlight),
        ARR(EexcL2dlight),
        ARR(ErotL2dlight),
        ARR(EexcL2dheavy),
        ARR(ErotL2dheavy),
        ARR(Nmulti2dpre),
        ARR(Nmulti2dpost),
        ARR(N2dpre),
        ARR(N2dpost),
        ARR(NmultiApre),
        ARR(NmultiApost),
        ARR(NApre),
        ARR(NApost),
        ACC(EPCN),
        ACC(ENCN),
        ACC(ENsci),
        ARR(ENCNtest),
        ACC(ENfr),
        ARR(ENfrvar),
        ACC(ENfrfs),
        ACC(ENfrC),
        ARR(ENlight),
        ARR(ENheavy),
        ARR(ENM),
        ARR(ENApre2d),
        ARR(ENApost2d),
        ARR(ENApre),
        ARR(ENApost),
        ACC(ENApre2dfs),
        ACC(ENApost2dfs),
        ARR(ENAprefs),
        ARR(ENApostfs),
        ARR(NP),
        ARR(NN),
        ARR(NNCN),
        ARR(NNsci),
        ARR(NNfr),
        ARR(NNlight),
        ARR(NNheavy),
        ARR(Ndirlight),
        ARR(nuTKEpre),
        ARR(nuTKEpost),
        ARR(DPLOCAL),
        ARR(DNLOCAL),
        ACC(AEkinpre),
        ARR(EkinApre),
        ARR(Ekinpre),
        ARR(EkinpreM),
        ACC(AEkinpost),
        ARR(EkinApost),
        ARR(Ekinpost),
        ARR(EkinpostM),
        ACC(ATKEpre),
        ACC(ATKEpost),
        ARR(TKEpre),
        ARR(TKEApre),
        ARR(TKEpreM),
        ARR(TKEpost),
        ARR(TKEpostM),
        ARR(TKEApost),
        ARR(TotXE),
        ARR(Qvalues),
        ACC(AQpre),
        ARR(QA),
        ACC(EgammaCN),
        ACC(Egamma),
        ACC(EgammaL),
        ACC(EgammaH),
        ACC(EgammaE2),
        ARR(NGammatot),
        ARR(NgammaA),
        ACC(Egammatot),
        ACC(Eentrance),
        ARR(Qbeta),
        ACC(d_NZPOST),
        ACC(d_ZISOPOST),
        ARR(d_APOST),
        ARR(d_ZPOST),
        ARR(ZISOCUMU),
        ARR(NZPRE),
        ARR(NZMPRE),
        // arrays of the cycle without a definition record
        ARR(NNCN_sums),
        ARR(NNsci_sums),
        ARR(NNfr_sums),
        ARR(NNlight_sums),
        ARR(NNheavy_sums),
        ARR(Nu_tot_sums),
        ARR(ENfr_sums),
        ARR(NGammatot_sums),
        ARR(Egamma_sums),
        ARR(Egammatot_sums),
        ARR(Qvalues_sums),
        ARR(TKEpre_sums),
        ARR(TKEpost_sums),
        ARR(TotXE_sums),
        ARR(Ycumu_NZI),
        ARR(Ycumu_NZI_sums),
        ARR(Ycumu_NZ),
        ARR(Ycumu_NZ_sums),
        ARR(Nu_delayed_sums),
        ARR(Antinu_List),
        ARR(BranchData),
        ARR(N_stab),
        ARR(ENfrvar_Edges)};
#undef ARR
#undef ACC
#undef TAB
    return arrays;
}

// Nine significant digits are enough to tell any two singles apart, so a changed bit in an axis
// value changes the listing. The price is that 0.1f is written as 0.100000001.
std::string Single_Text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Every record of the table, one line each (number, name, title, labels, style, N_dim, the
// four axes as from:to:by, the type and bounds of its data array), then the other arrays of
// the cycle, compared with the committed reference.
TEST_F(AnalyzerTableTest, ListingOfAllRecordsAndArraysMatchesTheReference) {
    Declare_Analyzers();
    const auto& arrays = Data_Arrays();
    std::string listing;
    // Covers all 1001 records and not just the declared 129, so a declaration that lands at a
    // wrong index shows up as a changed default line as well.
    for (int64_t n = 0; n <= Analyzer_Table_Last; ++n) {
        const Analyzer_Rec& r = Rec(n);
        // For record 17 the line begins "17|EMpot|Potential energy for first-chance
        // fission|Fragment atomic number|E / MeV|LTBR1|".
        listing += std::to_string(n) + "|" + r.Name + "|" + r.Title_text + "|" + r.X_label + "|" + r.Y_label +
                   "|" + r.Style + "|" + std::to_string(r.N_dim) + "|";
        for (int ax = 1; ax <= 4; ++ax) {
            if (ax > 1) listing += " ";
            listing += Single_Text(r.Axis[ax].Ax_from) + ":" + Single_Text(r.Axis[ax].Ax_to) + ":" +
                       Single_Text(r.Axis[ax].Ax_by);
        }
        const auto it = arrays.find(r.Name);
        // A name without an entry in the map gives "-". This is the normal case for the undeclared
        // records, whose name is empty.
        listing += "|" + (it != arrays.end() ? it->second.Describe() : std::string("-")) + "\n";
    }
    // These 23 arrays have no record and would otherwise be missing from the listing. The order is
    // that of the reference, and at() throws if a name has no entry in the map.
    for (const char* name :
         {"NNCN_sums",      "NNsci_sums",  "NNfr_sums",      "NNlight_sums",    "NNheavy_sums",
          "Nu_tot_sums",    "ENfr_sums",   "NGammatot_sums", "Egamma_sums",     "Egammatot_sums",
          "Qvalues_sums",   "TKEpre_sums", "TKEpost_sums",   "TotXE_sums",      "Ycumu_NZI",
          "Ycumu_NZI_sums", "Ycumu_NZ",    "Ycumu_NZ_sums",  "Nu_delayed_sums", "Antinu_List",
          "BranchData",     "N_stab",      "ENfrvar_Edges"})
        listing += std::string("array|") + name + "|" + arrays.at(name).Describe() + "\n";

    const std::string golden_path = std::string(ZOV_TEST_DIR) + "/analyzer_table.golden";
    // Read in binary mode so that the bytes are compared without any conversion of line ends.
    std::ifstream in(golden_path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    // Line by line, so that a difference names its record.
    std::stringstream want(golden.str()), got(listing);
    std::string w, g;
    int64_t line = 0;
    while (std::getline(want, w)) {
        ++line;
        // When the listing is shorter than the reference, every remaining line is reported against
        // this text and not against a stale line from the previous pass.
        if (!std::getline(got, g)) g = "(no line)";
        EXPECT_EQ(g, w) << "line " << line << " of " << golden_path;
    }
    EXPECT_FALSE(std::getline(got, g)) << "more lines than the reference: " << g;
    // 1001 records and 23 arrays give 1024 lines. The count also catches a reference file that is
    // absent or empty, for which the loop above would not run at all.
    EXPECT_EQ(line, 1001 + 23);
}

TEST_F(AnalyzerTableTest, RecordsCarryTheirTextsAndAxisSettings) {
    Declare_Analyzers();
    const Analyzer_Rec& r17 = Rec(17);
    EXPECT_EQ(r17.Name, "EMpot");
    EXPECT_EQ(r17.Title_text, "Potential energy for first-chance fission");
    EXPECT_EQ(r17.X_label, "Fragment atomic number");
    EXPECT_EQ(r17.Y_label, "E / MeV");
    EXPECT_EQ(r17.Style, "LTBR1");

    EXPECT_EQ(Rec(14).Name, "be^g$s$ (Moeller)");
    // The axis settings are singles, so the expected values are written as single literals. A
    // double 0.1 would not compare equal to the stored number.
    EXPECT_EQ(Rec(18).Axis[1].Ax_from, 0.1f);
    EXPECT_EQ(Rec(18).Axis[1].Ax_by, 0.1f);
    EXPECT_EQ(Rec(1).Axis[2].Ax_from, 1.0f);
    EXPECT_EQ(Rec(11).Axis[4].Ax_from, 1.0f);
    EXPECT_EQ(Rec(11).N_dim, 2);
    EXPECT_EQ(Rec(41).Axis[2].Ax_by, 0.1f);
    EXPECT_EQ(Rec(41).N_dim, 2);
    EXPECT_EQ(Rec(62).Axis[1].Ax_by, 0.001f);
    EXPECT_EQ(Rec(65).Axis[1].Ax_by, 0.1f);
    EXPECT_EQ(Rec(72).Axis[2].Ax_by, 0.001f);
    EXPECT_EQ(Rec(88).Axis[1].Ax_by, 0.01f);
    EXPECT_EQ(Rec(121).Axis[1].Ax_by, 0.001f);
    EXPECT_EQ(Rec(124).Style, "LTR11");
    EXPECT_EQ(Rec(124).X_label, "Z distribution for A = &");
    EXPECT_EQ(Rec(125).N_dim, 1);
    EXPECT_EQ(Rec(129).Name, "NZMPRE");
    // Names are unique even when upper-cased.
    for (int64_t i = 1; i <= 129; ++i) {
        std::string a = Rec(i).Name;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can have.
        for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (int64_t j = i + 1; j <= 129; ++j) {
            std::string b = Rec(j).Name;
            for (char& c : b) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_NE(a, b) << i << " " << j;
        }
    }
}

TEST_F(AnalyzerTableTest, LookupByName) {
    // Has to run before the declarations: an empty table answers 0, the same result as for an
    // unknown name.
    EXPECT_EQ(Analyzer_index("EMpot"), 0);  // nothing declared yet
    Declare_Analyzers();
    struct Case {
        const char* name;
        int64_t index;
    };
    // The cases fix how the key is formed: the name is cut at the first "(", surrounding blanks
    // are trimmed, tabs are not, and case is ignored. "EMpot (1)" becomes "EMpot" and gives 17,
    // while "EM(pot(1)" becomes "EM" and gives 0. An empty key gives 0 as well, although the
    // undeclared records have empty names. The match is on the full name, so "EMpo" fails.
    const Case cases[] = {
        {"EMpot(3)", 17},     {"empot", 17},
        {"  EMpot  ", 17},    {"EMpot (1)", 17},
        {"EMpot(1)(2)", 17},  // the key ends at the first "("
        {"EM(pot(1)", 0},     {"EMpo", 0},
        {"unknown", 0},       {"", 0},
        {"   ", 0},           {"(EMpot)", 0},
        {"\tEMpot", 0},       {"EMpot\t", 0},
        {"ZPolarpre", 38},    {"DPlocal", 91},
        {"Epart(1,2,3)", 10}, {"d_nzpost", 123},
        {"NZPOST", 21},       {"be^g$s$ (Moeller)", 0},  // declared name with "(": never found
        {"be^g$s$", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Analyzer_index(c.name), c.index) << '"' << c.name << '"';
    std::string with_nul("EMpot");
    // Appended separately, because a string built from a literal would stop at the NUL.
    with_nul.push_back('\0');
    EXPECT_EQ(Analyzer_index(with_nul), 17);  // trailing NULs are trimmed
}

struct Dim {
    int64_t lo, hi;
    // Needed for comparing whole lists of bounds with EXPECT_EQ.
    bool operator==(const Dim&) const = default;
};
// GoogleTest finds this function through the namespace of Dim and prints a failed bound as "0..7"
// instead of as raw bytes.
void PrintTo(const Dim& d, std::ostream* os) {
    *os << d.lo << ".." << d.hi;
}
template <class T>
std::vector<Dim> Bounds_Of(const support::Bounded_array<T>& a) {
    // One entry per dimension, in order, so a wrong number of dimensions fails the comparison as
    // well as a wrong bound.
    std::vector<Dim> b;
    for (int d = 1; d <= a.Dims(); ++d) b.push_back({a.LBound(d), a.UBound(d)});
    return b;
}

TEST_F(AnalyzerTableTest, DataArraysAreCreatedZeroedEachCycle) {
    Declare_Analyzers();
    // The first index starts at -1 here, so code that walks this array cannot assume a lower bound
    // of 0.
    EXPECT_EQ(Bounds_Of(Arr.Beta), (std::vector<Dim>{{-1, 7}, {1, 2}, {0, 150}}));
    EXPECT_EQ(Bounds_Of(Arr.SpinRMSNZ), (std::vector<Dim>{{0, 7}, {1, 2}, {1, 200}, {1, 150}}));
    EXPECT_EQ(Bounds_Of(Arr.Ndirlight), (std::vector<Dim>{{-100, 100}}));
    EXPECT_EQ(Bounds_Of(Arr.NZMPRE), (std::vector<Dim>{{0, 7}, {0, 200}, {0, 150}}));
    EXPECT_EQ(Bounds_Of(Arr.Ycumu_NZI_sums), (std::vector<Dim>{{0, 2}, {0, 250}, {0, 120}, {0, 3}}));
    EXPECT_EQ(Bounds_Of(Arr.BranchData), (std::vector<Dim>{{0, 3425}}));
    // The second dimension starts with the single index 200. It is compared straight after the
    // declarations, before any value is added.
    EXPECT_EQ(Bounds_Of(accum::Acc.ATKEpre), (std::vector<Dim>{{50, 200}, {200, 200}}));
    EXPECT_EQ(Bounds_Of(accum::Acc.d_ZISOPOST), (std::vector<Dim>{{0, 2}, {50, 160}, {20, 80}}));

    // The next cycle replaces contents and grown bounds.
    Arr.APOST(100) = 5.0;
    Arr.TKEpre_sums(1) = 2.0;
    // Index 2000 lies outside the declared 0..1000 and makes the accumulator grow. The bounds
    // checked after the next declaration show that the array is created anew and not merely
    // zeroed.
    accum::Add_Egamma(2000, 1.0);
    Declare_Analyzers();
    EXPECT_EQ(Arr.APOST(100), 0.0);
    EXPECT_EQ(Arr.TKEpre_sums(1), 0.0);
    EXPECT_EQ(Bounds_Of(accum::Acc.Egamma), (std::vector<Dim>{{0, 1000}}));
}

TEST_F(AnalyzerTableTest, EdgesOfTheVariableNeutronBins) {
    Declare_Analyzers();
    const auto& e = Arr.ENfrvar_Edges;
    // 304 edges enclose 303 bins: bin k lies between edge k - 1 and edge k. The check is fatal
    // because everything below reads edges up to 303.
    ASSERT_EQ(Bounds_Of(e), (std::vector<Dim>{{0, 303}}));
    struct Edge {
        int64_t i;
        double eV;
    };
    // The points are chosen on both sides of a change in step width. From edge 55 the step is
    // 50000, so edge 153 is 100000 + 98*50000 = 5e6. The step then becomes 1e5 up to edge 203 and
    // 2e5 up to edge 303, which gives 1e7 + 100*2e5 = 3e7.
    for (const Edge& c :
         {Edge{0, 0.0}, Edge{1, 1e-5}, Edge{2, 2e-5}, Edge{5, 8e-5}, Edge{6, 1e-4}, Edge{26, 1.0},
          Edge{41, 1000.0}, Edge{45, 8000.0}, Edge{46, 10000.0}, Edge{55, 100000.0}, Edge{56, 150000.0},
          Edge{153, 5e6}, Edge{154, 5.1e6}, Edge{203, 1e7}, Edge{204, 1.02e7}, Edge{303, 3e7}}) {
        EXPECT_DOUBLE_EQ(e(c.i), c.eV) << c.i;
    }
    // Bisection needs strictly rising edges; two equal ones would also make a bin that no energy
    // can fall into.
    for (int64_t i = 1; i <= 303; ++i) EXPECT_LT(e(i - 1), e(i)) << i;

    // The bisection finds the bin of the first-match scan over the edges.
    auto scan = [&e](double E, int64_t& j) {
        for (int64_t k = 1; k <= 303; ++k) {
            // The lower edge belongs to the bin and the upper one does not, so an energy equal to
            // edge k falls into bin k + 1. For NaN both comparisons are false, and the scan
            // reports no bin.
            if (e(k - 1) <= E && E < e(k)) {
                j = k;
                return true;
            }
        }
        return false;
    };
    for (double E :
         {-1.0, 0.0, 5e-6, 1e-5, 1.5, 8000.0, 9999.9, 1e5, 2.0e6, 3.0e7 - 1.0, 3.0e7, 4e7, std::nan("")}) {
        // The value -7 is no valid bin. Both variables start with it, so the comparison also shows
        // that the index is left untouched when no bin is found.
        int64_t a = -7, b = -7;
        EXPECT_EQ(ENfrvar_Bin(E, a), scan(E, b)) << E;
        EXPECT_EQ(a, b) << E;
    }
    // Energies exactly on an edge are where a bisection most easily ends one bin off. The last
    // one, 3e7, belongs to no bin.
    for (int64_t k = 0; k <= 303; ++k) {
        int64_t a = -7, b = -7;
        EXPECT_EQ(ENfrvar_Bin(e(k), a), scan(e(k), b)) << k;
        EXPECT_EQ(a, b) << k;
    }
    int64_t j = 0;
    ASSERT_TRUE(ENfrvar_Bin(0.0, j));
    EXPECT_EQ(j, 1);
    ASSERT_TRUE(ENfrvar_Bin(1.5e6, j));
    EXPECT_EQ(j, 84);  // 1.5e6 is edge 83, so its bin is the next one
}

TEST_F(AnalyzerTableTest, CreatesTheENDFFolderOnceWithItsMessage) {
    Declare_Analyzers();
    EXPECT_TRUE(fs::is_directory("ENDF"));
    EXPECT_EQ(platform::Console_Captured(), "Subfolder /ENDF created for output of ZOV.\n");
    Declare_Analyzers();
    // The captured text accumulates, so the same single line after a second call means that
    // nothing was printed for a folder that already exists.
    EXPECT_EQ(platform::Console_Captured(), "Subfolder /ENDF created for output of ZOV.\n");
    // The declarations must leave the current folder as it was, since later output uses relative
    // paths.
    EXPECT_EQ(fs::current_path(), dir_);
}

TEST_F(AnalyzerTableTest, AFolderThatCannotBeCreatedIsAnErrorStop) {
    {
        // The file is closed at once; only its name is needed, because a folder of the same name
        // cannot be created beside it.
        std::FILE* f = std::fopen("ENDF", "w");  // a file in the way of the folder
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    try {
        Declare_Analyzers();
        FAIL() << "no stop";
    } catch (const platform::Program_Stop& s) {
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_THAT(s.text, HasSubstr("<E>"));
        EXPECT_THAT(s.text, HasSubstr("ENDF"));
    }
    // The success message must not appear when the creation failed.
    EXPECT_THAT(platform::Console_Captured(), ::testing::Not(HasSubstr("created")));
}

TEST_F(AnalyzerTableTest, ResetsPerCalculationAndPerEnergyPoint) {
    Declare_Analyzers();
    // One value goes into each group of arrays, so that the two clears can be told apart:
    // distributions of a calculation, uncertainty sums of an energy point, a set-up table, and
    // arrays that neither clear is expected to touch here.
    Arr.APOST(140) = 3.0;
    Arr.EMpot(1, 40) = 2.0f;
    Arr.NZMPRE(2, 80, 50) = 1.0f;
    Arr.d_APOST(1, 140) = 4.0;
    Arr.Beta(1, 1, 40) = 0.2f;  // a set-up table: rewritten per bin, not reset
    Arr.ENCNtest(3) = 1.0;
    accum::Add_ZISOPOST(140, 54, 1.0);
    accum::Add_ENCN(500, 1.0);

    // Runs first and must leave the d_ arrays alone, because they collect over several
    // calculations of one energy point.
    Reset_Calculation_Arrays();
    EXPECT_EQ(Arr.APOST(140), 0.0);
    EXPECT_EQ(Arr.EMpot(1, 40), 0.0f);
    EXPECT_EQ(Arr.NZMPRE(2, 80, 50), 0.0f);
    EXPECT_EQ(accum::Get_ZISOPOST(140, 54), 0.0);
    EXPECT_EQ(Arr.d_APOST(1, 140), 4.0);
    EXPECT_EQ(Arr.Beta(1, 1, 40), 0.2f);
    EXPECT_EQ(Arr.ENCNtest(3), 1.0);
    EXPECT_EQ(accum::Get_ENCN(500), 1.0);

    Arr.Egamma_sums(2) = 7.0;
    accum::Add_d_NZPOST(1, 60, 40, 1.0);
    // Empties what the first clear has kept: the d_ arrays, also the one among the accumulators,
    // and the _sums arrays.
    Clear_Energy_Point_Sums();
    EXPECT_EQ(Arr.d_APOST(1, 140), 0.0);
    EXPECT_EQ(Arr.Egamma_sums(2), 0.0);
    EXPECT_EQ(accum::Get_d_NZPOST(1, 60, 40), 0.0);
}

// The clear at the head of every calculation empties exactly the distributions that the
// events fill, accumulator arrays included; the spectra of the pre-saddle cascade, the
// uncertainty sums, the cumulative yields, the set-up tables, the mass grids and the other
// arrays of the cycle keep their values. Every array is filled first, so that one left out
// of the clear, or one cleared too many, is named.
TEST_F(AnalyzerTableTest, CalculationClearEmptiesExactlyTheEventDistributions) {
    // A new distribution that is filled by the events has to be added here and to Data_Arrays, and
    // the count below has to be raised.
    const std::set<std::string> cleared = {
        "EMpot",        "Emultichance", "ZPROV",        "ZMPROV",       "NZPOST",       "ZPOST",
        "ZMPOST",       "NPRE",         "NMPRE",        "NPOST",        "NMPOST",       "APOST",
        "AMPOST",       "APROV",        "AMPROV",       "APRE",         "AMPRE",        "ZISOPRE",
        "ZISOPOST",     "SigmaZpre",    "SigmaZpost",   "Zpolarpre",    "Zpolarmac",    "Zpolarpost",
        "Edefo2d",      "EdefoA",       "JFRAGpre",     "JFRAGpost",    "Eintr2d",      "EintrA",
        "Ecoll2d",      "EcollA",       "Eexc2dlight",  "EexcL2dlight", "ErotL2dlight", "EexcL2dheavy",
        "ErotL2dheavy", "Nmulti2dpre",  "Nmulti2dpost", "N2dpre",       "N2dpost",      "NmultiApre",
        "NmultiApost",  "NApre",        "NApost",       "ENsci",        "ENfr",         "ENfrvar",
        "ENfrfs",       "ENfrC",        "ENlight",      "ENheavy",      "ENM",          "ENApre2d",
        "ENApost2d",    "ENApre",       "ENApost",      "ENApre2dfs",   "ENApost2dfs",  "ENAprefs",
        "ENApostfs",    "NP",           "NNCN",         "NNsci",        "NNfr",         "NN",
        "NNlight",      "NNheavy",      "Ndirlight",    "nuTKEpre",     "nuTKEpost",    "DPLOCAL",
        "DNLOCAL",      "AEkinpre",     "EkinApre",     "Ekinpre",      "EkinpreM",     "AEkinpost",
        "EkinApost",    "Ekinpost",     "EkinpostM",    "ATKEpre",      "ATKEpost",     "TKEpre",
        "TKEApre",      "TKEpreM",      "TKEpost",      "TKEpostM",     "TKEApost",     "TotXE",
        "Qvalues",      "AQpre",        "QA",           "Egamma",       "EgammaL",      "EgammaH",
        "EgammaE2",     "NGammatot",    "NgammaA",      "Egammatot",    "Eentrance",    "Qbeta",
        "NZPRE",        "NZMPRE"};
    // A set drops repeated names silently, so the count catches a name entered twice in place of
    // another.
    ASSERT_EQ(cleared.size(), 104u);
    Declare_Analyzers();
    const auto& arrays = Data_Arrays();
    // The value 3.0 differs from the 0 that the declarations leave, so an array that was skipped
    // by the clear cannot be mistaken for a cleared one.
    for (const auto& [name, a] : arrays)
        if (a.Fill) a.Fill(3.0);
    Reset_Calculation_Arrays();
    for (const auto& [name, a] : arrays) {
        if (!a.Fill) continue;
        const bool is_cleared = cleared.count(name) != 0;
        // Requires all elements to agree, so an array that is only partly cleared fails in either
        // direction.
        EXPECT_TRUE(a.All_Equal_To(is_cleared ? 0.0 : 3.0))
            << name << (is_cleared ? " is not cleared" : " is cleared");
    }
    // A listed name without an entry in the map would never be visited by the loop above; this
    // check reports it.
    for (const std::string& name : cleared) EXPECT_EQ(arrays.count(name), 1u) << name;
}

TEST_F(AnalyzerTableTest, FixedArraysDropAddsOutsideTheirBounds) {
    Declare_Analyzers();
    // Starts a fresh capture, so that the message about the folder "ENDF" is not part of the
    // compared text.
    platform::Console_Use_Script({});
    // The value comes before the indexes in the call. Both 351 and -1 lie outside the array, yet
    // only one warning is expected for the two lost values.
    Add_Fixed(Arr.APROV, "APROV", 1.0, 351);
    Add_Fixed(Arr.APROV, "APROV", 1.0, -1);
    Add_Fixed(Arr.APROV, "APROV", 2.0, 100);
    Add_Fixed(Arr.NgammaA, "NgammaA", 1.0, 100, 101);
    EXPECT_EQ(Arr.APROV(100), 2.0);
    // Reading outside the bounds gives 0 without a warning, as the console text below shows.
    EXPECT_EQ(Get_Fixed(Arr.APROV, 351), 0.0);
    EXPECT_EQ(Get_Fixed(Arr.APROV, 100), 2.0);
    // The first index of NZMPRE ends at 7, so 8 is the first one beyond it.
    EXPECT_EQ(Get_Fixed(Arr.NZMPRE, 8, 0, 0), 0.0f);
    EXPECT_EQ(platform::Console_Captured(),
              "<W> Index outside the bounds of array APROV; value not added.\n"
              "<W> Index outside the bounds of array NgammaA; value not added.\n");
    Reset_Calculation_Arrays();  // one warning per array and calculation
    Add_Fixed(Arr.APROV, "APROV", 1.0, 400);
    // The capture was not restarted, so the first two lines are repeated here and only the last
    // one is new.
    EXPECT_EQ(platform::Console_Captured(),
              "<W> Index outside the bounds of array APROV; value not added.\n"
              "<W> Index outside the bounds of array NgammaA; value not added.\n"
              "<W> Index outside the bounds of array APROV; value not added.\n");
}

}  // namespace
}  // namespace zov::analyzers
