/*
 * Reads the questions of a quiz entry and runs the first-generation quiz screen; a
 * second-generation entry gets the UI2 screen over the same list. The layer fetches the questions
 * on its first entry and works from the front: index 0 is the current question and is removed once
 * answered. m_count keeps the starting number, so m_count minus what is left says how many are
 * done. A right answer goes through OnClickConfirm, AddStar, StarAnimComplete and NextQuestion;
 * once the list is empty, GameOver reports the star and opens the end window. Layer and window
 * hold a plain page pointer that Forget clears.
 */
#include "tolvane/reading/QuizPage.h"

#include <new>
#include <utility>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/MadeLayer.h"
#include "tolvane/reading/ActivityFiles.h"
#include "tolvane/reading/QuizPageUI2.h"
#include "util/HttpRequestUtil.h"
#include "util/IconNode.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kFolder = "tolvane/reading/quiz";
const char* const kSuccess = "tolvane/reading/quiz/image/success.mp3";
const char* const kFail = "tolvane/reading/quiz/image/fail.mp3";

template <class T>
T* Find(engine::Node* root, const std::string& path) {
    // A null root or a node of another type gives null, so callers test the result alone.
    return root ? dynamic_cast<T*>(root->getChildByPath(path)) : nullptr;
}

// Parts of a layout are optional here: where Find gives nothing, the call has no effect.
void Show(engine::Node* root, const std::string& path, bool visible) {
    if (engine::Node* node = Find<engine::Node>(root, path)) {
        node->setVisible(visible);
    }
}

}  // namespace

QuizPage::QuizPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath,
                   int rid, std::string userId)
    : ScreenActivityPage(parent, entry, std::move(pakPath), rid, std::move(userId), "quiz") {}

std::vector<QuizPage::info_t> QuizPage::ReadQuestions() const {
    std::vector<info_t> questions;
    if (!m_entry) {
        return questions;
    }
    // find on a property tree looks at direct children only, and its result is compared with
    // not_found(), not with end().
    auto list = m_entry->find("list");
    if (list == m_entry->not_found()) {
        Warning("picture book quiz: no \"list\"\n");
        return questions;
    }
    const ActivityFiles files(m_entry, m_pakPath);
    auto file = [&files](const std::string& name) { return files.File(name); };
    for (const auto& item : list->second) {
        // Items past the cap are dropped without a warning. UI2 depends on this limit too: its
        // flag positions are a table of three.
        if (static_cast<int>(questions.size()) == kMaxQuestions) {
            break;
        }
        const boost::property_tree::ptree& q = item.second;
        info_t info;
        info.question = ActivityFiles::Text(q, "ques_str", "quiz");
        info.sound = file(ActivityFiles::Text(q, "ques_audio", "quiz"));
        // Compared later with the index of the picked option, which counts from zero, so 0 means
        // the first option.
        info.right = Vesk::atoi(ActivityFiles::Text(q, "right_options", "quiz").c_str());
        auto options = q.find("options");
        if (options != q.not_found()) {
            for (const auto& option : options->second) {
                if (static_cast<int>(info.images.size()) == kMaxOptions) {
                    break;
                }
                // The three lists grow together, one entry per option even when a file or text is
                // empty. One index therefore serves images, sounds and texts, and UI2 reads all
                // three by the image's index.
                info.images.push_back(file(ActivityFiles::Text(option.second, "img", "quiz")));
                info.sounds.push_back(file(ActivityFiles::Text(option.second, "audio", "quiz")));
                info.texts.push_back(IsSecondGeneration() ? ActivityFiles::Text(option.second, "text", "quiz") : std::string());
            }
        }
        questions.push_back(std::move(info));
    }
    return questions;
}

void QuizPage::OnInit() {
    GameState::OnInit();
    // m_ui goes in by reference: CreateScene stores the new layer there, or null when none could
    // be made.
    ShowScene(IsSecondGeneration() ? UI2::CreateScene(this, m_ui) : UI::CreateScene(this, m_ui));
}

void QuizPage::SendStarCount() { SendStar(2); }

