#pragma once

#include <string>

// The host's native two-button dialog. One answer object is current at a time: each dialog replaces it,
// and the pressed button's index reaches it on the engine thread.
class MessageBoxUtil {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        // 0 for the first button, 1 for the second.
        virtual void onButtonClick(int index) = 0;
    };

    // An answer made for one dialog: it is deleted after its click, or when it is dropped without one (a
    // later dialog replaced it, or its owner withdrew it).
    class OneShotDelegate : public IDelegate {
    public:
        void onButtonClick(int index) final;

    protected:
        virtual void OnClick(int index) = 0;
    };

    class IRankAskDelegate {
    public:
        virtual ~IRankAskDelegate() = default;
        virtual void onRankAskAgree(bool agree) = 0;
    };

    class IExitAppDelegate {
    public:
        virtual ~IExitAppDelegate() = default;
        // Told 1 when the user confirms leaving.
        virtual void onExitAppConfirm(int index) = 0;
    };

    // The two answers made per dialog, holding the caller's delegate.
    class RankAskDelegateImpt : public OneShotDelegate {
    public:
        explicit RankAskDelegateImpt(IRankAskDelegate* delegate) : m_pDelegate(delegate) {}
        IRankAskDelegate* GetDelegate() const { return m_pDelegate; }

    protected:
        void OnClick(int index) override;

    private:
        IRankAskDelegate* m_pDelegate;
    };

    class ExitAppDelegateImpt : public OneShotDelegate {
    public:
        explicit ExitAppDelegateImpt(IExitAppDelegate* delegate) : m_pDelegate(delegate) {}
        IExitAppDelegate* GetDelegate() const { return m_pDelegate; }

    protected:
        void OnClick(int index) override;

    private:
        IExitAppDelegate* m_pDelegate;
    };

    // A null first button text means "好", a null second one means a dialog with one button. The delegate
    // becomes the current one (it may be null: the click then reaches nobody).
    static void PopupDialog(const std::string& title, const std::string& message, const char* firstButton,
                            const char* secondButton, IDelegate* delegate);
    static void PopupOKDialog(const std::string& title, const std::string& message, IDelegate* delegate);
    // Only "同意" reaches the delegate, as onRankAskAgree(true).
    static void PopupRankAskDialog(IRankAskDelegate* delegate);
    static void PopupExitAppDialog(IExitAppDelegate* delegate);
    static void PopupNetworkDisconnectDialog(IDelegate* delegate);
    // Asks the host to dismiss the dialog; the current delegate stays current.
    static void CloseDialog();

    // The button callback of the engine's dialog, possibly on another thread: index 3 is dropped, any other
    // is handled on a later engine pass by the delegate current then.
    static void MessageBoxButtonClick(int index);

    // Owners that go away withdraw what they left current, so a late click reaches nothing freed.
    static void RemoveDelegate(IDelegate* delegate);
    static void RemoveRankAskDelegate(IRankAskDelegate* delegate);
    static IDelegate* GetCurrentDelegate();

private:
    static void SetCurrent(IDelegate* delegate);
    static void OnButtonClickInEngineThread(int index);
};
