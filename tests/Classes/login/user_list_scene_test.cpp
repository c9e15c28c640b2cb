#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../filecache/FileCacheTestKit.h"
#include "LoginTestKit.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "login/scene/RoleListScene.h"
#include "login/scene/UserIcon.h"
#include "login/scene/UserListScene.h"
#include "util/FileManager.h"

namespace {

using engine::network::RecordingTransport;
using engine::testing::find;
using Account = UserListScene::data_t;

struct Delegate : UserListScene::IDelegate {
    int GetUserListParam() override { return param; }
    void OnUserListBack() override { calls.push_back("OnUserListBack"); }
    void OnUserListSelect(const Account& account) override { calls.push_back("OnUserListSelect " + account.userId); }
    int param = 1;
    std::vector<std::string> calls;
};

std::string AvatarUrl(int i) { return "http://127.0.0.1:8080/avatar/" + std::to_string(10001 + i) + ".png"; }

CUtlVector<Account> Accounts(int count) {
    CUtlVector<Account> accounts;
    const char* names[] = {"李雷", "韩梅梅", "王老师", "林涛", "吉姆", "露西"};
    for (int i = 0; i < count; ++i) {
        Account a;
        a.userId = std::to_string(10001 + i);
        a.trueName = names[i % 6];
        a.schoolName = "实验小学";
        a.avatar = AvatarUrl(i);
        a.gid = 500 + i;
        a.userType = i == 2 ? 2 : 0;
        accounts.AddToTail(a);
    }
    return accounts;
}

std::string AvatarBytes() {
    std::ifstream in(testsupport::SourcePath("tools/devserver/data/files/avatar/10001.png"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UserListSceneTest : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        LoginSceneTest::SetUp();
        downloads_ = std::make_unique<filecachetest::InlineDownloads>();
        downloads_->transport->Always("/avatar/", RecordingTransport::Reply(200, AvatarBytes()));
    }
    void TearDown() override {
        Leave();
        downloads_.reset();
        LoginSceneTest::TearDown();
    }

    UserListScene* ShowList(UserListScene::IDelegate* delegate, const CUtlVector<Account>& accounts) {
        engine::Scene* scene = Show(UserListScene::createScene(delegate, accounts));
        engine::testing::runPasses(3);  // the pictures arrive
        return dynamic_cast<UserListScene*>(scene->getChildren().at(0));
    }
    static engine::ui::ListView* List() { return find<engine::ui::ListView>("container"); }
    // The named node of row i.
    static engine::Node* InRow(int i, const std::string& name) {
        engine::Node* row = List()->getChildByTag(UserListScene::kRowTagBase + i);
        return row ? engine::testing::findNode(name, row) : nullptr;
    }
    static void TapRow(int i) { ASSERT_TRUE(engine::testing::tap("container/#" + std::to_string(10000 + i) + "/role/bg/btn")); }
    static bool Marked(int i) { return InRow(i, "selected")->isVisible(); }
    static bool NextEnabled() { return find<engine::ui::Button>("btnNext")->isEnabled(); }

    std::unique_ptr<filecachetest::InlineDownloads> downloads_;
};

TEST_F(UserListSceneTest, EachAccountGetsARowWithNameSchoolAndPosition) {
    Delegate delegate;
    CUtlVector<Account> accounts = Accounts(3);
    ShowList(&delegate, accounts);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "UserListScene");
    // The screen keeps its own copies.
    accounts[0].trueName = "changed";
    ASSERT_EQ(List()->getItems().size(), 3u);
    struct Row {
        const char* name;
        const char* position;
    };
    const Row rows[] = {{"李雷", "学生"}, {"韩梅梅", "学生"}, {"王老师", "教师"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Node* row = List()->getItem(i);
        EXPECT_EQ(row->getTag(), 10000 + i);
        EXPECT_EQ(row->getContentSize().height, 85.0f);  // bg's height and 5
        EXPECT_EQ(logintest::TextOf("txtName", row), rows[i].name);
        EXPECT_EQ(logintest::TextOf("txtSchool", row), "实验小学");
        EXPECT_EQ(logintest::TextOf("txtPosition", row), rows[i].position);
        EXPECT_FALSE(Marked(i));
    }
    EXPECT_FALSE(NextEnabled());
}

TEST_F(UserListSceneTest, AnyNonZeroUserTypeIsATeacher) {
    for (int type : {0, 1, 2, -1}) {
        CUtlVector<Account> accounts = Accounts(1);
        accounts[0].userType = type;
        Delegate delegate;
        ShowList(&delegate, accounts);
        EXPECT_EQ(logintest::TextOf("txtPosition"), type == 0 ? "学生" : "教师") << type;
    }
}

// Under a short list the button moves to 25 points below the last row, less half its height; rows that
// fill the list leave it where the layout put it.
TEST_F(UserListSceneTest, NextSitsUnderTheRowsOfAShortList) {
    struct Case {
        int rows;
        float y;
    };
    // The list's top is at 530, rows are 85 high, the button 70.
    for (const Case& c : std::vector<Case>{{0, 530 - 0 - 25 - 35}, {3, 530 - 255 - 25 - 35}, {4, 530 - 340 - 25 - 35},
                                           {5, 90}, {6, 90}}) {
        Delegate delegate;
        ShowList(&delegate, Accounts(c.rows));
        EXPECT_EQ(find<engine::Node>("btnNext")->getPositionY(), c.y) << c.rows;
    }
}

TEST_F(UserListSceneTest, TheTitleFollowsTheDelegatesParameter) {
    struct Case {
        int param;
        bool first;
        bool second;
    };
    for (const Case& c : std::vector<Case>{{1, true, false}, {2, false, true}, {3, true, false}, {4, false, true},
                                           {0, false, false}}) {
        Delegate delegate;
        delegate.param = c.param;
        ShowList(&delegate, Accounts(1));
        EXPECT_EQ(logintest::Visible("title_1"), c.first) << c.param;
        EXPECT_EQ(logintest::Visible("title_2"), c.second) << c.param;
    }
}

TEST_F(UserListSceneTest, ChoosingARowMarksItAloneAndNextSendsIt) {
    Delegate delegate;
    ShowList(&delegate, Accounts(3));
    engine::testing::tap("btnNext");
    EXPECT_TRUE(delegate.calls.empty());  // nothing chosen, the button is disabled

    TapRow(0);
    EXPECT_TRUE(Marked(0));
    EXPECT_TRUE(NextEnabled());
    TapRow(2);
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(Marked(2));
    ASSERT_TRUE(engine::testing::tap("btnNext"));
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"OnUserListSelect 10003", "OnUserListBack"}));
}

