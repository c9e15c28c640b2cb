#pragma once

#include <string>

#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
}

// The modal panel at the end of a round: score, time used, the art of a failed, passed or full-marks round
// (with fireworks for full marks), its sound, and the buttons again, back and review. Engine thread.
class ResultUI : public SwallowTouchLayerColor {
public:
    class IDelegate {
    public:
        virtual int GetScore() = 0;
        virtual int GetTime() = 0;
        // 1 passed, 0 failed, kResultExam for an exam (buttons only: no sound, texts and art as laid out).
        virtual int GetResult() = 0;
        virtual void SendViewWrong() = 0;
        virtual void SendAgain() = 0;
        virtual void SendBack() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kResultExam = 2;

    // Autoreleased, with its sound started and its content filled; null when its layout is missing.
    static ResultUI* CreateUI(IDelegate* delegate);

    bool init() override;

    std::string getDescription() const override { return "ResultUI"; }

protected:
    ResultUI() = default;
    ~ResultUI() override;

private:
    void PlayEffect();
    void InitContent();

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;
};
