#pragma once

#include <string>
#include <vector>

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
// Sub-commands of the table's messages (0x145003).
constexpr unsigned kTableState = 202;
constexpr unsigned kGameStart = 204;
constexpr unsigned kEndGame = 208;
constexpr unsigned kFullExamList = 210;
constexpr unsigned kTableValues = 211;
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

// One seat of a table record: its user id and four values, the second being the score.
struct SeatRecord {
    std::string userId;
    int values[4] = {0, 0, 0, 0};
    int Score() const { return values[1]; }
};
// One entry of the record's tail: a robot's name and icon number, only for a robot's user id.
struct TailRecord {
    std::string userId;
    bool robot = false;
    std::string name;
    int icon = 0;
};
// A table record (0x145003/202, and the head of 204): table value, state, server time, start time, the
// seats, a second table value and one tail entry per seat.
struct TableRecord {
    int tableValue = 0;
    int state = 0;
    int serverTime = 0;
    int startTime = 0;
    std::vector<SeatRecord> seats;
    int secondValue = 0;
    std::vector<TailRecord> tail;
};
bool ReadTableRecord(CUtlBuffer& body, TableRecord& out);
// 0x145003/204: the record, then the end time.
bool ReadGameStart(CUtlBuffer& body, TableRecord& out, int& endTime);
// 0x145003/206: the code, and the question index unless the code is -1 or 1 (no questions).
struct ExamReply {
    int code = 0;
    int index = -1;
    bool NoQuestions() const { return code == -1 || code == 1; }
};
bool ReadReqExam(CUtlBuffer& body, ExamReply& out);
// 0x145003/207: 0 wrong, 1 right.
bool ReadVerdict(CUtlBuffer& body, int& verdict);
// 0x145003/208: the final records (user id, five values, the third the score) and those who left.
struct EndRecord {
    std::string userId;
    int score = 0;
};
struct EndGame {
    std::vector<EndRecord> results;
    std::vector<std::string> leavers;
};
bool ReadEndGame(CUtlBuffer& body, EndGame& out);
// 0x145003/210: the question list's text (at most 102,400 bytes).
bool ReadExamListText(CUtlBuffer& body, std::string& out);

// A robot's user id compares below "10", byte by byte ("05" and "1" are robots, "5" is not).
bool IsRobot(const std::string& userId);

}  // namespace zldbp
