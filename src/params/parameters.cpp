// ZOV model parameters: the name table and the reset to the defaults.
#include "params/parameters.h"

#include <array>
#include <cctype>

namespace zov::params {

namespace {

using M = Model_Parameters;

// clang-format off
// An underscore parameter X: key "_X", nominal Nom_X, actual copy X.
#define U(X, key) Param_Entry{"_" #X, &M::Nom_##X, &M::X, key}
// A parameter X with the nominal copy only.
#define P(X, key) Param_Entry{#X, &M::X, nullptr, key}

// The parameters with defaults, in the order of the parameter dump; true: a reader key.
constexpr std::array Defaults_Table{
    U(P_DZ_Mean_S1, true),
    U(P_corr_S1, true),
    U(P_DZ_Mean_S2, true),
    U(P_DZ_Mean_S3, true),
    U(P_DZ_Mean_S4, true),
    U(P_DZ_Mean_SL5, true),
    U(P_DZ_Mean_S5, true),
    P(ZC_Mode_SL5, true),
    U(P_Z_Curv_S1, true),
    P(P_Z_Curvmod_S1, true),
    U(P_Z_Curv_S2, true),
    U(S2leftmod, true),
    P(P_Z_Curvmod_S2, true),
    U(P_A_Width_S2, true),
    P(Fmod_slope_S2, true),
    U(P_Z_Curv_S3, true),
    P(P_Z_Curvmod_S3, true),
    U(P_Z_Curv_S4, true),
    P(P_Z_Curvmod_S4, true),
    U(P_Z_Curv_SL5, true),
    U(P_Z_Curv_S5, true),
    P(P_Z_Curvmod_S5, true),
    U(P_Shell_S1, true),
    U(P_Shell_S2, true),
    U(P_Shell_S3, true),
    U(P_Shell_S4, true),
    U(P_Shell_SL5, true),
    U(P_Shell_S5, true),
    P(P_S5_mod, true),
    U(PZ_S3_olap_pos, true),
    U(PZ_S3_olap_curv, true),
    P(ETHRESHSUPPS1, true),
    P(ESIGSUPPS1, true),
    P(Level_S11, true),
    P(Shell_fading, true),
    U(T_low_S1, true),
    U(T_low_S2, true),
    U(T_low_S3, true),
    U(T_low_S4, true),
    U(T_low_S5, true),
    U(T_low_SL, true),
    P(T_low_S11, true),
    P(T_low_S22, false),
    U(P_att_pol, true),
    P(P_att_pol2, false),
    P(P_att_pol3, false),
    U(P_att_rel, true),
    U(dE_Defo_S1, true),
    U(dE_Defo_S2, true),
    U(dE_Defo_S3, true),
    U(dE_Defo_S4, true),
    U(dE_Defo_S5, true),
    U(betaL0, true),
    U(betaL1, true),
    U(betaH0, true),
    U(betaH1, true),
    U(dbeta_S3, true),
    P(kappa, true),
    P(TCOLLFRAC, true),
    U(ECOLLFRAC, true),
    P(TFCOLL, true),
    P(TCOLLMIN, true),
    P(ESHIFTSASCI_intr, true),
    P(ESHIFTSASCI_coll, true),
    U(EDISSFRAC, true),
    P(Epot_shift, true),
    P(SIGDEFO, true),
    P(SIGDEFO_0, true),
    P(SIGDEFO_slope, true),
    P(SIGENECK, true),
    P(EexcSIGrel, true),
    P(DNECK, true),
    P(FTRUNC50, false),
    P(ZTRUNC50, false),
    P(FTRUNC28, false),
    P(ZTRUNC28, false),
    P(ZMAX_S2, false),
    P(NTRANSFEREO, false),
    P(NTRANSFERE, false),
    P(Csort, false),
    P(PZ_EO_symm, true),
    P(PN_EO_symm, true),
    P(R_EO_THRESH, true),
    P(R_EO_SIGMA, true),
    P(R_EO_Max, true),
    U(POLARadd, true),
    P(POLARfac, true),
    P(T_POL_RED, true),
    U(HOMPOL, true),
    P(ZPOL1, false),
    P(P_n_x, false),
    P(Tscale, false),
    P(Econd, false),
    P(Etrans, false),
    P(T_orbital, false),
    U(Jscaling, true),
    P(Spin_odd, true),
    P(Esort_extend, false),
    P(Esort_slope, false),
    P(Esort_slope_S0, false),
};

// The further parameters; all are reader keys.
constexpr std::array Further_Table{
    U(Delta_S0, true),
    P(R_SUPP_S1, true),
    P(R_SUPP_S2, true),
    P(R_SUPP_S3, true),
};
// clang-format on

#undef U
#undef P

// Only `name` is folded to upper case; `upper_key` is compared as it stands, so the caller must
// fold it first. The name "_P_Shell_S1" matches the key "_P_SHELL_S1" but not "_P_Shell_S1", where
// 'H' meets 'h'.
bool Equal_Upper(std::string_view name, std::string_view upper_key) {
    // Equal lengths keep the index below inside `upper_key` and rule out prefix matches: without
    // this test SIGDEFO would match the key "SIGDEFO_0".
    if (name.size() != upper_key.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // std::toupper is defined only for EOF and values that fit an unsigned char, so a negative
        // char must be cast first. The key's character gets the same cast so that both sides
        // compare as non-negative values.
        if (std::toupper(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(upper_key[i]))
            return false;
    }
    return true;
}

}  // namespace

// The span views a constant table with static storage, so it stays valid for the whole run and its
// entries cannot be changed through it.
std::span<const Param_Entry> Default_Parameters() {
    return Defaults_Table;
}

std::span<const Param_Entry> Further_Parameters() {
    return Further_Table;
}

// Linear search through both tables. No name occurs twice, so the search order does not affect the
// result. An entry with File_Key false is passed over: "T_LOW_S22" gives nullptr although
// T_low_S22 is in the table. The underscore is part of the name, so "P_SHELL_S1" finds nothing.
const Param_Entry* Find_Parameter_Key(std::string_view upper_key) {
    // The loop variable must stay a reference: the returned address then points into the static
    // table and not to a local copy.
    for (const Param_Entry& e : Defaults_Table)
        if (e.File_Key && Equal_Upper(e.Name, upper_key)) return &e;
    for (const Param_Entry& e : Further_Table)
        if (e.File_Key && Equal_Upper(e.Name, upper_key)) return &e;
    return nullptr;
}

void Set_Parameter_Defaults() {
    // The defaults are the member initialisers; copy only the members that have one.
    static const Model_Parameters defaults{};
    // Assigning the whole struct instead would also reset Nom_Delta_S0, the suppression factors
    // and the actual copies. A new parameter with a default must be entered in Defaults_Table, or
    // this loop leaves it unchanged.
    for (const Param_Entry& e : Defaults_Table) Par.*e.Nominal = defaults.*e.Nominal;
}

}  // namespace zov::params
