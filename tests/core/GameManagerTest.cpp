#include "GameManager.h"

#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(GameManager, HeadlessStartWritesBanner) {
    zktest::useHeadlessConfig();
    zk::GameManager &gm = zk::GameManager::getInstance();
    ASSERT_EQ(0, gm.startUp());
    gm.shutDown();
    auto lines = zktest::logMessages("zelkor.log");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("****************************************************", lines[0]);
    EXPECT_EQ("** Zelkor version 4.15 **", lines[1]);
}
