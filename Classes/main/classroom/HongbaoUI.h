#pragma once

#include <string>

#include "util/SwallowTouchLayerColor.h"

// The modal popup of the red-envelope activity: close, or go to the activity's page for the signed-in
// child in a web page view. Engine thread.
class HongbaoUI : public SwallowTouchLayerColor {
public:
    ENGINE_CREATE_FUNC(HongbaoUI)
    bool init() override;

    static constexpr const char* kFolder = "classroom/activity/hongbao";

    // Null when its layout is missing; the caller adds it.
    static HongbaoUI* CreateUI();
    // The activity page of that user id, on the main site's root.
    static std::string ActivityUrl(const std::string& userId);

    void OnClickClose();
    void OnClickGo();

    std::string getDescription() const override { return "HongbaoUI"; }

protected:
    HongbaoUI() = default;
};
