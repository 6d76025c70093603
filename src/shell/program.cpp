#include "shell/program.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_dumps.h"
#include "analyzers/analyzer_table.h"
#include "compare/chi_section.h"
#include "compare/display_pass.h"
#include "compare/fit_pass.h"
#include "compare/plot_loop.h"
#include "decay/decay_work.h"
#include "decay/endf_file.h"
#include "entrance/entrance_channel.h"
#include "entrance/entrance_state.h"
#include "entrance/multi_chance.h"
#include "events/calculation.h"
#include "events/event_stages.h"
#include "events/setup_state.h"
#include "params/param_files.h"
#include "params/parameters.h"
#include "params/perturbation.h"
#include "params/tables.h"
#include "platform/clock.h"
#include "platform/command.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "shell/batch.h"
#include "shell/dialog.h"
#include "shell/processes.h"
#include "shell/run_names.h"
#include "shell/shell_state.h"
#include "stats/perturbed_sums.h"
#include "stats/results_file.h"
#include "stats/set_files.h"
#include "support/line_writer.h"
#include "support/random.h"
#include "support/text.h"
#include "xml/document_end.h"
#include "xml/results_document.h"

#ifndef ZOV_VERSION
#define ZOV_VERSION "0"
#endif

namespace zov::shell {

using platform::Console_Line;
using support::Line;
using support::Text_Of;

namespace {

// The graphics window of the display (opened by the plot loop); closing it returns to the
// text console.
void Close_Graphics_Window() {
    platform::Graphics_Close();
}

// Pause of 4 s before the window of a finished calculation is closed (a key does not
// shorten it); none while no window is shown on a display, as in a run without display or
// without an X display: there is nothing to look at.
void Pause_And_Close_Window() {
    if (platform::Graphics_On_Display()) platform::Sleep_Seconds(4.0);
    Close_Graphics_Window();
}

void Wait_Time_Slot() {
    if (Run.Batch_Mode) support::Wait_for_time_slot(Run.I_thread, Run.I_thread_max);
}

// Sets the nominal parameters to their defaults; the user's own parameter file, when asked
// for, is applied again on top.
void Reset_Parameters() {
    params::Set_Parameter_Defaults();
    params::Apply_My_Parameters();
}

// Reads Fitpar.dat when it exists (start-up and the head of every fit iteration); the
// user's own parameter file, when asked for, is applied on top in any case, so that its
// values have the last word also when there is no Fitpar.dat yet.
void Read_Fit_Parameters() {
    if (platform::File_Can_Read("Fitpar.dat")) params::Read_Parameter_File("Fitpar.dat");
    params::Apply_My_Parameters();
}

// The lists of a fit iteration: input files, energy list, excitation-energy tables.
void Erase_Iteration_Lists() {
    Clear_Batch_Lists();
    entrance::Erase_Espec_Table();
}

// Step C5: the options of a new cycle.
void Reset_Cycle_Options() {
    Run.Fenhance = 0.0;
    Run.Out_PTB = Run.Out_Cov = Run.Out_Cor = false;
    Run.Plot_On = true;
    Set_LMD_Columns(Run, false);
    Run.LMD_Neutrons = Run.LMD_Gammas = false;
    Run.File_Espec1.clear();
    Run.File_Espec2.clear();
    // The excitation and rotational energies of the last run. The control-file names are
    // constants of the batch processes.
    entrance::Reset_Entrance_Cycle();
    events::Reset_Cycle();
}

}  // namespace

void Fit_Bookkeeping() {
    const int64_t log = platform::File_Free_Number();
    platform::File_Open(log, "tmp/Fitlog" + Text_Of(Run.I_thread) + ".dat", platform::File_Mode::Append);
    platform::File_Line(log, (Line("Total Chisqr value: ") << Run.Chisqr_Fit_present).str());
    if (Run.Chisqr_Fit_present > 0 && static_cast<double>(Run.Chisqr_Fit_min) > Run.Chisqr_Fit_present) {
        Run.Chisqr_Fit_min = static_cast<float>(Run.Chisqr_Fit_present);
        platform::File_Line(log, "New improved set of fit parameters found and stored in Fitpar.dat.");
        if (Run.D_Par_Fac > 0.03f) {
            Run.D_Par_Fac = Run.D_Par_Fac * 0.9f;
            platform::File_Line(log, "Amplitude of parameter variation is reduced by factor 0.9.");
        } else {
            platform::File_Line(log, "Amplitude of parameter variation reached lower limit.");
        }
        platform::File_Line(log, (Line("New value of D_Par_Fac: ") << Run.D_Par_Fac).str());
        params::Append_Fit_Parameters();
        params::Write_Parameter_Update();
        if (platform::Run_Command("cp -r GRAF BestFit") == 0) {
            Console_Line(".grf files copied to BestFit/GRAF");
        }
        if (platform::Run_Command("cd BestFit/GRAF/ && todos *") == 0) {
            Console_Line(".grf files in BestFit/GRAF converted to Windows format.");
        }
    }
    platform::File_Close(log);
}

namespace {

// Steps P0 to P4: the parameter sets of one energy point. Returns after the last one.
void Parameter_Set_Loop() {
    Run.Perturbed_Run = Run.Err_Analysis;
    for (;;) {
        // P1: one calculation. Steps of subsystems still to be built are empty steps:
        //  1. clear the result arrays, write the list-mode header;
        events::Start_Calculation();
        //  2. number of events, N_Sets and the parameter set of this calculation;
        params::Fix_Parameter_Set();
        stats::List_Parameter_Set();
        //  3. the bins with their channel set-up and events;
        events::Run_Bin_Loop();
        //  4. close the list-mode file, take the output lock (batch), open the results file,
        //     mean-value curves;
        stats::Open_Results_File(Take_Output_Lock);
        stats::Mean_Value_Curves();
        //  5. sums over perturbed sets / spreads, covariances and correlations;
        stats::Uncertainty_Statistics();
        //  6. the XML document of the calculation;
        xml::Write_Calculation_Document();
        //  7. cumulative yields, delayed neutrons, anti-neutrinos, ENDF-6 files (the table of
        //     cumulative yields ends at the neutron number at fission of the last bin set up);
        decay::Decay_Work(events::Setup.N_fis);
        //     ENDF-6 files in the nominal calculation with ENDF-6 output and in a perturbed one
        //     with random files;
        if (Run.Out_ENDF && (!Run.Perturbed_Run || Run.Out_Random))
            decay::Write_ENDF_Files(Batch.I_Random_first);
        //  8. the chi-square section (nominal calculation outside fit mode);
        compare::Write_Chi_Square_Section();
        //  9. comments, closing elements, external yields;
        if (xml::Finish_Calculation_Document()) {
            decay::External_Decay_Work(events::Setup.N_fis);
            xml::Write_External_End();
        }
        // 10. close the results file; analyzer dumps of the nominal calculation;
        stats::Close_Results_File();
        analyzers::Write_Analyzer_Dumps();
        // 11. give the output lock back (batch).
        if (Run.Batch_Mode) Release_Output_Lock();

        // P2
        if (Run.Fit_Mode) {
            // The fit comparison ends the energy point.
            compare::Fit_Pass();
            return;
        }
        // The plot loop; an interactive run without display ends in it right after the nominal
        // calculation of its (last) system.
        compare::Plot_Loop();

        // P3
        if (!Run.Err_Analysis) return;
        Run.I_Set = Run.I_Set + 1;
        if (Run.I_Set == Run.N_Sets) Run.Perturbed_Run = false;
        if (Run.I_Set > Run.N_Sets) return;
        if (Run.Plot_On) Pause_And_Close_Window();
        // (The event generator's per-calculation arrays are made anew at the next head.)
    }
}

// Steps E1 to E4 and T1 for every energy point of the current system (member).
void Energy_Point_Loop() {
    for (Run.I_Energy = 1; Run.I_Energy <= Run.N_Energies; ++Run.I_Energy) {
        // E1: the uncertainty arrays and the sums over the parameter sets of the point.
        analyzers::Clear_Energy_Point_Sums();
        Run.I_Set = 0;
        // E2
        if (Run.Batch_Mode) Choose_Energy_Point(Batch.E_List, Batch.J_List);
        Form_Point_Name();
        // E3: entrance channel, multi-chance quantities and pre-saddle cascade (an isomer
        // missing from the nuclide table abandons the system). The statistics factor of the
        // input file holds again for every point.
        if (Run.Batch_Mode) Run.Fenhance = Batch.Fenhance_In;
        entrance::Set_Entrance_Channel();
        entrance::Multi_Chance();
        // E4
        Parameter_Set_Loop();
        // T1
        if (Run.Batch_Mode && Run.Plot_On) Pause_And_Close_Window();
        // The chance tables, the row counts of the excitation-energy table and the stored
        // histories (the event generator's per-calculation arrays are made anew at every head):
        entrance::Erase_Chance_Tables();
    }
}

// Steps B1 to B3 for system I_System. Returns false when the system is skipped.
void Calculate_System() {
    // B1
    if (Run.Batch_Mode) {
        Take_System(Run.I_System);
        Wait_Time_Slot();
        Claim_System();
        if (Processes.Skip_System != 0) return;
        Decode_Energy_Option();
    }
    // B2
    Run.N_Sys_Pair = Run.Two_Systems ? 2 : 1;
    // B3
    for (Run.I_Sys_Pair = 1; Run.I_Sys_Pair <= Run.N_Sys_Pair; ++Run.I_Sys_Pair) {
        if (Run.I_Sys_Pair == 2) {
            if (Run.Plot_On) Close_Graphics_Window();
            Run.Z_CN = Run.Z_CN2;
            Run.A_CN = Run.A_CN2;
            Run.Energy = Run.E_CN2;
        }
        if (Run.Batch_Mode) Run.Local_Switch = Run.Local_Switch_Opt;
        // Outside fit mode the nominal parameters start from their defaults for every system;
        // in fit mode they are the iteration's set. The user's parameter file applies in
        // both cases (the input file that asks for it is read after the iteration's head).
        if (!Run.Fit_Mode) {
            Reset_Parameters();
        } else {
            params::Apply_My_Parameters();
        }
        // B3.4: compound-nucleus report; an unbound nucleus abandons the system.
        entrance::Compound_Nucleus_Report();
        Form_Run_Name();
        Energy_Point_Loop();
    }
}

// A system of the current input file. Its claim is marked finished however the calculation
// ends: also an abandoned system or a stop is not taken up again by the other processes.
void Calculate_Claimed_System() {
    try {
        Calculate_System();
    } catch (...) {
        try {
            Finish_Claim();
        } catch (...) {
        }
        throw;
    }
    Finish_Claim();
}

// After the last input file, outside fit mode: the calculations this process skipped because
// another process was working on them. A finished one is done; one whose process has ended
// without finishing it is taken over (the input file is read again for it); while some are
// still being calculated, the process looks again in a later time slot.
void Revisit_Claims() {
    while (!Processes.Waiting.empty()) {
        std::vector<Waiting_Claim> waiting;
        waiting.swap(Processes.Waiting);
        for (const Waiting_Claim& w : waiting) {
            const Claim_Progress progress = Progress_Of(w.Key);
            if (progress == Claim_Progress::Running) Processes.Waiting.push_back(w);
            if (progress != Claim_Progress::Abandoned) continue;
            Run.I_Input_File = w.Input_File;
            Read_Input_File(w.Input_File);
            Run.Fenhance = Batch.Fenhance_In;
            if (w.System < 1 || w.System > Run.N_Systems) continue;  // the file was changed
            Run.I_System = w.System;
            Take_System(w.System);
            if (!(Current_Claim_Key() == w.Key)) continue;
            try {
                Calculate_Claimed_System();
            } catch (const Abandon_System&) {
            }
        }
        if (!Processes.Waiting.empty()) platform::Sleep_Seconds(0.5);
    }
}

// Steps F7.1 to F7.3 for input file I_Input_File.
void Input_File_Pass() {
    if (Run.N_Input_Files > 0) {
        Read_Input_File(Run.I_Input_File);
        Run.Fenhance = Batch.Fenhance_In;
    } else {
        // Interactive, or a file.in that names no input file: no batch systems.
        if (Run.Batch_Mode) Run.N_Systems = 0;
        Run.Batch_Mode = false;
        Run.E_first = Run.E_last = Run.Energy;
    }
    Wait_Time_Slot();
    for (Run.I_System = 1; Run.I_System <= Run.N_Systems; ++Run.I_System) {
        try {
            Calculate_Claimed_System();
        } catch (const Abandon_System&) {
            // Batch mode goes on with the next system; an interactive cycle returns to the dialog.
            if (!Run.Batch_Mode) throw;
        }
    }
}

// Steps C8 and F1 to F8: the fit loop (one iteration outside fit mode).
void Fit_Loop() {
    Run.Chisqr_Fit_min = 1e10f;
    Run.I_Fit_Set = 0;
    Run.Chisqr_Fit_present = 0;
    for (;;) {
        // F1
        Run.Fit_First = true;
        Wait_Time_Slot();
        // F2
        if (Run.Fit_Mode && Run.I_Fit_Set > 0) Fit_Bookkeeping();
        // F3
        Read_Fit_Parameters();
        // F4: the variation widths of the perturbed parameters
        params::Compute_Widths();
        Run.I_Fit_Set = Run.I_Fit_Set + 1;
        // F5
        if (Run.Batch_Mode) {
            Run.Local_Switch = "localoff";
        } else {
            if (Run.Err_Analysis && Run.Z_CN > 106 && Run.Z_CN <= 120) {
                Console_Line(" ");
                Console_Line("***********************************************");
                Console_Line(" Uncertainty estimates are doubtful for Z>106! ");
                Console_Line("***********************************************");
                Console_Line(" ");
            }
            Run.N_Energies = 1;
            Run.N_Systems = 1;
        }
        // F6
        Erase_Iteration_Lists();
        Run.N_Input_Files = 0;
        if (Run.Batch_Mode) Read_Batch_List();
        // F7
        const int64_t n_files = std::max<int64_t>(Run.N_Input_Files, 1);
        for (Run.I_Input_File = 1; Run.I_Input_File <= n_files; ++Run.I_Input_File) {
            Input_File_Pass();
        }
        if (Run.Batch_Mode && !Run.Fit_Mode) Revisit_Claims();
        // F8. A fit needs the systems of input files: an iteration that read none (file.in
        // names no input file) ends the loop, or the next iteration would calculate a system
        // that no input asked for, without end when NITER is not given.
        if (!Run.Fit_Mode || Run.N_Input_Files == 0) return;
        if (Run.NITER > 0 && Run.I_Fit_Set == Run.NITER) return;
        Erase_Iteration_Lists();
    }
}

// Step X1 for an interactive cycle: the key that ends it. On a terminal the keyboard is
// polled every 1 ms; otherwise one input line is read and its first character is the key.
// When the input has ended, or the terminal has hung up, no key can come: the program stops.
std::string Wait_End_Key() {
    while (platform::Console_Input_Is_Terminal()) {
        const int key = platform::Console_Key_Poll();
        if (key != 0) return std::string(1, static_cast<char>(key));
        if (platform::Console_Input_Ended()) Stop_Program(1, "<S> End of input.");
        platform::Sleep_Seconds(0.001);
    }
    // (Also a terminal that hung up before or during the poll: its line read finds the end.)
    std::string line;
    if (!platform::Console_Read_Line("", line)) Stop_Program(1, "<S> End of input.");
    return line.substr(0, std::min<size_t>(line.size(), 1));
}

}  // namespace

std::string Banner_Box_Line(const std::string& text) {
    const std::string t = text.substr(0, 72);
    const size_t left = (72 - t.size()) / 2;
    return "   *" + std::string(left, ' ') + t + std::string(72 - left - t.size(), ' ') + "*";
}

void Print_Banner() {
    const std::string frame = "   " + std::string(74, '*');
    Console_Line(" ");
    Console_Line(frame);
    Console_Line(Banner_Box_Line("ZOV - nuclear fission simulated event by event"));
    Console_Line("   *                                 Z O V                                  *");
    Console_Line("   *                           Version " + Run.Version + "                             *");
    Console_Line(Banner_Box_Line(std::string("Program ZOV ") + ZOV_VERSION + ", 2026"));
    Console_Line(Banner_Box_Line("(c) the ZOV developers"));
    Console_Line(Banner_Box_Line("Fission yields, prompt neutrons and gammas from a Monte-Carlo model"));
    Console_Line(frame);
    Console_Line(" ");
}

namespace {

// The description that "See README.txt file for details!" points to, written into a newly
// created folder External/.
void Write_External_Readme() {
    static const char* const lines[] = {
        "ZOV: externally given post-neutron fragment yields",
        " ",
        "A file in this folder that is named after an energy point of a calculation, for example",
        "Z92_A236_n_E2.53e-08MeV.dat, gives post-neutron nuclide yields for that energy point. They",
        "replace the calculated post-neutron yields in a second run of the decay cumulation, written",
        "as the element <External> after the results of the calculation.",
        " ",
        "Format of the file:",
        "- first any number of comment lines, each beginning with ' (after leading blanks);",
        "- then one line per nuclide with three numbers separated by blanks: Z and A (integers) and",
        "  the independent post-neutron yield in percent per fission. A nuclide given twice adds up.",
        " ",
        "Example:",
        "' U-235 + n (thermal), my yields",
        "38 95 6.5",
        "54 140 6.2",
    };
    const std::string path = "External/README.txt";
    const int64_t fnum = platform::File_Free_Number();
    if (fnum <= 0) Stop_Program(1, "<E> Cannot write file " + path + ".");
    platform::File_Open(fnum, path, platform::File_Mode::Write);
    for (const char* line : lines) platform::File_Line(fnum, line);
    platform::File_Close(fnum);
}

}  // namespace

void Make_Working_Folders() {
    static const std::array<const char*, 7> folders = {"ctl",  "out",     "tmp",     "dmp",
                                                       "GRAF", "BestFit", "External"};
    for (const char* folder : folders) {
        if (platform::Folder_Exists(folder)) continue;
        if (!platform::Make_Folder(folder)) {
            // Another process of the series may have made it in the meantime: only the one
            // that created a folder announces it.
            if (platform::Folder_Exists(folder)) continue;
            Stop_Program(1, std::string("<E> Cannot create the subfolder /") + folder + ".");
        }
        if (std::string(folder) == "External") {
            Write_External_Readme();
            Console_Line("Subfolder /External created for evtl. input of external yields into ZOV.");
            Console_Line("See README.txt file for details!");
        } else {
            Console_Line(std::string("Subfolder /") + folder + " created for output of ZOV.");
        }
    }
}

void Start_Up() {
    // S1 and S4: the run state with its start values (Version among them).
    Run = Run_State{};
    // S2, S3
    Print_Banner();
    Make_Working_Folders();
    // S5 to S7
    params::Set_Parameter_Defaults();
    Read_Fit_Parameters();
    params::Write_Parameter_Update();
    // S8
    params::Load_Nuclide_Tables();
    // The display steps of the comparison passes.
    compare::Install_Display();
}

bool Run_Cycle() {
    // C1
    Run.Supp_compact = true;
    // C2
    analyzers::Declare_Analyzers();
    compare::Reset_Fit_Cycle();
    // C3: the per-event lists, the per-set parameter memories
    events::Make_Event_Lists();
    params::Init_Perturbation();
    support::Seed_Rnd_From_Clock();
    // C4
    params::Load_Mass_Tables();
    // C5
    Reset_Cycle_Options();
    // C6. A file.in that is no regular file (a FIFO would block its reader) is not read.
    if (platform::File_Is_Special("file.in"))
        Console_Line("<E> file.in is not a regular file; it is not read.");
    if (platform::File_Can_Read("file.in")) {
        Run.Batch_Mode = true;
        Claim_Process_Number();
    }
    // C7 (a return to the dialog comes back here) and C8 with the fit loop.
    for (;;) {
        Run.Spin_Input = 0.0f;
        if (!Run.Batch_Mode) Run_Dialog();
        try {
            Fit_Loop();
            break;
        } catch (const Abandon_System&) {
            Erase_Iteration_Lists();
        }
    }
    // X1
    if (Run.Batch_Mode) {
        Run.Answer_End = "Q";
    } else {
        Run.Answer_End = Wait_End_Key();
    }
    // X2
    if (Run.Plot_On) Close_Graphics_Window();
    // X3
    if (support::Upper(Run.Answer_End) == "Q") {
        if (Run.Batch_Mode) {
            Console_Line("ZOV is terminated.");
            Console_Line("Press ENTER to close this window!");
            platform::Console_Wait_Key();
        }
        return true;
    }
    // X4
    Run.I_Set = 0;
    Erase_Iteration_Lists();
    return false;
}

void Run_Program() {
    Start_Up();
    while (!Run_Cycle()) {
    }
}

int Run_Guarded(const std::function<void()>& body) {
    int status = 0;
    // The report of an unexpected end; writing it must not end the program a second time.
    auto report = [&status](const std::string& text) {
        status = 1;
        try {
            Console_Line(text);
        } catch (...) {
        }
    };
    try {
        body();
    } catch (const Program_Stop& stop) {
        status = stop.exit_status;
    } catch (const std::bad_alloc&) {
        report("<E> Not enough memory: ZOV stopped.");
    } catch (const std::exception& e) {
        report(std::string("<E> Internal error (") + e.what() + "): ZOV stopped.");
    } catch (...) {
        report("<E> Internal error: ZOV stopped.");
    }
    platform::Graphics_Shutdown();
    try {
        platform::File_Close_All();
    } catch (const Program_Stop& stop) {
        status = stop.exit_status;
    } catch (...) {
        status = 1;
    }
    return status;
}

int Run_Main() {
    return Run_Guarded(Run_Program);
}

}  // namespace zov::shell
