/*
 * Runs a contest table for each seated session: the child in seat 0 plays against the players
 * listed in the data file, who score and leave by timer. Seat resets the table and sends it with
 * its questions, StartGame begins play after a delay and starts the timers, OnPacket deals
 * questions and judges answers, and End sends the results when time is up or the last question is
 * answered. The table lives in the session's state. Timers are not cancelled; they carry the
 * table's generation and do nothing once it is closed or replaced.
 */
#include "ContestTable.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "DataFiles.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "base/Spew.h"

namespace devserver {

namespace {

// One opcode carries the whole table traffic, told apart by sub-command. 203, 206 and 207 come
// from the client, and the last two are answered under the same number; the others are sent by the
// server.
constexpr std::uint32_t kReplySeat = 0x145003;
constexpr std::uint32_t kTableState = 202;
constexpr std::uint32_t kExitSeat = 203;
constexpr std::uint32_t kGameStart = 204;
constexpr std::uint32_t kReqExam = 206;
constexpr std::uint32_t kPostAnswer = 207;
constexpr std::uint32_t kEndGame = 208;
constexpr std::uint32_t kFullExamList = 210;
constexpr int kMaxAnswerBytes = 256;

int Now() { return static_cast<int>(std::time(nullptr)); }

// Compares as text, not as numbers: "1" and "05" sort before "10" and count as robots, while
// "10001" sorts after it and does not.
bool IsRobot(const std::string& userId) { return userId.compare("10") < 0; }

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast matters: where char is signed, UTF-8 bytes would be negative and be taken
            // for control characters.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string ReplaceRoot(std::string text, const std::string& root) {
    static const std::string kRoot = "${root}";
    // Goes on searching behind the inserted text, so a root that held the mark itself would not be
    // replaced again without end.
    for (std::size_t at = text.find(kRoot); at != std::string::npos; at = text.find(kRoot, at + root.size())) {
        text.replace(at, kRoot.size(), root);
    }
    return text;
}

// Only the user id is required. By default a player never scores (interval 0) and never leaves
// (-1), while a leave time of 0 means leaving as soon as the game starts.
ContestTables::Player ReadPlayer(const boost::property_tree::ptree& row) {
    ContestTables::Player p;
    p.userId = row.get<std::string>("userId");
    p.name = row.get<std::string>("name", "");
    p.icon = row.get<int>("icon", 0);
    p.everyMs = row.get<int>("scoreEveryMs", 0);
    p.points = row.get<int>("points", 10);
    p.leaveMs = row.get<int>("leaveAfterMs", -1);
    return p;
}

}  // namespace

