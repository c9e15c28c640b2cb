#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoginTestKit.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/ListView.h"
#include "login/scene/HeUsersScene.h"
#include "login/scene/ScanningScene.h"

namespace {

using engine::testing::find;

struct Delegate : HeUsersScene::IDelegate, ScanningScene::IDelegate {
    void OnHeUsersBack() override { calls.push_back("OnHeUsersBack"); }
    void OnHeUsersSelect(const std::string& province) override { calls.push_back("OnHeUsersSelect " + province); }
    void OnScanningBack() override { calls.push_back("OnScanningBack"); }
    void OnScanning() override { calls.push_back("OnScanning"); }
    void GetHeName(std::string& name) override { name = province; }
    std::vector<std::string> calls;
    std::string province;
};

const char* const kOrder[] = {"广东", "浙江", "宁夏", "山西", "山东", "云南", "江苏", "安徽", "辽宁"};
const char* const kPinyin[] = {"guangdong", "zhejiang", "ningxia", "shanxi", "shandong",
                               "yunnan",    "jiangsu",  "anhui",   "liaoning"};

class QrCodeScenesTest : public logintest::LoginSceneTest {
protected:
    static engine::ui::ListView* List() { return find<engine::ui::ListView>("list"); }
    static engine::Node* Row(int i) { return List()->getItem(i); }
    static engine::Vec2 RowCentre(int i) { return engine::testing::worldCenter(engine::testing::findNode("btn", Row(i))); }
};

TEST_F(QrCodeScenesTest, TheProvinceListShowsTheNineProvincesInOrder) {
    Delegate delegate;
    engine::Scene* scene = Show(HeUsersScene::createScene(&delegate));
    EXPECT_EQ(scene->getName(), "HeUsersScene");
    ASSERT_EQ(List()->getItems().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(logintest::TextOf("txt", Row(i)), std::string(kOrder[i]) + "和教育用户") << i;
        EXPECT_EQ(Row(i)->getContentSize().height, 52.0f);  // the row takes the button's size
    }
}

TEST_F(QrCodeScenesTest, ATapChoosesAProvinceAndADragChoosesNothing) {
    struct Case {
        int row;
        float by;  // 0: a tap
        const char* heard;
    };
    for (const Case& c : std::vector<Case>{{0, 0, "OnHeUsersSelect 广东"},
                                           {1, 0, "OnHeUsersSelect 浙江"},
                                           {2, 4, "OnHeUsersSelect 宁夏"},
                                           {1, 16, nullptr},
                                           {0, -12, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.row) + " by " + std::to_string(c.by));
        Delegate delegate;
        Show(HeUsersScene::createScene(&delegate));
        const engine::Vec2 at = RowCentre(c.row);
        if (c.by == 0) {
            ASSERT_TRUE(engine::testing::tap("list/#" + std::to_string(10000 + c.row) + "/userinside/btn"));
        } else {
            engine::testing::drag(at, {at + engine::Vec2(0, c.by / 2), at + engine::Vec2(0, c.by), at});
        }
        EXPECT_EQ(delegate.calls, c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
    }
    Delegate delegate;
    Show(HeUsersScene::createScene(&delegate));
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"OnHeUsersBack"});
}

TEST_F(QrCodeScenesTest, TheScanningScreenNamesTheProvinceAndItsPortal) {
    for (int i = 0; i < 9; ++i) {
        AppSettings::Set(std::string("province_portal_") + kPinyin[i], std::string("https://portal.test/") + kPinyin[i]);
    }
    struct Case {
        const char* province;
        const char* address;  // nullptr: the layout's text stays
    };
    std::vector<Case> cases;
    for (int i = 0; i < 9; ++i) {
        cases.push_back({kOrder[i], kPinyin[i]});
    }
    cases.push_back({"北京", nullptr});
    cases.push_back({"", nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.province);
        Delegate delegate;
        delegate.province = c.province;
        engine::Scene* scene = Show(ScanningScene::createScene(&delegate));
        EXPECT_EQ(scene->getName(), "ScanningScene");
        EXPECT_EQ(logintest::TextOf("txtTitle"), std::string(c.province) + "和教育用户");
        EXPECT_EQ(logintest::TextOf("txt"), std::string("①请先用电脑登录") + c.province + "和教育网站并打开Tessaly；");
        EXPECT_EQ(logintest::TextOf("Text_1"), c.address ? std::string(c.province) + "和教育网址:https://portal.test/" + c.address
                                                          : std::string("和教育网址:请咨询你所在学校"));
    }
}

TEST_F(QrCodeScenesTest, ThePortalAddressesDefaultToTheDevserver) {
    Delegate delegate;
    delegate.province = "浙江";
    Show(ScanningScene::createScene(&delegate));
    EXPECT_EQ(logintest::TextOf("Text_1"), "浙江和教育网址:http://127.0.0.1:8080/portal/zhejiang.html");
}

TEST_F(QrCodeScenesTest, TheScanningScreenAnimatesAndForwardsItsButtons) {
    Delegate delegate;
    Show(ScanningScene::createScene(&delegate));
    engine::Node* line = engine::testing::findNode("scan_line");
    ASSERT_NE(line, nullptr);
    auto* timeline = dynamic_cast<engine::ui::Timeline*>(line->getActionByTag(line->getTag()));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isPlaying());
    ASSERT_TRUE(engine::testing::tap("btnScan"));
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"OnScanning", "OnScanningBack"}));
}

// Screens whose state has gone do nothing when tapped (the delegate is freed under a sanitizer).
TEST_F(QrCodeScenesTest, AfterClearDelegateNoButtonReachesTheGoneState) {
    auto delegate = std::make_unique<Delegate>();
    engine::Scene* scene = Show(HeUsersScene::createScene(delegate.get()));
    dynamic_cast<HeUsersScene*>(scene->getChildren().at(0))->ClearDelegate();
    delegate.reset();
    engine::testing::tapAt(RowCentre(0));
    engine::testing::tap("btnBack");

    delegate = std::make_unique<Delegate>();
    scene = Show(ScanningScene::createScene(delegate.get()));
    dynamic_cast<ScanningScene*>(scene->getChildren().at(0))->ClearDelegate();
    delegate.reset();
    engine::testing::tap("btnScan");
    engine::testing::tap("btnBack");
    Leave();
}

}  // namespace
