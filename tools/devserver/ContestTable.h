#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SocketServer.h"

namespace devserver {

class Server;

// The contest's tables, from data/contest/tables.json and the question lists of data/contest/questions/: a
// seated child plays at a table of its own with the file's robots and sample pupil. On seating: 0x145003/202
// (state 0, the start some seconds ahead), 210 (the question list; none for a room the file lists without
// questions); at the start 204 (state 1, the end time). 0x305003/206 answers {0, next index}, or {1} at a
// table without questions; 207 the verdict from the data's right answer; the others score on timers and one
// robot leaves, each change a 202 in state 1; after the child's last answer, or at the end, 208; 203 frees
// the seat. Socket thread only, except Load.
class ContestTables {
public:
    static constexpr const char* kFile = "contest/tables.json";
    static constexpr const char* kQuestionFolder = "contest/questions/";

    struct Question {
        std::string text;  // "${root}" is the server's address
        std::vector<std::string> answers;
        std::string right;
    };
    struct Player {
        std::string userId;
        std::string name;  // robots only
        int icon = 0;
        int everyMs = 0;   // 0: scores only by answering
        int points = 10;
        int leaveMs = -1;  // leaves so long after the start; -1 stays
    };

    // Loads the file and its question lists; false with error set for a file that is no table data. A data
    // folder without the file seats children at empty tables.
    bool Load(Server& server, std::string& error);
    // Before Start (tests): the wait before a game starts and its length, whatever the file says.
    void SetTimes(int startDelayMs, int gameSeconds) {
        startDelayOverride_ = startDelayMs;
        gameSecondsOverride_ = gameSeconds;
    }

    void Seat(Connection& connection, int room);
    void OnPacket(Connection& connection, Packet& packet);

private:
    struct Seated {
        Player player;
        int score = 0;
        bool present = true;
    };
    // The table of one session; a new seat or a freed one makes a new generation, which ends the old timers.
    struct State {
        int generation = 0;
        bool playing = false;
        bool open = false;  // seated and not yet freed or ended
        int room = 0;
        std::vector<Seated> seats;
        std::shared_ptr<const std::vector<Question>> questions;
        int next = 0;      // the next question to hand out
        int answered = 0;  // answers of the child so far
        int endTime = 0;
    };

    State& StateOf(Connection& connection);
    bool Current(Connection& connection, int generation);
    void SendRecord(Connection& connection, unsigned subCmd, int state, int start, int endTime);
    void StartGame(Connection& connection);
    void ScoreLater(Connection& connection, int generation, std::size_t seat);
    void End(Connection& connection);
    std::string ListJson(const std::vector<Question>& questions) const;
    std::string Who(Connection& connection) const;

    Server* server_ = nullptr;
    std::vector<Player> others_;
    std::map<std::string, std::shared_ptr<const std::vector<Question>>> lists_;  // by file name
    std::string defaultList_;
    std::set<int> roomsWithout_;
    int startDelayMs_ = 3000;
    int gameSeconds_ = 60;
    int points_ = 10;
    int startDelayOverride_ = -1;
    int gameSecondsOverride_ = -1;
};

}  // namespace devserver
