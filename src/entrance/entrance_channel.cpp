#include "entrance/entrance_channel.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "entrance/entrance_state.h"
#include "params/tables.h"
#include "physics/barriers.h"
#include "physics/masses.h"
#include "physics/nuclides.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/portable_math.h"
#include "support/text.h"

namespace zov::entrance {

namespace {

using platform::Console_Line;
using run::Run;
using support::Line;
using support::Sig;

// Messages of a stop, the leave line, the key, and the end of the program (exit status 1).
[[noreturn]] void Leave(std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) Console_Line(l);
    platform::Console_Wait_Key();
    platform::Stop_Program(1, "");
}

// The experimental mass table holds (Z, A).
bool Has_Exp_Mass(int64_t Z, int64_t A) {
    const auto& g = params::Tables.BEexp;
    return g.In_Bounds(A - Z, Z) && g(A - Z, Z) > params::BEexp_Present;
}

// The system cannot be calculated: batch mode goes on with the next system of the input
// file, interactive mode returns to the dialog (the run loops erase the input lists).
[[noreturn]] void Abandon() {
    if (Run.Batch_Mode) {
        Console_Line("Starting calculation of next system from input file.");
    } else {
        Console_Line("Please start input again!");
    }
    Console_Line("");
    throw platform::Abandon_System{};
}

bool Is_Projectile_Option(int64_t emode) {
    return emode % 10 == 2;
}
bool Is_File_Option(int64_t emode) {
    return emode % 10 == 3;
}

const std::string& Espec_File_Name() {
    return Run.I_Sys_Pair == 2 ? Run.File_Espec2 : Run.File_Espec1;
}

// Splits a data line of the excitation-energy file into its numbers (blanks, tabs and
// commas separate them).
void Add_Numbers(const std::string& line, std::vector<float>& out) {
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t' || line[p] == ',')) ++p;
        const size_t start = p;
        while (p < line.size() && line[p] != ' ' && line[p] != '\t' && line[p] != ',') ++p;
        if (p > start)
            out.push_back(static_cast<float>(support::Val(std::string_view(line).substr(start, p - start))));
    }
}

bool Is_Blank(const std::string& line) {
    return support::Trim(support::Tabs_to_blanks(line)).empty();
}
bool Is_Comment(const std::string& line) {
    const std::string t = support::Trim(support::Tabs_to_blanks(line));
    return !t.empty() && t[0] == '\'';
}

// Step 2: the isomer of the target. Returns after adding its energy where the option asks
// for it; abandons the system when the table does not hold it.
void Target_Isomer() {
    Console_Line(" ");
    Console_Line((Line("isomer # ") << Run.I_Iso).str());
    const int64_t m = physics::IMAT_of_ZA(Entrance.Z_Target, Entrance.A_Target);
    // A negative isomer number is never a row of the table either.
    if (Run.I_Iso < 0 || physics::N_Isomers(m) < Run.I_Iso) {
        Console_Line("The isomer is not in the table of nuclear properties.");
        Line l("Z, A, #iso ");
        l.Zone() << Entrance.Z_Target;
        l.Zone() << Entrance.A_Target;
        l.Zone() << Run.I_Iso;
        Console_Line(l.str());
        Console_Line("Please stop ZOV, complete table and restart ZOV.");
        Abandon();
    }
    const params::NucTab_Rec& row = params::Tables.NucTab(m + Run.I_Iso);
    Console_Line((Line("spin = ") << row.J).str());
    const int64_t mode = Run.Emode;
    if (std::llabs(mode) == 1) {
        Console_Line("Energy above ground state ->");
    } else if (mode == run::Emode_EN) {
        Console_Line("Fictive neutron energy for capt. in g.s. ->");
    } else if (mode == run::Emode_EP) {
        Console_Line("Fictive proton energy for capt. in g.s. ->");
    } else if (mode == run::Emode_EA) {
        Console_Line("Fictive alpha energy for capt. in g.s. ->");
    }
    Entrance.E_Isomer = row.Eexc;
    if (std::llabs(mode) == 1 || Is_Projectile_Option(mode)) Run.Energy = Run.Energy + Entrance.E_Isomer;
}

