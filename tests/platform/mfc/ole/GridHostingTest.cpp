// The data grid hosted by its CLSID: named in a form's and a dialog's
// template, made by CreateControl, called through InvokeHelper, and its
// events handled by the form's event sink map.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridView.h"
#include "platform/ole/HostedControl.h"
#include "tests/platform/mfc/ole/OleWindowTest.h"
#include "tests/platform/mfc/ole/fixtures/OleFixtures.h"

namespace tw::mfc::ole_test {
namespace {

// Dispatch ids used on the grid. kGridCount is read as a VT_I4 property and is 0 on a new grid.
// kGridKeyEvent is the key event bound in the form's sink map.
constexpr DISPID kGridCount = 9;
constexpr DISPID kGridKeyEvent = 53;

class GridDoc : public CDocument {
    DECLARE_DYNCREATE(GridDoc)
};
IMPLEMENT_DYNCREATE(GridDoc, CDocument)

class GridForm : public CFormView {
    DECLARE_DYNCREATE(GridForm)
public:
    // IDD_GRID_FORM names the grid's CLSID, so creating the form hosts the grid as control
    // IDC_GRID. lastShift starts at -1, so a handler that never ran cannot pass the check that
    // shift is 0.
    GridForm() : CFormView(IDD_GRID_FORM) {}
    short lastKey = 0;
    short lastShift = -1;

protected:
    // The key arrives by pointer (VTS_PI2) and the shift by value (VTS_I2). The handler records
    // both, then writes 0 through the pointer, which hands a changed value back to the firing
    // control.
    void OnGridKey(short* key, short shift)
    {
        lastKey = *key;
        lastShift = shift;
        *key = 0;
    }
    DECLARE_EVENTSINK_MAP()
};
IMPLEMENT_DYNCREATE(GridForm, CFormView)
BEGIN_EVENTSINK_MAP(GridForm, CFormView)
    ON_EVENT(GridForm, IDC_GRID, kGridKeyEvent, OnGridKey, VTS_PI2 VTS_I2)
END_EVENTSINK_MAP()

std::string ClassOf(HWND hwnd)
{
    // The buffer is zeroed, so a failed GetClassName yields an empty string and not stray bytes.
    char name[64] = {};
    ::GetClassName(hwnd, name, sizeof name);
    return name;
}

class GridHostingTest : public OleWindowTest {
protected:
    // Builds a frame whose creation context makes a GridForm on a new GridDoc. InitialUpdateFrame
    // sends the initial update and shows the frame. Returns nullptr if creating the frame fails,
    // or if the active view is not a GridForm.
    GridForm* MakeForm()
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(GridForm);
        context.m_pCurrentDoc = new GridDoc;
        auto* frame = new CFrameWnd;
        if (!frame->Create(nullptr, "Grid form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr,
                           nullptr, 0, &context))
            return nullptr;
        frame->InitialUpdateFrame(context.m_pCurrentDoc, TRUE);
        return dynamic_cast<GridForm*>(frame->GetActiveView());
    }
};

TEST_F(GridHostingTest, FormTemplateNamingTheClsidHostsTheGrid)
{
    GridForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    CWnd* grid = form->GetDlgItem(IDC_GRID);
    ASSERT_NE(grid, nullptr);
    // The window found by control id has the grid view's class, so the template's CLSID entry
    // produced a real grid window.
    EXPECT_EQ(ClassOf(grid->m_hWnd), tw::grid::GridView::kClassName);
    EXPECT_TRUE(grid->IsWindowVisible());
    // Placed by the template's dialog units, as the edit box above it.
    CRect gridRect, nameRect;
    grid->GetWindowRect(&gridRect);
    form->GetDlgItem(IDC_GRID_NAME)->GetWindowRect(&nameRect);
    EXPECT_EQ(gridRect.left, nameRect.left);
    EXPECT_GT(gridRect.top, nameRect.bottom);
    EXPECT_GT(gridRect.Width(), nameRect.Width());

    // Starts at -1 so that a property call leaving the value untouched fails the check for 0.
    LONG count = -1;
    grid->GetProperty(kGridCount, VT_I4, &count);
    EXPECT_EQ(count, 0);
    ASSERT_NE(grid->GetControlUnknown(), nullptr);
}

TEST_F(GridHostingTest, GridEventsReachTheFormsSinkMap)
{
    GridForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    HWND grid = form->GetDlgItem(IDC_GRID)->m_hWnd;
    ::SendMessage(grid, WM_KEYDOWN, 'A', 0);
    // SendMessage runs the key handling synchronously, so the event reaches OnGridKey through the
    // sink map before the checks. 'A' with no modifier arrives with shift 0.
    EXPECT_EQ(form->lastKey, 'A');
    EXPECT_EQ(form->lastShift, 0);
}

TEST_F(GridHostingTest, DialogTemplateHostsTheGridAndLetsGoOfItWithTheDialog)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_GRID_DIALOG, nullptr));
    CWnd* grid = dialog.GetDlgItem(IDC_GRID);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(ClassOf(grid->m_hWnd), tw::grid::GridView::kClassName);
    IUnknown* object = grid->GetControlUnknown();
    ASSERT_NE(object, nullptr);
    // An extra reference keeps the object alive past the dialog. Release returning 0 shows that
    // destroying the dialog let go of every reference but this one.
    object->AddRef();
    dialog.DestroyWindow();
    EXPECT_EQ(object->Release(), 0u);
}

