#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../examine/ExamineTestKit.h"
#include "classroom/SkipUnitUI.h"
#include "engine/2d/Scene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "util/ResourceUtil.h"

namespace {

struct Units : SkipUnitUI::IDelegate {
    CUtlVector<std::string>& GetUnitList() override { return names; }
    void OnUnitSelected(const std::string& name) override { selected.push_back(name); }
    CUtlVector<std::string> names;
    std::vector<std::string> selected;
};

class SkipUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = examinetest::RunShippedScene();
        for (const char* name : {"第一单元", "第二单元", "第三单元", "第四单元", "第五单元", "第六单元"}) {
            units.names.AddToTail(name);
        }
    }
    void TearDown() override { ResourceUtil::setFileNamePath(""); }

    SkipUnitUI* Open() {
        SkipUnitUI* panel = SkipUnitUI::createUI(&units);
        EXPECT_NE(panel, nullptr);
        scene->addChild(panel);
        engine::testing::advance(1.0);  // sliding in
        return panel;
    }
    // The title of the list's item at index, or "<none>".
    static std::string ItemTitle(engine::ui::ListView* list, int index) {
        auto* title = ExamineBoardUtil::Find<engine::ui::Text>(list->getItem(index), "title");
        return title ? title->getString() : "<none>";
    }
    bool Closed() {
        engine::testing::advance(0.35);
        return scene->getChildrenCount() == 0;
    }

    engine::testing::EngineScope scope;
    engine::Scene* scene = nullptr;
    Units units;
};

TEST_F(SkipUnitTest, NamesStandBottomUpWithTheFirstVisibleAtTheBottom) {
    SkipUnitUI* panel = Open();
    EXPECT_EQ(panel->GetPanel()->getPositionX(), 0);
    engine::ui::ListView* list = panel->GetList();
    ASSERT_EQ(list->getItems().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ItemTitle(list, i), units.names[5 - i]) << i;
    }
    // The first name's item lies inside the list's window.
    engine::Node* first = list->getItem(5);
    const engine::Vec2 low = first->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high = first->convertToWorldSpace(engine::Vec2(first->getContentSize().width,
                                                                      first->getContentSize().height));
    const engine::Vec2 listLow = list->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 listHigh = list->convertToWorldSpace(
        engine::Vec2(list->getContentSize().width, list->getContentSize().height));
    EXPECT_GE(low.y, listLow.y - 0.5f);
    EXPECT_LE(high.y, listHigh.y + 0.5f);
    EXPECT_TRUE(engine::testing::tap("text:第一单元"));
    EXPECT_EQ(units.selected, std::vector<std::string>{"第一单元"});
}

TEST_F(SkipUnitTest, LongNamesTakeTheSmallerFont) {
    units.names.RemoveAll();
    const std::pair<std::string, float> cases[] = {
        {std::string(40, 'a'), 30}, {std::string(41, 'a'), 24}, {"一二三四五六七八九十一二三", 30},  // 39 bytes
        {"一二三四五六七八九十一二三四", 24},                                                 // 42 bytes
    };
    for (const auto& c : cases) {
        units.names.AddToTail(c.first);
    }
    SkipUnitUI* panel = Open();
    for (int i = 0; i < 4; ++i) {
        auto* title = ExamineBoardUtil::Find<engine::ui::Text>(panel->GetList()->getItem(3 - i), "title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getFontSize(), cases[i].second) << cases[i].first.size() << " bytes";
    }
}

TEST_F(SkipUnitTest, ATapReportsTheNameAndSlidesThePanelOut) {
    Open();
    ASSERT_TRUE(engine::testing::tap("text:第二单元"));
    EXPECT_EQ(units.selected, std::vector<std::string>{"第二单元"});
    EXPECT_TRUE(Closed());
}

TEST_F(SkipUnitTest, ADragOnTheListNeverSelects) {
    Open();
    ASSERT_TRUE(engine::testing::drag("text:第二单元", engine::Vec2(0, 60)));
    ASSERT_TRUE(engine::testing::drag("text:第三单元", engine::Vec2(0, -11), 1));
    engine::testing::advance(0.5);
    EXPECT_TRUE(units.selected.empty());
    EXPECT_FALSE(Closed());
    ASSERT_TRUE(engine::testing::tap("text:第三单元")) << "a tap after a drag is a tap again";
    EXPECT_EQ(units.selected, std::vector<std::string>{"第三单元"});
}

TEST_F(SkipUnitTest, ATapOnTheLayerClosesOnlyLeftOfThePanel) {
    const struct {
        float fromRight;
        bool closes;
    } cases[] = {{359, true}, {300, false}, {358, false}, {900, true}};
    for (const auto& c : cases) {
        scene->removeAllChildren();
        Open();
        engine::testing::tapAt(engine::Vec2(1136 - c.fromRight, 10));  // below the list
        EXPECT_EQ(Closed(), c.closes) << "W - " << c.fromRight;
        EXPECT_TRUE(units.selected.empty());
    }
}

TEST_F(SkipUnitTest, AMissingLayoutGivesNoPanel) {
    ResourceUtil::setFileNamePath("no-such-folder/");
    EXPECT_EQ(SkipUnitUI::createUI(&units), nullptr);
}

}  // namespace