// A finger that slides over a row is a scroll: more than 10 points away and back, lifted on the row, does
// not choose it; a small wobble still does.
TEST_F(UserListSceneTest, ADragThatLiftsOnARowDoesNotChooseIt) {
    struct Case {
        float by;
        bool chosen;
    };
    for (const Case& c : std::vector<Case>{{15, false}, {11, false}, {6, true}}) {
        SCOPED_TRACE(c.by);
        Delegate delegate;
        ShowList(&delegate, Accounts(3));
        const engine::Vec2 at = engine::testing::worldCenter(InRow(1, "btn"));
        engine::testing::drag(at, {at + engine::Vec2(c.by / 2, 0), at + engine::Vec2(c.by, 0), at});
        EXPECT_EQ(Marked(1), c.chosen);
        EXPECT_EQ(NextEnabled(), c.chosen);
    }
}

TEST_F(UserListSceneTest, AShownPictureFillsTheIconAndItsCachedFileIsGone) {
    Delegate delegate;
    ShowList(&delegate, Accounts(2));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::Node* icon = InRow(i, "icon");
        ASSERT_EQ(icon->getChildrenCount(), 1u);
        auto* picture = dynamic_cast<UserIcon*>(icon->getChildren()[0]);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->getChildrenCount(), 1u);
        auto* sprite = dynamic_cast<engine::Sprite*>(picture->getChildren()[0]);
        ASSERT_NE(sprite, nullptr);
        // 48-point pictures stretched to the 64-point icon frame.
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 64.0f / 48.0f);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 64.0f / 48.0f);
        EXPECT_FALSE(tsly::FileManager::getInstance()->IsFileExist(AvatarUrl(i)));
    }
    EXPECT_EQ(downloads_->transport->CallCount(), 2u);
}

// Pupils of one parent often share the platform's default picture: one download serves every row with it.
TEST_F(UserListSceneTest, RowsWithTheSamePictureAllShowIt) {
    CUtlVector<Account> accounts = Accounts(3);
    for (int i = 0; i < accounts.Count(); ++i) {
        accounts[i].avatar = AvatarUrl(0);
    }
    Delegate delegate;
    ShowList(&delegate, accounts);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* picture = dynamic_cast<UserIcon*>(InRow(i, "icon")->getChildren()[0]);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getChildrenCount(), 1u);
    }
    EXPECT_FALSE(tsly::FileManager::getInstance()->IsFileExist(AvatarUrl(0)));
}

TEST_F(UserListSceneTest, APictureThatArrivesAfterTheScreenLeftIsNotShown) {
    downloads_->transport->Clear();
    downloads_->transport->Push("/avatar/", RecordingTransport::Failure("refused"));
    Delegate delegate;
    Show(UserListScene::createScene(&delegate, Accounts(1)));
    EXPECT_EQ(InRow(0, "icon")->getChildren()[0]->getChildrenCount(), 0u);  // a failed load leaves it blank
    Show(UserListScene::createScene(&delegate, Accounts(1)));
    Leave();  // its download still on its way
    engine::testing::runPasses(3);
}

TEST_F(UserListSceneTest, AnEmptyListNeverEnablesNext) {
    Delegate delegate;
    ShowList(&delegate, Accounts(0));
    EXPECT_TRUE(List()->getItems().empty());
    EXPECT_FALSE(NextEnabled());
}

TEST_F(UserListSceneTest, AfterClearDelegateNoButtonReachesTheGoneState) {
    auto delegate = std::make_unique<Delegate>();
    UserListScene* screen = ShowList(delegate.get(), Accounts(3));
    TapRow(1);
    screen->ClearDelegate();
    delegate.reset();
    TapRow(2);
    EXPECT_TRUE(Marked(2));
    engine::testing::tap("btnNext");
    engine::testing::tap("btnBack");
}

TEST_F(UserListSceneTest, TheRoleListWaitingScreenSaysWhatItWaitsFor) {
    engine::Scene* scene = Show(RoleListScene::createScene());
    EXPECT_EQ(scene->getName(), "RoleListScene");
    EXPECT_EQ(logintest::TextOf("txtMsg"), "获取角色列表");
}

}  // namespace
