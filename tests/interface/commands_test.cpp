#include "interface/commands.h"

#include <gtest/gtest.h>

#include <set>

#include "interface/keys.h"

namespace bm {
namespace {

// A screen that names a command reaches the row of that name, and the file
// reader finds every row by its token: a row left out, numbered twice or
// sharing a token breaks one of these.
TEST(CommandTable, EveryNamedCommandIsItsRowAndEveryTokenFindsItsOwn) {
    ASSERT_GE(command_count(), INTERFACE_KEY_COUNT);
    for (int16_t k = 0; k < INTERFACE_KEY_COUNT; ++k) EXPECT_EQ(command_row(k).name, k) << command_token(k);
    std::set<int16_t> listed;
    const int16_t* order = commands_in_table_order();
    for (int16_t k = 0; k < command_count(); ++k) {
        EXPECT_FALSE(command_token(k).empty()) << k;
        EXPECT_EQ(find_command(command_token(k)), k) << command_token(k);
        listed.insert(order[k]);
    }
    EXPECT_EQ(listed.size(), static_cast<size_t>(command_count()));
    EXPECT_EQ(find_command("select"), -1);
    EXPECT_TRUE(command_token(command_count()).empty());
}

}  // namespace
}  // namespace bm
