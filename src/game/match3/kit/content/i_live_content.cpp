/*
 * Keeps the live list in step with the life of its objects, from joining through Add to leaving
 * through Kill, and compares objects by their template.
 */
#include "game/match3/kit/content/i_live_content.h"

#include "engine/core/reflection/type_builder.h"

namespace Ondrel::GameCore {

void ILiveContent::Add(const Velder::Ref<ILiveContent>& clone) {
    clone->Initialize();
    all.push_back(clone);
}

void ILiveContent::KillEverything() {
    // The walk goes over a copy, because Kill erases from `all` and would disturb a loop over the
    // list itself.
    const std::vector<Velder::Ref<ILiveContent>> living = all;
    for (const Velder::Ref<ILiveContent>& content : living) {
        if (content) {
            content->Kill();
        }
    }
    all.clear();
}

void ILiveContent::Kill() {
    const Velder::Ref<ILiveContent> self = this;
    std::erase(all, self);
    OnKill();
    Velder::Destroy(Entity());
}

bool ILiveContent::EqualContent(const Velder::Ref<ILiveContent>& content) const {
    if (!content) {
        return false;
    }
    if (content == this) {
        return true;
    }
    if (original && content->original) {
        return original == content->original;
    }
    // At most one side has an original here, so the other may be the template itself.
    return content->original == Entity() || original == content->Entity();
}

} // namespace Ondrel::GameCore
