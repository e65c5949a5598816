#include "game/services/QuarrowModules.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/core/S.h"
#include "game/services/quarrow/QuarrowPromo.h"
#include "game/ui/InGameUI.h"

void QuarrowModules::OnStart() {
    InGameUI* ui = S::InGameUI();
    if (!ui || !ui->gdprButton) return;
    if (eng::Button* b = ui->gdprButton->Get<eng::Button>()) b->AddListener([] { ShowGDPR(); });
}

void QuarrowModules::ShowGDPR() { quarrow::QuarrowPromo::ShowGDPR(); }
