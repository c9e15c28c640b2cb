#pragma once

#include <string>

#include "stage/Avatar.h"
#include "stage/Role.h"

// A figure the server places in a stage. NPCs never walk. Engine thread.
class Npc : public Role, public NpcAvatar::IDelegate {
public:
    // The NPC manager: the role's operations and the touch of an NPC.
    class IDelegate : public Role::IDelegate {
    public:
        virtual void OnNpcHited(int npcId) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kMaxName = 128;
    // Smallest wire size: id, body, x, y and an empty name.
    static constexpr int kMinWireSize = 4 + NpcAvatar::kMinWireSize + 4 + 4 + 2;

    explicit Npc(IDelegate* delegate);
    ~Npc() override;

    // The NPC record: id, body item id, x, y, name (at most 128 bytes; a longer one is stepped over).
    bool Deserialize(CUtlBuffer& buffer) override;
    NiPointer<Avatar> AllocateAvatar() override;
    virtual void UpdateTaskState(int state) { m_taskState = state; }
    // The child touched the figure.
    void OnTouchBegan() override;

    int GetTaskState() const { return m_taskState; }
    void SetNpcDelegate(IDelegate* delegate);

private:
    IDelegate* m_npcDelegate;
    int m_taskState;
};
