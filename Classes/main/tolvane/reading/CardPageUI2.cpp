/*
 * Runs the second-generation screen: a row of full-width pages in one container, each with a
 * picture and letter pieces to drag onto targets. onEnter builds the pages and opens the curtain,
 * whose callback plays the first intro; touches then press, drag or swipe. PageFinished follows
 * the last placed piece, or the intro where there are none, and unlocks the next page or sends the
 * star and shows the end window. The current page is computed from the container's position,
 * m_settled is where the last swipe rested, and m_unlocked limits swiping.
 */
#include "tolvane/reading/CardPageUI2.h"

#include <cmath>
#include <new>

#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/Curtain.h"
#include "tolvane/reading/MadeLayer.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kFolder = "tolvane/reading2/card";
const char* const kSnap = "tolvane/reading2/card/bingbing.mp3";
constexpr int kGuideZ = 100;
constexpr int kEndZ = 50;
// Tilt and resting place are looked up by piece slot, so both tables need an entry for each of the
// kMaxLetters slots.
constexpr float kTilt[] = {-27, 20, 37};
const engine::Vec2 kHomes[] = {{700, 620}, {990, 130}, {1000, 570}};

// Width and height are full extents around the centre and the edge counts as inside: 306 by 320
// reaches 153 to each side and 160 up and down.
bool InSquare(const engine::Vec2& point, const engine::Vec2& centre, float width, float height) {
    return std::fabs(point.x - centre.x) <= width / 2 && std::fabs(point.y - centre.y) <= height / 2;
}

float Width() { return engine::Director::getInstance()->getWinSize().width; }

// Moves the inner face rather than the node itself, so the node's own position, which hit tests
// and placement use, stays the same. A y of 0 is pressed, 10 is released.
void Press(engine::Node* node, float y) {
    if (engine::Node* face = node ? node->getChildByName("Node_1") : nullptr) {
        face->setPosition(engine::Vec2(0, y));
    }
}

void Fill(engine::Node* holder, const std::string& picture) {
    if (!holder) {
        return;
    }
    holder->removeAllChildren();
    IconNode* icon = IconNode::create();
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (!picture.empty()) {
        icon->LoadFromLocal(picture);
    }
    holder->addChild(icon);
}

}  // namespace

// A slot out of range gives the origin instead of reading past the table.
engine::Vec2 CardPage::UI2::Home(int slot) { return slot >= 0 && slot < 3 ? kHomes[slot] : engine::Vec2(); }

engine::Scene* CardPage::UI2::CreateScene(CardPage* page, BaseUI*& screen) {
    engine::Scene* scene = engine::Scene::create();
    UI2* ui = MadeLayer(new (std::nothrow) UI2(page));
    screen = ui;
    if (ui) {
        scene->addChild(ui);
    }
    return scene;
}

CardPage::UI2::~UI2() {
    // Both windows were made with this screen as their delegate, so the link is cut before the
    // screen is gone.
    if (m_guide) {
        m_guide->ForgetDelegate();
    }
    if (m_end) {
        m_end->ForgetDelegate();
    }
}

