#!/usr/bin/env python3
# Writes the story screens' templates (the talk, the aside, the comic screen) under UI/UITemplate and
# the comics under UI/Comic, from one place so their layout stays consistent. The comic pictures
# come from Comic.gen.py (the Comic atlas). Run: python3 Story_screens.gen.py
import json, os
HERE = os.path.dirname(os.path.abspath(__file__))
SCREENS = os.path.join(HERE, "..", "UITemplate")
COMICS = os.path.join(HERE, "..", "Comic")


def rt(amin=(0.5, 0.5), amax=None, size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}
FULL = lambda: rt((0, 0), (1, 1), (0, 0))
def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if not active: n["active"] = False
    if children: n["children"] = children
    return n
def img(sprite=None, color=(1, 1, 1, 1), sliced=False, ray=True):
    c = {"type": "Image", "color": list(color), "raycastTarget": ray}
    if sprite: c["sprite"] = sprite
    if sliced: c["imageType"] = "Sliced"
    return c
def text(s, size, color, align="MiddleCenter"):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": list(color)}
def loc(text_id):
    return {"type": "LocaliztionText", "TextID": text_id}
def ref(path, comp=None):
    r = {"ref": path}
    if comp: r["component"] = comp
    return r
def pop(dur=0.2):  # a box that springs to its size as the screen opens
    return {"type": "TweenAnimation", "tweenData": {"TweenType": "Scale", "Duration": dur, "ApplyStart": True,
            "StartScale": [0.85, 0.85, 1], "TargetScale": [1, 1, 1], "TweenEase": "OutBack"}}
def animations(open_paths):
    return {"type": "UITweenAnimationManager",
            "OpenAnimations": [ref("/Groups/Open", "TweenAnimationGroup")], "OnOpenEnd": ref("/Groups/Open", "TweenAnimationGroup")}, \
        node("Groups", [FULL()], [node("Open", [{"type": "TweenAnimationGroup",
                                                 "Animations": [ref(p, "TweenAnimation") for p in open_paths]}])])
def save(folder, name, obj):
    json.dump(obj, open(os.path.join(folder, name + ".json"), "w"), indent=1, ensure_ascii=False)

INK = (0.13, 0.16, 0.24, 1)
PAPER = (0.97, 0.95, 0.90, 1)
ACCENT = (0.96, 0.55, 0.22, 1)
PANEL = "Altas/HUD/panel"
# The hint that a tap goes on: the HUD's arrow turned to point down.
def hint(pos):
    n = node("SkipButton", [rt((1, 0), None, (64, 32), pos), img("Altas/HUD/arrow", ACCENT, ray=False)], active=False)
    n["rotation"] = [0, 0, -90]
    return n

# ---- the talk: a dark veil, a tap anywhere, the middle box (talker types other than 1) and the
# bottom bar (type 1) with the hint that a tap goes on
manager, groups = animations(["/BottomBar"])
save(SCREENS, "_UITalk", node("_UITalk", [FULL(), {"type": "CanvasGroup"}, manager,
                                          {"type": "UITalk", "globalButton": ref("/_Btn_Global", "Button")}], [
    node("BlackBackgroundImage", [FULL(), img(None, (0.04, 0.05, 0.09, 0.55), ray=False)]),
    node("_Btn_Global", [FULL(), img(None, (0, 0, 0, 0)), {"type": "Button"}]),
    node("MiddleBar", [rt((0.5, 0.5), None, (920, 400), (0, 240)), img(PANEL, PAPER, sliced=True, ray=False)], [
        node("Text", [rt((0, 0), (1, 1), (-110, -120)), text("", 50, INK)])], active=False),
    node("BottomBar", [rt((0.5, 0), None, (1000, 430), (0, 300)), img(PANEL, (0.13, 0.16, 0.24, 0.94), sliced=True, ray=False),
                       pop()], [
        node("Accent", [rt((0, 1), (1, 1), (-60, 10), (0, -24)), img(PANEL, ACCENT, sliced=True, ray=False)]),
        node("Text", [rt((0, 0), (1, 1), (-110, -130), (0, -10)), text("", 50, PAPER, "UpperLeft")]),
        hint((-80, 70))]),
    groups]))

