// ZOV run state: the variables of the current program run, cycle, input file, system, energy
// point and parameter set that every subsystem reads. The program shell owns them; the console
// dialog and batch mode set them. Start values are the member initialisers below; the program
// start resets with `Run = Run_State{}`; the run loops (shell/program.cpp) reset the fields of
// the narrower lifetimes (cycle, fit iteration, input file, system, energy point) where they begin.
//
// Precision: "single" fields are float, "double" fields double, integers 64-bit, flags bool.
// The start time of the first cooperating process lives in support::Timing.T_start (the
// time-slot wait reads it there); it is not repeated here.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zov::run {

// Energy-option codes (Emode).
inline constexpr int64_t Emode_EB = 0;   // energy above the outer fission barrier
inline constexpr int64_t Emode_GS = 1;   // above the ground state (ISx: above isomeric state x)
inline constexpr int64_t Emode_FC = -1;  // above the ground state, first-chance fission only
inline constexpr int64_t Emode_EN = 2;   // incident neutron energy
inline constexpr int64_t Emode_EP = 12;  // incident proton energy
inline constexpr int64_t Emode_EA = 22;  // incident alpha energy
inline constexpr int64_t Emode_ES = 3;   // excitation-energy distribution from file, first chance
inline constexpr int64_t Emode_EM = 13;  // the same with multi-chance fission

struct Run_State {
    // ---------------------------------------------------------------- program run
    std::string Version = "2024/1.1";  // version text of banner and output headers (fixed)
    int64_t I_thread_max = 8;          // largest number of cooperating batch processes (constant)
    int64_t I_Compare = 2;             // comparison data source: 0 ENDF/B-VII, 1 JEFF-3.1.1,
                                       //   2 JEFF-3.3, 3 LOHENGRIN; kept across cycles
    float D_Par_Fac = 1.0f;            // factor on the variation widths of perturbed parameters;
                                       //   kept when the dialog does not ask (fit shrinks it)

    // ---------------------------------------------------------------- current system
    int64_t Z_CN = 92;             // Z of the fissioning (compound) nucleus
    int64_t A_CN = 236;            // A of the fissioning (compound) nucleus
    int64_t Emode = 1;             // energy-option code (Emode_* above)
    int64_t I_Iso = 0;             // isomer number of the fissioning nucleus (ISx) or the target
                                   //   (ENx, EPx, EAx); 0 = ground state
    float Energy = 2.0f;           // single, MeV: energy of the current energy point
    float E_first = 0.0f;          // single, MeV: first energy of the input file's list
    float E_last = 0.0f;           // single, MeV: last energy of the list (interactive: the energy)
    float Spin_Input = 0.0f;       // single, hbar: rms spin of the CN given on input; 0 = g.s. spin
    int64_t I_Mode_selected = -1;  // selected channel: -1 all, 0 SL, 1..5 S1..S5, 6 S11, 7 S22
    std::string Local_Switch;      // "localon" / "localoff" for the current system
    std::string Local_Switch_Opt;  // "localon" / "localoff" as chosen by the current input file
    std::string E_Option_Text;     // energy option as typed or read, upper case ("GS", "EN1", ...)

    // ---------------------------------------------------------------- options of the cycle
    bool Supp_compact = true;        // suppression of compact shapes at scission
    float EOScale = 1.0f;            // single: scaling factor of the even-odd effect in Z and N
    bool Batch_Mode = false;         // input comes from file.in and its input files
    bool Plot_On = true;             // the display of mass distributions is shown (set per cycle)
    bool Err_Analysis = false;       // uncertainty analysis with perturbed model parameters
    bool Fit_Mode = false;           // fit mode
    int64_t NITER = 0;               // number of fit iterations; 0 = no limit
    std::string Fit_List;            // upper-case list of the observables selected for the fit
    bool Out_ENDF = false;           // ENDF-6 output of fission-product yields
    bool Out_Random = false;         // random ENDF-6 files
    bool Out_PTB = false;            // extended output of perturbed calculations
    bool Out_Cov = false;            // covariances in the results file
    bool Out_Cor = false;            // correlation coefficients in the results file
    bool Read_MyParameters = false;  // the parameter file MyParameters.dat is requested
    double Fenhance = 0.0;           // double: statistics factor (100,000 x Fenhance events)
    bool Repeat_Run = false;         // repetition of a calculation (never set by this program)
    std::string Answer_End;          // the key that ended the last cycle

    // ---------------------------------------------------------------- console dialog
    std::string Dialog_Answer;  // answer to the last yes/no question of the dialog
    std::string File_Espec1;    // excitation-energy file of the first system (ES, EM)
    std::string File_Espec2;    // excitation-energy file of the second system (ES, EM)

