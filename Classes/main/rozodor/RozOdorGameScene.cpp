/*
 * Runs the mental-arithmetic game from the versus screen to the result. The loaded text becomes
 * levels of sums; InitLevel makes one fish for each sum of a level, and fish move from m_pool to
 * m_swimming as they enter the water. Update drives the clock, the fish and the spawning, while a
 * tap goes through OnClickGameItem to NextQuestion or TimeOut. Overlays between levels and after a
 * lost life pause the clock and continue through a callback. m_state decides what runs, and each
 * entry of the two fish lists owns one reference.
 */
#include "rozodor/RozOdorGameScene.h"

#include <algorithm>
#include <new>

#include <boost/property_tree/ptree.hpp>

#include "base/Spew.h"
#include "engine/2d/Layer.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "game/ReleaseAfterPass.h"
#include "util/AnimUtil.h"
#include "util/HttpRequestUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"

namespace {

constexpr int kJellyfish = 3;
constexpr float kFade = 0.3f;
// Sixty additions of 1/60 as floats may end just below 1. With this slack 0.99995 already counts
// as a second.
constexpr float kTickSlack = 1e-4f;

// Loads a layout and, when asked, its timeline. The timeline is attached to the node but not
// started, so the caller picks the frame and whether it loops. *timeline is set to null when
// either part is missing.
engine::Node* Load(const std::string& file, engine::ui::Timeline** timeline = nullptr) {
    ResourceUtil::PuseImageSearchPath(RozOdorGameScene::kFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    engine::ui::Timeline* made = node && timeline ? engine::ui::LayoutLoader::createTimeline(file) : nullptr;
    ResourceUtil::PopImageSearchPath();
    if (!node) {
        Warning("RozOdorGameScene: %s is missing\n", file.c_str());
    }
    if (made) {
        node->runAction(made);
    }
    if (timeline) {
        *timeline = made;
    }
    return node;
}

engine::Size WinSize() { return engine::Director::getInstance()->getWinSize(); }

// The upload's reply is not read; the sink outlives every scene, so a late reply reaches nothing freed.
struct IgnoredReply : HttpRequestUtil::ICallback {
    void OnGotData(const std::vector<char>*) override {}
    void OnHttpRequestError(int) override {}
};

IgnoredReply& Ignored() {
    static IgnoredReply sink;
    return sink;
}

void Forget(std::vector<RozOdorGameItem*>& list) {
    std::vector<RozOdorGameItem*> gone;
    // The list is emptied before the first release, so nothing that runs during a release can find
    // a fish whose reference is already gone.
    gone.swap(list);
    for (RozOdorGameItem* fish : gone) {
        fish->release();
    }
}

}  // namespace

RozOdorGameScene* RozOdorGameScene::CreateScene(IDelegate* delegate) {
    auto* scene = new (std::nothrow) RozOdorGameScene();
    if (!scene) {
        return nullptr;
    }
    scene->m_delegate = delegate;
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

RozOdorGameScene::~RozOdorGameScene() {
    // StopUpdater and RemoveDelegate come first, before the fish and nodes that an update or a
    // dialog's answer would reach are given back. StopUpdater does nothing when onExit has already
    // run it.
    StopUpdater();
    MessageBoxUtil::RemoveDelegate(this);
    Forget(m_pool);
    Forget(m_swimming);
    for (engine::Node* jellyfish : m_jellyfish) {
        jellyfish->release();
    }
    if (m_root) {
        m_root->release();
    }
}

bool RozOdorGameScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    setName("RozOdorGameScene");
    m_root = Load("dati.csb");
    if (!m_root) {
        // A missing layout does not fail the scene. m_container stays null, and InitLevel then
        // goes straight to GameOver.
        return true;
    }
    // Held for the scene's life: the updates reach into it.
    m_root->retain();
    addChild(m_root);
    AnimUtil::PlayNodeAnim(m_root);
    m_container = m_root->findChildByName("container");
    if (auto* back = dynamic_cast<engine::ui::Widget*>(m_root->findChildByName("btnBack"))) {
        back->addClickEventListener([this](engine::Ref* button) { OnClickBack(button); });
    }
    ShowScore();
    ShowTime();
    AddJellyfish();
    return true;
}

void RozOdorGameScene::onEnter() {
    engine::Scene::onEnter();
    // Entering again must not add a second versus screen or a second updater.
    if (m_entered) {
        return;
    }
    m_entered = true;
    if (rozodor::LoadingUI* versus =
            rozodor::LoadingUI::create(this, m_delegate ? m_delegate->GetChallengeInfo() : nullptr)) {
        // The versus screen lies above the overlays at 5 and below the result screen at 20.
        addChild(versus, 10);
    }
    // The reference made by new belongs to the scene until StopUpdater releases it.
    m_updater = new FrameUpdater<RozOdorGameScene>();
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kInterval);
}

