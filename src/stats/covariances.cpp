// Covariances and correlations of the fragment yields over the perturbed parameter sets.
#include "stats/covariances.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::stats {

namespace {

using platform::Console_Line;
using run::Run;
using support::Line;

// ---------------------------------------------------------------- reading back

// The fields of one line split at runs of blanks, with one field list kept for all lines.
struct Field_Reader {
    support::Bounded_array<std::string> fields;
    int64_t count = 0;

    void Split(const std::string& line) {
        const int64_t n = support::CC_count(line, " ");
        if (n > fields.UBound(1)) fields.Redim({1, std::max<int64_t>(n, 8)});
        support::CC_cut(line, " ", fields, count);
    }
    // Field i as an integer (nearest, half to even); false when it is missing or no number
    // that can be an index.
    bool Integer(int64_t i, int64_t lo, int64_t hi, int64_t& v) const {
        return i <= count && support::Index_Of(support::Val(fields(i)), v) && v >= lo && v <= hi;
    }
    // Field i as a single-precision number; false when missing or not finite.
    bool Single(int64_t i, float& v) const {
        if (i > count) return false;
        v = static_cast<float>(support::Val(fields(i)));
        return std::isfinite(v);
    }
};

// The one "<W>" line of a file whose lines were skipped (once per file and calculation:
// every file is read once per calculation).
void Report_Skipped_Lines(const std::string& path, int64_t skipped) {
    if (skipped > 0)
        Console_Line("<W> Lines of file " + path + " with missing or out-of-range numbers are skipped.");
}

// Storage of a matrix over the given bounds, or a stop for want of memory.
template <class M, class... B>
void Dimension(M& m, B... bounds) {
    if (!m.Redim(bounds...)) throw std::bad_alloc();
}

// ---------------------------------------------------------------- the covariance method

// Square matrix over P positions (cell (a, b) at a * P + b): the products of the deviations
// of every two samples of the same set, summed into the cell with the smaller position first
// and mirrored; then the covariance of the cells that all sets reached and the correlation.
// pos[i] < 0 marks a sample that takes no part. Sets are 1..n_sets.
void Fill_Square(const std::vector<int64_t>& pos, const std::vector<int64_t>& set,
                 const std::vector<float>& dev, int64_t P, int64_t n_sets, Cov_cell* cov, Corr_cell* corr) {
    // The samples grouped by set (ascending, the order of the file), and by position inside
    // a set, so that a sample's partners of higher or equal position follow it.
    const size_t n = pos.size();
    std::vector<size_t> start(static_cast<size_t>(n_sets) + 2, 0);
    for (size_t i = 0; i < n; ++i)
        if (pos[i] >= 0) ++start[static_cast<size_t>(set[i]) + 1];
    for (size_t s = 1; s < start.size(); ++s) start[s] += start[s - 1];
    std::vector<size_t> order(start.back());
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < n; ++i)
            if (pos[i] >= 0) order[next[static_cast<size_t>(set[i])]++] = i;
    }
    for (int64_t s = 1; s <= n_sets; ++s) {
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(start[static_cast<size_t>(s)]);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(start[static_cast<size_t>(s) + 1]);
        std::stable_sort(first, last, [&pos](size_t a, size_t b) { return pos[a] < pos[b]; });
        // Every ordered pair (i, k) with pos[i] <= pos[k]: partners from the first sample
        // of pos[i]'s run on (equal positions count both ways, as every ordered pair does).
        for (auto run = first; run != last;) {
            auto run_end = run;
            while (run_end != last && pos[*run_end] == pos[*run]) ++run_end;
            for (auto i = run; i != run_end; ++i) {
                Cov_cell* row = cov + pos[*i] * P;
                const float di = dev[*i];
                for (auto k = run; k != last; ++k) {
                    Cov_cell& c = row[pos[*k]];
                    c.Cov_sum += dev[*k] * di;
                    ++c.N_contrib;
                }
            }
            run = run_end;
        }
    }
    // Covariances of the cells that every set reached; the mirror image below the diagonal.
    for (int64_t a = 0; a < P; ++a) {
        for (int64_t b = a; b < P; ++b) {
            Cov_cell& c = cov[a * P + b];
            if (n_sets >= 2 && c.N_contrib == n_sets) {
                c.Cov_sum = c.Cov_sum / static_cast<float>(c.N_contrib - 1);
            } else {
                c.Cov_sum = 0.0f;
            }
            cov[b * P + a] = c;
        }
    }
    // Correlations: the covariance over the standard deviations sqrt(Cov(x, x)).
    for (int64_t a = 0; a < P; ++a) {
        const float va = cov[a * P + a].Cov_sum;
        if (!(va > 0.0f)) continue;
        for (int64_t b = 0; b < P; ++b) {
            const Cov_cell& c = cov[a * P + b];
            const float vb = cov[b * P + b].Cov_sum;
            if (c.N_contrib != n_sets || !(vb > 0.0f)) continue;
            const double r = static_cast<double>(c.Cov_sum) /
                             (std::sqrt(static_cast<double>(vb)) * std::sqrt(static_cast<double>(va)));
            corr[a * P + b].Corr = static_cast<float>(std::clamp(r, -1.0, 1.0));
        }
    }
}

