#pragma once

#include "engine/scene/velder_behaviour.h"

/// Marks a place with a yellow cube while gizmos are shown.
class GizmoRectangle final : public Velder::VelderBehaviour {
private:
    void OnDrawGizmos() override;
};

/// A list of records for trying things out in a scene. The game does not read it.
class CustomList final : public Velder::VelderBehaviour {
public:
    struct MyClass {
        static void Describe(Velder::TypeBuilder<MyClass>& type);

        Velder::Weak<Velder::VelderEntity> AnGO;
        int AnInt = 0;
        float AnFloat = 0;
        Velder::Vector3 AnVector3;
        std::vector<int> AnIntArray;
    };

    static void Describe(Velder::TypeBuilder<CustomList>& type);

    void AddNew() { MyList.emplace_back(); }
    void Remove(int index);

    std::vector<MyClass> MyList;
};
