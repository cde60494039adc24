#include "game/meta/map/dragons_manager.h"

#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/map/buildings/buildings_core_manager.h"

using namespace Velder;

DragonsManager::DragonsManager(Ref<DragonsTypeModel> dragonsConfig, Ref<DragonsModel> dragonsModel,
                               Weak<BuildingsCoreManager> buildingsManager)
    : _dragonsModel(std::move(dragonsModel)),
      _dragonsConfig(std::move(dragonsConfig)),
      _buildingsManager(std::move(buildingsManager)) {}
