// Cost of the covariance evaluation of an uncertainty run: 20 perturbed sets with 1000
// nuclide samples per kind (40 elements x 25 isotopes), 40 element and 100 mass samples per
// set, read back from the per-set file; one system, and a pair with its deviation file.
#include "stats/covariances.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "run/run_state.h"

namespace {

using zov::run::Run;

// A scratch folder holding tmp/<point>_Single.mvd of n_sets sets, made once.
struct Fixture {
    std::filesystem::path home, dir;
    Fixture() {
        home = std::filesystem::current_path();
        char tmpl[] = "/tmp/zov_bench_cov_XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("tmp");
        Run.Run_Name = "ZOV_92_236_sf";
        Run.Run_Name_E = "Z92_A236_sf_E0MeV";
        Run.N_Sets = 20;
        std::ofstream out("tmp/" + Run.Run_Name_E + "_Single.mvd");
        uint64_t s = 88172645463325252ULL;
        auto noise = [&s]() {
            s ^= s << 13;
            s ^= s >> 7;
            s ^= s << 17;
            return 1.0 + 0.01 * (static_cast<double>(s % 2001) / 1000.0 - 1.0);
        };
        for (int set = 1; set <= Run.N_Sets; ++set) {
            out << "*\n* Perturbed parameter set #" << set << "\n*\n*Z*\n";
            for (int z = 30; z < 70; ++z) out << set << "  " << z << "  " << 5.0 * noise() << "\n";
            out << "*\n*A*\n";
            for (int a = 70; a < 170; ++a)
                out << set << "  " << a << "  " << 2.0 * noise() << "  " << 2.0 * noise() << "\n";
            out << "*\n*AZ*\n";
            for (int z = 30; z < 70; ++z)
                for (int a = 2 * z + 10; a < 2 * z + 35; ++a)
                    out << set << "  " << a << "  " << z << "  " << 0.2 * noise() << "  " << 0.2 * noise()
                        << "\n";
        }
    }
    ~Fixture() {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
};

Fixture& Scratch() {
    static Fixture f;
    return f;
}

void BM_Evaluate_Covariances_One_System(benchmark::State& state) {
    Scratch();
    Run.Two_Systems = false;
    for (auto _ : state) {
        zov::stats::Reset_Covariance_State();
        zov::stats::Evaluate_Covariances();
        benchmark::DoNotOptimize(zov::stats::Cov.Cov_ZApost.Data());
    }
}
BENCHMARK(BM_Evaluate_Covariances_One_System)->Unit(benchmark::kMillisecond);

// Both nominal calculations of a pair and the matrices between the two systems.
void BM_Evaluate_Covariances_Pair(benchmark::State& state) {
    Scratch();
    Run.Two_Systems = true;
    for (auto _ : state) {
        for (Run.I_Sys_Pair = 1; Run.I_Sys_Pair <= 2; ++Run.I_Sys_Pair) {
            zov::stats::Reset_Covariance_State();
            zov::stats::Evaluate_Covariances();
        }
        zov::stats::Correlate_Two_Systems();
        benchmark::DoNotOptimize(zov::stats::Cov.Cov2_ZApost.Data());
    }
}
BENCHMARK(BM_Evaluate_Covariances_Pair)->Unit(benchmark::kMillisecond);

}  // namespace
