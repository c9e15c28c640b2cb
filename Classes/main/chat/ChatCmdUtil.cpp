/*
 * Translates between chat calls and chat packets. Outgoing texts and recordings are written into a
 * kReqChat packet and handed to the delegate; arriving kChat packets are split by subcommand, and
 * the voices among them go on to ChatUIServiceUtil. It also stands between VoiceUtil and the
 * window: a finished recording comes in through OnVoiceResult and is passed to the registered
 * callback. The delegate and the callback are plain pointers, so their owners must withdraw them
 * before they go away.
 */
#include "chat/ChatCmdUtil.h"

#include "chat/ChatUIServiceUtil.h"
#include "game/Game.h"
#include "network/BodyRead.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"

namespace {

constexpr int kMaxVoiceText = 1024;
constexpr int kMaxName = 128;
constexpr int kMaxPrivateText = 512;

// The audio of a received voice: its length must be 0 to 61,440 and within the body.
bool ReadAudio(CUtlBuffer& body, const char*& data, int& length) {
    length = body.GetInt();
    // The remaining bytes are tested before the position moves, so a length of 500 with 300 bytes
    // left is refused. IsValid catches a length that was itself cut off.
    if (length < 0 || length > ChatCmdUtil::kMaxAudio || length > body.GetBytesRemaining() || !body.IsValid()) {
        return false;
    }
    // Points into the packet's body without copying, so it holds only as long as that body does.
    data = reinterpret_cast<const char*>(body.Base() + body.TellGet());
    body.SeekGet(CUtlBuffer::SEEK_CURRENT, length);
    return true;
}

}  // namespace

ChatCmdUtil* ChatCmdUtil::Instance() {
    // Made on the first call, which also registers the packet handler entry and the voice
    // delegate; this function never deletes it.
    static ChatCmdUtil* const s_instance = new ChatCmdUtil();
    return s_instance;
}

ChatCmdUtil::ChatCmdUtil() : m_packetHandler(new PacketHandler()), m_delegate(nullptr), m_voiceCallback(nullptr) {
    m_packetHandler->AddHandler(static_cast<int>(network::opcode::kChat), this);
    VoiceUtil::Init();
    VoiceUtil::SetDelegate(this);
}

ChatCmdUtil::~ChatCmdUtil() {
    m_packetHandler->RemoveHandler(static_cast<int>(network::opcode::kChat));
    // Another delegate may have taken over since the constructor; that one stays.
    if (VoiceUtil::GetDelegate() == this) {
        VoiceUtil::SetDelegate(nullptr);
    }
}

int ChatCmdUtil::GetActorId() {
    Actor* actor = Game::Instance()->GetPlayer();
    return actor ? actor->GetUserId() : 0;
}

void ChatCmdUtil::RemoveDelegate(IDelegate* delegate) {
    if (m_delegate == delegate) {
        m_delegate = nullptr;
    }
}

void ChatCmdUtil::RemoveVoiceResultCallback(IVoiceResultCallback* callback) {
    if (m_voiceCallback == callback) {
        m_voiceCallback = nullptr;
    }
}

void ChatCmdUtil::OnVoiceResult(const char* text, const char* data, int length) {
    if (!m_voiceCallback) {
        return;
    }
    // Bad audio costs only the audio: the text still goes on. The data pointer is passed
    // unchanged, so the callback must go by the length.
    if (length < 0 || length > kMaxAudio || !data) {
        length = 0;
    }
    m_voiceCallback->OnVoiceResult(text ? text : "", data, length);
}

void ChatCmdUtil::Send(PacketBase& packet) {
    // Without a delegate the packet is dropped and the caller is not told.
    if (m_delegate) {
        m_delegate->SendPacket(packet);
    }
}

void ChatCmdUtil::SendPublicChat(const std::string& text) {
    PacketBase packet(network::opcode::kReqChat, SUB_PUBLIC_TEXT);
    packet.GetBody().PutUTF(text);
    Send(packet);
}

void ChatCmdUtil::SendPrivateChat(int partner, const std::string& text) {
    PacketBase packet(network::opcode::kReqChat, SUB_PRIVATE_TEXT);
    packet.GetBody().PutUTF(text);
    packet.GetBody().PutInt(partner);
    packet.GetBody().PutInt(0);
    Send(packet);
}

