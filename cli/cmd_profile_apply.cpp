// q350ctl profile apply: the whole download of a profile (or export) file into a simulated or real
// mouse, with a progress bar on a terminal.
#include "cli/profile_apply.h"

#include "config/profile_download.h"  // first: it reads the device headers

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "base/file_io.h"
#include "base/utf.h"
#include "config/function_catalog.h"
#include "device/linux/hidraw_transport.h"
#include "device/mouse_state_file.h"

namespace q350::cli {

namespace {

// Passed to Usage, which prints it and returns 2, when a word is not understood or the options do
// not name exactly one target.
constexpr const char* kApplyUsage =
    "profile apply FILE [--macros Macro.cfg] [--virtual STATE | --device PATH | --dry-run]";
// Width of the bar in characters; DrawBar fills percent * kBarWidth / 100 of them.
constexpr int kBarWidth = 40;

// Messages of the download go to standard error.
class StderrNotifier final : public Notifier {
public:
    // Ignores the form, prefixes the UTF-8 text with the tool's name and always answers
    // kMessageOk, so a download that asks a question goes on without waiting for a user.
    int show(MessageForm, std::u16string_view text) override {
        std::cerr << "q350ctl: " << Utf16ToUtf8(text) << "\n";
        return kMessageOk;
    }
};

// Example: percent 55 gives 55 * 40 / 100 = 22 '#' and 18 spaces; the leading "\r" puts each bar
// over the previous one on the same line, and the flush shows it at once.
void DrawBar(int percent) {
    const int filled = percent * kBarWidth / 100;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
    std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), percent);
    std::fflush(stderr);
}

// The sequence a download would send, one readable line a command, without a mouse.
int PrintPlan(const ProfileData& profile, const ProfileSlot& slot,
              const std::int32_t (*pending)[kButtonCount], const MacroLibrary& macros) {
    // Builds the same input a real download would use from the same records, so the printed plan
    // matches what DownloadProfile would send; nothing opens a device.
    PlanInput input;
    input.profile = &profile;
    input.slot = &slot;
    input.pendingMacroId = pending;
    input.macros = &macros;
    const DownloadPlan plan = PlanDownload(input);
    for (const std::string& c : plan.corrections) {
        std::cout << "# brought into range: " << c << "\n";
    }
    for (const std::string& s : plan.skipped) {
        std::cout << "# " << s << "; the button is switched off\n";
    }
    // The pause before the first command is printed first, as a download waits before it sends
    // anything.
    std::cout << "wait " << kDownloadStartPauseMs << " ms\n";
    for (const PlanCommand& c : plan.commands) {
        std::cout << DescribeCommand(c) << "\n";
    }
    std::cout << plan.commands.size() << " commands, " << plan.macroUploads
              << " macro uploads\n";
    // A dry run returns 0 even when buttons were skipped, while a real apply then returns 1.
    return 0;
}

}  // namespace

