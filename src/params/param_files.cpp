// ZOV parameter files: the reader, the parameter dump and the fit record.
#include "params/param_files.h"

#include <array>
#include <cmath>
#include <optional>

#include "params/parameters.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/bounded_array.h"
#include "support/line_writer.h"
#include "support/text.h"

namespace zov::params {

namespace {

using M = Model_Parameters;
using platform::Console_Line;
using support::Line;

// Run-state values that parameter files may set, by their upper-case key.
struct Run_Key {
    // Must be spelled in upper case: it is compared as it stands with a key that
    // Read_Parameter_Line has already raised.
    std::string_view Key;
    // Points straight into the run state, so an assignment takes effect there at once.
    float* Value;
};
// Is_Run_Key and Assign_Key both walk this table, so a key added here is known to both; the array
// size has to grow with it. The first entry lets the Chisqr_Fit_min line written by
// Append_Fit_Parameters be read back.
const std::array<Run_Key, 3> Run_Keys{{
    {"CHISQR_FIT_MIN", &run::Run.Chisqr_Fit_min},
    {"EOSCALE", &run::Run.EOScale},
    {"D_PAR_FAC", &run::Run.D_Par_Fac},
}};

// One line of tmp/ParameterUpdate.dat: text, the nominal value (none: nullptr), text after it.
// The line with Date set carries the date and time after its text.
struct Dump_Line {
    // Holds the key with its "=" as the reader expects it. Text that starts with "'" is a comment
    // to the reader, so the settings quoted that way near the top of the table change nothing when
    // the dump is read back.
    std::string_view Before;
    // A pointer to a member, not a value: it is applied to Par when the dump is written, so the
    // table itself stays constant.
    Param_Member Value;
    std::string_view After;
    // The default lets entries leave this out; the one line that carries the date sets it.
    bool Date = false;
};

// clang-format off
const Dump_Line Dump_Lines[] = {
    {"' ZOV-Y2023/V2.2", nullptr, ""},
    {" ", nullptr, ""},
    {"'************************************************", nullptr, ""},
    {"' This update was written on ", nullptr, "", true},
    {"'************************************************", nullptr, ""},
    {" ", nullptr, ""},
    {"'  Emax_valid = 100      /' Maximum allowed excitation energy '/", nullptr, ""},
    {"'  Eexc_min_multi = 3            /' Threshold for calc. of multi-chance fission '/", nullptr, ""},
    {"' _Delta_S0 = 0         /' Shell effect for SL, for individual systems '/", nullptr, ""},
    {"'  EOscale = 1.0  /' Scaling factor for even-odd structure in yields '/", nullptr, ""},
    {"'  Emode = 1      /' 0: E over BF_B; 1: E over gs; 2: E_neutron; 12: E_proton '/", nullptr, ""},
    {"    _P_DZ_Mean_S1 = ", &M::Nom_P_DZ_Mean_S1, ""},
    {"    _P_corr_S1 = ", &M::Nom_P_corr_S1, ""},
    {"    _P_DZ_Mean_S2 =", &M::Nom_P_DZ_Mean_S2, ""},
    {"    _P_DZ_Mean_S3 =", &M::Nom_P_DZ_Mean_S3, "   /' Shift of mean Z of Mode 3 '/"},
    {"    _P_DZ_Mean_S4 =", &M::Nom_P_DZ_Mean_S4, "   /' Shell around Z=82 '/"},
    {"    _P_DZ_Mean_SL5 =", &M::Nom_P_DZ_Mean_SL5, ""},
    {"    _P_DZ_Mean_S5 =", &M::Nom_P_DZ_Mean_S5, "   /' Shell around Z=36 '/"},
    {"    ZC_Mode_SL5 =", &M::ZC_Mode_SL5, "   /' Maximum at Pu, higher ZC_Mode_SL5 -> towards Am etc. '/"},
    {"    _P_Z_Curv_S1 =", &M::Nom_P_Z_Curv_S1, ""},
    {"    P_Z_Curvmod_S1 =", &M::P_Z_Curvmod_S1, "   /' Scales energy-dependent shift '/"},
    {"    _P_Z_Curv_S2 =", &M::Nom_P_Z_Curv_S2, ""},
    {"    _S2leftmod =", &M::Nom_S2leftmod, "   /' Asymmetry in diffuseness of S2 mass peak '/"},
    {"    P_Z_Curvmod_S2 =", &M::P_Z_Curvmod_S2, "   /' Scales energy-dependent shift '/"},
    {"    _P_A_Width_S2 =", &M::Nom_P_A_Width_S2, "   /' A width of Mode 2 (box) '/"},
    {"    Fmod_slope_S2 = ", &M::Fmod_slope_S2, "   /' Slope modification of linear part of potential '/"},
    {"    _P_Z_Curv_S3 =", &M::Nom_P_Z_Curv_S3, ""},
    {"    P_Z_Curvmod_S3 =", &M::P_Z_Curvmod_S3, "   /' Scales energy-dependent shift '/"},
    {"    _P_Z_Curv_S4 =", &M::Nom_P_Z_Curv_S4, "   /' assumed to be equal to S1 '/"},
    {"    P_Z_Curvmod_S4 =", &M::P_Z_Curvmod_S4, "   /' assumed to be equal to S1 '/"},
    {"    _P_Z_Curv_SL5 =", &M::Nom_P_Z_Curv_SL5, ""},
    {"    _P_Z_Curv_S5 =", &M::Nom_P_Z_Curv_S5, ""},
    {"    P_Z_Curvmod_S5 =", &M::P_Z_Curvmod_S5, "   /' Scales energy-dependent shift '/"},
    {"    _P_Shell_S1 =", &M::Nom_P_Shell_S1, "   /' Shell effect for Mode 1 (S1) '/"},
    {"    _P_Shell_S2 =", &M::Nom_P_Shell_S2, "   /' Shell effect for Mode 2 (S2) '/"},
    {"    _P_Shell_S3 =", &M::Nom_P_Shell_S3, "   /' Shell effect for Mode 3 (SA) '/"},
    {"    _P_Shell_S4 =", &M::Nom_P_Shell_S4, "   /' Shell near Z = 84, deduced from S1 '/"},
    {"    _P_Shell_SL5 =", &M::Nom_P_Shell_SL5, ""},
    {"    _P_Shell_S5 =", &M::Nom_P_Shell_S5, ""},
    {"    P_S5_mod =", &M::P_S5_mod, ""},
    {"    _PZ_S3_olap_pos =", &M::Nom_PZ_S3_olap_pos, "   /' Pos. of S3 shell in light fragment (in Z) '/"},
    {"    _PZ_S3_olap_curv =", &M::Nom_PZ_S3_olap_curv, ""},
    {"    ETHRESHSUPPS1 =", &M::ETHRESHSUPPS1, ""},
    {"    ESIGSUPPS1 =", &M::ESIGSUPPS1, ""},
    {"    Level_S11 =", &M::Level_S11, "   /' Level for mode S11 (higher values means more symmetric fission) '/"},
    {"    Shell_fading =", &M::Shell_fading, "   /' fading of shell effect with E* '/"},
    {"    _T_low_S1 =", &M::Nom_T_low_S1, "   /' Slope parameter for tunneling '/"},
    {"    _T_low_S2 =", &M::Nom_T_low_S2, "   /' Slope parameter for tunneling '/"},
    {"    _T_low_S3 =", &M::Nom_T_low_S3, "   /' Slope parameter for tunneling '/"},
    {"    _T_low_S4 =", &M::Nom_T_low_S4, "   /' Slope parameter for tunneling '/"},
    {"    _T_low_S5 =", &M::Nom_T_low_S5, ""},
    {"    _T_low_SL =", &M::Nom_T_low_SL, "   /' Slope parameter for tunneling '/"},
    {"    T_low_S11 =", &M::T_low_S11, "   /' Slope parameter for tunneling '/"},
    {"    T_low_S22 =", &M::T_low_S22, ""},
    {"    _P_att_pol =", &M::Nom_P_att_pol, ""},
    {"    P_att_pol2  =", &M::P_att_pol2, ""},
    {"    P_att_pol3 =", &M::P_att_pol3, ""},
    {"    _P_att_rel =", &M::Nom_P_att_rel, "   /' Relative portion of attenuation '/"},
    {"    _dE_Defo_S1 =", &M::Nom_dE_Defo_S1, "   /' Deformation energy expense for Mode 1 '/"},
    {"    _dE_Defo_S2 =", &M::Nom_dE_Defo_S2, "   /' Deformation energy expense for Mode 2 '/"},
    {"    _dE_Defo_S3 =", &M::Nom_dE_Defo_S3, "   /' Deformation energy expense for Mode 3 '/"},
    {"    _dE_Defo_S4 =", &M::Nom_dE_Defo_S4, "   /' Deformation energy expense for Mode 4, deduced from S1 '/"},
    {"    _dE_Defo_S5 =", &M::Nom_dE_Defo_S5, "   /' Deformation energy expense for Mode 5 '/"},
    {"    _betaL0 =", &M::Nom_betaL0, ""},
    {"    _betaL1 =", &M::Nom_betaL1, ""},
    {"    _betaH0 =", &M::Nom_betaH0, "   /' Offset for deformation of heavy fragment '/"},
    {"    ' _betaH0 = 48.2      ' This value in combination with EDISSFRAC = 0.35 gets nu-bar correct for U235T and Cf252SF", nullptr, ""},
    {"    _betaH1 =", &M::Nom_betaH1, ""},
    {"    _dbeta_S3 =", &M::Nom_dbeta_S3, ""},
    {"    kappa =", &M::kappa, "   /' N/Z dedendence of A-asym. potential '/"},
    {"    TCOLLFRAC =", &M::TCOLLFRAC, "   /' Tcoll per energy gain from saddle to scission '/"},
    {"    _ECOLLFRAC =", &M::Nom_ECOLLFRAC, "   /' Fraction of pot. energy gain from saddle to scission, going into coll. excitations '/"},
    {"    TFCOLL =", &M::TFCOLL, ""},
    {"    TCOLLMIN =", &M::TCOLLMIN, ""},
    {"    ESHIFTSASCI_intr =", &M::ESHIFTSASCI_intr, "   /' Shift of saddle-scission energy '/"},
    {"    ESHIFTSASCI_coll =", &M::ESHIFTSASCI_coll, "   /' Shift of saddle-scission energy '/"},
    {"    _EDISSFRAC =", &M::Nom_EDISSFRAC, ""},
    {"    Epot_shift =", &M::Epot_shift, ""},
    {"    SIGDEFO =", &M::SIGDEFO, ""},
    {"    SIGDEFO_0 =", &M::SIGDEFO_0, ""},
    {"    SIGDEFO_slope =", &M::SIGDEFO_slope, ""},
    {"    SIGENECK =", &M::SIGENECK, "   /' Width of TXE by fluctuation of neck length '/"},
    {"    EexcSIGrel =", &M::EexcSIGrel, ""},
    {"    DNECK =", &M::DNECK, "   /' Tip distance at scission / fm '/"},
    {"    FTRUNC50 =", &M::FTRUNC50, "   /' Truncation near Z = 50 '/"},
    {"    ZTRUNC50 =", &M::ZTRUNC50, "   /' Z value for truncation '/"},
    {"    FTRUNC28 =", &M::FTRUNC28, "   /' Truncation near Z = 28 '/"},
    {"    ZTRUNC28 =", &M::ZTRUNC28, "   /' Z value for truncation '/"},
    {"    ZMAX_S2 =", &M::ZMAX_S2, "   /' Maximum Z of S2 channel in light fragment '/"},
    {"    NTRANSFEREO =", &M::NTRANSFEREO, "   /' Steps for E sorting for even-odd effect '/"},
    {"    NTRANSFERE =", &M::NTRANSFERE, "    /' Steps for E sorting for energy division '/"},
    {"    Csort =", &M::Csort, "   /' Smoothing of energy sorting '/"},
    {"    PZ_EO_symm =", &M::PZ_EO_symm, "   /' Even-odd effect in Z at symmetry '/"},
    {"    PN_EO_symm =", &M::PN_EO_symm, "   /' Even-odd effect in N at symmetry '/"},
    {"    R_EO_THRESH =", &M::R_EO_THRESH, "   /' Threshold for asymmetry-driven even-odd effect'/"},
    {"    R_EO_SIGMA =", &M::R_EO_SIGMA, ""},
    {"    R_EO_Max =", &M::R_EO_Max, ""},
    {"    _POLARadd =", &M::Nom_POLARadd, "   /' Offset for enhanced polarization '/"},
    {"    POLARfac =", &M::POLARfac, "   /' Enhancement of polarization of liqu. drop '/"},
    {"    T_POL_RED =", &M::T_POL_RED, "   /' Reduction of temperature for sigma(Z) '/"},
    {"    _HOMPOL =", &M::Nom_HOMPOL, "   /' hbar omega of polarization oscillation '/"},
    {"    ZPOL1 =", &M::ZPOL1, "   /' Extra charge polarization of S1 '/"},
    {"    P_n_x =", &M::P_n_x, "   /' Enhanced inverse neutron x section '/"},
    {"    Tscale =", &M::Tscale, ""},
    {"    Econd =", &M::Econd, "   /' Pairing condenstation energy '/"},
    {"    Etrans =", &M::Etrans, "   /' Matching energy (const. temp to Fermi gas level density '/"},
    {"    T_orbital =", &M::T_orbital, "   /' From orbital ang. momentum '/"},
    {"    _Jscaling =", &M::Nom_Jscaling, "   /' General scaling of fragment angular momenta '/"},
    {"    Spin_odd =", &M::Spin_odd, "   /' RMS Spin enhancement for odd Z '/"},
    {"                                         /' Value of 0.4 adjusted to data. In conflict with Terv! '/", nullptr, ""},
    {"    Esort_extend =", &M::Esort_extend, "   /' Extension of energy range for E-sorting '/"},
    {"    Esort_slope =", &M::Esort_slope, "   /' Onset of E-sorting around symmetry '/"},
    {"    Esort_slope_S0 =", &M::Esort_slope_S0, "   /' Onset of E-sorting around symmetry for S0 channel '/"},
};

// One parameter line of a Fitpar.dat block: text, the value (a member of the parameter set or a
// run-state value), and whether the value starts at the next 14-column zone.
struct Fit_Line {
    // The spelling may differ in case from the dump (_DE_Defo_S1 here, _dE_Defo_S1 there), because
    // the reader raises keys to upper case before it looks them up.
    std::string_view Before;
    // When this is nullptr the value is taken through Run_Value, so an entry must set one of the
    // two; with both empty, Append_Fit_Parameters would dereference a null pointer.
    Param_Member Value;
    const float* Run_Value;
    // Affects the layout of the line and not its meaning, since the reader trims the value text.
    // "_T_low_S4 = " has 12 characters, so its value moves on to column 15.
    bool Zone;
};

// The order here is the order of the lines in a block. Where the dump table names a Nom_ member,
// this table names the member without that prefix, so a block records the values in use and not
// the nominal ones.
const Fit_Line Fit_Lines[] = {
    {"_P_DZ_Mean_S1 = ", &M::P_DZ_Mean_S1, nullptr, false},
    {"_P_corr_S1 =    ", &M::P_corr_S1, nullptr, false},
    {"_P_DZ_Mean_S2 = ", &M::P_DZ_Mean_S2, nullptr, false},
    {"_P_DZ_Mean_S3 = ", &M::P_DZ_Mean_S3, nullptr, false},
    {"_P_DZ_Mean_S4 = ", &M::P_DZ_Mean_S4, nullptr, false},
    {"_P_DZ_Mean_SL5 = ", &M::P_DZ_Mean_SL5, nullptr, false},
    {"_P_DZ_Mean_S5 = ", &M::P_DZ_Mean_S5, nullptr, false},
    {"_P_Z_Curv_S1 = ", &M::P_Z_Curv_S1, nullptr, false},
    {"P_Z_Curvmod_S1 = ", &M::P_Z_Curvmod_S1, nullptr, false},
    {"_P_Z_Curv_S2 = ", &M::P_Z_Curv_S2, nullptr, false},
    {"P_Z_Curvmod_S2 = ", &M::P_Z_Curvmod_S2, nullptr, false},
    {"_P_Z_Curv_S3 = ", &M::P_Z_Curv_S3, nullptr, false},
    {"P_Z_Curvmod_S3 = ", &M::P_Z_Curvmod_S3, nullptr, false},
    {"_P_Z_Curv_S4 = ", &M::P_Z_Curv_S4, nullptr, false},
    {"P_Z_Curvmod_S4 = ", &M::P_Z_Curvmod_S4, nullptr, false},
    {"_P_Z_Curv_S5 = ", &M::P_Z_Curv_S5, nullptr, false},
    {"P_Z_Curvmod_S5 = ", &M::P_Z_Curvmod_S5, nullptr, false},
    {"_P_Z_Curv_SL5 = ", &M::P_Z_Curv_SL5, nullptr, false},
    {"_PZ_S3_olap_pos = ", &M::PZ_S3_olap_pos, nullptr, false},
    {"_PZ_S3_olap_curv = ", &M::PZ_S3_olap_curv, nullptr, false},
    {"_S2leftmod = ", &M::S2leftmod, nullptr, false},
    {"_P_A_Width_S2 = ", &M::P_A_Width_S2, nullptr, false},
    {"Fmod_slope_S2 = ", &M::Fmod_slope_S2, nullptr, false},
    {"_Delta_S0 = ", &M::Delta_S0, nullptr, false},
    {"_P_Shell_S1 = ", &M::P_Shell_S1, nullptr, false},
    {"_P_Shell_S2 = ", &M::P_Shell_S2, nullptr, false},
    {"_P_Shell_S3 = ", &M::P_Shell_S3, nullptr, false},
    {"_P_Shell_S4 = ", &M::P_Shell_S4, nullptr, false},
    {"_P_Shell_SL5 = ", &M::P_Shell_SL5, nullptr, false},
    {"_P_Shell_S5 = ", &M::P_Shell_S5, nullptr, false},
    {"_DE_Defo_S1 = ", &M::dE_Defo_S1, nullptr, false},
    {"_DE_Defo_S2 = ", &M::dE_Defo_S2, nullptr, false},
    {"_DE_Defo_S3 = ", &M::dE_Defo_S3, nullptr, false},
    {"_DE_Defo_S4 = ", &M::dE_Defo_S4, nullptr, false},
    {"_DE_Defo_S5 = ", &M::dE_Defo_S5, nullptr, false},
    {"_BetaL0 = ", &M::betaL0, nullptr, false},
    {"_BetaL1 = ", &M::betaL1, nullptr, false},
    {"_BetaH0 = ", &M::betaH0, nullptr, false},
    {"_BetaH1 = ", &M::betaH1, nullptr, false},
    {"_dBeta_S3 = ", &M::dbeta_S3, nullptr, false},
    {"_ECOLLFRAC = ", &M::ECOLLFRAC, nullptr, false},
    {"_EDISSFRAC = ", &M::EDISSFRAC, nullptr, false},
    {"_T_low_S1 = ", &M::T_low_S1, nullptr, false},
    {"_T_low_S2 = ", &M::T_low_S2, nullptr, false},
    {"_T_low_S3 = ", &M::T_low_S3, nullptr, false},
    {"_T_low_S4 = ", &M::T_low_S4, nullptr, true},
    {"_T_low_S5 = ", &M::T_low_S5, nullptr, true},
    {"_T_low_SL = ", &M::T_low_SL, nullptr, true},
    {"_P_att_pol = ", &M::P_att_pol, nullptr, true},
    {"_P_att_rel = ", &M::P_att_rel, nullptr, true},
    {"_POLARadd = ", &M::POLARadd, nullptr, true},
    {"_HOMPOL = ", &M::HOMPOL, nullptr, true},
    {"PZ_EO_Symm = ", &M::PZ_EO_symm, nullptr, true},
    {"PN_EO_Symm = ", &M::PN_EO_symm, nullptr, true},
    {"R_EO_Thresh = ", &M::R_EO_THRESH, nullptr, true},
    {"R_EO_Sigma = ", &M::R_EO_SIGMA, nullptr, true},
    {"R_EO_Max = ", &M::R_EO_Max, nullptr, true},
    {"EOScale = ", nullptr, &run::Run.EOScale, true},
    {"_Jscaling = ", &M::Jscaling, nullptr, true},
    {"D_Par_Fac = ", nullptr, &run::Run.D_Par_Fac, true},
};
// clang-format on

}  // namespace

namespace {

// Reports a "/'" comment that is not closed on its line.
void Warn_Unclosed_Comment(std::string_view raw, const std::string& file_name, int64_t line_number) {
    // Shows the raw line rather than the stripped one, because the part that was dropped is what
    // the user has to look at.
    Console_Line("<W> Comment opened by /' is not closed in line " + support::Text_Of(line_number) + " of " +
                 file_name + "; the rest of the line is ignored: " + support::Trim(raw));
}

// Serves the choice of message for a value that is not finite, where the key must be recognised
// without assigning anything.
bool Is_Run_Key(const std::string& key) {
    for (const Run_Key& r : Run_Keys)
        if (r.Key == key) return true;
    return false;
}

// Sets the value of an upper-case key; false when the key is none of the reader's keys.
bool Assign_Key(const std::string& key, float value) {
    // The parameter table is asked first, so a key present in both tables would go to the
    // parameter and leave the run state alone.
    if (const Param_Entry* e = Find_Parameter_Key(key)) {
        // The member selection e->Nominal binds first and its result is then applied to Par. Just
        // the nominal member changes here; a separate working copy of the parameter keeps its
        // value.
        Par.*e->Nominal = value;
        return true;
    }
    for (const Run_Key& r : Run_Keys) {
        if (r.Key == key) {
            *r.Value = value;
            return true;
        }
    }
    // This result is the sole sign of an unknown key; the caller turns it into the console
    // message, and nothing has been changed.
    return false;
}

// Interprets one line of a parameter file.
void Read_Parameter_Line(std::string_view raw, const std::string& file_name, int64_t line_number) {
    bool unclosed = false;
    const std::string s = Strip_Parameter_Comments(raw, unclosed);
    // The warning does not end the work on the line: the text before the opening mark is still
    // interpreted, so "ZPOL1 = 1 /' note" warns and then sets ZPOL1 to 1.
    if (unclosed) Warn_Unclosed_Comment(raw, file_name, line_number);
    // Blank lines and pure comment lines end here without an echo, which covers the headings of
    // the dump and of the fit blocks.
    if (s.empty()) return;
    // Without a "=" there is nothing to split; the message already shows the text, so the line is
    // not echoed separately.
    if (s.find('=') == std::string::npos) {
        Console_Line("<E> Syntax error in " + s + " .");
        return;
    }
    // One "=" gives the two fields key and value. The count is taken before the cut because the
    // array below has room for exactly two.
    const int64_t n_fields = support::CC_count(s, "=");
    std::string key;
    std::string value_text;
    if (n_fields == 2) {
        support::Bounded_array<std::string> fields;
        // The bounds run from 1 to 2, so the key is field 1 and the value text is field 2.
        fields.Redim({1, 2});
        int64_t count = 0;
        support::CC_cut(s, "=", fields, count);
        key = support::Upper(support::Trim(fields(1)));
        value_text = support::Trim(fields(2));
        // Fitpar.dat records the chi-square of its block; it is no parameter.
        if (key == "CHISQR_FIT_PRESENT") return;
    }
    // The echo comes after the chi-square test, which keeps that line silent, and before the
    // remaining checks, so a rejected line is also shown ahead of its message.
    Console_Line(s);
    if (n_fields != 2) {
        Console_Line("<E> Syntax error in " + s + " .");
        return;
    }
    // The conversion to single comes before the finiteness test, so a number that is finite in
    // double but too large for a single is refused too. A text without a leading number gives 0,
    // which passes the test and is assigned.
    const float value = static_cast<float>(support::Val(value_text));
    // The key is looked up even though the value is refused, so that a misspelt key is reported as
    // unknown and not as a known key with a bad value.
    if (!std::isfinite(value)) {
        // (1E39 and above do not fit a single.) The value the key had stays.
        if (Find_Parameter_Key(key) || Is_Run_Key(key))
            Console_Line("<W> Readparameters: The value of " + key +
                         " is not a finite number; it is not taken.");
        else
            Console_Line("<E> Readparameters: Parameter " + key + " not defined.");
        return;
    }
    if (!Assign_Key(key, value)) Console_Line("<E> Readparameters: Parameter " + key + " not defined.");
}

}  // namespace

// For "A = 1 /' x '/ ' rest" the loop drops the enclosed comment and keeps "A = 1  ' rest"; the
// cut at the remaining quote and the trim then leave "A = 1".
std::string Strip_Parameter_Comments(std::string_view line, bool& unclosed) {
    // One pass from left to right. The text kept so far never holds "/'"; after a comment is
    // removed, a "/" kept just before it and a "'" just after it form a new opening mark, as
    // they would when the line is joined and searched again.
    unclosed = false;
    std::string kept;
    // The kept text cannot be longer than the line, so this one allocation is enough.
    kept.reserve(line.size());
    size_t i = 0;
    // Equals i just while the character right after a removed comment is looked at. The starting
    // value npos cannot equal i, so the joining test fails until a first comment has been removed.
    size_t joined_at = std::string_view::npos;  // position where a comment was just removed
    while (i < line.size()) {
        size_t search_from = std::string_view::npos;
        // The length test keeps line[i + 1] inside the text; a "/" at the very end is ordinary
        // text.
        if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '\'') {
            // The search starts behind both characters of the mark, so its quote cannot serve as
            // the start of the closing mark as well: "/'/" opens a comment and does not close it.
            search_from = i + 2;
        } else if (line[i] == '\'' && i == joined_at && !kept.empty() && kept.back() == '/') {
            // The "/" was kept as ordinary text and now belongs to the new opening mark, so it is
            // taken back. In "//' x '/' y '/Z = 1" the first "/" is kept, " x " is removed, and
            // the quote at index 8 joins that "/" to open a second comment; the result is "Z = 1".
            kept.pop_back();
            search_from = i + 1;
        }
        if (search_from == std::string_view::npos) {
            kept += line[i];
            ++i;
            continue;
        }
        const size_t close = line.find("'/", search_from);
        if (close == std::string_view::npos) {
            unclosed = true;
            // Leaving the loop drops the rest of the line, while the text kept before the opening
            // mark is still returned.
            break;
        }
        // Steps over both characters of the closing mark. Nothing is put in place of the comment,
        // so the texts on its two sides touch: "1/' x '/2" becomes "12".
        i = close + 2;
        joined_at = i;
    }
    std::string s = support::Trim(kept);
    // This cut has to wait until the enclosed comments are gone; done earlier, it would stop at
    // the quote of the first "/'" and lose a setting that follows the comment. The second trim
    // removes the blanks that stood before the quote.
    if (const size_t quote = s.find('\''); quote != std::string::npos) s = support::Trim(s.substr(0, quote));
    return s;
}

