#pragma once

#include <string>
#include <variant>

#include "base/NiPointer.h"
#include "network/PacketHandler.h"
#include "public/network/packet/IPacketListener.h"
#include "util/CUtlMap.h"
#include "util/CUtlVector.h"

class PacketBase;

// Batch look-ups shared by the windows of the online world: player names, site names, user ids and player
// information. Replies come back through the session's handler list, on the engine thread.
class CommonCmdUtil : public IPacketListener {
public:
    // Request kinds, sent and echoed by the server.
    enum Kind {
        KIND_USER_ID = 0,
        KIND_PLAYER_NAME = 4,
        KIND_SITE_NAME = 6,
        KIND_PLAYER_INFO = 20,
    };

    struct PlayerInfo {
        std::string name;
        int vipKind = 0;
        int second = 0;
        int gender = 0;
    };

    class IDelegate {
    public:
        virtual void SendPacket(PacketBase& packet) = 0;

    protected:
        ~IDelegate() = default;
    };

    // The common base of the reply interfaces, by which pending look-ups are withdrawn.
    class ICallback {
    protected:
        ~ICallback() = default;
    };

    class IPlayerNameCallback : public virtual ICallback {
    public:
        virtual void OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) = 0;

    protected:
        ~IPlayerNameCallback() = default;
    };

    class ISiteIdMapCallback : public virtual ICallback {
    public:
        virtual void OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& sites) = 0;

    protected:
        ~ISiteIdMapCallback() = default;
    };

    class IUserIdMapCallback : public virtual ICallback {
    public:
        virtual void OnUserIdMap(CUtlMap<std::string, int, unsigned short>& ids) = 0;

    protected:
        ~IUserIdMapCallback() = default;
    };

    class IPlayerInfoCallback : public virtual ICallback {
    public:
        virtual void OnPlayerInfoMap(CUtlMap<int, PlayerInfo, unsigned short>& players) = 0;

    protected:
        ~IPlayerInfoCallback() = default;
    };

    static CommonCmdUtil* Instance();

    void OnPacketArrived(PacketBase& packet) override;
    virtual ~CommonCmdUtil();

    // The socket module that sends the requests; it withdraws itself when it shuts down.
    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    void RemoveDelegate(IDelegate* delegate);

    // The handler that routes the replies here; the player session lists it with the connection.
    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_packetHandler; }

    // Each sends one request and, with a callback, keeps it pending under the request id it returns. While
    // no module sends the requests, nothing is sent or kept and the id is 0 (ids start at 1).
    int SendGetPlayerName(const CUtlVector<int>& playerIds, IPlayerNameCallback* callback);
    int SendLookupSiteId(const CUtlVector<int>& siteIds, ISiteIdMapCallback* callback);
    int SendLookupUserId(const CUtlVector<std::string>& accountNames, IUserIdMapCallback* callback);
    int SendLookupPlayerInfo(const CUtlVector<int>& playerIds, IPlayerInfoCallback* callback);

    ICallback* GetCallback(int requestId) const;
    // Withdraws every pending look-up of that callback, so late replies find no receiver.
    void RemoveCallback(ICallback* callback);
    void RemoveCallback(int requestId);

    void OnCmd(PacketBase& packet);

private:
    typedef std::variant<IPlayerNameCallback*, ISiteIdMapCallback*, IUserIdMapCallback*, IPlayerInfoCallback*>
        Receiver;

    struct Pending {
        ICallback* callback;
        // The interface of the request's kind: a reply is answered through it only.
        Receiver receiver;
    };

    CommonCmdUtil();

    int SendIds(int kind, const CUtlVector<int>& ids, ICallback* callback, const Receiver& receiver);
    // Writes kind, the next request id and the item count; returns the id.
    int BeginRequest(PacketBase& packet, int kind, int count);
    // Sends through the delegate and, with a callback, keeps the request pending.
    void FinishRequest(PacketBase& packet, int requestId, ICallback* callback, const Receiver& receiver);

    NiPointer<PacketHandler> m_packetHandler;
    IDelegate* m_delegate;
    int m_requestCounter;
    CUtlMap<int, Pending> m_pending;
};
