"""The looks of the character skins: generic characters of our own, one function per key.

Each returns a Builder with the whole figure.  Keys follow the catalogue's CharacterKey
names; the look behind a key is ours (a chef, a ninja, a farmer, ...), not the character
the key's name may suggest.
"""

from __future__ import annotations

from body import Builder, body, both

LOOKS = {}
HATS_OF = {}  # key -> hat names worn with the look (all of them, in order)


def look(key, hats=()):
    def deco(fn):
        LOOKS[key] = fn
        HATS_OF[key] = list(hats)
        return fn
    return deco


def build(key):
    b = Builder()
    LOOKS[key](b)
    return b


def stripes(b, joint, y0, y1, width, depth, x=0.0, swatch="white", n=2, z=0.0):
    step = (y1 - y0) / (2 * n)
    for i in range(n):
        y = y0 + step * (2 * i + 1.5)
        b.box(joint, (width, step, depth), (x, y, z), swatch)


def sleeves_stripes(b, swatch):
    def s(side, x):
        b.box("UpperArm." + side, (0.13, 0.04, 0.13), (0.21 * x, 1.38, 0), swatch)
        b.box("UpperArm." + side, (0.13, 0.04, 0.13), (0.21 * x, 1.26, 0), swatch)
    both(s)


# The common body, dressed by the cloth texture (and one hat of the Normal record).
@look("Normal", hats=("cap", "beanie", "fedora", "party_hat", "bowler", "headband"))
def normal(b):
    body(b, {})


# A burglar: striped jumper, eye mask, black beanie, gloves.
@look("Robber", hats=("beanie_black",))
def robber(b):
    body(b, {"skin": "skin_light", "face": "skin_light", "neck": "skin_light", "forearm": "black", "hand": "black",
             "shirt": "black", "sleeve": "black", "collar": "black", "pants": "grey_dark", "belt": "black",
             "shoes": "black", "hair_top": "black", "hair_back": "brown_dark", "hair": "brown_dark",
             "eye": "white", "mouth": "red_dark"})
    stripes(b, "Chest", 1.2, 1.46, 0.41, 0.235, swatch="white", n=2)
    stripes(b, "Spine", 1.03, 1.2, 0.33, 0.21, swatch="white", n=1)
    sleeves_stripes(b, "white")
    b.box("Head", (0.235, 0.06, 0.235), (0, 1.68, 0.0), "black")  # the mask band
    b.box("Head", (0.05, 0.03, 0.012), (0.05, 1.68, 0.119), "white")
    b.box("Head", (0.05, 0.03, 0.012), (-0.05, 1.68, 0.119), "white")
    b.box("Chest", (0.16, 0.22, 0.12), (0.0, 1.3, -0.17), "brown")  # loot sack on the back


# An executive: navy suit, white shirt, red tie, slick hair.
@look("Boss", hats=())
def boss(b):
    body(b, {"skin": "skin_mid", "face": "skin_mid", "neck": "skin_mid", "hand": "skin_mid", "forearm": "navy",
             "shirt": "navy", "sleeve": "navy", "collar": "white", "pants": "navy", "belt": "black",
             "shoes": "black", "hair_top": "black", "hair_back": "black", "hair": "black"})
    b.box("Chest", (0.12, 0.24, 0.012), (0, 1.34, 0.117), "white")
    b.box("Chest", (0.04, 0.2, 0.016), (0, 1.33, 0.122), "red")
    b.box("Spine", (0.04, 0.1, 0.016), (0, 1.17, 0.102), "red")
    b.box("Head", (0.25, 0.04, 0.2), (0, 1.78, 0.03), "black")
    b.box("Hand.R", (0.06, 0.16, 0.2), (-0.21, 0.84, 0.0), "brown_dark")  # briefcase


