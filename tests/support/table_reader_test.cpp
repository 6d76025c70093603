#include "support/table_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace zs = zov::support;

namespace {

// Two files of tables in the text format of data/*.txt: a comment and text outside any table,
// items across lines, a comment line inside a table, empty items and a table in a second file.
const std::string File_1 =
    "# a comment before the first table\n"
    "stray text before any table\n"
    "@TABLE ZZ_Test_First\n"
    "3, 1.5, -2.5e1\n"
    "  text item , 0.5abc,\n"
    "xyz\n"
    "\n";
const std::string File_2 =
    "@TABLE ZZ_Test_Second\r\n"
    "# a comment line inside a table\r\n"
    "2.5, 3.5\r\n"
    ",-7\r\n";
const zs::Table_Chain Fixture = zs::Build_Table_Chain({File_1, File_2});

zs::Table_Reader Fixture_Reader() {
    zs::Table_Reader r;
    r.chain = &Fixture;
    return r;
}

TEST(Table_Reader, Takes_Items_In_Order_And_Goes_On_Into_The_Next_Table) {
    zs::Table_Reader r = Fixture_Reader();
    ASSERT_TRUE(r.Restore("ZZ_Test_First"));
    EXPECT_EQ(r.Read_Int(), 3);
    EXPECT_EQ(r.Read_Single(), 1.5f);
    EXPECT_EQ(r.Read_Double(), -25.0);
    EXPECT_EQ(r.Read_Text(), "text item");  // blanks around an item are trimmed
    EXPECT_EQ(r.Read_Double(), 0.5);        // the leading number of the item
    EXPECT_EQ(r.Read_Double(), 0.0);        // no number at all: 0
    // On into the next table: its comment line gives nothing; "," starting a line is an empty item.
    EXPECT_EQ(r.Read_Int(), 2);  // 2.5: half to even
    EXPECT_EQ(r.Read_Int(), 4);  // 3.5
    EXPECT_EQ(r.Read_Text(), "");
    EXPECT_EQ(r.Read_Int(), -7);
    // Past the last table every read gives the empty text or 0, and keeps doing so.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.Read_Text(), "");
        EXPECT_EQ(r.Read_Int(), 0);
        EXPECT_EQ(r.Read_Single(), 0.0f);
        EXPECT_EQ(r.Read_Double(), 0.0);
    }
}

TEST(Table_Reader, Restore_Goes_Back_To_The_Start_And_Unknown_Names_Read_Nothing) {
    zs::Table_Reader r = Fixture_Reader();
    EXPECT_EQ(r.Read_Text(), "");  // never positioned: nothing to read
    ASSERT_TRUE(r.Restore("ZZ_Test_Second"));
    EXPECT_EQ(r.Read_Text(), "2.5");
    ASSERT_TRUE(r.Restore("ZZ_Test_Second"));
    EXPECT_EQ(r.Read_Text(), "2.5");
    EXPECT_FALSE(r.Restore("No_Such_Table"));
    EXPECT_EQ(r.Read_Text(), "");
    EXPECT_EQ(r.Read_Int(), 0);
    EXPECT_FALSE(r.Restore("zz_test_first"));  // names are compared exactly
    EXPECT_TRUE(Fixture.duplicates.empty());
    // A second table of a name is reported; the first one is the one read.
    const std::string twice = "@TABLE T\n1\n@TABLE T\n2\n";
    const zs::Table_Chain dup = zs::Build_Table_Chain({twice});
    ASSERT_EQ(dup.duplicates.size(), 1u);
    EXPECT_EQ(dup.duplicates[0], "T");
    zs::Table_Reader d;
    d.chain = &dup;
    ASSERT_TRUE(d.Restore("T"));
    EXPECT_EQ(d.Read_Int(), 1);
}

// A reader without a chain of its own reads the built-in tables.
TEST(Table_Reader, Reads_The_Built_In_Tables_By_Default) {
    zs::Table_Reader r;
    EXPECT_TRUE(zs::Table_Exists("ElementSymbol"));
    ASSERT_TRUE(r.Restore("ElementSymbol"));
    EXPECT_EQ(r.Read_Text(), "H");
    EXPECT_EQ(r.Read_Text(), "He");
    EXPECT_FALSE(zs::Table_Exists("No_Such_Table"));
}

TEST(Table_Reader, Built_In_Table_Names_Are_Unique) {
    EXPECT_TRUE(zs::Duplicate_Table_Names().empty())
        << "first duplicate: " << zs::Duplicate_Table_Names().front();
}

}  // namespace
