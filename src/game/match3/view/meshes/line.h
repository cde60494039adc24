#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Mesh;
}

struct Triangle;

/// A flat band through a list of points. Its mesh is rebuilt at most once a frame.
class Line final : public Velder::VelderBehaviour {
public:
    /// One band with mitred joins, a quad for every segment, or a quad for every second segment.
    enum class ConnectionType { Thread, Chain, Brick };

    static void Describe(Velder::TypeBuilder<Line>& type);

    float Thickness() const { return _thickness; }
    void SetThickness(float thickness);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);

    void AddPoint(Velder::Vector2 point);
    void ChangePoint(int index, Velder::Vector2 point);
    void Clear();
    /// Rebuilds at once.
    void Refresh();
    /// Past an end it wraps round in a loop, and otherwise goes straight on for one step.
    Velder::Vector2 GetPoint(const std::vector<Velder::Vector2>& path, int index) const;

    ConnectionType type = ConnectionType::Thread;
    /// Steps per segment of a thread; it is curved from 2 up.
    int smooth = 0;
    float smoothPower = 0.33f;
    std::vector<Velder::Vector2> points;

private:
    void Update() override;
    void RefreshThread();
    void RefreshBrick();
    std::vector<Velder::Vector2> SmoothedPoints() const;
    Velder::Vector2 MitreOffset(const std::vector<Velder::Vector2>& path, int index) const;
    void Show(std::vector<Velder::Vector3> vertices, std::vector<Velder::Vector2> uvs,
              const std::vector<Triangle>& triangles);

    Velder::Ref<Velder::Mesh> _mesh;
    float _thickness = 1;
    bool _loop = false;
    /// Set at first: a line read from scene data has no mesh yet, and its first frame builds one.
    bool _changed = true;
};