# A hipster: beard, thick glasses, plaid shirt, rolled-up skinny trousers.
@look("Hipster", hats=("beanie",))
def hipster(b):
    body(b, {"skin": "skin_light", "face": "skin_light", "neck": "skin_light", "hand": "skin_light",
             "forearm": "skin_light", "shirt": "plaid_red", "sleeve": "plaid_red", "collar": "plaid_dark",
             "pants": "teal", "shoes": "brown", "hair": "beard", "hair_top": "beard", "hair_back": "beard"})
    for y in (1.24, 1.36):
        b.box("Chest", (0.41, 0.03, 0.235), (0, y, 0), "plaid_dark")
    b.box("Chest", (0.03, 0.26, 0.235), (0.1, 1.33, 0), "plaid_dark")
    b.box("Chest", (0.03, 0.26, 0.235), (-0.1, 1.33, 0), "plaid_dark")
    b.box("Head", (0.2, 0.1, 0.07), (0, 1.56, 0.095), "beard")
    b.box("Head", (0.07, 0.05, 0.015), (0.055, 1.68, 0.125), "black")
    b.box("Head", (0.07, 0.05, 0.015), (-0.055, 1.68, 0.125), "black")
    b.box("Head", (0.04, 0.012, 0.015), (0, 1.69, 0.125), "black")
    both(lambda s, x: b.box("LowerLeg." + s, (0.14, 0.04, 0.14), (0.1 * x, 0.12, 0), "cream"))


# A flashy dandy: long purple coat, gold chain, wide hat with a feather.
@look("Pimp", hats=("wide_hat",))
def dandy(b):
    body(b, {"skin": "skin_dark", "face": "skin_dark", "neck": "skin_dark", "hand": "skin_dark", "forearm": "purple",
             "shirt": "purple", "sleeve": "purple", "collar": "lilac", "pants": "purple", "belt": "gold",
             "shoes": "white", "hair": "black", "hair_top": "black", "hair_back": "black"})
    b.box("Chest", (0.14, 0.26, 0.012), (0, 1.33, 0.117), "lilac")
    b.box("Chest", (0.2, 0.025, 0.02), (0, 1.4, 0.124), "gold")
    b.box("Chest", (0.05, 0.05, 0.02), (0, 1.36, 0.126), "gold")
    both(lambda s, x: b.box("UpperLeg." + s, (0.19, 0.32, 0.23), (0.1 * x, 0.72, 0), "purple"))  # coat tails
    b.box("Head", (0.07, 0.035, 0.015), (0.05, 1.68, 0.123), "black")
    b.box("Head", (0.07, 0.035, 0.015), (-0.05, 1.68, 0.123), "black")


# A chef: white double-breasted jacket, checked trousers, chef's hat.
@look("Deadpool", hats=("chef_hat",))
def chef(b):
    body(b, {"skin": "skin_light", "face": "skin_light", "neck": "skin_light", "hand": "skin_light",
             "forearm": "chef_white", "shirt": "chef_white", "sleeve": "chef_white", "collar": "chef_white",
             "pants": "check_black", "belt": "chef_white", "shoes": "black", "hair": "brown", "hair_top": "brown",
             "hair_back": "brown"})
    for y in (1.25, 1.33, 1.41):
        b.box("Chest", (0.025, 0.025, 0.012), (0.06, y, 0.118), "black")
        b.box("Chest", (0.025, 0.025, 0.012), (-0.06, y, 0.118), "black")
    b.box("Head", (0.14, 0.025, 0.02), (0, 1.61, 0.12), "brown")  # moustache
    b.box("Hips", (0.3, 0.3, 0.012), (0, 0.9, 0.115), "white")    # apron
    b.box("Hand.R", (0.03, 0.3, 0.04), (-0.21, 0.75, 0.05), "brown")  # a ladle handle


# A ninja: black suit, head wrap with an eye slit, red sash.
@look("Batman", hats=())
def ninja(b):
    body(b, {"skin": "black", "face": "black", "neck": "black", "hand": "black", "forearm": "black",
             "shirt": "black", "sleeve": "black", "collar": "black", "pants": "black", "belt": "red",
             "shoes": "grey_dark", "hair": "black", "hair_top": "black", "hair_back": "black", "eye": "white",
             "mouth": "black"}, face=False)
    b.box("Head", (0.225, 0.05, 0.012), (0, 1.68, 0.117), "skin_mid")
    b.box("Head", (0.035, 0.03, 0.012), (0.05, 1.68, 0.119), "black")
    b.box("Head", (0.035, 0.03, 0.012), (-0.05, 1.68, 0.119), "black")
    b.box("Head", (0.06, 0.12, 0.03), (0, 1.7, -0.135), "red")  # knot tails
    both(lambda s, x: b.box("LowerLeg." + s, (0.135, 0.1, 0.14), (0.1 * x, 0.17, 0), "grey_dark"))