bool CardPage::UI2::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("dati2.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

void CardPage::UI2::Forget() {
    m_page = nullptr;
    if (m_end) {
        m_end->ForgetDelegate();
    }
}

void CardPage::UI2::onEnter() {
    BaseUI::onEnter();
    // Pages, state and the update schedule are set up on the first entry only; without a layout
    // there is nothing to hang them on.
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    if (m_page) {
        for (info_t& card : m_page->ReadCards()) {
            m_cards.AddToTail(std::move(card));
        }
    }
    if (auto* back = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_1"))) {
        back->addClickEventListener([this](engine::Ref*) { OnClickBack(); });
    }
    m_container = engine::Node::create();
    m_container->setName("container");
    for (int i = 0; i < m_cards.Count(); ++i) {
        if (engine::Node* page = CreatePage(i)) {
            // Page i stands i widths to the right, so moving the container to minus i widths
            // brings it on screen.
            page->setPositionX(i * Width());
            m_container->addChild(page);
        }
    }
    m_root->addChild(m_container);
    m_settled = 0;
    // The zero vector means that no swipe is in progress.
    m_swipeStart = engine::Vec2();
    m_introPlayed = false;
    // Only the first page is open. LimitBound holds the container at 0 until PageFinished raises
    // this.
    m_unlocked = 1;
    InitDot();
    UpdateDot();
    if (GuideUI* tutorial = GuideUI::CreateUI(this, 2)) {
        addChild(tutorial, kGuideZ + 1);
    }
    EnterAction();
    scheduleUpdate();
}

engine::Node* CardPage::UI2::CreatePage(int i) {
    engine::ui::Layout* page = engine::ui::Layout::create();
    page->setContentSize(engine::Director::getInstance()->getWinSize());
    // GetContentNode finds the page by this tag and its layout by the name "node", so both have to
    // stay in step with it.
    page->setTag(i);
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode("dati2_2.csb");
    ResourceUtil::PopImageSearchPath();
    if (node) {
        node->setName("node");
        InitPage(node, i);
        page->addChild(node);
    }
    return page;
}

int CardPage::UI2::LetterCount(int card) const {
    return card >= 0 && card < m_cards.Count() ? static_cast<int>(m_cards[card].letterImages.size()) : 0;
}

void CardPage::UI2::InitPage(engine::Node* node, int i) {
    Fill(node->getChildByPath("Node/Node_1"), m_cards[i].img);
    const int n = LetterCount(i);
    for (int j = 0; j < 3; ++j) {
        if (engine::Node* piece = node->getChildByName("FileNode_" + std::to_string(j))) {
            piece->setVisible(j < n);
            // Pieces wait far below the screen and targets stay transparent until PlayInitAction
            // brings them in.
            piece->setPositionY(-1000);
            piece->setRotation(kTilt[j]);
            // The tag is the slot plus one; TouchEnded subtracts the one again to find the target
            // and the home position.
            piece->setTag(j + 1);
            if (j < n) {
                Fill(piece->getChildByName("Node_1"), m_cards[i].letterImages[static_cast<size_t>(j)]);
            }
        }
        if (engine::Node* target = node->getChildByName("Image_" + std::to_string(j))) {
            target->setVisible(j < n);
            target->setOpacity(0);
        }
    }
    m_placed = 0;
}

void CardPage::UI2::InitDot() {
    for (int i = 0; i < 3; ++i) {
        if (engine::Node* dot = m_root->getChildByName("Node_" + std::to_string(i))) {
            dot->setVisible(i < m_cards.Count());
        }
    }
}

void CardPage::UI2::UpdateDot() {
    const int current = GetCurrentIndex();
    for (int i = 0; i < m_cards.Count() && i < 3; ++i) {
        if (engine::Node* mark = m_root->getChildByPath("Node_" + std::to_string(i) + "/Image_7")) {
            mark->setVisible(i == current);
        }
    }
}

int CardPage::UI2::GetCurrentIndex() const {
    if (!m_container) {
        return 0;
    }
    const float x = m_container->getPositionX();
    for (int i = 0; i < m_cards.Count(); ++i) {
        // A page becomes current once it has been pulled 100 into view from the right. With a
        // width of 1280, x = -99 is still page 0, while -100 down to -1379 is page 1. During a
        // swipe the result can therefore differ from m_settled.
        if (x > -(i * Width()) - 100) {
            return i;
        }
    }
    return 0;
}

engine::Node* CardPage::UI2::GetContentNode() const {
    engine::Node* page = m_container ? m_container->getChildByTag(GetCurrentIndex()) : nullptr;
    return page ? page->getChildByName("node") : nullptr;
}

const CardPage::info_t* CardPage::UI2::CurrentCard() const {
    const int i = GetCurrentIndex();
    // Null when the book has no cards, since the index falls back to 0.
    return i < m_cards.Count() ? &m_cards[i] : nullptr;
}

void CardPage::UI2::EnterAction() {
    Curtain::Open(this, "enter_action", [this] { PlayInitAction(); });
}

void CardPage::UI2::ExitAction() {
    // One exit: a second back while the curtain closes changes nothing.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    Curtain::Close(this, "exit_action", [this] { Back(); });
}

void CardPage::UI2::OnClickBack() { ExitAction(); }

void CardPage::UI2::OnBack() { OnClickBack(); }

void CardPage::UI2::Back() {
    if (m_page) {
        m_page->Back();
    }
}

void CardPage::UI2::OnPlayDone(const std::string&) {}

void CardPage::UI2::PlayInitAction() {
    // Marks the intro of the newest page as done, so that ActionEnd does not replay it when the
    // reader swipes back and forth.
    m_introPlayed = true;
    if (auto* pages = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("PageView_1"))) {
        pages->setEnabled(false);
    }
    engine::Node* node = GetContentNode();
    const info_t* card = CurrentCard();
    if (!node || !card) {
        return;
    }
    const int n = LetterCount(GetCurrentIndex());
    if (engine::Node* picture = node->getChildByName("Node")) {
        auto scale = [](float s) { return engine::ScaleTo::create(0.05f, s); };
        // Six steps of 0.05 seconds make the picture wobble for 0.3 seconds and end at its normal
        // size.
        std::vector<engine::FiniteTimeAction*> steps = {scale(1.1f), scale(0.9f), scale(1.1f),
                                                        scale(0.9f), scale(1.1f), scale(1.0f)};
        if (n == 0) {
            // A word without pieces is finished once its picture has been shown.
            steps.push_back(engine::CallFunc::create([this] { PageFinished(); }));
        }
        picture->runAction(engine::Sequence::create(steps));
    } else if (n == 0) {
        // Without a picture node there is no action to wait for, so the page finishes at once and
        // the next one still opens.
        PageFinished();
    }
    SoundConfigUtil::PlayEffect(card->sound, nullptr);
    for (int j = 0; j < n; ++j) {
        const engine::Vec2 home = kHomes[j];
        if (engine::Node* piece = node->getChildByName("FileNode_" + std::to_string(j))) {
            // Pieces drop from above onto their homes, each starting 0.05 seconds after the one
            // before: the third starts at 0.1 and lands at 0.3. The targets are slower, the third
            // fading in from 0.6 to 1.1 seconds.
            piece->setPosition(engine::Vec2(home.x, 850));
            piece->runAction(engine::Sequence::create(
                {engine::DelayTime::create(j * 0.05f), engine::MoveTo::create(0.2f, home)}));
        }
        if (engine::Node* target = node->getChildByName("Image_" + std::to_string(j))) {
            target->runAction(
                engine::Sequence::create({engine::DelayTime::create(j * 0.3f), engine::FadeIn::create(0.5f)}));
        }
    }
}

