#pragma once

#include <initializer_list>

#include "base/NiPointer.h"
#include "network/PacketHandler.h"
#include "public/network/packet/IPacketListener.h"
#include "util/CUtlVector.h"

class PacketBase;

// Rank lists and single ranks for the one window that currently shows ranks. Replies come back through the
// session's handler list, on the engine thread.
class RankingCmdUtil : public IPacketListener {
public:
    // Request sub-commands and reply kinds.
    enum Kind {
        KIND_RANK_LIST = 1,
        KIND_MY_RANK = 2,
        KIND_OTHER_RANK = 3,
        KIND_TOTAL_VALUE = 4,
    };

    class IDelegate {
    public:
        // list: the pairs in wire order (user id, value, user id, value, ...); count: the number of pairs.
        virtual void onRankList(int type, CUtlVector<int>& list, int second, int count) = 0;
        // value 0 when rank is -1 (not ranked).
        virtual void onMyRankInfo(int type, int rank, int value) = 0;
        // userId -1 and value 0 when rank is -1.
        virtual void onOtherRankInfo(int type, int userId, int rank, int value) = 0;

    protected:
        ~IDelegate() = default;
    };

    class IPacketDelegate {
    public:
        virtual void SendPacket(PacketBase& packet) = 0;

    protected:
        ~IPacketDelegate() = default;
    };

    static RankingCmdUtil* Instance();

    void OnPacketArrived(PacketBase& packet) override;
    virtual ~RankingCmdUtil();

    // The window that shows ranks; it withdraws itself when it closes.
    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    void RemoveDelegate(IDelegate* delegate);
    IDelegate* GetDelegate() const { return m_delegate; }

    // The module that sends the requests; until one is set, requests are dropped. It withdraws itself when
    // it shuts down.
    void SetPacketDelegate(IPacketDelegate* delegate) { m_packetDelegate = delegate; }
    void RemovePacketDelegate(IPacketDelegate* delegate);

    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_packetHandler; }

    // Each returns false, having sent nothing, while no module sends the requests.
    bool SendReqRankList(int type, int start, int count);
    bool SendReqMyRankInfo(int type);
    bool SendReqOtherRankInfo(int type, int player);
    bool SendReqTotalValue(int type);

    void OnCmd(PacketBase& packet);

private:
    RankingCmdUtil();

    // One request of that kind, its body the ints in order; dropped without a packet delegate.
    bool SendRequest(int kind, std::initializer_list<int> values);

    NiPointer<PacketHandler> m_packetHandler;
    IDelegate* m_delegate;
    IPacketDelegate* m_packetDelegate;
};
