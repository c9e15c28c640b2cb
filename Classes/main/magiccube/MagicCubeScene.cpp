/*
 * Shows the quiz room and links its windows to the game's delegate. setQuestion stores a question,
 * writes it on the room's panel and opens the question window; the answer returns through
 * OnSelectedAnswer and goes on to the delegate. A frame updater calls Update, which drives the
 * clock on the panel, the open window and the countdown to the start. Both kinds of window are put
 * beside this view in its parent, not inside it, so this object keeps its own reference to them
 * and must clear their delegate before it goes.
 */
#include "magiccube/MagicCubeScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "util/SoundConfigUtil.h"
#include "util/TimeUtil.h"

namespace {

// Pads with a zero, so 5 gives "05"; longer values are not cut, and 24 bytes hold any 64-bit
// value.
std::string TwoDigits(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02ld", value);
    return text;
}

}  // namespace

engine::Scene* MagicCubeScene::createScene(MagicCubeScene** view, IDelegate* delegate) {
    return MakeScene(view, delegate);
}

MagicCubeScene::~MagicCubeScene() {
    // The updater targets this object, so it is shut down before anything it uses is taken apart.
    if (m_updater) {
        m_updater->Shutdown();
        m_updater->release();
        m_updater = nullptr;
    }
    tsly::FileManager::getInstance()->RemoveCallback(this);
    if (m_questionUI) {
        m_questionUI->SetDelegate(nullptr);
        m_questionUI->release();
        m_questionUI = nullptr;
    }
    for (MagicCubeResultUI* window : m_resultUIs) {
        // The parent may keep the window after this view is gone, and its button or timer would
        // then call a dead delegate.
        window->SetDelegate(nullptr);
        window->release();
    }
    m_resultUIs.RemoveAll();
    m_zan = nullptr;
}

bool MagicCubeScene::init() {
    if (!StageScene::init()) {
        return false;
    }
    NiPointer<ZanItemNode> zan = new ZanItemNode;
    // Kept only if it could be set up; PlayZanAnim does nothing without it.
    if (zan->Init(ZanItemNode::kItemId)) {
        m_zan = zan;
    }
    // The reference that comes with new belongs to this object and is released in the destructor.
    m_updater = new FrameUpdater<MagicCubeScene>;
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
    return true;
}

// The base class has a delegate of its own. Setting both here keeps them the same, also when
// ExitMagicCubeScene clears them.
void MagicCubeScene::SetCubeDelegate(IDelegate* delegate) {
    m_cubeDelegate = delegate;
    SetDelegate(delegate);
}

engine::Node* MagicCubeScene::LoadScene(int sceneId) {
    engine::Node* root = StageScene::LoadScene(sceneId);
    if (root == nullptr || m_bgLayer == nullptr) {
        return root;
    }
    m_questionPanel = dynamic_cast<engine::ui::Layout*>(m_bgLayer->getChildByName("question"));
    if (m_questionPanel) {
        const engine::Size size = m_questionPanel->getContentSize();
        m_questionPanel->setBackGroundColorOpacity(0);
        m_questionPanel->setTouchEnabled(true);
        m_questionPanel->addClickEventListener([this](engine::Ref*) { onClickQuestion(); });
        // Wraps inside the panel from its top-left corner.
        m_questionLabel = engine::Label::createWithSystemFont("", "", kLabelFontSize, engine::Size(size.width, 0));
        m_questionLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
        m_questionLabel->setAnchorPoint(engine::Vec2(0, 1));
        m_questionLabel->setPosition(0, size.height);
        m_questionPanel->addChild(m_questionLabel);
        // Pictures get a node of their own, so that clearing them for the next question leaves the
        // label in place.
        m_pictureHolder = engine::Node::create();
        m_questionPanel->addChild(m_pictureHolder);
    }
    if (auto* panel = dynamic_cast<engine::ui::Layout*>(m_bgLayer->getChildByName("time"))) {
        const engine::Size size = panel->getContentSize();
        panel->setBackGroundColorOpacity(0);
        m_timeLabel = engine::Label::createWithSystemFont("", "", kLabelFontSize);
        m_timeLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
        m_timeLabel->setPosition(size.width / 2, size.height / 2);
        panel->addChild(m_timeLabel);
    }
    if (engine::ui::Text* countdown = CountdownTextNode()) {
        countdown->setVisible(false);
    }
    return root;
}

