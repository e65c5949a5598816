#!/usr/bin/env python3
"""Writes assets/templates/ui/ingame_canvas.json: the in-game canvas (lobby, HUD, popups,
tutorial overlay, darkener) as a template for InGameUI and the engine's UI widgets.

The template is the data the game loads; this script only keeps the repetitive parts (pills,
outlined labels, rounded buttons) in one place. Run it after a change and commit both:

    python3 tools/uilayout/make_canvas.py

Units are reference pixels of a 1080 x 1920 portrait canvas, y up. Top elements hang from the
top of the safe area, bottom elements stand on its bottom, popups sit at the centre, so a taller
phone (1080 x 2340) only gets more room in the middle.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "templates", "ui", "ingame_canvas.json")

UI_LAYER = 5

# ----- palette -----
INK = "#2B3A55"          # outlines and dark text; the icons are outlined in the same navy
INK_SHADOW = "#1B243899"
PILL = "#1E2A40A6"       # translucent dark pills over the room
WHITE = "#FFFFFF"
PANEL_ROW = "#F1F4F9"
ORANGE = "#FF8A3D"
ORANGE_DARK = "#C2531A"
GREEN = "#3CC36A"
GREEN_DARK = "#23874A"
BLUE = "#4A9BFF"
BLUE_DARK = "#2C68C2"
YELLOW = "#FFC83D"

# Indicator: level done, current level, level to come, boss slot.
INDICATOR_COLORS = ["#4CD964", "#FFC83D", "#EEF2F7", "#FF5A6E"]


# ----- building blocks -----
def rect(anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), full=False):
    r = {"type": "RectNode", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if full:
        r["ignoreSafeArea"] = True
    return r


def stretch(inset=(0, 0), pos=(0, 0), full=False):
    """Fills the parent, shrunk by inset (x, y) in total."""
    return rect((0, 0), (1, 1), (0.5, 0.5), pos, (-inset[0], -inset[1]), full)


def node(name, r=None, comps=(), children=(), active=True, scale=None, comment=None, position=None):
    n = {"name": name, "layer": UI_LAYER}
    if comment:
        n["comment"] = comment
    if not active:
        n["active"] = False
    if scale is not None:
        n["scale"] = scale
    if position is not None:
        n["position"] = position
    components = ([r] if r else []) + list(comps)
    if components:
        n["components"] = components
    if children:
        n["children"] = list(children)
    return n


def solid(color, hit=False):
    return {"type": "Image", "color": color, "raycastTarget": hit}


def rounded(color, radius, hit=False):
    return {"type": "Image", "color": color, "imageType": "Rounded", "cornerRadius": radius, "raycastTarget": hit}


def icon(name, color=WHITE):
    return {"type": "Image", "color": color, "sprite": "ui/icons/%s.png" % name, "preserveAspect": True,
            "raycastTarget": False}


def text(t, size, color=WHITE, align="MiddleCenter", best_fit=None):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "wrap": False}
    if best_fit:
        c["bestFit"] = True
        c["minFontSize"] = best_fit
    return c


def outline(color, width):
    return {"type": "TextOutline", "effectColor": color, "effectDistance": width}


def shadow(color, offset, soft=0):
    return {"type": "Shadow", "effectColor": color, "effectDistance": list(offset), "softness": soft}


def label(name, r, t, size, color=WHITE, ink=INK, ink_width=None, drop=True, align="MiddleCenter",
          best_fit=None, active=True, drop_color=INK_SHADOW):
    """An outlined label that stays readable over the room."""
    comps = [text(t, size, color, align, best_fit)]
    if ink:
        comps.append(outline(ink, ink_width if ink_width is not None else max(3, round(size / 14))))
    if drop:
        comps.append(shadow(drop_color, (0, -max(3, round(size / 16)))))
    return node(name, r, comps, active=active)


def ref(path):
    return {"ref": path}


def button_comp(transition="ScalePunch"):
    return {"type": "Button", "transition": transition}


def round_button(name, r, icon_name, icon_size, children=()):
    """A white disc with an icon: the lobby's round buttons."""
    return node(name, r,
                [rounded("#FFFFFFEB", 999, hit=True), outline(INK, 5), shadow("#1B243866", (0, -8), 8),
                 button_comp()],
                [node("Icon", rect(size=(icon_size, icon_size)), [icon(icon_name)])] + list(children))


def pill_button(name, r, caption, face, edge, font=56):
    """A wide rounded button with a darker lip under it."""
    height = r["sizeDelta"][1]
    return node(name, r,
                [rounded(face, height / 2, hit=True), shadow(edge, (0, -10)), button_comp()],
                [node("Gloss", rect((0, 0.5), (1, 1), (0.5, 1), (0, -8), (-36, -18)),
                      [rounded("#FFFFFF33", 40)]),
                 label("Label", stretch(), caption, font, WHITE, ink=None, drop_color=edge + "B3",
                       best_fit=32)])


def close_button(name, r):
    return node(name, r,
                [rounded(WHITE, 999, hit=True), outline(INK, 5), shadow("#1B243866", (0, -6), 6),
                 button_comp()],
                [node("Icon", rect(size=(64, 64)), [icon("close")])])


def popup_frame(name, panel_size, title, title_width, body, close_name, title_size=62):
    """A dimmed full-screen catcher (so taps around the panel neither throw nor reach the lobby)
    with a rounded white panel, a ribbon title on its top edge and a close disc on its corner."""
    panel = node("Panel", rect(size=panel_size, pos=(0, -20)),
                 [rounded(WHITE, 56, hit=True), shadow("#10182899", (0, -16), 30)],
                 list(body) + [
                     node("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, 0), size=(title_width, 118)),
                          [rounded(ORANGE, 59), outline(WHITE, 6), shadow(ORANGE_DARK, (0, -10))],
                          [label("Title", stretch((40, 0)), title, title_size, WHITE, ink=ORANGE_DARK, ink_width=4,
                                 drop=False, best_fit=36)]),
                     close_button(close_name, rect((1, 1), pivot=(0.5, 0.5), pos=(-26, -26), size=(104, 104))),
                 ])
    return node(name, stretch(full=True), [solid("#0B1020A6", hit=True)], [panel], active=False)


def settings_row(name, y, icon_name, caption):
    toggle_path = "SettingsPopup/Panel/%s/Toggle" % name
    return node(name, rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, y), size=(700, 128)),
                [rounded(PANEL_ROW, 36)],
                [node("Icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(78, 0), size=(88, 88)), [icon(icon_name)]),
                 label("Label", rect((0, 0), (1, 1), (0, 0.5), (150, 0), (-300, 0)), caption, 54, INK,
                       ink=None, drop=False, align="MiddleLeft"),
                 switch(toggle_path)])


def switch(toggle_path):
    """A sliding switch: a grey track with its knob on the left when off; the Toggle's graphic (On)
    lays a green track with the knob on the right over it when on."""
    knob = 72
    return node("Toggle", rect((1, 0.5), pivot=(1, 0.5), pos=(-22, 0), size=(168, 92)),
                [rounded("#C9D1DD", 46, hit=True), shadow("#0B102033", (0, -4)),
                 {"type": "Toggle", "isOn": True, "interactable": False, "transition": "ScalePunch",
                  "disabledColor": [0.93, 0.93, 0.93, 1.0], "graphic": ref(toggle_path + "/On")}],
                [node("KnobOff", rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(knob, knob)),
                      [rounded(WHITE, knob / 2), shadow("#0B102040", (0, -4), 3)]),
                 node("On", stretch(), [rounded(GREEN, 46)],
                      [node("Gloss", rect((0, 0.5), (1, 1), (0.5, 1), (0, -8), (-40, -22)), [rounded("#FFFFFF40", 14)]),
                       node("Knob", rect((1, 0.5), pivot=(1, 0.5), pos=(-10, 0), size=(knob, knob)),
                            [rounded(WHITE, knob / 2), shadow(GREEN_DARK, (0, -4), 3)])])])


def key_slot(name, x, size, dim):
    return node(name, rect((0, 0.5), pivot=(0.5, 0.5), pos=(x, 0), size=(size, size)), [icon("key", dim)],
                [node("Key", stretch(), [icon("key")])])


