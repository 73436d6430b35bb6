/*
 * Chooses the picture state, colours, layout and texts for the skinned controls from plain state
 * flags; none of the functions touches a window, except that InfoCountdown keeps its count between
 * calls.
 */
#include "skin/looks.h"

#include <cstdint>
#include <string>

namespace q350::skin {

LookChoice BitmapBtnLook(const BitmapBtnState& s, const CaptionColours& c) {
    // A checked button in check mode wins over every other flag. When disabled it draws the
    // Disabled picture but keeps the down colour.
    if (s.checkMode && s.checked) {
        return {s.disabled ? Look::Disabled : Look::Down, c.down};
    }
    // pressed counts only outside check mode, so a check button shows Down only through checked.
    if (!s.checkMode && s.pressed)
        return {Look::Down, c.down};
    if (s.hover && s.hoverEnabled)
        return {Look::Over, c.hover};
    // Hover is tested before disabled, so a hovered disabled button with hover enabled draws as
    // Over.
    if (s.disabled)
        return {Look::Disabled, kTextDisabled};
    return {Look::Normal, c.normal};
}

// A selected button draws Down even when disabled. An unselected disabled one uses the normal
// colour rather than kTextDisabled, and pressed is read only when not selected.
LookChoice IrrButtonLook(const IrrButtonState& s, const CaptionColours& c) {
    bool selected = s.selectionMode && s.selected;
    if (!selected) {
        if (s.disabled)
            return {Look::Disabled, c.normal};
        selected = s.pressed;
    }
    if (selected)
        return {Look::Down, c.down};
    if (s.hover)
        return {Look::Over, c.hover};
    return {Look::Normal, c.normal};
}

// Precedence is selected, then pressed, then hover, then the resting frame.
Colour ColorBtnFrame(bool selectedLook, bool pressed, bool hover) {
    if (selectedLook)
        return Rgb(57, 56, 57);
    if (pressed)
        return Rgb(211, 24, 20);
    if (hover)
        return Rgb(232, 190, 28);
    return Rgb(49, 52, 57);
}

std::u16string_view PopupButtonText(PopupButton button, bool chinese) {
    switch (button) {
        case PopupButton::Ok:
            return chinese ? u"确定" : u"OK";
        case PopupButton::Cancel:
            return chinese ? u"取消" : u"Cancel";
        case PopupButton::Close:
            return chinese ? u"关闭" : u"Close";
    }
    return {};
}

InfoBoxLayout InfoLayout(InfoForm form) {
    InfoBoxLayout l;
    l.close = {300, 0, 329, 29};
    // The Question form shows OK and Cancel side by side. The Notice form shows only OK, further
    // right, and leaves cancel empty.
    if (form == InfoForm::Question) {
        l.normalSheet = 133;
        l.overSheet = 135;
        l.downSheet = 131;
        l.ok = {178, 127, 244, 159};
        l.cancel = Rect{245, 127, 311, 159};
    } else {
        l.normalSheet = 134;
        l.overSheet = 136;
        l.downSheet = 132;
        l.ok = {240, 127, 306, 159};
    }
    return l;
}

namespace {

// std::to_string yields ASCII digits, so each one widens to char16_t unchanged.
std::u16string OkCount(int n) {
    std::u16string s = u"OK (";
    for (char ch : std::to_string(n))
        s.push_back(static_cast<char16_t>(ch));
    s += u")";
    return s;
}

}  // namespace

std::u16string InfoCountdown::Start() {
    count_ = 4;
    return u"OK (5s)";
}

// After Start the ticks caption "OK (4)", "OK (3)", "OK (2)", "OK (1)", then "OK (0)" with close
// set, the fifth tick; the count is then -1.
InfoCountdown::Tick InfoCountdown::OnTick() {
    Tick t;
    t.close = count_ == 0;
    t.caption = OkCount(count_);
    --count_;
    return t;
}

// Returns the bound the value passed as text, or nullopt when it lies inside. Example:
// "99999999999" saturates to 4294967295 and with max 100 yields "100". Empty or non-digit text
// reads as 0, so any min above 0 is returned.
std::optional<std::u16string> LimitDigitsText(std::u16string_view text, int min, int max) {
    // Read like the system's number reading: leading digits, saturating at the 32-bit maximum.
    std::uint64_t value = 0;
    for (char16_t ch : text) {
        if (ch < u'0' || ch > u'9')
            break;
        value = value * 10 + static_cast<std::uint64_t>(ch - u'0');
        if (value > UINT32_MAX)
            value = UINT32_MAX;
    }
    const auto v = static_cast<std::uint32_t>(value);
    int limit;
    if (v < static_cast<std::uint32_t>(min)) {
        limit = min;
    } else if (v > static_cast<std::uint32_t>(max)) {
        limit = max;
    } else {
        return std::nullopt;
    }
    std::u16string out;
    for (char ch : std::to_string(limit))
        out.push_back(static_cast<char16_t>(ch));
    return out;
}

// Kinds 0, 1 and any other value give an empty name.
std::u16string_view RowPictureName(int kind, bool selected) {
    switch (kind) {
        case 2:
            return selected ? u"up_select.png" : u"up_normal.png";
        case 3:
            return selected ? u"down_select.png" : u"down_normal.png";
        case 4:
            return selected ? u"delay_select.png" : u"delay_normal.png";
        default:
            return {};
    }
}

int RowTextLeft(int rowLeft, int kind, bool showPictures) {
    if (kind == 0 || !showPictures)
        return rowLeft + 5;
    // With kListPictureSize 16 this is rowLeft + 26: the picture's width plus 10.
    return rowLeft + kListPictureSize + 10;
}

}  // namespace q350::skin
