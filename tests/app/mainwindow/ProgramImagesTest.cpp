// Every picture of the program drawn as its window draws it: the toolbars in
// their bars, the image lists and buttons on the key colour their loaders
// name. None may show the magenta of a background left in the picture.
#include <gtest/gtest.h>

#include <set>

#include "platform/comctl/commctrl.h"
#include "platform/display/Display.h"
#include "resources/CustomizeIds.h"
#include "resources/TasksPaneIds.h"
#include "resources/resource.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/frames/KtvPGlobalData.h"

namespace tw::test {
namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBehind = RGB(0, 128, 0);
constexpr COLORREF kNoKey = CLR_NONE;
constexpr COLORREF kFaceKey = CLR_DEFAULT;  // the button face, after the 3-D colours are mapped

// A picture that is not a toolbar, as its loader takes it: with the 3-D
// colours mapped or as stored, and the colour it keys on.
struct LoadedPicture {
    WORD id;
    bool map3dColors;
    COLORREF key;
    const char* user;
};

const LoadedPicture kPictures[] = {
    {IDB_KTVP_CUSTOMIZE_HELP, true, kNoKey, "customise sheet's help button"},
    {IDB_KTVP_EDITLIST_NEW, true, kFaceKey, "edit list's New button"},
    {IDB_KTVP_EDITLIST_DELETE, true, kFaceKey, "edit list's Delete button"},
    {IDB_KTVP_EDITLIST_UP, true, kFaceKey, "edit list's Up button"},
    {IDB_KTVP_EDITLIST_DOWN, true, kFaceKey, "edit list's Down button"},
    {IDB_KTVP_KEYMAP_PRINT, true, kFaceKey, "keyboard map's Print button"},
    {IDB_KTVP_KEYMAP_COPY, true, kFaceKey, "keyboard map's Copy button"},
    {603, false, RGB(255, 255, 255), "object tree"},
    {604, true, kFaceKey, "profiles dialog's server browse button"},
    {604, false, RGB(255, 255, 255), "tool windows' caption"},
    {605, false, RGB(255, 255, 255), "process monitor's caption"},
    {606, false, kMagenta, "options tree"},
    {607, true, kFaceKey, "list box buddy's buttons"},
    {613, false, RGB(255, 255, 255), "query window's tabs"},
    {615, false, RGB(0, 0, 0), "extended property editor's caption"},
    {625, false, RGB(255, 0, 0), "repository tree"},
    {626, false, RGB(255, 255, 255), "snippets"},
    {627, true, kFaceKey, "script dialog's ticked box"},
    {628, true, kFaceKey, "script dialog's clear box"},
    {IDB_KTVP_TASKS_PANE, false, kMagenta, "tasks pane"},
    {IDB_KTVP_MENU_IMAGES, false, kMagenta, "menu images"},
    {IDB_KTVP_BROWSE_IMAGES, false, kMagenta, "browse edit"},
    {IDB_KTVP_CALENDAR_NAVIGATION, false, kMagenta, "calendar"},
    {IDB_KTVP_FONT_TYPES, false, RGB(255, 255, 255), "font combo box"},
};

std::set<WORD> ResourceIds(WORD type)
{
    std::set<WORD> ids;
    const tw::ResourceTable table = TarnwickResources();
    for (size_t i = 0; i < table.count; ++i) {
        const tw::ResourceEntry& entry = table.entries[i];
        if (!entry.typeName && entry.typeId == type && !entry.nameText)
            ids.insert(entry.nameId);
    }
    return ids;
}

// Magenta pixels of the screen over a window.
int MagentaOver(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const auto& screen = tw::display::Display::Instance().GetScreen();
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += screen.PixelColor(x, y) == kMagenta;
    return count;
}

// Magenta pixels of the picture drawn through an image list on its key.
int MagentaDrawn(const LoadedPicture& picture)
{
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(picture.id), IMAGE_BITMAP,
                                                    0, 0, picture.map3dColors ? LR_LOADMAP3DCOLORS : 0));
    if (!bitmap)
        return -1;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
    HGDIOBJ old = SelectObject(dc, canvas);
    HBRUSH behind = CreateSolidBrush(kBehind);
    const RECT all{0, 0, info.bmWidth, info.bmHeight};
    FillRect(dc, &all, behind);
    DeleteObject(behind);
    if (picture.key == kNoKey) {
        HDC source = CreateCompatibleDC(screen);
        HGDIOBJ oldSource = SelectObject(source, bitmap);
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, oldSource);
        DeleteDC(source);
    } else {
        HIMAGELIST list = ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 0);
        ImageList_AddMasked(list, bitmap, picture.key == kFaceKey ? GetSysColor(COLOR_BTNFACE) : picture.key);
        ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT);
        ImageList_Destroy(list);
    }
    int count = 0;
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            count += GetPixel(dc, x, y) == kMagenta;
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    return count;
}

using ProgramImagesTest = MainWindowTest;

TEST_F(ProgramImagesTest, EveryToolbarIsDrawnWithoutMagenta)
{
    const std::set<WORD> toolbars = ResourceIds(241);
    ASSERT_GE(toolbars.size(), 15u);
    for (WORD id : toolbars) {
        // As the dialogs and panes make theirs: a bar of its own pictures.
        auto* bar = Owned(new CKtvPToolBar);
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE900 + id % 0x100));
        ASSERT_TRUE(bar->LoadToolBar(id, 0, 0, TRUE)) << "toolbar " << id;
        const CSize size = bar->CalcFixedLayout(FALSE, TRUE);
        bar->SetWindowPos(&CWnd::wndTop, 0, 0, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        EXPECT_EQ(MagentaOver(bar->GetSafeHwnd()), 0) << "toolbar " << id;
        bar->DestroyWindow();
    }
}

TEST_F(ProgramImagesTest, EveryOtherPictureIsDrawnOnItsKeyWithoutMagenta)
{
    std::set<WORD> covered = ResourceIds(241);
    for (const LoadedPicture& picture : kPictures) {
        covered.insert(picture.id);
        EXPECT_EQ(MagentaDrawn(picture), 0) << picture.user << " (bitmap " << picture.id << ")";
    }
    // A new picture needs a line above saying how it is drawn.
    for (WORD id : ResourceIds(2))
        EXPECT_TRUE(covered.count(id)) << "bitmap " << id << " is drawn nowhere this test knows";
}

}  // namespace
}  // namespace tw::test