// Step 3: the line that names the compound nucleus and its energy.
void Print_CN_Line() {
    Line l("CN: Z =");
    l << Run.Z_CN << ", A =" << Run.A_CN;
    if (Is_File_Option(Run.Emode)) {
        l << ", E/MeV from file " << Espec_File_Name() << ":";
    } else {
        l << ", E = " << Run.Energy << " MeV";
        if (Run.Emode == run::Emode_GS) {
            l << ", Spin = " << Run.Spin_Input;
        } else {
            l << " ";
        }
    }
    Console_Line(l.str());
}

// Step 4: the excitation-energy table of ES and EM.
void Load_Espec_Table() {
    const std::string& name = Espec_File_Name();
    if (!platform::File_Can_Read(name) || !Read_Espec_File(name)) {
        Leave({"<S> File " + name + " not found.", "Press ENTER key to leave ZOV!"});
    }
    if (Espec.N_Espec < 1.0f) {
        Leave({"<E> No excitation-energy rows read from file " + name + ".",
               "    Press Enter key to leave ZOV!"});
    }
    // A sum beyond single precision (a weight of 1e39, or weights whose sum overflows) would
    // normalise the weights to 0 and NaN: no row could be drawn or given its events.
    float W_sum = 0.0f;
    for (int64_t i = 1; i <= Espec.Espec_W.UBound(); ++i) W_sum += Espec.Espec_W(i);
    if (!(W_sum > 0.0f && std::isfinite(W_sum))) {
        Leave({"<E> The weights in file " + name + " do not add up to a positive sum.",
               "    Press Enter key to leave ZOV!"});
    }
}

// Step 5, for every option: the weights normalised to sum 1, the largest of them, and the
// row counts of the cascade made afresh.
void Normalise_Espec_Weights() {
    auto& W = Espec.Espec_W;
    float W_sum = 0.0f;
    for (int64_t i = 1; i <= W.UBound(); ++i) W_sum += W(i);
    Espec.Espec_W_max = 0.0f;
    if (W_sum != 0.0f) {
        for (int64_t i = 1; i <= W.UBound(); ++i) {
            W(i) = W(i) / W_sum;
            Espec.Espec_W_max = support::Max_S(Espec.Espec_W_max, W(i));
        }
    }
    const int64_t rows = support::CINT(Espec.N_Espec);
    Chances.Espec_N.Redim({0, rows});
    Chances.Espec_Nfis.Redim({0, rows});
}

// Step 7: the spins.
void Set_Spins() {
    const int64_t mode = Run.Emode;
    const auto& T = params::Tables;
    if (mode == run::Emode_EB) {
        Entrance.Spin_CN = Run.Spin_Input;
    } else if (std::llabs(mode) == 1) {
        if (Run.Energy == 0.0f) {
            // Spontaneous fission: the spin of the state from the nuclide table.
            const int64_t m = physics::IMAT_of_ZA(Run.Z_CN, Run.A_CN);
            if (m >= 1 && m <= T.N_MAT) {
                if (Run.I_Iso == 0) {
                    Entrance.Spin_CN = T.NucTab(m).J;
                    Console_Line((Line("Ground-state spin ") << Entrance.Spin_CN << " imposed.").str());
                } else {
                    Entrance.Spin_CN = T.NucTab(m + Run.I_Iso).J;
                    Console_Line((Line("Spin of isomer ") << Entrance.Spin_CN << " imposed.").str());
                }
            } else {
                Entrance.Spin_CN = 0.0f;
                Console_Line("The fissioning nucleus is not in the table of nuclear properties.");
                Console_Line((Line("Z, A ") << Run.Z_CN << Run.A_CN << ".").str());
                Console_Line("Spin value set to zero.");
            }
        } else {
            Entrance.Spin_CN = Run.Spin_Input;
        }
    } else if (Is_Projectile_Option(mode)) {
        const int64_t m = physics::IMAT_of_ZA(Entrance.Z_Target, Entrance.A_Target);
        if (Run.I_Iso == 0) {
            Entrance.Spin_Target = (m >= 1 && m <= T.N_MAT) ? T.NucTab(m).J : 0.0f;
        } else {
            Entrance.Spin_Target = T.NucTab(m + Run.I_Iso).J;
        }
    } else {
        // ES, EM: each table row has its own spin; none from an earlier point is kept.
        Entrance.Spin_CN = 0.0f;
    }
}

