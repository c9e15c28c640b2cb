/*
 * Carries a message from arrival to the chat window. Store copies, numbers and counts it, then
 * puts it into its channel if the sender's name is known, or parks it until OnPlayerInfoMap brings
 * the name. Inside a channel a message goes from unread to read, and a position per public channel
 * or private partner walks back through the history page by page. The window must ask with a
 * reqInit content call before asking for older pages, because that call sets the position. All of
 * this is shared state without a lock, so calls and callbacks belong on one thread.
 */
#include "chat/ChatUIServiceUtil.h"

#include "game/Game.h"
#include "stage/BasicStage.h"
#include "vesk/id_LessFunc.h"

namespace {

// Both id maps take this comparison in the constructor; a CUtlMap cannot place or find a key
// without one.
bool IdLess(const int& a, const int& b) { return Vesk::id_LessFunc(a, b); }

}  // namespace

// Made on the first call and never deleted, so the pointer stays good until the process ends.
ChatUIServiceUtil* ChatUIServiceUtil::Instance() {
    static ChatUIServiceUtil* const s_instance = new ChatUIServiceUtil();
    return s_instance;
}

ChatUIServiceUtil::ChatUIServiceUtil()
    : m_window(nullptr), m_players(IdLess), m_seq(0), m_privatePositions(IdLess), m_newCount(0) {}

ChatUIServiceUtil::~ChatUIServiceUtil() { CommonCmdUtil::Instance()->RemoveCallback(this); }

// Listeners and window go before clearAll, so the zero count it reports reaches nobody. The name
// cache and the numbering are cleared here because clearAll keeps both.
void ChatUIServiceUtil::Reset() {
    CommonCmdUtil::Instance()->RemoveCallback(this);
    m_countListeners.RemoveAll();
    m_window = nullptr;
    clearAll();
    m_players.RemoveAll();
    m_seq = 0;
}

// Gives 0 while there is no player actor.
int ChatUIServiceUtil::OwnId() const {
    Actor* actor = Game::Instance()->GetPlayer();
    return actor ? actor->GetUserId() : 0;
}

void ChatUIServiceUtil::OnVoiceWorld(int sender, const std::string& text, const char* data, int length) {
    Store(WORLD, sender, 0, text, data, length);
}

void ChatUIServiceUtil::OnVoiceScene(int sender, const std::string& text, const char* data, int length) {
    Store(SCENE, sender, 0, text, data, length);
}

// The conversation is filed under the other player in both directions; only the sender changes.
// With own id 5 and partner 9, an own message has sender 5 and partner 9, and a reply has sender 9
// and partner 9.
void ChatUIServiceUtil::OnVoicePrivate(int partner, const std::string& text, const char* data, int length,
                                       bool mine) {
    Store(PRIVATE, mine ? OwnId() : partner, partner, text, data, length);
}

void ChatUIServiceUtil::Store(Kind kind, int sender, int partner, const std::string& text, const char* data,
                              int length) {
    incrementNewCount();
    NiPointer<ChatContent> content = new ChatContent();
    // Numbers start at 1 and run across all channels. They follow arrival, not list order: a
    // message that waited for its name can stand behind one with a higher number.
    content->seq = ++m_seq;
    content->sender = sender;
    content->partner = partner;
    content->text = text;
    // The bytes are copied, so the caller keeps its buffer. With null data or a length of 0 or
    // less, the audio stays empty and audioLength stays 0.
    if (data && length > 0) {
        content->audio.assign(data, data + length);
        content->audioLength = length;
    }
    if (chkPlayerInfo(*content)) {
        AddToChannel(kind, content);
        return;
    }
    ContentList& waiting = kind == WORLD ? m_world.waiting : kind == SCENE ? m_scene.waiting : m_privateWaiting;
    // Queued before the lookup is sent, because the reply finds its messages by searching the
    // waiting lists.
    waiting.AddToTail(content);
    Trim(kind);
    CUtlVector<int> ids;
    ids.AddToTail(sender);
    CommonCmdUtil::Instance()->SendLookupPlayerInfo(ids, this);
}

// Looks in the cache first, then among the players of the current stage, and caches what the stage
// gives. A cached entry with an empty name counts as unknown. A cached name is used until a lookup
// reply replaces it or Reset clears it.
bool ChatUIServiceUtil::chkPlayerInfo(ChatContent& content) {
    const auto cached = m_players.Find(content.sender);
    if (m_players.IsValidIndex(cached) && !m_players.Element(cached).name.empty()) {
        content.name = m_players.Element(cached).name;
        content.gender = m_players.Element(cached).gender;
        return true;
    }
    Actor* actor = Game::Instance()->GetPlayer();
    BasicStage* stage = actor ? actor->GetStage() : nullptr;
    NiPointer<Player> player = stage ? stage->GetPlayerManager().GetPlayer(content.sender) : NiPointer<Player>();
    if (!player) {
        return false;
    }
    content.name = player->GetName();
    content.gender = player->GetGender();
    PlayerInfo info;
    info.playerId = content.sender;
    info.gender = content.gender;
    info.name = content.name;
    m_players.InsertOrReplace(content.sender, info);
    return true;
}