// Mean of the yields of every position over the samples that have it (double sums, single
// mean), and per sample its deviation from that mean (0 for a sample without position).
std::vector<float> Deviations(const std::vector<int64_t>& pos, const std::vector<float>& y, int64_t P) {
    std::vector<double> s1(static_cast<size_t>(P), 0.0);
    std::vector<int64_t> count(static_cast<size_t>(P), 0);
    for (size_t i = 0; i < pos.size(); ++i) {
        if (pos[i] < 0) continue;
        s1[static_cast<size_t>(pos[i])] += y[i];
        ++count[static_cast<size_t>(pos[i])];
    }
    std::vector<float> mean(static_cast<size_t>(P), 0.0f);
    for (size_t p = 0; p < mean.size(); ++p)
        if (count[p] > 0) mean[p] = static_cast<float>(s1[p] / static_cast<double>(count[p]));
    std::vector<float> dev(pos.size(), 0.0f);
    for (size_t i = 0; i < pos.size(); ++i)
        if (pos[i] >= 0) dev[i] = y[i] - mean[static_cast<size_t>(pos[i])];
    return dev;
}

// ---------------------------------------------------------------- two systems

// Deviations of both systems by set and position: D(s, k, p), s 0..2, k 0..n_sets.
struct Dev_Table {
    int64_t n_sets = 0;
    int64_t P = 0;
    std::vector<float> d;
    Dev_Table(int64_t sets, int64_t positions)
        : n_sets(sets), P(positions), d(static_cast<size_t>(3 * (sets + 1) * positions), 0.0f) {}
    float& operator()(int64_t s, int64_t k, int64_t p) {
        return d[static_cast<size_t>((s * (n_sets + 1) + k) * P + p)];
    }
};