void RozOdorGameScene::onExit() {
    StopUpdater();
    MessageBoxUtil::RemoveDelegate(this);
    engine::Scene::onExit();
}

void RozOdorGameScene::StopUpdater() {
    if (m_updater) {
        m_updater->Shutdown();
        m_updater->release();
        m_updater = nullptr;
    }
}

engine::ui::Text* RozOdorGameScene::FindText(const char* name) const {
    return m_root ? dynamic_cast<engine::ui::Text*>(m_root->findChildByName(name)) : nullptr;
}

void RozOdorGameScene::ShowTime() {
    if (engine::ui::Text* text = FindText("txtTime")) {
        // The clock itself may be negative after a wrong answer; -3 is shown as 0.
        text->setString(std::to_string(std::max(m_timeLeft, 0)));
    }
}

void RozOdorGameScene::ShowScore() {
    if (engine::ui::Text* text = FindText("txtScore")) {
        // Shows m_shownScore and not m_score: the true score changes at the tap, the shown one
        // when the fish's animation ends.
        text->setString(std::to_string(m_shownScore));
    }
}

void RozOdorGameScene::ShowLevel() {
    if (engine::ui::Text* text = FindText("txtLevel")) {
        text->setString(std::to_string(m_levelIndex + 1));
    }
}

void RozOdorGameScene::ShowHearts() {
    for (int i = 0; i < kLives; ++i) {
        engine::Node* heart = m_root ? m_root->findChildByName("life" + std::to_string(i)) : nullptr;
        if (engine::Node* image = heart ? heart->getChildByName("Image_2") : nullptr) {
            // Undoes what TimeOut hid, for a new game.
            image->setVisible(true);
        }
    }
}

// ---- the versus screen's reply

void RozOdorGameScene::OnLoadingDone(const std::string& text) {
    OnGotGameData(text);
    if (SoundConfigUtil::GetBGM()) {
        ResourceUtil::PuseImageSearchPath(kMusicFolder);
        SoundConfigUtil::PlayBGM(kMusic);
        ResourceUtil::PopImageSearchPath();
    }
}

void RozOdorGameScene::OnGotGameData(const std::string& text) {
    // No data means there is nothing to play, so the delegate is told to go back.
    if (text.empty()) {
        if (m_delegate) {
            m_delegate->OnClickBack();
        }
        return;
    }
    // Kept so that Restart can play the same sums again without a new request. Restart passes in
    // m_gameData itself, and a string may be assigned to itself.
    m_gameData = text;
    Msg("RozOdorGameScene: game data of %zu bytes\n", text.size());
    rozodor::game_data_t data = rozodor::ReadGameData(text);
    if (data.result == 1) {
        m_levelTime = data.levelTime;
        m_lives = kLives;
        for (auto& level : data.levels) {
            // Levels are appended, which is why Restart clears the list first.
            m_levels.push_back(std::move(level));
        }
    }
    // Called for a failed result too: with no levels loaded, InitLevel ends the game.
    InitLevel();
}

// ---- levels and questions

void RozOdorGameScene::ForgetFish() {
    Forget(m_pool);
    Forget(m_swimming);
    if (m_container) {
        // This also takes out fish still playing their success animation, which have already left
        // m_swimming.
        m_container->removeAllChildren();
    }
}

