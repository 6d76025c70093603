/*
 * Writes the text that stands before the event records in the list-mode file: the run's
 * conditions, a line of column names and an explanation of each selected quantity, and opens and
 * closes that file. Write_List_Mode_Header opens it, stores its number in Frame.Fnum_LMD, and
 * sends out the output of Run_header, Column_Line and Explanation in that order. Event_Record then
 * appends records through the same number until Close_List_Mode_File releases it. The Run.LMD_*
 * switches read here also steer Write_Record, so a column added, dropped or moved in one place has
 * to change in both.
 */
#include "events/list_mode.h"

#include <string>
#include <vector>

#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_state.h"
#include "events/setup_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::events {

using run::Run;
using support::Line;

namespace {

// The projectile of an option with a beam (EN, EP, EA); empty for the others.
std::string_view Projectile() {
    // Explanation compares this text with fixed names, so the empty result for the other options
    // drops the beam lines there without a separate test.
    switch (Run.Emode) {
        case run::Emode_EN:
            return "neutron";
        case run::Emode_EP:
            return "proton";
        case run::Emode_EA:
            return "alpha";
        default:
            return {};
    }
}

// Each option gives its energy on its own scale: above the outer saddle, above the ground state,
// as projectile energy, or as a table of weights. An option outside the cases adds no line.
// row_prefix goes only in front of the table rows; the other lines carry their own asterisk.
void Energy_Lines(int64_t fnum, std::string_view row_prefix) {
    const entrance::Entrance_State& E = entrance::Entrance;
    // The Line chained in a call is a temporary that lives until the whole call expression ends,
    // so taking it by reference is enough as long as the lambda does not keep it.
    auto line = [fnum](const Line& l) { platform::File_Line(fnum, l.str()); };
    auto text = [fnum](std::string_view s) { platform::File_Line(fnum, s); };
    auto table = [&](std::string_view chance_line) {
        text("* with user-defined excitation-energy distribution.");
        text(chance_line);
        line(Line("*").Zone() << "  E* (MeV)      Spin        Weight");
        const entrance::Espec_Table& T = entrance::Espec;
        const int64_t rows = support::CINT(T.N_Espec);
        // Rows count from 1, so element 0 is not printed, and a count of 0 leaves just the
        // heading.
        for (int64_t i = 1; i <= rows; ++i) {
            Line row(row_prefix);
            row.Zone() << analyzers::Get_Fixed(T.Espec_E, i);
            row.Zone() << analyzers::Get_Fixed(T.Espec_J, i);
            row.Zone() << analyzers::Get_Fixed(T.Espec_W, i);
            line(row);
        }
    };
    switch (Run.Emode) {
        case run::Emode_EB:
            // Run.Energy counts from the outer saddle in this option, so the second line repeats
            // the energy relative to the ground state to make it comparable with the other
            // options.
            line(Line("* at E* = ") << Run.Energy << " MeV above the outer saddle");
            line(Line("*   (E* = ") << E.Eexc_CN << " MeV above the ground state).");
            line(Line("* Spin = ") << E.Spin_CN);
            break;
        case run::Emode_GS:
        case run::Emode_FC:
            line(Line("* at E* = ") << Run.Energy << " MeV above the ground state.");
            line(Line("* Spin = ") << E.Spin_CN);
            // Both options share the energy and spin lines; this remark is what tells an FC header
            // from a GS one.
            if (Run.Emode == run::Emode_FC) text("* Only first-chance fission!");
            break;
        case run::Emode_EN:
        case run::Emode_EP:
        case run::Emode_EA: {
            // The energy as entered: the projectile energy minus the isomer's energy would
            // lose digits of a small energy.
            static constexpr std::string_view reaction[] = {
                "* formed by (n,f) with En = ", "* formed by (p,f) with Ep = ",
                "* formed by (alpha,f) with Ealpha = "};
            // The index follows the order of the reaction texts: 0 for EN, 1 for EP, 2 for EA.
            // Reordering the array without this line would name the wrong projectile.
            const size_t r = Run.Emode == run::Emode_EN ? 0 : (Run.Emode == run::Emode_EP ? 1 : 2);
            line(Line(reaction[r]) << E.E_Incident << " MeV.");
            // With a beam the spin given is that of the target, not Spin_CN as in the options
            // above.
            line(Line("* Spin of target nucleus = ") << E.Spin_Target);
            break;
        }
        case run::Emode_ES:
            table("* Only first-chance fission.");
            break;
        case run::Emode_EM:
            table("* Multi-chance fission supported.");
            break;
        default:
            break;
    }
}

// The column line; false when no column and no list line is selected (the line is then left
// unfinished).
bool Column_Line(int64_t fnum) {
    // These four names have no switch because Write_Record puts the channel, the charge and mass
    // sums and the Q value into each record.
    std::string s = "* Mode Zsad Asad Qvalue ";
    // The order is that in which Write_Record appends the values, and readers match names to
    // values by position. LMD_Col_I1 and LMD_Col_I2 stand twice because each switches two columns
    // that are not neighbours: with both on, the record holds I1pre, I2pre, I1gs, I2gs.
    // LMD_Col_Efis likewise covers the energy and the particle list after it.
    const std::pair<bool, std::string_view> columns[] = {
        {Run.LMD_Col_Z, "Z1 "},
        {Run.LMD_Col_Z2, "Z2 "},
        {Run.LMD_Col_A1sci, "A1sci "},
        {Run.LMD_Col_A2sci, "A2sci "},
        {Run.LMD_Col_A1post, "A1post "},
        {Run.LMD_Col_A2post, "A2post "},
        {Run.LMD_Col_I1, "I1pre "},
        {Run.LMD_Col_I2, "I2pre "},
        {Run.LMD_Col_I1, "I1gs "},
        {Run.LMD_Col_I2, "I2gs "},
        {Run.LMD_Col_Elab, "Elab1pre cos(theta1) phi1 Elab2pre cos(theta2) phi2 "},
        {Run.LMD_Col_Eexc, "Eexc1 Eexc2 "},
        {Run.LMD_Col_n1, "n1 "},
        {Run.LMD_Col_n2, "n2 "},
        {Run.LMD_Col_TKEpre, "TKEpre "},
        {Run.LMD_Col_TKEpost, "TKEpost "},
        {Run.LMD_Col_Efis, "E@fission "},
        {Run.LMD_Col_Efis,
         "particle-list E1 cos(theta1) phi1 E2 cos(theta2) phi2 E3 cos(theta3) phi3 E4 ... "},
    };
    // Neutron or gamma lines alone are enough for a valid file, so they count before the columns
    // are looked at. The four fixed names do not count as selected data.
    bool any = Run.LMD_Neutrons || Run.LMD_Gammas;
    for (const auto& [on, t] : columns) {
        if (!on) continue;
        s += t;
        any = true;
    }
    if (!any) {
        platform::File_Write(fnum, s);
        return false;
    }
    platform::File_Line(fnum, s + " ");
    return true;
}

// The explanation block under the column line.
std::vector<std::string_view> Explanation() {
    // The vector holds views, not copies. That works because the texts are string literals, which
    // last for the whole program; a line built at run time would dangle once this function
    // returns.
    std::vector<std::string_view> t;
    auto add = [&t](std::initializer_list<std::string_view> lines) { t.insert(t.end(), lines); };
    const std::string_view beam = Projectile();
    add({"* Mode: Fission mode (0:super-long, 1-3 Standard Brosa modes, >3: see Readme file",
         "* Zsad: Number of protons at saddle (Zsad < Ztot in case of pre-saddle proton emission)",
         "* Asad: Number of nucleons at saddle (Asad < Atot in case of pre-saddle nucleon emission)",
         "* Qvalue [MeV], (ground state of CN(Zsad,Asad) -> 2 fragments with Z1sad, A1sad, Z2sad, A2sad)"});
    if (Run.LMD_Col_Z) add({"* Z1: Atomic number of first fragment at scission"});
    if (Run.LMD_Col_Z2) add({"* Z2: Atomic number of second fragment at scission"});
    if (Run.LMD_Col_A1sci) add({"* A1sci: Pre-neutron mass number of first fragment at scission"});
    if (Run.LMD_Col_A2sci) add({"* A2sci: Pre-neutron mass number of second fragment at scission"});
    // One remark serves both mass columns, so it appears once even when both are selected.
    if (Run.LMD_Col_A1sci || Run.LMD_Col_A2sci) {
        add({"* (A1sci + A2sci < Asad in case of neutron emission between saddle and scission)"});
    }
    if (Run.LMD_Col_A1post) add({"* A1post: Post-neutron mass number of first fragment"});
    if (Run.LMD_Col_A2post) add({"* A2post: Post-neutron mass number of second fragment"});
    if (Run.LMD_Col_I1) add({"* I1pre: Spin of first fragment after scission"});
    if (Run.LMD_Col_I2) add({"* I2pre: Spin of second fragment after scission"});
    if (Run.LMD_Col_I1) add({"* I1gs: Ground-state spin of first fragment"});
    if (Run.LMD_Col_I2) add({"* I2gs: Ground-state spin of second fragment"});
    if (Run.LMD_Col_Elab) {
        add(
            {"* Elab1pre, Elab2pre: fragment kinetic energy in lab before prompt-neutron emission from "
             "fragments",
             "* cos(theta1), phi1: Direction of first fragment in lab",
             "* cos(theta2), phi2: Direction of second fragment in lab"});
        // At most one of the three tests can hold, and none without a beam. The beam direction is
        // the axis to which Write_Record refers its cosines after adding the boost.
        if (beam == "neutron") add({"* (Direction of incident neutron: theta = 0, phi = 0)"});
        if (beam == "proton") add({"* (Direction of incident proton: theta = 0, phi = 0)"});
        if (beam == "alpha") add({"* (Direction of incident alpha: theta = 0, phi = 0)"});
    }
    if (Run.LMD_Col_Eexc) {
        add({"* Eexc1: Excitation energy of first fragment [MeV]",
             "* Eexc2: Excitation energy of second fragment [MeV]"});
    }
    if (Run.LMD_Col_n1) add({"* n1: Prompt neutrons emitted from first fragment"});
    if (Run.LMD_Col_n2) add({"* n2: Prompt neutrons emitted from second fragment"});
    if (Run.LMD_Col_TKEpre)
        add({"* TKEpre: Pre-neutron total kinetic energy [MeV] (in frame of fissioning nucleus)"});
    if (Run.LMD_Col_TKEpost) {
        add({"* TKEpost: Post-neutron total kinetic energy [MeV] (in frame of fissioning nucleus)"});
    }
    if (Run.LMD_Col_Efis) {
        // The key digits come from Code_Pre, and from the ten characters of Code_Sci when neutrons
        // were emitted at scission; two such neutrons give 5500000000. With more than six
        // particles before the saddle, for example seven, Write_Record puts a message in place of
        // their digits, energies and angles, while the scission neutrons still follow.
        add({"* E@fission: Excitation energy at fission [MeV]", "* Particle list:",
             "* The particle list shows the sequence of pre-scission emission. It is padded with zeroes.",
             "* Key number for kind of pre-scission particles (1,3,5: neutrons, 2,4: protons; 1,2: "
             "pre-compound, "
             "3,4: compound emission), 5: emission btw. saddle and scission",
             "* E1, cos(theta1), phi1, E2, cos(theta2), phi2, E3,  ...: kinetic energies [MeV] and angles of "
             "pre-fission particles (first 6 only) in lab"});
    }
    if (Run.LMD_Neutrons) {
        add({" ", "* In separate lines: Prompt post-scission neutrons (including acceleration phase)",
             "*  0  E1, cos(theta1), phi1, E2, cos(theta2), phi2, E3, cos(theta3, phi3, ...: ",
             "*    Energies [MeV] in CN frame and angles vs. direction of light fragment for all "
             "post-scission "
             "neutrons"});
        // The first form describes four values per neutron, the second two. Write_Record chooses
        // between them through Beam_Speed, which names EN, EP and EA, so header and records agree
        // only while exactly those options leave the remainder 2.
        if (Run.Emode % 10 == 2) {
            add(
                {"*  1  E1l_frag, E1l_CN, E1l_lab, cos(theta1l_lab), E2l_frag, E2l_CN, E2l_lab, "
                 "cos(theta2l_lab), "
                 "E3l_frag, E3l_CN, E3l_lab, cos(theta3l_lab), ...: Energies [MeV]",
                 "*     in frame of light fragment, in frame of CN and in lab, lab angle vs incident "
                 "particle.",
                 "*  2  E1h_frag, E1h_CN, E1h_lab, cos(theta2l_lab), E2h_frag, E2h_CN, E2h_lab, "
                 "cos(theta2l_lab), "
                 "E3h_frag, E3h_CN, E3h_lab, cos(theta3l_lab), ...: Energies [MeV]",
                 "*     in frame of light fragment, in frame of CN and in lab, lab angle vs incident "
                 "particle."});
        } else {
            add(
                {"*  1  E1l_frag, E1l_CN, E2l_frag, E2l_CN, E3l_frag, E3l_CN, ...: Energies [MeV] of "
                 "neutrons "
                 "emitted from light fragment",
                 "*     in frame of light fragment and in frame of CN.",
                 "*  2  E1h_frag, E1h_CN, E2h_frag, E2h_CN, E3h_frag, E3h_CN, ...: Energies [MeV] of "
                 "neutrons "
                 "emitted from heavy fragment",
                 "*     in frame of light fragment and in frame of CN."});
        }
    }
    if (Run.LMD_Gammas) {
        add({"* In separate lines: Prompt post-scission gammas",
             "*  3  E1l, E2l, E3l, ...: Energies [MeV] of gammas emitted from light fragment in competition "
             "with "
             "neutrons",
             "*  4  E1l, E2l, E3l, ...: Energies [MeV] of statistical gammas emitted from light fragment "
             "after "
             "neutron emission",
             "*  5  E1l, E2l, E3l, ...: Energies [MeV] of prompt collective gammas emitted from light "
             "fragment, "
             "final state (GS or M(spin/E* [MeV])",
             "*  6  E1h, E2h, E3h, ...: Energies [MeV] of gammas emitted from heavy fragment in competition "
             "with "
             "neutrons",
             "*  7  E1h, E2h, E3h, ...: Energies [MeV] of statistical gammas emitted from heavy fragment "
             "after "
             "neutron emission",
             "*  8  E1h, E2h, E3h, ...: Energies [MeV] of prompt collective gammas emitted from heavy "
             "fragment, "
             "final state (GS or M(spin/E* [MeV])"});
    }
    if (entrance::Chances.N_Chance_Fis > 1) {
        add({" ", "* Note: The sequence of the events in the list-mode output is sorted",
             "*       in the case of multi-chance fission in order to save computing time",
             "*       (first-chance fission appears first).", " "});
    }
    if (Run.LMD_Col_Elab) {
        // Write_Record multiplies the mass at scission by the square of the speed after full
        // acceleration. Without a beam, mass 100 at speed 1 gives 100 MeV, even if the fragment
        // lost neutrons on the way.
        add({"* Note: Elab1pre, Elab2pre are fictive quantities in case of neutron emission",
             "*       from fragments, before they reach their final velocities.",
             "*       They correspond to the energy of fragments with masses at scission",
             "*       with velocities after full acceleration.", " "});
    }
    add({"* Note: The kinematics of the fragments, neutrons, protons and gammas is calculated",
         "*       with some approximations, which, however, preserve the main features:"});
    if (Run.LMD_Col_Efis) {
        if (beam == "neutron")
            add({"*       o The momentum of the incident neutron is assumed to be fully absorbed."});
        if (beam == "proton")
            add({"*       o The momentum of the incident proton is assumed to be fully absorbed."});
        if (beam == "alpha")
            add({"*       o The momentum of the incident allpha is assumed to be fully absorbed."});
        add({"*       o The pre-scission particles are assumed to be emitted isotropically",
             "*         in the frame of the emitting nucleus.",
             "*       o The recoil of the emitted particle to the emitting nucleus is",
             "*         not considered."});
    }
    add({"*       o The recoil of the emitted neutrons to the emitting fragment is not",
         "*         considered."});
    if (Run.LMD_Neutrons) {
        add({"*       o The prompt neutrons are assumed to be emitted isotropically in the",
             "*         in the frame of the emitting fragment."});
    }
    if (Run.LMD_Gammas) {
        add({"*       o The listed gamma energies do not consider the doppler shift",
             "*         induced by the moving fragment. Therefore, measured gamma spectra,",
             "*         in particular the lines of the non-statistical gammas,",
             "*         are smeared out and somewhat shifted in energy."});
    }
    // A line with a single blank separates the explanation from the first record.
    add({" "});
    return t;
}

}  // namespace

