/*
 * Builds pack files from scratch folders, loads them again and checks the layout byte by byte. A
 * pack is a tree of folder records followed by the file data; a record holds a 32-byte name, a
 * file count, 40 bytes per file (name, offset, size) and a subfolder count, then its subfolders'
 * records. Encode or Load fills the tree and Save writes it, reading the files again from the
 * folder the root names. The tests go through CPackFile and through CFileSystem_Stdio, and insist
 * that a failure leaves neither a half-built tree nor a damaged target file.
 */
#include "packfile/CPackFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "SpewCapture.h"
#include "stdio/CFileSystem_Stdio.h"

namespace {

// Lowest byte first. The detour through uint8_t keeps a char of 0x80 or more from being
// sign-extended into the higher bytes.
int32_t Int32At(const std::string& bytes, size_t at) {
    uint32_t v = uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                 uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    return int32_t(v);
}

// Stops at the first zero byte, so the padding of the 32-byte field is not part of the result.
std::string NameAt(const std::string& bytes, size_t at) {
    return std::string(bytes.c_str() + at);
}

// Shifts the unsigned value, so negative numbers work too: -1 becomes four bytes of FF.
void PutInt(std::string& out, int32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += char((uint32_t(v) >> (8 * i)) & 0xFF);
    }
}

// Pads with zeros to 32 bytes. A name that fills the field would have no end mark, which is why 31
// bytes is the longest valid name.
void PutName(std::string& out, const std::string& name) {
    std::string field = name;
    field.resize(32, '\0');
    out += field;
}

class PackFileTest : public ::testing::Test {
protected:
    CFileSystem_Stdio fs;
    testsupport::ScratchDir dir;
};

}  // namespace

TEST_F(PackFileTest, ExampleLayoutAndLookUp) {
    dir.Write("src/a.txt", "AAA");
    dir.Write("src/b.txt", "BBBBB");
    ASSERT_EQ(fs.MakePackFile((dir / "src").c_str(), (dir / "out.pak").c_str()), 0);

    std::string bytes = testsupport::ReadFileBytes(dir / "out.pak");
    // 32 + 4 for the root's name and file count, 2 * 40 for the files and 4 for the subfolder
    // count make 120; the data adds 5 + 3.
    ASSERT_EQ(bytes.size(), 128u);
    // The root record: its name, two files (b.txt first, as the find lists it), no subdirectory.
    EXPECT_EQ(NameAt(bytes, 0), dir / "src");
    EXPECT_EQ(Int32At(bytes, 32), 2);
    EXPECT_EQ(NameAt(bytes, 36), "b.txt");
    // Offsets count from the start of the pack, not of the data: 120 for the first file, 120 + 5 =
    // 125 for the second.
    EXPECT_EQ(Int32At(bytes, 68), 120);
    EXPECT_EQ(Int32At(bytes, 72), 5);
    EXPECT_EQ(NameAt(bytes, 76), "a.txt");
    EXPECT_EQ(Int32At(bytes, 108), 125);
    EXPECT_EQ(Int32At(bytes, 112), 3);
    EXPECT_EQ(Int32At(bytes, 116), 0);
    EXPECT_EQ(bytes.substr(120), "BBBBBAAA");

    CPackFile pack(&fs);
    int offset = -1, size = -1;
    EXPECT_EQ(pack.getFileInfo("a.txt", offset, size), -1);  // nothing loaded yet
    ASSERT_EQ(pack.Load((dir / "out.pak").c_str()), 0);
    // Names are found whatever their case.
    ASSERT_EQ(pack.getFileInfo("A.TXT", offset, size), 0);
    EXPECT_EQ(offset, 125);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(pack.getFileInfo("c.txt", offset, size), -1);
    // A failed Load also drops the tree loaded before, so a.txt is no longer found below.
    EXPECT_EQ(pack.Load((dir / "missing.pak").c_str()), -1);
    EXPECT_EQ(pack.getFileInfo("a.txt", offset, size), -1);
}