void RozOdorGameScene::InitLevel() {
    ForgetFish();
    // m_levelStart remembers what the clock began with, so the time used can be worked out later.
    m_timeLeft = m_levelStart = m_levelTime;
    ShowTime();
    if (m_levelIndex < 0 || m_levelIndex >= static_cast<int>(m_levels.size()) || !m_container) {
        GameOver();
        return;
    }
    // Must come before the search below, because it draws the m_questionIndex that the search
    // uses.
    UpdateQuestion();
    for (const rozodor::question_t& question : m_levels[m_levelIndex]) {
        // A fish that cannot be loaded is skipped, so the pool may hold fewer fish than the level
        // has sums.
        if (RozOdorGameItem* fish = RozOdorGameItem::CreateItem(this, question.answer)) {
            fish->SetLevel(m_levelIndex);
            // The pool's own reference; without it the autoreleased fish would be gone after this
            // pass.
            fish->retain();
            m_pool.push_back(fish);
        }
    }
    // The fish of the sum asked swims first.
    const std::string& answer = m_levels[m_levelIndex][m_questionIndex].answer;
    const auto first = std::find_if(m_pool.begin(), m_pool.end(),
                                    [&](RozOdorGameItem* fish) { return fish->GetAnswer() == answer; });
    if (first != m_pool.end()) {
        MoveToSwimming(static_cast<size_t>(first - m_pool.begin()));
    }
    // Fills up with random fish until kStartFish swim or the pool is empty, so a short level just
    // starts with fewer.
    while (!m_pool.empty() && static_cast<int>(m_swimming.size()) < kStartFish) {
        MoveToSwimming(static_cast<size_t>(Vesk::RandomLong(0, static_cast<int>(m_pool.size()) - 1)));
    }
    m_state = kRunning;
    SetFishEnabled(true);
}

void RozOdorGameScene::MoveToSwimming(size_t poolIndex) {
    RozOdorGameItem* fish = m_pool[poolIndex];
    m_pool.erase(m_pool.begin() + static_cast<std::ptrdiff_t>(poolIndex));
    m_swimming.push_back(fish);  // the pool's reference moves with it
    m_container->addChild(fish);
}

// Gives null when either index is out of range, as after the last level when m_levelIndex equals
// the number of levels. The pointer goes into the level's list and is no longer valid once
// NextQuestion erases the sum.
const rozodor::question_t* RozOdorGameScene::GetQuestion() const {
    if (m_levelIndex < 0 || m_levelIndex >= static_cast<int>(m_levels.size())) {
        return nullptr;
    }
    const auto& level = m_levels[m_levelIndex];
    return m_questionIndex >= 0 && m_questionIndex < static_cast<int>(level.size()) ? &level[m_questionIndex] : nullptr;
}

// Draws one of the sums left in the level and fades it in. m_levelIndex must be valid and the
// level must not be empty.
void RozOdorGameScene::UpdateQuestion() {
    const auto& level = m_levels[m_levelIndex];
    m_questionIndex = Vesk::RandomLong(0, static_cast<int>(level.size()) - 1);
    const rozodor::question_t& question = level[m_questionIndex];
    // True when no swimming fish carries the new answer. Update then lets a fish at the left edge
    // trade answers with one from the pool.
    m_answerMissing = std::none_of(m_swimming.begin(), m_swimming.end(),
                                   [&](RozOdorGameItem* fish) { return fish->GetAnswer() == question.answer; });
    if (engine::ui::Text* text = FindText("txtQuestion")) {
        // A fast answer can come while the last sum is still fading; stopping that keeps two
        // sequences from working on the same text.
        text->stopAllActions();
        // Copied, because the sum may be erased from its level before the fade reaches the
        // callback.
        const std::string shown = question.question;
        text->runAction(engine::Sequence::create(
            {engine::FadeOut::create(kFade), engine::CallFunc::create([text, shown] { text->setString(shown); }),
             engine::FadeIn::create(kFade)}));
    }
    if (engine::Node* background = m_root->findChildByName("bgQuestion")) {
        background->stopAllActions();
        background->runAction(engine::Sequence::create({engine::FadeOut::create(kFade), engine::FadeIn::create(kFade)}));
    }
}

