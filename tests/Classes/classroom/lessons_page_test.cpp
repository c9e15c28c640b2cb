#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LessonsTestKit.h"
#include "classroom/RudaDaZeZevuPage.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Text.h"
#include "player/CurrentUser.h"

using engine::network::RecordingTransport;
using lessonstest::LessonsTest;
using Strings = std::vector<std::string>;

namespace {

std::string Units(int count, int skipped = 0) {
    std::string items;
    for (int i = 1; i <= count; ++i) {
        if (!items.empty()) {
            items += ",";
        }
        if (i == skipped) {
            items += R"({"Name":"没有课"})";
            continue;
        }
        items += R"({"Name":"第)" + std::to_string(i) + R"(单元","Children":[{"Id":"L)" + std::to_string(i) +
                 R"(1","Name":"课一","UserTotalStartCount":2},{"Id":"L)" + std::to_string(i) +
                 R"(2","Name":"课二","UserTotalStartCount":1}]})";
    }
    return R"({"ResultCode":1,"ResultMessage":"","Value":{"ClassItems":[)" + items + "]}}";
}

TEST_F(LessonsTest, AUnitTapFlipsItAndOpensItsMap) {
    listener.stored["code11"] = "g1a";
    m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, Units(4)));
    RudaDaZeZevuPageScene* layer = OpenUnitList();
    ASSERT_EQ(layer->GetUnits().Count(), 4);
    ASSERT_TRUE(engine::testing::tap("Button_1"));
    engine::testing::advance(0.4);
    EXPECT_NE(layer->getChildByTag(RudaDaZeZevuPageScene::kGameMapTag), nullptr) << engine::testing::dumpScene();
}

}  // namespace

