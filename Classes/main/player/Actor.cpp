/*
 * Runs the signed-in player's session between the game server, the own Player and the stage.
 * Sign-in fills the account fields, then InitData takes the player record once and asks the server
 * for packages, tasks, titles and achievements. The managers send through this object, which
 * passes their packets to its owner, and their replies come in through the handlers listed by
 * AddToPacketHandlerManager. Movement calls update the own Player and report to the server. The
 * destructor undoes the links that outside objects hold to the actor.
 */
#include "player/Actor.h"

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"
#include "network/BodyRead.h"
#include "network/ISocketConnection.h"
#include "network/Opcodes.h"
#include "network/PacketHandlerManager.h"
#include "public/network/packet/PacketBase.h"
#include "stage/BasicStage.h"
#include "stage/Player.h"
#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

long GameTime::mEnterTime = 0;

// With 600 stored seconds, an enter time of 1000 and a current time of 1300, the result is 900.
// mEnterTime must be set first, as it starts at 0.
long GameTime::GetDailyOnlineTime() const { return m_seconds + TimeUtil::GetUnixTime() - mEnterTime; }

namespace {

// The player record behind its player block.
struct Record {
    // Filled in record order but not in one run: 0 to 3 come before the text, 4 to 10 before the
    // triple, 11 before the list and 12 to 14 at the end.
    int values[15] = {};
    std::string text;
    int grade = 0;
    int serverTime = 0;
    int gold = 0;
    CUtlVector<int> triple;
    CUtlVector<int> list;
    int love = 0;
};

// The order of the reads is the layout of the record. The two GetInt calls whose results are
// dropped step over fields and must stay, or every later field shifts by four bytes. On false the
// record is only partly filled.
bool ReadRecord(CUtlBuffer& buffer, Record& record) {
    for (int i = 0; i < 4; ++i) {
        record.values[i] = buffer.GetInt();
    }
    network::ReadUTF(buffer, record.text, Actor::kMaxText);
    record.grade = buffer.GetInt();
    record.serverTime = buffer.GetInt();
    record.gold = buffer.GetInt();
    buffer.GetInt();
    for (int i = 4; i < 11; ++i) {
        record.values[i] = buffer.GetInt();
    }
    for (int i = 0; i < 3; ++i) {
        record.triple.AddToTail(buffer.GetInt());
    }
    record.values[11] = buffer.GetInt();
    buffer.GetInt();
    const int n = buffer.GetInt();
    // Checked before the loop, as the count comes from the packet: 5 entries of 4 bytes need 20
    // more bytes in the body.
    if (!network::CountFits(buffer, n, 4)) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        record.list.AddToTail(buffer.GetInt());
    }
    record.love = buffer.GetInt();
    for (int i = 12; i < 15; ++i) {
        record.values[i] = buffer.GetInt();
    }
    return true;
}

// How much of the buffer a trial read may see.
int Left(const CUtlBuffer& buffer) {
    // A buffer that is already invalid or read past its end counts as 0 bytes, so the trial view
    // never gets a negative length.
    const int left = buffer.GetBytesRemaining();
    return left > 0 && buffer.IsValid() ? left : 0;
}

}  // namespace

// The managers receive this pointer before m_owner is set, since members are built in the order of
// their declaration. A manager must therefore not send from its constructor.
Actor::Actor(IService* owner)
    : m_grade(0),
      m_dataReady(false),
      m_player(new Player(nullptr)),
      m_gold(0),
      m_tyb(0),
      m_love(0),
      m_titleManager(this),
      m_taskManager(new TaskManager(this)),
      m_achievementManager(this),
      m_packageManager(this),
      m_owner(owner),
      m_handler(new PacketHandler()),
      m_kicked(false),
      m_taskState(*this) {
    m_player->InitAvatar();
    m_handler->AddHandler(static_cast<int>(network::opcode::kPlayerNotice93), this);
    m_handler->AddHandler(static_cast<int>(network::opcode::kPlayerNotice92), this);
    m_handler->AddHandler(static_cast<int>(network::opcode::kKickedElsewhere), this);
    ChatCmdUtil::Instance()->SetDelegate(this);
}