void ChatUIServiceUtil::AddToChannel(Kind kind, const NiPointer<ChatContent>& content) {
    switch (kind) {
        case WORLD:
            addChatContentWorld(content);
            break;
        case SCENE:
            addChatContentScene(content);
            break;
        case PRIVATE:
            addChatContentPrivate(content);
            break;
    }
}

void ChatUIServiceUtil::addChatContentWorld(const NiPointer<ChatContent>& content) {
    // The speaker is announced before the message, so the window has the player by the time it
    // gets the text.
    NoteSpeaker(m_worldSpeakers, content->sender, &IDelegate::AddWorldMan);
    m_world.unread.AddToTail(content);
    Trim(WORLD);
    if (m_window) {
        // The window gets the whole unread list, not just the new message, and as a copy: it may
        // call onReadContentWorld from inside the call, which empties the original.
        ContentList copy = m_world.unread;
        m_window->AddChatContentWorld(copy, true);
    }
}

void ChatUIServiceUtil::addChatContentScene(const NiPointer<ChatContent>& content) {
    NoteSpeaker(m_sceneSpeakers, content->sender, &IDelegate::AddSceneMan);
    m_scene.unread.AddToTail(content);
    Trim(SCENE);
    if (m_window) {
        ContentList copy = m_scene.unread;
        m_window->AddChatContentScene(copy, true);
    }
}

void ChatUIServiceUtil::addChatContentPrivate(const NiPointer<ChatContent>& content) {
    NoteSpeaker(m_contacts, content->partner, &IDelegate::AddLinkMan);
    m_privateUnread.AddToTail(content);
    Trim(PRIVATE);
    if (m_window) {
        // Unread messages of all conversations share one list, so this partner's are picked out in
        // order.
        ContentList partnerUnread;
        for (const NiPointer<ChatContent>& c : m_privateUnread) {
            if (c->partner == content->partner) {
                partnerUnread.AddToTail(c);
            }
        }
        m_window->AddChatContentPrivate(content->partner, partnerUnread, true);
    }
}

// Notes an id once, in order of first appearance, and leaves out the own player. The window hears
// only of the new one; GiveSpeakers hands over the full list.
void ChatUIServiceUtil::NoteSpeaker(CUtlVector<int>& list, int id, void (IDelegate::*tell)(CUtlVector<PlayerInfo>)) {
    if (id == OwnId() || list.HasElement(id)) {
        return;
    }
    list.AddToTail(id);
    if (m_window) {
        CUtlVector<PlayerInfo> one;
        one.AddToTail(getPlayerInfoByPid(id));
        (m_window->*tell)(one);
    }
}

// One reply releases every waiting message of that sender, in all three channels and in arrival
// order within each.
void ChatUIServiceUtil::OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) {
    for (auto i = players.FirstInorder(); players.IsValidIndex(i); i = players.NextInorder(i)) {
        const int id = players.Key(i);
        PlayerInfo info;
        info.playerId = id;
        info.name = players.Element(i).name;
        info.gender = players.Element(i).gender;
        m_players.InsertOrReplace(id, info);
        const Kind kinds[] = {WORLD, SCENE, PRIVATE};
        for (Kind kind : kinds) {
            ContentList& waiting = kind == WORLD ? m_world.waiting : kind == SCENE ? m_scene.waiting : m_privateWaiting;
            int w = 0;
            while (w < waiting.Count()) {
                // This pointer keeps the message alive once Remove has taken it out of the list.
                NiPointer<ChatContent> content = waiting[w];
                if (content->sender != id) {
                    ++w;
                    continue;
                }
                content->name = info.name;
                content->gender = info.gender;
                // The next message slides into index w, so w must not advance here.
                waiting.Remove(w);
                AddToChannel(kind, content);
            }
        }
    }
}

void ChatUIServiceUtil::addUpdateNewCountCallback(IUpdateNewCountCallback* listener) {
    if (listener && !m_countListeners.HasElement(listener)) {
        m_countListeners.AddToTail(listener);
    }
    // Recounts and reports to all listeners, so a new one shows the right number at once.
    updateNewCount();
}

void ChatUIServiceUtil::removeUpdateNewCoutCallback(IUpdateNewCountCallback* listener) {
    m_countListeners.FindAndRemove(listener);
}

