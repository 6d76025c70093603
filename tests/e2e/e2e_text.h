// Text helpers of the whole-program tests: a file's whole text, its lines, and counts of a text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"

namespace e2e {

using zov_test::Count_Of;
using zov_test::Lines_Of;
using zov_test::Slurp;

}  // namespace e2e
