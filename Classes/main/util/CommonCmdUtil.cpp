#include "util/CommonCmdUtil.h"

#include "base/Spew.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"
#include "vesk/id_LessFunc.h"

namespace {

// Longest name or site name of a reply item.
constexpr int kMaxNameLength = 128;

// Reads one string item; a refused string ends the reply (the bytes behind it cannot be trusted).
bool ReadName(CUtlBuffer& body, std::string& name, int kind) {
    if (body.GetUTF(name, kMaxNameLength) < 0) {
        Warning("CommonCmdUtil: kind %d reply cut at a name it could not read\n", kind);
        return false;
    }
    return true;
}

}  // namespace

CommonCmdUtil* CommonCmdUtil::Instance() {
    static CommonCmdUtil s_instance;
    return &s_instance;
}

CommonCmdUtil::CommonCmdUtil()
    : m_packetHandler(new PacketHandler()), m_delegate(nullptr), m_requestCounter(0), m_pending(Vesk::id_LessFunc) {
    m_packetHandler->AddHandler(static_cast<int>(network::opcode::kCommon), this);
}

CommonCmdUtil::~CommonCmdUtil() {
    m_packetHandler->RemoveHandler(static_cast<int>(network::opcode::kCommon));
}

void CommonCmdUtil::RemoveDelegate(IDelegate* delegate) {
    if (m_delegate == delegate) {
        m_delegate = nullptr;
    }
}

int CommonCmdUtil::SendGetPlayerName(const CUtlVector<int>& playerIds, IPlayerNameCallback* callback) {
    return SendIds(KIND_PLAYER_NAME, playerIds, callback, Receiver(callback));
}

int CommonCmdUtil::SendLookupSiteId(const CUtlVector<int>& siteIds, ISiteIdMapCallback* callback) {
    return SendIds(KIND_SITE_NAME, siteIds, callback, Receiver(callback));
}

int CommonCmdUtil::SendLookupPlayerInfo(const CUtlVector<int>& playerIds, IPlayerInfoCallback* callback) {
    return SendIds(KIND_PLAYER_INFO, playerIds, callback, Receiver(callback));
}

int CommonCmdUtil::SendLookupUserId(const CUtlVector<std::string>& accountNames, IUserIdMapCallback* callback) {
    PacketBase packet(network::opcode::kReqCommon, 0);
    const int requestId = BeginRequest(packet, KIND_USER_ID, accountNames.Count());
    for (const std::string& name : accountNames) {
        packet.GetBody().PutUTF(name);
    }
    FinishRequest(packet, requestId, callback, Receiver(callback));
    return requestId;
}

int CommonCmdUtil::SendIds(int kind, const CUtlVector<int>& ids, ICallback* callback, const Receiver& receiver) {
    PacketBase packet(network::opcode::kReqCommon, 0);
    const int requestId = BeginRequest(packet, kind, ids.Count());
    for (int id : ids) {
        packet.GetBody().PutInt(id);
    }
    FinishRequest(packet, requestId, callback, receiver);
    return requestId;
}

int CommonCmdUtil::BeginRequest(PacketBase& packet, int kind, int count) {
    const int requestId = ++m_requestCounter;
    CUtlBuffer& body = packet.GetBody();
    body.PutInt(kind);
    body.PutInt(requestId);
    body.PutInt(count);
    return requestId;
}

void CommonCmdUtil::FinishRequest(PacketBase& packet, int requestId, ICallback* callback, const Receiver& receiver) {
    if (m_delegate) {
        m_delegate->SendPacket(packet);
    }
    if (callback) {
        m_pending.InsertOrReplace(requestId, Pending{callback, receiver});
    }
}

CommonCmdUtil::ICallback* CommonCmdUtil::GetCallback(int requestId) const {
    const auto i = m_pending.Find(requestId);
    return m_pending.IsValidIndex(i) ? m_pending.Element(i).callback : nullptr;
}