# ----- the canvas -----
def lobby():
    # Level caption over the five indicator slots; the whole group nudges up when play starts.
    # One row: the caption on the left, the five slots on the right, so the window stays in view.
    slot_y = -46
    xs = [-62, 20, 102, 184]
    slots = []
    for i, x in enumerate(xs):
        slots.append(node("Slot%d" % i, rect((0.5, 1), pivot=(0.5, 0.5), pos=(x, slot_y), size=(54, 54)),
                          [rounded(INDICATOR_COLORS[2], 27), outline(INK, 5), shadow(INK_SHADOW, (0, -5))],
                          [node("Gloss", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(30, 12)),
                                [rounded("#FFFFFF66", 6)])]))
    slots.append(node("Slot4", rect((0.5, 1), pivot=(0.5, 0.5), pos=(290, slot_y), size=(88, 88)),
                      [rounded(INDICATOR_COLORS[3], 44), outline(INK, 6), shadow(INK_SHADOW, (0, -6))],
                      [node("Star", rect(pos=(0, 2), size=(64, 64)), [icon("star")])],
                      comment="the boss level: every fifth level"))
    indicator = node(
        "LevelIndicator", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -162), size=(780, 92)), [],
        [label("Caption", rect((0, 1), pivot=(0, 1), pos=(0, 0), size=(270, 92)), "关卡1", 72, WHITE,
               ink_width=6, best_fit=40),
         node("Line", rect((0.5, 1), pivot=(0.5, 0.5), pos=(114, slot_y), size=(360, 14)),
              [rounded("#1E2A40B3", 7), outline(INK, 3)])] + slots + [
            node("BossIcon", rect((0.5, 1), pivot=(0.5, 0.5), pos=(290, slot_y - 52), size=(88, 36)),
                 [rounded("#FF5A6E", 22), outline(WHITE, 4)],
                 [label("Label", stretch(), "首领", 26, WHITE, ink=None, drop=False)],
                 comment="boss marker; the level code hides it whenever it repaints the indicator")])

    coins = node("Coins", rect((1, 1), pivot=(1, 1), pos=(-36, -42), size=(280, 92)),
                 [rounded(PILL, 46), outline("#FFFFFF40", 3)],
                 [node("Icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(20, 0), size=(108, 108)), [icon("coin")]),
                  label("CoinText", rect((0, 0), (1, 1), (0.5, 0.5), (40, 0), (-110, 0)), "0", 54, WHITE,
                        ink_width=4, drop=False, best_fit=30)],
                 comment="lobby coin display; the shop writes the number into CoinText")

    keys = node("LobbyKeys", rect((0, 1), pivot=(0, 1), pos=(188, -46), size=(236, 88)),
                [rounded(PILL, 44), outline("#FFFFFF40", 3),
                 {"type": "KeyHolder", "holder": ref("Lobby/LobbyKeys"),
                  "coloredKeys": [ref("Lobby/LobbyKeys/Slot%d/Key" % i) for i in range(3)]}],
                [key_slot("Slot%d" % i, 48 + 70 * i, 66, "#0B1020A0") for i in range(3)],
                comment="chest keys held (0-3); the lit key is the child Key of each slot")

    # The settings button is moved 150 units up when play starts. Its parent is drawn at twice
    # the canvas scale, so those 150 units carry it 300 reference pixels, clear of the screen
    # even under a tall notch; the button itself is scaled back to half to keep its size.
    settings = node("SettingsSlot", rect((0, 1), pivot=(0, 1), pos=(0, 0), size=(0, 0)), [],
                    [round_button("SettingsButton", rect((0, 1), pivot=(0, 1), pos=(18, -12), size=(128, 128)),
                                  "settings", 92)],
                    scale=[2, 2, 1],
                    comment="doubles the slide of the settings button (see SettingsButton)")
    settings["children"][0]["scale"] = [0.5, 0.5, 1]

    # The shop buttons stand clear of the advertisement banner bar along the bottom (180 reference px).
    def shop_button(name, anchor, pivot, x, caption):
        return round_button(name, rect(anchor, pivot=pivot, pos=(x, 236), size=(150, 150)), "shop", 104,
                            [node("Tag", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 4), size=(132, 50)),
                                  [rounded(ORANGE, 25), outline(WHITE, 4)],
                                  [label("Label", stretch(), caption, 32, WHITE, ink=ORANGE_DARK, ink_width=2,
                                         drop=False)])])

    shop_buttons = [shop_button("CharacterShopButton", (0, 0), (0, 0), 44, "角色"),
                    shop_button("WeaponShopButton", (1, 0), (1, 0), -44, "武器")]
    for b in shop_buttons:
        b["active"] = False
    shop = node("ShopButtons", stretch(), [], shop_buttons,
                comment="the shop's two open buttons (character and weapon shop); the shop shows them from level 2 on")

    return node("Lobby", stretch(), [], [indicator, keys, coins, settings, shop])


def hud():
    handle = node("Handle", rect((0, 0), (0, 1), (0.5, 0.5), (0, 0), (0, 0)),
                  [rounded(YELLOW, 15)],
                  [node("Gloss", rect((0, 0.5), (1, 1), (0.5, 1), (0, -5), (-14, -12)),
                        [rounded("#FFFFFF59", 6)])])
    progress = node(
        "ProgressBar", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -270), size=(700, 64)),
        [{"type": "Scrollbar", "value": 0, "size": 0, "interactable": False, "transition": "None",
          "handleRect": ref("Hud/ProgressBar/Track/HandleArea/Handle")}],
        [node("Track", rect((0, 0.5), pivot=(0, 0.5), pos=(150, 0), size=(550, 40)),
              [rounded("#1E2A40CC", 20), outline(WHITE, 4), shadow(INK_SHADOW, (0, -5))],
              [node("Goal", rect((0.9, 0), (0.9, 1), (0.5, 0.5), (0, 0), (6, -14)), [rounded("#FFFFFF80", 3)],
                    comment="the level is won at 90 % of the bar"),
               node("HandleArea", stretch((10, 10)), [], [handle],
                    comment="the handle never leaves this area: a size past 1 is drawn as 1")]),
         node("Badge", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(178, 64)),
              [rounded(ORANGE, 32), outline(WHITE, 5), shadow(INK_SHADOW, (0, -5))],
              [label("LevelIndex", stretch((24, 0)), "关卡1", 38, WHITE, ink=ORANGE_DARK, ink_width=3, drop=False,
                     best_fit=24)])],
        comment="destruction progress: the handle's size is the share destroyed, from the left")

    # Under the bar's right end, over the wall rather than the middle of the room.
    objects_left = node("ObjectsLeft", rect((0.5, 1), pivot=(0.5, 1), pos=(200, -348), size=(300, 56)),
                        [rounded(PILL, 28), text("0件物品剩余", 36, WHITE, best_fit=24),
                         shadow("#0B102066", (0, -4), 4)],
                        active=False, comment="objects-left counter, shown once the level is nearly done")

    chest = node(
        "ChestKeys", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -420), size=(420, 210)),
        [{"type": "ChestKeyHolder", "holder": ref("Hud/ChestKeys/Popup"),
          "coloredKeys": [ref("Hud/ChestKeys/Popup/Slot%d/Key" % i) for i in range(3)]}],
        [node("Popup", stretch(), [rounded("#1E2A40D9", 40), outline(WHITE, 5), shadow("#0B102080", (0, -10), 14)],
              [label("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(380, 64)), "获得钥匙！", 46, YELLOW),
               node("Slot0", rect((0.5, 0), pivot=(0.5, 0.5), pos=(-112, 72), size=(96, 96)),
                    [icon("key", "#00000073")], [node("Key", stretch(), [icon("key")])]),
               node("Slot1", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 72), size=(96, 96)),
                    [icon("key", "#00000073")], [node("Key", stretch(), [icon("key")])]),
               node("Slot2", rect((0.5, 0), pivot=(0.5, 0.5), pos=(112, 72), size=(96, 96)),
                    [icon("key", "#00000073")], [node("Key", stretch(), [icon("key")])])])],
        comment="pop-up of a chest key collected during play; it shows and scales Popup itself")

    # Only a hint of the view angle: the player turns the camera by swiping anywhere, so nothing
    # here catches touches (a drag on it would fight the swipe).
    slider = node(
        "CameraSlider", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(420, 56)),
        [{"type": "Slider", "value": 0.5, "minValue": 0, "maxValue": 1, "transition": "None",
          "handleRect": ref("Hud/CameraSlider/HandleArea/Handle")}],
        [node("ArrowLeft", rect((0, 0.5), pivot=(0.5, 0.5), pos=(20, 0), size=(40, 40)), [icon("arrow_left", "#FFFFFFB3")]),
         node("ArrowRight", rect((1, 0.5), pivot=(0.5, 0.5), pos=(-20, 0), size=(40, 40)),
              [icon("arrow_right", "#FFFFFFB3")]),
         node("Track", rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 0), (-120, 10)),
              [rounded("#FFFFFF66", 5), shadow("#0B102040", (0, -2))]),
         node("HandleArea", rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-120, 0)), [],
              [node("Handle", rect((0.5, 0.5), pivot=(0.5, 0.5), size=(30, 30)),
                    [rounded("#FFFFFFE6", 15), outline("#1E2A4080", 3)])])],
        comment="camera turn value 0-1, centre 0.5; moved by swiping, never dragged")

    debug_hotspot = node("DebugMenuButton", rect((1, 1), pivot=(1, 1), pos=(0, 0), size=(150, 90), full=True),
                         [solid("#FFFFFF00", hit=True), button_comp("None")],
                         comment="hidden developer-menu switch in the status-bar corner")

    return node("Hud", stretch(), [], [progress, objects_left, chest, slider]), debug_hotspot


