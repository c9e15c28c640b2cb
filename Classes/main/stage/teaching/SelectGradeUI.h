#pragma once

#include <string>

#include "stage/teaching/TeacherGuideStep.h"
#include "util/CUtlVector.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
namespace ui {
class Widget;
}  // namespace ui
}  // namespace engine

// The modal picker of a grade among those of the chosen edition: up to six grade buttons, the others hidden,
// the chosen one dimmed; confirm reports the label and closes, back closes without a report. Shows its guide
// until its task is done. Engine thread.
class SelectGradeUI : public SwallowTouchLayerColor, public TeacherGuideStep::IDelegate {
public:
    class IDelegate {
    public:
        virtual void OnSelectGrade(const std::string& label) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kGuideTask = 15110004;
    static constexpr int kButtons = 6;
    static constexpr const char* kNoChoice = "您还没选择年级呢";
    static constexpr const char* kNoChoiceTitle = "请选择您的年级";

    // Autoreleased; null when it cannot be built.
    static SelectGradeUI* create();
    bool init() override;

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    // Appends the labels; the first six get the buttons "Grade_1" to "Grade_6", the buttons left over are
    // hidden.
    void SetGradeList(const CUtlVector<std::string>& labels);
    void OnClickGrade(engine::Ref* button);
    void SetButtonBright(int index);
    void OnClickConfirm(engine::Ref* button);
    void OnClickBack(engine::Ref* button);

    int GetChosenIndex() const { return m_chosen; }
    TeacherGuideStep* GetGuide() const { return m_guide; }
    engine::ui::Widget* GetGradeButton(int j) const;  // j from 0

    std::string getDescription() const override { return "SelectGradeUI"; }

protected:
    SelectGradeUI() = default;
    ~SelectGradeUI() override;

private:
    void AddNode();
    void StepGuide();

    engine::Node* m_root = nullptr;
    IDelegate* m_delegate = nullptr;
    int m_chosen = -1;
    CUtlVector<std::string> m_labels;
    TeacherGuideStep* m_guide = nullptr;  // retained
};
