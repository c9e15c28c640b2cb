/*
 * Moves one answer fish and plays what follows a tap on it. Init loads a random body and places
 * it; onEnter shows the answer and draws the direction, so SetLevel must set the speed before the
 * fish joins a running scene. From then on Update moves the body on each call, and SpeedUp adds a
 * dodge that Update times and ends. A tap goes to the delegate, which answers with Success or
 * Fail; both set m_answered, which stops movement and further taps while the animation runs, and
 * both report back through OnActionCompleted.
 */
#include "rozodor/RozOdorGameItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "base/Spew.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/ParticleSystem.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

namespace {

constexpr const char* kSoundFolder = "rozodor";
// A wrong verdict takes two of these, 0.6 s, to dim and recover. A right one takes one and then
// kGoneDelaySeconds, so the fish leaves after 0.8 s.
constexpr float kVerdictSeconds = 0.3f;
constexpr float kGoneDelaySeconds = 0.5f;

float ScreenWidth() { return engine::Director::getInstance()->getWinSize().width; }

void PlaySoundOf(const char* file) {
    ResourceUtil::PuseImageSearchPath(kSoundFolder);
    SoundConfigUtil::PlayEffect(file, nullptr);
    ResourceUtil::PopImageSearchPath();
}

}  // namespace

RozOdorGameItem* RozOdorGameItem::CreateItem(IDelegate* delegate, const std::string& answer) {
    auto* fish = new (std::nothrow) RozOdorGameItem(delegate, answer);
    if (!fish || !fish->Init()) {
        delete fish;
        return nullptr;
    }
    fish->autorelease();
    return fish;
}

RozOdorGameItem::RozOdorGameItem(IDelegate* delegate, const std::string& answer)
    : m_delegate(delegate), m_answer(answer) {}

RozOdorGameItem::~RozOdorGameItem() {
    // Gives back the reference taken in Init.
    if (m_timeline) {
        m_timeline->release();
    }
}

bool RozOdorGameItem::Init() {
    if (!engine::Node::init()) {
        return false;
    }
    const std::string file = "yu" + std::to_string(Vesk::RandomLong(1, 5)) + ".csb";
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_body = engine::ui::LayoutLoader::createNode(file);
    m_timeline = engine::ui::LayoutLoader::createTimeline(file);
    ResourceUtil::PopImageSearchPath();
    if (!m_body) {
        Warning("RozOdorGameItem: %s is missing\n", file.c_str());
        // Not retained yet, so the destructor must not release it.
        m_timeline = nullptr;
        return false;
    }
    addChild(m_body);
    if (m_timeline) {
        // Kept for the fish's life: a cleanup stops the body's actions.
        m_timeline->retain();
        m_body->runAction(m_timeline);
        m_timeline->gotoFrameAndPlay(0, true);
    }
    m_button = dynamic_cast<engine::ui::Widget*>(m_body->findChildByName("Button_1"));
    if (m_button) {
        m_button->addClickEventListener([this](engine::Ref* button) { OnClick(button); });
        m_size = m_button->getContentSize();
    }
    const int w = static_cast<int>(m_size.width);
    const int h = static_cast<int>(m_size.height);
    // The start is drawn inside the screen. With a screen 1280 wide and a button of 100 by 80, x
    // lies from 100 to 1180 and y from 80 to 460, which is 500 - 40.
    const float x = static_cast<float>(Vesk::RandomLong(w, static_cast<int>(ScreenWidth()) - w));
    const float y = static_cast<float>(Vesk::RandomLong(h, static_cast<int>(kWaterTop - m_size.height * 0.5f)));
    m_body->setPosition(engine::Vec2(x, y));
    return true;
}

void RozOdorGameItem::onEnter() {
    engine::Node::onEnter();
    UpdateAnswer();
    SetDirectionAndSpeed();
}

void RozOdorGameItem::SetLevel(int levelIndex) {
    float base = 2.5f;
    if (levelIndex == 1) {
        base = 3.5f;
    } else if (levelIndex == 2) {
        base = 4.5f;
    }
    // Sets only the size of the step; SetDirectionAndSpeed gives it a sign. The slowest result is
    // 2.5 - 1 = 1.5, so the speed stays above 0 and the sign of the velocity can stand for the
    // direction.
    m_speed = base + Vesk::RandomFloat(-1.0f, 1.0f);
}

