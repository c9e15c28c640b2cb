#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "login/scene/SceneKit.h"
#include "util/CUtlVector.h"

// The nine provinces whose education-platform users sign in by scanning a QR code.
class HeUsersScene : public engine::Layer {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void OnHeUsersBack() = 0;
        virtual void OnHeUsersSelect(const std::string& province) = 0;
    };

    static constexpr int kRowTagBase = 10000;

    static engine::Scene* createScene(IDelegate* delegate);
    ENGINE_CREATE_FUNC(HeUsersScene)

    bool init() override;
    std::string getDescription() const override { return "HeUsersScene"; }

    void SetDelegate(IDelegate* delegate) { m_pDelegate = delegate; }
    // The state lets go of the screen: nothing reaches it from now on.
    void ClearDelegate() { m_pDelegate = nullptr; }

    const CUtlVector<std::string>& GetProvinces() const { return m_provinces; }

protected:
    HeUsersScene() = default;

private:
    void SetList();
    engine::Node* CreateName(const std::string& province, int index);
    void Select(engine::Node* button);

    IDelegate* m_pDelegate = nullptr;
    engine::Node* m_pRoot = nullptr;
    loginscene::ListTouch m_listTouch;
    CUtlVector<std::string> m_provinces;
};
