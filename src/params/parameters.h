// ZOV model parameters: the named single-precision constants that steer the fission model.
//
// Every parameter has a nominal value. The parameters whose file key begins with an underscore
// ("_P_Shell_S1") also have an actual copy: the nominal member is Nom_X, the actual copy is X.
// The calculation reads only the actual copy of those; it holds the nominal value, or a
// perturbed one during uncertainty and fit calculations. Parameters without an underscore have
// the nominal member X only, and the calculation reads it directly.
//
// Lifetimes: the nominal set lives for the program run. The defaults (the member initialisers of
// the first block) are applied at start-up and, outside fit mode, again for every system by
// Set_Parameter_Defaults, which restores that block only. The further parameters keep what a
// parameter file or the dialog gave them; the actual copies are 0 until the first calculation
// fixes them. The run-state values that parameter files may also set (EOScale, D_Par_Fac,
// Chisqr_Fit_min) live in run::Run.
//
// Units: energies in MeV, lengths in fm; all values single precision.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zov::params {

struct Model_Parameters {
    // ---------------------------------------------------------------- defaults (nominal copy)
    // In the order of the parameter dump tmp/ParameterUpdate.dat.
    float Nom_P_DZ_Mean_S1 = -0.35f;  // shift of the mean Z of channel S1
    // correction of the S1 charge position with the Z of the fissioning nucleus
    float Nom_P_corr_S1 = -0.05f;
    float Nom_P_DZ_Mean_S2 = -0.75f;         // shift of the mean Z of channel S2
    float Nom_P_DZ_Mean_S3 = 0.3411598f;     // shift of the mean Z of channel S3
    float Nom_P_DZ_Mean_S4 = -0.01264502f;   // shell near Z = 82 (channel S4)
    float Nom_P_DZ_Mean_SL5 = 0.004502542f;  // shift of the mean Z of the SL5 component
    float Nom_P_DZ_Mean_S5 = 0.04706105f;    // shell near Z = 36 (channel S5)
    // Z of the compound nucleus where the SL5 component is largest (higher values move it towards americium)
    float ZC_Mode_SL5 = 44.4f;
    float Nom_P_Z_Curv_S1 = 0.3685676f;   // curvature in Z of channel S1
    float P_Z_Curvmod_S1 = 1.75f;         // scales the energy-dependent shift of channel S1
    float Nom_P_Z_Curv_S2 = 0.08923166f;  // curvature in Z of channel S2
    float Nom_S2leftmod = 0.789517f;      // asymmetry in the diffuseness of the S2 mass peak
    float P_Z_Curvmod_S2 = 10.0f;         // scales the energy-dependent shift of channel S2
    float Nom_P_A_Width_S2 = 11.7771f;    // mass width of channel S2 (box)
    // slope modification of the linear part of the potential (read by no calculation)
    float Fmod_slope_S2 = 1.0f;
    float Nom_P_Z_Curv_S3 = 0.072f;       // curvature in Z of channel S3
    float P_Z_Curvmod_S3 = 10.0f;         // scales the energy-dependent shift of channel S3
    float Nom_P_Z_Curv_S4 = 0.3791057f;   // curvature in Z of channel S4 (equal to S1)
    float P_Z_Curvmod_S4 = 1.75f;         // scales the energy-dependent shift of channel S4 (equal to S1)
    float Nom_P_Z_Curv_SL5 = 0.01f;       // curvature in Z of the SL5 component
    float Nom_P_Z_Curv_S5 = 0.053108f;    // curvature in Z of channel S5
    float P_Z_Curvmod_S5 = 10.0f;         // scales the energy-dependent shift of channel S5
    float Nom_P_Shell_S1 = -2.3f;         // shell effect of channel S1
    float Nom_P_Shell_S2 = -3.7f;         // shell effect of channel S2
    float Nom_P_Shell_S3 = -4.6f;         // shell effect of channel S3
    float Nom_P_Shell_S4 = -5.166961f;    // shell near Z = 84, deduced from S1
    float Nom_P_Shell_SL5 = -0.45f;       // shell effect of the SL5 component
    float Nom_P_Shell_S5 = -1.161867f;    // shell effect of channel S5
    float P_S5_mod = -0.035f;             // modification of channel S5
    float Nom_PZ_S3_olap_pos = 39.6806f;  // position in Z of the S3 shell in the light fragment
    // curvature of the S3 shell in the light fragment
    float Nom_PZ_S3_olap_curv = 0.004088318f;
    float ETHRESHSUPPS1 = 10.85f;        // threshold of an S1 suppression (read by no calculation)
    float ESIGSUPPS1 = 1.0f;             // width of an S1 suppression (read by no calculation)
    float Level_S11 = -0.1f;             // level of channel S11 (higher values mean more symmetric fission)
    float Shell_fading = 50.0f;          // fading of shell effects with excitation energy
    float Nom_T_low_S1 = 0.31f;          // slope parameter for tunnelling, S1
    float Nom_T_low_S2 = 0.330564f;      // slope parameter for tunnelling, S2
    float Nom_T_low_S3 = 0.33f;          // slope parameter for tunnelling, S3
    float Nom_T_low_S4 = 0.248264f;      // slope parameter for tunnelling, S4
    float Nom_T_low_S5 = 0.3039935f;     // slope parameter for tunnelling, S5
    float Nom_T_low_SL = 0.2999285f;     // slope parameter for tunnelling, super-long channel
    float T_low_S11 = 0.25f;             // slope parameter for tunnelling, S11
    float T_low_S22 = 0.3f;              // slope parameter for tunnelling, S22
    float Nom_P_att_pol = 1.5f;          // attenuation of the polarisation
    float P_att_pol2 = 0.0f;             // second attenuation term (read by no calculation)
    float P_att_pol3 = 0.0f;             // third attenuation term (read by no calculation)
    float Nom_P_att_rel = 1.0f;          // relative portion of attenuation
    float Nom_dE_Defo_S1 = -4.052881f;   // deformation-energy expense of channel S1
    float Nom_dE_Defo_S2 = -0.8115684f;  // deformation-energy expense of channel S2
    float Nom_dE_Defo_S3 = 0.0f;         // deformation-energy expense of channel S3
    float Nom_dE_Defo_S4 = -5.153027f;   // deformation-energy expense of channel S4, deduced from S1
    float Nom_dE_Defo_S5 = -0.7072742f;  // deformation-energy expense of channel S5
    float Nom_betaL0 = 24.0f;            // offset of the light-fragment deformation
    float Nom_betaL1 = 0.7047068f;       // slope of the light-fragment deformation
    float Nom_betaH0 = 48.2f;            // offset of the heavy-fragment deformation
    float Nom_betaH1 = 0.7f;             // slope of the heavy-fragment deformation
    float Nom_dbeta_S3 = 0.0f;           // deformation shift of channel S3
    float kappa = 0.0f;                  // N/Z dependence of the mass-asymmetric potential
    float TCOLLFRAC = 0.04f;             // collective temperature per energy gained from saddle to scission
    // fraction of the potential-energy gain from saddle to scission that goes into collective excitations
    float Nom_ECOLLFRAC = 0.0003472749f;
    float TFCOLL = 0.034f;             // collective-temperature parameter
    float TCOLLMIN = 0.12f;            // smallest collective temperature
    float ESHIFTSASCI_intr = -67.0f;   // shift of the saddle-to-scission energy (intrinsic)
    float ESHIFTSASCI_coll = -90.0f;   // shift of the saddle-to-scission energy (collective)
    float Nom_EDISSFRAC = 0.4107642f;  // energy-dissipation fraction
    float Epot_shift = 0.0f;           // shift of the potential energy
    float SIGDEFO = 0.165f;            // width of the fragment deformation
    float SIGDEFO_0 = 0.165f;          // second width parameter of the fragment deformation
    float SIGDEFO_slope = 0.0f;        // slope of that width (read by no calculation)
    float SIGENECK = 5.0f;       // width of the total excitation energy from fluctuations of the neck length
    float EexcSIGrel = 0.7f;     // relative width of the excitation energy
    float DNECK = 1.0f;          // tip distance at scission (fm)
    float FTRUNC50 = 1.0f;       // truncation factor near Z = 50 (read by no calculation)
    float ZTRUNC50 = 50.0f;      // Z of that truncation (read by no calculation)
    float FTRUNC28 = 0.56f;      // truncation factor near Z = 28 (read by no calculation)
    float ZTRUNC28 = 30.5f;      // Z of that truncation (read by no calculation)
    float ZMAX_S2 = 60.0f;       // largest Z of channel S2 in the light fragment (read by no calculation)
    float NTRANSFEREO = 6.0f;    // steps of energy sorting for the even-odd effect (read by no calculation)
    float NTRANSFERE = 12.0f;    // steps of energy sorting for the energy division (read by no calculation)
    float Csort = 0.5f;          // smoothing of the energy sorting (read by no calculation)
    float PZ_EO_symm = 2.6f;     // even-odd effect in Z at symmetry
    float PN_EO_symm = 2.6f;     // even-odd effect in N at symmetry
    float R_EO_THRESH = 0.398f;  // threshold of the asymmetry-driven even-odd effect
    float R_EO_SIGMA = 2.0f;     // width of the asymmetry-driven even-odd effect
    float R_EO_Max = 0.6f;       // largest asymmetry-driven even-odd effect
    float Nom_POLARadd = 0.4165792f;  // offset for enhanced polarisation
    float POLARfac = 1.0f;            // enhancement of the liquid-drop polarisation (read by no calculation)
    float T_POL_RED = 0.01f;          // reduction of the temperature for the Z width (read by no calculation)
    float Nom_HOMPOL = 1.61765f;      // hbar omega of the polarisation oscillation (MeV)
    float ZPOL1 = 0.0f;               // extra charge polarisation of S1
    float P_n_x = 0.0f;               // enhanced inverse neutron cross-section (read by no calculation)
    float Tscale = 1.0f;              // factor on the constant temperature of the level density
    float Econd = 2.0f;               // pairing condensation energy
    float Etrans = 7.0f;     // matching energy between constant-temperature and Fermi-gas level densities
    float T_orbital = 0.0f;  // contribution of the orbital angular momentum
    float Nom_Jscaling = 1.002303f;  // general scaling of fragment angular momenta
    float Spin_odd = 0.4f;           // enhancement of the rms spin for odd Z
    float Esort_extend = 1.5f;       // extension of the energy range of the energy sorting
    float Esort_slope = 0.04f;       // onset of the energy sorting around symmetry
    float Esort_slope_S0 = 0.2f;     // onset of the energy sorting around symmetry for the super-long channel