TEST_F(GridHostingTest, CreateControlByProgIdAndByClsid)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr));
    CWnd byName;
    // One control is made by ProgID and one by CLSID, under distinct ids 1200 and 1201 on the same
    // parent.
    ASSERT_TRUE(byName.CreateControl("TwDataGrid.Grid", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent,
                                     1200));
    CWnd byId;
    ASSERT_TRUE(byId.CreateControl(CLSID_DataGrid, "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &parent,
                                   1201));
    EXPECT_EQ(parent.GetDlgItem(1200)->m_hWnd, byName.m_hWnd);
    // CreateControl attaches the CWnd permanently, so the handle maps back to the same C++ object
    // and not to a temporary wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(byId.m_hWnd), &byId);
    EXPECT_NE(byName.GetControlUnknown(), byId.GetControlUnknown());
    LONG count = -1;
    byId.GetProperty(kGridCount, VT_I4, &count);
    EXPECT_EQ(count, 0);
    // A second window for the same object is refused.
    EXPECT_FALSE(byId.CreateControl(CLSID_DataGrid, "", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1202));
    // The control's object goes with its window.
    IUnknown* object = byName.GetControlUnknown();
    // The test holds its own reference, so Release returning 0 proves the hosting let go when the
    // window was destroyed, while the other control's object stays.
    object->AddRef();
    byName.DestroyWindow();
    EXPECT_NE(byId.GetControlUnknown(), nullptr);
    EXPECT_EQ(object->Release(), 0u);
    parent.DestroyWindow();
}

// Grid windows that go with no word to the record (a raw parent destroyed
// under them): looking one up lets its object go, and as more controls are
// made the objects of all the others go too; none is kept for good.
TEST_F(GridHostingTest, ControlsWhoseWindowsWentUnannouncedAreLetGo)
{
    // The singleton record maps control windows to their objects. These grids are made through it
    // directly, with no CWnd involved.
    tw::ole::HostedControls& hosted = tw::ole::HostedControls::Instance();
    auto makeGrid = [&](HWND parent) {
        HWND control = nullptr;
        EXPECT_EQ(hosted.Create(CLSID_DataGrid, parent, RECT{0, 0, 100, 50}, 1, WS_CHILD, "", &control), S_OK);
        return control;
    };
    // A plain STATIC popup with no MFC object. Destroying it takes the grid child with it, and
    // nothing tells the record.
    auto rawParent = [] {
        return ::CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    };

    HWND lookedUp = nullptr;
    HWND parent = rawParent();
    lookedUp = makeGrid(parent);
    // The test releases every pointer it gets from Find, balancing each lookup.
    IUnknown* lookedUpObject = hosted.Find(lookedUp);
    ASSERT_NE(lookedUpObject, nullptr);
    ::DestroyWindow(parent);
    // Looking up the dead window finds nothing and drops the record's hold. Release reaching 0
    // shows that only the test's reference was left.
    EXPECT_EQ(hosted.Find(lookedUp), nullptr);
    EXPECT_EQ(lookedUpObject->Release(), 0u);

    std::vector<IUnknown*> gone;
    // Forty grids whose parents die at once. Each object is kept in gone, still holding the
    // reference Find returned.
    for (int i = 0; i < 40; ++i) {
        HWND each = rawParent();
        gone.push_back(hosted.Find(makeGrid(each)));
        ASSERT_NE(gone.back(), nullptr);
        ::DestroyWindow(each);
    }
    std::vector<HWND> kept;
    HWND keeper = rawParent();
    // Forty more creations on a live parent. Making controls is expected to sweep out the dead
    // entries, so each object in gone ends with only the test's reference.
    for (int i = 0; i < 40; ++i)
        kept.push_back(makeGrid(keeper));
    for (IUnknown* object : gone)
        EXPECT_EQ(object->Release(), 0u);
    // The grids on the live parent must still be found after the sweep.
    for (HWND control : kept) {
        IUnknown* object = hosted.Find(control);
        EXPECT_NE(object, nullptr);
        if (object != nullptr)
            object->Release();
    }
    ::DestroyWindow(keeper);
}

}  // namespace
}  // namespace tw::mfc::ole_test
