"""The weapon catalogue: order, reward pools, physics and explosion values of every weapon.

The order is the shop's: the nine starting weapons, weapon group 1 and weapon group 2 fill
one page of nine each (the coin purchase draws from the page in view), then the weapons
won as boss prizes or from the skin-progress bar.  Those two pools carry only tier 0.

Masses are in kilograms; the throw speed is fixed, so mass is what makes a throw hit hard
(a contact's impulse is its damage).  Upgrades make a weapon 15 % heavier per tier and an
explosive one stronger (force and damage x1.2 / x1.45, radius x1.1 / x1.2).
"""

from __future__ import annotations

from dataclasses import dataclass, field


@dataclass(frozen=True)
class Blast:
    force: float
    radius: float
    damage: float
    share: float  # percentage of the damage that falls off with distance
    timer: float  # seconds from the first contact


@dataclass(frozen=True)
class Weapon:
    key: str
    file: str
    mass: float
    heaviness: str  # "Light" | "Medium" | "Heavy"
    collider: str   # "box" | "sphere" | "convex"
    pool: str       # "start" | "group1" | "group2" | "prize" | "skinfill"
    blast: Blast | None = None
    roll: float = 0.0  # how the ready weapon hangs: extra tilt (degrees) about the view axis
    bounce: float = 0.0  # collider restitution (balls and tyres bounce)

    @property
    def tiers(self):
        return 1 if self.pool in ("prize", "skinfill") else 3

    @property
    def prize(self):
        return self.pool == "prize"

    @property
    def skin_fill(self):
        return self.pool == "skinfill"

    def mass_at(self, tier):
        return round(self.mass * (1.0, 1.15, 1.3)[tier], 3)

    def blast_at(self, tier):
        b = self.blast
        f = (1.0, 1.2, 1.45)[tier]
        r = (1.0, 1.1, 1.2)[tier]
        return Blast(round(b.force * f, 2), round(b.radius * r, 2), round(b.damage * f, 2), b.share, b.timer)


