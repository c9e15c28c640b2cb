#pragma once

#include <cstdint>

// The program-wide opcode families. An opcode is three bytes: route, module, command. Client requests are
// 0x12MMCC and server messages 0x14MMCC; a reply is its request plus 0x20000. The quiz contest's requests
// use route 0x30 and are answered on route 0x14 with the same low bytes. Route 0x05 is the session level.
namespace network {
namespace opcode {

constexpr uint32_t kReplyOffset = 0x20000;

constexpr uint32_t ReplyOf(uint32_t request) { return request + kReplyOffset; }

// Session level: token and kick, both directions (sub-command 0 token, 1 kick).
constexpr uint32_t kSession = 0x5000B;
constexpr uint32_t kSessionToken = 0;
constexpr uint32_t kSessionKick = 1;
// Notice of the magic-cube module before it drops a connection after a long absence (empty body).
constexpr uint32_t kAbsenceNotice = 0x50005;

// Sign-in (by name, token or key; with the account list), account choice, role list, role choice, role
// creation. Answered on route 0x14.
constexpr uint32_t kReqAuthen = 0x121000;
constexpr uint32_t kReqAuthenAccounts = 0x121010;
constexpr uint32_t kReqSelectAccount = 0x121011;
constexpr uint32_t kReqRoleList = 0x121001;
constexpr uint32_t kReqSelectRole = 0x121002;
constexpr uint32_t kReqCreateRole = 0x121003;
// World list and world choice: 0x121005 to 0x121007.
constexpr uint32_t kReqWorldFirst = 0x121005;
constexpr uint32_t kReqWorldLast = 0x121007;
// Player names, site ids, user ids and player information.
constexpr uint32_t kReqCommon = 0x125300;
constexpr uint32_t kCommon = 0x145300;
// Tasks.
constexpr uint32_t kReqTask = 0x125700;
constexpr uint32_t kTask = 0x145700;
// Packages and avatar items: 0x125914, 0x125918 / 0x145914, 0x145918, 0x145920.
constexpr uint32_t kReqPackage = 0x125914;
constexpr uint32_t kReqAvatarItem = 0x125918;
constexpr uint32_t kPackageNotice = 0x145920;
constexpr uint32_t kPackages = 0x145914;
constexpr uint32_t kAvatarItem = 0x145918;
// Enter stage.
constexpr uint32_t kReqEnterStage = 0x125A01;
// Stage packets: 0x125A02, 0x125A08, 0x125A0D / 0x145A02, 0x145A04-0x145A08, 0x145A0C, 0x145A0D, 0x145A85,
// 0x145A86, 0x145A8D.
constexpr uint32_t kReqSceneCmd = 0x125A0D;
// Map transmission.
constexpr uint32_t kReqMapTransmission = 0x125A03;
// The actor's own movement (0x125A04, 0x125A05, 0x125A07); kick and player notices (0x145A8E, 0x145A92,
// 0x145A93).
constexpr uint32_t kReqMove = 0x125A04;
constexpr uint32_t kReqStopMove = 0x125A05;
constexpr uint32_t kReqUpdatePosition = 0x125A07;
constexpr uint32_t kKickedElsewhere = 0x145A8E;
constexpr uint32_t kPlayerNotice92 = 0x145A92;
constexpr uint32_t kPlayerNotice93 = 0x145A93;
// Chat.
constexpr uint32_t kReqChat = 0x125C00;
constexpr uint32_t kChat = 0x145C00;
// Achievements.
constexpr uint32_t kReqAchievement = 0x125E00;
constexpr uint32_t kAchievement = 0x145E00;
// Titles.
constexpr uint32_t kReqTitle = 0x125F00;
constexpr uint32_t kTitle = 0x145F00;
// Dungeon entry: 0x126501, 0x126502.
constexpr uint32_t kReqDungeonFirst = 0x126501;
// Rank lists.
constexpr uint32_t kReqRanking = 0x126600;
constexpr uint32_t kRanking = 0x146600;
// Quiz contest lobby, room and table: 0x305001 to 0x305003, answered on 0x145001 to 0x145003.
constexpr uint32_t kReqContestLobby = 0x305001;
constexpr uint32_t ContestReplyOf(uint32_t request) { return (request & 0xFFFF) | 0x140000; }

static_assert(ReplyOf(kReqCommon) == kCommon && ReplyOf(kReqRanking) == kRanking, "reply rule");
static_assert(ContestReplyOf(kReqContestLobby) == 0x145001, "contest reply rule");

}  // namespace opcode
}  // namespace network
