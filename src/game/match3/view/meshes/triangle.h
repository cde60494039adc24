#pragma once

/// One triangle of a mesh being built, by the indices of its vertices.
struct Triangle {
    Triangle() = default;
    Triangle(int a, int b, int c) : a(a), b(b), c(c) {}

    int a = 0;
    int b = 0;
    int c = 0;
};
