/*
 * Checks the native message boxes: which texts reach the host and which delegate hears the click.
 * A Popup call fills the single current-delegate slot and shows the dialog,
 * EngineJavaHelper::Click plays the host and posts the button index, and runPasses lets the engine
 * deliver it and clear the slot. Click and delivery are therefore two steps, and a delegate may be
 * withdrawn between them. Ordinary delegates stay owned by the caller, while one-shot answers are
 * deleted by MessageBoxUtil.
 */
#include <functional>
#include <string>

#include "NativeDialogFixture.h"

namespace {

using apputil_test::NativeDialogTest;
using apputil_test::RecordingDelegate;
using host::EngineJavaHelper;

TEST_F(NativeDialogTest, ADialogWithoutButtonTextsHasOneOKButtonAndItsClickComesOnALaterPass) {
    RecordingDelegate delegate;
    // Null button texts fall back to "好" for the first button and to no second button, which the
    // host sees as an empty text.
    MessageBoxUtil::PopupDialog("T", "M", nullptr, nullptr, &delegate);
    EngineJavaHelper::Dialog shown = LastShown();
    EXPECT_EQ(shown.title, "T");
    EXPECT_EQ(shown.message, "M");
    EXPECT_EQ(shown.first, "好");
    EXPECT_EQ(shown.second, "");
    EXPECT_TRUE(log_.contains("========= Classes/main/util/MessageBoxUtil, 106"));

    ASSERT_TRUE(EngineJavaHelper::Click(0));
    EXPECT_TRUE(delegate.clicks.empty());  // posted, not called in the host's call
    EXPECT_TRUE(log_.contains("========= Classes/main/util/MessageBoxUtil, 66, 0"));
    // One pass delivers the posted click and empties the delegate slot, so a delegate has to be
    // passed again with the next dialog.
    engine::testing::runPasses(1);
    EXPECT_EQ(delegate.clicks, (std::vector<int>{0}));
    EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), nullptr);

    // A later dialog without a delegate: its click reaches nobody.
    MessageBoxUtil::PopupOKDialog("T2", "M2", nullptr);
    EngineJavaHelper::Click(0);
    engine::testing::runPasses(2);
    EXPECT_EQ(delegate.clicks, (std::vector<int>{0}));
}

// Withdraws itself on destruction, so an answer that comes later cannot reach a dead object. This
// lets a loop create a fresh recorder in each round.
struct RankAskRecorder : MessageBoxUtil::IRankAskDelegate {
    ~RankAskRecorder() override { MessageBoxUtil::RemoveRankAskDelegate(this); }
    void onRankAskAgree(bool agree) override { answers.push_back(agree); }
    std::vector<bool> answers;
};

