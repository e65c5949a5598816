#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"

class Breakable;

// The root of a group of breakables: says what kind of thing the group is and counts its
// load-bearing members. When the last load-bearing member breaks, every ordinary member breaks
// with it; independent members live and break on their own.
class BreakableParent : public eng::Component {
    SH_COMPONENT(BreakableParent)
public:
    BreakableType breakableType = BreakableType::SmallObject;
    bool hasLargeTexture = false;         // small objects only: the textured object material
    std::vector<Breakable*> breakables;   // ordinary members, in the order they joined
    int hitPoints = 0;                    // unbroken load-bearing members
    bool activated = false;               // nothing sets it; the switch-on step reads it

    static void Reflect(eng::Fields<BreakableParent>& f);

    void AddBreakable(Breakable* breakable) { addBreakable(breakable); }
    void IncreaseHitPoints() { increaseHitPoints(); }
    void ReceiveDamage() { receiveDamage(); }

    void OnStart() override;

private:
    void addBreakable(Breakable* breakable);
    void increaseHitPoints();
    void receiveDamage();
    // The collapse: every ordinary member still whole breaks now, in the order they joined.
    void BreakChildren();
    // Switches the ordinary members on half a second after the group's first frame.
    eng::Sequence activateMembers();
};
