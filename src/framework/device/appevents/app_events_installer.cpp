#include "framework/device/appevents/app_events_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "framework/device/appevents/tessaro_app_events.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::AppEvents {
namespace {

Ref<IAppEvents> CreateAppEvents(IResolutionContainer& container) {
    return Make<TessaroAppEvents>(container.Resolve<Transform>());
}

} // namespace

VELDER_REGISTER(AppEventsInstaller);

void AppEventsInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IAppEvents>().ToMethod(&CreateAppEvents);
    container.Bind<IDisposable>().ToLookup<IAppEvents>();
}

} // namespace Tessaro::AppEvents