// Exit status: 0 on success, 1 on failure or skipped buttons, 2 on bad usage.
int RunProfileApply(const Args& allArgs) {
    Args args = allArgs;
    if (!args.empty() && args[0] == "apply") {
        args.erase(args.begin());
    }
    std::string file, macrosPath, virtualPath, devicePath;
    bool dryRun = false;
    // --dry-run is a flag; the other three options take the next word only when there is one. Any
    // other word goes back to ReadFileAndOptions as the file name or as an error. A repeated
    // option keeps its last value.
    const bool understood = ReadFileAndOptions(args, 0, file, [&](std::size_t& i) {
        const std::string& a = args[i];
        if (a == "--dry-run") {
            dryRun = true;
        } else if ((a == "--macros" || a == "--virtual" || a == "--device") && i + 1 < args.size()) {
            (a == "--macros" ? macrosPath : a == "--virtual" ? virtualPath : devicePath) =
                args[++i];
        } else {
            return false;
        }
        return true;
    });
    // Exactly one target is required: "--virtual s --dry-run" counts 2 and no target counts 0, and
    // both print the usage.
    const int targets = (virtualPath.empty() ? 0 : 1) + (devicePath.empty() ? 0 : 1) + (dryRun ? 1 : 0);
    if (!understood || targets != 1) {
        return Usage(kApplyUsage);
    }

    // The profile, and with an export file the slot holding the buttons' macro ids.
    std::vector<std::uint8_t> bytes;
    std::string problem;
    // ReadProfileFile reads at most kExportFileSize + 1 bytes and zero-fills a short profile
    // record, so size and magic are checked here.
    const auto profile = ReadProfileFile(file, bytes, problem);
    if (!profile) {
        return Fail(problem);
    }
    if (bytes.size() < kProfileSize || profile->magic != kProfileMagic) {
        return Fail(file + " is not a Q350 profile");
    }
    // Zeroed so that, for a plain profile file, every macro id in the slot starts at zero.
    auto slot = std::make_unique<ProfileSlot>();
    ZeroRecord(*slot);
    // Zero means no pending id; the planner takes a pending id only where it is nonzero and
    // otherwise the slot's id.
    std::int32_t pending[kModeCount][kButtonCount] = {};
    // An export file carries the slot record right after the profile record, so its macro ids are
    // used and pending stays zero. A plain profile file takes the ids from its macro buttons
    // instead.
    if (bytes.size() >= kExportFileSize) {
        FillRecord(*slot, std::span<const std::uint8_t>(bytes).subspan(kProfileSize, kSlotSize));
    } else {
        for (int m = 0; m < kModeCount; ++m) {
            for (int k = 0; k < kButtonCount; ++k) {
                if (profile->buttons[m][k].function == fn::kMacro) {
                    pending[m][k] = profile->buttons[m][k].macroId;
                }
            }
        }
    }

    WallClock clock;
    MemorySettingsStore settings;
    StderrNotifier notifier;
    // The library is built over the current folder with in-memory settings; with --macros its
    // entries are replaced by the file's image below.
    MacroLibrary macros(".", settings, notifier, clock);
    if (!macrosPath.empty()) {
        std::vector<std::uint8_t> image;
        // Reads at most kMacroFileSize bytes and copies them from entry 0 on; a shorter file
        // overwrites only the leading part of the entries.
        if (!ReadFileBytes(macrosPath, image, nullptr, kMacroFileSize)) {
            return Fail("cannot read the macro library " + macrosPath);
        }
        std::memcpy(&macros.entry(0), image.data(), image.size());
    }

    // The dry run ends here, before any transport is created.
    if (dryRun) {
        return PrintPlan(*profile, *slot, pending, macros);
    }

    // With one target and no dry run, exactly one of virtualPath and devicePath is set.
    std::unique_ptr<HidTransport> transport;
    if (!virtualPath.empty()) {
        transport = std::make_unique<VirtualMouseFileTransport>(virtualPath, clock);
    } else {
        transport = std::make_unique<HidrawTransport>(devicePath);
    }
    HidChannel channel(*transport);
    if (!channel.open()) {
        // Only the simulated mouse can say what is wrong with its state file, so the transport's
        // real type picks the message.
        if (auto* f = dynamic_cast<VirtualMouseFileTransport*>(transport.get())) {
            return Fail("cannot open the simulated mouse " + virtualPath + ": the state file is " +
                        StateFileErrorText(f->stateError()));
        }
        return Fail("cannot open " + devicePath + ": " +
                    transport->lastError());
    }
    DeviceCommands device(channel, clock);
    std::uint32_t mouseMode = 0;
    int mode = 0;
    // The mouse's current mode is used only when the query works and the answer is a valid mode;
    // otherwise mode 0.
    if (device.query(kOpQueryMode, mouseMode) && mouseMode < kModeCount) {
        mode = static_cast<int>(mouseMode);
    }

    std::mutex deviceMutex;
    // The bar is drawn only when standard error is a terminal, so redirected output gets no
    // carriage-return lines.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    DownloadJob job;
    job.profile = profile.get();
    job.slot = slot.get();
    job.pendingMacroId = pending;
    job.macros = &macros;
    job.device = &device;
    // The tool cannot know what the mouse holds: it writes everything.
    job.pointerMode = mode;
    job.deviceMutex = &deviceMutex;
    job.clock = &clock;
    job.notifier = &notifier;
    if (terminal) {
        job.progress = DrawBar;
    }
    DownloadReport report;
    // DownloadProfile fills the report: skipped buttons, failed steps and counts of what was
    // written.
    const bool ok = DownloadProfile(job, &report);
    if (terminal) {
        // Ends the line the bar was drawn on.
        std::fprintf(stderr, "\n");
    }
    // Skipped buttons are reported before the failure check, so they also appear when the download
    // fails.
    for (const std::string& s : report.skipped) {
        std::cerr << "q350ctl: " << s << "; the button was switched off\n";
    }
    if (!ok) {
        std::string why;
        for (const std::string& f : report.failures) {
            why += "\n  " + f;
        }
        // Each failed step gets its own indented line below the message.
        return Fail("the profile was not fully written into the mouse; these steps failed:" + why);
    }
    std::cout << "applied " << file << ": " << report.buttonWordsWritten << " button words, "
              << report.macrosUploaded << " macros\n";
    // A download that worked still exits with 1 when buttons were switched off.
    if (!report.skipped.empty()) {
        return Fail("buttons name macros that are not in the macro library; they were switched "
                    "off (see above)");
    }
    return 0;
}

}  // namespace q350::cli
