// Batch mode: readers of "file.in" and of the input-data files, the system records and the
// decoding of a system's energy option.
#include "shell/batch.h"

#include <cmath>
#include <initializer_list>

#include "platform/console.h"
#include "platform/files.h"
#include "shell/run_names.h"
#include "shell/shell_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::shell {

namespace {

using platform::Console_Line;
using support::Trim;
using support::Upper;

// Prints the messages of a stop after bad input and the leave line, waits for a key and
// ends the program with exit status 1.
[[noreturn]] void Leave(std::initializer_list<std::string_view> lines, std::string_view leave_line) {
    for (std::string_view l : lines) Console_Line(l);
    Console_Line(leave_line);
    platform::Console_Wait_Key();
    // The messages are already on the console, so the empty text keeps Stop_Program from printing
    // one more line. It throws Program_Stop, which is why callers need no return after Leave.
    Stop_Program(1, "");
}

// Stop for a line whose content cannot be used: the line, then the reason.
[[noreturn]] void Leave_Bad_Line(const std::string& line, std::string_view reason) {
    Leave({"<E> Error in input line:", line + ".", reason}, "Press Enter key to leave ZOV!");
}

// Only the line is raised to upper case, so `head` must be passed in upper case; a head with small
// letters would never match.
bool Starts_With_Upper(const std::string& line, std::string_view head) {
    return line.size() >= head.size() && Upper(line.substr(0, head.size())) == head;
}

// "HEAD(...)" with the head compared in upper case and ")" as the last character.
bool Is_Keyword_Line(const std::string& line, std::string_view head) {
    // The heads passed here end in "(", and the line must be longer than the head, so the final
    // ")" is a character of its own. Between_Parentheses relies on this.
    return Starts_With_Upper(line, head) && line.size() > head.size() && line.back() == ')';
}

// The text between the opening head "XXX(" and the closing ")".
std::string Between_Parentheses(const std::string& line, std::string_view head) {
    // Valid only for a line that Is_Keyword_Line accepted with the same head; on a shorter line
    // the unsigned length would wrap around. "NITER(12)" has 9 characters and its head 6, so 9 - 6
    // - 1 = 2 characters remain: "12".
    return line.substr(head.size(), line.size() - head.size() - 1);
}

// Blanks removed at both ends, then one pair of enclosing double quotes.
std::string Strip_Quotes(std::string_view text) {
    std::string s = Trim(support::Tabs_to_blanks(text));
    // Trimmed a second time because blanks may stand inside the quotes: `" EN1 "` becomes `EN1`. A
    // single quote character fails the size test and stays as it is.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = Trim(s.substr(1, s.size() - 2));
    return s;
}

// A field that must hold an integer (taken to the nearest integer, halves to even).
bool Int_Field(std::string_view field, int64_t& out) {
    if (!Is_Number_Text(field)) return false;
    return support::Index_Of(support::Val(field), out);
}

// A field that must hold a single-precision number.
bool Single_Field(std::string_view field, float& out) {
    if (!Is_Number_Text(field)) return false;
    const float v = static_cast<float>(support::Val(field));
    // Tested after narrowing: 1E39 is finite as a double but exceeds the float range and is
    // refused. `out` keeps its old value on any failure.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// The energy-option code of the first two letters of an option text (upper case);
// false when the letters name no option.
bool Option_Code(std::string_view option_upper, int64_t& code) {
    // `substr` accepts a text shorter than two characters, which then matches no option. What
    // follows the two letters is ignored here; Decode_Option_Text reads the isomer number from it.
    // IS shares the code of GS, and only the isomer number tells them apart.
    const std::string_view two = option_upper.substr(0, 2);
    if (two == "EB")
        code = Emode_EB;
    else if (two == "GS" || two == "IS")
        code = Emode_GS;
    else if (two == "FC")
        code = Emode_FC;
    else if (two == "EN")
        code = Emode_EN;
    else if (two == "EP")
        code = Emode_EP;
    else if (two == "EA")
        code = Emode_EA;
    else if (two == "ES")
        code = Emode_ES;
    else if (two == "EM")
        code = Emode_EM;
    else
        return false;
    return true;
}

// Splits text at "," into a field list sized to the number of fields.
void Split(std::string_view text, support::Bounded_array<std::string>& fields, int64_t& count) {
    const int64_t n = support::CC_count(text, ",");
    count = 0;
    // Without fields the array is erased and the count stays 0, so a caller must look at the count
    // before it reads fields(1).
    if (n <= 0) {
        fields.Erase();
        return;
    }
    // Numbered from 1; the callers' loops and their f(1), f(2), ... depend on that lower bound.
    fields.Redim({1, n});
    support::CC_cut(text, ",", fields, count);
}

void Print_Skipped(const std::string& line) {
    Console_Line("Input ***" + line + "*** skipped.");
}

// ---------------------------------------------------------------- energy list

// The energy list of Batch.Energy_Entry: "[n:]E1[/J1], E2[/J2], ..." in ascending order.
void Read_Energy_List() {
    // Traced for "5:0.5/3, 2": the part before the colon makes I_Random_first 5, the rest splits
    // into two fields, E_List(1) becomes 0.5 with J_List(1) = 3, and E_List(2) becomes 2. Any bad
    // field ends the program through Leave, so a list that is returned from here has been checked
    // completely.
    std::string energy_text = Trim(support::Tabs_to_blanks(Batch.Energy_Entry));
    const size_t colon = energy_text.find(':');
    if (colon != std::string::npos) {
        int64_t first = 0;
        if (!Int_Field(energy_text.substr(0, colon), first))
            Leave_Bad_Line(energy_text, "The number of the first random file must be an integer.");
        Batch.I_Random_first = first;
        // The prefix has to go before the split, or the first field would still contain the colon
        // and fail as a number.
        energy_text = energy_text.substr(colon + 1);
    }
    support::Bounded_array<std::string> fields;
    int64_t count = 0;
    Split(energy_text, fields, count);
    if (count < 1) Leave_Bad_Line(energy_text, "Energy values missing in input file.");
    Batch.N_E_List = count;
    Batch.E_List.Redim({0, count});
    Batch.J_List.Redim({0, count});
    // Cleared before the loop because a single field with a spin sets it for the whole list;
    // Check_Spins_Allowed reads it later for each system line.
    Batch.Spins_Given = false;
    for (int64_t i = 1; i <= count; ++i) {
        std::string field = fields(i);
        const size_t slash = field.find('/');
        if (slash != std::string::npos) {
            float spin = 0.0f;
            if (!Single_Field(field.substr(slash + 1), spin))
                Leave_Bad_Line(energy_text, "Energy and spin values must be numbers.");
            Batch.J_List(i) = spin;
            Batch.Spins_Given = true;
            // The spin part is cut off before the energy is read, since Is_Number_Text refuses a
            // text that contains a slash.
            field = field.substr(0, slash);
        }
        float e = 0.0f;
        if (!Single_Field(field, e)) Leave_Bad_Line(energy_text, "Energy and spin values must be numbers.");
        if (e < 0.0f) Leave_Bad_Line(energy_text, "Energy values in input file must not be negative.");
        Batch.E_List(i) = e;
        // Strictly ascending: equal neighbours are refused too. The comparison uses the stored
        // floats, so 1 and 1.00000001 count as equal and stop the program.
        if (i >= 2 && !(Batch.E_List(i) > Batch.E_List(i - 1)))
            Leave({"<E> Error in input line:", energy_text + ".",
                   "Energy values in input file must be ascending."},
                  "Press Enter key to leave ZOV!");
    }
    // The order checked above makes these the lowest and the highest energy of the list.
    // Decode_Energy_Option takes E_last as the starting value of Run.Energy.
    Run.E_first = Batch.E_List(1);
    Run.E_last = Batch.E_List(count);
}

// An input file that names an excitation-energy file has no energy list of its own: the list
// is the start list (two zeros, count 1), so the points and claim records of its systems do
// not depend on the file read before.
void Reset_Energy_List() {
    Batch.E_List.Redim({0, 1});
    Batch.J_List.Redim({0, 1});
    // One entry, not none: Six_Field_System refuses lists with more than one energy, so a spectrum
    // file passes its test, and Decode_Energy_Option hands this count on to
    // Number_Of_Energy_Points.
    Batch.N_E_List = 1;
    Batch.Spins_Given = false;
    Run.E_first = 0.0f;
    Run.E_last = 0.0f;
}

// ---------------------------------------------------------------- option lines

void Handle_Option(const std::string& raw_item) {
    std::string item = raw_item;
    std::string arg;
    const size_t open = item.find('(');
    const size_t close = item.find(')');
    // An option with an argument is split in two, and the "(" stays in the key: "dparfac(0.5)"
    // gives the argument "0.5" and the key "DPARFAC(". Therefore DPARFAC without parentheses does
    // not match its branch, and neither does ERR written with them.
    if (open != std::string::npos && close != std::string::npos) {
        if (close > open) arg = item.substr(open + 1, close - open - 1);
        item = item.substr(0, open + 1);
    }
    const std::string key = Upper(item);
    if (key == "PLOT") {
        Run.Plot_On = true;
        Console_Line("      Plot of mass distribution will be shown.");
    } else if (key == "MYPARAMETERS") {
        Console_Line("<I> Option 'MyParameters' found on input file");
        // A missing parameter file is only reported; the flag stays as it was and the reading goes
        // on.
        if (platform::File_Can_Read("MyParameters.dat")) {
            Run.Read_MyParameters = true;
            Console_Line("    User-defined parameter values will be used.");
        } else {
            Console_Line("    File 'MyParameters.dat' not found.");
        }
    } else if (key == "LOCAL") {
        Run.Local_Switch_Opt = "localon";
    } else if (key == "GLOBAL") {
        // Read_Input_File_Named has already set "localoff" before the options are read, so this
        // matters only after a LOCAL in the same file; the later of the two wins.
        Run.Local_Switch_Opt = "localoff";
    } else if (key == "NOSUPP") {
        Run.Supp_compact = false;
    } else if (key == "ERR") {
        Run.Err_Analysis = true;
        Console_Line("<I> Option 'err' found on input file:");
        Console_Line("    Calculation with perturbed parameters enabled.");
        Console_Line("    Uncertainties of several fission quantities will be determined,");
        Console_Line("    Correlations are calculated with the 'cor' option in addition.");
        Console_Line("    Covariances are calculated with the 'cov' option in addition.");
        Console_Line("    Output of perturbed calculations with the 'ptb' option in addition.");
        // Options are handled in the order in which they stand, and Out_ENDF is cleared before the
        // body is read. This hint therefore appears only when ENDF or random came earlier in the
        // same file.
        if (Run.Out_ENDF)
            Console_Line("    Random files in ENDF format are produced with the 'random' option.");
    } else if (key == "DPARFAC(") {
        float fac = 0.0f;
        if (!Single_Field(arg, fac)) Leave_Bad_Line(raw_item, "The factor of DPARFAC must be a number.");
        Run.D_Par_Fac = fac;
        Console_Line(
            (support::Line("<I> Factor ") << Run.D_Par_Fac << " for scaling the variation of").str());
        Console_Line("    the perturbed parameters found on input file.");
        Console_Line("<W> Sorry, this option is not yet available!!!!!!!");
    } else if (key == "PTB") {
        // The options ptb, random, cov, cor and ENDF switch the uncertainty analysis on
        // themselves, so err need not be given with them. Outside fit mode they thereby also bring
        // in the lower limit of 0.01 for the statistics factor, tested after the body is read.
        Run.Err_Analysis = true;
        Run.Out_PTB = true;
        Console_Line("<I> Option 'ptb' found on input file:");
        Console_Line("    Extended output of perturbed-parameter calculations in /out/xxx.ptb file.");
    } else if (key == "RANDOM") {
        Run.Out_ENDF = true;
        Run.Err_Analysis = true;
        Run.Out_Random = true;
        Console_Line("<I> Option 'random' found on input file:");
        Console_Line("    Production of random files in ENDF format enabled.");
    } else if (key == "COV") {
        Run.Err_Analysis = true;
        Run.Out_Cov = true;
        Console_Line("<I> Option 'cov' found on input file:");
        Console_Line("    Covariances will be written to output file.");
    } else if (key == "COR") {
        Run.Err_Analysis = true;
        Run.Out_Cor = true;
        Console_Line("<I> Option 'cor' found on input file:");
        Console_Line("    Correlations coefficients will be written to output file.");
    } else if (key == "LMD" || key == "LMD+") {
        Run.LMD_Name = "$Events.lmd";
        Set_LMD_Columns(Run, true);
        if (key == "LMD") {
            Console_Line("<I> Option 'lmd' found on input file:");
            Console_Line("    List-mode output enabled.");
        } else {
            // Set_LMD_Columns covers the columns only, so the two list flags of neutrons and
            // gammas have to be set separately here.
            Run.LMD_Neutrons = true;
            Run.LMD_Gammas = true;
            Console_Line("<I> Option 'lmd+' found on input file:");
            Console_Line("    List-mode output, including prompt neutrons and gammas, enabled.");
        }
    } else if (key == "NEO") {
        Run.EOScale = 0.0f;
        Console_Line("<I> Even-odd effect in Z and N at scission suppressed.");
    } else if (key == "ENDF") {
        Run.Out_ENDF = true;
        Run.Err_Analysis = true;
        Console_Line("<I> Output files with FY in ENDF format will be produced.");
    } else {
        // An unknown option is reported and passed over; the other items of the line are still
        // handled. Only an unusable argument of a known option ends the program.
        Console_Line("<E> Option " + item + " found on input file is not supported.");
        Console_Line(
            "    Possible options are: local, global, err, dparfac(..), ptb, cov, cor, lmd, neo, ENDF, "
            "random.");
    }
}

// The text is compared exactly as written between the parentheses, without trimming or change of
// case: "6" and "S11" both select 6, while "s11" is reported as undefined.
void Handle_Mode(const std::string& text) {
    struct Mode_Row {
        std::initializer_list<std::string_view> names;
        int64_t mode;
        std::string_view message;
    };
    static const Mode_Row rows[] = {
        {{"0", "S0", "L"}, 0, "   Calculation will be restricted to fission of the super-long mode."},
        {{"1", "S1"}, 1, "   Calculation will be restricted to fission of the standard 1 mode."},
        {{"2", "S2"}, 2, "   Calculation will be restricted to fission of the standard 2 mode."},
        {{"3", "S3"}, 3, "   Calculation will be restricted to fission of the standard 3 mode."},
        {{"4", "S4"}, 4, "   Calculation will be restricted to fission of Pb mode."},
        {{"5", "S5"}, 5, "   Calculation will be restricted to fission of the mode near Z=36."},
        {{"6", "S11"}, 6, "   Calculation will be restricted to fission of the S11 mode."},
        {{"7", "S22"}, 7, "   Calculation will be restricted to fission of the S22 mode."},
    };
    for (const Mode_Row& row : rows) {
        for (std::string_view name : row.names) {
            if (text == name) {
                Run.I_Mode_selected = row.mode;
                Console_Line(row.message);
                return;
            }
        }
    }
    // Back to all channels, which also undoes the selection of an earlier MODE line in the same
    // file.
    Run.I_Mode_selected = -1;
    Console_Line("<E> Selected mode " + text + " not defined.");
    Console_Line("    Selection ignored.");
}

// NITER(n) of file.in or of an input file: the number to the nearest integer.
void Handle_Niter(const std::string& line) {
    // Both callers have tested the line with Is_Keyword_Line, as Between_Parentheses requires.
    // "NITER(12)" stores 12, and of several such lines the last one read counts.
    int64_t n = 0;
    if (!Int_Field(Between_Parentheses(line, "NITER("), n))
        Leave_Bad_Line(line, "The number of fit iterations must be a number.");
    // 0 is "no limit"; a negative number would never be reached.
    if (n < 0) Leave_Bad_Line(line, "The number of fit iterations must not be negative.");
    Run.NITER = n;
}

// ---------------------------------------------------------------- system lines

void Add_System(const std::string& line, const System_Rec& rec) {
    // While a file is read, I_System is the number of systems stored so far. The limit is tested
    // before the increment, so the index stays within the array of 0 to Max_Systems; records start
    // at 1.
    if (Run.I_System >= Max_Systems)
        Leave_Bad_Line(line, "More than " + support::Text_Of(Max_Systems) +
                                 " systems in one input file are not supported.");
    Run.I_System += 1;
    Batch.Systems(Run.I_System) = rec;
}

// An energy list with spins is taken for the options that give the excitation energy of the
// compound nucleus (EB, GS, ISx, FC) and for ES; the projectile options and EM refuse it.
void Check_Spins_Allowed(const std::string& option) {
    if (!Batch.Spins_Given) return;
    int64_t code = 0;
    if (!Option_Code(Upper(option), code)) return;  // reported when the system is decoded
    // The codes 0 (EB), 1 (GS, ISx) and -1 (FC) pass by their absolute value and ES, code 3, by
    // name. That leaves EN (2), EP (12), EA (22) and EM (13) to be refused.
    if (std::abs(code) > 1 && code != Emode_ES)
        Leave({"<E> Error in input line:", Batch.Energy_Entry,
               "Input of average spin values are only supported for options 'CN fission' or 'ES'."},
              "Press Enter key to leave ZOV!");
}

// The isomer number of an option ISx, ENx, EPx or EAx must lie between 0 and 99, as the dialog
// asks it (it selects a row of the nuclide table); "EN-1" is refused as well.
void Check_Isomer_Number(const std::string& line, const std::string& option) {
    const std::string up = Upper(option);
    const std::string two = up.substr(0, 2);
    // Options without an isomer number pass unchecked. A match also guarantees at least two
    // characters, which the `substr(2)` below needs in order not to throw.
    if (two != "IS" && two != "EN" && two != "EP" && two != "EA") return;
    int64_t number = 0;
    if (!support::Index_Of(support::Val(std::string_view(up).substr(2)), number) || number < 0 || number > 99)
        Leave_Bad_Line(line, "Isomer numbers must lie between 0 and 99.");
}

// Not fatal, unlike a value out of range: the callers return through this function, the line adds
// no system, and Read_Body goes on with the next line.
void Report_Non_Numeric(const std::string& line) {
    Console_Line("<E> Non-numeric data in " + line + ".");
    Console_Line("    Input line ignored.");
}

// Handles "Z, A, option", where A is one mass or a range "from-to" with an optional "+step". The
// line `92, 233-239+2, "EN"` adds four systems with A = 233, 235, 237 and 239, which share Z and
// option.
void Three_Field_System(const std::string& line, const support::Bounded_array<std::string>& f) {
    const std::string option = Strip_Quotes(f(3));
    System_Rec rec;
    rec.E_option = option;
    if (!Int_Field(f(1), rec.Z)) return Report_Non_Numeric(line);
    const std::string& a_field = f(2);
    // The first dash marks a range, so a mass with a leading minus is read as a range with an
    // empty start, and Int_Field then refuses it as non-numeric.
    const size_t dash = a_field.find('-');
    int64_t from = 0, to = 0, step = 1;
    if (dash != std::string::npos) {
        const std::string rest = a_field.substr(dash + 1);
        const size_t plus = rest.find('+');
        // Without a "+", `plus` is npos: `substr(0, plus)` then takes the whole rest as the last
        // mass and the step stays 1. The step may carry its own sign, so "239-233+-2" runs
        // downwards with step -2.
        const bool ok = Int_Field(a_field.substr(0, dash), from) && Int_Field(rest.substr(0, plus), to) &&
                        (plus == std::string::npos || Int_Field(rest.substr(plus + 1), step));
        if (!ok) return Report_Non_Numeric(line);
        Batch.A_Range_From = from;
        Batch.A_Range_To = to;
        Batch.A_Range_Step = step;
        // With step 0 the loop below could not advance. With a step in the wrong direction, tested
        // next, it would make no turn at all and the line would vanish without a message.
        if (step == 0) Leave_Bad_Line(line, "The step of a mass range must not be 0.");
        if ((step > 0 && from > to) || (step < 0 && from < to))
            Leave_Bad_Line(line, "The step of a mass range must lead from its first to its last mass.");
    } else {
        if (!Int_Field(a_field, from)) return Report_Non_Numeric(line);
        to = from;
    }
    // A non-empty File_Espec1 means that the energy entry of this input file named a spectrum
    // file, so there is no energy list that another option could use.
    if (!Run.File_Espec1.empty() && option != "ES" && option != "EM")
        Leave({"<E> Energy distribution from file only supported for options 'ES' and 'EM'."},
              "Press ENTER to leave ZOV!");
    Check_Isomer_Number(line, option);
    Check_Spins_Allowed(option);
    // The end condition depends on the sign of the step. For a single mass `from` equals `to` and
    // the step is 1, so the loop makes exactly one turn.
    for (int64_t a = from; step > 0 ? a <= to : a >= to; a += step) {
        rec.A = a;
        Add_System(line, rec);
    }
}

// Handles "Z1, A1, Z2, A2, E2, option", a pair of systems. The first system takes its energy from
// the file's energy entry and the second from the fifth field, which holds a number or a quoted
// name of a spectrum file.
void Six_Field_System(const std::string& line, const support::Bounded_array<std::string>& f) {
    if (Batch.N_E_List > 1)
        Leave({"<E> Calculation of correlations between two systems is supported",
               "    for only one energy value (or E* spectrum) in the input file.",
               "<H> As a work-around, you may provide several input files",
               "    with only one energy (or spectrum) each and write the list",
               "    of input files into the file 'file.in'."},
              "Press Enter key to leave ZOV!");
    const std::string option = Strip_Quotes(f(6));
    System_Rec rec;
    rec.E_option = option;
    if (!Int_Field(f(1), rec.Z) || !Int_Field(f(2), rec.A) || !Int_Field(f(3), rec.Z_sys2) ||
        !Int_Field(f(4), rec.A_sys2))
        return Report_Non_Numeric(line);
    const std::string e2 = Trim(support::Tabs_to_blanks(f(5)));
    // The opening quote is what separates a file name from a number, so it is tested before
    // Strip_Quotes removes it.
    if (!e2.empty() && e2.front() == '"') {
        Run.File_Espec2 = Strip_Quotes(e2);
        if (!platform::File_Can_Read(Run.File_Espec2))
            Leave({"<S> File " + Run.File_Espec2 + " does not exist."}, "Press ENTER key to leave ZOV!");
        if (option != "ES" && option != "EM")
            Leave({"<E> Energy distribution from file only supported for options 'ES' and 'EM'."},
                  "Press Enter key to leave ZOV!");
    } else if (!Single_Field(e2, rec.E_sys2)) {
        return Report_Non_Numeric(line);
    }
    Check_Isomer_Number(line, option);
    Check_Spins_Allowed(option);
    Add_System(line, rec);
}

void System_Line(const std::string& line) {
    const int64_t n = support::CC_count(line, ",");
    // The number of fields alone decides how the line is read. Any other number is reported and
    // the line skipped, and the two handlers can then use their fixed field numbers without
    // further tests.
    if (n != 3 && n != 6) {
        Console_Line("<E> Number of data not matching in " + line + ".");
        return;
    }
    support::Bounded_array<std::string> fields;
    int64_t count = 0;
    Split(line, fields, count);
    if (n == 3)
        Three_Field_System(line, fields);
    else
        Six_Field_System(line, fields);
}

// ---------------------------------------------------------------- first item of a file

// Largest statistics factor, as in the dialog: 100,000 times it must stay an exact event count.
constexpr double Fenhance_Max = 1e10;

// The statistics factor is the first item of the file (it ends at a comma, blank, tabulator
// or the line end; blank lines before it hold no item); the energy entry is the rest of that
// line after a comma that ended the item (also when nothing follows it), or the next line
// when the item ended the line.
void Read_Factor_And_Energy_Entry(int64_t fnum) {
    std::string line;
    bool found = false;
    while (platform::File_Read_Line(fnum, line)) {
        if (!Trim(support::Tabs_to_blanks(line)).empty()) {
            found = true;
            break;
        }
    }
    if (!found) Leave_Bad_Line("", "Statistics factor and energy values missing in input file.");
    // Traced for "0.5 , 2, 3": p = 0 and e = 3 enclose the item "0.5"; r moves over the blank to
    // the comma and one further, so the energy entry is " 2, 3". For "0.5 2" there is no comma,
    // but the remaining "2" is not blank and becomes the entry.
    size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    size_t e = p;
    while (e < line.size() && line[e] != ',' && line[e] != ' ' && line[e] != '\t') ++e;
    const std::string item = line.substr(p, e - p);
    if (!Is_Number_Text(item)) Leave_Bad_Line(line, "The statistics factor must be a number.");
    // The dialog's range: a factor that is no number from 0 to 1E10 (1E400 reads as infinite)
    // is refused; 0 is the default factor 1.
    const double factor = support::Val(item);
    // The upper limit corresponds to 1E10 x 100,000 = 1E15 events, below 2^53 (about 9E15), up to
    // which a double holds each whole number exactly. Written as a negation, the test would also
    // refuse a NaN.
    if (!(factor >= 0.0 && factor <= Fenhance_Max))
        Leave_Bad_Line(line, "The statistics factor must be a number from 0 to 1E10.");
    Batch.Fenhance_In = factor == 0.0 ? 1.0 : factor;
    size_t r = e;
    while (r < line.size() && (line[r] == ' ' || line[r] == '\t')) ++r;
    const bool comma = r < line.size() && line[r] == ',';
    if (comma) ++r;
    std::string rest = line.substr(r);
    // The next line is fetched only when nothing but blanks followed the item. After a comma the
    // entry stays empty instead, so the following line is not mistaken for energies.
    if (!comma && Trim(support::Tabs_to_blanks(rest)).empty()) {
        rest.clear();
        platform::File_Read_Line(fnum, rest);
    }
    Batch.Energy_Entry = rest;
}

// Reads the option and system lines after the energy entry.
void Read_Body(int64_t fnum) {
    std::string raw;
    while (platform::File_Read_Line(fnum, raw)) {
        // The tests below run from the specific to the general: comment, keyword lines, END, and
        // whatever is left counts as a system line. A mistyped keyword thus ends up in
        // System_Line, which usually reports a wrong number of data.
        const std::string line = Trim(raw);
        Batch.Input_Line = line;
        if (line.empty()) continue;
        if (line.front() == '\'') {
            Print_Skipped(line);
        } else if (Is_Keyword_Line(line, "OPTIONS(")) {
            support::Bounded_array<std::string> items;
            int64_t count = 0;
            // Only the last ")" of the line is dropped, so an option keeps its own parentheses:
            // "OPTIONS(lmd,dparfac(2))" yields "lmd" and "dparfac(2)".
            Split(Between_Parentheses(line, "OPTIONS("), items, count);
            for (int64_t i = 1; i <= count; ++i) Handle_Option(items(i));
        } else if (Is_Keyword_Line(line, "FIT(")) {
            // A fit needs no err option, as the analysis is switched on here. Fit_Mode also
            // exempts the file from the lower limit of the statistics factor that is tested after
            // the body.
            Run.Fit_Mode = true;
            Run.Err_Analysis = true;
            Run.Plot_On = true;
            Console_Line("<I> Input " + line + " found on input file");
            Run.Fit_List = Upper(Between_Parentheses(line, "FIT("));
        } else if (Is_Keyword_Line(line, "NITER(")) {
            Console_Line("<I> Input " + line + " found on input file.");
            Handle_Niter(line);
        } else if (Is_Keyword_Line(line, "MODE(")) {
            Console_Line("<I> Input " + line + " found on input file.");
            Handle_Mode(Between_Parentheses(line, "MODE("));
        } else if (Upper(line) == "END") {
            Console_Line("Input after ***" + line + "*** skipped.");
            break;
        } else {
            System_Line(line);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- public

bool Is_Number_Text(std::string_view text) {
    // The gate in front of support::Val: an optional sign, digits with an optional point, and an
    // optional exponent with at least one digit. "+1.5E-3", ".5" and "5." pass; an empty text,
    // ".", "1E", "0x10" and "1 2" do not.
    const std::string s = Trim(support::Tabs_to_blanks(text));
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // The digits on both sides of the point are counted together, so either side may be empty but
    // not both.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp_digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    // The whole text must have been used up; anything left over, such as a unit or a second
    // number, makes it no number.
    return i == s.size();
}

// Restores the same one-entry energy list as Reset_Energy_List and drops the names of the input
// files. Run.E_first and Run.E_last are not touched here, nor are the stored systems.
void Clear_Batch_Lists() {
    Batch.E_List.Redim({0, 1});
    Batch.J_List.Redim({0, 1});
    Batch.N_E_List = 1;
    Batch.Spins_Given = false;
    Batch.Input_Files.Erase();
    Run.N_Input_Files = 0;
}

void Read_Batch_List() {
    Console_Line("File 'file.in' found.");
    Console_Line("Manual input suspended, input will be taken from file.");
    Console_Line((support::Line("Number of running processes:") << Run.I_thread).str());
    Console_Line((support::Line("Maximum number of parallel processes:") << Run.I_thread_max).str());
    // Off by default in batch mode; a FIT line further down, or a PLOT option or FIT(...) line in
    // an input file, switches it on again.
    Run.Plot_On = false;
    Batch.Input_Files.Redim({0, Max_Input_Files + 1});
    Run.N_Input_Files = 0;
    const int64_t fnum = platform::File_Free_Number();
    if (fnum > 0 && platform::File_Open(fnum, "file.in", platform::File_Mode::Read)) {
        std::string raw;
        while (platform::File_Read_Line(fnum, raw)) {
            std::string line = Trim(raw);
            if (Upper(line) == "FIT") {
                Console_Line("<I> Fit option specified in file.in.");
                Run.Fit_Mode = true;
                Run.Err_Analysis = true;
                Run.Plot_On = true;
            } else if (Is_Keyword_Line(line, "NITER(")) {
                Console_Line("<I> Input " + line + " found on file.in.");
                Handle_Niter(line);
            } else {
                // The count is raised before the line is examined and lowered again for END and
                // comment lines, so after each line it equals the number of slots filled. Over the
                // limit the loop ends before anything is stored.
                Run.N_Input_Files += 1;
                if (Run.N_Input_Files > Max_Input_Files) {
                    Console_Line("<E> Maximum number of input files reached.");
                    Run.N_Input_Files = Max_Input_Files;
                    break;
                }
                if (Upper(line) == "END") {
                    Run.N_Input_Files -= 1;
                    break;
                }
                if (!line.empty() && line.front() == '\'') {
                    Run.N_Input_Files -= 1;
                    Print_Skipped(line);
                    continue;
                }
                if (line.size() > 2) {
                    // Traced for `"my file.in" 'first`: the text from the apostrophe on is cut
                    // off, the blank before it removed, and then the quotes, leaving `my file.in`.
                    // Without the trimming in between, the closing quote would not be the last
                    // character and both quotes would stay.
                    const size_t apos = line.find('\'');
                    if (apos != std::string::npos) line = line.substr(0, apos);
                    line = support::RTrim(line);
                    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
                        line = line.substr(1, line.size() - 2);
                }
                Batch.Input_Files(Run.N_Input_Files) = line;
            }
        }
        platform::File_Close(fnum);
    }
    if (Run.N_Input_Files == 0) Console_Line("No file with input data specified in file.in.");
}

void Read_Input_File(int64_t index) {
    std::string name;
    // An index outside the array leaves the name empty instead of reading beyond the list.
    if (Batch.Input_Files.In_Bounds(index)) name = Batch.Input_Files(index);
    Read_Input_File_Named(name);
}

// Works in a fixed order: factor and energy entry, energy list, reset of the options, body, final
// check. The system lines are checked against the energy list as they are read, so the list must
// be complete before Read_Body starts.
void Read_Input_File_Named(const std::string& name) {
    Console_Line(" ");
    Console_Line("Sequence of nuclei given in " + name + " will be calculated!");
    Run.Batch_Mode = true;
    // Dimensioned once and reused for later files. Records of a longer earlier file may remain
    // behind the new ones, so only the entries 1 to Run.N_Systems are valid.
    if (Batch.Systems.Dims() == 0) Batch.Systems.Redim({0, Max_Systems});
    if (platform::File_Is_Special(name))
        Leave({"<S> File " + name + " is not a regular file."}, "Press ENTER key to leave ZOV!");
    const int64_t fnum = platform::File_Free_Number();
    if (fnum <= 0 || !platform::File_Can_Read(name) ||
        !platform::File_Open(fnum, name, platform::File_Mode::Read))
        Leave({"<S> File " + name + " not found."}, "Press ENTER key to leave ZOV!");
    try {
        Read_Factor_And_Energy_Entry(fnum);
        // Cleared for each file, because Three_Field_System takes a non-empty name as a sign that
        // this file works with a spectrum.
        Run.File_Espec1.clear();
        const std::string energy_text = Trim(support::Tabs_to_blanks(Batch.Energy_Entry));
        if (!energy_text.empty() && energy_text.front() == '"') {
            // The closing quote may be missing: both `"spec.dat"` and `"spec.dat` give `spec.dat`.
            Run.File_Espec1 = energy_text.size() >= 2 && energy_text.back() == '"'
                                  ? energy_text.substr(1, energy_text.size() - 2)
                                  : energy_text.substr(1);
            if (!platform::File_Can_Read(Run.File_Espec1))
                Leave({"<S> File " + Run.File_Espec1 + " does not exist."}, "Press Enter key to leave ZOV!");
            Reset_Energy_List();
        } else {
            Read_Energy_List();
        }
        // Options of the previous input file do not carry over.
        Run.I_System = 0;
        // These resets must stay before Read_Body, which sets the same fields from the option
        // lines; placed after it they would wipe out what the file has just asked for.
        Run.Err_Analysis = false;
        Run.Out_PTB = false;
        Run.Out_Cov = false;
        Run.Out_Cor = false;
        Run.Out_ENDF = false;
        Run.Out_Random = false;
        Run.Supp_compact = true;
        Run.LMD_Name.clear();
        Run.Local_Switch_Opt = "localoff";
        Run.I_Mode_selected = -1;
        Read_Body(fnum);
        // The options may come after the factor: the uncertainty analysis (outside fit mode)
        // makes the integer part of sqrt(100 Fenhance) perturbed calculations, none below 0.01.
        if (Run.Err_Analysis && !Run.Fit_Mode && Batch.Fenhance_In < 0.01)
            Leave({"<E> The uncertainty analysis needs an enhancement factor of at least 0.01."},
                  "Press Enter key to leave ZOV!");
    } catch (...) {
        // Leave ends the program by an exception, so a stop in the middle of the file passes
        // through here. The file is closed and the same exception goes on to whoever catches the
        // stop.
        platform::File_Close(fnum);
        throw;
    }
    platform::File_Close(fnum);
    // Taken over only after the whole file was read, when I_System has counted all its systems.
    Run.N_Systems = Run.I_System;
}

// Copies one stored record into the run state; `i_system` runs from 1 to Run.N_Systems. It has to
// precede Decode_Energy_Option, which works on the option text set here.
void Take_System(int64_t i_system) {
    const System_Rec& r = Batch.Systems(i_system);
    Run.Two_Systems = false;
    Run.Z_CN = r.Z;
    Run.A_CN = r.A;
    // A positive Z of the second system marks a pair. Otherwise the fields of the second system
    // keep their old values, so Two_Systems must be tested before they are used.
    if (r.Z_sys2 > 0) {
        Run.Two_Systems = true;
        Run.Z_CN2 = r.Z_sys2;
        Run.A_CN2 = r.A_sys2;
        Run.E_CN2 = r.E_sys2;
    }
    Run.E_Option_Text = Upper(r.E_option);
}

namespace {

// The option code and isomer number of an option text; false when the option is not valid.
bool Decode_Option_Text(const std::string& text, int64_t& code, int64_t& iso) {
    iso = 0;
    if (!Option_Code(text, code)) return false;
    const std::string two = text.substr(0, 2);
    if (two == "IS" || two == "EN" || two == "EP" || two == "EA") {
        // The isomer number follows the two letters.
        const double v = support::Val(std::string_view(text).substr(2));
        int64_t number = 0;
        if (!support::Index_Of(v, number)) return false;
        // "EN1" gives code 2 and isomer 1. For EN, EP and EA a value of 0 or below leaves `iso` at
        // 0, the ground state, whereas IS takes the number as it stands.
        if (two == "IS" || v > 0) iso = number;
    }
    return true;
}

}  // namespace

// Runs the same decoding as Decode_Energy_Option but drops the results, so nothing in Run changes.
// The text must already be in upper case.
bool Energy_Option_Valid(const std::string& text) {
    int64_t code = 0, iso = 0;
    return Decode_Option_Text(text, code, iso);
}

void Decode_Energy_Option() {
    const std::string& text = Run.E_Option_Text;
    Run.N_Energies = 1;
    // A provisional value, the highest energy of the list or 0 when a spectrum file is used.
    Run.Energy = Run.E_last;
    Run.I_Iso = 0;
    int64_t code = 0, iso = 0;
    if (!Decode_Option_Text(text, code, iso))
        Leave({"<E> Option " + text + " is not valid."}, "Press Enter key to leave ZOV!");
    Run.I_Iso = iso;
    Run.Emode = code;
    // Has to come before the number of energy points is determined, since that call receives both
    // output flags.
    if (code == Emode_ES && Run.Out_ENDF) {
        Console_Line("<W> ENDF output not available for option 'ES'.");
        Console_Line("    ENDF output suspended.");
        Run.Out_ENDF = false;
        Run.Out_Random = false;
    }
    Run.N_Energies = Number_Of_Energy_Points(text, Batch.N_E_List, Run.Out_ENDF, Run.Out_Random);
}

}  // namespace zov::shell
