/*
 * Turns the quiz's scene packets into calls on the view, and the view's choices into walking or
 * leaving. The Read functions decode into local objects and hand them over only when the whole
 * body has passed its count checks, so a malformed packet leaves the caller's data as it was.
 * OnSceneCmd picks the reader by sub-command and passes the result to the view, if there is one.
 * MagicCubeGradeStage reuses this flow but creates another view, takes its answer areas from a
 * fixed scene's row and looks up question texts in an exam list received by packet.
 */
#include "magiccube/MagicCubeStage.h"

#include <tinyxml2.h>

#include <algorithm>

#include "base/Spew.h"
#include "game/Game.h"
#include "magiccube/MagicCubeGradeScene.h"
#include "network/BodyRead.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "util/GameConfigUtil.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

namespace magiccube {

namespace {

constexpr int kMaxQuestion = 1024;
constexpr int kMaxAnswer = 128;
constexpr int kMaxExamText = 512;
constexpr int kMaxExamAnswer = 1024;
// The smallest wire sizes: an int and an empty text.
constexpr int kInt = 4;
constexpr int kText = 2;

// Corner a to corner b, the middle half of it, as the walk target's bounds.
void MiddleHalf(int a, int b, int* lo, int* hi) {
    // The corners may come in either order. For 300 and 100 the span is 100 to 300 and a quarter
    // of it is 50, giving 150 to 250.
    const int from = std::min(a, b);
    const int to = std::max(a, b);
    const float quarter = static_cast<float>(to - from) * 0.25f;
    *lo = static_cast<int>(static_cast<float>(from) + quarter);
    *hi = static_cast<int>(static_cast<float>(to) - quarter);
}

std::string ReadText(CUtlBuffer& body, int maxlen) {
    std::string text;
    network::ReadUTF(body, text, maxlen);
    return text;
}

}  // namespace

// Reads four ints, the count n, n ints, the completion time, the question text and n answer texts,
// in that order. On success the texts number n + 3: four answers give seven, with the question at
// index 2 and the answers from index 3.
bool ReadQuestion(CUtlBuffer& body, Question* out) {
    Question q;
    q.serial = body.GetInt();
    q.endTime = body.GetInt();
    q.index = body.GetInt();
    q.total = body.GetInt();
    const int n = body.GetInt();
    // n ints now, an int and a text, then n texts.
    if (!network::CountFits(body, n, kInt + kText)) {
        network::WarnMalformed("magic cube question", kSceneCmd, kCmdQuestion);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        // The values are not kept, but they must be read to bring the cursor to the completion
        // time.
        body.GetInt();
    }
    q.completeTime = body.GetInt();
    // Two empty entries fill the places where the grade stage's GetQuestionAndAnswer puts two exam
    // texts, so the question has the same index in both layouts.
    q.texts.AddToTail(std::string());
    q.texts.AddToTail(std::string());
    q.texts.AddToTail(ReadText(body, kMaxQuestion));
    for (int i = 0; i < n; ++i) {
        q.texts.AddToTail(ReadText(body, kMaxAnswer));
    }
    *out = std::move(q);
    return true;
}

// Reads two lists: the score lines, then bonuses matched to those lines by user id. A line's place
// is its position in the packet, counted from 0, so nothing is sorted here.
bool ReadResults(CUtlBuffer& body, CUtlVector<MagicCubeResultUI::result_t>* out) {
    CUtlVector<MagicCubeResultUI::result_t> results;
    const int count = body.GetInt();
    if (!network::CountFits(body, count, 2 * kInt)) {
        network::WarnMalformed("magic cube results", kSceneCmd, kCmdResult);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        MagicCubeResultUI::result_t line;
        line.place = i;
        line.userId = body.GetInt();
        line.score = body.GetInt();
        results.AddToTail(line);
    }
    const int bonuses = body.GetInt();
    if (!network::CountFits(body, bonuses, 2 * kInt)) {
        network::WarnMalformed("magic cube results", kSceneCmd, kCmdResult);
        return false;
    }
    for (int i = 0; i < bonuses; ++i) {
        const int userId = body.GetInt();
        const int bonus = body.GetInt();
        // Lines of users 7 and 9 followed by a bonus of 5 for user 9 put 5 on the line at place 1.
        // A bonus for a user without a line is dropped, and a repeated one replaces the earlier.
        for (int j = 0; j < results.Count(); ++j) {
            if (results[j].userId == userId) {
                results[j].bonus = bonus;
                break;
            }
        }
    }
    *out = std::move(results);
    return true;
}

// Reads exams of two ints, three texts and a counted list of answers. The smallest entry, with no
// answers, takes 3 * 4 + 3 * 2 = 18 bytes, which is what the outer count is checked against.
bool ReadExamList(CUtlBuffer& body, CUtlVector<MagicCubeGradeStage::exam_info_t>* out) {
    CUtlVector<MagicCubeGradeStage::exam_info_t> exams;
    const int count = body.GetInt();
    if (!network::CountFits(body, count, 3 * kInt + 3 * kText)) {
        network::WarnMalformed("magic cube exam list", kSceneCmd, kCmdExamList);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        MagicCubeGradeStage::exam_info_t exam;
        exam.examId = body.GetInt();
        exam.value = body.GetInt();
        exam.text1 = ReadText(body, kMaxExamText);
        exam.text2 = ReadText(body, kMaxExamText);
        exam.text3 = ReadText(body, kMaxExamText);
        const int answers = body.GetInt();
        // Each exam has its own answer count, so it needs its own check. A failure here discards
        // the exams already read as well, because they are still in the local list.
        if (!network::CountFits(body, answers, kText)) {
            network::WarnMalformed("magic cube exam list", kSceneCmd, kCmdExamList);
            return false;
        }
        for (int k = 0; k < answers; ++k) {
            exam.answers.AddToTail(ReadText(body, kMaxExamAnswer));
        }
        exams.AddToTail(std::move(exam));
    }
    *out = std::move(exams);
    return true;
}

// Reads pairs of user id and avatar id. Nothing is applied here; OnSceneCmd changes the players
// once the list is complete, so a malformed packet changes no one.
bool ReadAvatarChanges(CUtlBuffer& body, std::vector<AvatarChange>* out) {
    const int count = body.GetInt();
    if (!network::CountFits(body, count, 2 * kInt)) {
        network::WarnMalformed("magic cube avatar changes", kSceneCmd, kCmdAvatars);
        return false;
    }
    std::vector<AvatarChange> changes;
    for (int i = 0; i < count; ++i) {
        AvatarChange change;
        change.userId = body.GetInt();
        change.avatarId = body.GetInt();
        changes.push_back(change);
    }
    *out = std::move(changes);
    return true;
}

// Picks a random point in the middle half of a rectangle written as x1,y1,x2,y2, keeping the walk
// away from its edges. For 100,200,300,260 x is drawn from 150 to 250 and y from 215 to 245. Any
// other number of items returns false and leaves x and y untouched.
bool AnswerTarget(const std::string& area, int* x, int* y) {
    const std::vector<std::string> items = Vesk::explode(",", area);
    if (items.size() != 4) {
        return false;
    }
    int lo = 0;
    int hi = 0;
    MiddleHalf(Vesk::atoi(items[0].c_str()), Vesk::atoi(items[2].c_str()), &lo, &hi);
    *x = Vesk::RandomLong(lo, hi);
    MiddleHalf(Vesk::atoi(items[1].c_str()), Vesk::atoi(items[3].c_str()), &lo, &hi);
    *y = Vesk::RandomLong(lo, hi);
    return true;
}

}  // namespace magiccube