void ChatUIServiceUtil::RemoveDelegate(IDelegate* window) {
    // If a new window registers before the old one withdraws, the old one's call leaves the new
    // one in place.
    if (m_window == window) {
        m_window = nullptr;
    }
}

void ChatUIServiceUtil::incrementNewCount() {
    ++m_newCount;
    ReportCount();
}

void ChatUIServiceUtil::updateNewCount() {
    // Counts the unread lists only; messages waiting for a name are not part of this sum.
    m_newCount = m_world.unread.Count() + m_scene.unread.Count() + m_privateUnread.Count();
    ReportCount();
}

void ChatUIServiceUtil::ReportCount() {
    // A listener may add or remove listeners while being told, so the loop runs over a copy and
    // skips those removed meanwhile.
    CUtlVector<IUpdateNewCountCallback*> listeners = m_countListeners;
    for (IUpdateNewCountCallback* listener : listeners) {
        if (m_countListeners.HasElement(listener)) {
            listener->UpdateNewCount(m_newCount);
        }
    }
}

ChatUIServiceUtil::PlayerInfo ChatUIServiceUtil::getPlayerInfoByPid(int pid) const {
    const auto i = m_players.Find(pid);
    if (m_players.IsValidIndex(i)) {
        return m_players.Element(i);
    }
    PlayerInfo info;
    info.playerId = pid;
    return info;
}

void ChatUIServiceUtil::GiveSpeakers(const CUtlVector<int>& ids, void (IDelegate::*give)(CUtlVector<PlayerInfo>)) {
    if (!m_window) {
        return;
    }
    CUtlVector<PlayerInfo> players;
    for (int id : ids) {
        players.AddToTail(getPlayerInfoByPid(id));
    }
    (m_window->*give)(players);
}

void ChatUIServiceUtil::reqInitWorldMan() { GiveSpeakers(m_worldSpeakers, &IDelegate::AddWorldMan); }

void ChatUIServiceUtil::reqInitSceneMan() { GiveSpeakers(m_sceneSpeakers, &IDelegate::AddSceneMan); }

void ChatUIServiceUtil::reqInitLinkMan() { GiveSpeakers(m_contacts, &IDelegate::AddLinkMan); }

// Joins unread to read, then hands out the page that ends just before position and moves position
// to its start. With 23 messages and position 23, the pages are 13 to 22, 3 to 12 and 0 to 2;
// position is then 0 and OlderContent reports that nothing older is left.
void ChatUIServiceUtil::readContent(ContentList& read, ContentList& unread, int& position, ContentList& out) {
    read.AddVectorToTail(unread);
    unread.RemoveAll();
    // Keeps the page inside the list if position lies beyond its end.
    int end = position < read.Count() ? position : read.Count();
    position = position > kPageSize ? position - kPageSize : 0;
    for (int i = position; i < end; ++i) {
        out.AddToTail(read[i]);
    }
}

void ChatUIServiceUtil::InitContent(Channel& channel, void (IDelegate::*give)(ContentList&, bool)) {
    // Unread messages count too, because readContent appends them before it cuts the page.
    channel.position = channel.read.Count() + channel.unread.Count();
    ContentList page;
    readContent(channel.read, channel.unread, channel.position, page);
    if (m_window) {
        (m_window->*give)(page, true);
    }
}

void ChatUIServiceUtil::OlderContent(Channel& channel, void (IDelegate::*give)(ContentList&, bool)) {
    if (channel.position < 1) {
        if (m_window) {
            m_window->InformNoOldContent();
        }
        return;
    }
    ContentList page;
    readContent(channel.read, channel.unread, channel.position, page);
    if (m_window) {
        (m_window->*give)(page, false);
    }
}

void ChatUIServiceUtil::reqInitContentWorld() { InitContent(m_world, &IDelegate::AddChatContentWorld); }

void ChatUIServiceUtil::reqInitContentScene() { InitContent(m_scene, &IDelegate::AddChatContentScene); }

void ChatUIServiceUtil::reqContentWorld() { OlderContent(m_world, &IDelegate::AddChatContentWorld); }

void ChatUIServiceUtil::reqContentScene() { OlderContent(m_scene, &IDelegate::AddChatContentScene); }

// Works on copies, so paging a private conversation marks nothing as read; onReadContentPrivate
// does that. Read messages come first, as in the public channels.
void ChatUIServiceUtil::PrivateCopies(int partner, ContentList& read, ContentList& unread) const {
    for (const NiPointer<ChatContent>& c : m_privateRead) {
        if (c->partner == partner) {
            read.AddToTail(c);
        }
    }
    for (const NiPointer<ChatContent>& c : m_privateUnread) {
        if (c->partner == partner) {
            unread.AddToTail(c);
        }
    }
}

