#include "util/CoverLayer.h"

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "util/ModalAlertDialog.h"
#include "util/TimeUtil.h"

CoverLayer* CoverLayer::create(int seconds) {
    CoverLayer* cover = new CoverLayer(seconds);
    if (!cover->init()) {
        delete cover;
        return nullptr;
    }
    cover->autorelease();
    return cover;
}

CoverLayer::CoverLayer(int seconds) : m_pTouchListener(nullptr) {
    if (seconds > 0) {
        m_spCountDown = new CountDownTimer(TimeUtil::GetUnixTime() + seconds, this,
                                           static_cast<SEL_CountDownLeft>(&CoverLayer::CountDownLeft));
    }
}

bool CoverLayer::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_pTouchListener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener,
                                                                                                this);
    return true;
}

bool CoverLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CoverLayer::removeFromParent() {
    // The parent may hold the last reference, and this may run inside the cover's own update or action.
    retain();
    autorelease();
    engine::LayerColor::removeFromParent();
    if (m_pTouchListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pTouchListener);
        m_pTouchListener = nullptr;
    }
}

void CoverLayer::onEnter() {
    engine::LayerColor::onEnter();
    scheduleUpdate();
}

void CoverLayer::onExit() {
    engine::LayerColor::onExit();
    ModalAlertDialog::OnCoverExit(this);
}

void CoverLayer::update(float dt) {
    if (m_spCountDown) {
        NiPointer<CountDownTimer> countDown = m_spCountDown;
        countDown->Update(dt);
    }
}

void CoverLayer::CountDownLeft(int secondsLeft) {
    if (secondsLeft < 1 && getParent()) {
        removeFromParent();
    }
}
