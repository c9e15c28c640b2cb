#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"

// Instructions for the chosen province (its platform's web address) and the button that starts the scan.
class ScanningScene : public engine::Layer {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void OnScanningBack() = 0;
        virtual void OnScanning() = 0;
        // The province chosen on the list.
        virtual void GetHeName(std::string& name) = 0;
    };

    static engine::Scene* createScene(IDelegate* delegate);
    ENGINE_CREATE_FUNC(ScanningScene)

    bool init() override;
    void onEnter() override;
    std::string getDescription() const override { return "ScanningScene"; }

    void SetDelegate(IDelegate* delegate) { m_pDelegate = delegate; }
    // The state lets go of the screen: nothing reaches it from now on.
    void ClearDelegate() { m_pDelegate = nullptr; }

protected:
    ScanningScene() = default;

private:
    IDelegate* m_pDelegate = nullptr;
    engine::Node* m_pRoot = nullptr;
};
