// A result grid shows what the server returned and nothing else: typing on
// a cell, by each of the keys that open a cell elsewhere, changes no value,
// while the keys that select, copy and move keep working.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include "platform/controls/grid/GridView.h"
#include "platform/win32/kernel/GlobalMemory.h"

namespace querytest {
namespace {

class QueryWindowResultReadOnly : public QueryWindowTest {
protected:
    tw::grid::GridView* ClickFirstCell()
    {
        const auto grids = ResultGrids(window);
        if (grids.empty())
            return nullptr;
        auto* grid = tw::grid::GridView::FromHandle(grids[0]->m_Grid.GetSafeHwnd());
        CRect rect;
        grids[0]->m_Grid.GetWindowRect(rect);
        input.Click(tw::display::MouseButton::Left, rect.left + 5, rect.top + grid->HeaderHeight() + 5);
        PumpApp();
        return ::GetFocus() == grids[0]->m_Grid.GetSafeHwnd() ? grid : nullptr;
    }

    static std::string ClipboardText()
    {
        std::string text;
        if (!::OpenClipboard(nullptr))
            return text;
        if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
            if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
                text = p;
                ::GlobalUnlock(data);
            }
        }
        ::CloseClipboard();
        return text;
    }
};

struct TypingCase {
    const char* name;
    UINT openKey;  // 0: the letters typed straight on the cell
};

const TypingCase kTyping[] = {
    {"typed straight on the cell", 0},
    {"after F2", VK_F2},
    {"after Enter", VK_RETURN},
};

TEST_F(QueryWindowResultReadOnly, TypingOnACellChangesNothingAndCopyCopiesTheServersValue)
{
    for (const TypingCase& c : kTyping) {
        SCOPED_TRACE(c.name);
        RunBatchAsIs(window, "select 'abc' as word, 2 as n\nunion all select 'def', 3");
        tw::grid::GridView* grid = ClickFirstCell();
        ASSERT_NE(grid, nullptr);
        if (c.openKey != 0)
            PressKey(c.openKey);
        TypeKeys("zzz");
        PressKey(VK_RETURN);
        PumpApp();
        EXPECT_EQ(Cells(ResultGrids(window)[0]),
                  (std::vector<std::vector<std::string>>{{"abc", "2"}, {"def", "3"}}));
        // Moving and copying still work on the values as read.
        PressKey(VK_HOME, true);
        EXPECT_EQ(grid->Selection().Focused(), 0);
        PressKey('C', true);
        EXPECT_NE(ClipboardText().find("abc"), std::string::npos) << ClipboardText();
        EXPECT_EQ(ClipboardText().find("zzz"), std::string::npos) << ClipboardText();
        PressKey(VK_DOWN);
        EXPECT_EQ(grid->Selection().Focused(), 1);
    }
}

}  // namespace
}  // namespace querytest