namespace {

TEST(LessonsLaunchTest, TheLaunchTextGivesTheSubjectAndThePlayerSession) {
    struct Case {
        const char* text;
        int subject;
        const char* userId;  // null: the session before stays
        int userNumber;
    };
    const Case cases[] = {
        {"math|20002", 3, "20002", 20002},
        {"english|u7", 2, "u7", 0},
        {"yuwen|30003", 1, "30003", 30003},
        {"RudaDaZeZevu|10001|http://a.test/p.png|小明", 1, "10001", 10001},
        {"english", 1, nullptr, 0},
        {"", 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        Game::Instance()->Reset();
        examinetest::SetCurrentPlayer("earlier");
        NiPointer<RudaDaZeZevuPage> page(new RudaDaZeZevuPage(nullptr, std::string(c.text)));
        EXPECT_EQ(page->GetSubject(), c.subject) << c.text;
        EXPECT_EQ(player::userIdText(), c.userId ? c.userId : "earlier") << c.text;
        if (c.userId) {
            EXPECT_EQ(player::userId(), c.userNumber) << c.text;
        }
    }
    Game::Instance()->Reset();
    EXPECT_EQ(player::userIdText(), "");
    EXPECT_EQ(player::userId(), 0) << "no player reads as no user";
}

TEST(LessonsKeysTest, ChoicesAreStoredPerSubjectUnderTheirKeys) {
    engine::testing::EngineScope scope;
    NiPointer<RudaDaZeZevuPage> english(new RudaDaZeZevuPage(nullptr, 2));
    std::string edition = "人教版";
    std::string grade = "3";
    std::string code1 = "g3a";
    std::string code2 = "";
    std::string name = "三年级上";
    english->WriteEdition(edition);
    english->WriteGrade(grade);
    english->WriteGradeCode(code1, code2);
    english->WriteGradeName(name);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    EXPECT_EQ(store->getStringForKey("edition_2"), "人教版");
    EXPECT_EQ(store->getStringForKey("grade_2"), "3");
    EXPECT_EQ(store->getStringForKey("grade_code1_2"), "g3a");
    EXPECT_EQ(store->getStringForKey("grade_name_2"), "三年级上");
    NiPointer<RudaDaZeZevuPage> maths(new RudaDaZeZevuPage(nullptr, 3));
    std::string read1 = "x";
    std::string read2 = "y";
    maths->ReadGradeCode(3, read1, read2);
    EXPECT_EQ(read1, "") << "another subject reads nothing";
    maths->ReadGradeCode(2, read1, read2);
    EXPECT_EQ(read1, "g3a") << "every read takes the subject it is given";
    EXPECT_EQ(maths->ReadEdition(2), "人教版");
}

TEST(UnitReplyTest, UnitsAreNumberedByTheirPlaceAndEmptyOrBadRepliesShowNothing) {
    struct Case {
        std::string body;
        bool shown;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {Units(3, 2), true, {1, 3}},  // no Children: no unit, and its number is used up
        {R"({"ResultCode":0,"Value":{"ClassItems":[{"Name":"a","Children":[]}]}})", true, {}},
        {R"({"ResultCode":1,"Value":{"ClassItems":{}}})", false, {}},
        {R"([1,2])", false, {}},
        {"not json", false, {}},
        {R"({"ResultCode":1,"Value":{"ClassItems":[{"Name":7,"Children":[{"Id":1,"UserTotalStartCount":"2"}]}]}})",
         true,
         {1}},
    };
    for (const Case& c : cases) {
        CUtlVector<NiPointer<RudaDaZeZevuPageScene::UnitItem>> units;
        EXPECT_EQ(RudaDaZeZevuPageScene::ReadUnits(c.body, units), c.shown) << c.body;
        std::vector<int> numbers;
        for (const auto& unit : units) {
            numbers.push_back(unit->m_number);
        }
        EXPECT_EQ(numbers, c.numbers) << c.body;
    }
    CUtlVector<NiPointer<RudaDaZeZevuPageScene::UnitItem>> units;
    ASSERT_TRUE(RudaDaZeZevuPageScene::ReadUnits(Units(1), units));
    EXPECT_EQ(units[0]->m_name, "第1单元");
    EXPECT_EQ(units[0]->m_stars, 3);
    ASSERT_EQ(units[0]->m_lessons.Count(), 2);
    EXPECT_EQ(units[0]->m_lessons[1].first, "L12");
    EXPECT_EQ(units[0]->m_lessons[1].second, "课二");
}

TEST_F(LessonsTest, SevenUnitsMakePagesOfThreeWithDotsAndTheRequestNamesCodeAndUser) {
    listener.stored["code11"] = "g1 a&b";
    listener.stored["name1"] = "一年级上";
    listener.stored["edition1"] = "人教版";
    m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, Units(7)));
    RudaDaZeZevuPageScene* layer = OpenUnitList();
    ASSERT_EQ(Urls().size(), 1u);
    EXPECT_EQ(Urls()[0],
              "http://iface.test/gamegroupinterface/GetCoursesList.ashx?gradeCode=g1%20a%26b&isep=ayes&include2to3=yes"
              "&userid=10001");
    engine::ui::PageView* pages = layer->GetPageViewWrap()->GetPageView();
    ASSERT_EQ(pages->getItems().size(), 3u);
    const std::vector<size_t> perPage = {3, 3, 1};
    for (size_t p = 0; p < 3; ++p) {
        engine::Node* page = pages->getItems()[p];
        ASSERT_EQ(page->getChildrenCount(), perPage[p]);
        for (size_t i = 0; i < perPage[p]; ++i) {
            EXPECT_EQ(page->getChildren()[i]->getPositionX(), RudaDaZeZevuPageScene::kUnitX[i]);
            EXPECT_EQ(page->getChildren()[i]->getPositionY(), 0);
        }
    }
    EXPECT_EQ(layer->GetPageViewWrap()->GetDotNode()->getChildrenCount(), 3u);
    EXPECT_EQ(engine::testing::find<engine::ui::Text>("Button_3/Text_7")->getString(), "一年级上  人教版");

    // A second reply replaces the list and its pages (nothing of the first stays tappable).
    m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, Units(2)));
    layer->UpdateGradeCode("g1b");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(pages->getItems().size(), 1u);
    EXPECT_EQ(layer->GetUnits().Count(), 2);
    EXPECT_EQ(layer->GetPageViewWrap()->GetDotNode(), nullptr) << "one page, no dots";
}

