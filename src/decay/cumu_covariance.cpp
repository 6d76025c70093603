/*
 * Turns the cumulative yields collected from the perturbed calculations into covariance and
 * correlation matrices. Rows read from the per-set file give the matrices of one system and a
 * deviation per row; for a pair, these deviations go through a second file, from which the
 * matrices between the systems are built. Both evaluations first derive the Z range from their
 * input and then leave the statistics to the shared stats functions.
 */
#include "decay/cumu_covariance.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/files.h"
#include "stats/covariances.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::decay {

namespace {

using stats::Nuclide_yield_sample;

// Written with each deviation line and used as the filter when the lines are read back, so both
// sides must keep the same text.
constexpr const char* Observable = "ZAcumu";

}  // namespace

std::vector<Nuclide_yield_sample> Read_Cumu_Rows(const std::string& path, int64_t n_sets) {
    std::vector<Nuclide_yield_sample> rows;
    const int64_t f = platform::File_Free_Number();
    if (f <= 0 || !platform::File_Open(f, path, platform::File_Mode::Read)) return rows;
    support::Bounded_array<std::string> fields;
    fields.Redim({0, 8});
    int64_t count = 0;
    bool in_section = false, skipped = false;
    auto integer = [&](int64_t i, int64_t lo, int64_t hi, int64_t& v) {
        return support::Index_Of(support::Val(fields(i)), v) && v >= lo && v <= hi;
    };
    std::string line;
    while (platform::File_Read_Line(f, line)) {
        if (!line.empty() && line[0] == '*') {
            // Any line starting with '*' ends the section unless it equals the tag exactly; the
            // state rows after "*AZIcumu*" are therefore not read as nuclide rows.
            in_section = line == "*AZcumu*";
            continue;
        }
        if (!in_section) continue;
        // Makes room before the line is cut; the array only grows and is reused for the following
        // lines.
        if (support::CC_count(line, " ") > fields.UBound()) fields.Redim({0, support::CC_count(line, " ")});
        support::CC_cut(line, " ", fields, count);
        Nuclide_yield_sample r;
        // The field count is tested first, so the later conditions read only fields this line has.
        const bool ok = count >= 4 && integer(1, 1, n_sets, r.I_set) &&
                        integer(2, 0, stats::A_Read_Max, r.A) && integer(3, 0, stats::Z_Read_Max, r.Z) &&
                        std::isfinite(r.Y_set = static_cast<float>(support::Val(fields(4))));
        if (ok) {
            rows.push_back(r);
        } else {
            skipped = true;
        }
    }
    platform::File_Close(f);
    if (skipped) {
        platform::Console_Line("<W> Lines of file " + path +
                               " with missing or out-of-range numbers are skipped.");
    }
    return rows;
}

void Evaluate_Cumu_Covariances(const std::vector<Nuclide_yield_sample>& rows, int64_t n_sets,
                               Cumu_Matrices& m, std::vector<float>& deviations) {
    // Resets the range to 1000..0, from which rows with Z 38 and 54 give 38..54. Without rows it
    // stays inverted, that is, empty.
    m = Cumu_Matrices{};
    for (const Nuclide_yield_sample& r : rows) {
        m.Range_Z.lo = std::min(m.Range_Z.lo, r.Z);
        m.Range_Z.hi = std::max(m.Range_Z.hi, r.Z);
    }
    stats::Nuclide_Covariances(rows, m.Range_Z, n_sets, m.ZA_Range, m.Cov, m.Corr, deviations);
}

void Append_Cumu_Deviations(const std::string& path, const std::vector<Nuclide_yield_sample>& rows,
                            const std::vector<float>& deviations) {
    const int64_t f = platform::File_Free_Number();
    platform::File_Open(f, path, platform::File_Mode::Append);
    platform::File_Line(f, stats::Deviation_Heading);
    // Needs one deviation per row in the same order, as Evaluate_Cumu_Covariances delivers them.
    for (size_t i = 0; i < rows.size(); ++i) {
        stats::Write_Deviation(f, rows[i].I_set, Observable, rows[i].A, rows[i].Z, deviations[i]);
    }
    platform::File_Close(f);
}

void Correlate_Cumu_Two_Systems(const std::string& path, int64_t n_sets, Cumu_Matrices& m) {
    m = Cumu_Matrices{};
    const std::vector<stats::Deviation_line> lines = stats::Read_Deviation_File(path, n_sets);
    for (const stats::Deviation_line& l : lines) {
        // Lines of other observables must not widen the Z range.
        if (l.Observable != Observable) continue;
        m.Range_Z.lo = std::min(m.Range_Z.lo, l.Second);
        m.Range_Z.hi = std::max(m.Range_Z.hi, l.Second);
    }
    // The Z range comes from the same lines: none of them can fall outside it.
    stats::Two_System_Nuclide_Covariances(lines, Observable, "ZAcumu: Z1 =", m.Range_Z, n_sets, m.ZA_Range,
                                          m.Cov, m.Corr);
}

}  // namespace zov::decay
