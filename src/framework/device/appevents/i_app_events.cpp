/*
 * Carries out restart, quit and kill for all implementations of the interface. Restarting and
 * killing trigger their event first, while the running scene or process is still there; quitting
 * triggers none here.
 */
#include "framework/device/appevents/i_app_events.h"

#include "engine/assets/scene_manager.h"
#include "framework/collections/native/android_context.h"
#include "host/android/java_object.h"

using namespace Velder;
namespace AndroidContext = Tessaro::Base::AndroidContext;

namespace Tessaro::AppEvents {

void IAppEvents::RestartGame(int sceneIndex) {
    TriggerGameWillRestart();
    SceneManager::LoadScene(sceneIndex);
}

void IAppEvents::RestartGame(const std::string& sceneName) {
    TriggerGameWillRestart();
    SceneManager::LoadScene(sceneName);
}

bool IAppEvents::QuitGame() {
    // The argument true lets the task move back even when this activity is not its root.
    return AndroidContext::CurrentActivity().Call<bool>("moveTaskToBack", true);
}

void IAppEvents::KillGame() {
    // Must come first, since nothing runs after killProcess.
    TriggerApplicationQuit();
    try {
        AndroidContext::CurrentActivity().Call("finishAndRemoveTask");
    } catch (const Host::JavaException&) {
        // Old Android versions lack the method; the process ends all the same.
    }
    const Host::JavaClass process("android.os.Process");
    process.CallStatic("killProcess", process.CallStatic<int>("myPid"));
}

} // namespace Tessaro::AppEvents
