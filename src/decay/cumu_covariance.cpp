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

// The key table of the nuclides: Amin(Z), Amax(Z) over Zmin..Zmax (1000 and 0 where a Z has
// none), and W = 1 + the widest A range.
template <class Z_Of, class A_Of>
void Key_Table(size_t n, Z_Of z_of, A_Of a_of, Nuclide_Matrices& m) {
    m = Nuclide_Matrices{};
    if (n == 0) return;
    int64_t zmin = 1000, zmax = 0;
    for (size_t i = 0; i < n; ++i) {
        if (z_of(i) < zmin) zmin = z_of(i);
        if (z_of(i) > zmax) zmax = z_of(i);
    }
    m.Zmin = zmin;
    m.Zmax = zmax;
    m.Amin.Redim({zmin, zmax});
    m.Amax.Redim({zmin, zmax});
    m.Amin.Fill(1000);
    for (size_t i = 0; i < n; ++i) {
        const int64_t Z = z_of(i), A = a_of(i);
        if (A < m.Amin(Z)) m.Amin(Z) = A;
        if (A > m.Amax(Z)) m.Amax(Z) = A;
    }
    for (int64_t Z = zmin; Z <= zmax; ++Z) {
        if (m.Amin(Z) <= m.Amax(Z) && m.Amax(Z) - m.Amin(Z) + 1 > m.W) m.W = m.Amax(Z) - m.Amin(Z) + 1;
    }
    m.Cov.Redim({zmin, zmax}, {1, m.W}, {zmin, zmax}, {1, m.W});
    m.Corr.Redim({zmin, zmax}, {1, m.W}, {zmin, zmax}, {1, m.W});
}

// The correlations of the covariance cells that exist (count = n_sets), each divided by the
// square roots of the two diagonal covariances, kept within [-1, 1].
void Correlations(Nuclide_Matrices& m, const std::vector<int32_t>& count, int64_t n_sets) {
    const int64_t slots = (m.Zmax - m.Zmin + 1) * m.W;
    std::vector<float> sd(static_cast<size_t>(slots), 0.0f);
    const float* cov = m.Cov.Data();
    for (int64_t s = 0; s < slots; ++s) {
        const float c = cov[s * slots + s];
        if (count[static_cast<size_t>(s * slots + s)] == n_sets && c > 0.0f)
            sd[static_cast<size_t>(s)] = std::sqrt(c);
    }
    float* corr = m.Corr.Data();
    for (int64_t s1 = 0; s1 < slots; ++s1) {
        const float sd1 = sd[static_cast<size_t>(s1)];
        if (sd1 == 0.0f) continue;
        for (int64_t s2 = 0; s2 < slots; ++s2) {
            const size_t cell = static_cast<size_t>(s1 * slots + s2);
            const float sd2 = sd[static_cast<size_t>(s2)];
            if (count[cell] != n_sets || sd2 == 0.0f) continue;
            const float r = cov[cell] / (sd2 * sd1);
            corr[cell] = r > 1.0f ? 1.0f : (r < -1.0f ? -1.0f : r);
        }
    }
}

// Sums of products into covariances: a cell met in all n_sets sets gets sum / (n_sets - 1),
// every other cell 0.
void Finish_Covariances(Nuclide_Matrices& m, const std::vector<int32_t>& count, int64_t n_sets) {
    float* cov = m.Cov.Data();
    for (size_t cell = 0; cell < m.Cov.Size(); ++cell) {
        cov[cell] = (count[cell] == n_sets && n_sets > 1) ? cov[cell] / static_cast<float>(n_sets - 1) : 0.0f;
    }
}

}  // namespace

std::vector<Cumu_Row> Read_Cumu_Rows(const std::string& path, int64_t n_sets) {
    std::vector<Cumu_Row> rows;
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
        Cumu_Row r;
        if (fields.count >= 4) r = {fields.Int(1), fields.Int(2), fields.Int(3), fields.Single(4)};
        if (fields.count < 4 || r.Set < 1 || r.Set > n_sets || r.Z < 0 || r.Z > Z_Top || r.A < 0 ||
            r.A > A_Top) {
            skipped = true;
            continue;
        }
        rows.push_back(r);
    }
    platform::File_Close(f);
    if (skipped) Warn_Skipped(path);
    return rows;
}

void Evaluate_Cumu_Covariances(const std::vector<Cumu_Row>& rows, int64_t n_sets, Nuclide_Matrices& m,
                               std::vector<float>& deviations) {
    deviations.assign(rows.size(), 0.0f);
    Key_Table(
        rows.size(), [&](size_t i) { return rows[i].Z; }, [&](size_t i) { return rows[i].A; }, m);
    if (rows.empty()) return;
    const int64_t slots = (m.Zmax - m.Zmin + 1) * m.W;
    auto slot = [&](const Cumu_Row& r) { return (r.Z - m.Zmin) * m.W + (r.A - m.Amin(r.Z)); };

    // Mean of every nuclide over its rows: squares in single, sums in double.
    std::vector<int64_t> n(static_cast<size_t>(slots), 0);
    std::vector<double> s1(static_cast<size_t>(slots), 0.0);
    for (const Cumu_Row& r : rows) {
        const size_t s = static_cast<size_t>(slot(r));
        ++n[s];
        s1[s] += r.Y;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t s = static_cast<size_t>(slot(rows[i]));
        deviations[i] = rows[i].Y - static_cast<float>(s1[s] / static_cast<double>(n[s]));
    }

    // Every ordered pair of rows of one set, a row with itself included.
    std::vector<std::vector<size_t>> of_set(static_cast<size_t>(n_sets + 1));
    for (size_t i = 0; i < rows.size(); ++i) of_set[static_cast<size_t>(rows[i].Set)].push_back(i);
    std::vector<int32_t> count(m.Cov.Size(), 0);
    float* cov = m.Cov.Data();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int64_t base = slot(rows[i]) * slots;
        const float di = deviations[i];
        for (size_t k : of_set[static_cast<size_t>(rows[i].Set)]) {
            const size_t cell = static_cast<size_t>(base + slot(rows[k]));
            cov[cell] += deviations[k] * di;
            ++count[cell];
        }
    }
    Finish_Covariances(m, count, n_sets);
    Correlations(m, count, n_sets);
}

