// Timing of the nuclear model routines that run per event (Prompt_Evap, twice per event)
// and per excitation-energy bin (Beta_Equi, once per light-fragment charge).
#include <benchmark/benchmark.h>

#include "params/parameters.h"
#include "params/tables.h"
#include "physics/deexcitation.h"
#include "physics/scission.h"
#include "support/bounded_array.h"
#include "support/random.h"

namespace {

using namespace zov;

struct Tables_Loaded {
    Tables_Loaded() { params::Load_Mass_Tables(); }
};

void Evaporate(benchmark::State& state, int64_t I_frag, float Z, float A, float E, float J, float stop = 0) {
    static Tables_Loaded loaded;
    support::Seed_Rnd(12345);
    support::Bounded_array<float> En, Tn, Eg;
    En.Redim({0, 50});
    Tn.Redim({0, 50});
    Eg.Redim({0, 100});
    double neutrons = 0;
    for (auto _ : state) {
        En.Fill(0);
        Tn.Fill(0);
        Eg.Fill(0);
        float Z_out = 0, A_out = 0, E_io = stop;
        physics::Prompt_Evap(I_frag, Z_out, A_out, E_io, En, Tn, Z, A, E, 0.5f, J, Eg);
        neutrons += A - A_out;
        benchmark::DoNotOptimize(E_io);
    }
    state.counters["neutrons/call"] = benchmark::Counter(neutrons / double(state.iterations()));
}

// Typical fragments of 235U(n,f): light and heavy after scission, with their spins.
void BM_Prompt_Evap_Light(benchmark::State& state) {
    Evaporate(state, 1, 40, 100, 15, 7);
}
void BM_Prompt_Evap_Heavy(benchmark::State& state) {
    Evaporate(state, 2, 52, 136, 10, 8);
}
// A hot fragment at scission (no gamma competition, positive stop level).
void BM_Prompt_Evap_Hot(benchmark::State& state) {
    Evaporate(state, 0, 46, 118, 40, 0, 5.0f);
}

// Equilibrium deformations of the pair for the light charge Z1 of 236U, started cold at 0.3 / 0.3
// (the first charge of a bin) and warm from a nearby result (the following charges).
void BM_Beta_Equi_Cold(benchmark::State& state) {
    static Tables_Loaded loaded;
    for (auto _ : state) {
        float b1 = 0.3f, b2 = 0.3f;
        physics::Beta_Equi(b1, b2, 96, 140, 38, 54, 1.0f, 0.3f, 0.3f);
        benchmark::DoNotOptimize(b1);
        benchmark::DoNotOptimize(b2);
    }
}

void BM_Beta_Equi_Warm(benchmark::State& state) {
    static Tables_Loaded loaded;
    float s1 = 0.3f, s2 = 0.3f;
    physics::Beta_Equi(s1, s2, 94, 142, 37, 55, 1.0f, 0.3f, 0.3f);
    for (auto _ : state) {
        float b1 = s1, b2 = s2;
        physics::Beta_Equi(b1, b2, 96, 140, 38, 54, 1.0f, s1, s2);
        benchmark::DoNotOptimize(b1);
        benchmark::DoNotOptimize(b2);
    }
}

// The sweep of one bin: Z1 = 10 .. Z_CN - 10 with the previous result as start.
void BM_Beta_Equi_Bin_Sweep(benchmark::State& state) {
    static Tables_Loaded loaded;
    for (auto _ : state) {
        float b1 = 0.3f, b2 = 0.3f;
        for (int Z1 = 10; Z1 <= 82; ++Z1) {
            const float A1 = float(Z1) * 236.0f / 92.0f;
            physics::Beta_Equi(b1, b2, A1, 236.0f - A1, float(Z1), float(92 - Z1), 1.0f, b1, b2);
        }
        benchmark::DoNotOptimize(b1);
    }
}

// Statistical gammas of a fragment (per gamma, several per event) and of the evaporation.
void BM_Egamma_Sample_Defo(benchmark::State& state) {
    static Tables_Loaded loaded;
    support::Seed_Rnd(99);
    for (auto _ : state) benchmark::DoNotOptimize(physics::Egamma_Sample_Defo(56, 144, 5.0f));
}

void BM_Egamma_Sample(benchmark::State& state) {
    static Tables_Loaded loaded;
    support::Seed_Rnd(99);
    for (auto _ : state) benchmark::DoNotOptimize(physics::Egamma_Sample(56, 144, 7.0f));
}

}  // namespace

BENCHMARK(BM_Egamma_Sample_Defo);
BENCHMARK(BM_Egamma_Sample);
BENCHMARK(BM_Prompt_Evap_Light);
BENCHMARK(BM_Prompt_Evap_Heavy);
BENCHMARK(BM_Prompt_Evap_Hot);
BENCHMARK(BM_Beta_Equi_Cold);
BENCHMARK(BM_Beta_Equi_Warm);
BENCHMARK(BM_Beta_Equi_Bin_Sweep)->Unit(benchmark::kMillisecond);
