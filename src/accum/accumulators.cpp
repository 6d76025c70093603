// Growth, lifetimes and the rare paths of the accumulator routines.
#include "accum/accumulators.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/stops.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::accum {

using support::Bounds;

namespace {

// The Extend routines default the name to empty, and the stop message then says "accumulator
// array"; with a name it reads, for example, "array NZPOST".
std::string Array_Label(std::string_view name) {
    return name.empty() ? std::string("accumulator array") : "array " + std::string(name);
}

// Both ends are allowed. Up to this magnitude a float holds every integer exactly; 16777217 would
// already round to 16777216.
bool Within_Limit(int64_t v) {
    return v >= -Index_Limit && v <= Index_Limit;
}

// A bound or an index beyond +-2^24 cannot be formed in single precision: error stop.
void Check_Limit(std::initializer_list<int64_t> values, std::string_view name) {
    for (int64_t v : values) {
        if (!Within_Limit(v)) {
            platform::Stop_Program(1, "<E> Cannot extend " + Array_Label(name) +
                                       " beyond the index range -16777216 to 16777216.");
        }
    }
}

// Callers go straight on to copy into the new array after this call, so it must not return.
[[noreturn]] void No_Storage(std::string_view name) {
    platform::Stop_Program(1, "<E> No storage to extend " + Array_Label(name) + ".");
}

// New lower and upper bound of one dimension: the smaller lower and the larger upper bound,
// both arguments converted to single precision (current bound first), the result rounded
// half to even back to an integer. Exact within the limit.
int64_t New_Lower(int64_t cur, int64_t want) {
    // For an erased array (bounds 0..-1) and index 5, the lower bound is min(0, 5) = 0 and the
    // upper max(-1, 5) = 5, giving 0..5.
    return support::CINT(support::Min_S(static_cast<float>(cur), static_cast<float>(want)));
}
int64_t New_Upper(int64_t cur, int64_t want) {
    return support::CINT(support::Max_S(static_cast<float>(cur), static_cast<float>(want)));
}

// Copies the run of elements of the last dimension of `from` between lo and hi into `to`
// at the same indices; `src` and `dst` point at the element with last index lo.
void Copy_Run(const double* src, double* dst, int64_t lo, int64_t hi) {
    // Relies on neighbouring indices of the last dimension being adjacent in memory. hi is
    // inclusive, hence the + 1.
    if (hi >= lo) std::copy(src, src + (hi - lo + 1), dst);
}

void Zero(Acc_array& a) {
    a.Fill(0.0);
}

}  // namespace

// The grown array is built beside the old one and moved over it at the end, so both exist during
// the copy. References to elements of the old storage must not be kept across a growth.
void Extend_array_1D(Acc_array& a, int64_t wl1, int64_t wu1, std::string_view name) {
    const int64_t l1 = a.LBound(1), u1 = a.UBound(1);
    // Must come before New_Lower and New_Upper, whose conversion to float could round an excessive
    // value back into range.
    Check_Limit({l1, u1, wl1, wu1}, name);
    const int64_t nl1 = New_Lower(l1, wl1), nu1 = New_Upper(u1, wu1);
    Acc_array grown;
    if (!grown.Redim(Bounds{nl1, nu1})) No_Storage(name);
    // An erased array has no first element to point at, so the copy is skipped and the result
    // holds only zeros.
    if (a.Dims() == 1 && u1 >= l1) Copy_Run(&a(l1), &grown(l1), l1, u1);
    a = std::move(grown);
}

