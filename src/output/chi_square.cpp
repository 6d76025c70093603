#include "output/chi_square.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "analyzers/analyzer_arrays.h"
#include "run/run_state.h"
#include "support/table_reader.h"

namespace zov::output {

namespace {

// Sum and count of the squared deviations of one result.
struct Deviation_Sum {
    float sum = 0.0f;
    int64_t n = 0;

    void Add(float Y, double model, double divisor) {
        const float r = static_cast<float>((static_cast<double>(Y) - model) / divisor);
        sum += r * r;
        ++n;
    }
    // A mean over no point is NaN; the quiet NaN of the library has its sign bit clear, so the
    // value prints "nan" (the quotient 0/0 of the processor would print "-nan").
    float Mean() const {
        if (n == 0) return std::numeric_limits<float>::quiet_NaN();
        return static_cast<float>(static_cast<double>(sum) / static_cast<double>(n));
    }
};

}  // namespace

double Model_Yield(int64_t A) {
    const auto& apost = analyzers::Arr.APOST;
    return apost.In_Bounds(A) ? apost(A) : 0.0;
}

double Model_Deviation(int64_t A) {
    const auto& d = analyzers::Arr.d_APOST;
    return d.In_Bounds(0, A) ? d(0, A) : 0.0;
}

void ChiSqr_vs_Data(float& Chi_1, float& Chi_3) {
    support::Table_Reader& reader = support::Data_Reader;
    const int64_t Imin = reader.Read_Int();
    const int64_t Imax = reader.Read_Int();
    const int64_t n = Imax >= Imin ? Imax - Imin + 1 : 0;
    std::vector<float> Y(static_cast<size_t>(n)), dY(static_cast<size_t>(n));
    for (float& y : Y) y = reader.Read_Single();
    for (float& d : dY) d = reader.Read_Single();

    const bool with_model = run::Run.Err_Analysis;
    const double threshold = static_cast<double>(Yield_min_Chi);
    Deviation_Sum data, model;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t A = Imin + i;
        const double M = Model_Yield(A);
        if (!(M > threshold && Y[i] > Yield_min_Chi)) continue;
        data.Add(Y[i], M, static_cast<double>(dY[i]));
        if (with_model) {
            const double sigma = Model_Deviation(A);
            if (sigma != 0.0) model.Add(Y[i], M, sigma);
        }
    }
    Chi_1 = data.Mean();
    Chi_3 = with_model ? model.Mean() : 0.0f;
}

}  // namespace zov::output
