/*
 * Asks the user on the console for the settings of a calculation and stores the answers in the
 * shared state Run, with one value in params::Par. Run_Dialog repeats Dialog_Pass until a pass is
 * completed. The questions D0 to D21 keep a fixed order because later ones depend on earlier
 * answers: the energy option decides how the energy is given, and the error analysis opens or
 * tightens further questions. Answers come in through Ask, are cut up by Text_Item or Number_Items
 * and are checked before use. After the console input has ended, answers are empty, so loops that
 * could refuse an empty answer call Stop_When_Ended.
 */
#include "shell/dialog.h"

#include <cmath>
#include <initializer_list>

#include "params/parameters.h"
#include "physics/range.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shell/run_names.h"
#include "shell/shell_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::shell {

using platform::Console_Line;
using support::Line;

// Looks at the start of the text and leaves the rest unchecked: "-.5" and "12abc" pass, while
// "abc", "-" and "." fail. Callers use it before trusting the result of support::Val, to tell a
// typed 0 from text that holds no number.
bool Begins_With_Number(std::string_view text) {
    size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    // The point is skipped here so that ".5" passes; a digit must still follow, which refuses a
    // lone "." or "+.".
    if (p < text.size() && text[p] == '.') ++p;
    return p < text.size() && text[p] >= '0' && text[p] <= '9';
}

std::string Text_Item(std::string_view line) {
    const size_t comma = line.find(',');
    // Without a comma, find gives npos and substr takes the whole line. Text after the first comma
    // is dropped, so "YES, please" reads as "YES".
    return support::Trim(line.substr(0, comma));
}

// Splits at a comma or at a run of blanks and tabs; blanks around a comma belong to that one
// separator. "92 235" and "92 , 235" both give two items, "92,,235" gives "92", "" and "235", and
// a blank line gives no items. Empty items are kept so that a later item does not move to an
// earlier position.
std::vector<std::string> Number_Items(std::string_view line) {
    std::vector<std::string> items;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t p = 0;
    while (p < line.size() && blank(line[p])) ++p;
    // Blanks have been skipped whenever a round starts, so the round either takes at least one
    // character or stands on a comma, which is consumed below. Each round therefore advances p and
    // the loop ends.
    while (p < line.size()) {
        const size_t start = p;
        while (p < line.size() && line[p] != ',' && !blank(line[p])) ++p;
        items.emplace_back(line.substr(start, p - start));
        while (p < line.size() && blank(line[p])) ++p;
        if (p < line.size() && line[p] == ',') {
            ++p;
            while (p < line.size() && blank(line[p])) ++p;
            // The outer loop stops at the end of the line and would miss the item after a last
            // comma: "92," must give "92" and "".
            if (p == line.size()) items.emplace_back();  // a trailing comma ends an empty item
        }
    }
    return items;
}