# A cowboy: denim shirt, leather vest, jeans, bandana, big hat.
@look("CaptainAmerica", hats=("cowboy_hat",))
def cowboy(b):
    body(b, {"skin": "skin_mid", "face": "skin_mid", "neck": "red", "hand": "brown", "forearm": "denim",
             "shirt": "denim", "sleeve": "denim", "collar": "red", "pants": "denim_dark", "belt": "brown_dark",
             "shoes": "brown", "hair": "brown", "hair_top": "brown", "hair_back": "brown"})
    both(lambda s, x: b.box("Chest", (0.12, 0.27, 0.24), (0.13 * x, 1.33, 0), "brown"))
    b.box("Hips", (0.08, 0.06, 0.02), (0, 1.01, 0.115), "gold")
    b.box("Head", (0.15, 0.02, 0.02), (0, 1.61, 0.12), "brown_dark")


# A farmer: plaid shirt, blue overalls, straw hat, boots.
@look("Hogman", hats=("straw_hat",))
def farmer(b):
    body(b, {"skin": "skin_light", "face": "skin_light", "neck": "skin_light", "hand": "skin_light",
             "forearm": "skin_light", "shirt": "green", "sleeve": "green", "collar": "green_dark",
             "pants": "denim", "belt": "denim", "shoes": "brown_dark", "hair": "tan", "hair_top": "tan",
             "hair_back": "tan"})
    b.box("Chest", (0.24, 0.16, 0.24), (0, 1.28, 0), "denim")       # overall bib
    both(lambda s, x: b.box("Chest", (0.04, 0.12, 0.24), (0.08 * x, 1.41, 0), "denim"))
    b.box("Spine", (0.33, 0.17, 0.21), (0, 1.115, 0), "denim")
    b.box("Chest", (0.04, 0.04, 0.012), (0.08, 1.35, 0.123), "gold")
    b.box("Chest", (0.04, 0.04, 0.012), (-0.08, 1.35, 0.123), "gold")
    b.box("Head", (0.03, 0.16, 0.02), (0.02, 1.6, 0.13), "straw")   # a straw to chew


# A diver: wetsuit, big single-window mask, flippers.
@look("Cyclops", hats=())
def diver(b):
    body(b, {"skin": "skin_mid", "face": "skin_mid", "neck": "rubber", "hand": "rubber", "forearm": "rubber",
             "shirt": "rubber", "sleeve": "rubber", "collar": "orange", "pants": "rubber", "belt": "orange",
             "shoes": "yellow", "hair": "rubber", "hair_top": "rubber", "hair_back": "rubber"})
    b.box("Head", (0.2, 0.085, 0.03), (0, 1.68, 0.12), "steel")
    b.box("Head", (0.17, 0.06, 0.02), (0, 1.68, 0.133), "glass")
    b.box("Head", (0.25, 0.04, 0.25), (0, 1.68, 0), "rubber")
    b.box("Chest", (0.2, 0.3, 0.1), (0, 1.3, -0.16), "yellow")      # air tank
    b.cyl("Head", 0.015, 0.22, (0.13, 1.75, -0.05), "orange")     # snorkel
    both(lambda s, x: b.box("Foot." + s, (0.14, 0.02, 0.36), (0.1 * x, 0.01, 0.13), "yellow"))
    both(lambda s, x: b.box("Chest", (0.03, 0.28, 0.24), (0.185 * x, 1.33, 0), "orange"))


