#pragma once

#include <string>

#include "base/NiPointer.h"
#include "stage/Player.h"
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

// The players in the current stage, the own one among them, as they were when the window opened: one row
// each, with the nickname and membership badges of one look-up. Engine thread.
class ScenePlayersUI : public SwallowTouchLayerColor, public CommonCmdUtil::IPlayerInfoCallback {
public:
    struct player_t {
        NiPointer<Player> player;
        std::string name;
        int vipKind = 0;
        int second = 0;
        int gender = 0;  // the look-up's gender number; the row shows the Player's own
    };

    static constexpr float kRowWidth = 810.0f;
    static constexpr float kRowHeight = 65.0f;

    // Made, initialised and put into the running scene; null (nothing placed) when it cannot be built.
    static ScenePlayersUI* createUI();

    ~ScenePlayersUI() override;
    bool init() override;

    void onClickClose(engine::Ref* sender);
    void OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) override;
    void setContent();
    engine::ui::Layout* createPanel(const player_t& record);

    const CUtlVector<player_t>& GetRecords() const { return m_players; }
    engine::ui::ListView* GetListView() const { return m_listView; }

    std::string getDescription() const override { return "ScenePlayersUI"; }

protected:
    ScenePlayersUI();

private:
    CUtlVector<player_t> m_players;
    engine::ui::ListView* m_listView;
};