bool Read_Parameter_File(const std::string& file_name) {
    // A missing file returns here without any message, so a caller that wants to tell the user
    // must do so itself, as Apply_My_Parameters does.
    if (!platform::File_Can_Read(file_name)) return false;
    // The name is compared exactly, here and for the lock below: the same file named with a
    // directory in front would be read without announcement and without lock.
    if (file_name == "Fitpar.dat") {
        Console_Line("File Fitpar.dat found.");
        Console_Line("Parameter values from file 'Fitpar.dat' are used as starting values.");
        Console_Line("To avoid this (and to keep the values of Parameters), ");
        Console_Line("the file Fitpar.dat must be renamed or deleted.");
    } else if (file_name == "MyParameters.dat") {
        Console_Line("File MyParameters.dat found.");
        Console_Line("Parameter values from file 'MyParameters.dat' are used.");
    }
    // Cooperating fit processes append to Fitpar.dat under its exclusive lock: read it under
    // the shared lock, so that no half-written block is taken (the reader's lock needs no
    // write access: a read-only Fitpar.dat is read).
    std::optional<platform::File_Lock> fit_lock;
    // The optional lives until the function returns, so the lock object outlasts both the last
    // read and the close. For other files it stays empty.
    if (file_name == "Fitpar.dat") fit_lock.emplace(file_name, platform::Lock_Mode::Shared);
    const int64_t fnum = platform::File_Free_Number();
    // Number 0 means that none is free, and the test order keeps File_Open from being called with
    // it. The open can still fail after the check at the top, and then the failure is reported.
    if (fnum == 0 || !platform::File_Open(fnum, file_name, platform::File_Mode::Read)) {
        Console_Line("<E> Cannot read file " + file_name + ".");
        return false;
    }
    std::string line;
    int64_t line_number = 0;
    while (platform::File_Read_Line(fnum, line)) {
        // Counted before the line is interpreted, so the first line is number 1 in the messages.
        ++line_number;
        // Values are assigned line by line, and a rejected line does not stop the reading or undo
        // earlier ones. As Fitpar.dat grows by appended blocks, the newest block decides the
        // values of the keys it holds.
        Read_Parameter_Line(line, file_name, line_number);
    }
    platform::File_Close(fnum);
    // Tells that the file was read to its end, not that its lines were accepted.
    return true;
}