using namespace magiccube;

// ---- MagicCubeStage

MagicCubeStage::MagicCubeStage(GameState::IDelegate* delegate, int sceneId)
    : BasicStage(delegate, sceneId), m_startTime(0) {}

MagicCubeStage::~MagicCubeStage() = default;

NiPointer<BasicStage> MagicCubeStage::Create(GameState::IDelegate* delegate, int sceneId) {
    return NiPointer<BasicStage>(new MagicCubeStage(delegate, sceneId));
}

void MagicCubeStage::OnShutdown() {
    // The view and its windows stay on screen until the next scene: their clicks reach no one.
    if (MagicCubeScene* view = GetCubeView()) {
        view->SetCubeDelegate(nullptr);
    }
    BasicStage::OnShutdown();
}

// Gives null when there is no view or it is not a cube view, so callers test the result. The
// subclass's view passes the cast because m_sceneView is set the same way there.
MagicCubeScene* MagicCubeStage::GetCubeView() const { return dynamic_cast<MagicCubeScene*>(m_sceneView); }

engine::Scene* MagicCubeStage::CreateScene() {
    MagicCubeScene* view = nullptr;
    engine::Scene* scene = MagicCubeScene::createScene(&view, this);
    // When the view cannot be created, createScene leaves the pointer null, so the packet handler
    // then works without a view.
    m_sceneView = view;
    return scene;
}

