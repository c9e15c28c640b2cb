#pragma once

// tessaly-host run as a program by the integration tests, its printed lines checked in order.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/testing/TestKit.h"

extern char** environ;

namespace hostrun {

using Lines = std::vector<std::string>;

constexpr int kRunSeconds = 90;

struct HostRun {
    int status = -1;  // exit status; -1 when killed or not started
    Lines lines;
    std::string errors;  // what the host logged to standard error
};

// Runs the host from the source folder with standard input closed, for at most `seconds`.
inline HostRun RunHost(const std::vector<std::string>& args, const engine::testing::TempDir& scratch,
                       int seconds = kRunSeconds) {
    HostRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return run;
    }
    const std::string errorsPath = scratch.file("host-errors.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {TESSALY_HOST_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TESSALY_HOST_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char chunk[4096];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<size_t>(n));
        } else {
            ended = true;
        }
    }
    ::close(out[0]);
    if (!ended) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (ended && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) {
        run.lines.push_back(line);
    }
    std::ifstream errors(errorsPath);
    run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    return run;
}

// Each expected text is found in a later line than the one before it; "" when all are, else the first
// that is missing.
inline std::string MissingInOrder(const Lines& lines, const Lines& expected) {
    size_t at = 0;
    for (const std::string& text : expected) {
        while (at < lines.size() && lines[at].find(text) == std::string::npos) {
            ++at;
        }
        if (at == lines.size()) {
            return text;
        }
        ++at;
    }
    return "";
}

// Lines holding the text, the script's echoed lines left out.
inline size_t Count(const Lines& lines, const std::string& text) {
    size_t n = 0;
    for (const std::string& line : lines) {
        n += line.rfind("> ", 0) != 0 && line.find(text) != std::string::npos;
    }
    return n;
}

// The lines of the last dump, indent kept.
inline Lines LastDump(const Lines& lines) {
    Lines dump;
    for (const std::string& line : lines) {
        if (line == "dump:") {
            dump.clear();
        } else if (line.rfind("  ", 0) == 0) {
            dump.push_back(line);
        }
    }
    return dump;
}

inline std::string Joined(const Lines& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

inline std::string HostScript(const std::string& name) {
    return testsupport::SourcePath("tools/host/scripts/" + name);
}

// The run ended with the status and printed each text in a later line than the one before.
inline ::testing::AssertionResult RanInOrder(const HostRun& run, const Lines& expected, int status = 0) {
    if (run.status != status) {
        return ::testing::AssertionFailure() << "status " << run.status << ", not " << status << "\n"
                                             << Joined(run.lines) << run.errors;
    }
    const std::string missing = MissingInOrder(run.lines, expected);
    if (!missing.empty()) {
        return ::testing::AssertionFailure() << "missing in order: \"" << missing << "\"\n" << Joined(run.lines);
    }
    return ::testing::AssertionSuccess();
}

// A road's scratch folder, and the writable folder that runs in a row share, as a device keeps it.
class RoadTest : public ::testing::Test {
protected:
    // Makes the writable folder the later runs use.
    void MakeWritable() {
        writable_ = scratch.file("writable");
        ASSERT_TRUE(std::filesystem::create_directories(writable_));
    }
    const std::string& Writable() const { return writable_; }
    // The script run with the launch parameter, over the writable folder once it is made.
    HostRun Run(const std::string& param, const std::string& script, int seconds = kRunSeconds) {
        std::vector<std::string> args = {"--param", param};
        if (!writable_.empty()) {
            args.insert(args.end(), {"--writable", writable_});
        }
        args.insert(args.end(), {"--script", HostScript(script)});
        return RunHost(args, scratch, seconds);
    }

    engine::testing::TempDir scratch;

private:
    std::string writable_;
};

}  // namespace hostrun
