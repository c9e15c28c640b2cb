/*
 * A game state whose packets, state changes, commands, handlers and scene changes are all accepted
 * and dropped; only the parent reaches the base.
 */
#include "mathlogic/Module.h"

#include "network/PacketHandler.h"

namespace mathlogic {

Module::Module(GameState::IDelegate* parent, const std::string& /*param*/) : GameState(parent) {}

void Module::SendPacket(PacketBase&) {}

void Module::ChangeState(const std::string&, int, int) {}

void Module::ChangeState(const std::string&, const std::string&, const std::string&) {}

void Module::RunCmd(const std::string&, int) {}

// The handler is not kept: the pointer passed by value goes away with the call.
void Module::AddPacketHandler(NiPointer<PacketHandler>) {}

void Module::RemovePacketHandler(NiPointer<PacketHandler>) {}

void Module::ChangeScene(void*, int) {}

}  // namespace mathlogic
