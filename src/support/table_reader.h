// The reader of the built-in tables.
//
// The built-in tables are the embedded files data/*.txt. In them a line "@TABLE <name>"
// starts a table; items are separated by "," or by line ends, blanks around an item are
// trimmed, empty lines give no item (nor does a "," that ends a line), and lines starting
// with "#" are comments. Text before the first "@TABLE" of a file belongs to no table.
// All tables form one chain: the files in the order of their names, then the tables in the
// order inside each file. A reader positioned at a table takes its items one after the other
// and goes on into the next table; past the last table every read gives "" or 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zov::support {

// A chain of tables: every item in chain order and where each table starts. The items are
// views into the table texts, which must outlive the chain.
struct Table_Chain {
    std::vector<std::string_view> items;
    std::unordered_map<std::string_view, std::size_t> starts;
    std::vector<std::string> duplicates;  // names heading a second table
};

// The chain of the given table texts, in their order (the built-in chain is that of the
// embedded files in the order of their names).
Table_Chain Build_Table_Chain(const std::vector<std::string_view>& texts);

struct Table_Reader {
    // Positions the reader at the first item of the named table. False when there is no
    // such table; the reader is then past the last table.
    bool Restore(std::string_view table);

    // The next item as stored (trimmed), "" past the last table.
    std::string Read_Text();
    // The next item by the text-to-number conversion (its leading number, 0 when none).
    double Read_Double();
    // The same, rounded to single precision.
    float Read_Single();
    // The same, rounded to the nearest integer (halves to even); 0 when not finite.
    int64_t Read_Int();

    // Index of the next item in the chain of all items (for tests).
    std::size_t position = SIZE_MAX;
    // The chain read; null for the built-in tables (tests read chains of their own).
    const Table_Chain* chain = nullptr;

  private:
    const Table_Chain& Chain() const;
};

// The one shared cursor over the built-in tables.
inline Table_Reader Data_Reader;

// True when the named built-in table exists.
bool Table_Exists(std::string_view table);

// Table names that head more than one table (only the first of them can be read); for the
// check of the built-in data.
std::vector<std::string> Duplicate_Table_Names();

}  // namespace zov::support