    // ---------------------------------------------------------------- list-mode output
    std::string LMD_Name;          // list-mode file name as typed or set; empty = no list mode;
                                   //   "$Events.lmd" = named after the run or energy point
    std::string LMD_File;          // path of the list-mode file ("out/" + name)
    bool LMD_Col_Z = false;        // column Z1
    bool LMD_Col_Z2 = false;       // column Z2
    bool LMD_Col_A1sci = false;    // column A1sci
    bool LMD_Col_A2sci = false;    // column A2sci
    bool LMD_Col_A1post = false;   // column A1post
    bool LMD_Col_A2post = false;   // column A2post
    bool LMD_Col_I1 = false;       // columns I1pre, I1gs
    bool LMD_Col_I2 = false;       // columns I2pre, I2gs
    bool LMD_Col_Elab = false;     // columns of fragment lab energies and angles
    bool LMD_Col_Eexc = false;     // columns Eexc1, Eexc2
    bool LMD_Col_n1 = false;       // column n1
    bool LMD_Col_n2 = false;       // column n2
    bool LMD_Col_TKEpre = false;   // column TKEpre
    bool LMD_Col_TKEpost = false;  // column TKEpost
    bool LMD_Col_Efis = false;     // columns E@fission and the particle list
    bool LMD_Neutrons = false;     // list lines of prompt post-scission neutrons
    bool LMD_Gammas = false;       // list lines of prompt post-scission gammas

    // ---------------------------------------------------------------- two systems
    bool Two_Systems = false;  // a second system is calculated with the first (correlations)
    int64_t Z_CN2 = 0;         // Z of the second system
    int64_t A_CN2 = 0;         // A of the second system
    float E_CN2 = 0.0f;        // single, MeV: energy of the second system

    // ---------------------------------------------------------------- loop indices and counts
    int64_t I_Fit_Set = 0;          // number of the current fit iteration
    bool Fit_First = false;         // true until the first calculation of the iteration passed the
                                    //   fit comparison
    float Chisqr_Fit_min = 1e10f;   // single: smallest total chi-square of the fit so far
    double Chisqr_Fit_present = 0;  // double: total chi-square of the last fit iteration
    int64_t I_Input_File = 0;       // current input file of file.in (from 1)
    int64_t N_Input_Files = 0;      // number of input files named in file.in (0 interactively)
    int64_t I_System = 0;           // current system of the input file
    int64_t N_Systems = 0;          // number of systems of the input file
    int64_t I_Sys_Pair = 0;         // current member (1 or 2) of the system pair
    int64_t N_Sys_Pair = 0;         // number of members of the pair (1 or 2)
    int64_t I_Energy = 0;           // current energy point
    int64_t N_Energies = 0;         // number of energy points of the system
    int64_t I_Set = 0;              // current parameter set (from 0)
    int64_t N_Sets = 10;            // number of perturbed parameter sets
    int64_t N_Events = 0;           // number of events of the current calculation (fixed per
                                    //   calculation with its parameter set)
    bool Perturbed_Run = false;     // the current calculation uses a perturbed parameter set

    // ---------------------------------------------------------------- batch processes
    int64_t I_thread = 0;  // number of this process (1..I_thread_max); 0 interactively

    // ---------------------------------------------------------------- names
    std::string Run_Name;        // run name of the system (of the pair)
    std::string Run_Name_Short;  // "ZOV_" Z "_" A of the current member
    std::string Run_Name_E;      // energy-point name
    std::string Result_File;     // results-file path "out/" Run_Name ".dat"

    // ---------------------------------------------------------------- open result files
    int64_t Fnum_Out = 0;      // file number of the open results file (taken fresh for every
                               //   calculation); 0 or a closed number when none is open
    double Output_Time = 0.0;  // double, seconds since the epoch: time stamp of the calculation's
                               //   output, set by the results file's title and by the dumps
};

// The one run state of the program.
inline Run_State Run;

// Sets or clears all 15 column flags of a list-mode record (not the neutron and gamma list
// flags): the dialog and the batch options LMD / LMD+ switch them all on, the head of every
// cycle switches them off. The one list of the columns, so that none can be missed.
inline void Set_LMD_Columns(Run_State& run, bool on) {
    for (bool* flag :
         {&run.LMD_Col_Z, &run.LMD_Col_Z2, &run.LMD_Col_A1sci, &run.LMD_Col_A2sci, &run.LMD_Col_A1post,
          &run.LMD_Col_A2post, &run.LMD_Col_I1, &run.LMD_Col_I2, &run.LMD_Col_Elab, &run.LMD_Col_Eexc,
          &run.LMD_Col_n1, &run.LMD_Col_n2, &run.LMD_Col_TKEpre, &run.LMD_Col_TKEpost, &run.LMD_Col_Efis})
        *flag = on;
}

}  // namespace zov::run
