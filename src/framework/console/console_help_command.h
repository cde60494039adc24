#pragma once

#include "framework/console/console_command.h"

namespace Tessaro::Console {

class ConsoleApplication;

/// Lists the application's commands, or the options of the command named after it.
class ConsoleHelpCommand final : public ConsoleCommand {
public:
    explicit ConsoleHelpCommand(const Velder::Weak<ConsoleApplication>& app) : _app(app) {}

    void Define() override;
    void Execute() override;

private:
    Velder::Weak<ConsoleApplication> _app;
};

} // namespace Tessaro::Console
