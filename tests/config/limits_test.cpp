#include "config/limits.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "config/download_plan.h"
#include "config/profile_json.h"
#include "config/strict_json.h"
#include "pages/led_page_model.h"
#include "pages/macro_page_model.h"
#include "pages/performance_model.h"
#include "tests/pages/fake_page_host.h"

namespace q350 {
namespace {

std::vector<std::uint8_t> Bytes(const ProfileData& p) {
    const auto b = RecordBytes(p);
    return {b.begin(), b.end()};
}

// The profile's document, read back strictly: the refusal, empty when the reader took it.
std::string ReadBack(const ProfileData& p) {
    std::string json, problem;
    EXPECT_TRUE(ProfileJsonForm(Bytes(p), json, problem)) << problem;
    std::vector<std::uint8_t> file;
    ReadProfileJson(json, file, problem);
    return problem;
}

// The pages push every setting as far as their controls go, in both directions; the JSON reader
// takes each of those profiles back and the download sends them unchanged.
TEST(SharedLimits, WhatThePagesCanSetTheReaderTakesAndTheDownloadKeeps) {
    for (const int push : {-1000, 1000}) {
        pages::FakePageHost host;
        pages::PerformanceModel performance{host};
        pages::LedPageModel led{host};
        performance.show();
        for (int level = 0; level < kDpiLevels; ++level) {
            performance.moveDpi(level, true, push);
            performance.moveDpi(level, false, push);
        }
        performance.moveLift(push);
        performance.stepLift(push > 0 ? 1 : -1);
        performance.movePointerSpeed(push);
        performance.moveDoubleClick(push);
        performance.typedLines(push);
        performance.stepLines(push > 0 ? 1 : -1);
        led.setBrightness(push);
        led.setSpeed(push);
        led.setEffect(push > 0 ? kLedEffectMax : 0);
        led.pickSwatch(push > 0 ? kLedSwatchCount - 1 : 0);

        const ProfileData& p = host.profile();
        EXPECT_EQ(p.dpiX[0][kDpiLevelSlotFirst], push > 0 ? kDpiValueMax : kDpiValueMin);
        EXPECT_EQ(p.liftHeight[0], push > 0 ? kLiftMax : kLiftMin);
        EXPECT_EQ(ReadBack(p), "") << "pushed to " << push;

        ProfileData sent = p;
        std::vector<std::string> notes;
        SanitizeForDevice(sent, &notes);
        EXPECT_TRUE(notes.empty()) << notes.front();
    }
}

// One step beyond a limit, the reader's refusal names the range the pages keep to.
TEST(SharedLimits, RefusalsSpellTheLimitsThePagesUse) {
    auto p = std::make_unique<ProfileData>();
    BuildDefaults(*p, false);
    p->liftHeight[1] = kLiftMax + 1;
    EXPECT_EQ(ReadBack(*p), "/modes/1/liftOff: " + std::to_string(kLiftMax + 1) +
                                " is out of range (" + std::to_string(kLiftMin) + " to " +
                                std::to_string(kLiftMax) + ")");
    BuildDefaults(*p, false);
    p->dpiY[2][kDpiLevelSlotFirst] = kDpiValueMax + 1;
    EXPECT_NE(ReadBack(*p).find("(0 to " + std::to_string(kDpiValueMax) + ")"), std::string::npos);
    BuildDefaults(*p, false);
    p->dpiListMode[0] = 1;
    p->dpiX[0][0] = kDpiPresets[0] + 1;
    const std::string preset = ReadBack(*p);
    for (const std::int32_t value : kDpiPresets) {
        EXPECT_NE(preset.find(std::to_string(value)), std::string::npos) << preset;
    }
}

// The macro page's message for a full macro spells the number of events a macro holds.
TEST(SharedLimits, TheFullMacroMessageNamesTheLimit) {
    const std::u16string count = Utf8ToUtf16(std::to_string(kMacroMaxEvents));
    for (const bool chinese : {false, true}) {
        EXPECT_NE(pages::TooLongText(chinese).find(count), std::u16string_view::npos);
    }
}

}  // namespace
}  // namespace q350