void RozOdorGameScene::NextQuestion() {
    auto& level = m_levels[m_levelIndex];
    // The sum goes whether it was answered right or wrong, so each answer shortens the level until
    // it is empty.
    level.erase(level.begin() + m_questionIndex);
    if (!level.empty()) {
        UpdateQuestion();
        return;
    }
    ++m_levelIndex;
    // Must be taken before InitLevel resets the clock. A level begun at 60 with 20 left adds 40,
    // and seconds lost to wrong answers are part of that.
    m_timeUsed += m_levelStart - m_timeLeft;
    if (m_levelIndex < static_cast<int>(m_levels.size())) {
        NextLevel();
    } else {
        // The last level's remaining time is not paid out here; GameOver adds it to the score.
        GameOver();
    }
}

void RozOdorGameScene::SetFishEnabled(bool on) {
    for (RozOdorGameItem* fish : m_swimming) {
        fish->SetEnabled(on);
    }
}

// Plays an animation over a darkened screen and then calls done. When the file or its timeline is
// missing, done has already run by the time null is returned, so callers must set up the state
// that done needs beforehand and must expect a null overlay.
engine::Node* RozOdorGameScene::PlayOverlay(const std::string& file, void (RozOdorGameScene::*done)()) {
    const engine::Size win = WinSize();
    engine::ui::Timeline* timeline = nullptr;
    engine::Node* animation = Load(file, &timeline);
    if (!animation || !timeline) {
        // Without its animation the step ends at once.
        (this->*done)();
        return nullptr;
    }
    // Half-transparent black at depth 5, above the playing field and below the versus and result
    // screens.
    engine::LayerColor* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), win.width, win.height);
    addChild(overlay, 5);
    animation->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    overlay->addChild(animation);
    // The layer is the scene's child, so the scene outlives the callback.
    timeline->setLastFrameCallFunc([this, overlay, done] {
        overlay->removeFromParent();
        (this->*done)();
    });
    timeline->gotoFrameAndPlay(0, false);
    return overlay;
}

void RozOdorGameScene::NextLevel() {
    m_state = kPaused;
    SetFishEnabled(false);
    // m_levelIndex has already moved on, so finishing the first level shows pass_1. The number
    // stops at 3: index 4 shows pass_3 as well.
    const std::string file = "pass_" + std::to_string(std::min(m_levelIndex, 3)) + ".csb";
    // Ten points for each second left, so 12 seconds give 120. Added before the overlay starts,
    // because its text and OnLevelShown both read the score.
    m_score += m_timeLeft * 10;
    engine::Node* overlay = PlayOverlay(file, &RozOdorGameScene::OnLevelShown);
    if (engine::Node* image = overlay ? overlay->findChildByName("Image_2") : nullptr) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(image->findChildByName("Text_1"))) {
            text->setString(std::to_string(m_score));
        }
    }
}

void RozOdorGameScene::OnLevelShown() {
    m_state = kRunning;
    SetFishEnabled(true);
    // Catches up with the true score, which now holds the time bonus that no fish's animation
    // reports.
    m_shownScore = m_score;
    ShowScore();
    ShowLevel();
    InitLevel();
}

void RozOdorGameScene::TimeOut() {
    m_state = kPaused;
    SetFishEnabled(false);
    // The whole allowance counts as used, since the clock has run out.
    m_timeUsed += m_levelStart;
    // Lowered first, so it is also the index of the heart to hide: going from 3 to 2 empties
    // life2, and the hearts go from the highest number down.
    --m_lives;
    engine::Node* heart = m_root ? m_root->findChildByName("life" + std::to_string(m_lives)) : nullptr;
    if (engine::Node* image = heart ? heart->getChildByName("Image_2") : nullptr) {
        image->setVisible(false);
    }
    PlayOverlay("aixindh.csb", &RozOdorGameScene::OnLifeShown);
}

