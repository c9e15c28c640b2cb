#pragma once

#include <string>

class CUtlBuffer;
class PacketBase;

// The contest's own messages on its socket: the requests as free functions that write a packet, and the
// readers of the replies the lobby and the room step act on. Every reader returns false for a body that
// does not hold what it must, and then leaves its output as it found it.
namespace zldbp {

namespace opcode {
constexpr unsigned kLobby = 0x305001;       // SendEnterRoom and the other lobby requests
constexpr unsigned kTable = 0x305002;       // SendEnterTable
constexpr unsigned kSeat = 0x305003;        // the table's requests
constexpr unsigned kLobbyReply = 0x145001;  // replies and notices of the lobby
constexpr unsigned kTableReply = 0x145002;
constexpr unsigned kSeatReply = 0x145003;
}  // namespace opcode

namespace sub {
constexpr unsigned kEnterRoom = 1;
constexpr unsigned kExchangeCurrency = 3;
constexpr unsigned kWinner = 6;
constexpr unsigned kRoomPlayerNum = 7;
constexpr unsigned kEnterRandomRoom = 8;
constexpr unsigned kElsewhere = 10000;
constexpr unsigned kEnterTable = 100;
constexpr unsigned kUpdateGameScore = 201;
constexpr unsigned kExitSeat = 203;
constexpr unsigned kSetSeatReady = 205;
constexpr unsigned kReqExam = 206;
constexpr unsigned kPostAnswer = 207;
}  // namespace sub

// Sign-in by user id (0x121000, kind 13).
constexpr int kSignInByUserId = 13;
// User ids in notices are at most this long.
constexpr int kMaxUserIdBytes = 128;

void WriteEnterRoom(PacketBase& packet, int roomId);           // 0x305001/1
void WriteExchangeCurrency(PacketBase& packet, int amount);    // 0x305001/3
void WriteReqRoomPlayerNum(PacketBase& packet, int roomId);    // 0x305001/7
void WriteEnterRandomRoom(PacketBase& packet, int value);      // 0x305001/8
void WriteEnterTable(PacketBase& packet);                      // 0x305002/100
void WriteUpdateGameScore(PacketBase& packet, int score);      // 0x305003/201
void WriteExitSeat(PacketBase& packet);                        // 0x305003/203
void WriteSetSeatReady(PacketBase& packet);                    // 0x305003/205
void WriteReqExam(PacketBase& packet);                         // 0x305003/206
void WritePostAnswer(PacketBase& packet, const std::string& answer);  // 0x305003/207

// 0x145001/1: result, and the room id when the result is 1.
struct RoomEntry {
    int result = 0;
    int roomId = 0;
};
bool ReadRoomEntry(CUtlBuffer& body, RoomEntry& out);

// 0x145001/6: kind 1 carries a room's winner; kind 2 nothing more.
struct WinnerNotice {
    int kind = 0;
    std::string userId;
    int roomId = 0;
    int roomNumber = 0;
    int bestStreak = 0;
};
bool ReadWinnerNotice(CUtlBuffer& body, WinnerNotice& out);

// 0x145001/7.
struct RoomPlayers {
    int roomId = 0;
    int count = 0;
};
bool ReadRoomPlayers(CUtlBuffer& body, RoomPlayers& out);

// 0x145001/8: result, and a value when the result is 1.
struct RandomRoom {
    int result = 0;
    int value = 0;
};
bool ReadRandomRoom(CUtlBuffer& body, RandomRoom& out);

// 0x145002/100.
bool ReadTableEntry(CUtlBuffer& body, int& result);

// A robot's user id compares below "10", byte by byte ("05" and "1" are robots, "5" is not).
bool IsRobot(const std::string& userId);

}  // namespace zldbp
