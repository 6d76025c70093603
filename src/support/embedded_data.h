// The built-in tables of data/*.txt, embedded into the library at build time.
#pragma once
#include <cstddef>
#include <string_view>

namespace zov::support {

// The text of the embedded file `name` (for example "nuclides.txt"); empty when absent.
std::string_view Embedded_Table_File(std::string_view name);

// The number of embedded files, and the name and text of file i (0 .. count - 1).
std::size_t Embedded_Table_Count();
std::string_view Embedded_Table_Name(std::size_t i);
std::string_view Embedded_Table_Text(std::size_t i);

}  // namespace zov::support