void RozOdorGameScene::OnLifeShown() {
    if (m_lives < 1) {
        GameOver();
        return;
    }
    if (m_state == kPaused) {
        m_state = kRunning;
        SetFishEnabled(true);
        // The level and its fish stay as they are; only the clock starts afresh, with
        // kLifeSeconds. m_levelStart follows it, so the time used is counted from this new start.
        m_timeLeft = m_levelStart = kLifeSeconds;
        ShowTime();
    }
}

void RozOdorGameScene::GameOver() {
    m_state = kOver;
    SetFishEnabled(false);
    // A wrong answer can take the clock below 0 before the last life goes: that is no negative bonus.
    m_score += m_lives * 300 + std::max(m_timeLeft, 0) * 10;
    if (rozodor::ResultUI* result = rozodor::ResultUI::create(this)) {
        addChild(result, 20);
    }
    Upload();
}

void RozOdorGameScene::Upload() {
    boost::property_tree::ptree parts;
    const NiPointer<rozodor::ChallengeInfo> challenge = m_delegate ? m_delegate->GetChallengeInfo() : nullptr;
    // Without a challenge GameId and Chuserid are left out altogether; a challenge without a
    // holder sends an empty Chuserid.
    if (challenge) {
        parts.put("GameId", challenge->m_gameId);
        parts.put("Chuserid", challenge->m_leiZhu ? challenge->m_leiZhu->m_userId : std::string());
    }
    parts.put("userid", m_delegate ? m_delegate->GetMyUserId() : std::string());
    parts.put("grade", m_delegate ? m_delegate->GetGrade() : 0);
    // GetResult compares m_score, so the upload must follow the last change to the score.
    parts.put("success", GetResult());
    parts.put("score", m_score);
    parts.put("money", 0);
    parts.put("Time", m_timeUsed);
    HttpRequestUtil::Instance()->Req(UrlUtil::MakeUrl("ArithmeticAdd", parts, UrlUtil::TYPE_EVENT), &Ignored());
}

void RozOdorGameScene::Restart() {
    m_levels.clear();
    m_score = m_shownScore = 0;
    ShowScore();
    m_timeUsed = 0;
    // Stops Update until InitLevel sets the game running again.
    m_state = kIdle;
    m_tick = 0;
    m_levelIndex = 0;
    ShowLevel();
    ShowHearts();
    // Reads the kept text anew, which is needed because NextQuestion erased the sums as they were
    // played.
    OnGotGameData(m_gameData);
}

// ---- every 1/60 s

void RozOdorGameScene::Update(float dt) {
    // While paused the fish and jellyfish go on moving and only the clock stands still; in the
    // other states nothing moves.
    if (m_state != kPaused && m_state != kRunning) {
        return;
    }
    if (m_state == kRunning) {
        m_tick += dt;
        // Sixty steps of 1/60 s make a second, whatever the rounding of their sum.
        if (m_tick >= 1.0f - kTickSlack) {
            m_timeLeft -= 1;
            // One second is taken off instead of setting 0, so what was over or short carries into
            // the next second and the clock does not drift.
            m_tick -= 1.0f;
            ShowTime();
            if (m_timeLeft < 1) {
                TimeOut();
            }
        }
    }
    // Held for the pass: a fish may change the lists.
    const FishList swimming = m_swimming;
    for (RozOdorGameItem* fish : swimming) {
        fish->retain();
    }
    for (RozOdorGameItem* fish : swimming) {
        fish->Update(dt);
        // Only a fish at the left edge may change its answer, so the number does not switch in the
        // middle of the screen. For a width of 100 that means x below 50.
        if (m_answerMissing && fish->GetBodyPosition().x < fish->GetItemSize().width / 2) {
            ChangeItem(fish);
        }
    }
    for (RozOdorGameItem* fish : swimming) {
        fish->release();
    }
    m_spawn += dt;
    if (m_spawn > kSpawnSeconds) {
        // Keeps the remainder, so the spawns stay evenly spaced. The timer also runs on when
        // AddItem finds the water full or the pool empty.
        m_spawn -= kSpawnSeconds;
        AddItem();
    }
    RepulsionItems();
    UpdateJellyfish();
}