void QuizPage::Back() {
    if (m_delegate) {
        // The way back carries m_stars along, while the way on to the cards passes zeros.
        m_delegate->ChangeState("StartReadingHomePage", 1, m_stars);
    }
}

void QuizPage::Next() {
    if (m_delegate) {
        m_delegate->ChangeState("StartReadingCardPage", 0, 0);
    }
}

// ---- first generation ----

engine::Scene* QuizPage::UI::CreateScene(QuizPage* page, BaseUI*& screen) {
    // The scene is returned even when the layer could not be made; it then stays empty and screen
    // is null.
    engine::Scene* scene = engine::Scene::create();
    UI* ui = MadeLayer(new (std::nothrow) UI(page));
    screen = ui;
    if (ui) {
        scene->addChild(ui);
    }
    return scene;
}

QuizPage::UI::~UI() {
    if (m_tapTimeline) {
        m_tapTimeline->release();
    }
}

bool QuizPage::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The quiz folder is on the search path only while these layouts load. The pop comes before
    // the early return below, so each push keeps its pop.
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("huiben_wenti.csb");
    m_tapEffect = engine::ui::LayoutLoader::createNode("anim_dianji.csb");
    m_tapTimeline = engine::ui::LayoutLoader::createTimeline("anim_dianji.csb");
    ResourceUtil::PopImageSearchPath();
    // A missing layout does not fail init. The layer exists without content, and onEnter sees the
    // null root and sets nothing up.
    if (!m_root) {
        return true;
    }
    addChild(m_root);
    if (m_tapEffect) {
        m_tapEffect->setVisible(false);
        m_root->addChild(m_tapEffect);
        if (m_tapTimeline) {
            m_tapTimeline->retain();
            m_tapEffect->runAction(m_tapTimeline);
        }
    }
    return true;
}

void QuizPage::UI::onEnter() {
    BaseUI::onEnter();
    // onEnter can run again when the layer comes back on stage. Without the flag a second pass
    // would append the questions once more and start the quiz over.
    if (m_entered || !m_root || !m_page) {
        return;
    }
    m_entered = true;
    // The returned list is a temporary that nobody else reads, so its strings can be moved out.
    for (info_t& question : m_page->ReadQuestions()) {
        m_questions.AddToTail(std::move(question));
    }
    // Fixed from here on while m_questions shrinks. InitPage and SetStarCount work with it, so it
    // has to be set before they run.
    m_count = m_questions.Count();
    for (int i = 0; i < 4; ++i) {
        Show(m_root, "star" + std::to_string(i), i < m_count);
    }
    if (auto* confirm = Find<engine::ui::Widget>(m_root, "btnConfirm")) {
        confirm->addClickEventListener([this](engine::Ref* sender) { OnClickConfirm(sender); });
    }
    if (auto* back = Find<engine::ui::Widget>(m_root, "btnBack")) {
        back->addClickEventListener([this](engine::Ref*) {
            if (m_page) {
                m_page->Back();
            }
        });
    }
    for (int i = 0; i < 4; ++i) {
        if (auto* bg = Find<engine::ui::Widget>(m_root, "item" + std::to_string(i) + "/bg")) {
            // The tag carries the item's index to OnClickItem, which lets one handler serve all
            // four items.
            bg->setTag(i);
            bg->addClickEventListener([this](engine::Ref* sender) { OnClickItem(sender); });
        }
    }
    Show(m_root, "star", false);
    Show(m_root, "starAnimBG", false);
    InitPage();
    SetStarCount(0);
    UpdateContent();
}

void QuizPage::UI::onExit() {
    // PlayQuestion hands this layer to the sound player as its callback, so the effects are
    // cancelled when the layer leaves the stage.
    SoundConfigUtil::CancelAllEffects();
    BaseUI::onExit();
}

void QuizPage::UI::Forget() {
    m_page = nullptr;
    // The end window has its own page pointer. It is found by the name it gives itself in init,
    // the same one GameOver looks for.
    if (auto* end = dynamic_cast<GameOverUI*>(getChildByName(GameOverUI::kName))) {
        end->Forget();
    }
}

