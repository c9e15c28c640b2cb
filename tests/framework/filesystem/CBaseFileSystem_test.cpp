/*
 * Tests a file system that looks names up through an ordered list of search paths: folders, zip
 * archives and archives embedded in map files. The fixture gives each test its own scratch folder
 * and file system; a test writes files, adds search paths, then opens, finds or queries by name.
 * Warnings and listings arrive as spew texts, so a capture has to exist before the call it should
 * observe. Damaged archives and maps are built by changing single fields of sound ones.
 */
#include "filesystem/CBaseFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "SpewCapture.h"
#include "ZipBytes.h"
#include "commandline/ICommandLine.h"
#include "stdio/CFileSystem_Stdio.h"

namespace {

// Exposes a handle whose file pointer is null, which no open ever returns.
class TestFileSystem : public CFileSystem_Stdio {
public:
    // The handle belongs to the caller. Close warns about its null file pointer but still releases
    // it.
    FileHandle_t HandleWithoutFile() { return new CFileHandle; }
};

class FileSystemTest : public ::testing::Test {
protected:
    std::string ReadAll(FileHandle_t file) {
        std::string out;
        char buf[7];  // small pieces on purpose
        int n;
        // Ends on 0 and on a negative result alike. A file longer than seven bytes needs several
        // reads, so the handle's position has to carry over between them.
        while ((n = fs.Read(buf, int(sizeof(buf)), file)) > 0) {
            out.append(buf, size_t(n));
        }
        return out;
    }
    // The file's contents, or "<none>" when it does not open.
    std::string ReadFile(const char* name, const char* pathID = nullptr) {
        FileHandle_t file = fs.Open(name, "rb", pathID);
        if (!file) {
            return "<none>";
        }
        std::string out = ReadAll(file);
        fs.Close(file);
        return out;
    }
    std::vector<std::string> SearchPathLines() {
        testsupport::SpewCapture capture;
        fs.PrintSearchPaths();
        std::vector<std::string> lines = capture.Texts(SPEW_MESSAGE);
        // Drops the two heading lines that come before the paths. The listing must hold at least
        // those two, or the range would start past its end.
        return std::vector<std::string>(lines.begin() + 2, lines.end());
    }
    std::string Quoted(const std::string& path, const std::string& id) {
        return "\"" + path + "\" \"" + id + "\"\n";
    }

    // Declared before fs and therefore destroyed after it, since fs may still hold archives in
    // this folder open.
    testsupport::ScratchDir dir;
    TestFileSystem fs;
};

}  // namespace

TEST_F(FileSystemTest, OpenRoutesByMode) {
    dir.Write("mod/x.txt", "mod-x");
    dir.Write("game/y.txt", "game-y");
    dir.Write("mod/only-mod.txt", "m");
    // The first path added is searched first and is also the default place for writes. x.txt
    // exists only under mod, so reading it falls through to the second path.
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    fs.AddSearchPath((dir / "mod").c_str(), "MOD");

    // Reads go through the search paths in order.
    EXPECT_EQ(ReadFile("x.txt"), "mod-x");
    EXPECT_EQ(ReadFile("y.txt"), "game-y");

    // Writes go under the write path: the first folder path (or the one with the ID).
    struct Case {
        const char* name;
        const char* options;
        const char* pathID;
        const char* createdAt;
    } cases[] = {
        {"x.txt", "wb", nullptr, "game/x.txt"},
        {"w.txt", "a", nullptr, "game/w.txt"},
        {"y.txt", "r+", nullptr, "game/y.txt"},
        {"z.txt", "wb", "MOD", "mod/z.txt"},
    };
    // Where a file can be read from has no say in where it is written: x.txt is found in mod, yet
    // "wb" creates game/x.txt and leaves the other copy alone.
    for (const Case& c : cases) {
        FileHandle_t file = fs.Open(c.name, c.options, c.pathID);
        ASSERT_NE(file, nullptr) << c.name << " " << c.options;
        EXPECT_EQ(fs.Write("W", 1, file), 1);
        fs.Close(file);
        EXPECT_EQ(testsupport::ReadFileBytes(dir / c.createdAt).substr(0, 1), "W") << c.createdAt;
    }
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "mod/x.txt"), "mod-x");
    // "r+" overwrites in place without truncating, so the W replaces the first letter and the rest
    // of the old text stays.
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "game/y.txt"), "Wame-y");
    // "r+" does not search: the file must be under the write path.
    EXPECT_EQ(fs.Open("only-mod.txt", "r+"), nullptr);
}

TEST_F(FileSystemTest, AFolderDoesNotOpenAsAFile) {
    dir.Write("game/sub/x.txt", "x");
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    // On Linux fopen in read mode succeeds on a folder, so a plain open that did not fail would
    // not be proof of a file.
    EXPECT_EQ(fs.Open("sub", "rb"), nullptr);
    EXPECT_EQ(fs.Open("\\", "rb"), nullptr);
    EXPECT_EQ(ReadFile("sub/x.txt"), "x");
}