void RozOdorGameScene::AddItem() {
    if (m_pool.empty() || static_cast<int>(m_swimming.size()) >= kMostFish || !m_container) {
        return;
    }
    const size_t index = static_cast<size_t>(Vesk::RandomLong(0, static_cast<int>(m_pool.size()) - 1));
    RozOdorGameItem* fish = m_pool[index];
    // Starts far outside the left edge at its own height. A fish that draws the right swims in
    // from there; one that draws the left is wrapped to the right edge by its first update.
    fish->SetBodyPosition(engine::Vec2(-1000.0f, fish->GetBodyPosition().y));
    MoveToSwimming(index);
}

// Brings the asked answer into the water without adding a fish. If 7 is asked, a swimming 12 and a
// pooled 7 trade numbers, so no answer is lost or doubled and the 12 can still come later. Nothing
// happens when no fish in the pool has the answer.
void RozOdorGameScene::ChangeItem(RozOdorGameItem* fish) {
    const rozodor::question_t* question = GetQuestion();
    if (!question) {
        return;
    }
    for (RozOdorGameItem* spare : m_pool) {
        if (spare->GetAnswer() == question->answer) {
            const std::string answer = fish->GetAnswer();
            fish->SetAnswer(spare->GetAnswer());
            spare->SetAnswer(answer);
            fish->UpdateAnswer();
            spare->UpdateAnswer();
            return;
        }
    }
}

void RozOdorGameScene::RepulsionItems() {
    for (size_t i = 0; i < m_swimming.size(); ++i) {
        RozOdorGameItem* fish = m_swimming[i];
        if (fish->IsSpeedUp()) {
            continue;
        }
        // Starting at i + 1 looks at each pair once.
        for (size_t j = i + 1; j < m_swimming.size(); ++j) {
            RozOdorGameItem* other = m_swimming[j];
            if (!fish->IsNear(other)) {
                continue;
            }
            const float x = fish->GetBodyPosition().x;
            const float otherX = other->GetBodyPosition().x;
            // True when fish follows other. The one in front dodges, because the extra speed then
            // widens the gap: of two swimming right at 300 and 340, the one at 340 speeds up.
            const bool behind = (fish->GetVelocity() > 0 && x <= otherX) || (fish->GetVelocity() < 0 && x >= otherX);
            const bool up = Vesk::RandomLong(0, 1) == 0;
            if (behind) {
                other->SpeedUp(up);
                // This fish has not dodged itself, so it may still be too close to another one.
                continue;
            }
            fish->SpeedUp(up);
            // Once it dodges, IsNear is false for this fish, and the other pairs need no look.
            break;
        }
    }
}

void RozOdorGameScene::AddJellyfish() {
    engine::Node* holder = m_root->findChildByName("shuimuContainer");
    if (!holder) {
        return;
    }
    const engine::Size win = WinSize();
    for (int i = 0; i < kJellyfish; ++i) {
        engine::ui::Timeline* timeline = nullptr;
        engine::Node* jellyfish = Load("shuimu.csb", &timeline);
        if (!jellyfish) {
            return;
        }
        if (timeline) {
            timeline->gotoFrameAndPlay(0);
        }
        // Starts 100 to 500 below the screen, so the jellyfish rise into view at different times.
        jellyfish->setPosition(engine::Vec2(Vesk::RandomFloat(0, win.width), -Vesk::RandomFloat(100, 500)));
        holder->addChild(jellyfish);
        // UpdateJellyfish uses the list directly, so the scene holds its own reference until the
        // destructor.
        jellyfish->retain();
        m_jellyfish.push_back(jellyfish);
    }
}

void RozOdorGameScene::UpdateJellyfish() {
    const engine::Size win = WinSize();
    for (engine::Node* jellyfish : m_jellyfish) {
        engine::Vec2 at = jellyfish->getPosition();
        // Rises 2 to 3 per update, about 120 to 180 a second. Once 200 above the top it starts
        // again below the screen at a new x.
        at.y += Vesk::RandomFloat(2, 3);
        if (at.y > win.height + 200) {
            at = engine::Vec2(Vesk::RandomFloat(0, win.width), -Vesk::RandomFloat(100, 500));
        }
        jellyfish->setPosition(at);
    }
}

// ---- answers