// A missing tables file is accepted and leaves tables with no other players and no questions. A
// question list that the file names must exist and parse, or the load fails.
bool ContestTables::Load(Server& server, std::string& error) {
    server_ = &server;
    std::string text;
    std::string missing;
    if (!ReadWholeFile(server.DataPath(kFile), text, missing)) {
        Msg("devserver: no %s in the data folder: contest tables without players or questions\n", kFile);
        return true;
    }
    // Names the file being read, so that the handler below blames the right one of the two.
    std::string file = kFile;
    try {
        boost::property_tree::ptree root;
        std::istringstream in(text);
        boost::property_tree::read_json(in, root);
        startDelayMs_ = root.get<int>("startDelayMs", startDelayMs_);
        gameSeconds_ = root.get<int>("gameSeconds", gameSeconds_);
        points_ = root.get<int>("pointsPerAnswer", points_);
        for (const auto& row : root.get_child("players")) {
            others_.push_back(ReadPlayer(row.second));
        }
        defaultList_ = root.get<std::string>("questions", "");
        if (auto without = root.get_child_optional("roomsWithoutQuestions")) {
            for (const auto& row : *without) {
                roomsWithout_.insert(row.second.get_value<int>());
            }
        }
        if (!defaultList_.empty()) {
            file = std::string(kQuestionFolder) + defaultList_;
            std::string list;
            if (!ReadWholeFile(server.DataPath(file), list, error)) {
                error = file + ": " + error;
                return false;
            }
            boost::property_tree::ptree questions;
            std::istringstream listIn(list);
            boost::property_tree::read_json(listIn, questions);
            // Tables share this one list through the pointer and do not copy it.
            auto read = std::make_shared<std::vector<Question>>();
            for (const auto& row : questions.get_child("questions")) {
                Question q;
                q.text = row.second.get<std::string>("Question");
                for (const auto& answer : row.second.get_child("AnswerList")) {
                    q.answers.push_back(answer.second.get_value<std::string>());
                }
                // Kept as text, since OnPacket compares it with the posted answer letter for
                // letter.
                q.right = row.second.get<std::string>("right");
                read->push_back(q);
            }
            lists_[defaultList_] = read;
        }
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

ContestTables::State& ContestTables::StateOf(Connection& connection) {
    return connection.GetSession().State<State>();
}

// The test a timer makes before it touches the table. If generation 4 is left (5) and a new table
// opened (6), a timer still holding 4 finds no match, even though a table is open.
bool ContestTables::Current(Connection& connection, int generation) {
    const State& state = StateOf(connection);
    return state.open && state.generation == generation;
}

std::string ContestTables::Who(Connection& connection) const {
    const int userId = connection.GetSession().State<PlayerDataModule::State>().userId;
    return userId != 0 ? std::to_string(userId) : "connection " + std::to_string(connection.Id());
}

// Builds the list for the client. The root mark is replaced in the question texts but not in the
// answers.
std::string ContestTables::ListJson(const std::vector<Question>& questions) const {
    // The right answers stay on the server.
    std::string json = "{\"value\":[";
    for (std::size_t i = 0; i < questions.size(); ++i) {
        json += i ? "," : "";
        json += "{\"Question\":" + JsonText(ReplaceRoot(questions[i].text, server_->BaseUrl())) + ",\"AnswerList\":[";
        for (std::size_t j = 0; j < questions[i].answers.size(); ++j) {
            json += (j ? "," : "") + JsonText(questions[i].answers[j]);
        }
        json += "]}";
    }
    return json + "]}";
}

// Sends the whole table as it stands, not a change to it. Players who left are skipped, so the
// count and both lists below are built from the same selection. The end time is written just for a
// game start and ignored otherwise.
void ContestTables::SendRecord(Connection& connection, unsigned subCmd, int state, int start, int endTime) {
    const State& table = StateOf(connection);
    Packet packet(kReplySeat, subCmd);
    CUtlBuffer& b = packet.Body();
    b.PutInt(table.room);
    b.PutInt(state);
    b.PutInt(Now());
    b.PutInt(start);
    // Points into the session's seats, so the seats must not change while the packet is being
    // built.
    std::vector<const Seated*> present;
    for (const Seated& seat : table.seats) {
        if (seat.present) present.push_back(&seat);
    }
    b.PutInt(static_cast<int>(present.size()));
    for (const Seated* seat : present) {
        b.PutUTF(seat->player.userId);
        b.PutInt(0);
        b.PutInt(seat->score);
        b.PutInt(0);
        b.PutInt(0);
    }
    b.PutInt(0);
    for (const Seated* seat : present) {
        b.PutUTF(seat->player.userId);
        // Name and icon follow for robots alone, so the reader must apply the same rule to the id
        // to stay in step.
        if (IsRobot(seat->player.userId)) {
            b.PutUTF(seat->player.name);
            b.PutInt(seat->player.icon);
        }
    }
    if (subCmd == kGameStart) {
        b.PutInt(endTime);
    }
    connection.Send(packet);
}

// Starts a fresh table, replacing whatever the session had before. It is open but not yet playing,
// so questions asked before StartGame get no answer.
void ContestTables::Seat(Connection& connection, int room) {
    State& table = StateOf(connection);
    // The number is carried over the reset; if it started afresh, timers of an earlier table could
    // match the new one.
    const int generation = table.generation + 1;
    table = State();
    table.generation = generation;
    table.open = true;
    table.room = room;
    Player child;
    child.userId = std::to_string(connection.GetSession().State<PlayerDataModule::State>().userId);
    child.points = points_;
    // The child must be seated first, because a right answer adds its points to seat 0.
    table.seats.push_back({child});
    for (const Player& other : others_) {
        table.seats.push_back({other});
    }
    // Looks the list up before using the index operator, which would add an empty entry. A table
    // without a list keeps a null pointer, which the question request checks.
    if (!roomsWithout_.count(room) && lists_.count(defaultList_)) {
        table.questions = lists_[defaultList_];
    }
    const int delayMs = startDelayOverride_ >= 0 ? startDelayOverride_ : startDelayMs_;
    // The start time is in whole seconds and rounded up, so that it is not announced too early:
    // 1500 ms gives 2 seconds, 3000 ms gives 3.
    SendRecord(connection, kTableState, 0, Now() + (delayMs + 999) / 1000, 0);
    if (table.questions) {
        Packet list(kReplySeat, kFullExamList);
        list.Body().PutUTF(ListJson(*table.questions));
        connection.Send(list);
    }
    server_->Record("contest: table of " + Who(connection) + " in room " + std::to_string(room) + ": " +
                    std::to_string(table.seats.size()) + " seats, " +
                    (table.questions ? std::to_string(table.questions->size()) + " questions" : "no questions"));
    server_->Sockets().After(connection, std::chrono::milliseconds(delayMs), [this, generation](Connection& c) {
        if (Current(c, generation)) StartGame(c);
    });
}

// Starts up to two timers per seat, for scoring and leaving, and one that ends the game. They all
// carry the generation of this table.
void ContestTables::StartGame(Connection& connection) {
    State& table = StateOf(connection);
    const int generation = table.generation;
    const int seconds = gameSecondsOverride_ >= 0 ? gameSecondsOverride_ : gameSeconds_;
    table.playing = true;
    // Set before the record is sent, since the start record carries it.
    table.endTime = Now() + seconds;
    SendRecord(connection, kGameStart, 1, Now(), table.endTime);
    server_->Record("contest: game of " + Who(connection) + " started");
    for (std::size_t i = 0; i < table.seats.size(); ++i) {
        const Player& p = table.seats[i].player;
        if (p.everyMs > 0) ScoreLater(connection, generation, i);
        if (p.leaveMs >= 0) {
            // Holds the seat's index and looks the seat up again when it fires, instead of keeping
            // a reference into the session's state.
            server_->Sockets().After(connection, std::chrono::milliseconds(p.leaveMs), [this, generation, i](Connection& c) {
                if (!Current(c, generation) || !StateOf(c).playing) return;
                Seated& seat = StateOf(c).seats[i];
                // The seat is marked and not removed: other timers hold indices into the list, and
                // End names the leavers from it.
                seat.present = false;
                SendRecord(c, kTableState, 1, Now(), 0);
                server_->Record("contest: " + seat.player.userId + " left the table of " + Who(c));
            });
        }
    }
    server_->Sockets().After(connection, std::chrono::seconds(seconds), [this, generation](Connection& c) {
        // Does nothing if the last answer has already ended the game.
        if (Current(c, generation) && StateOf(c).playing) End(c);
    });
}

// Adds one score and starts itself again, so a player with 10 points every 2000 ms has 30 after
// six seconds. The chain stops when the game ends, the table is replaced or the player leaves.
void ContestTables::ScoreLater(Connection& connection, int generation, std::size_t seat) {
    const int every = StateOf(connection).seats[seat].player.everyMs;
    server_->Sockets().After(connection, std::chrono::milliseconds(every), [this, generation, seat](Connection& c) {
        if (!Current(c, generation) || !StateOf(c).playing || !StateOf(c).seats[seat].present) return;
        StateOf(c).seats[seat].score += StateOf(c).seats[seat].player.points;
        SendRecord(c, kTableState, 1, Now(), 0);
        ScoreLater(c, generation, seat);
    });
}

void ContestTables::End(Connection& connection) {
    State& table = StateOf(connection);
    // Closing the table is what silences the pending timers. The generation stays, and the next
    // Seat raises it.
    table.playing = false;
    table.open = false;
    std::vector<const Seated*> results;
    std::vector<const Seated*> leavers;
    for (const Seated& seat : table.seats) {
        (seat.present ? results : leavers).push_back(&seat);
    }
    // Highest score first. The stable sort keeps seat order among equals: with 20 for the child
    // and 30 and 20 for two others, the child comes second.
    std::stable_sort(results.begin(), results.end(),
                     [](const Seated* a, const Seated* b) { return a->score > b->score; });
    Packet packet(kReplySeat, kEndGame);
    CUtlBuffer& b = packet.Body();
    b.PutInt(static_cast<int>(results.size()));
    std::string text;
    for (const Seated* seat : results) {
        b.PutUTF(seat->player.userId);
        b.PutInt(0);
        b.PutInt(seat->score);
        b.PutInt(0);
        b.PutInt(0);
        b.PutInt(0);
        text += (text.empty() ? "" : ", ") + seat->player.userId + " " + std::to_string(seat->score);
    }
    b.PutInt(static_cast<int>(leavers.size()));
    std::string left;
    // Leavers are listed without their scores.
    for (const Seated* seat : leavers) {
        b.PutUTF(seat->player.userId);
        b.PutInt(0);
        left += (left.empty() ? "" : ", ") + seat->player.userId;
    }
    connection.Send(packet);
    server_->Record("contest: table of " + Who(connection) + " ended: " + text + (left.empty() ? "" : "; left: " + left));
}

// Two counters drive the questions: next is how many were dealt, answered how many were judged.
// Answered never passes next, and next never passes the size of the list.
void ContestTables::OnPacket(Connection& connection, Packet& packet) {
    State& table = StateOf(connection);
    switch (packet.SubCommand()) {
    case kReqExam: {
        if (!table.playing) {
            server_->Record("contest: question asked by " + Who(connection) + " with no game on");
            return;
        }
        Packet reply(kReplySeat, kReqExam);
        if (!table.questions || table.questions->empty()) {
            // 1 means that the table has no questions; 0 is followed by the question's index. The
            // text is not sent again, as the full list went out with the seat.
            reply.Body().PutInt(1);
            server_->Record("contest: no questions at the table of " + Who(connection));
        } else if (table.next >= static_cast<int>(table.questions->size())) {
            server_->Record("contest: no question left for " + Who(connection));
            // Past the last question nothing is sent, just recorded.
            return;
        } else {
            reply.Body().PutInt(0);
            reply.Body().PutInt(table.next);
            // Records count questions from 1, the packet from 0.
            server_->Record("contest: question " + std::to_string(table.next + 1) + " to " + Who(connection));
            ++table.next;
        }
        connection.Send(reply);
        return;
    }
    case kPostAnswer: {
        std::string answer;
        packet.Body().GetUTF(answer, kMaxAnswerBytes);
        // An answer needs a dealt question that is still open. This also keeps the index below
        // inside the list.
        if (!table.playing || !table.questions || table.answered >= table.next) {
            server_->Record("contest: an answer of " + Who(connection) + " to no question");
            return;
        }
        // The oldest open question is judged: after two are dealt, the first answer belongs to
        // question 0.
        const Question& question = (*table.questions)[static_cast<std::size_t>(table.answered)];
        const bool right = answer == question.right;
        ++table.answered;
        Packet reply(kReplySeat, kPostAnswer);
        reply.Body().PutInt(right ? 1 : 0);
        connection.Send(reply);
        server_->Record("contest: answer of " + Who(connection) + " to question " + std::to_string(table.answered) +
                        (right ? " right" : " wrong"));
        if (right) {
            table.seats[0].score += table.seats[0].player.points;
            SendRecord(connection, kTableState, 1, Now(), 0);
        }
        // Checked after the score was added, so the results include the last answer's points.
        if (table.answered == static_cast<int>(table.questions->size())) {
            End(connection);
        }
        return;
    }
    case kExitSeat:
        if (table.room != 0) {
            server_->Record("contest: " + Who(connection) + " left the table in room " + std::to_string(table.room));
        }
        // Leaving sends no results. Raising the generation as well keeps the old timers from
        // matching a table opened later.
        table.open = false;
        table.playing = false;
        ++table.generation;
        return;
    default:
        Msg("devserver: contest seat sub-command %u is not served\n", packet.SubCommand());
        return;
    }
}

}  // namespace devserver