void CardPage::UI2::PageFinished() {
    // With three cards the first two finishes raise m_unlocked to 2 and 3, and the third one falls
    // through to the ending. Resetting the count and the intro flag prepares the page just opened,
    // whose intro plays when a swipe settles on it.
    if (m_unlocked < m_cards.Count()) {
        ++m_unlocked;
        m_placed = 0;
        m_introPlayed = false;
        return;
    }
    // Once the end window exists, a further finish neither sends the star again nor opens a second
    // window.
    if (m_end) {
        return;
    }
    if (m_page) {
        m_page->SendStarCount();
    }
    m_end = QuizPage::EndUI::CreateUI(this);
    if (m_end) {
        addChild(m_end, kEndZ);
    }
}

bool CardPage::UI2::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    CheckTouchNode(touch->getLocation());
    return BaseUI::onTouchBegan(touch, event);
}

void CardPage::UI2::onTouchMoved(engine::Touch* touch, engine::Event*) { TouchMoved(touch); }

void CardPage::UI2::onTouchEnded(engine::Touch* touch, engine::Event*) { TouchEnded(touch); }

void CardPage::UI2::onTouchCancelled(engine::Touch* touch, engine::Event*) { TouchEnded(touch); }

// Gives a touch one role, tried in this order: press the picture, drag or press a piece, start a
// swipe. The returns keep a touch on a piece from moving the pages as well.
void CardPage::UI2::CheckTouchNode(const engine::Vec2& at) {
    engine::Node* node = GetContentNode();
    if (!node) {
        m_swipeStart = at;
        return;
    }
    engine::Node* picture = node->getChildByName("Node");
    if (picture && InSquare(at, picture->getPosition(), 306, 320)) {
        m_pressed = picture;
        Press(picture, 0);
        return;
    }
    const int n = LetterCount(GetCurrentIndex());
    for (int j = 0; j < n; ++j) {
        engine::Node* piece = node->getChildByName("FileNode_" + std::to_string(j));
        engine::Node* target = node->getChildByName("Image_" + std::to_string(j));
        if (!piece || !target || !InSquare(at, piece->getPosition(), kPieceSquare, kPieceSquare)) {
            continue;
        }
        // A piece still away from its target can be dragged and is read aloud at once. One lying
        // on its target is only pressed, and is read when the finger lifts.
        if (piece->getPosition().distance(target->getPosition()) >= kPlaced) {
            SoundConfigUtil::PlayEffect(CurrentCard()->letterSounds[static_cast<size_t>(j)], nullptr);
            m_dragged = piece;
        } else {
            m_pressed = piece;
            Press(piece, 0);
        }
        return;
    }
    m_swipeStart = at;
}

