/*
 * Asks for confirmation before leaving, and passes the chosen button to the delegate given in
 * CreateUI. The delegate is held as a raw pointer and read at the click, so one set later through
 * SetDelegate gets the answer.
 */
#include "magiccube/MagicCubeBackUI.h"

#include "game/ReleaseAfterPass.h"
#include "login/scene/SceneKit.h"
#include "magiccube/CubeAnimKit.h"

namespace magiccube {

MagicCubeBackUI* MagicCubeBackUI::CreateUI(IDelegate* delegate) {
    MagicCubeBackUI* ui = create();
    if (ui) {
        ui->m_delegate = delegate;
    }
    return ui;
}

bool MagicCubeBackUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    engine::Node* root = cubekit::Load(kFolder, kLayout);
    // The window is still created without its layout, but it then has no buttons.
    if (root == nullptr) {
        return true;
    }
    addChild(root);
    // Either answer may take this window away: it lives to the end of the pass.
    loginscene::OnClick(root, "Button_2", [this] {
        HoldUntilPassEnd(this);
        if (m_delegate) m_delegate->OnConfirmBack();
    });
    loginscene::OnClick(root, "Button_1", [this] {
        HoldUntilPassEnd(this);
        if (m_delegate) m_delegate->OnCancelBack();
    });
    return true;
}

}  // namespace magiccube
