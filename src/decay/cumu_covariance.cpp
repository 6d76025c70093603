#include "decay/cumu_covariance.h"

#include <cmath>
#include <cstddef>

#include "platform/console.h"
#include "platform/files.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::decay {

namespace {

using stats::Nuclide_yield_sample;

constexpr int64_t Z_Top = 150;
constexpr int64_t A_Top = 350;

// The fields of a line split at blanks; count is their number.
struct Fields {
    support::Bounded_array<std::string> f;
    int64_t count = 0;
    Fields() { f.Redim({0, 8}); }
    void Split(const std::string& line) { support::CC_cut(line, " ", f, count); }
    int64_t Int(int64_t i) const { return support::CINT_D(support::Val(f(i))); }
    float Single(int64_t i) const { return static_cast<float>(support::Val(f(i))); }
};

void Warn_Skipped(const std::string& path) {
    platform::Console_Line("<W> Lines with missing or out-of-range numbers in " + path + " are left out.");
}

// The dense layout of a matrix: nuclide (Z, A) is slot (Z - lo) W + A - Amin(Z), and cell
// (s1, s2) of the matrix is element s1 x slots + s2 of its storage.
struct Layout {
    int64_t lo = 0, W = 0, slots = 0;
    const support::Bounded_array<int64_t>* key = nullptr;
    int64_t Slot(int64_t Z, int64_t A) const { return (Z - lo) * W + (A - (*key)(Z, 1)); }
};

// The Z range and key table of the nuclides (Z, A) given by z_of(i), a_of(i) for i < n, and
// the matrices dimensioned over them (empty when n = 0).
template <class Z_Of, class A_Of>
Layout Key_Table(size_t n, Z_Of z_of, A_Of a_of, Cumu_Matrices& m) {
    m = Cumu_Matrices{};
    Layout l;
    if (n == 0) return l;
    stats::Index_range& r = m.Range_Z;
    for (size_t i = 0; i < n; ++i) {
        if (z_of(i) < r.lo) r.lo = z_of(i);
        if (z_of(i) > r.hi) r.hi = z_of(i);
    }
    m.ZA_Range.Redim({r.lo, r.hi}, {0, 2});
    for (int64_t Z = r.lo; Z <= r.hi; ++Z) m.ZA_Range(Z, 1) = 1000;
    for (size_t i = 0; i < n; ++i) {
        const int64_t Z = z_of(i), A = a_of(i);
        if (A < m.ZA_Range(Z, 1)) m.ZA_Range(Z, 1) = A;
        if (A > m.ZA_Range(Z, 2)) m.ZA_Range(Z, 2) = A;
    }
    l.lo = r.lo;
    for (int64_t Z = r.lo; Z <= r.hi; ++Z) {
        const int64_t width = m.ZA_Range(Z, 2) - m.ZA_Range(Z, 1) + 1;
        if (width > l.W) l.W = width;
    }
    l.slots = (r.hi - r.lo + 1) * l.W;
    l.key = &m.ZA_Range;
    m.Cov.Redim({r.lo, r.hi}, {1, l.W}, {r.lo, r.hi}, {1, l.W});
    m.Corr.Redim({r.lo, r.hi}, {1, l.W}, {r.lo, r.hi}, {1, l.W});
    return l;
}

// Covariances from the sums of products: a cell that all n_sets sets reached gets
// sum / (n_sets - 1), every other cell 0; the lower triangle is mirrored from the upper one.
// Then the correlations of the counted cells from the diagonal covariances.
void Finish(Cumu_Matrices& m, const Layout& l, int64_t n_sets) {
    stats::Cov_cell* cov = m.Cov.Data();
    const int64_t slots = l.slots;
    for (int64_t s1 = 0; s1 < slots; ++s1) {
        for (int64_t s2 = s1; s2 < slots; ++s2) {
            stats::Cov_cell& c = cov[s1 * slots + s2];
            c.Cov_sum =
                (c.N_contrib == n_sets && n_sets > 1) ? c.Cov_sum / static_cast<float>(n_sets - 1) : 0.0f;
            cov[s2 * slots + s1] = c;
        }
    }
    std::vector<float> sd(static_cast<size_t>(slots), 0.0f);
    for (int64_t s = 0; s < slots; ++s) {
        const stats::Cov_cell& c = cov[s * slots + s];
        if (c.N_contrib == n_sets && c.Cov_sum > 0.0f) sd[static_cast<size_t>(s)] = std::sqrt(c.Cov_sum);
    }
    stats::Corr_cell* corr = m.Corr.Data();
    for (int64_t s1 = 0; s1 < slots; ++s1) {
        const float sd1 = sd[static_cast<size_t>(s1)];
        if (sd1 == 0.0f) continue;
        for (int64_t s2 = 0; s2 < slots; ++s2) {
            const stats::Cov_cell& c = cov[s1 * slots + s2];
            const float sd2 = sd[static_cast<size_t>(s2)];
            if (c.N_contrib != n_sets || sd2 == 0.0f) continue;
            const float r = c.Cov_sum / (sd2 * sd1);
            corr[s1 * slots + s2].Corr = r > 1.0f ? 1.0f : (r < -1.0f ? -1.0f : r);
        }
    }
}

}  // namespace

