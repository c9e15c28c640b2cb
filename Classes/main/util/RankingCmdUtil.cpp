/*
 * Sends ranking requests and hands the replies to a delegate. Requests share SendRequest, which
 * needs a packet delegate to carry them. Replies come in through the handler registered in the
 * constructor, and OnCmd reads their kind first and then the fields of that kind. The two
 * delegates are plain pointers, so their owners withdraw them through the Remove methods.
 */
#include "util/RankingCmdUtil.h"

#include "base/Spew.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"

// Built on the first call, which also registers the ranking handler; later calls return the same
// object.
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

// Writes the values as ints in the given order, so SendReqRankList(1, 0, 20) has the body 1, 0,
// 20. True means the packet was handed over, not that a reply will come.
bool RankingCmdUtil::SendRequest(int kind, std::initializer_list<int> values) {
    if (!m_packetDelegate) {
        return false;
    }
    PacketBase packet(network::opcode::kReqRanking, kind);
    for (int value : values) {
        packet.GetBody().PutInt(value);
    }
    m_packetDelegate->SendPacket(packet);
    return true;
}

bool RankingCmdUtil::SendReqRankList(int type, int start, int count) {
    return SendRequest(KIND_RANK_LIST, {type, start, count});
}

bool RankingCmdUtil::SendReqMyRankInfo(int type) { return SendRequest(KIND_MY_RANK, {type}); }

bool RankingCmdUtil::SendReqOtherRankInfo(int type, int player) { return SendRequest(KIND_OTHER_RANK, {type, player}); }

bool RankingCmdUtil::SendReqTotalValue(int type) { return SendRequest(KIND_TOTAL_VALUE, {type}); }

void RankingCmdUtil::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() == network::opcode::kRanking) {
        OnCmd(packet);
    }
}

// Fields must be read in the order they were written. In each case, break leads to the warning at
// the end and return skips it.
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
            // A count of zero or less runs no pass, and the delegate gets an empty list with 0
            // pairs.
            for (; pairs < n; ++pairs) {
                const int id = body.GetInt();
                const int value = body.GetInt();
                // Checked after both reads, so half a pair is never added. With n = 3 and only
                // five ints left, the list gets 4 numbers and pairs stays 2.
                if (!body.IsValid()) {
                    Warning("RankingCmdUtil: rank list of type %d cut after %d of %d entries\n", type, pairs, n);
                    break;
                }
                list.AddToTail(id);
                list.AddToTail(value);
            }
            if (m_delegate) {
                // Passes the pairs actually read, not the announced n, so the list holds exactly
                // twice that many ints.
                m_delegate->onRankList(type, list, second, pairs);
            }
            return;
        }
        case KIND_MY_RANK: {
            const int type = body.GetInt();
            const int rank = body.GetInt();
            // A rank of -1 comes without a score. Reading one anyway would run past the end and
            // get the reply dropped as too short.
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
            // These defaults reach the delegate when the rank is -1, since such a reply ends after
            // the rank.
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
                // The callback's order differs from the packet's: a reply of 2, 5, 300, 77 arrives
                // as (2, 77, 5, 300).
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
