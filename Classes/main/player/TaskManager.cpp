/*
 * Routes kTask packets by sub-command into the task list inherited from player::TaskManager, and
 * sends requests under kReqTask with numbers from the same SubCommand enum. The list, added and
 * params bodies can be found malformed, and they share one warning at the end of OnPacketArrived.
 * Outgoing packets pass through SendPacket, which does nothing without an owner.
 */
#include "player/TaskManager.h"

#include "network/BodyRead.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"

// The service is stored twice: the base takes it as its own listener interface, and m_owner keeps
// the derived type because SendPacket is declared there. It is not deleted here.
TaskManager::TaskManager(IService* service)
    : player::TaskManager(service), m_handler(new PacketHandler()), m_owner(service) {
    m_handler->AddHandler(static_cast<int>(network::opcode::kTask), this);
}

TaskManager::~TaskManager() { m_handler->RemoveHandler(static_cast<int>(network::opcode::kTask)); }

void TaskManager::SendPacket(PacketBase& packet) {
    if (m_owner) {
        m_owner->SendPacket(packet);
    }
}

void TaskManager::ReqList() {
    PacketBase packet(network::opcode::kReqTask, SUB_LIST);
    SendPacket(packet);
}

// Accept and complete share one body layout, a single int holding the task id.
void TaskManager::SendId(int sub, int id) {
    PacketBase packet(network::opcode::kReqTask, static_cast<uint32_t>(sub));
    packet.GetBody().PutInt(id);
    SendPacket(packet);
}

void TaskManager::SendTaskAccept(int id) { SendId(SUB_ACCEPT, id); }

void TaskManager::SendTaskComplete(int id) { SendId(SUB_COMPLETE, id); }

void TaskManager::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != network::opcode::kTask) {
        return;
    }
    CUtlBuffer& body = packet.GetBody();
    bool wellFormed = true;
    switch (packet.GetSubCmd()) {
        case SUB_LIST:
            wellFormed = Deserialize(body);
            break;
        case SUB_ADDED:
            wellFormed = OnAddTask(body);
            break;
        case SUB_REMOVED:
            RemoveTask(body.GetInt());
            break;
        case SUB_PARAMS:
            wellFormed = OnUpdateTaskParams(body);
            break;
        case SUB_FINISHED:
            OnAddTaskToHistory(body);
            break;
        case SUB_ACCEPT:
            OnAcceptTask();
            break;
        case SUB_COMPLETE:
            OnCompleteTask();
            break;
        case SUB_DROPPED:
            OnDropTask();
            break;
        case SUB_STEP_REWARD:
            OnTaskStepReward();
            break;
        default:
            break;
    }
    if (!wellFormed) {
        network::WarnMalformed("TaskManager", packet.GetOpcode(), packet.GetSubCmd());
    }
}

bool TaskManager::OnAddTask(CUtlBuffer& buffer) {
    // A second buffer over the unread bytes, so that what RecordFits reads does not move the
    // position of the real one; Deserialize below must still start at the beginning of the record.
    // A negative remainder becomes a length of 0.
    CUtlBuffer view(buffer.Base() + buffer.TellGet(), buffer.GetBytesRemaining() > 0 ? buffer.GetBytesRemaining() : 0,
                    true);
    if (!RecordFits(view)) {
        return false;
    }
    NiPointer<player::Task> task = AllocateTask(0);
    if (task) {
        // The task is filled before it is added, so the list does not receive one that still has
        // the placeholder id 0.
        task->Deserialize(buffer);
        AddTask(task);
    }
    return true;
}

bool TaskManager::OnUpdateTaskParams(CUtlBuffer& buffer) {
    NiPointer<player::Task> task = GetTask(buffer.GetInt());
    // An id that is not in the list is no malformed body: the parameters stay unread and no
    // warning follows.
    if (!task) {
        return true;
    }
    // Removes every parameter unreported, then reports each one read; a malformed count changes nothing.
    return task->GetParams().Deserialize(buffer);
}

void TaskManager::OnAddTaskToHistory(CUtlBuffer& buffer) {
    // Two statements fix the reading order, id before time; as arguments of one call the reads
    // could happen in either order.
    const int id = buffer.GetInt();
    const int time = buffer.GetInt();
    SetHistory(id, time);
}
