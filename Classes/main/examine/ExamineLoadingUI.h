#pragma once

#include <string>

#include "util/LoadingLayout.h"
#include "util/SwallowTouchLayerColor.h"

// The full-screen, touch-swallowing overlay shown while something loads: a title, an animated background, a
// progress bar and a percent label. With a delegate, its entry into the scene is the signal to start
// loading; other modules use it without one. Engine thread.
class ExamineLoadingUI : public SwallowTouchLayerColor {
public:
    class IDelegate {
    public:
        // The overlay has entered the scene.
        virtual void StartExamineLoading() = 0;
        // Never called by the overlay.
        virtual void EndExamineLoading() = 0;

    protected:
        ~IDelegate() = default;
    };

    // Autoreleased, with the delegate stored (null allowed); the caller adds it to a node.
    static ExamineLoadingUI* CreateUI(IDelegate* delegate);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Each sets its widget when the layout has it.
    void UpdateTitle(const std::string& title);
    // Not clamped.
    void UpdateProgress(int percent);
    // The bar's frame, the bar and the percent label together.
    void ShowProgressBar(bool visible);

    std::string getDescription() const override { return "ExamineLoadingUI"; }

protected:
    ExamineLoadingUI() = default;

private:
    LoadingLayout m_layout;
    IDelegate* m_delegate = nullptr;
};