// Writes the text, the partner if given, the audio length and then the bytes. A null partner
// leaves the field out altogether, which is not the same as sending 0. 61,440 bytes go out whole;
// 61,441 become length 0 with no bytes after it.
void ChatCmdUtil::SendVoice(int sub, const std::string& text, const int* partner, const char* data, int length) {
    if (length < 0 || length > kMaxAudio || !data) {
        length = 0;
    }
    PacketBase packet(network::opcode::kReqChat, static_cast<uint32_t>(sub));
    CUtlBuffer& body = packet.GetBody();
    body.PutUTF(text);
    if (partner) {
        body.PutInt(*partner);
    }
    body.PutInt(length);
    if (length > 0) {
        body.Put(data, length);
    }
    Send(packet);
}

void ChatCmdUtil::SendVoiceWorld(const std::string& text, const char* data, int length) {
    SendVoice(SUB_VOICE_WORLD, text, nullptr, data, length);
}

void ChatCmdUtil::SendVoiceScene(const std::string& text, const char* data, int length) {
    SendVoice(SUB_VOICE_SCENE, text, nullptr, data, length);
}

void ChatCmdUtil::SendVoicePrivate(int partner, const std::string& text, const char* data, int length) {
    SendVoice(SUB_VOICE_PRIVATE, text, &partner, data, length);
}

// Only the voice handlers report a malformed body; the text handlers return nothing, and unknown
// subcommands are ignored without a warning.
void ChatCmdUtil::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != network::opcode::kChat) {
        return;
    }
    CUtlBuffer& body = packet.GetBody();
    bool wellFormed = true;
    switch (packet.GetSubCmd()) {
        case SUB_PUBLIC_TEXT:
            OnPublicChat(body);
            break;
        case SUB_PRIVATE_TEXT:
            OnPrivateChat(body);
            break;
        case SUB_VOICE_WORLD:
            wellFormed = OnVoicePublic(body, true);
            break;
        case SUB_VOICE_SCENE:
            wellFormed = OnVoicePublic(body, false);
            break;
        case SUB_VOICE_PRIVATE:
            wellFormed = OnVoicePrivate(body);
            break;
        default:
            break;
    }
    if (!wellFormed) {
        network::WarnMalformed("ChatCmdUtil", packet.GetOpcode(), packet.GetSubCmd());
    }
}

// Read and dropped: the window shows voices only.
void ChatCmdUtil::OnPublicChat(CUtlBuffer& body) {
    std::string text;
    std::string name;
    network::ReadUTF(body, text, kMaxVoiceText);
    body.GetInt();
    network::ReadUTF(body, name, kMaxName);
}

void ChatCmdUtil::OnPrivateChat(CUtlBuffer& body) {
    const int sender = body.GetInt();
    // The echo of one's own message has a shorter body, with one int after the sender, so it must
    // be told apart before the name is read.
    if (sender == GetActorId()) {
        body.GetInt();
        return;
    }
    std::string name;
    std::string text;
    network::ReadUTF(body, name, kMaxName);
    network::ReadUTF(body, text, kMaxPrivateText);
}

// The body holds the text, the audio, the sender and a name. The sender lies behind the audio, so
// a bad audio length makes the rest unreadable and ends the message.
bool ChatCmdUtil::OnVoicePublic(CUtlBuffer& body, bool world) {
    std::string text;
    network::ReadUTF(body, text, kMaxVoiceText);
    const char* data = nullptr;
    int length = 0;
    if (!ReadAudio(body, data, length)) {
        return false;
    }
    const int sender = body.GetInt();
    std::string unused;
    network::ReadUTF(body, unused, kMaxName);
    // The audio still points into the packet here and is valid only during the store's call.
    if (world) {
        ChatUIServiceUtil::Instance()->OnVoiceWorld(sender, text, data, length);
    } else {
        ChatUIServiceUtil::Instance()->OnVoiceScene(sender, text, data, length);
    }
    return true;
}

// Here the sender comes first, then a name, the text and the audio. One's own echo counts as well
// formed but shows nothing, because ChatUI has already put that message in the store when sending.
bool ChatCmdUtil::OnVoicePrivate(CUtlBuffer& body) {
    const int sender = body.GetInt();
    if (sender == GetActorId()) {
        body.GetInt();
        return true;
    }
    std::string unused;
    std::string text;
    network::ReadUTF(body, unused, kMaxName);
    network::ReadUTF(body, text, kMaxPrivateText);
    const char* data = nullptr;
    int length = 0;
    if (!ReadAudio(body, data, length)) {
        return false;
    }
    // False marks a message from the partner; ChatUI passes true for its own.
    ChatUIServiceUtil::Instance()->OnVoicePrivate(sender, text, data, length, false);
    return true;
}
