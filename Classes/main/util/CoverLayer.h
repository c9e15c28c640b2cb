#pragma once

#include "base/NiPointer.h"
#include "engine/2d/Layer.h"
#include "engine/event/EventListener.h"
#include "util/CountDownTimer.h"

// The transparent, window-sized cover under an in-scene dialog: it claims and swallows every touch, and
// with seconds > 0 removes itself once less than a second is left. A cover leaving the scene empties the
// dialog slot that holds it.
class CoverLayer : public engine::LayerColor {
public:
    static CoverLayer* create(int seconds);
    bool init() override;

    void removeFromParent() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void CountDownLeft(int secondsLeft);
    CountDownTimer* GetCountDown() const { return m_spCountDown; }

    std::string getDescription() const override { return "CoverLayer"; }

protected:
    explicit CoverLayer(int seconds);

private:
    engine::EventListenerTouchOneByOne* m_pTouchListener;
    NiPointer<CountDownTimer> m_spCountDown;
};
