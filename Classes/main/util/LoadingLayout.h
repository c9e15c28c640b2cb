#pragma once

#include <string>

namespace engine {
class Node;
}

// The loading layout that the app's loading overlays share ("bg.csb" of "teaching/examine_loading"): its
// title, progress bar and percent label. Each widget is optional. Engine thread.
class LoadingLayout {
public:
    // Loads the layout with its folder pushed, starts its animations and adds it to parent; false when the
    // layout is missing (the overlay then shows nothing but still swallows touches).
    bool Load(engine::Node* parent);
    engine::Node* Root() const { return m_root; }

    void UpdateTitle(const std::string& title);
    // The bar to percent (not clamped) and the label to percent followed by "%".
    void UpdateProgress(int percent);
    // The bar's frame, the bar and the label together.
    void ShowProgressBar(bool visible);

private:
    engine::Node* m_root = nullptr;  // owned by the parent
};