void MagicCubeScene::LoadUI() {
    m_cubeUI = MagicCubeUI::createUI(this);
    // The base's HUD pointer and the typed one name the same object.
    m_hud = m_cubeUI;
    if (m_cubeUI && m_uiLayer) {
        m_uiLayer->addChild(m_cubeUI);
    }
}

void MagicCubeScene::PlayBackgroundMusic() { SoundConfigUtil::PlayMusic(kMusic); }

engine::ui::Text* MagicCubeScene::CountdownTextNode() const {
    return m_bgLayer ? dynamic_cast<engine::ui::Text*>(m_bgLayer->getChildByName("txtCountdown")) : nullptr;
}

void MagicCubeScene::setQuestion(int serial, int index, int total, int endTime,
                                 const CUtlVector<std::string>& texts) {
    // Everything is stored first, because setQuestionAndAnswer reads these fields and the new
    // window fills itself from this object while it is being created.
    m_serial = serial;
    m_index = index;
    m_total = total;
    m_endTime = endTime;
    m_texts = texts;
    if (engine::ui::Text* countdown = CountdownTextNode()) {
        countdown->setVisible(false);
    }
    setQuestionAndAnswer();
    createQuestionUI();
}

void MagicCubeScene::setQuestionAndAnswer() {
    if (m_pictureHolder) {
        m_pictureHolder->removeAllChildren();
    }
    // With fewer than five texts the label keeps the previous question, though the old picture is
    // already gone.
    if (m_texts.Count() > 4 && m_questionLabel) {
        m_questionLabel->setString(MagicCubeQuestionUI::TitleText(m_index, m_total, m_texts[2]));
    }
}

void MagicCubeScene::RemoveQuestionUI() {
    MagicCubeQuestionUI* window = m_questionUI;
    if (window == nullptr) {
        return;
    }
    // The member is cleared before the window is taken down, so a nested call finds nothing left
    // to remove.
    m_questionUI = nullptr;
    window->SetDelegate(nullptr);
    // The window may be calling in from one of its own callbacks.
    HoldUntilPassEnd(window);
    // This drops the parent's reference and the next line drops this object's own; the hold above
    // must come before both.
    window->removeFromParent();
    window->release();
}

void MagicCubeScene::createQuestionUI() {
    // There is one question window at a time, so reopening or a new question replaces the old one.
    // Without a parent there is nowhere to put a new one, and none is made.
    RemoveQuestionUI();
    engine::Node* parent = getParent();
    MagicCubeQuestionUI* window = parent ? MagicCubeQuestionUI::createUI(this) : nullptr;
    if (window == nullptr) {
        return;
    }
    window->retain();
    m_questionUI = window;
    parent->addChild(window);
}

void MagicCubeScene::onClickQuestion() {
    // The window can be reopened only for a question that has come and still has time: with an end
    // time of 1000 a click at 999 works and one at 1000 does not.
    if (m_serial >= 1 && m_endTime > TimeUtil::GetUnixTime()) {
        createQuestionUI();
    }
}

void MagicCubeScene::OnSelectedAnswer(int answer) {
    RemoveQuestionUI();
    // 0 means closed or timed out: the window goes, but the delegate is not told, and a click on
    // the panel can open the question again while time is left.
    if (answer > 0 && m_cubeDelegate) {
        m_cubeDelegate->OnOptionSelected(answer);
    }
}

void MagicCubeScene::ExitMagicCubeScene() {
    // Copied and cleared before the call, so a second result window's exit finds no delegate and
    // the quiz is left once.
    IDelegate* delegate = m_cubeDelegate;
    SetCubeDelegate(nullptr);
    if (delegate) {
        delegate->exitMagicCube();
    }
}

void MagicCubeScene::showResult(const CUtlVector<MagicCubeResultUI::result_t>& results) {
    engine::Node* parent = getParent();
    MagicCubeResultUI* window = parent ? MagicCubeResultUI::createUI(results, this) : nullptr;
    if (window == nullptr) {
        return;
    }
    window->retain();
    // Result windows are kept in a list until the destructor, which clears the delegate of each
    // and releases it.
    m_resultUIs.AddToTail(window);
    parent->addChild(window);
}

