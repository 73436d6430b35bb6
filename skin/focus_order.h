#pragma once
// The order in which the keyboard visits controls: reading order (lines from top to bottom, each
// from left to right), the step of Tab and Shift+Tab through that order, and the step of the arrow
// keys inside a group of radio buttons. Pure functions of the controls' rectangles.
#include <cstddef>
#include <span>
#include <vector>

#include "skin/geometry.h"

namespace q350::skin {

// The indices of rects in reading order. A line begins with the topmost control not yet read and
// holds every control that starts above its middle, so a row of buttons of slightly different
// heights (or a label beside a taller slider) reads left to right, and a control that starts below
// the middle begins the next line. Ties keep the given order.
std::vector<std::size_t> ReadingOrder(std::span<const Rect> rects);

// The stop Tab (forward) or Shift+Tab (backward) moves to from stop current of count stops,
// wrapping at both ends; current -1 (the focus is on none of them) enters at the first or the
// last. -1 when there are no stops.
int NextStop(int count, int current, bool backward);

// The key's direction inside a radio group: +1 for Right and Down, -1 for Left and Up.
enum class ArrowStep { Previous = -1, Next = 1 };

// Among stops (in reading order) whose groups are given, the one an arrow key moves the checked
// radio button of current to: the next (or previous) stop of the same group, wrapping inside the
// group. -1 when current is in no group (group 0) or alone in it.
int NextInGroup(std::span<const int> groups, int current, ArrowStep step);

// The keys that move a slider, and the value each gives from pos in [min, max]: one step for the
// arrows (Right and Up raise), a tenth of the range (at least one) for Page Up and Page Down, the
// ends for Home and End; the value stays inside the range.
enum class SliderKey { Lower, Raise, PageLower, PageRaise, Lowest, Highest };
int SliderPosAfterKey(int pos, int min, int max, SliderKey key);

}  // namespace q350::skin
