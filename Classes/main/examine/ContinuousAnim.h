#pragma once

#include "engine/2d/Node.h"
#include "engine/base/Types.h"

// A self-removing node that cheers a streak of right answers: the streak number with a star, or at every
// fifth one of five cheering pictures or animations at random. Add it where the combo should show and call
// continuous once. Engine thread.
class ContinuousAnim : public engine::Node {
public:
    ENGINE_CREATE_FUNC(ContinuousAnim)
    bool init() override;

    static constexpr const char* kFolder = "teaching/examine";
    // The five cheers, picked by RandomLong(0, 4).
    static const char* const kCheers[5];

    void continuous(int streak);
    void end();
    engine::Vec2 getCenterPos() const;

    std::string getDescription() const override { return "ContinuousAnim"; }

protected:
    ContinuousAnim() = default;

private:
    void general(int streak);
    void special();
    void showAnim(engine::Node* node);
    void starAnim(engine::Node* layout);
};
