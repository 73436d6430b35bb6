/*
 * Tests the LED page's model against a fake page host: the palette and colour-byte helpers, which
 * zone and mode an edit lands in, and how colour, channel, speed, brightness, effect and proximity
 * edits are clamped or refused. It also tests the accessible names of the page's controls. The
 * model writes straight into the host's profile record, so most tests copy that record first,
 * mirror each expected change into the copy by hand, and compare the two byte for byte. That
 * comparison also shows that nothing else moved. The host's current mode decides which mode's
 * settings the model reads and writes.
 */
#include "pages/led_page_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "lang/language_table.h"
#include "pages/led_page_layout.h"
#include "tests/pages/fake_page_host.h"

namespace q350::pages {
namespace {

class LedPageModelTest : public ::testing::Test {
protected:
    ProfileData& p() { return host.profile(); }
    // The record equals the saved copy apart from what the test has put into the copy.
    bool OnlyChanged(const ProfileData& expected) {
        // Compares the whole record at once, so a test that forgets to mirror one intended change
        // into the copy, or an edit that touches a neighbouring field, fails here.
        return std::memcmp(&expected, &host.profile(), sizeof(ProfileData)) == 0;
    }
    FakePageHost host;
    // Declared after host because the model is built with host, and members are initialised in
    // declaration order; swapping the two would give the model a host not yet constructed.
    LedPageModel model{host};
};

// ---- the palette and colour bytes -------------------------------------------------------------

TEST(LedPaletteTest, SwatchesGiveTheirColourAsRedGreenBlueBytesWithTheTopByteClear) {
    // Colours are packed with red in the lowest byte, then green, then blue, as the channel tests
    // below bear out: swatch 9 reads back as red 1, green 193, blue 250.
    EXPECT_EQ(SwatchColour(0), 0x007E05FAu);
    EXPECT_EQ(SwatchColour(9), 0x00FAC101u);
    EXPECT_EQ(SwatchColour(12), 0x00F80024u);
    EXPECT_EQ(SwatchColour(25), 0x00B95401u);
    // Every one of the 26 swatches, indices 0 to 25, must leave the top byte zero.
    for (int k = 0; k < 26; ++k) {
        EXPECT_EQ(SwatchColour(k) >> 24, 0u) << k;
    }
}

TEST(LedPaletteTest, OneChannelIsReplacedAndTheOthersAndTheCleanTopByteStay) {
    EXPECT_EQ(WithChannel(0x00332211, Channel::Red, 0xAA), 0x003322AAu);
    EXPECT_EQ(WithChannel(0x00332211, Channel::Green, 0xAA), 0x0033AA11u);
    EXPECT_EQ(WithChannel(0x00332211, Channel::Blue, 0xAA), 0x00AA2211u);
    // Any channel write clears a set top byte, even one that rewrites a channel to its current
    // value: 0xFF332211 with red 0x11 gives 0x00332211.
    EXPECT_EQ(WithChannel(0xFF332211, Channel::Red, 0x11), 0x00332211u);
    EXPECT_EQ(ChannelValue(0x00FAC101, Channel::Red), 1);
    EXPECT_EQ(ChannelValue(0x00FAC101, Channel::Green), 193);
    EXPECT_EQ(ChannelValue(0x00FAC101, Channel::Blue), 250);
}

TEST(LedPaletteTest, BoxTextsAreValuesOnlyWhenTheyAreDigitsUpTo255) {
    EXPECT_EQ(ReadChannelText(u"0"), 0);
    EXPECT_EQ(ReadChannelText(u"255"), 255);
    // Leading zeros are accepted; only the digits and the 0 to 255 range matter.
    EXPECT_EQ(ReadChannelText(u"007"), 7);
    EXPECT_EQ(ReadChannelText(u""), std::nullopt);
    EXPECT_EQ(ReadChannelText(u"256"), std::nullopt);
    // A digit string far beyond any integer type must be refused rather than wrap around into
    // range.
    EXPECT_EQ(ReadChannelText(u"99999999999999999999"), std::nullopt);
    EXPECT_EQ(ReadChannelText(u"1a"), std::nullopt);
    // A sign is not a digit, so negative text is refused rather than read as a number.
    EXPECT_EQ(ReadChannelText(u"-1"), std::nullopt);
}

// ---- which zone is edited ---------------------------------------------------------------------

TEST_F(LedPageModelTest, TheEditedZoneIsTheOneTheZoneButtonsOfTheModeShow) {
    // A new profile selects the wheel light in every mode.
    EXPECT_EQ(model.zone(), 1);
    // Copy taken after construction; each later edit is mirrored into it so OnlyChanged proves the
    // model touched exactly those fields.
    auto expected = std::make_unique<ProfileData>(p());
    model.pickSwatch(9);
    // The colour arrays are indexed by zone, then mode: the pick lands in zone 1 of mode 0 and
    // stores both the colour and the swatch index.
    expected->ledColor[1][0] = 0x00FAC101;
    expected->ledSwatch[1][0] = 9;
    EXPECT_TRUE(OnlyChanged(*expected));

    // The zone choice is kept per mode in ledZoneSel, so only mode 0's entry changes.
    model.selectZone(0);
    expected->ledZoneSel[0] = 0;
    model.setEffect(0);
    expected->ledEffect[0][0] = 0;
    EXPECT_TRUE(OnlyChanged(*expected));

    // Mode 1 still shows (and edits) its own wheel light; back in mode 0 the back-light again.
    host.setCurrentMode(1);
    // Mode 1's zone choice was never touched, so it still reads zone 1, and the brightness edit
    // lands at [1][1].
    EXPECT_EQ(model.zone(), 1);
    model.setBrightness(2);
    expected->ledBrightness[1][1] = 2;
    host.setCurrentMode(0);
    // Back in mode 0 the model reads that mode's stored zone, 0, and the effect set for it above.
    EXPECT_EQ(model.zone(), 0);
    EXPECT_EQ(model.effect(), 0);
    EXPECT_TRUE(OnlyChanged(*expected));
}

TEST_F(LedPageModelTest, ZoneAndModeValuesOutsideTheirRangesNeitherCrashNorWrite) {
    // 7 is not one of the two zones; zone() must fall back to zone 1 for it.
    p().ledZoneSel[0] = 7;  // from an imported file
    EXPECT_EQ(model.zone(), 1);
    auto expected = std::make_unique<ProfileData>(p());
    // Zones 2 and -1, effects 5 and -1 and swatch 26 each lie just outside their ranges; the byte
    // comparison shows each call writes nothing.
    model.selectZone(2);
    model.selectZone(-1);
    model.setEffect(5);
    model.setEffect(-1);
    model.pickSwatch(26);
    EXPECT_TRUE(OnlyChanged(*expected));
}

// ---- colour edits -----------------------------------------------------------------------------

TEST_F(LedPageModelTest, TheWheelTakesThePixelsColourWithoutItsTopByteAndKeepsTheSwatch) {
    model.pickSwatch(4);
    // The true return means the pixel counted as a colour; its top byte 0x02 is dropped, giving
    // 0x00345678.
    EXPECT_TRUE(model.pickPixel(0x02345678));
    EXPECT_EQ(model.colour(), 0x00345678u);
    // The swatch index stays 4 though the colour no longer matches that swatch.
    EXPECT_EQ(model.swatch(), 4);
    // A pixel the system could not read is no colour: nothing changes.
    auto expected = std::make_unique<ProfileData>(p());
    // All bits set is the value GDI returns for a pixel it could not read; the call returns false
    // and writes nothing.
    EXPECT_FALSE(model.pickPixel(0xFFFFFFFF));
    EXPECT_TRUE(OnlyChanged(*expected));
}

TEST_F(LedPageModelTest, SlidersAndBoxesReplaceOneByteOfTheStoredColour) {
    model.pickSwatch(9);  // 1, 193, 250
    // Green 193 becomes 17: 0x00FAC101 turns into 0x00FA1101.
    model.setChannel(Channel::Green, 17);
    EXPECT_EQ(model.colour(), 0x00FA1101u);
    // 400 is held at 255 before the blue byte is written, so that byte becomes 0xFF.
    model.setChannel(Channel::Blue, 400);  // a position beyond the range stays at its end
    EXPECT_EQ(model.colour(), 0x00FF1101u);
    // Readable box text is written like a slider position, and the call returns true.
    EXPECT_TRUE(model.editChannel(Channel::Red, u"255"));
    EXPECT_EQ(model.colour(), 0x00FF11FFu);
    EXPECT_EQ(model.swatch(), 9);
    // Zone 0 of mode 0 was never edited, so it keeps the default colour asserted here.
    EXPECT_EQ(p().ledColor[0][0], 0x000000FFu);  // the other zone keeps its default
}

TEST_F(LedPageModelTest, ABoxThatCannotBeReadLeavesTheColourAsItWas) {
    model.pickSwatch(2);
    // Empty, out-of-range and non-digit texts each return false and leave the swatch's colour as
    // it was.
    for (const char16_t* text : {u"", u"256", u"12x"}) {
        EXPECT_FALSE(model.editChannel(Channel::Red, text)) << std::u16string_view(text).size();
        EXPECT_EQ(model.colour(), SwatchColour(2));
    }
}

// ---- effect, speed, brightness, proximity -----------------------------------------------------

TEST_F(LedPageModelTest, SpeedAndBrightnessStayInTheirRangesAndProximityIsPerMode) {
    // Brightness is held to 0..9 on both sides: 12 reads back as 9, and -3 as 0.
    model.setBrightness(12);
    EXPECT_EQ(model.brightness(), 9);
    model.setBrightness(-3);
    EXPECT_EQ(model.brightness(), 0);
    model.setSpeed(4);
    EXPECT_EQ(model.speed(), 4);
    // 5 is above the top speed and reads back as 4.
    model.setSpeed(5);
    EXPECT_EQ(model.speed(), 4);
    // Zone 0 of mode 0 keeps its default speed of 3; the speed edits went only to the selected
    // zone 1.
    EXPECT_EQ(p().ledSpeed[0][0], 3);  // zone 0 untouched

    // Proximity is kept per mode only, with no zone index, and starts on.
    EXPECT_TRUE(model.proximityOn());
    model.setProximity(false);
    EXPECT_FALSE(model.proximityOn());
    EXPECT_EQ(p().proximitySensing[0], 0);
    // Mode 2 has its own proximity flag, still on, and its effect edit lands at zone 1, mode 2.
    host.setCurrentMode(2);
    EXPECT_TRUE(model.proximityOn());
    model.setEffect(1);
    EXPECT_EQ(p().ledEffect[1][2], 1);
}

TEST(LedControlNames, SwatchesSayTheirColourAndGroupsTheirChoice) {
    // The language table is process-wide, so it is saved here and put back at the end for the
    // tests that read it later.
    const lang::LanguageTable saved = lang::TheLanguage().table;
    lang::TheLanguage().table.set(lang::StringId::str_ledspe, u"Spectrum cycle");
    lang::TheLanguage().table.set(lang::StringId::str_mode_FPS, u"FPS mode");
    // Index 1 is named as colour 2, since the text counts from 1, and its channels are listed red,
    // green, blue.
    EXPECT_EQ(LedControlName(LedControl::Swatch, 1, false), u"Colour 2: red 250, green 18, blue 0");
    EXPECT_EQ(LedControlName(LedControl::Swatch, 1, true), u"颜色2：红 250，绿 18，蓝 0");
    // The effects and modes in the order of the page's buttons.
    EXPECT_EQ(LedControlName(LedControl::Effect, 4, false), u"Spectrum cycle");
    EXPECT_EQ(LedControlName(LedControl::Mode, 2, false), u"FPS mode");
    EXPECT_EQ(LedControlName(LedControl::Channel, 2, false), u"Blue");
    // Every control kind gives empty text for -1 and for kLedSwatchCount; effects are also checked
    // at kEffectCount.
    for (LedControl c : {LedControl::Swatch, LedControl::Effect, LedControl::Mode,
                         LedControl::Zone, LedControl::Channel}) {
        EXPECT_EQ(LedControlName(c, -1, false), u"");
        EXPECT_EQ(LedControlName(c, kLedSwatchCount, false), u"");
    }
    EXPECT_EQ(LedControlName(LedControl::Effect, kEffectCount, false), u"");
    lang::TheLanguage().table = saved;
}

}  // namespace
}  // namespace q350::pages