void Append_Cumu_Deviations(const std::string& path, int64_t system, const std::vector<Cumu_Row>& rows,
                            const std::vector<float>& deviations) {
    const int64_t f = platform::File_Free_Number();
    platform::File_Open(f, path, platform::File_Mode::Append);
    platform::File_Line(f, "* System Nr.   Parameterset  Observable     Number (1. 2. dim)        Deviation");
    for (size_t i = 0; i < rows.size(); ++i) {
        support::Line line;
        line << system;
        line.Zone() << rows[i].Set;
        line.Zone() << "ZAcumu";
        line.Zone() << rows[i].A;
        line.Zone() << rows[i].Z;
        line.Zone() << deviations[i];
        platform::File_Line(f, line.str());
    }
    platform::File_Close(f);
}

void Correlate_Cumu_Two_Systems(const std::string& path, int64_t n_sets, Nuclide_Matrices& m) {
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
                d.Z > Z_Top || d.A < 0 || d.A > A_Top) {
                skipped = true;
                continue;
            }
            lines.push_back(d);
        }
        platform::File_Close(f);
        if (skipped) Warn_Skipped(path);
    }
    Key_Table(
        lines.size(), [&](size_t i) { return lines[i].Z; }, [&](size_t i) { return lines[i].A; }, m);
    if (lines.empty()) return;

    // Deviations by system, set and nuclide; a deviation of 0 counts as absent.
    const int64_t slots = (m.Zmax - m.Zmin + 1) * m.W;
    const size_t per_system = static_cast<size_t>((n_sets + 1) * slots);
    std::vector<float> dev(3 * per_system, 0.0f);
    auto at = [&](int64_t system, int64_t set, int64_t s) -> float& {
        return dev[static_cast<size_t>(system) * per_system + static_cast<size_t>(set * slots + s)];
    };
    for (const Dev_Line& d : lines) at(d.System, d.Set, (d.Z - m.Zmin) * m.W + (d.A - m.Amin(d.Z))) = d.Dev;

    // Standard deviation of every nuclide in each system: sqrt(sum of squares / (n_sets - 1)).
    std::vector<double> sd(static_cast<size_t>(2 * slots), 0.0);
    for (int64_t system = 1; system <= 2; ++system) {
        for (int64_t s = 0; s < slots; ++s) {
            double sum = 0.0;
            for (int64_t k = 1; k <= n_sets; ++k)
                sum += static_cast<double>(at(system, k, s) * at(system, k, s));
            sd[static_cast<size_t>((system - 1) * slots + s)] =
                n_sets > 1 ? std::sqrt(sum / static_cast<double>(n_sets - 1)) : 0.0;
        }
    }
    for (int64_t Z1 = m.Zmin; Z1 <= m.Zmax; ++Z1) {
        for (int64_t A1 = m.Amin(Z1); A1 <= m.Amax(Z1); ++A1) {
            const int64_t s1 = (Z1 - m.Zmin) * m.W + (A1 - m.Amin(Z1));
            for (int64_t Z2 = m.Zmin; Z2 <= m.Zmax; ++Z2) {
                for (int64_t A2 = m.Amin(Z2); A2 <= m.Amax(Z2); ++A2) {
                    const int64_t s2 = (Z2 - m.Zmin) * m.W + (A2 - m.Amin(Z2));
                    float sum = 0.0f;
                    int64_t count = 0;
                    for (int64_t k = 1; k <= n_sets; ++k) {
                        const float d2 = at(2, k, s2), d1 = at(1, k, s1);
                        if (d2 != 0.0f && d1 != 0.0f) {
                            sum += d2 * d1;
                            ++count;
                        }
                    }
                    if (count != n_sets || n_sets < 2) continue;
                    const float cov = sum / static_cast<float>(n_sets - 1);
                    const int64_t j1 = A1 - m.Amin(Z1) + 1, j2 = A2 - m.Amin(Z2) + 1;
                    m.Cov(Z1, j1, Z2, j2) = cov;
                    const float sd1 = static_cast<float>(sd[static_cast<size_t>(s1)]);
                    const float sd2 = static_cast<float>(sd[static_cast<size_t>(slots + s2)]);
                    if (sd1 != 0.0f && sd2 != 0.0f) {
                        const float r = cov / (sd2 * sd1);
                        m.Corr(Z1, j1, Z2, j2) = r > 1.0f ? 1.0f : (r < -1.0f ? -1.0f : r);
                    }
                }
            }
        }
    }
}

}  // namespace zov::decay
