#!/usr/bin/env python3
"""Writes the UI templates of the advertisement and service layer:

    assets/templates/Debug/DebugInterstitial.json   the offline advertisement panel (development builds)
    assets/templates/Quarrow/ConsentWindow.json     the consent window
    assets/templates/sdk/HouseAd.json               the offline mediation SDK's house advertisement
    assets/templates/BannerBackground.json          the bar behind the banner
    assets/templates/sdk/HouseBanner.json           the offline mediation SDK's house banner
    assets/templates/sdk/MediationDebugger.json     the offline mediation SDK's debugger (development builds)
    assets/templates/Quarrow/MediationDebugButton.json  the hidden debugger switch (development builds)
    assets/templates/Quarrow/CrossPromotion.json    the maker's promotion screen of its other games
    assets/templates/Quarrow/CrossPromoSquare.json  the small promotion tile (the square)

Run it after a change and commit what it writes (same output every run):

    python3 tools/uilayout/make_services.py

Same units and building blocks as make_canvas.py: reference pixels of a 1080 x 1920 portrait
canvas, y up.
"""
import os

from make_canvas import (BLUE, BLUE_DARK, GREEN, GREEN_DARK, INK, ORANGE, ORANGE_DARK, WHITE, YELLOW, icon, label, node,
                         outline, pill_button, rect, ref, rounded, shadow, solid, stretch, write, button_comp)

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "..", "assets", "templates")


def canvas_root(name, sort_order, children, comps=()):
    return node(name, stretch(),
                [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0,
                  "sortOrder": sort_order, "topInset": 90, "bottomInset": 60},
                 {"type": "UIRaycaster"}] + list(comps),
                children)


def debug_interstitial():
    """A card over a dimmed screen: the kind and hide timer in the panel's own words, a close disc
    whose ring fills over the timer, and a small skip control that closes without success."""
    root = "DebugInterstitial"
    body = {"type": "Text", "text": "", "fontSize": 50, "color": INK, "alignment": "MiddleCenter", "wrap": True}
    hide = node("HideButton", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 90), size=(220, 220)),
                [rounded("#DDE3EC", 999, hit=True), shadow("#1B243866", (0, -8), 8), button_comp()],
                [node("Fill", stretch((16, 16)), [{"type": "Image", "color": ORANGE, "imageType": "Radial",
                                                   "fillAmount": 0, "raycastTarget": False}],
                      comment="fills clockwise over the hide timer"),
                 node("Face", stretch((44, 44)), [rounded(WHITE, 999), outline(INK, 5)],
                      [node("Icon", rect(size=(84, 84)), [icon("close", INK)])])],
                comment="closes the panel with success once its ring is full")
    skip = node("SkipButton", rect((1, 1), pivot=(1, 1), pos=(-28, -28), size=(96, 96)),
                [rounded("#1E2A40B3", 999, hit=True), button_comp()],
                [node("Icon", rect(size=(56, 56)), [icon("arrow_right")])],
                comment="closes the panel at once, without success")
    card = node("Panel", rect(size=(900, 1180), pos=(0, 0)),
                [rounded(WHITE, 56, hit=True), shadow("#10182899", (0, -16), 30)],
                [node("Tag", rect((0.5, 1), pivot=(0.5, 0.5), size=(300, 104)),
                      [rounded(ORANGE, 52), outline(WHITE, 6), shadow(ORANGE_DARK, (0, -8))],
                      [label("Label", stretch(), "AD", 60, WHITE, ink=ORANGE_DARK, ink_width=4, drop=False)]),
                 node("Picture", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(780, 420)),
                      [rounded(BLUE, 40)],
                      [node("Sun", rect((0.75, 0.7), size=(120, 120)), [rounded(YELLOW, 60)]),
                       node("Hill", rect((0.3, 0), pivot=(0.5, 0), pos=(0, -40), size=(520, 260)),
                            [rounded("#3CC36A", 130)]),
                       node("Icon", rect(size=(150, 150)), [icon("video_ad")])]),
                 node("Text", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, -60), size=(780, 300)), [body]),
                 hide, skip])
    panel = {"type": "DebugInterstitial", "text": ref("Panel/Text"), "HideButton": ref("Panel/HideButton"),
             "hideFill": ref("Panel/HideButton/Fill"), "skipButton": ref("Panel/SkipButton")}
    shade = node("Shade", stretch(full=True), [solid("#0B1020D9", hit=True)],
                 comment="catches every touch while the panel is up")
    return {"root": canvas_root(root, 200, [shade, card], [panel])}