    // ---------------------------------------------------------------- further parameters
    // Not restored by Set_Parameter_Defaults: they keep values read from parameter files or set
    // in the dialog for the whole program run.
    float Nom_Delta_S0 = 0.0f;  // shell effect of the symmetric (super-long) channel (MeV); the
                                //   dialog sets it per system
    float R_SUPP_S1 = 0.0f;     // yield suppression factor of channel S1 (recomputed per bin by
                                //   the channel yields, so a file value has no effect)
    float R_SUPP_S2 = 0.0f;     // the same for channel S2
    float R_SUPP_S3 = 0.0f;     // the same for channel S3

    // ---------------------------------------------------------------- actual copies
    // Set for each calculation (nominal value, a Gaussian draw around it, or a stored draw);
    // 0 until the first calculation fixes them.
    float P_DZ_Mean_S1 = 0.0f;
    float P_corr_S1 = 0.0f;
    float P_DZ_Mean_S2 = 0.0f;
    float P_DZ_Mean_S3 = 0.0f;
    float P_DZ_Mean_S4 = 0.0f;
    float P_DZ_Mean_SL5 = 0.0f;
    float P_DZ_Mean_S5 = 0.0f;
    float P_Z_Curv_S1 = 0.0f;
    float P_Z_Curv_S2 = 0.0f;
    float S2leftmod = 0.0f;
    float P_A_Width_S2 = 0.0f;
    float P_Z_Curv_S3 = 0.0f;
    float P_Z_Curv_S4 = 0.0f;
    float P_Z_Curv_SL5 = 0.0f;
    float P_Z_Curv_S5 = 0.0f;
    float P_Shell_S1 = 0.0f;
    float P_Shell_S2 = 0.0f;
    float P_Shell_S3 = 0.0f;
    float P_Shell_S4 = 0.0f;
    float P_Shell_SL5 = 0.0f;
    float P_Shell_S5 = 0.0f;
    float PZ_S3_olap_pos = 0.0f;
    float PZ_S3_olap_curv = 0.0f;
    float T_low_S1 = 0.0f;
    float T_low_S2 = 0.0f;
    float T_low_S3 = 0.0f;
    float T_low_S4 = 0.0f;
    float T_low_S5 = 0.0f;
    float T_low_SL = 0.0f;
    float P_att_pol = 0.0f;
    float P_att_rel = 0.0f;
    float dE_Defo_S1 = 0.0f;
    float dE_Defo_S2 = 0.0f;
    float dE_Defo_S3 = 0.0f;
    float dE_Defo_S4 = 0.0f;
    float dE_Defo_S5 = 0.0f;
    float betaL0 = 0.0f;
    float betaL1 = 0.0f;
    float betaH0 = 0.0f;
    float betaH1 = 0.0f;
    float dbeta_S3 = 0.0f;
    float ECOLLFRAC = 0.0f;
    float EDISSFRAC = 0.0f;
    float POLARadd = 0.0f;
    float HOMPOL = 0.0f;
    float Jscaling = 0.0f;
    float Delta_S0 = 0.0f;
};

// The one parameter set of the program.
inline Model_Parameters Par;

// A member of the parameter set, by its place in Model_Parameters.
using Param_Member = float Model_Parameters::*;

// One named parameter: its name as written in parameter files (the key is the name in upper
// case), its nominal member, its actual copy (nullptr when it has none), and whether the
// parameter-file reader accepts it as a key.
struct Param_Entry {
    std::string_view Name;
    Param_Member Nominal;
    Param_Member Actual;
    bool File_Key;
};

// The 100 parameters with defaults, in the order of the parameter dump.
std::span<const Param_Entry> Default_Parameters();

// The further parameters of Model_Parameters (no defaults of their own): _Delta_S0 and the
// three suppression factors; all are parameter-file keys.
std::span<const Param_Entry> Further_Parameters();

// The entry of Model_Parameters whose upper-case name equals `upper_key` and that the
// parameter-file reader accepts; nullptr when there is none.
const Param_Entry* Find_Parameter_Key(std::string_view upper_key);

// Sets the 100 nominal parameters with defaults back to their defaults. Touches neither the
// actual copies nor the further parameters.
void Set_Parameter_Defaults();

}  // namespace zov::params