# A viking: fur vest, braided beard, horned helmet.
@look("Thor", hats=("horned_helmet",))
def viking(b):
    body(b, {"skin": "skin_light", "face": "skin_light", "neck": "skin_light", "hand": "skin_light",
             "forearm": "skin_light", "shirt": "red_dark", "sleeve": "red_dark", "collar": "fur",
             "pants": "brown_dark", "belt": "brown", "shoes": "fur_dark", "hair": "straw", "hair_top": "straw",
             "hair_back": "straw"})
    both(lambda s, x: b.box("Chest", (0.13, 0.28, 0.245), (0.14 * x, 1.33, 0), "fur"))
    b.box("Head", (0.21, 0.12, 0.07), (0, 1.555, 0.095), "straw")
    b.box("Head", (0.05, 0.12, 0.05), (0, 1.46, 0.12), "straw_dark")
    b.box("Hips", (0.08, 0.08, 0.02), (0, 1.01, 0.116), "steel")
    both(lambda s, x: b.box("LowerLeg." + s, (0.14, 0.2, 0.14), (0.1 * x, 0.18, 0), "fur"))


# A vampire: pale, black cape with a red lining, high collar, slick hair with a widow's peak.
@look("Vampire", hats=())
def vampire(b):
    body(b, {"skin": "skin_pale", "face": "skin_pale", "neck": "skin_pale", "hand": "skin_pale",
             "forearm": "black", "shirt": "black", "sleeve": "black", "collar": "white", "pants": "black",
             "belt": "red_dark", "shoes": "black", "hair": "black", "hair_top": "black", "hair_back": "black",
             "eye": "red", "mouth": "red_dark"})
    b.box("Chest", (0.46, 0.5, 0.03), (0, 1.22, -0.13), "black")     # cape
    b.box("Chest", (0.44, 0.48, 0.01), (0, 1.22, -0.112), "red")
    b.box("Spine", (0.46, 0.42, 0.03), (0, 0.78, -0.13), "black")
    b.box("Chest", (0.42, 0.16, 0.03), (0, 1.53, -0.12), "red_dark")  # high collar
    b.box("Head", (0.06, 0.05, 0.02), (0, 1.76, 0.115), "black")     # widow's peak
    b.box("Head", (0.012, 0.025, 0.01), (0.022, 1.572, 0.121), "white")
    b.box("Head", (0.012, 0.025, 0.01), (-0.022, 1.572, 0.121), "white")
    b.box("Chest", (0.05, 0.05, 0.02), (0, 1.42, 0.122), "red")


# A fire spirit: glowing orange skin, flame hair, golden bands.
@look("Effreet", hats=())
def fire_spirit(b):
    body(b, {"skin": "skin_fire", "face": "skin_fire", "neck": "skin_fire", "hand": "skin_fire",
             "forearm": "skin_fire", "shirt": "skin_fire", "sleeve": "skin_fire", "collar": "gold",
             "pants": "red_dark", "belt": "gold", "shoes": "red_dark", "eye": "flame_light", "mouth": "red_dark"},
         hair=False)
    for i, (x, h, z) in enumerate([(0, 0.2, 0), (0.07, 0.14, 0.03), (-0.07, 0.15, -0.02), (0.03, 0.12, -0.08),
                                   (-0.04, 0.11, 0.07)]):
        b.cyl("Head", 0.06 - 0.008 * i, h, (x, 1.8 + h / 2, z), "flame" if i % 2 else "flame_light",
              segments=4, radius_top=0.0)
    both(lambda s, x: b.box("LowerArm." + s, (0.12, 0.05, 0.12), (0.21 * x, 0.96, 0), "gold"))
    b.box("Chest", (0.2, 0.03, 0.24), (0, 1.3, 0), "gold")


# A living shadow: deep violet, glowing eyes, ragged edges.
@look("Void", hats=())
def shadow(b):
    body(b, {"skin": "void", "face": "void", "neck": "void", "hand": "void", "forearm": "void", "shirt": "void",
             "sleeve": "void", "collar": "void_glow", "pants": "void", "belt": "void_glow", "shoes": "void",
             "hair": "void", "hair_top": "void", "hair_back": "void", "eye": "eye_glow", "mouth": "void_glow"})
    for i, x in enumerate((-0.15, -0.05, 0.05, 0.15)):
        b.cyl("Spine", 0.05, 0.16, (x, 1.04 - 0.02 * (i % 2), -0.08), "void", segments=4, radius_top=0.0)
    b.box("Chest", (0.06, 0.06, 0.02), (0, 1.35, 0.118), "void_glow")
    b.cyl("Head", 0.04, 0.12, (0.07, 1.86, 0), "void", segments=4, radius_top=0.0)
    b.cyl("Head", 0.04, 0.12, (-0.07, 1.86, 0), "void", segments=4, radius_top=0.0)


