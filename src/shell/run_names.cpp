/*
 * Turns the run state into the names of the output files and picks the energy, spin and
 * uncertainty flag of each batch point. The functions that take their input as arguments hold the
 * rules; the last three procedures apply them to the shared Run. Run.Energy must be set before a
 * name is formed, so Choose_Energy_Point comes before Form_Point_Name. The list-mode name is
 * settled by Form_Run_Name in interactive mode and by Form_Point_Name in batch mode.
 */
#include "shell/run_names.h"

#include "shell/shell_state.h"
#include "support/line_writer.h"

namespace zov::shell {

using support::Text_Of;

namespace {

// Element i of a list read safely: 0 outside its bounds.
float List_Element(const support::Bounded_array<float>& list, int64_t i) {
    if (list.Dims() != 1 || i < list.LBound(1) || i > list.UBound(1)) return 0.0f;
    return list(i);
}

}  // namespace

std::string Isomer_Part(int64_t emode, int64_t i_iso) {
    if (i_iso <= 0) return "";
    if (emode == Emode_GS || emode == Emode_FC) return "f" + Text_Of(i_iso);
    if (emode == Emode_EN || emode == Emode_EP || emode == Emode_EA) return "m" + Text_Of(i_iso);
    return "";
}

std::string Option_Part(int64_t emode, float energy) {
    switch (emode) {
        case Emode_EB:
            return "_EB";
        case Emode_EN:
            return "_n";
        case Emode_EP:
            return "_p";
        case Emode_EA:
            return "_a";
        case Emode_GS:
        case Emode_FC:
            // The energy is compared with exactly 0 before the two codes are told apart: GS and FC
            // both give "_sf" at 0, while at 2.5 GS gives "_cf" and FC gives "_fc".
            if (energy == 0.0f) return "_sf";
            return emode == Emode_FC ? "_fc" : "_cf";
        case Emode_ES:
            return "_ed";
        case Emode_EM:
            return "_em";
        default:
            return "";
    }
}

// In the name of a pair the isomer and option parts follow the second system: 92, 236 and 94, 240
// with GS, isomer 1 and energy 0 give "ZOV_92_236+94_240f1_sf".
std::string Run_Name_Of(int64_t z, int64_t a, bool two_systems, int64_t z2, int64_t a2, int64_t emode,
                        int64_t i_iso, float energy, int64_t i_mode_selected) {
    std::string name = "ZOV_" + Text_Of(z) + "_" + Text_Of(a);
    if (two_systems) name += "+" + Text_Of(z2) + "_" + Text_Of(a2);
    name += Isomer_Part(emode, i_iso);
    name += Option_Part(emode, energy);
    if (i_mode_selected >= 0) name += "_select";
    return name;
}

std::string Point_Name_Of(int64_t z, int64_t a, int64_t emode, int64_t i_iso, float energy,
                          int64_t i_mode_selected) {
    std::string name = "Z" + Text_Of(z) + "_A" + Text_Of(a) + Isomer_Part(emode, i_iso);
    name += Option_Part(emode, energy);
    // The file options have no energy in their names.
    if (emode != Emode_ES && emode != Emode_EM) name += "_E" + Text_Of(energy) + "MeV";
    if (i_mode_selected >= 0) name += "_Mode" + Text_Of(i_mode_selected);
    return name;
}

std::string LMD_Path_Of(const std::string& name) {
    std::string path = "out/" + name;
    // A dot anywhere stops the suffix, even the one in an energy such as "E2.5MeV", so the callers
    // append ".lmd" to a formed name themselves.
    if (name.find('.') == std::string::npos) path += ".lmd";
    return path;
}

bool LMD_Name_Is_Safe(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

int64_t Number_Of_Energy_Points(std::string_view option, int64_t n, bool out_endf, bool out_random) {
    const std::string_view letters = option.substr(0, 2);
    if (letters == "EB" || letters == "GS" || letters == "EP" || letters == "EA") return n;
    if (letters == "EN") {
        if (!out_endf) return n;
        // The list gets two points before it and one after: n = 4 gives 7, where Energy_Point_Of
        // uses points 3 to 6 for list elements 1 to 4. The smallest result here is 5, so a count
        // of 2 can only mean random files.
        if (n > 1) return n + 3;
        return out_random ? 2 : 1;
    }
    return 1;  // ISx, FC, ES, EM
}

Energy_Point_Choice Energy_Point_Of(int64_t emode, bool out_endf, int64_t i, int64_t n_points,
                                    const support::Bounded_array<float>& e_list,
                                    const support::Bounded_array<float>& j_list, float e_first,
                                    float e_last) {
    Energy_Point_Choice c;
    if (emode == Emode_EB || emode == Emode_GS || emode == Emode_FC) {
        c.Energy = List_Element(e_list, i);
        c.Set_Spin = true;
        c.Spin = List_Element(j_list, i);
    } else if (emode == Emode_EN && out_endf) {
        // Set_Err with Err left false switches the analysis off for this point, instead of keeping
        // the flag of the point before.
        c.Set_Err = true;
        if (n_points == 1) {
            c.Err = true;
            c.Energy = List_Element(e_list, 1);
        } else if (n_points == 2) {
            // Random files of one energy: first a point without, then one with uncertainties.
            c.Err = (i == 2);
            c.Energy = List_Element(e_list, 1);
        } else if (i == 1) {
            c.Energy = e_first;
        } else if (i == 2) {
            c.Energy = e_last;
        } else if (i == n_points) {
            c.Energy = e_first;
        } else {
            c.Err = true;
            c.Energy = List_Element(e_list, i - 2);
        }
    } else {
        c.Energy = List_Element(e_list, i);
    }
    return c;
}

void Form_Run_Name() {
    Run.Run_Name_Short = "ZOV_" + Text_Of(Run.Z_CN) + "_" + Text_Of(Run.A_CN);
    // The second member keeps the name of the first, so both share one result file and one
    // deviation file in tmp, which Evaluate_Covariances starts for the first and extends for the
    // second.
    if (Run.I_Sys_Pair <= 1) {
        Run.Run_Name = Run_Name_Of(Run.Z_CN, Run.A_CN, Run.Two_Systems, Run.Z_CN2, Run.A_CN2, Run.Emode,
                                   Run.I_Iso, Run.Energy, Run.I_Mode_selected);
    }
    Run.Result_File = "out/" + Run.Run_Name + ".dat";
    if (!Run.Batch_Mode) {
        // The placeholder itself is overwritten, so a later call finds the formed name and keeps
        // it. An empty name leaves LMD_File unchanged.
        if (Run.LMD_Name == "$Events.lmd") Run.LMD_Name = Run.Run_Name + ".lmd";
        if (!Run.LMD_Name.empty()) Run.LMD_File = LMD_Path_Of(Run.LMD_Name);
    }
}

void Choose_Energy_Point(const support::Bounded_array<float>& e_list,
                         const support::Bounded_array<float>& j_list) {
    const Energy_Point_Choice c = Energy_Point_Of(Run.Emode, Run.Out_ENDF, Run.I_Energy, Run.N_Energies,
                                                  e_list, j_list, Run.E_first, Run.E_last);
    Run.Energy = c.Energy;
    if (c.Set_Spin) Run.Spin_Input = c.Spin;
    if (c.Set_Err) Run.Err_Analysis = c.Err;
    // The second member of a pair is calculated at the energy given for it.
    if (Run.Two_Systems && Run.I_Sys_Pair == 2) Run.Energy = Run.E_CN2;
}

void Form_Point_Name() {
    Run.Run_Name_E = Point_Name_Of(Run.Z_CN, Run.A_CN, Run.Emode, Run.I_Iso, Run.Energy, Run.I_Mode_selected);
    if (Run.Batch_Mode) {
        if (Run.LMD_Name == "$Events.lmd") Run.LMD_Name = Run.Run_Name_E + ".lmd";
        if (!Run.LMD_Name.empty()) Run.LMD_File = LMD_Path_Of(Run.LMD_Name);
    }
}

}  // namespace zov::shell