TEST_F(PackFileTest, SubfoldersRoundTripThroughTheFileSystem) {
    dir.Write("src/x.txt", "x-data");
    dir.Write("src/sub/y.txt", "y-data!");
    dir.Write("src/sub/z.txt", "z");
    mkdir((dir / "src/empty").c_str(), 0755);
    ASSERT_EQ(fs.MakePackFile((dir / "src").c_str(), (dir / "tree.pak").c_str()), 0);

    // Blocks of 40 + 40n per folder: root (1 file), sub (2 files), empty (none).
    std::string bytes = testsupport::ReadFileBytes(dir / "tree.pak");
    // 80 + 120 + 40 = 240 bytes of records. The empty folder still takes 40: its name and two zero
    // counts.
    const int block = (40 + 40) + (40 + 80) + 40;
    ASSERT_EQ(bytes.size(), size_t(block) + 6 + 7 + 1);
    // Data in visit order: the root's files, then each subfolder (descending names: sub before empty).
    EXPECT_EQ(bytes.substr(block),
              "x-dataz"
              "y-data!");

    CPackFile pack(&fs);
    ASSERT_EQ(pack.Load((dir / "tree.pak").c_str()), 0);
    ASSERT_NE(pack.Root(), nullptr);
    ASSERT_EQ(pack.Root()->m_SubDirectories.Count(), 2);
    EXPECT_STREQ(pack.Root()->m_SubDirectories[0]->m_szName, "sub");
    EXPECT_STREQ(pack.Root()->m_SubDirectories[1]->m_szName, "empty");
    int offset, size;
    // Folder names ignore case as well, and the next look-up shows that a backslash separates as a
    // slash does.
    ASSERT_EQ(pack.getFileInfo("SUB/y.txt", offset, size), 0);
    EXPECT_EQ(bytes.substr(size_t(offset), size_t(size)), "y-data!");
    EXPECT_EQ(pack.getFileInfo("sub\\z.txt", offset, size), 0);
    // The search does not descend by itself: a file in a subfolder needs its path, and a folder is
    // no file.
    EXPECT_EQ(pack.getFileInfo("y.txt", offset, size), -1);
    EXPECT_EQ(pack.getFileInfo("empty", offset, size), -1);

    // Opened as a search path, its files read like any others.
    ASSERT_TRUE(fs.OpenPackFile("PACK", (dir / "tree.pak").c_str(), PATH_ADD_TO_TAIL));
    FileHandle_t file = fs.Open("sub/Y.TXT", "rb", "PACK");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fs.Size(file), 7u);
    char buf[16] = {};
    fs.Seek(file, 2, FILESYSTEM_SEEK_HEAD);
    // Sixteen bytes are asked for, but from position 2 of 7 there are 5 left. The zeroed buffer
    // supplies the end mark for the string comparison.
    EXPECT_EQ(fs.Read(buf, 16, file), 5);
    EXPECT_STREQ(buf, "data!");
    fs.Seek(file, 0, FILESYSTEM_SEEK_TAIL);
    EXPECT_EQ(fs.Tell(file), 7u);
    fs.Close(file);
    EXPECT_EQ(fs.Size("x.txt", "PACK"), 6u);
    // Its 6 bytes cannot hold even one empty folder record of 40.
    EXPECT_FALSE(fs.OpenPackFile("PACK", (dir / "src/x.txt").c_str(), PATH_ADD_TO_TAIL));
}

// The root record holds the folder as given, under the same 31-byte rule as every other name.
TEST_F(PackFileTest, TheRootFolderNameFollowsTheRuleOfEveryName) {
    // Length of the scratch path and its slash. Both names are filled up from here to a full path
    // of exactly 31 and 32 bytes, because the whole path goes into the root record.
    const size_t base = dir.Path().size() + 1;
    // The lengths are unsigned: with a longer path, 31 - base would wrap to a huge number.
    if (base + 2 > 31) {
        GTEST_SKIP() << "the temporary folder's path is too long for a 31-byte folder name below it";
    }
    const std::string fits = dir / std::string(31 - base, 'f');
    const std::string over = dir / std::string(32 - base, 'o');
    ASSERT_EQ(fits.size(), 31u);
    dir.Write(fits.substr(base) + "/a.txt", "AAA");
    dir.Write(over.substr(base) + "/a.txt", "AAA");

    ASSERT_EQ(fs.MakePackFile(fits.c_str(), (dir / "fits.pak").c_str()), 0);
    EXPECT_EQ(NameAt(testsupport::ReadFileBytes(dir / "fits.pak"), 0), fits);
    CPackFile loaded(&fs);
    ASSERT_EQ(loaded.Load((dir / "fits.pak").c_str()), 0);
    // Works only if the name came back complete, since a path short of one byte would lead to no
    // folder.
    EXPECT_EQ(loaded.Save((dir / "again.pak").c_str()), 0) << "saved from the folder the record names";
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "again.pak"), testsupport::ReadFileBytes(dir / "fits.pak"));

    testsupport::SpewCapture spew;
    CPackFile pack(&fs);
    // At 32 bytes the path is refused, not cut, and no tree is kept.
    EXPECT_EQ(pack.Encode(over.c_str()), -1);
    EXPECT_EQ(pack.Root(), nullptr);
    EXPECT_EQ(fs.MakePackFile(over.c_str(), (dir / "over.pak").c_str()), -1);
    struct stat st;
    EXPECT_NE(stat((dir / "over.pak").c_str(), &st), 0);
    EXPECT_FALSE(spew.Texts(SPEW_WARNING).empty());
}