def consent_window():
    """The privacy question: what is collected and why, and two equal answers. It stays up over
    every screen (also across a level load) until the player answers."""
    body_text = ("我们和合作伙伴会使用设备信息来分析游戏数据并展示个性化广告。\n"
                 "您可以随时在设置中的“隐私设置”里更改您的选择。")
    body = {"type": "Text", "text": body_text, "fontSize": 46, "color": INK, "alignment": "MiddleCenter",
            "wrap": True}
    card = node("Panel", rect(size=(900, 1000), pos=(0, 0)),
                [rounded(WHITE, 56, hit=True), shadow("#10182899", (0, -16), 30)],
                [node("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), size=(520, 118)),
                      [rounded(ORANGE, 59), outline(WHITE, 6), shadow(ORANGE_DARK, (0, -10))],
                      [label("Title", stretch((40, 0)), "隐私设置", 62, WHITE, ink=ORANGE_DARK, ink_width=4,
                             drop=False)]),
                 node("Shield", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(200, 200)),
                      [rounded("#E8F1FF", 999), outline(BLUE, 6)],
                      [node("Icon", rect(size=(120, 120)), [icon("lock")])]),
                 node("Text", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 40), size=(780, 320)), [body]),
                 pill_button("AcceptButton", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 200), size=(600, 124)), "同意",
                             GREEN, GREEN_DARK, 60),
                 pill_button("RefuseButton", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 56), size=(600, 112)), "拒绝",
                             "#8A96A8", "#5E6A7D", 52)])
    window = {"type": "ConsentWindow", "acceptButton": ref("Panel/AcceptButton"),
              "refuseButton": ref("Panel/RefuseButton")}
    shade = node("Shade", stretch(full=True), [solid("#0B1020CC", hit=True)],
                 comment="catches every touch until the player answers")
    return {"root": canvas_root("ConsentWindow", 300, [shade, card], [window])}


