#!/usr/bin/env python3
# Writes the templates of the screens that close the loop of play (settlement, chapter screen,
# in-game menu) under assets/UI/UITemplate, in the look of the play screens: python3 Loop_screens.gen.py
# Fixed texts carry a LocaliztionText with their text id, so they follow the language at once.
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
def big(n, scale=3):
    n["scale"] = [scale, scale, 1]
    return n
def img(sprite=None, color=(1, 1, 1, 1), sliced=False, ray=True, **kw):
    c = {"type": "Image", "color": list(color), "raycastTarget": ray}
    if sprite: c["sprite"] = "Altas/" + sprite if "/" in sprite else "Altas/HUD/" + sprite
    if sliced: c["imageType"] = "Sliced"
    c.update(kw)
    return c
def text(s, size, color=(1, 1, 1, 1), align="MiddleCenter", **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": list(color)}
    c.update(kw)
    return c
def loc(text_id):
    return {"type": "LocaliztionText", "TextID": text_id}
def tween(kind, dur, **kw):
    d = {"TweenType": kind, "Duration": dur}
    d.update(kw)
    return {"type": "TweenAnimation", "tweenData": d}
def ref(path, comp):
    return {"ref": path, "component": comp}
def save(name, obj):
    json.dump(obj, open(f"{OUT}/{name}.json", "w"), indent=1, ensure_ascii=False)

INK = (0.13, 0.16, 0.24, 1)
PAPER = (0.97, 0.95, 0.90, 1)
ACCENT = (0.96, 0.55, 0.22, 1)
MUTED = (0.55, 0.58, 0.64, 1)
PRESS = lambda: tween("Scale", 0.08, TargetScale=[0.92, 0.92, 1], TweenLoopType="Yoyo", LoopCount=2)

def button(name, size, pos, color, text_id, font=52, active=True, anchor=(0.5, 0.5)):
    return node(name, [rt(anchor, None, size, pos), img("button", color, sliced=True), {"type": "Button"}],
                [node("Label", [FULL(), text("", font, PAPER), loc(text_id)])], active=active)

# ---- settlement: sequence 0 pops the panel in (the buttons wait for it), 1 fades the light in
POP = lambda d: tween("Scale", d, ApplyStart=True, StartScale=[0.6, 0.6, 1], TargetScale=[1, 1, 1], TweenEase="OutBack")
line = lambda name, y: node(name, [rt((0.5, 0.5), None, (800, 80), (0, y)), text("", 50, INK)])
save("_UISettlement", node("_UISettlement", [FULL(), {"type": "CanvasGroup"},
    {"type": "TweenSequence", "SeqID": 0, "Animations": [ref("/Shade", "TweenAnimation"), ref("/Panel", "TweenAnimation")]},
    {"type": "TweenSequence", "SeqID": 1, "Animations": [ref("/Panel/LightImage", "TweenAnimation")]},
    {"type": "UISettlement"}], [
    node("Shade", [FULL(), img(None, (0.05, 0.06, 0.1, 0.6)), tween("Alpha", 0.25, ApplyStart=True, StartAlpha=0, TargetAlpha=0.6)]),
    node("Panel", [rt((0.5, 0.5), None, (920, 1380), (0, 0)), img("panel", PAPER, sliced=True), POP(0.35)], [
        node("Title", [rt((0.5, 1), None, (820, 110), (0, -90)), text("", 68, INK), loc(11022)]),
        node("LightImage", [rt((0.5, 1), None, (128, 128), (0, -380)), img("S2D", ray=False),
                            tween("Scale", 0.6, ApplyStart=True, StartScale=[0.2, 0.2, 1], TargetScale=[3, 3, 1], TweenEase="OutQuad")]),
        big(node("Single", [rt((0.5, 1), None, (80, 80), (0, -380))], [
            node("Rating", [rt((0.5, 0.5), None, (80, 76)), img("C", ray=False)])])),
        big(node("Double", [rt((0.5, 1), None, (140, 80), (0, -380))], [
            node("Rating", [rt((0.5, 0.5), None, (80, 76)), img("SS", ray=False)])], active=False)),
        big(node("Third", [rt((0.5, 1), None, (140, 80), (0, -380))], [
            node("Rating", [rt((0.5, 0.5), None, (80, 76)), img("SSS", ray=False)])], active=False)),
        line("TimeText", 120), line("FailedText", 30), line("ReestText", -60), line("DormantCabinScoreText", -150),
        button("NextButton", (640, 130), (0, -300), ACCENT, 11015, 56),
        button("ChapterButton", (640, 130), (0, -300), ACCENT, 11014, 56, active=False),
        button("ReplayButton", (390, 120), (-210, -470), MUTED, 11013),
        button("ReturnButton", (390, 120), (210, -470), MUTED, 11006),
        button("RatingButton", (390, 110), (0, -610), INK, 11036, 46, active=False)])]))

# ---- chapter screen: a page per chapter; the list scrolls under the arrow inside its viewport
CHAPTERS = ["paper", "wood", "stone"]
def page(prefix_bottom):
    return [
        node("BackgroundImage", [FULL(), img("Choose/background_paper", ray=False)]),
        node("ani", [rt((0.5, 1), None, (1000, 760), (0, -430))], [
            node("ChapterImage", [rt((0.5, 0.5), None, (560, 560), (0, 80)), img("Choose/chapter_paper", ray=False)]),
            node("ChapterText", [rt((0.5, 0.5), None, (900, 90), (0, -270)), text("", 64, PAPER)]),
            node("ChapterNameText", [rt((0.5, 0.5), None, (900, 70), (0, -350)), text("", 46, (0.85, 0.88, 0.95, 1))])]),
        node(prefix_bottom, [rt((0.5, 0), None, (1000, 200), (0, 380))], [
            node("SectionText", [FULL(), text("", 42, (0.85, 0.88, 0.95, 1))])])]
def chapter_button(name, x, flip):
    return node(name, [rt((0.5, 1), None, (140, 140), (x, -350)), img("button", (0.13, 0.16, 0.24, 0.8), sliced=True),
                       {"type": "Button"}, tween("Scale", 0.6, TargetScale=[1.08, 1.08, 1], TweenLoopType="Yoyo", LoopCount=2)],
                [node("Icon", [rt((0.5, 0.5), None, (100, 50)), img("arrow", ray=False)])] if not flip else
                [big(node("Icon", [rt((0.5, 0.5), None, (100, 50)), img("arrow", ray=False)]), -1)])
top_page = page("bottom")
save("_UIChoose", node("_UIChoose", [FULL(), {"type": "CanvasGroup"},
    {"type": "UITweenAnimationManager",
     "OpenAnimations": [ref("/Groups/Open", "TweenAnimationGroup")], "CloseAnimations": [ref("/Groups/Close", "TweenAnimationGroup")],
     "OnOpenEnd": ref("/Groups/Open", "TweenAnimationGroup"), "OnCloseEnd": ref("/Groups/Close", "TweenAnimationGroup")},
    {"type": "UIChoose",
     "chapterSprites": ["Altas/Choose/chapter_" + c for c in CHAPTERS],
     "backgroundSprites": ["Altas/Choose/background_" + c for c in CHAPTERS],
     "contentParent": ref("/List/Content", "RectTransform"), "arrow": ref("/List/Arrow", "RectTransform"),
     "contenTextTemplate": {"ref": "/EntryTemplate"}, "animationGroup": {"ref": "/AnimationGroup"},
     "nextChapter": ref("/NextChapter", "Button"), "previousChapter": ref("/PreviousChapter", "Button"),
     "start": ref("/StartButton", "Button")}],
    [top_page[0],
     node("top", [FULL()], [top_page[1]]),
     top_page[2],
     node("List", [rt((0.5, 0.5), None, (820, 420), (0, -230)), img("panel", (0, 0, 0, 0.25), sliced=True),
                   {"type": "RectMask2D"},
                   {"type": "ScrollView", "content": ref("/List/Content", "RectTransform"), "movementType": "Unrestricted",
                    "horizontal": False, "vertical": True}], [
         node("Content", [rt((0.5, 1), None, (800, 0), (0, -210), (0.5, 1))]),
         node("Arrow", [rt((0.5, 1), None, (70, 40), (-360, -210)), img("arrow", ACCENT, ray=False)])]),
     node("EntryTemplate", [rt((0.5, 1), None, (700, 80), (0, 0)), text("", 48, PAPER, raycastTarget=True), {"type": "Button"}], active=False),
     chapter_button("PreviousChapter", -420, True),
     chapter_button("NextChapter", 420, False),
     button("StartButton", (520, 140), (0, 170), ACCENT, 11074, 58, anchor=(0.5, 0)),
     node("AnimationGroup", [FULL(), {"type": "CanvasGroup", "blocksRaycasts": False},
                             tween("Alpha", 0.35, ApplyStart=True, StartAlpha=1, TargetAlpha=0)],
          [page("Bottom")[0], page("Bottom")[1], page("Bottom")[2]], active=False),
     node("Groups", [FULL()], [
         node("Open", [{"type": "TweenAnimationGroup", "Animations": [ref("/AnimationGroup", "TweenAnimation")]}]),
         node("Close", [{"type": "TweenAnimationGroup", "Animations": [ref("/AnimationGroup", "TweenAnimation")]}])])]))

# ---- in-game menu: opens with the panel popping in, closes with the whole screen fading out
def row_label(text_id):
    return node("Label", [rt((0, 0.5), None, (300, 100), (170, 0)), text("", 50, INK, "MiddleLeft"), loc(text_id)])
def switch(name, x, on, text_id):
    return node(name, [rt((0.5, 0.5), None, (200, 100), (x, 0)), img("button" if on else "outline", ACCENT, sliced=True),
                       {"type": "Button"}], [node("Label", [FULL(), text("", 44, INK), loc(text_id)])])
def option(name, dropdown, y, text_id):
    return node(name, [rt((0.5, 0.5), None, (820, 110), (0, y))], [
        row_label(text_id),
        node("OpenLook", [rt((0.5, 0.5), None, (480, 110), (160, 0)), img("panel", ACCENT, sliced=True, ray=False)], active=False),
        node("ClosedLook", [rt((0.5, 0.5), None, (480, 110), (160, 0)), img("panel", (0.13, 0.16, 0.24, 0.12), sliced=True, ray=False)]),
        node(dropdown, [rt((0.5, 0.5), None, (460, 100), (160, 0)), img(None, (1, 1, 1, 0)),
                        {"type": "Dropdown", "captionText": ref(f"/{name}/{dropdown}/Caption", "Text"), "itemHeight": 90,
                         "listColor": [0.97, 0.95, 0.90, 1], "selectedItemColor": [0.96, 0.75, 0.55, 1]}], [
            node("Caption", [FULL(), text("", 46, INK)])])])
save("_UISet", node("_UISet", [FULL(), {"type": "CanvasGroup"},
    {"type": "UITweenAnimationManager",
     "OpenAnimations": [ref("/Groups/Open", "TweenAnimationGroup")], "CloseAnimations": [ref("/Groups/Close", "TweenAnimationGroup")],
     "OnOpenEnd": ref("/Groups/Open", "TweenAnimationGroup"), "OnCloseEnd": ref("/Groups/Close", "TweenAnimationGroup")},
    {"type": "UISet",
     "sprites": ["Altas/HUD/panel", "Altas/HUD/frame"],
     "onSprites": ["Altas/HUD/button", "Altas/HUD/outline"], "offSprites": ["Altas/HUD/button", "Altas/HUD/outline"],
     "languageBackground": {"ref": "/LanguageOption/OpenLook"}, "languagedropBackground": {"ref": "/LanguageOption/ClosedLook"},
     "qualityBackground": {"ref": "/QualityOption/OpenLook"}, "qualitydropBackground": {"ref": "/QualityOption/ClosedLook"},
     "resolutionBackground": {"ref": "/ResolutionOption/OpenLook"}, "resolutionDropBackground": {"ref": "/ResolutionOption/ClosedLook"},
     "MusicOnButton": ref("/Music/On", "Button"), "MusicOffButton": ref("/Music/Off", "Button"),
     "SoundOnButton": ref("/Sound/On", "Button"), "SoundOffButton": ref("/Sound/Off", "Button"),
     "tweenManager": ref("/", "UITweenAnimationManager")},
    tween("Alpha", 0.2, TargetAlpha=0)], [
    node("Shade", [FULL(), img(None, (0.05, 0.06, 0.1, 0.6)), tween("Alpha", 0.2, ApplyStart=True, StartAlpha=0, TargetAlpha=0.6)]),
    node("Panel", [rt((0.5, 0.5), None, (920, 1560), (0, 0)), img("panel", PAPER, sliced=True), POP(0.3)], [
        node("Title", [rt((0.5, 1), None, (600, 110), (0, -90)), text("", 66, INK), loc(11075)])]),
    node("_Btn_Return", [rt((0.5, 0.5), None, (120, 120), (-360, 670)), img("button", (0.13, 0.16, 0.24, 0.85), sliced=True),
                         {"type": "Button"}], [node("Icon", [rt((0.5, 0.5), None, (70, 70)), img("icon_menu", ray=False)])]),
    node("_Btn_Close", [rt((0.5, 0.5), None, (120, 120), (360, 670)), img("button", MUTED, sliced=True), {"type": "Button"}], active=False),
    node("Music", [rt((0.5, 0.5), None, (820, 110), (0, 500))], [row_label(11000), switch("On", 90, True, 11076), switch("Off", 310, False, 11077)]),
    node("Sound", [rt((0.5, 0.5), None, (820, 110), (0, 360))], [row_label(11001), switch("On", 90, True, 11076), switch("Off", 310, False, 11077)]),
    option("LanguageOption", "Language", 220, 11002),
    option("QualityOption", "Quality", 80, 11021),
    option("ResolutionOption", "Resolution", -60, 11049),
    button("_Btn_BackGame", (640, 130), (0, -270), ACCENT, 11008, 56),
    button("_Btn_Choose", (640, 130), (0, -420), MUTED, 11006, 52),
    button("_Btn_Reset", (640, 130), (0, -570), MUTED, 11007, 52),
    node("Groups", [FULL()], [
        node("Open", [{"type": "TweenAnimationGroup", "Animations": [ref("/Shade", "TweenAnimation"), ref("/Panel", "TweenAnimation")]}]),
        node("Close", [{"type": "TweenAnimationGroup", "Animations": [ref("/", "TweenAnimation")]}])])]))
print("ok")
