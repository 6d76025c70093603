// Portable double-precision exp, log, pow, cos and sin.
//
// Method (all in IEEE double, no fused multiply-add, no extended precision):
// - Sums and products that must not lose bits are carried as unevaluated pairs hi + lo
//   ("double-double": error-free two-sum and Dekker's two-product).
// - exp: x = (64 k + j) ln2/64 + r with |r| <= ln2/128; e^x = 2^k 2^(j/64) e^r, with
//   2^(j/64) from a table kept as hi + lo and e^r from its Taylor polynomial; the scaling
//   by 2^k is exact except for subnormal results, which are rounded once.
// - log: x = 2^e m with m in [1, 2); m is multiplied by a short table value r_j near 1/m
//   so that t = m r_j - 1 is small (|t| < 1.13 2^-9) and exact as hi + lo; then
//   ln x = e ln2 - ln r_j + ln(1 + t), with ln(1 + t) from its series (plain double for
//   Log_D, hi + lo for pow).
// - pow: x^y = e^(y ln x) with ln x and the product y ln x carried as hi + lo, so the
//   exponent keeps about 70 bits even when it is near its overflow bound.
// - cos, sin: x = n pi/2 + y with pi/2 in four pieces (the first three short enough that
//   n times them is exact), y kept as hi + lo, then the Taylor polynomials on |y| <= pi/4.
// The tables are computed by the compiler from these same operations (constexpr), so
// they need no start-up code and cannot be used before they are set up.
#include "support/portable_math.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace zov::support {

