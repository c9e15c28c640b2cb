/*
 * Runs a timed quiz for each connection that enters a configured scene. Install reads the data
 * file and subscribes to stage entries, and an entry starts a chain of delayed steps: Countdown,
 * Ask, Judge, then Ask again or Results, which leads back to Countdown. The steps hand on their
 * place through captured values, while score, scene and the last walk target stay in the session's
 * State. Each delayed step first checks StillIn, so leaving the room or entering again ends the
 * old chain. Quiz data is filled in by Load and afterwards only read.
 */
#include "MagicCubeModule.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "DataFiles.h"
#include "Packet.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "Session.h"
#include "StageModule.h"
#include "base/Spew.h"

namespace devserver {

namespace {

constexpr std::uint32_t kAbsenceNotice = 0x50005;
// The packets sent here all carry this opcode; the constants below go in as the second Packet
// argument and tell the messages apart.
constexpr std::uint32_t kSceneCmd = 0x145A0D;
constexpr std::uint32_t kQuestion = 0;
constexpr std::uint32_t kZan = 1;
constexpr std::uint32_t kResults = 3;
constexpr std::uint32_t kExamList = 5;
constexpr std::uint32_t kCountdown = 6;
constexpr std::uint32_t kGold = 4002;
constexpr std::uint32_t kAvatars = 20000;

using boost::property_tree::ptree;

// Whole seconds since the epoch, narrowed to int because the packets carry the time through
// PutInt.
int Now() { return static_cast<int>(std::time(nullptr)); }

std::vector<std::string> Texts(const ptree& node) {
    std::vector<std::string> out;
    for (const auto& item : node) out.push_back(item.second.get_value<std::string>());
    return out;
}

// An element that is not an integer throws, which Load catches and turns into a failed start.
std::vector<int> Ints(const ptree& node) {
    std::vector<int> out;
    for (const auto& item : node) out.push_back(item.second.get_value<int>());
    return out;
}

}  // namespace

// An area that was missing in the data is an empty vector and contains no point. For {10, 50, 4,
// 20} the corners are sorted to x 4 to 10 and y 20 to 50, so (4, 50) is inside and (11, 30) is
// not.
bool MagicCubeModule::InArea(const std::vector<int>& area, float x, float y) {
    if (area.size() != 4) return false;
    const float x1 = static_cast<float>(std::min(area[0], area[2]));
    const float x2 = static_cast<float>(std::max(area[0], area[2]));
    const float y1 = static_cast<float>(std::min(area[1], area[3]));
    const float y2 = static_cast<float>(std::max(area[1], area[3]));
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

void MagicCubeModule::SetTimes(int countdownSeconds, int answerSeconds, int pauseMs) {
    countdownSeconds_ = countdownSeconds;
    answerSeconds_ = answerSeconds;
    pauseMs_ = pauseMs;
    // Makes Load leave these three values alone and Ask ignore a room's own answerSeconds. It has
    // to be set before Install, because Load runs there.
    timesSet_ = true;
}

// Keys read with a default are optional, and a value that does not convert also falls back to the
// default. Keys read without one are required: a missing one throws and ends up in the catch below
// as an error text. Questions, exams and rooms are appended as they are read, so a failed load
// leaves the earlier ones in place; Install then returns false.
bool MagicCubeModule::Load(const std::string& text, std::string& error) {
    try {
        ptree root;
        std::istringstream in(text);
        boost::property_tree::read_json(in, root);
        if (!timesSet_) {
            countdownSeconds_ = root.get<int>("countdownSeconds", countdownSeconds_);
            answerSeconds_ = root.get<int>("answerSeconds", answerSeconds_);
            pauseMs_ = root.get<int>("pauseMs", pauseMs_);
        }
        bonus_ = root.get<int>("bonus", bonus_);
        points_ = root.get<int>("points", points_);
        presentAvatar_ = root.get<int>("avatarChange.avatar", 0);
        absentUser_ = root.get<int>("avatarChange.absentUser", 0);
        for (const auto& q : root.get_child("questions")) {
            Question question;
            question.text = q.second.get<std::string>("text");
            question.answers = Texts(q.second.get_child("answers"));
            question.right = q.second.get<int>("right");
            // Later code relies on this check: Judge uses right - 1 as an index into the four
            // areas of a room. With three answers, right may be 1, 2 or 3.
            if (question.answers.empty() || question.answers.size() > 4 || question.right < 1 ||
                question.right > static_cast<int>(question.answers.size())) {
                error = "magic cube question \"" + question.text + "\" has no right answer among 1 to 4";
                return false;
            }
            questions_.push_back(question);
        }
        if (auto exams = root.get_child_optional("exams")) {
            for (const auto& e : *exams) {
                Exam exam;
                exam.id = e.second.get<int>("id");
                exam.value = e.second.get<int>("value", 0);
                exam.text1 = e.second.get<std::string>("text1", "");
                exam.text2 = e.second.get<std::string>("text2", "");
                exam.text3 = e.second.get<std::string>("text3", "");
                exam.answers = Texts(e.second.get_child("answers"));
                exams_.push_back(exam);
            }
        }
        for (const auto& r : root.get_child("rooms")) {
            Room room;
            room.grade = r.second.get<bool>("grade", false);
            int i = 0;
            for (const auto& area : r.second.get_child("areas")) {
                // Areas beyond the fourth are ignored; with fewer, the rest stay empty and can
                // hold no answer.
                if (i < 4) room.areas[i++] = Ints(area.second);
            }
            room.animated = r.second.get<bool>("animated", false);
            room.gold = r.second.get<int>("gold", 0);
            if (auto next = r.second.get_child_optional("nextCountdowns")) room.nextCountdowns = Ints(*next);
            room.questions = r.second.get<int>("questions", 0);
            room.answerSeconds = r.second.get<int>("answerSeconds", 0);
            for (const auto& p : r.second.get_child("players")) {
                room.players.push_back({p.second.get<int>("userId"), p.second.get<int>("score")});
            }
            // Each listed scene gets its own copy of the room. If a scene is listed by two rooms,
            // the later one in the file wins.
            for (int scene : Ints(r.second.get_child("scenes"))) rooms_[scene] = room;
        }
    } catch (const std::exception& e) {
        error = std::string("the magic cube quiz could not be read: ") + e.what();
        return false;
    }
    return true;
}

// A data file that cannot be read only switches the quiz off, whereas one that is read but
// malformed stops the start.
bool MagicCubeModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    stage_ = server_->Find<StageModule>();
    std::string text;
    std::string missing;
    if (!ReadWholeFile(server_->DataPath(kFile), text, missing)) {
        Msg("devserver: no %s in the data folder: no magic-cube quiz\n", kFile);
    } else if (!Load(text, error)) {
        return false;
    }
    // Ask takes questions_[0] without a check, so no game may begin with an empty list.
    if (stage_ && !questions_.empty()) {
        stage_->SubscribeEnter([this](Connection& c, int scene) {
            // Begin and the steps after it dereference RoomOf without a null test. They may do so
            // because a game starts only for a scene found here, and rooms_ is not changed after
            // loading.
            if (RoomOf(scene)) Begin(c, scene);
        });
    }
    registry.OnPacket(kAbsenceNotice, [this](Connection& c, Packet&) {
        server_->Record("magic-cube foreground notice from " + Who(c));
    });
    return true;
}

// The pointer leads into rooms_, whose entries stay where they are once loaded, so it remains
// valid for the step that uses it.
const MagicCubeModule::Room* MagicCubeModule::RoomOf(int scene) const {
    const auto found = rooms_.find(scene);
    return found == rooms_.end() ? nullptr : &found->second;
}

std::string MagicCubeModule::Who(Connection& connection) const {
    return std::to_string(connection.GetSession().State<PlayerDataModule::State>().userId);
}

// The game number alone would miss a child who left without starting another game, and the scene
// alone would miss one who left and came back to the same room. Example: a timer set in game 3
// fires after the child re-entered; state.game is now 4, so the old timer does nothing.
bool MagicCubeModule::StillIn(Connection& connection, int game) const {
    const State& state = connection.GetSession().State<State>();
    const StageModule::State& where = connection.GetSession().State<StageModule::State>();
    return state.game == game && where.entered && where.scene == state.scene;
}

void MagicCubeModule::Begin(Connection& connection, int scene) {
    State& state = connection.GetSession().State<State>();
    // Invalidates the timers of the previous game before the new chain sets its first one, so that
    // two chains do not run side by side. Further rounds in the same room keep this number.
    state.game += 1;
    state.scene = scene;
    state.score = 0;
    if (RoomOf(scene)->grade) {
        Packet list(kSceneCmd, kExamList);
        list.Body().PutInt(static_cast<int>(exams_.size()));
        for (const Exam& exam : exams_) {
            list.Body().PutInt(exam.id);
            list.Body().PutInt(exam.value);
            list.Body().PutUTF(exam.text1);
            list.Body().PutUTF(exam.text2);
            list.Body().PutUTF(exam.text3);
            list.Body().PutInt(static_cast<int>(exam.answers.size()));
            for (const std::string& answer : exam.answers) list.Body().PutUTF(answer);
        }
        connection.Send(list);
        server_->Record("magic-cube: " + std::to_string(exams_.size()) + " exams to " + Who(connection));
    }
    state.games = 0;
    Countdown(connection, state.game, countdownSeconds_);
}

// With 5 questions loaded, a room asking for 3 gets 3, and one asking for 0 or for 9 gets 5.
// Indexes below the result are therefore valid in questions_.
std::size_t MagicCubeModule::QuestionCount(const Room& room) const {
    const std::size_t all = questions_.size();
    return room.questions > 0 && static_cast<std::size_t>(room.questions) < all ? room.questions : all;
}

void MagicCubeModule::Countdown(Connection& connection, int game, int seconds) {
    // One clock reading serves both values, so they differ by exactly the given seconds: at 1000
    // with 6 seconds, 1006 and then 1000 are sent.
    const int now = Now();
    Packet countdown(kSceneCmd, kCountdown);
    countdown.Body().PutInt(now + seconds);
    countdown.Body().PutInt(now);
    connection.Send(countdown);
    server_->Record("magic-cube: countdown of " + std::to_string(seconds) + " s to " + Who(connection) +
                    " in scene " + std::to_string(connection.GetSession().State<State>().scene));
    server_->Sockets().After(connection, std::chrono::seconds(seconds), [this, game](Connection& c) {
        if (StillIn(c, game)) Ask(c, game, 0);
    });
}

void MagicCubeModule::Ask(Connection& connection, int game, std::size_t index) {
    State& state = connection.GetSession().State<State>();
    const Question& question = questions_[index];
    StageModule::Point target;
    // Remembers where the child was last heading before the question goes out, so that Judge can
    // tell a new walk from an old one. Without an earlier target, moved is false and Judge ignores
    // x and y.
    state.moved = StageModule::LastTarget(connection, &target);
    state.x = target.x;
    state.y = target.y;
    // Begin does not reset this, so question numbers keep rising through all games of the session.
    state.serial += 1;
    const Room* room = RoomOf(state.scene);
    // A test's times hold for every room.
    const int seconds = room->answerSeconds > 0 && !timesSet_ ? room->answerSeconds : answerSeconds_;
    const int end = Now() + seconds;
    const int n = static_cast<int>(question.answers.size());
    Packet packet(kSceneCmd, kQuestion);
    CUtlBuffer& body = packet.Body();
    body.PutInt(state.serial);
    body.PutInt(end);
    body.PutInt(static_cast<int>(index) + 1);
    body.PutInt(static_cast<int>(QuestionCount(*room)));
    body.PutInt(n);
    for (int k = 1; k <= n; ++k) body.PutInt(k);
    body.PutInt(end);
    body.PutUTF(question.text);
    for (const std::string& answer : question.answers) body.PutUTF(answer);
    connection.Send(packet);
    server_->Record("magic-cube: question " + std::to_string(index + 1) + " of " + std::to_string(QuestionCount(*room)) +
                    " to " + Who(connection) + ": " + question.text);
    if (room->animated) {
        // The residents walk to an answer of their own.
        for (std::size_t k = 0; k < room->players.size(); ++k) {
            // Spreads the residents over the answers and shifts them by one with each question.
            // For index 0 the first resident takes area 1 (answer 2) and the second area 2; for
            // index 3 the first is back at area 0. The walk ends at the centre of the area.
            const std::vector<int>& area = room->areas[(index + k + 1) % 4];
            if (area.size() == 4 && stage_) {
                stage_->WalkResident(room->players[k].userId, (area[0] + area[2]) / 2, (area[1] + area[3]) / 2);
            }
        }
    }
    // The values are captured by copy because the timer fires long after this call has returned.
    server_->Sockets().After(connection, std::chrono::seconds(seconds), [this, game, index](Connection& c) {
        if (StillIn(c, game)) Judge(c, game, index);
    });
}

void MagicCubeModule::Gold(Connection& connection, std::size_t index, bool right) {
    const Room* room = RoomOf(connection.GetSession().State<State>().scene);
    // The zero pop-up first, so that a right answer's gold shows over it.
    for (const int amount : {0, room->gold}) {
        // Zero goes out only after the first question, and the room's amount only for a right
        // answer. With a gold of 5, a right first answer sends 0 and then 5, a wrong first answer
        // sends 0, and a right third answer sends just 5.
        if ((amount == 0 && index != 0) || (amount != 0 && !right)) continue;
        Packet gold(kSceneCmd, kGold);
        gold.Body().PutInt(amount);
        connection.Send(gold);
        server_->Record("magic-cube: gold " + std::to_string(amount) + " to " + Who(connection));
    }
}

void MagicCubeModule::Judge(Connection& connection, int game, std::size_t index) {
    State& state = connection.GetSession().State<State>();
    const Question& question = questions_[index];
    const Room* room = RoomOf(state.scene);
    StageModule::Point target;
    const bool moved = StageModule::LastTarget(connection, &target);
    // Only a target that is new since the question counts. A child who already stood in the right
    // area and did not walk gets "no answer", as does one whose new target has exactly the old
    // coordinates.
    const bool answered = moved && (!state.moved || target.x != state.x || target.y != state.y);
    const bool right = answered && InArea(room->areas[question.right - 1], target.x, target.y);
    if (right) state.score += points_;
    server_->Record("magic-cube: question " + std::to_string(index + 1) + " by " + Who(connection) + ": " +
                    (right ? "right" : answered ? "wrong" : "no answer"));
    Packet zan(kSceneCmd, kZan);
    zan.Body().PutInt(question.right);
    connection.Send(zan);
    if (room->animated) Gold(connection, index, right);
    const std::size_t count = QuestionCount(*room);
    // The pause separates the shown answer from the next step; the child may leave during it,
    // hence the check on waking.
    server_->Sockets().After(connection, std::chrono::milliseconds(pauseMs_), [this, game, index, count](Connection& c) {
        if (!StillIn(c, game)) return;
        if (index + 1 < count) {
            Ask(c, game, index + 1);
        } else {
            Results(c, game);
        }
    });
}

void MagicCubeModule::Results(Connection& connection, int game) {
    State& state = connection.GetSession().State<State>();
    const Room* room = RoomOf(state.scene);
    const int userId = connection.GetSession().State<PlayerDataModule::State>().userId;
    Packet results(kSceneCmd, kResults);
    // The count covers the child, who is listed first, plus the residents. A second list with a
    // single entry follows, carrying the child's bonus, which is not added to the score.
    results.Body().PutInt(static_cast<int>(room->players.size()) + 1);
    results.Body().PutInt(userId);
    results.Body().PutInt(state.score);
    for (const Player& player : room->players) {
        results.Body().PutInt(player.userId);
        results.Body().PutInt(player.score);
    }
    results.Body().PutInt(1);
    results.Body().PutInt(userId);
    results.Body().PutInt(bonus_);
    connection.Send(results);
    server_->Record("magic-cube: results to " + Who(connection) + ": " + std::to_string(state.score) + " + " +
                    std::to_string(bonus_));
    // An avatar of 0, the default, turns this message off, and the first entry needs a resident to
    // name.
    if (presentAvatar_ != 0 && !room->players.empty()) {
        Packet avatars(kSceneCmd, kAvatars);
        avatars.Body().PutInt(2);
        avatars.Body().PutInt(room->players.front().userId);
        avatars.Body().PutInt(presentAvatar_);
        avatars.Body().PutInt(absentUser_);
        avatars.Body().PutInt(presentAvatar_);
        connection.Send(avatars);
    }
    // The animated room's next games start after the countdowns of its list, in turn.
    int next = countdownSeconds_;
    if (!room->nextCountdowns.empty()) {
        // The remainder makes the list repeat: with {8, 20} the waits are 8, 20, 8 and so on. The
        // count is raised only after the pick, so the first finished game uses the first entry;
        // Begin sets it back to 0.
        next = room->nextCountdowns[static_cast<std::size_t>(state.games) % room->nextCountdowns.size()];
    }
    state.games += 1;
    server_->Sockets().After(connection, std::chrono::milliseconds(pauseMs_), [this, game, next](Connection& c) {
        if (StillIn(c, game)) Countdown(c, game, next);
    });
}

}  // namespace devserver