void CardPage::UI2::TouchMoved(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    if (m_dragged) {
        m_dragged->setPosition(at);
    }
    // Measured from the centre of the pressed node, not from where the touch began. Going beyond
    // it releases the face and drops the tap, so nothing is read at the end.
    if (m_pressed && at.distance(m_pressed->getPosition()) > kTapSlop) {
        Press(m_pressed, 10);
        m_pressed = nullptr;
    }
    if (m_swipeStart != engine::Vec2() && m_container) {
        m_container->setPositionX(m_container->getPositionX() + touch->getDelta().x);
        LimitBound();
    }
}

void CardPage::UI2::LimitBound() {
    // With a width of 1280 and two unlocked pages, x is held between -1280 and 0. m_unlocked
    // starts at 1 and only grows, so the lower bound never passes 0.
    const float lowest = -(Width() * static_cast<float>(m_unlocked - 1));
    float x = m_container->getPositionX();
    x = x < lowest ? lowest : x;
    x = x > 0 ? 0 : x;
    m_container->setPositionX(x);
}

void CardPage::UI2::TouchEnded(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    if (m_dragged) {
        engine::Node* piece = m_dragged;
        // Cleared before the outcome is worked out, so no path below leaves a piece attached to
        // the finger.
        m_dragged = nullptr;
        const int t = piece->getTag();
        engine::Node* node = GetContentNode();
        engine::Node* target = node ? node->getChildByName("Image_" + std::to_string(t - 1)) : nullptr;
        if (target && InSquare(piece->getPosition(), target->getPosition(), kTargetSquare, kTargetSquare)) {
            SoundConfigUtil::PlayEffect(kSnap, nullptr);
            // Takes the exact target position, so the distance CheckTouchNode later measures for
            // this piece is 0.
            piece->setPosition(target->getPosition());
            piece->runAction(engine::RotateTo::create(0.1f, 0));
            // Counts the pieces of the current page only: with two letters, the second good drop
            // finishes it.
            if (++m_placed == LetterCount(GetCurrentIndex())) {
                PageFinished();
            }
        } else {
            // A missed piece jumps back to its home with its tilt unchanged, where it can be
            // picked up again and GetGuidePos can point to it.
            piece->setPosition(Home(t - 1));
        }
        return;
    }
    if (m_pressed) {
        engine::Node* pressed = m_pressed;
        m_pressed = nullptr;
        if (const info_t* card = CurrentCard()) {
            const int slot = pressed->getTag() - 1;
            // The picture is told apart by its name; for a piece the tag gives the slot, which is
            // checked against the sounds before use.
            if (pressed->getName() == "Node") {
                SoundConfigUtil::PlayEffect(card->sound, nullptr);
            } else if (slot >= 0 && slot < static_cast<int>(card->letterSounds.size())) {
                SoundConfigUtil::PlayEffect(card->letterSounds[static_cast<size_t>(slot)], nullptr);
            }
        }
        Press(pressed, 10);
        return;
    }
    if (m_swipeStart == engine::Vec2() || !m_container) {
        return;
    }
    const int dx = static_cast<int>(at.x - m_swipeStart.x);
    m_swipeStart = engine::Vec2();
    // Starts as the page at rest, so a drag too short to turn the page slides back to it.
    int target = m_settled;
    if (dx > kSwipe || dx < -kSwipe) {
        if (dx > 0 && m_settled > 0) {
            target = m_settled - 1;
        } else if (dx < 0 && m_settled < m_unlocked - 1) {
            target = m_settled + 1;
        } else {
            return;
        }
    }
    // From page 1 with a width of 1280, a long enough swipe to the left goes to page 2 at x =
    // -2560, if that page is unlocked.
    m_container->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.1f, engine::Vec2(-Width() * target, 0)),
         engine::CallFunc::create([this] { ActionEnd(); })}));
}

