#include "physics/deexcitation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "accum/accumulators.h"
#include "params/parameters.h"
#include "params/tables.h"
#include "physics/level_density.h"
#include "physics/masses.h"
#include "platform/console.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/portable_math.h"
#include "support/random.h"

namespace zov::physics {

using support::Bounded_array;
using support::CINT;

namespace {

// Temperature of (Z, A) at E with shell and pairing terms and the model's level-density
// parameters.
float T_Model(float Z, float A, float E) {
    const auto& P = params::Par;
    return T_Nucleus(1, 1, Z, A, E, P.Tscale, P.Econd, P.Etrans);
}

// Neutron separation energy S_n of (Z, A), blended from the ground-state, the pairing-free and
// the macroscopic mass differences by the spin factors c (pairing) and d (shell), together
// with the pairing-free difference S_u.
struct Separation {
    float S_n;
    float S_u;
};

Separation Separation_Energy(float Z, float A, float c, float d) {
    const int64_t Zi = CINT(Z);
    const float S_gs = Mass_GS(Zi, CINT(A - 1.0f)) - Mass_GS(Zi, CINT(A));
    const float S_u = U_Mass(Z, A - 1.0f) - U_Mass(Z, A);
    const float S_mac = Mass_Mac(Z, A - 1.0f, 0.0f) - Mass_Mac(Z, A, 0.0f);
    return {S_mac * (1.0f - d) + d * (S_u * (1.0f - c) + S_gs * c), S_u};
}

// Stores value at position i of a caller's list, or reports the overflow and drops it.
void Store_Or_Warn(Bounded_array<float>& list, int64_t i, float value, std::string_view name) {
    if (list.In_Bounds(i)) {
        list(i) = value;
        return;
    }
    support::Line line;
    line << "<W> " << std::string(name) << " out of bounds, Ifold = " << i;
    platform::Console_Line(line.str());
}

}  // namespace

void Prompt_Evap(int64_t I_frag, float& Z_out, float& A_out, float& E_io, Bounded_array<float>& En_list,
                 Bounded_array<float>& Tn_list, float Z, float A, float E, float /*T*/, float J,
                 Bounded_array<float>& Eg_list) {
    // Spin factors, fixed by the entry values of A and J: high spin fades the pairing and the
    // shell part of the separation energy.
    const float Jc = 12.0f * std::sqrt(A / 100.0f);
    const float c = J < Jc ? 0.65f * std::sqrt(1.0f - J / Jc) : 0.0f;
    const float d = J < 30.0f ? 0.9f - J / 30.0f : 0.0f;

    Evaporation.E_stop_evap = E_io;
    int64_t i = 1;   // next neutron position
    int64_t k = 0;   // last gamma position
    float t = 0.0f;  // time since scission
    Separation S = Separation_Energy(Z, A, c, d);

    if (E >= S.S_n) {
        while (true) {
            // Widths of the step.
            const float T2 = T_Model(Z, A - 1.0f, E - S.S_u);
            float Gamma_g = 0.0f;
            if (I_frag >= 1) {
                const float T1 = T_Model(Z, A, E);
                Gamma_g = 1e-9f * 0.624f * std::pow(A, 1.6f) * std::pow(T1, 5.0f);
            }
            const float level = 0.13f * std::pow(A - 1.0f, 0.66667f) * (T2 * T2);
            float Gamma_n = level * std::exp(-S.S_u / T2) - level / std::exp((E + S.S_u) / T2);
            t += support::Exp_Rnd(0.658f / Gamma_n);
            const int64_t Zi = CINT(Z);
            if (E - S.S_n < std::fabs(c * E_Pair(Zi, CINT(A - 1.0f)))) {
                const float reduction = std::exp(-12.0f / std::sqrt(A) / T2);
                const bool Z_even = Zi % 2 == 0;
                const bool N_even = CINT(A - Z - 1.0f) % 2 == 0;
                if (Z_even || N_even) Gamma_n *= reduction;
                if (Z_even && N_even) Gamma_n *= reduction;
            }

            // Gamma competition.
            bool gamma_emitted = false;
            if (support::Uniform_Rnd() < Gamma_g / (Gamma_n + Gamma_g)) {
                ++k;
                const float Eg = Egamma_Sample(Z, A, E);
                Store_Or_Warn(Eg_list, k, Eg, "Array_Eg");
                const int64_t b = CINT(1000.0f * Eg);
                if (b > 0) {
                    Event_Gammas.N_gamma_event += 1;
                    if (I_frag == 1) Event_Gammas.N_gamma_light += 1;
                    if (I_frag == 2) Event_Gammas.N_gamma_heavy += 1;
                    Event_Gammas.E_gamma_event += 1000.0f * Eg;
                    accum::Add_Egamma(b, 1.0);
                }
                E -= Eg;
                gamma_emitted = true;
            }
            if (E - S.S_n <= Evaporation.E_stop_evap) break;

            // Neutron emission: kinetic energy drawn from the evaporation spectrum, with a
            // correction for the temperature after emission at high energy. The daughter's
            // temperature at E - S_u is the same for every try (computed once).
            const float T2e = gamma_emitted ? T_Model(Z, A - 1.0f, E - S.S_u) : T2;
            float eps = 0.0f;
            bool accepted = false;
            for (int tries = 0; tries < 98 && !accepted; ++tries) {
                eps = support::Evap_Energy_Rnd(T2e, A - 1.0f);
                if (E - eps - T2e > 5.0f) {
                    const float T3 = T_Model(Z, A - 1.0f, E - eps - S.S_u);
                    const double r = support::Uniform_Rnd();
                    if (std::sqrt(std::exp(eps / T2e) / std::exp(eps / T3)) < r) continue;
                }
                accepted = E - S.S_n >= eps;
            }
            if (!accepted) break;

            A -= 1.0f;
            E = E - eps - S.S_n;
            S = Separation_Energy(Z, A, c, d);
            Store_Or_Warn(En_list, i, eps * (A - 1.0f) / A, "Array_En");
            Store_Or_Warn(Tn_list, i, t, "Array_Tn");
            ++i;
            if (!(E - S.S_n > Evaporation.E_stop_evap)) break;
        }
    }
    Z_out = Z;
    A_out = A;
    E_io = support::Max_S(E, 0.0f);
}

void Coulomb_March::Start(float A1, float Z1, float A2, float Z2, float TKE, float Ekin_sci) {
    A1_ = A1, Z1_ = Z1, A2_ = A2, Z2_ = Z2, TKE_ = TKE, Ekin_sci_ = Ekin_sci;
    mu_ = A1 * A2 / (A1 + A2);
    // A negative kinetic energy gives the speed 0 (no square root of a negative energy).
    const float full = TKE / mu_;
    V_ = full > 0.0f ? std::sqrt(full) : 0.0f;
    at_once_ = Ekin_sci > TKE;
    if (at_once_) return;
    d0_ = 1.44f * Z1 * Z2 / (TKE - Ekin_sci);
    d_ = d0_;
    V_ = 0.0f;
    grid_ = 0;
    s_ = 0.0f;
    t_last_ = -INFINITY;
}

float Coulomb_March::Speed(float t) {
    if (at_once_) return V_ * A2_ / (A1_ + A2_);
    if (t < t_last_) Start(A1_, Z1_, A2_, Z2_, TKE_, Ekin_sci_);
    t_last_ = t;
    // The three grids of the march, each from its first time while the time does not pass its
    // end: 0 to 1 in steps of 0.01, 1.1 to 10 in steps of 0.1, 11 to 100 in steps of 1 (single-
    // precision times); the march stops at the first grid time not below t.
    static constexpr float first[3] = {0.0f, 1.1f, 11.0f};
    static constexpr float end[3] = {1.0f, 10.0f, 100.0f};
    static constexpr float step[3] = {0.01f, 0.1f, 1.0f};
    float s = s_, d = d_, V = V_;
    const float inv_d0 = 1.0f / d0_, Z1 = Z1_, Z2 = Z2_, Ekin = Ekin_sci_, mu = mu_;
    while (grid_ < 3) {
        const float h = step[grid_], last = end[grid_];
        for (; s <= last; s += h) {
            if (t <= s) goto stop;
            const float E = (inv_d0 - 1.0f / d) * 1.44f * Z1 * Z2 + Ekin;
            V = std::sqrt(E / mu);
            d = d + 14.0f * V * h;
        }
        if (++grid_ < 3) s = first[grid_];
    }
stop:
    s_ = s, d_ = d, V_ = V;
    return V * A2_ / (A1_ + A2_);
}

float V_Coul_Acc(float A1, float Z1, float A2, float Z2, float TKE, float Ekin_sci, float t) {
    Coulomb_March march;
    march.Start(A1, Z1, A2, Z2, TKE, Ekin_sci);
    return march.Speed(t);
}

float E_GDR(float /*Z*/, float A) {
    return 18.0f / std::pow(A, 0.333333f) + 25.0f / std::pow(A, 0.1666667f);
}

float Width_GDR(float E0) {
    return 1.99f * std::pow(E0 / 10.0f, 1.6f);
}

float GDR_Axis_Factor(float beta, float gamma, float k) {
    if (gamma == 0.0f && beta == 0.0f) return 1.0f;
    return float(1.0 /
                 support::Exp_D(0.6307833850177863 * double(beta) *
                                support::Cos_D(double(gamma) - 2.0943944594688415 * (double(k) - 2.0))));
}

namespace {

// Work array of the GDR strength in 0.1-MeV bins 0..n, n = floor(0.5 + 10 E) but at least 1,
// all 0 (in the kept storage of Gamma_Work).
std::vector<float>& Strength_Bins(float E) {
    const float top = support::Floor_S(0.5f + 10.0f * E);
    const int64_t n = top >= 1.0f ? int64_t(top) : 1;
    std::vector<float>& S = Gamma_Work.S;
    // The storage grows by doubling, from room for 102.3 MeV on, so that it is seldom made.
    const size_t size = size_t(n) + 1;
    if (S.capacity() < size) {
        const size_t room = std::max<size_t>(size, std::max<size_t>(1024, 2 * S.capacity()));
        S.reserve(room);
        Gamma_Work.grid.reserve(room);
        Gamma_Work.decay.reserve(room);
    }
    S.assign(size, 0.0f);
    return S;
}

// Bin of a real position, or -1 when it is no valid bin of S.
int64_t Bin_Of(const std::vector<float>& S, double position) {
    int64_t i = 0;
    if (!support::Index_Of(position, i) || i < 0 || i >= int64_t(S.size())) return -1;
    return i;
}

// Rejection sampling from the binned strength S with maximum m over 0..E: x = 10 E r1 is
// accepted when S at its bin reaches y = m r2. A position outside the bins reads 0.
float Sample_Strength(const std::vector<float>& S, float m, float E) {
    while (true) {
        const float x = float(double(10.0f * E) * support::Uniform_Rnd());
        const float y = float(double(m) * support::Uniform_Rnd());
        const int64_t i = Bin_Of(S, x);
        const float value = i >= 0 ? S[size_t(i)] : 0.0f;
        if (value >= y) return x / 10.0f;
    }
}

}  // namespace

float Egamma_Sample(float Z, float A, float E) {
    if (!std::isfinite(E) || E >= Egamma_E_Limit) return 0.0f;
    std::vector<float>& S = Strength_Bins(E);
    const float E0 = E_GDR(Z, A);
    const float G = Width_GDR(E0);
    const float T = T_Model(Z, A, E);
    float m = 0.0f;
    for (float Eg = 0.1f; Eg <= E; Eg += 0.1f) {
        const float q = Eg * Eg - E0 * E0;
        const float value =
            Eg * G * (std::pow(Eg, 3.0f) / (T * T)) * std::exp(-Eg / T) / (E0 * E0 * (G * G) + q * q);
        const int64_t i = Bin_Of(S, 10.0 * double(Eg));  // bin rounded in double precision
        if (i < 0) continue;
        S[size_t(i)] = value;
        if (value > m) m = value;
    }
    return Sample_Strength(S, m, E);
}

float Egamma_Sample_Defo(float Z, float A, float E) {
    if (!std::isfinite(E) || E >= Egamma_E_Limit) return 0.0f;
    Gamma_Sample_Work& W = Gamma_Work;
    std::vector<float>& S = Strength_Bins(E);
    const float T = T_Model(Z, A, E);
    // Ground-state deformation; a nucleus outside the table reads as spherical.
    const int64_t N_gs = CINT(A - Z);
    const int64_t Z_gs = CINT(Z);
    const auto& table = params::Tables.Beta_gs;
    const float beta = table.In_Bounds(N_gs, Z_gs) ? table(N_gs, Z_gs) : 0.0f;
    // The resonance components, once per nucleus.
    const uint32_t Z_bits = std::bit_cast<uint32_t>(Z), A_bits = std::bit_cast<uint32_t>(A),
                   beta_bits = std::bit_cast<uint32_t>(beta);
    if (!W.valid || W.Z_bits != Z_bits || W.A_bits != A_bits || W.beta_bits != beta_bits) {
        const float gamma = 47.4f - 120.0f * beta;
        for (int k = 1; k <= 3; ++k) {
            W.E0k[k] = E_GDR(Z, A) * GDR_Axis_Factor(beta, gamma, float(k));
            W.Gk[k] = Width_GDR(W.E0k[k]);
            W.E0k2[k] = W.E0k[k] * W.E0k[k];
            W.width_term[k] = W.E0k[k] * (W.Gk[k] * W.Gk[k]) * W.E0k[k];
        }
        W.valid = true, W.Z_bits = Z_bits, W.A_bits = A_bits, W.beta_bits = beta_bits;
    }
    // The energy grid up to E (made once, extended when E goes beyond it) and the decay factor
    // of each point, once for all three components.
    std::vector<Gamma_Grid_Point>& grid = W.grid;
    float Eg = grid.empty() ? 0.1f : grid.back().Eg + 0.1f;
    for (; Eg <= E; Eg += 0.1f) {
        int64_t index = -1;
        if (!support::Index_Of(double(10.0f * Eg), index) || index < 0) index = -1;
        grid.push_back({Eg, Eg * Eg, std::pow(Eg, 3.0f), index});
    }
    size_t points = 0;
    while (points < grid.size() && grid[points].Eg <= E) ++points;
    std::vector<float>& decay = W.decay;
    decay.resize(points);
    for (size_t i = 0; i < points; ++i) decay[i] = std::exp(-grid[i].Eg / T);
    const int64_t bins = int64_t(S.size());
    float m = 0.0f;
    for (int k = 1; k <= 3; ++k) {
        const float Gk = W.Gk[k], E0k2 = W.E0k2[k], width_term = W.width_term[k];
        for (size_t i = 0; i < points; ++i) {
            const Gamma_Grid_Point& p = grid[i];
            if (p.index < 0 || p.index >= bins) continue;
            const float q = p.Eg2 - E0k2;
            float& bin = S[size_t(p.index)];
            bin += p.Eg * Gk / (width_term + q * q) * decay[i] * p.cube;
            if (bin > m) m = bin;
        }
    }
    return Sample_Strength(S, m, E);
}

}  // namespace zov::physics