# A scarecrow: sack face with a stitched grin, patched overalls, straw tufts, straw hat.
@look("Scarecrow", hats=("straw_hat_old",))
def scarecrow(b):
    body(b, {"skin": "sack", "face": "sack", "neck": "rope", "hand": "straw", "forearm": "plaid_red",
             "shirt": "plaid_red", "sleeve": "plaid_red", "collar": "rope", "pants": "denim", "belt": "rope",
             "shoes": "brown_dark", "hair": "straw", "hair_top": "straw", "hair_back": "straw", "eye": "black",
             "mouth": "black"})
    b.box("Chest", (0.25, 0.16, 0.245), (0, 1.27, 0), "denim")
    b.box("Chest", (0.08, 0.08, 0.012), (0.06, 1.27, 0.125), "patch")
    b.box("UpperLeg.L", (0.08, 0.1, 0.012), (0.1, 0.7, 0.09), "patch")
    for i, x in enumerate((-0.045, -0.015, 0.015, 0.045)):
        b.box("Head", (0.006, 0.03, 0.014), (x, 1.585, 0.12), "black")
    both(lambda s, x: b.cyl("Hand." + s, 0.035, 0.1, (0.21 * x, 0.79, 0), "straw", segments=4, radius_top=0.005))
    both(lambda s, x: b.cyl("LowerLeg." + s, 0.04, 0.1, (0.1 * x, 0.05, 0.0), "straw", segments=4))


# A frost wraith: ice-blue skin, white hair and beard, icy crown, ragged robe.
@look("WhiteWalker", hats=("ice_crown",))
def frost(b):
    body(b, {"skin": "skin_frost", "face": "skin_frost", "neck": "skin_frost", "hand": "skin_frost",
             "forearm": "skin_frost", "shirt": "ice_dark", "sleeve": "ice_dark", "collar": "ice", "pants": "ice_dark",
             "belt": "ice", "shoes": "ice_dark", "hair": "ice", "hair_top": "ice", "hair_back": "ice",
             "eye": "eye_glow", "mouth": "navy"})
    b.box("Head", (0.21, 0.14, 0.07), (0, 1.55, 0.095), "ice")
    b.box("Hips", (0.38, 0.36, 0.25), (0, 0.78, 0), "ice_dark")  # robe
    both(lambda s, x: b.box("UpperLeg." + s, (0.17, 0.34, 0.22), (0.09 * x, 0.52, 0), "ice_dark"))


# A comfy dad: bald, moustache, cardigan over a polo, slacks.
@look("Homer", hats=())
def dad(b):
    body(b, {"skin": "skin_light", "face": "skin_light", "neck": "skin_light", "hand": "skin_light",
             "forearm": "cardigan", "shirt": "polo", "sleeve": "cardigan", "collar": "polo", "pants": "slacks",
             "belt": "brown_dark", "shoes": "brown", "hair": "skin_light", "hair_top": "skin_light",
             "hair_back": "grey"}, hair=False)
    b.box("Head", (0.24, 0.1, 0.05), (0, 1.66, -0.1), "grey")
    both(lambda s, x: b.box("Head", (0.03, 0.08, 0.12), (0.115 * x, 1.69, -0.03), "grey"))
    b.box("Head", (0.12, 0.03, 0.02), (0, 1.608, 0.122), "grey")
    both(lambda s, x: b.box("Chest", (0.11, 0.27, 0.24), (0.145 * x, 1.33, 0), "cardigan"))
    b.box("Spine", (0.34, 0.17, 0.23), (0, 1.11, 0.01), "polo")  # a round belly
