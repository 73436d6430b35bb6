#include "app/firmware_version_reader.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "device/virtual_mouse.h"

namespace q350::app {
namespace {

class FirmwareVersionReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        mouse.state().firmware = 7;
        ASSERT_TRUE(channel.open());
    }

    // Runs what while another thread holds the device lock, as a download does.
    template <typename What>
    void WhileHeldElsewhere(What what) {
        std::promise<void> held, release;
        std::thread holder([&] {
            std::lock_guard<std::mutex> hold(mutex);
            held.set_value();
            release.get_future().wait();
        });
        held.get_future().wait();
        what();
        release.set_value();
        holder.join();
    }

    FakeClock clock;
    VirtualMouse mouse{clock};
    VirtualMouseTransport transport{mouse};
    HidChannel channel{transport};
    DeviceCommands device{channel, clock};
    std::mutex mutex;
    FirmwareVersionReader reader{device, mutex};
};

TEST_F(FirmwareVersionReaderTest, AFreeDeviceIsAskedEveryTime) {
    std::uint32_t version = 0;
    ASSERT_TRUE(reader.readUnlessBusy(version));
    EXPECT_EQ(version, 7u);
    // Flashed meanwhile: the next question reaches the mouse rather than a copy.
    mouse.state().firmware = 8;
    ASSERT_TRUE(reader.readUnlessBusy(version));
    EXPECT_EQ(version, 8u);
    EXPECT_EQ(reader.last(), 8u);
    // A mouse without a version answers 0, which is an answer.
    mouse.state().firmware = 0;
    EXPECT_TRUE(reader.read(version));
    EXPECT_EQ(version, 0u);
}

TEST_F(FirmwareVersionReaderTest, ABusyDeviceIsNotWaitedForAndTheLastVersionAnswers) {
    std::uint32_t version = 99;
    // Nothing read yet: no answer, and the caller's value is left alone.
    WhileHeldElsewhere([&] {
        EXPECT_FALSE(reader.readUnlessBusy(version));
        EXPECT_EQ(version, 99u);
    });
    ASSERT_TRUE(reader.read(version));
    mouse.state().firmware = 9;
    const std::uint32_t commands = mouse.state().commandCount;
    WhileHeldElsewhere([&] {
        EXPECT_TRUE(reader.readUnlessBusy(version));
        EXPECT_EQ(version, 7u);
    });
    // The mouse was left alone while another held it.
    EXPECT_EQ(mouse.state().commandCount, commands);
}

TEST_F(FirmwareVersionReaderTest, AMouseThatIsGoneOrOpenedAnewLeavesNoStaleVersion) {
    std::uint32_t version = 0;
    ASSERT_TRUE(reader.read(version));
    mouse.state().plugged = false;
    EXPECT_FALSE(reader.readUnlessBusy(version));
    EXPECT_FALSE(reader.last().has_value());
    WhileHeldElsewhere([&] { EXPECT_FALSE(reader.readUnlessBusy(version)); });

    mouse.state().plugged = true;
    ASSERT_TRUE(reader.read(version));
    reader.forget();
    WhileHeldElsewhere([&] { EXPECT_FALSE(reader.readUnlessBusy(version)); });
}

}  // namespace
}  // namespace q350::app
