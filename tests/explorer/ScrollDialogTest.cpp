// The scrolling child dialog, its size grip and the check group boxes, on
// the object search form hosted in a plain window: where the grip sits and
// when it shows, what it answers to the pointer, how the controls scroll,
// and what the group boxes' ticks enable.
#include "explorer/ObjectSearchDlg.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"
#include "tests/support/window/HeadlessWindowTest.h"

namespace explorertest {
namespace {

// Hosts the object search form as a child of the headless parent window, which is sized to 900 by
// 760. It records the size the form reports for its template before any case resizes it, so every
// case can size the form relative to that template.
class ScrollDialogTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        // The static local makes the resource registration run once per process, however many
        // tests run SetUp; the cast to void only keeps the unused variable quiet.
        static const bool registered = tw::RegisterResources(tw::ProgramInstance(), TarnwickResources());
        (void)registered;
        ::SetWindowPos(parent, nullptr, 10, 10, 900, 760, SWP_NOZORDER);
        // The ASSERT stops the test here if the form cannot be made, so later steps never act on a
        // window that does not exist.
        ASSERT_TRUE(form.Create(CObjectSearchDlg::IDD, CWnd::FromHandle(parent)));
        form.ShowWindow(SW_SHOW);
        Pump();
        // This is read once the form has been shown and pumped, and before any SizeForm, so each
        // case measures its offsets from the same starting size.
        templateSize = form.m_sizeTemplate;
    }
    void TearDown() override
    {
        // If Create failed in SetUp there is no window, and DestroyWindow is skipped.
        if (form.GetSafeHwnd() != nullptr)
            form.DestroyWindow();
        HeadlessWindowTest::TearDown();
    }

    void SizeForm(int cx, int cy)
    {
        // This sets the form's whole window size, not its client size. Pump lets the resize
        // messages be handled before the test reads any positions.
        form.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }

    // A window's rectangle in the form's client coordinates.
    CRect InForm(HWND hwnd)
    {
        CRect rect;
        ::GetWindowRect(hwnd, rect);
        form.ScreenToClient(rect);
        return rect;
    }

    HWND Grip() { return form.m_wndSizeGrip.GetSafeHwnd(); }

    CObjectSearchDlg form;
    CSize templateSize;
};

TEST_F(ScrollDialogTest, TheGripIsMadeInTheCornerAndTheFormLosesItsBorder)
{
    ASSERT_NE(Grip(), nullptr);
    EXPECT_EQ(form.m_wndSizeGrip.GetDlgCtrlID(), 59936);
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLong(Grip(), GWL_STYLE)), 0x5000001Cu);
    EXPECT_EQ((form.GetStyle() & (WS_BORDER | DS_MODALFRAME)), 0u);
    CRect client;
    form.GetClientRect(client);
    EXPECT_EQ(client.Size(), templateSize);
    // The grip fills a square at the client's bottom-right corner, one vertical scroll bar wide
    // and one horizontal scroll bar high.
    EXPECT_EQ(InForm(Grip()), CRect(client.right - ::GetSystemMetrics(SM_CXVSCROLL),
                                    client.bottom - ::GetSystemMetrics(SM_CYHSCROLL), client.right, client.bottom));
}

// Sizes against the template: the grip shows while less than a scroll unit
// (8 pixels across, 4 down) is missing, and follows the corner.
struct GripCase {
    // dx and dy are added to the template size; shown is whether the grip should be visible at
    // that size.
    const char* name;
    int dx;
    int dy;
    bool shown;
};

void PrintTo(const GripCase& c, std::ostream* os) { *os << c.name; }

class GripTest : public ScrollDialogTest, public ::testing::WithParamInterface<GripCase> {};