void QuizPage::UI::OnBack() {
    if (m_page) {
        m_page->Back();
    }
}

void QuizPage::UI::InitPage() {
    Show(m_root, "dot3/line", false);
    // The dots are used from the right, so dot3 stands for the last question. With two questions
    // dot0 and dot1 are hidden, and dot2 and dot3 remain.
    for (int i = 0; i < 4 - m_count && i < 4; ++i) {
        Show(m_root, "dot" + std::to_string(i), false);
    }
}

void QuizPage::UI::SetPage() {
    // Index of the current dot, counted from the right like in InitPage. Three questions start at
    // 4 - 3 = 1 and reach 3 when one is left; the dots before it take the colour of finished ones.
    const int current = 4 - m_questions.Count();
    for (int i = 0; i < 4; ++i) {
        engine::Node* dot = Find<engine::Node>(m_root, "dot" + std::to_string(i));
        if (!dot) {
            continue;
        }
        engine::Node* line = dot->getChildByName("line");
        engine::Node* small = dot->getChildByName("small");
        if (line && small) {
            const engine::Color3B colour = i < current ? engine::Color3B(255, 211, 0) : engine::Color3B(255, 255, 255);
            line->setColor(colour);
            small->setColor(colour);
        }
        Show(dot, "big", i == current);
    }
}

void QuizPage::UI::UpdateContent() {
    SoundConfigUtil::StopAllEffects();
    if (m_questions.Count() == 0) {
        // No question at all: the screen stays empty and back leaves.
        Show(m_root, "btnConfirm", false);
        SetAnswers({});
        return;
    }
    const info_t& question = m_questions[0];
    SetPage();
    SetQuestion(question.question);
    SetAnswers(question.images);
    if (auto* confirm = Find<engine::ui::Widget>(m_root, "btnConfirm")) {
        // OnClickConfirm switches the button off after a right answer, so each new question has to
        // switch it on again.
        confirm->setEnabled(true);
    }
    PlayQuestion();
}

void QuizPage::UI::PlayQuestion() {
    // The horn starts first and is stopped at once when the question has no sound. Either way
    // m_horn ends up telling whether a reading is under way.
    PlayHornAnim();
    if (m_questions.Count() > 0 && !m_questions[0].sound.empty()) {
        SoundConfigUtil::PlayEffect(m_questions[0].sound, this);
    } else {
        StopHornAnim();
    }
}

void QuizPage::UI::SetQuestion(const std::string& text) {
    auto* label = Find<engine::ui::Text>(m_root, "txtQuestion");
    if (!label) {
        return;
    }
    // The text must be set before the horn is placed, because the label's width follows from it.
    // For a label centred at 600 and 400 wide, the horn lands at 600 - 200 - 25 = 375.
    label->setString(text);
    if (engine::Node* horn = m_root->getChildByName("nodeHorn")) {
        horn->setPositionX(label->getPositionX() - label->getContentSize().width / 2 - 25);
    }
}

void QuizPage::UI::SetAnswers(const std::vector<std::string>& images) {
    const int m = static_cast<int>(images.size());
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (int i = 0; i < 4; ++i) {
        engine::Node* place = Find<engine::Node>(m_root, "item" + std::to_string(i));
        if (!place) {
            continue;
        }
        place->setVisible(i < m);
        // With no images this skips every item, so the divisions by m below never see zero.
        if (i >= m) {
            continue;
        }
        Show(place, "border", false);
        // The window is split into m equal columns with an item in the middle of each. At a width
        // of 1200 and three options the centres are 200, 600 and 1000.
        place->setPositionX((w / m) / 2 + i * (w / m));
        if (engine::Node* icon = place->getChildByName("icon")) {
            // The picture of the previous question is still in here and would show through under
            // the new one.
            icon->removeAllChildren();
            IconNode* picture = IconNode::create();
            picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            if (!images[static_cast<size_t>(i)].empty()) {
                picture->LoadFromLocal(images[static_cast<size_t>(i)]);
            }
            icon->addChild(picture);
        }
    }
}

