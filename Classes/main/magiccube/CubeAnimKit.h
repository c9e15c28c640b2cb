#pragma once

#include <string>

namespace engine {
class Node;
namespace ui {
class Timeline;
}  // namespace ui
}  // namespace engine

// What the animated quiz's pieces share: layouts under their own folder of "cube2/", found by name below a
// root (a missing node skips its step). Engine thread.
namespace magiccube {
namespace cubekit {

// The layout, loaded with the folder pushed on the image search path; null when it is missing. With
// `timeline`, the layout's timeline too (null when it has none), not yet running.
engine::Node* Load(const std::string& folder, const std::string& file, engine::ui::Timeline** timeline = nullptr);

// The shown text of a text or an atlas label below root.
void SetText(engine::Node* root, const std::string& name, const std::string& text);
void Show(engine::Node* root, const std::string& name, bool visible);

// The window's centre in the window's space.
void PlaceAtCentre(engine::Node* node);

// The layout at the window's centre under parent, its timeline (when it has one) running on it, held in
// `timeline` (retained) when that is given; null when the layout is missing.
engine::Node* AddAtCentre(engine::Node* parent, const std::string& folder, const std::string& file,
                          engine::ui::Timeline** timeline = nullptr);
// Drops a held timeline's callbacks, stops it and lets it go.
void ReleaseTimeline(engine::ui::Timeline*& timeline);

}  // namespace cubekit
}  // namespace magiccube
