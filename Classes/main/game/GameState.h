#pragma once

#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "public/network/packet/IPacketListener.h"

class PacketBase;
class PacketHandler;

// A module, page or step of the app. States form a tree: requests travel up by name through the parent
// interface, actions travel down to the current child. Every state owns one packet handler for life and
// offers it to its parent while it is initialised.
class GameState : public NiRefObject, public IPacketListener {
public:
    // The parent of a state. Names a parent does not know go on to its own parent, up to the root.
    class IDelegate {
    public:
        virtual void ChangeState(const std::string& name, int a, int b) = 0;
        virtual void ChangeState(const std::string& name, const std::string& text, const std::string& extra) = 0;
        virtual void RunCmd(const std::string& name, int value) = 0;
        virtual void SendPacket(PacketBase& packet) = 0;
        virtual void AddPacketHandler(NiPointer<PacketHandler> handler) = 0;
        virtual void RemovePacketHandler(NiPointer<PacketHandler> handler) = 0;
        // scene: an engine scene; transition 0 none, 1 jump-zoom, 2 flip.
        virtual void ChangeScene(void* scene, int transition) = 0;

    protected:
        ~IDelegate() = default;
    };

    explicit GameState(IDelegate* delegate);
    ~GameState() override;

    // Subclasses call the base first, then build their screen.
    virtual void OnInit();
    // Subclasses tear their screen down, then call the base; the parent is forgotten afterwards.
    virtual void OnShutdown();
    virtual void OnUpdate();
    void OnPacketArrived(PacketBase& packet) override;
    virtual void SendPacket(PacketBase& packet);
    virtual void OnAction(const std::string& name);

    IDelegate* GetDelegate() const { return m_delegate; }
    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_packetHandler; }

protected:
    IDelegate* m_delegate;
    NiPointer<PacketHandler> m_packetHandler;
};