// Step 8: the excitation energy (and for the projectile options the spin). Powers in double.
void Set_Excitation_Energy() {
    const int64_t mode = Run.Emode;
    const int64_t Zi = Run.Z_CN;
    const int64_t Ai = Run.A_CN;
    const double A = static_cast<double>(Ai);
    const double Z = static_cast<double>(Zi);
    const float E = Run.Energy;
    const double Ed = E;
    const double Jt = Entrance.Spin_Target;
    const float M_CN = physics::Mass_GS(Zi, Ai);
    if (mode == run::Emode_EB) {
        Entrance.Eexc_CN = E + physics::BFTF_Corr_Neg(1, static_cast<float>(Zi), static_cast<float>(Ai));
    } else if (std::llabs(mode) == 1) {
        Entrance.Eexc_CN = E;
    } else if (mode == run::Emode_EN) {
        Entrance.Eexc_CN =
            physics::Mass_GS(Zi, Ai - 1) + E * static_cast<float>(Ai - 1) / static_cast<float>(Ai) - M_CN;
        if (E > 0.0f) {
            const double l = 0.1699 * std::sqrt(Ed) * support::Pow_D(A - 1.0, 0.333333);
            Entrance.Spin_CN = static_cast<float>(std::sqrt(0.25 + Jt * Jt + l * l));
        } else {
            Entrance.Spin_CN = static_cast<float>(std::sqrt(0.25 + Jt * Jt));
        }
    } else if (mode == run::Emode_EP) {
        const float V =
            static_cast<float>(1.14 * (Z - 1.0) / (1.16 + 1.16 * support::Pow_D(A - 1.0, 0.33333)));
        const float Ecm = E * static_cast<float>(Ai - 1) / static_cast<float>(Ai);
        if (E > 0.0f && Ecm > V) {
            const double l = 0.1699 * std::sqrt(Ed) * support::Pow_D(A - 1.0, 0.333333);
            Entrance.Spin_CN = static_cast<float>(std::sqrt(1.0 - static_cast<double>(V) / Ecm) *
                                                  std::sqrt(0.25 + Jt * Jt + l * l));
        } else {
            Entrance.Spin_CN = static_cast<float>(std::sqrt(0.25 + Jt * Jt));
        }
        Entrance.Eexc_CN = physics::Mass_GS(Zi - 1, Ai - 1) + Ecm - M_CN;
    } else if (mode == run::Emode_EA) {
        const float V = static_cast<float>(2.28 * (Z - 2.0) /
                                           (1.8413843693826586 + 1.16 * support::Pow_D(A - 4.0, 0.333333)));
        const float Ecm = E * static_cast<float>(Ai - 4) / static_cast<float>(Ai);
        if (E > 0.0f && Ecm > V) {
            const double l =
                (0.6796 * support::Pow_D(A - 4.0, 0.333333) + 1.0787972564072887) * std::sqrt(Ed / 4.0);
            Entrance.Spin_CN = static_cast<float>(std::sqrt(1.0 - static_cast<double>(V) / Ecm) *
                                                  std::sqrt(Jt * Jt + l * l));
        } else {
            Entrance.Spin_CN = Entrance.Spin_Target;
        }
        Entrance.Eexc_CN = physics::Mass_GS(Zi - 2, Ai - 4) + Ecm - M_CN - 28.295f;
        if (Entrance.Eexc_CN < 0.0f) {
            Leave({"<S> Alpha energy is too low. (E* of compound nucleus would be negativ.)",
                   "    Press Enter key to leave ZOV!"});
        }
    } else {
        // ES, EM: the table rows give the energies.
        Entrance.Eexc_CN = 0.0f;
    }
}

