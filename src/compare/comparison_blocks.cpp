/*
 * Holds the fixed table of fissioning systems and expands its compact text codes into comparison
 * blocks. The first request for the blocks converts each row: its set codes become table names and
 * labels, then its term texts are parsed, consulting the sets just made. The result stays in a
 * static vector that later calls share. Matching is a separate step that tests a block against the
 * current run state by charge, mass and an energy window depending on its class.
 */
#include "compare/comparison_blocks.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "run/run_state.h"
#include "support/text.h"

namespace zov::compare {

namespace {

using C = Energy_Class;

// One row of the block table as written below:
//   sets:  set codes in comparison order: E the block's ENDF/B-VII set, E6 the ENDF/B-VI set,
//          J1 the JEFF-3.1.1 set, J3 the JEFF-3.3 set, L the LOHENGRIN set;
//   terms: fit terms in order, separated by ";": KEY, KEY:CODE for an APOST term that
//          compares the block's set CODE, *W for the weight W, @NAME for a log name of the
//          term's own;
//   jeff:  system label of the block's JEFF sets when it differs from the block's label;
//   author: the author of a pre-neutron set, for its plot label.
struct Row {
    C cls;
    // Read only for the two Bi classes, as the centre of their energy window; the other classes
    // have fixed limits and carry 0.
    double E0;
    const char* label;
    // Z and A belong to the compound nucleus, so a neutron-induced row has one neutron more than
    // its label says: U235T is entered as 92, 236, while the spontaneous CF252S keeps 252.
    int64_t Z;
    int64_t A;
    const char* sets;
    const char* terms;
    const char* log;
    // The rows are filled by position: one that gives an author must write nullptr here when it
    // has no JEFF label of its own, or the author would be taken as that label.
    const char* jeff = nullptr;
    const char* author = nullptr;
};

// clang-format off
const Row Rows[] = {
    {C::Pre_GS, 0, "Hg180", 80, 180, "", "APRE", "Hg180", nullptr, "Marvodel"},
    {C::Pre_EB, 0, "At213", 85, 213, "", "APRE", "At213", nullptr, "Borun"},
    {C::Pre_EB, 0, "Ir187", 77, 187, "", "APRE", "Ir187", nullptr, "Borun"},
    {C::Pre_EB, 0, "Tl201", 81, 201, "", "APRE", "Tl201", nullptr, "Borun"},
    {C::Pre_EP, 0, "Pa233", 91, 233, "", "APRE*0.1", "Th232+p, Ep=28MeV", nullptr, "Tesdal"},
    {C::Spontaneous, 0, "CF252S", 98, 252, "E", "APOST*100; NUBAR", "CF252S"},
    {C::Spontaneous, 0, "CF250S", 98, 250, "E", "APOST", "CF250S"},
    {C::Spontaneous, 0, "CM242S", 96, 242, "", "NUBAR", "CM242S"},
    {C::Spontaneous, 0, "CM244S", 96, 244, "E", "APOST; NUBAR", "CM244S"},
    {C::Spontaneous, 0, "CM246S", 96, 246, "E", "APOST", "CM246S"},
    {C::Spontaneous, 0, "CM248S", 96, 248, "E", "APOST", "CM248S"},
    {C::Spontaneous, 0, "ES253S", 99, 253, "E", "APOST", "ES253S"},
    {C::Spontaneous, 0, "FM254S", 100, 254, "E", "APOST", "FM254S"},
    {C::Spontaneous, 0, "FM256S", 100, 256, "E", "APOST", "FM256S"},
    {C::Spontaneous, 0, "PU238S", 94, 238, "", "MODES", "Pu238S"},
    {C::Spontaneous, 0, "PU240S", 94, 240, "", "MODES", "Pu240S"},
    {C::Spontaneous, 0, "PU244S", 94, 244, "", "MODES", "Pu244S"},
    {C::Spontaneous, 0, "U238S", 92, 238, "E", "APOST", "U238S"},
    {C::Thermal, 0, "AM241T", 95, 242, "E J1 J3", "APOST:J3; NUBAR", "AM241T"},
    // The Am-242m target: its JEFF sets carry the label "AM242mT"; the APOST term compares
    // the JEFF-3.3 set of Am-242m.
    {C::Thermal, 0, "AM242T", 95, 243, "E J1", "APOST:J3", "AM242mT", "AM242mT"},
    {C::Thermal, 0, "AM243T", 95, 244, "J1 J3", "APOST:J3", "AM243T"},
    {C::Thermal, 0, "CF249T", 98, 250, "E L", "APOST:L; ZEO", "CF249T"},
    {C::Thermal, 0, "CF251T", 98, 252, "E L", "APOST:L", "CF251T"},
    {C::Thermal, 0, "CM243T", 96, 244, "E J1 J3", "APOST:J3; NUBAR", "CM243T"},
    {C::Thermal, 0, "CM244T", 96, 245, "J1 J3", "APOST:J3; NUBAR", "CM244T"},
    {C::Thermal, 0, "CM245T", 96, 246, "E J1 J3", "APOST:J3; NUBAR", "CM245T"},
    {C::Thermal, 0, "ES254T", 99, 255, "E", "APOST:E", "ES254T"},
    {C::Thermal, 0, "FM255T", 100, 256, "E", "APOST:E", "FM255T"},
    {C::Thermal, 0, "NP237T", 93, 238, "E J1 J3", "APOST:J3; NUBAR", "NP237T"},
    {C::Thermal, 0, "NP238T", 93, 239, "J1 J3 L", "APOST:L; NUBAR", "NP238T"},
    {C::Thermal, 0, "PU238T", 94, 239, "J1 J3", "", ""},
    {C::Thermal, 0, "PU239T", 94, 240, "E J1 J3 L", "APOST:J3; APOST:L; ZEO; NUBAR*10@Pu239T; NUDEL", "PU239T"},
    {C::Thermal, 0, "PU240T", 94, 241, "E", "APOST:E", "PU240T"},
    {C::Thermal, 0, "PU241T", 94, 242, "E J1 J3", "APOST:J3; NUBAR", "PU241T"},
    {C::Thermal, 0, "PU242T", 94, 243, "E", "APOST:E", "PU242T"},
    {C::Thermal, 0, "TH227T", 90, 228, "E", "APOST:E", "TH227T"},
    {C::Thermal, 0, "TH229T", 90, 230, "E L", "APOST:L; ZEO", "TH229T"},
    {C::Thermal, 0, "U232T", 92, 233, "E", "APOST:E", "U232T"},
    {C::Thermal, 0, "U233T", 92, 234, "E J1 J3 L", "NUBAR; APOST:L; TKEPRE; TKEPOST", "U233T"},
    {C::Thermal, 0, "U235T", 92, 236, "E J1 J3 L",
     "APOST:J3*10; APOST:L*10; ZEO; ZPOST; ZVSAPOST; NUBAR*10; TKEPRE; NUDEL", "U235T"},
    {C::Thermal, 0, "U236T", 92, 237, "J3", "APOST:J3", "U236T"},
    {C::Fast, 0, "AM241F", 95, 242, "E J1 J3", "APOST:J3", "AM241F"},
    {C::Fast, 0, "AM242F", 95, 243, "J1", "APOST:J1", "AM242F"},
    {C::Fast, 0, "AM243F", 95, 244, "E J1 J3", "APOST:J1", "AM243F"},
    {C::Fast, 0, "CM242F", 96, 243, "E", "APOST:E", "CM242F"},
    {C::Fast, 0, "CM243F", 96, 244, "E J1 J3", "APOST:J3", "CM243F"},
    {C::Fast, 0, "CM244F", 96, 245, "E J1 J3", "APOST:J3", "CM244F"},
    {C::Fast, 0, "CM245F", 96, 246, "J1 J3", "APOST:J3", "CM245F"},
    {C::Fast, 0, "CM246F", 96, 247, "E", "APOST:E", "CM246F"},
    {C::Fast, 0, "CM248F", 96, 249, "E6", "APOST:E6", "CM248F"},
    {C::Fast, 0, "NP237F", 93, 238, "E J1 J3", "APOST:J3", "NP237F"},
    {C::Fast, 0, "NP238F", 93, 239, "E J1 J3", "APOST:J3", "NP238F"},
    {C::Fast, 0, "PA231F", 91, 232, "E", "APOST", "PA231F"},
    {C::Fast, 0, "PU238F", 94, 239, "E J1 J3", "APOST:J3", "PU238F"},
    {C::Fast, 0, "PU239F", 94, 240, "E J1 J3", "APOST:J3; TKEPRE", "PU239F"},
    {C::Fast, 0, "PU240F", 94, 241, "E J1 J3", "APOST:J3; TKEPRE; TKEPOST", "PU240F"},
    {C::Fast, 0, "PU241F", 94, 242, "E J1 J3", "APOST:J3", "PU241F"},
    {C::Fast, 0, "PU242F", 94, 243, "E J3", "APOST:J3; TKEPRE; TKEPOST", "PU242F"},
    {C::Fast, 0, "TH232F", 90, 233, "E J1 J3", "APOST:J3", "TH232F"},
    {C::Fast, 0, "U233F", 92, 234, "E J1 J3", "APOST:J3", "U233F"},
    {C::Fast, 0, "U234F", 92, 235, "E J1 J3", "APOST:J3", "U234F"},
    {C::Fast, 0, "U235F", 92, 236, "E J1 J3", "APOST:J3", "U235F"},
    {C::Fast, 0, "U236F", 92, 237, "E J1 J3", "APOST:J3", "U236F"},
    {C::Fast, 0, "U237F", 92, 238, "E", "APOST:E", "U237F"},
    {C::Fast, 0, "U238F", 92, 239, "E J1 J3", "APOST:J3", "U238F"},
    {C::Fourteen_MeV, 0, "TH232HE", 90, 233, "E J1 J3", "APOST:J3", "TH232H"},
    {C::Fourteen_MeV, 0, "U233HE", 92, 234, "E J1 J3", "APOST:J3", "U233H"},
    {C::Fourteen_MeV, 0, "U234HE", 92, 235, "E", "APOST:E", "U234H"},
    // Its TKEPOST term compares TKE_post_mean, as every TKEPOST term does.
    {C::Fourteen_MeV, 0, "U235HE", 92, 236, "E J1 J3", "APOST:J3; TKEPOST", "U235H"},
    {C::Fourteen_MeV, 0, "U236HE", 92, 237, "E", "APOST:E", "U236H"},
    {C::Fourteen_MeV, 0, "U238HE", 92, 239, "E J3 J1", "APOST:J3", "U238H"},
    {C::Fourteen_MeV, 0, "NP237HE", 93, 238, "E", "APOST:E", "NP237H"},
    {C::Fourteen_MeV, 0, "PU239HE", 94, 240, "E", "APOST:E; TKEPRE; TKEPOST", "PU239H"},
    {C::Fourteen_MeV, 0, "PU240HE", 94, 241, "E", "APOST:E", "PU240H"},
    {C::Fourteen_MeV, 0, "PU242HE", 94, 243, "E", "APOST:E", "PU242H"},
    {C::Fourteen_MeV, 0, "AM241HE", 95, 242, "E", "APOST:E", "AM241H"},
    {C::Electromagnetic, 0, "TH222em", 90, 222, "", "ZEMFRS*0.01", "TH222em"},
    {C::Electromagnetic, 0, "TH226em", 90, 226, "", "ZEMFRS*0.01", "TH226em"},
    {C::Electromagnetic, 0, "TH229em", 90, 229, "", "ZEMFRS*0.01", "TH229em"},
    {C::Electromagnetic, 0, "U232em", 92, 232, "", "EMFRS*0.01", "U232em"},
    {C::Bi205, 22, "BI205_22", 83, 205, "", "MODES", "BI205_22 MeV"},
    {C::Bi205, 26, "BI205_26", 83, 205, "", "MODES", "BI205_26 MeV"},
    {C::Bi205, 31, "BI205_31", 83, 205, "", "MODES", "BI205_31 MeV"},
    {C::Bi209, 28.5, "BI209_28.5", 83, 209, "", "MODES", "BI209_28.5 MeV"},
    {C::Bi209, 31.7, "BI209_31.7", 83, 209, "", "MODES", "BI209_31.7 MeV"},
};
// clang-format on

// The non-empty items of text separated by sep, trimmed of blanks.
std::vector<std::string> Items(std::string_view text, char sep) {
    std::vector<std::string> items;
    while (!text.empty()) {
        // Without a further separator find gives npos, substr takes the whole rest, and the
        // emptied text ends the loop. "APOST*100; NUBAR" split at ";" yields "APOST*100" and
        // "NUBAR"; repeated or trailing separators only yield empty items, which are dropped.
        const size_t at = text.find(sep);
        std::string item = support::Trim(text.substr(0, at));
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

// The set of code E, E6, J1, J3 or L of a row.
Block_Set Set_Of(const Row& row, std::string_view code) {
    const std::string label = row.label;
    // Affects codes J1 and J3 only: for the row AM242T, code E gives AM242T_APOST_ENDF7 but J1
    // gives AM242mT_APOST_JEFF311.
    const std::string jeff = row.jeff ? row.jeff : row.label;
    if (code == "E") {
        // The U238S set is captioned with its whole source name.
        return {Source_ENDF, label + "_APOST_ENDF7", label, "ENDF B VII",
                label == "U238S" ? "ENDF B VII" : "ENDF"};
    }
    if (code == "E6") return {Source_ENDF, label + "_APOST_ENDF6", label, "ENDF B VI", "ENDF"};
    if (code == "J1") return {Source_JEFF311, jeff + "_APOST_JEFF311", jeff, "JEFF 3.1.1", "JEFF"};
    if (code == "J3") return {Source_JEFF33, jeff + "_APOST_JEFF33", jeff, "JEFF 3.3", "JEFF"};
    if (code == "L") return {Source_LOH, label + "_APOST_LOH", label, "LOHENGRIN", "LOHENGRIN"};
    // A mistyped code in a row stops the building of the table, at the first call of
    // Comparison_Blocks, instead of silently losing a comparison.
    throw std::logic_error("comparison block " + label + ": unknown set code " + std::string(code));
}

// The set of a fit term other than APOST: the block's set of that kind.
std::string Term_Set_Name(const Row& row, const std::string& key) {
    const std::string label = row.label;
    // The table name has mixed case here, so the key cannot be appended as it stands.
    if (key == "ZEO") return label + "_Zeo";
    // Only the Bi rows get the "MeV" ending: BI205_22 gives BI205_22MeV_MODES, whereas PU238S
    // gives PU238S_MODES.
    if (key == "MODES" && (row.cls == C::Bi205 || row.cls == C::Bi209)) {
        std::string name = label + "MeV_MODES";  // "BI209_28.5" -> "BI209_28_5MeV_MODES"
        for (char& c : name) {
            if (c == '.') c = '_';
        }
        return name;
    }
    return label + "_" + key;
}

// Parses one term by cutting its optional suffixes from the right: the log name after "@", the
// weight after "*", the set code after ":". What remains is the key, so the suffixes must stand in
// the order KEY:CODE*W@NAME. "NUBAR*10@Pu239T" first gives up its log name, then its weight 10,
// leaving NUBAR; "APOST:L*10" gives weight 10, code L and key APOST. An absent suffix leaves the
// default: the row's log name, weight 1, no code.
Fit_Term Term_Of(const Row& row, const std::vector<Block_Set>& sets, std::string text) {
    Fit_Term term;
    term.Log_Name = row.log;
    if (const size_t at = text.find('@'); at != std::string::npos) {
        term.Log_Name = text.substr(at + 1);
        text.erase(at);
    }
    if (const size_t star = text.find('*'); star != std::string::npos) {
        term.Weight = support::Val(text.substr(star + 1));
        text.erase(star);
    }
    std::string code;
    if (const size_t colon = text.find(':'); colon != std::string::npos) {
        code = text.substr(colon + 1);
        text.erase(colon);
    }
    term.Key = text;
    if (term.Key == "APOST") {
        if (!code.empty()) {
            // Built from the code itself, so the set need not be among the block's standard ones:
            // AM242T lists E and J1, but its term compares J3.
            const Block_Set set = Set_Of(row, code);
            term.Set_Name = set.Name;
            term.Source = set.Source;
            term.Set_Label = set.Set_Label;
            term.System_Label = set.System_Label;
        } else if (sets.size() == 1) {
            // With several sets the choice would be ambiguous and the source would stay -1; the
            // rows with an uncoded APOST term all have one set. CF252S ends with source 0, weight
            // 100 and an empty set name.
            term.Source = sets.front().Source;  // the chi-square of the one standard comparison
        }
    } else {
        term.Set_Name = Term_Set_Name(row, term.Key);
        if (row.author) term.Set_Label = std::string("Apre(") + row.author + ")";
        // The pre-neutron yields of Hg180 are measured at every second mass only.
        if (term.Set_Name == "Hg180_APRE") term.Step = 2;
    }
    return term;
}

std::vector<Comparison_Block> Build_Blocks() {
    std::vector<Comparison_Block> blocks;
    for (const Row& row : Rows) {
        Comparison_Block b;
        b.Class = row.cls;
        b.E0 = row.E0;
        b.Label = row.label;
        b.Z = row.Z;
        b.A = row.A;
        for (const std::string& code : Items(row.sets, ' ')) b.Sets.push_back(Set_Of(row, code));
        // Needs b.Sets complete, because an APOST term without a code takes its source from there.
        for (const std::string& item : Items(row.terms, ';')) b.Terms.push_back(Term_Of(row, b.Sets, item));
        blocks.push_back(std::move(b));
    }
    return blocks;
}

// The excitation-energy file of the current system (options ES and EM).
const std::string& Espec_File() {
    // Any pair number other than 2 selects the first file.
    return run::Run.I_Sys_Pair == 2 ? run::Run.File_Espec2 : run::Run.File_Espec1;
}

// The energy classes, each test in single precision except the double windows of Bi209.
bool Energy_Matches(const Comparison_Block& b) {
    const int64_t Emode = run::Run.Emode;
    const float E = run::Run.Energy;
    switch (b.Class) {
        case C::Pre_GS:
            return Emode == 1 && E >= 0.5f && E <= 1.5f;
        case C::Pre_EB:
            return Emode == 0 && E >= 10.0f && E <= 11.0f;
        case C::Pre_EP:
            return Emode == 12 && E >= 27.5f && E <= 28.5f;
        case C::Spontaneous:
            // An exact test: with the same Emode, even a tiny energy above 0 does not count as
            // spontaneous.
            return Emode == 1 && E == 0.0f;
        case C::Thermal:
            return Emode == 2 && E >= 0.0f && E <= 0.05f;
        case C::Fast:
            // There are two ways in: an energy inside the window, or an Emode ending in 3, such as
            // 3 or 13, with a capital F in the file name. The second way does not look at the
            // energy value.
            return (Emode == 2 && E >= 0.4f && E <= 2.0f) ||
                   (Emode % 10 == 3 && Espec_File().find('F') != std::string::npos);
        case C::Fourteen_MeV:
            return Emode == 2 && E >= 13.5f && E <= 14.5f;
        case C::Electromagnetic:
            // The limits are exclusive: energies above 11 and below 17 match.
            return Emode == 1 && std::fabs(E - 14.0f) < 3.0f;
        case C::Bi205:
            // The centres 22, 26 and 31 give the open windows 20 to 24, 24 to 28 and 29 to 33, so
            // at most one of these blocks matches.
            return Emode == 1 && std::fabs(E - static_cast<float>(b.E0)) < 2.0f;
        case C::Bi209:
            // The centres 28.5 and 31.7 give windows of 26.5 to 30.5 and 29.7 to 33.7, which
            // overlap: at 30 MeV both blocks match, and a pass runs both in table order.
            return Emode == 1 && std::fabs(static_cast<double>(E) - b.E0) < 2.0;
    }
    // Reached only for a class value outside the enumerators; such a block matches nothing.
    return false;
}

}  // namespace

std::string_view Source_Heading(int64_t source) {
    switch (source) {
        case Source_ENDF:
            return "ZOV --- ENDF/B-VII";
        case Source_JEFF311:
            return "ZOV --- JEFF 3.1.1";
        case Source_JEFF33:
            return "ZOV --- JEFF 3.3";
        case Source_LOH:
            return "ZOV --- LOHENGRIN experiment";
        default:
            return "";
    }
}

const std::vector<Comparison_Block>& Comparison_Blocks() {
    // Built on the first call and kept until the program ends, so references to the blocks stay
    // valid. The language runs this initialization once even when threads arrive together; if
    // Build_Blocks throws, the next call tries again.
    static const std::vector<Comparison_Block> blocks = Build_Blocks();
    return blocks;
}

bool Block_Matches(const Comparison_Block& block) {
    // Z and A alone do not identify a block: CF250S and CF249T are both 98, 250, and only the
    // energy test, through Emode 1 or 2, tells them apart. It runs only when the nucleus agrees.
    return run::Run.Z_CN == block.Z && run::Run.A_CN == block.A && Energy_Matches(block);
}

}  // namespace zov::compare