// The cells (p1 of system 1, p2 of system 2) from the table: products of the two systems'
// deviations of the same set where both are not 0, the covariance of the cells that every set
// reached, and the correlation over the two systems' standard deviations
// sqrt(sum of the squared deviations / (n_sets - 1)), kept within -1..1.
void Fill_Two_Systems(Dev_Table& D, Cov_cell* cov, Corr_cell* corr) {
    const int64_t P = D.P;
    const int64_t n_sets = D.n_sets;
    std::vector<int64_t> l1, l2;
    for (int64_t k = 1; k <= n_sets; ++k) {
        l1.clear();
        l2.clear();
        for (int64_t p = 0; p < P; ++p) {
            if (D(1, k, p) != 0.0f) l1.push_back(p);
            if (D(2, k, p) != 0.0f) l2.push_back(p);
        }
        for (int64_t p1 : l1) {
            const float d1 = D(1, k, p1);
            for (int64_t p2 : l2) {
                Cov_cell& c = cov[p1 * P + p2];
                c.Cov_sum += D(2, k, p2) * d1;
                ++c.N_contrib;
            }
        }
    }
    // Standard deviation of each system: the root of its own covariance, summed from the same
    // deviations in the same order and precision as the cells.
    std::vector<double> sd1(static_cast<size_t>(P), 0.0), sd2(static_cast<size_t>(P), 0.0);
    if (n_sets >= 2) {
        for (int64_t p = 0; p < P; ++p) {
            float q1 = 0.0f, q2 = 0.0f;
            for (int64_t k = 1; k <= n_sets; ++k) {
                q1 += D(1, k, p) * D(1, k, p);
                q2 += D(2, k, p) * D(2, k, p);
            }
            const float n1 = static_cast<float>(n_sets - 1);
            sd1[static_cast<size_t>(p)] = std::sqrt(static_cast<double>(q1 / n1));
            sd2[static_cast<size_t>(p)] = std::sqrt(static_cast<double>(q2 / n1));
        }
    }
    for (int64_t p1 = 0; p1 < P; ++p1) {
        for (int64_t p2 = 0; p2 < P; ++p2) {
            Cov_cell& c = cov[p1 * P + p2];
            if (n_sets < 2 || c.N_contrib != n_sets) {
                c.Cov_sum = 0.0f;
                continue;
            }
            c.Cov_sum = c.Cov_sum / static_cast<float>(c.N_contrib - 1);
            const double s1 = sd1[static_cast<size_t>(p1)], s2 = sd2[static_cast<size_t>(p2)];
            if (s1 != 0.0 && s2 != 0.0)
                corr[p1 * P + p2].Corr = static_cast<float>(std::clamp(c.Cov_sum / (s2 * s1), -1.0, 1.0));
        }
    }
}

// The deviation lines of one observable, in the order of the file.
std::vector<const Deviation_line*> Lines_Of(std::span<const Deviation_line> lines,
                                            const std::string& observable) {
    std::vector<const Deviation_line*> out;
    for (const Deviation_line& l : lines)
        if (l.Observable == observable) out.push_back(&l);
    return out;
}

// ---------------------------------------------------------------- the deviation file

}  // namespace

void Write_Deviation(int64_t fnum, int64_t set, const std::string& observable, int64_t first, int64_t second,
                     float deviation) {
    Line l;
    l << Run.I_Sys_Pair;
    l.Zone() << set;
    l.Zone() << observable;
    l.Zone() << first;
    l.Zone() << second;
    l.Zone() << deviation;
    platform::File_Line(fnum, l.str());
}

// ---------------------------------------------------------------- per-set file

Per_Set_Samples Read_Per_Set_File(const std::string& path, int64_t n_sets) {
    Per_Set_Samples s;
    const int64_t fnum = platform::File_Free_Number();
    if (fnum <= 0 || !platform::File_Open(fnum, path, platform::File_Mode::Read)) return s;
    enum class Section { None, Z, A, AZ } section = Section::None;
    Field_Reader f;
    int64_t skipped = 0;
    std::string line;
    while (platform::File_Read_Line(fnum, line)) {
        if (!line.empty() && line.front() == '*') {
            section = line == "*Z*"    ? Section::Z
                      : line == "*A*"  ? Section::A
                      : line == "*AZ*" ? Section::AZ
                                       : Section::None;
            continue;
        }
        if (section == Section::None) continue;
        f.Split(line);
        int64_t set = 0, a = 0, z = 0;
        float y1 = 0, y2 = 0;
        bool ok = f.Integer(1, 1, n_sets, set);
        if (section == Section::Z) {
            ok = ok && f.Integer(2, 0, Z_Read_Max, z) && f.Single(3, y1);
            if (ok) s.Z.push_back({set, z, y1});
        } else if (section == Section::A) {
            ok = ok && f.Integer(2, 0, A_Read_Max, a) && f.Single(3, y1) && f.Single(4, y2);
            if (ok) {
                s.Apre.push_back({set, a, y1});
                s.Apost.push_back({set, a, y2});
            }
        } else {
            ok = ok && f.Integer(2, 0, A_Read_Max, a) && f.Integer(3, 0, Z_Read_Max, z) && f.Single(4, y1) &&
                 f.Single(5, y2);
            if (ok) {
                s.ZApre.push_back({set, a, z, y1});
                s.ZApost.push_back({set, a, z, y2});
            }
        }
        if (!ok) ++skipped;
    }
    platform::File_Close(fnum);
    Report_Skipped_Lines(path, skipped);
    return s;
}

