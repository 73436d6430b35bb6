/*
 * Turns the six usage counters into trophy levels, level-bar widths, screen-reader names and
 * display texts, and loads and saves them as 4-byte little-endian values. In StatisticsModel,
 * countEvent maps a driver word through CounterForEvent, and addSample measures pointer travel.
 * Both feed add, which stops each counter at the 32-bit maximum, bumps revision_ on a real change
 * and calls raiseLevel. raiseLevel takes the higher of the levels reached by the click total and
 * the wheel total, and it only ever raises level_. reset is the one path that lowers it, while
 * setCounters replaces every count and then raises the level from them.
 */
#include "pages/statistics_model.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace q350::pages {

namespace {
// The digits are ASCII, as is the minus sign of a negative number, so copying each char into a
// char16_t gives the same text.
std::u16string Decimal(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}
}  // namespace

std::u16string TrophyName(int icon, bool chinese) {
    // Icons outside 0..kTopTrophyLevel get an empty name rather than a number past the top trophy.
    if (icon < 0 || icon >= kTrophyCount) {
        return {};
    }
    return (chinese ? u"奖杯" : u"Trophy ") + Decimal(icon);
}

std::u16string TrophyPictureName(bool chinese) {
    return chinese ? u"当前奖杯" : u"Current trophy";
}

std::u16string TrophyLevelName(bool chinese) {
    return chinese ? u"奖杯等级" : u"Trophy level";
}

std::u16string TrophyLevelValue(int level) {
    return Decimal(level) + u" / " + Decimal(kTopTrophyLevel);
}

namespace {

// The ceiling where add stops a counter instead of letting it wrap to a low value.
constexpr std::uint32_t kCounterMax = std::numeric_limits<std::uint32_t>::max();

// The first total of each level above 0.
constexpr std::array<std::uint64_t, kTopTrophyLevel> kLevelBounds = {
    100'000,   500'000,   1'000'000, 1'500'000, 2'000'000, 2'500'000,
    3'000'000, 4'000'000, 5'000'000, 6'000'000, 8'000'000, 10'000'000};

// The bar is split into kTrophyCount equal parts, and LevelBarWidth fills level + 1 of them.
constexpr int kLevelBarFull = 265;

// One rectangle per Number, in enum order; each is 75 pixels wide, and they differ only in their
// rows.
constexpr std::array<Rect, kNumberCount> kNumbersOther = {{{152, 85, 227, 106},
                                                           {152, 119, 227, 139},
                                                           {152, 152, 227, 172},
                                                           {152, 183, 227, 203},
                                                           {152, 250, 227, 270},
                                                           {152, 284, 227, 304},
                                                           {152, 319, 227, 339},
                                                           {152, 384, 227, 404}}};
// The same rows as kNumbersOther, moved 15 pixels to the right, and 35 pixels for the distance.
constexpr std::array<Rect, kNumberCount> kNumbersChinese = {{{167, 85, 242, 106},
                                                             {167, 119, 242, 139},
                                                             {167, 152, 242, 172},
                                                             {167, 183, 242, 203},
                                                             {167, 250, 242, 270},
                                                             {167, 284, 242, 304},
                                                             {167, 319, 242, 339},
                                                             {187, 384, 262, 404}}};

// Copies each byte into one char16_t without decoding it, which is enough for the ASCII digits and
// point that snprintf writes here.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* p = text; *p != '\0'; ++p) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    }
    return out;
}

std::uint64_t Distance(int a, int b) {
    // The difference is taken in 64 bits so that extreme coordinates cannot overflow int; its
    // absolute value always fits in uint64.
    const std::int64_t d = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
    return static_cast<std::uint64_t>(d < 0 ? -d : d);
}

}  // namespace

