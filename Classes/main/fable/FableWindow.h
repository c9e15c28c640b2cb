#pragma once

// A window of the video library that the back key can close (the player, the download list, search and the
// favourites); the state closes the topmost one it finds on the scene.
class FableWindow {
public:
    virtual void CloseWindow() = 0;

protected:
    ~FableWindow() = default;
};
