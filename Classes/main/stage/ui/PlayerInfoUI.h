#pragma once

#include <string>
#include <vector>

#include "util/CUtlVector.h"
#include "util/CommonCmdUtil.h"
#include "util/HttpRequestUtil.h"
#include "util/SwallowTouchLayerColor.h"

class AvatarBigShow;
class PlayerInfoUI;

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The site-id look-up of the player information window: a receiver of its own, since the window already
// receives the player information.
class PlayerInfoReqSiteId final : public CommonCmdUtil::ISiteIdMapCallback {
public:
    explicit PlayerInfoReqSiteId(PlayerInfoUI* window) : m_window(window) {}
    void OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& sites) override;
    void RemoveCallBack();

private:
    PlayerInfoUI* m_window;
};

// The signed-in player's own card in the world: gender picture, nickname, the three counters as they were
// at opening, and the school, grade and class that the interface service keeps for the account's site id.
// The tab bar with its item grid, titles and body change is part of the window, but no button leads to it.
// Engine thread.
class PlayerInfoUI : public SwallowTouchLayerColor,
                     public CommonCmdUtil::IPlayerInfoCallback,
                     public HttpRequestUtil::ICallback {
public:
    struct item_t {
        int itemId;
        int count;
    };

    static constexpr int kMaleBody = 10600086;
    static constexpr int kFemaleBody = 10600087;
    static constexpr int kMedalItem = 10405001;
    static constexpr int kPrizeItem = 10405002;
    static constexpr int kTabCount = 4;
    static constexpr int kGridCells = 16;
    static constexpr int kTitleNodes = 7;
    static constexpr int kTitleBase = 72;

    // Made, initialised and put into the running scene; null (nothing placed) when it cannot be built.
    static PlayerInfoUI* createUI();

    ~PlayerInfoUI() override;
    bool init() override;

    void onClickClose(engine::Ref* sender);
    void OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) override;
    void OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& sites);
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    // The tab bar.
    void SelectTagButton(int tab);
    void OnClickTag(engine::Ref* sender);
    void SetContent(int tab);
    void SetAvatarContent();
    void SetMedalContent();
    void SetPrizeContent();
    void SetGridContent(const CUtlVector<item_t>& items);
    void RemoveAllGrid();
    void AddItemListner();
    void OnClickItem(int value);
    void ChangeTitle(int titleId);
    // The count of that item in the player's packages.
    int GetNumByIid(int itemId);
    void OnClickToHome(engine::Ref* sender);

    int GetTab() const { return m_tab; }
    engine::Node* GetRoot() const { return m_root; }

    std::string getDescription() const override { return "PlayerInfoUI"; }

protected:
    PlayerInfoUI();

private:
    // Withdraws the three pending replies.
    void Withdraw();
    engine::Node* Find(const std::string& name) const;

    PlayerInfoReqSiteId* m_reqSiteId;
    engine::Node* m_root;
    AvatarBigShow* m_bigShow;  // never made by the window
    int m_tab;
};
