/*
 * Serves the player's data on the game socket by tying each connection's session to an account.
 * OnConnect sets the user id in the session's State, AccountOf turns it into an Account and fills
 * the session's task history, and the packet handlers build their replies from both. The store is
 * read but not changed after Install; progress made while playing lives in the session. The set of
 * open connection ids is what the broadcast and the private voice relay walk through.
 */
#include "PlayerDataModule.h"

#include <algorithm>
#include <ctime>

#include "DataFiles.h"
#include "Server.h"
#include "StageModule.h"
#include "base/Spew.h"

namespace devserver {

namespace {

constexpr std::uint32_t kReqPackages = 0x125914;
constexpr std::uint32_t kReqBody = 0x125918;
constexpr std::uint32_t kReqTask = 0x125700;
constexpr std::uint32_t kReqTitle = 0x125F00;
constexpr std::uint32_t kReqAchievement = 0x125E00;
constexpr std::uint32_t kReqCommon = 0x125300;
constexpr std::uint32_t kReqChat = 0x125C00;
// A reply's opcode is the request's plus this offset: 0x125700 is answered with 0x145700.
constexpr std::uint32_t kReplyOffset = 0x20000;
constexpr int kKindPlayerName = 4;
constexpr int kKindSiteId = 6;
constexpr int kKindPlayerInfo = 20;
// The longest voice, in bytes, that Chat relays; a longer one is dropped whole, not cut.
constexpr int kMaxAudio = 61440;
// A look-up or a relay never handles more than this many ids at once.
constexpr int kMaxLookup = 256;
constexpr std::uint32_t kFinishStudy = 10;

// Compares calendar days in local time, not a span of 24 hours: 23:59 and 00:01 two minutes later
// are different days. The year is compared too, as the day of the year repeats.
bool SameLocalDay(std::time_t a, std::time_t b) {
    std::tm x{};
    std::tm y{};
    localtime_r(&a, &x);
    localtime_r(&b, &y);
    return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

}  // namespace

bool PlayerDataModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    const std::string path = server_->DataPath(AccountStore::kFile);
    std::string text;
    std::string missing;
    // A missing file and a bad one differ: without the file the module installs with an empty
    // store, while a file that fails to load stops the installation with the store's error.
    if (!ReadWholeFile(path, text, missing)) {
        // A data folder without accounts (a test's own) serves no player.
        Msg("devserver: no %s in the data folder: no accounts\n", AccountStore::kFile);
    } else if (!store_.Load(path, error)) {
        return false;
    }
    // The handlers capture this module by pointer, so it has to outlive the registry's use of
    // them.
    registry.OnConnect([this](Connection& c) { OnConnect(c); });
    registry.OnDisconnect([this](Connection& c) { connections_.erase(c.Id()); });
    registry.OnPacket(kReqPackages, [this](Connection& c, Packet&) {
        if (const Account* account = AccountOf(c)) {
            Packet reply(kReqPackages + kReplyOffset, 0);
            EncodePackages(*account, reply.Body());
            c.Send(reply);
        }
    });
    registry.OnPacket(kReqBody, [this](Connection& c, Packet& packet) {
        const Account* account = AccountOf(c);
        // Other sub-commands, and connections without an account, get no answer at all.
        if (!account || packet.SubCommand() != 20) return;
        Packet notice(kReqBody + kReplyOffset, 20);
        notice.Body().PutInt(account->userId);
        // The request's one integer is passed on as read, after the id of the player it belongs
        // to; the sender receives the notice as well.
        notice.Body().PutInt(packet.Body().GetInt());
        ToAll(notice);
    });
    registry.OnPacket(kReqTask, [this](Connection& c, Packet& packet) { Tasks(c, packet); });
    registry.OnPacket(kReqTitle, [this](Connection& c, Packet& packet) {
        const Account* account = AccountOf(c);
        if (account && packet.SubCommand() == 2) {
            Packet reply(kReqTitle + kReplyOffset, 2);
            EncodeTitles(*account, reply.Body());
            c.Send(reply);
        }
    });
    registry.OnPacket(kReqAchievement, [this](Connection& c, Packet& packet) {
        const Account* account = AccountOf(c);
        if (account && packet.SubCommand() == 1) {
            Packet reply(kReqAchievement + kReplyOffset, 1);
            EncodeAchievements(*account, reply.Body());
            c.Send(reply);
        }
    });
    // The contest's lobby asks for site ids on its own socket.
    registry.OnPacket(kReqCommon, [this](Connection& c, Packet& packet) { Lookup(c, packet); }, kBothSockets);
    registry.OnPacket(kReqChat, [this](Connection& c, Packet& packet) { Chat(c, packet); });
    // The stage owns the scene commands; it lets others hear them.
    if (StageModule* stage = server_->Find<StageModule>()) {
        // The stage module is looked up once, here. If it is not found at this moment,
        // teaching-hall games finish no daily tasks, but the rest of the module works.
        stage->SubscribeSceneCmd([this](Connection& c, int scene, std::uint32_t sub, CUtlBuffer& body) {
            OnSceneCommand(c, scene, sub, body);
        });
    }
    return true;
}

void PlayerDataModule::BindNextConnection(int userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids are handed out first in, first out: with 7 and then 9 queued, the next unbound session
    // to connect gets 7 and the one after it 9.
    pending_.push_back(userId);
}

void PlayerDataModule::SetDefaultAccount(int userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultAccount_ = userId;
}

void PlayerDataModule::OnConnect(Connection& connection) {
    // The id is kept even if no account gets bound, because the session may be bound later.
    // Whoever walks the set must therefore look at the session's userId.
    connections_.insert(connection.Id());
    State& state = connection.GetSession().State<State>();
    // A session that already has an account keeps it and uses up nothing from the queue, so a
    // queued id waits for the next unbound session.
    if (state.userId != 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_.empty()) {
        state.userId = pending_.front();
        pending_.pop_front();
    } else {
        // Unlike a queued id, the default is not used up; it serves any number of connections.
        state.userId = defaultAccount_;
    }
    if (state.userId != 0) {
        Msg("devserver: connection %d plays account %d\n", connection.Id(), state.userId);
    }
}

// Resolves the session's account, or null, which every caller checks. The first successful call
// also prepares the session's history, so handlers must come through here before they use
// state.history.
const Account* PlayerDataModule::AccountOf(Connection& connection) {
    State& state = connection.GetSession().State<State>();
    const Account* account = store_.Find(state.userId);
    // Copied once per session. Copying again would throw away the tasks completed since, which are
    // written only to the session's copy.
    if (account && !state.historyRead) {
        state.history = account->history;
        const int now = static_cast<int>(std::time(nullptr));
        // The tasks listed as done today carry no time of their own, so they are stamped with the
        // present one; SameLocalDay then takes them as done today.
        for (int id : account->doneToday) state.history.emplace_back(id, now);
        state.historyRead = true;
    }
    return account;
}

void PlayerDataModule::Tasks(Connection& connection, Packet& packet) {
    const Account* account = AccountOf(connection);
    if (!account) return;
    State& state = connection.GetSession().State<State>();
    // Sub-command 0 asks for the list and 2 reports a completed task; any other is ignored.
    if (packet.SubCommand() == 0) {
        Packet reply(kReqTask + kReplyOffset, 0);
        EncodeTasks(*account, state.history, reply.Body());
        connection.Send(reply);
    } else if (packet.SubCommand() == 2) {
        const int id = packet.Body().GetInt();
        const int now = static_cast<int>(std::time(nullptr));
        bool replaced = false;
        // There is no break, so every entry with this id gets the new time, should the history
        // hold more than one.
        for (auto& entry : state.history) {
            if (entry.first == id) {
                entry.second = now;
                replaced = true;
            }
        }
        if (!replaced) state.history.emplace_back(id, now);
        // The answer to sub-command 2 goes out as sub-command 7, the same notice OnSceneCommand
        // sends for a finished daily task.
        Packet reply(kReqTask + kReplyOffset, 7);
        reply.Body().PutInt(id);
        reply.Body().PutInt(now);
        connection.Send(reply);
        server_->Record("task " + std::to_string(id) + " completed by " + std::to_string(account->userId));
    }
}

void PlayerDataModule::OnSceneCommand(Connection& connection, int scene, std::uint32_t subCommand,
                                      CUtlBuffer& body) {
    // The scene and sub-command are tested first, so the body of an unrelated scene command is not
    // read here. Four bytes are the one integer read next.
    if (scene != kTeachingHall || subCommand != kFinishStudy || body.GetBytesRemaining() < 4) return;
    const int subject = body.GetInt();
    const Account* account = AccountOf(connection);
    if (!account) return;
    State& state = connection.GetSession().State<State>();
    const std::time_t now = std::time(nullptr);
    for (const Account::Task& task : account->tasks) {
        if (task.type != kDailyTaskType || task.subType != subject) continue;
        const auto entry = std::find_if(state.history.begin(), state.history.end(),
                                        [&](const auto& e) { return e.first == task.id; });
        // A task already done today is passed over and the search goes on, so a second task of the
        // same subject can still be finished. An entry from an earlier day does not block the
        // task; its time is renewed below.
        if (entry != state.history.end() && SameLocalDay(entry->second, now)) continue;
        if (entry != state.history.end()) {
            entry->second = static_cast<int>(now);
        } else {
            state.history.emplace_back(task.id, static_cast<int>(now));
        }
        Packet finished(kReqTask + kReplyOffset, 7);
        finished.Body().PutInt(task.id);
        finished.Body().PutInt(static_cast<int>(now));
        connection.Send(finished);
        Packet removed(kReqTask + kReplyOffset, 4);
        removed.Body().PutInt(task.id);
        connection.Send(removed);
        server_->Record("daily task " + std::to_string(task.id) + " finished by " + std::to_string(account->userId));
        // One finished game closes at most one task. With two open tasks of the same subject, the
        // first game finishes the first and the next game the second.
        return;
    }
}

void PlayerDataModule::Lookup(Connection& connection, Packet& packet) {
    CUtlBuffer& body = packet.Body();
    const int kind = body.GetInt();
    const int requestId = body.GetInt();
    int n = body.GetInt();
    // A count out of range becomes 0 rather than being cut to the limit: a request for 300 ids is
    // answered with no items.
    if (n < 0 || n > kMaxLookup) n = 0;
    Packet reply(kReqCommon + kReplyOffset, 0);
    CUtlBuffer& out = reply.Body();
    // Every reply, even for a kind that is not served, starts with the request's kind and id,
    // followed by a count.
    out.PutInt(kind);
    out.PutInt(requestId);
    if (kind != kKindPlayerInfo && kind != kKindPlayerName && kind != kKindSiteId) {
        Msg("devserver: look-up kind %d is not served\n", kind);
        out.PutInt(0);
        connection.Send(reply);
        return;
    }
    // The items are collected apart because their count goes before them and is known only after
    // the loop. For site ids 5, 6 and 7 where only 6 has one, the count is 1.
    CUtlBuffer items;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const Account* account = store_.Find(body.GetInt());
        if (kind == kKindSiteId) {
            // Only the accounts that have a site id are answered.
            if (account && !account->site.id.empty()) {
                items.PutInt(account->userId);
                items.PutUTF(account->site.id);
                ++count;
            }
            continue;
        }
        // Names and player information are answered for each id asked, in the same order, so the
        // count equals n. An unknown id is a lone 0 with no name behind it, and a reader must test
        // the id before reading on.
        ++count;
        if (!account) {
            items.PutInt(0);  // unknown: no information
            continue;
        }
        items.PutInt(account->userId);
        items.PutUTF(account->name);
        if (kind == kKindPlayerInfo) {
            items.PutInt(0);
            items.PutInt(account->grade);
            items.PutInt(account->gender);
        }
    }
    out.PutInt(count);
    out.Put(items.Base(), items.TellPut());
    connection.Send(reply);
}

