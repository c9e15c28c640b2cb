/*
 * Runs the second-generation quiz screen: a row of option cards, a confirm button, a mascot
 * between questions and an end window. Each question starts in InitQuiz with a chain of sounds:
 * the question's reading ends in OnPlayDone, which starts the first card, and each card's end
 * starts the next. Only after the last card can the cards be tapped. A confirmed wrong card is
 * turned over and the others open again, while a right one leads to the next question or the end
 * window. The cards call back through their owner, and m_current and m_selected hold the state
 * between these steps.
 */
#include "tolvane/reading/QuizPageUI2.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/Curtain.h"
#include "tolvane/reading/MadeLayer.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kFolder = "tolvane/reading2/quiz";
const char* const kRight = "tolvane/reading2/quiz/right.mp3";
const char* const kWrong = "tolvane/reading2/quiz/wrong.mp3";
// The guide lies above the end window, because GetGuidePos also gives it a spot to point at there.
constexpr int kGuideZ = 100;
constexpr int kEndZ = 50;
// Where the flags end, right to left, 75 points apart.
constexpr float kFlagX[] = {1275, 1200, 1125};

template <class T>
T* Find(engine::Node* root, const std::string& path) {
    return root ? dynamic_cast<T*>(root->getChildByPath(path)) : nullptr;
}

void Show(engine::Node* root, const std::string& path, bool visible) {
    if (engine::Node* node = Find<engine::Node>(root, path)) {
        node->setVisible(visible);
    }
}

// The timeline a layout keeps on its node under the node's tag.
engine::ui::Timeline* TimelineOf(engine::Node* node) {
    return node ? dynamic_cast<engine::ui::Timeline*>(node->getActionByTag(node->getTag())) : nullptr;
}

bool Inside(engine::Node* node, const engine::Vec2& world) {
    if (!node) {
        return false;
    }
    // In the node's own space its box runs from 0 to its content size, so position and scale need
    // no separate handling. The edges count as inside.
    const engine::Vec2 at = node->convertToNodeSpace(world);
    const engine::Size size = node->getContentSize();
    return at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height;
}

engine::Node* Load(const char* file) {
    // The folder is on the search path only for this one load, and the pop runs even when no node
    // comes back.
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    ResourceUtil::PopImageSearchPath();
    return node;
}

IconNode* Picture(const std::string& path) {
    IconNode* picture = IconNode::create();
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // An empty path gives a node without a picture, so the caller can add the result in any case.
    if (!path.empty()) {
        picture->LoadFromLocal(path);
    }
    return picture;
}

}  // namespace

// ---- the screen ----

engine::Scene* QuizPage::UI2::CreateScene(QuizPage* page, BaseUI*& screen) {
    engine::Scene* scene = engine::Scene::create();
    UI2* ui = MadeLayer(new (std::nothrow) UI2(page));
    // Set to null when the layer could not be made; the scene is still returned, but empty.
    screen = ui;
    if (ui) {
        scene->addChild(ui);
    }
    return scene;
}

QuizPage::UI2::~UI2() {
    // The guide and the end window both hold this screen as their delegate, so they are told to
    // drop it before it is gone.
    if (m_guide) {
        m_guide->ForgetDelegate();
    }
    if (m_end) {
        m_end->ForgetDelegate();
    }
}

bool QuizPage::UI2::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = Load("dati.csb");
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

void QuizPage::UI2::Forget() {
    // From here on Back does nothing, and the end window no longer calls this screen either.
    m_page = nullptr;
    if (m_end) {
        m_end->ForgetDelegate();
    }
}

