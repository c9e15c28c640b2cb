/*
 * Runs the dungeon handshake as a child state inside a composed state. Dungeon starts EnterDungeon
 * with its number and value; EnterDungeon sends the request, loads the actor from the reply,
 * reports ready and waits for the go, which it passes to its parent as a state change. One timer
 * covers each wait in turn, and both a refusal and an expiry end in Fail, whose retry starts again
 * from SendEnter.
 */
#include "stage/Dungeon.h"

#include "game/Game.h"
#include "network/PacketHandler.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "util/ModalAlertDialog.h"

namespace {

constexpr uint32_t kReqEnter = 0x126501;
constexpr uint32_t kReqReady = 0x126502;
constexpr uint32_t kEnterReply = 0x146501;
constexpr uint32_t kGo = 0x146502;

}  // namespace

// EnterDungeon

EnterDungeon::EnterDungeon(GameState::IDelegate* delegate, int number, int value)
    : GameState(delegate),
      m_number(number),
      m_value(value),
      m_ready(false),
      m_failure(
          [this] {
              if (m_delegate) {
                  m_delegate->RunCmd("Exit", 0);
              }
          },
          kFailedTitle, kFailedText, EnterSceneFailure::kUnbounded) {}

EnterDungeon::~EnterDungeon() = default;

void EnterDungeon::OnInit() {
    GameState::OnInit();
    SendEnter();
    m_packetHandler->AddHandler(static_cast<int>(kEnterReply), this);
}

void EnterDungeon::OnShutdown() {
    m_timeout.Cancel();
    m_failure.Withdraw();
    GameState::OnShutdown();
}

void EnterDungeon::SendEnter() {
    // A retry can follow a go that never came, when m_ready is still true; without this reset the
    // new reply would be dropped as a repeat.
    m_ready = false;
    PacketBase packet(kReqEnter, static_cast<uint32_t>(m_number));
    packet.GetBody().PutInt(m_value);
    SendPacket(packet);
    m_timeout.Start([this] { Fail(); });
}

void EnterDungeon::Fail() {
    // A refusal arrives while the timer is still running; left alone, it would expire later and
    // report a second failure for the same request.
    m_timeout.Cancel();
    ModalAlertDialog::EndNotify();
    m_failure.Show([this] { SendEnter(); });
}

void EnterDungeon::OnPacketArrived(PacketBase& packet) {
    if (m_delegate == nullptr) {
        return;
    }
    if (packet.GetOpcode() == kEnterReply) {
        if (m_ready) {
            return;  // one ready packet per request
        }
        if (packet.GetSubCmd() != 0) {
            Fail();
            return;
        }
        CUtlBuffer& body = packet.GetBody();
        // Two ints stand before the actor's record; they are read only to move the buffer on to
        // where InitData must start.
        body.GetInt();
        body.GetInt();
        if (Actor* actor = Game::Instance()->GetPlayer()) {
            actor->InitData(body);
        }
        m_ready = true;
        PacketBase ready(kReqReady, 0);
        SendPacket(ready);
        // This registration is not undone by a retry, so the kGo branch also tests m_ready: a go
        // left from an earlier attempt is ignored until the new reply has come.
        m_packetHandler->AddHandler(static_cast<int>(kGo), this);
        // The go gets its own time.
        m_timeout.Start([this] { Fail(); });
    } else if (packet.GetOpcode() == kGo && m_ready) {
        m_timeout.Cancel();
        // The parent may replace this state here; nothing follows.
        m_delegate->ChangeState("EnterScene", 0, 0);
    }
}

// Dungeon

Dungeon::Dungeon(GameState::IDelegate* delegate, int number, int value)
    : ComposedState(delegate), m_number(number), m_value(value), m_updater(new FrameUpdater<Dungeon>()) {}

Dungeon::~Dungeon() {
    // Also reached when OnShutdown never ran, so the updater is shut down here too before the
    // constructor's reference is given up.
    m_updater->Shutdown();
    m_updater->release();
}

// No handler of its own to offer.
void Dungeon::OnInit() {
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
    ChangeState("enter_dungeon", m_number, m_value);
}

void Dungeon::OnShutdown() {
    m_states.Shutdown();
    m_updater->Shutdown();
    GameState::OnShutdown();
}

void Dungeon::Update(float /*dt*/) {}

// Only the handshake is built here; other names, such as the "EnterScene" that EnterDungeon asks
// for, go on to ComposedState.
void Dungeon::ChangeState(const std::string& name, int a, int b) {
    if (name == "enter_dungeon") {
        m_states.SetGameState(NiPointer<GameState>(new EnterDungeon(this, a, b)));
    } else {
        ComposedState::ChangeState(name, a, b);
    }
}