// Step 9: the report, the warnings of high energies and the stop below the ground state.
// The file options test their table: its largest energy for the warnings, its smallest for
// the stop.
void Check_Excitation_Energy() {
    float E_high = Entrance.Eexc_CN;
    float E_low = Entrance.Eexc_CN;
    if (Is_File_Option(Run.Emode)) {
        const auto& E = Espec.Espec_E;
        for (int64_t i = 1; i <= support::CINT(Espec.N_Espec); ++i) {
            if (i == 1 || E(i) > E_high) E_high = E(i);
            if (i == 1 || E(i) < E_low) E_low = E(i);
        }
    }
    if (!Run.Batch_Mode) {
        Console_Line((Line("Excitation energy above ground state: ") << Entrance.Eexc_CN << " MeV").str());
        Console_Line((Line("Angular momentum: ") << Entrance.Spin_CN).str());
        Console_Line("");
        if (E_high > 120.0f) {
            const std::string stars(65, '*');
            Console_Line(" ");
            Console_Line(stars);
            Console_Line("<E> Energy of CN > 120 MeV is not supported.");
            Console_Line("    Result may not be reliable and numerical problems may appear!");
            Console_Line(stars);
            Console_Line(" ");
        } else if (E_high > 100.0f) {
            const std::string stars(70, '*');
            Console_Line(" ");
            Console_Line(stars);
            Console_Line("<W> Energy of CN beyond validity limit of 100 MeV. Result is doubtful.");
            Console_Line(stars);
            Console_Line(" ");
        }
    }
    if (E_low < 0.0f) {
        Leave({"<E> Input energy of the fissioning nucleus is below the ground state.",
               "    Press Enter key to leave ZOV!"});
    }
    Console_Line(" ");
    Console_Line(" ");
    Console_Line("Please wait ... code is running.");
    Console_Line(" ");
}

}  // namespace

void Compound_Nucleus_Report() {
    if (Run.Local_Switch == "localon" && Run.Fit_Mode) {
        Console_Line("Local parameters not allowed for FIT option.");
        Console_Line("Global parameters are used.");
        Run.Local_Switch = "localoff";
    }
    if (Run.Local_Switch == "localon") Console_Line("Local parameters are not available.");

    const int64_t Zi = Run.Z_CN;
    const int64_t Ai = Run.A_CN;
    const float Z = static_cast<float>(Zi);
    const float A = static_cast<float>(Ai);
    Console_Line(" ");
    Console_Line((Line("Fission barrier of CN (Z =") << Zi << ", A =" << Ai << "):").str());
    Console_Line(
        (Line("Macrosc. barrier (Thomas-Fermi) = ") << Sig{physics::BFTF(0, Z, A), 3} << " MeV").str());
    const float Bi = physics::BFTF_Corr_Pos(1, Z, A);
    const float Bo = physics::BFTF_Corr_Neg(1, Z, A);
    if (Bi - Bo < 2.0f) {
        Console_Line(
            (Line("Inner saddle =") << Sig{Bi, 3} << " MeV, outer saddle =" << Sig{Bo, 3} << " MeV").str());
    } else {
        Console_Line((Line("Fission-barrier height =") << Sig{physics::BFTF(1, Z, A), 3} << " MeV").str());
    }
    const bool exp_mass = Has_Exp_Mass(Zi, Ai);
    const float M = physics::Mass_GS(Zi, Ai);
    Console_Line((Line(exp_mass ? "exp. Mass = " : "Mass = ") << M << " MeV").str());
    Console_Line((Line("Lymass    = ") << physics::E_LD(Z, A, 0.0f) << " MeV").str());
    Console_Line((Line("G.S.Shell effect (Moeller) = ")
                  << Sig{physics::Shell_Table(Zi, Ai), 3} << " MeV, "
                  << (exp_mass ? "G.S.Shell effect (exp,TF) = " : "G.S.Shell effect = ")
                  << Sig{physics::Shell_Smooth(Zi, Ai), 3} << " MeV")
                     .str());
    const float S_n = physics::Mass_GS(Zi, Ai - 1) - M;
    Console_Line((Line(exp_mass ? "S_n(exp.) = " : "S_n = ") << S_n << " MeV").str());
    Console_Line(
        (Line("S_n(Lymass) = ") << physics::E_LD(Z, A - 1.0f, 0.0f) - physics::E_LD(Z, A, 0.0f) << " MeV")
            .str());

    if (S_n < 0.0f) {
        Console_Line("");
        Console_Line("<W> Fissioning nucleus is not bound.");
        Console_Line("Calculation of this system is stopped.");
        Abandon();
    }
}

