/*
 * Queues scene loads and carries them out at the start of a frame, one after another. The
 * SceneManager functions turn names and indexes into calls on one shared SceneQueue, which holds
 * the loaded scenes, the waiting loads and the events. A load first builds the whole new tree, and
 * only then unloads old scenes, switches the active scene, moves the new roots in and tells the
 * listeners. Because building comes first, a scene file that fails to build leaves the loaded
 * scenes as they were.
 */
#include "engine/assets/scene_manager.h"

#include "engine/assets/documents.h"
#include "engine/assets/template_builder.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/core/text/strings.h"
#include "engine/core/time.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_lifecycle.h"

#include <algorithm>
#include <deque>

namespace Velder {

/// The loaded scenes, and the loads that wait their turn.
class SceneQueue {
public:
    static SceneQueue& Instance() {
        // Never freed, so calls made while static objects are being destroyed still find a live
        // queue.
        static SceneQueue& queue = *new SceneQueue;
        return queue;
    }

    Ref<SceneLoad> Enqueue(const std::string& name, LoadSceneMode mode, int frames);
    void Unload(std::vector<Scene> scenes);
    void Activate(const Scene& scene);

    bool IsLoading() const { return !_waiting.empty(); }

    // In the order of loading; UnloadScene relies on this when it picks the next active scene.
    std::vector<Scene> loaded;
    int changeFrame = -1;
    Event<const Scene&, LoadSceneMode> sceneLoaded;
    Event<const Scene&> sceneUnloaded;
    Event<const Scene&, const Scene&> activeSceneChanged;

private:
    SceneQueue() {
        // Registered when the queue is first used. The callback may call Instance() because it
        // runs in a later frame phase, after this constructor has returned.
        FrameLoop::On(FramePhase::Begin).Add([] { Instance().Advance(); });
    }

    void Advance();
    void Load(const std::string& name, LoadSceneMode mode);

