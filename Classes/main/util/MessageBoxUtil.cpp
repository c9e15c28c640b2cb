/*
 * Shows the host's native dialog and brings the pressed button back to a single current delegate.
 * Each popup goes through PopupDialog, which stores the delegate and then opens the box. The click
 * comes back through MessageBoxButtonClick, crosses to the engine thread, and there takes the
 * delegate out of s_pCurrent before calling it.
 */
#include "util/MessageBoxUtil.h"

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "util/JniUtil.h"

namespace {

const char* const kSourceName = "Classes/main/util/MessageBoxUtil";
const char* const kOK = "好";

// Engine thread only.
MessageBoxUtil::IDelegate* s_pCurrent = nullptr;

// A one-shot answer that will never be clicked is deleted; other delegates belong to their callers.
void Drop(MessageBoxUtil::IDelegate* delegate) {
    // The cast gives null for a delegate that is not one-shot, and deleting null does nothing, so
    // a caller's own object survives.
    delete dynamic_cast<MessageBoxUtil::OneShotDelegate*>(delegate);
}

}  // namespace

// The object must come from new. Nothing may touch it after this returns, which is why the click
// handler clears s_pCurrent beforehand.
void MessageBoxUtil::OneShotDelegate::onButtonClick(int index) {
    OnClick(index);
    delete this;
}

void MessageBoxUtil::RankAskDelegateImpt::OnClick(int index) {
    if (index == 1 && m_pDelegate) {
        m_pDelegate->onRankAskAgree(true);
    }
}

void MessageBoxUtil::ExitAppDelegateImpt::OnClick(int index) {
    if (index == 1 && m_pDelegate) {
        m_pDelegate->onExitAppConfirm(index);
    }
}

void MessageBoxUtil::SetCurrent(IDelegate* delegate) {
    IDelegate* previous = s_pCurrent;
    s_pCurrent = delegate;
    // Showing a second dialog with the same delegate must not delete the object that has just
    // become current.
    if (previous && previous != delegate) {
        Drop(previous);
    }
}

void MessageBoxUtil::PopupDialog(const std::string& title, const std::string& message, const char* firstButton,
                                 const char* secondButton, IDelegate* delegate) {
    // Set before the box opens, so even an immediate click finds its delegate.
    SetCurrent(delegate);
    Msg("========= %s, %d", kSourceName, 106);
    MessageBox1(message.c_str(), title.c_str(), firstButton ? firstButton : kOK, secondButton,
                &MessageBoxUtil::MessageBoxButtonClick);
}

void MessageBoxUtil::PopupOKDialog(const std::string& title, const std::string& message, IDelegate* delegate) {
    PopupDialog(title, message, kOK, nullptr, delegate);
}

void MessageBoxUtil::PopupRankAskDialog(IRankAskDelegate* delegate) {
    PopupDialog("是否参与排行榜？", "加入到游戏排行榜，您的个人数据（答题积分等信息）将会展示给其他玩家，是否参与排行榜呢？",
                "取消", "同意", new RankAskDelegateImpt(delegate));
}

void MessageBoxUtil::PopupExitAppDialog(IExitAppDelegate* delegate) {
    PopupDialog("是否退出", "您确定要退出游戏吗？", "不退出", "我要退出", new ExitAppDelegateImpt(delegate));
}

void MessageBoxUtil::PopupNetworkDisconnectDialog(IDelegate* delegate) {
    PopupDialog("提示", "网络连接断开，请重新登陆游戏", kOK, nullptr, delegate);
}

void MessageBoxUtil::CloseDialog() { DismissMessageBox(); }

void MessageBoxUtil::MessageBoxButtonClick(int index) {
    // The host's dismissal; nothing answers it.
    if (index == 3) {
        return;
    }
    Msg("========= %s, %d, %d", kSourceName, 66, index);
    // Only the index crosses threads. The delegate is looked up when the function runs, so one
    // withdrawn between press and pass is not called.
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [index] { OnButtonClickInEngineThread(index); });
}

void MessageBoxUtil::OnButtonClickInEngineThread(int index) {
    IDelegate* delegate = s_pCurrent;
    if (!delegate) {
        return;
    }
    // Forgotten before the call, so a dialog opened from inside the click stays current and this delegate
    // is not dropped under its own feet.
    s_pCurrent = nullptr;
    // A one-shot delegate has deleted itself by the time this returns.
    delegate->onButtonClick(index);
}

void MessageBoxUtil::RemoveDelegate(IDelegate* delegate) {
    if (delegate && s_pCurrent == delegate) {
        SetCurrent(nullptr);
    }
}

// The caller knows only its own interface, not the wrapper made for it, so the wrapper is
// recognised by the pointer it holds. Withdrawing deletes the wrapper and leaves the caller's
// delegate alone.
void MessageBoxUtil::RemoveRankAskDelegate(IRankAskDelegate* delegate) {
    RankAskDelegateImpt* impt = dynamic_cast<RankAskDelegateImpt*>(s_pCurrent);
    if (delegate && impt && impt->GetDelegate() == delegate) {
        SetCurrent(nullptr);
    }
}

MessageBoxUtil::IDelegate* MessageBoxUtil::GetCurrentDelegate() { return s_pCurrent; }
