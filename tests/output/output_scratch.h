// A scratch folder for the tests of the output routines: made for each test, with the scripted
// console; at the end every file is closed and the folder removed.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/files.h"

namespace zov::output {

class Output_Scratch : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zov_output_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        platform::Console_Use_Script({});
    }
    void TearDown() override {
        platform::File_Close_All();
        platform::Console_Use_Real();
        std::system(("rm -rf " + dir_).c_str());
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // The whole text of a file; every file is closed first, so that all its text has reached it.
    static std::string Text_Of_File(const std::string& path) {
        platform::File_Close_All();
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string dir_;
};

}  // namespace zov::output
