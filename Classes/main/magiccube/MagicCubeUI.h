#pragma once

#include "stage/ui/MainUI.h"

namespace engine {
class Ref;
}

// The quiz's HUD: only a close button, which leaves the quiz. It shares the world HUD's base but builds
// nothing of that HUD's layout, so the base's buttons have nothing to act on. Engine thread.
class MagicCubeUI : public MainUI {
public:
    class IDelegateCube : public MainUI::IDelegate {
    public:
        virtual void ExitMagicCubeScene() = 0;
    };

    static constexpr const char* kLayout = "ui/CubeMainUI.csb";

    // Initialised and autoreleased; null when its layout is missing.
    static MagicCubeUI* createUI(IDelegateCube* delegate);

    bool init() override;
    // Forgets the delegate first: the quiz is left once.
    void onClickClose(engine::Ref* sender);

    engine::Node* GetRoot() const { return m_root; }
    std::string getDescription() const override { return "MagicCubeUI"; }

protected:
    explicit MagicCubeUI(IDelegateCube* delegate) : MainUI(delegate), m_cubeDelegate(delegate) {}

private:
    IDelegateCube* m_cubeDelegate;
    engine::Node* m_root = nullptr;
};