Actor::~Actor() {
    // Nothing may send through a gone actor, nor read its tasks.
    ChatCmdUtil::Instance()->RemoveDelegate(this);
    // Cleared only when it is this actor's own state; one installed by another actor stays.
    if (TaskUtil::GetTaskState() == &m_taskState) {
        TaskUtil::SetTaskState(nullptr);
    }
    m_player = nullptr;
    m_stage = nullptr;
    // A PacketHandlerManager may still hold the handler, so dropping m_handler alone could leave
    // routes to a destroyed actor.
    m_handler->RemoveHandler(static_cast<int>(network::opcode::kPlayerNotice93));
    m_handler->RemoveHandler(static_cast<int>(network::opcode::kPlayerNotice92));
    m_handler->RemoveHandler(static_cast<int>(network::opcode::kKickedElsewhere));
    m_handler = nullptr;
}

void Actor::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() == network::opcode::kKickedElsewhere) {
        Msg("Actor: signed in elsewhere\n");
        // Set before the close, because the module reads the flag once the connection has closed.
        m_kicked = true;
        ISocketConnection::Instance("def")->Close();
    }
}

void Actor::SendPacket(PacketBase& packet) {
    // An actor without an owner drops the packet silently.
    if (m_owner) {
        m_owner->SendPacket(packet);
    }
}

void Actor::OnTaskAdded(NiPointer<player::Task>& /*task*/) {}
void Actor::OnTaskRemoved(int /*id*/) {}
void Actor::OnTaskAddToHistory(int /*id*/, long /*time*/) {}
void Actor::OnTaskParamChanged(player::Task* /*task*/) {}

void Actor::OnUpdateTitle(int userId, int titleId) {
    if (!m_stage) {
        return;
    }
    if (NiPointer<Player> player = m_stage->GetPlayerManager().GetPlayer(userId)) {
        player->SetTitle(titleId);
    }
}

void Actor::PlayerChangeAvatar(int userId, int itemId) {
    // The own player is handled first, so the change works without a stage, and the return keeps
    // it from being applied a second time through the stage's list.
    if (userId == m_player->GetId()) {
        m_player->GetAvatar()->SetBodyItemId(itemId);
        m_player->ChangeAvatar(itemId);
        return;
    }
    if (!m_stage) {
        return;
    }
    if (NiPointer<Player> player = m_stage->GetPlayerManager().GetPlayer(userId)) {
        player->ChangeAvatar(itemId);
    }
}

// The manager skips handlers it already lists, so a repeated call adds nothing. The order here is
// the order in which handlers are offered a packet.
void Actor::AddToPacketHandlerManager(PacketHandlerManager& manager) {
    manager.AddHandler(m_handler);
    manager.AddHandler(m_packageManager.GetPacketHandler());
    manager.AddHandler(m_taskManager->GetPacketHandler());
    manager.AddHandler(m_titleManager.GetPacketHandler());
    manager.AddHandler(m_achievementManager.GetPacketHandler());
    manager.AddHandler(RankingCmdUtil::Instance()->GetPacketHandler());
    manager.AddHandler(CommonCmdUtil::Instance()->GetPacketHandler());
    manager.AddHandler(ChatCmdUtil::Instance()->GetPacketHandler());
}

