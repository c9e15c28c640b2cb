#pragma once

// The plan of the quiz rooms' walk map (res/stage/100013/, 100007/ and 100015/map.jpg, all 1280 x 720):
// one character per 40 x 40 pixels from the top-left. '.' is open floor, where the four answer areas lie;
// '#' the walls and 'B' the question board on the right are blocked.
namespace magiccubetest {

constexpr int kRoomPlanColumns = 32;
constexpr int kRoomPlanRows = 18;
constexpr int kRoomPlanPixels = 40;

constexpr const char* kRoomPlan[kRoomPlanRows] = {
    "################################",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#.....................BBBBBBBBB#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "################################",
};

}  // namespace magiccubetest