TEST_F(NativeDialogTest, TheFixedDialogsShowTheirTexts) {
    RankAskRecorder rank;
    // No button is clicked in this test, so the handler can stay empty; the popup just needs a
    // delegate to be given.
    struct ExitApp : MessageBoxUtil::IExitAppDelegate {
        void onExitAppConfirm(int) override {}
    } exitApp;
    // In the rank and exit questions the refusing button comes first and the agreeing one second,
    // so index 1 is the yes in these dialogs.
    const struct {
        const char* name;
        std::function<void()> show;
        EngineJavaHelper::Dialog expected;
    } cases[] = {
        {"ok", [] { MessageBoxUtil::PopupOKDialog("标题", "内容", nullptr); }, {"标题", "内容", "好", ""}},
        {"two buttons", [] { MessageBoxUtil::PopupDialog("t", "m", "a", "b", nullptr); }, {"t", "m", "a", "b"}},
        {"rank ask", [&rank] { MessageBoxUtil::PopupRankAskDialog(&rank); },
         {"是否参与排行榜？",
          "加入到游戏排行榜，您的个人数据（答题积分等信息）将会展示给其他玩家，是否参与排行榜呢？", "取消",
          "同意"}},
        {"exit", [&exitApp] { MessageBoxUtil::PopupExitAppDialog(&exitApp); },
         {"是否退出", "您确定要退出游戏吗？", "不退出", "我要退出"}},
        {"disconnect", [] { MessageBoxUtil::PopupNetworkDisconnectDialog(nullptr); },
         {"提示", "网络连接断开，请重新登陆游戏", "好", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EngineJavaHelper::Dialog shown = LastShown();
        EXPECT_EQ(shown.title, c.expected.title);
        EXPECT_EQ(shown.message, c.expected.message);
        EXPECT_EQ(shown.first, c.expected.first);
        EXPECT_EQ(shown.second, c.expected.second);
    }
}


TEST_F(NativeDialogTest, OnlyTheSecondButtonReachesTheRankAskAndExitDelegates) {
    struct ExitRecorder : MessageBoxUtil::IExitAppDelegate {
        void onExitAppConfirm(int index) override { confirmed.push_back(index); }
        std::vector<int> confirmed;
    };
    // Index 1 arrives as true at the rank delegate and as the index itself at the exit delegate.
    // Index 0 is the refusal and 2 belongs to no button shown; both end the dialog's wait without
    // calling either delegate.
    const struct {
        int index;
        std::vector<bool> agreed;
        std::vector<int> confirmed;
    } cases[] = {{0, {}, {}}, {1, {true}, {1}}, {2, {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        RankAskRecorder rank;
        MessageBoxUtil::PopupRankAskDialog(&rank);
        EngineJavaHelper::Click(c.index);
        engine::testing::runPasses(1);
        EXPECT_EQ(rank.answers, c.agreed);
        EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), nullptr);  // the answer object is gone (ASan: freed once)

        ExitRecorder exitApp;
        MessageBoxUtil::PopupExitAppDialog(&exitApp);
        EngineJavaHelper::Click(c.index);
        engine::testing::runPasses(1);
        EXPECT_EQ(exitApp.confirmed, c.confirmed);
    }
}

// The delivery has to empty the slot before it calls onButtonClick. If it did so afterwards, the
// delegate set from inside the callback would be wiped out and the click on "next" would reach
// nobody.
TEST_F(NativeDialogTest, ADelegateThatOpensANewDialogLeavesTheNewOneCurrent) {
    RecordingDelegate second;
    struct Opener : MessageBoxUtil::IDelegate {
        ~Opener() override { MessageBoxUtil::RemoveDelegate(this); }
        void onButtonClick(int index) override {
            clicks.push_back(index);
            MessageBoxUtil::PopupDialog("next", "m", "a", "b", next);
        }
        // Delegate for the dialog opened from the callback; it has to be set before the first
        // click is delivered.
        MessageBoxUtil::IDelegate* next = nullptr;
        std::vector<int> clicks;
    } first;
    first.next = &second;

    MessageBoxUtil::PopupDialog("first", "m", nullptr, nullptr, &first);
    EngineJavaHelper::Click(0);
    engine::testing::runPasses(1);
    EXPECT_EQ(first.clicks, (std::vector<int>{0}));
    EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), &second);
    EXPECT_EQ(LastShown().title, "next");

    EngineJavaHelper::Click(1);
    engine::testing::runPasses(1);
    EXPECT_EQ(second.clicks, (std::vector<int>{1}));
    EXPECT_EQ(first.clicks, (std::vector<int>{0}));
}

TEST_F(NativeDialogTest, IndexThreeIsDroppedSilently) {
    RecordingDelegate delegate;
    MessageBoxUtil::PopupDialog("t", "m", nullptr, nullptr, &delegate);
    // Drops what the popup itself logged, so the size check below counts only what index 3 writes.
    log_.clear();
    MessageBoxUtil::MessageBoxButtonClick(3);
    engine::testing::runPasses(2);
    EXPECT_TRUE(delegate.clicks.empty());
    EXPECT_EQ(log_.size(), 0u);
    // Index 3 is dropped without touching the slot, so the dialog still waits for an answer. Index
    // 2, by contrast, empties it.
    EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), &delegate);
}

