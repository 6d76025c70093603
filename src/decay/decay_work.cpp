/*
 * Runs the same four steps, load, seed, cumulate and publish, for a calculation's own yields and
 * for externally given ones; the two entries differ in the counters they reset and in
 * Decay.External_Pass.
 */
#include "decay/decay_work.h"

#include "decay/chains.h"
#include "decay/cumu_covariance.h"
#include "decay/cumulative.h"
#include "decay/decay_table.h"
#include "run/run_state.h"

namespace zov::decay {

namespace {

// Sets the external-pass flag for the lifetime of the object, also when a stop leaves early.
struct External_Pass_Scope {
    External_Pass_Scope() { Decay.External_Pass = true; }
    ~External_Pass_Scope() { Decay.External_Pass = false; }
};

void Chain_Steps(int64_t N_fis) {
    Load_Decay_Data();
    Seed_Populations();
    Cumulate();
    Publish_Cumulative_Yields(N_fis);
}

}  // namespace

void Decay_Work(int64_t N_fis) {
    Decay.External_Pass = false;
    Decay.Nu_delayed = 0.0f;
    Decay.N_Antinu = 0.0f;
    Cumu_Cov = Cumu_Covariance_State{};
    // Only the first perturbed set, I_Set 0, clears the sums; clearing at a later set would drop
    // the sets already added.
    if (run::Run.Err_Analysis && run::Run.Perturbed_Run && run::Run.I_Set == 0) Clear_Cumulative_Sums();
    Chain_Steps(N_fis);
}

void External_Decay_Work(int64_t N_fis) {
    const External_Pass_Scope scope;
    Decay.Nu_delayed_Ext = 0.0f;
    Decay.N_Antinu_Ext = 0.0f;
    Chain_Steps(N_fis);
}

}  // namespace zov::decay
