/*
 * Checks a table that hands out made-up handle values and maps each one to a stored string. Values
 * count up from a start in fixed steps, and removing an entry does not free its value for reuse;
 * only clearing does.
 */
#include "machine/HandleTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Left incomplete because handles here are just numbers in pointer form and are not dereferenced.
struct Thing;
using Handle = Thing*;
} // namespace

TEST(HandleTable, HandsOutValuesInStepsAndNeverTwiceUntilCleared) {
    standin::machine::HandleTable<Handle, std::string> table(0x100, 4);
    const Handle a = table.add("a");
    const Handle b = table.add("b");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a), 0x100u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b), 0x104u);
    ASSERT_NE(table.find(b), nullptr);
    EXPECT_EQ(*table.find(b), "b");
    EXPECT_TRUE(table.remove(a));
    EXPECT_FALSE(table.remove(a));
    EXPECT_EQ(table.find(a), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(table.add("c")), 0x108u) << "a removed value stays used";
    EXPECT_EQ(table.size(), 2u);
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.add("d"), a) << "a cleared table starts again";
}
