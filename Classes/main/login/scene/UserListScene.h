#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "login/scene/SceneKit.h"
#include "util/CUtlVector.h"

namespace engine {
namespace ui {
class Layout;
}
}  // namespace engine

// The accounts one sign-in or one verified phone number leads to; the user picks one.
class UserListScene : public engine::Layer {
public:
    struct data_t {
        std::string userId;
        std::string trueName;
        std::string schoolName;
        std::string avatar;   // picture URL
        std::string mailNum;  // mail count
        int fromBak = 0;      // from the backup store (password reset only)
        int gid = 0;
        int userType = 0;  // 0 pupil, any other value teacher
    };

    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        // 1 and 3 show the first title, 2 and 4 the second.
        virtual int GetUserListParam() = 0;
        virtual void OnUserListBack() = 0;
        virtual void OnUserListSelect(const data_t& account) = 0;
    };

    // A row's tag is its index plus this.
    static constexpr int kRowTagBase = 10000;

    static engine::Scene* createScene(IDelegate* delegate, const CUtlVector<data_t>& accounts);
    ENGINE_CREATE_FUNC(UserListScene)

    bool init() override;
    void onEnter() override;
    std::string getDescription() const override { return "UserListScene"; }

    // The screen keeps its own copies.
    void SetList(const CUtlVector<data_t>& accounts);
    void SetDelegate(IDelegate* delegate) { m_pDelegate = delegate; }
    // The state lets go of the screen: nothing reaches it from now on.
    void ClearDelegate() { m_pDelegate = nullptr; }

    void SetSelected(int index, bool selected);
    int GetSelected() const { return m_nSelected; }

protected:
    UserListScene() = default;

private:
    engine::ui::Layout* CreateUser(const data_t& account, int index);
    void Select(engine::Node* button);
    void Next();

    IDelegate* m_pDelegate = nullptr;
    engine::Node* m_pRoot = nullptr;
    CUtlVector<data_t> m_accounts;
    float m_fNextY = 0.0f;
    int m_nSelected = -1;
    loginscene::ListTouch m_listTouch;
};
