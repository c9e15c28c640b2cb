#pragma once

#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "game/FrameUpdater.h"
#include "game/ComposedState.h"
#include "game/GameState.h"
#include "stage/EnterSceneFailure.h"
#include "stage/EntryTimeout.h"
#include "stage/SelectWorldScene.h"
#include "util/CUtlVector.h"

class World;

// The world list: the count, the first page of ten, then the first world entered at once. Engine thread.
class WorldList : public GameState, public SelectWorldScene::IListener {
public:
    class Item : public NiRefObject {
    public:
        Item(int worldId, int load, const std::string& name) : load(load), name(name), worldId(worldId) {}
        int load;
        std::string name;
        int worldId;
    };

    static constexpr int kPageSize = 10;

    explicit WorldList(World* world);
    ~WorldList() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnPacketArrived(PacketBase& packet) override;
    void OnSelect(int worldId) override;

    void ReqWorldNum();
    void OnReqWorldNum(PacketBase& packet);
    void ReqWorldList(int page);
    void OnReqWorldList(PacketBase& packet);
    int GetPageNum() const { return m_worldCount / kPageSize; }

    const CUtlVector<NiPointer<Item>>& GetWorlds() const { return m_worlds; }
    int GetWorldCount() const { return m_worldCount; }

private:
    // The busy note and its time limit.
    void Notify();
    void OnTimeout();

    World* m_world;
    CUtlVector<NiPointer<Item>> m_worlds;
    int m_worldCount;
    SelectWorldScene* m_scene;
    EntryTimeout m_timeout;
};

// The request to enter one world: on success the actor's record and then the stage state. Engine thread.
class SelectWorld : public GameState {
public:
    explicit SelectWorld(World* world);
    ~SelectWorld() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnPacketArrived(PacketBase& packet) override;

    void ReqEnterWorld(int worldId, int value);
    void OnReqEnterWorld(PacketBase& packet);

private:
    World* m_world;
    int m_worldId;
    int m_value;
    EntryTimeout m_timeout;
};

// The world state the socket module starts for "EnterWorld": the world list, or one world entered directly.
// A refused world gives way to the next one listed; when every listed world refused, or an entry fails or
// times out, a dialog offers to try again or to leave the module. Engine thread.
class World : public ComposedState {
public:
    static constexpr float kUpdateInterval = 0.1f;
    static constexpr const char* kFullTitle = "提示";
    static constexpr const char* kFullText = "服务器都已满，请稍后再试";
    static constexpr const char* kFailedTitle = "错误";
    static constexpr const char* kFailedText = "进入失败，请重试";

    explicit World(GameState::IDelegate* delegate);
    ~World() override;

    void OnInit() override;
    void OnShutdown() override;
    void Update(float dt);

    void StartWorldList();
    void EnterWorld(int worldId, int value);

    void ChangeState(const std::string& name, int a, int b) override;
    using ComposedState::ChangeState;

    // The list tells the world count and the worlds of its page before it enters the first.
    void RememberWorlds(int count, const CUtlVector<NiPointer<WorldList::Item>>& worlds);
    // The server refused that world (full, or a bad parameter): the next listed world is tried.
    void OnWorldRefused(int worldId);
    // An entry that failed or timed out: the dialog, whose retry runs `retry`.
    void OnEntryFailed(std::function<void()> retry);
    // The worlds of the last page listed.
    const CUtlVector<NiPointer<WorldList::Item>>& GetWorlds() const { return m_worlds; }
    int GetWorldCount() const { return m_worldCount; }

private:
    void Leave();

    FrameUpdater<World>* m_updater;  // retained
    CUtlVector<NiPointer<WorldList::Item>> m_worlds;
    int m_worldCount = 0;
    EnterSceneFailure m_full;
    EnterSceneFailure m_failed;
};