void QuizPage::UI2::onEnter() {
    BaseUI::onEnter();
    // A second entry must not add another set of cards or append the questions again.
    if (m_entered) {
        return;
    }
    m_entered = true;
    if (auto* back = Find<engine::ui::Widget>(m_root, "Button_1")) {
        back->addClickEventListener([this](engine::Ref*) { OnClickBack(); });
    }
    if (auto* confirm = Find<engine::ui::Widget>(m_root, "Button_2")) {
        // Hidden and off until the first pick of a question; ShowConfirmButton brings it up and
        // switches it on.
        confirm->setVisible(false);
        confirm->setEnabled(false);
        confirm->addClickEventListener([this](engine::Ref*) { OnClickConfirm(); });
    }
    Show(m_root, "FileNode_6", false);
    if (engine::Node* area = m_root ? m_root->getChildByName("Node_4") : nullptr) {
        for (int i = 0; i < kOptions; ++i) {
            // The cards are made once and filled again for each question. They sit in m_options in
            // order, so position i there is also the index a card gets in InitQuiz.
            if (Option* option = Option::CreateOption(this)) {
                option->setName("option" + std::to_string(i));
                area->addChild(option);
                m_options.AddToTail(option);
            }
        }
    }
    if (m_page) {
        for (info_t& question : m_page->ReadQuestions()) {
            m_questions.AddToTail(std::move(question));
        }
    }
    m_current = 0;
    // Needs the questions read above, since their number decides which flags show and where they
    // stand.
    SetFlagCount();
    SetCurrentFlag();
    EnterAction();
    m_guide = GuideUI::CreateUI(this, 0);
    if (m_guide) {
        addChild(m_guide, kGuideZ);
    }
    m_hintTime = 0.0f;
    scheduleUpdate();
}

void QuizPage::UI2::SetFlagCount() {
    const int count = m_questions.Count();
    for (int k = 1; k <= 3; ++k) {
        engine::Node* flag = m_root ? m_root->getChildByName("Node_" + std::to_string(k)) : nullptr;
        if (!flag) {
            continue;
        }
        flag->setVisible(k <= count);
        if (k <= count) {
            // The last question's flag takes the rightmost place. With three questions flags 1, 2
            // and 3 stand at 1125, 1200 and 1275; with a single one flag 1 stands at 1275. The
            // index stays within the table because ReadQuestions returns at most three.
            flag->setPositionX(kFlagX[count - k]);
        }
    }
}

void QuizPage::UI2::SetCurrentFlag() {
    for (int k = 1; k <= 3; ++k) {
        Show(m_root, "Node_" + std::to_string(k) + "/Image_2", k - 1 == m_current);
    }
}

void QuizPage::UI2::EnterAction() {
    // The first question is set up by the curtain's callback and not by onEnter; until then the
    // cards stay hidden.
    Curtain::Open(this, "enter_action", [this] { InitQuiz(); });
}

void QuizPage::UI2::ExitAction() {
    // One exit: a second back while the curtain closes changes nothing.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    // The page is left only in the callback, so the change of state comes after the closing has
    // been started.
    Curtain::Close(this, "exit_action", [this] { Back(); });
}

int QuizPage::UI2::OptionCount() const {
    return HasQuestion() ? static_cast<int>(m_questions[m_current].images.size()) : 0;
}

void QuizPage::UI2::InitQuiz() {
    SoundConfigUtil::StopAllEffects();
    // Marks the next end of a reading as the one that starts the cards. OnPlayDone clears it, so a
    // later replay from the horn does not run through the cards again.
    m_chain = true;
    if (!HasQuestion()) {
        return;
    }
    const info_t& question = m_questions[m_current];
    PlayQuestion();
    SetQuestionAndHorn(question.question);
    const int a = OptionCount();
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (int i = 0; i < m_options.Count(); ++i) {
        Option* option = m_options[i];
        // Cards beyond this question's options are hidden and keep their old content, as the next
        // line skips them.
        option->setVisible(i < a);
        if (i >= a) {
            continue;
        }
        // The middle of column i when the window is split into a columns. At a width of 1200 and
        // four options that gives 150, 450, 750 and 1050; a is at least 1 here.
        option->setPositionX(w / (2 * a) + i * w / a);
        const size_t at = static_cast<size_t>(i);
        option->UpdateInfo(at < question.texts.size() ? question.texts[at] : std::string(), question.images[at],
                           question.sounds[at], i);
    }
    SetCurrentFlag();
}

void QuizPage::UI2::PlayQuestion() {
    // A reading that cannot start still reports its end on a later pass, so the chain goes on.
    SoundConfigUtil::PlayEffect(m_questions[m_current].sound, this);
    PlayHornAnim();
}

