/*
 * Prints yield matrices as text blocks: a tag line, a title, a header with the loop ranges, the
 * rounded cell values and the closing tag. The cells come through the function objects of the
 * block description, so the writers hold no matrix and just walk the index ranges. The values
 * carry no indices of their own: a reader finds a cell by repeating the loops named in the header,
 * so loop order and header text must change together.
 */
#include "xml/matrix_blocks.h"

#include "analyzers/analyzer_arrays.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "xml/result_lines.h"

namespace zov::xml {

using support::Line;

std::string Closing_Tag(const std::string& tag) {
    std::string t = tag;
    const size_t p = t.find('<');
    if (p != std::string::npos) t.insert(p + 1, "/");
    return t;
}

void Write_Square_Block(const Square_Block& b) {
    if (b.Blank_Before_Tag) Put(" ");
    Put(b.Tag);
    if (b.Blank_After_Tag) Put(" ");
    Put(b.Title);
    Put(" ");
    const char* first = "  Header for loop structure: (For Z1 =";
    const char* second = ") (For Z2 =";
    switch (b.Kind) {
        case Square_Kind::Z:
            break;
        case Square_Kind::A:
            first = "  Header for loop structure: (For A1 =";
            second = ") (For A2 =";
            break;
        case Square_Kind::Z_Two_Systems:
            first = "  Header for loop structure: (For Z1 (first system) =";
            second = ") (For Z2 (second system) =";
            break;
        case Square_Kind::A_Two_Systems:
            first = "  Header for loop structure: (For A1 (first system) =";
            second = ") (For A2 (second system) =";
            break;
    }
    Put(Line(first) << b.Lo << " to" << b.Hi << second << b.Lo << " to" << b.Hi << ")");
    Put(" ");
    // One counter over the whole block, not per row: 20 values to a line.
    Value_Lines values(20);
    // Lo and Hi serve both loops: Lo 30 and Hi 34 give 25 values, one line of 20 and one of 5.
    // With Hi below Lo no cell is read.
    for (int64_t i = b.Lo; i <= b.Hi; ++i) {
        for (int64_t j = b.Lo; j <= b.Hi; ++j) {
            values.Add(support::Str_Single(support::Round_Sig(b.Cell(i, j), 4)) + " ");
        }
    }
    values.End();
    Put(Closing_Tag(b.Tag));
}

void Write_Nuclide_Block(const Nuclide_Block& b) {
    Put(b.Tag);
    Put(b.Title);
    Put(" ");
    Put("  Key table of Amin and Amax values: (Z,Amin(Z),Amax(Z))");
    for (int64_t z = b.Lo; z <= b.Hi; ++z) {
        const int64_t amax = b.Amax(z);
        // The test matches the two skips in the data loops below; if they differed, the key table
        // would no longer tell which cells the rows hold.
        if (amax > 0) Put(Line() << z << " " << b.Amin(z) << " " << amax);
    }
    Put(" ");
    Put(Line("  Header for loop structure: (For Z1 =")
        << b.Lo << " to" << b.Hi << ") (For A1 = Amin(Z1) to Amax(Z1)"
        << ") (For Z2 =" << b.Lo << " to" << b.Hi << ") (For A2 = Amin(Z2) to Amax(Z2))");
    Put(" ");
    Put("The data are written according to the loop structure specified above.");
    Put("The last loop is the inner-most one.");
    Put("A line break is inserted with a new Z2 value.");
    Put(" ");
    std::string row;
    for (int64_t z1 = b.Lo; z1 <= b.Hi; ++z1) {
        const int64_t amin1 = b.Amin(z1);
        const int64_t amax1 = b.Amax(z1);
        if (amax1 <= 0) continue;
        for (int64_t a1 = amin1; a1 <= amax1; ++a1) {
            row.clear();
            for (int64_t z2 = b.Lo; z2 <= b.Hi; ++z2) {
                const int64_t amin2 = b.Amin(z2);
                const int64_t amax2 = b.Amax(z2);
                if (amax2 <= 0) continue;
                for (int64_t a2 = amin2; a2 <= amax2; ++a2) {
                    // Positions count from 1 within each Z: with Amin 90, mass 92 is read at
                    // position 3.
                    row += support::Text_Of(
                        support::Round_Sig(b.Cell(z1, a1 - amin1 + 1, z2, a2 - amin2 + 1), 4));
                    row += ' ';
                }
            }
            row += ' ';
            Put(row);
        }
    }
    Put(" ");
    Put(Closing_Tag(b.Tag));
}

// The returned function keeps a reference to the array, not a copy, so the array must outlive
// every block that uses it.
std::function<int64_t(int64_t)> Range_Amin(const support::Bounded_array<int64_t>& range) {
    return [&range](int64_t z) { return analyzers::Get_Fixed(range, z, 1); };
}
std::function<int64_t(int64_t)> Range_Amax(const support::Bounded_array<int64_t>& range) {
    return [&range](int64_t z) { return analyzers::Get_Fixed(range, z, 2); };
}

}  // namespace zov::xml
