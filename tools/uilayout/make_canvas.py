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

    def shop_button(name, anchor, pivot, x, caption):
        return round_button(name, rect(anchor, pivot=pivot, pos=(x, 86), size=(150, 150)), "shop", 104,
                            [node("Tag", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 4), size=(132, 50)),
                                  [rounded(ORANGE, 25), outline(WHITE, 4)],
                                  [label("Label", stretch(), caption, 32, WHITE, ink=ORANGE_DARK, ink_width=2,
                                         drop=False)])])

    shop = node("ShopButtons", stretch(), [],
                [shop_button("CharacterShopButton", (0, 0), (0, 0), 44, "角色"),
                 shop_button("WeaponShopButton", (1, 0), (1, 0), -44, "武器")],
                active=False,
                comment="the shop's two open buttons (character and weapon shop); hidden until the shop exists")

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
    return node("DebugMenu", rect(size=(760, 900)),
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
    darkener = node("SceneDarkener", stretch(full=True), [solid("#000000")],
                    comment="full-screen fade; opaque at load, the scene-start fade lightens it")
    blocker = {"name": "ParticleBlocker", "layer": UI_LAYER,
               "comment": "trigger collider the character-skin particles use as a blocker",
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}]}
    # Everything the level end fades out and hides sits in Content, the canvas group; the darkener
    # stays outside it, so that the darkening after the fade-out shows.
    content_children = [hud_node, lobby(), tutorial(), coin_pops(), debug_hotspot, debug_menu(), settings_popup(),
                        ratings_popup()]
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
    write(backdrop(), os.path.join(HERE, "backdrop.json"))


if __name__ == "__main__":
    main()
