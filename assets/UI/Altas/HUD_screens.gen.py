#!/usr/bin/env python3
# Writes the screen templates under assets/UI/UITemplate (and the screens' animator controllers
# beside the HUD atlas) from one place, so that their layout stays consistent: python3 HUD_screens.gen.py
import json, os
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "UITemplate")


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
def img(sprite=None, color=(1, 1, 1, 1), sliced=False, ray=True, **kw):
    c = {"type": "Image", "color": list(color), "raycastTarget": ray}
    if sprite: c["sprite"] = "Altas/HUD/" + sprite
    if sliced: c["imageType"] = "Sliced"
    c.update(kw)
    return c
def text(s, size, color=(1, 1, 1, 1), align="MiddleCenter", **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": list(color)}
    c.update(kw)
    return c
def tween(kind, dur, **kw):
    d = {"TweenType": kind, "Duration": dur}
    d.update(kw)
    return {"type": "TweenAnimation", "tweenData": d}
# A fixed text follows the language: the text id it shows, from the language table.
def loc(text_id):
    return {"type": "LocaliztionText", "TextID": text_id}
def ref(path, comp):
    return {"ref": path, "component": comp}
def save(name, obj):
    json.dump(obj, open(f"{OUT}/{name}.json", "w"), indent=1, ensure_ascii=False)

INK = (0.13, 0.16, 0.24, 1)
PAPER = (0.97, 0.95, 0.90, 1)
ACCENT = (0.96, 0.55, 0.22, 1)

# ---- the root: canvas, UI camera, event system and the seven layers
layers = [node(n, [FULL()]) for n in ["Bottom", "Layer1", "Layer2", "Layer3", "Top", "Guide", "System"]]
save("_UIRoot", node("_UIRoot", [
    {"type": "RectTransform", "sizeDelta": [1080, 1920]},
    {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5, "sortingOrder": 0},
    {"type": "UIRoot"}], [
    node("UICamera", [{"type": "Camera", "clearFlags": "Nothing", "cullingMask": 0, "depth": 100}]),
    node("EventSystem", [{"type": "EventSystem"}])] + layers))

# ---- message box
def btn(name, color, label_name, label):
    return node(name, [rt((0.5, 0.5), None, (330, 130)), img("button", color, sliced=True), {"type": "Button"},
                       tween("Scale", 0.08, TargetScale=[0.92, 0.92, 1], TweenLoopType="Yoyo", LoopCount=2)],
                [node(label_name, [FULL(), text(label, 52, PAPER)])])
save("_UIMessageBox", node("_UIMessageBox", [FULL(), {"type": "CanvasGroup"}, {"type": "UIMessageBox"},
                                             tween("Alpha", 0.18, TargetAlpha=0)], [
    node("_Btn_Background", [FULL(), img(None, (0.05, 0.06, 0.1, 0.6)), {"type": "Button"},
                             tween("Alpha", 0.2, ApplyStart=True, StartAlpha=0, TargetAlpha=0.6)]),
    node("_Pnl_Message", [rt((0.5, 0.5), None, (880, 600)), img("panel", PAPER, sliced=True),
                          tween("Scale", 0.25, ApplyStart=True, StartScale=[0.7, 0.7, 1], TargetScale=[1, 1, 1],
                                TweenEase="OutBack")], [
        node("_Img_Message", [rt((0, 0), (1, 1), (-80, -240), (0, 80)), img(None, (1, 1, 1, 0), ray=False)], [
            node("_Txt_Message", [FULL(), text("", 54, INK)])]),
        node("BtnGroup", [rt((0.5, 0), None, (800, 140), (0, 110))], [
            node("_Btn_NO", [rt((0.5, 0.5), None, (330, 130), (-190, 0)), img("button", (0.55, 0.58, 0.64, 1), sliced=True),
                             {"type": "Button"}, tween("Scale", 0.08, TargetScale=[0.92, 0.92, 1], TweenLoopType="Yoyo", LoopCount=2)],
                 [node("_Txt_NO", [FULL(), text("Cancel", 52, PAPER), loc(11026)])]),
            node("_Btn_OK", [rt((0.5, 0.5), None, (330, 130), (190, 0)), img("button", ACCENT, sliced=True),
                             {"type": "Button"}, tween("Scale", 0.08, TargetScale=[0.92, 0.92, 1], TweenLoopType="Yoyo", LoopCount=2)],
                 [node("_Txt_OK", [FULL(), text("OK", 52, PAPER), loc(11025)])])])]),
    node("_Sequences", [FULL()] + [
        {"type": "TweenSequence", "SeqID": 0, "Animations": [ref("/_Btn_Background", "TweenAnimation"), ref("/_Pnl_Message", "TweenAnimation")]},
        {"type": "TweenSequence", "SeqID": 1, "Animations": [ref("/_Pnl_Message/BtnGroup/_Btn_NO", "TweenAnimation")]},
        {"type": "TweenSequence", "SeqID": 2, "Animations": [ref("/_Pnl_Message/BtnGroup/_Btn_OK", "TweenAnimation")]},
        {"type": "TweenSequence", "SeqID": 3, "Animations": [ref("/", "TweenAnimation")]}])]))

# ---- logos: one child per language code
def logo(size, pos):
    # Anchored to the top, so it stays on screen in landscape windows as well as portrait ones.
    return node("logo", [rt((0.5, 1), None, (1000, 260), pos)], [
        node("CN", [FULL(), text("滚动工坊", size, PAPER)], active=False),
        node("EN", [FULL(), text("ROLLWORK", size, PAPER)], active=False)])

# ---- start screen: waiting loop (sequence 0) and the ready animation (sequence 1) on its root
save("_UIGameLoading", node("_UIGameLoading", [FULL(), {"type": "CanvasGroup"},
    {"type": "TweenSequence", "SeqID": 0, "Animations": [ref("/BackgroundImage/Loading/Label", "TweenAnimation")]},
    {"type": "TweenSequence", "SeqID": 1, "Animations": [ref("/BackgroundImage/Loading", "TweenAnimation"),
                                                          ref("/BackgroundImage/TapText", "TweenAnimation")]},
    {"type": "UIGameLoading"}], [
    node("BackgroundImage", [FULL(), img(None, (0.16, 0.22, 0.34, 1)), {"type": "Button"}], [
        node("Ball", [rt((0.5, 0.5), None, (260, 260), (0, 40)), img("ball_paper", ray=False)]),
        logo(150, (0, -230)),
        node("Loading", [rt((0.5, 0), None, (900, 100), (0, 300)), {"type": "CanvasGroup"},
                         tween("Alpha", 0.3, TargetAlpha=0)], [
            node("Label", [FULL(), text("Loading…", 56, (0.85, 0.88, 0.95, 1)), loc(11073),
                           tween("Alpha", 0.45, TargetAlpha=0.25, TweenLoopType="Yoyo", LoopCount=2)])]),
        node("TapText", [rt((0.5, 0), None, (900, 100), (0, 300)), text("Tap to start", 64, (1, 0.7, 0.35, 0)), loc(11072),
                         tween("Alpha", 0.5, ApplyStart=True, StartAlpha=0, TargetAlpha=1)]),
        node("NoticeText", [rt((0.5, 0), None, (1000, 200), (0, 120)),
                            text("抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。", 30, (0.75, 0.78, 0.85, 1))], active=False)])]))

# ---- stage loading cover
save("_UILoading", node("_UILoading", [FULL(), {"type": "CanvasGroup"}, {"type": "UILoading"}], [
    node("Background", [FULL(), img(None, (0.16, 0.22, 0.34, 1))]),
    node("Ball", [rt((0.5, 0.5), None, (200, 200), (0, 60)), img("ball_wood", ray=False)]),
    logo(120, (0, -230)),
    node("bottom", [rt((0, 0), (1, 0), (0, 300), (0, 0), (0.5, 0)), img("panel", (0, 0, 0, 0.25), sliced=True, ray=False)], [
        node("TipsText", [rt((0, 0), (1, 1), (-120, -60)), text("", 48, PAPER)])])]))

# ---- HUD
def slot_row(name, sprite_frame, count, with_counts, pos, anchor):
    slots = []
    for k in range(count):
        kids = [node(f"Icon{k}", [rt((0.5, 0.5), None, (100, 100)), img(None, ray=False, preserveAspect=True)])]
        if with_counts:
            kids.append(node(f"Count{k}", [rt((1, 0), None, (70, 50), (-30, 20)), text("0", 40, PAPER, "MiddleRight")]))
        slots.append(node(f"Slot{k}", [rt((0, 0.5), None, (130, 130), (75 + k * 145, 0)),
                                       img(sprite_frame, (0, 0, 0, 0.35), sliced=True, ray=False)], kids, active=False))
    return node(name, [rt(anchor, None, (145 * count + 10, 150), pos)], slots)
def round_btn(name, icon, pos, anchor):
    return node(name, [rt(anchor, None, (150, 150), pos), img("button", (0.13, 0.16, 0.24, 0.7), sliced=True),
                       {"type": "BounceButton"}],
                [node("Icon", [rt((0.5, 0.5), None, (90, 90)), img(icon, ray=False)])])
save("_UIGame", node("_UIGame", [FULL(), {"type": "UIGame"}], [
    round_btn("_Btn_Set", "icon_menu", (110, -110), (0, 1)),
    round_btn("_Btn_Reset", "icon_restart", (-110, -110), (1, 1)),
    node("_Btn_Next", [rt((1, 1), None, (150, 150), (-280, -110)), img("button", ACCENT, sliced=True), {"type": "Button"}], active=False),
    slot_row("BallParent", "frame", 4, False, (0, -260), (0.5, 1)),
    slot_row("PropParent", "frame", 4, True, (0, -430), (0.5, 1)),
    node("TimeBomb", [rt((0.5, 1), None, (420, 130), (0, -110)), img("panel", (0.13, 0.16, 0.24, 0.7), sliced=True, ray=False)], [
        node("Icon", [rt((0, 0.5), None, (100, 100), (70, 0)), img("icon_bomb", ray=False)]),
        node("Text", [rt((0, 0), (1, 1), (-140, 0), (60, 0)), text("00:00.00", 60, (1, 0.85, 0.4, 1))])], active=False)]))

# ---- countdown: the animator plays "countdown" and calls OnCountdownEnd at its end
def step_active(t0, t1, length):
    # Key times strictly increase: a number shown from the start has no hidden key at 0.
    keys = [[0, 0], [t0 - 0.001, 0]] if t0 > 0 else []
    keys += [[t0, 1], [t1 - 0.001, 1], [t1, 0]]
    if t1 < length: keys += [[length, 0]]
    return keys
clip = {"name": "countdown", "length": 3.2, "loop": False, "curves": [], "events": [{"time": 3.2, "function": "OnCountdownEnd"}]}
for i, n in enumerate(["3", "2", "1", "GO"]):
    t0, t1 = i * 0.8, (i + 1) * 0.8
    clip["curves"].append({"path": "Numbers/" + n, "property": "active", "curve": step_active(t0, t1, 3.2)})
    s = [[0, 1.6], [t0, 1.6], [t0 + 0.25, 1.0], [t1, 0.9]] if t0 > 0 else [[0, 1.6], [0.25, 1.0], [t1, 0.9]]
    if t1 < 3.2: s.append([3.2, 0.9])
    clip["curves"].append({"path": "Numbers/" + n, "property": "localScale", "x": s, "y": s, "z": [[0, 1]]})
json.dump({"name": "GotoPlay", "clips": {"countdown": clip},
           "layers": [{"name": "Base Layer", "defaultState": "idle",
                       "states": [{"name": "idle"}, {"name": "countdown", "clip": "countdown", "loop": False}]}]},
          open(os.path.join(HERE, "HUDAnim_GotoPlay.json"), "w"), indent=1)
save("_UIGotoPlay", node("_UIGotoPlay", [FULL(), {"type": "Animator", "controller": "UI/Altas/HUDAnim_GotoPlay"},
                                         {"type": "UIGotoPlay"}], [
    node("Shade", [FULL(), img(None, (0.05, 0.06, 0.1, 0.25), ray=False)]),
    node("Numbers", [rt((0.5, 0.5), None, (600, 400), (0, 150))], [
        node(n, [FULL(), text(n, 300 if n != "GO" else 240, ACCENT if n == "GO" else PAPER)] + ([loc(11079)] if n == "GO" else []),
             active=False)
        for n in ["3", "2", "1", "GO"]])]))

# ---- failure warning (a quiet red edge) and the failure-reason card
save("_UIFailWarning", node("_UIFailWarning", [FULL(), {"type": "UIFailWarning"}], [
    node("Edge", [FULL(), img(None, (0.9, 0.15, 0.1, 0.18), ray=False)])]))
save("_UIFailureReson", node("_UIFailureReson", [FULL(), {"type": "CanvasGroup"}, {"type": "UITweenAnimationManager",
        "OpenAnimations": [ref("/Groups/Open", "TweenAnimationGroup")], "CloseAnimations": [ref("/Groups/Close", "TweenAnimationGroup")],
        "OnOpenEnd": ref("/Groups/Open", "TweenAnimationGroup"), "OnCloseEnd": ref("/Groups/Close", "TweenAnimationGroup")},
        {"type": "UIFailureReson", "ChineseSprite": "Altas/HUD/panel", "EnglishSprite": "Altas/HUD/panel"},
        tween("Alpha", 0.25, TargetAlpha=0)], [
    node("_Img_Background", [rt((0.5, 0.5), None, (900, 520), (0, 200)), img("panel", (0.13, 0.16, 0.24, 0.92), sliced=True, ray=False),
                             tween("Scale", 0.3, ApplyStart=True, StartScale=[0.6, 0.6, 1], TargetScale=[1, 1, 1], TweenEase="OutBack")], [
        node("Images", [rt((0.5, 1), None, (600, 160), (0, -110))], [
            node("defeat", [rt((0.5, 0.5), None, (600, 140)), img("panel", (0.85, 0.25, 0.2, 1), sliced=True, ray=False)], [
                node("Label", [FULL(), text("FAILED", 90, PAPER), loc(11078)])])]),
        node("_Txt_Reason", [rt((0, 0), (1, 1), (-100, -220), (0, -90)), text("", 54, PAPER)])]),
    node("Groups", [FULL()], [
        node("Open", [{"type": "TweenAnimationGroup", "Animations": [ref("/_Img_Background", "TweenAnimation")]}]),
        node("Close", [{"type": "TweenAnimationGroup", "Animations": [ref("/", "TweenAnimation")]}])])]))

# ---- tips: "open" and "close" states; "close" calls OnCloseFinish at its end
pop = lambda a, b: {"path": "Panel", "property": "localScale", "x": [[0, a], [0.2, b]], "y": [[0, a], [0.2, b]], "z": [[0, 1]]}
json.dump({"name": "Tips", "clips": {
    "open": {"name": "open", "length": 0.2, "loop": False, "curves": [pop(0.4, 1)]},
    "close": {"name": "close", "length": 0.2, "loop": False, "curves": [pop(1, 0)], "events": [{"time": 0.2, "function": "OnCloseFinish"}]}},
    "layers": [{"name": "Base Layer", "defaultState": "open",
                "states": [{"name": "open", "clip": "open", "loop": False}, {"name": "close", "clip": "close", "loop": False}]}]},
    open(os.path.join(HERE, "HUDAnim_Tips.json"), "w"), indent=1)
save("_UITips", node("_UITips", [FULL(), {"type": "Animator", "controller": "UI/Altas/HUDAnim_Tips"},
                                 {"type": "UITips", "tipsText": ref("/Panel/Text", "Text")}], [
    node("Panel", [rt((0.5, 0), None, (940, 220), (0, 620)), img("panel", (0.13, 0.16, 0.24, 0.85), sliced=True, ray=False)], [
        node("Text", [rt((0, 0), (1, 1), (-80, -40)), text("", 48, PAPER)])])]))

# ---- boss health bar
save("_UIBossHealthSlider", node("_UIBossHealthSlider", [FULL(), {"type": "UIBossHealthSlider"}], [
    node("Back", [rt((0.5, 1), None, (820, 70), (0, -300)), img("panel", (0, 0, 0, 0.5), sliced=True, ray=False)]),
    node("HealthSlider", [rt((0.5, 1), None, (800, 50), (0, -300)),
                          img("panel", (0.9, 0.25, 0.2, 1), ray=False, imageType="Filled", fillMethod="Horizontal", fillAmount=1)])]))

# ---- guide arrow: a finger that slides along the push direction
save("_UIGuideArrow", node("_UIGuideArrow", [rt((0.5, 0), None, (800, 800), (0, 350)),
                                               {"type": "UIGuideArrow", "background": ref("/Background", "RectTransform"),
                                                "finger": ref("/Finger", "RectTransform")}], [
    node("Background", [rt((0.5, 0.5), None, (500, 500)), img("ring", (1, 1, 1, 0.5), ray=False)]),
    node("Finger", [rt((0.5, 0.5), None, (120, 120), (64, -64)), img("knob", (1, 0.75, 0.4, 1), ray=False)], active=False)]))

# ---- joystick: the whole lower screen is its area
save("_UIJoyStick", node("_UIJoyStick", [FULL(), img(None, (1, 1, 1, 0)), {"type": "UIJoyStick"}], [
    node("BackGround", [rt((0.5, 0.5), None, (500, 500)), img(None, (1, 1, 1, 0), ray=False)], [
        node("Circle", [FULL(), img("ring", (1, 1, 1, 0.85), ray=False)]),
        node("TouchPoint", [rt((0.5, 0.5), None, (200, 200)), img("knob", (1, 1, 1, 0.9), ray=False)])]),
    node("Arrow", [rt((0.5, 0.5), None, (600, 90), (0, 0), (0, 0.5)), img("arrow", (1, 1, 1, 0.9), ray=False)])]))
print("ok")

# ---- aim marker (a free-standing marker the tracking gun copies)
save("UIAimMarker", node("UIAimMarker", [rt((0.5, 0.5), None, (0, 0)), {"type": "UIAimAt"}], [
    node("Aim", [rt((0.5, 0.5), None, (180, 180)), img("ring", (1, 1, 1, 1), ray=False)], [
        node("Dot", [rt((0.5, 0.5), None, (40, 40)), img("knob", (1, 0.3, 0.25, 1), ray=False)])])]))