void RozOdorGameScene::OnClickGameItem(RozOdorGameItem* fish) {
    const rozodor::question_t* asked = GetQuestion();
    // Taps are taken only while the clock runs, so an overlay or a finished game changes no score.
    if (m_state != kRunning || !fish || !asked) {
        return;
    }
    // A copy, because NextQuestion erases the original from the level.
    const rozodor::question_t question = *asked;
    if (fish->GetAnswer() != question.answer) {
        fish->Fail();
        m_score = std::max(0, m_score - kRight);
        m_wrong.push_back(question);
        m_timeLeft -= kWrongSeconds;
        ShowTime();
        // With time left the game goes on to another sum. Otherwise a life is lost and the same
        // sum stays asked, since only NextQuestion removes it.
        if (m_timeLeft > 0) {
            NextQuestion();
        } else {
            TimeOut();
        }
        return;
    }
    m_score += kRight;
    const auto at = std::find(m_swimming.begin(), m_swimming.end(), fish);
    if (at != m_swimming.end()) {
        // Taken out before NextQuestion, so the leaving fish does not count as one that carries
        // the next answer.
        m_swimming.erase(at);
        // Its parent holds it through the animation; the list's reference goes at the end of the pass.
        fish->autorelease();
    }
    fish->Success();
    NextQuestion();
}

void RozOdorGameScene::OnActionCompleted(bool ok) {
    // Follows the change made to m_score at the tap, now that the animation has ended, and like it
    // does not go below 0. OnLevelShown makes the two equal again.
    m_shownScore = std::max(0, m_shownScore + (ok ? kRight : -kRight));
    ShowScore();
}

// ---- the back dialog and the result screen

void RozOdorGameScene::OnClickBack(engine::Ref*) {
    // Stops the clock while the dialog is open; the fish keep swimming behind it.
    m_state = kPaused;
    MessageBoxUtil::PopupDialog("", kBackMessage, "确定", "取消", this);
}

void RozOdorGameScene::onButtonClick(int index) {
    if (index != 0) {
        m_state = kRunning;
        return;
    }
    SoundConfigUtil::StopBGM();
    if (m_delegate) {
        m_delegate->OnClickBack();
    }
}

int RozOdorGameScene::GetResult() {
    const NiPointer<rozodor::ChallengeInfo> challenge = m_delegate ? m_delegate->GetChallengeInfo() : nullptr;
    const int holderScore = challenge && challenge->m_leiZhu ? challenge->m_leiZhu->m_score : 0;
    // A tie stays with the holder: 500 against 500 gives 0. Without a holder the score to beat is
    // 0, so at least one point is needed.
    return holderScore < m_score ? 1 : 0;
}

rozodor::ResultUI::result_info_t RozOdorGameScene::GetMyResultInfo() {
    // Filled by position, so the order must match the fields of result_info_t: name, avatar,
    // score, time.
    return {GetMyUserName(), GetMyAvatarUrl(), m_score, m_timeUsed};
}

rozodor::ResultUI::result_info_t RozOdorGameScene::GetLeiZhuResultInfo() {
    const NiPointer<rozodor::ChallengeInfo> challenge = m_delegate ? m_delegate->GetChallengeInfo() : nullptr;
    if (!challenge || !challenge->m_leiZhu) {
        return {};
    }
    // The reference is good only while challenge above holds the object, so the values are copied
    // into the result before returning.
    const rozodor::LeiZhuInfo& holder = *challenge->m_leiZhu;
    return {holder.m_userName, holder.m_icoUrl, holder.m_score, holder.m_time};
}

void RozOdorGameScene::OnResultUIExit(int code) {
    // Again restarts inside this same scene; going back is left to the delegate.
    if (code == 1) {
        Restart();
    } else if (code == 0 && m_delegate) {
        m_delegate->OnClickBack();
    }
}

std::string RozOdorGameScene::GetMyUserName() { return m_delegate ? m_delegate->GetMyUserName() : std::string(); }

std::string RozOdorGameScene::GetMyAvatarUrl() { return m_delegate ? m_delegate->GetMyAvatarUrl() : std::string(); }