void QuizPage::UI2::SetQuestionAndHorn(const std::string& text) {
    auto* label = Find<engine::ui::Text>(m_root, "Node_4/Text_7");
    if (!label) {
        return;
    }
    // Set before the horn is placed, because the label's width follows from the text. The horn
    // then stands 25 points left of the label's edge.
    label->setString(text);
    if (engine::Node* horn = Find<engine::Node>(m_root, "Node_4/FileNode_5")) {
        horn->setPositionX(label->getPositionX() - label->getContentSize().width / 2 - 25);
    }
}

void QuizPage::UI2::PlayHornAnim() {
    m_horn = true;
    if (engine::ui::Timeline* timeline = TimelineOf(Find<engine::Node>(m_root, "Node_4/FileNode_5"))) {
        timeline->gotoFrameAndPlay(0, true);
    }
}

void QuizPage::UI2::StopHornAnim() {
    m_horn = false;
    if (engine::ui::Timeline* timeline = TimelineOf(Find<engine::Node>(m_root, "Node_4/FileNode_5"))) {
        timeline->gotoFrameAndPause(0);
    }
}

void QuizPage::UI2::OnPlayDone(const std::string&) {
    // The same callback serves the first reading and a replay from the horn. Only the first one
    // goes on to the cards; both stop the horn.
    if (m_chain) {
        m_chain = false;
        // Starting below zero makes the next hint wait three seconds longer than kHintSeconds.
        m_hintTime = -3.0f;
        // A question without options has no card to read.
        if (OptionCount() > 0 && m_options.Count() > 0) {
            m_options[0]->PlayAudio();
        }
    }
    StopHornAnim();
}

bool QuizPage::UI2::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // While the question is being read m_horn is set and the horn ignores touches. HasQuestion
    // must hold because PlayQuestion reads m_questions[m_current].
    if (!m_horn && HasQuestion() && Inside(Find<engine::Node>(m_root, "Node_4/FileNode_5/Sprite_1"),
                                            touch->getLocation())) {
        SoundConfigUtil::StopAllEffects();
        PlayQuestion();
    }
    return BaseUI::onTouchBegan(touch, event);
}

void QuizPage::UI2::OptionAudioEnd(int index) {
    if (!HasQuestion()) {
        return;
    }
    // With three options the ends of cards 0 and 1 start cards 1 and 2. The end of card 2 finds no
    // successor and opens all cards for tapping.
    if (index + 1 < OptionCount() && index + 1 < m_options.Count()) {
        m_options[index + 1]->PlayAudio();
    } else {
        SetAllOptionEnabled(true);
    }
}

void QuizPage::UI2::SetAllOptionEnabled(bool enabled) {
    for (int i = 0; i < m_options.Count(); ++i) {
        m_options[i]->SetEnabled(enabled);
    }
}

void QuizPage::UI2::SelectedOp(int index) {
    // Only the first pick brings the button up; changing the pick leaves it where it is. The test
    // therefore has to come before m_selected is set.
    if (m_selected == -1) {
        ShowConfirmButton();
    }
    m_selected = index;
    // The picked card has already shown its own mark in OnClick, so only the others are cleared
    // here.
    for (int i = 0; i < m_options.Count(); ++i) {
        if (!m_options[i]->CheckOp(index)) {
            m_options[i]->Unselect();
        }
    }
}

void QuizPage::UI2::ShowConfirmButton() {
    auto* confirm = Find<engine::ui::Widget>(m_root, "Button_2");
    if (!confirm) {
        return;
    }
    // The button may still be sinking or have been stopped in mid-swing, so actions, scale and
    // height are all put back to a known start.
    confirm->stopAllActions();
    confirm->setScale(1.0f);
    confirm->setVisible(true);
    confirm->setPositionY(-60);
    // From -60 the button rises by 200 and drops back by 30, so it rests at 110. It is switched on
    // only after that, so it cannot be pressed on the way up, and the guide does not point at it
    // before.
    confirm->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.5f, engine::Vec2(0, 200)), engine::MoveBy::create(0.1f, engine::Vec2(0, -30)),
         engine::CallFunc::create([confirm] {
             // Swinging until it is pressed.
             confirm->setEnabled(true);
             confirm->runAction(engine::RepeatForever::create(engine::Sequence::create(
                 {engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 0.8f)})));
         })}));
}

