#pragma once

/// What a dragon is made of.
enum class Element { Nature, Fire, Water, Ice, Light, Electric };