def tutorial():
    # Offsets from the overlay's origin, which the swipe animation also uses: the swiping hand
    # sweeps 95 units either side of it, 90 units below. The hand's fingertip sits 24 units left
    # of and 63 above the icon's centre, so the overlay is shifted right by 24 to centre the sweep.
    # The two hints take turns on one caption panel (TutorialHints): the swipe first, as the
    # overlay starts its animations in that order, then the tap.
    hand = 220
    tip = (-24, 63)
    target = (tip[0], 420)
    panel_y = 135
    swipe_hint = node("SwipeHint", stretch(), [],
                      [node("SwipeTrack", rect(pos=(tip[0], -90 + tip[1]), size=(300, 14)),
                            [rounded("#FFFFFF80", 7), shadow("#0B102040", (0, -3))]),
                       node("ArrowLeft", rect(pos=(tip[0] - 195, -90 + tip[1]), size=(88, 88)), [icon("arrow_left")]),
                       node("ArrowRight", rect(pos=(tip[0] + 195, -90 + tip[1]), size=(88, 88)),
                            [icon("arrow_right")]),
                       label("SwipeCaption", rect(pos=(tip[0], panel_y), size=(640, 100)), "滑动转动视角", 62, WHITE,
                             ink_width=5)])
    tap_hint = node("TapHint", stretch(), [],
                    [node("TapTarget", rect(pos=target, size=(156, 156)), [rounded("#FFC83D4D", 78)],
                          [node("Ring", rect(size=(104, 104)), [rounded("#FFFFFFB3", 52), outline("#FFC83D", 6)]),
                           node("Dot", rect(size=(44, 44)), [rounded(YELLOW, 22), outline(WHITE, 5)])]),
                     node("TapHand", rect(pos=(target[0] - tip[0], target[1] - tip[1]), size=(hand, hand)),
                          [icon("hand_tap")]),
                     label("TapCaption", rect(pos=(tip[0], panel_y), size=(640, 100)), "点击扔出武器", 62, WHITE,
                           ink_width=5)])
    return node(
        "Tutorial", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(24, -200), size=(1000, 900)),
        [{"type": "Tutorial", "tapIcon": ref("Tutorial/TapHint/TapHand"),
          "tapText": ref("Tutorial/TapHint/TapCaption"), "tapTarget": ref("Tutorial/TapHint/TapTarget"),
          "swipeIcon": ref("Tutorial/SwipeHand"), "swipeText": ref("Tutorial/SwipeHint/SwipeCaption")},
         {"type": "TutorialHints", "firstHint": [ref("Tutorial/SwipeHint"), ref("Tutorial/SwipeHand")],
          "secondHint": [ref("Tutorial/TapHint")], "firstSeconds": 2.2222, "secondSeconds": 2.8}],
        [node("Panel", rect(pos=(tip[0], panel_y), size=(780, 150)),
              [rounded("#1E2A40C7", 75), outline("#FFFFFF59", 4), shadow("#0B102059", (0, -8), 10)],
              comment="the caption panel both hints share"),
         swipe_hint,
         node("SwipeHand", rect(pos=(0, -90), size=(hand, hand)), [icon("hand_tap")]),
         tap_hint],
        active=False, comment="first-level overlay of the two gestures, one at a time")


def coin_pops(count=6):
    """Pooled "+N" labels the smash effects fly from a broken object up to the coin corner. A
    full-screen layer with its origin at the bottom-left, so a screen point maps straight onto it."""
    pops = [node("Pop%d" % i, rect((0, 0), pivot=(0.5, 0.5), pos=(0, 0), size=(230, 96)), [],
                 [node("Icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(40, 0), size=(76, 76)), [icon("coin")]),
                  label("Label", rect((0, 0), (1, 1), (0, 0.5), (84, 0), (-84, 0)), "+0", 64, YELLOW,
                        ink=ORANGE_DARK, ink_width=6, align="MiddleLeft")],
                 active=False) for i in range(count)]
    return node("CoinPops", stretch(full=True), [], pops,
                comment="coins paid by each broken object, rising towards the coin display")


def debug_menu():
    # Along the bottom of the screen, so the room it dresses stays in view above it; the panel
    # drawn over it (Dear ImGui) takes the same place and catches the touches here.
    return node("DebugMenu", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(980, 760)),
                [rounded("#1B2438F0", 48, hit=True), outline(WHITE, 5)],
                [label("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(600, 90)), "调试菜单", 64, WHITE),
                 label("Hint", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(640, 60)), "点击右上角关闭", 38,
                       "#B8C3D6", ink=None, drop=False)],
                active=False, comment="developer menu placeholder")


def settings_popup():
    body = [settings_row("SoundRow", -200, "sound_on", "声音"),
            settings_row("VibrationRow", -348, "vibration", "振动"),
            pill_button("PrivacyButton", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 64), size=(520, 118)), "隐私设置",
                        BLUE, BLUE_DARK, 52)]
    return popup_frame("SettingsPopup", (820, 640), "设置", 420, body, "CloseButton")


def ratings_popup():
    stars = [node("Star%d" % i, rect((0.5, 1), pivot=(0.5, 0.5), pos=(-256 + 128 * i, -215), size=(116, 116)),
                  [icon("star")]) for i in range(5)]
    body = [node("Stars", stretch(), [], stars),
            pill_button("RateButton", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 64), size=(520, 124)), "评分",
                        GREEN, GREEN_DARK, 60)]
    return popup_frame("RatingsPopup", (820, 540), "喜欢这个游戏吗？", 560, body, "CloseButton", 56)



# ----- level-end screens -----
GOLD = "#FFD84D"
GOLD_DARK = "#C98A12"
WOOD = "#B86B34"
WOOD_DARK = "#7A3F1C"
NAVY_GLASS = "#1E2A40E6"
PURPLE = "#8E5CF6"
PURPLE_DARK = "#5B35B8"

LEVEL_END = "LevelEndScreens"


def pulse_curve(peak):
    """A gentle breathing pulse of a button: 1 -> peak -> 1 over one pass."""
    c = {"keys": [[0, 1, 0, 0], [0.5, peak, 0, 0], [1, 1, 0, 0]], "postWrap": "Loop"}
    return {"x": c, "y": c, "z": {"keys": [[0, 1, 0, 0], [1, 1, 0, 0]]}}


def ad_pill(name, r, caption, face=GREEN, edge=GREEN_DARK, font=54, extra=()):
    """A rewarded-advertisement button: the video badge on the left, the caption beside it."""
    height = r["sizeDelta"][1]
    return node(name, r,
                [rounded(face, height / 2, hit=True), shadow(edge, (0, -10)), button_comp()] + list(extra),
                [node("Gloss", rect((0, 0.5), (1, 1), (0.5, 1), (0, -8), (-36, -18)), [rounded("#FFFFFF33", 40)]),
                 node("AdBadge", rect((0, 0.5), pivot=(0.5, 0.5), pos=(height * 0.62, 0), size=(height * 0.78, height * 0.78)),
                      [rounded("#FFFFFF", 999), shadow(edge + "99", (0, -4))],
                      [node("Icon", rect(size=(height * 0.52, height * 0.52)), [icon("video_ad", face)])]),
                 label("Label", rect((0, 0), (1, 1), (0.5, 0.5), (height * 0.5, 0), (-height * 1.3, 0)), caption, font,
                       WHITE, ink=None, drop_color=edge + "B3", best_fit=30)])


def text_button(name, r, caption, size=46, color="#C5CEDB"):
    """A quiet decline: underlined-looking text on a faint pill."""
    return node(name, r, [rounded("#FFFFFF14", r["sizeDelta"][1] / 2, hit=True), button_comp()],
                [label("Label", stretch(), caption, size, color, ink=None, drop=False, best_fit=28)])


def glow(name, size, color="#FFE9A8", pos=(0, 0)):
    return node(name, rect(pos=pos, size=(size, size)), [rounded(color + "40", size / 2), shadow(color + "30", (0, 0), size / 5)],
                [node("Core", rect(size=(size * 0.62, size * 0.62)), [rounded(color + "55", size * 0.31)])])


def coin_display(name, r, amount, font=96, active=True, comment=None):
    """A large coin prize: a coin over a glow and its amount under it."""
    w, h = r["sizeDelta"]
    return node(name, r, [],
                [glow("Glow", min(w, h) * 0.95, pos=(0, h * 0.12)),
                 node("Coin", rect(pos=(0, h * 0.12), size=(min(w, h) * 0.6, min(w, h) * 0.6)), [icon("coin")]),
                 label("Amount", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(w, font * 1.3)), amount, font, GOLD,
                       ink=GOLD_DARK, ink_width=5, best_fit=40)],
                active=active, comment=comment)


