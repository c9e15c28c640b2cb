/*
 * Follows a web game's packages from the strings that name them to the page that uses them. Most
 * tests queue replies on a recording transport, open a game or send its page a link, let the work
 * settle, and then look at files on disk, recorded dialogs, evaluated scripts and the names that
 * reached the parent. Queued replies, recorded dialogs and the folders on disk are shared state,
 * so replies go in before the step that consumes them, and looping tests clear the dialogs between
 * cases. The tests of result codes skip the network and call the downloader node directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeltaFixture.h"
#include "engine/assets/AssetsManager.h"
#include "host/EngineJavaHelper.h"
#include "velta/Downloaders.h"
#include "velta/Module.h"
#include "util/TimeUtil.h"

namespace {

using Code = engine::assets::AssetsManager::ErrorCode;
using veltatest::VeltaTest;

TEST(VeltaPackages, UrlsFoldersAndNames) {
    struct Case {
        const char* game;
        const char* package;
        long time;
        const char* zip;
        const char* version;
    } cases[] = {
        {"velta3", "velta3", 1700000000, "https://c.test/Quorvel/velta/velta3/velta3.zip",
         "https://c.test/Quorvel/velta/velta3/velta3.txt?r=1700000000"},
        {"velta3", "animals", 5, "https://c.test/Quorvel/velta/velta3/animals.zip",
         "https://c.test/Quorvel/velta/velta3/animals.txt?r=5"},
    };
    for (const Case& c : cases) {
        // The time ends up only in the version URL. Game velta3, package animals and time 5 give
        // velta3/animals.zip and velta3/animals.txt?r=5, so a sub-package sits in the folder of
        // its game.
        const velta::PackageUrls urls = velta::MakePackageUrls("https://c.test", c.game, c.package, c.time);
        EXPECT_EQ(c.zip, urls.zip);
        EXPECT_EQ(c.version, urls.version);
    }
    // The folder helpers build on the engine's writable path, so this scope has to exist before
    // they run; the URL helper above needs no engine.
    engine::testing::EngineScope engine;
    EXPECT_EQ(engine.writablePath() + "httpd/www/", velta::WebRoot());
    EXPECT_EQ(engine.writablePath() + "httpd/www/velta3/res/raw-assets/resources/", velta::ResourceFolder("velta3"));

    // The long name approaches the length limit from below, and the 65 letters refused in the next
    // loop approach it from above.
    for (const char* ok : {"velta3", "a", "A-b_9", "x123456789012345678901234567890123456789012345678901234567890123"}) {
        EXPECT_TRUE(velta::IsPackageName(ok)) << ok;
    }
    // Names go into URLs, folder paths and quoted script text, which is why quotes, slashes, dots
    // and query signs are refused. The entry with a NUL inside needs its length of 3 given: as a C
    // string it would end after the a and count as the good name a.
    for (const std::string& bad : std::vector<std::string>{"", "'", "a b", "..", "a/b", "a.b", "a%2f", "a?x=1", "a&b", "x'+alert(1)+'",
                                  std::string("a\0b", 3), std::string(65, 'a'), std::string("\xe4\xb8\xad")}) {
        EXPECT_FALSE(velta::IsPackageName(bad)) << bad;
    }
    for (const char* root : {"https://c.test", "http://127.0.0.1:8080", "http://localhost:9", "http://[::1]:80"}) {
        EXPECT_TRUE(velta::IsPackageRoot(root)) << root;
    }
    // Plain http passes for loopback hosts, not for a remote one. The last entry shows that the
    // whole host has to match, since it merely starts with 127.0.0.1.
    for (const char* root : {"http://c.test", "ftp://127.0.0.1", "", "http://127.0.0.1.evil.test"}) {
        EXPECT_FALSE(velta::IsPackageRoot(root)) << root;
    }
}

TEST_F(VeltaTest, TheMainPackageUnpacksIntoTheWebRootAndOpensThePage) {
    // Set before the open, because the URL loaded there carries the port. Emptying the setting
    // further down brings PageUrl() back to port 8081.
    AppSettings::Set(AppSettings::kLocalWebPort, "9123");
    OpenPage();
    EXPECT_TRUE(Exists(WebRootFile("velta3/index.html")));
    EXPECT_TRUE(Exists(WebRootFile("velta3/res/raw-assets/resources/sound/ding.mp3")));
    // The value after r= is the time of the request, so the search stops in front of it.
    EXPECT_EQ(1u, UrlsWith(std::string(veltatest::kRoot) + "/Quorvel/velta/velta3/velta3.txt?r=").size());
    engine::ui::WebView* view = View();
    EXPECT_EQ(velta::kWebViewTag, view->getTag());
    EXPECT_EQ("velta", view->getJavascriptInterfaceScheme());
    EXPECT_EQ(engine::Size(1136, 640), view->getContentSize());
    // Half the size on both axes: 1136 / 2 = 568 and 640 / 2 = 320.
    EXPECT_EQ(engine::Vec2(568, 320), view->getPosition());
    // The clear color belongs to the director, not to the game, so it outlives the page unless it
    // is put back; the module test below sees the alpha return to 1 on close.
    EXPECT_EQ(engine::Color4F(0, 0, 0, 0), engine::Director::getInstance()->getClearColor());
    // Read after the open, so the comparison holds only while the wall clock still shows the
    // second in which the URL was built.
    const std::string time = std::to_string(TimeUtil::getTime());
    EXPECT_EQ(std::vector<std::string>{"http://127.0.0.1:9123/velta3/index.html?" + time + "&uid="},
              view->getLoadedUrls());
    EXPECT_EQ(nullptr, m_game->GetScene()->findChildByName(velta::TermDownloader::kLoadingName));
    EXPECT_EQ(static_cast<velta::Game*>(m_game), velta::Game::GetLiveGame());
    // Moving the clock changes what PageUrl() builds now, while the first loaded URL keeps the
    // time of the open.
    SetWallTime(tolvanetest::kWednesday + 60);
    EXPECT_NE(view->getLoadedUrls()[0], m_game->PageUrl()) << "a new start never meets a cached page";
    AppSettings::Set(AppSettings::kLocalWebPort, "");
    EXPECT_EQ(0u, m_game->PageUrl().rfind("http://127.0.0.1:8081/velta3/index.html?", 0));

    // Once fetched, an unchanged version opens the page without the zip.
    Close();
    AnswerPackage("velta3", "velta3");
    Open();
    // The count runs over both opens, so 1 means that the second one asked for no zip.
    EXPECT_EQ(1u, UrlsWith("/velta3/velta3.zip").size());
    ASSERT_NE(nullptr, View());
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());
}

TEST_F(VeltaTest, AnUnchangedVersionWithoutThePageFetchesThePackageOnceMore) {
    OpenPage();
    Close();
    // Only the page file goes; the remembered version stays. The server's answer then says that
    // nothing is new although there is nothing to open, and the downloader has to forget the
    // version and ask again.
    engine::FileUtils::getInstance()->removeFile(WebRootFile("velta3/index.html"));
    AnswerPackage("velta3", "velta3");  // the version, answered the same: code 2
    AnswerPackage("velta3", "velta3");  // asked again after the version was forgotten
    Open();
    // One zip from the first open and one from the repeated request.
    EXPECT_EQ(2u, UrlsWith("/velta3/velta3.zip").size());
    EXPECT_TRUE(Exists(WebRootFile("velta3/index.html")));
    EXPECT_NE(nullptr, View());
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());
}

TEST_F(VeltaTest, MainPackageFailuresShowTheirDialogAndItsButtonLeaves) {
    struct Case {
        const char* what;
        const char* package;  // served as the game's own package; "" for no answer
        const char* message;
    } cases[] = {
        {"the network", "", "处理资源文件出错，请退出重试"},
        {"an entry that climbs out", "escape", "处理资源文件出错，请退出重试"},
        {"an absolute name", "abs", "处理资源文件出错，请退出重试"},
        {"a link", "link", "处理资源文件出错，请退出重试"},
        {"too many entries", "many", "处理资源文件出错，请退出重试"},
        {"a zip cut short", "broken", "处理资源文件出错，请退出重试"},
    };
    // The first row fails at the version query, the others after both replies have come in with
    // status 200, while the zip is being handled. All of them have to end in the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::EngineJavaHelper::Clear();
        m_parent.changes.clear();
        if (*c.package) {
            m_transport->Push("/velta3/velta3.txt?r=", httptest::RecordingTransport::Reply(200, "1"));
            // The URL is that of the game's own package while the content comes from the faulty
            // one, so the fault strikes the main package and not a sub-package.
            m_transport->Push("/velta3/velta3.zip", httptest::RecordingTransport::Reply(
                                                        200, veltatest::PackageZip("velta3", c.package)));
        } else {
            m_transport->Push("/velta3/velta3.txt?r=", httptest::RecordingTransport::Failure("refused"));
        }
        Open();
        ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
        EXPECT_EQ(c.message, host::EngineJavaHelper::Shown()[0].message);
        EXPECT_EQ("好", host::EngineJavaHelper::Shown()[0].first);
        EXPECT_EQ(nullptr, View());
        // While the dialog waits, the loading node stays and the parent has heard nothing. Exit
        // follows the button, not the failure itself.
        EXPECT_NE(nullptr, m_game->GetScene()->findChildByName(velta::TermDownloader::kLoadingName));
        EXPECT_FALSE(Exists(WebRootFile("velta3/index.html")));
        EXPECT_FALSE(Exists(velta::WebRoot() + "../escape.txt"));
        EXPECT_FALSE(Exists(WebRootFile("ok.txt"))) << "a refused package leaves the web root as it was";
        EXPECT_TRUE(m_parent.changes.empty());
        ASSERT_TRUE(host::EngineJavaHelper::Click(0));
        // The click only answers the dialog; the answer needs this to reach the game and its
        // parent.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(std::vector<std::string>{"Exit"}, m_parent.Names());
        EXPECT_EQ(nullptr, m_game->GetScene()->findChildByName(velta::TermDownloader::kLoadingName));
    }
}

TEST_F(VeltaTest, APlainHttpRootFetchesNothing) {
    TolvaneUrl = "http://content.test";
    // With replies queued, a request would be answered and counted, so the zero below comes from
    // the refused root and not from an empty queue.
    AnswerPackage("velta3", "velta3");
    Open();
    EXPECT_EQ(0u, m_transport->CallCount());
    ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
    EXPECT_EQ("处理资源文件出错，请退出重试", host::EngineJavaHelper::Shown()[0].message);
}

// The main package's reports by code, straight from the assets manager.
struct TermRecorder : velta::TermDownloader::IDelegate {
    // Events are kept in order and never merged, so a doubled report would show up as a second
    // entry.
    void OnTermDownloaderDone() override { events.push_back("done"); }
    void OnTermDownloaderError() override { events.push_back("error"); }
    std::vector<std::string> events;
};

TEST_F(VeltaTest, TermDownloaderReportsByCode) {
    struct Case {
        int code;
        const char* message;  // "" when no dialog
        const char* event;    // after the button, or at once
    } cases[] = {
        {0, "创建资源文件出错，请退出重试", "error"}, {1, "处理资源文件出错，请退出重试", "error"},
        {3, "处理资源文件出错，请退出重试", "error"}, {7, "处理资源文件出错，请退出重试", "error"},
        {-1, "处理资源文件出错，请退出重试", "error"},
    };
    // Code 0 has a text of its own; 1, 3, 7 and -1 share the other one. A value without a special
    // case thus still gets a dialog and ends as an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        host::EngineJavaHelper::Clear();
        TermRecorder rec;
        // The downloader gets a parent with no other children, so an empty child list after the
        // click proves that it took itself out.
        engine::Node* parent = engine::Node::create();
        engine::Director::getInstance()->getRunningScene()->addChild(parent);
        velta::TermDownloader* term = velta::TermDownloader::create();
        term->SetDelegate(&rec);
        parent->addChild(term);
        term->onError(static_cast<Code>(c.code));
        ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
        EXPECT_EQ(c.message, host::EngineJavaHelper::Shown()[0].message);
        // The delegate hears nothing until the button is pressed.
        EXPECT_TRUE(rec.events.empty());
        ASSERT_TRUE(host::EngineJavaHelper::Click(0));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(std::vector<std::string>{c.event}, rec.events);
        EXPECT_TRUE(parent->getChildren().empty()) << "the node removed itself";
        parent->removeFromParent();
    }
    // Code 2 without the page: fetched once more, and a second such code 2 is an error.
    host::EngineJavaHelper::Clear();
    TermRecorder rec;
    velta::TermDownloader* term = velta::TermDownloader::create();
    term->SetDelegate(&rec);
    // Nothing has been unpacked in this test, so the page file is absent. That is what sends code
    // 2 into another try instead of straight to done.
    engine::Director::getInstance()->getRunningScene()->addChild(term);
    term->onError(Code::NO_NEW_VERSION);
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());
    term->onError(Code::NO_NEW_VERSION);
    ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
    ASSERT_TRUE(host::EngineJavaHelper::Click(0));
    ASSERT_TRUE(Settle());
    // Two calls of onError() lead to a single report, given after the click.
    EXPECT_EQ(std::vector<std::string>{"error"}, rec.events);
}

TEST_F(VeltaTest, ADialogAnsweredAfterTheGameWentReachesNobody) {
    m_transport->Push("/velta3/velta3.txt?r=", httptest::RecordingTransport::Failure("refused"));
    Open();
    ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
    // The dialog is still up when the game goes. A click that arrives now has to find no receiver,
    // whereas in the failure test above the same click brings Exit to the parent.
    Close();
    ASSERT_TRUE(host::EngineJavaHelper::Click(0));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m_parent.changes.empty());
}

TEST_F(VeltaTest, SubPackagesReportProgressDoneAndFailureToThePage) {
    OpenPage();
    // Small chunks spread the body over several deliveries, so that the page can see steps on the
    // way.
    m_transport->SetChunkSize(64);
    AnswerPackage("velta3", "animals");
    Page("velta://download|velta3|animals");
    ASSERT_EQ(1u, m_game->GetDownloaders().size());
    // Asked again while it runs: nothing new starts, the page hears the progress so far.
    Page("velta://download|velta3|animals");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(1u, UrlsWith("/velta3/animals.zip").size());
    std::vector<std::string> scripts = Scripts();
    // Three is the least for which the checks below name different scripts: 0 first, 100 next to
    // last and 101 last. The number of steps between them depends on the chunks.
    ASSERT_GE(scripts.size(), 3u);
    EXPECT_EQ("setProgressBar('velta3_animals|0')", scripts[0]);
    EXPECT_EQ("setProgressBar('velta3_animals|101')", scripts.back());
    EXPECT_EQ("setProgressBar('velta3_animals|100')", scripts[scripts.size() - 2]);
    EXPECT_TRUE(m_game->GetDownloaders().empty());
    EXPECT_TRUE(Exists(velta::ResourceFolder("velta3") + "animals/cat.png"));

    // Already current: 101 at once, no steps.
    const size_t before = Scripts().size();
    // Only the version is answered; an equal version needs no zip.
    m_transport->Push("/velta3/animals.txt?r=", httptest::RecordingTransport::Reply(200, "1"));
    Page("velta://download|velta3|animals");
    ASSERT_TRUE(Settle());
    scripts = Scripts();
    // Scripts() holds everything since the page opened, so the part from the earlier size onward
    // is what this request added.
    EXPECT_EQ(std::vector<std::string>{"setProgressBar('velta3_animals|101')"},
              std::vector<std::string>(scripts.begin() + static_cast<long>(before), scripts.end()));

    // A refused package: -1, and the resource folder as it was.
    const size_t beforeFault = Scripts().size();
    AnswerPackage("velta3", "escape");
    Page("velta://download|velta3|escape");
    ASSERT_TRUE(Settle());
    EXPECT_EQ("setProgressBar('velta3_escape|-1')", Scripts().back());
    EXPECT_GT(Scripts().size(), beforeFault);
    EXPECT_FALSE(Exists(velta::ResourceFolder("velta3") + "ok.txt"));
    // One level above resources/, where an entry that climbs out by one folder would land.
    EXPECT_FALSE(Exists(velta::GameFolder("velta3") + "res/raw-assets/escape.txt"));
    EXPECT_TRUE(m_game->GetDownloaders().empty());
}

TEST_F(VeltaTest, ShutdownDuringADownloadLeavesNothingThatCallsBack) {
    OpenPage();
    AnswerPackage("velta3", "numbers");
    Page("velta://download|velta3|numbers");
    ASSERT_EQ(1u, m_game->GetDownloaders().size());
    engine::ui::WebView* view = View();
    // Close() takes the view off its parent. The extra reference keeps it alive, as the checks
    // afterwards still read from it.
    engine::ui::RefGuard keep(view);
    Close();
    // Gives a callback left over from the download the chance to show itself before the scripts
    // are searched.
    ASSERT_TRUE(Settle());
    EXPECT_EQ("about:blank", view->getUrl());
    EXPECT_EQ(nullptr, view->getParent());
    EXPECT_EQ(nullptr, velta::Game::GetLiveGame());
    for (const std::string& s : view->getEvaluatedScripts()) {
        EXPECT_EQ(std::string::npos, s.find("numbers|101")) << s;
    }
}

TEST_F(VeltaTest, TheModuleOpensVelta3AndPassesExitUp) {
    AnswerPackage("velta3", "velta3");
    // The text after the first bar has no say in the choice of the game: velta3 opens all the
    // same.
    NiPointer<velta::Module> module = new velta::Module(&m_parent, "Velta|whatever|it|says");
    module->OnInit();
    ASSERT_TRUE(Settle());
    auto* game = dynamic_cast<velta::Game*>(module->GetChild());
    ASSERT_NE(nullptr, game);
    EXPECT_EQ("velta3", game->GetName());
    ASSERT_NE(nullptr, game->GetWebView());
    EXPECT_EQ(0u, game->GetWebView()->getUrl().rfind("http://127.0.0.1:8081/velta3/index.html?", 0));
    // The last five characters are exactly the uid key, so its value is empty here.
    EXPECT_EQ("&uid=", game->GetWebView()->getUrl().substr(game->GetWebView()->getUrl().size() - 5));
    module->OnAction("key_back");
    EXPECT_TRUE(m_parent.changes.empty()) << "the back key does nothing here";
    // Plays the page following its close link. The request climbs from the game through the module
    // to m_parent.
    game->GetWebView()->deliverUrl("velta://close");
    EXPECT_EQ(std::vector<std::string>{"Exit"}, m_parent.Names());
    EXPECT_EQ(engine::Color4F(0, 0, 0, 1), engine::Director::getInstance()->getClearColor());
    // The module owns the game, so the plain game pointer must not be used from here on.
    module->OnShutdown();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(nullptr, module->GetChild());
    EXPECT_EQ(nullptr, velta::Game::GetLiveGame());
}

}  // namespace
