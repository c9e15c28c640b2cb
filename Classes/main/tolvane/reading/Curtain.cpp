/*
 * Slides a single large picture across a screen to hide or reveal it, then calls the caller's
 * function. Both entry points build the picture through the same helper and differ in where it
 * starts and in the order of wait and move. Opening takes the picture away again, while closing
 * leaves it as a named child of the screen.
 */
#include "tolvane/reading/Curtain.h"

#include <utility>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "util/IconNode.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kPicture = "tolvane/reading2/gc.png";
constexpr float kTravel = 1816.0f;
constexpr int kZ = 200;

// `x` is an offset from the window's centre: 0 puts the picture in the middle, -1816 starts it off
// to the left.
IconNode* Picture(engine::Node* screen, const std::string& name, float x) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    IconNode* curtain = IconNode::create();
    curtain->LoadFromLocal(kPicture);
    curtain->setName(name);
    curtain->setPosition(engine::Vec2(win.width / 2 + x, win.height / 2));
    screen->addChild(curtain, kZ);
    return curtain;
}

}  // namespace

void Curtain::Open(engine::Node* screen, const std::string& name, std::function<void()> done) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    IconNode* curtain = Picture(screen, name, 0);
    curtain->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f),
         engine::MoveTo::create(0.3f, engine::Vec2(win.width / 2 + kTravel, win.height / 2)),
         engine::CallFunc::create([screen, name, done = std::move(done)] {
             // Removed before `done` runs, so the callback finds no child of this name from here.
             screen->removeChildByName(name);
             done();
         })}));
}

void Curtain::Close(engine::Node* screen, const std::string& name, std::function<void()> done) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    IconNode* curtain = Picture(screen, name, -kTravel);
    curtain->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.3f, engine::Vec2(win.width / 2, win.height / 2)), engine::DelayTime::create(0.2f),
         engine::CallFunc::create(std::move(done))}));
}

}  // namespace reading
}  // namespace tolvane