// Must name the same eight handlers as the add. The manager holds counted references, so one left
// out would stay listed after the actor has gone.
void Actor::RemoveFromPacketHandlerManager(PacketHandlerManager& manager) {
    manager.RemoveHandler(m_handler);
    manager.RemoveHandler(m_packageManager.GetPacketHandler());
    manager.RemoveHandler(m_taskManager->GetPacketHandler());
    manager.RemoveHandler(m_titleManager.GetPacketHandler());
    manager.RemoveHandler(m_achievementManager.GetPacketHandler());
    manager.RemoveHandler(RankingCmdUtil::Instance()->GetPacketHandler());
    manager.RemoveHandler(CommonCmdUtil::Instance()->GetPacketHandler());
    manager.RemoveHandler(ChatCmdUtil::Instance()->GetPacketHandler());
}

void Actor::DeserializeLogInfo(int uid, CUtlBuffer& buffer) {
    m_player->SetId(uid);
    std::string texts[14];
    bool read[14] = {};
    // All fourteen texts are read before any is applied, so each keeps its position even when an
    // earlier one is not used.
    for (int i = 0; i < 14; ++i) {
        // A text over 128 bytes is stepped over and read as empty; one the body does not hold is kept as it was.
        read[i] = network::ReadUTF(buffer, texts[i], kMaxText) >= 0 || buffer.IsValid();
    }
    if (read[0]) m_player->SetUserIdText(texts[0]);
    if (read[1]) logInTexts[0] = texts[1];
    if (read[2]) m_player->SetGender(Vesk::atoi(texts[2].c_str()));
    // Texts 3 to 8 become school texts 0 to 5, so text 7 lands at index 4, the one GradeId()
    // returns.
    for (int i = 0; i < 6; ++i) {
        if (read[3 + i]) m_schoolInfo.texts[i] = texts[3 + i];
    }
    if (read[9]) m_tyb = Vesk::atoi(texts[9].c_str());
    if (read[10]) m_player->SetLogInText(texts[10]);
    if (read[11]) {
        const int value = Vesk::atoi(texts[11].c_str());
        m_player->SetLogInValue(0, value);
        m_player->SetLogInValue(1, value);
    }
    if (read[12]) logInTexts[1] = texts[12];
    if (read[13]) logInTexts[2] = texts[13];
}

void Actor::InitData(CUtlBuffer& buffer) {
    if (m_dataReady) {
        return;
    }
    // The flag is set only on success, so later records are ignored after a good one but still
    // accepted after a malformed one.
    if (Deserialize(buffer)) {
        m_dataReady = true;
    } else {
        Warning("Actor: malformed player record dropped\n");
    }
}

bool Actor::Deserialize(CUtlBuffer& buffer) {
    // A trial read of the whole record first: a malformed one changes nothing.
    {
        // The view starts at the buffer's read position without moving it, so the real read below
        // begins at the same byte.
        CUtlBuffer view(buffer.Base() + buffer.TellGet(), Left(buffer), true);
        NiPointer<Player> trial = new Player(nullptr);
        trial->InitAvatar();
        Record record;
        if (!trial->Deserialize(view) || !ReadRecord(view, record)) {
            return false;
        }
    }
    // The results of this second read are not checked, because the same bytes have just passed the
    // trial.
    m_player->Deserialize(buffer);
    Record record;
    ReadRecord(buffer, record);
    for (int i = 0; i < 15; ++i) {
        recordValues[i] = record.values[i];
    }
    recordText = record.text;
    m_grade = record.grade;
    TimeUtil::SetBenchmarkTime(record.serverTime);
    m_gold = record.gold;
    recordTriple = record.triple;
    recordList = record.list;
    m_love = record.love;

    m_packageManager.SendReqPackages();
    m_taskManager->ReqList();
    m_titleManager.SendGetMyTitleList();
    m_achievementManager.SendReqList();
    // Has to follow the assignment of m_grade above, or the record's grade would overwrite the one
    // from the file.
    UpdateGrade();
    return true;
}

void Actor::UpdateGrade() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::ValueMap map = files->getValueMapFromFile(files->getWritablePath() + "/grade.save");
    // A map without entries keeps the record's grade; one with entries but no "grade" key sets it
    // to 0.
    if (map.empty()) {
        return;
    }
    const auto grade = map.find("grade");
    m_grade = grade == map.end() ? 0 : grade->second.asInt();
}

