#include "params/tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "physics/nuclides.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "support/table_reader.h"
#include "support/text.h"

namespace zov::params {

namespace {

// Names of the built-in tables.
constexpr std::string_view Table_Nuclides = "NucProp";
constexpr std::string_view Table_LDM = "BEldmTF";
constexpr std::string_view Table_Exp = "BEexp";
constexpr std::string_view Table_Beta = "Beta_gs";
constexpr std::string_view Table_Shell = "ShellMO";
constexpr std::string_view Table_Symbols = "ElementSymbol";

constexpr int64_t End_Of_Nuclides = 9999;
constexpr int64_t N_Element_Symbols = 120;

// The stop of a broken nuclide table: two lines, a key, then the program ends.
[[noreturn]] void Nuclide_Table_Error() {
    platform::Console_Line("<E> Error in NucProp");
    platform::Console_Line("ZOV stopped.");
    platform::Console_Wait_Key();
    platform::Stop_Program(1, "");
}

// Positions the shared reader at a table; a missing table is a broken build.
void Restore_Table(std::string_view name) {
    if (!support::Data_Reader.Restore(name)) {
        platform::Stop_Program(1, "<E> Built-in table " + std::string(name) + " is missing.");
    }
}

// Orders the states of nucleus k by spin and sets the upper spin limits.
void Build_Isomer_Record(Nuclear_Tables& t, int64_t k) {
    Isomer_Rec& rec = t.IsoTab(k);
    const int64_t g = t.Iso_GS_List(k);
    rec.IMAT = g;
    rec.Z = t.NucTab(g).Z;
    rec.A = t.NucTab(g).A;
    rec.N_states = physics::N_Isomers(g) + 1;

    // Spins 0, 0.5, ..., 50; states of equal spin keep their table order. A state whose
    // spin is not a multiple of 0.5 (or above 50) is not placed.
    int64_t n = 0;
    for (int step = 0; step <= 100; ++step) {
        const float s = 0.5f * static_cast<float>(step);
        for (int64_t m = 1; m <= rec.N_states; ++m) {
            const NucTab_Rec& row = t.NucTab(g + m - 1);
            if (row.J == s) {
                ++n;
                rec.I_ISO[n] = row.I_ISO;
                rec.J[n] = row.J;
                rec.Parity[n] = row.Parity;
                rec.Eexc[n] = row.Eexc;
                rec.Half_life[n] = row.Half_life;
            }
        }
    }

    // Upper spin limits between neighbouring states: half-way for equal level energies,
    // moved towards the higher spin when the upper state lies higher, and back otherwise.
    for (int64_t m = 1; m <= rec.N_states - 1; ++m) {
        if (rec.J[m + 1] == rec.J[m]) {
            rec.J_upper[m] = 1000.0f;
            continue;
        }
        const float dJ = rec.J[m + 1] - rec.J[m];
        const float dE = rec.Eexc[m + 1] - rec.Eexc[m];
        const float s = dE / dJ;
        rec.J_upper[m] = rec.J[m] + (0.5f + 0.5f * s / (std::fabs(s) + 0.05f)) * dJ;
    }
    rec.J_upper[rec.N_states] = 1000.0f;
}

// The lookup indices of the nuclide and isomer tables (first match wins).
void Build_Indices(Nuclear_Tables& t) {
    int64_t z_min = 0, z_max = 0, a_min = 0, a_max = 0;
    for (int64_t i = 1; i <= t.N_MAT; ++i) {
        z_min = std::min(z_min, t.NucTab(i).Z);
        z_max = std::max(z_max, t.NucTab(i).Z);
        a_min = std::min(a_min, t.NucTab(i).A);
        a_max = std::max(a_max, t.NucTab(i).A);
    }
    t.Row_of_ZA.Redim({z_min, z_max}, {a_min, a_max});
    t.Iso_Rec_of_ZA.Redim({z_min, z_max}, {a_min, a_max});
    t.Iso_List_of_Row.Redim({0, t.N_MAT});
    for (int64_t i = 1; i <= t.N_MAT; ++i) {
        const NucTab_Rec& r = t.NucTab(i);
        if (t.Row_of_ZA(r.Z, r.A) == 0) t.Row_of_ZA(r.Z, r.A) = i;
    }
    for (int64_t k = 1; k <= t.N_Iso; ++k) {
        const Isomer_Rec& rec = t.IsoTab(k);
        if (t.Iso_Rec_of_ZA(rec.Z, rec.A) == 0) t.Iso_Rec_of_ZA(rec.Z, rec.A) = k;
        const int64_t g = t.Iso_GS_List(k);
        if (t.Iso_List_of_Row(g) == 0) t.Iso_List_of_Row(g) = k;
    }
}

// One [N, Z] grid of N = 1..203 (outer), Z = 1..136 (inner) from the reader.
void Read_Grid(support::Bounded_array<float>& grid) {
    for (int64_t n = 1; n <= Mass_N_Max; ++n) {
        for (int64_t z = 1; z <= Mass_Z_Max; ++z) grid(n, z) = support::Data_Reader.Read_Single();
    }
}

bool Has_Bounds(const support::Bounded_array<float>& g, int64_t n_max) {
    return g.Dims() == 2 && g.LBound(1) == 0 && g.UBound(1) == n_max && g.LBound(2) == 0 &&
           g.UBound(2) == Mass_Z_Max;
}

// A record table longer than its grid has lost its end mark (the reader would give zeros
// for ever past the last table).
[[noreturn]] void Missing_End_Mark(std::string_view table) {
    platform::Stop_Program(1, "<E> Built-in table " + std::string(table) + " has no end mark.");
}

void Warn_Dropped(std::string_view table) {
    platform::Console_Line("<W> Built-in table " + std::string(table) +
                           ": records outside the grid were dropped.");
}

}  // namespace

void Build_Nuclide_Tables(std::vector<NucTab_Rec> rows) {
    Nuclear_Tables& t = Tables;
    t.N_MAT = static_cast<int64_t>(rows.size());
    t.NucTab.Redim({0, t.N_MAT});
    support::Bounded_array<int64_t> first_list;
    first_list.Redim({0, t.N_MAT});
    t.N_Iso = 0;
    for (int64_t i = 1; i <= t.N_MAT; ++i) {
        NucTab_Rec& r = t.NucTab(i);
        r = std::move(rows[static_cast<size_t>(i - 1)]);
        if (r.I_ISO > 9 || r.I_ISO < 0) Nuclide_Table_Error();
        if (r.J > 1000.0f || r.J < 0.0f) r.J = 0.0f;
        // The ground state of an isomer is the row before it; a first row cannot be one.
        if (r.I_ISO == 1 && i > 1) {
            ++t.N_Iso;
            first_list(t.N_Iso) = i - 1;
        }
    }
    t.Iso_GS_List.Redim({0, t.N_Iso});
    for (int64_t k = 1; k <= t.N_Iso; ++k) t.Iso_GS_List(k) = first_list(k);
    t.IsoTab.Redim({0, t.N_Iso});
    for (int64_t k = 1; k <= t.N_Iso; ++k) Build_Isomer_Record(t, k);
    Build_Indices(t);
}

void Load_Nuclide_Tables() {
    support::Table_Reader& rd = support::Data_Reader;
    // Count the rows up to the end mark. A table that ends without it (the reader runs
    // past the last table and gives empty items) is broken.
    Restore_Table(Table_Nuclides);
    int64_t count = 0;
    for (;;) {
        const std::string first = rd.Read_Text();
        if (first.empty()) Nuclide_Table_Error();
        if (support::Val(first) == static_cast<double>(End_Of_Nuclides)) break;
        ++count;
        for (int k = 0; k < 8; ++k) rd.Read_Text();
    }
    std::vector<NucTab_Rec> rows(static_cast<size_t>(count));
    Restore_Table(Table_Nuclides);
    for (NucTab_Rec& r : rows) {
        rd.Read_Text();  // row number
        r.Z = rd.Read_Int();
        r.A = rd.Read_Int();
        r.I_ISO = rd.Read_Int();
        r.J = rd.Read_Single();
        r.Parity = rd.Read_Int();
        r.Mass_excess = rd.Read_Double();
        r.Eexc = rd.Read_Single();
        r.Half_life = rd.Read_Text();
    }
    Build_Nuclide_Tables(std::move(rows));
}

void Create_Mass_Grids() {
    Nuclear_Tables& t = Tables;
    t.BEldmTF.Redim({0, Mass_N_Max}, {0, Mass_Z_Max});
    t.BEexp.Redim({0, Mass_N_Max}, {0, Mass_Z_Max});
    t.Beta_gs.Redim({0, Beta_N_Max}, {0, Mass_Z_Max});
    t.ShellMO.Redim({0, Mass_N_Max}, {0, Mass_Z_Max});
}

void Load_Mass_Tables() {
    Nuclear_Tables& t = Tables;
    support::Table_Reader& rd = support::Data_Reader;
    if (!Has_Bounds(t.BEldmTF, Mass_N_Max)) t.BEldmTF.Redim({0, Mass_N_Max}, {0, Mass_Z_Max});
    if (!Has_Bounds(t.BEexp, Mass_N_Max)) t.BEexp.Redim({0, Mass_N_Max}, {0, Mass_Z_Max});
    if (!Has_Bounds(t.Beta_gs, Beta_N_Max)) t.Beta_gs.Redim({0, Beta_N_Max}, {0, Mass_Z_Max});
    if (!Has_Bounds(t.ShellMO, Mass_N_Max)) t.ShellMO.Redim({0, Mass_N_Max}, {0, Mass_Z_Max});

    // Liquid-drop masses.
    Restore_Table(Table_LDM);
    Read_Grid(t.BEldmTF);

    // Experimental masses, records Z, A, -BE up to a negative Z.
    t.BEexp.Fill(BEexp_Absent);
    Restore_Table(Table_Exp);
    bool dropped = false;
    for (size_t records = 0;; ++records) {
        if (records > t.BEexp.Size()) Missing_End_Mark(Table_Exp);
        const int64_t z = rd.Read_Int();
        const int64_t a = rd.Read_Int();
        if (z < 0) break;
        const float v = rd.Read_Single();
        if (t.BEexp.In_Bounds(a - z, z)) {
            t.BEexp(a - z, z) = v;
        } else {
            dropped = true;
        }
    }
    if (dropped) Warn_Dropped(Table_Exp);

    // Deformations, records Z, N, beta2, beta4 up to a negative Z; beta4 is not used.
    t.Beta_gs.Fill(0.0f);
    Restore_Table(Table_Beta);
    dropped = false;
    for (size_t records = 0;; ++records) {
        if (records > t.Beta_gs.Size()) Missing_End_Mark(Table_Beta);
        const int64_t z = rd.Read_Int();
        const int64_t n = rd.Read_Int();
        if (z < 0) break;
        const float beta2 = rd.Read_Single();
        rd.Read_Single();
        if (t.Beta_gs.In_Bounds(n, z)) {
            t.Beta_gs(n, z) = beta2;
        } else {
            dropped = true;
        }
    }
    if (dropped) Warn_Dropped(Table_Beta);

    // Shell effects.
    Restore_Table(Table_Shell);
    Read_Grid(t.ShellMO);

    // Element symbols, once per program run.
    if (t.ElementSymbol.Dims() != 1 || t.ElementSymbol.UBound(1) < N_Element_Symbols) {
        t.ElementSymbol.Redim({0, N_Element_Symbols});
    }
    if (t.ElementSymbol(1) != "H") {
        Restore_Table(Table_Symbols);
        for (int64_t z = 1; z <= N_Element_Symbols; ++z) t.ElementSymbol(z) = rd.Read_Text();
    }
}

}  // namespace zov::params