def house_ad():
    """The offline network's full-screen advertisement: a poster of the maker's next game, the
    seconds left in a ring at the top, the close control beside it and a thin bar along the bottom."""
    poster = node("Poster", stretch(full=True), [solid("#2E6FD8")],
                  [node("Glow", rect((0.5, 0.62), size=(900, 900)), [rounded("#5B93F0", 450)]),
                   node("Sun", rect((0.72, 0.78), size=(220, 220)), [rounded(YELLOW, 110)]),
                   node("Hill", rect((0.25, 0.28), size=(900, 420)), [rounded("#3CC36A", 210)]),
                   node("Hill2", rect((0.85, 0.24), size=(800, 380)), [rounded("#23874A", 190)]),
                   node("Icon", rect((0.5, 0.55), size=(260, 260)), [icon("chest")]),
                   label("Title", rect((0.5, 0.36), size=(900, 140)), "砸屋大乱斗 2", 96, WHITE, ink_width=8),
                   label("Sub", rect((0.5, 0.29), size=(900, 80)), "全新房间 · 更多武器 · 免费下载", 48, WHITE,
                         ink_width=4),
                   pill_button("Install", rect((0.5, 0.18), size=(560, 130)), "立即下载", ORANGE, ORANGE_DARK, 60)])
    top = node("Top", rect((0, 1), (1, 1), (0.5, 1), (0, -30), (0, 140)), [],
               [node("Tag", rect((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(150, 70)), [rounded("#0B1020A0", 35)],
                     [label("Label", stretch(), "广告", 40, WHITE, ink=None, drop=False)]),
                node("Countdown", rect((1, 0.5), pivot=(1, 0.5), pos=(-170, 0), size=(110, 110)),
                     [rounded("#0B1020A0", 55), outline(WHITE, 4)],
                     [label("Seconds", stretch(), "5", 56, WHITE, ink=None, drop=False)]),
                node("Close", rect((1, 0.5), pivot=(1, 0.5), pos=(-36, 0), size=(110, 110)),
                     [rounded(WHITE, 55, hit=True), outline(INK, 5), button_comp()],
                     [node("Icon", rect(size=(60, 60)), [icon("close", INK)])])])
    hint = label("Hint", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(900, 70)), "", 44, WHITE, ink_width=4)
    bar = node("Bar", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 16), full=True), [solid("#0B102080")],
               [node("Fill", stretch(), [{"type": "Image", "color": YELLOW, "imageType": "Filled", "fillAmount": 0,
                                           "raycastTarget": False}])])
    view = {"type": "HouseAdView", "countdownText": ref("Top/Countdown/Seconds"), "hintText": ref("Hint"),
            "closeButton": ref("Top/Close"), "progress": ref("Bar/Fill")}
    catcher = node("Catcher", stretch(full=True), [solid("#00000000", hit=True)])
    return {"root": canvas_root("HouseAd", 250, [catcher, poster, top, hint, bar], [view])}


def banner_background():
    """A bar along the bottom of the screen behind the banner; its first child's height is set from
    BannerHeight when it is made. Catches touches, so a tap on the banner never throws."""
    panel = node("Panel", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 180), full=True), [solid("#0B1020", hit=True)],
                 [node("Edge", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 4)), [solid("#FFFFFF40")]),
                  label("Label", stretch(), "广告", 36, "#FFFFFF59", ink=None, drop=False)])
    return {"root": canvas_root("BannerBackground", 150, [panel])}


def house_banner():
    """The offline network's banner, on the bar at the bottom: a strip with the advertised game's
    icon, its name and line, and an install pill (the bar behind it catches the touches)."""
    strip = node("Strip", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 16), size=(1020, 148), full=True),
                 [rounded("#FFFFFF", 26)],
                 [node("IconBack", rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(120, 120)),
                       [rounded("#2E6FD8", 26)], [node("Icon", rect(size=(92, 92)), [icon("chest")])]),
                  label("Title", rect((0, 0.5), pivot=(0, 0.5), pos=(152, 24), size=(560, 60)), "砸屋大乱斗 2", 46, INK,
                        ink=None, drop=False, align="MiddleLeft"),
                  label("Sub", rect((0, 0.5), pivot=(0, 0.5), pos=(152, -30), size=(560, 46)), "全新房间 · 更多武器 · 免费下载",
                        32, "#6B778C", ink=None, drop=False, align="MiddleLeft"),
                  node("Install", rect((1, 0.5), pivot=(1, 0.5), pos=(-18, 0), size=(210, 96)),
                       [rounded(GREEN, 48), shadow(GREEN_DARK, (0, -6))],
                       [label("Label", stretch(), "安装", 42, WHITE, ink=None, drop=False)]),
                  node("Tag", rect((0, 1), pivot=(0, 1), pos=(0, 0), size=(64, 34)), [rounded("#FFC83D", 12)],
                       [label("Label", stretch(), "广告", 22, INK, ink=None, drop=False)])])
    return {"root": canvas_root("HouseBanner", 151, [strip])}


