/*
 * Tests UsbDriver from connecting to handling events: a scripted or simulated driver device sits
 * behind it, its worker posts each event word to an EventSink window, and onEvent turns those
 * words into calls on recording shell and host objects that log to one shared list in order. Other
 * tests check that mouse queries give up rather than wait while a download holds the device mutex,
 * and that the screenshot command starts its tool through PATH.
 */
#include "app/win/usb_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "base/clock.h"
#include "base/utf.h"
#include "device/device_commands.h"
#include "device/device_protocol.h"
#include "device/hid_channel.h"
#include "device/virtual_mouse.h"
#include "tests/win/driver/driver_test_support.h"

namespace q350::testing {
namespace {

using app::DriverEventHost;
using app::UsbDriver;
using Log = std::vector<std::string>;

class RecordingShell final : public app::HostShell {
public:
    explicit RecordingShell(Log& log) : log_(log) {}
    void open(std::u16string_view t) override { log_.push_back("open " + Utf16ToUtf8(t)); }
    void playSound(std::u16string_view f) override { log_.push_back("sound " + Utf16ToUtf8(f)); }
    void run(std::string_view c) override { log_.push_back("run " + std::string(c)); }

private:
    // The log belongs to the test and must outlive this shell, which the driver takes ownership
    // of.
    Log& log_;
};

// Writes to the same log as the shell, so the expected list also checks how statistics, dpi and
// shell actions interleave.
class RecordingHost final : public DriverEventHost {
public:
    explicit RecordingHost(Log& log) : log_(log) {}
    void showDpiIndicator(int level) override { log_.push_back("dpi " + std::to_string(level)); }
    void forwardToStatistics(std::uint32_t word) override {
        log_.push_back("statistics " + std::to_string(word));
    }

private:
    Log& log_;
};

TEST(UsbDriverConnect, FailsWhileTheDriverIsAbsentThenRegistersAndSendsBothSettings) {
    auto script = std::make_shared<DriverScript>();
    bool present = false;
    auto scripted = ScriptedOpener(script);
    // The opener captures present by reference and returns no device until the test sets it, so
    // the first two connects fail.
    UsbDriver driver(nullptr, nullptr, [&]() -> std::unique_ptr<DriverDevice> {
        return present ? scripted() : nullptr;
    });
    // No poster is given because this test expects no events.
    ASSERT_TRUE(driver.startWorker(nullptr));
    EXPECT_FALSE(driver.tryConnect());
    EXPECT_FALSE(driver.tryConnect());
    present = true;
    EXPECT_TRUE(driver.tryConnect());
    driver.shutdown();
    // The script is shared with the device, so it is read under its lock even after shutdown.
    std::lock_guard<std::mutex> hold(script->lock);
    // Exactly four blocks reached the driver, all from the successful connect; the failed attempts
    // sent nothing because no device existed then.
    EXPECT_EQ(script->commands, (std::vector<std::uint32_t>{1, 32, 4, 2}));
}

// The whole road inside the program: an event queued in the simulated mouse, the simulated driver,
// the semaphore and worker, kMsgDriverEvent, and the handler with the active profile.
TEST(UsbDriverEvents, QueuedPressesAndDpiChangeBecomeDesktopActions) {
    VirtualMouseState state;
    state.events = {HostActionEventWord(kActionPlaySound, 2), kResolutionChangedEvent,
                    HostActionEventWord(kActionOpenQuoted, 0)};
    TempMouse mouse(state);
    auto profile = std::make_unique<ProfileData>();
    SetField(profile->buttons[1][2].path, kTextChars, u"C:\\sounds\\ping.wav");
    SetField(profile->buttons[1][0].path, kTextChars, u"C:\\Program Files\\tool.exe");

    std::vector<std::uint8_t> asked;
    // Records each opcode asked and answers 1 for the mode query and 70 for any other.
    auto query = [&](std::uint8_t opcode, std::uint32_t& value) {
        asked.push_back(opcode);
        value = opcode == kOpQueryMode ? 1 : 70;
        return true;
    };
    Log log;
    const auto path = mouse.path();
    UsbDriver driver(
        query, [&]() -> const ProfileData& { return *profile; },
        [path] { return OpenSimulatedDriver(path, 10); }, std::make_unique<RecordingShell>(log));
    EventSink sink;
    ASSERT_TRUE(driver.startWorker(sink.poster()));
    ASSERT_TRUE(driver.tryConnect());
    // Waits up to the default 5000 ms for all three queued words to be posted.
    ASSERT_EQ(sink.waitFor(3).size(), 3u);

    RecordingHost host(log);
    // Words go to onEvent on the test thread in arrival order, as the main window would handle
    // kMsgDriverEvent.
    for (std::uint32_t word : sink.words) {
        driver.onEvent(word, host);
    }
    // Each event is first forwarded to statistics and then acted on; the program path contains a
    // space, so it is opened quoted.
    EXPECT_EQ(log,
              (Log{"statistics " + std::to_string(state.events[0]), "sound C:\\sounds\\ping.wav",
                   "statistics 36865", "dpi 35", "statistics " + std::to_string(state.events[2]),
                   "open \"C:\\Program Files\\tool.exe\""}));
    // One query per event: the mode for each host action and the resolution for the change.
    EXPECT_EQ(asked, (std::vector<std::uint8_t>{kOpQueryMode, kOpQueryResolution, kOpQueryMode}));
}

TEST(UsbDriverQueries, AskTheMouseButNeverWaitForADownload) {
    FakeClock clock;
    VirtualMouseState state;
    state.mode = 2;
    VirtualMouse mouse(clock, state);
    VirtualMouseTransport transport(mouse);
    HidChannel channel(transport);
    ASSERT_TRUE(channel.open());
    DeviceCommands device(channel, clock, [] { return 0; });
    std::mutex deviceMutex;
    const app::MouseQuery query = app::QueryUnlessBusy(device, deviceMutex);

    std::uint32_t mode = 9;
    ASSERT_TRUE(query(kOpQueryMode, mode));
    EXPECT_EQ(mode, 2u);

    // A download holds the device on its own thread.
    std::lock_guard<std::mutex> download(deviceMutex);
    const std::uint32_t commandsBefore = mouse.state().commandCount;
    bool answered = true;
    std::uint32_t value = 9;
    // The query runs on another thread because locking a std::mutex its own thread already holds
    // is undefined; join would hang if the query waited.
    std::thread([&] { answered = query(kOpQueryResolution, value); }).join();
    EXPECT_FALSE(answered);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(mouse.state().commandCount, commandsBefore) << "nothing went to the mouse";
}

// The screenshot action starts the tool through the program search path with its command line.
TEST(WinHostShell, RunStartsTheScreenshotToolFromTheSearchPath) {
    namespace fs = std::filesystem;
    const fs::path work =
        fs::temp_directory_path() / ("q350_shell_" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(work);
    const fs::path toolLog = work / "tools.log";
    // Saves PATH so it can be restored; 32768 covers the largest value an environment variable can
    // hold.
    const std::wstring pathBefore = [] {
        wchar_t buffer[32768] = {};
        GetEnvironmentVariableW(L"PATH", buffer, 32768);
        return std::wstring(buffer);
    }();
    const std::wstring toolDir = fs::path(Q350_TOOL_DIR).make_preferred().wstring();
    // The tool folder goes first in PATH so the search finds its tool before any other.
    SetEnvironmentVariableW(L"PATH", (toolDir + L";" + pathBefore).c_str());
    SetEnvironmentVariableW(L"Q350_TOOL_LOG", toolLog.wstring().c_str());
    SetEnvironmentVariableW(L"Q350_SCREENSHOT_DIR", work.wstring().c_str());

    app::WinHostShell().run(app::kShotDesktopCommand);

    std::string logged;
    // The tool runs on its own, so the log is reopened and reread every 50 ms, for up to 10 s,
    // until the "-p" argument shows up.
    for (int i = 0; i < 200 && logged.find("-p") == std::string::npos; ++i) {
        Sleep(50);
        std::ifstream in(toolLog);
        std::stringstream text;
        text << in.rdbuf();
        logged = text.str();
    }
    // The environment is restored before the check so later tests see the original values.
    SetEnvironmentVariableW(L"PATH", pathBefore.c_str());
    SetEnvironmentVariableW(L"Q350_TOOL_LOG", nullptr);
    SetEnvironmentVariableW(L"Q350_SCREENSHOT_DIR", nullptr);
    EXPECT_NE(logged.find("ScreenGrab.exe -t desktop -p"), std::string::npos) << logged;
    Sleep(500);  // let the tool finish writing before its folder goes
    std::error_code ignored;
    fs::remove_all(work, ignored);
}

}  // namespace
}  // namespace q350::testing