// Labels and row prefix are parameters, so the same block can head outputs with other names for
// the nucleus or with table rows that are not marked by an asterisk. The file must already be open
// under fnum.
void Run_header(int64_t fnum, std::string_view Z_label, std::string_view A_label,
                std::string_view row_prefix) {
    const entrance::Entrance_State& E = entrance::Entrance;
    platform::File_Line(fnum, "* Output written on " + platform::Local_Date_Time());
    platform::File_Line(fnum, "* ");
    const std::string z_text = "* Calculation for the nucleus " + std::string(Z_label) + " = ";
    const std::string a_text = ", " + std::string(A_label) + " = ";
    platform::File_Line(fnum, support::Mask_Row("& ### & ###", {z_text, Run.Z_CN, a_text, Run.A_CN}));
    Energy_Lines(fnum, row_prefix);
    if (Run.I_Iso > 0) {
        platform::File_Line(fnum,
                            (Line("* Isomer # ") << Run.I_Iso << ", at E* = " << E.E_Isomer << " MeV").str());
    }
    // The exact comparison is sound because 1 has an exact float value; a factor left at 1 prints
    // nothing.
    if (Run.EOScale != 1.0f) {
        platform::File_Line(
            fnum, (Line("* Even-odd effect at scission scaled with a factor ") << Run.EOScale << ".").str());
    }
}