void QuizPage::UI2::HideConfirmButton() {
    auto* confirm = Find<engine::ui::Widget>(m_root, "Button_2");
    if (!confirm) {
        return;
    }
    // Ends the endless swing. Switching the button off at once keeps a second press from judging
    // the same pick again.
    confirm->stopAllActions();
    confirm->setEnabled(false);
    confirm->runAction(engine::MoveBy::create(0.5f, engine::Vec2(0, -200)));
}

void QuizPage::UI2::OnClickConfirm() {
    HideConfirmButton();
    // Must come before SetResult marks a card as wrong: SetEnabled leaves such a card alone, so it
    // would otherwise stay open to taps.
    SetAllOptionEnabled(false);
    if (!HasQuestion()) {
        return;
    }
    for (int i = 0; i < m_options.Count(); ++i) {
        Option* option = m_options[i];
        if (!option->CheckOp(m_selected)) {
            continue;
        }
        if (m_selected == m_questions[m_current].right) {
            SoundConfigUtil::PlayEffect(kRight, nullptr);
            option->SetResult(true);
            PlayTolvaneAnimation();
            PlayAllOptionEnd();
        } else {
            SoundConfigUtil::PlayEffect(kWrong, nullptr);
            option->SetResult(false);
        }
        return;
    }
}

void QuizPage::UI2::OptionAnimationEnd() {
    // Reached after a wrong answer has played out. With -1 the next pick counts as a first one and
    // brings the confirm button up again. The wrong card stays closed, since its SetEnabled
    // returns early.
    m_selected = -1;
    SetAllOptionEnabled(true);
}

void QuizPage::UI2::PlayAllOptionEnd() {
    for (int i = 0; i < m_options.Count(); ++i) {
        if (!m_options[i]->CheckOp(m_selected)) {
            m_options[i]->PlayEndAnimation();
        }
    }
}

void QuizPage::UI2::PlayTolvaneAnimation() {
    // True while another question follows. With three questions the mascot runs after the first
    // and second, and the third goes on to the end window.
    if (m_current < m_questions.Count() - 1) {
        engine::Node* mascot = m_root ? m_root->getChildByName("FileNode_6") : nullptr;
        engine::ui::Timeline* timeline = TimelineOf(mascot);
        if (!mascot || !timeline) {
            // Without the run the quiz still goes on.
            TolvaneAnimationEnd();
            return;
        }
        mascot->setVisible(true);
        // After the first question the mascot starts at the left edge; after a later one it starts
        // at the right edge, mirrored.
        const bool first = m_current == 0;
        mascot->setPositionX(first ? 0.0f : engine::Director::getInstance()->getWinSize().width);
        mascot->setScaleX(first ? 1.0f : -1.0f);
        // The next question waits for the last frame of this run. The callback is set again for
        // each run, as TolvaneAnimationEnd removes it.
        timeline->setLastFrameCallFunc([this] { TolvaneAnimationEnd(); });
        timeline->gotoFrameAndPlay(0, false);
        return;
    }
    if (m_page) {
        m_page->SendStarCount();
    }
    // The window is made once only, and GetGuidePos takes m_end as the sign that the questions are
    // over.
    if (!m_end) {
        m_end = EndUI::CreateUI(this);
        if (m_end) {
            addChild(m_end, kEndZ);
        }
    }
    // Gives the end window two seconds more before the first hint.
    m_hintTime = -2.0f;
}

void QuizPage::UI2::TolvaneAnimationEnd() {
    if (engine::Node* mascot = m_root ? m_root->getChildByName("FileNode_6") : nullptr) {
        mascot->setVisible(false);
        if (engine::ui::Timeline* timeline = TimelineOf(mascot)) {
            timeline->clearLastFrameCallFunc();
        }
    }
    // Without this the first pick of the next question would look like a change of pick, and the
    // confirm button would not come up.
    m_selected = -1;
    ++m_current;
    if (HasQuestion()) {
        InitQuiz();
    }
}

// A touch restarts the wait, so hints come only after a stretch without one.
void QuizPage::UI2::OnTouch() { m_hintTime = 0.0f; }

void QuizPage::UI2::update(float dt) {
    m_hintTime += dt;
    if (m_hintTime >= kHintSeconds) {
        if (m_guide) {
            // The position is worked out at the moment of the hint, so it fits whatever step the
            // quiz is in.
            m_guide->SetPos(GetGuidePos());
        }
        m_hintTime = 0.0f;
    }
}

