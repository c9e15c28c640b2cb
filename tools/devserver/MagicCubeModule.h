#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Module.h"

namespace devserver {

class Connection;
class Server;
class StageModule;

// The magic-cube quiz over data/magiccube/quiz.json, in the rooms the file names, for a child who has
// entered one: grade rooms first get their exam list (scene command 5); then the countdown (6: start in a
// few seconds, the server's time as the benchmark), the questions (0) each judged when its time is up by the
// stage's last walk target of the session in this file's copy of the answer areas, a like at the right
// answer's place (1), the results (3) for the child and the room's residents with the child's bonus, avatar
// changes (20000) for a resident and for a player who is not there, and the next countdown. The game stops
// when the child leaves the room. The animated room also gives gold: 0 after its first question, more after
// a right answer. 0x50005 is recorded as "magic-cube foreground notice".
class MagicCubeModule : public Module {
public:
    static constexpr const char* kFile = "magiccube/quiz.json";

    struct Question {
        std::string text;
        std::vector<std::string> answers;
        int right = 1;  // 1 to the number of answers
    };
    struct Exam {
        int id = 0;
        int value = 0;
        std::string text1;
        std::string text2;
        std::string text3;
        std::vector<std::string> answers;
    };
    struct Player {
        int userId = 0;
        int score = 0;
    };
    struct Room {
        std::vector<int> areas[4];  // x1, y1, x2, y2 of answers 1 to 4
        std::vector<Player> players;
        bool grade = false;
        // The animated room: gold after questions (4002), the next games' countdowns in turn, residents who
        // walk to an answer at each question, and its own number of questions and answer seconds.
        bool animated = false;
        int gold = 0;
        std::vector<int> nextCountdowns;
        int questions = 0;  // 0: all
        int answerSeconds = 0;  // 0: the file's
    };
    // What the quiz keeps of a session (socket thread).
    struct State {
        int game = 0;  // the game under way; a newer entry makes the older one's timers stop
        int scene = 0;
        int serial = 0;
        int score = 0;
        int games = 0;  // games played to their results in this room
        bool moved = false;  // the last target when the question was asked
        float x = 0;
        float y = 0;
    };

    std::string Name() const override { return "magic-cube"; }
    bool Install(Registry& registry, std::string& error) override;

    // Before Start (tests): seconds to the start and to answer, milliseconds between steps.
    void SetTimes(int countdownSeconds, int answerSeconds, int pauseMs);

    // Whether (x, y) lies in the area, corners in either order, edges included.
    static bool InArea(const std::vector<int>& area, float x, float y);

private:
    bool Load(const std::string& text, std::string& error);
    const Room* RoomOf(int scene) const;
    bool StillIn(Connection& connection, int game) const;
    std::string Who(Connection& connection) const;

    void Begin(Connection& connection, int scene);
    void Countdown(Connection& connection, int game, int seconds);
    void Gold(Connection& connection, std::size_t index, bool right);
    std::size_t QuestionCount(const Room& room) const;
    void Ask(Connection& connection, int game, std::size_t index);
    void Judge(Connection& connection, int game, std::size_t index);
    void Results(Connection& connection, int game);

    Server* server_ = nullptr;
    StageModule* stage_ = nullptr;
    std::vector<Question> questions_;
    std::vector<Exam> exams_;
    std::map<int, Room> rooms_;
    int bonus_ = 10;
    int points_ = 30;
    int presentAvatar_ = 0;
    int absentUser_ = 0;
    int countdownSeconds_ = 6;
    int answerSeconds_ = 10;
    int pauseMs_ = 1000;
    bool timesSet_ = false;
};

}  // namespace devserver
