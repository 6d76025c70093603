/*
 * Looks up one embedded table by file name, checks how its text starts, and expects an unknown
 * name to give empty text.
 */
#include "support/embedded_data.h"

#include <gtest/gtest.h>

namespace {

TEST(Embedded_Data, README_Is_Embedded_And_Unknown_Name_Is_Empty) {
    const auto text = zov::support::Embedded_Table_File("embed_check.txt");
    EXPECT_EQ(text.substr(0, 5), "ZOV e");
    EXPECT_TRUE(zov::support::Embedded_Table_File("no_such_table.txt").empty());
}

}  // namespace
