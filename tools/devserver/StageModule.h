#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "Module.h"

namespace devserver {

class Connection;
class Server;

// The stages of the game socket over data/world/scenes.json: the scene query (0x125A01; a new session is in
// the hub), entering (0x125A02: the entry point, then the scene's players to the newcomer and the newcomer
// to them), walks (0x125A04: the target kept as the session's position and last target, relayed to the
// scene), NPCs (0x125A08: the list and task states; touches recorded), map transmission (0x125A03:
// 0x145A0C with the target's scene) and scene commands (0x125A0D: recorded, then heard by the modules
// subscribed here, since an opcode has one handler). Residents, sample pupils of the account store, stand in
// the scenes; leaving a scene tells the others (0x145A86).
class StageModule : public Module {
public:
    static constexpr const char* kFile = "world/scenes.json";
    static constexpr int kHub = 100006;

    // A point of a scene, from its top-left corner with y downwards.
    struct Point {
        float x = 0;
        float y = 0;
    };
    // What the stage keeps of a session (socket thread).
    struct State {
        int scene = kHub;
        bool entered = false;
        Point position;
        bool hasTarget = false;
        Point lastTarget;
    };
    // A scene command: the session that sent it, its scene, the sub-command and the body (read from its start).
    using SceneCmdHandler =
        std::function<void(Connection& connection, int scene, std::uint32_t subCommand, CUtlBuffer& body)>;
    // A session entered a scene (socket thread).
    using EnterHandler = std::function<void(Connection& connection, int scene)>;

    std::string Name() const override { return "stage"; }
    bool Install(Registry& registry, std::string& error) override;

    // Socket thread: the session's last walk target, false when it never walked.
    static bool LastTarget(Connection& connection, Point* target);
    // Socket thread: the session leaves its scene (the others hear it) and is in that scene from now on.
    void MoveSession(Connection& connection, int scene);
    bool HasScene(int scene) const { return scenes_.count(scene) != 0; }

    // Any thread. The handler hears every scene command until it is unsubscribed.
    int SubscribeSceneCmd(SceneCmdHandler handler);
    void UnsubscribeSceneCmd(int id);
    // Any thread. The handler hears every entry into a scene; set before the server starts.
    void SubscribeEnter(EnterHandler handler);
    // On the socket thread (the modules' timers): the resident walks to (x, y), told to the clients in its
    // scene; false for no such resident.
    bool WalkResident(int userId, int x, int y);

    // Other threads than the socket thread, for tests and the host: each returns once the socket thread has
    // done it. False when the server is not running (nothing is done).
    // The resident walks to (x, y) in its scene, told to the clients there.
    bool MoveResident(int userId, int x, int y);
    // The account stands in the scene at (x, y), told to the clients there; it replaces an earlier place.
    bool AddResident(int scene, int userId, int x, int y, const std::string& facing = "rd");
    bool RemoveResident(int userId);
    // The sessions of that account are in that scene from their next scene query on.
    bool SetSceneOfUser(int userId, int scene);
    // The connected sessions of that account are moved to the scene (0x145A0C with its id); false when the
    // scene is unknown.
    bool SendUserToScene(int userId, int scene);
    // The next scene query is answered with 0.
    void FailNextSceneQuery();
    // The last walk target of the connected session of that account; false when it has not walked.
    bool LastTargetOfUser(int userId, Point* target);

private:
    struct Npc {
        int id = 0;
        int body = 0;
        int x = 0;
        int y = 0;
        std::string name;
        int task = 0;
    };
    struct Resident {
        int userId = 0;
        int scene = 0;
        Point position;
        std::string facing;
        bool hasBuddy = false;
        Buddy buddy;
    };
    struct Scene {
        int id = 0;
        std::string name;
        int width = 0;
        int height = 0;
        int entryX = 0;
        int entryY = 0;
        std::string facing;
        std::vector<Npc> npcs;
        int exit = 0;  // where a transmission to the scene itself goes (0: it stays)
    };

    bool Load(const std::string& path, std::string& error);
    int UserOf(Connection& connection) const;
    const Scene* FindScene(int id) const;
    Resident* FindResident(int userId);

    void Query(Connection& connection);
    void Enter(Connection& connection);
    void Walk(Connection& connection, Packet& packet);
    void NpcCommand(Connection& connection, Packet& packet);
    void Transmit(Connection& connection, Packet& packet);
    void SceneCommand(Connection& connection, Packet& packet);
    // The session is no longer in its scene: the others hear it left.
    void Leave(Connection& connection);
    // Every entered client in the scene but the one with that connection id (0: none left out).
    void ToScene(int scene, const Packet& packet, int except = 0);
    // Runs the task on the socket thread and waits for it, bounded.
    bool Post(std::function<void()> task);

    Server* server_ = nullptr;
    const AccountStore* store_ = nullptr;
    std::map<int, Scene> scenes_;
    std::map<int, int> transfers_;  // map target -> scene

    // Socket thread only.
    std::vector<Resident> residents_;
    std::map<int, int> scenesOfUsers_;  // account -> the scene its sessions are in from their next query
    std::set<int> connections_;

    mutable std::mutex mutex_;
    bool failNextQuery_ = false;
    std::map<int, SceneCmdHandler> subscribers_;
    std::vector<EnterHandler> enterHandlers_;
    int nextSubscriber_ = 1;
};

}  // namespace devserver