namespace {

struct DD {
    double hi;
    double lo;
};

// a + b = s + e exactly, given |a| >= |b| (or a = 0).
constexpr DD Fast_Two_Sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a + b = s + e exactly, for any a and b.
constexpr DD Two_Sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo with hi holding the upper 26 bits (valid for |a| < 2^996).
constexpr DD Split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a b = p + e exactly (Dekker), for products that neither overflow nor underflow.
constexpr DD Two_Prod(double a, double b) {
    const double p = a * b;
    const DD as = Split(a);
    const DD bs = Split(b);
    return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

// Double-double arithmetic used to build the tables (about 104 bits).
constexpr DD DD_Add(DD a, DD b) {
    DD s = Two_Sum(a.hi, b.hi);
    const DD t = Two_Sum(a.lo, b.lo);
    s.lo += t.hi;
    s = Fast_Two_Sum(s.hi, s.lo);
    s.lo += t.lo;
    return Fast_Two_Sum(s.hi, s.lo);
}

constexpr DD DD_Neg(DD a) {
    return {-a.hi, -a.lo};
}

constexpr DD DD_Mul(DD a, DD b) {
    DD p = Two_Prod(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return Fast_Two_Sum(p.hi, p.lo);
}

constexpr DD DD_Div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = DD_Add(a, DD_Neg(DD_Mul(b, {q1, 0.0})));
    const double q2 = r.hi / b.hi;
    r = DD_Add(r, DD_Neg(DD_Mul(b, {q2, 0.0})));
    const double q3 = r.hi / b.hi;
    return DD_Add(Fast_Two_Sum(q1, q2), {q3, 0.0});
}

constexpr double Abs(double a) {
    return a < 0.0 ? -a : a;
}

// ln 2 to 106 bits, and split for exact multiples e ln2 (e up to 2^13 in magnitude):
// LN2_A has 40 significant bits, LN2_B is the next 53.
constexpr DD LN2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr double LN2_A = 0x1.62e42fefa2000p-1;
constexpr double LN2_B = 0x1.9ef35793c7673p-41;

// ln a for a in [1/2, 2] to about 104 bits: 2 atanh((a - 1) / (a + 1)) summed in
// double-double. Slow; only for the tables.
constexpr DD Log_Slow(double a) {
    const DD s = DD_Div({a - 1.0, 0.0}, Two_Sum(a, 1.0));
    const DD s2 = DD_Mul(s, s);
    DD sum = s;
    DD power = s;
    for (int k = 1; k < 200; ++k) {
        power = DD_Mul(power, s2);
        const DD term = DD_Div(power, {2.0 * k + 1.0, 0.0});
        sum = DD_Add(sum, term);
        if (Abs(term.hi) < 0x1p-112) break;
    }
    return DD_Add(sum, sum);
}

// e^a for |a| <= 1 to about 104 bits: Taylor series in double-double. Only for the tables.
constexpr DD Exp_Slow(DD a) {
    DD sum = {1.0, 0.0};
    DD term = {1.0, 0.0};
    for (int k = 1; k < 60; ++k) {
        term = DD_Div(DD_Mul(term, a), {double(k), 0.0});
        sum = DD_Add(sum, term);
        if (Abs(term.hi) < 0x1p-112) break;
    }
    return sum;
}

// ---------------------------------------------------------------- exp tables
constexpr int EXP_BITS = 6;
constexpr int EXP_N = 1 << EXP_BITS;

struct Exp_Table {
    DD two_pow[EXP_N];  // 2^(j/64), j = 0..63
};

constexpr Exp_Table Make_Exp_Table() {
    Exp_Table t{};
    for (int j = 0; j < EXP_N; ++j) t.two_pow[j] = Exp_Slow(DD_Mul(LN2, {double(j) / EXP_N, 0.0}));
    return t;
}

constexpr Exp_Table EXP_TABLE = Make_Exp_Table();

// ln2/64 = EXP_L_HI + EXP_L_LO with EXP_L_HI of 35 significant bits, so n EXP_L_HI is
// exact for |n| < 2^18; 64/ln2 rounded.
constexpr double EXP_L_HI = 0x1.62e42fef80000p-7;
constexpr double EXP_L_LO = 0x1.1cf79abc9e3b3p-42;
constexpr double EXP_INV_L = 0x1.71547652b82fep+6;
// Adding and subtracting 1.5 2^52 rounds a double below 2^51 to the nearest integer.
constexpr double ROUND_SHIFT = 0x1.8p52;

// 2^k as a double for k in [-1022, 1023].
inline double Two_To(int k) {
    return std::bit_cast<double>(uint64_t(k + 1023) << 52);
}

// e^(a.hi + a.lo) for a.hi in [-746, 710] (a.lo at most an ulp of a.hi).
double Exp_Core(double a_hi, double a_lo) {
    const double nd = (a_hi * EXP_INV_L + ROUND_SHIFT) - ROUND_SHIFT;
    const int n = int(nd);
    const int j = n & (EXP_N - 1);
    const int k = (n - j) / EXP_N;  // exact division: floor(n / 64)
    // r = a - n ln2/64; the first difference is exact (n EXP_L_HI is exact and near a.hi).
    const DD r = Two_Sum(a_hi - nd * EXP_L_HI, a_lo - nd * EXP_L_LO);
    // e^r - 1 = r + r^2 (1/2 + r/6 + ...) with |r| <= 0.0055; the omitted r^8/8! is below 2^-74.
    const double rh = r.hi;
    const double q =
        rh * rh *
        (0.5 + rh * (1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720 + rh * (1.0 / 5040))))));
    const double p = rh + (r.lo + q);
    const DD T = EXP_TABLE.two_pow[j];
    const double y = T.hi + (T.lo + (T.hi * p + T.lo * p));  // 2^(j/64) e^r in [1, 2)
    if (k >= -1022 && k <= 1023) return y * Two_To(k);
    if (k > 1023) return (y * 2.0) * Two_To(k - 1);  // may round to +inf: overflow
    return (y * Two_To(k + 64)) * 0x1p-64;           // subnormal result: one rounding
}

// ---------------------------------------------------------------- log tables
constexpr int LOG_BITS = 8;
constexpr int LOG_N = 1 << LOG_BITS;

// r_j has R_BITS significant bits and m is cut into M_HI_BITS + the rest, so that both
// m_hi r_j and m_lo r_j are exact.
constexpr int R_BITS = 12;
constexpr int M_LO_BITS = R_BITS;  // low mantissa bits of m that go into m_lo

struct Log_Table {
    double r[LOG_N];        // about 1 / (1 + j/256), rounded to 12 significant bits
    DD minus_log_r[LOG_N];  // -ln r_j; exactly 0 for j = 0 (r_0 = 1)
};