def stand(name, path, size, locked=False, caption=True, active=True, comment=None, pos=(0, 0)):
    """A turning preview on a pedestal: the model (a weapon, or a person's display body dressed in a
    skin) is drawn into an atlas tile and shown in the rect; a silhouette card shows while no model
    exists for the reward."""
    w, h = size
    stand_comp = {"type": "PreviewStand", "placeholder": ref(path + "/Placeholder"),
                  "displayModel": "people/display_person"}
    if caption:
        stand_comp["caption"] = ref(path + "/Caption")
    children = [
        node("Pedestal", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 30), size=(w * 0.78, 70)),
             [rounded("#3B4A6B", 35), shadow("#0B102080", (0, -10), 10)],
             [node("Top", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(w * 0.78, 44)), [rounded("#6C7FA8", 22)])]),
        node("Placeholder", rect(pos=(0, 40), size=(w * 0.5, h * 0.62)),
             [rounded("#2B3A55", 40), outline("#FFFFFF59", 4)],
             [node("Head", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(w * 0.22, w * 0.22)), [rounded("#8FA3C8", 999)]),
              node("Body", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(w * 0.36, h * 0.3)), [rounded("#8FA3C8", 40)]),
              label("Mark", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, -20), size=(w * 0.4, 110)), "？", 100, WHITE,
                    ink=None, drop=False)],
             active=False, comment="silhouette card of a character without a display model"),
    ]
    if caption:
        children.append(label("Caption", rect((0.5, 0), pivot=(0.5, 0), pos=(0, -78), size=(w, 70)), "", 50, WHITE,
                              ink_width=4, best_fit=30))
    # Last of the stand's children, so the model turns in front of its pedestal.
    children.append(node("Turntable", stretch(), [{"type": "ModelImage", "spin": 55, "pitch": 14, "padding": 0.03,
                                                    "tileSize": 512 if max(w, h) > 300 else 256}, stand_comp]))
    return node(name, rect(pos=pos, size=size), [], children, active=active, comment=comment)


def earnings_popup():
    panel = node("Panel", rect(size=(880, 980), pos=(0, -40)),
                 [rounded(WHITE, 60, hit=True), shadow("#10182899", (0, -18), 32)],
                 [node("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), size=(560, 124)),
                       [rounded(ORANGE, 62), outline(WHITE, 6), shadow(ORANGE_DARK, (0, -10))],
                       [label("Title", stretch((40, 0)), "恭喜过关！", 64, WHITE, ink=ORANGE_DARK, ink_width=4, drop=False)]),
                  node("Sky", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -92), size=(800, 400)), [rounded("#FFF4D6", 44)],
                       [glow("Glow", 400, pos=(0, 40)),
                        node("StarL", rect(pos=(-270, 110), size=(80, 80)), [icon("star", "#FFC83D")]),
                        node("StarR", rect(pos=(270, 60), size=(62, 62)), [icon("star", "#FFB13D")]),
                        node("CoinBack", rect(pos=(-70, 60), size=(170, 170)), [icon("coin", "#E9B93A")]),
                        node("CoinBig", rect(pos=(40, 46), size=(230, 230)), [icon("coin")]),
                        label("Caption", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 18), size=(600, 70)), "本关金币", 46,
                              "#B07A1F", ink=None, drop=False)]),
                  label("CoinEarnings", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -500), size=(700, 150)), "0", 132, GOLD,
                        ink=GOLD_DARK, ink_width=7, best_fit=60),
                  ad_pill("RewardX3", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 150), size=(640, 140)), "5倍领取", font=60),
                  text_button("NoThanks", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(340, 84)), "不用了", 44,
                              "#8A96AB")])
    return node("LevelEndPopup", stretch(), [], [panel], active=False,
                comment="earnings: the level's coins, a rewarded advertisement for five times as much, or no")


def chest_slot(i, x, y):
    base = "%s/ChestRoomPopup/Panel/Grid/Slot%d" % (LEVEL_END, i)
    coins = [node("Coin%d" % k, rect(size=(58, 58)), [icon("coin")]) for k in range(8)]
    body = node("Chest", rect(size=(190, 160)),
                [solid("#FFFFFF00", hit=True), button_comp("ScalePunch"),
                 {"type": "Chest", "lid": ref(base + "/Chest/Lid"), "rewardTransform": ref(base + "/Prize"),
                  "coinText": ref(base + "/Prize/Amount"), "openingParticles": ref(base + "/Burst"),
                  "rewardScaleFactor": 1, "bestRewardTemplate": "ui/chest_best_reward"}],
                [node("Shadow", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 6), size=(200, 34)), [rounded("#0B102040", 17)]),
                 node("Box", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(180, 100)),
                      [rounded(WOOD, 18), outline(WOOD_DARK, 5)],
                      [node("Plank", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, -8), size=(168, 8)), [rounded(WOOD_DARK + "80", 4)]),
                       node("BandL", rect((0, 0), (0, 1), (0.5, 0.5), (34, 0), (22, -6)), [rounded(GOLD, 5), outline(GOLD_DARK, 3)]),
                       node("BandR", rect((1, 0), (1, 1), (0.5, 0.5), (-34, 0), (22, -6)), [rounded(GOLD, 5), outline(GOLD_DARK, 3)]),
                       node("Lock", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -6), size=(44, 52)), [rounded(GOLD, 10), outline(GOLD_DARK, 4)],
                            [node("Hole", rect(pos=(0, -4), size=(12, 18)), [rounded(WOOD_DARK, 6)])])]),
                 node("Lid", rect((0, 0), pivot=(0, 0), pos=(5, 108), size=(180, 56)),
                      [rounded("#C97A3E", 24), outline(WOOD_DARK, 5)],
                      [node("BandL", rect((0, 0), (0, 1), (0.5, 0.5), (29, 0), (22, -6)), [rounded(GOLD, 5), outline(GOLD_DARK, 3)]),
                       node("BandR", rect((1, 0), (1, 1), (0.5, 0.5), (-29, 0), (22, -6)), [rounded(GOLD, 5), outline(GOLD_DARK, 3)]),
                       node("Shine", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(120, 10)), [rounded("#FFFFFF40", 5)])],
                      comment="swings open about its lower-left corner")])
    prize = node("Prize", rect(size=(180, 170)), [],
                 [glow("Glow", 170, pos=(0, 22)),
                  node("Coin", rect(pos=(0, 24), size=(110, 110)), [icon("coin")]),
                  label("Amount", rect((0.5, 0), pivot=(0.5, 0), pos=(0, -18), size=(200, 64)), "", 52, GOLD, ink=GOLD_DARK,
                        ink_width=4, best_fit=30)],
                 comment="the chest's coins; grows in as the chest shrinks away")
    burst = node("Burst", rect(size=(10, 10)), [{"type": "CoinBurst", "distance": 150, "duration": 0.7}], coins)
    return node("Slot%d" % i, rect(pos=(x, y), size=(220, 200)), [], [prize, body, burst])


