#pragma once

namespace magiccube {

// The animation that carries the loading scene over into the animated quiz stage; it tells its delegate
// when it has played.
class MagicCubeEnterAnim {
public:
    class IDelegate {
    public:
        virtual void OnEnterAnimPlayDone() = 0;

    protected:
        ~IDelegate() = default;
    };
};

}  // namespace magiccube
