/*
 * Builds the support page's screen-reader button names from the language table and turns the
 * mouse's decimal version digits into a "V a.b" text. It also finds the hint under the pointer
 * through kSupportButtons, in array order, and gives the restore question in either language.
 */
#include "pages/support_page_model.h"

#include "lang/language_table.h"

namespace q350::pages {

std::u16string SupportButtonName(SupportButton button) {
    using lang::Str;
    using lang::StringId;
    // The two update buttons say what they update: the page writes it above them.
    auto update = [](StringId what) {
        // Gives the update word followed by the version label in parentheses, so the two update
        // buttons get different names.
        return Str(StringId::str_update) + u" (" + Str(what) + u")";
    };
    switch (button) {
        case SupportButton::SoftwareUpdate:
            return update(StringId::str_soft_version);
        case SupportButton::FirmwareUpdate:
            return update(StringId::str_fwcurrent_version);
        case SupportButton::WebSite:
            return Str(StringId::str_quorvWeb);
        case SupportButton::RestoreDefaults:
            return Str(StringId::str_defaultname);
        case SupportButton::Import:
            return Str(StringId::str_importFile);
        case SupportButton::Export:
            return Str(StringId::str_exportFile);
    }
    // Reached only by a value outside the enum.
    return {};
}

std::u16string FirmwareVersionText(std::u16string_view decimal) {
    if (decimal.empty()) {
        return std::u16string(kUnknownFirmware);
    }
    std::u16string text = u"V ";
    // The digits are copied as characters, not parsed: "45" becomes "V 4.5" and one digit gets
    // ".0"; any further digits are dropped.
    text += decimal[0];
    text += u'.';
    text += decimal.size() > 1 ? decimal[1] : u'0';
    return text;
}

int SupportHintAt(int x, int y) {
    // The array order decides which hint wins if widened rectangles meet, since the first match
    // returns.
    for (const SupportButtonPlace& place : kSupportButtons) {
        const skin::Rect widened{place.rect.left - 1, place.rect.top - 1, place.rect.right + 1,
                                 place.rect.bottom + 1};
        if (widened.Contains(x, y)) {
            return place.hint;
        }
    }
    // 0 means no hint for the point.
    return 0;
}

std::u16string_view RestoreQuestion(bool chinese) {
    return chinese ? u"确定要恢复默认设置?" : u"Do you want to restore the default setting?";
}

}  // namespace q350::pages
