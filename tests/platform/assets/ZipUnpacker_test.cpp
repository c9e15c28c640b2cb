/*
 * Checks ZipUnpacker on packages built on the spot in a scratch folder: what a good package leaves
 * in the store, and which ones are refused. The refusal tests compare snapshots taken before and
 * after, because a refused package must change nothing, even when its first entries are fine. The
 * status in the result tells the refusals apart. The last test tries the name rule by itself,
 * without a zip.
 */
#include <gtest/gtest.h>

#include "ZipFixtures.h"
#include "engine/assets/ZipUnpacker.h"

using engine::assets::ZipUnpacker;
using testsupport::ReadFile;
using testsupport::ScratchDir;
using testsupport::Snapshot;
using testsupport::WriteFile;
using testsupport::WriteZip;
using testsupport::ZipEntry;
using Kind = testsupport::ZipEntry::Kind;

TEST(ZipUnpacker, UnpacksFoldersAndFilesOverAnExistingStore) {
    ScratchDir dir;
    const std::string store = dir / "store/";
    WriteFile(store + "keep.txt", "old and unrelated");
    WriteFile(store + "velta3/index.html", "old page");
    ASSERT_TRUE(WriteZip(dir / "pkg.zip", {{"velta3/", "", Kind::Folder},
                                           {"velta3/index.html", "<html>new</html>"},
                                           {"velta3/res/raw-assets/a.png", std::string("\x89PNG\0\1", 6)},
                                           {"empty/", "", Kind::Folder}}));

    ZipUnpacker::Result r = ZipUnpacker().Unpack(dir / "pkg.zip", store);
    ASSERT_TRUE(r.ok()) << r.message << " " << r.entry;
    EXPECT_EQ("<html>new</html>", ReadFile(store + "velta3/index.html"));
    // The length is spelled out because the content holds a zero byte: built from the bare
    // literal, the string would stop after 4 of its 6 bytes.
    EXPECT_EQ(std::string("\x89PNG\0\1", 6), ReadFile(store + "velta3/res/raw-assets/a.png"));
    EXPECT_EQ("old and unrelated", ReadFile(store + "keep.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(store + "empty"));
    // Nothing left beside the store.
    EXPECT_EQ(2u, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST(ZipUnpacker, DotsInsideANameAreAPlainName) {
    ScratchDir dir;
    // Only a name part that is exactly ".." climbs. "notes..v2.txt" merely contains two dots, and
    // "..." is a part of its own, so searching the whole name for ".." would refuse both by
    // mistake.
    ASSERT_TRUE(WriteZip(dir / "pkg.zip", {{"docs/notes..v2.txt", "v2"}, {"docs/...", "dots"}}));
    ZipUnpacker::Result r = ZipUnpacker().Unpack(dir / "pkg.zip", dir / "store");
    ASSERT_TRUE(r.ok()) << r.message << " " << r.entry;
    EXPECT_EQ("v2", ReadFile(dir / "store/docs/notes..v2.txt"));
    EXPECT_EQ("dots", ReadFile(dir / "store/docs/..."));
}

TEST(ZipUnpacker, CreatesAMissingStore) {
    ScratchDir dir;
    ASSERT_TRUE(WriteZip(dir / "pkg.zip", {{"a/b.txt", "b"}}));
    // Three levels are missing here, so creating just the last folder would not do.
    ASSERT_TRUE(ZipUnpacker().Unpack(dir / "pkg.zip", dir / "new/deep/store").ok());
    EXPECT_EQ("b", ReadFile(dir / "new/deep/store/a/b.txt"));
}

TEST(ZipUnpacker, RefusedPackagesLeaveTheStoreAsItWas) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        ZipUnpacker::Status status;
        // The name expected in the result is that of the first refused entry: "lnk" and not
        // "lnk/x.txt" when a link is followed by a file that goes through it.
        const char* entry;
    };
    // Several packages put a good ok.txt before the bad entry. The store holds an ok.txt with
    // other content, so a package applied halfway would show up in the snapshot.
    const std::vector<Case> cases = {
        {"dot-dot going up", {{"ok.txt", "fine"}, {"../escape.txt", "x"}}, ZipUnpacker::Status::RefusedName,
         "../escape.txt"},
        {"dot-dot inside", {{"a/../../b.txt", "x"}}, ZipUnpacker::Status::RefusedName, "a/../../b.txt"},
        {"dot-dot between backslashes", {{"a\\..\\..\\b.txt", "x"}}, ZipUnpacker::Status::RefusedName,
         "a\\..\\..\\b.txt"},
        {"absolute", {{"ok.txt", "fine"}, {"/tmp/abs.txt", "x"}}, ZipUnpacker::Status::RefusedName, "/tmp/abs.txt"},
        {"backslash absolute", {{"\\abs.txt", "x"}}, ZipUnpacker::Status::RefusedName, "\\abs.txt"},
        {"link", {{"ok.txt", "fine"}, {"res", "/etc", Kind::Link}}, ZipUnpacker::Status::RefusedType, "res"},
        {"link then file through it", {{"lnk", "/tmp", Kind::Link}, {"lnk/x.txt", "x"}},
         ZipUnpacker::Status::RefusedType, "lnk"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so what one package does can't hide or cause a failure in
        // the next.
        ScratchDir dir;
        WriteFile(dir / "store/ok.txt", "before");
        WriteFile(dir / "store/sub/other.txt", "other");
        ASSERT_TRUE(WriteZip(dir / "pkg.zip", c.entries)) << c.what;
        // Covers the whole scratch folder and not just the store: "../escape.txt" would land
        // beside the store, where a snapshot of the store alone misses it.
        const auto before = Snapshot(dir.path());

        ZipUnpacker::Result r = ZipUnpacker().Unpack(dir / "pkg.zip", dir / "store/");
        EXPECT_EQ(c.status, r.status) << c.what;
        EXPECT_EQ(c.entry, r.entry) << c.what;
        EXPECT_EQ(before, Snapshot(dir.path())) << c.what;
    }
}

TEST(ZipUnpacker, SizeLimitCountsTheWholePackage) {
    ScratchDir dir;
    WriteFile(dir / "store/ok.txt", "before");
    const std::string part(600, 'p');
    ASSERT_TRUE(WriteZip(dir / "two.zip", {{"a.bin", part}, {"b.bin", part}}));
    ASSERT_TRUE(WriteZip(dir / "one.zip", {{"a.bin", part}}));
    const auto before = Snapshot(dir / "store");

    // Two files of 600 bytes make 1200, over the limit of 1000, though either one fits. The same
    // object then takes one.zip, so the bytes counted in the first call must not carry over to the
    // second.
    ZipUnpacker small(1000);
    ZipUnpacker::Result r = small.Unpack(dir / "two.zip", dir / "store");
    EXPECT_EQ(ZipUnpacker::Status::TooLarge, r.status);
    EXPECT_EQ(before, Snapshot(dir / "store"));

    EXPECT_TRUE(small.Unpack(dir / "one.zip", dir / "store").ok());
    EXPECT_EQ(part, ReadFile(dir / "store/a.bin"));
}

TEST(ZipUnpacker, EntryLimitCountsEveryEntryFoldersToo) {
    ScratchDir dir;
    WriteFile(dir / "store/ok.txt", "before");
    // The folder and four files make five entries. Taking the last one off leaves the folder and
    // the files 0 to 2, four in all, which is why 2.txt is looked for at the end.
    std::vector<ZipEntry> entries = {{"d/", "", Kind::Folder}};
    for (int i = 0; i < 4; ++i) entries.push_back({"d/" + std::to_string(i) + ".txt", "x"});
    ASSERT_TRUE(WriteZip(dir / "five.zip", entries));
    entries.pop_back();
    ASSERT_TRUE(WriteZip(dir / "four.zip", entries));
    const auto before = Snapshot(dir / "store");

    // The first argument keeps the default size limit, so only the number of entries can lead to a
    // refusal. A limit of 4 still allows exactly 4.
    const ZipUnpacker capped(ZipUnpacker::kDefaultMaxTotalBytes, 4);
    ZipUnpacker::Result r = capped.Unpack(dir / "five.zip", dir / "store");
    EXPECT_EQ(ZipUnpacker::Status::TooManyEntries, r.status);
    EXPECT_EQ(before, Snapshot(dir / "store"));

    EXPECT_TRUE(capped.Unpack(dir / "four.zip", dir / "store").ok());
    EXPECT_EQ("x", ReadFile(dir / "store/d/2.txt"));
    EXPECT_EQ(10000u, ZipUnpacker::kDefaultMaxEntries);
}

TEST(ZipUnpacker, BrokenInputFailsCleanly) {
    ScratchDir dir;
    WriteFile(dir / "not.zip", "this is not a zip at all");
    // A file that is no zip and a file that doesn't exist give the same status.
    EXPECT_EQ(ZipUnpacker::Status::OpenFailed, ZipUnpacker().Unpack(dir / "not.zip", dir / "store").status);
    EXPECT_EQ(ZipUnpacker::Status::OpenFailed, ZipUnpacker().Unpack(dir / "absent.zip", dir / "store").status);

    // A zip cut short: its directory is gone.
    ASSERT_TRUE(WriteZip(dir / "full.zip", {{"a.txt", std::string(5000, 'a')}}));
    const std::string bytes = ReadFile(dir / "full.zip");
    WriteFile(dir / "cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(ZipUnpacker::Status::OpenFailed, ZipUnpacker().Unpack(dir / "cut.zip", dir / "store").status);
    EXPECT_FALSE(std::filesystem::exists(dir / "store/a.txt"));
}

TEST(ZipUnpacker, ALinkInTheStoreIsNotFollowed) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "outside");
    std::filesystem::create_directories(dir / "store");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "store/res");
    ASSERT_TRUE(WriteZip(dir / "pkg.zip", {{"res/x.txt", "x"}}));

    ZipUnpacker::Result r = ZipUnpacker().Unpack(dir / "pkg.zip", dir / "store");
    // The package is an ordinary one, and res/x.txt passes the name rule. What stands in the way
    // is the link already in the store, so the failure belongs to writing and not to the name or
    // type of an entry.
    EXPECT_EQ(ZipUnpacker::Status::WriteFailed, r.status);
    EXPECT_FALSE(std::filesystem::exists(dir / "outside/x.txt"));
}

TEST(ZipUnpacker, NameRule) {
    // The last of these has a backslash, which splits a name just as a slash does, but its parts
    // are "x" and "..y", and neither is "..".
    for (const char* ok : {"a.txt", "a/b/c.png", "dir/", "a b.txt", "\xe4\xb8\xad.txt", "a..b", "notes..v2.txt",
                           "...", "a/.../b", "..a/b..", "a/b../c", "x\\..y"}) {
        EXPECT_TRUE(ZipUnpacker::IsSafeEntryName(ok)) << ok;
    }
    // Refused are the empty name, a name starting with either separator, and a name with ".." as a
    // whole part, also when slashes and backslashes are mixed.
    for (const char* bad : {"", "/a", "\\a", "..", "../a", "a/..", "a/../b", "..\\a", "a\\..", "a\\..\\b",
                            "a/..\\b", "a\\../b", "../"}) {
        EXPECT_FALSE(ZipUnpacker::IsSafeEntryName(bad)) << bad;
    }
}
