#pragma once

// The parent of the states a fuzz target feeds: its dispatcher lists their handlers; what they ask of it
// goes nowhere.
#include <string>

#include "game/GameState.h"
#include "network/PacketHandler.h"
#include "network/PacketHandlerManager.h"

namespace fuzzsupport {

class SilentParent : public GameState::IDelegate {
public:
    void ChangeState(const std::string&, int, int) override {}
    void ChangeState(const std::string&, const std::string&, const std::string&) override {}
    void RunCmd(const std::string&, int) override {}
    void SendPacket(PacketBase&) override {}
    void AddPacketHandler(NiPointer<PacketHandler> handler) override { dispatcher.AddHandler(handler); }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override { dispatcher.RemoveHandler(handler); }
    void ChangeScene(void*, int) override {}
    PacketHandlerManager dispatcher;
};

}  // namespace fuzzsupport
