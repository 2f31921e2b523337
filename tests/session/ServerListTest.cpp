// The server list: the embedded server first, then the servers the TDS
// configuration names, picked by OK or a double click; and the logon
// dialog's "..." taking the pick into its server box.
#include <cstdlib>
#include <fstream>

#include "platform/comctl/commctrl.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "session/LogonDlg.h"
#include "session/LogonIds.h"
#include "session/ServerListDlg.h"
#include "tests/session/LogonTestSupport.h"

namespace {

using logontest::ComboItems;
using logontest::ListItems;
using logontest::LogonTest;
using logontest::Scripted;

class ServerListTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        // getenv's pointer can be invalidated by the setenv below, so its text is copied at once.
        const char* previous = std::getenv("FREETDSCONF");
        saved = previous ? previous : "";
        // Kept apart from saved, so that a variable that was set to an empty value is restored as
        // set rather than removed.
        hadConf = previous != nullptr;
        // The written configuration names zulu before alpha, repeats the alpha section, and has a
        // global section that is no server; these are the cases the listing test checks.
        std::ofstream("servers.conf") << "[global]\n  tds version = 7.4\n[zulu]\n  host = localhost\n[alpha]\n  host = 127.0.0.1\n"
                                         "[alpha]\n  host = localhost\n";
        ::setenv("FREETDSCONF", "servers.conf", 1);
    }
    void TearDown() override
    {
        // The environment is restored before the base teardown, whether the variable existed
        // before or not.
        if (hadConf)
            ::setenv("FREETDSCONF", saved.c_str(), 1);
        else
            ::unsetenv("FREETDSCONF");
        LogonTest::TearDown();
    }
    std::string saved;
    bool hadConf = false;
};

TEST_F(ServerListTest, ListsTheEmbeddedServerFirstThenTheConfiguredOnesOnce)
{
    Scripted<CSelectServerDlg> dlg;
    dlg.steps.push_back([&](Scripted<CSelectServerDlg>& d) {
        std::vector<std::string> items = ListItems(d.Item(IDC_TW_SERVER_LIST));
        // At least the embedded server plus alpha and zulu; other rows are allowed.
        ASSERT_GE(items.size(), 3u);
        EXPECT_EQ("(embedded)", items[0]);
        EXPECT_EQ(1, std::count(items.begin(), items.end(), "alpha"));
        EXPECT_EQ(1, std::count(items.begin(), items.end(), "zulu"));
        EXPECT_EQ(0, std::count(items.begin(), items.end(), "global"));
        // The list files them by name: alpha above zulu, though the configuration names zulu first.
        EXPECT_LT(std::find(items.begin(), items.end(), "alpha"), std::find(items.begin(), items.end(), "zulu"));
        d.Press(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    // OK with no row selected leaves m_strServer empty.
    EXPECT_STREQ("", dlg.m_strServer) << "OK without a row names no server";
}

TEST_F(ServerListTest, DoubleClickOnARowPicksIt)
{
    Scripted<CSelectServerDlg> dlg;
    dlg.steps.push_back([&](Scripted<CSelectServerDlg>& d) {
        const HWND hList = d.Item(IDC_TW_SERVER_LIST);
        const std::vector<std::string> items = ListItems(hList);
        // If zulu were missing, row would equal the list's size, and the LVM_GETITEMRECT check
        // below would fail.
        const int row = static_cast<int>(std::find(items.begin(), items.end(), "zulu") - items.begin());
        // For LVM_GETITEMRECT, rect.left carries in which part of the row to measure, here its
        // label.
        RECT rect{LVIR_LABEL, 0, 0, 0};
        ASSERT_TRUE(::SendMessage(hList, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)));
        // Moving the process clock past the double-click interval keeps any earlier click from
        // pairing with the first click below.
        tw::ProcessClock::Advance(::GetDoubleClickTime() + 1);
        // Four pixels inside the label, at its vertical middle, so both clicks land on zulu's
        // text.
        const POINT pt = ScreenPointOf(hList, rect.left + 4, (rect.top + rect.bottom) / 2);
        input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
        input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("zulu", dlg.m_strServer);
}

TEST_F(ServerListTest, LogonBrowsePutsThePickedServerIntoTheServerBox)
{
    // The server list comes up inside the logon dialog: its list is picked
    // from, then its OK pressed, as soon as its window exists.
    static HWND s_pickedFrom = nullptr;
    // A CBT hook on this thread is told of each window's creation before the window is shown, so
    // it can reach the server list inside the nested modal loop.
    HHOOK hook = ::SetWindowsHookEx(
        WH_CBT,
        [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (nCode == HCBT_CREATEWND) {
                const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
                // A child window's hMenu holds its control ID, so the list is recognised by
                // IDC_TW_SERVER_LIST together with WS_CHILD.
                if (create->hMenu == reinterpret_cast<HMENU>(IDC_TW_SERVER_LIST) && (create->style & WS_CHILD)) {
                    // Static, because the posted message carries its address and is read after the
                    // hook has returned.
                    static LVITEM item{};
                    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
                    // The posts are handled only after creation completes: the list's row 0, the
                    // embedded server, becomes selected, and then the list's parent gets OK.
                    s_pickedFrom = reinterpret_cast<HWND>(wParam);
                    ::PostMessage(s_pickedFrom, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
                    ::PostMessage(create->hwndParent, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }
            }
            // CallNextHookEx ignores its first argument.
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    Scripted<CConnectDlg> dlg;
    // Preset values, so the check below shows that the pick replaced what the server box held.
    dlg.m_NickName = "typed";
    dlg.m_ServerName = "elsewhere";
    dlg.steps.push_back([&](Scripted<CConnectDlg>& d) {
        d.Press(IDC_TW_LOGON_BROWSE);
        EXPECT_NE(nullptr, s_pickedFrom);
        EXPECT_EQ("(embedded)", d.Text(IDC_TW_LOGON_SERVER));
        EXPECT_EQ((std::vector<std::string>{"(embedded)"}), ComboItems(d.Item(IDC_TW_LOGON_SERVER)));
        d.Press(IDCANCEL);
    });
    // The captureless lambda converts to a HOOKPROC; the hook is removed only after the dialog has
    // closed.
    dlg.DoModal();
    ::UnhookWindowsHookEx(hook);
}

}  // namespace