engine::Vec2 QuizPage::UI2::GetGuidePos() const {
    // A point outside the window, for the times when there is nothing to tap, such as during the
    // readings.
    const engine::Vec2 none(-100, -100);
    // The end window comes first, as it covers everything else. After it the enabled confirm
    // button goes before the cards, because a card has then been picked.
    if (m_end) {
        return m_end->IsReady() ? engine::Vec2(760, 270) : none;
    }
    auto* confirm = Find<engine::ui::Widget>(m_root, "Button_2");
    if (confirm && confirm->isEnabled()) {
        return confirm->getParent()->convertToWorldSpace(confirm->getPosition());
    }
    CUtlVector<Option*> open;
    for (int i = 0; i < m_options.Count(); ++i) {
        Option* option = m_options[i];
        // Leaves out cards this question does not use, cards already tried and wrong, and cards
        // that are locked at the moment.
        if (option->isVisible() && !option->IsWrong() && option->IsEnabled()) {
            open.AddToTail(option);
        }
    }
    if (open.Count() == 0) {
        return none;
    }
    // lrand48 gives 0 to 2147483647, so the quotient stays below 1 and the result below the number
    // of open cards. With three cards a draw of 1073741824 gives 0.5 * 3 = 1.5 and so index 1.
    int pick = static_cast<int>(std::floor(static_cast<double>(lrand48()) / 2147483648.0 * open.Count()));
    if (pick >= open.Count()) {
        pick = open.Count() - 1;
    }
    Option* option = open[pick];
    // The card's position is relative to its parent node, while the guide gets a position in world
    // space.
    return option->getParent()->convertToWorldSpace(option->getPosition());
}

void QuizPage::UI2::OnClickBack() { ExitAction(); }

void QuizPage::UI2::OnBack() { OnClickBack(); }

void QuizPage::UI2::Back() {
    // Null once Forget has run. This is also the end window's way out, which skips the closing
    // curtain.
    if (m_page) {
        m_page->Back();
    }
}

// ---- an option card ----

QuizPage::UI2::Option* QuizPage::UI2::Option::CreateOption(UI2* owner) {
    Option* option = new (std::nothrow) Option(owner);
    if (!option) {
        return nullptr;
    }
    if (!option->init()) {
        delete option;
        return nullptr;
    }
    // The card now belongs to the autorelease pool, so the caller has to add it to a parent in the
    // same pass to keep it.
    option->autorelease();
    return option;
}

QuizPage::UI2::Option::~Option() {
    // Gives back the references taken in init. An effect whose layout did not load has no timeline
    // here.
    for (engine::ui::Timeline* timeline : {m_tolvane, m_wrongGlow, m_rightGlow}) {
        if (timeline) {
            timeline->release();
        }
    }
}

bool QuizPage::UI2::Option::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // One row per effect around the card, which itself is added at z 1: the first effect lies
    // behind it and the two glows in front. The last column points at the member that receives the
    // timeline.
    struct Effect {
        const char* name;
        const char* file;
        engine::Vec2 position;
        int z;
        engine::ui::Timeline** timeline;
    } effects[] = {{"Node_tolvane", "tolv_cuowu.csb", engine::Vec2(0, 120), 0, &m_tolvane},
                   {"Node_wrong", "faguang_01.csb", engine::Vec2(0, 40), 2, &m_wrongGlow},
                   {"Node_right", "faguang_02.csb", engine::Vec2(0, -90), 3, &m_rightGlow}};
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_card = engine::ui::LayoutLoader::createNode("kapian.csb");
    for (const Effect& e : effects) {
        engine::Node* node = engine::ui::LayoutLoader::createNode(e.file);
        if (!node) {
            continue;
        }
        node->setName(e.name);
        node->setPosition(e.position);
        node->setVisible(false);
        addChild(node, e.z);
        if (engine::ui::Timeline* timeline = engine::ui::LayoutLoader::createTimeline(e.file)) {
            // The member is a plain pointer used long after this call, so it needs a reference of
            // its own; the destructor releases it.
            timeline->retain();
            *e.timeline = timeline;
            node->runAction(timeline);
            timeline->gotoFrameAndPlay(0, false);
            // Leaves the effect resting on its first frame. The last-frame callbacks are set only
            // after the loop, so this preparation cannot set them off.
            timeline->gotoFrameAndPause(0);
        }
    }
    ResourceUtil::PopImageSearchPath();
    if (m_card) {
        addChild(m_card, 1);
    }
    if (m_tolvane) {
        // Tells the screen that a wrong answer has been shown, which opens the remaining cards
        // again.
        m_tolvane->setLastFrameCallFunc([this] {
            if (m_owner) {
                m_owner->OptionAnimationEnd();
            }
        });
    }
    if (m_rightGlow) {
        m_rightGlow->setLastFrameCallFunc([this] { ShowRightFlag(); });
    }
    return true;
}