engine::Node* RozOdorGameItem::AnswerText() const { return m_body ? m_body->findChildByName("Text_1") : nullptr; }

void RozOdorGameItem::SetDirectionAndSpeed() {
    m_velocity = Vesk::RandomLong(0, 100) <= 49 ? -m_speed : m_speed;
    const float facing = m_velocity > 0 ? 1.0f : -1.0f;
    if (m_body) {
        m_body->setScaleX(facing);
    }
    // Mirrored twice, the answer reads the right way round.
    if (engine::Node* text = AnswerText()) {
        text->setScaleX(facing);
    }
}

void RozOdorGameItem::UpdateAnswer() {
    if (auto* text = dynamic_cast<engine::ui::Text*>(AnswerText())) {
        text->setString(m_answer);
    }
}

void RozOdorGameItem::SetEnabled(bool on) {
    if (m_button) {
        m_button->setEnabled(on);
    }
}

void RozOdorGameItem::OnClick(engine::Ref*) {
    // While a verdict plays, m_answered keeps a second tap from being counted.
    if (!m_answered && m_delegate) {
        m_delegate->OnClickGameItem(this);
    }
}

engine::Vec2 RozOdorGameItem::GetBodyPosition() const { return m_body ? m_body->getPosition() : engine::Vec2(); }

void RozOdorGameItem::SetBodyPosition(const engine::Vec2& at) {
    if (m_body) {
        m_body->setPosition(at);
    }
}

void RozOdorGameItem::Update(float dt) {
    if (m_answered || !m_body) {
        return;
    }
    // The step is a distance per call and is not scaled by dt, so the swimming speed depends on
    // how often Update is called. dt only times the dodge.
    float step = m_velocity;
    engine::Vec2 at = m_body->getPosition();
    if (m_speedUp) {
        m_speedUpTime += dt;
        // The call that ends the dodge still adds its extra step below; the next one swims
        // normally.
        if (m_speedUpTime >= kSpeedUpSeconds) {
            m_speedUp = false;
            m_speedUpTime = 0.0f;
        }
        const float h = m_size.height;
        // The dodge moves up or down only inside the band. With a height of 80 that is between 40
        // and 460; outside it the fish only gains speed across.
        if (at.y > h / 2 && at.y < kWaterTop - h / 2) {
            at.y += m_speedUpY;
        }
        step += m_speedUpX;
    }
    at.x += step;
    const float w = m_size.width;
    const float width = ScreenWidth();
    // A fish wraps only at the edge it swims towards. With a width of 100 on a 1280 screen, one
    // going right restarts at -100 once past 1380. The test of the velocity keeps it from being
    // sent straight back from there.
    if (at.x > w + width && m_velocity > 0) {
        at.x = -w;
    } else if (at.x < -w && m_velocity < 0) {
        at.x = w + width;
    }
    m_body->setPosition(at);
}

namespace {

// Truncated towards zero, as the distances are compared.
int Truncated(float value) { return static_cast<int>(value); }

}  // namespace

bool RozOdorGameItem::IsNear(RozOdorGameItem* other) const {
    // A fish already dodging is near to nobody, so it is not asked to dodge again on its own
    // account.
    if (!other || other == this || m_speedUp) {
        return false;
    }
    // The difference is cut to a whole number first, so 1.9 counts as 1 and passes while 2.0 does
    // not. Fish that swim in opposite directions at 3 and -3 differ by 6 and simply pass each
    // other.
    if (std::abs(Truncated(m_velocity - other->m_velocity)) > 1.5) {
        return false;
    }
    const float w = std::max(m_size.width, other->m_size.width);
    const float h = std::max(m_size.height, other->m_size.height);
    const engine::Vec2 a = GetBodyPosition();
    const engine::Vec2 b = other->GetBodyPosition();
    // Both distances must be under two thirds of the larger size. For 90 by 60 fish that means
    // less than 60 across and less than 40 in height.
    return std::abs(Truncated(a.y - b.y)) < h * 2 / 3 && std::abs(Truncated(a.x - b.x)) < w * 2 / 3;
}

