/*
 * Pure functions for keyboard navigation over controls: reading order from their rectangles, and
 * wrapping steps for Tab, radio-group arrows and slider keys.
 */
#include "skin/focus_order.h"

#include <algorithm>
#include <numeric>

namespace q350::skin {

namespace {
// Whether r belongs to the line that begins with first: it starts above first's middle (or, for
// a control without height, level with it).
bool SameLine(const Rect& first, const Rect& r) {
    // Example: first.top 10 and height 20 put the middle at 20, so a control at top 19 joins the
    // line and one at 20 starts the next. With height 0 or 1 the half-height is 0, so only equal
    // tops join.
    return r.top < first.top + first.Height() / 2 || r.top == first.top;
}
}  // namespace

std::vector<std::size_t> ReadingOrder(std::span<const Rect> rects) {
    std::vector<std::size_t> byTop(rects.size());
    std::iota(byTop.begin(), byTop.end(), std::size_t{0});
    // A stable sort keeps equal tops in the given order, which later decides ties within a line.
    std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) {
        return rects[a].top < rects[b].top;
    });
    std::vector<std::size_t> order;
    order.reserve(rects.size());
    std::size_t i = 0;
    while (i < byTop.size()) {
        // A line: the topmost control left and every later one on its line.
        const Rect first = rects[byTop[i]];
        std::size_t end = i + 1;
        while (end < byTop.size() && SameLine(first, rects[byTop[end]])) {
            ++end;
        }
        std::vector<std::size_t> line(byTop.begin() + static_cast<std::ptrdiff_t>(i),
                                      byTop.begin() + static_cast<std::ptrdiff_t>(end));
        // Each line is reordered left to right; equal lefts keep their top-sorted order.
        std::stable_sort(line.begin(), line.end(), [&](std::size_t a, std::size_t b) {
            return rects[a].left < rects[b].left;
        });
        order.insert(order.end(), line.begin(), line.end());
        i = end;
    }
    return order;
}

int NextStop(int count, int current, bool backward) {
    if (count <= 0) {
        return -1;
    }
    if (current < 0 || current >= count) {
        return backward ? count - 1 : 0;
    }
    // Adding count before subtracting keeps the value non-negative. Example: count 3, current 0,
    // backward gives (0+3-1)%3 = 2.
    return backward ? (current + count - 1) % count : (current + 1) % count;
}

int NextInGroup(std::span<const int> groups, int current, ArrowStep step) {
    if (current < 0 || static_cast<std::size_t>(current) >= groups.size() || groups[current] == 0) {
        return -1;
    }
    const int count = static_cast<int>(groups.size());
    const int delta = static_cast<int>(step);
    for (int k = 1; k < count; ++k) {
        // The second modulo brings a negative remainder back into range. Example: count 4, current
        // 0, delta -1, k 1 gives (-1 % 4 + 4) % 4 = 3.
        const int candidate = ((current + delta * k) % count + count) % count;
        if (groups[candidate] == groups[current]) {
            return candidate;
        }
    }
    return -1;
}

int SliderPosAfterKey(int pos, int min, int max, SliderKey key) {
    if (max < min) {
        return min;
    }
    // A tenth of the range, at least 1. Example: min 0, max 5 gives 0, raised to 1; min 0, max 100
    // gives 10.
    const int page = std::max(1, (max - min) / 10);
    int next = pos;
    switch (key) {
        case SliderKey::Lower: next = pos - 1; break;
        case SliderKey::Raise: next = pos + 1; break;
        case SliderKey::PageLower: next = pos - page; break;
        case SliderKey::PageRaise: next = pos + page; break;
        case SliderKey::Lowest: next = min; break;
        case SliderKey::Highest: next = max; break;
    }
    // Clamping also pulls an out-of-range pos back inside, even for the one-step keys.
    return std::clamp(next, min, max);
}

}  // namespace q350::skin
