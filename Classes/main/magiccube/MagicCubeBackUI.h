#pragma once

#include <string>

#include "util/SwallowTouchLayerColor.h"

namespace magiccube {

// "Leave while the game runs?": the confirmation before the back button leaves the quiz. Engine thread.
class MagicCubeBackUI : public SwallowTouchLayerColor {
public:
    class IDelegate {
    public:
        virtual void OnConfirmBack() = 0;
        virtual void OnCancelBack() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kFolder = "cube2/back";
    static constexpr const char* kLayout = "tanceng.csb";

    // Autoreleased, for the caller to put on screen.
    static MagicCubeBackUI* CreateUI(IDelegate* delegate);
    ENGINE_CREATE_FUNC(MagicCubeBackUI)
    bool init() override;

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    std::string getDescription() const override { return "MagicCubeBackUI"; }

protected:
    MagicCubeBackUI() = default;

private:
    IDelegate* m_delegate = nullptr;
};

}  // namespace magiccube
