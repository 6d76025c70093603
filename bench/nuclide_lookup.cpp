// Cost of the per-event nuclide lookups: IMAT_of_ZA through the (Z, A) index against a scan
// of the nuclide table from its first row, and the ground-state mass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "params/tables.h"
#include "physics/masses.h"
#include "physics/nuclides.h"

namespace {

using zov::params::Tables;

// Fission fragments of U-236: Z 30..62, A around 2.5 Z, all in the table.
std::vector<std::pair<int64_t, int64_t>> Fragments() {
    std::vector<std::pair<int64_t, int64_t>> list;
    for (int64_t z = 30; z <= 62; ++z) {
        for (int64_t a = z * 5 / 2 - 4; a <= z * 5 / 2 + 4; ++a) list.emplace_back(z, a);
    }
    return list;
}

void Load() {
    if (Tables.N_MAT == 0) {
        zov::params::Load_Nuclide_Tables();
        zov::params::Create_Mass_Grids();
        zov::params::Load_Mass_Tables();
    }
}

int64_t Scan(int64_t z, int64_t a) {
    for (int64_t i = 1; i <= Tables.N_MAT; ++i) {
        if (Tables.NucTab(i).Z == z && Tables.NucTab(i).A == a) return i;
    }
    return 0;
}

void BM_IMAT_Indexed(benchmark::State& state) {
    Load();
    const auto list = Fragments();
    size_t k = 0;
    for (auto _ : state) {
        const auto& [z, a] = list[k++ % list.size()];
        benchmark::DoNotOptimize(zov::physics::IMAT_of_ZA(z, a));
    }
}
BENCHMARK(BM_IMAT_Indexed);

void BM_IMAT_Scan(benchmark::State& state) {
    Load();
    const auto list = Fragments();
    size_t k = 0;
    for (auto _ : state) {
        const auto& [z, a] = list[k++ % list.size()];
        benchmark::DoNotOptimize(Scan(z, a));
    }
}
BENCHMARK(BM_IMAT_Scan);

void BM_Mass_GS(benchmark::State& state) {
    Load();
    const auto list = Fragments();
    size_t k = 0;
    for (auto _ : state) {
        const auto& [z, a] = list[k++ % list.size()];
        benchmark::DoNotOptimize(zov::physics::Mass_GS(z + 40, a + 100));  // mostly no BEexp
    }
}
BENCHMARK(BM_Mass_GS);

}  // namespace
