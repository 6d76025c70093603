// Whole runs inside the test process: a batch job in a fresh scratch folder, driven by the
// program's own main line with the random stream seeded by a fixed word at every cycle head
// (instead of the clock), so that the run repeats exactly on every build. The state the run
// leaves behind (covariance matrices, decay work, ...) can be read afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e_text.h"
#include "platform/console.h"
#include "shell/program.h"
#include "support/random.h"

namespace e2e {

struct Seeded_Run {
    std::filesystem::path dir;  // the scratch folder (empty when it could not be made)
    int status = -1;
    std::string console;
    // A file of the run, by its path inside the scratch folder.
    std::string Text(const std::string& relative) const { return Slurp(dir / relative); }
};

// Writes `files` (name, text) into a fresh folder and runs zov there with scripted (empty)
// console input; file.in must be among them for a batch job. The run repeats exactly, also
// after other runs in the same test process.
inline Seeded_Run Run_Seeded(const std::vector<std::pair<std::string, std::string>>& files,
                             uint32_t seed = 20240101u) {
    Seeded_Run r;
    char tmpl[] = "/tmp/zov_seeded_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return r;
    r.dir = tmpl;
    for (const auto& [name, text] : files) std::ofstream(r.dir / name, std::ios::binary) << text;
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(r.dir);
    zov::platform::Console_Use_Script({});
    zov::support::Fix_Cycle_Seed(seed);
    // The second value of the Gaussian sampler outlives a program's cycles (and an earlier
    // run in this process): started empty, as in a new program.
    zov::support::Clear_Gauss_Cache();
    r.status = zov::shell::Run_Main();
    r.console = zov::platform::Console_Captured();
    zov::platform::Console_Use_Real();
    std::filesystem::current_path(home);
    return r;
}

// A batch job of one system line at one energy (or at the statistics factor's default energy
// list entry), e.g. Run_One_System("1", "2.53e-08", "92, 236, EN"), with optional lines
// (OPTIONS(...)) before the system line.
inline Seeded_Run Run_One_System(const std::string& factor, const std::string& energy,
                                 const std::string& system, const std::string& options = "") {
    return Run_Seeded({{"file.in", "job.in\nEND\n"},
                       {"job.in", factor + "\n" + energy + "\n" + options + system + "\nEND\n"}});
}

// The lines of `text` from the first line equal to `from` to the next line equal to `to`, both
// included; empty when either is missing.
inline std::vector<std::string> Section(const std::string& text, const std::string& from,
                                        const std::string& to) {
    const std::vector<std::string> all = Lines_Of(text);
    std::vector<std::string> out;
    for (const std::string& line : all) {
        if (out.empty() && line != from) continue;
        out.push_back(line);
        if (out.size() > 1 && line == to) return out;
    }
    return {};
}

// The date and time of "Output written on" and title lines replaced by "<date>".
inline std::string Mask_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d\d\d\d(, \d\d:\d\d:\d\d)?)");
    return std::regex_replace(text, date, "<date>");
}

// Compares `actual` with the committed reference tests/e2e/golden/<name>; on a difference the
// head of a unified diff is printed and the test fails. With ZOV_UPDATE_GOLDEN=1 in the
// environment the reference is rewritten first (an intended change: review its diff before
// committing it). Returns true when they agree.
inline bool Matches_Golden(const std::string& actual, const std::string& name,
                           const std::filesystem::path& scratch) {
    const std::filesystem::path golden = std::filesystem::path(ZOV_TEST_DIR) / "golden" / name;
    if (std::getenv("ZOV_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << actual;
    if (actual == Slurp(golden)) return true;
    const std::filesystem::path got = scratch / ("actual_" + name);
    std::ofstream(got, std::ios::binary) << actual;
    const std::string diff = "diff -u '" + golden.string() + "' '" + got.string() + "' | head -60";
    if (std::system(diff.c_str()) != 0) {
    }
    ADD_FAILURE() << name << " differs from " << golden << " (diff above; the run is in " << scratch << ")";
    return false;
}

}  // namespace e2e
