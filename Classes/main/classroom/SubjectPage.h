#pragma once

#include <cstdint>
#include <string>

#include "classroom/HomePageScene.h"
#include "examine/KongZiBoardUI.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "util/CUtlVector.h"

class PacketBase;
namespace engine {
class Node;
class Ref;
namespace ui {
class Widget;
}
}  // namespace engine

// A subject's page of the classroom: its row of buttons on the shared home scene opens the textbook lessons,
// the video library of a type, the quiz rank board or a signed page of the maker's site. Engine thread.
class SubjectPage : public GameState,
                    public GameState::IDelegate,
                    public KongZiBoardUI::IDelegate,
                    public HomePageScene::IClickListener {
public:
    // The classroom stage: a state's parent that also sends the pages' scene commands.
    class IDelegate : public GameState::IDelegate {
    public:
        virtual void SendSceneCmd(PacketBase& packet) = 0;

    protected:
        ~IDelegate() = default;
    };

    // The sub-command of the exam's result sent to the classroom stage.
    static constexpr uint32_t kBeatMonsterCmd = 13;

    explicit SubjectPage(IDelegate* parent);
    ~SubjectPage() override;

    void OnInit() override;
    void OnShutdown() override;
    void SendPacket(PacketBase& packet) override;
    void OnAction(const std::string& name) override;
    virtual std::string GetSubjectName() = 0;

    // GameState::IDelegate: what the page's own child states ask goes on to the parent.
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;

    // KongZiBoardUI::IDelegate
    void SendBeatMonsterNumber(int kind, int score, int value) override;
    int GetSubject() override { return 0; }
    void OnKongZiDaTiStarted() override;
    void OnKongZiBoardClosed() override;

    // The row's button of that name on the home scene, or null.
    virtual engine::Node* GetButton(const std::string& name);
    virtual void GetButtonNames(CUtlVector<std::string>& names);

    // HomePageScene::IClickListener
    void OnClickButton(engine::Ref* button) override;
    void OnClickClose(engine::Ref* button) override;

    // The signed page of the maker's site for that user and app at `now` (seconds since 1970). The site checks
    // exactly this form, which anyone who knows a user id can make; it is never logged.
    static std::string SignedPageUrl(const std::string& userId, int appId, int64_t now);
    // The title bar text of an app's page.
    static const char* WebPageTitle(int appId);

    bool IsContestOpen() const { return m_contestOpen; }

    // Not wired to any button: kept with the page's other callbacks.
    void menuReturnCallback(engine::Ref* sender);
    void OnTouchListView(engine::Ref* sender, int type);

protected:
    // A button of this subject's own table (anything but the lessons and the rank board).
    virtual void OnClickSubjectButton(const std::string& name) = 0;
    void OpenH5Web(int appId);
    void OpenRankBoard();
    void OpenLessons(engine::Ref* button);
    // "btn_<type>": the video library of that type, coming back to `back`.
    void OpenVideoLibrary(const std::string& name, int back);

    IDelegate* m_parent;
    GameStateManager m_children;

private:
    void CloseBoards();

    bool m_contestOpen = false;
    bool m_listTouching = false;
    bool m_listDragged = false;
    HomePageScene* m_scene = nullptr;  // retained while it may call back
};

// Chinese: idioms and recitation pages, the lessons, the rank board and the Chinese videos.
class YuWenPage : public SubjectPage {
public:
    explicit YuWenPage(IDelegate* parent) : SubjectPage(parent) {}
    std::string GetSubjectName() override { return "yuwen"; }
    int GetSubject() override { return 1; }
    void GetButtonNames(CUtlVector<std::string>& names) override;

    void menuSongDuCallback(engine::Ref* sender);
    void menuYuYanGuShiCallback(engine::Ref* sender);
    void OnTouchButton(engine::Ref* sender, int type);

protected:
    void OnClickSubjectButton(const std::string& name) override;
};

// Maths: the mental arithmetic page, the lessons and the rank board.
class MathPage : public SubjectPage {
public:
    explicit MathPage(IDelegate* parent) : SubjectPage(parent) {}
    std::string GetSubjectName() override { return "math"; }
    int GetSubject() override { return 3; }
    void GetButtonNames(CUtlVector<std::string>& names) override;

protected:
    void OnClickSubjectButton(const std::string& name) override;
};

// English: the read-along and listening pages, the lessons, the rank board and the English videos.
class EnglishPage : public SubjectPage {
public:
    explicit EnglishPage(IDelegate* parent) : SubjectPage(parent) {}
    std::string GetSubjectName() override { return "English"; }
    int GetSubject() override { return 2; }
    void GetButtonNames(CUtlVector<std::string>& names) override;

protected:
    void OnClickSubjectButton(const std::string& name) override;
};
