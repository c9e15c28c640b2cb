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

// Reads up to n items into a new map, stopping at the first item that cannot be read, and gives the map to
// the callback. False when the pending request was of another kind (no callback of this interface).
template <class Callback, class K, class V, class ReadItem>
bool Answer(Callback* const* callback, void (Callback::*answer)(CUtlMap<K, V, unsigned short>&), CUtlBuffer& body,
            int n, ReadItem readItem) {
    if (!callback) {
        return false;
    }
    CUtlMap<K, V, unsigned short> map(Vesk::id_LessFunc);
    for (int item = 0; item < n; ++item) {
        if (!readItem(body, map)) {
            break;
        }
    }
    ((*callback)->*answer)(map);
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
    if (!m_delegate) {
        return 0;
    }
    PacketBase packet(network::opcode::kReqCommon, 0);
    const int requestId = BeginRequest(packet, KIND_USER_ID, accountNames.Count());
    for (const std::string& name : accountNames) {
        packet.GetBody().PutUTF(name);
    }
    FinishRequest(packet, requestId, callback, Receiver(callback));
    return requestId;
}

int CommonCmdUtil::SendIds(int kind, const CUtlVector<int>& ids, ICallback* callback, const Receiver& receiver) {
    if (!m_delegate) {
        return 0;
    }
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
    m_delegate->SendPacket(packet);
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
    bool answered = false;
    switch (kind) {
        case KIND_PLAYER_NAME:
            answered = Answer(std::get_if<IPlayerNameCallback*>(&receiver), &IPlayerNameCallback::OnPlayerName, body,
                              n, [kind](CUtlBuffer& b, CUtlMap<int, std::string, unsigned short>& names) {
                                  const int playerId = b.GetInt();
                                  std::string name;
                                  if (!b.IsValid() || (playerId > 0 && !ReadName(b, name, kind))) {
                                      return false;
                                  }
                                  if (playerId > 0) {
                                      names.InsertOrReplace(playerId, name);
                                  }
                                  return true;
                              });
            break;
        case KIND_SITE_NAME:
            answered = Answer(std::get_if<ISiteIdMapCallback*>(&receiver), &ISiteIdMapCallback::OnSiteIdMap, body, n,
                              [kind](CUtlBuffer& b, CUtlMap<int, std::string, unsigned short>& sites) {
                                  const int siteId = b.GetInt();
                                  std::string name;
                                  if (!b.IsValid() || !ReadName(b, name, kind)) {
                                      return false;
                                  }
                                  sites.InsertOrReplace(siteId, name);
                                  return true;
                              });
            break;
        case KIND_USER_ID:
            answered = Answer(std::get_if<IUserIdMapCallback*>(&receiver), &IUserIdMapCallback::OnUserIdMap, body, n,
                              [kind](CUtlBuffer& b, CUtlMap<std::string, int, unsigned short>& ids) {
                                  const int userId = b.GetInt();
                                  std::string name;
                                  if (!b.IsValid() || !ReadName(b, name, kind)) {
                                      return false;
                                  }
                                  ids.InsertOrReplace(name, userId);
                                  return true;
                              });
            break;
        case KIND_PLAYER_INFO:
            answered = Answer(std::get_if<IPlayerInfoCallback*>(&receiver), &IPlayerInfoCallback::OnPlayerInfoMap, body,
                              n, [kind](CUtlBuffer& b, CUtlMap<int, PlayerInfo, unsigned short>& players) {
                                  const int playerId = b.GetInt();
                                  if (!b.IsValid()) {
                                      return false;
                                  }
                                  if (playerId <= 0) {
                                      return true;
                                  }
                                  PlayerInfo info;
                                  if (!ReadName(b, info.name, kind)) {
                                      return false;
                                  }
                                  info.vipKind = b.GetInt();
                                  info.second = b.GetInt();
                                  info.gender = b.GetInt();
                                  if (!b.IsValid()) {
                                      return false;
                                  }
                                  players.InsertOrReplace(playerId, info);
                                  return true;
                              });
            break;
        default:
            break;
    }
    if (answered) {
        RemoveCallback(requestId);
    }
}
