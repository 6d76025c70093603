#include "support/table_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace zs = zov::support;

namespace {

// The fixture tables ZZ_Test_First and ZZ_Test_Second of data/zz_test_tables.txt end the chain.
TEST(Table_Reader, Takes_Items_In_Order_And_Goes_On_Into_The_Next_Table) {
    zs::Table_Reader r;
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
    zs::Table_Reader r;
    EXPECT_EQ(r.Read_Text(), "");  // never positioned: nothing to read
    ASSERT_TRUE(r.Restore("ZZ_Test_Second"));
    EXPECT_EQ(r.Read_Text(), "2.5");
    ASSERT_TRUE(r.Restore("ZZ_Test_Second"));
    EXPECT_EQ(r.Read_Text(), "2.5");
    EXPECT_FALSE(r.Restore("No_Such_Table"));
    EXPECT_EQ(r.Read_Text(), "");
    EXPECT_EQ(r.Read_Int(), 0);
    EXPECT_FALSE(r.Restore("zz_test_first"));  // names are compared exactly
    EXPECT_TRUE(zs::Table_Exists("ZZ_Test_First"));
    EXPECT_FALSE(zs::Table_Exists("No_Such_Table"));
}

TEST(Table_Reader, Built_In_Table_Names_Are_Unique) {
    EXPECT_TRUE(zs::Duplicate_Table_Names().empty())
        << "first duplicate: " << zs::Duplicate_Table_Names().front();
}

}  // namespace
