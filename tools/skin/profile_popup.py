"""The profile popup a right click on a profile tab opens, in the setting panel's look.

One shaped window (412 x 236) per layout: the English one in skins\\profile\\, the Chinese one in
skins\\chs\\profile\\. A title bar with the light plate for the title, then the profile's name,
the "Program path" words above a light box that holds the edit control, a browse button ("...")
and a clear button (a cross), the check box of "Switch profile automatically", a line that tells
what the binding does (the only words the sheets carry, so the layouts differ in them), and the
Cancel and OK faces. The program writes the title, the name, the two labels and the captions.
"""
import os

from PIL import ImageDraw

from skin_draw import (ACCENT, ACCENT_DARK, EDGE, PANEL, STATUS_BG, STATUS_EDGE, TEXT_DIM,
                       Element, draw_sheets, grown, inner, in_layout, save_sheets, vgradient,
                       words)

STATES = ("normal", "over", "down")

SIZE = (412, 236)
LAYOUT_FOLDERS = {"en": "profile", "zh": os.path.join("chs", "profile")}
FILES = {"normal": "Profile_Normal.bmp", "down": "Profile_Down.bmp", "over": "Profile_Over.bmp"}

CLOSE = (383, 1, 411, 24)
PATH_BOX = (20, 96, 262, 122)      # the light box; the edit control lies inside it
PATH_EDIT = (25, 101, 258, 118)
BROWSE = (268, 96, 326, 122)
CLEAR = (332, 96, 392, 122)
SWITCH_BOX = (20, 134, 39, 153)
CANCEL = (238, 194, 315, 229)
OK = (316, 194, 393, 229)
# where the program writes its own texts
TITLE = (135, 1, 277, 20)
NAME = (20, 44, 392, 66)
PATH_LABEL = (20, 74, 392, 92)
SWITCH_TEXT = (46, 134, 392, 154)
TEXTS = [TITLE, NAME, PATH_LABEL, SWITCH_TEXT, CANCEL, OK]

HINT = (46, 156, 392, 172)
WORDS = {
    "hint": {"en": "While this program is in front, the mouse uses this profile",
             "zh": "此程序在前台时，鼠标使用此配置"},
}


def elements(layout="en"):
    return [Element("window", CLOSE, "close", name="close"),
            Element("button", BROWSE, "...", size=14, name="browse"),
            Element("spin", CLEAR, "x", name="clear"),
            Element("check", SWITCH_BOX, name="switch box"),
            Element("face", CANCEL, style="caption", name="Cancel"),
            Element("face", OK, style="caption", name="OK")]


def controls(layout="en"):
    return [(e.name, e.shape) for e in elements(layout)] + [
        ("path box", PATH_EDIT), ("title text", TITLE), ("name text", NAME),
        ("path text", PATH_LABEL), ("switch text", SWITCH_TEXT)]


def background(img, layout):
    w, h = img.size
    d = ImageDraw.Draw(img)
    vgradient(img, (0, 0, w, 37), (46, 52, 61), (30, 34, 40))
    vgradient(img, (0, 37, w, h), PANEL, (20, 23, 27))
    d.line((0, 37, w, 37), fill=ACCENT, width=2)
    # the plate under the title
    d.rounded_rectangle(inner(grown(TITLE, 3, -1)), radius=8, fill=STATUS_BG, outline=STATUS_EDGE)
    d.line((NAME[0], NAME[3] + 2, NAME[2], NAME[3] + 2), fill=EDGE)
    # the light box of the path: the program writes the path in dark ink
    d.rounded_rectangle(inner(PATH_BOX), radius=3, fill=STATUS_BG, outline=STATUS_EDGE)
    words(d, HINT, in_layout(WORDS, layout)["hint"], TEXT_DIM, 11, align="left")
    d.line((12, 184, w - 12, 184), fill=EDGE)
    # the rim of the window, square behind the close button
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=10, outline=ACCENT_DARK)
    d.rectangle((CLOSE[0], 0, w - 1, CLOSE[3]), fill=(46, 52, 61))
    d.line((CLOSE[0], 0, w - 1, 0), fill=ACCENT_DARK)
    d.line((w - 1, 0, w - 1, CLOSE[3]), fill=ACCENT_DARK)


def build(skins):
    for layout, folder in LAYOUT_FOLDERS.items():
        sheets = draw_sheets(SIZE, elements(layout), layout, background=background,
                             states=STATES, radius=10, keep=[(CLOSE[0], 0, SIZE[0], CLOSE[3])])
        save_sheets(sheets, os.path.join(skins, folder), FILES)
