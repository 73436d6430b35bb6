#include "pages/flasher_start.h"

#include <gtest/gtest.h>

namespace q350::pages {
namespace {

TEST(FlasherOnce, StartsAtMostOnceInARunWhetherOrNotItWorked) {
    int launches = 0;
    FlasherOnce started;
    EXPECT_FALSE(started.tried());
    EXPECT_EQ(started.start([&] { ++launches; return true; }), FlasherStart::Started);
    EXPECT_EQ(started.start([&] { ++launches; return true; }), FlasherStart::AlreadyStarted);
    EXPECT_EQ(launches, 1);

    // A flasher that could not start is not tried again in this run: the mouse is not handed
    // over in a loop, and the program stays usable.
    FlasherOnce failed;
    EXPECT_EQ(failed.start([&] { ++launches; return false; }), FlasherStart::Failed);
    EXPECT_TRUE(failed.tried());
    EXPECT_EQ(failed.start([&] { ++launches; return true; }), FlasherStart::AlreadyStarted);
    EXPECT_EQ(launches, 2);
    EXPECT_EQ(&ProcessFlasher(), &ProcessFlasher());
}

TEST(FlasherOnce, OnlyAFlasherThatProgrammedTheMouseEndsTheRun) {
    // The mouse is the flasher's from before the launch (the window lets go of it first) until
    // the end is reported.
    FlasherOnce programmed;
    bool handedOverAtLaunch = false;
    programmed.start([&] {
        handedOverAtLaunch = programmed.handedOver();
        return true;
    });
    EXPECT_TRUE(handedOverAtLaunch);
    EXPECT_EQ(programmed.ended(kFlasherProgrammed), FlasherEnd::Programmed);
    EXPECT_FALSE(programmed.handedOver());
    // A second report of the same end, or one without a hand-over, changes nothing.
    EXPECT_EQ(programmed.ended(kFlasherProgrammed), FlasherEnd::NotHandedOver);
    EXPECT_EQ(FlasherOnce().ended(kFlasherProgrammed), FlasherEnd::NotHandedOver);

    // A mouse or an image refused, a flash broken off, a crashed flasher: the program works on,
    // and a mouse still in its update mode is not handed over again in this run.
    for (const std::uint32_t code : {2u, 3u, 4u, 0xC0000005u}) {
        FlasherOnce refused;
        refused.start([] { return true; });
        EXPECT_EQ(refused.ended(code), FlasherEnd::Refused) << code;
        EXPECT_FALSE(refused.handedOver());
        EXPECT_EQ(refused.start([] { return true; }), FlasherStart::AlreadyStarted);
    }

    // One that could not start stays handed over until that is reported, then ends refused.
    FlasherOnce notStarted;
    notStarted.start([] { return false; });
    EXPECT_TRUE(notStarted.handedOver());
    EXPECT_EQ(notStarted.ended(0xFFFFFFFFu), FlasherEnd::Refused);
}

TEST(FlasherOnce, TheMessageInBothLanguages) {
    EXPECT_EQ(FlasherFailedText(false),
              u"The firmware could not be updated; the mouse is in its update mode. Unplug it and "
              u"plug it in again, or reinstall the program.");
    EXPECT_FALSE(FlasherFailedText(true).empty());
    EXPECT_NE(FlasherFailedText(true), FlasherFailedText(false));
}

}  // namespace
}  // namespace q350::pages
