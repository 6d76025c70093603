// Test fixture of the decay work: the scratch working folder, scripted console and run state
// of the results-file tests (no results file open until a test opens one), the arrays of a new
// cycle (the analyzer declaration makes "ENDF" there), and fresh decay and table state. Decay
// tables of a test are given as row texts; the reference mass numbers come with them from the
// built-in file.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "../test_stops.h"
#include "../xml/results_fixture.h"
#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "decay/cumu_covariance.h"
#include "decay/decay_table.h"
#include "params/tables.h"
#include "physics/decay_data.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/embedded_data.h"
#include "support/table_reader.h"

namespace zov_test {

struct Decay_Scratch : Results_Fixture {
    std::string table_text;
    std::unique_ptr<zov::support::Table_Chain> chain;

    void SetUp() override {
        Results_Fixture::SetUp();
        zov::platform::File_Close(zov::run::Run.Fnum_Out);
        zov::run::Run.Fnum_Out = 0;
        zov::analyzers::Declare_Analyzers();
        zov::platform::Console_Use_Script({});  // without the message of the new ENDF folder
    }
    void TearDown() override {
        zov::support::Data_Reader = zov::support::Table_Reader{};
        zov::analyzers::Table = zov::analyzers::Analyzer_Table{};
        zov::analyzers::Arr = zov::analyzers::Analyzer_Arrays{};
        zov::accum::Acc = zov::accum::Accumulators{};
        zov::params::Tables = zov::params::Nuclear_Tables{};
        zov::decay::Decay = zov::decay::Decay_State{};
        zov::decay::Cumu_Cov = zov::decay::Cumu_Covariance_State{};
        zov::physics::Decay_Data = zov::physics::Decay_Data_State{};
        Results_Fixture::TearDown();
        zov::run::Run = zov::run::Run_State{};
    }

    // A decay table of the given rows, closed by the row Z 88, A 234 and the end mark unless
    // the test gives its own ending; the built-in reference mass numbers follow.
    void Use_Table(std::initializer_list<const char*> rows, bool add_end = true) {
        table_text = "@TABLE Branching_Table\n";
        for (const char* r : rows) table_text += std::string(r) + "\n";
        if (add_end) table_text += "88, 234, 0, 30, s, 100, 0, 0, 0, 0, 0\n9999\n";
        chain = std::make_unique<zov::support::Table_Chain>(
            zov::support::Build_Table_Chain({table_text, zov::support::Embedded_Table_File("16_decay.txt")}));
        zov::support::Data_Reader.chain = chain.get();
    }

    // The built-in masses (for the beta-minus Q values).
    static void Use_Masses() {
        zov::params::Create_Mass_Grids();
        zov::params::Load_Mass_Tables();
    }
};

}  // namespace zov_test
