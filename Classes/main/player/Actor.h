#pragma once

#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "chat/ChatCmdUtil.h"
#include "network/PacketHandler.h"
#include "player/AchievementManager.h"
#include "player/PackageManager.h"
#include "player/TaskManager.h"
#include "player/TitleManager.h"
#include "public/network/packet/IPacketListener.h"
#include "util/CUtlVector.h"
#include "util/TaskUtil.h"

class BasicStage;
class PacketBase;
class PacketHandlerManager;
class Player;

// The school record of the sign-in: six texts as the server sends them, the fifth being the grade id.
struct SchoolInfo {
    std::string texts[6];

    const std::string& GradeId() const { return texts[4]; }
};

// The signed-in player's session, held by Game as its current player: the account of the sign-in, the
// player record of world entry, the own Player and the stage it is in, the managers of packages, tasks,
// titles and achievements, the kick notice and the own player's movement packets. A socket module makes one
// with itself as the owner; the textbook lessons make one with no owner, only to carry the user id (its
// packets go nowhere). Engine thread.
class Actor : public NiRefObject,
              public IPacketListener,
              public PackageManager::IService,
              public TaskManager::IService,
              public TitleManager::IService,
              public AchievementManager::IDelegate,
              public ChatCmdUtil::IDelegate {
public:
    // The owner that sends the packets: the socket module.
    class IService {
    public:
        virtual void SendPacket(PacketBase& packet) = 0;

    protected:
        ~IService() = default;
    };

    static constexpr int kMaxText = 128;

    explicit Actor(IService* owner = nullptr);
    ~Actor() override;

    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    void OnPacketArrived(PacketBase& packet) override;
    void SendPacket(PacketBase& packet) override;
    // The task notices do nothing in the actor.
    void OnTaskAdded(NiPointer<player::Task>& task) override;
    void OnTaskRemoved(int id) override;
    void OnTaskAddToHistory(int id, long time) override;
    void OnTaskParamChanged(player::Task* task) override;
    // The bound stage's player with that user id wears the title.
    void OnUpdateTitle(int userId, int titleId) override;
    // The figure of that player changes to the item: the own one, or one in the bound stage.
    void PlayerChangeAvatar(int userId, int itemId) override;

    // The actor's handler, the four managers', RankingCmdUtil's, CommonCmdUtil's and ChatCmdUtil's, in
    // that order.
    void AddToPacketHandlerManager(PacketHandlerManager& manager);
    void RemoveFromPacketHandlerManager(PacketHandlerManager& manager);

    // The sign-in reply's record behind its user id: fourteen texts.
    void DeserializeLogInfo(int uid, CUtlBuffer& buffer);
    // The player record of world or dungeon entry, read once. A malformed record (an item count below 0 or
    // beyond the body) keeps and sends nothing and leaves the actor ready for a good one.
    void InitData(CUtlBuffer& buffer);
    // The player record, then the four data requests and the grade file. False, with nothing changed and
    // nothing sent, when the record is malformed.
    bool Deserialize(CUtlBuffer& buffer);
    // "/grade.save" of the writable folder overrides the grade when it holds any entry.
    void UpdateGrade();

    void SetStage(NiPointer<BasicStage> stage);
    BasicStage* GetStage() const { return m_stage; }
    // The bound stage lets the own player go, and the binding ends.
    void RemoveFromScene();

    // The own player's walk; positions are whole pixels, sent as floats.
    void MoveTo(int x, int y);
    void SendStartMoving(int x, int y);
    void MoveToOfIPad(int x, int y);
    void SendStartMovingOfIPad(int x, int y);
    void StopMoving();
    void SendStopMoving();
    void SendUpdatePosition(int a, int b, int c);

    // The account, read through the own player.
    int GetUserId() const;
    void SetUserId(int userId);
    const std::string& GetUserIdText() const;
    void SetUserIdText(const std::string& text);
    SchoolInfo& GetSchoolInfo() { return m_schoolInfo; }
    const SchoolInfo& GetSchoolInfo() const { return m_schoolInfo; }
    // Empty without a sign-in to the game server.
    const std::string& GetGradeId() const { return m_schoolInfo.GradeId(); }

    Player* GetPlayer() const { return m_player; }
    int GetGrade() const { return m_grade; }
    int GetGold() const { return m_gold; }
    int GetTyb() const { return m_tyb; }
    int GetLove() const { return m_love; }
    bool IsDataReady() const { return m_dataReady; }
    // The module reads the flag after the connection closed and clears it.
    bool IsKicked() const { return m_kicked; }
    void SetKicked(bool kicked) { m_kicked = kicked; }
    const std::string& GetAvatarUrl() const { return m_avatarUrl; }
    void SetAvatarUrl(const std::string& url) { m_avatarUrl = url; }
    IService* GetOwner() const { return m_owner; }
    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_handler; }

    TitleManager& GetTitleManager() { return m_titleManager; }
    TaskManager& GetTaskManager() { return *m_taskManager; }
    AchievementManager& GetAchievementManager() { return m_achievementManager; }
    PackageManager& GetPackageManager() { return m_packageManager; }
    // What TaskUtil reads while this actor is Game's current player.
    TaskUtil::ITaskState* GetTaskState() { return &m_taskState; }

    // The record's ints, texts and lists that nothing here reads, kept in record order.
    std::string logInTexts[3];
    int recordValues[15] = {};
    std::string recordText;
    CUtlVector<int> recordTriple;
    CUtlVector<int> recordList;

private:
    class TaskState : public TaskUtil::ITaskState {
    public:
        explicit TaskState(Actor& actor) : m_actor(actor) {}
        void GetCurrentTaskIds(CUtlVector<int>& out) const override;
        void GetHistoryTaskIds(CUtlVector<int>& out) const override;
        long GetTaskCompleteTime(int tid) const override;
        void SendCompleteTask(int tid) override;

    private:
        Actor& m_actor;
    };

    void SendMove(float fromX, float fromY, float toX, float toY);

    int m_grade;
    bool m_dataReady;
    NiPointer<Player> m_player;
    NiPointer<BasicStage> m_stage;
    SchoolInfo m_schoolInfo;
    int m_gold;
    int m_tyb;
    int m_love;
    TitleManager m_titleManager;
    NiPointer<TaskManager> m_taskManager;
    AchievementManager m_achievementManager;
    PackageManager m_packageManager;
    IService* m_owner;
    NiPointer<PacketHandler> m_handler;
    bool m_kicked;
    std::string m_avatarUrl;
    TaskState m_taskState;
};

// The time online today: the stored seconds and the time since the static enter time.
class GameTime {
public:
    static long mEnterTime;

    explicit GameTime(long seconds = 0) : m_seconds(seconds) {}
    long GetDailyOnlineTime() const;

private:
    long m_seconds;
};