constexpr Log_Table Make_Log_Table() {
    Log_Table t{};
    for (int j = 0; j < LOG_N; ++j) {
        const double inverse = 1.0 / (1.0 + double(j) / LOG_N);
        const double c = (0x1p41 + 1.0) * inverse;  // Veltkamp: round to 53 - 41 = 12 bits
        const double r = c - (c - inverse);
        t.r[j] = r;
        t.minus_log_r[j] = j == 0 ? DD{0.0, 0.0} : DD_Neg(Log_Slow(r));
    }
    return t;
}

constexpr Log_Table LOG_TABLE = Make_Log_Table();

// x = 2^e m, t = m r_j - 1 (exact as hi + lo), so that ln x = e ln2 - ln r_j + ln(1 + t).
struct Log_Reduced {
    int e;
    int j;
    DD t;
};

// For x positive and finite (subnormals too).
Log_Reduced Log_Reduce(double x) {
    uint64_t bits = std::bit_cast<uint64_t>(x);
    int e = 0;
    if (bits < (uint64_t(1) << 52)) {  // subnormal: scale into the normal range first
        bits = std::bit_cast<uint64_t>(x * 0x1p54);
        e = -54;
    }
    e += int(bits >> 52) - 1023;
    uint64_t m_bits = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1023) << 52);  // m in [1, 2)
    int j = int(((m_bits & ((uint64_t(1) << 52) - 1)) + (uint64_t(1) << (51 - LOG_BITS))) >>
                (52 - LOG_BITS));  // nearest j/256
    if (j == LOG_N) {              // m just below 2: take m/2 (just below 1) with r = 1
        m_bits -= uint64_t(1) << 52;
        e += 1;
        j = 0;
    }
    // t = m r_j - 1 exactly: m = m_hi + m_lo with m_hi r_j and m_lo r_j exact, and
    // m_hi r_j - 1 exact because m_hi r_j is near 1. |t| <= 1.13 2^-9.
    const double m = std::bit_cast<double>(m_bits);
    const double m_hi = std::bit_cast<double>(m_bits & ~((uint64_t(1) << M_LO_BITS) - 1));
    const double r = LOG_TABLE.r[j];
    return {e, j, Two_Sum(m_hi * r - 1.0, (m - m_hi) * r)};
}

// ln x rounded to double (error about 2^-62 before the last rounding): the series of
// ln(1 + t) - t in plain double (it is below 2^-10 of t), one exact sum for the large parts.
double Log_Rounded(double x) {
    const Log_Reduced q = Log_Reduce(x);
    const double th = q.t.hi;
    const double tt = th * th;
    // -t^2/2 + t^3/3 - ... + t^8/8 in pairs; the omitted t^9/9 is below 2^-73 of t.
    const double tail = tt * ((-0.5 + th * (1.0 / 3)) + tt * (-1.0 / 4 + th * (1.0 / 5)) +
                              (tt * tt) * ((-1.0 / 6 + th * (1.0 / 7)) + tt * (-1.0 / 8)));
    const double ed = double(q.e);
    const DD L = LOG_TABLE.minus_log_r[q.j];
    const DD h = Fast_Two_Sum(ed * LN2_A, L.hi);  // |e ln2| > |ln r_j| unless e = 0
    const DD s = Two_Sum(h.hi, th);
    return s.hi + ((s.lo + (h.lo + (ed * LN2_B + L.lo))) + (q.t.lo * (1.0 - th) + tail));
}

