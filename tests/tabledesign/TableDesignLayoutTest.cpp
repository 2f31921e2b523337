// The designer page's layout: the 25-pixel toolbar band and the splitter
// below it, with the list view above and the detail view below.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/mfc/CDC.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

struct PageSize {
    int width;
    int height;
};

TEST_F(TableDesignTest, ThePageKeepsTheBandAndSplitsTheRestInHalves)
{
    CTableDesignColumn* page = ColumnsPage(Open("dbo.Products"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->m_bPanesCreated);
    const PageSize sizes[] = {{400, 300}, {320, 27}, {300, 26}, {300, 25}, {200, 10}, {500, 601}};
    for (const PageSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        page->MoveWindow(0, 0, size.width, size.height, TRUE);
        CRect client;
        page->GetClientRect(client);
        CRect splitter;
        page->m_wndSplitter.GetWindowRect(splitter);
        page->ScreenToClient(splitter);
        const int expected = std::max(0, client.Height() - CTableDesignPage::kToolBarBand);
        EXPECT_EQ(splitter.top, client.top + CTableDesignPage::kToolBarBand);
        EXPECT_EQ(splitter.left, client.left);
        EXPECT_EQ(splitter.Width(), client.Width());
        EXPECT_EQ(splitter.Height(), expected);

        CRect bar;
        page->m_wndToolBar.GetWindowRect(bar);
        page->ScreenToClient(bar);
        EXPECT_EQ(bar.top, client.top);
        EXPECT_LE(bar.bottom, client.top + CTableDesignPage::kToolBarBand);
    }
}

// Every button of the page's toolbar is a command of the designer with its
// own picture and tip: no blank or dead button is shown. On the columns page
// of an existing table the idle pass leaves them all enabled.
TEST_F(TableDesignTest, TheToolbarCommandsOfTheColumnsPage)
{
    CTableDesignColumn* page = ColumnsPage(Open("dbo.Products"));
    ASSERT_NE(page, nullptr);
    CKtvPToolBar& bar = page->m_wndToolBar;
    const UINT expected[] = {32782, 32781, 32783, 32780};
    std::vector<UINT> ids;
    std::set<int> images;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CKtvPToolbarButton* button = bar.GetButton(i);
        if (button->m_nID == 0)
            continue;
        ids.push_back(button->m_nID);
        EXPECT_GE(button->GetImage(), 0) << button->m_nID;
        EXPECT_TRUE(images.insert(button->GetImage()).second) << button->m_nID << " shares a picture";
        CString prompt;
        EXPECT_TRUE(prompt.LoadString(button->m_nID) && prompt.Find('\n') > 0) << button->m_nID << " has no tip";
    }
    EXPECT_EQ(ids, std::vector<UINT>(std::begin(expected), std::end(expected)));

    Idle();
    EXPECT_EQ(EnabledCommands(page), ids);
}

bool IsLabel(HWND wnd)
{
    char name[32] = {};
    ::GetClassName(wnd, name, (int)sizeof(name));
    return std::string(name) == "Static";
}

// The column property view's left-hand number boxes end at one right edge,
// each with its arrows there, and every label of that column ends before
// its box begins, so no label is covered or cut.
TEST_F(TableDesignTest, ThePropertyBoxesLineUpAndLeaveTheirLabelsWhole)
{
    CTableDesignColumn* page = ColumnsPage(Open("dbo.Products"));
    ASSERT_NE(page, nullptr);
    auto* props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    ASSERT_NE(props, nullptr);
    const auto rectOf = [&](HWND wnd) {
        CRect rect;
        ::GetWindowRect(wnd, rect);
        props->ScreenToClient(rect);
        return rect;
    };
    CRect first;
    props->m_wndDescription.GetWindowRect(first);
    props->ScreenToClient(first);
    CSpinButtonCtrl* spins[] = {&props->m_wndPrecisionSpin, &props->m_wndScaleSpin, &props->m_wndSeedSpin,
                                &props->m_wndIncrementSpin};
    for (CSpinButtonCtrl* spin : spins) {
        CWnd* buddy = spin->GetBuddy();
        ASSERT_NE(buddy, nullptr);
        const CRect box = rectOf(buddy->GetSafeHwnd());
        const CRect arrows = rectOf(spin->GetSafeHwnd());
        SCOPED_TRACE(testing::Message() << "box " << buddy->GetDlgCtrlID());
        EXPECT_EQ(arrows.left, box.right) << "the arrows sit at the box's right edge";
        EXPECT_EQ(arrows.top, box.top);
        EXPECT_EQ(arrows.right, first.right) << "the box ends where the Description box ends";
        EXPECT_EQ(box.Height(), first.Height());
    }

    // Each label of the left column, measured in its own font.
    int labels = 0;
    for (HWND child = ::GetWindow(props->GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const CRect label = rectOf(child);
        if (!IsLabel(child) || label.left >= first.left)
            continue;
        CWnd* wnd = CWnd::FromHandle(child);
        CString text;
        wnd->GetWindowText(text);
        CClientDC dc(wnd);
        CFont* old = dc.SelectObject(wnd->GetFont());
        const int width = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        const bool right = (wnd->GetStyle() & SS_TYPEMASK) == SS_RIGHT;
        const int textEnd = right ? label.right : label.left + width;
        EXPECT_LE(width, label.Width()) << (LPCTSTR)text << " is cut";
        // The box on the label's row.
        for (HWND box = ::GetWindow(props->GetSafeHwnd(), GW_CHILD); box != nullptr;
             box = ::GetWindow(box, GW_HWNDNEXT)) {
            const CRect other = rectOf(box);
            if (!IsLabel(box) && other.left >= first.left && other.left < first.right &&
                other.top <= label.CenterPoint().y && label.CenterPoint().y < other.bottom) {
                EXPECT_LT(textEnd, other.left) << (LPCTSTR)text << " runs under its box";
            }
        }
        ++labels;
    }
    EXPECT_EQ(labels, 6);
}

}  // namespace
}  // namespace tw::test
