#pragma once

/// Fits the allocator to how the game uses memory. Called first thing in a program, before any thread starts: a thread
/// that has already allocated keeps the pool it was given.
void ApplyAllocatorSettings();