// ln x as hi + lo (relative error about 2^-70) for x positive and finite (subnormals too).
DD Log_Core(double x) {
    const Log_Reduced q = Log_Reduce(x);
    const DD t = q.t;
    const int e = q.e;
    const int j = q.j;
    // ln(1 + t) = t - t^2/2 + t^3 (1/3 - t/4 + ... + t^6/9); t^2/2 is kept to about 2^-80
    // of t, the rest (below 2^-27 of t) in plain double. Omitted t^10/10 is below 2^-79 of t.
    // t.hi = u + v with u of 26 bits: u^2 is exact, v (2u + v) and 2 t.hi t.lo are small.
    const double th = t.hi;
    const double u = std::bit_cast<double>(std::bit_cast<uint64_t>(th) & ~((uint64_t(1) << 27) - 1));
    const double v = th - u;
    const DD s1 = Fast_Two_Sum(th, -0.5 * (u * u));
    // The polynomial in pairs (Estrin's scheme) for a shorter chain of dependent operations.
    const double tt = th * th;
    const double tail = th * tt *
                        ((1.0 / 3 - th * (1.0 / 4)) + tt * (1.0 / 5 - th * (1.0 / 6)) +
                         (tt * tt) * ((1.0 / 7 - th * (1.0 / 8)) + tt * (1.0 / 9)));
    const double lo1 = (t.lo * (1.0 - th) - 0.5 * (v * (u + th))) + (tail + s1.lo);
    // e ln2 - ln r_j: e LN2_A is exact, and larger than ln r_j (below ln 2) unless e = 0.
    const double ed = double(e);
    const DD L = LOG_TABLE.minus_log_r[j];
    const DD s2 = Fast_Two_Sum(ed * LN2_A, L.hi);
    const DD s3 = Two_Sum(s2.hi, s1.hi);
    const double lo = lo1 + ((s2.lo + s3.lo) + (ed * LN2_B + L.lo));
    return Fast_Two_Sum(s3.hi, lo);
}

constexpr double INF = std::numeric_limits<double>::infinity();

bool Is_Integer(double y) {  // y finite
    const double a = Abs(y);
    if (a >= 0x1p52) return true;
    const double f = (a + ROUND_SHIFT) - ROUND_SHIFT;  // nearest integer of a (a < 2^51 here) ...
    return f == a;                                     // ... equal to a only when a is integral
}

bool Is_Odd_Integer(double y) {  // y finite and integral
    const double a = Abs(y);
    if (a >= 0x1p53) return false;
    const double h = a * 0.5;
    return !Is_Integer(h);
}

// ---------------------------------------------------------------- cos, sin
// pi/2 = PIO2_1 + PIO2_2 + PIO2_3 + PIO2_4 (152 bits); the first three have 33 significant
// bits so that n times them is exact for |n| < 2^20. 2/pi rounded.
constexpr double PIO2_1 = 0x1.921fb54400000p+0;
constexpr double PIO2_2 = 0x1.0b4611a600000p-34;
constexpr double PIO2_3 = 0x1.3198a2e000000p-69;
constexpr double PIO2_4 = 0x1.b839a252049c1p-104;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;

// x = n pi/2 + y with |y| <= about pi/4; returns n mod 4.
int Reduce_Pio2(double x, DD& y) {
    const double nd = (x * TWO_OVER_PI + ROUND_SHIFT) - ROUND_SHIFT;
    const double y1 = x - nd * PIO2_1;  // exact for |n| < 2^20
    const DD s = Two_Sum(y1, -nd * PIO2_2);
    const DD t = Two_Sum(s.hi, -nd * PIO2_3);
    y = Two_Sum(t.hi, (s.lo + t.lo) - nd * PIO2_4);
    // n mod 4 (two's complement keeps it right for negative n); beyond 2^62, where the
    // reduction is no longer accurate anyway, quadrant 0.
    const int64_t n = Abs(nd) < 0x1p62 ? int64_t(nd) : 0;
    return int(n & 3);
}

// sin(y.hi + y.lo) for |y| <= pi/4 + a little: Taylor to y^21 (omitted term below 2^-70).
double Sin_Kernel(DD y) {
    const double z = y.hi * y.hi;
    const double poly =
        -1.0 / 6 +
        z * (1.0 / 120 +
             z * (-1.0 / 5040 +
                  z * (1.0 / 362880 +
                       z * (-1.0 / 39916800 +
                            z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000 +
                                                         z * (1.0 / 355687428096000 +
                                                              z * (-1.0 / 121645100408832000 +
                                                                   z * (1.0 / 51090942171709440000.0)))))))));
    return y.hi + (y.lo * (1.0 - 0.5 * z) + y.hi * z * poly);
}

