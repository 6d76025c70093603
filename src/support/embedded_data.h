// The built-in tables of data/*.txt, embedded into the library at build time.
#pragma once
#include <string_view>

namespace zov::support {

// The text of the embedded file `name` (for example "nuclides.txt"); empty when absent.
std::string_view Embedded_Table_File(std::string_view name);

}  // namespace zov::support
