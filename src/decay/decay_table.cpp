/*
 * Prepares the decay input of one calculation. Load_Decay_Data creates or clears the work arrays,
 * reads two built-in tables through one shared reader and indexes the records; Seed_Populations
 * then adds the post-neutron yields to the populations. Loading has to come first, since it wipes
 * Ycumu_NZI and seeding only adds to it. Each table read begins by positioning the shared reader,
 * so neither depends on where the other stopped.
 */
#include "decay/decay_table.h"

#include <string>
#include <string_view>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "params/tables.h"
#include "physics/decay_data.h"
#include "physics/nuclides.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/table_reader.h"
#include "support/text.h"

namespace zov::decay {

namespace {

using analyzers::Arr;
using analyzers::Branch_set;
using analyzers::BranchData_Rec;

constexpr std::string_view Table_Branching = "Branching_Table";
constexpr std::string_view Table_A_ref = "A_ref_Data";
constexpr std::string_view End_Mark = "9999";
constexpr int64_t Last_Z = 88;
constexpr int64_t Last_A = 234;
constexpr int64_t N_A_ref = 90;

// A broken decay table: its message, "ZOV stopped." when given, a key, then the stop.
[[noreturn]] void Table_Stop(const std::string& message, bool stopped_line) {
    platform::Console_Line(message);
    if (stopped_line) platform::Console_Line("ZOV stopped.");
    platform::Console_Wait_Key();
    platform::Stop_Program(1, "");
}

void Restore_Table(std::string_view name) {
    if (!support::Data_Reader.Restore(name)) {
        platform::Stop_Program(1, "<E> Built-in table " + std::string(name) + " is missing.");
    }
}

// Seconds per unit of a half-life; false for a unit outside the list (compared exactly).
bool Time_Factor(const std::string& unit, float& factor) {
    struct Unit {
        std::string_view name;
        float factor;
    };
    // A value of 2 with unit min gives 2 x 60 = 120 s. The value is multiplied for stable too, so
    // it must be above 0 there: 1 gives 1e20 s, far beyond T_Long_Lived.
    static constexpr Unit units[] = {{"ns", 1e-9f},  {"ms", 0.001f},  {"s", 1.0f},        {"min", 60.0f},
                                     {"h", 3600.0f}, {"d", 86400.0f}, {"y", 31556926.0f}, {"stable", 1e20f}};
    for (const Unit& u : units) {
        if (unit == u.name) {
            factor = u.factor;
            return true;
        }
    }
    return false;
}

// The eight fractions of one row from its six percent items (beta-, beta+, one delayed
// particle, two delayed particles, IT, alpha): the delayed items belong to the beta side
// that has a fraction, and the plain beta fractions are what the delayed ones leave.
Branch_set Read_Fractions(support::Table_Reader& rd) {
    float p[6];
    for (float& v : p) v = static_cast<float>(rd.Read_Double() * 0.01);
    const float b_minus = p[0], b_plus = p[1], d1 = p[2], d2 = p[3];
    Branch_set s;
    // Percent items 100, 0, 5, 1, 0, 0 give Beta_n 0.05, Beta_2n 0.01 and Beta_minus 1 - 0.05 -
    // 0.01 = 0.94. With no beta fraction on either side the delayed items are dropped.
    if (b_minus > 0.0f) {
        s.Beta_n = d1;
        s.Beta_2n = d2;
    }
    if (b_plus > 0.0f) {
        s.Beta_p = d1;
        s.Beta_2p = d2;
    }
    s.Beta_minus = b_minus - s.Beta_n - s.Beta_2n;
    s.Beta_plus = b_plus - s.Beta_p - s.Beta_2p;
    s.IT = p[4];
    s.Alpha = p[5];
    return s;
}

void Read_Branching_Table() {
    support::Table_Reader& rd = support::Data_Reader;
    Restore_Table(Table_Branching);
    int64_t record = 0;
    for (;;) {
        const std::string first = rd.Read_Text();
        // The loop leaves at the row Z 88, A 234, so meeting the end mark or no text here means
        // that row was missed.
        if (first.empty() || first == End_Mark) {
            Table_Stop("<E> Error in branching table: it ends before the row Z = 88, A = 234.", true);
        }
        const int64_t z = support::CINT_D(support::Val(first));
        // A positive Z opens the next record; 0 or a negative Z stays on the current one, so a
        // leading neutron row with Z 0 lands in record 0.
        if (z > 0) {
            ++record;
            if (record > Max_Records) {
                Table_Stop("<E> Error in branching table: more than " + support::Text_Of(Max_Records) +
                               " records before the row Z = 88, A = 234.",
                           true);
            }
        }
        // A continuation row writes into the same record: it replaces A, isomer number and
        // half-life, so it has to repeat them, and it fills Branch_m while Branch_gs keeps the
        // fractions of the earlier row.
        BranchData_Rec& rec = Arr.BranchData(record);
        rec.Z = z < 0 ? -z : z;
        rec.A = rd.Read_Int();
        rec.I_ISO = rd.Read_Int();
        if (rec.I_ISO > 9 || rec.I_ISO < 0) {
            support::Line message("<E> Error in branching table: I_ISO, nmbr ");
            message.Zone() << rec.I_ISO;
            message.Zone() << record;
            Table_Stop(message.str(), true);
        }
        const float value = rd.Read_Single();
        const std::string unit = rd.Read_Text();
        (z > 0 ? rec.Branch_gs : rec.Branch_m) = Read_Fractions(rd);
        float factor = 0.0f;
        if (!Time_Factor(unit, factor)) {
            Table_Stop("Error in time unit " + unit + " " + support::Text_Of(record), false);
        }
        rec.T_half = factor * value;
        if (rec.Z == Last_Z && rec.A == Last_A) break;
    }
}

void Read_A_ref() {
    support::Table_Reader& rd = support::Data_Reader;
    Restore_Table(Table_A_ref);
    // The items carry no Z, so their order alone assigns them. A reference mass number of 56 at Z
    // = 26 would store 56 - 26 = 30.
    for (int64_t Z = 1; Z <= N_A_ref; ++Z) Arr.N_stab(Z) = rd.Read_Int() - Z;
}

}  // namespace

void Load_Decay_Data() {
    if (Arr.Ycumu_NZI.Dims() != 3) {
        Arr.Ycumu_NZI.Redim({0, 250}, {0, 120}, {0, 3});
    } else {
        Arr.Ycumu_NZI.Fill(0.0f);
    }
    if (Arr.BranchData.Dims() != 1 || Arr.BranchData.UBound() < Max_Records) {
        Arr.BranchData.Redim({0, Max_Records});
    } else {
        Arr.BranchData.Fill(BranchData_Rec{});
    }
    // N_stab needs no clearing because Read_A_ref rewrites 1..90; a Nu_delayed_sums that is
    // already large enough keeps its contents.
    if (Arr.N_stab.Dims() != 1 || Arr.N_stab.UBound() < N_A_ref) Arr.N_stab.Redim({0, N_A_ref});
    if (Arr.Nu_delayed_sums.Dims() != 1 || Arr.Nu_delayed_sums.UBound() < 2)
        Arr.Nu_delayed_sums.Redim({0, 2});
    Read_Branching_Table();
    Read_A_ref();
    physics::Index_Branch_Table();
}

void Seed_Populations() {
    const auto& iso_tab = params::Tables.IsoTab;
    for (int64_t N = 10; N <= 190; ++N) {
        for (int64_t Z = 10; Z <= 90; ++Z) {
            const double y = accum::Get_NZPOST(N, Z);
            // The negated test also skips a yield that is not a number.
            if (!(y > 0.0)) continue;
            const int64_t i = physics::Isomer_record_ZA(Z, N + Z);
            if (i == 0) {
                float& p = Arr.Ycumu_NZI(N, Z, 0);
                p = static_cast<float>(static_cast<double>(p) + y);
                continue;
            }
            const params::Isomer_Rec& rec = iso_tab(i);
            for (int64_t k = 1; k <= rec.N_states; ++k) {
                const int64_t state = rec.I_ISO[static_cast<size_t>(k)];
                // The last dimension of Ycumu_NZI ends at state 3. The share of a higher state
                // goes to no other state, so the nuclide's seeded total is lower by that share.
                if (state > 3 || state < 0) {
                    platform::Console_Line((support::Line("<W> Population of isomer nmbr. ")
                                            << state << " of Z,A = " << Z << (N + Z) << " not supported.")
                                               .str());
                    continue;
                }
                // With y = 2 and a ratio of 0.25 this state gains 0.5; the sum is formed in double
                // and stored in single precision.
                float& p = Arr.Ycumu_NZI(N, Z, state);
                p = static_cast<float>(static_cast<double>(p) +
                                       static_cast<double>(rec.Isomeric_ratio[static_cast<size_t>(k)]) * y);
            }
        }
    }
}

}  // namespace zov::decay