// ---------------------------------------------------------------- one system

void One_Index_Covariances(std::span<const Yield_sample> samples, int64_t lo_start, int64_t n_sets,
                           Index_range& range, Cov_matrix& cov, Corr_matrix& corr,
                           std::vector<float>& deviation) {
    range = {lo_start, 0};
    for (const Yield_sample& s : samples) {
        range.lo = std::min(range.lo, s.I_ZA);
        range.hi = std::max(range.hi, s.I_ZA);
    }
    deviation.assign(samples.size(), 0.0f);
    if (range.hi < range.lo) return;
    const int64_t P = range.hi - range.lo + 1;
    std::vector<int64_t> pos(samples.size()), set(samples.size());
    std::vector<float> y(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        pos[i] = samples[i].I_ZA - range.lo;
        set[i] = samples[i].I_set;
        y[i] = samples[i].Y_set;
    }
    deviation = Deviations(pos, y, P);
    Dimension(cov, support::Bounds{range.lo, range.hi}, support::Bounds{range.lo, range.hi});
    Dimension(corr, support::Bounds{range.lo, range.hi}, support::Bounds{range.lo, range.hi});
    Fill_Square(pos, set, deviation, P, n_sets, cov.Data(), corr.Data());
}

void Nuclide_Covariances(std::span<const Nuclide_yield_sample> samples, Index_range z, int64_t n_sets,
                         support::Bounded_array<int64_t>& za_range, Cov_matrix& cov, Corr_matrix& corr,
                         std::vector<float>& deviation) {
    deviation.assign(samples.size(), 0.0f);
    if (z.hi < z.lo) return;
    Dimension(za_range, support::Bounds{z.lo, z.hi}, support::Bounds{0, 2});
    for (int64_t Z = z.lo; Z <= z.hi; ++Z) {
        za_range(Z, 1) = 1000;
        za_range(Z, 2) = 0;
    }
    auto inside = [&z](const Nuclide_yield_sample& s) { return s.Z >= z.lo && s.Z <= z.hi; };
    for (const Nuclide_yield_sample& s : samples) {
        if (!inside(s)) continue;
        za_range(s.Z, 1) = std::min(za_range(s.Z, 1), s.A);
        za_range(s.Z, 2) = std::max(za_range(s.Z, 2), s.A);
    }
    int64_t NA = 0;
    for (int64_t Z = z.lo; Z <= z.hi; ++Z)
        if (za_range(Z, 2) >= za_range(Z, 1)) NA = std::max(NA, za_range(Z, 2) - za_range(Z, 1) + 1);
    if (NA == 0) return;
    const int64_t P = (z.hi - z.lo + 1) * NA;
    std::vector<int64_t> pos(samples.size(), -1), set(samples.size());
    std::vector<float> y(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const Nuclide_yield_sample& s = samples[i];
        if (inside(s)) pos[i] = (s.Z - z.lo) * NA + (s.A - za_range(s.Z, 1));
        set[i] = s.I_set;
        y[i] = s.Y_set;
    }
    deviation = Deviations(pos, y, P);
    const support::Bounds bz{z.lo, z.hi}, bj{1, NA};
    Dimension(cov, bz, bj, bz, bj);
    Dimension(corr, bz, bj, bz, bj);
    Fill_Square(pos, set, deviation, P, n_sets, cov.Data(), corr.Data());
}