std::vector<Nuclide_yield_sample> Read_Cumu_Rows(const std::string& path, int64_t n_sets) {
    std::vector<Nuclide_yield_sample> rows;
    const int64_t f = platform::File_Free_Number();
    if (!platform::File_Open(f, path, platform::File_Mode::Read)) return rows;
    Fields fields;
    bool in_section = false, skipped = false;
    std::string line;
    while (platform::File_Read_Line(f, line)) {
        if (!line.empty() && line[0] == '*') {
            in_section = line == "*AZcumu*";
            continue;
        }
        if (!in_section) continue;
        fields.Split(line);
        Nuclide_yield_sample r;
        if (fields.count >= 4) r = {fields.Int(1), fields.Int(2), fields.Int(3), fields.Single(4)};
        if (fields.count < 4 || r.I_set < 1 || r.I_set > n_sets || r.Z < 0 || r.Z > Z_Top || r.A < 0 ||
            r.A > A_Top || !std::isfinite(r.Y_set)) {
            skipped = true;
            continue;
        }
        rows.push_back(r);
    }
    platform::File_Close(f);
    if (skipped) Warn_Skipped(path);
    return rows;
}

void Evaluate_Cumu_Covariances(const std::vector<Nuclide_yield_sample>& rows, int64_t n_sets,
                               Cumu_Matrices& m, std::vector<float>& deviations) {
    deviations.assign(rows.size(), 0.0f);
    const Layout l = Key_Table(
        rows.size(), [&](size_t i) { return rows[i].Z; }, [&](size_t i) { return rows[i].A; }, m);
    if (rows.empty()) return;

    // The mean of every nuclide over its rows (sums in double) and each row's deviation.
    std::vector<int64_t> slot(rows.size());
    std::vector<int64_t> n(static_cast<size_t>(l.slots), 0);
    std::vector<double> s1(static_cast<size_t>(l.slots), 0.0);
    for (size_t i = 0; i < rows.size(); ++i) {
        slot[i] = l.Slot(rows[i].Z, rows[i].A);
        ++n[static_cast<size_t>(slot[i])];
        s1[static_cast<size_t>(slot[i])] += rows[i].Y_set;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t s = static_cast<size_t>(slot[i]);
        deviations[i] = rows[i].Y_set - static_cast<float>(s1[s] / static_cast<double>(n[s]));
    }

    // Every pair of rows of one set, a row with itself included, into the cell whose first
    // nuclide is the smaller one.
    std::vector<std::vector<size_t>> of_set(static_cast<size_t>(n_sets + 1));
    for (size_t i = 0; i < rows.size(); ++i) of_set[static_cast<size_t>(rows[i].I_set)].push_back(i);
    stats::Cov_cell* cov = m.Cov.Data();
    for (size_t i = 0; i < rows.size(); ++i) {
        const float di = deviations[i];
        for (size_t k : of_set[static_cast<size_t>(rows[i].I_set)]) {
            if (slot[k] < slot[i]) continue;
            stats::Cov_cell& c = cov[slot[i] * l.slots + slot[k]];
            c.Cov_sum += deviations[k] * di;
            ++c.N_contrib;
        }
    }
    Finish(m, l, n_sets);
}

void Append_Cumu_Deviations(const std::string& path, int64_t system,
                            const std::vector<Nuclide_yield_sample>& rows,
                            const std::vector<float>& deviations) {
    const int64_t f = platform::File_Free_Number();
    platform::File_Open(f, path, platform::File_Mode::Append);
    platform::File_Line(f, "* System Nr.   Parameterset  Observable     Number (1. 2. dim)        Deviation");
    for (size_t i = 0; i < rows.size(); ++i) {
        support::Line line;
        line << system;
        line.Zone() << rows[i].I_set;
        line.Zone() << "ZAcumu";
        line.Zone() << rows[i].A;
        line.Zone() << rows[i].Z;
        line.Zone() << deviations[i];
        platform::File_Line(f, line.str());
    }
    platform::File_Close(f);
}