TEST_F(PackFileTest, BuildFailuresLeaveNoPack) {
    testsupport::SpewCapture spew;
    // One byte over the limit, this time in a file's name.
    dir.Write("long/" + std::string(32, 'n'), "x");
    EXPECT_EQ(fs.MakePackFile((dir / "long").c_str(), (dir / "long.pak").c_str()), -1);
    EXPECT_EQ(fs.MakePackFile((dir / "missing").c_str(), (dir / "missing.pak").c_str()), -1);
    struct stat st;
    EXPECT_NE(stat((dir / "long.pak").c_str(), &st), 0);

    // A pack that cannot be written keeps the earlier one whole.
    dir.Write("src/a.txt", "AAA");
    dir.Write("old.pak", "previous");
    CPackFile pack(&fs);
    EXPECT_EQ(pack.Save((dir / "old.pak").c_str()), -1);  // nothing encoded
    ASSERT_EQ(pack.Encode((dir / "src").c_str()), 0);
    EXPECT_EQ(pack.Save((dir / "no/such/folder/x.pak").c_str()), -1);
    // A folder under the target's name makes the save fail late; its .tmp file must not stay
    // behind.
    mkdir((dir / "target.pak").c_str(), 0755);
    EXPECT_EQ(pack.Save((dir / "target.pak").c_str()), -1);  // a folder is in the way
    EXPECT_NE(stat((dir / "target.pak.tmp").c_str(), &st), 0);
    // The encoded tree outlives the failed saves, so the same object can be saved elsewhere.
    ASSERT_EQ(pack.Save((dir / "old.pak").c_str()), 0);
    // One file makes a record of 40 + 40 bytes, so the data begins at 80.
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "old.pak").substr(80), "AAA");
}

// A loaded pack reads its files again from the folder its root record names; a file that cannot be read
// fails the save and keeps the target as it was.
TEST_F(PackFileTest, ALoadedPackSavesFromTheFolderItsRootNames) {
    dir.Write("src/a.txt", "AAA");
    dir.Write("src/sub/y.txt", "y-data!");
    ASSERT_EQ(fs.MakePackFile((dir / "src").c_str(), (dir / "first.pak").c_str()), 0);
    const std::string first = testsupport::ReadFileBytes(dir / "first.pak");

    CPackFile pack(&fs);
    ASSERT_EQ(pack.Load((dir / "first.pak").c_str()), 0);
    ASSERT_EQ(pack.Save((dir / "again.pak").c_str()), 0);
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "again.pak"), first);

    testsupport::SpewCapture spew;
    ASSERT_EQ(std::remove((dir / "src/sub/y.txt").c_str()), 0);
    // Save must notice the lost file whether the tree came from a pack or from the folder.
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "encoded");
        CPackFile other(&fs);
        if (loaded) {
            ASSERT_EQ(other.Load((dir / "first.pak").c_str()), 0);
        } else {
            // Encode needs the file, so it is put back and removed again between Encode and Save.
            dir.Write("src/sub/y.txt", "y");
            ASSERT_EQ(other.Encode((dir / "src").c_str()), 0);
            ASSERT_EQ(std::remove((dir / "src/sub/y.txt").c_str()), 0);
        }
        EXPECT_EQ(other.Save((dir / "again.pak").c_str()), -1);
        // again.pak still holds the copy saved above; the failed save may not have touched it.
        EXPECT_EQ(testsupport::ReadFileBytes(dir / "again.pak"), first);
        struct stat st;
        EXPECT_NE(stat((dir / "again.pak.tmp").c_str(), &st), 0);
    }

    // A pack whose root record names no folder has nothing to read from.
    std::string bare;
    // An empty name, no files and no subfolders: a valid record of 40 bytes that loads, but offers
    // no folder to save from.
    PutName(bare, "");
    PutInt(bare, 0);
    PutInt(bare, 0);
    dir.Write("bare.pak", bare);
    ASSERT_EQ(pack.Load((dir / "bare.pak").c_str()), 0);
    EXPECT_EQ(pack.Save((dir / "again.pak").c_str()), -1);
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "again.pak"), first);
}

