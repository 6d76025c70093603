#include "support/text.h"

#include <cmath>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "support/numerics.h"

namespace zov::support {

namespace {

// True when text is a non-empty prefix of word.
bool Is_Prefix_Of(std::string_view text, std::string_view word) {
    return !text.empty() && word.substr(0, text.size()) == text;
}

// A text item typed on the console: it ends at the first comma; blanks around it go.
std::string Text_Item(std::string_view line) {
    const size_t comma = line.find(',');
    return Trim(line.substr(0, comma));
}

// The line as CC_count and CC_cut see it: tabulators as blanks, trimmed.
std::string Cleaned(std::string_view text) { return Trim(Tabs_to_blanks(text)); }

}  // namespace

int64_t Yes_No_Answer(std::string answer, std::string default_answer) {
    if (answer.empty() && !default_answer.empty()) return default_answer == "YES" ? 1 : 0;
    std::string up = Upper(answer);
    if (answer == "1" || Is_Prefix_Of(up, "YES")) return 1;
    if (answer == "0" || Is_Prefix_Of(up, "NO")) return 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::string line;
        if (!platform::Console_Read_Line("Enter YES or NO: ", line)) {
            // Nobody is left to answer: stop rather than ask into exhausted input.
            platform::Console_Line("");
            platform::Stop_Program(1, "<S> End of input.");
        }
        up = Upper(Text_Item(line));
        if (Is_Prefix_Of(up, "YES")) return 1;
        if (Is_Prefix_Of(up, "NO")) return 0;
    }
    platform::Stop_Program(1, "Program is terminated.");
}

std::string Tabs_to_blanks(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t') c = ' ';
    return out;
}

int64_t CC_count(std::string_view text, std::string_view sep) {
    std::string s = Cleaned(text);
    if (s.empty()) return 0;
    if (sep.empty()) return 1;  // an empty separator never splits
    int64_t n = 0;
    for (size_t p = s.find(sep); p != std::string::npos; p = s.find(sep)) {
        ++n;
        s = Trim(std::string_view(s).substr(p + sep.size()));
    }
    return n + 1;
}

void CC_cut(std::string_view text, std::string_view sep, Bounded_array<std::string>& COut,
            int64_t& count) {
    std::string s = Cleaned(text);
    count = 0;
    if (s.empty()) return;

    // Stores one more field; a full list keeps its count and the field overwrites the
    // last element (never an element outside the list).
    auto store = [&](std::string field) {
        ++count;
        if (count > COut.UBound(1)) {
            --count;
            platform::Console_Line("<E> Dimension of COut too small in CC_cut(" + std::string(text) +
                                   ")");
        }
        if (COut.In_Bounds(count)) COut(count) = std::move(field);
    };

    if (!sep.empty()) {
        for (size_t p = s.find(sep); p != std::string::npos; p = s.find(sep)) {
            std::string field = s.substr(0, p);
            s = Trim(std::string_view(s).substr(p + sep.size()));
            store(std::move(field));
        }
    }
    store(std::move(s));
}

void Wait_for_time_slot(int64_t I, int64_t N) {
    // A process number outside 0..N would never meet its slot.
    if (N < 1 || I < 0 || I > N) return;
    for (;;) {
        platform::Sleep_Seconds(0.01);
        const double dt = platform::Clock_Seconds() - Timing.T_start;
        if (!std::isfinite(dt)) return;
        const int64_t k = Int_Part(10.0 * dt) % (N + 1);
        if (k == I) return;
    }
}

double Val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    auto digit = [&](size_t j) { return j < text.size() && text[j] >= '0' && text[j] <= '9'; };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (digit(i)) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digit(i)) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    size_t end = i;
    // An exponent counts only with at least one digit.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (digit(j)) {
            while (digit(j)) ++j;
            end = j;
        }
    }
    const std::string number(text.substr(start, end - start));
    return std::strtod(number.c_str(), nullptr);
}

std::string LTrim(std::string_view text) {
    const size_t a = text.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(text.substr(a));
}

std::string RTrim(std::string_view text) {
    const size_t b = text.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(text.substr(0, b + 1));
}

std::string Trim(std::string_view text) { return LTrim(RTrim(text)); }

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace zov::support