void MagicCubeStage::OnSceneCmd(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    MagicCubeScene* view = GetCubeView();
    switch (packet.GetSubCmd()) {
        case kCmdQuestion: {
            Question question;
            if (!ReadQuestion(body, &question)) {
                return;
            }
            Msg("question complete time is %d, %d, %d\n", question.endTime, question.completeTime,
                static_cast<int>(TimeUtil::GetUnixTime()));
            if (view) {
                view->setQuestion(question.serial, question.index, question.total, question.endTime, question.texts);
            }
            break;
        }
        case kCmdZan: {
            // The place is handed on as it came; the view counts answer places from 1.
            const int place = body.GetInt();
            if (view) {
                view->PlayZanAnim(place);
            }
            break;
        }
        case kCmdResult: {
            CUtlVector<MagicCubeResultUI::result_t> results;
            if (ReadResults(body, &results) && view) {
                view->showResult(results);
            }
            break;
        }
        case kCmdCountdown: {
            m_startTime = body.GetInt();
            const int benchmark = body.GetInt();
            // The benchmark is applied before the view hears of the start, because a view may
            // compare that start with TimeUtil's time at once. Zero or less leaves the clock
            // alone.
            if (benchmark > 0) {
                TimeUtil::SetBenchmarkTime(benchmark);
            }
            if (view) {
                view->SetCountdown(m_startTime);
            }
            break;
        }
        case kCmdAvatars: {
            std::vector<AvatarChange> changes;
            if (!ReadAvatarChanges(body, &changes)) {
                return;
            }
            for (const AvatarChange& change : changes) {
                // Users not known to the player manager are skipped, and the pointer holds the
                // player during the change.
                if (NiPointer<Player> player = m_playerManager.GetPlayer(change.userId)) {
                    player->ChangeAvatarWithAnim(change.avatarId);
                }
            }
            break;
        }
        default:
            BasicStage::OnSceneCmd(packet);
            break;
    }
}

void MagicCubeStage::OnTouchTerrain(const Point_t& point) { BasicStage::OnTouchTerrain(point); }

// Called by the view to leave: the local player is set to avatar 0, the delegate is asked for the
// map change, and scene commands are blocked last. A missing player or delegate skips only its own
// step.
void MagicCubeStage::exitMagicCube() {
    if (Player* player = LocalPlayer()) {
        player->ChangeAvatarWithAnim(0);
    }
    if (m_delegate) {
        m_delegate->RunCmd("MapTransmission", 0);
    }
    SetSceneCmdBlocked(true);
}

// An answer is given by walking to its area, so this sends the player there and reports nothing
// itself. Answers outside 1 to 4, a missing row or an unusable area do nothing.
void MagicCubeStage::OnOptionSelected(int answer) {
    const tinyxml2::XMLElement* row = GetBaseConfig();
    if (row == nullptr || answer < 1 || answer > 4) {
        return;
    }
    // Answer 1 gives rect_a and answer 4 gives rect_d, which is why the range is checked first.
    const std::string name = std::string("rect_") + static_cast<char>('a' + answer - 1);
    const char* area = row->Attribute(name.c_str());
    int x = 0;
    int y = 0;
    if (area == nullptr || !AnswerTarget(area, &x, &y)) {
        return;
    }
    if (Actor* actor = Game::Instance()->GetPlayer()) {
        actor->MoveTo(x, y);
    }
}