def chest_room_popup():
    p = LEVEL_END + "/ChestRoomPopup/Panel"
    best = node("BestReward", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(820, 420)),
                [rounded("#25314A", 44), outline("#FFFFFF26", 4)],
                [label("Tag", rect((0, 1), pivot=(0, 1), pos=(30, -22), size=(240, 70)), "大奖", 52, GOLD, ink=GOLD_DARK,
                       ink_width=4, drop=False, align="MiddleLeft"),
                 node("Rays", rect(pos=(0, 30), size=(360, 360)), [rounded("#FFD84D1F", 180)]),
                 # The stand sits high enough that its caption stays inside the box, clear of the keys.
                 stand("BestKeyReward", p + "/BestReward/BestKeyReward", (380, 300), pos=(0, 40),
                       comment="the character skin on offer, dressed on its stand"),
                 coin_display("ChestCoinReward", rect(pos=(0, -10), size=(380, 330)), "0", 96, active=False,
                              comment="the large coin prize when no character is left to win"),
                 label("Hint", rect((1, 1), pivot=(1, 1), pos=(-30, -29), size=(300, 56)), "藏在某个宝箱里", 36, "#B8C3D6",
                       ink=None, drop=False, align="MiddleRight")])
    key_row = node("Keys", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -540), size=(420, 120)),
                   [rounded(NAVY_GLASS, 60), outline("#FFFFFF40", 3)],
                   [node("Key%d" % i, rect((0, 0.5), pivot=(0.5, 0.5), pos=(90 + 120 * i, 0), size=(100, 100)), [icon("key")])
                    for i in range(3)])
    xs = [-250, 0, 250]
    ys = [140, -95, -330]
    slots = [chest_slot(3 * r + c, xs[c], ys[r]) for r in range(3) for c in range(3)]
    grid = node("Grid", rect(pos=(0, -205), size=(780, 720)), [], slots)
    # The offer of three more keys takes the place of the spent keys, above the chests.
    more = ad_pill("KeysRewardX3", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -526), size=(660, 140)), "再得3把钥匙", font=56,
                   extra=[{"type": "SizeAnimation", "playOnAwake": False, "loop": True, "duration": 1.0, "mode": "MULTIPLY",
                           "curve": pulse_curve(1.06)}])
    no = text_button("KeysRewardNoThanks", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(360, 84)), "不用了", 44,
                     "#C5CEDB")
    panel = node("Panel", rect(size=(960, 1560), pos=(0, -30)),
                 [rounded("#1B2438F2", 60, hit=True), outline("#FFFFFF33", 5), shadow("#05081099", (0, -18), 32)],
                 [node("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), size=(520, 124)),
                       [rounded(PURPLE, 62), outline(WHITE, 6), shadow(PURPLE_DARK, (0, -10))],
                       [label("Title", stretch((40, 0)), "宝箱房", 66, WHITE, ink=PURPLE_DARK, ink_width=4, drop=False)]),
                  best, key_row,
                  label("Prompt", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -672), size=(800, 60)), "点击宝箱，用钥匙打开", 42,
                        WHITE, ink=None, drop=False),
                  grid, more, no])
    return node("ChestRoomPopup", stretch(), [], [panel], active=False,
                comment="nine chests, three keys (refilled twice by advertisement), one best reward")


def boss_reward_popup():
    p = LEVEL_END + "/BossRewardPopup/Panel"
    panel = node("Panel", rect(size=(900, 1120), pos=(0, -30)),
                 [rounded(WHITE, 60, hit=True), shadow("#10182899", (0, -18), 32)],
                 [node("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), size=(560, 124)),
                       [rounded("#FF5A6E", 62), outline(WHITE, 6), shadow("#B8283D", (0, -10))],
                       [label("Title", stretch((40, 0)), "首领奖励", 66, WHITE, ink="#B8283D", ink_width=4, drop=False)]),
                  label("Subtitle", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(760, 70)), "击败首领！新皮肤等你领取",
                        44, INK, ink=None, drop=False, best_fit=30),
                  node("Stage", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -180), size=(800, 600)),
                       [rounded("#2E3C66", 48)],
                       [glow("Glow", 540, "#9CC2FF", pos=(0, 30)),
                        node("StarL", rect(pos=(-300, 220), size=(70, 70)), [icon("star", "#FFC83D")]),
                        node("StarR", rect(pos=(300, 160), size=(54, 54)), [icon("star", "#FFB13D")]),
                        stand("CharacterRewardHolder", p + "/Stage/CharacterRewardHolder", (520, 540), active=False,
                              comment="the character skin on offer"),
                        stand("WeaponRewardHolder", p + "/Stage/WeaponRewardHolder", (540, 540), caption=False, active=False,
                              comment="the weapon skin on offer"),
                        coin_display("BossCoinReward", rect(pos=(0, 0), size=(460, 420)), "7000", 110, active=False,
                                     comment="7000 coins when no prize skin of the kind is left")]),
                  ad_pill("BossReward", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 130), size=(640, 140)), "免费领取", font=60),
                  text_button("BossRewardNoThanks", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(340, 84)), "不用了", 44,
                              "#8A96AB")])
    return node("BossRewardPopup", stretch(), [], [panel], active=False,
                comment="every fifth level: a character skin (5, 15, ...) or a weapon skin (10, 20, ...)")


def skin_fill_popup():
    p = LEVEL_END + "/SkinFillPopup/Panel"
    bar_handle = node("Handle", rect((0, 0), (0, 1), (0.5, 0.5), (0, 0), (0, 0)), [rounded(YELLOW, 26)],
                      [node("Gloss", rect((0, 0.5), (1, 1), (0.5, 1), (0, -6), (-18, -14)), [rounded("#FFFFFF66", 8)])])
    bar = node("Progress", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 330), size=(640, 70)),
               [rounded("#26324D", 35), outline("#C5CEDB", 5), shadow(INK_SHADOW, (0, -6)),
                {"type": "Scrollbar", "value": 0, "size": 0, "interactable": False, "transition": "None",
                 "handleRect": ref(p + "/Progress/SlidingArea/Handle")}],
               [node("SlidingArea", stretch((14, 14)), [], [bar_handle])])
    claim = node("ClaimButton", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 330), size=(640, 0)),
                 [rounded(GREEN, 60, hit=True), shadow(GREEN_DARK, (0, 0)), outline(WHITE, 0),
                  {"type": "Button", "transition": "ScalePunch", "interactable": False},
                  {"type": "SizeAnimation", "playOnAwake": False, "loop": True, "duration": 1.0, "mode": "MULTIPLY",
                   "curve": pulse_curve(1.07)}],
                 [node("AdIcon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(80, 0), size=(84, 84)), [icon("video_ad")]),
                  label("ClaimText", rect((0, 0), (1, 1), (0.5, 0.5), (40, 0), (-160, 0)), "领取", 62, WHITE, ink=None,
                        drop_color=GREEN_DARK + "B3")],
                 comment="grows out of the full bar; its caption and icon fade in")
    panel = node("Panel", rect(size=(900, 1140), pos=(0, -30)),
                 [rounded(WHITE, 60, hit=True), shadow("#10182899", (0, -18), 32)],
                 [node("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), size=(560, 124)),
                       [rounded(BLUE, 62), outline(WHITE, 6), shadow(BLUE_DARK, (0, -10))],
                       [label("Title", stretch((40, 0)), "新武器", 66, WHITE, ink=BLUE_DARK, ink_width=4, drop=False)]),
                  label("Subtitle", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(760, 70)), "集满进度，解锁新武器", 44,
                        INK, ink=None, drop=False, best_fit=30),
                  node("Stage", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -180), size=(800, 520)), [rounded("#EAF2FF", 48)],
                       [node("Shine", rect(pos=(0, 30), size=(520, 520)), [rounded("#FFE9A866", 260),
                                                                           shadow("#FFD84D55", (0, 0), 60)],
                             [node("Star", rect(size=(200, 200)), [icon("star", "#FFFFFFAA")])],
                             active=False, comment="comes on when the bar is full"),
                        stand("PrizeHolder", p + "/Stage/PrizeHolder", (460, 460), caption=False,
                              comment="the weapon the bar promises, a silhouette until the bar is full"),
                        coin_display("SkinCoinReward", rect(pos=(0, 0), size=(420, 380)), "6000", 110, active=False,
                                     comment="6000 coins when no skin-fill weapon is left")]),
                  # The claim button grows out of the full bar over it, so its caption is never under the bar.
                  bar, claim,
                  label("Percentage", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 420), size=(500, 80)), "0", 60, INK,
                        ink=None, drop=False),
                  text_button("NoThanksButton", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(380, 90)), "不用了", 46,
                              "#8A96AB")])
    popup = node("SkinFillPopup", stretch(), [], [panel], active=False,
                 comment="the skin-progress bar: +25 a level; a full bar wins its weapon by advertisement")
    attrs = {"popup": ref(LEVEL_END + "/SkinFillPopup"), "shine": ref(p + "/Stage/Shine"),
             "prizeHolder": ref(p + "/Stage/PrizeHolder"), "skinCoinReward": ref(p + "/Stage/SkinCoinReward"),
             "percentageText": ref(p + "/Percentage"), "claimText": ref(p + "/ClaimButton/ClaimText"),
             "scrollbar": ref(p + "/Progress"), "claimButton": ref(p + "/ClaimButton"),
             "noThanksButton": ref(p + "/NoThanksButton"), "slidingAreaImage": ref(p + "/Progress"),
             "handleImage": ref(p + "/Progress/SlidingArea/Handle"), "adIcon": ref(p + "/ClaimButton/AdIcon"),
             "buttonStartSize": [640, 0], "buttonEndSize": [560, 130], "shadowThickness": 10, "outlineThickness": 5,
             "appendablePercentageText": " / 100"}
    return popup, attrs