void PlayerDataModule::Chat(Connection& connection, Packet& packet) {
    const Account* account = AccountOf(connection);
    if (!account) return;
    CUtlBuffer& body = packet.Body();
    const std::uint32_t sub = packet.SubCommand();
    // World is 2, scene is 3 and private is 4; these are the only voices relayed.
    if (sub < 2 || sub > 4) {
        Msg("devserver: chat sub-command %u not relayed\n", sub);
        return;
    }
    std::string text;
    if (body.GetUTF(text, 1024) < 0) return;
    int partner = 0;
    // Only a private voice carries the partner's id, between the text and the length. Reading it
    // for the others would take their length for a partner.
    if (sub == 4) partner = body.GetInt();
    const int length = body.GetInt();
    // Checked before the audio is touched: a length of 500 with 200 bytes left would make the Put
    // below read past the body. A length of 0 passes and relays the text alone.
    if (length < 0 || length > kMaxAudio || length > body.GetBytesRemaining()) {
        Msg("devserver: chat voice with a bad length dropped\n");
        return;
    }
    // Points into the request's body, so that body must stay unchanged until the audio has been
    // put into the relay.
    const unsigned char* audio = body.Base() + body.TellGet();
    Packet relay(kReqChat + kReplyOffset, sub);
    CUtlBuffer& out = relay.Body();
    // The two layouts differ: a private voice names its sender before the text, a world or scene
    // voice after the audio.
    if (sub == 4) {
        out.PutInt(account->userId);
        out.PutUTF(account->name);
        out.PutUTF(text);
        out.PutInt(length);
        out.Put(audio, length);
        for (int id : connections_) {
            // Each connection playing the partner's account gets the voice, so a player connected
            // twice hears it on both. An id that no longer resolves to a connection is skipped.
            Connection* other = server_->Sockets().FindConnection(id);
            if (other && other->GetSession().State<State>().userId == partner) other->Send(relay);
        }
        server_->Record("private voice from " + std::to_string(account->userId) + " to " + std::to_string(partner));
        return;
    }
    out.PutUTF(text);
    out.PutInt(length);
    out.Put(audio, length);
    out.PutInt(account->userId);
    out.PutUTF(account->name);
    ToAll(relay);
    server_->Record(std::string(sub == 2 ? "world" : "scene") + " voice from " + std::to_string(account->userId));
}

void PlayerDataModule::ToAll(const Packet& packet) {
    for (int id : connections_) {
        Connection* connection = server_->Sockets().FindConnection(id);
        // Connections still without an account are left out.
        if (connection && connection->GetSession().State<State>().userId != 0) connection->Send(packet);
    }
}

}  // namespace devserver
