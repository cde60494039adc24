#pragma once

/// A content that the player can neither swap nor fire.
class INotInteractuable {
public:
    virtual ~INotInteractuable() = default;
};