bool RozOdorGameItem::IsNear(const engine::Vec2& point) const {
    if (m_speedUp) {
        return false;
    }
    const engine::Vec2 a = GetBodyPosition();
    return std::abs(Truncated(a.y - point.y)) < m_size.height * 2 / 3 &&
           std::abs(Truncated(a.x - point.x)) < m_size.width * 2 / 3;
}

void RozOdorGameItem::SpeedUp(bool up) {
    // The extra step points the way the fish swims, so a dodge pulls it ahead. Over the 60 updates
    // of one second it gains about 102 across.
    m_speedUpX = m_velocity < 0 ? -kSpeedUpAcross : kSpeedUpAcross;
    const float y = GetBodyPosition().y;
    const float h = m_size.height;
    // Near the surface the fish goes down and near the bottom it goes up, whatever was asked; up
    // decides only in between. With a height of 80 those limits are above 420 and below 80.
    m_speedUpY = (y > kWaterTop - h || (y >= h && !up)) ? -kSpeedUpUpDown : kSpeedUpUpDown;
    m_speedUp = true;
    m_speedUpTime = 0.0f;
}

void RozOdorGameItem::PlayEffect(const char* file) {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    engine::ui::Timeline* timeline = node ? engine::ui::LayoutLoader::createTimeline(file) : nullptr;
    ResourceUtil::PopImageSearchPath();
    if (!node) {
        Warning("RozOdorGameItem: %s is missing\n", file);
        return;
    }
    node->setPosition(GetBodyPosition());
    // Added to the fish and not to its body, so the body's scaling, dimming and hiding do not
    // touch the effect.
    addChild(node);
    if (!timeline) {
        return;
    }
    node->runAction(timeline);
    // Played once: the effect leaves when it has shown, so taps do not pile nodes up on the fish.
    timeline->setLastFrameCallFunc([node] { node->removeFromParent(); });
    timeline->gotoFrameAndPlay(0, false);
}

void RozOdorGameItem::AddParticle(const char* plist) {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
    ResourceUtil::PopImageSearchPath();
    if (!particle) {
        Warning("RozOdorGameItem: %s is missing\n", plist);
        return;
    }
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(GetBodyPosition());
    addChild(particle);
}

void RozOdorGameItem::Fail() {
    if (!m_body) {
        return;
    }
    PlaySoundOf(kWrongSound);
    m_answered = true;
    if (m_timeline) {
        m_timeline->gotoFrameAndPause(0);
    }
    PlayEffect("dianji.csb");
    engine::Spawn* dim = engine::Spawn::create(
        {engine::ScaleBy::create(kVerdictSeconds, 0.9f), engine::TintBy::create(kVerdictSeconds, -255, -255, -255)});
    // The body dims, the second effect plays, and the reversed action brings size and colour back.
    // Only then can the fish swim and be tapped again, and the delegate hears of it last.
    m_body->runAction(engine::Sequence::create(
        {dim, engine::CallFunc::create([this] { PlayEffect("jian.csb"); }), dim->reverse(),
         engine::CallFunc::create([this] {
             m_answered = false;
             if (m_timeline) {
                 m_timeline->gotoFrameAndPlay(0, true);
             }
             if (m_delegate) {
                 m_delegate->OnActionCompleted(false);
             }
         })}));
}

void RozOdorGameItem::Success() {
    if (!m_body) {
        return;
    }
    PlaySoundOf(kRightSound);
    // Not set back: after a right answer the fish takes no more taps and ends by leaving its
    // parent.
    m_answered = true;
    if (m_timeline) {
        m_timeline->gotoFrameAndPause(0);
    }
    PlayEffect("dianji.csb");
    m_body->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleBy::create(kVerdictSeconds, 1.1f),
                                engine::TintTo::create(kVerdictSeconds, 255, 255, 255)}),
         engine::Hide::create(), engine::CallFunc::create([this] {
             PlayEffect("jia.csb");
             AddParticle("baozha.plist");
             AddParticle("jifen.plist");
         }),
         engine::DelayTime::create(kGoneDelaySeconds), engine::CallFunc::create([this] {
             // The parent may hold the last reference: the fish lasts to the end of the pass.
             retain();
             autorelease();
             if (m_delegate) {
                 m_delegate->OnActionCompleted(true);
             }
             removeFromParent();
         })}));
}
