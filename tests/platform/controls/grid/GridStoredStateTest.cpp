// A grid hosted by a dialog template that stores the grid's state: the
// container hands the stored layout to the grid once it exists, so the
// dialog's own initialisation finds the columns in place; and what the
// container is told when state cannot be handed over.
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/CDialog.h"
#include "platform/ole/HostedControl.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"
#include "tests/platform/controls/grid/GridControlFixture.h"
#include "tests/support/window/HeadlessWindowTest.h"

namespace tw::grid {
namespace {

using namespace tw::grid::testing;

constexpr UINT kStoredTemplate = 196;
constexpr int kStoredGrid = 1106;

// The grid control of a window, or null.
IDispatchPtr StoredGridOf(HWND control)
{
    IUnknown* object = tw::ole::HostedControls::Instance().Find(control);
    if (!object)
        return nullptr;
    IDispatchPtr grid(object);
    object->Release();
    return grid;
}

int StoredColumnCount(HWND control)
{
    IDispatchPtr grid = StoredGridOf(control);
    return grid ? int(Get(Object(Get(grid, 1)), 1)) : -1;
}

// Notes what its grid holds when its own initialisation begins.
class StoredStateDialog : public CDialog {
public:
    StoredStateDialog() : CDialog(kStoredTemplate) {}
    BOOL OnInitDialog() override
    {
        columnsAtInit = StoredColumnCount(::GetDlgItem(m_hWnd, kStoredGrid));
        if (IDispatchPtr grid = StoredGridOf(::GetDlgItem(m_hWnd, kStoredGrid)))
            keyAtInit = Text(Get(grid, 10));
        return CDialog::OnInitDialog();
    }
    int columnsAtInit = -1;
    std::string keyAtInit;
};

class GridStoredStateTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        RegisterClasses();
        static const bool registered = RegisterResources(ProgramInstance(), TarnwickResources());
        (void)registered;
    }
    void TearDown() override
    {
        if (dlg.GetSafeHwnd() != nullptr)
            dlg.DestroyWindow();
        HeadlessWindowTest::TearDown();
    }

    StoredStateDialog dlg;
};

TEST_F(GridStoredStateTest, TheDialogFindsTheStoredColumnsWhenItInitialises)
{
    ASSERT_TRUE(dlg.Create(kStoredTemplate, CWnd::FromHandle(parent)));
    EXPECT_EQ(dlg.columnsAtInit, 19);
    EXPECT_EQ(dlg.keyAtInit, "Parameter Name");
    // Loaded once: the grid still holds the stored columns, not twice as many.
    EXPECT_EQ(StoredColumnCount(::GetDlgItem(dlg.GetSafeHwnd(), kStoredGrid)), 19);
}

TEST_F(GridStoredStateTest, StateGoesOnlyToAHostedControlThatTakesIt)
{
    ASSERT_TRUE(dlg.Create(kStoredTemplate, CWnd::FromHandle(parent)));
    HWND grid = ::GetDlgItem(dlg.GetSafeHwnd(), kStoredGrid);
    const struct {
        const char* name;
        HWND window;
        std::string bytes;
        HRESULT result;
        int columnsAfter;
    } cases[] = {
        {"not a hosted control", ::GetDlgItem(dlg.GetSafeHwnd(), IDOK), "column \"A\"", E_INVALIDARG, 19},
        {"no window", nullptr, "column \"A\"", E_INVALIDARG, 19},
        {"damaged layout", grid, "column \"A\" editor=slider", E_INVALIDARG, 19},
        {"a layout", grid, "field \"A\" string 10\ncolumn \"A\" field=\"A\"", S_OK, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tw::ole::HostedControls::Instance().LoadState(
                      c.window, reinterpret_cast<const BYTE*>(c.bytes.data()), ULONG(c.bytes.size())),
                  c.result);
        EXPECT_EQ(StoredColumnCount(grid), c.columnsAfter);
    }
}

}  // namespace
}  // namespace tw::grid
