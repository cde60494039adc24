#pragma once

#include "engine/core/application.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

/// Gives the tests of the device services a log of what their callbacks saw.
class DeviceTest : public Testing::EngineTest {
protected:
    static void RunOn(Velder::RuntimePlatform platform) { Velder::Application::Settings().platform = platform; }

    Velder::Delegate<void()> Note(std::string entry) {
        return {&owner, [this, entry] { notes.push_back(entry); }};
    }

    std::vector<std::string> TakeNotes() { return std::exchange(notes, {}); }

    Velder::Object owner;
    std::vector<std::string> notes;
};
