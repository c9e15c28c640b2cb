/*
 * Reads the word cards from the catalog entry, picks the screen for the entry's generation and
 * runs the first-generation one. That screen loads its layout in init and builds the tabs and the
 * first card in onEnter. A tab click slides the old card out and a new one in, then marks the tab
 * and records the card as shown; the end of the slide starts the reading. Once the records cover
 * every card, the star goes out through the page, which also carries the star count back to the
 * home page.
 */
#include "tolvane/reading/CardPage.h"

#include <new>
#include <utility>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/ActivityFiles.h"
#include "tolvane/reading/CardPageUI2.h"
#include "tolvane/reading/MadeLayer.h"
#include "util/HttpRequestUtil.h"
#include "util/IconNode.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kFolder = "tolvane/reading/card";
constexpr float kCardY = 400;

template <class T>
T* Find(engine::Node* root, const std::string& path) {
    // A node of another type gives null just like a missing one, so callers need a single check.
    return root ? dynamic_cast<T*>(root->getChildByPath(path)) : nullptr;
}

}  // namespace

CardPage::CardPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath,
                   int rid, std::string userId)
    : ScreenActivityPage(parent, entry, std::move(pakPath), rid, std::move(userId), "cards") {}

std::vector<CardPage::info_t> CardPage::ReadCards() const {
    std::vector<info_t> cards;
    if (!m_entry) {
        return cards;
    }
    auto list = m_entry->find("list");
    if (list == m_entry->not_found()) {
        Warning("picture book cards: no \"list\"\n");
        return cards;
    }
    const ActivityFiles files(m_entry, m_pakPath);
    const bool second = IsSecondGeneration();
    for (const auto& item : list->second) {
        // Counts the cards kept, so with five items the first three are read. An item that lacks
        // texts still takes a place, with empty strings for them.
        if (static_cast<int>(cards.size()) == kMaxCards) {
            break;
        }
        const boost::property_tree::ptree& c = item.second;
        info_t info;
        info.title = ActivityFiles::Text(c, "title", "cards");
        info.sound = files.File(ActivityFiles::Text(c, "sound", "cards"));
        info.img = files.File(ActivityFiles::Text(c, "img", "cards"));
        auto letters = c.find("letter");
        // The card is kept without pieces, and the second-generation screen then finishes its page
        // after the picture. The first generation does not look for letters at all.
        if (second && letters == c.not_found()) {
            Warning("picture book cards: no \"letter\"\n");
        } else if (second) {
            for (const auto& letter : letters->second) {
                // Three piece slots a page: a longer word is read as its first three pieces.
                if (static_cast<int>(info.letterImages.size()) == kMaxLetters) {
                    break;
                }
                info.letterImages.push_back(files.File(ActivityFiles::Text(letter.second, "img", "cards")));
                // Image and sound are added in pairs, a refused one as "", so both lists have the
                // same length and one index serves both. The second-generation screen counts the
                // images and uses that count to index the sounds.
                info.letterSounds.push_back(files.File(ActivityFiles::Text(letter.second, "audio", "cards")));
            }
        }
        cards.push_back(std::move(info));
    }
    return cards;
}

void CardPage::OnInit() {
    GameState::OnInit();
    // CreateScene fills m_ui through the reference, with null if the layer could not be made; the
    // back key then leaves through the page directly.
    ShowScene(IsSecondGeneration() ? UI2::CreateScene(this, m_ui) : UI::CreateScene(this, m_ui));
}

void CardPage::SendStarCount() { SendStar(3); }

void CardPage::Back() {
    if (m_delegate) {
        // The count is 0 until SendStar sets it to 3, so leaving early reports no stars.
        m_delegate->ChangeState("StartReadingHomePage", 2, m_stars);
    }
}

// ---- first generation ----

engine::Scene* CardPage::UI::CreateScene(CardPage* page, BaseUI*& screen) {
    engine::Scene* scene = engine::Scene::create();
    UI* ui = MadeLayer(new (std::nothrow) UI(page));
    screen = ui;
    if (ui) {
        scene->addChild(ui);
    }
    return scene;
}

