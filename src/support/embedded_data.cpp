/*
 * Finds texts in a constant table of names and begin/end pointers, either by exact name or by
 * index. The views returned point straight into that table's data; nothing is copied.
 */
#include "support/embedded_data.h"

#include <cstddef>

namespace zov::support {

struct Embedded_File {
    const char* name;
    const char* begin;
    const char* end;
};
extern const Embedded_File Embedded_Files[];
extern const std::size_t Embedded_File_Count;

std::string_view Embedded_Table_File(std::string_view name) {
    for (std::size_t i = 0; i < Embedded_File_Count; ++i) {
        // Compares whole names, case included, and the first match wins.
        if (name == Embedded_Files[i].name) {
            return std::string_view(Embedded_Files[i].begin,
                                    static_cast<std::size_t>(Embedded_Files[i].end - Embedded_Files[i].begin));
        }
    }
    // A caller cannot tell an absent name from a file whose text is empty.
    return {};
}

std::size_t Embedded_Table_Count() { return Embedded_File_Count; }

std::string_view Embedded_Table_Name(std::size_t i) {
    return i < Embedded_File_Count ? std::string_view(Embedded_Files[i].name) : std::string_view();
}

std::string_view Embedded_Table_Text(std::size_t i) {
    if (i >= Embedded_File_Count) return {};
    return std::string_view(Embedded_Files[i].begin,
                            static_cast<std::size_t>(Embedded_Files[i].end - Embedded_Files[i].begin));
}

}  // namespace zov::support
