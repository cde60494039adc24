#pragma once

#include <string>

namespace Tessaro::TimelinePlayables {

/// What the audio track plays its sounds with. The application binds one.
class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    virtual void PlaySound(const std::string& name) = 0;
};

} // namespace Tessaro::TimelinePlayables