void QuizPage::UI::PlayHornAnim() {
    // Set even when the layout has no timeline: onTouchBegan goes by this flag and not by the
    // animation.
    m_horn = true;
    engine::Node* horn = Find<engine::Node>(m_root, "nodeHorn");
    if (auto* timeline = horn ? dynamic_cast<engine::ui::Timeline*>(horn->getActionByTag(horn->getTag())) : nullptr) {
        timeline->gotoFrameAndPlay(0, true);
    }
}

void QuizPage::UI::StopHornAnim() {
    m_horn = false;
    engine::Node* horn = Find<engine::Node>(m_root, "nodeHorn");
    if (auto* timeline = horn ? dynamic_cast<engine::ui::Timeline*>(horn->getActionByTag(horn->getTag())) : nullptr) {
        timeline->gotoFrameAndPause(0);
    }
}

void QuizPage::UI::OnPlayDone(const std::string&) { StopHornAnim(); }

bool QuizPage::UI::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    engine::Node* sprite = Find<engine::Node>(m_root, "nodeHorn/spr");
    // While the question is being read the horn ignores touches, so the reading cannot be
    // restarted halfway.
    if (sprite && !m_horn) {
        // In the sprite's own space its box runs from 0 to its content size, wherever the sprite
        // stands and however it is scaled.
        const engine::Vec2 at = sprite->convertToNodeSpace(touch->getLocation());
        const engine::Size size = sprite->getContentSize();
        if (at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height) {
            SoundConfigUtil::StopAllEffects();
            PlayQuestion();
        }
    }
    return BaseUI::onTouchBegan(touch, event);
}

void QuizPage::UI::OnClickItem(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The cards stay on screen after the last question has been removed, and m_questions[0] below
    // needs an entry.
    if (!button || m_questions.Count() == 0) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        Show(m_root, "item" + std::to_string(i) + "/border", false);
    }
    m_selected = button->getTag();
    engine::Node* place = Find<engine::Node>(m_root, "item" + std::to_string(m_selected));
    Show(place, "border", true);
    if (m_tapEffect && place) {
        m_tapEffect->setVisible(true);
        // The effect and the items are both children of the layout root, so the item's position
        // can be used unconverted.
        m_tapEffect->setPosition(place->getPosition());
        m_tapEffect->setScale(1.2f);
        if (m_tapTimeline) {
            m_tapTimeline->gotoFrameAndPlay(0, false);
        }
    }
    SoundConfigUtil::StopAllEffects();
    const info_t& question = m_questions[0];
    if (m_selected >= 0 && m_selected < static_cast<int>(question.sounds.size()) &&
        !question.sounds[static_cast<size_t>(m_selected)].empty()) {
        // Played without a callback, so the end of an option's sound does not reach OnPlayDone,
        // which belongs to the question's reading.
        SoundConfigUtil::PlayEffect(question.sounds[static_cast<size_t>(m_selected)], nullptr);
    }
}

void QuizPage::UI::OnClickConfirm(engine::Ref* sender) {
    SoundConfigUtil::StopAllEffects();
    if (m_questions.Count() == 0) {
        return;
    }
    if (m_selected == m_questions[0].right) {
        // The question leaves the list only when the star has landed. A second press during the
        // flight would add another star for the same question.
        if (auto* button = dynamic_cast<engine::ui::Widget*>(sender)) {
            button->setEnabled(false);
        }
        AddStar();
        SoundConfigUtil::PlayEffect(kSuccess, nullptr);
        return;
    }
    // The question stays at the front of the list and can be tried again, but a new option has to
    // be picked first.
    m_selected = -1;
    for (int i = 0; i < 4; ++i) {
        Show(m_root, "item" + std::to_string(i) + "/border", false);
    }
    SoundConfigUtil::PlayEffect(kFail, nullptr);
}

