/*
 * Runs the explanation popup against canned service replies and reads the result back from its
 * node tree. Show registers a reply, adds the popup to the running scene, and waits for the reply
 * and the slide, so tests start from a settled popup. Tabs, Tab and Selected then find the day
 * tabs inside the list's first item. The first entry of a reply isn't bound to a tab, so n entries
 * bind n - 1 of the seven.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TolvaneTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "tolvane/ExplainLayer.h"

namespace {

using tolvane::ExplainLayer;
using tolvanetest::ExplainReply;
using tolvanetest::ReadingTest;

std::string TextAt(engine::Node* root, const std::string& path) {
    auto* text = root ? dynamic_cast<engine::ui::Text*>(root->getChildByPath(path)) : nullptr;
    // The marker keeps a missing node apart from an empty text and lets a wrong path fail a
    // comparison instead of crashing.
    return text ? text->getString() : "<none>";
}

class ExplainTest : public ReadingTest {
protected:
    // The reply has to be registered before the popup is made. After a failed reply the popup has
    // already left the scene, so the returned pointer must not be used then.
    ExplainLayer* Show(const std::string& reply) {
        Answer("NewQRLMExplain", reply);
        ExplainLayer* popup = ExplainLayer::CreateLayer(55);
        engine::Director::getInstance()->getRunningScene()->addChild(popup);
        EXPECT_TRUE(Settle());
        engine::testing::advance(0.5);
        return popup;
    }
    static engine::Node* Tabs(ExplainLayer* popup) {
        auto* list = dynamic_cast<engine::ui::ListView*>(popup->findChildByName("ListView_1"));
        return list->getItem(0)->getChildByName("content_node")->getChildByName("Node_1");
    }
    static engine::Node* Tab(ExplainLayer* popup, int i) { return Tabs(popup)->getChildByName("zhou" + std::to_string(i)); }
    // Collects every lit tab instead of the first one, so a tab that stays lit after a change
    // shows up as an extra number.
    static std::vector<int> Selected(ExplainLayer* popup) {
        std::vector<int> out;
        for (int i = 1; i <= 7; ++i) {
            if (Tab(popup, i)->getChildByName("Image_5")->isVisible()) out.push_back(i);
        }
        return out;
    }
    // Searches by name, since a pointer to the popup may dangle once it has left the scene.
    static bool Present() {
        return engine::Director::getInstance()->getRunningScene()->getChildByName(ExplainLayer::kName) != nullptr;
    }
};

TEST_F(ExplainTest, EightEntriesFillTheHeaderAndEveryTab) {
    ExplainLayer* popup = Show(ExplainReply(8));
    EXPECT_EQ(std::string(tolvanetest::kRoot) + "/IOS/NewQRLMExplain?wid=55", ServiceUrls()[0]);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ("春天的秘密", TextAt(popup->findChildByName("vrp_tanceng1"), "Image_2/Text_1"));
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(i, Tab(popup, i)->getTag());
    EXPECT_EQ(std::vector<int>{1}, Selected(popup));
    EXPECT_EQ("周一：数学逻辑《第1天》", TextAt(Tabs(popup), "Text_18_0_0"));
    EXPECT_EQ("说明1", TextAt(Tabs(popup), "Text_18_0"));

    engine::testing::tapAt(engine::testing::worldCenter(Tab(popup, 7)));
    EXPECT_EQ(std::vector<int>{7}, Selected(popup));
    EXPECT_EQ("周日：亲子俱乐部《第7天》", TextAt(Tabs(popup), "Text_18_0_0"));
    EXPECT_EQ("说明7", TextAt(Tabs(popup), "Text_18_0"));
    EXPECT_EQ(Tab(popup, 7)->getPositionX(), Tabs(popup)->getChildByName("Image_1")->getPositionX());
}

TEST_F(ExplainTest, ThreeEntriesBindTwoTabs) {
    ExplainLayer* popup = Show(ExplainReply(3));
    EXPECT_EQ(1, Tab(popup, 1)->getTag());
    EXPECT_EQ(2, Tab(popup, 2)->getTag());
    // The tag doubles as the binding: a bound tab carries its entry's index, an unbound one -1.
    EXPECT_EQ(-1, Tab(popup, 3)->getTag());
    engine::testing::tapAt(engine::testing::worldCenter(Tab(popup, 5)));
    EXPECT_EQ(std::vector<int>{1}, Selected(popup)) << "an unbound tab does nothing";
    engine::testing::tapAt(engine::testing::worldCenter(Tab(popup, 2)));
    EXPECT_EQ(std::vector<int>{2}, Selected(popup));
    EXPECT_EQ("周二：绘本阅读《第2天》", TextAt(Tabs(popup), "Text_18_0_0"));
}

TEST_F(ExplainTest, TheWeekExplanationPushesTheTabsDown) {
    struct Case {
        size_t characters;  // wide characters at 24 points: 24 wide each
        float tabsY;
    } cases[] = {{10, -115 - 24}, {39, -115 - 24}, {40, -115 - 48}, {100, -115 - 72}, {0, -115}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        std::string text;
        for (size_t i = 0; i < c.characters; ++i) text += "读";
        ExplainLayer* popup = Show(ExplainReply(8, text));
        EXPECT_FLOAT_EQ(c.tabsY, Tabs(popup)->getPositionY());
        auto* explain = dynamic_cast<engine::ui::Text*>(popup->findChildByName("Text_18"));
        EXPECT_FLOAT_EQ(940, explain->getContentSize().width);
        EXPECT_FLOAT_EQ(-115 - c.tabsY, explain->getContentSize().height);
        popup->removeFromParent();
    }
}

TEST_F(ExplainTest, DragsSelectNothingAndALeftTouchCloses) {
    ExplainLayer* popup = Show(ExplainReply(8));
    const engine::Vec2 at = engine::testing::worldCenter(Tab(popup, 3));
    // The finger goes down and up on the third tab but travels 30 points between, so it must count
    // as a scroll and leave the first tab selected.
    engine::testing::drag(at, {at + engine::Vec2(0, 10), at + engine::Vec2(0, 20), at + engine::Vec2(0, 30)});
    engine::testing::advance(1);
    EXPECT_EQ(std::vector<int>{1}, Selected(popup));
    engine::testing::tapAt(engine::Vec2(100, 300));
    EXPECT_TRUE(popup->IsLeaving());
    engine::testing::advance(0.5);
    EXPECT_FALSE(Present());
}

TEST_F(ExplainTest, AFailedOrRefusedReplySlidesItOut) {
    // One reply is well formed but refused, the other is a bare array without the expected fields;
    // both must end with the popup gone.
    for (const char* reply : {"{\"ResultCode\":0,\"ResultMessage\":\"no\",\"Value\":[]}", "[]"}) {
        SCOPED_TRACE(reply);
        Show(reply);
        EXPECT_FALSE(Present());
    }
}

TEST_F(ExplainTest, ALateReplyFindsNoPopup) {
    Answer("NewQRLMExplain", ExplainReply(8));
    ExplainLayer* popup = ExplainLayer::CreateLayer(55);
    engine::Director::getInstance()->getRunningScene()->addChild(popup);
    // Removed while the request is still open. Settle then lets the reply arrive, which must not
    // touch the removed popup.
    popup->removeFromParent();
    ASSERT_TRUE(Settle());
}

}  // namespace
