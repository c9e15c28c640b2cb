#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "util/CUtlVector.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class Button;
class Text;
}
}  // namespace engine

// What every answer board shares: its layouts, showing pictures and texts, the one question sound, random
// order, encoded names and the cut of options to the board's places. Engine thread.
class ExamineBoardUtil {
public:
    // A layout of "teaching/examine", loaded with that folder pushed; null when missing.
    static engine::Node* LoadLayout(const std::string& file);

    // A direct or deeper child of that name and kind, or null (also for a null parent).
    template <class T>
    static T* Find(engine::Node* parent, const std::string& name) {
        return parent ? dynamic_cast<T*>(FindNode(parent, name)) : nullptr;
    }
    static engine::Node* FindNode(engine::Node* parent, const std::string& name);

    // Empties holder and shows the cached picture of url in it, scaled into box (the holder's size less 10
    // when box is empty), centred when asked. Returns the sprite, or null when the file cannot be loaded
    // (the holder stays empty).
    static engine::Sprite* ShowPicture(engine::Node* holder, const std::string& url, bool centred,
                                       engine::Size box = engine::Size());
    // The caption rule: a picture with a caption moves to (B * 0.5 - s * p * 0.5, 0) in its box of width B.
    static void PlaceBesideCaption(engine::Sprite* sprite, const engine::Size& box);
    // A text in a fixed box (size adaptation off): centred, or aligned to the top left for a caption.
    static void SetText(engine::ui::Text* text, const std::string& value, const engine::Size& size, bool caption);

    // Draws an index out of remaining without replacement (Vesk::RandomLong over what is left).
    static int DrawIndex(std::vector<int>& remaining);
    // 0 .. count - 1.
    static std::vector<int> Indices(int count);

    // The options a board of `places` places shows: the first ones when every right option is among them,
    // else every right option (the first `places` of them) and the first wrong ones filling the rest, in
    // document order. The answer is the right options joined by "|".
    static std::vector<std::string> CutOptions(const CUtlVector<std::string>& options, const std::string& answer,
                                               int places);

    // A name made of a printf format with one number ("Button_%02d").
    static std::string Numbered(const char* format, int n);
    // A hidden key: the button's title, at font size 0.
    static void SetKey(engine::ui::Button* button, const std::string& key);
    // An id kept in a node's user data.
    static void SetIntData(engine::Node* node, int value);
    static int IntData(const engine::Node* node);

    // The name form of a picture path: bytes of 0x80 and above and the space as %XX (a second encoding
    // changes nothing).
    static std::string EncodedName(const std::string& value);
};

// The one question sound of a board: starting another stops the one before; the board's "sound" button
// restarts it.
class QuestionSound {
public:
    ~QuestionSound() { Stop(); }
    // Plays the cached file of url.
    void Play(const std::string& url);
    void Replay();
    // Stops the sound and forgets it.
    void Stop();
    const std::string& LocalPath() const { return m_localPath; }

private:
    std::string m_localPath;
};