TEST_F(FileSystemTest, PathIDsRestrictTheLookUp) {
    dir.Write("mod/x.txt", "mod-x");
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    fs.AddSearchPath((dir / "mod").c_str(), "MOD");
    testsupport::SpewCapture spew;

    // A name may carry its path ID as a leading //ID/, and * stands for any ID. x.txt lies only
    // under mod, so asking for GAME finds nothing.
    EXPECT_EQ(ReadFile("//GAME/x.txt"), "<none>");
    EXPECT_EQ(ReadFile("//MOD/x.txt"), "mod-x");
    EXPECT_EQ(ReadFile("//mod/x.txt"), "mod-x");  // IDs compare regardless of case
    EXPECT_EQ(ReadFile("//*/x.txt"), "mod-x");
    EXPECT_EQ(ReadFile("x.txt", "GAME"), "<none>");
    EXPECT_EQ(ReadFile("x.txt", "*"), "mod-x");
    EXPECT_TRUE(spew.Entries().empty());

    // Two IDs: the argument wins.
    EXPECT_EQ(ReadFile("//MOD/x.txt", "GAME"), "<none>");
    EXPECT_EQ(spew.Texts(SPEW_WARNING),
              std::vector<std::string>{"FS:  Specified two path IDs (MOD, GAME).\n"});

    // The size is 5 for "mod-x" and 0 when the look-up fails, so 0 alone does not tell a missing
    // file from an empty one.
    EXPECT_EQ(fs.Size("//MOD/x.txt"), 5u);
    EXPECT_EQ(fs.Size("//GAME/x.txt"), 0u);
    EXPECT_TRUE(fs.FileExists("//MOD/x.txt"));
    EXPECT_FALSE(fs.FileExists("x.txt", "GAME"));
}

TEST_F(FileSystemTest, WritePathFallsBack) {
    testsupport::SpewCapture spew;
    // With no search paths the answer is the current folder. A null ID asks for the default and
    // stays silent, while an ID that is not found also gives a warning.
    EXPECT_EQ(fs.GetWritePath(nullptr), ".\\");
    EXPECT_EQ(fs.GetWritePath("GAME"), ".\\");
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    fs.AddSearchPath((dir / "mod").c_str(), "MOD");
    // Stored folder paths end in a slash, even though this one was added without it.
    EXPECT_EQ(fs.GetWritePath("MOD"), dir / "mod/");
    EXPECT_EQ(fs.GetWritePath(nullptr), dir / "game/");
    EXPECT_EQ(fs.GetWritePath("NOPE"), dir / "game/");
    EXPECT_EQ(spew.Texts(SPEW_WARNING),
              (std::vector<std::string>{"Requested non-existent write path GAME!\n",
                                        "Requested non-existent write path NOPE!\n"}));
}

TEST_F(FileSystemTest, SearchPathsAreKeptOnce) {
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    fs.AddSearchPath((dir / "game/").c_str(), "GAME");
    std::string backslashed = dir / "game";
    // Swaps the last slash for a backslash. The three spellings of the folder must come down to
    // one stored path, or the listing would show it more than once.
    backslashed.replace(backslashed.rfind('/'), 1, "\\");
    fs.AddSearchPath(backslashed.c_str(), "GAME");
    EXPECT_EQ(SearchPathLines(), std::vector<std::string>{Quoted(dir / "game/", "GAME")});

    // Path and ID together decide what a duplicate is: the same folder under OTHER becomes an
    // entry of its own.
    fs.AddSearchPath((dir / "game").c_str(), "OTHER");
    fs.AddSearchPath((dir / "first").c_str(), nullptr, PATH_ADD_TO_HEAD);
    EXPECT_EQ(SearchPathLines(),
              (std::vector<std::string>{Quoted(dir / "first/", ""), Quoted(dir / "game/", "GAME"),
                                        Quoted(dir / "game/", "OTHER")}));

    EXPECT_TRUE(fs.RemoveSearchPath((dir / "game").c_str(), "GAME"));
    EXPECT_FALSE(fs.RemoveSearchPath((dir / "game").c_str(), "GAME"));
    // With a null path, the ID alone picks the entry to remove.
    EXPECT_TRUE(fs.RemoveSearchPath(nullptr, "OTHER"));
    EXPECT_EQ(SearchPathLines(), std::vector<std::string>{Quoted(dir / "first/", "")});
    fs.RemoveAllSearchPaths();
    EXPECT_TRUE(SearchPathLines().empty());
}