engine::Node* QuizPage::UI2::Option::Effect(const char* name) const { return getChildByName(name); }

void QuizPage::UI2::Option::onEnter() {
    engine::Node::onEnter();
    if (m_entered) {
        return;
    }
    m_entered = true;
    if (auto* tap = Find<engine::ui::Widget>(m_card, "Image_1")) {
        // Locked until all readings of the question are over; OptionAudioEnd then opens the cards.
        tap->setEnabled(false);
        tap->addClickEventListener([this](engine::Ref*) { OnClick(); });
    }
    setPositionY(355);
    setVisible(false);
}

void QuizPage::UI2::Option::onExit() {
    SoundConfigUtil::CancelAllEffects();
    // A cancelled reading may not report its end. If the flag stayed set, PlayAudioSelf would
    // refuse to read this card from then on.
    m_playing = false;
    engine::Node::onExit();
}

void QuizPage::UI2::Option::InitOption() {
    setVisible(true);
    for (const char* name : {"Node_tolvane", "Node_wrong", "Node_right"}) {
        if (engine::Node* node = Effect(name)) {
            node->setVisible(false);
        }
    }
    for (const char* name : {"Image_2", "Image_3", "Image_5"}) {
        Show(m_card, name, false);
    }
    for (const char* name : {"Image_1", "Node_1", "Text_1"}) {
        Show(m_card, name, true);
    }
    // Makes a card that was wrong in the previous question usable again.
    m_wrong = false;
}

void QuizPage::UI2::Option::UpdateInfo(const std::string& caption, const std::string& picture,
                                       const std::string& reading, int index) {
    // Has to come before SetEnabled, which ignores a card still marked wrong from the previous
    // question.
    InitOption();
    SetEnabled(false);
    if (auto* text = Find<engine::ui::Text>(m_card, "Text_1")) {
        text->setString(caption);
    }
    if (engine::Node* holder = Find<engine::Node>(m_card, "Node_1")) {
        // The card is used again for each question, so the old picture has to go.
        holder->removeAllChildren();
        holder->addChild(Picture(picture));
    }
    m_reading = reading;
    // Set before the animation starts, because the card's delay is worked out from it.
    m_index = index;
    PlayShowAnimation();
}

void QuizPage::UI2::Option::PlayShowAnimation() {
    if (!m_card) {
        return;
    }
    // A card turned over in the last question is whole again.
    m_card->stopAllActions();
    m_card->setScaleX(1.0f);
    m_card->setPosition(engine::Vec2(0, -500));
    // The cards come in one after another: card 0 at once, card 3 after 0.3 seconds. Each rises 20
    // points too far and then settles back on 0.
    m_card->runAction(engine::Sequence::create(
        {engine::DelayTime::create(static_cast<float>(m_index) * 0.1f),
         engine::MoveTo::create(0.5f, engine::Vec2(0, 20)), engine::MoveTo::create(0.05f, engine::Vec2(0, 0))}));
}

void QuizPage::UI2::Option::PlayAudio() {
    // Marks this reading as part of the chain. If the card is already being read, no second
    // reading starts, and the end of the running one carries the chain on.
    m_inChain = true;
    PlayAudioSelf();
    if (m_card) {
        // A small hop while the card is read; the two moves cancel out, so the card ends where it
        // was.
        m_card->runAction(engine::Sequence::create(
            {engine::MoveBy::create(0.1f, engine::Vec2(0, 20)), engine::MoveBy::create(0.1f, engine::Vec2(0, -20))}));
    }
}

void QuizPage::UI2::Option::PlayAudioSelf() {
    // One reading at a time for each card, so taps in quick succession do not pile up.
    if (m_playing) {
        return;
    }
    m_playing = true;
    SoundConfigUtil::PlayEffect(m_reading, this);
}

