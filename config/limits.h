#pragma once

// Every limit the mouse's settings and the pages share, each written once: the ranges the page
// controls offer, the profile JSON reader accepts, the download keeps values in before sending
// them, the DPI indicator shows and the refusal texts spell out. The mouse's own facts (the 18
// macro slots of its memory, kMacroSlotCount; the lowest lift-off value it takes, kMinLiftOff)
// belong to its memory map and protocol and stay in device/device_protocol.h, which config builds
// on and which therefore comes with this header.
#include <array>
#include <cstddef>
#include <cstdint>

#include "device/device_protocol.h"

namespace q350 {

// DPI values in units of 100 DPI: a level in use lies between 100 and 8,200 DPI (0 marks a slot
// that holds no value).
inline constexpr std::int32_t kDpiValueMin = 1;
inline constexpr std::int32_t kDpiValueMax = 82;
inline constexpr std::int32_t kDpiUnit = 100;
// The presets of the performance page in list order (400 ... 8,200 DPI). The skin's pictures
// print them too: tools/skin/mouse_page.py reads this list from here.
inline constexpr std::array<std::int32_t, 10> kDpiPresets = {4, 8, 10, 16, 18, 24, 32, 48, 64, 82};
static_assert(kDpiPresets.front() >= kDpiValueMin && kDpiPresets.back() == kDpiValueMax);

// Lift-off value: the value box and its + / - reach 0, the slider starts at 1.
inline constexpr std::int32_t kLiftMin = 0;
inline constexpr std::int32_t kLiftMax = 30;
inline constexpr std::int32_t kLiftSliderMin = 1;

// Report-rate codes in the order the performance page offers them (1000, 500, 250, 125 Hz).
inline constexpr std::array<std::int32_t, 4> kReportRateCodes = {8, 4, 2, 1};
inline constexpr std::int32_t kReportRateHzPerCode = 125;

// Lighting of each zone: effects 0 off, 1 steady, 2 breathing, 3 APM breathing cycle, 4 spectrum
// cycle; the speed and brightness sliders run from 0; the swatches number from 0.
inline constexpr std::int32_t kLedEffectMax = 4;
inline constexpr std::int32_t kLedSpeedMax = 4;
inline constexpr std::int32_t kLedBrightnessMax = 9;
inline constexpr int kLedSwatchCount = 26;

// The Windows pointer settings a mode carries.
inline constexpr std::int32_t kPointerSpeedMin = 1;
inline constexpr std::int32_t kPointerSpeedMax = 20;
inline constexpr std::int32_t kDoubleClickMin = 1;
inline constexpr std::int32_t kDoubleClickMax = 10;
// Scroll lines: the value box and its + / - run from 0 to 10; -1 scrolls a screen at a time.
inline constexpr std::int32_t kLinesMin = 0;
inline constexpr std::int32_t kLinesMax = 10;
inline constexpr std::int32_t kScrollOneScreen = -1;

// Events of one macro, in the library, its files and the mouse's slot.
inline constexpr std::size_t kMacroMaxEvents = 1000;

}  // namespace q350
