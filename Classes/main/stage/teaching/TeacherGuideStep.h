#pragma once

#include <string>

#include "engine/2d/Node.h"

// The first-use guide of one task in the teaching building: a layout of numbered steps ("step_1",
// "step_2", ... up to the first gap), shown one at a time; a step with a "hole" child is shown over a dark
// cover that swallows every touch except those inside the hole. When the steps are used up the task is
// reported complete, once, and the guide leaves its parent. Engine thread.
class TeacherGuideStep : public engine::Node {
public:
    // What owns a guide; the guide stores it and never calls it.
    class IDelegate {
    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kFolder = "teaching/guide";

    // The owner holds the new guide's one reference.
    TeacherGuideStep(IDelegate* delegate, int taskId);

    // A screen's guide for the task when the task is not done yet: made, initialised, moved to its first step
    // and put on the layout when there is one. The caller holds the returned reference; null when done.
    static TeacherGuideStep* StartFor(IDelegate* delegate, int taskId, engine::Node* layout);

    // Loads "<task id>.csb" and prepares its steps; with no layout the guide has no steps.
    void Init();
    // Shows the next step, or completes the task when there is none. Nothing after Done.
    void DoNextStep();
    // Puts the previous step back and shows step n; true when step n exists.
    bool DoStep(int n);
    // Reports the task complete and leaves the parent. Once.
    void Done();

    // Four black covers (alpha 128) around the hole at corner p of size s on a screen of size screen, each
    // claiming and swallowing the touches that begin on it; sizes past the screen's edge are clamped to 0.
    // Returned autoreleased.
    static engine::Node* CalculateHoleLayer(const engine::Vec2& p, const engine::Size& s, const engine::Size& screen);

    int GetTaskId() const { return m_taskId; }
    int GetStep() const { return m_step; }
    bool IsDone() const { return m_done; }
    IDelegate* GetDelegate() const { return m_delegate; }

    std::string getDescription() const override { return "TeacherGuideStep"; }

protected:
    ~TeacherGuideStep() override;

private:
    IDelegate* m_delegate;
    int m_taskId;
    int m_step = 0;
    engine::Node* m_root = nullptr;  // retained from Init to Done
    bool m_done = false;
};
