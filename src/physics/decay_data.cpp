/*
 * Turns beta-minus flows into text lines and a Q-value spectrum, and finds nuclide states in the
 * decay table. A flow passes the yield and Q tests before it is counted, stored and binned.
 * Lookups go through hash maps in Decay_Data, rebuilt when the table's storage has changed.
 */
#include "physics/decay_data.h"

#include <string>

#include "analyzers/analyzer_arrays.h"
#include "physics/masses.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::physics {

namespace {

using analyzers::Arr;

// Blanks appended up to the given length (nothing when the text is that long already).
void Fill_To(std::string& text, size_t length) {
    if (text.size() < length) text.append(length - text.size(), ' ');
}

// Compares only address and size, so records rewritten in place go unnoticed and a load must call
// Index_Branch_Table itself.
bool Index_Is_Current() {
    return Decay_Data.Indexed_Storage == Arr.BranchData.Data() &&
           Decay_Data.Indexed_Size == Arr.BranchData.Size() && Decay_Data.Indexed_Storage != nullptr;
}

}  // namespace

float Q_beta_minus(int64_t Z, int64_t A) {
    return Mass_GS(Z, A) - Mass_GS(Z + 1, A) + Delta_M_n_H;
}

void Add_Antinu_Line(int64_t Z, int64_t N, float y, std::string_view label) {
    if (y <= 0.0f) return;
    const int64_t A = Z + N;
    const float Q = Q_beta_minus(Z, A);
    // The negated test also turns away a Q that is NaN.
    if (!(Q > Decay_Data.Q_Beta_min)) return;

    int64_t& n = Decay_Data.N_Antinu_List;
    ++n;
    // The list keeps its lines 1..n; its storage grows in steps of doubling.
    if (Arr.Antinu_List.Dims() != 1 || Arr.Antinu_List.UBound() < n) {
        const int64_t have = Arr.Antinu_List.Dims() == 1 ? Arr.Antinu_List.UBound() : 0;
        Arr.Antinu_List.Redim_Preserve_Upper(have < 16 ? 16 : 2 * have);
    }
    std::string line = support::Text_Of(Z) + " " + support::Text_Of(A) + " " + support::Text_Of(N);
    Fill_To(line, 15);
    line += support::Text_Of(y / 100.0f);
    Fill_To(line, 30);
    line += support::Text_Of(Q);
    Fill_To(line, 45);
    line += label;
    Arr.Antinu_List(n) = std::move(line);

    analyzers::Add_Fixed(Arr.Qbeta, "Qbeta", static_cast<double>(y) * 0.01, support::CINT(1000.0f * Q));
}

void Clear_Antinu_List() {
    Decay_Data.N_Antinu_List = 0;
    Arr.Antinu_List.Redim({0, 1});
}

void Index_Branch_Table() {
    Decay_Data_State& d = Decay_Data;
    d.Record_of.clear();
    d.Last_A_of_Z.clear();
    const auto& table = Arr.BranchData;
    if (table.Dims() == 1) {
        d.Record_of.reserve(static_cast<size_t>(table.UBound() + 1));
        for (int64_t r = 1; r <= table.UBound(); ++r) {
            const analyzers::BranchData_Rec& rec = table(r);
            // try_emplace keeps the first record of a state, while the assignment below lets the
            // last A of each Z win.
            d.Record_of.try_emplace({rec.Z, rec.A, rec.I_ISO}, r);
            d.Last_A_of_Z[rec.Z] = rec.A;
        }
    }
    d.Indexed_Storage = table.Data();
    d.Indexed_Size = table.Size();
}

int64_t Branch_index(int64_t Z, int64_t A, int64_t iso) {
    if (!Index_Is_Current()) Index_Branch_Table();
    const Decay_Data_State& d = Decay_Data;
    if (const auto hit = d.Record_of.find({Z, A, iso}); hit != d.Record_of.end()) return hit->second;
    if (Z >= Z_Branch_min && Z <= Z_Branch_max) {
        const auto last = d.Last_A_of_Z.find(Z);
        // A Z without records counts as A_last = 0, so a positive A gives -2. If the last A is
        // 135, a missing 100 gives -1, 140 gives -2, and 135 with an absent isomer gives 0.
        const int64_t A_last = last == d.Last_A_of_Z.end() ? 0 : last->second;
        if (A < A_last) return -1;
        if (A > A_last) return -2;
    }
    return 0;
}

}  // namespace zov::physics