TEST_F(LessonsTest, WithoutAStoredCodeThePickerOpensAndNothingIsAskedForUnits) {
    m_transport->Always("GetGradeVersionList", RecordingTransport::Reply(200, R"({"ResultCode":1,"Value":{}})"));
    OpenUnitList();
    EXPECT_NE(engine::testing::findNode("SelectGradeVersion"), nullptr);
    for (const std::string& url : Urls()) {
        EXPECT_EQ(url.find("GetCoursesList"), std::string::npos) << url;
    }
}

TEST_F(LessonsTest, WhenTheUnitsCannotBeFetchedTheLessonsAreLeft) {
    listener.stored["code11"] = "g1a";
    for (int i = 0; i < 3; ++i) {
        m_transport->Push("GetCoursesList", RecordingTransport::Failure("timed out"));
    }
    OpenUnitList();
    // No network: the loading overlay's two dialogs, then the way out.
    for (int dialog = 0; dialog < 2; ++dialog) {
        ASSERT_EQ(host::EngineJavaHelper::Shown().size(), static_cast<size_t>(dialog + 1));
        EXPECT_TRUE(listener.calls.empty());
        ASSERT_TRUE(host::EngineJavaHelper::Click(0));
        ASSERT_TRUE(RunUntilIdle());
    }
    EXPECT_EQ(listener.calls, Strings{"exit"});
}

TEST_F(LessonsTest, BackGoesToTheSubjectPageAndTheBackKeyToAnOpenMapFirst) {
    struct Case {
        int subject;
        const char* call;
    };
    const Case cases[] = {{1, "yuwen"}, {2, "english"}, {3, "math"}, {4, nullptr}};
    for (const Case& c : cases) {
        listener.calls.clear();
        listener.subject = c.subject;
        listener.stored["code1" + std::to_string(c.subject)] = "g";
        m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, Units(1)));
        scene->removeAllChildren();
        RudaDaZeZevuPageScene* layer = OpenUnitList();
        layer->OnBackKeyDown();
        EXPECT_EQ(listener.calls, c.call ? Strings{c.call} : Strings{}) << c.subject;
    }
    listener.subject = 1;
    listener.calls.clear();
    m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, Units(1)));
    m_transport->Always("GetGameListByMultTextId", RecordingTransport::Reply(200, R"({"ResultCode":0})"));
    scene->removeAllChildren();
    RudaDaZeZevuPageScene* layer = OpenUnitList();
    ASSERT_TRUE(engine::testing::tap("Button_1"));
    engine::testing::advance(0.4);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_NE(layer->getChildByTag(RudaDaZeZevuPageScene::kGameMapTag), nullptr);
    layer->OnBackKeyDown();
    EXPECT_EQ(layer->getChildByTag(RudaDaZeZevuPageScene::kGameMapTag), nullptr) << "the map closed";
    EXPECT_TRUE(listener.calls.empty());
    layer->OnBackKeyDown();
    EXPECT_EQ(listener.calls, Strings{"yuwen"});
}

TEST_F(LessonsTest, ADragOfMoreThanTenPointsOpensNoUnitAndParticlesAreThrottled) {
    listener.stored["code11"] = "g";
    m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, Units(2)));
    RudaDaZeZevuPageScene* layer = OpenUnitList();
    auto* button = engine::testing::find<engine::ui::Widget>("Button_1");
    const engine::Vec2 at = engine::testing::worldCenter(button);
    engine::testing::drag(at, {at + engine::Vec2(6, 0), at + engine::Vec2(11, 0)});
    engine::testing::advance(0.5);
    EXPECT_EQ(layer->getChildByTag(RudaDaZeZevuPageScene::kGameMapTag), nullptr);

    engine::Node* ground = engine::testing::findNode("Image_5");
    std::vector<engine::Vec2> path;
    for (int i = 1; i <= 30; ++i) {
        path.push_back(engine::Vec2(60 + i, 300));  // 30 moves in half a second
    }
    engine::testing::drag(engine::Vec2(60, 300), path);
    size_t particles = 0;
    for (engine::Node* child : ground->getChildren()) {
        particles += child->getDescription().find("Particle") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(particles, 4u);
    EXPECT_LE(particles, 7u) << "one every 0.1 s of engine time at most";
}

}  // namespace