bool Read_Espec_File(const std::string& path) {
    const int64_t f = platform::File_Free_Number();
    if (!platform::File_Open(f, path, platform::File_Mode::Read)) return false;
    // The layout from the first data line; rows from the numbers of all data lines.
    std::string line;
    bool in_head = true;
    int64_t fields = 0;
    std::vector<float> numbers;
    while (platform::File_Read_Line(f, line)) {
        if (Is_Blank(line)) continue;
        if (in_head) {
            if (Is_Comment(line)) continue;
            in_head = false;
            fields = support::CC_count(line, " ");
        }
        Add_Numbers(line, numbers);
    }
    platform::File_Close(f);

    Espec.N_Espec = 0.0f;
    std::vector<std::array<float, 3>> rows;  // E, J, W
    if (fields == 2 || fields == 3) {
        for (size_t p = 0; p < numbers.size(); p += static_cast<size_t>(fields)) {
            auto at = [&](size_t k) { return p + k < numbers.size() ? numbers[p + k] : 0.0f; };
            rows.push_back(fields == 2 ? std::array<float, 3>{at(0), 0.0f, at(1)}
                                       : std::array<float, 3>{at(0), at(1), at(2)});
        }
    }
    const int64_t n = static_cast<int64_t>(rows.size());
    const int64_t top = n > 1 ? n : 1;
    Espec.Espec_E.Redim({0, top});
    Espec.Espec_J.Redim({0, top});
    Espec.Espec_W.Redim({0, top});
    float E_max = 0.0f;
    for (int64_t i = 1; i <= n; ++i) {
        const auto& r = rows[static_cast<size_t>(i - 1)];
        Espec.Espec_E(i) = r[0];
        Espec.Espec_J(i) = r[1];
        Espec.Espec_W(i) = r[2];
        if (i == 1 || r[0] > E_max) E_max = r[0];
        Line echo;
        echo << r[0];
        if (fields == 3) echo.Zone() << r[1];
        echo.Zone() << r[2];
        Console_Line(echo.str());
    }
    Espec.N_Espec = static_cast<float>(n);
    Espec.Espec_High = n > 0 && E_max > 11.0f;
    return true;
}

void Set_Entrance_Channel() {
    // Step 1: the target.
    Entrance.E_Isomer = 0.0f;
    Entrance.E_Incident = Run.Energy;
    Entrance.Z_Target = Run.Z_CN;
    Entrance.A_Target = Run.A_CN;
    if (Run.Emode == run::Emode_EN) {
        Entrance.A_Target = Run.A_CN - 1;
    } else if (Run.Emode == run::Emode_EP) {
        Entrance.Z_Target = Run.Z_CN - 1;
        Entrance.A_Target = Run.A_CN - 1;
    } else if (Run.Emode == run::Emode_EA) {
        Entrance.Z_Target = Run.Z_CN - 2;
        Entrance.A_Target = Run.A_CN - 4;
    }
    // Step 2: the isomer of the target (a negative number is refused there).
    if (Run.I_Iso != 0) Target_Isomer();
    // Steps 3 to 5.
    Print_CN_Line();
    if (Is_File_Option(Run.Emode)) Load_Espec_Table();
    Normalise_Espec_Weights();
    // (Step 6, the statistics factor of the input file, is the run loop's.)
    // Steps 7 to 9.
    Set_Spins();
    Set_Excitation_Energy();
    Check_Excitation_Energy();
}

}  // namespace zov::entrance