    // Only the front load makes progress; the others keep their frame counts until it has left.
    std::deque<Ref<SceneLoad>> _waiting;
    int _lastId = 0;
};

namespace {

constexpr int AsyncLoadFrames = 2;
constexpr float ReadyProgress = 0.9f;

std::string FileOf(const std::string& scene) {
    return "scenes/" + scene + ".yaml";
}

// An index out of range becomes text such as "#7", so that the error from Enqueue shows the bad
// index.
std::string NameAt(int index) {
    const std::vector<std::string> names = SceneManager::SceneNames();
    return index >= 0 && index < std::ssize(names) ? names[index] : "#" + std::to_string(index);
}

int IndexOf(const std::string& name) {
    const std::vector<std::string> names = SceneManager::SceneNames();
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::vector<Ref<VelderEntity>> BuildRoots(const std::string& name) {
    TemplateBuilder builder(name);
    // Asked for before anything is built, so that the temporary holder goes away even when
    // building throws. The code below still uses the holder, so this relies on Destroy not taking
    // effect at once.
    Destroy(builder.Top());
    builder.BuildStructure(*Documents::FindFile(FileOf(name)));
    builder.ReadFields();

    std::vector<Ref<VelderEntity>> roots;
    for (const Ref<Transform>& child : builder.Top()->GetTransform()->Children()) {
        roots.push_back(child->Entity());
    }
    return roots;
}

// Each listener has its own guard instead of one around the whole event, so a failure is dealt
// with for that listener alone.
template <class... Args>
void Notify(const Event<Args...>& event, const auto&... arguments) {
    event.ForEachListener([&](const auto& listener) { Debug::Guard([&] { listener(arguments...); }); });
}

} // namespace

Ref<SceneLoad> SceneQueue::Enqueue(const std::string& name, LoadSceneMode mode, int frames) {
    // Checked at the time of the request, so an unknown name gives the caller null and never
    // enters the queue.
    if (Application::FindAsset(FileOf(name)).empty() && !Documents::IsProvided(FileOf(name))) {
        Debug::LogError("There is no scene '" + name + "'");
        return nullptr;
    }
    const Ref<SceneLoad> load = Make<SceneLoad>();
    load->_name = name;
    load->_mode = mode;
    load->_framesLeft = frames;
    _waiting.push_back(load);
    return load;
}

void SceneQueue::Advance() {
    // What a new scene asks for while it wakes has to wait for the next frame.
    for (std::size_t count = _waiting.size(); count > 0; --count) {
        // A copy of the reference, because the load is still needed after pop_front. With two
        // frames to wait, the first call sets the progress to 0.45, the second to 0.9, and the
        // third loads the scene. With none, the first call loads it.
        const Ref<SceneLoad> load = _waiting.front();
        if (load->_framesLeft > 0) {
            --load->_framesLeft;
            load->SetProgress(load->_framesLeft == 0 ? ReadyProgress : ReadyProgress / 2);
            return;
        }
        // A load held back here also holds back every load queued behind it, including those from
        // LoadScene.
        if (!load->allowSceneActivation) {
            return;
        }
        // Removed before loading, so that a scene that fails is not tried again in each frame.
        _waiting.pop_front();
        try {
            Load(load->_name, load->_mode);
        } catch (const DataException& error) {
            Debug::LogError("Cannot load the scene '" + load->_name + "': " + error.what());
        }
        // A failed load is completed too, since it has left the queue and gets no further turn.
        load->Complete();
    }
}

void SceneQueue::Load(const std::string& name, LoadSceneMode mode) {
    const std::vector<Ref<VelderEntity>> roots = BuildRoots(name);
    // The first id is 1, which keeps 0 free to mean no scene.
    const Scene scene{name, IndexOf(name), ++_lastId};
    // Read before Unload, which takes the scene out of the list that ActiveScene searches.
    const Scene previous = SceneManager::ActiveScene();
    const bool takesOver = mode == LoadSceneMode::Single || !previous.IsValid();
    if (mode == LoadSceneMode::Single) {
        SceneLifecycle::BeginSceneChange();
        // Entities made before the first scene belong to none, and go with it too.
        Unload(loaded.empty() ? std::vector<Scene>(1) : loaded);
        Time::MarkSceneLoaded();
        changeFrame = Time::FrameCount();
    }
    // The scene is listed and active before its roots move in, so code that runs as they wake
    // already finds it.
    loaded.push_back(scene);
    if (takesOver) {
        SceneLifecycle::ActiveScene() = scene.id;
    }
    SceneLifecycle::MoveToScene(roots, scene.id);
    if (takesOver) {
        Notify(activeSceneChanged, previous, scene);
    }
    Notify(sceneLoaded, scene, mode);
}

// Takes its own copy of the list, because a caller may pass `loaded` itself, which the loop below
// shrinks.
void SceneQueue::Unload(std::vector<Scene> scenes) {
    const auto findRoots = [&] {
        std::vector<Ref<SceneObject>> roots;
        for (const Scene& scene : scenes) {
            std::ranges::copy(SceneManager::RootEntities(scene), std::back_inserter(roots));
        }
        return roots;
    };
    // The second round takes what the destroy hooks have made.
    SceneLifecycle::DestroyNow(findRoots());
    SceneLifecycle::DestroyNow(findRoots());
    for (const Scene& scene : scenes) {
        // Only a scene that was really in the list is announced, so the empty scene and repeated
        // entries raise no event. It is already gone from the list when listeners run.
        if (std::erase(loaded, scene) > 0) {
            Notify(sceneUnloaded, scene);
        }
    }
}

void SceneQueue::Activate(const Scene& scene) {
    const Scene previous = SceneManager::ActiveScene();
    // The exchange stores the new id and returns the old one, so activating the active scene again
    // raises no event.
    if (std::exchange(SceneLifecycle::ActiveScene(), scene.id) != scene.id) {
        Notify(activeSceneChanged, previous, scene);
    }
}

namespace SceneManager {

namespace {

// Gives a copy of the first match, or an invalid scene. When one scene is loaded twice, a search
// by name finds the earlier load.
template <class Key>
Scene FindLoaded(const Key& key, Key Scene::* member) {
    const std::vector<Scene>& loaded = SceneQueue::Instance().loaded;
    const auto found = std::ranges::find(loaded, key, member);
    return found == loaded.end() ? Scene() : *found;
}

} // namespace

void LoadScene(const std::string& name, LoadSceneMode mode) {
    // Zero frames means the next Advance, unless an earlier load still blocks the front.
    SceneQueue::Instance().Enqueue(name, mode, 0);
}

void LoadScene(int index, LoadSceneMode mode) {
    LoadScene(NameAt(index), mode);
}

void ReadAhead(const std::string& name) {
    Documents::ReadAhead(FileOf(name));
}

Ref<SceneLoad> LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return SceneQueue::Instance().Enqueue(name, mode, AsyncLoadFrames);
}

Ref<SceneLoad> LoadSceneAsync(int index, LoadSceneMode mode) {
    return LoadSceneAsync(NameAt(index), mode);
}

void UnloadScene(const Scene& scene) {
    if (!scene.IsValid()) {
        return;
    }
    SceneQueue& queue = SceneQueue::Instance();
    queue.Unload({scene});
    // Still valid when some other scene was unloaded. Otherwise the scene loaded longest ago takes
    // over, or none.
    if (!ActiveScene().IsValid()) {
        queue.Activate(queue.loaded.empty() ? Scene() : queue.loaded.front());
    }
}

Scene ActiveScene() {
    return FindLoaded(SceneLifecycle::ActiveScene(), &Scene::id);
}

void SetActiveScene(const Scene& scene) {
    if (!FindLoaded(scene.id, &Scene::id).IsValid()) {
        throw ArgumentException("The scene '" + scene.name + "' is not loaded");
    }
    SceneQueue::Instance().Activate(scene);
}

std::vector<Scene> LoadedScenes() {
    return SceneQueue::Instance().loaded;
}

Scene FindScene(const std::string& name) {
    return FindLoaded(name, &Scene::name);
}

std::vector<Ref<VelderEntity>> RootEntities(const Scene& scene) {
    std::vector<Ref<VelderEntity>> roots;
    for (VelderEntity* root : SceneLifecycle::Roots()) {
        // Only the id counts, so a default Scene finds the entities that belong to no scene.
        if (SceneLifecycle::SceneOf(*root) == scene.id) {
            roots.push_back(root);
        }
    }
    return roots;
}

std::vector<std::string> SceneNames() {
    // An order file that cannot be read counts as empty text, so scenes still load by name and get
    // the index -1.
    return Strings::Split(Files::Read(Application::FindAsset("scenes/order.txt")).value_or(""), '\n', true);
}

bool IsLoading() {
    return SceneQueue::Instance().IsLoading();
}

int SceneChangeFrame() {
    return SceneQueue::Instance().changeFrame;
}

Event<const Scene&, LoadSceneMode>& SceneLoaded() {
    return SceneQueue::Instance().sceneLoaded;
}

Event<const Scene&>& SceneUnloaded() {
    return SceneQueue::Instance().sceneUnloaded;
}

Event<const Scene&, const Scene&>& ActiveSceneChanged() {
    return SceneQueue::Instance().activeSceneChanged;
}

} // namespace SceneManager
} // namespace Velder
