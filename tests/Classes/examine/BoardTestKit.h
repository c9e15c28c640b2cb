#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "../apputil/SceneFixture.h"
#include "../sound/SoundTestKit.h"
#include "ExamineTestKit.h"
#include "TestPaths.h"
#include "engine/2d/Node.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBasic.h"
#include "fmod/fmod.hpp"
#include "util/FileManager.h"
#include "util/SoundConfigUtil.h"

namespace examinetest {

// The frame's side of the contract, scripted: it writes down every report and, as the real frame does,
// advances the board before SendAnswer returns; after the last group it disposes the board and lets go of it
// from inside SendComplete.
class ScriptedFrame : public ExamineBasic::IDelegate {
public:
    void SendAnswer(int id, int right, const std::string& answer) override {
        reports.push_back("answer " + std::to_string(id) + " " + std::to_string(right) + " " + answer);
        if (board && advanceOnAnswer) {
            board->Next();
        }
    }
    void SendComplete() override {
        reports.push_back("complete");
        if (++group < groups.Count()) {
            board->NextGroup();
            return;
        }
        reports.push_back("end");
        ExamineBasic* last = board;
        last->Dispose();
        board = nullptr;  // the board's own reference carries it to the end of its call
    }
    void SendError(ExamineModel::ExamineError error) override {
        reports.push_back("error " + std::to_string(static_cast<int>(error)));
    }
    CUtlVector<NiPointer<ExamineModel>>& GetList() override { return groups[group]; }
    CUtlVector<std::string>& GetOtherList() override { return other; }
    int& GetType() override { return type; }

    void AddGroup(std::initializer_list<NiPointer<ExamineModel>> questions) {
        ExamineGroup g;
        for (const NiPointer<ExamineModel>& q : questions) {
            g.AddToTail(q);
        }
        groups.AddToTail(std::move(g));
    }

    // Builds the board and puts its root into content, as the frame does.
    bool Start(ExamineBasic* made, engine::Node* content) {
        board = made;
        if (!board->Init()) {
            return false;
        }
        content->removeAllChildren();
        content->addChild(board->GetRootNode());
        return true;
    }

    ExamineSet groups;
    int group = 0;
    int type = 0;
    CUtlVector<std::string> other;
    NiPointer<ExamineBasic> board;
    bool advanceOnAnswer = true;
    std::vector<std::string> reports;
};

// A running scene with the shipped layouts, the sound system, the picture root and an empty cache.
class BoardTest : public apputil_test::SceneTest {
protected:
    BoardTest() {
        FMOD::standin::Reset();
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
    }
    ~BoardTest() override {
        frame.board = nullptr;
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
    }
    void SetUp() override {
        SceneTest::SetUp();
        content = engine::Node::create();
        scene_->addChild(content);
    }

    // A picture in the cache under its URL.
    static std::string CachedPicture(const std::string& path) {
        const std::string url = std::string(kPictureRoot) + path;
        std::ifstream in(testsupport::SourcePath("tools/devserver/data/files/sample/dot.png"), std::ios::binary);
        std::ofstream(tsly::GetFilePath(url), std::ios::binary) << in.rdbuf();
        return url;
    }
    // A sound in the cache under its URL (a short WAV, which the FMOD stand-in reads).
    static std::string CachedSound(const std::string& path, int ms) {
        const std::string url = std::string(kPictureRoot) + path;
        soundtest::WriteWav(tsly::GetFilePath(url), ms);
        return url;
    }

    // The visible option or cell whose "txt" reads text, or null.
    static engine::ui::Widget* Showing(const std::string& text, engine::Node* root = nullptr) {
        engine::Node* from = root ? root : engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : from->getChildren()) {
            auto* widget = dynamic_cast<engine::ui::Widget*>(child);
            auto* label = widget ? dynamic_cast<engine::ui::Text*>(widget->getChildByName("txt")) : nullptr;
            if (widget && label && widget->isVisible() && label->getString() == text) {
                return widget;
            }
            if (engine::ui::Widget* found = Showing(text, child)) {
                return found;
            }
        }
        return nullptr;
    }
    static bool TapNode(engine::Node* node) {
        if (!node) {
            return false;
        }
        engine::testing::tapAt(engine::testing::worldCenter(node));
        return true;
    }
    static bool TapShowing(const std::string& text) { return TapNode(Showing(text)); }
    // The texts of the visible options "btn0" to "btn<places - 1>", in button order ("-" for a hidden one).
    static std::vector<std::string> ShownOptions(int places) {
        std::vector<std::string> out;
        for (int i = 0; i < places; ++i) {
            auto* button = engine::testing::find<engine::ui::Widget>("btn" + std::to_string(i));
            auto* label = button ? dynamic_cast<engine::ui::Text*>(button->getChildByName("txt")) : nullptr;
            out.push_back(button && button->isVisible() && label ? label->getString() : "-");
        }
        return out;
    }
    static void Settle() { engine::testing::advance(0.35); }

    examinetest::RootsScope roots;
    ScriptedFrame frame;
    engine::Node* content = nullptr;
};

}  // namespace examinetest
