#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "stage/BasicStage.h"

namespace devserver {
class Server;
}

namespace desktop {

// What a child sees of the world entry and of the stage it is in, printed after each pass: "world: ..."
// (the worlds listed, the world entered) and "stage: ..." (the scene query, the scene and its size,
// players and NPCs coming and going, walks with their waypoints and their arrival, the camera). Engine
// thread.
class StageWatch {
public:
    void Poll();

private:
    struct Figure {
        int x = 0;
        int y = 0;
        bool moving = false;
    };
    void PollWorld();
    void PollStage(BasicStage* stage);
    void PollPlayers(BasicStage* stage);
    void PollNpcs(BasicStage* stage);

    NiPointer<BasicStage> m_stage;
    std::map<int, Figure> m_players;
    std::map<int, Figure> m_npcs;
    float m_cameraX = 0;
    float m_cameraY = 0;
    const void* m_worlds = nullptr;
    const void* m_query = nullptr;
    int m_enteringWorld = 0;
};

// The host's hands in a stage and on the devserver's residents. Engine thread.
namespace stage_commands {

// The in-process devserver, when the host started one.
void SetServer(devserver::Server* server);
// A touch of the stage view at a stage point, through the engine's dispatch; false without a stage view.
bool TouchStage(int x, int y);
// The child touches the NPC's figure; false when the stage lists no such NPC.
bool TouchNpc(int npcId);
// "others move ID X Y", "others join ID", "others leave ID": the devserver's residents; false for other words
// or without a devserver.
bool Others(const std::vector<std::string>& args);
// The server picker with the devserver's first page; the choice is printed.
bool OpenWorldPicker(const std::vector<std::string>& args);
// The teaching building's hall is the stage of that scene from now on (the app's table has no scene for it);
// each scene command it sends is printed as a "board: ..." line. False for an id of no scene row.
bool RegisterTeachingStage(int sceneId);
// The devserver moves the child to that scene; false without a devserver or a child, or for an unknown scene.
bool GotoScene(int sceneId);

}  // namespace stage_commands

}  // namespace desktop
