/*
 * Follows the fission-product populations through their decays by adding flows from parent to
 * daughter cells of one shared array, first in a beta-minus sweep, then in a beta-plus sweep that
 * starts from what the first left. Within a sweep a cell is visited only after the cells that feed
 * it, so one visit per cell is enough. Emitter lines are written while the beta-minus sweep runs,
 * so the heading must be out before it. The sums over the parameter sets need finished populations
 * and counts, and are therefore updated after both sweeps and before the totals are written.
 */
#include "decay/chains.h"

#include <cmath>
#include <string>

#include "accum/yield_steps.h"
#include "analyzers/analyzer_arrays.h"
#include "decay/cumulative.h"
#include "decay/decay_table.h"
#include "physics/decay_data.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "xml/result_lines.h"

namespace zov::decay {

namespace {

using analyzers::Arr;
using analyzers::Branch_set;
using analyzers::BranchData_Rec;

// Labels by parent state (rows) and path (columns), texts as the program writes them.
constexpr const char* Antinu_Labels[4][7] = {
    {"gs, beta_mm", "gs, beta_m", "gs, beta", "gs, beta_n_m", "gs, beta_n", "gs, beta_2n_m", "gs, beta_2n"},
    {"1st isomer, beta_mm", "1st isomer, beta_m", "1st isomer, beta", "1st isomer, beta_n_m",
     "1st isomer, beta_n", "1st isomer, beta_2n_m", "1st isomer, beta_2n"},
    {"2nd isomer, beta_mm", "2nd isomer, beta_m", "2nd isomer, beta", "2nd isomer, beta_n_m",
     "2nd isomer, beta_n", "2nd isomer, beta_2n_m", "2nd isomer, beta_2n"},
    {"3rd isomer, beta_mm", "3rd isomer, beta_m", "3d isomer, beta", "3rd isomer, beta_n_m",
     "3rd isomer, beta_n", "3rd isomer, beta_2n_m", "3rd isomer, beta_2n"},
};
constexpr const char* Emitter_Labels[4][4] = {
    {"ground state - beta_n_m", "ground state - beta_n", "ground state - beta_2n_m",
     "ground state - beta_2n"},
    {"1st isomer - beta_n_m", "1st isomer - beta_n", "1st isomer - beta_2n_m", "1st isomer - beta_2n"},
    {"2nd isomer - beta_n_m ", "2nd isomer - beta_n ", "2nd isomer - beta_2n_m ", "2nd isomer - beta_2n"},
    {"2nd isomer - beta_n_m ", "3rd isomer - beta_n ", "3nd isomer - beta_2n_m ", "3rd isomer - beta_2n"},
};

// The counters of the pass being run: the calculation's own or those of the external yields.
struct Counters {
    // Both counts are per 100 fissions; the factor 0.01 is applied only where they are written.
    // Being references, they add straight into the members of Decay that Cumulate selects.
    float& Nu;
    float& Antinu;
    bool list;  // beta-minus flows go into the anti-neutrino table and Qbeta
};

// Holds back the whole record: when this is true both passes skip the alpha, IT and beta flows
// alike, and the population stays where it is.
bool Long_Lived(const BranchData_Rec& rec) {
    return static_cast<double>(rec.T_half) >= T_Long_Lived;
}

// Adds the flow f x P to state [n, z, i] and returns it.
float Flow(float f, float P, int64_t n, int64_t z, int64_t i) {
    // The array must cover the farthest daughters the sweeps address: N from 7 (10 - 3, two
    // neutrons) to 191 (190 + 1, beta plus) and Z from 7 (10 - 3, two protons) to 91.
    const float y = f * P;
    Arr.Ycumu_NZI(n, z, i) += y;
    return y;
}

void Emitter_Line(float neutrons, int64_t Z, int64_t A, const char* label) {
    support::Line line;
    line << 0.01f * neutrons;
    line.Zone() << Z;
    line.Zone() << A;
    line.Zone() << label;
    xml::Put(line);
}

// Alpha decay and isomeric transitions of state k (on the side of stability the pass treats).
void Alpha_And_IT(const BranchData_Rec& rec, float P, int64_t N, int64_t Z, int64_t k) {
    // The alpha daughter has the same N - Z and a Z smaller by 2. Both passes run Z downwards
    // within one N - Z, so it is visited after this parent.
    Flow(rec.Branch_m.Alpha, P, N - 2, Z - 2, 1);
    Flow(rec.Branch_gs.Alpha, P, N - 2, Z - 2, 0);
    // The limits on k keep a state from feeding itself: state 1 may go to state 0 only. As k runs
    // downwards, the lower state receives this flow before its own turn.
    if (k >= 2) Flow(rec.Branch_m.IT, P, N, Z, 1);
    if (k >= 1) Flow(rec.Branch_gs.IT, P, N, Z, 0);
}

// The seven beta-minus flows of state k, counted, with their emitter and table lines.
void Beta_Minus_Flows(const BranchData_Rec& rec, float P, int64_t N, int64_t Z, int64_t k, Counters& c) {
    // dn is the loss of neutrons by the nucleus, one for the beta decay itself plus the emitted
    // ones, so dn = neutrons + 1.
    struct Path {
        float f;
        int64_t dn, i, neutrons;
    };
    // The order must match the columns of Antinu_Labels, and from index 3 on those of
    // Emitter_Labels, because p selects the labels too.
    const Path paths[7] = {
        {rec.Branch_mm.Beta_minus, 1, 2, 0}, {rec.Branch_m.Beta_minus, 1, 1, 0},
        {rec.Branch_gs.Beta_minus, 1, 0, 0}, {rec.Branch_m.Beta_n, 2, 1, 1},
        {rec.Branch_gs.Beta_n, 2, 0, 1},     {rec.Branch_m.Beta_2n, 3, 1, 2},
        {rec.Branch_gs.Beta_2n, 3, 0, 2},
    };
    for (int64_t p = 0; p < 7; ++p) {
        const Path& path = paths[p];
        // N - Z drops by 2, 3 or 4 for zero, one or two emitted neutrons, so the daughter always
        // lies in a later step of the descending nz loop.
        const float y = Flow(path.f, P, N - path.dn, Z + 1, path.i);
        c.Antinu += y;
        if (path.neutrons > 0 && y > 0.0f) {
            // A flow counts once per emitted neutron: y = 0.5 on a two-neutron path adds 1.0 to Nu
            // and is printed as 0.01, while Antinu grows by 0.5 only.
            const float n = path.neutrons == 1 ? y : 2.0f * y;
            c.Nu += n;
            Emitter_Line(n, Z, N + Z, Emitter_Labels[k][p - 3]);
        }
        if (c.list) physics::Add_Antinu_Line(Z, N, y, Antinu_Labels[k][p]);
    }
}

void Beta_Minus_Pass(Counters& c) {
    auto& Y = Arr.Ycumu_NZI;
    for (int64_t nz = 100; nz >= 0; --nz) {
        for (int64_t Z = 90; Z >= 10; --Z) {
            const int64_t N = nz + Z;
            const int64_t A = N + Z;
            for (int64_t k = 3; k >= 0; --k) {
                // By now all inflows of this pass have arrived. The test below also passes over a
                // population that is not a number.
                const float P = Y(N, Z, k);
                if (!(P > 0.0f)) continue;
                const int64_t r = physics::Branch_index(Z, A, k);
                // The ground state comes last in the k loop and so sees the added amount. The
                // isomer cell keeps its value, which means that a second merge in the beta-plus
                // pass would count it twice.
                if (k > 0 && r <= 0) {
                    // An isomer the table lacks passes its population to the ground state.
                    Y(N, Z, 0) += P;
                    continue;
                }
                if (r > 0 && !Long_Lived(Arr.BranchData(r))) {
                    const BranchData_Rec& rec = Arr.BranchData(r);
                    // Both passes visit the same nuclides; this test and its counterpart N <=
                    // N_stab in the beta-plus pass let alpha and IT flows of a state be added at
                    // most once.
                    if (N > Arr.N_stab(Z)) Alpha_And_IT(rec, P, N, Z, k);
                    Beta_Minus_Flows(rec, P, N, Z, k, c);
                }
                // Beyond the heaviest isotope the table lists for its Z: beta minus to the
                // ground state of (Z + 1, A) when energetically possible.
                if (k == 0 && r == -2 && physics::Q_beta_minus(Z, A) > 0.0f) {
                    // The whole population moves, without a branching fraction. It enters the
                    // anti-neutrino count but gets no table line, so the listed numbers need not
                    // add up to the printed multiplicity.
                    Y(N - 1, Z + 1, 0) += P;
                    c.Antinu += P;
                }
            }
        }
    }
}

// Must run after the beta-minus pass, whose populations it takes over. Here N - Z rises by 2 to 4
// per beta flow, hence the ascending nz loop. No counter is touched, since beta-plus decay
// releases no anti-neutrinos.
void Beta_Plus_Pass() {
    auto& Y = Arr.Ycumu_NZI;
    for (int64_t nz = 0; nz <= 100; ++nz) {
        for (int64_t Z = 90; Z >= 10; --Z) {
            const int64_t N = nz + Z;
            const int64_t A = N + Z;
            for (int64_t k = 2; k >= 0; --k) {
                const float P = Y(N, Z, k);
                if (!(P > 0.0f)) continue;
                const int64_t r = physics::Branch_index(Z, A, k);
                if (r > 0 && !Long_Lived(Arr.BranchData(r))) {
                    const BranchData_Rec& rec = Arr.BranchData(r);
                    if (N <= Arr.N_stab(Z)) Alpha_And_IT(rec, P, N, Z, k);
                    Flow(rec.Branch_mm.Beta_plus, P, N + 1, Z - 1, 2);
                    Flow(rec.Branch_m.Beta_plus, P, N + 1, Z - 1, 1);
                    Flow(rec.Branch_gs.Beta_plus, P, N + 1, Z - 1, 0);
                    Flow(rec.Branch_m.Beta_p, P, N + 1, Z - 2, 1);
                    Flow(rec.Branch_gs.Beta_p, P, N + 1, Z - 2, 0);
                    Flow(rec.Branch_m.Beta_2p, P, N + 1, Z - 3, 1);
                    Flow(rec.Branch_gs.Beta_2p, P, N + 1, Z - 3, 0);
                }
                // Lighter than the lightest isotope the table lists for its Z: beta plus.
                if (k == 0 && r == -1) Y(N + 1, Z - 1, 0) += P;
            }
        }
    }
}

// The standard deviation of the delayed-neutron number over the perturbed sets, from the
// sums (index 1 sum, 2 sum of squares), in the last perturbed calculation.
void Add_Delayed_Neutron_Sums() {
    auto& s = Arr.Nu_delayed_sums;
    const double nu = Decay.Nu_delayed;
    s(1) += nu;
    s(2) += nu * nu;
    // I_Set counts from 0, so with 100 sets the last one has I_Set 99. The nominal calculation
    // also adds to the sums but leaves the deviation in s(0) unchanged.
    if (run::Run.Perturbed_Run && run::Run.I_Set + 1 == run::Run.N_Sets) {
        s(0) = s(1) > 0.0 ? accum::Deviation(s(1), s(2), static_cast<double>(run::Run.N_Sets)) : nu;
    }
}

void Write_Head() {
    // Leaves <Delayed> and <dn_emitters> open. Write_Multiplicities closes the inner element,
    // Publish_Cumulative_Yields the outer one.
    for (const char* text :
         {"  <Delayed>", "    <dn_emitters>", "--------------------------------",
          "--- Delayed-neutron emitters ---", "--------------------------------", " ",
          " Pn            Z             A             decay", " ",
          "(Pn is the average number of delayed neutrons per fission from the listed decay.)", " "}) {
        xml::Put(text);
    }
}

void Write_Multiplicities(const Counters& c) {
    xml::Put("    </dn_emitters>");
    xml::Put("    <nu_delayed>");
    xml::Put(" ");
    const bool spread = !Decay.External_Pass && run::Run.Err_Analysis && !run::Run.Perturbed_Run;
    support::Line nu("Multiplicity of delayed neutrons per fission: ");
    nu << 0.01f * c.Nu;
    if (spread) {
        auto& s = Arr.Nu_delayed_sums;
        nu << " +-" << 0.01f * static_cast<float>(s(0));
        xml::Put(nu);
        xml::Put("(The given uncertainty does not include uncertainties of decay data.)");
        // Cleared only after s(0) has been printed, so that the next series of perturbed sets
        // starts from zero.
        s(0) = s(1) = s(2) = 0.0;
    } else {
        xml::Put(nu);
    }
    for (const char* text :
         {" ", "    </nu_delayed>", "    <anti_neutrinos>", "------------------------------------",
          "--- Production of anti-neutrinos ---", "------------------------------------", " "}) {
        xml::Put(text);
    }
    xml::Put(support::Line("Multiplicity of anti-neutrinos: ") << 0.01f * c.Antinu << " per fission");
    xml::Put(" ");
    xml::Put(" Z  A   N       Number          Q value       Decay");
    xml::Put(" ");
    for (int64_t i = 1; i <= physics::Decay_Data.N_Antinu_List; ++i) xml::Put(Arr.Antinu_List(i));
    // Emptied after printing; otherwise the same lines could appear again in the table of a later
    // call.
    physics::Clear_Antinu_List();
    xml::Put("    </anti_neutrinos>");
}

}  // namespace

const char* Antinu_Label(int64_t state, int64_t path) {
    return Antinu_Labels[state][path];
}

// The table starts at path 3: state 0 and path 4 give column 1, "ground state - beta_n".
const char* Emitter_Label(int64_t state, int64_t path) {
    return path >= 3 ? Emitter_Labels[state][path - 3] : "";
}

void Cumulate() {
    const bool external = Decay.External_Pass;
    Counters c{external ? Decay.Nu_delayed_Ext : Decay.Nu_delayed,
               external ? Decay.N_Antinu_Ext : Decay.N_Antinu, !external && !run::Run.Perturbed_Run};
    Write_Head();
    Beta_Minus_Pass(c);
    Beta_Plus_Pass();
    if (!external) {
        Add_Cumulative_Sums();
        Add_Delayed_Neutron_Sums();
    }
    Write_Multiplicities(c);
}

}  // namespace zov::decay
