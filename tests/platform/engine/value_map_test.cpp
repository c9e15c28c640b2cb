/*
 * Covers the value type, its XML form and the key-value store that keeps such values on disk. The
 * first tests turn maps into text and back and feed in damaged text; the later ones use a fixture
 * with a temporary writable folder to check reloads, writes stopped before the rename, leftovers
 * of killed processes and a change of folder. A write goes to a temporary file that is then
 * renamed over the old one, so one that stops early leaves the earlier contents in place.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/KeyValueStore.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ValueMapXml.h"
#include "engine/testing/TestKit.h"

using namespace engine;
namespace et = engine::testing;

namespace {

// Mixes the value kinds with strings that are awkward in XML: bytes that are not text, markup
// characters, outer spaces and a key with control characters.
ValueMap sampleMap() {
    ValueMap map;
    map["name"] = Value("李雷");
    // The length is passed because the text holds a zero byte, where a C string would end: four
    // bytes up to and including the zero, plus six, make 10.
    map["passwd"] = Value(std::string("\x01\x02\xff\x00 bytes", 10));  // not text: kept as base64
    map["type"] = Value(2);
    map["volume"] = Value(0.9f);
    map["total"] = Value(1234.56789012345);
    map["autoauthen"] = Value(true);
    map["empty"] = Value("");
    map["spaces"] = Value("  a < b & c  ");
    map["nothing"] = Value();
    map["list"] = Value(ValueVector{Value(1), Value("x"), Value(ValueMap{{"k", Value(false)}})});
    map["sub"] = Value(ValueMap{{"a", Value("b")}, {"path/with?odd:chars", Value(3)}});
    // XML readers turn a raw newline or tab in an attribute into a space, so a key like this needs
    // the key64 form.
    map[std::string("key\nwith\tcontrol", 16)] = Value("v");
    return map;
}

TEST(ValueMapXmlTest, RoundTripKeepsKindsAndBytes) {
    ValueMap map = sampleMap();
    std::string xml = valueMapToXml(map);
    ValueMap back;
    ASSERT_TRUE(valueMapFromXml(xml, &back));
    EXPECT_EQ(back, map);
    // Compared exactly, so the number has to be written with enough digits to come back as the
    // same double.
    EXPECT_EQ(back["total"].asDouble(), 1234.56789012345);
    EXPECT_EQ(back["passwd"].asString().size(), 10u);
    EXPECT_NE(xml.find("<string key=\"name\">李雷</string>"), std::string::npos);
    EXPECT_NE(xml.find("encoding=\"base64\""), std::string::npos);
    EXPECT_NE(xml.find("key64="), std::string::npos);
    EXPECT_EQ(valueMapToXml(back), xml);  // written in key order, so the text is stable
}

TEST(ValueMapXmlTest, BadDocumentsAreRefusedWithoutCrashing) {
    const std::string bad[] = {
        "<valuemap><string key=\"a\">x</string>",                      // cut off
        "<other/>",                                                      // wrong root
        "not xml at all",
        "<valuemap><string key64=\"***\">x</string></valuemap>",         // broken base64 key
        std::string(200, '<'),
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 40));
        // The stale entry shows that a refused document empties the output map instead of leaving
        // the old contents in it.
        ValueMap map{{"stale", Value(1)}};
        EXPECT_FALSE(valueMapFromXml(text, &map));
        EXPECT_TRUE(map.empty());
    }
    // Deep nesting is refused instead of recursing without bound.
    std::string deep = "<valuemap>";
    // The tags are balanced, so depth is the one reason to refuse this document.
    for (int i = 0; i < 90; ++i) deep += "<map key=\"m\">";
    for (int i = 0; i < 90; ++i) deep += "</map>";
    deep += "</valuemap>";
    ValueMap map;
    EXPECT_FALSE(valueMapFromXml(deep, &map));
    // Unknown elements and malformed numbers are skipped, the rest is kept.
    ASSERT_TRUE(valueMapFromXml("<valuemap><integer key=\"n\">12x</integer><blob key=\"b\"/>"
                                "<integer key=\"ok\">5</integer><string>no key</string></valuemap>",
                                &map));
    // The text 12x is not read as 12, the blob element is unknown and the last string has no key,
    // so a single entry remains.
    EXPECT_EQ(map, (ValueMap{{"ok", Value(5)}}));
    // Blank text counts as an empty map, not as a bad document, and it too clears what the map
    // held.
    EXPECT_TRUE(valueMapFromXml("  \n", &map));
    EXPECT_TRUE(map.empty());
}

TEST(ValueTest, ConversionsBetweenKinds) {
    EXPECT_EQ(Value("42").asInt(), 42);
    EXPECT_EQ(Value("abc").asInt(), 0);
    // Numbers beyond the int range stop at its limit instead of wrapping, from text and from
    // doubles alike; fractions are cut off, so 3.9 gives 3.
    EXPECT_EQ(Value("99999999999").asInt(), 2147483647);
    EXPECT_EQ(Value(3.9).asInt(), 3);
    EXPECT_EQ(Value(1e300).asInt(), 2147483647);
    EXPECT_TRUE(Value("1").asBool());
    EXPECT_FALSE(Value("false").asBool());
    EXPECT_FALSE(Value("").asBool());
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_DOUBLE_EQ(Value("2.5").asDouble(), 2.5);
    EXPECT_TRUE(Value(5).asValueMap().empty());
    Value v(1);
    v.asValueMap()["x"] = Value(2);  // the writable form turns it into a map
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    Value copy = v;
    copy.asValueMap()["x"] = Value(3);
    EXPECT_EQ(v.asValueMap().at("x").asInt(), 2);  // copies are deep
}

class StoreTest : public ::testing::Test {
protected:
    // Declared first, so the engine and its temporary folder are in place before the two
    // singletons are fetched.
    et::EngineScope scope;
    FileUtils* files = FileUtils::getInstance();
    KeyValueStore* store = KeyValueStore::getInstance();
};

TEST_F(StoreTest, ValueMapFileSurvivesAReloadAndMissingOrEmptyReadsEmpty) {
    std::string path = scope.writablePath() + "/account.save";
    // A missing file, an empty file, a stored empty map and unreadable text all give an empty map,
    // so the result alone does not tell a caller which it was.
    EXPECT_TRUE(files->getValueMapFromFile(path).empty());
    ASSERT_TRUE(files->writeStringToFile("", path));
    EXPECT_TRUE(files->getValueMapFromFile(path).empty());
    ValueMap map = sampleMap();
    ASSERT_TRUE(files->writeValueMapToFile(map, path));
    EXPECT_EQ(files->getValueMapFromFile(path), map);
    ASSERT_TRUE(files->writeValueMapToFile(ValueMap(), path));  // clearing writes an empty map
    EXPECT_TRUE(files->getValueMapFromFile(path).empty());
    ASSERT_TRUE(files->writeStringToFile("garbage<", path));
    EXPECT_TRUE(files->getValueMapFromFile(path).empty());
}

TEST_F(StoreTest, InterruptedValueMapWriteKeepsTheOldFile) {
    std::string path = scope.writablePath() + "grade.save";
    ASSERT_TRUE(files->writeValueMapToFile(ValueMap{{"grade", Value("3")}}, path));
    // The hook is called just before the rename, and returning false stops the write there. It is
    // set for the whole process, so it has to be cleared again or later writes would fail too.
    FileUtils::setBeforeRenameHook([](const std::string&) { return false; });
    EXPECT_FALSE(files->writeValueMapToFile(ValueMap{{"grade", Value("4")}}, path));
    FileUtils::setBeforeRenameHook(nullptr);
    EXPECT_EQ(files->getValueMapFromFile(path).at("grade").asString(), "3");
}

TEST_F(StoreTest, KindsDefaultsAndOpaqueKeysSurviveAReload) {
    EXPECT_TRUE(store->getBoolForKey("BGM", true));
    EXPECT_EQ(store->getStringForKey("background", "1"), "1");
    // Keys are opaque bytes: slashes, question marks and non-ASCII text have to survive, and so
    // does a zero byte, which is why that key is given its length of 7.
    const std::string odd[] = {"reading_12/34?x=1", "fable_total_课文:7", std::string("bin\0key", 7), ""};
    store->setBoolForKey("BGM", false);
    store->setIntegerForKey("MAGIC_CUBE_GOLD_DATE", 20240102);
    store->setFloatForKey("volume", 0.25f);
    store->setDoubleForKey("fable_load_7", 0.123456789012);
    store->setStringForKey("grade", "3");
    for (const std::string& key : odd) store->setStringForKey(key, "v:" + key);
    store->reload();  // read back from disk
    // The default is the opposite of the stored value, so a lost key would show.
    EXPECT_FALSE(store->getBoolForKey("BGM", true));
    EXPECT_EQ(store->getIntegerForKey("MAGIC_CUBE_GOLD_DATE"), 20240102);
    EXPECT_FLOAT_EQ(store->getFloatForKey("volume"), 0.25f);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("fable_load_7"), 0.123456789012);
    EXPECT_EQ(store->getIntegerForKey("grade"), 3);  // read with another kind
    for (const std::string& key : odd) EXPECT_EQ(store->getStringForKey(key), "v:" + key);
    store->deleteValueForKey("grade");
    store->reload();
    EXPECT_FALSE(store->hasKey("grade"));
    EXPECT_EQ(store->getStringForKey("grade", "none"), "none");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getFilePath(), scope.writablePath() + "keyvalues.xml");
}

TEST_F(StoreTest, InterruptedStoreWriteKeepsTheOldFileAndFlushRetries) {
    store->setStringForKey("edition_1", "a");
    FileUtils::setBeforeRenameHook([](const std::string&) { return false; });
    // The rename is still blocked, so memory now holds b while the file keeps a.
    store->setStringForKey("edition_1", "b");
    EXPECT_EQ(store->getStringForKey("edition_1"), "b");  // the running app still sees its value
    EXPECT_FALSE(store->flush());
    FileUtils::setBeforeRenameHook(nullptr);
    // Reads the file directly, because the store would answer from memory.
    EXPECT_EQ(files->getValueMapFromFile(store->getFilePath()).at("edition_1").asString(), "a");
    // Nothing was set since the failed write, so this succeeds in saving b only because the store
    // remembered that it was behind.
    EXPECT_TRUE(store->flush());
    store->reload();
    EXPECT_EQ(store->getStringForKey("edition_1"), "b");
}

// The temporary files beside the store, by name.
std::vector<std::string> StoreTemporaries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Matches .tmp anywhere in the name, which is wider than the store's own temporaries, so
        // the look-alikes are listed as well.
        if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    // Directory order is unspecified, so the names are sorted before being compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(StoreTest, TemporariesOfWritesAKillInterruptedAreRemovedWhenTheStoreOpens) {
    store->setStringForKey("edition_1", "a");
    // Three processes killed in the middle of a write, just before the rename.
    for (int i = 0; i < 3; ++i) {
        // The child starts with a copy of the store and works in the same folder; what it sets
        // changes its own memory, not the parent's.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Unlike a normal exit, _exit runs no destructors or exit handlers, so the child's
            // copy of the scope does not remove the folder the parent is using.
            FileUtils::setBeforeRenameHook([](const std::string&) -> bool { ::_exit(0); });
            store->setStringForKey("edition_1", "b");
            ::_exit(1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Status 0 is reached only through the hook; 1 would mean that the set returned without
        // getting as far as the rename.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Three files for three processes, so each write used a temporary name of its own.
    ASSERT_EQ(StoreTemporaries(scope.writablePath()).size(), 3u);
    // Files of other names stay, even when they look alike.
    for (const char* name : {"grade.save.tmp-abcdef", "keyvalues.xml.tmp-notes.txt", "keyvalues.xml.tmp"}) {
        ASSERT_TRUE(files->writeStringToFile("mine", scope.writablePath() + name));
    }

    // Opening the store again removes the three leftovers but keeps the names that only resemble
    // them: another file's temporary, an ending that does not fit and one with nothing after .tmp.
    store->reload();
    EXPECT_EQ(store->getStringForKey("edition_1"), "a");
    EXPECT_EQ(StoreTemporaries(scope.writablePath()),
              (std::vector<std::string>{"grade.save.tmp-abcdef", "keyvalues.xml.tmp", "keyvalues.xml.tmp-notes.txt"}));
}

TEST_F(StoreTest, FollowsTheWritableFolder) {
    store->setIntegerForKey("k", 1);
    et::TempDir other;
    files->setWritablePath(other.path());
    // No reload is called: the store notices the new folder by itself and finds no file there.
    EXPECT_FALSE(store->hasKey("k"));
    store->setIntegerForKey("k", 2);
    files->setWritablePath(scope.writablePath());
    // Back in the first folder the old value returns, so the 2 went into the other folder's file.
    EXPECT_EQ(store->getIntegerForKey("k"), 1);
}

}  // namespace
