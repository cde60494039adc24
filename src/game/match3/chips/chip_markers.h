#pragma once

/// A chip that is neither detached nor hit when it is swapped into a mix.
class INoDestroyAfterSwap {
public:
    virtual ~INoDestroyAfterSwap() = default;
};

/// A content at whose cell the explosions of special pieces stop.
class IBlockSpecialPieceExplosion {
public:
    virtual ~IBlockSpecialPieceExplosion() = default;
};

/// A chip that a reshuffle may move.
class IShuffled {
public:
    virtual ~IShuffled() = default;

    /// It is lifted above its neighbours until it lands.
    bool hasShuffled = false;
};

/// A special piece that stays visible through its own mixing routine and removes itself at its end.
class INoHideAfterMixing {
public:
    virtual ~INoHideAfterMixing() = default;
};
