/*
 * Checks how PackagePath::Resolve turns a name into a path below a package root, or into "" when
 * the name is refused, against a temporary tree with a real file and two symbolic links.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/TestKit.h"
#include "tolvane/reading/PackagePath.h"

namespace {

using tolvane::reading::PackagePath;

TEST(PackagePathTest, NamesBelowThePackageAndNamesThatLeaveIt) {
    engine::testing::TempDir dir;
    const std::string root = dir.path() + "pak";
    std::filesystem::create_directories(root + "/quiz");
    std::ofstream(root + "/quiz/q1.mp3") << "x";
    // Lies beside the root and really exists, so "away" is a working link that leads out, not a
    // broken one.
    std::filesystem::create_directories(dir.path() + "outside");
    ::symlink((dir.path() + "outside").c_str(), (root + "/away").c_str());
    ::symlink("quiz", (root + "/near").c_str());

    // An accepted link keeps its own name in the result: "near/q1.mp3" does not become
    // "quiz/q1.mp3". The length 13 keeps the zero byte and the "x" behind the 11 visible
    // characters, which a plain literal would lose.
    struct Case {
        std::string name;
        std::string resolved;  // "" when refused
    } cases[] = {
        {"quiz/q1.mp3", root + "/quiz/q1.mp3"},
        {"./quiz//q1.mp3", root + "/quiz/q1.mp3"},
        {"quiz/new.png", root + "/quiz/new.png"},  // need not exist yet
        {"notes..v2.txt", root + "/notes..v2.txt"},
        {"near/q1.mp3", root + "/near/q1.mp3"},   // a link that stays inside
        {"", ""},
        {".", ""},
        {"/etc/passwd", ""},
        {"../keyvalues.xml", ""},
        {"quiz/../../x", ""},
        {"quiz\\q1.mp3", ""},
        {std::string("quiz/q1.mp3\0x", 13), ""},
        {"quiz/\nq1.mp3", ""},
        {"away/secret.txt", ""},  // a link that leads out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.resolved, PackagePath::Resolve(root, c.name)) << c.name;
    }
    EXPECT_EQ(root + "/quiz/q1.mp3", PackagePath::Resolve(root + "//", "quiz/q1.mp3")) << "a root ending in separators";
}

}  // namespace
