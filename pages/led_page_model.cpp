/*
 * Turns the LED page's controls into edits of the profile record of the current mode and of the
 * zone its zone buttons select, and names those controls for a screen reader. Colours are
 * 0x00BBGGRR words: Shift gives each channel's bit offset, SwatchColour, ChannelValue and
 * WithChannel build and split them, and ReadChannelText checks edit-box text before editChannel
 * uses it. Every LedPageModel getter and setter indexes the profile arrays by [zone()][mode()] (or
 * [mode()] alone), both read from the host on each call, so a change of mode or zone applies at
 * once with no cached state.
 */
#include "pages/led_page_model.h"

#include <algorithm>

#include "lang/language_table.h"

namespace q350::pages {

std::u16string LedControlName(LedControl control, int index, bool chinese) {
    using lang::Str;
    using lang::StringId;
    // std::to_string yields ASCII digits, so widening each char to char16_t gives the same digits.
    auto number = [](int n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    // Picks the id at position index in the listed order; a negative index or one past the list
    // gives an empty name.
    auto pick = [index](std::initializer_list<StringId> ids) -> std::u16string {
        if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) {
            return {};
        }
        return Str(*(ids.begin() + index));
    };
    static constexpr std::u16string_view kChannels[2][3] = {{u"Red", u"Green", u"Blue"},
                                                            {u"红", u"绿", u"蓝"}};
    switch (control) {
        case LedControl::Effect:
            return pick({StringId::str_led_off, StringId::str_led_brealways,
                         StringId::str_led_norbre, StringId::str_led_apmbre,
                         StringId::str_ledspe});
        case LedControl::Mode:
            return pick({StringId::str_mode_office, StringId::str_mode_MOBA,
                         StringId::str_mode_FPS});
        case LedControl::Zone:
            return pick({StringId::str_led_backgroundEffect, StringId::str_led_rollerEffect});
        case LedControl::ProximityOn:
            return Str(StringId::str_led_body_on);
        case LedControl::ProximityOff:
            return Str(StringId::str_led_body_off);
        case LedControl::Swatch: {
            if (index < 0 || index >= kLedSwatchCount) {
                return {};
            }
            const PaletteColour& c = kLedPalette[static_cast<std::size_t>(index)];
            const auto& channel = kChannels[chinese ? 1 : 0];
            std::u16string name = chinese ? u"颜色" : u"Colour ";
            name += number(index + 1) + (chinese ? u"：" : u": ");
            const std::u16string_view gap = u" ";
            const std::u16string_view comma = chinese ? u"，" : u", ";
            // One channel's part, such as "red 250": the English channel names start with a
            // capital, lowered by moving it from A–Z to a–z, so swatch 1 ({250, 18, 0}) reads
            // "Colour 2: red 250, green 18, blue 0".
            auto part = [&](int ch, int value) {
                std::u16string text(channel[ch]);
                if (!chinese) {
                    text[0] = static_cast<char16_t>(text[0] - u'A' + u'a');
                }
                return text + std::u16string(gap) + number(value);
            };
            return name + part(0, c.red) + std::u16string(comma) + part(1, c.green) +
                   std::u16string(comma) + part(2, c.blue);
        }
        case LedControl::CurrentColour:
            return chinese ? u"当前颜色" : u"Current colour";
        case LedControl::Channel:
            if (index < 0 || index >= 3) {
                return {};
            }
            return std::u16string(kChannels[chinese ? 1 : 0][index]);
        case LedControl::Brightness:
            return Str(StringId::str_led_brightness);
        case LedControl::Speed:
            return Str(StringId::str_led_frequency);
    }
    // Reached only for a control value that is none of the enumerators.
    return {};
}

namespace {
constexpr std::uint32_t kColourMask = 0x00FFFFFF;
// What the system gives for a pixel it cannot read.
constexpr std::uint32_t kInvalidPixel = 0xFFFFFFFF;

// Red 0, Green 8, Blue 16: the byte offsets of the 0x00BBGGRR layout.
int Shift(Channel c) {
    return 8 * static_cast<int>(c);
}
}  // namespace

// swatch must lie within kLedPalette; pickSwatch checks this before calling. Swatch 0 ({250, 5,
// 126}) gives 0x007E05FA.
std::uint32_t SwatchColour(int swatch) {
    const PaletteColour& c = kLedPalette[static_cast<std::size_t>(swatch)];
    return static_cast<std::uint32_t>(c.red) | (static_cast<std::uint32_t>(c.green) << 8) |
           (static_cast<std::uint32_t>(c.blue) << 16);
}

int ChannelValue(std::uint32_t colour, Channel channel) {
    return static_cast<int>((colour >> Shift(channel)) & 0xFF);
}

// Green set to 200 in 0x007E05FA: the mask 0x0000FF00 clears 0x05 and 0xC8 goes in, giving
// 0x007EC8FA; only value's low 8 bits count, and the final mask drops any top byte the input had.
std::uint32_t WithChannel(std::uint32_t colour, Channel channel, int value) {
    const std::uint32_t mask = 0xFFu << Shift(channel);
    const auto byte = static_cast<std::uint32_t>(value) & 0xFF;
    return ((colour & ~mask) | (byte << Shift(channel))) & kColourMask;
}

// The limit is tested after every digit, so a long run of digits stops early instead of
// overflowing: "256" fails at its third digit, while "007" reads as 7.
std::optional<int> ReadChannelText(std::u16string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (char16_t ch : text) {
        if (ch < u'0' || ch > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (ch - u'0');
        if (value > kChannelMax) {
            return std::nullopt;
        }
    }
    return value;
}

// Clamped so a mode number from the host outside 0..kModeCount-1 still indexes the arrays in
// range.
int LedPageModel::mode() const {
    return std::clamp(host_.currentMode(), 0, kModeCount - 1);
}

// Any non-zero stored selection counts as zone 1.
int LedPageModel::zone() const {
    return p().ledZoneSel[mode()] == 0 ? 0 : 1;
}

std::uint32_t& LedPageModel::colourRef() {
    return p().ledColor[zone()][mode()];
}

std::uint32_t LedPageModel::colour() const {
    return p().ledColor[zone()][mode()];
}
int LedPageModel::swatch() const {
    return p().ledSwatch[zone()][mode()];
}
int LedPageModel::effect() const {
    return p().ledEffect[zone()][mode()];
}
int LedPageModel::brightness() const {
    return p().ledBrightness[zone()][mode()];
}
int LedPageModel::speed() const {
    return p().ledSpeed[zone()][mode()];
}
bool LedPageModel::proximityOn() const {
    return p().proximitySensing[mode()] == 1;
}

void LedPageModel::pickSwatch(int swatch) {
    if (swatch < 0 || swatch >= static_cast<int>(kLedPalette.size())) {
        return;
    }
    // Only this edit stores the swatch index; the other colour edits change the colour alone.
    colourRef() = SwatchColour(swatch);
    p().ledSwatch[zone()][mode()] = swatch;
}

bool LedPageModel::pickPixel(std::uint32_t pixel) {
    if (pixel == kInvalidPixel) {
        return false;
    }
    // Dropping the top byte keeps the stored colour in the same form as the other edits give.
    colourRef() = pixel & kColourMask;
    return true;
}

void LedPageModel::setChannel(Channel channel, int value) {
    colourRef() = WithChannel(colourRef(), channel, std::clamp(value, 0, kChannelMax));
}

bool LedPageModel::editChannel(Channel channel, std::u16string_view text) {
    const std::optional<int> value = ReadChannelText(text);
    if (!value) {
        return false;
    }
    // No clamp here: ReadChannelText only yields 0..255.
    colourRef() = WithChannel(colourRef(), channel, *value);
    return true;
}

void LedPageModel::setEffect(int effect) {
    // An effect outside 0..kLedEffectMax leaves the stored one as it was, unlike brightness and
    // speed, which are clamped.
    if (effect >= 0 && effect <= kLedEffectMax) {
        p().ledEffect[zone()][mode()] = effect;
    }
}

void LedPageModel::setBrightness(int value) {
    p().ledBrightness[zone()][mode()] = std::clamp(value, 0, kLedBrightnessMax);
}

void LedPageModel::setSpeed(int value) {
    p().ledSpeed[zone()][mode()] = std::clamp(value, 0, kLedSpeedMax);
}

void LedPageModel::setProximity(bool on) {
    p().proximitySensing[mode()] = on ? 1 : 0;
}

void LedPageModel::selectZone(int zone) {
    if (zone == 0 || zone == 1) {
        p().ledZoneSel[mode()] = zone;
    }
}

}  // namespace q350::pages
