#pragma once

#include <string>
#include <utility>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "engine/2d/Node.h"
#include "examine/Quiz.h"
#include "game/FrameUpdater.h"
#include "util/CUtlVector.h"
#include "util/HttpLoadingUI.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
namespace ui {
class ListView;
class Timeline;
class Widget;
}  // namespace ui
}  // namespace engine

// The game map of one unit: a side-scrolling path with a signpost per lesson and a stone per game, each with
// its point name and up to three stars; the mascot follows the map while it is dragged and walks back to the
// middle when it rests. A tap on a stone starts the game as an exercise session. Engine thread.
class SelectGameUI : public SwallowTouchLayerColor, public Quiz::IDelegate, public HttpLoadingUI::IDelegate {
public:
    class IDelegate {
    public:
        virtual void SendFinishStudy(int extra) = 0;
        virtual void SendGotFullMarks(int extra) = 0;
        virtual void SendBeatMonsterNumber(int kind, int score, int value) = 0;
        virtual void OnSelectGameUIClosed() = 0;
        virtual void Exit() = 0;

    protected:
        ~IDelegate() = default;
    };

    using title_info_t = std::pair<std::string, std::string>;  // lesson id, lesson name
    struct game_info_t {
        int gameId = 0;  // 0 for a signpost
        std::string pointName;
        int count100 = 0;
        std::string key;  // the lesson id of a signpost, empty for a game
    };

    // One stone of the map.
    class StarItem : public NiRefObject {
    public:
        bool Init(const game_info_t& game, SelectGameUI* owner);
        // Shows min(count, 3) stars; a newly lit star plays its animation, the third the celebration.
        void UpdateStars(int count);
        int GetGameId() const { return m_gameId; }
        int GetStars() const { return m_stars; }
        engine::Node* GetNode() const { return m_node; }
        ~StarItem() override;

    private:
        void Celebrate();

        SelectGameUI* m_owner = nullptr;
        int m_gameId = 0;
        int m_stars = 0;
        engine::Node* m_node = nullptr;  // retained
        engine::ui::Timeline* m_floor = nullptr;
        CUtlVector<engine::ui::Timeline*> m_starTimelines;
    };

    // One signpost of the map.
    class GuidepostItem : public engine::Node {
    public:
        static GuidepostItem* create(const std::string& lessonName);
        void onEnter() override;
        std::string getDescription() const override { return "GuidepostItem"; }

    protected:
        GuidepostItem() = default;

    private:
        engine::Node* m_layout = nullptr;
        std::string m_name;
    };

    static constexpr int kCutGameId = 33945;
    static constexpr const char* kGuideKey = "SelectGameGuide";
    static constexpr const char* kNoGame = "没有找到游戏，请点其他的知识点";

    static SelectGameUI* CreateUI(IDelegate* delegate);
    // The games of a reply, a signpost before each lesson's games, each lesson cut at the game 33945. -1 when
    // the reply is no object (nothing follows), else the number of entries (0 for a reply that is no success).
    static int ReadGames(const std::string& body, CUtlVector<game_info_t>& games);
    // Which entries each background page holds: the slots of page p are pages[p] (entry index or -1 per slot).
    static CUtlVector<CUtlVector<int>> LayOutPages(int entries);

    void Init(const CUtlVector<title_info_t>& titles, const std::string& unitName, int subject);
    void OnBackKeyDown();
    void Update(float dt);

    bool init() override;

    // Quiz::IDelegate
    void SendFinishStudy(int extra) override;
    void SendGotFullMarks(int extra) override;
    void SendBeatMonsterNumber(int kind, int score, int value) override;
    void UpdateFullMarks(int gameId) override;
    void OnQuizClosed() override;
    // HttpLoadingUI::IDelegate
    void OnHttpLoadingReqDone(const std::string& body, int tag) override;
    void OnHttpLoadingReqError(int code) override;

    void OnClickStarItem(StarItem* item);

    bool IsQuizOpen() const { return m_quizOpen; }
    const CUtlVector<game_info_t>& GetGames() const { return m_games; }
    const CUtlVector<NiPointer<StarItem>>& GetStones() const { return m_stones; }
    engine::Node* GetMascot() const { return m_mascot; }
    engine::ui::ListView* GetList() const;

    std::string getDescription() const override { return "SelectGameUI"; }

protected:
    SelectGameUI() = default;
    ~SelectGameUI() override;

private:
    void UpdateData();
    void InitUI();
    void FillSlot(engine::Node* slot, const game_info_t& entry);
    void OnListTouch(engine::Ref* sender, int type);
    void Close();
    void Stand();
    void Run();
    void Action();
    void StandAnimCompleted();
    void AddLeafParticle();
    void AddGroundParticles();
    engine::Node* ParticleContainer() const;

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;
    CUtlVector<title_info_t> m_titles;
    CUtlVector<game_info_t> m_games;
    CUtlVector<NiPointer<StarItem>> m_stones;
    int m_subject = 0;
    bool m_touching = false;
    bool m_dragged = false;
    bool m_quizOpen = false;
    bool m_walkHome = false;
    bool m_running = false;
    engine::Node* m_mascot = nullptr;
    engine::ui::Timeline* m_mascotTimeline = nullptr;
    float m_offset = 0;
    float m_timer = 0;
    FrameUpdater<SelectGameUI>* m_updater = nullptr;  // retained
    bool m_closed = false;
};
