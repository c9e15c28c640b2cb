#pragma once

#include <string>

#include "stage/teaching/TeacherGuideStep.h"
#include "util/CUtlVector.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
namespace ui {
class ListView;
}  // namespace ui
}  // namespace engine

// The modal picker of a subject's textbook edition: the editions two to a row, the chosen one dimmed; confirm
// reports the choice and closes, back closes without a report. Shows its guide until its task is done.
// Engine thread.
class SelectTextBookUI : public SwallowTouchLayerColor, public TeacherGuideStep::IDelegate {
public:
    class IDelegate {
    public:
        virtual void OnSelectEdition(const std::string& name) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kGuideTask = 15110003;
    static constexpr const char* kNoChoice = "您还没选择教材呢";
    static constexpr const char* kNoChoiceTitle = "请选择您的教材版本";

    // Autoreleased; null when it cannot be built.
    static SelectTextBookUI* create();
    bool init() override;

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    void SetEditionList(const CUtlVector<std::string>& names);
    void UpdateEditionListUI();
    void OnClickTextBookButton(engine::Ref* button);
    void UpdateButtonBright(int index);
    void OnClickConfirm(engine::Ref* button);
    void OnClickBack(engine::Ref* button);

    const std::string& GetChosenName() const { return m_chosen; }
    TeacherGuideStep* GetGuide() const { return m_guide; }
    engine::ui::ListView* GetList() const;

    std::string getDescription() const override { return "SelectTextBookUI"; }

protected:
    SelectTextBookUI() = default;
    ~SelectTextBookUI() override;

private:
    void AddNode();
    void StepGuide();

    engine::Node* m_root = nullptr;
    IDelegate* m_delegate = nullptr;
    CUtlVector<std::string> m_names;
    std::string m_chosen;
    TeacherGuideStep* m_guide = nullptr;  // retained
};