def level_end_screens():
    """The background of every level-end screen and the screens themselves; returns the
    background, the container of the screens and the InGameUI fields that point into them."""
    background = node("EndingBackground", stretch(full=True), [solid("#0B1020", hit=True)],
                      [node("TitleBand", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (1080, 330)), [solid("#000000")])],
                      active=False, comment="dims the room behind the level-end screens; stays up until the reload")
    skin_popup, skin_attrs = skin_fill_popup()
    screens = node(LEVEL_END, stretch(), [], [earnings_popup(), chest_room_popup(), boss_reward_popup(), skin_popup])
    e = LEVEL_END + "/LevelEndPopup/Panel"
    c = LEVEL_END + "/ChestRoomPopup/Panel"
    b = LEVEL_END + "/BossRewardPopup/Panel"
    fields = {
        "endingPopupBackground": ref("EndingBackground"),
        "endingBackgroundImage": ref("EndingBackground"),
        "endingTitleBackground": ref("EndingBackground/TitleBand"),
        "levelEndPopup": ref(LEVEL_END + "/LevelEndPopup"),
        "earningsRewardX3": ref(e + "/RewardX3"),
        "earningsNoThanks": ref(e + "/NoThanks"),
        "coinEarningsText": ref(e + "/CoinEarnings"),
        "chestRoomPopup": ref(LEVEL_END + "/ChestRoomPopup"),
        "chestCoinReward": ref(c + "/BestReward/ChestCoinReward"),
        "keys": [ref(c + "/Keys/Key%d" % i) for i in range(3)],
        "bestKeyRewardObject": ref(c + "/BestReward/BestKeyReward"),
        "keysRewardX3": ref(c + "/KeysRewardX3"),
        "keysRewardNoThanks": ref(c + "/KeysRewardNoThanks"),
        "bossRewardPopup": ref(LEVEL_END + "/BossRewardPopup"),
        "characterRewardHolder": ref(b + "/Stage/CharacterRewardHolder"),
        "bossCoinReward": ref(b + "/Stage/BossCoinReward"),
        "characterRewardModel": ref(b + "/Stage/CharacterRewardHolder"),
        "weaponRewardHolder": ref(b + "/Stage/WeaponRewardHolder"),
        "bossReward": ref(b + "/BossReward"),
        "bossRewardNoThanks": ref(b + "/BossRewardNoThanks"),
        "skinReward": skin_attrs,
    }
    return background, screens, fields


def chest_best_reward():
    """The best reward of the chest room as its own template: the winning chest makes a copy."""
    return {"root": node("ChestBestReward", rect(size=(220, 240)), [],
                         [coin_display("Coins", rect(pos=(0, 0), size=(220, 220)), "0", 60, active=False),
                          stand("Character", "Character", (220, 240), caption=False, active=False)])}


def canvas():
    hud_node, debug_hotspot = hud()
    ui = {
        "type": "InGameUI",
        "debugMenu": ref("DebugMenu"),
        "currentLevelText": ref("Lobby/LevelIndicator/Caption"),
        "chestKeyHolder": ref("Hud/ChestKeys"),
        "progressBar": ref("Hud/ProgressBar"),
        "objectsLeftText": ref("Hud/ObjectsLeft"),
        "levelIndex": ref("Hud/ProgressBar/Badge/LevelIndex"),
        "cameraSlider": ref("Hud/CameraSlider"),
        "tutorial": ref("Tutorial"),
        "levelIndicator": ref("Lobby/LevelIndicator"),
        "levelIndicatorImages": [ref("Lobby/LevelIndicator/Slot%d" % i) for i in range(5)],
        "levelIndicatorColors": INDICATOR_COLORS,
        "lobbyKeys": ref("Lobby/LobbyKeys"),
        "lobbyCoins": ref("Lobby/Coins"),
        "bossIcon": ref("Lobby/LevelIndicator/BossIcon"),
        "sceneDarkener": ref("SceneDarkener"),
        "canvasGroup": ref(""),
        "particleBlocker": ref("ParticleBlocker"),
        "popupOpenCloseTime": 2,
        "buttonOpenCloseTime": 3,
        "rotationSpeed": -0.036,
        "settingsButton": ref("Lobby/SettingsSlot/SettingsButton"),
        "gdprButton": ref("SettingsPopup/Panel/PrivacyButton"),
        "settingsPopup": ref("SettingsPopup"),
        "ratingsPopup": ref("RatingsPopup"),
        "hapticToggle": ref("SettingsPopup/Panel/VibrationRow/Toggle"),
        "soundToggle": ref("SettingsPopup/Panel/SoundRow/Toggle"),
        "settingsOpenButton": ref("Lobby/SettingsSlot/SettingsButton"),
        "settingsCloseButton": ref("SettingsPopup/Panel/CloseButton"),
        "ratingsCloseButton": ref("RatingsPopup/Panel/CloseButton"),
        "ratingsRateButton": ref("RatingsPopup/Panel/RateButton"),
        "debugMenuButton": ref("DebugMenuButton"),
        "storeHost": "https://play.google.com",
        "storeAppId": "com.quarrow.Tumblewick",
    }
    ending_background, ending_screens, ending_fields = level_end_screens()
    ui.update(ending_fields)
    darkener = node("SceneDarkener", stretch(full=True), [solid("#000000")],
                    comment="full-screen fade; opaque at load, the scene-start fade lightens it")
    blocker = {"name": "ParticleBlocker", "layer": UI_LAYER,
               "comment": "trigger collider the character-skin particles use as a blocker",
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}]}
    # Everything the level end fades out and hides sits in Content, the canvas group; the darkener
    # stays outside it, so that the darkening after the fade-out shows.
    content_children = [hud_node, lobby(), tutorial(), coin_pops(), debug_hotspot, debug_menu(), settings_popup(),
                        ratings_popup(), ending_background, ending_screens]
    content = {"name": "Content", "layer": UI_LAYER,
               "comment": "the canvas group the level end fades out and hides; a plain node, so the "
                          "pieces keep the canvas's frame",
               "components": [{"type": "CanvasGroup"}], "children": content_children}
    moved = {c["name"] for c in content_children}
    prefix_refs(ui, moved, "Content/")
    ui["canvasGroup"] = ref("Content")
    root = node("InGameCanvas", stretch(),
                [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortOrder": 10,
                  "topInset": 90, "bottomInset": 60},
                 {"type": "UIRaycaster"}, ui],
                [content, darkener, blocker])
    for c in content_children:
        prefix_refs(c, moved, "Content/")
    return {"root": root}


def prefix_refs(data, names, prefix):
    """Points references from the template's root into the nodes moved under `prefix`."""
    if isinstance(data, dict):
        for k, v in data.items():
            if k == "ref" and isinstance(v, str) and v.split("/")[0] in names:
                data[k] = prefix + v
            else:
                prefix_refs(v, names, prefix)
    elif isinstance(data, list):
        for v in data:
            prefix_refs(v, names, prefix)


# ----- the shop (character and weapon shop over the lobby) -----
# The card grids are authored in grid units (a page is 255 wide, cards sit 85 apart) and drawn at
# GRID_SCALE reference pixels per unit.
GRID_SCALE = 3.4
CARD = "#F4F7FB"
CARD_EDGE = "#C9D3E1"
SELECT = "#FFB020"
PREVIEW_BG = "#E3ECF7"
PANEL_BG = "#FFFFFF"
SHOP_INK = "#2B3A55"


def sparkles(name, colour=YELLOW, second=WHITE, count=18, reach=1.2, size=14):
    return node(name, stretch(), [{"type": "ShopSparkles", "color": colour, "secondColor": second, "count": count,
                                   "reach": reach, "sparkSize": size}],
                comment="burst of sparks played on an unlock or upgrade")


def character_card():
    """One character card (grid units): a pale tile with the skin's model; the press selects it."""
    return {"root": node(
        "CharacterCard", rect(size=(78, 120)),
        [rounded(CARD, 10, hit=True), outline(CARD_EDGE, 1.5),
         {"type": "Button", "transition": "ScalePunch", "pressedScale": 0.96, "punchScale": 1.03},
         {"type": "CharacterCard", "boughtMaterial": "materials/personMaterial",
          "notBoughtMaterial": "materials/shopNotBought", "graphicHolder": ref("Graphic"),
          "normalSkin": "people/display_person", "particles": ref("Sparkles"), "button": ref("")}],
        [node("Floor", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 6), size=(58, 10)), [rounded("#DCE4EF", 5)]),
         node("Graphic", stretch((6, 8), pos=(0, 2)), [{"type": "ModelImage", "pitch": 6, "padding": 0.05}],
              comment="the card's model is built under this node and drawn into an atlas tile"),
         sparkles("Sparkles")])}


def weapon_card():
    """One weapon card (grid units): the model, and three tier marks once the weapon is owned."""
    marks = [node("Mark%d" % i, rect((0.5, 0), pivot=(0.5, 0.5), pos=(-12 + 12 * i, 8), size=(8, 8)),
                  [rounded("#CCD5E2", 4), outline(WHITE, 1)], active=False) for i in range(3)]
    return {"root": node(
        "WeaponCard", rect(size=(78, 78)),
        [rounded(CARD, 10, hit=True), outline(CARD_EDGE, 1.5),
         {"type": "ModelImage", "pitch": 8, "padding": 0.14},
         {"type": "Button", "transition": "ScalePunch", "pressedScale": 0.96, "punchScale": 1.03},
         {"type": "WeaponCard", "particles": ref("Sparkles"), "button": ref(""),
          "tierMarks": [ref("Tier/Mark%d" % i) for i in range(3)], "tierOnColor": YELLOW, "tierOffColor": "#CCD5E2"}],
        [node("Tier", stretch(), [], marks, comment="tier marks: lit up to the owned tier"),
         sparkles("Sparkles")])}


