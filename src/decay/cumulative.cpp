/*
 * Publishes the cumulative yields once the decay passes have filled the population array: nuclide
 * totals, the results table and, in an uncertainty run, the spread over the perturbed sets.
 * Perturbed calculations add to running sums and append their yields to a text file; the nominal
 * calculation that follows them reads this file back, evaluates the matrices and writes them. The
 * sums thus have to be cleared before a series of sets and completed by its last set before the
 * nominal table uses them. The external pass writes its table but takes no part in the uncertainty
 * steps.
 */
#include "decay/cumulative.h"

#include <cmath>
#include <type_traits>
#include <vector>

#include "accum/yield_steps.h"
#include "analyzers/analyzer_arrays.h"
#include "decay/cumu_covariance.h"
#include "decay/decay_table.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "xml/matrix_blocks.h"
#include "xml/result_lines.h"

namespace zov::decay {

namespace {

using analyzers::Arr;
using run::Run;

// The population of a state, 0 outside the array.
float Yield(int64_t N, int64_t Z, int64_t I) {
    return Arr.Ycumu_NZI.In_Bounds(N, Z, I) ? Arr.Ycumu_NZI(N, Z, I) : 0.0f;
}

// This and the next test are both false in the external pass and without uncertainty analysis;
// then neither the per-set file nor the matrices are touched.
bool Nominal_Of_Uncertainty_Run() {
    return !Decay.External_Pass && Run.Err_Analysis && !Run.Perturbed_Run;
}
bool Perturbed_Of_Uncertainty_Run() {
    return !Decay.External_Pass && Run.Err_Analysis && Run.Perturbed_Run;
}

// Every nuclide's cumulative yield (its states 0..3) into ZISOCUMU[A, Z].
void Store_Nuclide_Totals() {
    const auto& Y = Arr.Ycumu_NZI;
    if (Y.Dims() != 3) return;
    for (int64_t N = Y.LBound(1); N <= Y.UBound(1); ++N) {
        for (int64_t Z = Y.LBound(2); Z <= Y.UBound(2); ++Z) {
            // The target is indexed by mass number, not by N: N = 82, Z = 50 goes to cell [132,
            // 50]. Nuclides beyond its bounds are left out.
            if (!Arr.ZISOCUMU.In_Bounds(N + Z, Z)) continue;
            double total = 0.0;
            for (int64_t I = 0; I <= 3; ++I) total += Yield(N, Z, I);
            Arr.ZISOCUMU(N + Z, Z) = total;
        }
    }
}

// The uncertainty of a table row: the deviation of the sums, lowered to the yield when
// larger and replaced by the yield when 0; the adjusted value is kept in the sums.
float Row_Uncertainty(int64_t N, int64_t Z, int64_t I, float y) {
    // The limit comes first, then the replacement of 0. For y = 0.2 a deviation of 0.5 becomes
    // 0.2, 0 becomes 0.2 and 0.05 stays. Without a cell in the sums the yield itself is returned.
    auto& s = Arr.Ycumu_NZI_sums;
    if (!s.In_Bounds(0, N, Z, I)) return y;
    double& u = s(0, N, Z, I);
    if (u > y) u = y;
    if (u == 0.0) u = y;
    return static_cast<float>(u);
}

// Calls row(A, Z, I, N, y) for the tabulated states: A 20..A_CN-20 (outer), Z 10..Z_CN-10,
// 10 < N < N_fis - 10, I 0..2 with a yield above 0; new_A(A) before the first row of an A.
template <class New_A, class Row>
void For_Table_Rows(int64_t N_fis, New_A new_A, Row row) {
    // With A_CN = 236 the rows run from A = 20 to 216. An A without a tabulated state triggers
    // neither callback, so no separator is written for it.
    for (int64_t A = 20; A <= Run.A_CN - 20; ++A) {
        bool first = true;
        for (int64_t Z = 10; Z <= Run.Z_CN - 10; ++Z) {
            const int64_t N = A - Z;
            if (!(N > 10 && N < N_fis - 10)) continue;
            for (int64_t I = 0; I <= 2; ++I) {
                const float y = Yield(N, Z, I);
                if (!(y > 0.0f)) continue;
                if (first) new_A(A);
                first = false;
                row(A, Z, I, N, y);
            }
        }
    }
}

void Write_Yields_Table(int64_t N_fis) {
    for (const char* text : {"    <Cumu>", "      <Yields>", "-------------------------",
                             "--- Cumulative yields ---", "-------------------------", " "}) {
        xml::Put(text);
    }
    xml::Put(support::Line("Isomers are taken from ") << "NUBASE-2020"
                                                      << ".");
    xml::Put("(See definition of isomer numbers in the corresponding");
    xml::Put(" file Nucpropxxx.)");
    // Decides on the extra column for both the heading and the rows, which have to agree.
    const bool spread = Nominal_Of_Uncertainty_Run();
    support::Line head(" A");
    head.Zone() << " Z";
    head.Zone() << " Isomer";
    head.Zone() << " Yield";
    head.Zone();
    if (spread) {
        head << " Uncertainty (+-)";
        head.Zone();
    }
    xml::Put(head);
    For_Table_Rows(
        N_fis, [](int64_t) { xml::Put(" "); },
        [&](int64_t A, int64_t Z, int64_t I, int64_t N, float y) {
            support::Line row;
            row << A;
            row.Zone() << Z;
            row.Zone() << I;
            row.Zone() << y;
            row.Zone();
            if (spread) {
                // Besides giving the printed value, this call writes the adjusted deviation back
                // into the sums.
                row << Row_Uncertainty(N, Z, I, y);
                row.Zone();
            }
            xml::Put(row);
        });
    xml::Put(" ");
    xml::Put("      </Yields>");
}

void Append_Nuclide_Section() {
    const int64_t f = platform::File_Free_Number();
    platform::File_Open(f, Single_MVD_File(), platform::File_Mode::Append);
    // The file numbers the sets from 1, I_Set from 0. Read_Cumu_Rows accepts 1 to N_Sets, so the
    // shift is needed for the first set to be kept.
    const int64_t set = Run.I_Set + 1;
    // The tag must be the last of these lines: the reader starts a section at "*AZcumu*" and ends
    // it at the next line beginning with '*'.
    for (const std::string& text :
         {std::string("*"), std::string("*"), "* Perturbed parameter set #" + support::Text_Of(set),
          std::string("*"), std::string("*"),
          std::string("* Set          A             Z            Ycumu(A,Z) "), std::string("*AZcumu*")}) {
        platform::File_Line(f, text);
    }
    for (int64_t A = 20; A <= Run.A_CN - 20; ++A) {
        for (int64_t Z = 10; Z <= Run.Z_CN - 10; ++Z) {
            // Takes the totals over the isomeric states, so Store_Nuclide_Totals has to run first
            // in the same calculation.
            const double y = analyzers::Get_Fixed(Arr.ZISOCUMU, A, Z);
            // A nuclide without yield in this set gets no row, and so counts as not met in that
            // set when the covariances are formed.
            if (!(y > 0.0)) continue;
            support::Line row;
            row << set;
            row.Zone() << A;
            row.Zone() << Z;
            row.Zone() << static_cast<float>(y);
            row.Zone();
            platform::File_Line(f, row.str());
        }
    }
    platform::File_Close(f);
}

void Append_State_Section(int64_t N_fis) {
    const int64_t f = platform::File_Free_Number();
    platform::File_Open(f, Single_MVD_File(), platform::File_Mode::Append);
    platform::File_Line(f, "*");
    platform::File_Line(f, "* Set          A             Z            Isomer       Ycumu(A,Z,I)");
    // Starts with '*' but differs from the nuclide tag, which keeps these five-column rows apart
    // from the four-column ones in the same file.
    platform::File_Line(f, "*AZIcumu*");
    const int64_t set = Run.I_Set + 1;
    For_Table_Rows(
        N_fis, [&](int64_t) { platform::File_Line(f, "* "); },
        [&](int64_t A, int64_t Z, int64_t I, int64_t, float y) {
            support::Line row;
            row << set;
            row.Zone() << A;
            row.Zone() << Z;
            row.Zone() << I;
            row.Zone() << y;
            row.Zone();
            platform::File_Line(f, row.str());
        });
    platform::File_Close(f);
}

// The covariance step of the nominal calculation of an uncertainty run; the rows and their
// deviations live only during it.
void Evaluate_Matrices() {
    Cumu_Covariance_State& cc = Cumu_Cov;
    // Needs the sections of all perturbed sets, so the nominal calculation has to come after them.
    const std::vector<stats::Nuclide_yield_sample> rows = Read_Cumu_Rows(Single_MVD_File(), Run.N_Sets);
    std::vector<float> deviations;
    Evaluate_Cumu_Covariances(rows, Run.N_Sets, cc.One, deviations);
    if (Run.Two_Systems) {
        // Each system appends its own deviations. The second must do so before the correlation
        // step below, which needs the lines of both systems in the file.
        Append_Cumu_Deviations(Pair_MVD_File(), rows, deviations);
        if (Run.I_Sys_Pair == 2) Correlate_Cumu_Two_Systems(Pair_MVD_File(), Run.N_Sets, cc.Two);
    }
}

template <class Matrix>
void Block(const char* tag, const char* title, const Cumu_Matrices& m, const Matrix& cells) {
    xml::Nuclide_Block b;
    b.Tag = tag;
    b.Title = title;
    b.Lo = m.Range_Z.lo;
    b.Hi = m.Range_Z.hi;
    b.Amin = xml::Range_Amin(m.ZA_Range);
    b.Amax = xml::Range_Amax(m.ZA_Range);
    // Holds the matrix by reference, which is valid because the block is written before this
    // function returns. The branch inside is chosen at compile time, as the two matrix types have
    // different access functions.
    b.Cell = [&cells](int64_t z1, int64_t j1, int64_t z2, int64_t j2) {
        if constexpr (std::is_same_v<Matrix, stats::Cov_matrix>) {
            return stats::Cov_Of(cells, z1, j1, z2, j2);
        } else {
            return stats::Corr_Of(cells, z1, j1, z2, j2);
        }
    };
    xml::Write_Nuclide_Block(b);
}

// The matrix blocks of the <Cumu> element, as the output switches ask for them.
void Write_Matrices() {
    const Cumu_Covariance_State& cc = Cumu_Cov;
    if (Run.Out_Cov) {
        Block("      <ZAcumu_covariances>", "--- Covariance matrix of cumulative yields ---", cc.One,
              cc.One.Cov);
    }
    if (Run.Out_Cor) {
        Block("      <ZAcumu_correlations>", "--- Correlation matrix of cumulative yields ---", cc.One,
              cc.One.Corr);
    }
    // The matrices between two systems exist only once the second system of the pair has been
    // evaluated.
    if (!(Run.Two_Systems && Run.I_Sys_Pair == 2)) return;
    if (Run.Out_Cov) {
        Block("      <ZAcumu_covariances_2_systems>",
              "--- Covariance matrix of the nuclide cumulative yields for the two fissioning systems ---",
              cc.Two, cc.Two.Cov);
    }
    if (Run.Out_Cor) {
        Block("      <ZAcumu_correlations_2_systems>",
              "--- Correlation matrix of the nuclide cumulative yields for the two fissioning systems ---",
              cc.Two, cc.Two.Corr);
    }
}

}  // namespace

// Named after the energy point, so the sets of different energy points go to separate files,
// whereas the pair file below carries the run name only.
std::string Single_MVD_File() {
    return "tmp/" + Run.Run_Name_E + "_Single.mvd";
}

std::string Pair_MVD_File() {
    return "tmp/" + Run.Run_Name + ".mvd";
}

void Clear_Cumulative_Sums() {
    Arr.Ycumu_NZI_sums.Fill(0.0);
}

void Add_Cumulative_Sums() {
    auto& s = Arr.Ycumu_NZI_sums;
    // Without the four-dimensional array there is nothing to accumulate; Row_Uncertainty then
    // falls back to the yield.
    if (s.Dims() != 4) return;
    const bool last_set = Run.Perturbed_Run && Run.I_Set + 1 == Run.N_Sets;
    const double n = static_cast<double>(Run.N_Sets);
    for (int64_t N = 10; N <= 190; ++N) {
        for (int64_t Z = 10; Z <= 90; ++Z) {
            for (int64_t I = 0; I <= 2; ++I) {
                const double y = Arr.Ycumu_NZI(N, Z, I);
                // Index 1 holds the sum and index 2 the sum of squares over the sets. The nominal
                // calculation adds here as well, but index 0 is set by the last perturbed set
                // only.
                s(1, N, Z, I) += y;
                s(2, N, Z, I) += y * y;
                if (!last_set) continue;
                double& sd = s(0, N, Z, I);
                sd = s(1, N, Z, I) > 0.0 ? accum::Deviation(s(1, N, Z, I), s(2, N, Z, I), n) : y;
                // The limit here is the yield of the last perturbed set; Row_Uncertainty later
                // applies the same rule with the nominal yield.
                if (sd == 0.0 || sd > y) sd = y;
            }
        }
    }
}

// Expects Cumulate to have run, as it closes the <Delayed> element opened there. The totals come
// before the table and the nuclide section that reads them, and the matrices are written inside
// <Cumu>, before its closing tag. The state section goes to the per-set file, so its place after
// the closing tags does not affect the results file.
void Publish_Cumulative_Yields(int64_t N_fis) {
    Store_Nuclide_Totals();
    Write_Yields_Table(N_fis);
    if (Perturbed_Of_Uncertainty_Run()) Append_Nuclide_Section();
    if (Nominal_Of_Uncertainty_Run()) {
        Evaluate_Matrices();
        Write_Matrices();
    }
    xml::Put("    </Cumu>");
    xml::Put("  </Delayed> ");
    if (Perturbed_Of_Uncertainty_Run()) Append_State_Section(N_fis);
}

}  // namespace zov::decay