W = Weapon
WEAPONS = [
    # starting weapons (first shop page)
    W("Anvil", "anvil", 18.0, "Heavy", "convex", "start"),
    W("Ball", "ball", 0.45, "Light", "sphere", "start", bounce=0.7),
    W("Bomb", "bomb", 3.0, "Medium", "sphere", "start", Blast(200, 2.6, 45, 80, 0.8)),
    W("Boot", "boot", 1.2, "Medium", "box", "start"),
    W("Brick", "brick", 2.5, "Medium", "box", "start"),
    W("Clock", "clock", 1.1, "Medium", "box", "start"),
    W("CRT", "crt", 14.0, "Heavy", "box", "start"),
    W("Dynamite", "dynamite", 0.8, "Light", "box", "start", Blast(180, 2.4, 40, 80, 1.2), roll=-20),
    W("Fireworks", "fireworks", 0.5, "Light", "convex", "start", roll=-25),
    # weapon group 1 (second page)
    W("Grenade", "grenade", 0.6, "Light", "convex", "group1", Blast(150, 2.2, 35, 80, 1.0)),
    W("Hammer", "hammer", 1.4, "Medium", "box", "group1", roll=-25),
    W("Iron", "iron", 1.6, "Medium", "box", "group1"),
    W("Ketchup", "ketchup", 0.5, "Light", "convex", "group1", roll=-15),
    W("OldPhone", "old_phone", 1.8, "Medium", "box", "group1"),
    W("Plunger", "plunger", 0.7, "Light", "convex", "group1", roll=-25),
    W("Pot", "pot", 2.2, "Medium", "convex", "group1"),
    W("Present", "present", 0.9, "Light", "box", "group1"),
    W("Pumpkin", "pumpkin", 4.0, "Medium", "sphere", "group1"),
    # weapon group 2 (third page)
    W("Spade", "spade", 2.0, "Medium", "box", "group2", roll=-25),
    W("Stone", "stone", 3.5, "Medium", "convex", "group2"),
    W("Tire", "tire", 9.0, "Heavy", "convex", "group2", bounce=0.45),
    W("Toaster", "toaster", 2.0, "Medium", "box", "group2"),
    W("Torch", "torch", 0.8, "Light", "convex", "group2", roll=-25),
    W("Utensil", "utensil", 0.25, "Light", "box", "group2", roll=-25),
    W("Watermelon", "watermelon", 4.0, "Medium", "convex", "group2"),
    W("Wrench", "wrench", 0.9, "Light", "box", "group2", roll=-25),
    W("Dumbbell", "dumbbell", 10.0, "Heavy", "convex", "group2"),
    # prize (boss reward) and skin-fill weapons, tier 0 only
    W("Nokia", "nokia", 0.2, "Light", "box", "skinfill"),
    W("Barrel", "barrel", 15.0, "Heavy", "convex", "skinfill", Blast(260, 4.5, 90, 50, 0.1)),
    W("C4", "c4", 1.5, "Medium", "box", "skinfill", Blast(300, 5.0, 110, 50, 1.5)),
    W("Piggybank", "piggybank", 1.5, "Medium", "convex", "skinfill"),
    W("Shield", "shield", 4.0, "Medium", "box", "prize"),
    W("Sink", "sink", 12.0, "Heavy", "box", "skinfill"),
    W("Cake", "cake", 1.5, "Medium", "convex", "skinfill"),
    W("FireExtinquisher", "fire_extinquisher", 5.0, "Heavy", "convex", "skinfill", roll=-15),
    W("Skateboard", "skateboard", 2.5, "Medium", "box", "prize"),
    W("Crowbar", "crowbar", 2.2, "Medium", "box", "prize", roll=-25),
    W("Wilson", "wilson", 0.3, "Light", "sphere", "prize", bounce=0.6),
    W("TheRing", "the_ring", 0.2, "Light", "convex", "prize"),
    W("Snitch", "snitch", 0.2, "Light", "convex", "prize"),
    W("HolyGrenade", "holy_grenade", 1.5, "Medium", "convex", "prize", Blast(400, 6.0, 150, 40, 2.0)),
    W("WaspNest", "wasp_nest", 0.8, "Light", "convex", "skinfill"),
    W("Guitar", "guitar", 2.5, "Medium", "box", "prize", roll=-30),
    W("FlowerPot", "flower_pot", 3.0, "Medium", "convex", "skinfill"),
    W("MiniNuke", "mini_nuke", 28.0, "Heavy", "convex", "prize", Blast(1500, 30.0, 500, 25, 1.0)),
]
BY_KEY = {w.key: w for w in WEAPONS}

# The WeaponKey enumeration, value order (for checks).
ENUM_ORDER = [
    "Nokia", "Anvil", "Ball", "Barrel", "Bomb", "Boot", "Brick", "C4", "Clock", "CRT", "Dynamite", "Fireworks",
    "Grenade", "Hammer", "Iron", "Ketchup", "OldPhone", "Piggybank", "Plunger", "Pot", "Present", "Pumpkin",
    "Shield", "Sink", "Spade", "Stone", "Tire", "Toaster", "Torch", "Utensil", "Watermelon", "Wrench", "Dumbbell",
    "Cake", "FireExtinquisher", "Skateboard", "Crowbar", "Wilson", "TheRing", "Snitch", "HolyGrenade", "WaspNest",
    "Guitar", "FlowerPot", "MiniNuke",
]
GROUPS = {
    "start": ["Anvil", "Ball", "Bomb", "Boot", "Brick", "Clock", "CRT", "Dynamite", "Fireworks"],
    "group1": ["Grenade", "Hammer", "Iron", "Ketchup", "OldPhone", "Plunger", "Pot", "Present", "Pumpkin"],
    "group2": ["Spade", "Stone", "Tire", "Toaster", "Torch", "Utensil", "Watermelon", "Wrench", "Dumbbell"],
}
EXPLOSIVES = ["Bomb", "Dynamite", "Grenade", "Barrel", "C4", "HolyGrenade", "MiniNuke"]

# Weapons shown tier by tier in the preview.
TIER_PREVIEW = ["Anvil", "Bomb", "Brick", "Clock", "CRT", "Hammer", "Pumpkin", "Toaster", "Dumbbell"]
