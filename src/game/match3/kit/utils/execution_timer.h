#pragma once

#include <string>
#include <vector>

namespace Ondrel::GameCore {

/// A stopwatch that logs its checkpoints when it goes out of scope.
class ExecutionTimer {
public:
    explicit ExecutionTimer(std::string title);
    ExecutionTimer(const ExecutionTimer&) = delete;
    ~ExecutionTimer();

    void Flash(std::string name = {});

private:
    struct Checkpoint {
        double time = 0;
        std::string name;
    };

    double ElapsedMilliseconds() const;
    std::string Report() const;

    double _start;
    std::string _title;
    std::vector<Checkpoint> _checkpoints;
};

} // namespace Ondrel::GameCore
