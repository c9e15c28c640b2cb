#pragma once

#include <cstdint>

#include "base/NiPointer.h"
#include "public/network/packet/PacketBase.h"
#include "stage/Npc.h"
#include "util/CUtlVector.h"

// The NPCs of a stage, read from the server's NPC commands. NPCs never walk, so the role operations do
// nothing. Engine thread.
class NpcManager : public Npc::IDelegate {
public:
    // The stage.
    class IDelegate {
    public:
        virtual void OnAddNpc(Npc* npc) = 0;
        virtual void OnRemoveNpc(Npc* npc) = 0;
        virtual void OnNpcHited(int npcId) = 0;
        virtual void GetSceneSize(int32_t& width, int32_t& height) = 0;

    protected:
        ~IDelegate() = default;
    };

    explicit NpcManager(IDelegate* delegate = nullptr) : m_delegate(delegate) {}
    virtual ~NpcManager();

    NpcManager(const NpcManager&) = delete;
    NpcManager& operator=(const NpcManager&) = delete;

    void GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) override;
    void OnPosUpdated(Role* role) override;
    void GetSceneSize(int32_t& width, int32_t& height) override;
    void OnRoleMoveDone(Role* role) override;
    void OnRoleMoveStart(Role* role) override;
    void OnNpcHited(int npcId) override;

    // A new NPC with this manager as its delegate and its avatar made.
    virtual NiPointer<Npc> AllocateNpc();
    // Appends (an id may be listed twice) and tells the stage.
    void AddNpc(NiPointer<Npc> npc);
    // Removes that very NPC when listed, then tells the stage (also when it was not listed).
    void RemoveNpc(NiPointer<Npc> npc);
    NiPointer<Npc> GetNpc(int npcId) const;
    const CUtlVector<NiPointer<Npc>>& GetNpcs() const { return m_npcs; }

    // 0x145A08 by its sub-command: 1 list, 2 add, 3 remove, 5 task states; 100 to 103 are read and dropped.
    // A count below 0 or beyond what the body can hold drops the rest of the packet with one warning.
    void OnNpcCmd(PacketBase& packet);

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    IDelegate* GetDelegate() const { return m_delegate; }

private:
    void ReadNpcs(PacketBase& packet);

    CUtlVector<NiPointer<Npc>> m_npcs;
    IDelegate* m_delegate;
};
