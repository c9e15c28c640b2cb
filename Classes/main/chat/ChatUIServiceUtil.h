#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlMap.h"
#include "util/CUtlVector.h"
#include "util/CommonCmdUtil.h"

// The chat's message store: the voices of the world, the scene and private conversations, who spoke, the
// names of senders and the unread count that the HUD's badge shows. Each channel keeps at most 200
// messages (the oldest read ones go first), so a busy world cannot grow memory without end.
// Process-wide, engine thread.
class ChatUIServiceUtil : public CommonCmdUtil::IPlayerInfoCallback {
public:
    // One message; it owns its audio.
    class ChatContent : public NiRefObject {
    public:
        ~ChatContent() override = default;

        int seq = 0;
        int sender = 0;
        int gender = 0;  // 0 girl, otherwise boy; 0 until known
        std::string name;
        // "~" and one digit is an emoticon; anything else a voice's text.
        std::string text;
        std::vector<char> audio;
        int audioLength = 0;
        int partner = 0;  // the other player of a private conversation
    };

    struct PlayerInfo {
        int playerId = 0;
        int gender = 0;
        std::string name;
    };

    typedef CUtlVector<NiPointer<ChatContent>> ContentList;

    class IUpdateNewCountCallback {
    public:
        virtual void UpdateNewCount(int count) = 0;

    protected:
        ~IUpdateNewCountCallback() = default;
    };

    // The chat window. isNew: the newest messages, to be appended; else an older page, to go in front.
    class IDelegate {
    public:
        virtual void AddChatContentWorld(ContentList& list, bool isNew) = 0;
        virtual void AddChatContentScene(ContentList& list, bool isNew) = 0;
        virtual void AddChatContentPrivate(int partner, ContentList& list, bool isNew) = 0;
        virtual void InformNoOldContent() = 0;
        virtual void AddWorldMan(CUtlVector<PlayerInfo> players) = 0;
        virtual void AddSceneMan(CUtlVector<PlayerInfo> players) = 0;
        virtual void AddLinkMan(CUtlVector<PlayerInfo> players) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kPageSize = 10;
    static constexpr int kMaxMessages = 200;

    static ChatUIServiceUtil* Instance();

    void OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) override;
    virtual ~ChatUIServiceUtil();

    void OnVoiceWorld(int sender, const std::string& text, const char* data, int length);
    void OnVoiceScene(int sender, const std::string& text, const char* data, int length);
    void OnVoicePrivate(int partner, const std::string& text, const char* data, int length, bool mine);

    void addUpdateNewCountCallback(IUpdateNewCountCallback* listener);
    void removeUpdateNewCoutCallback(IUpdateNewCountCallback* listener);
    void SetDelegate(IDelegate* window) { m_window = window; }
    // Withdraws the window only when it is the current one.
    void RemoveDelegate(IDelegate* window);

    void reqInitWorldMan();
    void reqInitSceneMan();
    void reqInitLinkMan();
    void reqInitContentWorld();
    void reqInitContentScene();
    void reqInitContentPrivate(int partner);
    void reqContentWorld();
    void reqContentScene();
    void reqContentPrivate(int partner);
    void onReadContentWorld();
    void onReadContentScene();
    void onReadContentPrivate(int partner);
    void clearSceneContent();
    void clearAll();

    // The cached information, or the id with gender 0 and no name.
    PlayerInfo getPlayerInfoByPid(int pid) const;
    int GetNewCount() const { return m_newCount; }

    // Back to a new process's store (tests): no messages, no cache, no listeners, no window.
    void Reset();

private:
    // One public channel.
    struct Channel {
        int position = 0;
        ContentList waiting;
        ContentList read;
        ContentList unread;
    };

    enum Kind { WORLD, SCENE, PRIVATE };

    ChatUIServiceUtil();

    void Store(Kind kind, int sender, int partner, const std::string& text, const char* data, int length);
    bool chkPlayerInfo(ChatContent& content);
    void AddToChannel(Kind kind, const NiPointer<ChatContent>& content);
    void addChatContentWorld(const NiPointer<ChatContent>& content);
    void addChatContentScene(const NiPointer<ChatContent>& content);
    void addChatContentPrivate(const NiPointer<ChatContent>& content);
    void NoteSpeaker(CUtlVector<int>& list, int id, void (IDelegate::*tell)(CUtlVector<PlayerInfo>));
    void readContent(ContentList& read, ContentList& unread, int& position, ContentList& out);
    void InitContent(Channel& channel, void (IDelegate::*give)(ContentList&, bool));
    void OlderContent(Channel& channel, void (IDelegate::*give)(ContentList&, bool));
    void PrivateCopies(int partner, ContentList& read, ContentList& unread) const;
    void GiveSpeakers(const CUtlVector<int>& ids, void (IDelegate::*give)(CUtlVector<PlayerInfo>));
    // Drops the oldest messages beyond the cap: read ones first.
    void Trim(Kind kind);
    void incrementNewCount();
    void updateNewCount();
    void ReportCount();
    int OwnId() const;

    CUtlVector<IUpdateNewCountCallback*> m_countListeners;
    IDelegate* m_window;
    CUtlMap<int, PlayerInfo, unsigned short> m_players;
    int m_seq;
    Channel m_world;
    Channel m_scene;
    CUtlMap<int, int, unsigned short> m_privatePositions;
    ContentList m_privateWaiting;
    ContentList m_privateRead;
    ContentList m_privateUnread;
    CUtlVector<int> m_contacts;
    CUtlVector<int> m_worldSpeakers;
    CUtlVector<int> m_sceneSpeakers;
    int m_newCount;
};
