// One engine pass over a scene of 10,000 nodes: with 1,000 running actions, against the same pass with none.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"

namespace {

using namespace engine;

constexpr int kGroups = 100;
constexpr int kNodesPerGroup = 100;  // 100 x 100 = 10,000 nodes under the scene
constexpr int kRunningActions = 1000;

// A mix of the kinds the app runs, each repeating so the count stays put.
ActionInterval* loopingAction(int i) {
    // The kinds take turns, so 1,000 actions give 250 of each. RepeatForever keeps them all
    // running, which the count check before the timed loop relies on. The move goes 10 right and
    // 10 back, so a node ends each round where it began.
    switch (i % 4) {
        case 0: return RepeatForever::create(Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)),
                                                               MoveBy::create(0.5f, Vec2(-10, 0))}));
        case 1: return RepeatForever::create(Sequence::create({ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f),
                                                               CallFunc::create([] {})}));
        case 2: return RepeatForever::create(Sequence::create({FadeOut::create(0.2f), FadeIn::create(0.2f),
                                                               DelayTime::create(0.1f)}));
        default: return RepeatForever::create(Spawn::create({EaseBounceOut::create(RotateBy::create(1.0f, 90)),
                                                             TintBy::create(1.0f, -10, -10, -10)}));
    }
}

void runPassBenchmark(benchmark::State& state, int actions) {
    testing::EngineScope scope;
    testing::installView(Size(1920, 1080), Size(1136, 640));
    Scene* scene = Scene::create();
    std::vector<Node*> nodes;
    for (int g = 0; g < kGroups; ++g) {
        Layer* group = Layer::create();
        // Order values cycle through 0 to 2 here and 0 to 4 for the nodes below, so siblings are
        // not added in sorted order.
        scene->addChild(group, g % 3);
        for (int n = 0; n < kNodesPerGroup; ++n) {
            Node* node = Node::create();
            node->setPosition(static_cast<float>(n * 10), static_cast<float>(g * 6));
            node->setContentSize(Size(10, 10));
            group->addChild(node, n % 5);
            nodes.push_back(node);
        }
    }
    Director::getInstance()->runWithScene(scene);
    // This pass and the one after the actions are attached run before the timed loop, so work done
    // only on a first pass stays out of the figures.
    testing::runPasses(1);
    // Spreads the actions evenly over the scene: with 1,000 of them, i = 1 lands on node 10 and i
    // = 999 on node 9,990. Multiplying before dividing keeps the spread even for other counts, and
    // with 0 actions the body, and so the division, never runs. No node gets two actions while
    // there are at most as many actions as nodes.
    for (int i = 0; i < actions; ++i) nodes[static_cast<std::size_t>(i) * nodes.size() / actions]->runAction(loopingAction(i));
    testing::runPasses(1);
    // A run with the wrong load is marked as failed, and the reporter then leaves it out of the
    // summary.
    if (Director::getInstance()->getActionManager()->getNumberOfRunningActions() != static_cast<std::size_t>(actions)) {
        state.SkipWithError("the actions did not start");
        return;
    }
    for (auto _ : state) {
        // A fixed step of a sixtieth of a second moves the actions equally far in each iteration,
        // however long the pass really took.
        Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
    state.counters["actions"] = actions;
}

void BM_Pass_10000Nodes_1000Actions(benchmark::State& state) { runPassBenchmark(state, kRunningActions); }
void BM_Pass_10000Nodes_NoActions(benchmark::State& state) { runPassBenchmark(state, 0); }

BENCHMARK(BM_Pass_10000Nodes_1000Actions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pass_10000Nodes_NoActions)->Unit(benchmark::kMicrosecond);

// Prints as usual, then the time per pass of both and the cost per running action.
class PassReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates such as mean and median, present when repetitions are asked for, are
            // passed over. With repetitions the last one reported is the time kept.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // Adjusted times are in the benchmark's unit (microseconds here).
                _times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() {
        // The keys are the benchmark functions' names and must change with them. When a filter or
        // a failure leaves one out, there is nothing to compare and no summary is printed.
        auto with = _times.find("BM_Pass_10000Nodes_1000Actions");
        auto without = _times.find("BM_Pass_10000Nodes_NoActions");
        if (with == _times.end() || without == _times.end()) return;
        std::printf("time per pass, 10,000 nodes: %.1f us with %d running actions, %.1f us with none\n",
                    with->second, kRunningActions, without->second);
        // If the passes took 900 us and 400 us, this would print 500 / 1,000 = 0.500 us.
        std::printf("cost per running action: %.3f us per pass\n", (with->second - without->second) / kRunningActions);
    }

private:
    std::map<std::string, double> _times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PassReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