def shop_panel(name, title, cols_rows, pages, card_size, play_caption):
    """A shop panel: preview and buttons on top, the paged card grid below."""
    prefix = "Contents/%s/Panel" % name
    rows = cols_rows[1]
    top = -120
    preview = node("Preview", rect((0, 1), pivot=(0, 1), pos=(40, top), size=(440, 430)),
                   [rounded(PREVIEW_BG, 44), shadow("#8FA3BF55", (0, -6), 6)],
                   [node("Floor", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 38), size=(300, 44)), [rounded("#CCD8E8", 22)]),
                    node("LargeHolder", stretch((20, 20)), [{"type": "ModelImage", "spin": 40, "pitch": 12,
                                                            "tileSize": 512, "padding": 0.06, "live": True}],
                         comment="parent of the large preview; drawn turning"),
                    node("RandomSymbol", rect(size=(220, 220)), [rounded("#FFFFFF", 110), outline("#B7C6DB", 6)],
                         [label("Mark", stretch(), "?", 170, SHOP_INK, ink=None, drop=False)],
                         comment="shown instead of the preview while the selected skin is not owned"),
                    sparkles("UpgradeSparkles", count=26, reach=1.0, size=26)])
    right_x = 510
    status = node("StatusPanel", rect((0, 1), pivot=(0, 1), pos=(right_x, top), size=(450, 100)),
                  [rounded(SHOP_INK, 50)],
                  [label("Status", stretch((30, 0)), "已拥有", 46, WHITE, ink=None, drop=False, best_fit=28)])

    def price_button(bname, y, face, edge, icon_name, caption=None):
        children = [node("Gloss", rect((0, 0.5), (1, 1), (0.5, 1), (0, -8), (-36, -18)), [rounded("#FFFFFF33", 40)]),
                    node("Icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(80, 2), size=(84, 84)), [icon(icon_name)])]
        if caption is None:
            children.append(label("Price", rect((0, 0), (1, 1), (0.5, 0.5), (40, 0), (-150, 0)), "0", 58, WHITE,
                                  ink=None, drop_color=edge + "B3", best_fit=30))
        else:
            children.append(label("Caption", rect((0, 0), (1, 1), (0.5, 0.5), (40, 0), (-150, 0)), caption, 46, WHITE,
                                  ink=None, drop_color=edge + "B3", best_fit=28))
        return node(bname, rect((0, 1), pivot=(0, 1), pos=(right_x, y), size=(450, 128)),
                    [rounded(face, 64, hit=True), shadow(edge, (0, -10)), button_comp()], children, active=False)

    buttons = []
    if name == "CharacterShop":
        buttons += [price_button("PurchaseCoins", top - 130, GREEN, GREEN_DARK, "coin"),
                    price_button("PurchaseAD", top - 280, BLUE, BLUE_DARK, "video_ad", "看广告解锁")]
    else:
        buttons += [price_button("PurchaseCoins", top - 130, GREEN, GREEN_DARK, "coin"),
                    price_button("PurchaseAD", top - 280, BLUE, BLUE_DARK, "video_ad", "看广告解锁"),
                    price_button("UpgradeCoins", top - 130, ORANGE, ORANGE_DARK, "coin"),
                    price_button("UpgradeAD", top - 280, BLUE, BLUE_DARK, "video_ad", "看广告升级")]
    notice = node("PlayToUnlock", rect((0, 1), pivot=(0, 1), pos=(right_x, top - 130), size=(450, 278)),
                  [rounded("#FFF4D6", 40), outline("#FFC83D", 4)],
                  [node("Icon", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(110, 110)), [icon("lock", "#C98A00")]),
                   label("Caption", rect((0, 0), (1, 0), (0.5, 0), (0, 30), (-40, 110)), play_caption, 44, "#8A5A00",
                         ink=None, drop=False, best_fit=26)],
                  active=False, comment="shown instead of buttons for a skin won by playing")

    # The grid: a masked viewport one page wide; the contents node moves by 255 units a page.
    view_h = 270
    grid_top = top - 460
    outline_size = (card_size[0] + 8, card_size[1] + 8)
    outline_node = node("Outline", rect(size=outline_size), [
        {"type": "Image", "color": SELECT, "imageType": "Rounded", "cornerRadius": 13, "ringWidth": 3.2,
         "raycastTarget": False}], comment="selection frame; moved onto the selected card")
    grid = node("Grid", rect(size=(255, 255), pos=(0, 90)), [], [outline_node],
                comment="the cards; local x selects the page (0, -255, -510, ...)")
    viewport = node("Viewport", rect((0.5, 1), pivot=(0.5, 1), pos=(0, grid_top), size=(255, view_h)),
                    [{"type": "RectMask"}], [grid], scale=[GRID_SCALE, GRID_SCALE, 1],
                    comment="one page of cards; the neighbours are cut off and catch no taps")
    view_px = view_h * GRID_SCALE
    arrow_y = grid_top - view_px / 2

    def arrow_button(bname, anchor_x, x, icon_name):
        return node(bname, rect((anchor_x, 1), pivot=(0.5, 0.5), pos=(x, arrow_y), size=(92, 92)),
                    [rounded("#FFFFFFF2", 46, hit=True), outline(SHOP_INK, 4), shadow("#1B243855", (0, -5), 4),
                     button_comp()],
                    [node("Icon", rect(size=(56, 56)), [icon(icon_name, SHOP_INK)])])

    dots = [node("Dot%d" % i, rect((0.5, 1), pivot=(0.5, 0.5), pos=((i - (pages - 1) / 2) * 44, grid_top - view_px - 36),
                                   size=(24, 24)), [rounded(SHOP_INK, 12)]) for i in range(pages)]
    panel = node("Panel", rect(size=(1000, 1630), pos=(0, 29)),
                 [rounded(PANEL_BG, 56, hit=True), shadow("#10182899", (0, -16), 30)],
                 [preview, status] + buttons + [notice, viewport,
                  arrow_button("PageBack", 0, 46, "arrow_left"), arrow_button("PageForward", 1, -46, "arrow_right")]
                 + dots + [
                     node("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, 0), size=(440, 118)),
                          [rounded(ORANGE, 59), outline(WHITE, 6), shadow(ORANGE_DARK, (0, -10))],
                          [label("Title", stretch((40, 0)), title, 62, WHITE, ink=ORANGE_DARK, ink_width=4, drop=False,
                                 best_fit=36)]),
                     close_button("CloseButton", rect((1, 1), pivot=(0.5, 0.5), pos=(-26, -26), size=(104, 104)))])
    return node(name, stretch(), [], [panel], active=False, scale=[0, 0, 0])


def shop_coins():
    """The coin count over both panels, on the top-left corner of the panel."""
    return node("Coins", rect((0.5, 1), pivot=(0.5, 0.5), pos=(-330, -118), size=(250, 84)),
                     [rounded(SHOP_INK, 42), outline(WHITE, 5)],
                     [node("Icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(10, 0), size=(100, 100)), [icon("coin")]),
                      label("CoinText", rect((0, 0), (1, 1), (0.5, 0.5), (36, 0), (-100, 0)), "0", 48, WHITE,
                            ink=None, drop=False, best_fit=28)])


def shop_canvas():
    root = node("ShopCanvas", stretch(),
                [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortOrder": 20,
                  "topInset": 90, "bottomInset": 60},
                 {"type": "CanvasGroup"}, {"type": "UIRaycaster"}],
                [node("Contents", stretch(full=True), [],
                      [node("Backdrop", stretch(full=True), [solid("#0E162800", hit=True)],
                            comment="darkens the room while a shop is open and keeps taps off it"),
                       shop_panel("CharacterShop", "角色商店", (3, 2), 3, (78, 120), "击败首领获得"),
                       shop_panel("WeaponShop", "武器商店", (3, 3), 5, (78, 78), "通关奖励获得"),
                       shop_coins(),
                       node("Slider", rect(size=(0, 0)),
                            [{"type": "Slider", "value": 0, "minValue": 0, "maxValue": 2.25, "interactable": False,
                              "transition": "None"}],
                            comment="page position of the open shop: 0 is the first page")],
                      active=False)])
    return {"root": root}


def shop_component():
    """The SkinShop component of the game scene: it binds the shop canvas and the lobby's buttons."""
    c = "ShopCanvas/Contents/"
    ch = c + "CharacterShop/Panel/"
    wp = c + "WeaponShop/Panel/"
    return {
        "type": "SkinShop",
        "shopAlphaValue": 0.82,
        "upgradeParticles": ref(wp + "Preview/UpgradeSparkles"),
        "particleBlocker": ref("InGameCanvas/ParticleBlocker"),
        "background": ref(c + "Backdrop"),
        "boughtMaterial": "materials/weaponMaterial",
        "notBoughtMaterial": "materials/shopNotBought",
        "characterCardPrefab": "ui/shop_character_card",
        "weaponCardPrefab": "ui/shop_weapon_card",
        "contents": ref(c[:-1]),
        "inGameUI": ref("InGameCanvas"),
        "purchaseWeaponCoins": ref(wp + "PurchaseCoins"),
        "purchaseWeaponAD": ref(wp + "PurchaseAD"),
        "upgradeWeaponCoins": ref(wp + "UpgradeCoins"),
        "upgradeWeaponAD": ref(wp + "UpgradeAD"),
        "purchaseCharacterCoins": ref(ch + "PurchaseCoins"),
        "purchaseCharacterAD": ref(ch + "PurchaseAD"),
        "characterOpenButton": ref("InGameCanvas/Content/Lobby/ShopButtons/CharacterShopButton"),
        "weaponOpenButton": ref("InGameCanvas/Content/Lobby/ShopButtons/WeaponShopButton"),
        "playToUnlockCharacter": ref(ch + "PlayToUnlock"),
        "playToUnlockWeapon": ref(wp + "PlayToUnlock"),
        "randomCharacterSymbol": ref(ch + "Preview/RandomSymbol"),
        "randomWeaponSymbol": ref(wp + "Preview/RandomSymbol"),
        "purchaseStatusCharacter": ref(ch + "StatusPanel/Status"),
        "purchaseStatusWeapon": ref(wp + "StatusPanel/Status"),
        "coinText": ref(c + "Coins/CoinText"),
        "lobbyCoinText": ref("InGameCanvas/Content/Lobby/Coins/CoinText"),
        "largeCharacterHolder": ref(ch + "Preview/LargeHolder"),
        "largeWeaponHolder": ref(wp + "Preview/LargeHolder"),
        "characterShop": ref(c + "CharacterShop"),
        "weaponShop": ref(c + "WeaponShop"),
        "characterContents": ref(ch + "Viewport/Grid"),
        "weaponContents": ref(wp + "Viewport/Grid"),
        "characterOutline": ref(ch + "Viewport/Grid/Outline"),
        "weaponOutline": ref(wp + "Viewport/Grid/Outline"),
        "contentSlider": ref(c + "Slider"),
        "charPlayToUnlock": ref(ch + "PlayToUnlock/Caption"),
        "closeButtons": [ref(ch + "CloseButton"), ref(wp + "CloseButton")],
        "pageBackButtons": [ref(ch + "PageBack"), ref(wp + "PageBack")],
        "pageForwardButtons": [ref(ch + "PageForward"), ref(wp + "PageForward")],
        "characterPageDots": [ref(ch + "Dot%d" % i) for i in range(3)],
        "weaponPageDots": [ref(wp + "Dot%d" % i) for i in range(5)],
    }


def write_shop_scene_object(scene_path):
    """Puts the shop's two objects into the game scene (replacing earlier versions of them)."""
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    objs = [o for o in scene["objects"] if o.get("name") not in ("ShopCanvas", "Shop")]
    at = next((i for i, o in enumerate(objs) if o.get("name") == "InGameCanvas"), len(objs) - 1) + 1
    objs[at:at] = [{"name": "ShopCanvas", "template": "ui/shop_canvas"},
                   {"name": "Shop", "components": [shop_component()]}]
    scene["objects"] = objs
    with open(scene_path, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, ensure_ascii=False, indent=1) + "\n")
    print("wrote", os.path.normpath(scene_path))


