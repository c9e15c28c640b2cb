#pragma once

#include <string>

#include "util/CUtlVector.h"
#include "util/CommonCmdUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
namespace ui {
class Layout;
class ListView;
}  // namespace ui
}  // namespace engine

// The modal result window of one game: every score with its competition rank and the player's name. It
// leaves the quiz once, by its button or 5 seconds after the names have come. Engine thread.
class MagicCubeResultUI : public SwallowTouchLayerColor, public CommonCmdUtil::IPlayerNameCallback {
public:
    // One line of a game's results.
    struct result_t {
        // The arrival order as received; the rank once the window has sorted the lines.
        int place = 0;
        int userId = 0;
        int score = 0;
        // 0 unless the server gave one.
        int bonus = 0;
        // Empty until the names are fetched.
        std::string name;
    };

    class IDelegate {
    public:
        virtual void ExitMagicCubeScene() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kLayout = "cube/CubeRUI.csb";
    static constexpr const char* kRowLayout = "cube/CubeRItem.csb";
    static constexpr float kExitSeconds = 5.0f;
    static constexpr const char* kExitKey = "MagicCubeResultUI::Exit";

    // Built, given its delegate and filled; autoreleased, for the caller to put into a scene.
    static MagicCubeResultUI* createUI(const CUtlVector<result_t>& results, IDelegate* delegate);

    // Highest score first; equal scores share the rank of the first of them (90, 80, 80, 70: 1, 2, 2, 4).
    static void SortAndRank(CUtlVector<result_t>& results);
    // The score, or with a bonus the sum followed by "(score+bonus)".
    static std::string TotalText(const result_t& result);

    bool init() override;
    void setResult(const CUtlVector<result_t>& results);
    void OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) override;
    // Leaves the quiz once; the window stays until the scene changes.
    void Exit();

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    IDelegate* GetDelegate() const { return m_delegate; }
    const CUtlVector<result_t>& GetResults() const { return m_results; }
    engine::ui::ListView* GetListView() const { return m_listView; }
    engine::Node* GetRoot() const { return m_root; }

    std::string getDescription() const override { return "MagicCubeResultUI"; }

protected:
    MagicCubeResultUI() = default;
    ~MagicCubeResultUI() override;

private:
    engine::ui::Layout* MakeRow(int index, const result_t& result) const;
    void Withdraw();

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;
    engine::ui::ListView* m_listView = nullptr;
    CUtlVector<result_t> m_results;
};
