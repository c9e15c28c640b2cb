#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/ProtectedKeys.h"
#include "engine/testing/TestKit.h"

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The desktop's keys: made once from entropy, 32 bytes, readable by the user alone, the same on every call.
TEST(FileKeyProviderTest, KeysAreMadeOnceAndKeptPrivate) {
    engine::testing::EngineScope engine;
    engine::FileKeyProvider keys;
    std::string first, again, other;
    ASSERT_TRUE(keys.GetKey("account", first));
    ASSERT_TRUE(keys.GetKey("account", again));
    ASSERT_TRUE(keys.GetKey("other", other));
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    struct stat st {};
    ASSERT_EQ(::stat(engine::FileKeyProvider::KeyPath("account").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((engine::FileUtils::getInstance()->getWritablePath() + ".keys").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(FileBytes(engine::FileKeyProvider::KeyPath("account")), first);

    // A damaged key file is not a key, and is not replaced behind the user's back.
    std::ofstream(engine::FileKeyProvider::KeyPath("other"), std::ios::binary | std::ios::trunc) << "short";
    EXPECT_FALSE(keys.GetKey("other", other));
    EXPECT_EQ(FileBytes(engine::FileKeyProvider::KeyPath("other")), "short");
    for (const char* bad : {"", "../x", "a/b", "a.b"}) {
        EXPECT_FALSE(keys.GetKey(bad, other)) << bad;
    }
}

}  // namespace
