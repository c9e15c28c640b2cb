#pragma once

#include <string>

#include "magiccube/MagicCubeResultUI.h"
#include "util/CUtlVector.h"
#include "util/CommonCmdUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace magiccube {

// The results screen of one game in the animated quiz: the child's own total with its head and name, the
// other players' totals in a panel that scrolls round when it overflows, and 20 seconds after it is shown
// it ends itself. Its buttons end it (the next game follows) or leave the quiz. Engine thread.
class MagicCubeAccountUI : public SwallowTouchLayerColor, public CommonCmdUtil::IPlayerNameCallback {
public:
    class IDelegate {
    public:
        virtual void OnAccountEnd() = 0;
        virtual void OnAccountBack() = 0;

    protected:
        ~IDelegate() = default;
    };

    using Result = MagicCubeResultUI::result_t;

    static constexpr const char* kFolder = "cube2/account";
    static constexpr const char* kLayout = "account.csb";
    static constexpr const char* kItemLayout = "item.csb";
    static constexpr const char* kSound = "cube2/account/account.mp3";
    static constexpr int kSeconds = 20;
    static constexpr float kLineHeight = 40.0f;
    static constexpr float kScrollStep = 0.5f;
    static constexpr int kIconSize = 200;

    // Built, given its delegate and filled; autoreleased: the scene view holds it until it shows it.
    static MagicCubeAccountUI* CreateUI(IDelegate* delegate, const CUtlVector<Result>& results);
    ENGINE_CREATE_FUNC(MagicCubeAccountUI)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Highest total first; the child's own line shows as the own total, the others wait for their names.
    void SetList(const CUtlVector<Result>& results);
    void SetMyInfo(long long total);
    void OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) override;

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    engine::Node* GetRoot() const { return m_root; }
    const CUtlVector<Result>& GetList() const { return m_results; }
    bool IsScrolling() const { return m_scroll; }
    long GetEndTime() const { return m_endTime; }
    std::string getDescription() const override { return "MagicCubeAccountUI"; }

    static long long Total(const Result& result) { return static_cast<long long>(result.score) + result.bonus; }

protected:
    MagicCubeAccountUI() = default;
    ~MagicCubeAccountUI() override;

private:
    void SetContent();
    engine::Node* CreateItem(const std::string& name, long long total) const;
    void Scroll();
    void OnClickEnd();
    void OnClickBack();
    void Withdraw();

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;
    CUtlVector<Result> m_results;
    bool m_scroll = false;
    long m_endTime = 0;
};

}  // namespace magiccube
