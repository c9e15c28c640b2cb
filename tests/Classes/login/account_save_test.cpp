/*
 * Checks how the remembered sign-in account is sealed into its file, read back and forgotten. The
 * fixture installs a key provider that the test holds on to, so a case can change or withhold the
 * key between a save and a read. Tests save through SaveAccount, then spoil the file, the map or
 * the key, and read again with outputs preset to a marker word. The provider and the rename hook
 * are process-wide settings, so TearDown sets both back to null. The last test runs without the
 * fixture and sets the provider to null itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SpewCapture.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ProtectedKeys.h"
#include "engine/testing/TestKit.h"
#include "login/AccountSave.h"

namespace {

// A key the test chooses (and may change).
struct FixedKey : engine::ProtectedKeyProvider {
    // The name is recorded before the availability check, so a refused request is listed too. On
    // refusal the output keeps its old content.
    bool GetKey(const std::string& name, std::string& out) override {
        names.push_back(name);
        if (!available) return false;
        out = key;
        return true;
    }
    // 32 bytes. The case with another key swaps in 32 of a different letter, so the content
    // differs and the length does not.
    std::string key = std::string(32, 'k');
    bool available = true;
    std::vector<std::string> names;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, in which no password is found either; that is why the round trip also looks for "v1:".
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AccountSaveTest : public ::testing::Test {
protected:
    // The fixture keeps a pointer to the very object it installs, so a later change to key_->key
    // or key_->available holds for the next request.
    void SetUp() override {
        key_ = std::make_shared<FixedKey>();
        engine::ProtectedKeyProvider::Set(key_);
    }
    // Runs even after a failed ASSERT, when the test did not get to lift its own hook.
    void TearDown() override {
        engine::FileUtils::setBeforeRenameHook(nullptr);
        engine::ProtectedKeyProvider::Set(nullptr);
    }

    // ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but the
    // calling test goes on.
    static void Write(const engine::ValueMap& map) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(map, AccountSavePath()));
    }
    static engine::ValueMap Read() { return engine::FileUtils::getInstance()->getValueMapFromFile(AccountSavePath()); }
    // Reads with outputs that show whether they were touched.
    static bool Get(std::string& name, std::string& password, std::string& type) {
        // A marker word tells an output that was left alone from one that was set to empty.
        name = "untouched";
        password = "untouched";
        type = "untouched";
        return GetSavedAccount(name, password, type);
    }

    // A member, so it is built before SetUp and destroyed after TearDown; the calls in both run
    // inside the engine scope.
    engine::testing::EngineScope engine_;
    std::shared_ptr<FixedKey> key_;
};

TEST_F(AccountSaveTest, ARoundTripGivesTheAccountBackAndTheFileNeverHoldsThePassword) {
    struct Case {
        const char* name;
        const char* password;
        const char* type;
    };
    // Plain ASCII, UTF-8 text of several bytes per character, and an empty password, each with
    // another type.
    for (const Case& c : std::vector<Case>{{"lilei", "s3cret-Pw", "0"}, {"王老师", "密码123", "1"}, {"10001", "", "2"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveAccount(c.name, c.password, c.type));
        std::string name, password, type;
        ASSERT_TRUE(Get(name, password, type));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(password, c.password);
        EXPECT_EQ(type, c.type);
        const std::string bytes = FileBytes(AccountSavePath());
        // The empty string is found at position 0 of any text, so this check would fail for the
        // case without a password.
        if (*c.password) {
            EXPECT_EQ(bytes.find(c.password), std::string::npos) << bytes;
        }
        EXPECT_NE(bytes.find("v1:"), std::string::npos);  // an empty password is sealed too
    }
    EXPECT_EQ(key_->names.front(), "account");
    EXPECT_EQ(AccountSavePath(), engine::FileUtils::getInstance()->getWritablePath() + "account.save");
}

// The same account saved twice must give different sealed text. The third save changes all three
// fields, so a value left over from the first would show up in the joined result.
TEST_F(AccountSaveTest, EachSaveHasAFreshNonceAndTheSecondSaveReplacesTheFirst) {
    ASSERT_TRUE(SaveAccount("lilei", "same", "0"));
    const std::string first = Read()["passwd"].asString();
    ASSERT_TRUE(SaveAccount("lilei", "same", "0"));
    EXPECT_NE(Read()["passwd"].asString(), first);
    ASSERT_TRUE(SaveAccount("hanmeimei", "other", "1"));
    std::string name, password, type;
    ASSERT_TRUE(Get(name, password, type));
    EXPECT_EQ(name + "/" + password + "/" + type, "hanmeimei/other/1");
}

// Whatever does not open is no remembered account, and the outputs stay as they were.
TEST_F(AccountSaveTest, SealsThatDoNotOpenMeanNoAccount) {
    struct Case {
        const char* name;
        // Receives both the map and the key, so a case can break either side. The lambdas capture
        // nothing, which lets them convert to a plain function pointer.
        void (*spoil)(engine::ValueMap& map, FixedKey& key);
    };
    // The cases with another name or type leave the seal as it was saved: they are refused only if
    // the seal is bound to those fields as well as to the password.
    const std::vector<Case> cases = {
        {"a flipped byte",
         [](engine::ValueMap& map, FixedKey&) {
             std::string s = map["passwd"].asString();
             // Index 10 lies behind the three characters of "v1:". A '0' becomes '1' and anything
             // else becomes '0', so the character changes in either case and is still a hex digit.
             s[10] = s[10] == '0' ? '1' : '0';
             map["passwd"] = engine::Value(s);
         }},
        {"a cut seal",
         [](engine::ValueMap& map, FixedKey&) { map["passwd"] = engine::Value(map["passwd"].asString().substr(0, 20)); }},
        {"not hex", [](engine::ValueMap& map, FixedKey&) { map["passwd"] = engine::Value(std::string("v1:zz")); }},
        {"the clear password", [](engine::ValueMap& map, FixedKey&) { map["passwd"] = engine::Value(std::string("pw1234")); }},
        {"another name", [](engine::ValueMap& map, FixedKey&) { map["name"] = engine::Value(std::string("mallory")); }},
        {"another type", [](engine::ValueMap& map, FixedKey&) { map["type"] = engine::Value(std::string("2")); }},
        {"another key", [](engine::ValueMap&, FixedKey& key) { key.key = std::string(32, 'x'); }},
        {"no key", [](engine::ValueMap&, FixedKey& key) { key.available = false; }},
        {"a type without a seal", [](engine::ValueMap& map, FixedKey&) { map.erase("passwd"); }},
        {"a type with an empty seal", [](engine::ValueMap& map, FixedKey&) { map["passwd"] = engine::Value(std::string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key cases leave a changed or withheld key behind; without this reset the save of the
        // next case would use it.
        key_->key = std::string(32, 'k');
        key_->available = true;
        ASSERT_TRUE(SaveAccount("lilei", "pw1234", "0"));
        engine::ValueMap map = Read();
        c.spoil(map, *key_);
        // The key cases write the map back unchanged, so the key is then the one difference
        // between save and read.
        Write(map);
        std::string name, password, type;
        EXPECT_FALSE(Get(name, password, type));
        EXPECT_EQ(name + password + type, "untoucheduntoucheduntouched");
    }
}

// A name with neither type nor seal is accepted, while a type without a seal is refused in the
// test above.
TEST_F(AccountSaveTest, OnlyANameReadsWithAnEmptyPasswordAndType) {
    engine::ValueMap map;
    map["name"] = engine::Value(std::string("lilei"));
    Write(map);
    std::string name, password, type;
    ASSERT_TRUE(Get(name, password, type));
    EXPECT_EQ(name, "lilei");
    EXPECT_EQ(password, "");
    EXPECT_EQ(type, "");
}

TEST_F(AccountSaveTest, ClearedOrMissingFilesMeanNoAccount) {
    std::string name, password, type;
    EXPECT_FALSE(Get(name, password, type));  // no file
    ASSERT_TRUE(SaveAccount("lilei", "pw", "0"));
    ClearSavedAccount();
    // Clearing leaves a file in place that holds no account; it does not delete it.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(AccountSavePath()));
    EXPECT_FALSE(Get(name, password, type));
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the next read.
    std::ofstream(AccountSavePath(), std::ios::binary) << "<valuemap><string key=";  // unreadable
    EXPECT_FALSE(Get(name, password, type));
    EXPECT_EQ(name, "untouched");
}

// A log-out over a folder that refuses the write: the file goes instead; when it cannot go either, nothing
// is read back (no sign-in by itself) until the next save succeeds.
TEST_F(AccountSaveTest, AClearThatCannotWriteRemovesTheFileOrStopsTheSignIn) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(SaveAccount("lilei", "pw", "0"));
    // A valid file under the unchanged key. When it is put back below, its content gives no reason
    // to refuse it.
    const std::string saved = FileBytes(AccountSavePath());
    // Returning false makes the write fail at its rename step, which is how the empty map is kept
    // from reaching the disk.
    engine::FileUtils::setBeforeRenameHook([](const std::string&) { return false; });

    std::string name, password, type;
    {
        // Each part has its own capture, so the single warning counted in the second cannot come
        // from the first.
        testsupport::SpewCapture spew;
        EXPECT_TRUE(ClearSavedAccount());
        EXPECT_FALSE(files->isFileExist(AccountSavePath())) << "removed in place of the empty map";
        EXPECT_TRUE(spew.Texts(SPEW_WARNING).empty());
    }
    EXPECT_FALSE(Get(name, password, type));

    // Neither written nor removed: the place holds a folder (with an entry, so that it cannot go either).
    ASSERT_TRUE(files->createDirectory(AccountSavePath() + "/keep"));
    {
        testsupport::SpewCapture spew;
        EXPECT_FALSE(ClearSavedAccount());
        ASSERT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);
        EXPECT_NE(spew.Texts(SPEW_WARNING)[0].find("could not be cleared"), std::string::npos);
    }
    // The save at the end goes through the same rename, so the hook has to be lifted first.
    engine::FileUtils::setBeforeRenameHook(nullptr);
    // The old account back in place, as a file that stayed would be: it does not sign in.
    ASSERT_TRUE(files->removeDirectory(AccountSavePath()));
    std::ofstream(AccountSavePath(), std::ios::binary) << saved;
    // The refusal comes from the failed clear, which is remembered in the process and not in the
    // file. The next successful save ends it.
    EXPECT_FALSE(Get(name, password, type));
    EXPECT_EQ(name, "untouched");

    ASSERT_TRUE(SaveAccount("hanmeimei", "pw2", "1"));
    ASSERT_TRUE(Get(name, password, type));
    EXPECT_EQ(name, "hanmeimei");
}

TEST_F(AccountSaveTest, WithoutAKeyNothingIsSaved) {
    key_->available = false;
    testsupport::SpewCapture spew;
    EXPECT_FALSE(SaveAccount("lilei", "pw1234", "0"));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(AccountSavePath()));
    // A refused save may write to the log, but not the password it was given.
    for (const auto& e : spew.Entries()) EXPECT_EQ(e.text.find("pw1234"), std::string::npos);
}

// The account file over the desktop's keys, as the app runs it.
TEST(AccountSaveDesktopTest, TheAccountFileOpensWithTheDesktopsKey) {
    engine::testing::EngineScope engine;
    // No FixedKey here: with a null provider the save and the read both have to get their key from
    // the platform's default.
    engine::ProtectedKeyProvider::Set(nullptr);
    ASSERT_TRUE(SaveAccount("lilei", "pw1234", "0"));
    std::string name, password, type;
    ASSERT_TRUE(GetSavedAccount(name, password, type));
    EXPECT_EQ(password, "pw1234");
}

}  // namespace
