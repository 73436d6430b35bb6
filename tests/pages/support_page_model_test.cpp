/*
 * Checks the support page's pure helpers: firmware version text, which hint lies under a point for
 * each button rectangle, the restore question in both languages, and button names built from the
 * shared language table. The last test rewrites that global table and puts the saved copy back at
 * the end.
 */
#include "pages/support_page_model.h"

#include <gtest/gtest.h>

#include <set>

#include "lang/language_table.h"

namespace q350::pages {
namespace {

TEST(SupportVersionTexts, FirmwareShowsItsFirstTwoDigitsOrUnknown) {
    EXPECT_EQ(FirmwareVersionText(u"7"), u"V 7.0");
    // A longer string keeps only its first two digits, so "12" and "123" read alike, while a
    // single digit gets ".0" added.
    EXPECT_EQ(FirmwareVersionText(u"12"), u"V 1.2");
    EXPECT_EQ(FirmwareVersionText(u"123"), u"V 1.2");
    EXPECT_EQ(FirmwareVersionText(u""), u"Unknown");
    EXPECT_EQ(kSoftwareVersionText, u"V 1.0.2");
}

TEST(SupportHints, EachButtonAnswersOnePixelBeyondItsEdgesAndNowhereElse) {
    // Corners just outside each rectangle still give its hint; two pixels out gives none.
    for (const SupportButtonPlace& p : kSupportButtons) {
        // A point counts for a button from one pixel left of and above its rectangle through its
        // right and bottom edges inclusive, so the accepted band is [left-1, right] by [top-1,
        // bottom].
        EXPECT_EQ(SupportHintAt(p.rect.left - 1, p.rect.top - 1), p.hint);
        EXPECT_EQ(SupportHintAt(p.rect.right, p.rect.bottom), p.hint);
        EXPECT_EQ(SupportHintAt(p.rect.left - 2, p.rect.top), 0);
        EXPECT_EQ(SupportHintAt(p.rect.left, p.rect.bottom + 1), 0);
    }
    // The import and export buttons lie eight pixels apart: the gap between them is nobody's.
    EXPECT_EQ(SupportHintAt(228, 400), 0);
    // 224 lies in one button's band and 231 in its neighbour's, while 228 between them answers 0.
    EXPECT_EQ(SupportHintAt(224, 400), 90);
    EXPECT_EQ(SupportHintAt(231, 400), 91);
    EXPECT_EQ(SupportHintAt(450, 270), 48);
    EXPECT_EQ(SupportHintAt(760, 270), 49);
    EXPECT_EQ(SupportHintAt(800, 400), 50);
}

TEST(SupportQuestions, RestoreInBothLanguages) {
    EXPECT_EQ(RestoreQuestion(false), u"Do you want to restore the default setting?");
    EXPECT_EQ(RestoreQuestion(true), u"确定要恢复默认设置?");
}

TEST(SupportButtonNames, EveryButtonHasItsOwnNameTheUpdatesSayWhatTheyUpdate) {
    // The language table is global, so it is copied first and restored at the end; EXPECT failures
    // do not return early, so the restore still runs.
    const lang::LanguageTable saved = lang::TheLanguage().table;
    lang::TheLanguage().table.set(lang::StringId::str_update, u"Check for updates");
    lang::TheLanguage().table.set(lang::StringId::str_soft_version, u"Software version");
    lang::TheLanguage().table.set(lang::StringId::str_fwcurrent_version, u"Firmware version");
    lang::TheLanguage().table.set(lang::StringId::str_quorvWeb, u"Visit the web site");
    lang::TheLanguage().table.set(lang::StringId::str_defaultname, u"Restore the defaults");
    lang::TheLanguage().table.set(lang::StringId::str_importFile, u"Import");
    lang::TheLanguage().table.set(lang::StringId::str_exportFile, u"Export");
    // The firmware update name joins the update string with the firmware version string in
    // parentheses.
    EXPECT_EQ(SupportButtonName(SupportButton::FirmwareUpdate),
              u"Check for updates (Firmware version)");
    std::set<std::u16string> names;
    for (const SupportButtonPlace& place : kSupportButtons) {
        names.insert(SupportButtonName(place.button));
    }
    // A set drops equal strings, so equal sizes show that no two buttons share a name under these
    // strings.
    EXPECT_EQ(names.size(), kSupportButtons.size());
    lang::TheLanguage().table = saved;
}

}  // namespace
}  // namespace q350::pages