TEST_F(FileSystemTest, MisusedHandlesWarn) {
    struct Case {
        const char* op;
        std::function<void(FileHandle_t)> call;
        // Written out in full for each operation because the Seek text has no "FS:" prefix, unlike
        // the others. The text for a null file pointer has one form, so it is built from op.
        const char* nullHandle;
    } cases[] = {
        {"Close", [this](FileHandle_t f) { fs.Close(f); }, "FS:  Tried to Close NULL file handle!\n"},
        {"Read",
         [this](FileHandle_t f) {
             char c;
             EXPECT_EQ(fs.Read(&c, 1, f), 0);
         },
         "FS:  Tried to Read NULL file handle!\n"},
        {"Write", [this](FileHandle_t f) { EXPECT_EQ(fs.Write("c", 1, f), 0); },
         "FS:  Tried to Write NULL file handle!\n"},
        {"Seek", [this](FileHandle_t f) { fs.Seek(f, 0, FILESYSTEM_SEEK_HEAD); },
         "Tried to Seek NULL file handle!\n"},
        {"Tell", [this](FileHandle_t f) { EXPECT_EQ(fs.Tell(f), 0u); },
         "FS:  Tried to Tell NULL file handle!\n"},
        {"Size", [this](FileHandle_t f) { EXPECT_EQ(fs.Size(f), 0u); },
         "FS:  Tried to Size NULL file handle!\n"},
        {"EndOfFile", [this](FileHandle_t f) { EXPECT_TRUE(fs.EndOfFile(f)); },
         "FS:  Tried to EndOfFile NULL file handle!\n"},
        {"FPrintf", [this](FileHandle_t f) { EXPECT_EQ(fs.FPrintf(f, "%d", 1), 0); },
         "FS:  Tried to FPrintf NULL file handle!\n"},
        {"IsOk", [this](FileHandle_t f) { EXPECT_FALSE(fs.IsOk(f)); },
         "FS:  Tried to IsOk NULL file handle!\n"},
        {"Flush", [this](FileHandle_t f) { fs.Flush(f); }, "FS:  Tried to Flush NULL file handle!\n"},
        {"ReadLine",
         [this](FileHandle_t f) {
             // The old content shows that ReadLine empties the buffer on a bad handle. It also
             // returns the buffer rather than null, so the caller gets a valid empty text.
             char line[8] = "stale";
             EXPECT_EQ(fs.ReadLine(line, 8, f), line);
             EXPECT_STREQ(line, "") << "an empty text";
         },
         "FS:  Tried to ReadLine NULL file handle!\n"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that the two expected warnings are the only ones in it.
        testsupport::SpewCapture spew;
        c.call(nullptr);
        FileHandle_t withoutFile = fs.HandleWithoutFile();
        c.call(withoutFile);
        std::string nullFile =
            std::string("FS:  Tried to ") + c.op + " NULL file pointer inside valid file handle!\n";
        EXPECT_EQ(spew.Texts(SPEW_WARNING), (std::vector<std::string>{c.nullHandle, nullFile})) << c.op;
        // In its own row Close has already released the handle, and a second call would free it
        // twice. For the other rows this comes after the comparison, because closing adds one more
        // warning.
        if (std::string(c.op) != "Close") {
            fs.Close(withoutFile);  // frees it
        }
    }
    testsupport::SpewCapture spew;
    EXPECT_EQ(fs.SetVBuf(nullptr, nullptr, _IOFBF, 0), 0);
    EXPECT_EQ(fs.Size(""), 0u);
    EXPECT_EQ(fs.Size(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(spew.Texts(SPEW_WARNING), (std::vector<std::string>{"FS:  Tried to SetVBuf NULL file handle!\n",
                                                                  "FS:  Tried to Size NULL filename!\n",
                                                                  "FS:  Tried to Size NULL filename!\n"}));
}

TEST_F(FileSystemTest, HandBuiltStoredZipIsReadThroughTheSearchPath) {
    // Only stored entries can be read. Method 8 is deflate in the zip format, so packed.bin is
    // skipped with a warning. The archive comment pushes the end record away from the last 22
    // bytes of the file, so the reader has to look for it.
    dir.Write("game/zip0.zip", ziptest::Build({{"Dir/Hello.txt", "hello zip\nline two\n"},
                                               {"packed.bin", "\x78\x9c not the file", 8},
                                               {"folder/", ""},
                                               {"only0.txt", "zero"}},
                                              "archive comment"));
    dir.Write("game/zip1.zip", ziptest::Build({{"dir/hello.txt", "from zip1"}, {"only1.txt", "one"}}));
    dir.Write("game/plain.txt", "plain");
    testsupport::SpewCapture spew;
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    // The folder, then its archives with the highest number first; archives carry no ID.
    EXPECT_EQ(SearchPathLines(),
              (std::vector<std::string>{Quoted(dir / "game/", "GAME"), Quoted(dir / "game/zip1.zip", ""),
                                        Quoted(dir / "game/zip0.zip", "")}));
    EXPECT_EQ(spew.Texts(SPEW_WARNING),
              std::vector<std::string>{"FS:  packed.bin is compressed in its zip archive and is skipped\n"});

    // Names in archives match regardless of case. zip1 comes before zip0, so its copy hides the
    // one in zip0 until zip1 is removed.
    EXPECT_EQ(ReadFile("DIR/HELLO.TXT"), "from zip1");
    EXPECT_EQ(ReadFile("only0.txt"), "zero");
    EXPECT_EQ(ReadFile("packed.bin"), "<none>");
    // Archives have no ID of their own, so a look-up limited to GAME passes them by even though
    // they lie in the GAME folder.
    EXPECT_EQ(ReadFile("//GAME/only1.txt"), "<none>");
    EXPECT_EQ(ReadFile("plain.txt"), "plain");
    EXPECT_EQ(fs.Size("Only1.TXT"), 3u);
    EXPECT_EQ(fs.Size("packed.bin"), 0u);

    // An archive is a search path in its own right and can be removed by its file path, leaving
    // the folder and the other archive in place.
    fs.RemoveSearchPath((dir / "game/zip1.zip").c_str());
    EXPECT_EQ(ReadFile("dir/hello.txt"), "hello zip\nline two\n");

    // Two handles into one archive keep their own positions and stop at their entry's end.
    FileHandle_t a = fs.Open("dir/hello.txt", "rb");
    FileHandle_t b = fs.Open("only0.txt", "rb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The text is 10 bytes up to the first newline and 9 after it. Reading 5 leaves 14, which is
    // what the later request for 64 bytes returns.
    EXPECT_EQ(fs.Size(a), 19u);
    char buf[64] = {};
    EXPECT_EQ(fs.Read(buf, 5, a), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(fs.Read(buf, 64, b), 4);
    EXPECT_EQ(std::string(buf, 4), "zero");
    EXPECT_EQ(fs.Read(buf, 64, b), 0);
    EXPECT_TRUE(fs.EndOfFile(b));
    EXPECT_EQ(fs.Tell(a), 5u);
    EXPECT_EQ(fs.Read(buf, 64, a), 14);
    EXPECT_EQ(std::string(buf, 14), " zip\nline two\n");

    // The end is judged by position, so it is reported straight after the seek. With C's feof it
    // would take a read that hits the end first.
    fs.Seek(a, 0, FILESYSTEM_SEEK_TAIL);
    EXPECT_EQ(fs.Tell(a), 19u);
    EXPECT_TRUE(fs.EndOfFile(a));
    // From the tail this is 19 - 4 = 15, and one step forward gives 16, which leaves "wo" and the
    // newline.
    fs.Seek(a, -4, FILESYSTEM_SEEK_TAIL);
    fs.Seek(a, 1, FILESYSTEM_SEEK_CURRENT);
    EXPECT_EQ(fs.Read(buf, 64, a), 3);
    EXPECT_EQ(std::string(buf, 3), "wo\n");
    // A seek that would land before the entry stops at its start, 0, and cannot reach archive
    // bytes in front of it.
    fs.Seek(a, -100, FILESYSTEM_SEEK_CURRENT);
    EXPECT_EQ(fs.Tell(a), 0u);
    char line[32];
    ASSERT_NE(fs.ReadLine(line, sizeof(line), a), nullptr);
    EXPECT_STREQ(line, "hello zip\n");
    EXPECT_EQ(fs.Write("x", 1, a), 0);  // archives are read-only
    EXPECT_EQ(fs.GetFileTime("only0.txt"), fs.GetFileTime("//*/only0.txt"));
    fs.Close(a);
    fs.Close(b);

    // Archives close with the last search path or handle that uses them.
    FileHandle_t kept = fs.Open("only0.txt", "rb");
    fs.RemoveAllSearchPaths();
    EXPECT_EQ(ReadAll(kept), "zero");
    fs.Close(kept);
    testsupport::SpewCapture unclosed;
    // A file still open would be named here, so the empty capture shows that the last Close let go
    // of the archive.
    fs.PrintOpenedFiles();
    EXPECT_TRUE(unclosed.Entries().empty());
}

TEST_F(FileSystemTest, CorruptZipsAreLeftOut) {
    const std::string good = ziptest::Build({{"a.txt", "aaaa"}, {"b.txt", "bbbbbb"}});
    // The end record takes 22 bytes when there is no archive comment. Each central record takes 46
    // fixed bytes, 5 for the name and 2 more, so the two records start 2 * 53 = 106 bytes before
    // it.
    const size_t endRecord = good.size() - 22;
    const size_t central = endRecord - 2 * (46 + 5 + 2);
    // The sound archive with one little-endian field of 2 or 4 bytes replaced.
    auto patched = [&good](size_t at, uint32_t v, int width = 4) {
        std::string bytes = good;
        std::string field;
        ziptest::Put32(field, v);
        // Put32 writes the lowest byte first, so cutting the field to two bytes keeps the low
        // half: 3 becomes 03 00.
        return bytes.replace(at, size_t(width), field.substr(0, size_t(width)));
    };
    // Offsets follow the zip format. In the end record, 10 is the entry count, 12 the directory
    // size and 16 its start. In a central record, 20 and 24 are the compressed and full sizes, 28
    // the name length and 42 the position of the local header.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than an end record", good.substr(good.size() - 21)},
        {"cut inside the end record", good.substr(0, good.size() - 1)},
        {"cut inside the central directory", good.substr(0, central + 20) + good.substr(endRecord)},
        {"central directory beyond the file", patched(endRecord + 16, 0x7FFFFFF0)},
        {"central directory size beyond the file", patched(endRecord + 12, 0xFFFFFFF0)},
        {"more entries than records", patched(endRecord + 10, 3, 2)},
        {"name longer than the directory", patched(central + 28, 0xFFFF, 2)},
        {"local header beyond the file", patched(central + 42, 0x7FFFFFFF)},
        {"local header with a bad signature", patched(0, 0x12345678)},
        {"data beyond the file",
         [&] {
             // Both sizes get the same value, so that the entry is refused for reaching past the
             // file and not because its sizes differ.
             std::string bytes = patched(central + 20, 0x7FFFFF00);
             std::string field;
             ziptest::Put32(field, 0x7FFFFF00);
             return bytes.replace(central + 24, 4, field);
         }()},
        {"central record with a bad signature", patched(central, 0)},
    };
    for (const Case& c : cases) {
        // A folder and file system of its own for each row, so that nothing from one row can
        // answer a look-up in the next.
        testsupport::ScratchDir scratch;
        scratch.Write("zip0.zip", c.bytes);
        scratch.Write("plain.txt", "plain");
        TestFileSystem local;
        testsupport::SpewCapture spew;
        local.AddSearchPath(scratch.Path().c_str(), "GAME");
        FileHandle_t file = local.Open("a.txt", "rb");
        EXPECT_EQ(file, nullptr) << c.what;
        if (file) {
            local.Close(file);
        }
        // Damage must stay within the archive: the folder that holds it remains usable, and a
        // warning tells that something was left out.
        file = local.Open("plain.txt", "rb");
        EXPECT_NE(file, nullptr) << c.what;
        local.Close(file);
        EXPECT_FALSE(spew.Texts(SPEW_WARNING).empty()) << c.what;
    }
}

TEST_F(FileSystemTest, OverlappingFindsKeepTheirSlots) {
    for (const char* name : {"a1.txt", "a2.txt", "a3.txt", "b1.txt", "b2.txt"}) {
        dir.Write(std::string("f/") + name, "x");
    }
    fs.AddSearchPath((dir / "f").c_str(), nullptr);
    FileFindHandle_t first, second, third;
    // Matches within one folder are expected in descending name order, so a3 comes before a2.
    EXPECT_STREQ(fs.FindFirst("a*.txt", &first), "a3.txt");
    EXPECT_STREQ(fs.FindFirst("b*.txt", &second), "b2.txt");
    EXPECT_NE(first, second);
    fs.FindClose(first);
    // Closing the first search must not change what the second handle stands for.
    EXPECT_STREQ(fs.FindNext(second), "b1.txt");
    EXPECT_EQ(fs.FindNext(second), nullptr);
    EXPECT_STREQ(fs.FindFirst("a?.txt", &third), "a3.txt");
    EXPECT_STREQ(fs.FindNext(third), "a2.txt");
    fs.FindClose(second);
    fs.FindClose(third);
    // A closed handle gives null and not the names of some other search.
    EXPECT_EQ(fs.FindNext(second), nullptr);
    // A search without a match sets the handle to the invalid value, so there is nothing to close.
    EXPECT_EQ(fs.FindFirst("*.gif", &first), nullptr);
    EXPECT_EQ(first, FILESYSTEM_INVALID_FIND_HANDLE);
}

TEST_F(FileSystemTest, FindsAcrossSearchPathsOncePerName) {
    dir.Write("p1/a.txt", "1");
    dir.Write("p1/b.txt", "1");
    dir.Write("p2/b.txt", "2");
    dir.Write("p2/c.txt", "2");
    // A folder whose name fits the wildcard is reported like a file, and FindIsDirectory tells
    // them apart.
    mkdir((dir / "p2/d.txt").c_str(), 0755);
    fs.AddSearchPath((dir / "p1").c_str(), "GAME");
    dir.Write("p1/zip0.zip", ziptest::Build({{"z.txt", "zip"}}));  // archives are not searched
    fs.AddSearchPath((dir / "p2").c_str(), "GAME");
    std::vector<std::string> names;
    std::vector<bool> folders;
    FileFindHandle_t handle;
    for (const char* name = fs.FindFirst("*.txt", &handle); name; name = fs.FindNext(handle)) {
        names.push_back(name);
        // Asks about the entry returned last, so it has to come before the next FindNext.
        folders.push_back(fs.FindIsDirectory(handle));
    }
    fs.FindClose(handle);
    // The first path gives b and a, the second d and c. The b.txt of the second path is left out
    // because that name was already returned.
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "a.txt", "d.txt", "c.txt"}));
    EXPECT_EQ(folders, (std::vector<bool>{false, false, true, false}));

    // An absolute wildcard is searched once, as it stands.
    names.clear();
    for (const char* name = fs.FindFirst((dir / "p2/*.txt").c_str(), &handle); name;
         name = fs.FindNext(handle)) {
        names.push_back(name);
    }
    fs.FindClose(handle);
    EXPECT_EQ(names, (std::vector<std::string>{"d.txt", "c.txt", "b.txt"}));
}

TEST_F(FileSystemTest, InitReadsTheEnvironmentAndTheCommandLine) {
    dir.Write("bin/a.txt", "a");
    std::string log = dir / "fs.log";
    setenv("fs_debug", "1", 1);
    setenv("fs_log", log.c_str(), 1);
    // Parameter 0 decides the EXECUTABLE_PATH entry: bin/prog is reduced to its folder, bin/.
    CommandLine()->CreateCmdLine((dir / "bin/prog -x").c_str());
    EXPECT_EQ(fs.Init(), 0);
    unsetenv("fs_debug");
    unsetenv("fs_log");
    // The command line is one object for the whole process, and so is the environment, so both are
    // put back before other tests can see them.
    CommandLine()->CreateCmdLine("");
    EXPECT_EQ(SearchPathLines(), std::vector<std::string>{Quoted(dir / "bin/", "EXECUTABLE_PATH")});

    // The debug trace goes to stderr and not through the spew hook, so it needs a capture of
    // another kind.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadFile("a.txt"), "a");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fs_debug: " + (dir / "bin/a.txt") + "\n");
    // Shutdown comes before the log is read, so that buffered lines have reached the file. It
    // drops the search paths as well.
    fs.Shutdown();
    // One copy line per file, and no generated command.
    EXPECT_EQ(testsupport::ReadFileBytes(log), "copy \"\\srcdir\\a.txt\" \"\\targetdir\\a.txt\"\n");
    EXPECT_TRUE(SearchPathLines().empty());

    // A log that cannot be created is no log.
    setenv("fs_log", dir.Path().c_str(), 1);
    TestFileSystem other;
    EXPECT_EQ(other.Init(), 0);
    unsetenv("fs_log");
    other.AddSearchPath((dir / "bin").c_str(), nullptr);
    FileHandle_t file = other.Open("a.txt", "rb");
    EXPECT_NE(file, nullptr);
    other.Close(file);
}

TEST_F(FileSystemTest, QueriesByName) {
    dir.Write("game/file.txt", "12345");
    dir.Write("game/Empty.txt", "");
    dir.Write("mod/file.txt", "123");
    dir.Write("mod/readonly.txt", "r");
    mkdir((dir / "game/folder").c_str(), 0755);
    chmod((dir / "mod/readonly.txt").c_str(), 0444);
    // Sets both file times to 0. GetFileTime uses 0 for a missing file, so a real time of 0 is
    // reported as 1 to keep the two apart.
    utimbuf epoch{0, 0};
    utime((dir / "mod/readonly.txt").c_str(), &epoch);
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    fs.AddSearchPath((dir / "mod").c_str(), "MOD");

    EXPECT_EQ(fs.Size("file.txt"), 5u);
    EXPECT_EQ(fs.Size("file.txt", "MOD"), 3u);
    EXPECT_EQ(fs.Size("empty.TXT"), 0u);
    EXPECT_TRUE(fs.FileExists("EMPTY.txt"));  // the case-insensitive fallback
    EXPECT_FALSE(fs.FileExists("missing.txt"));
    EXPECT_TRUE(fs.FileExists((dir / "mod/file.txt").c_str()));  // taken as it stands

    struct stat st;
    stat((dir / "game/file.txt").c_str(), &st);
    EXPECT_EQ(fs.GetFileTime("file.txt"), long(st.st_mtime));
    EXPECT_EQ(fs.GetFileTime("readonly.txt"), 1);  // a time of 0 reads as 1
    EXPECT_EQ(fs.GetFileTime("missing.txt"), 0);

    EXPECT_TRUE(fs.IsFileWritable("file.txt"));
    EXPECT_FALSE(fs.IsFileWritable("readonly.txt"));
    EXPECT_FALSE(fs.IsFileWritable("missing.txt"));
    EXPECT_TRUE(fs.IsDirectory("folder"));
    EXPECT_FALSE(fs.IsDirectory("file.txt"));
    EXPECT_FALSE(fs.IsDirectory("folder", "MOD"));

    char local[512];
    EXPECT_STREQ(fs.GetLocalPath("readonly.txt", local, sizeof(local)), (dir / "mod/readonly.txt").c_str());
    EXPECT_EQ(fs.GetLocalPathLen("readonly.txt"), int((dir / "mod/readonly.txt").size()));
    EXPECT_EQ(fs.GetLocalPath("missing.txt", local, sizeof(local)), nullptr);
    EXPECT_EQ(fs.GetLocalPathLen("missing.txt"), 0);
    // Four bytes cannot hold these paths. The calls fail instead of handing back a shortened path
    // that would name something else.
    char tiny[4];
    EXPECT_EQ(fs.GetLocalPath("readonly.txt", tiny, sizeof(tiny)), nullptr);

    char relative[512];
    EXPECT_TRUE(fs.FullPathToRelativePath((dir / "mod/sub/x.txt").c_str(), relative, sizeof(relative)));
    EXPECT_STREQ(relative, "sub/x.txt");
    // On failure the full path is copied unchanged, so the buffer holds a usable name whatever the
    // result.
    EXPECT_FALSE(fs.FullPathToRelativePath("/elsewhere/x.txt", relative, sizeof(relative)));
    EXPECT_STREQ(relative, "/elsewhere/x.txt");

    char cwd[512];
    ASSERT_TRUE(fs.GetCurrentDirectory(cwd, sizeof(cwd)));
    EXPECT_NE(cwd[std::strlen(cwd) - 1], '/');
    EXPECT_FALSE(fs.GetCurrentDirectory(tiny, sizeof(tiny)));

    // Precache reads the file's 5 bytes. The count is exactly 5, so the queries by name above have
    // read no file content.
    fs.Precache("file.txt");
    FileSystemStatistics stats = fs.GetFilesystemStatistics();
    EXPECT_GE(stats.nReads, 1);
    EXPECT_EQ(stats.nBytesRead, 5);
}

TEST_F(FileSystemTest, SizeByNameIsTheFirstPositiveSizeInSearchOrder) {
    dir.Write("first/a.txt", "");
    dir.Write("second/a.txt", "123");
    dir.Write("third/a.txt", "1234567");
    // Order decides, not size: 0 bytes is passed over, 3 is the first positive size, and the 7 in
    // the last folder is not reached.
    fs.AddSearchPath((dir / "first").c_str(), "GAME");
    fs.AddSearchPath((dir / "second").c_str(), "GAME");
    fs.AddSearchPath((dir / "third").c_str(), "GAME");
    EXPECT_EQ(fs.Size("a.txt"), 3u) << "the empty file in front is passed over";
    EXPECT_EQ(fs.Size("missing.txt"), 0u);
}

TEST_F(FileSystemTest, FoldersAndFilesUnderTheWritePath) {
    // A search path can be added before its folder exists.
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    mkdir((dir / "game").c_str(), 0755);
    // The umask can only be read by setting it, so it is set to 0 and restored at once.
    mode_t mask = umask(0);
    umask(mask);
    // Both kinds of slash separate folders, and missing parents are created on the way down to c.
    fs.CreateDirHierarchy("a/b\\c", "GAME");
    struct stat st;
    ASSERT_EQ(stat((dir / "game/a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mode asked for is 0744, less the umask bits: a umask of 022 leaves 0744, and 077 leaves
    // 0700.
    EXPECT_EQ(st.st_mode & 0777, 0744u & ~mask);

    testsupport::SpewCapture spew;
    dir.Write("game/old.txt", "o");
    EXPECT_TRUE(fs.RenameFile("old.txt", "a/new.txt"));
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "game/a/new.txt"), "o");
    // The name is gone after the first rename, just as a/new.txt is gone for the second removal
    // below. Each gives one warning with the full path under the write path.
    EXPECT_FALSE(fs.RenameFile("old.txt", "x.txt"));
    fs.RemoveFile("a/new.txt");
    fs.RemoveFile("a/new.txt");
    EXPECT_NE(stat((dir / "game/a/new.txt").c_str(), &st), 0);
    EXPECT_EQ(spew.Texts(SPEW_WARNING),
              (std::vector<std::string>{
                  "Unable to rename " + (dir / "game/old.txt") + " to " + (dir / "game/x.txt") + "!\n",
                  "Unable to remove " + (dir / "game/a/new.txt") + "!\n"}));
}

TEST_F(FileSystemTest, TracingFollowsTheWarningLevel) {
    dir.Write("game/t.txt", "trace");
    fs.AddSearchPath((dir / "game").c_str(), "GAME");
    testsupport::SpewCapture spew;
    EXPECT_EQ(ReadFile("t.txt"), "trace");
    EXPECT_TRUE(spew.Entries().empty());  // level 1 shows no accesses

    fs.SetWarningLevel(FILESYSTEM_WARNING_REPORTALLACCESSES_READWRITE);
    FileHandle_t file = fs.Open("t.txt", "rb");
    char buf[8];
    fs.Read(buf, 8, file);
    fs.Close(file);
    file = fs.Open("w.txt", "wb");
    fs.Write("ab", 2, file);
    fs.Close(file);
    std::vector<std::string> texts = spew.Texts(SPEW_WARNING);
    // Open, read and close for t.txt, then open, write and close for w.txt.
    ASSERT_EQ(texts.size(), 6u);
    // Finding the text at position 0 means that it starts this way. The handle address after 0x
    // changes from run to run, so only the parts around it are compared.
    EXPECT_EQ(texts[0].rfind("---FS:  open " + (dir / "game/t.txt") + " 0x", 0), 0u) << texts[0];
    EXPECT_EQ(texts[0].substr(texts[0].size() - 3), " 1\n");
    // The 5 is what was really read, not the 8 that were asked for.
    EXPECT_EQ(texts[1].rfind("---FS:  read " + (dir / "game/t.txt") + " 5 0x", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2].rfind("---FS:  close " + (dir / "game/t.txt") + " 0x", 0), 0u) << texts[2];
    // The number at the end is 1 after the open and back to 0 after the close.
    EXPECT_EQ(texts[2].substr(texts[2].size() - 3), " 0\n");
    EXPECT_EQ(texts[4].rfind("---FS:  write " + (dir / "game/w.txt") + " 2 0x", 0), 0u) << texts[4];

    fs.SetWarningLevel(FILESYSTEM_WARNING_REPORTUNCLOSED);
    spew.Clear();
    FileHandle_t left = fs.Open("t.txt", "rb");
    fs.PrintOpenedFiles();
    EXPECT_EQ(spew.Texts(SPEW_WARNING),
              std::vector<std::string>{"File " + (dir / "game/t.txt") + " was never closed\n"});
    fs.Close(left);

    FileSystemStatistics stats = fs.GetFilesystemStatistics();
    EXPECT_EQ(stats.nWrites, 1);
    EXPECT_EQ(stats.nBytesWritten, 2);
}

TEST_F(FileSystemTest, MapFilesOfferTheirEmbeddedZip) {
    std::string zip = ziptest::Build({{"inmap.txt", "from the map"}});
    // Builds a header of 8 bytes for magic and version, 64 lumps of 16 bytes and 4 closing bytes,
    // 1036 in all. The zip follows directly, which is why the callers pass 1036 as the offset of
    // lump 40.
    auto mapFile = [&zip](uint32_t magic, uint32_t version, uint32_t lumpOffset, uint32_t lumpLength) {
        std::string header;
        ziptest::Put32(header, magic);
        ziptest::Put32(header, version);
        for (int lump = 0; lump < 64; ++lump) {
            ziptest::Put32(header, lump == 40 ? lumpOffset : 0);
            ziptest::Put32(header, lump == 40 ? lumpLength : 0);
            ziptest::Put32(header, 0);
            ziptest::Put32(header, 0);
        }
        ziptest::Put32(header, 1);
        return header + zip;
    };
    // Put32 writes the lowest byte first, so the file begins with the letters T, M, A, P.
    const uint32_t magic = 'T' | 'M' << 8 | 'A' << 16 | 'P' << 24;
    dir.Write("maps/good.bsp", mapFile(magic, 18, 1036, uint32_t(zip.size())));
    fs.AddSearchPath((dir / "maps/good.bsp").c_str(), nullptr);
    EXPECT_EQ(ReadFile("InMap.txt"), "from the map");
    EXPECT_EQ(SearchPathLines(), std::vector<std::string>{Quoted(dir / "maps/good.bsp", "")});
    // A map archive is no folder that a full path could lie in.
    char relative[512];
    const std::string inMap = dir / "maps/good.bsp/InMap.txt";
    EXPECT_FALSE(fs.FullPathToRelativePath(inMap.c_str(), relative, sizeof(relative)));
    EXPECT_EQ(std::string(relative), inMap);
    fs.AddSearchPath((dir / "maps").c_str(), nullptr, PATH_ADD_TO_TAIL);
    EXPECT_TRUE(fs.FullPathToRelativePath(inMap.c_str(), relative, sizeof(relative)));
    EXPECT_STREQ(relative, "good.bsp/InMap.txt") << "the folder behind the map";
    // Leaves the map as the only search path, so that the listing is empty once a bad map has
    // replaced it.
    fs.RemoveSearchPath((dir / "maps").c_str(), nullptr);

    // Each row spoils one thing. A length one byte too large already reaches past the file's end,
    // and 16 bytes is less than the 22 of a bare zip end record.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"other magic", mapFile(magic + 1, 18, 1036, uint32_t(zip.size()))},
        {"other version", mapFile(magic, 19, 1036, uint32_t(zip.size()))},
        {"lump beyond the file", mapFile(magic, 18, 1036, uint32_t(zip.size()) + 1)},
        {"lump too small", mapFile(magic, 18, 1036, 16)},
        {"header cut", mapFile(magic, 18, 1036, uint32_t(zip.size())).substr(0, 500)},
    };
    for (const Case& c : cases) {
        dir.Write("maps/bad.bsp", c.bytes);
        fs.AddSearchPath((dir / "maps/bad.bsp").c_str(), nullptr);
        // Adding a map drops the earlier map's archive.
        EXPECT_EQ(ReadFile("inmap.txt"), "<none>") << c.what;
        EXPECT_TRUE(SearchPathLines().empty()) << c.what;
    }
    testsupport::SpewCapture spew;
    fs.AddSearchPath("missing.bsp", nullptr);
    EXPECT_EQ(spew.Texts(SPEW_WARNING),
              std::vector<std::string>{"Couldn't open .bsp missing.bsp for embedded pack file check\n"});
}

TEST_F(FileSystemTest, InterfaceBits) {
    char version[16];
    fs.GetInterfaceVersion(version, sizeof(version));
    EXPECT_STREQ(version, "Stdio");
    // Room for two letters and the closing zero: the text is cut but still terminated.
    char cut[3];
    fs.GetInterfaceVersion(cut, sizeof(cut));
    EXPECT_STREQ(cut, "St");
    EXPECT_TRUE(fs.IsFileImmediatelyAvailable("anything"));
    EXPECT_TRUE(fs.Connect(nullptr));
    EXPECT_EQ(fs.QueryInterface("x"), nullptr);
    // Of 300 characters 255 are kept.
    fs.SetGameDirectory(std::string(300, 'g').c_str());
    EXPECT_EQ(std::string(fs.GetGameDirectory()), std::string(255, 'g'));
    char when[64];
    fs.FileTimeToString(when, sizeof(when), 0);
    // The layout has fixed width, so the length is the same in any time zone even where the date
    // shown differs.
    EXPECT_EQ(std::strlen(when), 25u);  // "Thu Jan  1 00:00:00 1970\n"
    fs.FileTimeToString(cut, sizeof(cut), 0);
    EXPECT_EQ(std::strlen(cut), 2u);
    // The global pointer and the getter must lead to the same object, or their users would work
    // with separate search paths.
    EXPECT_EQ(g_pFileSystem, static_cast<IFileSystem*>(get_i_file_system()));
}
