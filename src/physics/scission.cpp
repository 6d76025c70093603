#include "physics/scission.h"

#include <cmath>
#include <vector>

#include "physics/masses.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/portable_math.h"

namespace zov::physics {

namespace {

// Elongated radius term (1 + 2/3 beta) A^0.3333333 of one fragment, in double; cube_root is
// A^0.3333333.
double Coulomb_Radius(float beta, double cube_root) {
    return (1.0 + 0.6666667 * double(beta)) * cube_root;
}

double Cube_Root(float A) {
    return support::Pow_D(double(A), 0.3333333);
}

float Coulomb_Of_Radii(float Z1, float Z2, float d, double r1, double r2) {
    return float(1.44 * double(Z1) * double(Z2) / (double(d) + 1.16 * (r2 + r1)));
}

}  // namespace

float E_Coul_Sci(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d) {
    return Coulomb_Of_Radii(Z1, Z2, d, Coulomb_Radius(beta1, Cube_Root(A1)),
                            Coulomb_Radius(beta2, Cube_Root(A2)));
}

float Beta_Light(int64_t Z, float b0, float b1) {
    return (float(Z) - b0) * b1 / 20.0f;
}

float Beta_Heavy(int64_t Z, float b0, float b1) {
    return (float(Z) - b0) * b1 / 20.0f;
}

float Z_Equi(int64_t Z, int64_t A1, int64_t A2, float beta1, float beta2, float d) {
    const float z1 = float(Z * A1) / float(A1 + A2);
    const float z2 = float(Z) - z1;
    const float a1 = float(A1);
    const float a2 = float(A2);
    float E[3];
    for (int k = -1; k <= 1; ++k) {
        const float zl = z1 + float(k);
        const float zh = z2 - float(k);
        E[k + 1] = E_LD(zl, a1, beta1) + E_LD(zh, a2, beta2) + E_Coul_Sci(zl, a1, beta1, zh, a2, beta2, d);
    }
    const float a = (E[2] + E[0] - 2.0f * E[1]) / 2.0f;
    const float b = (E[2] - E[0]) / 2.0f;
    float dz = -b / (2.0f * a);
    // A flat parabola has no vertex: the charge stays at the charge density.
    if (!std::isfinite(dz)) dz = 0.0f;
    if (dz < -2.0f || dz > 2.0f) dz = 0.0f;
    return z1 + dz;
}

namespace {

// The energy of the pair, E_LD(Z1, A1, b1) + E_LD(Z2, A2, b2) + E_Coul_Sci(...), split into the
// per-fragment parts that the grid search reuses: a fragment's liquid-drop energy and radius
// term depend on its own deformation only. Sums are formed as in the full expression, so a
// value from cached parts equals the directly computed one.
struct Fragment_Term {
    float E_ld;  // liquid-drop energy
    double r;    // elongated radius term of the Coulomb energy
};

struct Pair_Energy {
    float A1, A2, Z1, Z2, d;
    double root1 = Cube_Root(A1);
    double root2 = Cube_Root(A2);

    Fragment_Term Light(float b1) const { return {E_LD(Z1, A1, b1), Coulomb_Radius(b1, root1)}; }
    Fragment_Term Heavy(float b2) const { return {E_LD(Z2, A2, b2), Coulomb_Radius(b2, root2)}; }
    float operator()(const Fragment_Term& f1, const Fragment_Term& f2) const {
        return f1.E_ld + f2.E_ld + Coulomb_Of_Radii(Z1, Z2, d, f1.r, f2.r);
    }
    float operator()(float b1, float b2) const { return (*this)(Light(b1), Heavy(b2)); }
};

// The number of steps of a probe line, floor(x); none for a start that is no number (a NaN
// or infinite start has no line to walk; every energy of it is NaN and beats nothing, so the
// references keep the caller's values).
int64_t Line_Steps(float x) {
    int64_t steps = 0;
    if (!support::Index_Of(support::Floor_S(x), steps)) return 0;
    return steps;
}

}  // namespace

void Beta_Equi(float& beta1, float& beta2, float A1, float A2, float Z1, float Z2, float d, float beta1_start,
               float beta2_start, int64_t Fnum_Out) {
    const float h = 0.0005f;
    const float b1s = beta1_start;
    const float b2s = beta2_start;
    const Pair_Energy E{A1, A2, Z1, Z2, d};

    // Probe lines: beta1 one step off the start, beta2 walking away from its start while the
    // energy does not rise. The value remembered last carries over to the next line.
    float E_best = E(b1s, b2s);
    float d1 = 0.0f;
    float d2 = 0.0f;
    float E_line = 0.0f;
    const int64_t steps_down = Line_Steps(b2s / h);
    const int64_t steps_up = Line_Steps((1.0f - b2s) / h);
    struct Probe {
        float beta1_offset;
        float beta2_sign;
        int64_t steps;
    };
    const Probe probes[4] = {
        {+h, -1.0f, steps_down}, {+h, +1.0f, steps_up}, {-h, -1.0f, steps_down}, {-h, +1.0f, steps_up}};
    for (const Probe& p : probes) {
        const Fragment_Term light = E.Light(b1s + p.beta1_offset);
        for (int64_t i = 1; i <= p.steps; ++i) {
            const float value = E(light, E.Heavy(b2s + p.beta2_sign * (float(i) * h)));
            if (i > 1 && value > E_line) break;
            E_line = value;
        }
        if (E_line < E_best) {
            E_best = E_line;
            d1 = p.beta1_offset;
            d2 = p.beta2_sign * h;
        }
    }

    // Diagonal shells along the chosen direction: shell s holds the points m d1, (s - m) d2
    // for m = 1..s. The search ends after three shells without gain, or beyond shell 1000.
    // The points of all shells share their coordinates: b1 = b1s + m d1 for m = 1..s and
    // b2 = b2s + n d2 for n = 0..s-1, so the fragment terms are computed once per coordinate.
    float E_min = E(b1s, b2s);
    std::vector<Fragment_Term> light(1, Fragment_Term{});  // index m (0 unused)
    std::vector<Fragment_Term> heavy;                      // index n
    light.reserve(1002);
    heavy.reserve(1002);
    int64_t s = 1;
    int64_t s_improved = 0;
    while (true) {
        light.push_back(E.Light(b1s + float(s) * d1));
        heavy.push_back(E.Heavy(b2s + float(s - 1) * d2));
        for (int64_t m = 1; m <= s; ++m) {
            const int64_t n = s - m;
            const float value = E(light[size_t(m)], heavy[size_t(n)]);
            if (value < E_min) {
                E_min = value;
                beta1 = b1s + float(m) * d1;
                beta2 = b2s + float(n) * d2;
                s_improved = s;
            }
        }
        if (s - s_improved > 2) break;
        ++s;
        if (s > 1000) break;
    }

    if (s > 998) {
        support::Line line;
        line << "Beta_Equi not converged: ";
        line.Zone() << Z1;
        line.Zone() << s;
        if (platform::File_Is_Open(Fnum_Out)) {
            platform::File_Line(Fnum_Out, line.str());
        } else {
            platform::Console_Line(line.str());
        }
    }
}

}  // namespace zov::physics