void QuizPage::UI::AddStar() {
    engine::Node* star = Find<engine::Node>(m_root, "star");
    engine::Node* glow = Find<engine::Node>(m_root, "starAnimBG");
    // The first place still empty on the bar: with three questions and all three left it is star0,
    // with two left star1.
    engine::Node* slot = Find<engine::Node>(m_root, "star" + std::to_string(m_count - m_questions.Count()));
    if (!star || !glow || !slot) {
        // Without the flight the quiz still goes on.
        StarAnimComplete();
        return;
    }
    glow->setVisible(true);
    glow->setOpacity(0);
    glow->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.6f), engine::DelayTime::create(0.3f), engine::FadeOut::create(0.6f)}));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    star->setVisible(true);
    // The window's centre is converted, since setPosition works in the space of the star's parent.
    star->setPosition(star->getParent()->convertToNodeSpace(engine::Vec2(win.width / 2, win.height / 2)));
    star->setScale(0);
    star->setOpacity(0);
    // Builds a new action on each call, because the sequence needs two separate ones. The second
    // finds the star already at full size and opacity and so works as a pause of 0.6 seconds.
    auto grow = [] {
        return engine::Spawn::create({engine::ScaleTo::create(0.6f, 1.0f), engine::FadeIn::create(0.3f)});
    };
    // The slot may hang under another parent than the star, so its position goes through world
    // space.
    const engine::Vec2 target = star->getParent()->convertToNodeSpace(
        slot->getParent()->convertToWorldSpace(slot->getPosition()));
    // The flight takes 0.6 + 0.6 + 0.2 + 0.3 + 0.3 = 2 seconds. The turn of -360 degrees brings
    // the star back to its starting angle, ready for the next question.
    star->runAction(engine::Sequence::create(
        {grow(), grow(), engine::ScaleTo::create(0.2f, 0.8f), engine::DelayTime::create(0.3f),
         engine::Spawn::create({engine::ScaleTo::create(0.3f, 0.18f), engine::RotateBy::create(0.3f, -360),
                                engine::MoveTo::create(0.3f, target)}),
         engine::CallFunc::create([this] { StarAnimComplete(); })}));
}

void QuizPage::UI::StarAnimComplete() {
    // The answered question has to go first, because the star count below is taken from what is
    // left: after the first of three it is 3 - 2 = 1.
    NextQuestion();
    Show(m_root, "star", false);
    SetStarCount(m_count - m_questions.Count());
    GameOver();
}

void QuizPage::UI::NextQuestion() {
    Show(m_root, "starAnimBG", false);
    m_selected = -1;
    if (m_questions.Count() > 0) {
        m_questions.Remove(0);
    }
    // Not called after the last question, since UpdateContent would then hide the cards. They stay
    // visible behind the end window.
    if (m_questions.Count() > 0) {
        UpdateContent();
    }
}

void QuizPage::UI::SetStarCount(int count) {
    for (int i = 0; i < 4; ++i) {
        Show(m_root, "star" + std::to_string(i) + "/star1", i < count);
    }
}

void QuizPage::UI::GameOver() {
    // Runs after each star but acts only when no question is left. The test for the window by name
    // keeps the quiz star from being sent twice.
    if (m_questions.Count() > 0 || !m_page || getChildByName(GameOverUI::kName)) {
        return;
    }
    m_page->SendStarCount();
    if (GameOverUI* end = GameOverUI::CreateLayer(m_page)) {
        addChild(end, 100);
    }
}

// ---- the end window ----

QuizPage::GameOverUI* QuizPage::GameOverUI::CreateLayer(QuizPage* page) {
    return MadeLayer(new (std::nothrow) GameOverUI(page));
}

bool QuizPage::GameOverUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    setName(kName);
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode("huiben_tanceng2.csb");
    ResourceUtil::PopImageSearchPath();
    if (!root) {
        return true;
    }
    addChild(root);
    if (auto* back = Find<engine::ui::Widget>(root, "btnBack")) {
        back->addClickEventListener([this](engine::Ref*) {
            if (m_page) {
                m_page->Back();
            }
        });
    }
    if (auto* next = Find<engine::ui::Widget>(root, "btnNext")) {
        next->addClickEventListener([this](engine::Ref*) {
            if (m_page) {
                m_page->Next();
            }
        });
    }
    return true;
}

}  // namespace reading
}  // namespace tolvane