// Counts how many answer objects are alive.
struct CountedAnswer : MessageBoxUtil::OneShotDelegate {
    explicit CountedAnswer(int& alive, std::vector<int>& clicks) : alive_(alive), clicks_(clicks) { ++alive_; }
    ~CountedAnswer() override { --alive_; }
    void OnClick(int index) override { clicks_.push_back(index); }
    // Both references point at locals of the test, so the counts can still be read after the
    // answer object has been deleted.
    int& alive_;
    std::vector<int>& clicks_;
};

// MessageBoxUtil owns a one-shot answer and deletes it when another dialog replaces it, when it is
// withdrawn, or after its click. Callers pass a new object and must not delete it themselves.
TEST_F(NativeDialogTest, AReplacedOrWithdrawnOneShotAnswerIsDeletedAndNeverCalled) {
    int alive = 0;
    std::vector<int> clicks;
    MessageBoxUtil::PopupOKDialog("a", "m", new CountedAnswer(alive, clicks));
    MessageBoxUtil::PopupOKDialog("b", "m", new CountedAnswer(alive, clicks));
    EXPECT_EQ(alive, 1);  // the first was replaced before any click

    CountedAnswer* third = new CountedAnswer(alive, clicks);
    MessageBoxUtil::PopupOKDialog("c", "m", third);
    // One answer was created and the one of dialog "b" was deleted, so the count stays at 1.
    EXPECT_EQ(alive, 1);
    // Deletes the object, so the pointer must not be used after this call.
    MessageBoxUtil::RemoveDelegate(third);
    EXPECT_EQ(alive, 0);
    EngineJavaHelper::Click(0);
    engine::testing::runPasses(1);
    EXPECT_TRUE(clicks.empty());

    MessageBoxUtil::PopupOKDialog("d", "m", new CountedAnswer(alive, clicks));
    EngineJavaHelper::Click(0);
    engine::testing::runPasses(1);
    // Holds the click on "d" alone; the one on "c" came after its answer was withdrawn.
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    EXPECT_EQ(alive, 0);  // deleted after its click
}

TEST_F(NativeDialogTest, AWithdrawnDelegateHearsNoLateClick) {
    RecordingDelegate gone;
    RankAskRecorder rankGone;
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void()> withdraw;
    } cases[] = {
        {"plain", [&] { MessageBoxUtil::PopupOKDialog("t", "m", &gone); },
         [&] { MessageBoxUtil::RemoveDelegate(&gone); }},
        {"rank ask", [&] { MessageBoxUtil::PopupRankAskDialog(&rankGone); },
         [&] { MessageBoxUtil::RemoveRankAskDelegate(&rankGone); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // Index 1 would count as agreement in the rank dialog, so an empty answer list can only
        // come from the withdrawal and not from a refusing button.
        EngineJavaHelper::Click(1);
        c.withdraw();  // the owner leaves before the posted click runs
        engine::testing::runPasses(1);
    }
    EXPECT_TRUE(gone.clicks.empty());
    EXPECT_TRUE(rankGone.answers.empty());

    // Withdrawing something that is not current leaves the current one alone.
    RecordingDelegate current;
    MessageBoxUtil::PopupOKDialog("t", "m", &current);
    MessageBoxUtil::RemoveDelegate(&gone);
    MessageBoxUtil::RemoveRankAskDelegate(&rankGone);
    EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), &current);
}

TEST_F(NativeDialogTest, CloseDialogDismissesAndKeepsTheDelegate) {
    RecordingDelegate delegate;
    MessageBoxUtil::PopupOKDialog("t", "m", &delegate);
    // Closing from the native side is no answer: the host's dialog goes away, but no click is
    // delivered and the slot keeps its delegate.
    MessageBoxUtil::CloseDialog();
    EXPECT_EQ(EngineJavaHelper::DismissCount(), 1);
    EXPECT_FALSE(EngineJavaHelper::IsShowing());
    EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), &delegate);
}

}  // namespace
