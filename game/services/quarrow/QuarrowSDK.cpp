#include "game/services/quarrow/QuarrowSDK.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/services/quarrow/AdvertisementManager.h"

void QuarrowSDK::OnCreate() {
    if (instance && instance != this) {
        // A later level scene's copy: the program's entry already runs.
        scene().Destroy(&object());
        return;
    }
    instance = this;
    object().SurviveLoads();
    advertisement = object().Add<::AdvertisementManager>();
    advertisement->Initialize();
}

void QuarrowSDK::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    advertisement = nullptr;
}
