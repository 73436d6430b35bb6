/*
 * Converts between UTF-8 and UTF-16 by decoding each sequence to a code point and encoding it
 * again, and writes U+FFFD for bad input instead of failing. Utf8ToUtf16 checks each code point
 * and passes it to AppendUtf16. Utf16ToUtf8 joins surrogate pairs and passes each code point to
 * the local AppendUtf8. The field helpers read and write the null-padded UTF-16 text fields of
 * fixed-size records, and never touch units past the given capacity.
 */
#include "base/utf.h"

namespace q350 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Encodes a code point below U+110000 as one to four bytes, and the lead byte's high bits give the
// count. Example: U+00E9 is below 0x800, so it becomes 0xC0|0x03 = 0xC3 followed by 0x80|0x29 =
// 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        // Splits the 20 bits left after subtracting 0x10000. Example: U+1F600 leaves 0xF600, which
        // gives 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        std::size_t j = 1;
        bool ok = true;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= s.size() || (static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
        }
        // Rejects overlong forms, values past U+10FFFF and encoded surrogates. Example: C0 80
        // decodes to 0, which is below the minimum 0x80, so both bytes become one U+FFFD. When a
        // continuation byte is missing, j stops on the byte that broke the sequence, and the next
        // pass reads that byte again as a lead.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(static_cast<char16_t>(kReplacement));
            i += ok ? j : j;  // skip the lead byte and the continuation bytes seen
            continue;
        }
        AppendUtf16(out, cp);
        i += j;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::filesystem::path PathFromUtf16(std::u16string_view utf16) {
    return std::filesystem::path(std::u16string(utf16));
}

std::u16string Utf16FromPath(const std::filesystem::path& path) { return path.u16string(); }

// Gives capacity when no null is found, so a field filled to its end without a terminator still
// reads as full.
std::size_t FieldLength(const char16_t* field, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && field[n] != 0) {
        ++n;
    }
    return n;
}

void SetField(char16_t* field, std::size_t capacity, std::u16string_view text) {
    if (capacity == 0) {
        return;
    }
    // Example: capacity 4 and "hello" store 'h','e','l' and one null. A shorter text is padded
    // with nulls to the end.
    const std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    for (std::size_t i = 0; i < capacity; ++i) {
        field[i] = i < n ? text[i] : u'\0';
    }
}

}  // namespace q350
