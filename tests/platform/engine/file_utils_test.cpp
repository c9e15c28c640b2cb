/*
 * Exercises file lookup, reading, writing and removal against real temporary folders. One folder
 * plays the read-only resource root and is searched by relative name, while the scope's writable
 * path takes the files that tests write by absolute path. Beyond plain results, the tests pin down
 * two guarantees: names with a ".." segment are refused, and a write replaces its target only once
 * the new content is complete.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"

using engine::FileUtils;
namespace et = engine::testing;

namespace {

// Writes with the standard library, so the test data doesn't depend on the class being tested. The
// stream is a temporary and closes at the end of its statement, so the file is complete on return.
void writePlain(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    // "a.txt" exists in two folders with different text, so a lookup shows which search path was
    // asked first.
    FileUtilsTest() {
        files->setDefaultResourceRootPath(resources.path());
        writePlain(resources.file("res/a.txt"), "in res");
        writePlain(resources.file("res/avatar/b.txt"), "in avatar");
        writePlain(resources.file("res/avatar/a.txt"), "shadowed");
        writePlain(resources.file("top.txt"), "at the root");
    }

    et::EngineScope scope;
    et::TempDir resources;
    FileUtils* files = FileUtils::getInstance();
};

// Relative search paths are stored as full paths under the resource root with a closing slash. A
// name found in none of them is tried at the root itself, and a miss gives an empty string.
TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    files->addSearchPath("res");
    files->addSearchPath("res/avatar");
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{resources.file("res/"), resources.file("res/avatar/")}));
    EXPECT_EQ(files->fullPathForFilename("a.txt"), resources.file("res/a.txt"));
    EXPECT_EQ(files->fullPathForFilename("b.txt"), resources.file("res/avatar/b.txt"));
    EXPECT_EQ(files->fullPathForFilename("top.txt"), resources.file("top.txt"));
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");

    files->addSearchPath("res", false);  // already there: nothing changes
    EXPECT_EQ(files->getSearchPaths().size(), 2u);
    files->addSearchPath("res/avatar", true);  // already there, asked first: moves to the front
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{resources.file("res/avatar/"), resources.file("res/")}));
    files->setSearchPaths({"res/avatar", "res"});
    EXPECT_EQ(files->fullPathForFilename("a.txt"), resources.file("res/avatar/a.txt"));
    // An absolute path is matched against the stored form, so this moves the existing entry to the
    // front.
    files->addSearchPath(resources.file("res/"), true);
    // The folder doesn't exist but is accepted all the same. The lookup of "a.txt" passes over it
    // and finds the copy in "res".
    files->addSearchPath("elsewhere", true);
    EXPECT_EQ(files->getSearchPaths().front(), resources.file("elsewhere/"));
    EXPECT_EQ(files->fullPathForFilename("a.txt"), resources.file("res/a.txt"));
}

TEST_F(FileUtilsTest, NamesWithDotDotSegmentsAreRefused) {
    files->addSearchPath("res/avatar");
    // Puts a real file where one of the names below points, so that its refusal can't be put down
    // to a missing file.
    writePlain(scope.writablePath() + "secret.txt", "x");
    const std::string refused[] = {
        "../a.txt", "x/../a.txt", "..", "a/..", "..\\a.txt", scope.writablePath() + "sub/../secret.txt",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // Each query reports a refusal as it reports a missing file: empty path, false, or a size
        // of -1.
        EXPECT_EQ(files->fullPathForFilename(name), "");
        EXPECT_FALSE(files->isFileExist(name));
        EXPECT_EQ(files->getFileSize(name), -1);
        std::string out;
        EXPECT_FALSE(files->getContents(name, &out));
    }
    // Dots that are not a whole segment are ordinary names.
    writePlain(resources.file("res/avatar/..a.txt"), "dots");
    EXPECT_EQ(files->getStringFromFile("..a.txt"), "dots");
    EXPECT_FALSE(files->writeStringToFile("x", scope.writablePath() + "../escape.txt"));
    // A search path with such a segment is dropped without an error, which leaves only
    // "res/avatar".
    files->addSearchPath("res/../..");
    EXPECT_EQ(files->getSearchPaths().size(), 1u);
}

TEST_F(FileUtilsTest, ExistsSizeReadAndRemove) {
    std::string path = scope.writablePath() + "data.bin";
    EXPECT_FALSE(files->isFileExist(path));
    EXPECT_EQ(files->getFileSize(path), -1);
    // Zero bytes at the start and the end show that length is counted in bytes and doesn't stop at
    // a terminator.
    std::vector<unsigned char> bytes = {0, 1, 2, 0xff, 0};
    ASSERT_TRUE(files->writeDataToFile(bytes, path));
    EXPECT_TRUE(files->isFileExist(path));
    EXPECT_EQ(files->getFileSize(path), 5);
    EXPECT_EQ(files->getDataFromFile(path), bytes);

    ASSERT_TRUE(files->writeStringToFile("", path));
    // Filled beforehand to show that reading an empty file clears the output. The return value is
    // what tells an empty file from a missing one.
    std::string out = "junk";
    EXPECT_TRUE(files->getContents(path, &out));  // empty but present
    EXPECT_EQ(out, "");
    EXPECT_EQ(files->getFileSize(path), 0);

    EXPECT_TRUE(files->removeFile(path));
    EXPECT_FALSE(files->removeFile(path));
    EXPECT_EQ(files->getFileSize(path), -1);
    // Doubled separators, as the app writes them, are fine.
    ASSERT_TRUE(files->writeStringToFile("x", scope.writablePath() + "/double.txt"));
    EXPECT_EQ(files->getStringFromFile(scope.writablePath() + "double.txt"), "x");
}

// createDirectory makes the missing parents too. The file calls treat a folder as no file at all:
// not found, size -1 and not removable. removeDirectory takes the whole tree, contents included.
TEST_F(FileUtilsTest, FoldersCreateExistAndRemove) {
    std::string folder = scope.writablePath() + "httpd/www/velta3";
    EXPECT_FALSE(files->isDirectoryExist(folder));
    EXPECT_TRUE(files->createDirectory(folder));
    EXPECT_TRUE(files->isDirectoryExist(folder));
    EXPECT_FALSE(files->isFileExist(folder));
    EXPECT_EQ(files->getFileSize(folder), -1);
    EXPECT_FALSE(files->removeFile(folder));
    ASSERT_TRUE(files->writeStringToFile("x", folder + "/index.html"));
    EXPECT_TRUE(files->removeDirectory(scope.writablePath() + "httpd"));
    EXPECT_FALSE(files->isDirectoryExist(folder));
    EXPECT_FALSE(files->createDirectory("relative/folder"));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash) {
    et::TempDir base;
    files->setWritablePath(base.file("a/b"));
    EXPECT_EQ(files->getWritablePath(), base.file("a/b/"));
    EXPECT_TRUE(files->isDirectoryExist(base.file("a/b")));
}

TEST_F(FileUtilsTest, WriteInterruptedBeforeTheRenameLeavesTheOldFile) {
    std::string path = scope.writablePath() + "grade.save";
    ASSERT_TRUE(files->writeStringToFile("old content", path));
    std::string seenTemp;
    // The hook runs once the temporary file is written and just before it would replace the
    // target. Returning false abandons the write at that point, as an interruption would.
    FileUtils::setBeforeRenameHook([&](const std::string& temp) {
        seenTemp = temp;
        std::string partial;
        EXPECT_TRUE(files->getContents(temp, &partial));
        EXPECT_EQ(partial, "new content");  // complete in the temporary file, not yet in place
        return false;
    });
    EXPECT_FALSE(files->writeStringToFile("new content", path));
    // The hook refers to locals of this test and is set on the class, so it has to be cleared
    // before they go out of scope. The later write also needs it gone to succeed.
    FileUtils::setBeforeRenameHook(nullptr);
    EXPECT_EQ(files->getStringFromFile(path), "old content");
    EXPECT_FALSE(seenTemp.empty());
    EXPECT_FALSE(files->isFileExist(seenTemp));
    // No temporary files are left beside the target.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(scope.writablePath())) {
        (void)e;
        ++entries;
    }
    // The one entry is the target itself, so the abandoned write cleaned up after itself.
    EXPECT_EQ(entries, 1);
    ASSERT_TRUE(files->writeStringToFile("new content", path));
    EXPECT_EQ(files->getStringFromFile(path), "new content");
}

// Writing doesn't create missing folders, unlike createDirectory, so callers have to make the
// folder first. A relative target is refused outright.
TEST_F(FileUtilsTest, WriteIntoMissingFolderFails) {
    EXPECT_FALSE(files->writeStringToFile("x", scope.writablePath() + "no/such/folder/f.txt"));
    EXPECT_FALSE(files->writeStringToFile("x", "relative.txt"));
}

}  // namespace
