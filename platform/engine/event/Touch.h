#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

// One finger, in engine (design) coordinates with the origin at the lower left.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location) { return autoreleased(new Touch(id, location)); }

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    // A new position of the same finger.
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    Touch(int id, const Vec2& location) : _id(id), _location(location), _previous(location), _start(location) {}

    int _id;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

}  // namespace engine
