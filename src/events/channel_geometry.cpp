// First set-up stage of a bin: positions, deformations and charge polarisation of the
// fission channels.
#include "analyzers/analyzer_arrays.h"
#include "events/channel_setup.h"
#include "events/setup_helpers.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "physics/masses.h"
#include "physics/scission.h"
#include "run/run_state.h"
#include "support/numerics.h"
#include "support/portable_math.h"

namespace zov::events {

using analyzers::Arr;
using analyzers::Get_Fixed;
using analyzers::Set_Fixed;
using params::Par;
using support::CINT;

namespace {

void Put_Beta(int64_t c, int64_t f, int64_t Z, float beta) {
    Set_Fixed(Arr.Beta, "Beta", beta, c, f, Z);
}

void Put_Edefo(int64_t c, int64_t f, int64_t Z, float E) {
    Set_Fixed(Arr.Edefo, "Edefo", E, c, f, Z);
}

// Beta at a charge index; 0 outside the table (an index formed from a NaN is outside).
float Beta_At(int64_t c, int64_t f, int64_t Z) {
    return Get_Fixed(Arr.Beta, c, f, Z);
}

// Step 1 and 2: hot-fragment limit and channel positions (in double, stored in single).
void Channel_Positions(float Zs, float As) {
    Channel_Setup& S = Setup;
    const double Zd = Zs;
    const double Ad = As;
    S.E_hot_thresh = float(900.0 * support::Exp_D(-(Zd * Zd / Ad) / 13.0));
    const double slope = support::Pow_D(Zd, 1.3) / Ad * 21.6666666666666;
    S.ZC_Mode_0 = float(0.5 * Zd);
    S.ZC_Mode_1 =
        float(19.0000000000001 + slope + double(Par.P_DZ_Mean_S1) + (Zd - 92.0) * double(Par.P_corr_S1));
    S.ZC_Mode_2 =
        float(22.0000000000001 + slope + double(Par.P_DZ_Mean_S2) + 0.055 * (Ad - 236.0 * Zd / 92.0));
    S.ZC_Mode_3 = float(5.5 + double(S.ZC_Mode_2) + double(Par.P_DZ_Mean_S3));
    // moved towards symmetry
    S.ZC_Mode_3 = float(double(S.ZC_Mode_3) - 0.035 * (double(S.ZC_Mode_3) - double(S.ZC_Mode_0)));
    S.ZC_Mode_4 = 84.0f;
    S.N_fis = Frame.A_fis - Frame.Z_fis;
    S.ZC_Mode_5 = float(35.5 + 0.11 * double(S.N_fis - 100) + double(Par.P_DZ_Mean_S5));
    S.P_Z_Mean_S1 = S.ZC_Mode_1;
    S.P_Z_Mean_S2 = S.ZC_Mode_2;
    S.P_Z_Mean_S3 = S.ZC_Mode_3;
    S.P_Z_Mean_S4 = S.ZC_Mode_4;
    S.P_Z_Mean_S5 = S.ZC_Mode_5;
}

// Step 3: the reference line (row -1) and the super-long channel (row 0), whose equilibrium
// deformations are searched from the previous charge's result.
void Reference_And_Super_Long(float Zs, float As) {
    const int64_t Z_fis = Frame.Z_fis;
    float b1 = 0.3f;
    float b2 = 0.3f;
    for (int64_t Z1 = 10; Z1 <= Z_fis - 10; ++Z1) {
        const int64_t Z2 = Z_fis - Z1;
        const float z1 = float(Z1);
        const float z2 = float(Z2);
        const float A1 = As * z1 / Zs;
        const float A2 = As - A1;
        const float ref1 = physics::Beta_Light(Z1, Par.betaL0, Par.betaL1) - 0.1f;
        const float ref2 = physics::Beta_Light(Z2, Par.betaL0, Par.betaL1) - 0.1f;
        Put_Beta(-1, 1, Z1, ref1);
        Put_Beta(-1, 2, Z2, ref2);
        Put_Edefo(-1, 1, Z1, physics::E_Defo_LD(z1, A1, ref1));
        Put_Edefo(-1, 2, Z2, physics::E_Defo_LD(z2, A2, ref2));
        // Left unchanged by the search when it finds no lower energy.
        physics::Beta_Equi(b1, b2, A1, A2, z1, z2, Par.DNECK, b1, b2, run::Run.Fnum_Out);
        Put_Beta(0, 1, Z1, b1);
        Put_Beta(0, 2, Z2, b2);
        Put_Edefo(0, 1, Z1, physics::E_Defo_LD(z1, A1, b1));
        Put_Edefo(0, 2, Z2, physics::E_Defo_LD(z2, A2, b2));
    }
}

// Step 4: deformations of channels 1 to 7 and the deformation energies of 1 to 5. Channel 5
// copies channel 2's row 1, channels 6 and 7 rows 2 of channels 1 and 2, all of the same Z.
void Channel_Deformations(float Zs, float As) {
    const Channel_Setup& S = Setup;
    const float half = Zs / 2.0f;
    for (int64_t Z = 10; Z <= Frame.Z_fis - 10; ++Z) {
        const float z = float(Z);
        const float A_minus = As * (z - 0.5f) / Zs;
        const float A_plus = As * (z + 0.5f) / Zs;
        const float A_0 = As * z / Zs;
        const float light = physics::Beta_Light(Z, Par.betaL0, Par.betaL1);
        const float heavy = physics::Beta_Heavy(Z, Par.betaH0, Par.betaH1);

        const float b11 = half < S.ZC_Mode_1 ? At_Least_0(light) : At_Least_0(heavy);
        const float b12 = 0.208f;
        const float b21 = half < S.ZC_Mode_2 ? At_Least_0(light) : heavy;
        const float b22 = At_Least_0(heavy);
        const float b31 = At_Least_0(light - 0.1f);
        const float b32 = At_Least_0(heavy + Par.dbeta_S3);
        const float b41 = At_Least_0(light);
        const float b42 = 0.0f;
        const float b5 = At_Least_0(b21);
        const float b6 = At_Least_0(b12);
        const float b7 = At_Least_0(b22);

        Put_Beta(1, 1, Z, b11);
        Put_Beta(1, 2, Z, b12);
        Put_Edefo(1, 1, Z, physics::E_Defo_LD(z, A_minus, b11));
        Put_Edefo(1, 2, Z, physics::E_Defo_LD(z, A_minus, b12));
        Put_Beta(2, 1, Z, b21);
        Put_Beta(2, 2, Z, b22);
        Put_Edefo(2, 1, Z, physics::E_Defo_LD(z, A_minus, b21));
        Put_Edefo(2, 2, Z, physics::E_Defo_LD(z, A_plus, b22));
        Put_Beta(3, 1, Z, b31);
        Put_Beta(3, 2, Z, b32);
        Put_Edefo(3, 1, Z, physics::E_Defo_LD(z, A_minus, b31));
        Put_Edefo(3, 2, Z, physics::E_Defo_LD(z, A_plus, b32));
        Put_Beta(4, 1, Z, b41);
        Put_Beta(4, 2, Z, b42);
        Put_Edefo(4, 1, Z, physics::E_Defo_LD(z, A_minus, b41));
        Put_Edefo(4, 2, Z, physics::E_Defo_LD(z, A_minus, b42));
        Put_Beta(5, 1, Z, b5);
        Put_Beta(5, 2, Z, b5);
        const float e5 = physics::E_Defo_LD(z, A_0, b5);
        Put_Edefo(5, 1, Z, e5);
        Put_Edefo(5, 2, Z, e5);
        Put_Beta(6, 1, Z, b6);
        Put_Beta(6, 2, Z, b6);
        Put_Beta(7, 1, Z, b7);
        Put_Beta(7, 2, Z, b7);
    }
}

// The charge of the fragment of mass A in channel c (step 5), from the deformations of the
// fragment and its partner. Zu is the unchanged-charge-density charge of the fragment.
float Polarised_Charge(int64_t c, int64_t A, float Zs, float Zu) {
    Channel_Setup& S = Setup;
    const int64_t Z_fis = Frame.Z_fis;
    const int64_t Ac = Frame.A_fis - A;
    const float half = Zs / 2.0f;
    auto equi = [&](float b1, float b2) { return physics::Z_Equi(Z_fis, A, Ac, b1, b2, Par.DNECK); };
    // Charge moved out of fragments with 45 to 49.5 neutrons.
    auto neutron_bump = [&](float z) { return z - 0.55f * support::Bump4(float(A) - z, 45.0f, 49.5f); };
    switch (c) {
        case 0:
            return equi(Beta_At(0, 1, support::Int_Part(double(Zu + 0.5f))),
                        Beta_At(0, 2, support::Int_Part(double(Zs - Zu + 0.5f))));
        case 1: {
            float z = equi(Beta_At(1, 1, CINT(Zu + Par.ZPOL1)), Beta_At(1, 2, CINT(Zs - (Zu - Par.ZPOL1))));
            S.Zfrag = Zu + Par.ZPOL1;
            S.Zfrag = Zu - Par.ZPOL1;
            if (half < S.ZC_Mode_1) z = z + Par.POLARadd;
            z = z + Par.ZPOL1;
            if (Zs - z > z && Zs - z < 50.0f) z = Zs - 50.0f;
            return z;
        }
        case 2: {
            S.Zfrag = Zu;
            float z = equi(Beta_At(2, 1, CINT(Zu)), Beta_At(2, 2, CINT(Zs - Zu)));
            if (half < S.ZC_Mode_2) z = neutron_bump(z + Par.POLARadd);
            return z;
        }
        case 3:
            S.Zfrag = Zu;
            return neutron_bump(equi(Beta_At(3, 1, CINT(Zu)), Beta_At(3, 2, Z_fis - CINT(Zu))) +
                                Par.POLARadd);
        case 4:
            S.Zfrag = Zu;
            return equi(Beta_At(4, 1, CINT(Zu)), Beta_At(4, 2, Z_fis - CINT(Zu))) + Par.POLARadd;
        default:
            S.Zfrag = Zu;
            return equi(Beta_At(5, 2, CINT(Zu)), Beta_At(5, 1, CINT(Zs - Zu))) + Par.POLARadd;
    }
}

// Step 5: Zmean and Zshift of both rows of channels 0 to 5 (channel 5 with its rows exchanged:
// its position is a light-fragment charge).
void Charge_Polarisation(float Zs, float As) {
    const int64_t A_fis = Frame.A_fis;
    for (int64_t c = 0; c <= 5; ++c) {
        const int64_t own = (c == 5) ? 2 : 1;
        const int64_t partner = (c == 5) ? 1 : 2;
        for (int64_t A = 10; A <= A_fis - 10; ++A) {
            const int64_t Ac = A_fis - A;
            const float Zu = Zs * float(A) / As;
            const float z = Polarised_Charge(c, A, Zs, Zu);
            Set_Fixed(Arr.Zmean, "Zmean", z, c, own, A);
            Set_Fixed(Arr.Zshift, "Zshift", z - Zu, c, own, A);
            Set_Fixed(Arr.Zmean, "Zmean", Zs - z, c, partner, Ac);
            Set_Fixed(Arr.Zshift, "Zshift", Zu - z, c, partner, Ac);
        }
    }
}

}  // namespace

void Mass_Centres() {
    Channel_Setup& S = Setup;
    const float Zs = float(Frame.Z_fis);
    const float As = float(Frame.A_fis);
    for (int64_t k = 0; k <= 5; ++k) {
        const float ZC = S.*ZC_Mode[k];
        const int64_t r = (k == 4) ? 1 : 2;
        float s = 0.0f;
        for (int pass = 0; pass < 3; ++pass) {
            const float a = As * (ZC - s) / Zs;
            s = Get_Fixed(Arr.Zshift, k, r, CINT(a));
        }
        const float AC = As * (ZC - s) / Zs;
        S.*AC_Mode[k] = AC;
        S.*NC_Mode[k] = AC - ZC;
    }
}

void Channel_Geometry() {
    const float Zs = float(Frame.Z_fis);
    const float As = float(Frame.A_fis);
    Channel_Positions(Zs, As);
    Reference_And_Super_Long(Zs, As);
    Channel_Deformations(Zs, As);
    Charge_Polarisation(Zs, As);
    Mass_Centres();
}

}  // namespace zov::events