// cos(y.hi + y.lo) for |y| <= pi/4 + a little: 1 - y^2/2 with y^2 exact as hi + lo, plus
// y^4 times the rest of the Taylor series to y^22.
double Cos_Kernel(DD y) {
    DD z2 = Two_Prod(y.hi, y.hi);
    z2.lo += 2.0 * y.hi * y.lo;
    const double z = z2.hi;
    const double poly =
        1.0 / 24 +
        z * (-1.0 / 720 +
             z * (1.0 / 40320 + z * (-1.0 / 3628800 +
                                     z * (1.0 / 479001600 +
                                          z * (-1.0 / 87178291200 +
                                               z * (1.0 / 20922789888000 +
                                                    z * (-1.0 / 6402373705728000 +
                                                         z * (1.0 / 2432902008176640000.0 +
                                                              z * (-1.0 / 1124000727777607680000.0)))))))));
    const double h = 0.5 * z;
    const double w = 1.0 - h;  // h <= 0.32, so 1 - w - h is exact as below
    return w + ((((1.0 - w) - h) - 0.5 * z2.lo) + z * z * poly);
}

}  // namespace

double Exp_D(double x) {
    if (x != x) return x + x;  // NaN
    if (x > 710.0) return INF;
    if (x < -746.0) return 0.0;
    return Exp_Core(x, 0.0);
}

double Log_D(double x) {
    if (x != x) return x + x;
    if (x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) return -INF;
    if (x == INF) return INF;
    return Log_Rounded(x);
}

double Pow_D(double x, double y) {
    if (y == 0.0 || x == 1.0) return 1.0;
    if (x != x || y != y) return x + y;  // NaN
    const double ax = Abs(x);
    const bool y_infinite = Abs(y) == INF;
    if (y_infinite) {
        if (ax == 1.0) return 1.0;  // (-1)^(+-inf)
        return ((ax > 1.0) == (y > 0.0)) ? INF : 0.0;
    }
    const bool y_integer = Is_Integer(y);
    const bool x_negative = (std::bit_cast<uint64_t>(x) >> 63) != 0;  // -0 included
    const bool negative_odd = x_negative && y_integer && Is_Odd_Integer(y);
    const double sign = negative_odd ? -1.0 : 1.0;
    if (x == 0.0 || ax == INF) {
        // 0^y and inf^y: the sign of x survives only for odd integral y.
        const bool big = (x == 0.0) == (y < 0.0);
        const double magnitude = big ? INF : 0.0;
        return negative_odd ? -magnitude : magnitude;
    }
    if (x < 0.0 && !y_integer) return std::numeric_limits<double>::quiet_NaN();
    // y ln|x| as hi + lo, then e^(hi + lo) with overflow and underflow by the bounds.
    const DD l = Log_Core(ax);
    const double w = y * l.hi;
    if (w > 710.0) return sign * INF;
    if (w < -746.0) return sign * 0.0;
    DD wy = Two_Prod(y, l.hi);
    wy.lo += y * l.lo;
    wy = Fast_Two_Sum(wy.hi, wy.lo);
    return sign * Exp_Core(wy.hi, wy.lo);
}

double Cos_D(double x) {
    if (Abs(x) < 0x1p-27) return 1.0;  // 1 - x^2/2 rounds to 1
    if (x - x != 0.0) return x - x;    // +-inf and NaN give NaN
    DD y;
    switch (Reduce_Pio2(x, y)) {
        case 0:
            return Cos_Kernel(y);
        case 1:
            return -Sin_Kernel(y);
        case 2:
            return -Cos_Kernel(y);
        default:
            return Sin_Kernel(y);
    }
}

double Sin_D(double x) {
    if (Abs(x) < 0x1p-27) return x;  // x - x^3/6 rounds to x (keeps the sign of 0)
    if (x - x != 0.0) return x - x;
    DD y;
    switch (Reduce_Pio2(x, y)) {
        case 0:
            return Sin_Kernel(y);
        case 1:
            return Cos_Kernel(y);
        case 2:
            return -Sin_Kernel(y);
        default:
            return -Cos_Kernel(y);
    }
}

}  // namespace zov::support
