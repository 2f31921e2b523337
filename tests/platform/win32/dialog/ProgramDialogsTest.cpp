// Every dialog template of the program's resources, made and shown as a user
// meets it: each caption fits its control in the dialog's own font, and each
// control is shown or hidden as the dialog's design has it.
#include "tests/platform/win32/dialog/DialogTestFixture.h"

#include <strings.h>

#include <algorithm>
#include <set>
#include <utility>

#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"

namespace tw::dlg::test {
namespace {

struct ProgramDialog {
    WORD id;
    tw::res::DialogTemplate layout;
};

std::vector<ProgramDialog> ProgramDialogs()
{
    std::vector<ProgramDialog> dialogs;
    const tw::ResourceTable table = TarnwickResources();
    for (size_t i = 0; i < table.count; ++i) {
        const tw::ResourceEntry& entry = table.entries[i];
        if (entry.typeName || entry.typeId != 5 || entry.nameText)
            continue;
        auto parsed = tw::res::ParseDialogTemplate(entry.data, entry.size);
        if (parsed)
            dialogs.push_back({entry.nameId, std::move(*parsed)});
    }
    return dialogs;
}

// The controls each dialog keeps out of sight: placement frames whose
// rectangle only marks where a toolbar, grid or sheet goes, and controls the
// dialog does not offer.
const std::set<std::pair<WORD, DWORD>>& HiddenControls()
{
    static const std::set<std::pair<WORD, DWORD>> hidden = {
        // Edit-mode form: the toolbar's place.
        {200, 1050},
        // Object search form: the second row of object types, Stop and Reset.
        {159, 1899}, {159, 1900}, {159, 1901}, {159, 1902}, {159, 1903}, {159, 1904}, {159, 1905}, {159, 1906},
        {159, 1897}, {159, 1898},
        // Logon profiles, session properties, database report: their frames.
        {162, 1029}, {164, 1054}, {161, 1044},
        // Tutorial: the toolbar's and the browser's places.
        {202, 1116}, {202, 1115},
        // Parameter list: the database label; process monitor: the toolbar's place.
        {196, 1107}, {237, 1131},
        // Extended properties, custom properties, property value: the toolbars' places.
        {230, 1131}, {232, 1134}, {238, 1805},
        // Table designer pages: the toolbar bands.
        {192, 1325}, {187, 1346}, {189, 1345}, {168, 1347}, {191, 1348}, {184, 1291},
        // Options: the docked tool window choices and Use Defaults.
        {209, 1547}, {209, 1548}, {213, 1832},
        // Script options: the two settings it does not offer; source control: the report's place.
        {666, 3311}, {666, 3312}, {3440, 3441},
        // Customise: Assigned to, the tools' menu buttons, the image preview, the colour sheet's place.
        {16136, 16528}, {16928, 16989}, {16928, 16997}, {16133, 16519}, {16961, 16970},
    };
    return hidden;
}

// Buttons that show a picture once made: their caption becomes their tooltip.
const std::set<std::pair<WORD, DWORD>>& PictureButtons()
{
    // The keyboard map's Print and Copy.
    static const std::set<std::pair<WORD, DWORD>> buttons = {{16982, 16990}, {16982, 16991}};
    return buttons;
}

class ProgramDialogsTest : public DialogTest {
protected:
    // The template made as the program makes it: a child form inside a host
    // window, a pop-up on its own; controls of classes this test does not
    // register are left out rather than failing the whole dialog.
    HWND Make(const ProgramDialog& dialog)
    {
        tw::res::DialogTemplate layout = dialog.layout;
        layout.style |= DS_NOFAILCREATE;
        bytes_ = tw::res::WriteDialogTemplate(layout);
        HWND parent = nullptr;
        if (layout.style & WS_CHILD) {
            host_ = MakeOwner(RECT{0, 0, 1000, 740});
            parent = host_;
        }
        HWND made = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes_.data()), parent,
                                              &DialogTest::Proc, 0);
        if (made) {
            ShowWindow(made, SW_SHOW);
            Pump(made);
        }
        return made;
    }

private:
    std::vector<BYTE> bytes_;
    HWND host_ = nullptr;
};

enum class CaptionKind { None, Text, PushButton, CheckOrRadio, GroupBox };