void QuizPage::UI2::Option::OnPlayDone(const std::string&) {
    m_playing = false;
    // A reading started by a tap ends here too, but must not start the next card. Only PlayAudio
    // sets this flag.
    if (m_inChain) {
        m_inChain = false;
        if (m_owner) {
            m_owner->OptionAudioEnd(m_index);
        }
    }
}

void QuizPage::UI2::Option::OnClick() {
    PlayAudioSelf();
    Show(m_card, "Image_2", true);
    if (m_owner) {
        m_owner->SelectedOp(m_index);
    }
}

void QuizPage::UI2::Option::SetEnabled(bool enabled) {
    // A card that was tried and wrong keeps the locked state it got in OnClickConfirm, even when
    // all cards are opened again.
    if (m_wrong) {
        return;
    }
    if (auto* tap = Find<engine::ui::Widget>(m_card, "Image_1")) {
        tap->setEnabled(enabled);
    }
}

bool QuizPage::UI2::Option::IsEnabled() const {
    if (m_wrong) {
        return false;
    }
    auto* tap = Find<engine::ui::Widget>(m_card, "Image_1");
    return tap && tap->isEnabled();
}

void QuizPage::UI2::Option::Unselect() {
    if (!m_wrong) {
        Show(m_card, "Image_2", false);
    }
}

void QuizPage::UI2::Option::SetResult(bool right) {
    if (right) {
        PlayRightAnimation();
        return;
    }
    // Set before the animation, because its end opens all cards again and this one must be passed
    // over then.
    m_wrong = true;
    PlayWrongAnimation();
}

void QuizPage::UI2::Option::PlayRightAnimation() {
    Show(m_card, "Text_1", false);
    engine::Node* glow = Effect("Node_right");
    // Without the glow the flag is shown directly; otherwise the glow's last frame calls
    // ShowRightFlag through the callback set in init.
    if (!glow || !m_rightGlow) {
        ShowRightFlag();
        return;
    }
    glow->setVisible(true);
    m_rightGlow->gotoFrameAndPlay(0, false);
}

void QuizPage::UI2::Option::ShowRightFlag() {
    Show(m_card, "Image_5", true);
    if (engine::Node* glow = Effect("Node_right")) {
        glow->setVisible(false);
    }
}

void QuizPage::UI2::Option::PlayWrongAnimation() {
    // Without a card there is nothing to turn over, but the chain still has to reach
    // OptionAnimationEnd, or the other cards would stay locked.
    if (!m_card) {
        PlayWrongAnimation4();
        return;
    }
    auto move = [](float x) { return engine::MoveBy::create(0.05f, engine::Vec2(x, 0)); };
    // Four short moves shake the card and add up to zero. Then its width shrinks to nothing within
    // 0.1 seconds, like a card seen edge on, and the faces are swapped while it cannot be seen.
    m_card->runAction(engine::Sequence::create({move(10), move(-10), move(10), move(-10),
                                                engine::ScaleTo::create(0.1f, 0.0f, 1.0f),
                                                engine::CallFunc::create([this] { PlayWrongAnimation3(); })}));
}

void QuizPage::UI2::Option::PlayWrongAnimation3() {
    // Image_1 is the part that takes the taps, so the turned card loses that as well until
    // InitOption shows it again.
    for (const char* name : {"Node_1", "Text_1", "Image_2", "Image_1"}) {
        Show(m_card, name, false);
    }
    Show(m_card, "Image_3", true);
    m_card->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.0f, 1.0f), engine::CallFunc::create([this] { PlayWrongAnimation4(); })}));
}

void QuizPage::UI2::Option::PlayWrongAnimation4() {
    engine::Node* mascot = Effect("Node_tolvane");
    // The last step of a wrong answer: the screen is told here directly when the mascot cannot
    // play, and by the timeline's last frame when it can.
    if (!mascot || !m_tolvane) {
        if (m_owner) {
            m_owner->OptionAnimationEnd();
        }
        return;
    }
    mascot->setVisible(true);
    m_tolvane->gotoFrameAndPlay(0, false);
}

