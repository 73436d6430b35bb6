/*
 * Tests the macro text format and the draft rules. ReadMacroText parses text into a MacroDraft and
 * refuses bad input with line-numbered messages; ReadMacroNumber handles the number syntax.
 * MacroTextForm writes text that reads back to the same draft. CheckMacroDraft checks a whole
 * draft, and DraftFromRecord turns a library MacroRecord into a draft. Down, Up and Pause build
 * event words with MacroEvent, so expectations use the same encoding the reader produces.
 */
#include "config/macro_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace q350 {
namespace {

std::uint32_t Down(std::uint32_t vk) {
    return MacroEvent(kMacroKeyDown, vk);
}
std::uint32_t Up(std::uint32_t vk) {
    return MacroEvent(kMacroKeyUp, vk);
}
std::uint32_t Pause(std::uint32_t ms) {
    return MacroEvent(kMacroPause, ms);
}

// Seeding id 77 lets the helper confirm that a refused read leaves the draft untouched. It returns
// the refusal text.
std::string Refusal(std::string_view text) {
    MacroDraft d;
    d.id = 77;
    std::string problem;
    EXPECT_FALSE(ReadMacroText(text, d, problem)) << text;
    EXPECT_EQ(d.id, 77u) << "a refused file must leave the draft alone";
    return problem;
}

// CRLF and LF line ends are both accepted, as are leading blanks. On item lines, '#' starts a
// comment. "down 0x41" and "up 65" name the same key, and repeat 65534 reads as kRepeatWhileHeld.
TEST(MacroText, ReadsEveryItemAndComments) {
    MacroDraft d;
    std::string problem;
    ASSERT_TRUE(
        ReadMacroText("# a reload macro\r\n"
                      "id 0x02000011\r\n"
                      "name  Reload #2 \r\n"
                      "  repeat 65534   # while held\n"
                      "down 0x41  # A\n"
                      "pause 30\n"
                      "up 65\n",
                      d, problem))
        << problem;
    EXPECT_EQ(d.id, 0x02000011u);
    EXPECT_EQ(d.name, u" Reload #2 ");  // all after "name ", '#' and blanks included
    EXPECT_EQ(d.repeat, kRepeatWhileHeld);
    EXPECT_EQ(d.events, (std::vector<std::uint32_t>{Down(0x41), Pause(30), Up(0x41)}));

    // Name and repeat may be left out.
    ASSERT_TRUE(ReadMacroText("id 9\ndown 0x42", d, problem)) << problem;
    EXPECT_EQ(d.name, u"");
    EXPECT_EQ(d.repeat, 1u);
}

TEST(MacroText, RefusesWhatTheLibraryCannotHoldNamingTheLine) {
    // Blank lines count as empty, but comment-only text is treated as missing its id, as the
    // comparison two lines below shows.
    EXPECT_EQ(Refusal(""), "the file is empty");
    EXPECT_EQ(Refusal("\n \r\n"), "the file is empty");
    EXPECT_EQ(Refusal("name x\ndown 0x41\n"),
              "no 'id' line: every macro needs an id (1 to 0xFFFFFFFF)");
    EXPECT_EQ(Refusal("# only a comment\n"), Refusal("name x\ndown 0x41\n"));
    EXPECT_EQ(Refusal("id 0\n"), "line 1: id 0 marks a free library entry; use 1 to 0xFFFFFFFF");
    EXPECT_EQ(Refusal("id 1\nid 2\n"), "line 2: a second id");
    EXPECT_EQ(Refusal("id 1\nname a\nname b\n"), "line 3: a second name");
    EXPECT_EQ(Refusal("id 1\nrepeat 1\nrepeat 2\n"), "line 3: a second repeat");
    EXPECT_EQ(Refusal("id 1\ncolour 3\n"),
              "line 2: unknown item 'colour' (id, name, repeat, down, up, pause)");
    EXPECT_EQ(Refusal("id 1\ndown\n"), "line 2: 'down' needs one value");
    EXPECT_EQ(Refusal("id 1\ndown 0x41 0x42\n"), "line 2: unexpected text after 'down 0x41'");
    EXPECT_EQ(Refusal("id x\n"),
              "line 1: 'x' is not a number (decimal or 0x-hexadecimal, 0 to 0xFFFFFFFF)");
    // rfind at position 0 checks only the start of the message; the rest of the wording is not
    // pinned.
    EXPECT_EQ(Refusal("id 4294967296\n").rfind("line 1: '4294967296' is not a number", 0), 0u);
    EXPECT_EQ(Refusal("id 1\nrepeat 0\n"), "line 2: repeat 0 is out of range (1 to 65535)");
    EXPECT_EQ(Refusal("id 1\nrepeat 65536\n"), "line 2: repeat 65536 is out of range (1 to 65535)");
    EXPECT_EQ(Refusal("id 1\ndown 0x41\npause -3\n").rfind("line 3: '-3' is not a number", 0), 0u);
    EXPECT_EQ(Refusal("id 1\ndown 0x41\npause 16777216\n"),
              "line 3: pause 16777216 is out of range (0 to 16777215 ms)");
    EXPECT_EQ(Refusal("id 1\npause 10\ndown 0x41\n"),
              "line 2: a pause before the first key has no key to follow");
    EXPECT_EQ(Refusal("id 1\ndown 0x07\n"), "line 2: the mouse cannot play the key 0x07");
    EXPECT_EQ(Refusal("id 1\nup 256\n"), "line 2: 256 is not a virtual key (1 to 255)");
    // 40 characters is one over the 39 that fit.
    EXPECT_EQ(Refusal("id 1\nname " + std::string(40, 'n') + "\n"),
              "line 2: the name is 40 characters long; at most 39 fit");
    // The explicit length 14 keeps the characters after the embedded '\0', which would otherwise
    // end the literal.
    EXPECT_EQ(Refusal(std::string("id 1\nname a\0b\n", 14)),
              "line 2: holds a null character (not a text file?)");
    EXPECT_EQ(Refusal("id 1\nname a\tb\n"), "line 2: the name holds the control character U+0009");
    // 0xC3 alone is a UTF-8 lead byte with no continuation byte after it.
    EXPECT_EQ(Refusal("id 1\nname \xC3\n"), "line 2: is not UTF-8 text");
}

// The numbers of the text form, also the ids q350ctl takes: whole words only, no octal, no sign.
TEST(MacroText, NumbersAreDecimalOrHexadecimalWords) {
    // Leading zeros stay decimal, so "010" is 10. The prefix may be 0x or 0X.
    EXPECT_EQ(ReadMacroNumber("4294967295"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadMacroNumber("0xFFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadMacroNumber("0X1f"), 31u);
    EXPECT_EQ(ReadMacroNumber("010"), 10u);
    EXPECT_EQ(ReadMacroNumber("0"), 0u);
    for (const char* bad :
         {"", "0x", "0x-1", "-1", "+5", " 5", "5 ", "0x100000000", "1e3", "0x0x1"}) {
        EXPECT_FALSE(ReadMacroNumber(bad)) << "'" << bad << "'";
    }
}

TEST(MacroText, AtMostAThousandEvents) {
    std::string text = "id 1\n";
    for (int i = 0; i < 500; ++i) {
        text += "down 0x41\nup 0x41\n";
    }
    MacroDraft d;
    std::string problem;
    ASSERT_TRUE(ReadMacroText(text, d, problem)) << problem;
    EXPECT_EQ(d.events.size(), 1000u);
    EXPECT_EQ(Refusal(text + "pause 1\n"), "line 1002: more than 1000 events");
}

// Uses the extremes: the largest pause (0xFFFFFF), a zero pause, and a name with outer blanks and
// a non-Latin character. The writer adds "# C"-style key comments, which the reader skips.
TEST(MacroText, WrittenFormReadsBackTheSameDraft) {
    MacroDraft d;
    d.id = 0x15ABCDEF;
    d.repeat = kRepeatUntilPressed;
    d.name = u"  Combo #1 \u4E2D ";
    d.events = {Down(0xA2), Down(0x43), Pause(0xFFFFFF), Up(0x43), Up(0xA2), Pause(0)};
    const std::string text = MacroTextForm(d);
    EXPECT_NE(text.find("down 0x43  # C\n"), std::string::npos) << text;
    MacroDraft back;
    std::string problem;
    ASSERT_TRUE(ReadMacroText(text, back, problem)) << problem;
    EXPECT_EQ(back.id, d.id);
    EXPECT_EQ(back.repeat, d.repeat);
    EXPECT_EQ(back.name, d.name);
    EXPECT_EQ(back.events, d.events);
}

// Problems are prefixed with "event N", counted from 1, or with "name:". The foreign word is the
// third event, so the message says event 3.
TEST(MacroDraftRules, WholeMacroChecks) {
    MacroDraft d;
    d.id = 1;
    d.events = {Down(0x41), Up(0x41)};
    std::string problem;
    EXPECT_TRUE(CheckMacroDraft(d, problem)) << problem;
    MacroDraft free = d;
    free.id = 0;
    EXPECT_FALSE(CheckMacroDraft(free, problem));
    MacroDraft foreign = d;
    foreign.events.push_back(0x12345678);
    EXPECT_FALSE(CheckMacroDraft(foreign, problem));
    EXPECT_EQ(problem, "event 3: not a key press, key release or pause");
    MacroDraft many = d;
    many.events.assign(1001, Down(0x41));
    EXPECT_FALSE(CheckMacroDraft(many, problem));
    MacroDraft longName = d;
    longName.name.assign(40, u'x');
    EXPECT_FALSE(CheckMacroDraft(longName, problem));
    EXPECT_EQ(problem, "name: the name is 40 characters long; at most 39 fit");
    MacroDraft newline = d;
    newline.name = u"two\nlines";
    EXPECT_FALSE(CheckMacroDraft(newline, problem));
    EXPECT_EQ(problem, "name: the name holds the control character U+000A");
    MacroDraft surrogate = d;
    surrogate.name = u"a\xD83D";  // a high surrogate with nothing after it
    EXPECT_FALSE(CheckMacroDraft(surrogate, problem));
    EXPECT_EQ(problem, "name: the name is not UTF-16 text (a lone surrogate)");
    // A low surrogate with no high surrogate before it is refused too.
    surrogate.name = u"\xDE00x";
    EXPECT_FALSE(CheckMacroDraft(surrogate, problem));
    surrogate.name = u"\U0001F600";  // a pair is a character
    EXPECT_TRUE(CheckMacroDraft(surrogate, problem)) << problem;
}

// A zeroed record counts as a free entry. A filled record becomes a draft, and an unknown event
// type or an event count over 1000 is refused.
TEST(MacroDraftRules, LibraryEntriesBecomeDraftsOnlyWhenTheyAreMacros) {
    auto r = std::make_unique<MacroRecord>();
    std::memset(r.get(), 0, sizeof(MacroRecord));
    MacroDraft d;
    std::string problem;
    EXPECT_FALSE(DraftFromRecord(*r, d, problem));
    EXPECT_EQ(problem, "the entry is free");

    r->size = 116;
    r->formatTag = kMacroFormatTag;
    r->id = 42;
    r->repeat = 0x00070003;  // only the low half is the repeat rule
    r->eventCount = 3;
    r->events[0] = Down(0x41);
    r->events[1] = Pause(20);
    r->events[2] = Up(0x41);
    std::fill(std::begin(r->macroName), std::end(r->macroName), u'z');  // no terminator
    ASSERT_TRUE(DraftFromRecord(*r, d, problem)) << problem;
    // Of the value 0x00070003, only the low 16 bits are kept, which gives 3.
    EXPECT_EQ(d.repeat, 3u);
    // A name that fills the array with no terminator comes out at exactly kMacroNameMaxChars
    // characters.
    EXPECT_EQ(d.name.size(), kMacroNameMaxChars);
    EXPECT_EQ(d.events.size(), 3u);

    r->events[1] = 0x55000001;
    EXPECT_FALSE(DraftFromRecord(*r, d, problem));
    EXPECT_EQ(problem, "event 2 is of an unknown type (0x55000001)");
    r->eventCount = 1001;
    EXPECT_FALSE(DraftFromRecord(*r, d, problem));
}

}  // namespace
}  // namespace q350
