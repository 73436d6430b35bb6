/*
 * Reads and writes named registry values under one root key and a base path, with a sub-key
 * appended on each call. Every read goes through readRaw, which opens the key for querying, sizes
 * the value and fetches its bytes and type. The typed readers then check the type and convert,
 * returning Missing, Failed or WrongType without touching their output. Every write goes through
 * writeRaw, which creates the key path when it is absent and then sets the value. Each call opens
 * and closes its own key handle, so no handle is kept between calls.
 */
#include "config/win/registry_settings_store.h"
#include "skin/win/framework/win_helpers.h"

#include <cstring>
#include <utility>

namespace q350 {

using ui::Wide;

namespace {

// Owner of an open registry key.
class RegKey {
public:
    // Starts empty; out() lets a registry open or create call fill the handle, and the destructor
    // closes it on every return path. Copying is deleted so the handle is closed only once.
    RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey() {
        if (key_) {
            RegCloseKey(key_);
        }
    }
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Only a missing key or value counts as Missing; any other code, ERROR_SUCCESS included, becomes
// Failed.
StoreResult FromError(LONG rc) {
    return rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND ? StoreResult::Missing
                                                                    : StoreResult::Failed;
}

}  // namespace

RegistrySettingsStore::RegistrySettingsStore(HKEY root, std::wstring baseKey)
    : root_(root), base_(std::move(baseKey)) {}

std::wstring RegistrySettingsStore::keyPath(std::u16string_view subKey) const {
    std::wstring path = base_;
    if (!subKey.empty()) {
        if (!path.empty() && path.back() != L'\\') {
            path += L'\\';
        }
        path += Wide(subKey);
    }
    while (!path.empty() && path.back() == L'\\') {
        path.pop_back();
    }
    return path;
}

StoreResult RegistrySettingsStore::readRaw(std::u16string_view subKey, std::u16string_view name,
                                           DWORD& type, std::vector<std::uint8_t>& bytes) {
    RegKey key;
    LONG rc = RegOpenKeyExW(root_, keyPath(subKey).c_str(), 0, KEY_QUERY_VALUE, key.out());
    if (rc != ERROR_SUCCESS) {
        return FromError(rc);
    }
    const std::wstring valueName = Wide(name);
    // A missing value fails this size query and comes back as Missing.
    DWORD size = 0;
    rc = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size);
    // The value may grow between the size query and the read: retry with the new size.
    for (int attempt = 0; attempt < 4 && rc == ERROR_SUCCESS; ++attempt) {
        bytes.assign(size, 0);
        DWORD got = size;
        rc = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type,
                              size ? bytes.data() : nullptr, &got);
        if (rc == ERROR_SUCCESS) {
            // got is the number of bytes actually returned, which may be fewer than the size asked
            // for.
            bytes.resize(got);
            return StoreResult::Ok;
        }
        // ERROR_MORE_DATA puts the needed size in got, which becomes the next buffer size; after
        // four such retries the loop ends with rc reset to ERROR_SUCCESS, which FromError turns
        // into Failed.
        if (rc == ERROR_MORE_DATA) {
            size = got;
            rc = ERROR_SUCCESS;
        }
    }
    return FromError(rc);
}

bool RegistrySettingsStore::writeRaw(std::u16string_view subKey, std::u16string_view name,
                                     DWORD type, const void* data, std::size_t size) {
    // The size goes to the registry as a DWORD, so anything above 32 bits is refused before the
    // cast would truncate it.
    if (size > 0xFFFFFFFFu) {
        return false;
    }
    RegKey key;
    // Creates any missing keys on the path, so a write needs no key to exist beforehand.
    if (RegCreateKeyExW(root_, keyPath(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, key.out(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return RegSetValueExW(key.get(), Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                          static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

StoreResult RegistrySettingsStore::readBinary(std::u16string_view subKey, std::u16string_view name,
                                              std::vector<std::uint8_t>& out) {
    DWORD type = 0;
    std::vector<std::uint8_t> bytes;
    const StoreResult r = readRaw(subKey, name, type, bytes);
    if (r != StoreResult::Ok) {
        return r;
    }
    if (type != REG_BINARY) {
        return StoreResult::WrongType;
    }
    out = std::move(bytes);
    return StoreResult::Ok;
}

bool RegistrySettingsStore::writeBinary(std::u16string_view subKey, std::u16string_view name,
                                        std::span<const std::uint8_t> data) {
    return writeRaw(subKey, name, REG_BINARY, data.data(), data.size());
}

StoreResult RegistrySettingsStore::readDword(std::u16string_view subKey, std::u16string_view name,
                                             std::uint32_t& out) {
    DWORD type = 0;
    std::vector<std::uint8_t> bytes;
    const StoreResult r = readRaw(subKey, name, type, bytes);
    if (r != StoreResult::Ok) {
        return r;
    }
    // Both type and length must match: a REG_DWORD whose data is not exactly 4 bytes is reported
    // as WrongType.
    if (type != REG_DWORD || bytes.size() != 4) {
        return StoreResult::WrongType;
    }
    std::memcpy(&out, bytes.data(), 4);
    return StoreResult::Ok;
}

bool RegistrySettingsStore::writeDword(std::u16string_view subKey, std::u16string_view name,
                                       std::uint32_t value) {
    const DWORD v = value;
    return writeRaw(subKey, name, REG_DWORD, &v, sizeof v);
}

StoreResult RegistrySettingsStore::readString(std::u16string_view subKey, std::u16string_view name,
                                              std::u16string& out) {
    DWORD type = 0;
    std::vector<std::uint8_t> bytes;
    const StoreResult r = readRaw(subKey, name, type, bytes);
    if (r != StoreResult::Ok) {
        return r;
    }
    // Only REG_SZ is accepted; an odd trailing byte is dropped, so 7 bytes give 3 characters.
    if (type != REG_SZ) {
        return StoreResult::WrongType;
    }
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    // Stored strings need not carry their terminator; cut at the first one that is there.
    const auto end = text.find(u'\0');
    if (end != std::u16string::npos) {
        text.resize(end);
    }
    out = std::move(text);
    return StoreResult::Ok;
}

bool RegistrySettingsStore::writeString(std::u16string_view subKey, std::u16string_view name,
                                        std::u16string_view value) {
    std::u16string text(value);
    // The copy supplies a terminator, which is stored with the text, so "ab" is written as 6
    // bytes.
    return writeRaw(subKey, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

bool RegistrySettingsStore::deleteValue(std::u16string_view subKey, std::u16string_view name) {
    RegKey key;
    LONG rc = RegOpenKeyExW(root_, keyPath(subKey).c_str(), 0, KEY_SET_VALUE, key.out());
    // A key that does not exist holds no value to delete, so that counts as done, as does a
    // missing value below.
    if (rc == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    if (rc != ERROR_SUCCESS) {
        return false;
    }
    rc = RegDeleteValueW(key.get(), Wide(name).c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

}  // namespace q350