Counters LoadCounters(SettingsStore& store) {
    Counters counters{};
    for (int i = 0; i < kCounterCount; ++i) {
        std::vector<std::uint8_t> bytes;
        // Only a successful read of exactly 4 bytes is used, assembled low byte first: the bytes
        // {0x10, 0x27, 0, 0} give 10000.
        if (store.readBinary(kStatisticsKey, kCounterNames[i], bytes) == StoreResult::Ok &&
            bytes.size() == 4) {
            counters[i] = static_cast<std::uint32_t>(bytes[0]) |
                          static_cast<std::uint32_t>(bytes[1]) << 8 |
                          static_cast<std::uint32_t>(bytes[2]) << 16 |
                          static_cast<std::uint32_t>(bytes[3]) << 24;
        }
    }
    return counters;
}

bool SaveCounters(SettingsStore& store, const Counters& counters) {
    bool all = true;
    for (int i = 0; i < kCounterCount; ++i) {
        const std::uint32_t v = counters[i];
        // Low byte first, the same order LoadCounters reassembles.
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        // The write comes before && all, so one failed write does not skip the writes of the
        // remaining counters.
        all = store.writeBinary(kStatisticsKey, kCounterNames[i], bytes) && all;
    }
    return all;
}

int TrophyLevelFor(std::uint64_t total) {
    int level = 0;
    // kLevelBounds[level] is the first total of the next level, so the loop counts the bounds
    // passed. A total of 1,200,000 passes 100,000, 500,000 and 1,000,000, then stops at 1,500,000,
    // giving level 3. The level < kTopTrophyLevel test keeps the index within 0..11.
    while (level < kTopTrophyLevel && total >= kLevelBounds[level]) {
        ++level;
    }
    return level;
}

int LevelBarWidth(int level) {
    // A negative level counts as one part and anything above the top as all parts. Multiplying
    // before dividing rounds only once: level 5 gives 6 * 265 / 13 = 122.
    const int parts = level < 0 ? 1 : (level > kTopTrophyLevel ? kTrophyCount : level + 1);
    return parts * kLevelBarFull / kTrophyCount;
}

Rect TrophyIconRect(int icon) {
    // Icons sit five to a row, 50 pixels apart across and 58 down. Icon 7 is row 1, column 2:
    // {747, 190, 790, 240}.
    const int r = icon / 5, c = icon % 5;
    return {647 + 50 * c, 132 + 58 * r, 690 + 50 * c, 182 + 58 * r};
}

const Rect& NumberRect(int number, bool chineseLayout) {
    // number must lie in 0..kNumberCount - 1, because it indexes the array unchecked.
    return (chineseLayout ? kNumbersChinese : kNumbersOther)[static_cast<std::size_t>(number)];
}

unsigned NumbersShowing(Counter counter) {
    switch (counter) {
        case kLeftClicks:
            // Each counter lights its own number and the total it belongs to; kWheelDown, for
            // example, gives bits 5 and 6 (0x60).
            return 1u << kNumberLeft | 1u << kNumberClicks;
        case kMiddleClicks:
            return 1u << kNumberMiddle | 1u << kNumberClicks;
        case kRightClicks:
            return 1u << kNumberRight | 1u << kNumberClicks;
        case kWheelUp:
            return 1u << kNumberUp | 1u << kNumberScrolls;
        case kWheelDown:
            return 1u << kNumberDown | 1u << kNumberScrolls;
        case kDistance:
            return 1u << kNumberDistance;
    }
    // Reached only by a value outside the enum.
    return 0;
}

std::u16string CountText(std::uint64_t value) {
    char text[24];
    // 24 chars hold the largest uint64 (20 digits) plus the terminator.
    std::snprintf(text, sizeof text, "%" PRIu64, value);
    return Widen(text);
}

std::u16string DistanceText(std::uint32_t pixels) {
    char text[32];
    // The scale is 0.0001 and printf rounds to two decimals: 5,000 pixels show as "0.50", and the
    // uint32 maximum as "429496.73", well inside 32 chars.
    std::snprintf(text, sizeof text, "%0.2f", static_cast<double>(pixels) * 0.0001);
    return Widen(text);
}

