#include "util/RankingCmdUtil.h"

#include "base/Spew.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"

RankingCmdUtil* RankingCmdUtil::Instance() {
    static RankingCmdUtil s_instance;
    return &s_instance;
}

RankingCmdUtil::RankingCmdUtil() : m_packetHandler(new PacketHandler()), m_delegate(nullptr), m_packetDelegate(nullptr) {
    m_packetHandler->AddHandler(static_cast<int>(network::opcode::kRanking), this);
}

RankingCmdUtil::~RankingCmdUtil() { m_packetHandler->RemoveHandler(static_cast<int>(network::opcode::kRanking)); }

void RankingCmdUtil::RemoveDelegate(IDelegate* delegate) {
    if (m_delegate == delegate) {
        m_delegate = nullptr;
    }
}

void RankingCmdUtil::RemovePacketDelegate(IPacketDelegate* delegate) {
    if (m_packetDelegate == delegate) {
        m_packetDelegate = nullptr;
    }
}

void RankingCmdUtil::Send(PacketBase& packet) {
    if (m_packetDelegate) {
        m_packetDelegate->SendPacket(packet);
    }
}

void RankingCmdUtil::SendReqRankList(int type, int start, int count) {
    PacketBase packet(network::opcode::kReqRanking, KIND_RANK_LIST);
    packet.GetBody().PutInt(type);
    packet.GetBody().PutInt(start);
    packet.GetBody().PutInt(count);
    Send(packet);
}

void RankingCmdUtil::SendReqMyRankInfo(int type) {
    PacketBase packet(network::opcode::kReqRanking, KIND_MY_RANK);
    packet.GetBody().PutInt(type);
    Send(packet);
}

void RankingCmdUtil::SendReqOtherRankInfo(int type, int player) {
    PacketBase packet(network::opcode::kReqRanking, KIND_OTHER_RANK);
    packet.GetBody().PutInt(type);
    packet.GetBody().PutInt(player);
    Send(packet);
}

void RankingCmdUtil::SendReqTotalValue(int type) {
    PacketBase packet(network::opcode::kReqRanking, KIND_TOTAL_VALUE);
    packet.GetBody().PutInt(type);
    Send(packet);
}

void RankingCmdUtil::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() == network::opcode::kRanking) {
        OnCmd(packet);
    }
}

void RankingCmdUtil::OnCmd(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    const int kind = body.GetInt();
    switch (kind) {
        case KIND_RANK_LIST: {
            const int type = body.GetInt();
            const int second = body.GetInt();
            const int n = body.GetInt();
            if (!body.IsValid()) {
                break;
            }
            // Only whole pairs count: a list cut short is delivered as far as it goes.
            CUtlVector<int> list;
            int pairs = 0;
            for (; pairs < n; ++pairs) {
                const int id = body.GetInt();
                const int value = body.GetInt();
                if (!body.IsValid()) {
                    Warning("RankingCmdUtil: rank list of type %d cut after %d of %d entries\n", type, pairs, n);
                    break;
                }
                list.AddToTail(id);
                list.AddToTail(value);
            }
            if (m_delegate) {
                m_delegate->onRankList(type, list, second, pairs);
            }
            return;
        }
        case KIND_MY_RANK: {
            const int type = body.GetInt();
            const int rank = body.GetInt();
            const int score = rank != -1 ? body.GetInt() : 0;
            if (!body.IsValid()) {
                break;
            }
            if (m_delegate) {
                m_delegate->onMyRankInfo(type, rank, score);
            }
            return;
        }
        case KIND_OTHER_RANK: {
            const int type = body.GetInt();
            const int rank = body.GetInt();
            int valueA = 0;
            int valueB = -1;
            if (rank != -1) {
                valueA = body.GetInt();
                valueB = body.GetInt();
            }
            if (!body.IsValid()) {
                break;
            }
            if (m_delegate) {
                m_delegate->onOtherRankInfo(type, valueB, rank, valueA);
            }
            return;
        }
        default:
            // Kind 4 (a total value) and unknown kinds reach no one.
            return;
    }
    Warning("RankingCmdUtil: kind %d reply too short, dropped\n", kind);
}
