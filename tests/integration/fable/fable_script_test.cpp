// The video library through tessaly-host against its own devserver: tools/host/scripts/fable.txt.
#include <gtest/gtest.h>

#include <string>

#include "../host/HostRun.h"
#include "TestPaths.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::MissingInOrder;
using hostrun::RunHost;

TEST(FableScriptTest, TheMainListThePlayerFavouritesSearchAndDownloadsThenTheLibraryCloses) {
    engine::testing::TempDir scratch;
    const HostRun run = RunHost({"--param", "Fable|10001|1|0", "--writable", scratch.path(), "--script",
                                 testsupport::SourcePath("tools/host/scripts/fable.txt")},
                                scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    EXPECT_EQ(MissingInOrder(run.lines,
                             {"host: start parameter \"Fable|10001|1|0\"",
                              "devserver: video token 10001",
                              "http: GET /api/Service/GetToken 200",
                              "text=\"共10个视频\"",
                              "devserver: video Praise/AddLog 103",
                              "点赞成功",
                              "devserver: video Praise/AddLog 104 -> 500",
                              "点赞失败,请稍后再试",
                              "devserver: video token 10001",  // the failed like dropped the token
                              "devserver: video Collection/AddLog 101",
                              "收藏成功",
                              "name=\"Button_13\" tag=-1 visible=no",  // hidden under the watched filter
                              "共2个视频",       // watched: 101 and 103
                              "狐假虎威",        // sorted by likes, the most liked first
                              "您当前正在使用4G流量下载视频是否继续？",
                              "已加入下载列表",
                              "http: GET /videohtml5/video/chengyu/107.mp4 200 16307",  // one at a time
                              "http: GET /videohtml5/video/chengyu/1",
                              // the player
                              "video: setURL http://127.0.0.1:",  // the answer came in the pass of the ask
                              "video: play",
                              "host call: requestOrientation(landscape)",
                              "devserver: video WacthLog/Post 101",
                              "video: COMPLETED",
                              "host call: requestOrientation(portrait)",
                              "name=\"\" tag=1 visible=yes",  // the main list again
                              "video: setURL http://127.0.0.1:",
                              "host call: requestOrientation(landscape)",
                              "host call: requestOrientation(portrait)",
                              "video: setFileName ",
                              "host call: requestOrientation(landscape)",
                              "name=\"btnDownload\" tag=-1 visible=no",
                              "devserver: video Praise/AddLog 102",
                              "点赞成功",
                              "host call: requestOrientation(portrait)",
                              // the favourites
                              "name=\"Button_5\" tag=-1 visible=yes",
                              "text=\"删除(2)\"",
                              "确定要删除吗？",
                              "devserver: video Collection/DelLogs 101,102",
                              "name=\"none\" tag=-1 visible=yes",
                              "name=\"\" tag=1 visible=yes",
                              // search
                              "devserver: video Seach/Get",
                              "text=\"画蛇添足\"",  // the service's first hot video
                              "name=\"panelResult\" tag=-1 visible=yes",
                              "name=\"imgNone\" tag=-1 visible=no",
                              "devserver: video Seach/Post 101",
                              "host call: requestOrientation(landscape)",
                              "video: COMPLETED",
                              "host call: requestOrientation(portrait)",
                              "tag=5 visible=yes",  // the search window again
                              "text=\"兔\"",       // its history
                              "name=\"\" tag=1 visible=yes",
                              // the download list
                              "name=\"btnEdit\" tag=-1 visible=yes",
                              "name=\"btnPlayer\" tag=107 visible=yes",
                              "text=\"0.0M\"",  // 102 loaded: its total alone
                              "name=\"\" tag=1 visible=yes",
                              "host: the activity is closed, code 0"}),
              "")
        << Joined(run.lines);
    // The download from the player: its tip and its transfer, in either order, before the video is opened again.
    for (const char* line : {"已加入下载列表", "http: GET /videohtml5/video/chengyu/102.mp4 200"}) {
        EXPECT_EQ(MissingInOrder(run.lines, {"videohtml5/video/chengyu/102.mp4", line, "video: setFileName "}), "")
            << line;
    }
    // The user's three lists go out together and come back in any order.
    for (const char* list : {"Collection/Get", "Praise/Get", "WacthLog/Get"}) {
        EXPECT_EQ(MissingInOrder(run.lines, {"http: GET /api/Service/GetToken 200",
                                             std::string("http: GET /api/") + list + " 200", "text=\"共10个视频\""}),
                  "");
    }
}

}  // namespace