# ----- a stand-in room for the preview tool (not game content) -----
def backdrop():
    """A flat picture of a furnished room, busy and bright where the HUD's labels sit, so the
    preview shows whether they stay readable over a scene."""
    def box(name, a, b, color, radius=0, children=()):
        comp = rounded(color, radius) if radius else solid(color)
        return node(name, rect(a, b, size=(0, 0)), [comp], children)

    def frac(name, x0, y0, x1, y1, color, radius=0, children=()):
        return box(name, (x0, y0), (x1, y1), color, radius, children)

    shade = [frac("Shade%d" % i, 0, 1 - 0.006 * (i + 1), 1, 1, "#00000005") for i in range(24)]
    planks = [frac("Plank%d" % i, 0, 0.05 + 0.055 * i, 1, 0.05 + 0.055 * i + 0.003, "#A87B4F80") for i in range(5)]
    books = []
    x = 0.60
    for i, (w, h, c) in enumerate([(0.03, 0.055, "#E8554E"), (0.025, 0.048, "#3D8BD9"), (0.035, 0.06, "#F2C14E"),
                                    (0.022, 0.045, "#5CB85C"), (0.03, 0.052, "#9B59B6"), (0.028, 0.058, "#F39C12")]):
        books.append(frac("Book%d" % i, x, 0.552, x + w, 0.552 + h, c))
        x += w + 0.006
    room = node("Room", stretch(full=True), [solid("#A7C8E8")],
                [frac("Ceiling", 0, 0.93, 1, 1, "#8FB2D6"),
                 frac("WindowFrame", 0.14, 0.63, 0.60, 0.90, "#FFFFFF", 18,
                      [node("Glass", stretch((28, 28)), [rounded("#DDF1FF", 10)],
                            [node("Sun", rect((0.7, 0.7), size=(150, 150)), [rounded("#FFF6C8", 75)]),
                             node("Cloud", rect((0.3, 0.45), size=(220, 70)), [rounded("#FFFFFF", 35)]),
                             node("BarV", rect((0.5, 0), (0.5, 1), size=(16, 0)), [solid("#FFFFFF")]),
                             node("BarH", rect((0, 0.5), (1, 0.5), size=(0, 16)), [solid("#FFFFFF")])])]),
                 frac("Picture", 0.68, 0.70, 0.90, 0.84, "#8B5A3C", 8,
                      [node("Canvas", stretch((22, 22)), [solid("#F4D06F")],
                            [node("Blob", rect(size=(90, 90)), [rounded("#E8554E", 45)])])]),
                 frac("Shelf", 0.56, 0.54, 0.95, 0.552, "#A86F45")] + books + [
                 frac("Lamp", 0.83, 0.30, 0.84, 0.50, "#5A4636"),
                 frac("LampShade", 0.78, 0.48, 0.89, 0.55, "#FFD36E", 12),
                 frac("Floor", 0, 0, 1, 0.34, "#C89F73")] + planks + [
                 frac("Skirting", 0, 0.335, 1, 0.35, "#F4EEE6"),
                 frac("Rug", 0.16, 0.06, 0.84, 0.15, "#7E57C2", 60),
                 frac("SofaBack", 0.04, 0.30, 0.52, 0.42, "#D9544F", 30),
                 frac("SofaSeat", 0.02, 0.24, 0.54, 0.32, "#C2433F", 26),
                 frac("Cushion", 0.08, 0.33, 0.22, 0.40, "#F6B26B", 22),
                 frac("Table", 0.58, 0.20, 0.92, 0.23, "#8B5A3C", 8),
                 frac("TableLeg", 0.73, 0.12, 0.77, 0.20, "#7A4E33"),
                 frac("Vase", 0.62, 0.23, 0.67, 0.29, "#3D8BD9", 18),
                 frac("Mug", 0.82, 0.23, 0.86, 0.26, "#FFFFFF", 8)] + shade)
    return {"root": node("PreviewRoom", None,
                         [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0,
                           "sortOrder": -100}], [room])}


def write(data, path):
    path = os.path.normpath(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, ensure_ascii=False, indent=1) + "\n")
    print("wrote", path)


def main():
    write(canvas(), sys.argv[1] if len(sys.argv) > 1 else OUT)
    write(chest_best_reward(), os.path.join(os.path.dirname(OUT), "chest_best_reward.json"))
    write(backdrop(), os.path.join(HERE, "backdrop.json"))
    if len(sys.argv) <= 1:
        ui_dir = os.path.dirname(OUT)
        write(shop_canvas(), os.path.join(ui_dir, "shop_canvas.json"))
        write(character_card(), os.path.join(ui_dir, "shop_character_card.json"))
        write(weapon_card(), os.path.join(ui_dir, "shop_weapon_card.json"))
        write_shop_scene_object(os.path.join(HERE, "..", "..", "assets", "scenes", "game.json"))


if __name__ == "__main__":
    main()
