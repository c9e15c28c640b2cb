/*
 * Runs GameConfigUtil on a small XML file that tests write to a temporary directory on the
 * engine's search path, and at the end on the shipped one. Lookups read gameconfig.xml on demand,
 * so WriteConfig has to come before the first lookup that should find it. What has been loaded is
 * static, which is why the fixture clears it around each test. Rows come back as tinyxml2
 * elements, which belong to their document, so they may be used only while that document is
 * loaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "LogCapture.h"
#include "TestPaths.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "util/GameConfigUtil.h"

namespace {

// Rows that hit the edges of the key rules: iid 0, rows without a key, key 0, missing attributes.
const char* const kFixture = R"(<?xml version="1.0" encoding="utf-8"?>
<anything>
  <item><c>
    <r iid="0" name="zero item"/>
    <r iid="7" name="seven" anim_path="swf/a.swf"/>
    <r name="no iid"/>
    <r iid="12abc" name="leading number"/>
  </c></item>
  <scene><c>
    <r mid="0" type="1" bg="swf/scene/zero.swf" name="zero"/>
    <r type="1" bg="swf/scene/none.swf" name="no mid"/>
    <r mid="100006" type="2" bg="swf/scene/hub.swf" name="hub"/>
    <r mid="100014" bg="swf/scene/classroom.swf"/>
    <r mid="x" name="not a number"/>
  </c></scene>
  <serverName><whatever><r id="1" name="north"/><r id="2"/></whatever></serverName>
  <taskBase><c>
    <r tid="1" name="sign in" type="1" sub_type="2" note="once a day"/>
    <r tid="2" name="untyped"/>
  </c></taskBase>
  <examineBase><c><r sn="5" content="q" opa="a"/></c></examineBase>
  <MagicCubeSceneBase><c><r sid="100007" rect_a="1,2,3,4"/></c></MagicCubeSceneBase>
  <titleBase><c><r id="3" name="t"/></c></titleBase>
  <FightMonsterBase><c><r id="1001" name="hero" hp="100"/></c></FightMonsterBase>
  <systemNoticeBase><c><r sn="1" content="hello"/><r sn="2"/></c></systemNoticeBase>
  <achievementBase><c><r sn="9" name="star"/></c></achievementBase>
  <MobileConfigBase><c>
    <r key="reward" value="item:1:2"/>
    <r key="no_value"/>
    <r key="" value="empty key"/>
    <r value="no key"/>
  </c></MobileConfigBase>
  <GameLobbyGameRoomBase><c>
    <r id="1" grade="3" subject="2" rank="97" name="first" catalog="math"/>
    <r id="2" grade="1" subject="2" rank="98" name="other grade"/>
    <r id="3" grade="3" subject="2" rank="98" name="second" catalog="math"/>
    <r/>
  </c></GameLobbyGameRoomBase>
  <emptyTable/>
</anything>
)";

class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override { GameConfigUtil::Clear(); }
    void TearDown() override { GameConfigUtil::Clear(); }

    void WriteConfig(const std::string& text) {
        std::ofstream(m_files.file("gameconfig.xml"), std::ios::binary) << text;
        // Lookups find the file by name through the search path, so adding the directory is what
        // makes it visible.
        engine::FileUtils::getInstance()->addSearchPath(m_files.path());
    }

    // The missing-file test depends on no search path being left over from earlier tests, hence an
    // engine scope for each test.
    engine::testing::EngineScope m_engine;
    engine::testing::TempDir m_files;
};

TEST_F(GameConfigTest, KeyedLookupsFollowTheKeyRules) {
    WriteConfig(kFixture);
    struct Case {
        const char* what;
        const tinyxml2::XMLElement* row;
        const char* name;  // null: no row
    };
    // The lookups run while this array is built, so the file must already be written. The key
    // "12abc" is found as 12. Item 0 gives "zero item" although a later row has no iid, so a
    // missing key does not take the place of a real 0. Scene mid 0 has a row in the file too, yet
    // is not found.
    const Case cases[] = {
        {"item iid 0 is indexed", GameConfigUtil::GetItemByIid(0), "zero item"},
        {"item 7", GameConfigUtil::GetItemByIid(7), "seven"},
        {"item iid read as a leading number", GameConfigUtil::GetItemByIid(12), "leading number"},
        {"item not listed", GameConfigUtil::GetItemByIid(8), nullptr},
        {"scene mid 0 is not indexed", GameConfigUtil::GetSceneBySid(0), nullptr},
        {"scene hub", GameConfigUtil::GetSceneBySid(100006), "hub"},
        {"task", GameConfigUtil::GetTaskBase(1), "sign in"},
        {"title", GameConfigUtil::GetTitleBase(3), "t"},
        {"fight monster", GameConfigUtil::GetFightMonsterBase(1001), "hero"},
        {"achievement", GameConfigUtil::GetAchievementBase(9), "star"},
        {"unknown achievement", GameConfigUtil::GetAchievementBase(10), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.name) {
            EXPECT_EQ(nullptr, c.row);
            continue;
        }
        // Stops here on a missing row, because the next line dereferences it.
        ASSERT_NE(nullptr, c.row);
        EXPECT_STREQ(c.name, c.row->Attribute("name"));
    }
    // The rows of these tables have no name in the fixture, so another attribute identifies them.
    ASSERT_NE(nullptr, GameConfigUtil::GetExamineBase(5));
    EXPECT_STREQ("a", GameConfigUtil::GetExamineBase(5)->Attribute("opa"));
    ASSERT_NE(nullptr, GameConfigUtil::GetMagicCubeSceneBase(100007));
    EXPECT_STREQ("1,2,3,4", GameConfigUtil::GetMagicCubeSceneBase(100007)->Attribute("rect_a"));
    // This row has no content; the row itself is found all the same.
    ASSERT_NE(nullptr, GameConfigUtil::GetSystemNoticeBase(2));
    EXPECT_STREQ("swf/a.swf", GameConfigUtil::GetItemByIid(7)->Attribute("anim_path"));
}

TEST_F(GameConfigTest, AttributeLookupsGiveEmptyOrZeroWhenMissing) {
    WriteConfig(kFixture);
    EXPECT_EQ("seven", GameConfigUtil::GetItemName(7));
    EXPECT_EQ("", GameConfigUtil::GetItemName(99));
    EXPECT_EQ(2, GameConfigUtil::GetSceneType(100006));
    // Scene 100014 has a row without a type and 424242 has no row, yet both give 0. A caller that
    // must tell them apart has to ask for the row with GetSceneBySid.
    EXPECT_EQ(0, GameConfigUtil::GetSceneType(100014)) << "a scene row without type";
    EXPECT_EQ(0, GameConfigUtil::GetSceneType(424242));
    EXPECT_EQ("swf/scene/hub.swf", GameConfigUtil::GetSceneFileName(100006));
    EXPECT_EQ("", GameConfigUtil::GetSceneFileName(424242));
    EXPECT_EQ("hub", GameConfigUtil::GetSceneName(100006));
    EXPECT_EQ("", GameConfigUtil::GetSceneName(100014));
    EXPECT_EQ("north", GameConfigUtil::GetServerName(1)) << "the row container's name does not matter";
    // Server 2 has a row without a name, which reads the same as an unknown server.
    EXPECT_EQ("", GameConfigUtil::GetServerName(2));
    EXPECT_EQ("sign in", GameConfigUtil::GetTaskName(1));
    EXPECT_EQ(1, GameConfigUtil::GetTaskType(1));
    EXPECT_EQ(2, GameConfigUtil::GetTaskSubType(1));
    EXPECT_EQ("once a day", GameConfigUtil::GetTaskNote(1));
    // Task 2 has only a tid and a name, so its numbers read as 0 and its note as empty.
    EXPECT_EQ(0, GameConfigUtil::GetTaskType(2));
    EXPECT_EQ(0, GameConfigUtil::GetTaskSubType(2));
    EXPECT_EQ("", GameConfigUtil::GetTaskNote(2));
    EXPECT_EQ("hello", GameConfigUtil::GetSystemNoticeContent(1));
    EXPECT_EQ("", GameConfigUtil::GetSystemNoticeContent(2));
    EXPECT_EQ("star", GameConfigUtil::GetAchievementName(9));
}

TEST_F(GameConfigTest, MobileSettings) {
    WriteConfig(kFixture);
    EXPECT_EQ("item:1:2", GameConfigUtil::GetMobileConfigValue("reward"));
    EXPECT_EQ("", GameConfigUtil::GetMobileConfigValue("no_value"));
    // The fixture does have a row with an empty key and the value "empty key"; asking for an empty
    // key still gives nothing.
    EXPECT_EQ("", GameConfigUtil::GetMobileConfigValue(""));
    EXPECT_EQ("", GameConfigUtil::GetMobileConfigValue("absent"));
}

TEST_F(GameConfigTest, TablesAndRowContainers) {
    WriteConfig(kFixture);
    const tinyxml2::XMLElement* servers = GameConfigUtil::GetElementRoot("serverName");
    ASSERT_NE(nullptr, servers);
    // The element returned is the row container inside the table, not the table itself, so a
    // caller can step straight through its children. The container may have any name.
    EXPECT_STREQ("whatever", servers->Name());
    EXPECT_EQ(nullptr, GameConfigUtil::GetElementRoot("emptyTable")) << "a table without a row container";
    EXPECT_EQ(nullptr, GameConfigUtil::GetElementRoot("noSuchTable"));
}

TEST_F(GameConfigTest, LobbyRoomsInFileOrder) {
    WriteConfig(kFixture);
    GameConfigUtil::GameLobbyRoomInfoList rooms;
    NiPointer<GameConfigUtil::GameLobbyRoomInfo> earlier = new GameConfigUtil::GameLobbyRoomInfo();
    rooms.AddToTail(earlier);
    // Rooms 1 and 3 have grade 3 and subject 2, while room 2 has grade 1. With the entry already
    // in the list that makes three.
    GameConfigUtil::GetGameLobbyRoomInfoListByGradeAndSubject(3, 2, rooms);
    ASSERT_EQ(3, rooms.Count());
    EXPECT_EQ(earlier, rooms[0]) << "appended after what the list held";
    EXPECT_EQ("first", rooms[1]->m_name);
    EXPECT_EQ("second", rooms[2]->m_name);
    EXPECT_EQ(1, rooms[1]->m_id);
    EXPECT_EQ(97, rooms[1]->m_rankType);
    EXPECT_EQ("math", rooms[1]->m_catalog);

    GameConfigUtil::GameLobbyRoomInfoList byRank;
    GameConfigUtil::GetGameLobbyRoomInfoListByRankType(98, byRank);
    // Rank 98 belongs to rooms 2 and 3, whatever their grade.
    ASSERT_EQ(2, byRank.Count());
    EXPECT_EQ(2, byRank[0]->m_id);
    EXPECT_EQ(3, byRank[1]->m_id);

    // An unknown rank gives an empty pointer, so the result is checked before it is dereferenced.
    ASSERT_TRUE(GameConfigUtil::GetGameLobbyRoomInfoByRankType(98));
    EXPECT_EQ(2, GameConfigUtil::GetGameLobbyRoomInfoByRankType(98)->m_id) << "the first match";
    EXPECT_FALSE(GameConfigUtil::GetGameLobbyRoomInfoByRankType(5));
    ASSERT_TRUE(GameConfigUtil::GetGameLobbyRoomInfoById(3));
    EXPECT_EQ("second", GameConfigUtil::GetGameLobbyRoomInfoById(3)->m_name);

    // The attribute-less row is a room too, with zeros and empty texts.
    NiPointer<GameConfigUtil::GameLobbyRoomInfo> blank = GameConfigUtil::GetGameLobbyRoomInfoById(0);
    // The missing id reads as 0 and the room can be found by it, unlike a scene, where key 0 is
    // not found.
    ASSERT_TRUE(blank);
    EXPECT_EQ(0, blank->m_grade);
    EXPECT_EQ("", blank->m_name);
}

TEST_F(GameConfigTest, MissingFileWarnsAtEveryLookupAndIsReadOnceItAppears) {
    httptest::LogCapture log;
    // Each of the four lookups up to the room list tries the file again and warns once, which
    // makes the 4 expected below. A missing file gives the same empty results as a missing row.
    EXPECT_EQ(nullptr, GameConfigUtil::GetItemByIid(7));
    EXPECT_EQ("", GameConfigUtil::GetSceneFileName(100006));
    EXPECT_EQ("", GameConfigUtil::GetMobileConfigValue("reward"));
    GameConfigUtil::GameLobbyRoomInfoList rooms;
    GameConfigUtil::GetGameLobbyRoomInfoListByRankType(97, rooms);
    EXPECT_EQ(0, rooms.Count());
    std::string text = log.Log();
    size_t warnings = 0;
    // Steps on by one character after each match to count how often the warning was logged.
    for (size_t at = text.find("could not load xml file"); at != std::string::npos;
         at = text.find("could not load xml file", at + 1)) {
        ++warnings;
    }
    EXPECT_EQ(4u, warnings) << text;

    WriteConfig(kFixture);
    // No Clear is needed in between: a failed load is not remembered, so this lookup finds the new
    // file.
    EXPECT_EQ("seven", GameConfigUtil::GetItemName(7));
}

TEST_F(GameConfigTest, MalformedFileGivesTheParserCode) {
    // The r element is not closed, so the parser meets </c> while r is still open. The expected
    // code is taken from tinyxml2's own constant, so the test does not depend on its number.
    WriteConfig("<config><item><c><r iid=\"7\" name=\"x\"></c></item>");
    httptest::LogCapture log;
    EXPECT_EQ(nullptr, GameConfigUtil::GetItemByIid(7));
    EXPECT_TRUE(log.Contains("could not load xml file " + std::to_string(tinyxml2::XML_ERROR_MISMATCHED_ELEMENT)))
        << log.Log();
}

TEST_F(GameConfigTest, ShippedFileHasEveryTable) {
    engine::FileUtils::getInstance()->addSearchPath(testsupport::SourcePath("res"));
    const char* tables[] = {"item",           "scene",           "examineBase",     "MagicCubeSceneBase",
                            "serverName",     "titleBase",       "taskBase",        "FightMonsterBase",
                            "systemNoticeBase", "achievementBase", "MobileConfigBase", "GameLobbyGameRoomBase"};
    for (const char* table : tables) {
        const tinyxml2::XMLElement* rows = GameConfigUtil::GetElementRoot(table);
        ASSERT_NE(nullptr, rows) << table;
        // A container without rows would pass the check above, so the first row is asked for as
        // well.
        EXPECT_NE(nullptr, rows->FirstChildElement()) << table << " has rows";
    }
    // The rows that the stages, the fight and the rank board look for.
    for (int scene = 100006; scene <= 100015; ++scene) {
        // Both ends are included, so ten scenes need a file name. A missing row and a row without
        // a bg attribute both read as empty and fail here.
        EXPECT_NE("", GameConfigUtil::GetSceneFileName(scene)) << scene;
    }
    EXPECT_NE(nullptr, GameConfigUtil::GetMagicCubeSceneBase(100007));
    EXPECT_NE(nullptr, GameConfigUtil::GetMagicCubeSceneBase(100015));
    EXPECT_NE(nullptr, GameConfigUtil::GetFightMonsterBase(1001));
    EXPECT_NE(nullptr, GameConfigUtil::GetFightMonsterBase(2001));
    for (const char* key : {"kongzi_reward_1_10", "kongzi_reward_11_100", "kongzi_reward_101_500"}) {
        // An absent key and a key without a value both read as empty, so this asks for a real
        // value under each key.
        EXPECT_NE("", GameConfigUtil::GetMobileConfigValue(key)) << key;
    }
}

}  // namespace