void ChatUIServiceUtil::reqInitContentPrivate(int partner) {
    if (!m_contacts.HasElement(partner)) {
        return;
    }
    ContentList read;
    ContentList unread;
    PrivateCopies(partner, read, unread);
    int position = read.Count() + unread.Count();
    ContentList page;
    readContent(read, unread, position, page);
    // Kept per partner, as an index into that partner's messages alone, so switching conversations
    // does not lose the place.
    m_privatePositions.InsertOrReplace(partner, position);
    if (m_window) {
        m_window->AddChatContentPrivate(partner, page, true);
    }
}

void ChatUIServiceUtil::reqContentPrivate(int partner) {
    const auto i = m_privatePositions.Find(partner);
    // A partner whose conversation was never opened has no entry and is treated as having nothing
    // older.
    int position = m_privatePositions.IsValidIndex(i) ? m_privatePositions.Element(i) : 0;
    if (position < 1) {
        if (m_window) {
            m_window->InformNoOldContent();
        }
        return;
    }
    ContentList read;
    ContentList unread;
    PrivateCopies(partner, read, unread);
    ContentList page;
    readContent(read, unread, position, page);
    m_privatePositions.InsertOrReplace(partner, position);
    if (m_window) {
        m_window->AddChatContentPrivate(partner, page, false);
    }
}

void ChatUIServiceUtil::onReadContentWorld() {
    m_world.read.AddVectorToTail(m_world.unread);
    m_world.unread.RemoveAll();
    updateNewCount();
}

void ChatUIServiceUtil::onReadContentScene() {
    m_scene.read.AddVectorToTail(m_scene.unread);
    m_scene.unread.RemoveAll();
    updateNewCount();
}

// Moves only this partner's messages and keeps their order, so the stored position still points at
// the same message.
void ChatUIServiceUtil::onReadContentPrivate(int partner) {
    int i = 0;
    while (i < m_privateUnread.Count()) {
        if (m_privateUnread[i]->partner == partner) {
            m_privateRead.AddToTail(m_privateUnread[i]);
            m_privateUnread.Remove(i);
        } else {
            ++i;
        }
    }
    updateNewCount();
}

void ChatUIServiceUtil::clearSceneContent() {
    m_scene.read.RemoveAll();
    m_scene.unread.RemoveAll();
    // With position 0, a request for older scene messages gets InformNoOldContent until
    // reqInitContentScene finds more than one page.
    m_scene.position = 0;
    m_sceneSpeakers.RemoveAll();
}

// Forgets messages, speakers and positions but keeps names, numbering, window and listeners. A
// lookup reply that comes later finds nothing waiting and only fills the cache.
void ChatUIServiceUtil::clearAll() {
    for (Channel* channel : {&m_world, &m_scene}) {
        *channel = Channel();
    }
    m_privatePositions.RemoveAll();
    m_privateWaiting.RemoveAll();
    m_privateRead.RemoveAll();
    m_privateUnread.RemoveAll();
    m_contacts.RemoveAll();
    m_worldSpeakers.RemoveAll();
    m_sceneSpeakers.RemoveAll();
    m_newCount = 0;
    ReportCount();
}

// Runs after each append. The waiting list has its own cap, apart from the one that read and
// unread share; for private messages both caps cover all partners together.
void ChatUIServiceUtil::Trim(Kind kind) {
    bool dropped = false;
    if (kind == PRIVATE) {
        while (m_privateRead.Count() + m_privateUnread.Count() > kMaxMessages) {
            dropped = true;
            if (m_privateRead.Count() > 0) {
                // Removing the oldest message shifts its partner's indices down by one, so that
                // position follows: 13 becomes 12 and marks the same message. Other partners'
                // positions are untouched. This must come before Remove, which takes away the
                // element the partner is read from.
                const auto i = m_privatePositions.Find(m_privateRead[0]->partner);
                if (m_privatePositions.IsValidIndex(i) && m_privatePositions.Element(i) > 0) {
                    --m_privatePositions.Element(i);
                }
                m_privateRead.Remove(0);
            } else {
                m_privateUnread.Remove(0);
            }
        }
        while (m_privateWaiting.Count() > kMaxMessages) {
            m_privateWaiting.Remove(0);
        }
    } else {
        Channel& channel = kind == WORLD ? m_world : m_scene;
        while (channel.read.Count() + channel.unread.Count() > kMaxMessages) {
            dropped = true;
            if (channel.read.Count() > 0) {
                channel.read.Remove(0);
                if (channel.position > 0) {
                    --channel.position;
                }
            } else {
                channel.unread.Remove(0);
            }
        }
        while (channel.waiting.Count() > kMaxMessages) {
            channel.waiting.Remove(0);
        }
    }
    // A dropped message may have been unread, so the count is rebuilt from the lists.
    if (dropped) {
        updateNewCount();
    }
}
