#pragma once

#include "engine/scene/velder_behaviour.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

/// Records the native events that reach its object.
class NativeEventInbox final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NativeEventInbox>& type);

    std::vector<std::string> Received;

private:
    void Receive(const std::string& message) { Received.push_back(message); }
};

class HostTest : public Testing::EngineTest {
protected:
    void ListenForEvents();
    /// Runs a frame and hands out the events that have arrived since the last call.
    std::vector<std::string> NextEvents();

    Velder::Ref<NativeEventInbox> inbox;
};