namespace {

// One answer line; `ended` is set when the console input has ended (the answer is then
// empty, as an ENTER would give).
struct Answer {
    std::string text;
    bool ended = false;
};

Answer Ask(std::string_view prompt) {
    Answer a;
    // Console_Read_Line reports success, so the flag is its negation. Callers that may repeat a
    // question must keep the whole Answer, since the text alone cannot tell an ENTER from ended
    // input.
    a.ended = !platform::Console_Read_Line(prompt, a.text);
    return a;
}

// Stops the program when a question would be repeated after the input has ended.
void Stop_When_Ended(const Answer& a) {
    // Once the input has ended, every repeat would get the same empty answer, so a loop that
    // refuses it would run forever.
    if (a.ended) Stop_Program(1, "<S> End of input.");
}

// Writes the lines, waits for a key and stops the program (exit status 1).
[[noreturn]] void Stop_After_Key(std::initializer_list<std::string> lines) {
    for (const std::string& l : lines) Console_Line(l);
    platform::Console_Wait_Key();
    // The stop is an exception carrying the exit status and the first line as its message, so
    // local objects are destroyed on the way out. An empty list gives an empty message.
    throw Program_Stop{1, lines.size() > 0 ? *lines.begin() : std::string()};
}

// The raw answer stays in Run.Dialog_Answer. After the input has ended the text is empty and
// default_answer is passed on with it, so this question needs no loop and no check for the end.
bool Ask_Yes_No(std::string_view prompt, const char* default_answer) {
    Run.Dialog_Answer = Text_Item(Ask(prompt).text);
    return support::Yes_No_Answer(Run.Dialog_Answer, default_answer) != 0;
}

void Refuse_Number(const std::string& item) {
    Console_Line("<E> '" + item + "' is not a valid number. Enter again!");
}

// Asks until every one of the first `count` items of the answer is a number or missing
// (missing items read as 0). Values that cannot be held as a 64-bit integer (integers) or a
// finite single (reals) are refused as well.
std::vector<double> Ask_Numbers(std::string_view prompt, size_t count, bool integers) {
    for (;;) {
        const Answer a = Ask(prompt);
        const std::vector<std::string> items = Number_Items(a.text);
        // Starting from zeros gives missing items their value, and the result has exactly `count`
        // elements, so callers may index it without a check. Items beyond `count` are ignored.
        std::vector<double> values(count, 0.0);
        bool valid = true;
        for (size_t i = 0; i < count && i < items.size() && valid; ++i) {
            if (items[i].empty()) continue;
            const double x = support::Val(items[i]);
            int64_t as_integer = 0;
            // The order matters: the text test comes first, then either Index_Of, which fills
            // as_integer, or the single-precision test. A real such as 1E39 is finite as a double
            // but exceeds the single range, and is refused because the callers store singles.
            if (!Begins_With_Number(items[i]) ||
                (integers ? !support::Index_Of(x, as_integer) : !std::isfinite(static_cast<float>(x)))) {
                Refuse_Number(items[i]);
                valid = false;
                break;
            }
            // Integers are stored after conversion by Index_Of, so the caller gets the whole
            // number and not the fraction typed.
            values[i] = integers ? static_cast<double>(as_integer) : x;
        }
        if (valid) return values;
        Stop_When_Ended(a);
    }
}

// Meant for values that Ask_Numbers has already accepted as integers, which is why the success
// result of Index_Of is not looked at here.
int64_t To_Integer(double x) {
    int64_t n = 0;
    support::Index_Of(x, n);
    return n;
}

// The pair Z, A of one line.
void Ask_Z_A(std::string_view prompt, int64_t& z, int64_t& a) {
    const std::vector<double> v = Ask_Numbers(prompt, 2, true);
    z = To_Integer(v[0]);
    a = To_Integer(v[1]);
}

// An empty answer gives 0. Where an empty answer must mean something else, Ask_Optional_Single is
// the one to use.
float Ask_Single(std::string_view prompt) {
    return static_cast<float>(Ask_Numbers(prompt, 1, false)[0]);
}

// A text question whose non-empty answer is a number; an empty answer keeps `empty_value`.
float Ask_Optional_Single(std::string_view prompt, float empty_value) {
    for (;;) {
        const Answer a = Ask(prompt);
        const std::string t = Text_Item(a.text);
        // Tested before the conversion so that ENTER keeps the offered value while a typed "0"
        // really gives 0. It also ends the loop at once when the input has ended.
        if (t.empty()) return empty_value;
        const float x = static_cast<float>(support::Val(t));
        if (Begins_With_Number(t) && std::isfinite(x)) return x;
        Refuse_Number(t);
        Stop_When_Ended(a);
    }
}

// The number after the two option letters ("IS1" -> 1), to the nearest integer; false when
// the rest is a negative number or too large to be an isomer number.
bool Isomer_Number(const std::string& option, int64_t& number) {
    number = 0;
    // substr(2) throws when the text is shorter than two characters, so callers must have
    // recognised the two option letters first.
    const double x = support::Val(std::string_view(option).substr(2));
    // The range test relies on `number` having been filled by a successful Index_Of, hence the
    // order. "EN2" gives 2 and is accepted; "EN100" is refused because 100 is above 99.
    return support::Index_Of(x, number) && number >= 0 && number <= 99;
}

// D3: the energy option, asked until it is valid.
void Ask_Energy_Option() {
    for (;;) {
        Console_Line("");
        Console_Line("Chose the input option for the energy:");
        Console_Line("  GS (energy above ground state),");
        Console_Line("  FC (energy above ground state, only first-chance fission),");
        Console_Line("  ISx (isomer x=1,2; energy above isomeric state x),");
        Console_Line("  EN (neutron incident energy),");
        Console_Line("  EP (proton incident energy),");
        Console_Line("  EA (alpha incident energy),");
        Console_Line("  ENx (x=1,2; neutron incident energy; target in isomeric state x),");
        Console_Line("  EPx or EAx (in analogy to ENx),");
        Console_Line("  EB (energy above outer fission barrier),");
        Console_Line("  ES (excitation-energy spectrum from file, first-chance),");
        const Answer a = Ask("  EM (excitation-energy spectrum from file, multi-chance): ");
        const std::string t = support::Upper(Text_Item(a.text));
        // Stored before the check; a refused text is overwritten by the next round, so after the
        // return Run holds a valid option in upper case.
        Run.E_Option_Text = t;
        const std::string two = t.substr(0, 2);
        // Options without an isomer number must match in full, so "GS1" is refused. The four
        // options below are recognised by their first two letters and leave the rest to
        // Isomer_Number.
        bool valid = t == "EB" || t == "GS" || t == "FC" || t == "ES" || t == "EM";
        if (two == "IS" || two == "EN" || two == "EP" || two == "EA") {
            // An isomer number must be a small non-negative number: it selects a table row.
            int64_t number = 0;
            valid = Isomer_Number(t, number);
        }
        if (valid) return;
        Console_Line("Option " + t + " is not valid. Enter again!");
        Stop_When_Ended(a);
    }
}

// D6: option letters to Emode and I_Iso, with the option's lines.
void Decode_Dialog_Option() {
    const std::string two = Run.E_Option_Text.substr(0, 2);
    int64_t number = 0;
    Isomer_Number(Run.E_Option_Text, number);
    if (two == "EB") {
        Run.Emode = Emode_EB;
        Console_Line("Reference for energy input is the outer barrier.");
    } else if (two == "GS") {
        Run.Emode = Emode_GS;
        Console_Line("Reference for energy input is the ground state.");
    } else if (two == "FC") {
        Run.Emode = Emode_FC;
        Console_Line("Reference for energy input is the ground state.");
    } else if (two == "IS") {
        // An isomer option shares the mode of GS and differs by I_Iso alone, so tests for
        // Emode_GS, such as the one for the spin question, hold for IS as well.
        Run.Emode = Emode_GS;
        Run.I_Iso = number;
        Console_Line("Reference for energy input is the isomeric state.");
    } else if (two == "EN") {
        Run.Emode = Emode_EN;
        if (number > 0) Run.I_Iso = number;
        Console_Line("(n,f) reaction assumed.");
        Console_Line("Energy input is the incident neutron energy.");
    } else if (two == "EP") {
        Run.Emode = Emode_EP;
        if (number > 0) Run.I_Iso = number;
        Console_Line("(p,f) reaction assumed.");
        Console_Line("Energy input is the incident proton energy.");
    } else if (two == "EA") {
        Run.Emode = Emode_EA;
        if (number > 0) Run.I_Iso = number;
        Console_Line("(alpha,f) reaction assumed.");
        Console_Line("Energy input is the incident alpha energy.");
    } else if (two == "ES") {
        Run.Emode = Emode_ES;
        Console_Line("Excitation-energy spectrum from input file.");
        Console_Line("(Only first-chance fission is calculated.)");
    } else if (two == "EM") {
        Run.Emode = Emode_EM;
        Console_Line("Excitation-energy spectrum from input file.");
        Console_Line("Multi-chance fission supported.");
    }
}

// True for the options whose energy is typed (all but ES and EM).
bool Energy_Is_Typed() {
    // Looks at the last decimal digit of Emode, so the option must have been decoded before this
    // is called.
    return Run.Emode % 10 <= 2;
}

// The file of an excitation-energy distribution; empty answer: "in/Espectrum.in".
std::string Ask_Espec_File() {
    std::string name = Text_Item(Ask("Enter file with energy spectrum (default = in/Espectrum.in): ").text);
    if (name.empty()) name = "in/Espectrum.in";
    return name;
}

// D7 and D8: the energy (or the excitation-energy file) and the range check.
void Ask_Energy() {
    for (;;) {
        if (Energy_Is_Typed()) {
            Run.Energy = Ask_Single("Enter energy value (MeV): ");
        } else {
            Run.File_Espec1 = Ask_Espec_File();
            // Checked now so that a wrong name stops the program before the remaining questions
            // are asked. The file is not read here.
            if (!platform::File_Can_Read(Run.File_Espec1)) {
                Stop_After_Key(
                    {"<S> File " + Run.File_Espec1 + " does not exist.", "Press Enter to leave ZOV!"});
            }
        }
        Console_Line(" ");
        // The range check concerns a typed energy only (ES and EM take theirs from the file).
        if (!Energy_Is_Typed() || !(Run.Energy > 120.0f)) return;
        Console_Line("******************************************");
        Console_Line("<W> Energy exceeds the supported range !!!");
        Console_Line("******************************************");
        const Answer a = Ask("Do you want to start the calculation anyhow [y/n]? Default = <no> ");
        Run.Dialog_Answer = Text_Item(a.text);
        if (support::Yes_No_Answer(Run.Dialog_Answer, "NO") != 0) return;
        Stop_When_Ended(a);
    }
}

// D14: a channel chosen by its name, compared as typed.
void Ask_Channel() {
    Run.Local_Switch = "localoff";
    const std::string t =
        Text_Item(Ask("Select a specific fission channel: SL, S1(Sn), S2, S3(SA), S4(Pb), S5(Z=36):").text);
    struct Choice {
        const char* answer;
        int64_t mode;
        const char* text;
    };
    static const Choice choices[] = {
        {"SL", 0, "Fission channel SL selected."},
        {"S1", 1, "Fission channel S1 (Sn shell) selected."},
        {"S2", 2, "Fission channel S2 selected."},
        {"S3", 3, "Fission channel S3 selected."},
        {"S4", 4, "Fission channel S4 (Pb shell) selected."},
        {"S5", 5, "Fission channel near Z=36 selected."},
    };
    // -1 stands for no selected channel, since 0 is already the channel SL. It remains when
    // nothing in the table matches, which includes an empty answer, "s1" in lower case and
    // "S4(Pb)" typed in full.
    Run.I_Mode_selected = -1;
    const char* text = "No fission channel selected.";
    for (const Choice& c : choices) {
        if (t == c.answer) {
            Run.I_Mode_selected = c.mode;
            text = c.text;
        }
    }
    Console_Line(text);
    Console_Line(" ");
}

// D17: the second system of a correlated pair.
void Ask_Second_System() {
    Run.Two_Systems = Ask_Yes_No(
        "Include another system in the perturbed-parameter calculatinos [y\\n]? Default = no: ", "NO");
    // Returning here leaves the fields of the second system as they were, so they have a meaning
    // only while Run.Two_Systems is true.
    if (!Run.Two_Systems) return;
    for (;;) {
        // Asked directly and not through Ask_Z_A, because that helper hides whether the input has
        // ended, and this loop needs to know it when the range check fails.
        const Answer a = Ask("Enter Z and A of the second fissioning nucleus: ");
        // Re-read the line's numbers with the common rules (refused items ask again).
        const std::vector<std::string> items = Number_Items(a.text);
        bool valid = true;
        // Missing items stay 0 and go through the range check like typed values.
        int64_t zv[2] = {0, 0};
        for (size_t i = 0; i < 2 && i < items.size(); ++i) {
            if (items[i].empty()) continue;
            if (!Begins_With_Number(items[i]) || !support::Index_Of(support::Val(items[i]), zv[i])) {
                Refuse_Number(items[i]);
                valid = false;
                break;
            }
        }
        if (valid) {
            Run.Z_CN2 = zv[0];
            Run.A_CN2 = zv[1];
            // Stricter than for the first nucleus: there is no question whether to calculate
            // anyhow, and the loop goes on until a nucleus in range is entered.
            if (physics::Nucleus_In_Range(Run.Z_CN2, Run.A_CN2)) break;
            Console_Line("Fissioning nucleus out of supported range.");
        }
        Stop_When_Ended(a);
    }
    // The second system shares Run.Emode with the first, so its energy is typed or read from a
    // file in the same way.
    if (Energy_Is_Typed()) {
        Run.E_CN2 = Ask_Single("Enter energy value (MeV): ");
    } else {
        Run.File_Espec2 = Ask_Espec_File();
        if (!platform::File_Can_Read(Run.File_Espec2)) {
            Console_Line("<S> File " + Run.File_Espec2 + " does not exist.");
            Stop_Program(1, "    ZOV is terminated.");
        }
    }
    Console_Line(" ");
}

// Largest statistics factor: 100,000 times it must stay an exact event count.
constexpr double Fenhance_Max = 1e10;

// D18: the statistics factor.
void Ask_Fenhance() {
    for (;;) {
        const Answer a =
            Ask("You may specify an enhancement factor to increase the statistics (default = 1.E5 events): ");
        const std::vector<std::string> items = Number_Items(a.text);
        const std::string item = items.empty() ? std::string() : items[0];
        double f = 0.0;
        if (!item.empty()) {
            if (!Begins_With_Number(item)) {
                Refuse_Number(item);
                Stop_When_Ended(a);
                continue;
            }
            f = support::Val(item);
        }
        // Both an empty answer and a typed 0 mean the default factor 1, that is 100,000 events.
        if (f == 0.0) f = 1.0;
        if (!(f > 0.0 && f <= Fenhance_Max)) {
            Console_Line("<E> The enhancement factor must be a positive number not above 1E10. Enter again!");
            Stop_When_Ended(a);
            continue;
        }
        // The uncertainty analysis makes the integer part of sqrt(100 Fenhance) perturbed
        // calculations: below 0.01 there would be none.
        if (Run.Err_Analysis && f < 0.01) {
            Console_Line(
                "<E> The uncertainty analysis needs an enhancement factor of at least 0.01. Enter again!");
            Stop_When_Ended(a);
            continue;
        }
        Run.Fenhance = f;
        break;
    }
    // A factor below 1 is accepted with a warning: 0.5 gives 50000 events.
    if (Run.Fenhance < 1.0) {
        Console_Line(
            (Line("<W> The calculation with ") << 100000 * Run.Fenhance << " events will be subject").str());
        Console_Line("    to grave statistical fluctuations!");
    }
    Console_Line(" ");
}

// D19: the list-mode file; a name that would leave the folder out/ is refused.
void Ask_List_Mode() {
    for (;;) {
        const Answer a = Ask("Enter file for event-wise list-mode data output (if desired): ");
        const std::string name = Text_Item(a.text);
        if (LMD_Name_Is_Safe(name)) {
            Run.LMD_Name = name;
            break;
        }
        Console_Line(
            "<E> The list-mode file is written to the folder out/: a name with \"/\", \"\\\" or \"..\" is "
            "not allowed. Enter again!");
        Stop_When_Ended(a);
    }
    // An empty name means that no list-mode file is wanted, so the path is not built and the two
    // questions about its contents are skipped.
    if (!Run.LMD_Name.empty()) {
        Run.LMD_File = LMD_Path_Of(Run.LMD_Name);
        Run.LMD_Neutrons = Ask_Yes_No(
            "List energies and angles of prompt post-scission neutrons [y/n]? Default = no: ", "NO");
        Run.LMD_Gammas =
            Ask_Yes_No("List energies of post-scission prompt gammas [y/n]? Default = no: ", "NO");
    }
    Console_Line(" ");
}

// D20: extended output of the perturbed calculations.
void Ask_Extended_Output() {
    Run.Out_PTB = Ask_Yes_No("Extended output of perturbed calculations [y/n]? Default = no: ", "NO");
    Console_Line(" ");
    if (!Run.Out_PTB) return;
    Console_Line("- Full tables of all ZOV results are written to /out/XXX.ptb.");
    Console_Line("- Tables of FF yields (Y(Z), Y(Apre), Y(Apost), Y(Apre,Z), Y(Apost,Z)");
    Console_Line("  are written to /tmp/XXX.mvd.");
    Console_Line("  These are the raw data for calculating the corresponding");
    Console_Line("  multivariant distributions of the ZOV results and the");
    Console_Line("  covariance matrices.");
    Console_Line("- List-mode data of all fission observables are written to /out/XXX.lmd.");
    Console_Line("  (This option is only activated if list-mode output is enabled.)");
    Console_Line(" ");
}

// D21: display and data source of the comparison (0 to 3; empty answer 0).
void Ask_Display() {
    Run.Plot_On = Ask_Yes_No("Show display of mass distributions [y/n]? Default = yes: ? ", "YES");
    // Run.I_Compare is set only when the display is on; otherwise it keeps its earlier value.
    if (Run.Plot_On) {
        for (;;) {
            const Answer a =
                Ask("If available, compare to ENDF/B-VII(0), JEFF3.1.1(1), JEFF3.3(2), LOHENGRIN(3): ");
            const std::vector<std::string> items = Number_Items(a.text);
            const std::string item = items.empty() ? std::string() : items[0];
            int64_t source = 0;
            // An empty item is accepted with `source` still 0. For other items Index_Of has to
            // succeed before `source` is compared with the limits 0 and 3.
            if (item.empty() || (Begins_With_Number(item) && support::Index_Of(support::Val(item), source) &&
                                 source >= 0 && source <= 3)) {
                Run.I_Compare = source;
                break;
            }
            Console_Line("<E> Enter 0, 1, 2 or 3!");
            Stop_When_Ended(a);
        }
    }
    Console_Line(" ");
}

// One pass of the dialog; false when the user declined an out-of-range nucleus (the dialog
// then starts again).
bool Dialog_Pass() {
    // D0
    Console_Line("   --------------------------- INPUT DIALOG ---------------------------------");
    Console_Line("");
    Console_Line("Questions marked by (*): Just press ENTER for a standard calculation.");
    Console_Line("");
    // D1
    Run.Out_ENDF = Ask_Yes_No("Output of FY in ENDF format required? [y/n]? Default = <no> ", "NO");
    Console_Line("");
    // D2
    Ask_Z_A("Enter Z and A of fissioning nucleus: ", Run.Z_CN, Run.A_CN);
    if (!physics::Nucleus_In_Range(Run.Z_CN, Run.A_CN)) {
        Console_Line("************************************************");
        Console_Line("<W> Fissioning nucleus out of supported range!!!");
        Console_Line("************************************************");
        const Answer a = Ask("Do you want to start the calculation anyhow [y/n]? Default = <no> ");
        Run.Dialog_Answer = Text_Item(a.text);
        if (support::Yes_No_Answer(Run.Dialog_Answer, "NO") == 0) {
            // With ended input the refusal comes from the default answer. Without this stop,
            // Run_Dialog would start pass after pass without end.
            Stop_When_Ended(a);
            return false;
        }
    }
    // D3
    Ask_Energy_Option();
    // D4
    if (Run.Out_ENDF && Run.E_Option_Text == "ES") {
        Console_Line(" ");
        Console_Line("***********************************************");
        Console_Line("<I> ENDF output is not supported for ES option.");
        Console_Line("    No ENDF file will be produced.");
        Console_Line("***********************************************");
        Console_Line(" ");
        Run.Out_ENDF = false;
    }
    // D5
    Set_LMD_Columns(Run, true);
    // Cleared before the decoding, which for EN, EP and EA writes I_Iso only when the number is
    // positive and for GS, FC, EB, ES and EM not at all.
    Run.I_Iso = 0;
    // D6
    Decode_Dialog_Option();
    // D7, D8
    Ask_Energy();
    // D9
    if (Run.Energy > 0.0f && (Run.Emode == Emode_GS || Run.Emode == Emode_FC)) {
        for (;;) {
            Run.Spin_Input = Ask_Single("Enter rms angular momentum of CN (0 for ground-state spin): ");
            // Ended input reads as 0, which passes this test, so the loop needs no check for the
            // end.
            if (Run.Spin_Input >= 0.0f) break;
            // A root-mean-square spin is never negative.
            Console_Line("<E> The angular momentum must not be negative. Enter again!");
        }
        Console_Line(" ");
    }
    // D10
    Run.Supp_compact =
        Ask_Yes_No("(*) suppression of compact shapes at scission [y/n]? Default = <yes> ", "YES");
    Console_Line("");
    // D11
    Run.EOScale = Ask_Optional_Single(
        "(*) Enter scaling factor for even-odd effect in Z and N yields (default = 1): ", 1.0f);
    Console_Line(" ");
    // D12
    params::Par.Nom_Delta_S0 = physics::Delta_S0_Default(Run.Z_CN, Run.A_CN);
    Console_Line((Line("Shell effect in the symmetric channel is assumed to be ")
                  << params::Par.Nom_Delta_S0 << " MeV.")
                     .str());
    // The default computed from Z and A is handed over as the value for an empty answer, so ENTER
    // keeps it, while a typed 0 sets the shell effect to 0.
    params::Par.Nom_Delta_S0 = Ask_Optional_Single(
        "(*) You may enter another guess value if you want to change it: ", params::Par.Nom_Delta_S0);
    Console_Line(" ");
    // D13
    if (platform::File_Can_Read("MyParameters.dat")) {
        Run.Read_MyParameters =
            Ask_Yes_No("Read parameters from file MyParameters.dat [y/n]? Default = yes: ", "YES");
        Console_Line(" ");
    }
    // D14
    Ask_Channel();
    // D15
    if (Run.Out_ENDF) {
        // Set without asking, so D16, D17 and D20 are asked for ENDF output too, and D18 applies
        // its lower limit.
        Run.Err_Analysis = true;
        Console_Line("Error analysis is on (required for ENDF output).");
        // The && skips the question for modes other than Emode_EN and sets Out_Random to false for
        // them.
        Run.Out_Random =
            Run.Emode == Emode_EN && Ask_Yes_No("Write ENDF random files [y/n]? Default = no: ", "NO");
    } else {
        Run.Err_Analysis =
            Ask_Yes_No("Switch on error analysis by perturbed model parameters [y/n]? Default = no: ", "NO");
    }
    // D16
    if (Run.Err_Analysis) {
        Run.D_Par_Fac = Ask_Optional_Single(
            "Factor for scaling the variation of perturbed parameters (default = 1): ", 1.0f);
        Run.Out_Cov = Ask_Yes_No("Output of covariances [y/n]? Default = no: ", "NO");
        Run.Out_Cor = Ask_Yes_No("Output of correlation coefficients [y/n]? Default = no: ", "NO");
        Console_Line(" ");
    }
    // D17
    if (Run.Err_Analysis) {
        Ask_Second_System();
    } else {
        // Resets the flag so that an earlier true cannot survive when the question is not asked.
        Run.Two_Systems = false;
    }
    // D18 to D21
    Ask_Fenhance();
    Ask_List_Mode();
    if (Run.Err_Analysis) Ask_Extended_Output();
    Ask_Display();
    return true;
}

}  // namespace

// All the work is done in the loop condition. It ends when a pass is completed, and a stop inside
// a pass leaves from within Dialog_Pass.
void Run_Dialog() {
    while (!Dialog_Pass()) {
    }
}

}  // namespace zov::shell
