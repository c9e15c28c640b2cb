/*
 * Checks folder creation and the change of working directory against the real file system,
 * capturing spew output so that warnings can be compared as text. The fixture installs the capture
 * before a test, then puts back the old output function and working directory, since both belong
 * to the whole process.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/Spew.h"
#include "vesk/Vesk.h"

namespace {

std::vector<std::string> g_Spew;

SpewRetval_t Capture(SpewType_t type, const char* text) {
    g_Spew.push_back(std::to_string(type) + ":" + text);
    return SPEW_CONTINUE;
}

class VeskFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_Cwd = cwd;
        m_OldSpew = GetSpewOutputFunc();
        SpewOutputFunc(Capture);
        g_Spew.clear();
    }
    void TearDown() override {
        SpewOutputFunc(m_OldSpew);
        ASSERT_EQ(chdir(m_Cwd.c_str()), 0);
        rmdir(m_Dir.c_str());
    }

    std::string m_Cwd;
    SpewOutputFunc_t m_OldSpew = nullptr;
    std::string m_Dir = ::testing::TempDir() + "vesk_dir_" + std::to_string(getpid());
};

TEST_F(VeskFileTest, MkDirCreatesOneFolder) {
    ASSERT_EQ(Vesk::mkDir(m_Dir), 0);
    struct stat st;
    ASSERT_EQ(stat(m_Dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // umask can only be read by setting it, so the old value goes back at once. A mask of 077
    // would turn 0755 into 0700.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0755u & ~mask);
    EXPECT_NE(Vesk::mkDir(m_Dir), 0);  // already there
    EXPECT_NE(Vesk::mkDir(m_Dir + "/a/b"), 0);  // one level only
    // The folder has to go first, or the wide-string overload would fail because it already
    // exists.
    rmdir(m_Dir.c_str());

    EXPECT_EQ(Vesk::mkDir(std::wstring(m_Dir.begin(), m_Dir.end())), 0);
}

TEST_F(VeskFileTest, SetCurrentDirWarnsOnFailure) {
    ASSERT_EQ(Vesk::mkDir(m_Dir), 0);
    EXPECT_EQ(Vesk::setCurrentDir(m_Dir), 0);
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    // Only the tail is compared, since getcwd resolves links in the temporary path. With process
    // id 12345 it is "dir_12345".
    EXPECT_EQ(std::string(cwd).substr(std::string(cwd).size() - 9), m_Dir.substr(m_Dir.size() - 9));
    EXPECT_TRUE(g_Spew.empty());

    EXPECT_NE(Vesk::setCurrentDir("/nonexistent/folder"), 0);
    ASSERT_EQ(g_Spew.size(), 1u);
    EXPECT_EQ(g_Spew[0], "1:setCurrentDir, " + std::to_string(ENOENT) + "\n");
}

}  // namespace
