#pragma once

namespace engine {
class Node;
namespace ui {
class Timeline;
}
}  // namespace engine

// The walk-target marker, one for all stages: it moves into each stage's background layer. Engine thread.
class Cursor {
public:
    static Cursor* Instance();

    // Loads "cursor.csb" of "stage/cursor" at first use, then puts the marker into `parent`.
    void OnEnterScene(engine::Node* parent);
    // Takes the marker off its scene, hidden.
    void OnExitScene();
    // Plays the marker's animation from its start, looping, shown at (x, y).
    void OnShow(float x, float y);
    void Show();
    void Hide();

    engine::Node* GetNode() const { return m_node; }

private:
    Cursor() = default;

    engine::Node* m_node = nullptr;
    engine::ui::Timeline* m_timeline = nullptr;
};