void Apply_My_Parameters() {
    if (!run::Run.Read_MyParameters) return;
    // Tested here because Read_Parameter_File is silent about a file it cannot read, and the user
    // who asked for the file should learn that it is missing.
    if (!platform::File_Can_Read("MyParameters.dat")) {
        Console_Line("File MyParameters.dat not found.");
        return;
    }
    // The result can be ignored: if the open fails after the check above, the reader has already
    // reported it.
    Read_Parameter_File("MyParameters.dat");
}

void Write_Parameter_Update() {
    const std::string path = "tmp/ParameterUpdate.dat";
    const int64_t fnum = platform::File_Free_Number();
    if (fnum == 0 || !platform::File_Open(fnum, path, platform::File_Mode::Write))
        platform::Stop_Program(1, "<E> Cannot write file " + path + ".");
    // The text, the date or value, and the trailing text are joined from left to right in table
    // order. For ZPOL1 the trailing text is an enclosed comment, which the reader strips again, so
    // the line reads back as a plain setting.
    for (const Dump_Line& d : Dump_Lines) {
        Line l(d.Before);
        if (d.Date) l << platform::Local_Date_Time();
        // Lines of pure text have a null member pointer, which must not be applied to Par.
        if (d.Value) l << Par.*d.Value;
        l << d.After;
        platform::File_Line(fnum, l.str());
    }
    platform::File_Close(fnum);
}

