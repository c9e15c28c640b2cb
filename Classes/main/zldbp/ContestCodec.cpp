/*
 * Turns the contest's requests into packet bodies and reply bodies into plain structs. The readers
 * take fields in wire order, parse into a local and copy it out only once everything was there, so
 * a short or broken body returns false and leaves the caller's output untouched. Lists are checked
 * against the bytes left before a vector is sized, and IsRobot decides which fields a table's tail
 * entry holds.
 */
#include "zldbp/ContestCodec.h"

#include <utility>

#include "network/BodyRead.h"
#include "public/network/packet/PacketBase.h"
#include "util/CUtlBuffer.h"

namespace zldbp {

namespace {

void Int(PacketBase& packet, int value) { packet.GetBody().PutInt(value); }

// An int32 read only when the body still holds one.
bool GetInt(CUtlBuffer& body, int& value) {
    // With three bytes left this returns false before reading, so neither the value nor the read
    // position changes.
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
// The requests with an empty body say everything through their opcode and sub-command.
void WriteEnterTable(PacketBase&) {}
void WriteUpdateGameScore(PacketBase& packet, int score) { Int(packet, score); }
void WriteExitSeat(PacketBase&) {}
void WriteSetSeatReady(PacketBase&) {}
void WriteReqExam(PacketBase&) {}
void WritePostAnswer(PacketBase& packet, const std::string& answer) { packet.GetBody().PutUTF(answer); }

bool ReadRoomEntry(CUtlBuffer& body, RoomEntry& out) {
    RoomEntry read;
    // The room id is on the wire only after result 1. For another result the short-circuit skips
    // the read and roomId stays 0, which still counts as success.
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
    // The chain reads left to right, so its order is the wire order. For a kind other than 1
    // nothing more is read and the other fields keep their defaults.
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

namespace {

// The least size on the wire of one list element, used to test a count before allocating. A seat
// needs 2 + 16 = 18 bytes and its tail entry 2, so five seats need at least 100.
constexpr int kSeatBytes = 2 + 4 * 4;   // an empty user id and four values
constexpr int kTailBytes = 2;           // a user id that is no robot's
constexpr int kEndBytes = 2 + 5 * 4;    // an empty user id and five values
constexpr int kLeaverBytes = 2 + 4;     // an empty user id and one value
constexpr int kMaxExamListBytes = 102400;

// A user id that the body holds whole and within its limit.
bool GetUserId(CUtlBuffer& body, std::string& userId) {
    return network::ReadUTF(body, userId, kMaxUserIdBytes) >= 0 && body.IsValid();
}

}  // namespace

bool ReadTableRecord(CUtlBuffer& body, TableRecord& out) {
    TableRecord read;
    int count = 0;
    if (!GetInt(body, read.tableValue) || !GetInt(body, read.state) || !GetInt(body, read.serverTime) ||
        !GetInt(body, read.startTime) || !GetInt(body, count)) {
        return false;
    }
    // Each seat takes its record and its tail entry at the least.
    if (!network::CountFits(body, count, kSeatBytes + kTailBytes)) {
        return false;
    }
    read.seats.resize(static_cast<std::size_t>(count));
    for (SeatRecord& seat : read.seats) {
        if (!GetUserId(body, seat.userId)) {
            return false;
        }
        for (int& value : seat.values) {
            if (!GetInt(body, value)) {
                return false;
            }
        }
    }
    if (!GetInt(body, read.secondValue)) {
        return false;
    }
    // The tail has no count of its own; it has as many entries as there are seats.
    read.tail.resize(read.seats.size());
    for (TailRecord& entry : read.tail) {
        if (!GetUserId(body, entry.userId)) {
            return false;
        }
        // Only a robot's entry goes on with a name and an icon. IsRobot therefore decides how many
        // bytes are consumed, and a change to its rule would shift every entry that follows.
        entry.robot = IsRobot(entry.userId);
        if (entry.robot) {
            // An over-long name is stepped over: the robot keeps an empty one.
            if (network::ReadUTF(body, entry.name, kMaxUserIdBytes) < 0) {
                entry.name.clear();
            }
            // An over-long name is forgiven but a broken body is not, so validity is tested apart
            // from the result of ReadUTF.
            if (!body.IsValid() || !GetInt(body, entry.icon)) {
                return false;
            }
        }
    }
    out = std::move(read);
    return true;
}

bool ReadGameStart(CUtlBuffer& body, TableRecord& out, int& endTime) {
    // A local record is needed although ReadTableRecord protects its own output: the end time may
    // still be missing after the record was read, and then out must not have changed.
    TableRecord record;
    int end = 0;
    if (!ReadTableRecord(body, record) || !GetInt(body, end)) {
        return false;
    }
    out = std::move(record);
    endTime = end;
    return true;
}

bool ReadReqExam(CUtlBuffer& body, ExamReply& out) {
    ExamReply read;
    // NoQuestions judges the code just read. For -1 or 1 no index follows, and index keeps its
    // default of -1.
    if (!GetInt(body, read.code) || (!read.NoQuestions() && !GetInt(body, read.index))) {
        return false;
    }
    out = read;
    return true;
}

bool ReadVerdict(CUtlBuffer& body, int& verdict) {
    int read = 0;
    if (!GetInt(body, read)) {
        return false;
    }
    verdict = read;
    return true;
}

bool ReadEndGame(CUtlBuffer& body, EndGame& out) {
    EndGame read;
    int count = 0;
    if (!GetInt(body, count) || !network::CountFits(body, count, kEndBytes)) {
        return false;
    }
    read.results.resize(static_cast<std::size_t>(count));
    for (EndRecord& record : read.results) {
        // All five values are read to reach the next record, though only values[1] is kept.
        int values[5] = {0, 0, 0, 0, 0};
        if (!GetUserId(body, record.userId)) {
            return false;
        }
        for (int& value : values) {
            if (!GetInt(body, value)) {
                return false;
            }
        }
        record.score = values[1];
    }
    // The count variable is used again for the second list, which has its own smaller element size
    // of 6 bytes.
    if (!GetInt(body, count) || !network::CountFits(body, count, kLeaverBytes)) {
        return false;
    }
    read.leavers.resize(static_cast<std::size_t>(count));
    for (std::string& userId : read.leavers) {
        // The number after a leaver's id is read only to step over it.
        int value = 0;
        if (!GetUserId(body, userId) || !GetInt(body, value)) {
            return false;
        }
    }
    out = std::move(read);
    return true;
}

bool ReadExamListText(CUtlBuffer& body, std::string& out) {
    std::string text;
    if (network::ReadUTF(body, text, kMaxExamListBytes) < 0 || !body.IsValid()) {
        return false;
    }
    out = std::move(text);
    return true;
}

// This is a text comparison, not a numeric one: "9" sorts after "10" and is no robot, while an
// empty id sorts before it and is one.
bool IsRobot(const std::string& userId) { return userId.compare("10") < 0; }

}  // namespace zldbp