void CommonCmdUtil::RemoveCallback(ICallback* callback) {
    auto i = m_pending.FirstInorder();
    while (m_pending.IsValidIndex(i)) {
        const auto next = m_pending.NextInorder(i);
        if (m_pending.Element(i).callback == callback) {
            m_pending.RemoveAt(i);
        }
        i = next;
    }
}

void CommonCmdUtil::RemoveCallback(int requestId) { m_pending.Remove(requestId); }

void CommonCmdUtil::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() == network::opcode::kCommon) {
        OnCmd(packet);
    }
}

void CommonCmdUtil::OnCmd(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    const int kind = body.GetInt();
    const int requestId = body.GetInt();
    const auto i = m_pending.Find(requestId);
    if (!m_pending.IsValidIndex(i)) {
        return;
    }
    const Receiver receiver = m_pending.Element(i).receiver;
    const int n = body.GetInt();

    // The reply is answered through the interface of its request's kind only.
    switch (kind) {
        case KIND_PLAYER_NAME: {
            IPlayerNameCallback* const* callback = std::get_if<IPlayerNameCallback*>(&receiver);
            if (!callback) {
                return;
            }
            CUtlMap<int, std::string, unsigned short> names(Vesk::id_LessFunc);
            for (int item = 0; item < n && body.IsValid(); ++item) {
                const int playerId = body.GetInt();
                if (!body.IsValid()) {
                    break;
                }
                std::string name;
                if (playerId > 0) {
                    if (!ReadName(body, name, kind)) {
                        break;
                    }
                    names.InsertOrReplace(playerId, name);
                }
            }
            (*callback)->OnPlayerName(names);
            break;
        }
        case KIND_SITE_NAME: {
            ISiteIdMapCallback* const* callback = std::get_if<ISiteIdMapCallback*>(&receiver);
            if (!callback) {
                return;
            }
            CUtlMap<int, std::string, unsigned short> sites(Vesk::id_LessFunc);
            for (int item = 0; item < n && body.IsValid(); ++item) {
                const int siteId = body.GetInt();
                if (!body.IsValid()) {
                    break;
                }
                std::string name;
                if (!ReadName(body, name, kind)) {
                    break;
                }
                sites.InsertOrReplace(siteId, name);
            }
            (*callback)->OnSiteIdMap(sites);
            break;
        }
        case KIND_USER_ID: {
            IUserIdMapCallback* const* callback = std::get_if<IUserIdMapCallback*>(&receiver);
            if (!callback) {
                return;
            }
            CUtlMap<std::string, int, unsigned short> ids(Vesk::id_LessFunc);
            for (int item = 0; item < n && body.IsValid(); ++item) {
                const int userId = body.GetInt();
                if (!body.IsValid()) {
                    break;
                }
                std::string name;
                if (!ReadName(body, name, kind)) {
                    break;
                }
                ids.InsertOrReplace(name, userId);
            }
            (*callback)->OnUserIdMap(ids);
            break;
        }
        case KIND_PLAYER_INFO: {
            IPlayerInfoCallback* const* callback = std::get_if<IPlayerInfoCallback*>(&receiver);
            if (!callback) {
                return;
            }
            CUtlMap<int, PlayerInfo, unsigned short> players(Vesk::id_LessFunc);
            for (int item = 0; item < n && body.IsValid(); ++item) {
                const int playerId = body.GetInt();
                if (!body.IsValid()) {
                    break;
                }
                if (playerId > 0) {
                    PlayerInfo info;
                    if (!ReadName(body, info.name, kind)) {
                        break;
                    }
                    info.vipKind = body.GetInt();
                    info.second = body.GetInt();
                    info.gender = body.GetInt();
                    if (!body.IsValid()) {
                        break;
                    }
                    players.InsertOrReplace(playerId, info);
                }
            }
            (*callback)->OnPlayerInfoMap(players);
            break;
        }
        default:
            return;
    }
    RemoveCallback(requestId);
}
