#pragma once

#include <string>

#include "base/NiPointer.h"
#include "chat/ChatCmdUtil.h"
#include "chat/ChatUIServiceUtil.h"
#include "engine/ui/widgets/Widget.h"
#include "util/CUtlVector.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class Button;
class Layout;
class ListView;
}  // namespace ui
}  // namespace engine

// The world's chat window: the tabs of the world, the scene and the contacts with the players heard there,
// the messages of the channel or of one private conversation, hold-to-talk and nine emoticons. It reads and
// marks messages through the store and sends through the packet service; nothing in the app opens it.
// Engine thread.
class ChatUI : public SwallowTouchLayerColor,
               public ChatCmdUtil::IVoiceResultCallback,
               public ChatUIServiceUtil::IDelegate {
public:
    enum Channel { CHANNEL_WORLD = 100, CHANNEL_SCENE = 101, CHANNEL_CONTACTS = 102 };

    typedef ChatUIServiceUtil::ChatContent ChatContent;
    typedef ChatUIServiceUtil::ContentList ContentList;
    typedef ChatUIServiceUtil::PlayerInfo PlayerInfo;

    static constexpr float kWrapWidth = 440.0f;
    static constexpr float kPlayerRowHeight = 70.0f;
    static constexpr float kPlayerListMaxHeight = 210.0f;
    static constexpr float kTabStep = 86.0f;
    static constexpr float kTabGap = 43.0f;
    static constexpr float kTabSeconds = 0.2f;
    static constexpr int kOlderPageMinItems = 10;
    static constexpr int kEmoticonCount = 9;
    // The file a voice plays from, in the writable folder.
    static constexpr const char* kVoiceFile = "chat.mp3";

    // Made, initialised and put on the running scene; null when it cannot be made.
    static ChatUI* createUI();

    bool init() override;
    ~ChatUI() override;

    void OnVoiceResult(const std::string& text, const char* data, int length) override;
    void AddChatContentWorld(ContentList& list, bool isNew) override;
    void AddChatContentScene(ContentList& list, bool isNew) override;
    void AddChatContentPrivate(int partner, ContentList& list, bool isNew) override;
    void InformNoOldContent() override;
    void AddWorldMan(CUtlVector<PlayerInfo> players) override;
    void AddSceneMan(CUtlVector<PlayerInfo> players) override;
    void AddLinkMan(CUtlVector<PlayerInfo> players) override;

    void updateLeftPanelStatus(int tab);
    void playLeftPanelAction();
    void updateShowStatus(bool shown, int partner);
    // 0 no tip, 1 recording, 2 lift to cancel.
    void updateTipStatus(int tip);
    void updateInputStatus(bool emoticons);
    void sendContent(const std::string& text, const char* data, int length);
    void playVoice(int seq);

    int GetChannel() const { return m_channel; }
    int GetPartner() const { return m_partner; }
    bool IsSending() const { return m_send; }
    bool MayAskOlder() const { return m_mayAsk; }
    const CUtlVector<PlayerInfo>& GetPlayers() const { return m_players; }
    const ContentList& GetShownContents() const { return m_contents; }
    engine::ui::ListView* GetPlayerList() const { return m_playerList; }
    engine::ui::ListView* GetMessageList() const { return m_messageList; }

    std::string getDescription() const override { return "ChatUI"; }

protected:
    ChatUI();

    void initLeftPanel();
    void initTipPanel();
    void initShowPanel();
    void initInputPanel();

    void clearLinkList();
    void clearMessages();
    void addLinkListItems(const CUtlVector<PlayerInfo>& players);
    engine::ui::Widget* createLinkListItem(const PlayerInfo& player);
    void onClickLinkItem(engine::Ref* sender);
    void highlightLinkItem(int playerId);

    void AddContents(ContentList& list, bool isNew);
    engine::ui::Widget* createChatItem(const NiPointer<ChatContent>& content);
    engine::ui::Layout* setShowItemHead(bool mine);
    engine::ui::Widget* createEmotItem(const ChatContent& content, bool mine, bool showName);
    engine::ui::Widget* createRecordItem(const ChatContent& content, bool mine, bool showName);
    void showNameAndHead(engine::ui::Layout* frame, const ChatContent& content, bool showName);
    void onClickRecord(engine::Ref* sender);

    void onTouchSpeak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void sendEmot(engine::Ref* sender);
    void onMessageListEvent(int eventType);

private:
    engine::ui::Button* Tab(int tag) const;
    static int OwnId();

    engine::Node* m_root;
    CUtlVector<PlayerInfo> m_players;
    ContentList m_contents;
    int m_channel;
    int m_partner;
    bool m_send;
    bool m_mayAsk;

    engine::ui::Layout* m_leftPanel;
    engine::ui::ListView* m_playerList;
    engine::ui::Layout* m_showPanel;
    engine::ui::ListView* m_messageList;
    engine::Node* m_privateArea;
    engine::Node* m_privateBar;
    engine::Node* m_voiceBar;
    engine::Node* m_emotPanel;
    engine::Node* m_tipPanel;
    engine::ui::Button* m_speakButton;
    bool m_registered;
    bool m_fillingList;
};
