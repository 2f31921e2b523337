// An MDI frame loaded from resources with two query children: activation lends
// the child's menu and keys to the frame and names the document in its title;
// commands go view, document, child frame, main frame, application.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/mfc/CFormView.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/mfc/CFormView.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/dialog/DialogBuilder.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "tests/platform/mfc/frames/FramesInput.h"
#include "tests/platform/mfc/frames/FramesTestApp.h"
#include "tests/platform/mfc/frames/fixtures/FrameFixtures.h"

namespace {

constexpr UINT ID_ALL_FIVE = 3201;     // every target handles it
constexpr UINT ID_CHILD_MAIN = 3202;   // the child frame and the main frame
constexpr UINT ID_MAIN_APP = 3203;     // the main frame and the application

std::vector<std::string>& g_mdiCalls = tw::mfc::frames_test::TheApp().calls;

// The application handlers live in a command target the test app forwards to.
class QueryDoc : public CDocument {
    DECLARE_DYNCREATE(QueryDoc)
protected:
    void OnAll() { g_mdiCalls.push_back("doc"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(QueryDoc, CDocument)
BEGIN_MESSAGE_MAP(QueryDoc, CDocument)
    ON_COMMAND(ID_ALL_FIVE, OnAll)
END_MESSAGE_MAP()

class QueryView : public CView {
    DECLARE_DYNCREATE(QueryView)
public:
    void OnDraw(CDC*) override {}
    int runs = 0;

protected:
    void OnAll() { g_mdiCalls.push_back("view"); }
    void OnRun() { ++runs; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(QueryView, CView)
BEGIN_MESSAGE_MAP(QueryView, CView)
    ON_COMMAND(ID_ALL_FIVE, OnAll)
    ON_COMMAND(ID_TEST_RUN, OnRun)
END_MESSAGE_MAP()

class QueryChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(QueryChild)
protected:
    void OnAll() { g_mdiCalls.push_back("child"); }
    void OnChildMain() { g_mdiCalls.push_back("child"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(QueryChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(QueryChild, CMDIChildWnd)
    ON_COMMAND(ID_ALL_FIVE, OnAll)
    ON_COMMAND(ID_CHILD_MAIN, OnChildMain)
END_MESSAGE_MAP()

// A form in a child frame that has no keys of its own.
class KeyForm : public CFormView {
    DECLARE_DYNCREATE(KeyForm)
public:
    KeyForm() : CFormView(IDD_TEST_FORM) {}
    void OnDraw(CDC*) override {}
    int goPresses = 0;

protected:
    void OnGo() { ++goPresses; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(KeyForm, CFormView)
BEGIN_MESSAGE_MAP(KeyForm, CFormView)
    ON_BN_CLICKED(1002, OnGo)
END_MESSAGE_MAP()

class MainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(MainFrame)
public:
    int frameKeys = 0;
    std::vector<HMENU> menuUpdates;  // what OnUpdateFrameMenu was asked for
    void OnUpdateFrameMenu(HMENU hMenuAlt) override
    {
        menuUpdates.push_back(hMenuAlt);
        CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    }

protected:
    void OnAll() { g_mdiCalls.push_back("main"); }
    void OnChildMain() { g_mdiCalls.push_back("main"); }
    void OnMainApp() { g_mdiCalls.push_back("main"); }
    void OnFrameKey() { ++frameKeys; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(MainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_ALL_FIVE, OnAll)
    ON_COMMAND(ID_CHILD_MAIN, OnChildMain)
    ON_COMMAND(ID_MAIN_APP, OnMainApp)
    ON_COMMAND(ID_TEST_FRAMEKEY, OnFrameKey)
END_MESSAGE_MAP()

std::string TitleOf(HWND hwnd)
{
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

std::string FirstItemOf(HMENU menu, int popup)
{
    char text[64] = {};
    GetMenuString(menu, static_cast<UINT>(popup), text, sizeof text, MF_BYPOSITION);
    return text;
}

class MdiFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::once_flag once;
        std::call_once(once, [] {
            tw::RegisterStandardControlClasses();
            tw::RegisterResources(tw::ProgramInstance(), FrameFixtureResources());
        });
        tw::ProcessClock::Freeze();
        g_mdiCalls.clear();
        tw::mfc::frames_test::TheApp().ignored = {ID_CHILD_MAIN};
        main = new MainFrame;
        ASSERT_TRUE(main->LoadFrame(IDR_TEST_MAINFRAME));
        mainHwnd = main->m_hWnd;
        AfxGetApp()->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        alpha = OpenQuery("Alpha");
        beta = OpenQuery("Beta");
    }
    void TearDown() override
    {
        if (IsWindow(mainHwnd))
            DestroyWindow(mainHwnd);
        AfxGetApp()->m_pMainWnd = nullptr;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        AfxDeleteTempMaps();
        if (queryMenu)
            DestroyMenu(queryMenu);
        tw::ProcessClock::Resume();
    }

    QueryChild* OpenQuery(const char* title)
    {
        auto* doc = new QueryDoc;
        doc->SetTitle(title);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(QueryView);
        context.m_pCurrentDoc = doc;
        auto* child = new QueryChild;
        child->m_hMenuShared = queryMenu;  // the document type's menu, shared by its children
        EXPECT_TRUE(child->LoadFrame(IDR_TEST_QUERYTYPE, WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, main,
                                     &context));
        queryMenu = child->m_hMenuShared;
        child->InitialUpdateFrame(doc, TRUE);
        return child;
    }

    MainFrame* main = nullptr;
    HWND mainHwnd = nullptr;
    QueryChild* alpha = nullptr;
    QueryChild* beta = nullptr;
    HMENU queryMenu = nullptr;
};

TEST_F(MdiFrameTest, LoadFrameTakesTitleMenuAndClient)
{
    EXPECT_NE(main->m_hWndMDIClient, nullptr);
    EXPECT_EQ(GetDlgCtrlID(main->m_hWndMDIClient), AFX_IDW_PANE_FIRST);
    ASSERT_NE(main->m_hMenuDefault, nullptr);
    EXPECT_EQ(FirstItemOf(main->m_hMenuDefault, 1), "&Window");
    EXPECT_EQ(main->GetWindowMenuPopup(main->m_hMenuDefault), GetSubMenu(main->m_hMenuDefault, 1));
    EXPECT_EQ(main->GetWindowMenuPopup(queryMenu), GetSubMenu(queryMenu, 2));
    // The client fills the frame's client area.
    RECT frameClient, clientRect;
    GetClientRect(mainHwnd, &frameClient);
    GetWindowRect(main->m_hWndMDIClient, &clientRect);
    EXPECT_EQ(clientRect.right - clientRect.left, frameClient.right);
}

TEST_F(MdiFrameTest, ActivationSwapsMenusAndTitles)
{
    EXPECT_EQ(main->MDIGetActive(), beta);
    EXPECT_EQ(GetMenu(mainHwnd), queryMenu);
    EXPECT_EQ(TitleOf(beta->m_hWnd), "Beta");
    EXPECT_EQ(TitleOf(mainHwnd), "Frame - Beta");

    main->MDIActivate(alpha);
    EXPECT_EQ(main->MDIGetActive(), alpha);
    EXPECT_EQ(TitleOf(mainHwnd), "Frame - Alpha");
    EXPECT_EQ(main->GetActiveDocument(), alpha->GetActiveDocument());

    main->MDIMaximize(alpha);
    main->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(TitleOf(mainHwnd), "Frame - [Alpha]");

    main->MDINext();
    EXPECT_EQ(main->MDIGetActive(), beta);
    EXPECT_EQ(TitleOf(mainHwnd), "Frame - [Beta]");
}

// A child frame activated maximised or restored by itself (not through the
// client) is what the client then reports, and the frame's title follows.
TEST_F(MdiFrameTest, AChildActivatedMaximisedOrRestoredIsWhatTheClientReports)
{
    struct Step {
        QueryChild* child;
        int show;
        BOOL maximized;
        const char* title;
    };
    for (const Step& step : {Step{alpha, SW_SHOWMAXIMIZED, TRUE, "Frame - [Alpha]"},
                             Step{alpha, SW_RESTORE, FALSE, "Frame - Alpha"},
                             Step{beta, SW_SHOWMAXIMIZED, TRUE, "Frame - [Beta]"}}) {
        SCOPED_TRACE(step.title);
        step.child->ActivateFrame(step.show);
        BOOL maximized = !step.maximized;
        EXPECT_EQ(main->MDIGetActive(&maximized), step.child);
        EXPECT_EQ(maximized, step.maximized);
        EXPECT_EQ(TitleOf(mainHwnd), step.title);
    }
}

TEST_F(MdiFrameTest, ClosingTheLastChildGivesTheFrameItsOwnMenu)
{
    SendMessage(alpha->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(GetMenu(mainHwnd), queryMenu);
    SendMessage(beta->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_EQ(GetMenu(mainHwnd), main->m_hMenuDefault);
    EXPECT_EQ(TitleOf(mainHwnd), "Frame");
}

struct MdiRouteCase {
    UINT id;
    const char* winner;
};

void PrintTo(const MdiRouteCase& c, std::ostream* os)
{
    *os << c.id << " -> " << c.winner;
}

class MdiRouteTest : public MdiFrameTest, public ::testing::WithParamInterface<MdiRouteCase> {};

TEST_P(MdiRouteTest, EarliestOfFiveTargetsWins)
{
    main->SendMessage(WM_COMMAND, GetParam().id);
    ASSERT_EQ(g_mdiCalls.size(), 1u);
    EXPECT_EQ(g_mdiCalls[0], GetParam().winner);
}

INSTANTIATE_TEST_SUITE_P(Mdi, MdiRouteTest,
                         ::testing::Values(MdiRouteCase{ID_ALL_FIVE, "view"}, MdiRouteCase{ID_CHILD_MAIN, "child"},
                                           MdiRouteCase{ID_MAIN_APP, "main"}));

TEST_F(MdiFrameTest, KeysOfTheActiveChildAndOfTheFrameAreTranslated)
{
    auto* view = static_cast<QueryView*>(beta->GetActiveView());
    MSG msg{};
    msg.hwnd = view->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    EXPECT_TRUE(main->PreTranslateMessage(&msg));
    // The frame's own table stands aside while a child lends its keys.
    msg.wParam = VK_F6;
    EXPECT_FALSE(main->PreTranslateMessage(&msg));
    MSG pending;
    while (PeekMessage(&pending, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&pending);
    EXPECT_EQ(view->runs, 1);
}

// A child frame holding a KeyForm, opened in the main frame: the form's
// first control (an edit box), or null.
HWND FormControlInNewChild(CMDIFrameWnd* main)
{
    auto* doc = new QueryDoc;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(KeyForm);
    context.m_pCurrentDoc = doc;
    auto* child = new QueryChild;
    if (!child->LoadFrame(IDR_TEST_NOTETYPE, WS_CHILD | WS_OVERLAPPEDWINDOW, main, &context))
        return nullptr;
    child->InitialUpdateFrame(doc, TRUE);
    auto* form = dynamic_cast<KeyForm*>(child->GetActiveView());
    return form != nullptr ? GetWindow(form->m_hWnd, GW_CHILD) : nullptr;
}

// A Ctrl key of the main frame typed into a form's control reaches the main
// frame before the form's dialog navigation can take it; a plain key stays
// with the form.
TEST_F(MdiFrameTest, AFormInAChildWithoutKeysPassesTheMainFramesCtrlKeysOn)
{
    const HWND control = FormControlInNewChild(main);
    ASSERT_NE(control, nullptr);
    tw::mfc::frames_test::ClearInput();
    SetFocus(control);
    tw::display::InputInjector input;
    input.KeyStroke(VK_F6);
    tw::mfc::frames_test::PumpThroughApp();
    EXPECT_EQ(main->frameKeys, 0) << "a plain key is the form's";
    input.KeyDown(VK_CONTROL);
    input.KeyStroke(VK_F7);
    input.KeyUp(VK_CONTROL);
    tw::mfc::frames_test::PumpThroughApp();
    EXPECT_EQ(main->frameKeys, 1);
    tw::mfc::frames_test::ClearInput();
}

// An Alt key of the main frame (its menus' letters, its Alt keys) typed into
// a form's control reaches the main frame; Alt with the mnemonic of one of
// the form's controls stays with the form.
TEST_F(MdiFrameTest, AFormPassesTheMainFramesAltKeysOnButKeepsItsMnemonics)
{
    const HWND control = FormControlInNewChild(main);
    ASSERT_NE(control, nullptr);
    tw::mfc::frames_test::ClearInput();
    struct Case {
        bool alt;
        UINT key;
        int frameKeys;  // the main frame's count after it
        const char* what;
    };
    const Case cases[] = {
        {true, 'K', 1, "Alt+K, no mnemonic of the form's, is the main frame's"},
        {false, VK_F6, 1, "a plain key after it is the form's again"},
        {true, 'G', 1, "Alt+G picks the form's Go button"},
        {true, VK_F4, 2, "Alt+F4 is the main frame's key, not the form's (which would close the program)"},
    };
    for (const Case& c : cases) {
        SetFocus(control);
        tw::display::InputInjector input;
        if (c.alt)
            input.KeyDown(VK_MENU);
        input.KeyStroke(c.key);
        if (c.alt)
            input.KeyUp(VK_MENU);
        tw::mfc::frames_test::PumpThroughApp();
        EXPECT_EQ(main->frameKeys, c.frameKeys) << c.what;
    }
    tw::mfc::frames_test::ClearInput();
}

// Alt with a letter that no control of a form marks reaches the main
// frame's keys first (a frame whose menus are command bars opens them
// there); one a control marks presses that control and stays with the form.
TEST_F(MdiFrameTest, AFormKeepsAltKeysOfItsMnemonicsAndPassesTheOthersToTheMainFrame)
{
    struct AltCase {
        UINT vk;
        int frameKeys;
        int presses;
    };
    const AltCase cases[] = {{'K', 1, 0}, {'G', 0, 1}};
    auto* doc = new QueryDoc;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(KeyForm);
    context.m_pCurrentDoc = doc;
    auto* child = new QueryChild;
    ASSERT_TRUE(child->LoadFrame(IDR_TEST_NOTETYPE, WS_CHILD | WS_OVERLAPPEDWINDOW, main, &context));
    child->InitialUpdateFrame(doc, TRUE);
    auto* form = dynamic_cast<KeyForm*>(child->GetActiveView());
    ASSERT_NE(form, nullptr);
    form->SetDlgItemText(1002, "&Go");
    for (const AltCase& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.vk));
        main->frameKeys = 0;
        form->goPresses = 0;
        tw::mfc::frames_test::ClearInput();
        form->GetDlgItem(1001)->SetFocus();
        tw::display::InputInjector input;
        input.KeyDown(VK_MENU);
        input.KeyStroke(c.vk);
        input.KeyUp(VK_MENU);
        tw::mfc::frames_test::PumpThroughApp();
        EXPECT_EQ(main->frameKeys, c.frameKeys);
        EXPECT_EQ(form->goPresses, c.presses);
    }
    tw::mfc::frames_test::ClearInput();
}

TEST_F(MdiFrameTest, MenuSelectionShowsThePromptOfTheItem)
{
    HWND bar = CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, mainHwnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_STATUS_BAR)), nullptr, nullptr);
    main->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_RUN, MF_STRING), reinterpret_cast<LPARAM>(queryMenu));
    EXPECT_EQ(TitleOf(bar), "Runs the query");
    main->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(TitleOf(bar), "Ready");
}

// The query type as a template: File New and File Open make children of the MDI frame.
class DocTemplateTest : public MdiFrameTest {
protected:
    void SetUp() override
    {
        MdiFrameTest::SetUp();
        queries = new CMultiDocTemplate(IDR_TEST_QUERYTYPE, RUNTIME_CLASS(QueryDoc), RUNTIME_CLASS(QueryChild),
                                        RUNTIME_CLASS(QueryView));
        manager.AddDocTemplate(queries);
    }
    CMultiDocTemplate* queries = nullptr;
    CDocManager manager;  // declared after the frame, so its templates outlive no window
};

TEST_F(DocTemplateTest, DocumentStringFieldsByIndex)
{
    struct Field {
        CDocTemplate::DocStringIndex index;
        const char* text;
    };
    const Field fields[] = {{CDocTemplate::windowTitle, ""},
                            {CDocTemplate::docName, "Query"},
                            {CDocTemplate::fileNewName, "Query"},
                            {CDocTemplate::filterName, "Query Files (*.qry)"},
                            {CDocTemplate::filterExt, ".qry"},
                            {CDocTemplate::regFileTypeId, "Test.Query"},
                            {CDocTemplate::regFileTypeName, "Test Query"}};
    for (const Field& field : fields) {
        CString text;
        EXPECT_EQ(queries->GetDocString(text, field.index), field.text[0] != 0) << field.index;
        EXPECT_STREQ(text, field.text) << field.index;
    }
    ASSERT_NE(queries->m_hMenuShared, nullptr);
    EXPECT_EQ(FirstItemOf(queries->m_hMenuShared, 1), "&Query");
}

TEST_F(DocTemplateTest, FilterMatchingByExtension)
{
    struct Case {
        const char* path;
        CDocTemplate::Confidence expected;
    };
    const Case cases[] = {{"a.qry", CDocTemplate::yesAttemptNative},
                          {"dir/B.QRY", CDocTemplate::yesAttemptNative},
                          {"a.qry.bak", CDocTemplate::yesAttemptForeign},
                          {"noext", CDocTemplate::yesAttemptForeign},
                          {"dir.qry/file", CDocTemplate::yesAttemptForeign}};
    for (const Case& c : cases) {
        CDocument* match = nullptr;
        EXPECT_EQ(queries->MatchDocType(c.path, match), c.expected) << c.path;
        EXPECT_EQ(match, nullptr);
    }
    static const char kFilter[] = "Query Files (*.qry)\0*.qry\0All Files (*.*)\0*.*\0\0";
    const CString filter = manager.BuildFilter(nullptr);
    EXPECT_EQ(std::string(filter, filter.GetLength()), std::string(kFilter, sizeof kFilter - 1));
}

TEST_F(DocTemplateTest, FileNewMakesNumberedUntitledDocumentsInChildren)
{
    manager.OnFileNew();
    manager.OnFileNew();
    EXPECT_EQ(manager.GetOpenDocumentCount(), 2);
    CMDIChildWnd* active = main->MDIGetActive();
    ASSERT_NE(active, nullptr);
    CDocument* doc = active->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->GetTitle(), "Query2");
    EXPECT_EQ(doc->GetDocTemplate(), queries);
    EXPECT_EQ(GetMenu(mainHwnd), queries->m_hMenuShared);
    EXPECT_EQ(TitleOf(mainHwnd), "Frame - Query2");
}

TEST_F(DocTemplateTest, NewWindowShowsTheDocumentAgainAndNumbersBothFrames)
{
    manager.OnFileNew();
    CMDIChildWnd* first = main->MDIGetActive();
    CDocument* doc = first->GetActiveDocument();
    main->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    CMDIChildWnd* second = main->MDIGetActive();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetActiveDocument(), doc);
    EXPECT_EQ(TitleOf(first->m_hWnd), "Query1:1");
    EXPECT_EQ(TitleOf(second->m_hWnd), "Query1:2");
    EXPECT_EQ(TitleOf(mainHwnd), "Frame - Query1:2");

    // Closing one frame keeps the document, without asking, and drops the numbers.
    doc->SetModifiedFlag(TRUE);
    tw::mfc::frames_test::TheApp().prompts.clear();
    SendMessage(second->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(tw::mfc::frames_test::TheApp().prompts.empty());
    EXPECT_EQ(manager.GetOpenDocumentCount(), 1);
    EXPECT_EQ(TitleOf(first->m_hWnd), "Query1");
    doc->SetModifiedFlag(FALSE);
}

TEST_F(DocTemplateTest, OpeningASavedFileTwiceGivesTheSameDocument)
{
    {
        QueryDoc saved;
        saved.m_bAutoDelete = FALSE;
        ASSERT_TRUE(saved.OnSaveDocument("report.qry"));
    }
    CDocument* first = manager.OpenDocumentFile("report.qry");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetTitle(), "report.qry");
    EXPECT_EQ(manager.OpenDocumentFile("REPORT.qry"), first);
    EXPECT_EQ(manager.GetOpenDocumentCount(), 1);
    // A file that is not there opens nothing and leaves no frame behind.
    EXPECT_EQ(manager.OpenDocumentFile("absent.qry"), nullptr);
    EXPECT_EQ(manager.GetOpenDocumentCount(), 1);
    EXPECT_EQ(main->MDIGetActive()->GetActiveDocument(), first);
}

// A document whose storing stops because the user chose so (the user
// exception): the save fails without a further message and the file on disk
// is the old one.
class StoppingDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            AfxThrowUserException();
    }
};

TEST_F(DocTemplateTest, ASaveTheUserStoppedLeavesTheFileAndSaysNothingMore)
{
    FILE* file = std::fopen("kept.qry", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("old text", file);
    std::fclose(file);
    StoppingDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.SetModifiedFlag(TRUE);
    tw::mfc::frames_test::TheApp().prompts.clear();
    EXPECT_FALSE(doc.OnSaveDocument("kept.qry"));
    EXPECT_TRUE(tw::mfc::frames_test::TheApp().prompts.empty()) << tw::mfc::frames_test::TheApp().prompts.front();
    EXPECT_TRUE(doc.IsModified());
    char text[32] = {};
    file = std::fopen("kept.qry", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), 8u);
    std::fclose(file);
    EXPECT_STREQ(text, "old text");
    EXPECT_EQ(std::fopen("kept.qry.saving", "rb"), nullptr);
    doc.SetModifiedFlag(FALSE);
}

// Exit is the application's: whichever child is active, the main window
// closes, and with it every child, at the first Exit.
TEST_F(MdiFrameTest, ExitWithAChildActiveClosesTheMainWindowAtOnce)
{
    ASSERT_EQ(main->MDIGetActive(), beta);
    main->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_FALSE(IsWindow(mainHwnd));
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
}

TEST_F(MdiFrameTest, ADelayedMenuUpdateComesWhenTheFrameIsIdle)
{
    HMENU alt = CreateMenu();
    HMENU altWindow = CreatePopupMenu();
    AppendMenu(altWindow, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    AppendMenu(alt, MF_POPUP, reinterpret_cast<UINT_PTR>(altWindow), "&Window");

    main->DelayUpdateFrameMenu(alt);
    EXPECT_EQ(GetMenu(mainHwnd), queryMenu);
    EXPECT_TRUE(main->menuUpdates.empty());
    SendMessage(mainHwnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(main->menuUpdates, std::vector<HMENU>{alt});
    EXPECT_EQ(GetMenu(mainHwnd), alt);
    SendMessage(mainHwnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(main->menuUpdates.size(), 1u) << "asked once";

    // Without children the frame's own menu comes back.
    SendMessage(alpha->m_hWnd, WM_CLOSE, 0, 0);
    SendMessage(beta->m_hWnd, WM_CLOSE, 0, 0);
    main->OnUpdateFrameMenu(nullptr);
    EXPECT_EQ(GetMenu(mainHwnd), main->m_hMenuDefault);
    DestroyMenu(alt);
}

}  // namespace

namespace {

// Ctrl+Tab and Ctrl+F4 go to the next document and close it only when typed
// in the frame: in a dialog over it they are the dialog's keys.
TEST_F(MdiFrameTest, TheMdiKeysAreTheFramesOwnNotADialogsOverIt)
{
    tw::dlg::DialogBuilder::RegisterDialogClass();  // as the first dialog of a run would
    HWND dialog = ::CreateWindowEx(0, WC_DIALOG, "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, main->m_hWnd,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    HWND control = ::CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog, nullptr, nullptr,
                                    nullptr);
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    for (UINT vk : {UINT(VK_TAB), UINT(VK_F4)}) {
        MSG inDialog{control, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        EXPECT_FALSE(main->PreTranslateMessage(&inDialog)) << vk;
        EXPECT_EQ(main->MDIGetActive(), beta) << vk;
    }
    MSG inFrame{beta->GetActiveView()->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(main->PreTranslateMessage(&inFrame));
    EXPECT_EQ(main->MDIGetActive(), alpha);
    // A popup list of the frame's holding the focus is no dialog: the keys
    // still go to the frame's windows.
    HWND list = ::CreateWindowEx(0, "ListBox", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, main->m_hWnd, nullptr,
                                 nullptr, nullptr);
    MSG inList{list, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    EXPECT_TRUE(main->PreTranslateMessage(&inList));
    EXPECT_EQ(main->MDIGetActive(), beta);
    ::DestroyWindow(list);
    // While a modal dialog has the frame disabled, nothing behind it moves.
    main->EnableWindow(FALSE);
    EXPECT_FALSE(main->PreTranslateMessage(&inFrame));
    EXPECT_EQ(main->MDIGetActive(), beta);
    main->EnableWindow(TRUE);
    BYTE none[256] = {};
    ::SetKeyboardState(none);
    ::DestroyWindow(dialog);
}

}  // namespace

namespace {

// A dialog over the frame closes the active document (as the Windows dialog
// does): the document the frame activates next leaves the keys with the
// dialog, and takes them once the frame is active again.
TEST_F(MdiFrameTest, ADocumentActivatedUnderADialogLeavesTheKeysWithTheDialog)
{
    tw::dlg::DialogBuilder::RegisterDialogClass();
    HWND dialog = ::CreateWindowEx(0, WC_DIALOG, "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, main->m_hWnd,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    HWND control = ::CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog, nullptr, nullptr,
                                    nullptr);
    ::SetActiveWindow(dialog);
    ::SetFocus(control);
    ASSERT_EQ(::GetFocus(), control);
    main->EnableWindow(FALSE);
    beta->MDIDestroy();
    EXPECT_EQ(main->MDIGetActive(), alpha);
    EXPECT_EQ(::GetFocus(), control) << "the keys went behind the dialog";
    main->EnableWindow(TRUE);
    ::DestroyWindow(dialog);
    ::SetActiveWindow(main->m_hWnd);
    main->MDIActivate(alpha);
    EXPECT_EQ(::GetFocus(), alpha->GetActiveView()->m_hWnd);
}

}  // namespace