CaptionKind KindOf(HWND control)
{
    char className[64] = {};
    GetClassName(control, className, sizeof className);
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    if (strcasecmp(className, "Static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP ||
                       type == SS_SIMPLE
                   ? CaptionKind::Text
                   : CaptionKind::None;
    }
    if (strcasecmp(className, "Button") != 0)
        return CaptionKind::None;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return (style & (BS_BITMAP | BS_ICON)) ? CaptionKind::None : CaptionKind::PushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return (style & BS_PUSHLIKE) ? CaptionKind::PushButton : CaptionKind::CheckOrRadio;
    case BS_GROUPBOX:
        return CaptionKind::GroupBox;
    default:
        return CaptionKind::None;
    }
}

// What the caption needs in the control's font, beside the box of a check
// box, inside a button's edges or in a group box's frame.
struct Need {
    int width;
    int height;
    int room;  // the control's width left for the text
    int roomHeight;
};

Need NeedOf(HWND control, CaptionKind kind, const std::string& text)
{
    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)));
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    UINT format = DT_CALCRECT;
    if (kind == CaptionKind::Text && (style & SS_NOPREFIX))
        format |= DT_NOPREFIX;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    Need need{0, 0, client.right, client.bottom};
    switch (kind) {
    case CaptionKind::PushButton: need.room -= 6; break;
    case CaptionKind::CheckOrRadio: need.room -= 13 + 4; break;
    case CaptionKind::GroupBox: need.room -= 8 + 2 + 8; break;
    default: break;
    }
    // A caption given two lines or more may wrap; one line must hold it all.
    const bool wraps = (kind == CaptionKind::Text && (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP &&
                        (style & SS_TYPEMASK) != SS_SIMPLE) ||
                       ((kind == CaptionKind::PushButton || kind == CaptionKind::CheckOrRadio) && (style & BS_MULTILINE));
    RECT measure{0, 0, need.room, 0};
    if (wraps && client.bottom >= 2 * tm.tmHeight) {
        DrawText(dc, text.c_str(), -1, &measure, format | DT_WORDBREAK);
        need.width = measure.right - measure.left;
        need.height = measure.bottom - measure.top;
        // A wrapped caption is only cut when its lines run past the bottom.
        need.width = std::min(need.width, need.room);
    } else {
        DrawText(dc, text.c_str(), -1, &measure, format | DT_SINGLELINE);
        need.width = measure.right - measure.left;
        need.height = 0;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return need;
}

TEST_F(ProgramDialogsTest, EveryCaptionFitsItsControlInTheDialogFont)
{
    const auto dialogs = ProgramDialogs();
    ASSERT_GT(dialogs.size(), 40u);
    for (const ProgramDialog& dialog : dialogs) {
        HWND made = Make(dialog);
        ASSERT_NE(made, nullptr) << "dialog " << dialog.id;
        for (HWND control = GetWindow(made, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            const CaptionKind kind = KindOf(control);
            const std::string text = TextOf(control);
            if (kind == CaptionKind::None || text.empty() ||
                PictureButtons().count({dialog.id, static_cast<DWORD>(GetDlgCtrlID(control))}))
                continue;
            const Need need = NeedOf(control, kind, text);
            EXPECT_LE(need.width, need.room)
                << "dialog " << dialog.id << ", control " << GetDlgCtrlID(control) << " \"" << text << "\"";
            EXPECT_LE(need.height, need.roomHeight)
                << "dialog " << dialog.id << ", control " << GetDlgCtrlID(control) << " \"" << text << "\"";
        }
        tw::test::DestroyTopLevelWindows();
        Pump(nullptr);
    }
}

TEST_F(ProgramDialogsTest, EveryControlIsShownOrHiddenAsTheDialogIsDesigned)
{
    const auto dialogs = ProgramDialogs();
    size_t hiddenSeen = 0;
    for (const ProgramDialog& dialog : dialogs) {
        HWND made = Make(dialog);
        ASSERT_NE(made, nullptr) << "dialog " << dialog.id;
        ASSERT_TRUE(IsWindowVisible(made)) << "dialog " << dialog.id;
        for (const tw::res::DialogItemTemplate& item : dialog.layout.items) {
            HWND control = GetDlgItem(made, static_cast<int>(item.id));
            if (!control || item.id == 0xFFFF || item.id == 0xFFFFFFFF)
                continue;
            const bool hidden = HiddenControls().count({dialog.id, item.id}) != 0;
            hiddenSeen += hidden;
            EXPECT_EQ(IsWindowVisible(control) != FALSE, !hidden)
                << "dialog " << dialog.id << ", control " << item.id;
        }
        tw::test::DestroyTopLevelWindows();
        Pump(nullptr);
    }
    // Every hidden control named above was found and checked.
    EXPECT_EQ(hiddenSeen, HiddenControls().size());
}

}  // namespace
}  // namespace tw::dlg::test
