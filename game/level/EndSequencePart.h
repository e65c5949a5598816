#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"

// A marker in a room or outside template: where the player leaves a finished house (the window)
// or where the next house's door is. It writes its position into the scene's EndSequence record
// on its first frame; the run out of the house reads the record after the win.
class EndSequencePart : public eng::Component {
    SH_COMPONENT(EndSequencePart)
public:
    EndSequencePiece endSequencePiece = EndSequencePiece::None;  // authored

    static void Reflect(eng::Fields<EndSequencePart>& f);

    void OnStart() override;
};