// Virtual, so OnOptionSelected also works for the grade stage with the row that stage chooses.
const tinyxml2::XMLElement* MagicCubeStage::GetBaseConfig() { return GameConfigUtil::GetMagicCubeSceneBase(m_sceneId); }

// Appends two empty texts, the question and the chosen options, in the order of the answers list.
// Into an empty out, answers 2 and 1 put opb at index 3 and opa at index 4. An unknown exam adds
// nothing.
void MagicCubeStage::GetQuestionAndAnswer(int examId, const CUtlVector<int>& answers, CUtlVector<std::string>& out) {
    static const char* const kOptions[] = {"", "opa", "opb", "opc", "opd"};
    const tinyxml2::XMLElement* row = GameConfigUtil::GetExamineBase(examId);
    if (row == nullptr) {
        return;
    }
    auto text = [row](const char* attribute) {
        const char* value = *attribute ? row->Attribute(attribute) : nullptr;
        // A std::string must not be built from a null pointer, so an absent attribute becomes an
        // empty text.
        return std::string(value ? value : "");
    };
    out.AddToTail(std::string());
    out.AddToTail(std::string());
    out.AddToTail(text("content"));
    for (int i = 0; i < answers.Count(); ++i) {
        const int k = answers[i];
        // The bounds match the five entries of kOptions. Option 0 adds an empty text, while a
        // number out of range adds no entry and moves the later ones up.
        if (k >= 0 && k <= 4) {
            out.AddToTail(text(kOptions[k]));
        }
    }
}

// ---- MagicCubeGradeStage

MagicCubeGradeStage::MagicCubeGradeStage(GameState::IDelegate* delegate, int sceneId)
    : MagicCubeStage(delegate, sceneId) {}

MagicCubeGradeStage::~MagicCubeGradeStage() = default;

NiPointer<BasicStage> MagicCubeGradeStage::Create(GameState::IDelegate* delegate, int sceneId) {
    return NiPointer<BasicStage>(new MagicCubeGradeStage(delegate, sceneId));
}

engine::Scene* MagicCubeGradeStage::CreateScene() {
    MagicCubeGradeScene* view = nullptr;
    engine::Scene* scene = MagicCubeGradeScene::createScene(&view, this);
    m_sceneView = view;
    return scene;
}

// Only the exam list is handled here; other commands go to the base stage. A good list replaces
// the old one as a whole, and a malformed one leaves it in place.
void MagicCubeGradeStage::OnSceneCmd(PacketBase& packet) {
    if (packet.GetSubCmd() != kCmdExamList) {
        MagicCubeStage::OnSceneCmd(packet);
        return;
    }
    CUtlVector<exam_info_t> exams;
    if (ReadExamList(packet.GetBody(), &exams)) {
        m_exams = std::move(exams);
    }
}

// The row comes from one fixed scene whatever this stage's own id is, so its answer areas are
// shared.
const tinyxml2::XMLElement* MagicCubeGradeStage::GetBaseConfig() {
    return GameConfigUtil::GetMagicCubeSceneBase(kFirstSceneId);
}

// Takes the texts from the received exams instead of the config table. The first exam with the id
// is used, and without a match out stays unchanged.
void MagicCubeGradeStage::GetQuestionAndAnswer(int examId, const CUtlVector<int>& answers,
                                               CUtlVector<std::string>& out) {
    for (int i = 0; i < m_exams.Count(); ++i) {
        const exam_info_t& exam = m_exams[i];
        Msg("%d, %d\n", exam.examId, examId);
        if (exam.examId != examId) {
            continue;
        }
        // The second text goes before the first, and the third takes index 2, where the base
        // version puts the question.
        out.AddToTail(exam.text2);
        out.AddToTail(exam.text1);
        out.AddToTail(exam.text3);
        for (int j = 0; j < answers.Count(); ++j) {
            const int k = answers[j];
            // Answer numbers count from 1: for answers A, B and C, the numbers 3 and 1 add C, then
            // A. Unlike in the base version, 0 is skipped.
            if (k >= 1 && k <= exam.answers.Count()) {
                out.AddToTail(exam.answers[k - 1]);
            }
        }
        return;
    }
}
