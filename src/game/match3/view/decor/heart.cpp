/*
 * Shows or hides one heart each frame by comparing its place in the row with the player's life
 * count. The lives manager is looked up once in Awake; without it the heart stays opaque.
 */
#include "game/match3/view/decor/heart.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_manager.h"

using namespace Velder;

VELDER_REGISTER(Heart);

void Heart::Describe(TypeBuilder<Heart>& type) {
    type.Field("number", &Heart::number);
}

void Heart::Awake() {
    _image = Entity()->GetComponent<Image>();
    _image->SetAlpha(1);
    if (const auto hub = Tessaro::Dependency::Services::Resolve<PlayerManager>({}, nullptr)) {
        _lives = hub->LivesManager;
    }
}

void Heart::Update() {
    if (!_lives) {
        return;
    }
    // With 3 lives, hearts 0 to 2 are opaque and 4 onwards are clear.
    const int lives = _lives->LivesAmount();
    // The heart next in line to be refilled keeps whatever it shows.
    if (_lives->HasMaxLives() || number < lives) {
        _image->SetAlpha(1);
    } else if (number > lives) {
        _image->SetAlpha(0);
    }
}