bool CardPage::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The search path is pushed for this one load and popped before the result is checked, so a
    // failed load leaves no folder behind on the stack.
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("huiben_zika.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

void CardPage::UI::onEnter() {
    BaseUI::onEnter();
    // A node can enter more than once. The flag keeps a second entry from adding the cards,
    // listeners and content again.
    if (m_entered || !m_root || !m_page) {
        return;
    }
    m_entered = true;
    for (info_t& card : m_page->ReadCards()) {
        m_cards.AddToTail(std::move(card));
    }
    if (auto* back = Find<engine::ui::Widget>(m_root, "btnBack")) {
        back->addClickEventListener([this](engine::Ref*) {
            // Checked at click time, because Forget may have cleared the page after the listener
            // was set.
            if (m_page) {
                m_page->Back();
            }
        });
    }
    // The tabs side by side, 40 apart, each 60 wider than its word; then the row centred.
    const float w = engine::Director::getInstance()->getWinSize().width;
    float running = 0;
    // Kept outside the loop, so a tab that lacks one of its parts is laid out with the width of
    // the tab before it.
    float width = 0;
    std::vector<engine::Node*> shown;
    for (int i = 0; i < 4; ++i) {
        engine::Node* tab = m_root->getChildByName("node" + std::to_string(i));
        if (!tab) {
            continue;
        }
        tab->setVisible(i < m_cards.Count());
        if (i >= m_cards.Count()) {
            continue;
        }
        auto* text = dynamic_cast<engine::ui::Text*>(tab->getChildByName("txt"));
        auto* button = dynamic_cast<engine::ui::Widget*>(tab->getChildByName("img0"));
        engine::Node* highlight = tab->getChildByName("img1");
        if (text && button && highlight) {
            text->setString(m_cards[i].title);
            width = text->getContentSize().width + 60;
            button->setTag(i);
            button->setContentSize(engine::Size(width, button->getContentSize().height));
            button->addClickEventListener([this](engine::Ref* sender) { OnClickItem(sender); });
            highlight->setContentSize(engine::Size(width, highlight->getContentSize().height));
        }
        // Positions are tab centres. Words 100 and 140 wide give tabs of 160 and 200 with centres
        // at 80 and 300, and running ends at 440. On a screen 1280 wide the loop below adds 640 -
        // 400 / 2 = 440, which puts them at 520 and 740, so the row spans 440 to 840.
        tab->setPositionX(running + width / 2);
        running += width + 40;
        shown.push_back(tab);
    }
    for (engine::Node* tab : shown) {
        tab->setPositionX(tab->getPositionX() + w / 2 - (running - 40) / 2);
    }
    if (m_cards.Count() == 0) {
        // No card: an empty screen whose back still leaves.
        return;
    }
    // Must be set before the content is made, since CreateContent, UpdateItem and PlaySound all
    // read the card at this index.
    m_current = 0;
    RecordShown(0);
    m_content = CreateContent();
    if (m_content) {
        m_content->setPosition(engine::Vec2(w / 2, kCardY));
        m_root->addChild(m_content);
    }
    UpdateItem();
    PlaySound();
}

void CardPage::UI::onExit() {
    SoundConfigUtil::CancelAllEffects();
    // Cleared by hand, so that a reading cut off here does not leave the horn locked if the screen
    // enters again.
    m_playing = false;
    BaseUI::onExit();
}

void CardPage::UI::OnBack() {
    if (m_page) {
        m_page->Back();
    }
}

// Builds the card at m_current but neither places nor attaches it; that is left to the caller,
// because the first card stands in the middle while later ones start off screen.
engine::Node* CardPage::UI::CreateContent() {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* card = engine::ui::LayoutLoader::createNode("zika.csb");
    ResourceUtil::PopImageSearchPath();
    if (!card) {
        return nullptr;
    }
    const info_t& info = m_cards[m_current];
    if (engine::Node* icon = card->getChildByName("icon")) {
        IconNode* picture = IconNode::create();
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        if (!info.img.empty()) {
            picture->LoadFromLocal(info.img);
        }
        icon->addChild(picture);
    }
    if (auto* text = Find<engine::ui::Text>(card, "txt")) {
        text->setString(info.title);
    }
    if (auto* horn = Find<engine::ui::Widget>(card, "btn")) {
        horn->addClickEventListener([this](engine::Ref*) { OnClickHorn(); });
    }
    return card;
}

// Derives the look of all four tabs from m_current, so it has to run after the index has changed.
void CardPage::UI::UpdateItem() {
    for (int i = 0; i < 4; ++i) {
        engine::Node* tab = m_root->getChildByName("node" + std::to_string(i));
        if (!tab) {
            continue;
        }
        if (auto* text = dynamic_cast<engine::ui::Text*>(tab->getChildByName("txt"))) {
            text->setTextColor(i == m_current ? engine::Color4B(80, 53, 29, 255) : engine::Color4B(255, 255, 255, 255));
        }
        if (engine::Node* highlight = tab->getChildByName("img1")) {
            highlight->setVisible(i == m_current);
        }
    }
}

void CardPage::UI::PlaySound() {
    // Set before the call, so a callback arriving from inside it would still leave the flag
    // cleared.
    m_playing = true;
    SoundConfigUtil::PlayEffect(m_cards[m_current].sound, this);
}

void CardPage::UI::OnPlayDone(const std::string&) { m_playing = false; }

void CardPage::UI::OnClickHorn() {
    // The horn is ignored until OnPlayDone clears the flag, so repeated taps do not stack the same
    // reading.
    if (!m_playing && m_current < m_cards.Count()) {
        PlaySound();
    }
}

void CardPage::UI::OnClickItem(engine::Ref* sender) {
    auto* tab = dynamic_cast<engine::Node*>(sender);
    if (!tab) {
        return;
    }
    // The tag is the card index given to the button in onEnter. A click on the card already shown
    // starts no slide.
    const int chosen = tab->getTag();
    if (chosen == m_current || chosen < 0 || chosen >= m_cards.Count()) {
        return;
    }
    // Next comes first: it compares the choice with the old m_current to find the direction and
    // then changes it, and UpdateItem needs the new value.
    Next(chosen);
    UpdateItem();
    RecordShown(chosen);
}

void CardPage::UI::RecordShown(int index) {
    // Only distinct indexes are stored, so equal counts mean that every card was seen. With three
    // cards, visiting 0, 1, 0, 2 gives counts 1, 2, 2, 3, and the star goes out on the last visit.
    if (m_shown.Count() >= m_cards.Count() || m_shown.Find(index) != m_shown.InvalidIndex()) {
        return;
    }
    m_shown.AddToTail(index);
    // Also for card 0 at entry, so that a book of one card earns its star.
    if (m_shown.Count() == m_cards.Count() && !m_starSent && m_page) {
        m_starSent = true;
        m_page->SendStarCount();
    }
}

void CardPage::UI::Next(int chosen) {
    const float w = engine::Director::getInstance()->getWinSize().width;
    // A later card pushes to the left. With a width of 1280 the old card leaves towards -640 while
    // the new one comes from 1920 to the middle at 640; an earlier card mirrors this.
    const bool forward = chosen > m_current;
    if (engine::Node* old = m_content) {
        // A card still sliding in goes on from where it is.
        old->stopAllActions();
        // The callback captures the old node itself, since m_content already points to the new
        // card when the slide ends.
        old->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.5f, engine::Vec2(forward ? -w / 2 : 1.5f * w, kCardY)),
             engine::CallFunc::create([this, old] { MoveEnd(old); })}));
    }
    m_current = chosen;
    m_content = CreateContent();
    if (m_content) {
        m_content->setPosition(engine::Vec2(forward ? 1.5f * w : -w / 2, kCardY));
        m_content->runAction(engine::MoveTo::create(0.5f, engine::Vec2(w / 2, kCardY)));
        m_root->addChild(m_content);
    }
}

// Reads whatever m_current is by then. After two quick clicks both slides end on the latest card,
// and the second end cancels the reading begun by the first and starts it again.
void CardPage::UI::MoveEnd(engine::Node* old) {
    old->removeFromParent();
    SoundConfigUtil::CancelAllEffects();
    PlaySound();
}

}  // namespace reading
}  // namespace tolvane