void Actor::SetStage(NiPointer<BasicStage> stage) { m_stage = std::move(stage); }

void Actor::RemoveFromScene() {
    if (!m_stage) {
        return;
    }
    // This reference keeps the stage alive through RemovePlayer, even if that call leads to
    // m_stage being replaced.
    NiPointer<BasicStage> stage = m_stage;
    stage->RemovePlayer(m_player);
    m_stage = nullptr;
}

// The four floats go out as start x, start y, target x, target y; the order is part of the
// packet's layout.
void Actor::SendMove(float fromX, float fromY, float toX, float toY) {
    PacketBase packet(network::opcode::kReqMove, 0);
    CUtlBuffer& body = packet.GetBody();
    body.PutFloat(fromX);
    body.PutFloat(fromY);
    body.PutFloat(toX);
    body.PutFloat(toY);
    SendPacket(packet);
}

void Actor::MoveTo(int x, int y) {
    // Stops the figure only. Calling the actor's own StopMoving here would also send a stop packet
    // ahead of the move.
    m_player->StopMoving();
    m_player->SetTargetPos(x, y);
    SendStartMoving(x, y);
}

void Actor::SendStartMoving(int x, int y) {
    // The start is the figure's current position. Floats hold whole numbers exactly up to
    // 16,777,216, so pixel positions below that lose nothing.
    SendMove(static_cast<float>(m_player->GetX()), static_cast<float>(m_player->GetY()), static_cast<float>(x),
             static_cast<float>(y));
}

// The tablet layout: never taken on this platform.
void Actor::MoveToOfIPad(int x, int y) {
    m_player->StopMoving();
    m_player->SetTargetPos(x, y);
    SendStartMovingOfIPad(x, y);
}

void Actor::SendStartMovingOfIPad(int x, int y) {
    // Both ends shift by the same offset, so the distance is unchanged: a walk from (200, 100) to
    // (300, 150) is sent as (136, 212) to (236, 262).
    SendMove(static_cast<float>(m_player->GetX() - 64), static_cast<float>(m_player->GetY() + 112),
             static_cast<float>(x - 64), static_cast<float>(y + 112));
}

// Only tells the server; the figure itself is halted through m_player, as MoveTo does.
void Actor::StopMoving() { SendStopMoving(); }

void Actor::SendStopMoving() {
    PacketBase packet(network::opcode::kReqStopMove, 0);
    SendPacket(packet);
}

void Actor::SendUpdatePosition(int a, int b, int c) {
    PacketBase packet(network::opcode::kReqUpdatePosition, 0);
    packet.GetBody().PutInt(a);
    packet.GetBody().PutInt(b);
    packet.GetBody().PutInt(c);
    SendPacket(packet);
}

int Actor::GetUserId() const { return m_player->GetId(); }

void Actor::SetUserId(int userId) { m_player->SetId(userId); }

const std::string& Actor::GetUserIdText() const { return m_player->GetUserIdText(); }

void Actor::SetUserIdText(const std::string& text) { m_player->SetUserIdText(text); }

// Each query goes to the actor's task manager at the time of the call, so nothing is cached here.
// The object is part of the actor and must not be used after it.
void Actor::TaskState::GetCurrentTaskIds(CUtlVector<int>& out) const { m_actor.m_taskManager->GetTaskIdList(out); }

void Actor::TaskState::GetHistoryTaskIds(CUtlVector<int>& out) const {
    m_actor.m_taskManager->GetHistoryTaskIdList(out);
}

long Actor::TaskState::GetTaskCompleteTime(int tid) const { return m_actor.m_taskManager->GetHistoryTaskTime(tid); }

void Actor::TaskState::SendCompleteTask(int tid) { m_actor.m_taskManager->SendTaskComplete(tid); }
