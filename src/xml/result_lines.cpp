/*
 * Frames section titles with dashes and packs runs of values into lines, holding the text in a row
 * until that line is full or ended.
 */
#include "xml/result_lines.h"

#include <string>

namespace zov::xml {

void Put_Dashes(int n) {
    Put(std::string(static_cast<size_t>(n), '-'));
}

void Put_Title(int n, std::string_view title) {
    Put_Dashes(n);
    Put(title);
    Put_Dashes(n);
}

void Value_Lines::Add(std::string_view value) {
    row << value;
    if (++count % per == 0) {
        row << " ";
        Put(row);
        row.text.clear();
    }
}

void Value_Lines::End() {
    row << " ";
    Put(row);
    row.text.clear();
}

}  // namespace zov::xml
