#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "tolvane/reading/ActivityPage.h"
#include "util/CUtlVector.h"
#include "util/SoundConfigUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Scene;
}

namespace tolvane {
namespace reading {

// The word cards of a picture book: at most three words with their pictures and readings; the card star
// once every card was shown (first generation) or every page's letter pieces were placed (second).
class CardPage : public ScreenActivityPage {
public:
    struct info_t {
        std::string title;
        std::string sound;
        std::string img;
        std::vector<std::string> letterImages;
        std::vector<std::string> letterSounds;
    };

    class UI;
    class UI2;

    static constexpr int kMaxCards = 3;
    static constexpr int kMaxLetters = 3;

    CardPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath, int rid,
             std::string userId);

    void OnInit() override;

    void SendStarCount();
    void Back() override;

    // The cards of the entry's "list": at most three, at most three letters each (second generation); every
    // file through the package path rule (a refused one reads "").
    std::vector<info_t> ReadCards() const;
};

// First generation: a row of word tabs above one large card that slides in and is read aloud.
class CardPage::UI : public CardPage::BaseUI, public SoundConfigUtil::IPlayEffectCallback {
public:
    static engine::Scene* CreateScene(CardPage* page, BaseUI*& screen);
    std::string getDescription() const override { return "reading::CardPage::UI"; }

    void onEnter() override;
    void onExit() override;
    void OnBack() override;
    void OnPlayDone(const std::string& file) override;
    void Forget() override { m_page = nullptr; }

    void OnClickItem(engine::Ref* sender);
    void OnClickHorn();
    int GetCurrent() const { return m_current; }
    int GetShownCount() const { return m_shown.Count(); }
    engine::Node* GetContent() const { return m_content; }

protected:
    explicit UI(CardPage* page) : m_page(page) {}
    bool init() override;

private:
    engine::Node* CreateContent();
    void UpdateItem();
    void PlaySound();
    void Next(int chosen);
    void MoveEnd(engine::Node* old);
    void RecordShown(int index);

    CardPage* m_page;
    engine::Node* m_root = nullptr;
    engine::Node* m_content = nullptr;
    CUtlVector<info_t> m_cards;
    int m_current = 0;
    bool m_playing = false;
    CUtlVector<int> m_shown;
    bool m_entered = false;
    bool m_starSent = false;
};

}  // namespace reading
}  // namespace tolvane
