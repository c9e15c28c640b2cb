#pragma once

#include <string>

#include "base/NiPointer.h"
#include "util/CUtlVector.h"
#include "util/HttpLoadingUI.h"
#include "util/PageViewWrap.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class Widget;
}
}  // namespace engine

// The modal window in which the grade (1 to 6), the textbook edition and the term are chosen for the current
// subject: the six grade buttons, the editions of the grade as books eight to a page, a two-step first-use
// guide, and the choice stored through the delegate. Engine thread.
class SelectGradeVersionUI : public SwallowTouchLayerColor, public HttpLoadingUI::IDelegate {
public:
    class IDelegate {
    public:
        virtual void UpdateGradeCode(const std::string& code) = 0;
        virtual int GetSubject() = 0;
        virtual void WriteEdition(std::string& edition) = 0;
        virtual std::string ReadEdition(int subject) = 0;
        virtual void WriteGrade(std::string& grade) = 0;
        virtual void WriteGradeCode(std::string& code1, std::string& code2) = 0;
        virtual std::string ReadGrade(int subject) = 0;
        virtual void ReadGradeCode(int subject, std::string& code1, std::string& code2) = 0;
        virtual void WriteGradeName(std::string& name) = 0;
        virtual std::string ReadGradeName(int subject) = 0;
        virtual void Exit() = 0;

    protected:
        ~IDelegate() = default;
    };

    // One term of an edition; it does not exist while its name is empty.
    struct term_t {
        int id = 0;
        std::string code;
        std::string name;
    };
    // One edition within one grade.
    struct version_t {
        std::string name;
        term_t upper;
        term_t lower;
    };
    using GradeLists = CUtlVector<CUtlVector<version_t>>;

    static constexpr const char* kGuideKey = "select_grade_guide";

    // Created, initialised and with its request sent; the caller adds it to its scene.
    static SelectGradeVersionUI* createUI(IDelegate* delegate);

    // Files a reply into six grade lists (grades 1 to 6); false when nothing more happens after it (no
    // object, or a success whose `VersionList` is no array).
    static bool ReadVersionList(const std::string& body, GradeLists& grades);

    bool init() override;
    void onEnter() override;
    void OnHttpLoadingReqDone(const std::string& body, int tag) override;
    void OnHttpLoadingReqError(int code) override;

    int GetGrade() const { return m_grade; }
    const GradeLists& GetGrades() const { return m_grades; }
    engine::Node* GetGuide() const { return m_guide; }
    PageViewWrap* GetPageViewWrap() const { return m_pageViewWrap; }

    std::string getDescription() const override { return "SelectGradeVersionUI"; }

protected:
    SelectGradeVersionUI() = default;
    ~SelectGradeVersionUI() override;

private:
    void Init();
    void SetGrade(int grade);
    engine::Node* GetItem(const version_t& edition);
    bool IsGuideDue();
    void ShowGuide(int step);
    void RemoveGuide();
    void OnClickGrade(engine::Ref* sender);
    void OnClickTerm(engine::Ref* sender);
    void OnClickClose(engine::Ref* sender);
    void CloseWithSaving();
    // Shows or hides the mark of the current choice beside the selected term button.
    void SetBookStatus(bool show);
    void UpdateSelectText() {}
    void ShowCloseButton(bool visible);
    const std::string& StoredCode();

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;
    engine::ui::Widget* m_selectedTerm = nullptr;
    int m_grade = 0;
    std::string m_storedCode;
    GradeLists m_grades;
    NiPointer<PageViewWrap> m_pageViewWrap;
    engine::Node* m_guide = nullptr;
};
