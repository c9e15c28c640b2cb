// The world road through the host's socket module against its in-process devserver: the world list and the
// first world, the hub with its NPCs and residents, a walk round the pond, a resident walking its own way,
// one joining and one leaving, an NPC touched, the help window, the HUD's players list, card and settings, the
// rank boards and the cube's rank windows, and the magic cube's dungeon handshake.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

using hostrun::Count;
using hostrun::HostRun;
using hostrun::Joined;
using hostrun::LastDump;
using hostrun::Lines;
using hostrun::MissingInOrder;
using hostrun::RanInOrder;

class WorldRoadTest : public hostrun::RoadTest {};

TEST_F(WorldRoadTest, FromTheWorldListThroughTheHubToTheMagicCube) {
    const HostRun run = Run("HostOnline|10003", "world.txt");
    EXPECT_TRUE(RanInOrder(run,
                           {"online: world list asked for", "devserver: world page 0 to 10",
                            "world: 12 worlds; page: 1 智慧一区 35 2 智慧二区 80", "world: entering world 1",
                            "stage: asking the server for the scene",
                            "devserver: user 10003 entered scene 100006",
                            "stage: scene 100006 (2272 x 1280)", "stage: me 张伟 at 1136,1000",
                            "stage: player 10004 陈静 at 1700,1050", "stage: player 10005 刘洋 at 1900,700",
                            "stage: camera -568,0", "stage: npc 2001 校长爷爷 at 500,700",
                            "stage: npc 2003 魔方精灵 at 1950,950",
                            // Round the pond's bottom-left corner.
                            "stage: me walks to 900,700 by 955,845 895,785 900,700", "stage: me arrived at 900,700",
                            "stage: camera -332,-260",
                            "stage: player 10005 walks to 700,700 by 1365,835 1355,845 955,845 700,700",
                            "stage: player 10005 arrived at 700,700", "stage: player 10007 李小红 at 1000,1100",
                            "stage: player 10004 left", "devserver: npc 2002 touched by 10003",
                            "show: Layer name=\"HelpUI\"", "host: nothing matches \"HelpUI\"",
                            // The HUD's windows: the players, the card with its school record, the settings.
                            "text=\"张伟\"", "text=\"刘洋\"", "text=\"李小红\"",
                            "http: GET /GameGroupInterface/FindUserInfoByID.ashx 200",
                            "show: Text name=\"Text_Nick\" tag=-1 visible=yes text=\"张伟\"",
                            "show: Text name=\"Text_Gold\" tag=-1 visible=yes text=\"210\"",
                            "show: Text name=\"Text_Love\" tag=-1 visible=yes text=\"20\"",
                            "show: Text name=\"Text_TYB\" tag=-1 visible=yes text=\"15\"",
                            "show: Text name=\"Text_School\" tag=-1 visible=yes text=\"阳光小学\"",
                            "show: Text name=\"Text_Class\" tag=-1 visible=yes text=\"3年级2班\"",
                            "text=\"四年级\"", "> tap boxBackground", "sound stopped: sound/public_bg.mp3",
                            "> tap boxBackground", "sound: sound/public_bg.mp3", "text=\"五年级\"",
                            "host: nothing matches \"settingup\"",
                            // The rank boards: agreed to, the 文魁榜 with medals, places, names and the child
                            // twelfth; the 豪侠榜 without the child; closed.
                            "> tap panelH/btn4", "dialog: \"是否参与排行榜？\"", "notice: 正在请求排行数据",
                            "show: ImageView name=\"rank_1\" tag=-1 visible=yes",
                            "show: ImageView name=\"rank_2\" tag=-1 visible=yes",
                            "show: ImageView name=\"rank_3\" tag=-1 visible=yes",
                            "show: Text name=\"rank_num\" tag=-1 visible=yes text=\"4\"",
                            "show: Text name=\"nickname\" tag=-1 visible=yes text=\"沈小红\"",
                            "show: ImageView name=\"profile_icon_0\" tag=-1 visible=yes",
                            "show: Text name=\"rank_num\" tag=-1 visible=yes text=\"12\"",
                            "show: Text name=\"nickname\" tag=-1 visible=yes text=\"张伟\"",
                            "show: Text name=\"Text_my_rank\" tag=-1 visible=yes text=\"12\"",
                            "show: Text name=\"Text_my_score\" tag=-1 visible=yes text=\"2499\"",
                            "> tap haoxia_btn",
                            "show: Text name=\"Text_my_score\" tag=-1 visible=yes text=\"0\"",
                            "show: ImageView name=\"profile_icon_1\" tag=-1 visible=yes", "> tap close",
                            "host: nothing matches \"rank_board\"",
                            // The cube's windows: type 1 on opening, type 3 on the second tab, the rewards.
                            "window: rank-cube",
                            "show: Text name=\"txtRank\" tag=-1 visible=yes text=\"未上榜\"",
                            "> tap RankCubeUI/btn1",
                            "show: Text name=\"txtRank\" tag=-1 visible=yes text=\"17\"", "window: rank-reward",
                            "show: ImageView name=\"imgRank1\" tag=-1 visible=yes",
                            "show: ImageView name=\"imgRank0\" tag=-1 visible=no", "dump:",
                            "host: nothing matches \"RankCubeRewardUI\"",
                            "stage: me arrived at 400,420", "stage: camera 0,-540",
                            "stage: left scene 100006", "stage: asking the server for the scene",
                            "window: world-picker", "text=\"快乐二区\"", "world picker: world 4 chosen", "host: quit"}));
    EXPECT_EQ(MissingInOrder(run.lines, {"world picker: world 5 chosen"}), "world picker: world 5 chosen");
    // The devserver's records come on its own thread: each list asked for once, after the gesture that asks.
    EXPECT_EQ(MissingInOrder(run.lines, {"> answer 1", "devserver: rank list 97 from 0", "> tap haoxia_btn",
                                         "devserver: rank list 98 from 0", "> window rank-cube",
                                         "devserver: rank list 1 from 0", "> tap RankCubeUI/btn1",
                                         "devserver: rank list 3 from 0"}),
              "");
    for (const char* type : {"97", "98", "1", "3"}) {
        EXPECT_EQ(Count(run.lines, std::string("devserver: rank list ") + type + " from 0"), 1u) << type;
        EXPECT_EQ(Count(run.lines, std::string("devserver: own rank ") + type + " of 10003"), 1u) << type;
    }
    // The dump holds the reward window alone over the hub, its ten counts from 100 down; the board, the cube
    // window and their notices are gone.
    const Lines dump = LastDump(run.lines);
    Lines cells;
    for (int i = 0; i < 10; ++i) {
        cells.push_back("Panel name=\"item" + std::to_string(i) + "\" tag=-1 visible=yes");
        cells.push_back("Label name=\"\" tag=-1 visible=yes text=\"" + std::to_string(100 - 10 * i) + "\"");
    }
    cells.insert(cells.begin(), {"Node name=\"main_hub\"", "MainUI name=\"\"", "Layer name=\"RankCubeRewardUI\""});
    EXPECT_EQ(MissingInOrder(dump, cells), "") << Joined(dump);
    for (const char* gone : {"rank_board", "RankCubeUI", "CoverLayer"}) {
        EXPECT_EQ(Joined(dump).find(gone), std::string::npos) << gone;
    }
    // The devserver's own records, on its own thread.
    for (const char* record : {"devserver: world 1 entered -> 0", "devserver: dungeon 13 scene 100010 accepted"}) {
        EXPECT_EQ(MissingInOrder(run.lines, {record}), "");
    }
}

}  // namespace