void Evaluate_Covariances() {
    if (Run.N_Sets == 1)
        Console_Line(
            "<W> One perturbed parameter set: no spreads, covariances or correlations can be determined.");
    int64_t fnum = 0;
    if (Run.Two_Systems) {
        fnum = platform::File_Free_Number();
        platform::File_Open(fnum, "tmp/" + Run.Run_Name + ".mvd",
                            Run.I_Sys_Pair == 1 ? platform::File_Mode::Write : platform::File_Mode::Append);
    }
    const Per_Set_Samples s = Read_Per_Set_File("tmp/" + Run.Run_Name_E + "_Single.mvd", Run.N_Sets);
    std::vector<float> dev;
    struct One_Index_Kind {
        const std::vector<Yield_sample>& samples;
        int64_t lo_start;
        const char* observable;
        Index_range& range;
        Cov_matrix& cov;
        Corr_matrix& corr;
    };
    for (const One_Index_Kind& k :
         {One_Index_Kind{s.Z, 100, "Z", Cov.Range_Z, Cov.Cov_Z, Cov.Corr_Z},
          One_Index_Kind{s.Apre, 300, "Apre", Cov.Range_Apre, Cov.Cov_Apre, Cov.Corr_Apre},
          One_Index_Kind{s.Apost, 300, "Apost", Cov.Range_Apost, Cov.Cov_Apost, Cov.Corr_Apost}}) {
        One_Index_Covariances(k.samples, k.lo_start, Run.N_Sets, k.range, k.cov, k.corr, dev);
        if (fnum > 0) {
            platform::File_Line(fnum, Deviation_Heading);
            for (size_t i = 0; i < k.samples.size(); ++i)
                Write_Deviation(fnum, k.samples[i].I_set, k.observable, k.samples[i].I_ZA, 0, dev[i]);
        }
    }
    struct Nuclide_Kind {
        const std::vector<Nuclide_yield_sample>& samples;
        const char* observable;
        support::Bounded_array<int64_t>& za_range;
        Cov_matrix& cov;
        Corr_matrix& corr;
    };
    for (const Nuclide_Kind& k :
         {Nuclide_Kind{s.ZApre, "ZApre", Cov.ZA_Range_pre, Cov.Cov_ZApre, Cov.Corr_ZApre},
          Nuclide_Kind{s.ZApost, "ZApost", Cov.ZA_Range_post, Cov.Cov_ZApost, Cov.Corr_ZApost}}) {
        Nuclide_Covariances(k.samples, Cov.Range_Z, Run.N_Sets, k.za_range, k.cov, k.corr, dev);
        if (fnum > 0) {
            platform::File_Line(fnum, Deviation_Heading);
            for (size_t i = 0; i < k.samples.size(); ++i) {
                const Nuclide_yield_sample& n = k.samples[i];
                if (n.Z < Cov.Range_Z.lo || n.Z > Cov.Range_Z.hi) continue;  // took no part
                Write_Deviation(fnum, n.I_set, k.observable, n.A, n.Z, dev[i]);
            }
        }
    }
    if (fnum > 0) platform::File_Close(fnum);
}

// ---------------------------------------------------------------- two systems

std::vector<Deviation_line> Read_Deviation_File(const std::string& path, int64_t n_sets) {
    std::vector<Deviation_line> lines;
    const int64_t fnum = platform::File_Free_Number();
    if (fnum <= 0 || !platform::File_Open(fnum, path, platform::File_Mode::Read)) return lines;
    Field_Reader f;
    int64_t skipped = 0;
    std::string line;
    while (platform::File_Read_Line(fnum, line)) {
        const std::string text = support::LTrim(support::Tabs_to_blanks(line));
        if (!text.empty() && text.front() == '*') continue;
        f.Split(text);
        Deviation_line d;
        bool ok = f.count >= 6 && f.Integer(1, 1, 2, d.System) && f.Integer(2, 1, n_sets, d.Set);
        if (ok) {
            d.Observable = f.fields(3);
            ok = f.Integer(4, 0, d.Observable == "Z" ? Z_Read_Max : A_Read_Max, d.First) &&
                 f.Integer(5, 0, Z_Read_Max, d.Second) && f.Single(6, d.Deviation);
        }
        if (ok) {
            lines.push_back(std::move(d));
        } else {
            ++skipped;
        }
    }
    platform::File_Close(fnum);
    Report_Skipped_Lines(path, skipped);
    return lines;
}

