#pragma once

#include <string>

#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/SwallowTouchLayerColor.h"

class PacketBase;

namespace engine {
class Ref;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace engine

// The base of modal rank windows: the window is RankingCmdUtil's one delegate from its set-up to its end, and
// the three replies become hooks. Engine thread.
class RankUI : public SwallowTouchLayerColor, public RankingCmdUtil::IDelegate {
public:
    struct rank_t {
        int place = 0;  // from 1
        int userId = 0;
        int value = 0;
        std::string nickname;
    };

    bool init() override;

    // RankingCmdUtil::IDelegate: handed on to setRankList, setMyRank and setOtherRank.
    void onRankList(int type, CUtlVector<int>& values, int start, int count) override;
    void onMyRankInfo(int type, int rank, int value) override;
    void onOtherRankInfo(int type, int a, int b, int c) override;

    // False, having sent nothing, while no module sends the requests.
    virtual bool sendReqRankList(int type, int start, int count);
    virtual bool sendReqMyRankInfo(int type);
    virtual bool sendReqOtherRankInfo(int type, int userId);

    virtual void setMyRank(int type, int rank, int value);
    virtual void setOtherRank(int type, int a, int b, int c);
    virtual void setRankList(int type, CUtlVector<int>& values, int start, int count);

    int GetMyRank() const { return m_myRank; }
    int GetMyValue() const { return m_myValue; }

    std::string getDescription() const override { return "RankUI"; }

protected:
    RankUI() = default;
    ~RankUI() override;

    // The rows of the first list that wait for their nicknames.
    CUtlVector<rank_t> m_waiting;
    int m_myRank = 0;
    int m_myValue = 0;
};

// The rank window of two tabs: rank type 1 on the first, type 3 on the second, each with its top fifty
// (place, nickname, value) and the player's own place and value. Nicknames come from CommonCmdUtil and are
// cached for the window's life. Nothing in the app opens it. Engine thread.
class RankCubeUI : public RankUI, public CommonCmdUtil::IPlayerNameCallback {
public:
    static constexpr const char* kLayout = "rank/RankCubeUI.csb";
    static constexpr const char* kRowLayout = "rank/RankCubeItem.csb";
    static constexpr const char* kBusyNote = "正在加载数据";
    static constexpr const char* kNotRanked = "未上榜";
    // A lost reply must not hold the screen: the notice goes by itself after this.
    static constexpr int kNoticeSeconds = 10;
    static constexpr int kFirstType = 1;
    static constexpr int kSecondType = 3;
    static constexpr int kListCount = 50;
    static constexpr float kRowWidth = 755.0f;
    static constexpr float kRowHeight = 60.0f;

    // Built and put on the running scene, asking for the first list; null (nothing placed) when it cannot be
    // built.
    static RankCubeUI* createUI();

    bool init() override;

    void SetContent(int tab);
    void OnClickTag(engine::Ref* button);
    void OnClickClose(engine::Ref* button);

    void setRankList(int type, CUtlVector<int>& values, int start, int count) override;
    void setMyRank(int type, int rank, int value) override;

    // CommonCmdUtil::IPlayerNameCallback
    void OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) override;
    virtual void SendPacket(PacketBase& packet);

    void SetListContent(int tab, const CUtlVector<rank_t>& rows);
    engine::ui::Layout* GetPanel(const rank_t& row);

    engine::Node* GetRoot() const { return m_root; }
    const CUtlVector<rank_t>& GetSecondList() const { return m_second; }

    std::string getDescription() const override { return "RankCubeUI"; }

protected:
    RankCubeUI();
    ~RankCubeUI() override;

private:
    // The list and the own place of that type.
    void AskForList(int type);
    // One name request for the ids; with none to ask, or no one to send it, the tab's rows show as they are.
    void AskForNames(const CUtlVector<int>& ids, int tab);
    void Learn(CUtlVector<rank_t>& rows, CUtlMap<int, std::string, unsigned short>& names);

    engine::Node* m_root = nullptr;
    CUtlVector<rank_t> m_second;
    CUtlMap<int, std::string, unsigned short> m_names;
};

// A reward table of one of two kinds: kind 0 shows the first rank picture and title, kind 1 the second and
// ten reward cells. Nothing in the app opens it. Engine thread.
class RankCubeRewardUI : public SwallowTouchLayerColor {
public:
    enum rewardType { REWARD_NONE = -1, REWARD_RANK = 0, REWARD_ITEMS = 1 };

    static constexpr const char* kLayout = "rank/RankCubeRewardUI.csb";
    static constexpr int kCells = 10;
    static constexpr int kEvenItem = 10405001;
    static constexpr int kOddItem = 10405002;

    // Built, filled for the kind and put on the running scene; null when it cannot be built.
    static RankCubeRewardUI* createUI(int kind);

    bool init() override;
    void setContent();
    // (item id, count) pairs, one per cell.
    void SetReward(const CUtlVector<int>& list);
    void onClickClose(engine::Ref* button);

    int GetKind() const { return m_kind; }
    engine::Node* GetRoot() const { return m_root; }

    std::string getDescription() const override { return "RankCubeRewardUI"; }

protected:
    RankCubeRewardUI() = default;

private:
    int m_kind = REWARD_NONE;
    engine::Node* m_root = nullptr;
};