TEST_F(PackFileTest, TruncatedAndCorruptPacksFailCleanly) {
    // A sound pack: root with one file and one subfolder holding one file.
    std::string good;
    // Positions changed further down: the root's file count at 32, its file's offset at 68 and
    // size at 72, its folder count at 76. The subfolder's record starts at 80, with its file's
    // offset at 148.
    PutName(good, "root");
    PutInt(good, 1);
    PutName(good, "a.txt");
    PutInt(good, 160);
    PutInt(good, 2);
    PutInt(good, 1);
    PutName(good, "sub");
    PutInt(good, 1);
    PutName(good, "b.txt");
    PutInt(good, 162);
    PutInt(good, 1);
    PutInt(good, 0);
    ASSERT_EQ(good.size(), 160u);  // two records of 40 + 40
    good += "aab";
    {
        dir.Write("good.pak", good);
        CPackFile pack(&fs);
        ASSERT_EQ(pack.Load((dir / "good.pak").c_str()), 0);
    }

    // Works on a copy, so each case differs from the sound pack in one field.
    auto withInt = [&good](size_t at, int32_t v) {
        std::string bytes = good;
        std::string field;
        PutInt(field, v);
        return bytes.replace(at, 4, field);
    };
    // A hundred records without files, each announcing one subfolder; the last one's is not there.
    std::string deep;
    for (int i = 0; i < 100; ++i) {
        PutName(deep, "d");
        PutInt(deep, 0);
        PutInt(deep, 1);
    }
    // The sound pack has 163 bytes. A size of 4 at offset 160 ends at 164, one byte too far.
    // Offset 0x7FFFFFFF plus size 1 does not fit a signed 32-bit int, so a plain sum could turn
    // negative and pass for small.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"negative file count", withInt(32, -1)},
        {"file count beyond the file", withInt(32, 0x7FFFFFFF)},
        {"negative offset", withInt(68, -5)},
        {"negative size", withInt(72, -1)},
        {"data beyond the file", withInt(72, 4)},
        {"offset and size overflowing", withInt(148, 0x7FFFFFFF)},
        {"negative folder count", withInt(76, -2)},
        {"folder count beyond the file", withInt(76, 1000)},
        {"nesting without end", deep},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Cuts at 1, 8, 15 and so on to 155, each of them inside the 160 bytes of records.
    for (size_t cut = 1; cut < 160; cut += 7) {
        all.push_back({"truncated block", good.substr(0, cut)});
    }
    testsupport::SpewCapture spew;
    for (const Case& c : all) {
        dir.Write("bad.pak", c.bytes);
        CPackFile pack(&fs);
        EXPECT_EQ(pack.Load((dir / "bad.pak").c_str()), -1) << c.what << " " << c.bytes.size();
        EXPECT_EQ(pack.Root(), nullptr) << c.what;
        int offset, size;
        EXPECT_EQ(pack.getFileInfo("a.txt", offset, size), -1) << c.what;
        EXPECT_FALSE(fs.OpenPackFile("BAD", (dir / "bad.pak").c_str(), PATH_ADD_TO_TAIL)) << c.what;
    }

    // A name that fills all 32 bytes is cut to 31.
    std::string unterminated = good;
    // Overwrites bytes 36 to 67, the whole name field of a.txt. Without an end mark, an unbounded
    // read would run on into the offset at 68.
    unterminated.replace(36, 32, std::string(32, 'q'));
    dir.Write("names.pak", unterminated);
    CPackFile pack(&fs);
    ASSERT_EQ(pack.Load((dir / "names.pak").c_str()), 0);
    int offset, size;
    EXPECT_EQ(pack.getFileInfo(std::string(31, 'q').c_str(), offset, size), 0);
    EXPECT_EQ(offset, 160);
}