TEST_P(GripTest, TheGripShowsOnlyWhileTheTemplateFits)
{
    const GripCase& c = GetParam();
    // For example, EightNarrower sizes the form to the template width minus 8, which is a whole
    // horizontal unit missing, so the grip hides; SevenNarrower still fits and keeps the grip.
    SizeForm(templateSize.cx + c.dx, templateSize.cy + c.dy);
    EXPECT_EQ(::IsWindowVisible(Grip()) != FALSE, c.shown);
    CRect client;
    form.GetClientRect(client);
    const CRect grip = InForm(Grip());
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    int shadowPixels = 0;
    // Counts the pixels in the 12 by 12 square at the client's bottom-right that match the button
    // shadow colour. Any hit shows that the grip's ridges were painted there.
    for (int x = client.right - 12; x < client.right; x++)
        for (int y = client.bottom - 12; y < client.bottom; y++)
            shadowPixels += ScreenPixel(form.GetSafeHwnd(), x, y) == shadow;
    // Where the grip is hidden, its position is not checked.
    if (c.shown) {
        EXPECT_EQ(grip.BottomRight(), client.BottomRight());
        EXPECT_GT(shadowPixels, 0) << "the grip's ridges are drawn in the corner";
    }
    // Back at the template's size the grip is there again, in the corner.
    SizeForm(templateSize.cx, templateSize.cy);
    EXPECT_TRUE(::IsWindowVisible(Grip()));
    form.GetClientRect(client);
    EXPECT_EQ(InForm(Grip()).BottomRight(), client.BottomRight());
}

