#pragma once

#include "engine/scene/velder_entity.h"
#include "framework/core/types/generic_factory.h"
#include "game/meta/model/model_error.h"

class HUDNotificationsController;

namespace Velder {
class VelderEntity;
}

/// Shows a model error as a toast of the HUD, for developers; it makes no view of its own.
class DefaultErrorViewFactory final : public Velder::Object,
                                      public Tessaro::Utils::IGenericFactory<ModelError, Velder::VelderEntity> {
public:
    explicit DefaultErrorViewFactory(Velder::Ref<HUDNotificationsController> notifications)
        : _notifications(std::move(notifications)) {}

    bool SupportsModel(const Velder::Ref<ModelError>& model) const override { return static_cast<bool>(model); }
    Velder::Ref<Velder::VelderEntity> Create(const Velder::Ref<ModelError>& model) override;

private:
    Velder::Ref<HUDNotificationsController> _notifications;
};
