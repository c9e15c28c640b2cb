#pragma once

#include <string>
#include <vector>

#include "rozodor/GameData.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
namespace ui {
class Layout;
}
}  // namespace engine

// The modal list of the sums answered wrong, with their right answers. It closes itself. Engine thread.
class RozOdorErrorListUI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kFolder = "rozodor/error_list";

    // Autoreleased; the caller adds it to a node.
    static RozOdorErrorListUI* create();

    bool init() override;
    std::string getDescription() const override { return "RozOdorErrorListUI"; }

    void SetData(const std::vector<rozodor::question_t>& questions);
    void onClickClose(engine::Ref* button);

protected:
    RozOdorErrorListUI() = default;

private:
    engine::ui::Layout* GetContent(const rozodor::question_t& question);

    engine::Node* m_root = nullptr;
};
