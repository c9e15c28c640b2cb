#pragma once

#include "base/NiPointer.h"
#include "network/PacketHandler.h"
#include "player/data/Task.h"
#include "public/network/packet/IPacketListener.h"

class PacketBase;

// The packet side of the task list, owned by the player session, which is its first listener and its
// sender. Engine thread.
class TaskManager : public player::TaskManager, public IPacketListener {
public:
    class IService : public player::TaskManager::IService {
    public:
        virtual void SendPacket(PacketBase& packet) = 0;

    protected:
        ~IService() = default;
    };

    enum SubCommand {
        SUB_LIST = 0,
        SUB_ACCEPT = 1,
        SUB_COMPLETE = 2,
        SUB_ADDED = 3,
        SUB_REMOVED = 4,
        SUB_DROPPED = 5,
        SUB_PARAMS = 6,
        SUB_FINISHED = 7,
        SUB_STEP_REWARD = 8,
    };

    explicit TaskManager(IService* service);
    ~TaskManager() override;

    void OnPacketArrived(PacketBase& packet) override;

    void SendPacket(PacketBase& packet);
    void ReqList();
    void SendTaskAccept(int id);
    void SendTaskComplete(int id);
    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_handler; }

private:
    // Each returns false when its body is malformed (nothing changed).
    bool OnAddTask(CUtlBuffer& buffer);
    bool OnUpdateTaskParams(CUtlBuffer& buffer);
    void OnAddTaskToHistory(CUtlBuffer& buffer);
    void OnAcceptTask() {}
    void OnCompleteTask() {}
    void OnDropTask() {}
    void OnTaskStepReward() {}
    void SendId(int sub, int id);

    NiPointer<PacketHandler> m_handler;
    IService* m_owner;
};