def mediation_debugger():
    """The offline SDK's debugger: a dark sheet with its state and its ad units, one a line, and a close disc."""
    body = {"type": "Text", "text": "", "fontSize": 40, "color": "#E6ECF5", "alignment": "UpperLeft", "wrap": True}
    card = node("Panel", rect(size=(980, 1200)), [rounded("#151C2CF2", 40, hit=True), outline("#4A9BFF", 4)],
                [label("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -36), size=(860, 80)), "广告聚合调试器", 56, WHITE,
                       ink=None, drop=False),
                 node("Rule", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -130), size=(900, 4)), [solid("#4A9BFF80")]),
                 node("Body", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -160), size=(880, 980)), [body]),
                 node("Close", rect((1, 1), pivot=(0.5, 0.5), pos=(-24, -24), size=(100, 100)),
                      [rounded(WHITE, 999, hit=True), outline(INK, 5), button_comp()],
                      [node("Icon", rect(size=(56, 56)), [icon("close")])])])
    view = {"type": "MediationDebuggerView", "body": ref("Panel/Body"), "closeButton": ref("Panel/Close")}
    shade = node("Shade", stretch(full=True), [solid("#0B1020B3", hit=True)])
    return {"root": canvas_root("MediationDebugger", 320, [shade, card], [view])}


def mediation_debug_button():
    """An invisible square in the bottom-left corner: ten quick taps open the mediation debugger."""
    spot = node("Hotspot", rect((0, 0), pivot=(0, 0), pos=(0, 0), size=(150, 150), full=True),
                [solid("#FFFFFF00", hit=True), button_comp("None"), {"type": "MediationDebugButton"}])
    return {"root": canvas_root("MediationDebugButton", 160, [spot])}


# The studio's other games, in the promotion library's order: the art of each (its texts come from
# the library). Background, a darker shade for its decorations, the icon.
PROMOTED_ART = [
    ("#FF9F43", "#E07A1F", "chest"),   # treasure digging
    ("#7B5CE6", "#5238B8", "star"),    # bouncing for stars
    ("#2FB66B", "#1E8A4E", "key"),     # a maze of keys and locks
]


def promo_decorations(i, w, h):
    """Shapes behind a game's icon, in its own colours: dunes and coins, a night of stars, maze walls."""
    face, dark, _ = PROMOTED_ART[i]
    if i == 0:
        return [node("Sand", rect((0.5, 0), pivot=(0.5, 0), size=(w, h * 0.36)), [rounded("#FFC37A", 44)]),
                node("Dune", rect((0.8, 0.36), pivot=(0.5, 0.5), size=(w * 0.3, h * 0.12)), [rounded(dark, h * 0.06)]),
                node("Dune2", rect((0.16, 0.36), pivot=(0.5, 0.5), size=(w * 0.2, h * 0.08)),
                     [rounded("#FFB25E", h * 0.04)]),
                node("Coin", rect((0.18, 0.72), size=(h * 0.16, h * 0.16)), [icon("coin")]),
                node("Coin2", rect((0.82, 0.8), size=(h * 0.12, h * 0.12)), [icon("coin")]),
                node("Coin3", rect((0.74, 0.58), size=(h * 0.09, h * 0.09)), [icon("coin")])]
    if i == 1:
        stars = [(0.12, 0.82, 0.1), (0.3, 0.62, 0.06), (0.84, 0.84, 0.08), (0.9, 0.5, 0.05), (0.1, 0.46, 0.05)]
        return ([node("Moon", rect((0.8, 0.7), size=(h * 0.22, h * 0.22)), [rounded("#FFF3C4", h * 0.11)])] +
                [node("Star%d" % k, rect((x, y), size=(h * sz, h * sz)), [icon("star")])
                 for k, (x, y, sz) in enumerate(stars)] +
                [node("Ball", rect((0.9, 0.3), size=(h * 0.1, h * 0.1)), [rounded("#FF5A6E", h * 0.05)])])
    walls = [(0.12, 0.2, 0.06, 0.5), (0.12, 0.7, 0.3, 0.06), (0.36, 0.45, 0.06, 0.3), (0.62, 0.2, 0.3, 0.06),
             (0.86, 0.2, 0.06, 0.55), (0.6, 0.78, 0.3, 0.06)]
    return ([node("Wall%d" % k, rect((x, y), pivot=(0, 0), size=(w * ww, h * hh)), [rounded(dark, 12)])
             for k, (x, y, ww, hh) in enumerate(walls)] +
            [node("Lock", rect((0.8, 0.5), size=(h * 0.16, h * 0.16)), [icon("lock")])])