# ---- the aside: a box in the middle, sized to its one line; a tap anywhere
manager, groups = animations(["/Background"])
save(SCREENS, "_UIAside", node("_UIAside", [FULL(), {"type": "CanvasGroup"}, manager,
                                            {"type": "UIAside", "contentText": ref("/Background/Text", "Text"),
                                             "backgroundButton": ref("/_Btn_Background", "Button"),
                                             "background": ref("/Background", "RectTransform")}], [
    node("_Btn_Background", [FULL(), img(None, (0.04, 0.05, 0.09, 0.35)), {"type": "Button"}]),
    node("Background", [rt((0.5, 0.5), None, (900, 300), (0, 120)), img(PANEL, (0.24, 0.20, 0.17, 0.95), sliced=True, ray=False),
                        pop()], [
        node("Text", [rt((0, 0), (1, 1), (-110, -130)), text("", 48, PAPER)]),
        hint((-70, 60))]),
    groups]))

# ---- the comic screen: the comic goes under the one button, so a tap anywhere reaches it
save(SCREENS, "_UIComic", node("_UIComic", [FULL(), {"type": "CanvasGroup"}, {"type": "UIComic"}], [
    node("_Btn_Quick", [FULL(), img(None, (0.09, 0.10, 0.15, 1)), {"type": "Button"}])]))

# ---- comics: each picture slides from off screen to its target; a caption rides under it
def comic(name, title_id, pictures, size, slots):
    children = [node("Title", [rt((0.5, 1), None, (1000, 140), (0, -170)), text("", 72, ACCENT), loc(title_id)])]
    datas = []
    for i, ((sprite, caption, wait, duration), (x, y)) in enumerate(zip(pictures, slots)):
        start_x = -1500 if i % 2 == 0 else 1500
        children.append(node(f"Target{i + 1}", [rt((0.5, 0.5), None, size, (x, y))]))
        children.append(node(f"Picture{i + 1}", [rt((0.5, 0.5), None, size, (start_x, y)),
                                                  img("Altas/Comic/" + sprite, (1, 1, 1, 1), ray=False)], [
            node("Caption", [rt((0, 0), (1, 0), (0, 150), (0, -14), (0.5, 1)), text("", 38, PAPER, "UpperCenter"),
                             loc(caption)])]))
        datas.append({"TextureRect": ref(f"/Picture{i + 1}"), "TargetPoint": ref(f"/Target{i + 1}"),
                      "WaitTime": wait, "AnimationDuration": duration})
    save(COMICS, name, node(name, [FULL(), {"type": "ComicData", "Datas": datas}], children))

# Who rolls, and why: the lathe turns one last ball of oak; it wakes on the bench; far off, past
# the shelves, a window shows the sky; the way there runs through every machine of the place.
comic("Prologue", 14200, [("prologue_lathe", 14201, 0.8, 0.6), ("prologue_wake", 14202, 0.8, 0.6),
                          ("prologue_window", 14203, 0.8, 0.6), ("prologue_road", 14204, 0.8, 0.6)],
      (500, 312), [(-265, 420), (265, 420), (-265, -130), (265, -130)])
# The foreman's key, shown by the story choice that opens the quarry.
comic("ForemansKey", 14210, [("key_board", 14211, 0.8, 0.7), ("key_gate", 14212, 0.8, 0.7)],
      (780, 487), [(0, 380), (0, -330)])

# ---- the tools panel: a row of tool buttons (icon over a background that shows the selection),
# Use and Close. Four buttons: a tool choice offering more leaves the rest out.
def tool_button(i):
    return node(f"Tool{i + 1}", [rt((0.5, 0.5), None, (190, 190), (-330 + i * 220, 60)),
                                 img("Altas/HUD/panel", (1, 1, 1, 1), sliced=True), {"type": "Button"},
                                 {"type": "UISingleTool", "selectedSprite": "Altas/HUD/button",
                                  "unSelectedSprite": "Altas/HUD/panel"}], [
        node("Icon", [rt((0.5, 0.5), None, (130, 130)), img(None, (1, 1, 1, 1), ray=False)])])
def label_button(name, pos, color, text_id):
    return node(name, [rt((0.5, 0.5), None, (330, 120), pos), img("Altas/HUD/button", color, sliced=True), {"type": "Button"}], [
        node("Label", [FULL(), text("", 50, PAPER), loc(text_id)])])
save(SCREENS, "_UITools", node("_UITools", [FULL(), {"type": "UITools"}], [
    node("Bounds", [rt((0.5, 0), None, (1000, 460), (0, 330)), img(PANEL, (0.13, 0.16, 0.24, 0.92), sliced=True)],
         [tool_button(i) for i in range(4)] + [
        label_button("UseButton", (-190, -140), ACCENT, 11037),
        label_button("CloseButton", (190, -140), (0.35, 0.38, 0.46, 1), 11038)])]))