INSTANTIATE_TEST_SUITE_P(Sizes, GripTest,
                         ::testing::Values(GripCase{"Template", 0, 0, true}, GripCase{"Larger", 60, 40, true},
                                           GripCase{"SevenNarrower", -7, 0, true},
                                           GripCase{"EightNarrower", -8, 0, false},
                                           GripCase{"ThreeLower", 0, -3, true}, GripCase{"FourLower", 0, -4, false},
                                           GripCase{"MuchSmaller", -100, -100, false}),
                         [](const ::testing::TestParamInfo<GripCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollDialogTest, TheGripAnswersAsTheBottomRightSizingCorner)
{
    const CRect grip = InForm(Grip());
    // The grip's centre is turned into screen coordinates, because WM_NCHITTEST carries a screen
    // point in lParam.
    const POINT pt = ScreenPointOf(form.GetSafeHwnd(), grip.CenterPoint().x, grip.CenterPoint().y);
    EXPECT_EQ(::SendMessage(Grip(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTBOTTOMRIGHT);
    // Moving the real pointer and pumping lets the grip answer WM_SETCURSOR, which is what sets
    // the diagonal sizing cursor.
    input.MouseMove(pt.x, pt.y);
    Pump();
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENWSE));
}

TEST_F(ScrollDialogTest, ControlsScrollByUnitsAndComeBackWhenTheFormGrows)
{
    HWND name = ::GetDlgItem(form.GetSafeHwnd(), 1880);
    const CRect start = InForm(name);
    // 40 pixels too narrow: five units across; tall enough that nothing scrolls down.
    SizeForm(templateSize.cx - 40, templateSize.cy + 60);
    // Resizing alone does not scroll; the position starts at zero.
    EXPECT_EQ(InForm(name), start);
    form.SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    // One line down moves the controls one 8-pixel unit to the left.
    EXPECT_EQ(InForm(name), start - CPoint(8, 0));
    form.SendMessage(WM_HSCROLL, SB_PAGEDOWN, 0);
    // A page down from 8 would pass the 40-pixel range, so it stops at 40.
    EXPECT_EQ(InForm(name), start - CPoint(40, 0)) << "never past the range";
    form.SendMessage(WM_HSCROLL, SB_LINEUP, 0);
    // One line up from 40 moves back a unit, to 32.
    EXPECT_EQ(InForm(name), start - CPoint(32, 0));
    form.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(InForm(name), start - CPoint(32, 0)) << "nothing to scroll down";
    // Once the form is wider than the template nothing is missing, so the horizontal position
    // returns to zero and the grip shows again.
    SizeForm(templateSize.cx + 20, templateSize.cy + 60);
    EXPECT_EQ(InForm(name), start);
    EXPECT_TRUE(::IsWindowVisible(Grip()));
}

// --- the check group boxes ------------------------------------------------------------------

std::vector<int> EnabledOf(HWND form, std::initializer_list<int> ids)
{
    // Keeps the ids in the order they were given. Comparing the result with the full list
    // therefore checks both that every control is enabled and their order.
    std::vector<int> enabled;
    for (int id : ids)
        if (::IsWindowEnabled(::GetDlgItem(form, id)))
            enabled.push_back(id);
    return enabled;
}

TEST_F(ScrollDialogTest, TickingAGroupsBoxEnablesWhatLiesInsideItOnly)
{
    HWND hForm = form.GetSafeHwnd();
    const std::initializer_list<int> types = {1881, 1882, 1883, 1884, 1907, 1890, 1885, 1886, 1887, 1888, 1889};
    const std::initializer_list<int> property = {1893, 1894};
    const std::initializer_list<int> outside = {1880, 1891, 1892, 1895, 1896};
    // Before any tick, every control inside the two groups is disabled and every control outside
    // them is enabled.
    EXPECT_TRUE(EnabledOf(hForm, types).empty());
    EXPECT_TRUE(EnabledOf(hForm, property).empty());
    EXPECT_EQ(EnabledOf(hForm, outside).size(), outside.size());

    // A click on the extended-property group's box, as the user makes it.
    CButton& box = form.m_wndExtendedProperty.m_wndCheck;
    ASSERT_NE(box.GetSafeHwnd(), nullptr);
    EXPECT_EQ(box.GetDlgCtrlID(), 65534);
    CRect rect;
    box.GetClientRect(rect);
    // The click lands 5 pixels in from the box's left edge, at its vertical middle, where the
    // check mark is.
    Click(box.GetSafeHwnd(), 5, rect.CenterPoint().y);
    // The group reports the box's state, so a real click on the box shows up in the group's
    // GetCheck.
    EXPECT_EQ(form.m_wndExtendedProperty.GetCheck(), BST_CHECKED);
    EXPECT_EQ(EnabledOf(hForm, property), std::vector<int>(property));
    EXPECT_TRUE(EnabledOf(hForm, types).empty());
    // Ticking changes only the group's contents; the group itself stays enabled.
    EXPECT_TRUE(form.m_wndExtendedProperty.IsWindowEnabled());
    // A second click clears the tick and disables the property controls again.
    Click(box.GetSafeHwnd(), 5, rect.CenterPoint().y);
    EXPECT_TRUE(EnabledOf(hForm, property).empty());

    // Setting the check from code has the same effect as a click: only the object type controls
    // are enabled, and the controls outside are left alone.
    form.m_wndObjectTypes.SetCheck(BST_CHECKED);
    EXPECT_EQ(EnabledOf(hForm, types), std::vector<int>(types));
    EXPECT_EQ(EnabledOf(hForm, outside).size(), outside.size());
}

// The box takes the group's caption and covers it.
TEST_F(ScrollDialogTest, TheCaptionIsTheBoxsText)
{
    for (CCheckGroupBox* pGroup : {&form.m_wndObjectTypes, &form.m_wndExtendedProperty}) {
        CString group;
        CString box;
        pGroup->GetWindowText(group);
        pGroup->m_wndCheck.GetWindowText(box);
        EXPECT_EQ(box, group);
        CRect rect;
        pGroup->m_wndCheck.GetWindowRect(rect);
        pGroup->ScreenToClient(rect);
        // The box sits on the group's top edge, near its left side, which puts it over the
        // caption.
        EXPECT_EQ(rect.top, 0);
        EXPECT_LT(rect.left, 10);
    }
}

}  // namespace
}  // namespace explorertest
