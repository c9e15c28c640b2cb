#include "stdio/FindFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ScratchDir.h"
#include "stdio/CFileSystem_Stdio.h"

namespace {

std::vector<std::string> FindAll(const std::string& pattern) {
    std::vector<std::string> names;
    FILESYSTEM_FIND_DATA data;
    int handle = FindFirstFile(pattern.c_str(), &data);
    if (handle == -1) {
        return names;
    }
    do {
        names.push_back(data.cFileName);
    } while (FindNextFile(handle, &data) == 1);
    EXPECT_EQ(FindClose(handle), 1);
    return names;
}

}  // namespace

TEST(FindEmulation, WildcardFilter) {
    struct Case {
        const char* name;
        const char* wildcard;
        bool selected;
    } cases[] = {
        {"a.png", "*.png", true},
        {"B.PNG", "*.png", true},
        {"c.txt", "*.png", false},
        {".", "*.*", false},
        {"..", "*", false},
        {"x", "*.*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abcd", "a?c", false},
        {"readme.md", "READ*", true},
        {"anything", "*", true},
        {"a.b.png", "*.png", false},  // no backtracking
        {"a.png.png", "*.png", false},
        {"data1.bin", "data?.bin", true},
        {"x.png", "x.png", true},
        {"x.pn", "x.png", false},
        {"ab", "*b", true},
        {"ba", "*b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileSelect(c.name, c.wildcard), c.selected) << c.name << " ~ " << c.wildcard;
    }
}

TEST(FindEmulation, ListsMatchesInDescendingByteOrder) {
    testsupport::ScratchDir dir;
    for (const char* name : {"a.png", "B.PNG", "c.txt"}) {
        dir.Write(std::string("x/") + name, "1");
    }
    EXPECT_EQ(FindAll(dir / "x/*.png"), (std::vector<std::string>{"a.png", "B.PNG"}));
    EXPECT_EQ(FindAll(dir / "x/*.*"), (std::vector<std::string>{"c.txt", "a.png", "B.PNG"}));
    EXPECT_TRUE(FindAll(dir / "x/*.gif").empty());
    // The pattern's tail is cut off until a folder remains; the rest is the wildcard.
    EXPECT_TRUE(FindAll(dir / "x/none/*.png").empty());
    EXPECT_TRUE(FindAll(dir / "missing/x/*.png").empty());
}

TEST(FindEmulation, PatternWithoutAFolderFails) {
    FILESYSTEM_FIND_DATA data;
    EXPECT_EQ(FindFirstFile("*.png", &data), -1);
    EXPECT_EQ(FindFirstFile(nullptr, &data), -1);
}

TEST(FindEmulation, AttributesComeFromTheScannedFolder) {
    // The working folder is elsewhere, so a look-up of the bare name would find nothing.
    testsupport::ScratchDir dir;
    dir.Write("tree/file.txt", "x");
    mkdir((dir / "tree/sub").c_str(), 0755);
    FILESYSTEM_FIND_DATA data;
    ASSERT_EQ(FindFirstFile((dir / "tree/*.*").c_str(), &data), 1);
    EXPECT_STREQ(data.cFileName, "sub");
    EXPECT_TRUE(S_ISDIR(data.dwFileAttributes));
    ASSERT_EQ(FindNextFile(1, &data), 1);
    EXPECT_STREQ(data.cFileName, "file.txt");
    EXPECT_TRUE(S_ISREG(data.dwFileAttributes));
    EXPECT_EQ(FindNextFile(1, &data), 0);
    EXPECT_EQ(FindNextFile(1, &data), 0);
}

TEST(FindEmulation, FolderThatCannotBeScanned) {
    testsupport::ScratchDir dir;
    mkdir((dir / "locked").c_str(), 0755);
    // No descriptor is left to open the folder with.
    int lowest = dup(0);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    testing::internal::CaptureStdout();
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    FILESYSTEM_FIND_DATA data;
    int result = FindFirstFile((dir / "locked/*.*").c_str(), &data);
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "scandir failed:" + (dir / "locked") + "\n");
}

TEST(CaseInsensitiveLookup, FindsTheFirstSpellingInAscendingOrder) {
    testsupport::ScratchDir dir;
    dir.Write("data/cfg.txt", "lower");
    std::string real;
    ASSERT_TRUE(findFileInDirCaseInsensitive((dir / "Data/Cfg.TXT").c_str(), real));
    EXPECT_EQ(real, dir / "data/cfg.txt");
    EXPECT_FALSE(findFileInDirCaseInsensitive((dir / "data/other.txt").c_str(), real));
    EXPECT_FALSE(findFileInDirCaseInsensitive("no-folder-part", real));

    dir.Write("data/CFG.TXT", "upper");  // "CFG.TXT" sorts before "cfg.txt"
    ASSERT_TRUE(findFileInDirCaseInsensitive((dir / "data/Cfg.txt").c_str(), real));
    EXPECT_EQ(real, dir / "data/CFG.TXT");
}

TEST(CaseInsensitiveLookup, ReadsFallBackButWritesDoNot) {
    testsupport::ScratchDir dir;
    dir.Write("data/cfg.txt", "lower");
    CFileSystem_Stdio fs;
    std::string asked = dir / "Data/Cfg.TXT";
    FILE* fp = fs.FS_fopen(asked.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    char buf[8] = {};
    EXPECT_EQ(fs.FS_fread(buf, 5, fp), 5u);
    EXPECT_STREQ(buf, "lower");
    fs.FS_fclose(fp);
    struct stat st;
    EXPECT_EQ(fs.FS_stat(asked.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 5);

    // A write opens exactly the name given, beside the other spelling.
    fp = fs.FS_fopen((dir / "data/Cfg.TXT").c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    fs.FS_fclose(fp);
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "data/cfg.txt"), "lower");
    EXPECT_EQ(stat((dir / "data/Cfg.TXT").c_str(), &st), 0);
    EXPECT_EQ(fs.FS_fopen((dir / "data/cfg.TXT").c_str(), "r+"), nullptr);
}