def promo_poster(i):
    """The featured game: its scene, its icon large, its name and line (filled in by the window)."""
    face, dark, icon_name = PROMOTED_ART[i]
    w, h = 880, 740
    return node("Game%d" % i, stretch(), [rounded(face, 44)],
                promo_decorations(i, w, h) +
                [node("Icon", rect((0.5, 0.62), size=(300, 300)), [icon(icon_name)],
                      children=[]),
                 label("Title", rect((0.5, 0.27), size=(820, 130)), "", 96, WHITE, ink=dark, ink_width=8),
                 label("Tagline", rect((0.5, 0.12), size=(820, 70)), "", 46, WHITE, ink=dark, ink_width=4,
                       drop=False)],
                active=(i == 0))


def promo_tile_variant(i):
    face, dark, icon_name = PROMOTED_ART[i]
    return node("Game%d" % i, stretch(), [rounded(face, 36), shadow(dark, (0, -8))],
                [node("IconBack", rect((0, 0.5), pivot=(0, 0.5), pos=(22, 0), size=(150, 150)),
                      [rounded("#FFFFFF40", 34)], [node("Icon", rect(size=(112, 112)), [icon(icon_name)])]),
                 label("Title", rect((0, 0.5), (1, 0.5), (0, 0.5), (186, 22), (-200, 70)), "", 44, WHITE, ink=dark,
                       ink_width=4, drop=False, align="MiddleLeft", best_fit=30),
                 node("Get", rect((0, 0.5), pivot=(0, 0.5), pos=(190, -44), size=(150, 58)),
                      [rounded(WHITE, 29)],
                      [label("Label", stretch(), "下载", 34, dark, ink=None, drop=False)])],
                active=(i == 0))