void Two_System_Covariances(std::span<const Deviation_line> lines, const std::string& observable,
                            int64_t n_sets, Index_range& range, Cov_matrix& cov, Corr_matrix& corr) {
    const std::vector<const Deviation_line*> of = Lines_Of(lines, observable);
    range = {1000, 0};
    for (const Deviation_line* l : of) {
        range.lo = std::min(range.lo, l->First);
        range.hi = std::max(range.hi, l->First);
    }
    if (range.hi < range.lo) return;
    const int64_t P = range.hi - range.lo + 1;
    Dev_Table D(n_sets, P);
    for (const Deviation_line* l : of) D(l->System, l->Set, l->First - range.lo) = l->Deviation;
    Dimension(cov, support::Bounds{range.lo, range.hi}, support::Bounds{range.lo, range.hi});
    Dimension(corr, support::Bounds{range.lo, range.hi}, support::Bounds{range.lo, range.hi});
    Fill_Two_Systems(D, cov.Data(), corr.Data());
}

void Two_System_Nuclide_Covariances(std::span<const Deviation_line> lines, const std::string& observable,
                                    const std::string& report, Index_range z, int64_t n_sets,
                                    support::Bounded_array<int64_t>& za_range, Cov_matrix& cov,
                                    Corr_matrix& corr) {
    if (z.hi < z.lo) return;
    std::vector<const Deviation_line*> of;
    for (const Deviation_line* l : Lines_Of(lines, observable)) {
        if (l->Second < z.lo || l->Second > z.hi) {
            Console_Line((Line(report) << l->Second).str());
        } else {
            of.push_back(l);
        }
    }
    Dimension(za_range, support::Bounds{z.lo, z.hi}, support::Bounds{0, 2});
    // A Z without lines keeps the empty A range 1000..0: no key-table line and no cells.
    for (int64_t Z = z.lo; Z <= z.hi; ++Z) {
        za_range(Z, 1) = 1000;
        za_range(Z, 2) = 0;
    }
    for (const Deviation_line* l : of) {
        za_range(l->Second, 1) = std::min(za_range(l->Second, 1), l->First);
        za_range(l->Second, 2) = std::max(za_range(l->Second, 2), l->First);
    }
    int64_t NA = 0;
    for (int64_t Z = z.lo; Z <= z.hi; ++Z)
        if (za_range(Z, 2) >= za_range(Z, 1)) NA = std::max(NA, za_range(Z, 2) - za_range(Z, 1) + 1);
    if (NA == 0) return;
    const int64_t P = (z.hi - z.lo + 1) * NA;
    Dev_Table D(n_sets, P);
    for (const Deviation_line* l : of)
        D(l->System, l->Set, (l->Second - z.lo) * NA + (l->First - za_range(l->Second, 1))) = l->Deviation;
    const support::Bounds bz{z.lo, z.hi}, bj{1, NA};
    Dimension(cov, bz, bj, bz, bj);
    Dimension(corr, bz, bj, bz, bj);
    Fill_Two_Systems(D, cov.Data(), corr.Data());
}

void Correlate_Two_Systems() {
    const std::vector<Deviation_line> lines = Read_Deviation_File("tmp/" + Run.Run_Name + ".mvd", Run.N_Sets);
    Two_System_Covariances(lines, "Z", Run.N_Sets, Cov.Range2_Z, Cov.Cov2_Z, Cov.Corr2_Z);
    Two_System_Covariances(lines, "Apre", Run.N_Sets, Cov.Range2_Apre, Cov.Cov2_Apre, Cov.Corr2_Apre);
    Two_System_Covariances(lines, "Apost", Run.N_Sets, Cov.Range2_Apost, Cov.Cov2_Apost, Cov.Corr2_Apost);
    Two_System_Nuclide_Covariances(lines, "ZApre", "ZOV 9889: Z1 =", Cov.Range2_Z, Run.N_Sets,
                                   Cov.ZA2_Range_pre, Cov.Cov2_ZApre, Cov.Corr2_ZApre);
    Two_System_Nuclide_Covariances(lines, "ZApost", "ZOV 10005: Z1 =", Cov.Range2_Z, Run.N_Sets,
                                   Cov.ZA2_Range_post, Cov.Cov2_ZApost, Cov.Corr2_ZApost);
}

}  // namespace zov::stats
