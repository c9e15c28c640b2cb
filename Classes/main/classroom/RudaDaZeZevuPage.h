#pragma once

#include <string>

#include "classroom/RudaDaZeZevuPageScene.h"
#include "game/GameState.h"

// The state of the textbook lessons: it keeps the child's edition, grade and term per subject in the
// key-value store and shows the unit list scene, from which the picker and the game maps open.
class RudaDaZeZevuPage : public GameState, public RudaDaZeZevuPageScene::IListener {
public:
    // The keys of the stored choices; each is followed by the subject code.
    static constexpr const char* kEditionKey = "edition_";
    static constexpr const char* kGradeKey = "grade_";
    static constexpr const char* kGradeCode1Key = "grade_code1_";
    static constexpr const char* kGradeCode2Key = "grade_code2_";
    static constexpr const char* kGradeNameKey = "grade_name_";
    static constexpr const char* kGameListKey = "game_list_";

    RudaDaZeZevuPage(GameState::IDelegate* parent, int subject);
    // The launch text "name|user id|...": with two items or more a new player session takes the user id, and
    // the name gives the subject ("yuwen" 1, "math" 3, "english" 2, anything else 1).
    RudaDaZeZevuPage(GameState::IDelegate* parent, const std::string& launchText);
    ~RudaDaZeZevuPage() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;

    // RudaDaZeZevuPageScene::IListener
    void OnYuWen() override;
    void OnMath() override;
    void OnEnglish() override;
    int GetSubject() override { return m_subject; }
    void WriteEdition(std::string& edition) override;
    std::string ReadEdition(int subject) override;
    void WriteGrade(std::string& grade) override;
    void WriteGradeCode(std::string& code1, std::string& code2) override;
    std::string ReadGrade(int subject) override;
    void ReadGradeCode(int subject, std::string& code1, std::string& code2) override;
    void WriteGameList(const std::string& key, const std::string& list) override;
    void ReadGameList(const std::string& key, std::string& list) override;
    void WriteGradeName(std::string& name) override;
    std::string ReadGradeName(int subject) override;
    void Exit() override;

    RudaDaZeZevuPageScene* GetScene() const { return m_scene; }

private:
    void Write(const char* prefix, const std::string& value);
    static std::string Read(const char* prefix, int subject);

    int m_subject = 1;
    RudaDaZeZevuPageScene* m_scene = nullptr;  // retained while held
};