void Extend_array_2D(Acc_array& a, int64_t wl1, int64_t wu1, int64_t wl2, int64_t wu2,
                     std::string_view name) {
    const int64_t l1 = a.LBound(1), u1 = a.UBound(1);
    const int64_t l2 = a.LBound(2), u2 = a.UBound(2);
    Check_Limit({l1, u1, l2, u2, wl1, wu1, wl2, wu2}, name);
    Acc_array grown;
    // The new array is the full rectangle of both ranges. Growing 0..50 by 20..70 to reach first
    // index 60 raises 51 * 51 = 2601 elements to 61 * 51 = 3111.
    if (!grown.Redim(Bounds{New_Lower(l1, wl1), New_Upper(u1, wu1)},
                     Bounds{New_Lower(l2, wl2), New_Upper(u2, wu2)})) {
        No_Storage(name);
    }
    if (a.Dims() == 2 && u2 >= l2) {
        // Copied row by row, because a wider second dimension changes the distance between rows
        // and one block copy would shift the elements.
        for (int64_t i = l1; i <= u1; ++i) Copy_Run(&a(i, l2), &grown(i, l2), l2, u2);
    }
    a = std::move(grown);
}

void Extend_array_3D(Acc_array& a, int64_t wl1, int64_t wu1, int64_t wl2, int64_t wu2, int64_t wl3,
                     int64_t wu3, std::string_view name) {
    const int64_t l1 = a.LBound(1), u1 = a.UBound(1);
    const int64_t l2 = a.LBound(2), u2 = a.UBound(2);
    const int64_t l3 = a.LBound(3), u3 = a.UBound(3);
    Check_Limit({l1, u1, l2, u2, l3, u3, wl1, wu1, wl2, wu2, wl3, wu3}, name);
    Acc_array grown;
    // Widening one axis enlarges every plane: 0..50, 20..70, 0..20 has 54621 elements, and
    // reaching 25 on the last axis makes it 67626.
    if (!grown.Redim(Bounds{New_Lower(l1, wl1), New_Upper(u1, wu1)},
                     Bounds{New_Lower(l2, wl2), New_Upper(u2, wu2)},
                     Bounds{New_Lower(l3, wl3), New_Upper(u3, wu3)})) {
        No_Storage(name);
    }
    if (a.Dims() == 3 && u3 >= l3) {
        for (int64_t i = l1; i <= u1; ++i) {
            // Only the third dimension is copied as a run; the first two are walked by index,
            // since their strides may differ between the old and new arrays.
            for (int64_t j = l2; j <= u2; ++j) Copy_Run(&a(i, j, l3), &grown(i, j, l3), l3, u3);
        }
    }
    a = std::move(grown);
}