def cross_promotion():
    """The maker's promotion screen: a card over the dimmed game with the featured game's poster and
    download button, two tiles of the other games, and a close disc on the corner that can be
    pressed once its ring has filled (a short countdown in it)."""
    count = len(PROMOTED_ART)
    posters = node("Posters", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -104), size=(880, 740)),
                   [], [promo_poster(i) for i in range(count)],
                   comment="one poster per promoted game; the window shows the featured one")
    install = pill_button("Install", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -880), size=(620, 132)), "免费下载",
                          GREEN, GREEN_DARK, 62)
    more = label("More", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -1044), size=(800, 64)), "更多好玩的游戏", 44,
                 "#7A869A", ink=None, drop=False)
    tiles = node("Tiles", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -1124), size=(880, 240)), [],
                 [node("Tile%d" % k, rect((0.5 * k, 0.5), pivot=(0, 0.5), pos=(12 if k else 0, 0), size=(428, 240)),
                       [solid("#FFFFFF00", hit=True), button_comp()],
                       [promo_tile_variant(i) for i in range(count)])
                  for k in range(count - 1)],
                 comment="the other games, one variant per game in each tile")
    close = node("Close", rect((1, 1), pivot=(0.5, 0.5), pos=(-30, -30), size=(124, 124)),
                 [rounded(WHITE, 999, hit=True), shadow("#1B243866", (0, -6), 6), button_comp()],
                 [node("Ring", stretch((10, 10)), [{"type": "Image", "color": ORANGE, "imageType": "Radial",
                                                    "fillAmount": 0, "raycastTarget": False}],
                       comment="fills over the countdown"),
                  node("Face", stretch((30, 30)), [rounded(WHITE, 999), outline(INK, 4)]),
                  label("Seconds", stretch(), "2", 48, INK, ink=None, drop=False),
                  node("Icon", rect(size=(60, 60)), [icon("close")], active=False)],
                 comment="can be pressed once the ring is full")
    footer = label("Studio", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 34), size=(800, 50)), "Quarrow 出品", 34,
                   "#A0A9B8", ink=None, drop=False)
    ribbon = node("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), size=(560, 118)),
                  [rounded(ORANGE, 59), outline(WHITE, 6), shadow(ORANGE_DARK, (0, -10))],
                  [label("Title", stretch((40, 0)), "精彩新游戏", 62, WHITE, ink=ORANGE_DARK, ink_width=4, drop=False)])
    card = node("Panel", rect(size=(960, 1470), pos=(0, -10)),
                [rounded(WHITE, 56, hit=True), shadow("#10182899", (0, -16), 30)],
                [posters, install, more, tiles, footer, ribbon, close])
    window = {"type": "PromotionWindow", "closeButton": ref("Panel/Close"), "closeRing": ref("Panel/Close/Ring"),
              "countdownText": ref("Panel/Close/Seconds"), "posters": ref("Panel/Posters"),
              "installButton": ref("Panel/Install"), "tiles": ref("Panel/Tiles")}
    shade = node("Shade", stretch(full=True), [solid("#0B1020D0", hit=True)],
                 comment="catches every touch while the promotion is up")
    return {"root": canvas_root("CrossPromotion", 280, [shade, card], [window])}


def cross_promo_square():
    """A small tile of the featured game, placed by the window at a point of the screen (its anchor
    is the bottom-left corner of the whole screen)."""
    count = len(PROMOTED_ART)
    variants = []
    for i in range(count):
        face, dark, icon_name = PROMOTED_ART[i]
        variants.append(node("Game%d" % i, stretch(), [rounded(face, 40), outline(WHITE, 6), shadow(dark, (0, -8))],
                             [node("Icon", rect((0.5, 0.58), size=(130, 130)), [icon(icon_name)])],
                             active=(i == 0)))
    tag = node("Tag", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 8), size=(170, 56)),
               [rounded(ORANGE, 28), shadow(ORANGE_DARK, (0, -5))],
               [label("Label", stretch(), "新游戏", 34, WHITE, ink=None, drop=False)])
    square = node("Square", rect((0, 0), pivot=(0.5, 0.5), pos=(400, 600), size=(210, 210), full=True),
                  [solid("#FFFFFF00", hit=True), button_comp()],
                  variants + [tag])
    view = {"type": "PromotionSquare", "square": ref("Square"), "button": ref("Square")}
    return {"root": canvas_root("CrossPromoSquare", 140, [square], [view])}


def main():
    write(debug_interstitial(), os.path.join(TEMPLATES, "Debug", "DebugInterstitial.json"))
    write(consent_window(), os.path.join(TEMPLATES, "Quarrow", "ConsentWindow.json"))
    write(house_ad(), os.path.join(TEMPLATES, "sdk", "HouseAd.json"))
    write(banner_background(), os.path.join(TEMPLATES, "BannerBackground.json"))
    write(house_banner(), os.path.join(TEMPLATES, "sdk", "HouseBanner.json"))
    write(mediation_debug_button(), os.path.join(TEMPLATES, "Quarrow", "MediationDebugButton.json"))
    write(mediation_debugger(), os.path.join(TEMPLATES, "sdk", "MediationDebugger.json"))
    write(cross_promotion(), os.path.join(TEMPLATES, "Quarrow", "CrossPromotion.json"))
    write(cross_promo_square(), os.path.join(TEMPLATES, "Quarrow", "CrossPromoSquare.json"))


if __name__ == "__main__":
    main()
