#pragma once

#include <string>

#include "base/NiPointer.h"
#include "chat/VoiceUtil.h"
#include "network/PacketHandler.h"
#include "public/network/packet/IPacketListener.h"

class CUtlBuffer;
class PacketBase;

// The chat's packet service (0x125C00 out, 0x145C00 in): texts and voices of the world, the scene and
// private conversations. Incoming voices go to the chat store. Process-wide, engine thread.
class ChatCmdUtil : public IPacketListener, public VoiceUtil::IDelegate {
public:
    // The sender of the chat's packets: the player session.
    class IDelegate {
    public:
        virtual void SendPacket(PacketBase& packet) = 0;

    protected:
        ~IDelegate() = default;
    };

    // Where a finished recording goes: the chat window.
    class IVoiceResultCallback {
    public:
        virtual void OnVoiceResult(const std::string& text, const char* data, int length) = 0;

    protected:
        ~IVoiceResultCallback() = default;
    };

    enum SubCommand {
        SUB_PUBLIC_TEXT = 0,
        SUB_PRIVATE_TEXT = 1,
        SUB_VOICE_WORLD = 2,
        SUB_VOICE_SCENE = 3,
        SUB_VOICE_PRIVATE = 4,
    };

    // The most audio a message carries, both ways.
    static constexpr int kMaxAudio = 61440;

    static ChatCmdUtil* Instance();

    void OnPacketArrived(PacketBase& packet) override;
    virtual ~ChatCmdUtil();
    // The own player's user id, 0 without a player: the echo of one's own private message ends there.
    virtual int GetActorId();
    void OnVoiceResult(const char* text, const char* data, int length) override;

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    // Withdraws the sender only when it is the current one.
    void RemoveDelegate(IDelegate* delegate);
    IDelegate* GetDelegate() const { return m_delegate; }
    void SetVoiceResultCallback(IVoiceResultCallback* callback) { m_voiceCallback = callback; }
    void RemoveVoiceResultCallback(IVoiceResultCallback* callback);
    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_packetHandler; }

    void SendPublicChat(const std::string& text);
    void SendPrivateChat(int partner, const std::string& text);
    // A recording over 61,440 bytes goes without its audio.
    void SendVoiceWorld(const std::string& text, const char* data, int length);
    void SendVoiceScene(const std::string& text, const char* data, int length);
    void SendVoicePrivate(int partner, const std::string& text, const char* data, int length);

private:
    ChatCmdUtil();

    void OnPublicChat(CUtlBuffer& body);
    void OnPrivateChat(CUtlBuffer& body);
    // World and scene voices share their body; false when it is malformed (the message is dropped).
    bool OnVoicePublic(CUtlBuffer& body, bool world);
    bool OnVoicePrivate(CUtlBuffer& body);
    void SendVoice(int sub, const std::string& text, const int* partner, const char* data, int length);
    void Send(PacketBase& packet);

    NiPointer<PacketHandler> m_packetHandler;
    IDelegate* m_delegate;
    IVoiceResultCallback* m_voiceCallback;
};