namespace detail {

// The wanted bounds of the adding routines: per dimension Min_S(current lower, index) and
// Max_S(current upper, index), in single precision. A dimension that covers its index is
// thus passed its own bounds, one that misses it is widened exactly to the index.
void Grow_1D(Acc_array& a, int64_t i, std::string_view name) {
    const int64_t l1 = a.LBound(1), u1 = a.UBound(1);
    // Checked here as well as in Extend_array_1D, which sees the bounds only after rounding: index
    // 16777217 would arrive there as 16777216 and pass, and the add would then miss the array.
    Check_Limit({i, l1, u1}, name);
    // No slack is added: with bounds 0..1000, index 1500 gives 0..1500, and index 1501 afterwards
    // reallocates and copies again.
    Extend_array_1D(a, New_Lower(l1, i), New_Upper(u1, i), name);
}

void Grow_2D(Acc_array& a, int64_t i, int64_t j, std::string_view name) {
    const int64_t l1 = a.LBound(1), u1 = a.UBound(1);
    const int64_t l2 = a.LBound(2), u2 = a.UBound(2);
    // Also catches the INT64_MIN that Excess returns for an overflowing N - Z, before it is
    // converted to float.
    Check_Limit({i, j, l1, u1, l2, u2}, name);
    // With bounds 0..50 and 20..70, the index pair (-2, 40) asks for -2..50 and 20..70, so the
    // second dimension stays as it is.
    Extend_array_2D(a, New_Lower(l1, i), New_Upper(u1, i), New_Lower(l2, j), New_Upper(u2, j), name);
}

void Grow_3D(Acc_array& a, int64_t i, int64_t j, int64_t k, std::string_view name) {
    const int64_t l1 = a.LBound(1), u1 = a.UBound(1);
    const int64_t l2 = a.LBound(2), u2 = a.UBound(2);
    const int64_t l3 = a.LBound(3), u3 = a.UBound(3);
    Check_Limit({i, j, k, l1, u1, l2, u2, l3, u3}, name);
    Extend_array_3D(a, New_Lower(l1, i), New_Upper(u1, i), New_Lower(l2, j), New_Upper(u2, j),
                    New_Lower(l3, k), New_Upper(u3, k), name);
}

// The selector is not passed in. Add_Sel calls this before it tests the selector, so an add that
// is then dropped can still have widened dimensions 2 and 3.
void Grow_Selector(Acc_array& a, int64_t j, int64_t k, std::string_view name) {
    const int64_t l2 = a.LBound(2), u2 = a.UBound(2);
    const int64_t l3 = a.LBound(3), u3 = a.UBound(3);
    Check_Limit({j, k, l2, u2, l3, u3}, name);
    // Asking for 0..2 outright also gives an erased array its full selector range, whichever
    // selector comes first.
    Extend_array_3D(a, 0, 2, New_Lower(l2, j), New_Upper(u2, j), New_Lower(l3, k), New_Upper(u3, k), name);
}

void Drop_Selector(bool& warned, std::string_view name, int64_t sel) {
    // Later bad selectors are dropped silently until Create_Accumulators or
    // Clear_Calculation_Arrays resets the flag. Each selector array has its own flag.
    if (warned) return;
    warned = true;
    platform::Console_Line("<W> Selector " + support::Text_Of(sel) + " of " + std::string(name) +
                           " lies outside 0 to 2; value not added.");
}

}  // namespace detail

void Create_Accumulators() {
    struct Init {
        Acc_array* a;
        const char* name;
        int dims;
        // Only the first dims entries are used; the {0, 0} pairs in the table are fillers.
        Bounds b[3];
    };
    // A range such as 200..200 starts with a single bin and relies on growth: a first add at 170
    // widens it to 170..200.
    const Init table[] = {
        {&Acc.NZPOST, "NZPOST", 2, {{0, 50}, {20, 70}, {0, 0}}},
        {&Acc.ZISOPRE, "ZISOPRE", 2, {{50, 160}, {20, 80}, {0, 0}}},
        {&Acc.ZISOPOST, "ZISOPOST", 2, {{50, 160}, {20, 80}, {0, 0}}},
        {&Acc.d_NZPOST, "d_NZPOST", 3, {{0, 2}, {0, 50}, {20, 70}}},
        {&Acc.d_ZISOPOST, "d_ZISOPOST", 3, {{0, 2}, {50, 160}, {20, 80}}},
        {&Acc.JFRAGpre, "JFRAGpre", 3, {{0, 50}, {20, 70}, {0, 20}}},
        {&Acc.JFRAGpost, "JFRAGpost", 3, {{0, 50}, {20, 70}, {0, 20}}},
        {&Acc.Edefo2d, "Edefo2d", 2, {{50, 200}, {0, 100}, {0, 0}}},
        {&Acc.Eintr2d, "Eintr2d", 2, {{80, 160}, {0, 50}, {0, 0}}},
        {&Acc.Ecoll2d, "Ecoll2d", 2, {{80, 160}, {0, 50}, {0, 0}}},
        {&Acc.Eexc2dlight, "Eexc2dlight", 2, {{80, 160}, {0, 100}, {0, 0}}},
        {&Acc.AQpre, "AQpre", 2, {{0, 200}, {200, 200}, {0, 0}}},
        {&Acc.AEkinpre, "AEkinpre", 2, {{50, 200}, {80, 100}, {0, 0}}},
        {&Acc.AEkinpost, "AEkinpost", 2, {{50, 200}, {80, 100}, {0, 0}}},
        {&Acc.ATKEpre, "ATKEpre", 2, {{50, 200}, {200, 200}, {0, 0}}},
        {&Acc.ATKEpost, "ATKEpost", 2, {{50, 200}, {200, 200}, {0, 0}}},
        {&Acc.EPCN, "EPCN", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.ENCN, "ENCN", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.ENsci, "ENsci", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.ENfr, "ENfr", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.ENfrfs, "ENfrfs", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.ENfrC, "ENfrC", 3, {{0, 5}, {0, 5}, {0, 1000}}},
        {&Acc.ENApre2dfs, "ENApre2dfs", 2, {{0, 200}, {0, 50}, {0, 0}}},
        {&Acc.ENApost2dfs, "ENApost2dfs", 2, {{0, 200}, {0, 50}, {0, 0}}},
        {&Acc.EgammaCN, "EgammaCN", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.Egamma, "Egamma", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.EgammaL, "EgammaL", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.EgammaH, "EgammaH", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.EgammaE2, "EgammaE2", 1, {{0, 5000}, {0, 0}, {0, 0}}},
        {&Acc.Egammatot, "Egammatot", 1, {{0, 1000}, {0, 0}, {0, 0}}},
        {&Acc.Eentrance, "Eentrance", 1, {{0, 1000}, {0, 0}, {0, 0}}},
    };
    // Catches a row added or lost without this count being changed, but not an array listed twice
    // in place of another.
    static_assert(sizeof(table) / sizeof(table[0]) == 31);
    for (const Init& t : table) {
        bool ok = false;
        switch (t.dims) {
            case 1:
                ok = t.a->Redim(t.b[0]);
                break;
            case 2:
                ok = t.a->Redim(t.b[0], t.b[1]);
                break;
            default:
                ok = t.a->Redim(t.b[0], t.b[1], t.b[2]);
                break;
        }
        if (!ok) platform::Stop_Program(1, "<E> No storage for array " + std::string(t.name) + ".");
    }
    Acc.Warned_d_NZPOST = false;
    Acc.Warned_d_ZISOPOST = false;
}

