#include "DataFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DevserverTestKit.h"

namespace devserver {
namespace {

namespace fs = std::filesystem;

// A data folder with a file, a sub-folder, a file beside the folder and links in and out of it.
class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.Path().empty());
        base_ = dir_.Path();
        root_ = base_ + "/files";
        fs::create_directories(root_ + "/books/1");
        Write(root_ + "/books/1/ver.txt", "3");
        Write(root_ + "/a b.txt", "space");
        Write(base_ + "/secret.txt", "outside");
        fs::create_symlink(base_ + "/secret.txt", root_ + "/leak.txt");
        fs::create_symlink(base_, root_ + "/up");
        fs::create_symlink(root_ + "/books/1/ver.txt", root_ + "/inside.txt");
    }

    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    testkit::TempDir dir_;
    std::string base_;
    std::string root_;
};

TEST_F(DataPathTest, MapsUrlPathsOntoFilesBelowTheRoot) {
    struct Case {
        std::string path;
        DataPathResult expected;
        std::string file;  // relative to the root when found
    } cases[] = {
        {"/books/1/ver.txt", DataPathResult::kFound, "books/1/ver.txt"},
        {"books//1/./ver.txt", DataPathResult::kFound, "books/1/ver.txt"},
        {"/a b.txt", DataPathResult::kFound, "a b.txt"},
        {"/inside.txt", DataPathResult::kFound, "books/1/ver.txt"},
        {"/books/1/none.txt", DataPathResult::kMissing, ""},
        {"/books", DataPathResult::kMissing, ""},
        {"/", DataPathResult::kMissing, ""},
        {"", DataPathResult::kMissing, ""},
        {"/../secret.txt", DataPathResult::kRefused, ""},
        {"/books/../../secret.txt", DataPathResult::kRefused, ""},
        {"/books/1/..", DataPathResult::kRefused, ""},
        {"/leak.txt", DataPathResult::kRefused, ""},
        {"/up/secret.txt", DataPathResult::kRefused, ""},
        {"/books\\..\\..\\secret.txt", DataPathResult::kRefused, ""},
        {std::string("/books/1/ver.txt\0.png", 21), DataPathResult::kRefused, ""},
    };
    const std::string realRoot = fs::canonical(root_).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string file = "untouched";
        EXPECT_EQ(ResolveDataPath(root_, c.path, file), c.expected);
        EXPECT_EQ(file, c.expected == DataPathResult::kFound ? realRoot + "/" + c.file : "untouched");
    }
}

TEST_F(DataPathTest, AMissingRootServesNothing) {
    std::string file;
    EXPECT_EQ(ResolveDataPath(base_ + "/none", "/books/1/ver.txt", file), DataPathResult::kMissing);
}

TEST(ContentTypeTest, ByExtension) {
    struct Case {
        const char* path;
        const char* type;
    } cases[] = {
        {"/x/mobile_loading.xml", "text/xml; charset=utf-8"},
        {"/p/PAK.ZIP", "application/zip"},
        {"/a.png", "image/png"},
        {"/s.mp3", "audio/mpeg"},
        {"/ver.txt", "text/plain; charset=utf-8"},
        {"/noext", "application/octet-stream"},
        {"/dir.d/noext", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ContentTypeOf(c.path), c.type) << c.path;
    }
}

}  // namespace
}  // namespace devserver