void MagicCubeScene::PlayZanAnim(int place) {
    engine::Node* node = m_zan ? m_zan->GetNode() : nullptr;
    engine::Node* places = m_fgLayer ? m_fgLayer->getChildByName("zan") : nullptr;
    if (node == nullptr || places == nullptr) {
        return;
    }
    // The children are named from 0, so place 1 is the child "0". A place without a child is
    // ignored.
    engine::Node* target = places->getChildByName(std::to_string(place - 1));
    if (target == nullptr) {
        return;
    }
    // One node serves all the places. It must leave its old parent first, since a node can have
    // only one.
    node->removeFromParent();
    target->addChild(node);
    m_zan->PlayAnim(false);
}

void MagicCubeScene::SetCountdown(int start) {
    // Once a numbered question has come, the quiz has begun and a start time is ignored.
    if (m_serial >= 1) {
        return;
    }
    m_startTime = start;
    if (engine::ui::Text* countdown = CountdownTextNode()) {
        countdown->setVisible(true);
    }
}

void MagicCubeScene::Update(float dt) {
    if (m_timeLabel) {
        const long left = static_cast<long>(m_endTime) - TimeUtil::GetUnixTime();
        // After the end time the label keeps its last number instead of going below zero.
        if (left >= 0) {
            m_timeLabel->setString(std::to_string(left));
        }
    }
    if (m_questionUI) {
        // This may run out of time and come back through OnSelectedAnswer, which removes the
        // window and clears m_questionUI, so the window must not be used after this call.
        m_questionUI->Update(dt);
    }
    UpdateCountdown();
}

// Leading units that are zero are left out, and the units after the first have two digits: 3725
// gives 1, 02 and 05 for hours, minutes and seconds, 65 gives 1 and 05, and 9 gives just 9.
// Expects a value of 0 or more, as UpdateCountdown ensures.
std::string MagicCubeScene::CountdownText(long seconds) {
    const long hours = seconds / 3600;
    const long minutes = seconds % 3600 / 60;
    const long rest = seconds % 60;
    std::string text = kCountdownPrefix;
    if (hours > 0) {
        return text + std::to_string(hours) + "小时" + TwoDigits(minutes) + "分" + TwoDigits(rest) + "秒";
    }
    if (minutes > 0) {
        return text + std::to_string(minutes) + "分" + TwoDigits(rest) + "秒";
    }
    return text + std::to_string(rest) + "秒";
}

void MagicCubeScene::UpdateCountdown() {
    const long left = static_cast<long>(m_startTime) - TimeUtil::GetUnixTime();
    // A start time that has passed leaves the last text standing; setQuestion is what hides it.
    if (left < 0) {
        return;
    }
    if (engine::ui::Text* countdown = CountdownTextNode()) {
        countdown->setString(CountdownText(left));
    }
}

void MagicCubeScene::OnLoadedComplete(const std::string& url) {
    tsly::FileManager* files = tsly::FileManager::getInstance();
    if (m_questionPanel && m_questionLabel && m_pictureHolder) {
        engine::Sprite* picture = engine::Sprite::create(files->GetFileLocalPath(url));
        const engine::Size size = picture ? picture->getContentSize() : engine::Size();
        if (size.width > 0 && size.height > 0) {
            const engine::Size panel = m_questionPanel->getContentSize();
            const float labelHeight = m_questionLabel->getContentSize().height;
            // The picture gets the room below the label. In a 600 by 400 panel with a label 100
            // high, a 300 by 600 picture is scaled by min(300 / 600, 600 / 300) = 0.5 to 150 by
            // 300, and its top-left corner lies at x 225, y 300.
            const float scale = std::min((panel.height - labelHeight) / size.height, panel.width / size.width);
            picture->setScale(scale);
            picture->setAnchorPoint(engine::Vec2(0, 1));
            picture->setPosition((panel.width - size.width * scale) / 2,
                                 m_questionLabel->getPosition().y - labelHeight);
            m_pictureHolder->addChild(picture);
        } else {
            m_questionLabel->setString(m_questionLabel->getString() + MagicCubeQuestionUI::kMissingPicture + url);
        }
    }
    // Deleted whether or not it could be shown, and only after the sprite has been made from it.
    files->DeleteFile(url);
}

void MagicCubeScene::OnLoadedProgress(const std::string& /*url*/, double /*received*/, double /*expected*/) {}

void MagicCubeScene::OnLoadedError(const std::string& /*url*/, int /*errorCode*/, int /*internalErrorCode*/,
                                   const std::string& /*errorText*/) {}
