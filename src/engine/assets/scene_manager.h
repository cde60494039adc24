#pragma once

#include "engine/scene/async_operation.h"

namespace Velder {

class VelderEntity;

enum class LoadSceneMode { Single, Additive };

struct Scene {
    std::string name;
    /// Its place in `scenes/order.txt`, or -1.
    int index = -1;
    /// Tells apart two loads of one scene; 0 for no scene.
    int id = 0;

    bool IsValid() const { return id != 0; }
    bool operator==(const Scene&) const = default;
};

/// A scene on its way in.
class SceneLoad final : public AsyncOperation {
public:
    /// While this is false the load rests at a progress of 0.9.
    bool allowSceneActivation = true;

private:
    friend class SceneQueue;

    std::string _name;
    LoadSceneMode _mode = LoadSceneMode::Single;
    int _framesLeft = 0;
};

/// Loads `scenes/<name>.yaml`. An unknown or damaged scene is logged as an error and changes nothing.
namespace SceneManager {

/// The change happens at the start of the next frame, so that the caller's own scene is whole until it returns.
void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
void LoadScene(int index, LoadSceneMode mode = LoadSceneMode::Single);
/// Has the scene's file and the templates that it names parsed on a background thread, for a load that comes a few
/// frames later.
void ReadAhead(const std::string& name);
/// Takes a few frames. Empty for an unknown scene.
Ref<SceneLoad> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
Ref<SceneLoad> LoadSceneAsync(int index, LoadSceneMode mode = LoadSceneMode::Single);
void UnloadScene(const Scene& scene);

/// Where new entities go.
Scene ActiveScene();
void SetActiveScene(const Scene& scene);
std::vector<Scene> LoadedScenes();
/// Invalid when no such scene is loaded.
Scene FindScene(const std::string& name);
std::vector<Ref<VelderEntity>> RootEntities(const Scene& scene);
/// The names in `scenes/order.txt`.
std::vector<std::string> SceneNames();
/// Whether a load waits its turn.
bool IsLoading();
/// The frame of the latest load that replaced the loaded scenes; -1 before the first.
int SceneChangeFrame();

/// After the scene's objects have woken, before they start.
Event<const Scene&, LoadSceneMode>& SceneLoaded();
Event<const Scene&>& SceneUnloaded();
/// The previous and the new scene.
Event<const Scene&, const Scene&>& ActiveSceneChanged();

} // namespace SceneManager
} // namespace Velder
