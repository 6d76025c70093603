/*
 * Maps a nucleus (Z, A) to its material number and reads table properties through the table's
 * prebuilt indices. A number is sought first in the index, then among those remembered in
 * Nuclide_Lookup.Assigned, and last in the control file, so a missing nucleus costs one locked
 * file access per run. Mass_excess_ZA takes this path and can therefore print and append to the
 * file, while the isomer lookups only read. New numbers start above N_MAT and name no NucTab row,
 * so they must be range-checked before the table is indexed.
 */
#include "physics/nuclides.h"

#include <string_view>

#include "params/tables.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::physics {

namespace {

// The three numbers of one control-file line (separated by blanks, tabs or commas; a
// missing number reads as 0). False for a line without any number.
bool Parse_Ctl_Line(std::string_view line, int64_t (&v)[3]) {
    int found = 0;
    size_t i = 0;
    while (found < 3 && i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',') ++j;
        v[found++] = support::CINT_D(support::Val(line.substr(i, j - i)));
        i = j;
    }
    // A short line such as "92 240" gives 92, 240, 0. The caller reuses one array for all lines,
    // so without this step a value of the line before would remain.
    for (int k = found; k < 3; ++k) v[k] = 0;
    return found > 0;
}

// Prints on every call; IMAT_of_ZA keeps the once-per-run rule through Warning_Shown.
void Show_Missing_Warning(int64_t Z, int64_t A) {
    support::Line first("<W> NucProb: Missing MAT number in NucTab for Z,A = ");
    first << Z << "," << A;
    platform::Console_Line(first.str());
    platform::Console_Line("    Information on nuclear properties is not available.");
    platform::Console_Line("    Please extend table!");
    platform::Console_Line("    (Note that this message is shown only once for the first case");
    platform::Console_Line("     encountered in one ZOV session!)");
}

// The number of a nucleus missing from NucTab, from the control file or newly assigned
// and appended. The whole read-modify-write is done under the exclusive lock.
int64_t Number_From_Control_File(int64_t Z, int64_t A) {
    const std::string& path = Nuclide_Lookup.IMATmax_File;
    const size_t slash = path.find_last_of('/');
    // The folder has to exist before the lock is taken on a path inside it. A bare file name, or a
    // file directly under the root, needs no folder made.
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        if (!platform::Folder_Exists(folder)) platform::Make_Folder(folder);
    }
    platform::File_Lock lock(path);

    // Starting from the table size makes N_MAT + 1 the first number given when the file is absent
    // or empty. With N_MAT = 4000 and 4002 as the largest listed number, the next one is 4003.
    int64_t m = params::Tables.N_MAT;
    int64_t number = 0;
    bool listed = false;
    const int64_t fn = platform::File_Free_Number();
    if (fn != 0 && platform::File_Open(fn, path, platform::File_Mode::Read)) {
        std::string line;
        int64_t v[3];
        while (platform::File_Read_Line(fn, line)) {
            if (!Parse_Ctl_Line(line, v)) continue;
            // Lines of other nuclei raise the maximum too, so a new number exceeds every listed
            // one. Single precision holds whole numbers exactly up to 16777216.
            m = support::CINT(support::Max_S(static_cast<float>(m), static_cast<float>(v[2])));
            if (v[0] == Z && v[1] == A) {  // a later line overrides an earlier one
                number = v[2];
                listed = true;
            }
        }
        platform::File_Close(fn);
    }
    if (!listed) {
        number = m + 1;
        support::Line info("<I> IMAT =");
        info << number << " assigned to Z =" << Z << ", A =" << A;
        platform::Console_Line(info.str());
        support::Line rec;
        rec << Z;
        rec.Zone() << A;
        rec.Zone() << number;
        // A number that cannot be recorded would be given again to another nucleus: opening the
        // file stops the program when it cannot be written (also when no file number is free).
        const int64_t out = platform::File_Free_Number();
        platform::File_Open(out, path, platform::File_Mode::Append);
        platform::File_Line(out, rec.str());
        platform::File_Close(out);
    }
    return number;
}

}  // namespace

int64_t IMAT_of_ZA(int64_t Z, int64_t A) {
    const params::Nuclear_Tables& t = params::Tables;
    if (t.Row_of_ZA.In_Bounds(Z, A)) {
        const int64_t row = t.Row_of_ZA(Z, A);
        if (row > 0) return row;
    }
    const std::pair<int64_t, int64_t> key{Z, A};
    const auto it = Nuclide_Lookup.Assigned.find(key);
    if (it != Nuclide_Lookup.Assigned.end()) return it->second;

    if (!Nuclide_Lookup.Warning_Shown) Show_Missing_Warning(Z, A);
    const int64_t number = Number_From_Control_File(Z, A);
    Nuclide_Lookup.Warning_Shown = true;
    Nuclide_Lookup.Assigned.emplace(key, number);
    return number;
}

int64_t N_Isomers(int64_t I) {
    const params::Nuclear_Tables& t = params::Tables;
    if (I < 1 || I > t.N_MAT) return 0;
    const int64_t z0 = t.NucTab(I).Z;
    const int64_t a0 = t.NucTab(I).A;
    int64_t count = 0;
    // A row of another nucleus inside the window is skipped and does not end the count. Five
    // matches still return 4, and I = N_MAT returns 0.
    for (int64_t j = I + 1; j <= I + 5 && j <= t.N_MAT; ++j) {
        if (t.NucTab(j).Z == z0 && t.NucTab(j).A == a0) ++count;
    }
    return count < 4 ? count : 4;
}

float Mass_excess_ZA(int64_t Z, int64_t A) {
    const int64_t n = IMAT_of_ZA(Z, A);
    const params::Nuclear_Tables& t = params::Tables;
    if (n < 1 || n > t.N_MAT) return 0.0f;
    return static_cast<float>(t.NucTab(n).Mass_excess);
}

int64_t Isomer_list_index(int64_t I) {
    const params::Nuclear_Tables& t = params::Tables;
    return t.Iso_List_of_Row.In_Bounds(I) ? t.Iso_List_of_Row(I) : 0;
}

int64_t Isomer_record_ZA(int64_t Z, int64_t A) {
    const params::Nuclear_Tables& t = params::Tables;
    return t.Iso_Rec_of_ZA.In_Bounds(Z, A) ? t.Iso_Rec_of_ZA(Z, A) : 0;
}

int64_t N_states_ZA(int64_t Z, int64_t A) {
    const int64_t k = Isomer_record_ZA(Z, A);
    // Record numbers start at 1, so the 0 for an absent record must not be used as an index into
    // IsoTab.
    return k > 0 ? params::Tables.IsoTab(k).N_states : 1;
}

}  // namespace zov::physics