std::optional<Counter> CounterForEvent(std::uint32_t word) {
    // Several words raise each counter; every word not listed, including any other wheel word,
    // counts nothing.
    switch (word) {
        case 0x0001:
        case 0x0B01:
        case 0x8001:
        case 0x8B01:
            return kLeftClicks;
        case 0x0002:
        case 0x0B02:
        case 0x8002:
        case 0x8B02:
            return kRightClicks;
        case 0x0004:
        case 0x0B04:
        case 0x8004:
        case 0x8B04:
            return kMiddleClicks;
        case 0x0101:
        case 0x101B:
            return kWheelUp;
        case 0x01FF:
        case 0x1FFB:
            return kWheelDown;
        default:
            return std::nullopt;
    }
}

void StatisticsModel::setCounters(const Counters& counters) {
    counters_ = counters;
    // The revision grows even if the values are unchanged. raiseLevel never lowers level_, so a
    // level already reached in this run survives loading lower counters.
    ++revision_;
    raiseLevel();
}

std::optional<Counter> StatisticsModel::countEvent(std::uint32_t word) {
    const std::optional<Counter> counter = CounterForEvent(word);
    if (counter) {
        add(*counter, 1);
    }
    return counter;
}

bool StatisticsModel::addSample(Point p) {
    // Travel is horizontal plus vertical: going from (10, 20) to (13, 16) adds 3 + 4 = 7. last_
    // moves even when there is no travel, so the next sample measures from here.
    const std::uint64_t travel = Distance(p.x, last_.x) + Distance(p.y, last_.y);
    last_ = p;
    if (travel == 0) {
        return false;
    }
    add(kDistance, travel);
    return true;
}

std::uint64_t StatisticsModel::clicks() const {
    // Widening before the additions keeps three counters near the 32-bit maximum from wrapping.
    return std::uint64_t{counters_[kLeftClicks]} + counters_[kMiddleClicks] +
           counters_[kRightClicks];
}

std::uint64_t StatisticsModel::scrolls() const {
    return std::uint64_t{counters_[kWheelUp]} + counters_[kWheelDown];
}

std::u16string StatisticsModel::numberText(int number) const {
    switch (number) {
        case kNumberLeft:
            return CountText(counters_[kLeftClicks]);
        case kNumberMiddle:
            return CountText(counters_[kMiddleClicks]);
        case kNumberRight:
            return CountText(counters_[kRightClicks]);
        case kNumberClicks:
            return CountText(clicks());
        case kNumberUp:
            return CountText(counters_[kWheelUp]);
        case kNumberDown:
            return CountText(counters_[kWheelDown]);
        case kNumberScrolls:
            return CountText(scrolls());
        case kNumberDistance:
            return DistanceText(counters_[kDistance]);
        default:
            return {};
    }
}

void StatisticsModel::reset() {
    // The revision grows so that a saver writes the zeros.
    counters_ = {};
    level_ = 0;
    ++revision_;
}

void StatisticsModel::add(Counter c, std::uint64_t amount) {
    std::uint32_t& v = counters_[c];
    // If the remaining headroom is no larger than amount, the counter pins at the maximum;
    // otherwise the sum fits in 32 bits. With v = max - 3 and amount 5, raised becomes max.
    const std::uint32_t raised =
        amount >= kCounterMax - v ? kCounterMax : v + static_cast<std::uint32_t>(amount);
    // This happens only when the counter was already pinned or amount is 0, so such a call changes
    // neither the revision nor the level.
    if (raised == v) {
        return;  // already at the top
    }
    v = raised;
    ++revision_;
    raiseLevel();
}

void StatisticsModel::raiseLevel() {
    // Each total is judged alone, not their sum: 600,000 clicks (level 2) and 2,000,000 scrolls
    // (level 5) give level 5.
    const int reached = std::max(TrophyLevelFor(clicks()), TrophyLevelFor(scrolls()));
    if (reached > level_) {
        level_ = reached;
    }
}

}  // namespace q350::pages
