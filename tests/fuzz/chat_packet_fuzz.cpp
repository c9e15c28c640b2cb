// Chat messages from the server, 0x145C00 with any sub-command: the first byte is the sub-command, the rest
// the body. Whatever the bytes, a stored voice carries at most 61,440 bytes of audio, and the store never
// holds more than its cap however many messages come.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "QuietSpew.h"
#include "chat/ChatCmdUtil.h"
#include "chat/ChatUIServiceUtil.h"
#include "public/network/packet/PacketBase.h"

namespace {

// Sees every message the store hands over.
class Window : public ChatUIServiceUtil::IDelegate {
public:
    void AddChatContentWorld(ChatUIServiceUtil::ContentList& list, bool) override { Check(list); }
    void AddChatContentScene(ChatUIServiceUtil::ContentList& list, bool) override { Check(list); }
    void AddChatContentPrivate(int, ChatUIServiceUtil::ContentList& list, bool) override { Check(list); }
    void InformNoOldContent() override {}
    void AddWorldMan(CUtlVector<ChatUIServiceUtil::PlayerInfo>) override {}
    void AddSceneMan(CUtlVector<ChatUIServiceUtil::PlayerInfo>) override {}
    void AddLinkMan(CUtlVector<ChatUIServiceUtil::PlayerInfo>) override {}

    static void Check(const ChatUIServiceUtil::ContentList& list) {
        if (list.Count() > ChatUIServiceUtil::kMaxMessages) std::abort();
        for (const auto& content : list) {
            if (content->audioLength < 0 || content->audioLength > ChatCmdUtil::kMaxAudio ||
                content->audio.size() != static_cast<size_t>(content->audioLength)) {
                std::abort();
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static Window window;
    static int runs = 0;
    ChatUIServiceUtil* store = ChatUIServiceUtil::Instance();
    if (runs++ % 5000 == 0) {
        store->Reset();  // look-ups never answered would otherwise pile up in the look-up service
    }
    store->SetDelegate(&window);
    const int length = static_cast<int>(size - 1 > static_cast<size_t>(PacketBase::kBodyCapacity)
                                             ? PacketBase::kBodyCapacity
                                             : size - 1);
    PacketBase packet(0x145C00, data[0] % 6);
    packet.GetBody().Put(data + 1, length);
    ChatCmdUtil::Instance()->OnPacketArrived(packet);
    // Some messages become read, so the cap works on both lists.
    if (data[0] & 0x80) {
        store->onReadContentWorld();
        store->onReadContentScene();
    }
    if (store->GetNewCount() < 0) std::abort();
    return 0;
}
