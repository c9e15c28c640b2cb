#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/ui/image/TextureFile.h"

namespace engine {

// A picture node. `create(file)` finds the file through the search paths (or as an absolute path) and takes
// the picture's size; a missing file or one that does not decode gives null, as the device does.
class Sprite : public Node {
public:
    ENGINE_CREATE_FUNC(Sprite)
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    bool init() override;
    virtual bool initWithFile(const std::string& file);

    std::string getDescription() const override { return "Sprite"; }

    // False (and nothing changes) when the picture cannot be loaded.
    bool setTexture(const std::string& file);
    const std::string& getTextureFile() const { return _texture.name; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedY() const { return _flippedY; }

protected:
    Sprite() = default;

private:
    TextureFile _texture;
    Rect _rect;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
