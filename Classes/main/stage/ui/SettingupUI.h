#pragma once

#include <string>

#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/Widget.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The world's settings: the music and effects switches, which act and are stored at once, the child's grade,
// stored when confirmed, and the log-out. Engine thread.
class SettingupUI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kGradeKey = "grade";
    static constexpr int kMinGrade = 1;
    static constexpr int kMaxGrade = 6;

    // Made, initialised and put into the running scene; null (nothing placed) when it cannot be built.
    static SettingupUI* createUI();

    // "一年级" to "六年级"; any other number is shown as the first grade.
    static const char* GradeLabel(int grade);

    bool init() override;

    void OnClickBackground(engine::Ref* box, engine::ui::CheckBox::EventType event);
    void OnClickEffect(engine::Ref* box, engine::ui::CheckBox::EventType event);
    void OnClickLeft(engine::Ref* button);
    void OnClickRight(engine::Ref* button);
    void OnClickBtn(engine::Ref* button);
    void OnClickCancel(engine::Ref* button);
    void ShowGrade();
    // A push-to-talk handler that no widget is given.
    void buttontouch(engine::Ref* sender, engine::ui::Widget::TouchEventType event);

    int GetGrade() const { return m_grade; }

    std::string getDescription() const override { return "SettingupUI"; }

protected:
    SettingupUI();

private:
    int m_grade;
    engine::Node* m_root;
};