void Correlate_Cumu_Two_Systems(const std::string& path, int64_t n_sets, Cumu_Matrices& m) {
    struct Dev_Line {
        int64_t System, Set, A, Z;
        float Dev;
    };
    std::vector<Dev_Line> lines;
    const int64_t f = platform::File_Free_Number();
    if (platform::File_Open(f, path, platform::File_Mode::Read)) {
        Fields fields;
        bool skipped = false;
        std::string line;
        while (platform::File_Read_Line(f, line)) {
            const std::string text = support::LTrim(support::Tabs_to_blanks(line));
            if (!text.empty() && text[0] == '*') continue;
            fields.Split(line);
            if (fields.count >= 3 && fields.f(3) != "ZAcumu") continue;
            Dev_Line d{};
            if (fields.count >= 6)
                d = {fields.Int(1), fields.Int(2), fields.Int(4), fields.Int(5), fields.Single(6)};
            if (fields.count < 6 || d.System < 1 || d.System > 2 || d.Set < 1 || d.Set > n_sets || d.Z < 0 ||
                d.Z > Z_Top || d.A < 0 || d.A > A_Top || !std::isfinite(d.Dev)) {
                skipped = true;
                continue;
            }
            lines.push_back(d);
        }
        platform::File_Close(f);
        if (skipped) Warn_Skipped(path);
    }
    const Layout l = Key_Table(
        lines.size(), [&](size_t i) { return lines[i].Z; }, [&](size_t i) { return lines[i].A; }, m);
    if (lines.empty()) return;

    // Deviations by system, set and nuclide; a deviation of 0 counts as absent.
    const size_t per_system = static_cast<size_t>((n_sets + 1) * l.slots);
    std::vector<float> dev(3 * per_system, 0.0f);
    auto at = [&](int64_t system, int64_t set, int64_t s) -> float& {
        return dev[static_cast<size_t>(system) * per_system + static_cast<size_t>(set * l.slots + s)];
    };
    for (const Dev_Line& d : lines) at(d.System, d.Set, l.Slot(d.Z, d.A)) = d.Dev;

    // Standard deviation of every nuclide in each system: sqrt(sum of squares / (n_sets - 1)).
    std::vector<float> sd(static_cast<size_t>(2 * l.slots), 0.0f);
    for (int64_t system = 1; system <= 2; ++system) {
        for (int64_t s = 0; s < l.slots; ++s) {
            double sum = 0.0;
            for (int64_t k = 1; k <= n_sets; ++k)
                sum += static_cast<double>(at(system, k, s) * at(system, k, s));
            sd[static_cast<size_t>((system - 1) * l.slots + s)] =
                n_sets > 1 ? static_cast<float>(std::sqrt(sum / static_cast<double>(n_sets - 1))) : 0.0f;
        }
    }
    const stats::Index_range& r = m.Range_Z;
    const auto& key = m.ZA_Range;
    for (int64_t Z1 = r.lo; Z1 <= r.hi; ++Z1) {
        for (int64_t A1 = key(Z1, 1); A1 <= key(Z1, 2); ++A1) {
            const int64_t s1 = l.Slot(Z1, A1);
            for (int64_t Z2 = r.lo; Z2 <= r.hi; ++Z2) {
                for (int64_t A2 = key(Z2, 1); A2 <= key(Z2, 2); ++A2) {
                    const int64_t s2 = l.Slot(Z2, A2);
                    stats::Cov_cell& c = m.Cov.Data()[s1 * l.slots + s2];
                    for (int64_t k = 1; k <= n_sets; ++k) {
                        const float d2 = at(2, k, s2), d1 = at(1, k, s1);
                        if (d2 != 0.0f && d1 != 0.0f) {
                            c.Cov_sum += d2 * d1;
                            ++c.N_contrib;
                        }
                    }
                    if (c.N_contrib != n_sets || n_sets < 2) {
                        c.Cov_sum = 0.0f;
                        continue;
                    }
                    c.Cov_sum = c.Cov_sum / static_cast<float>(n_sets - 1);
                    const float sd1 = sd[static_cast<size_t>(s1)],
                                sd2 = sd[static_cast<size_t>(l.slots + s2)];
                    if (sd1 != 0.0f && sd2 != 0.0f) {
                        const float q = c.Cov_sum / (sd2 * sd1);
                        m.Corr.Data()[s1 * l.slots + s2].Corr = q > 1.0f ? 1.0f : (q < -1.0f ? -1.0f : q);
                    }
                }
            }
        }
    }
}

}  // namespace zov::decay
