// Exports of HidBridge.dll.
#include <windows.h>

#include <string>

#include "device/win/hid_bridge_api.h"
#include "outside/HidBridge/backends.h"

extern "C" {
__declspec(dllexport) HANDLE WINAPI
    OpenHidDevice(USHORT usagePage, USHORT usage, const wchar_t* hardwareId, DWORD, DWORD);
__declspec(dllexport) BOOL WINAPI GetInputReport(HANDLE device, BYTE* buffer, DWORD length);
__declspec(dllexport) BOOL WINAPI
    FindHidDevice(USHORT usagePage, USHORT usage, const wchar_t* hardwareId);
}

#if defined(Q350_SIMULATED_MOUSE)
namespace {

// The state file of a simulated mouse, when the environment names one. Only builds made for the
// tests have this way in: the shipped library neither reads the variable nor holds its name.
bool VirtualMousePath(std::wstring& path) {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD n = GetEnvironmentVariableW(q350::kVirtualMouseVariable, buffer, MAX_PATH * 2);
    if (n == 0 || n >= MAX_PATH * 2) {
        return false;
    }
    path.assign(buffer, n);
    return true;
}

}  // namespace
#endif

extern "C" {

__declspec(dllexport) HANDLE WINAPI
    OpenHidDevice(USHORT usagePage, USHORT usage, const wchar_t* hardwareId, DWORD, DWORD) {
    if (hardwareId == nullptr) {
        return nullptr;
    }
#if defined(Q350_SIMULATED_MOUSE)
    std::wstring simulated;
    if (VirtualMousePath(simulated)) {
        return q350::bridge::OpenSimulatedDevice(simulated.c_str());
    }
#endif
    return q350::bridge::OpenRealDevice(usagePage, usage, hardwareId);
}

__declspec(dllexport) BOOL WINAPI GetInputReport(HANDLE device, BYTE* buffer, DWORD length) {
    if (device == nullptr || device == INVALID_HANDLE_VALUE || buffer == nullptr || length == 0) {
        return FALSE;
    }
#if defined(Q350_SIMULATED_MOUSE)
    bool handled = false;
    const BOOL result = q350::bridge::GetSimulatedInputReport(device, buffer, length, handled);
    if (handled) {
        return result;
    }
#endif
    return q350::bridge::GetRealInputReport(device, buffer, length);
}

__declspec(dllexport) BOOL WINAPI
    FindHidDevice(USHORT usagePage, USHORT usage, const wchar_t* hardwareId) {
    if (hardwareId == nullptr) {
        return FALSE;
    }
#if defined(Q350_SIMULATED_MOUSE)
    std::wstring simulated;
    if (VirtualMousePath(simulated)) {
        return q350::bridge::SimulatedDevicePresent(simulated.c_str()) ? TRUE : FALSE;
    }
#endif
    HANDLE device = q350::bridge::OpenRealDevice(usagePage, usage, hardwareId);
    if (device == nullptr) {
        return FALSE;
    }
    CloseHandle(device);
    return TRUE;
}

}  // extern "C"