void QuizPage::UI2::Option::PlayEndAnimation() {
    // UpdateInfo gives out indexes from 0 up, so a negative one means the card was never filled. A
    // wrong card has been turned over already.
    if (m_index < 0 || m_wrong || !m_card) {
        return;
    }
    if (engine::Node* glow = Effect("Node_wrong")) {
        glow->setVisible(true);
        if (m_wrongGlow) {
            m_wrongGlow->gotoFrameAndPlay(0, false);
        }
    }
    // The same turn as for a wrong card, but without the shake and without telling the screen at
    // the end.
    m_card->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 0.0f, 1.0f), engine::CallFunc::create([this] { PlayEndAnimation2(); })}));
}

void QuizPage::UI2::Option::PlayEndAnimation2() {
    // Runs while the card has no width, so the change of faces does not show; the last action
    // opens it again.
    for (const char* name : {"Node_1", "Text_1", "Image_2", "Image_1"}) {
        Show(m_card, name, false);
    }
    Show(m_card, "Image_3", true);
    if (engine::Node* glow = Effect("Node_wrong")) {
        glow->setVisible(false);
    }
    m_card->runAction(engine::ScaleTo::create(0.1f, 1.0f, 1.0f));
}

// ---- the end window ----

QuizPage::EndUI* QuizPage::EndUI::CreateUI(IDelegate* delegate) { return MadeLayer(new (std::nothrow) EndUI(delegate)); }

bool QuizPage::EndUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    setName(kName);
    m_root = Load("MainScene.csb");
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

void QuizPage::EndUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (m_entered) {
        return;
    }
    m_entered = true;
    m_ready = false;
    Show(m_root, "FileNode_2", false);
    Show(m_root, "FileNode_3", false);
    engine::ui::Timeline* intro = TimelineOf(Find<engine::Node>(m_root, "FileNode_1"));
    // Without an intro the window goes straight on to its idle state, so it can still be closed.
    if (!intro) {
        PlayEnd();
        return;
    }
    intro->setLastFrameCallFunc([this] { PlayEnd(); });
    intro->gotoFrameAndPlay(0, true);
}

void QuizPage::EndUI::PlayEnd() {
    // Only the intro's first run ends it.
    if (m_introDone) {
        return;
    }
    m_introDone = true;
    // From now on a touch in the area closes the window, and GetGuidePos has a spot to show.
    m_ready = true;
    engine::Node* intro = Find<engine::Node>(m_root, "FileNode_1");
    if (engine::ui::Timeline* timeline = TimelineOf(intro)) {
        timeline->clearLastFrameCallFunc();
    }
    if (intro) {
        intro->setVisible(false);
    }
    engine::Node* idle = Find<engine::Node>(m_root, "FileNode_2");
    if (idle) {
        idle->setVisible(true);
    }
    if (engine::ui::Timeline* timeline = TimelineOf(idle)) {
        timeline->gotoFrameAndPlay(0, true);
    }
}

bool QuizPage::EndUI::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    const bool inArea = at.x >= kAreaX && at.x <= kAreaX + kAreaWidth && at.y >= kAreaY && at.y <= kAreaY + kAreaHeight;
    // Touches outside the area or before the intro has ended do nothing. They still return true,
    // so the window claims them.
    if (!inArea || !m_ready) {
        return true;
    }
    // Cleared at once, so further touches during the exit animation do not start it again.
    m_ready = false;
    engine::Node* exit = Find<engine::Node>(m_root, "FileNode_3");
    engine::ui::Timeline* timeline = TimelineOf(exit);
    if (!exit || !timeline) {
        PlayEnd2();
        return true;
    }
    exit->setVisible(true);
    // The page is left only when the exit animation has reached its last frame.
    timeline->setLastFrameCallFunc([this] { PlayEnd2(); });
    timeline->gotoFrameAndPlay(0, false);
    return true;
}

void QuizPage::EndUI::PlayEnd2() {
    engine::Node* exit = Find<engine::Node>(m_root, "FileNode_3");
    if (engine::ui::Timeline* timeline = TimelineOf(exit)) {
        timeline->clearLastFrameCallFunc();
    }
    // Null once the screen has gone or has been told to forget its page; the window then just
    // stays as it is.
    if (m_delegate) {
        m_delegate->Back();
    }
}

}  // namespace reading
}  // namespace tolvane
