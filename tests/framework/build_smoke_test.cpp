/*
 * Opens one source file to prove the path helper finds it.
 */
#include <gtest/gtest.h>

#include "TestPaths.h"

#include <fstream>

TEST(Build, SourceTreeIsReachable) {
    std::ifstream f(testsupport::SourcePath("CMakeLists.txt"));
    EXPECT_TRUE(f.good());
}
