/*
 * Parses table texts into one flat list of items and serves them through a cursor that runs on
 * from table to table. Build_Table_Chain sends each text through Add_File, which appends to the
 * same chain, so an item's index counts across all texts. Restore turns a table name into such an
 * index, and each successful read takes one item and moves on. A reader without a chain of its own
 * uses the built-in one, built once and shared.
 */
#include "support/table_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/embedded_data.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::support {

namespace {

bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Moves only the ends of the view and copies nothing, so items and table names keep pointing into
// the table text.
std::string_view Trim_Blanks(std::string_view s) {
    while (!s.empty() && Is_Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Is_Blank(s.back())) s.remove_suffix(1);
    return s;
}

void Add_File(std::string_view text, Table_Chain& index) {
    bool in_table = false;  // text before the first table heading belongs to no table
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trim_Blanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // The seventh character must be a blank or absent, so "@TABLES" is no heading and is read
        // as data.
        if (line.starts_with("@TABLE") && (line.size() == 6 || Is_Blank(line[6]))) {
            // A repeated name still leaves its items in the chain: Restore goes to the first
            // table, but a reader running on from earlier items passes through the second.
            const std::string_view name = Trim_Blanks(line.substr(6));
            // The first table of a name counts.
            if (!index.starts.emplace(name, index.items.size()).second) index.duplicates.emplace_back(name);
            in_table = true;
            continue;
        }
        if (!in_table) continue;
        if (line.back() == ',') line.remove_suffix(1);  // a "," at the line end adds no item
        // An empty field between commas is an item of its own: "1,,2," gives "1", "" and "2".
        while (true) {
            const std::size_t comma = line.find(',');
            index.items.push_back(Trim_Blanks(line.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            line = line.substr(comma + 1);
        }
    }
}

Table_Chain Build_Built_In_Chain() {
    // The chain runs through the files in the order of their names.
    std::vector<std::size_t> order(Embedded_Table_Count());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Reads run over table ends into the next file, so the result depends on this order and not on
    // the order of embedding.
    std::sort(order.begin(), order.end(),
              [](std::size_t a, std::size_t b) { return Embedded_Table_Name(a) < Embedded_Table_Name(b); });
    std::vector<std::string_view> texts;
    for (std::size_t i : order) texts.push_back(Embedded_Table_Text(i));
    return Build_Table_Chain(texts);
}

// Built at the first use; the embedded texts never change.
const Table_Chain& Built_In_Chain() {
    static const Table_Chain chain = Build_Built_In_Chain();
    return chain;
}

}  // namespace

Table_Chain Build_Table_Chain(const std::vector<std::string_view>& texts) {
    Table_Chain chain;
    for (std::string_view text : texts) Add_File(text, chain);
    return chain;
}

const Table_Chain& Table_Reader::Chain() const { return chain ? *chain : Built_In_Chain(); }

bool Table_Reader::Restore(std::string_view table) {
    const auto& starts = Chain().starts;
    const auto it = starts.find(Trim_Blanks(table));
    if (it == starts.end()) {
        // SIZE_MAX fails the range test of every read, and a failed test leaves the position
        // unchanged, so it cannot wrap round to 0.
        position = SIZE_MAX;
        return false;
    }
    position = it->second;
    return true;
}

std::string Table_Reader::Read_Text() {
    const auto& items = Chain().items;
    if (position >= items.size()) return "";
    return std::string(items[position++]);
}

double Table_Reader::Read_Double() {
    const auto& items = Chain().items;
    if (position >= items.size()) return 0;
    // Text that is no number still uses up its item: the read gives 0 and the next one takes the
    // following item.
    return Val(items[position++]);
}

float Table_Reader::Read_Single() { return static_cast<float>(Read_Double()); }

int64_t Table_Reader::Read_Int() {
    const double v = Read_Double();
    return std::isfinite(v) ? CINT_D(v) : 0;
}

bool Table_Exists(std::string_view table) { return Built_In_Chain().starts.contains(Trim_Blanks(table)); }

std::vector<std::string> Duplicate_Table_Names() { return Built_In_Chain().duplicates; }

}  // namespace zov::support
