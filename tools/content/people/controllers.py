"""The five action controllers of a person, as controller data for the engine's Animator.

Every controller shares the knock-down part: any state -> Fall on "Down" (it may restart
Fall, so each "Down" is taken); Fall -> GetUpBack / GetUpFront on "GetUp" by "GetUpOnBack";
after getting up, a freak-out ("Freakout") jumps up and plays taunt "RandomTauntIndex"
(0-2), otherwise the person goes straight back to its action.  "SwitchBasicMove" steps
through the action's moves.  Sitting returns to its seat unless "StopSitting" is set (then
it stands and looks around); Sleeping never lies down again after a knock-down.
"display" and "showcase" are for display models (shop cards, the large preview, rewards):
moves in turn by exit time.
"""

from __future__ import annotations

CLIPS = "meshes/people/animations.gltf#"

PARAMETERS = [
    {"name": "Down", "type": "Trigger"},
    {"name": "GetUp", "type": "Trigger"},
    {"name": "SwitchBasicMove", "type": "Trigger"},
    {"name": "GetUpOnBack", "type": "Bool", "defaultValue": False},
    {"name": "Freakout", "type": "Bool", "defaultValue": False},
    {"name": "StopSitting", "type": "Bool", "defaultValue": False},
    {"name": "RandomTauntIndex", "type": "Int", "defaultValue": 0},
]

MOVE_FADE = 0.4


def state(name, clip=None, loop=True, speed=1.0):
    s = {"name": name, "clip": CLIPS + (clip or name), "loop": loop}
    if speed != 1.0:
        s["speed"] = speed
    return s


def cond(param, mode="If", value=None):
    c = {"param": param}
    if mode != "If":
        c["mode"] = mode
    if value is not None:
        c["value"] = value
    return c


def tr(a, b, duration, exit_time=None, conditions=(), to_self=False):
    t = {"from": a, "to": b, "duration": duration}
    if exit_time is not None:
        t["exitTime"] = exit_time
    if conditions:
        t["conditions"] = list(conditions)
    if to_self:
        t["canTransitionToSelf"] = True
    return t


def cycle(moves):
    """Each move to the next on SwitchBasicMove, round the list."""
    return [tr(moves[i], moves[(i + 1) % len(moves)], MOVE_FADE, conditions=[cond("SwitchBasicMove")])
            for i in range(len(moves))] if len(moves) > 1 else []


def knockdown(returns):
    """The shared knock-down part. returns: [(extra conditions, state)] checked in order."""
    states = [state("Fall"), state("GetUpBack", loop=False), state("GetUpFront", loop=False),
              state("FreakOut", loop=False)] + [state("Taunt%d" % i, loop=False) for i in range(3)]
    ts = [tr("*", "Fall", 0.15, conditions=[cond("Down")], to_self=True),
          tr("Fall", "GetUpBack", 0.0, conditions=[cond("GetUp"), cond("GetUpOnBack")]),
          tr("Fall", "GetUpFront", 0.0, conditions=[cond("GetUp"), cond("GetUpOnBack", "IfNot")])]
    for g in ("GetUpBack", "GetUpFront"):
        ts.append(tr(g, "FreakOut", 0.15, exit_time=0.88, conditions=[cond("Freakout")]))
        for extra, target in returns:
            ts.append(tr(g, target, 0.3, exit_time=0.88, conditions=[cond("Freakout", "IfNot")] + extra))
    for i in range(3):
        ts.append(tr("FreakOut", "Taunt%d" % i, 0.15, exit_time=0.85,
                     conditions=[cond("RandomTauntIndex", "Equals", i)]))
    # An index outside 0-2 still ends the freak-out.
    ts.append(tr("FreakOut", "Taunt0", 0.15, exit_time=0.98))
    for i in range(3):
        for extra, target in returns:
            ts.append(tr("Taunt%d" % i, target, 0.3, exit_time=0.9, conditions=extra))
    return states, ts


def controller(entry, moves, returns, extra_states=(), extra_transitions=()):
    k_states, k_trans = knockdown(returns)
    return {"entry": entry, "parameters": PARAMETERS,
            "states": [state(m) for m in moves] + list(extra_states) + k_states,
            "transitions": cycle(moves) + list(extra_transitions) + k_trans}


def display(moves, exits):
    """A display model's controller (shop cards, reward previews): moves in turn, each for a
    number of its loops, no parameters needed."""
    return {"entry": moves[0], "parameters": PARAMETERS, "states": [state(m) for m in moves],
            "transitions": [tr(moves[i], moves[(i + 1) % len(moves)], MOVE_FADE, exit_time=exits[i])
                            for i in range(len(moves))]}


def all_controllers():
    look = ["LookAround1", "LookAround2", "Idle"]
    return {
        # Display models: a calm card pose and a livelier large preview.
        "display": display(["Idle", "LookAround2", "LookAround1"], [2.0, 3.0, 1.0]),
        "showcase": display(["SillyDance1", "SillyDance3", "SillyDance2"], [3.0, 4.0, 4.0]),
        "breakdancing": controller("Breakdance1", ["Breakdance1", "Breakdance2", "Breakdance3"], [([], "Breakdance1")]),
        "sillydancing": controller("SillyDance1", ["SillyDance1", "SillyDance2", "SillyDance3"], [([], "SillyDance1")]),
        "sitting": controller("Sit1", ["Sit1", "Sit2"],
                              [([cond("StopSitting", "IfNot")], "Sit1"), ([cond("StopSitting")], "LookAround1")],
                              extra_states=[state(m) for m in look], extra_transitions=cycle(look)),
        "lookingaround": controller("LookAround1", look, [([], "LookAround1")]),
        "sleeping": controller("Sleep1", ["Sleep1", "Sleep2"], [([], "LookAround1")],
                               extra_states=[state(m) for m in look], extra_transitions=cycle(look)),
    }