// A new array filled by the events has to be entered here as well as in the table of
// Create_Accumulators, or its counts carry over into the next calculation.
void Clear_Calculation_Arrays() {
    for (Acc_array* a :
         {&Acc.NZPOST,    &Acc.ZISOPRE,    &Acc.ZISOPOST,    &Acc.Edefo2d,  &Acc.JFRAGpre,  &Acc.JFRAGpost,
          &Acc.Eintr2d,   &Acc.Ecoll2d,    &Acc.Eexc2dlight, &Acc.ENsci,    &Acc.ENfr,      &Acc.ENfrfs,
          &Acc.ENfrC,     &Acc.ENApre2dfs, &Acc.ENApost2dfs, &Acc.AEkinpre, &Acc.AEkinpost, &Acc.ATKEpre,
          &Acc.ATKEpost,  &Acc.AQpre,      &Acc.Egamma,      &Acc.EgammaL,  &Acc.EgammaH,   &Acc.EgammaE2,
          &Acc.Egammatot, &Acc.Eentrance}) {
        Zero(*a);
    }
    // Only the warnings are reset here. The deviation arrays keep their contents, because their
    // sums build up over the perturbed parameter sets and each set passes through this routine.
    Acc.Warned_d_NZPOST = false;
    Acc.Warned_d_ZISOPOST = false;
}

// Kept apart from Clear_Calculation_Arrays so that a new parameter set does not wipe the spectra
// of the pre-fission cascade.
void Clear_Cascade_Spectra() {
    Zero(Acc.EPCN);
    Zero(Acc.ENCN);
    Zero(Acc.EgammaCN);
}

// Clears all three selectors within the current bounds and leaves the warning flags alone.
void Clear_Deviation_Sums() {
    Zero(Acc.d_NZPOST);
    Zero(Acc.d_ZISOPOST);
}

}  // namespace zov::accum
