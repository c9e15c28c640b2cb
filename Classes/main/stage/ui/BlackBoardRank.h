#pragma once

#include <string>

#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
namespace ui {
class Layout;
class ListView;
}  // namespace ui
}  // namespace engine

// The world's rank board: the top fifty of the "wenkui" (97) or the "haoxia" (98) list, each row with its
// place (a medal for the first three), score, nickname and gender icon, and the player's own place and score
// below. Ranks come through RankingCmdUtil, nicknames and genders through one CommonCmdUtil look-up per list.
// The board belongs to the node it is added to; closing it, or its destruction with a replaced scene,
// withdraws it from both helpers so late replies reach nothing. Engine thread.
class BlackBoardRank : public SwallowTouchLayerColor,
                       public RankingCmdUtil::IDelegate,
                       public CommonCmdUtil::IPlayerInfoCallback {
public:
    static constexpr const char* kFolder = "teaching/blackboard_rank";
    static constexpr const char* kBusyNote = "正在请求排行数据";
    static constexpr const char* kNotRanked = "未上榜";
    // A lost reply must not hold the screen: the notice goes by itself after this.
    static constexpr int kNoticeSeconds = 10;
    static constexpr int kWenkui = 97;
    static constexpr int kHaoxia = 98;
    static constexpr int kNoType = 0;
    static constexpr int kListCount = 50;
    static constexpr int kRowTag = 11;
    static constexpr float kRowWidth = 800.0f;
    static constexpr float kRowHeight = 80.0f;

    // Autoreleased, or null when its layout cannot be built. The caller adds it to a node and shows a list.
    static BlackBoardRank* createIt();
    // The stage HUD's way in: built, put on the running scene and showing the "wenkui" list.
    static BlackBoardRank* OpenOnRunningScene();

    bool init() override;

    void showWenkuiRank();
    void showHaoxiaRank();

    void onClickWenkui(engine::Ref* sender);
    void onClickHaoxia(engine::Ref* sender);
    void onClickClose(engine::Ref* sender);

    // RankingCmdUtil::IDelegate
    void onRankList(int type, CUtlVector<int>& values, int second, int count) override;
    void onMyRankInfo(int type, int rank, int value) override;
    void onOtherRankInfo(int type, int userId, int rank, int value) override;

    // CommonCmdUtil::IPlayerInfoCallback
    void OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) override;

    int GetCurrentType() const { return m_type; }
    engine::Node* GetRoot() const { return m_root; }
    engine::ui::ListView* GetRankBoard() const;

    std::string getDescription() const override { return "BlackBoardRank"; }

protected:
    BlackBoardRank() = default;
    ~BlackBoardRank() override;

    void clearCurrentRankList();
    void updateRankList(CUtlVector<int>& values);
    engine::ui::Layout* createRankItem(int index, int userId, int value);
    void updateButtonState(const char* name);
    void updateNoteVisible(const char* name);

private:
    void ShowRank(int type);
    void ShowMyRank(int rank, int value);
    // Nothing went out: no reply will close the notice or fill the own place.
    void NothingSent();
    void Withdraw();

    engine::Node* m_root = nullptr;
    int m_type = kNoType;
};
