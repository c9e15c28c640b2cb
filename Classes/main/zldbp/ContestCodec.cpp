#include "zldbp/ContestCodec.h"

#include "network/BodyRead.h"
#include "public/network/packet/PacketBase.h"
#include "util/CUtlBuffer.h"

namespace zldbp {

namespace {

void Int(PacketBase& packet, int value) { packet.GetBody().PutInt(value); }

// An int32 read only when the body still holds one.
bool GetInt(CUtlBuffer& body, int& value) {
    if (body.GetBytesRemaining() < 4) {
        return false;
    }
    value = body.GetInt();
    return body.IsValid();
}

}  // namespace

void WriteEnterRoom(PacketBase& packet, int roomId) { Int(packet, roomId); }
void WriteExchangeCurrency(PacketBase& packet, int amount) { Int(packet, amount); }
void WriteReqRoomPlayerNum(PacketBase& packet, int roomId) { Int(packet, roomId); }
void WriteEnterRandomRoom(PacketBase& packet, int value) { Int(packet, value); }
void WriteEnterTable(PacketBase&) {}
void WriteUpdateGameScore(PacketBase& packet, int score) { Int(packet, score); }
void WriteExitSeat(PacketBase&) {}
void WriteSetSeatReady(PacketBase&) {}
void WriteReqExam(PacketBase&) {}
void WritePostAnswer(PacketBase& packet, const std::string& answer) { packet.GetBody().PutUTF(answer); }

bool ReadRoomEntry(CUtlBuffer& body, RoomEntry& out) {
    RoomEntry read;
    if (!GetInt(body, read.result) || (read.result == 1 && !GetInt(body, read.roomId))) {
        return false;
    }
    out = read;
    return true;
}

bool ReadWinnerNotice(CUtlBuffer& body, WinnerNotice& out) {
    WinnerNotice read;
    if (!GetInt(body, read.kind)) {
        return false;
    }
    if (read.kind == 1 && (network::ReadUTF(body, read.userId, kMaxUserIdBytes) < 0 || !GetInt(body, read.roomId) ||
                           !GetInt(body, read.roomNumber) || !GetInt(body, read.bestStreak))) {
        return false;
    }
    out = read;
    return true;
}

bool ReadRoomPlayers(CUtlBuffer& body, RoomPlayers& out) {
    RoomPlayers read;
    if (!GetInt(body, read.roomId) || !GetInt(body, read.count)) {
        return false;
    }
    out = read;
    return true;
}

bool ReadRandomRoom(CUtlBuffer& body, RandomRoom& out) {
    RandomRoom read;
    if (!GetInt(body, read.result) || (read.result == 1 && !GetInt(body, read.value))) {
        return false;
    }
    out = read;
    return true;
}

bool ReadTableEntry(CUtlBuffer& body, int& result) {
    int read = 0;
    if (!GetInt(body, read)) {
        return false;
    }
    result = read;
    return true;
}

bool IsRobot(const std::string& userId) { return userId.compare("10") < 0; }

}  // namespace zldbp