// Has to run before the first event that writes a record, since Write_Record takes its file number
// from Frame. An empty LMD_Name means no list-mode output, and Event_Record and
// Close_List_Mode_File make the same test.
void Write_List_Mode_Header() {
    if (Run.LMD_Name.empty()) return;
    const int64_t fnum = platform::File_Free_Number();
    Frame.Fnum_LMD = fnum;
    // Append keeps what the file already holds, so a further calculation adds its own header and
    // records below; the row of asterisks marks where each block starts.
    platform::File_Open(fnum, Run.LMD_File, platform::File_Mode::Append);
    platform::File_Line(fnum, std::string(50, '*'));
    Run_header(fnum, "Ztot", "Atot", "*");
    platform::File_Line(fnum, "*");
    if (Run.Perturbed_Run) {
        // Without Out_PTB a perturbed run gets neither remark, and Event_Record writes no records
        // for it either.
        if (Run.Out_PTB) {
            platform::File_Line(fnum, "* Calculation with perturbed model parameters");
            // I_Set counts from 0 here, so set 0 is printed as #1.
            platform::File_Line(fnum, "* Perturbed parameter set #" + support::Text_Of(Run.I_Set + 1));
        }
    } else {
        platform::File_Line(fnum, "* Calculation with nominal model parameters");
    }
    platform::File_Line(fnum, "*");
    // With nothing selected the run ends here, before the explanation is written. The message goes
    // to the console first, and the key press keeps it readable until the exception leaves this
    // function with the same text.
    if (!Column_Line(fnum)) {
        platform::Console_Line("<E> No listmode data defined to be written to file " + Run.LMD_Name + ".");
        platform::Console_Line("    Press Enter key to leave ZOV!");
        platform::Console_Wait_Key();
        throw platform::Program_Stop{
            1, "<E> No listmode data defined to be written to file " + Run.LMD_Name + "."};
    }
    for (std::string_view l : Explanation()) platform::File_Line(fnum, l);
}

// Resetting the number to 0 keeps Frame from pointing at a closed file. LMD_Name must be the same
// as when the header was written, or the file stays open.
void Close_List_Mode_File() {
    if (Run.LMD_Name.empty()) return;
    platform::File_Close(Frame.Fnum_LMD);
    Frame.Fnum_LMD = 0;
}

}  // namespace zov::events