void Append_Fit_Parameters() {
    const std::string path = "Fitpar.dat";
    // Cooperating processes append to the same file: one block at a time.
    platform::File_Lock lock(path);
    // The number and the open come after the lock, and the lock object is destroyed after
    // File_Close at the end of the function, so the block is written and closed before the lock
    // goes. Read_Parameter_File takes the shared lock on the same name.
    const int64_t fnum = platform::File_Free_Number();
    if (fnum == 0 || !platform::File_Open(fnum, path, platform::File_Mode::Append))
        platform::Stop_Program(1, "<E> Cannot write file " + path + ".");
    // Separates the blocks for a human reader; the parameter reader trims it to nothing.
    platform::File_Line(fnum, " ");
    // The leading quote makes this heading and the date line below comments, so they may hold free
    // text without being taken for settings.
    platform::File_Line(fnum, "' List of optimum Parameter values (set " +
                                  support::Text_Of(run::Run.I_Fit_Set) + ", thread " +
                                  support::Text_Of(run::Run.I_thread) + ") from Fit");
    platform::File_Line(fnum, "' Written on " + platform::Local_Date_Time());
    // Read_Parameter_Line recognises this key and passes over it, so the value is a record for the
    // user.
    platform::File_Line(fnum, (Line(" Chisqr_Fit_present = ") << run::Run.Chisqr_Fit_present).str());
    // Unlike the line before, this one is a run key: reading the file back sets Chisqr_Fit_min of
    // the run state to the recorded value.
    platform::File_Line(fnum, (Line(" Chisqr_Fit_min = ") << run::Run.Chisqr_Fit_min).str());
    for (const Fit_Line& f : Fit_Lines) {
        Line l(f.Before);
        if (f.Zone) l.Zone();
        // Entries without a parameter member, EOScale and D_Par_Fac, fall through to the run-state
        // pointer. The condition picks one side, so the null pointer of the other kind is not
        // touched.
        l << (f.Value ? Par.*f.Value : *f.Run_Value);
        platform::File_Line(fnum, l.str());
    }
    platform::File_Close(fnum);
}

}  // namespace zov::params
