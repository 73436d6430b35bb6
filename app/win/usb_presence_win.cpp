/*
 * Answers whether a device matching a hardware-id fragment is present. Real builds list present
 * devices of the USB enumerator and compare each device's first hardware id. Builds with
 * Q350_SIMULATED_MOUSE can instead read a state file named by an environment variable.
 * DeviceSearch picks one of the two at call time. SendSimulatedRemoval builds the removal
 * broadcast a real unplug would produce.
 */
#include "app/win/usb_presence_win.h"

#include <windows.h>

#include <dbt.h>
#include <setupapi.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/startup.h"
#include "device/mouse_state_file.h"

namespace q350::app {

#if defined(Q350_SIMULATED_MOUSE)
std::wstring VirtualMouseStatePath() {
    wchar_t buffer[MAX_PATH] = {};
    // The call returns 0 when the variable is absent, and the needed size (at least MAX_PATH) when
    // the value does not fit. Both cases give an empty path, which means no simulated mouse.
    const DWORD n = GetEnvironmentVariableW(L"Q350_VIRTUAL_MOUSE", buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) {
        return {};
    }
    return std::wstring(buffer, n);
}
#else
std::wstring VirtualMouseStatePath() {
    return {};
}
#endif

bool UsbDevicePresent(std::u16string_view fragment) {
    constexpr DWORD kHardwareIdBytes = 260;
    HDEVINFO list =
        SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (list == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool found = false;
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof(info);
    // The search stops at the first match or when enumeration runs out. Devices whose property
    // cannot be read are skipped.
    for (DWORD index = 0; !found && SetupDiEnumDeviceInfo(list, index, &info); ++index) {
        // Only kHardwareIdBytes are offered to the call, so the extra zeroed wchar_t still
        // terminates the first string when the property fills the whole space.
        BYTE buffer[kHardwareIdBytes + sizeof(wchar_t)] = {};
        DWORD type = 0;
        if (!SetupDiGetDeviceRegistryPropertyW(list, &info, SPDRP_HARDWAREID, &type, buffer,
                                               kHardwareIdBytes, nullptr)) {
            continue;
        }
        // The first string of the multi-string property.
        const auto* first = reinterpret_cast<const char16_t*>(buffer);
        found = HardwareIdMatches(std::u16string_view(first), fragment);
    }
    SetupDiDestroyDeviceInfoList(list);
    return found;
}

#if defined(Q350_SIMULATED_MOUSE)
bool SimulatedDevicePresent(const std::wstring& statePath, std::u16string_view fragment) {
    VirtualMouseState state;
    if (!ReadMouseState(std::filesystem::path(statePath), state) || !state.plugged) {
        return false;
    }
    // A file with firmware 0 answers only to the update-mode id. A file with any other firmware
    // answers only to the mouse id. Any other fragment finds nothing.
    const bool updateMode = state.firmware == 0;
    if (HardwareIdMatches(fragment, kUpdateModeHardwareId)) {
        return updateMode;
    }
    if (HardwareIdMatches(fragment, kMouseHardwareId)) {
        return !updateMode;
    }
    return false;
}

bool SimulatedMouseUnplugged(const std::wstring& statePath) {
    VirtualMouseState state;
    return ReadMouseState(std::filesystem::path(statePath), state) && !state.plugged;
}

#else
bool SimulatedDevicePresent(const std::wstring&, std::u16string_view) {
    return false;
}

bool SimulatedMouseUnplugged(const std::wstring&) {
    return false;
}
#endif

void SendSimulatedRemoval(HWND window) {
    // The notice carries the name inline: a header followed by as many characters as it needs.
    constexpr std::size_t kNameChars = sizeof(kSimulatedMouseInterface) / sizeof(wchar_t);
    std::vector<BYTE> storage(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) +
                              kNameChars * sizeof(wchar_t));
    auto* notice = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
    notice->dbcc_size = static_cast<DWORD>(storage.size());
    notice->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(notice->dbcc_name, kSimulatedMouseInterface, sizeof(kSimulatedMouseInterface));
    // SendMessageW returns only after the window has handled the notice, so the local storage
    // outlives its use.
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE,
                 reinterpret_cast<LPARAM>(notice));
}

std::function<bool(std::u16string_view)> DeviceSearch() {
    std::wstring state = VirtualMouseStatePath();
    if (!state.empty()) {
        // The path is copied into the function, so the search keeps working after this call
        // returns.
        return [state](std::u16string_view fragment) {
            return SimulatedDevicePresent(state, fragment);
        };
    }
    return UsbDevicePresent;
}

}  // namespace q350::app
