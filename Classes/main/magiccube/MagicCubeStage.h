#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "magiccube/MagicCubeResultUI.h"
#include "magiccube/MagicCubeScene.h"
#include "stage/BasicStage.h"
#include "util/CUtlVector.h"

class CUtlBuffer;

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

// The quiz stage of the magic cube (scene 100013): it shows what the server's scene commands announce (the
// countdown to the next game, a question, a like, the results, avatar changes) and walks the child into
// the answer area chosen in the question window. Engine thread.
class MagicCubeStage : public BasicStage, public MagicCubeScene::IDelegate {
public:
    static constexpr int kSceneId = 100013;

    MagicCubeStage(GameState::IDelegate* delegate, int sceneId);
    ~MagicCubeStage() override;

    static NiPointer<BasicStage> Create(GameState::IDelegate* delegate, int sceneId);

    void OnShutdown() override;
    engine::Scene* CreateScene() override;
    void OnSceneCmd(PacketBase& packet) override;
    void OnTouchTerrain(const Point_t& point) override;

    // Back to the child's own body, out of the quiz; no scene command reaches the stage afterwards.
    void exitMagicCube() override;
    // Walks to a random point of the middle half of answer area n (1 to 4).
    void OnOptionSelected(int answer) override;
    // The stage's row of "MagicCubeSceneBase", or null.
    virtual const tinyxml2::XMLElement* GetBaseConfig();
    // Appends the question texts of an exam: "", "", the question, the answers of those numbers.
    virtual void GetQuestionAndAnswer(int examId, const CUtlVector<int>& answers, CUtlVector<std::string>& out);

    int GetStartTime() const { return m_startTime; }
    // The view as the quiz's, when there is one.
    MagicCubeScene* GetCubeView() const;

protected:
    int m_startTime;
};

// A grade's room (scenes 100007 to 100012): the quiz stage with the grade's exam list, all on the layout
// and answer areas of 100007.
class MagicCubeGradeStage : public MagicCubeStage {
public:
    static constexpr int kFirstSceneId = 100007;
    static constexpr int kLastSceneId = 100012;

    struct exam_info_t {
        int examId = 0;
        int value = 0;  // stored only
        std::string text1;
        std::string text2;
        std::string text3;
        CUtlVector<std::string> answers;
    };

    MagicCubeGradeStage(GameState::IDelegate* delegate, int sceneId);
    ~MagicCubeGradeStage() override;

    static NiPointer<BasicStage> Create(GameState::IDelegate* delegate, int sceneId);

    engine::Scene* CreateScene() override;
    void OnSceneCmd(PacketBase& packet) override;
    const tinyxml2::XMLElement* GetBaseConfig() override;
    void GetQuestionAndAnswer(int examId, const CUtlVector<int>& answers, CUtlVector<std::string>& out) override;

    const CUtlVector<exam_info_t>& GetExamList() const { return m_exams; }

private:
    CUtlVector<exam_info_t> m_exams;
};

// The scene commands (0x145A0D) by sub-command, and their readers. A reader returns false for a malformed
// body (a count below 0 or beyond what the body holds), after its one warning: nothing may act on it. A
// body that is only short reads zeros and empty texts.
namespace magiccube {

constexpr uint32_t kSceneCmd = 0x145A0D;
constexpr uint32_t kCmdQuestion = 0;
constexpr uint32_t kCmdZan = 1;
constexpr uint32_t kCmdResult = 3;
constexpr uint32_t kCmdExamList = 5;
constexpr uint32_t kCmdCountdown = 6;
constexpr uint32_t kCmdGold = 4002;
constexpr uint32_t kCmdAvatars = 20000;

struct Question {
    int serial = 0;
    int endTime = 0;
    int index = 0;
    int total = 0;
    int completeTime = 0;  // only logged
    // "", "", the question, the answers.
    CUtlVector<std::string> texts;
};

struct AvatarChange {
    int userId = 0;
    int avatarId = 0;
};

bool ReadQuestion(CUtlBuffer& body, Question* out);
// In arrival order, each bonus pair on the first line of its user id.
bool ReadResults(CUtlBuffer& body, CUtlVector<MagicCubeResultUI::result_t>* out);
bool ReadExamList(CUtlBuffer& body, CUtlVector<MagicCubeGradeStage::exam_info_t>* out);
bool ReadAvatarChanges(CUtlBuffer& body, std::vector<AvatarChange>* out);

// The point a walk to an answer area aims at: a random point of the middle half of the area "x1,y1,x2,y2"
// (corners in either order); false unless the text holds exactly four numbers.
bool AnswerTarget(const std::string& area, int* x, int* y);

}  // namespace magiccube