void CardPage::UI2::ActionEnd() {
    const int current = GetCurrentIndex();
    if (current == m_settled) {
        return;
    }
    m_settled = current;
    // Only the newest unlocked page gets an intro, and only once. Earlier pages keep their placed
    // pieces when the reader returns to them.
    if (m_unlocked == current + 1 && !m_introPlayed) {
        PlayInitAction();
    }
    UpdateDot();
}

// Makes the guide on the first call and restarts the hint time on each one. Until the guide
// exists, update does nothing.
void CardPage::UI2::OnTouch() {
    if (!m_guide) {
        m_guide = GuideUI::CreateUI(this, 0);
        if (m_guide) {
            addChild(m_guide, kGuideZ);
        }
    }
    m_hintTime = 0.0f;
}

void CardPage::UI2::update(float dt) {
    if (!m_guide) {
        return;
    }
    m_hintTime += dt;
    if (m_hintTime >= kHintSeconds) {
        m_guide->SetPos(GetGuidePos());
        // Starting again from 0 makes the position be worked out anew after every further
        // kHintSeconds without a touch.
        m_hintTime = 0.0f;
    }
}

// Picks the hint by what is left to do: the end window first, then a page already unlocked ahead,
// then a loose piece, and finally the back button.
engine::Vec2 CardPage::UI2::GetGuidePos() const {
    const engine::Vec2 none(-100, -100);
    if (m_end) {
        return m_end->IsReady() ? engine::Vec2(760, 270) : none;
    }
    const int current = GetCurrentIndex();
    if (current < m_unlocked - 1) {
        return engine::Vec2(0, 0);
    }
    if (engine::Node* node = GetContentNode()) {
        for (int j = 0; j < LetterCount(current); ++j) {
            engine::Node* piece = node->getChildByName("FileNode_" + std::to_string(j));
            // Within 10 of its home means that the piece has arrived and has not been placed. A
            // piece on its way down or on its target is skipped.
            if (piece && piece->getPosition().distance(kHomes[j]) <= 10) {
                return piece->getParent()->convertToWorldSpace(piece->getPosition());
            }
        }
    }
    engine::Node* back = m_root ? m_root->getChildByName("Button_1") : nullptr;
    return back ? back->getParent()->convertToWorldSpace(back->getPosition()) : none;
}

}  // namespace reading
}  // namespace tolvane
