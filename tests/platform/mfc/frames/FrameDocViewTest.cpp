// A frame with a view on a document: commands go to the view, the document,
// the frame and the application in that order; idle processing greys menu
// items nobody handles; closing a changed document asks to save it; a
// document saved and opened again holds the same data.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/platform/mfc/frames/FramesTestApp.h"
#include "tests/support/Instance.h"

namespace {

constexpr UINT ID_EVERYONE = 3001;   // handled by view, document, frame and application
constexpr UINT ID_DOC_FRAME = 3002;  // handled by document and frame
constexpr UINT ID_FRAME_APP = 3003;  // handled by frame and application
constexpr UINT ID_APP_ONLY = tw::mfc::frames_test::ID_APP_ONLY;
constexpr UINT ID_UNHANDLED = 3305;  // outside the application's range

using tw::mfc::frames_test::TheApp;

std::vector<std::string>& g_frameCalls = TheApp().calls;
std::vector<std::string>& g_prompts = TheApp().prompts;
int& g_answer = TheApp().answer;

// A document of text lines that serialises them.
class LinesDoc : public CDocument {
    DECLARE_DYNCREATE(LinesDoc)
public:
    CStringArray lines;
    void Serialize(CArchive& ar) override { lines.Serialize(ar); }
    void DeleteContents() override { lines.RemoveAll(); }

protected:
    void OnEveryone() { g_frameCalls.push_back("doc"); }
    void OnDocFrame() { g_frameCalls.push_back("doc"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(LinesDoc, CDocument)
BEGIN_MESSAGE_MAP(LinesDoc, CDocument)
    ON_COMMAND(ID_EVERYONE, OnEveryone)
    ON_COMMAND(ID_DOC_FRAME, OnDocFrame)
END_MESSAGE_MAP()

class LinesView : public CView {
    DECLARE_DYNCREATE(LinesView)
public:
    int initialUpdates = 0;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { ++initialUpdates; }

protected:
    void OnEveryone() { g_frameCalls.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(LinesView, CView)
BEGIN_MESSAGE_MAP(LinesView, CView)
    ON_COMMAND(ID_EVERYONE, OnEveryone)
END_MESSAGE_MAP()

class LinesFrame : public CFrameWnd {
    DECLARE_DYNCREATE(LinesFrame)
protected:
    void OnEveryone() { g_frameCalls.push_back("frame"); }
    void OnDocFrame() { g_frameCalls.push_back("frame"); }
    void OnFrameApp() { g_frameCalls.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(LinesFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(LinesFrame, CFrameWnd)
    ON_COMMAND(ID_EVERYONE, OnEveryone)
    ON_COMMAND(ID_DOC_FRAME, OnDocFrame)
    ON_COMMAND(ID_FRAME_APP, OnFrameApp)
END_MESSAGE_MAP()

void PumpFrames()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class FrameDocViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::once_flag once;
        std::call_once(once, [] { tw::RegisterStandardControlClasses(); });
        tw::ProcessClock::Freeze();
        g_frameCalls.clear();
        g_prompts.clear();
        TheApp().ignored = {ID_DOC_FRAME, ID_UNHANDLED};
        g_answer = IDNO;
        doc = new LinesDoc;
        doc->SetTitle("Lines");
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(LinesView);
        context.m_pCurrentDoc = doc;
        frame = new LinesFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Editor", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CRect(10, 10, 410, 310),
                                  nullptr, nullptr, 0, &context));
        frame->InitialUpdateFrame(doc, TRUE);
        frameHwnd = frame->m_hWnd;
        TheApp().m_pMainWnd = frame;
    }
    void TearDown() override
    {
        if (IsWindow(frameHwnd)) {
            doc->SetModifiedFlag(FALSE);
            DestroyWindow(frameHwnd);
        }
        TheApp().m_pMainWnd = nullptr;
        PumpFrames();
        AfxDeleteTempMaps();
        tw::ProcessClock::Resume();
    }
    LinesView* View() { return static_cast<LinesView*>(frame->GetActiveView()); }

    LinesDoc* doc = nullptr;
    LinesFrame* frame = nullptr;
    HWND frameHwnd = nullptr;
};

TEST_F(FrameDocViewTest, CreatesTheViewOnTheDocumentAndMakesItActive)
{
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetDocument(), doc);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(View()->GetParentFrame(), frame);
    EXPECT_EQ(View()->initialUpdates, 1);
    EXPECT_EQ(GetDlgCtrlID(View()->m_hWnd), AFX_IDW_PANE_FIRST);
    // The view fills the client area left by the bars (there are none).
    RECT client, pane;
    GetClientRect(frameHwnd, &client);
    GetClientRect(View()->m_hWnd, &pane);
    EXPECT_EQ(client.right, pane.right + 2);  // the view's border
}

// Stands for a docked bar: it takes a strip of the given height off the top of the frame.
class TopStrip : public CWnd {
public:
    int height = 20;
    int queries = 0;

protected:
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        ++queries;
        CRect strip(layout->rect.left, layout->rect.top, layout->rect.right, layout->rect.top + height);
        layout->rect.top += height;
        if (layout->hDWP)
            AfxRepositionWindow(layout, m_hWnd, &strip);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TopStrip, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

TEST_F(FrameDocViewTest, BarsTakeTheirSpaceAndTheViewGetsTheRest)
{
    TopStrip strip;
    ASSERT_TRUE(strip.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_CONTROLBAR_FIRST));
    CRect client;
    frame->GetClientRect(&client);

    // A query measures without moving anything.
    CRect left;
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CFrameWnd::reposQuery, &left);
    EXPECT_EQ(left, CRect(0, 20, client.right, client.bottom));
    CRect stripRect;
    strip.GetWindowRect(&stripRect);
    EXPECT_EQ(stripRect.Height(), 1);

    frame->RecalcLayout();
    strip.GetWindowRect(&stripRect);
    frame->ScreenToClient(&stripRect);
    EXPECT_EQ(stripRect, CRect(0, 0, client.right, 20));
    CRect viewRect;
    View()->GetWindowRect(&viewRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect, CRect(0, 20, client.right, client.bottom));

    // Space granted to an outside tool is kept free on every later layout.
    CRect border(0, 0, 0, 30);
    EXPECT_TRUE(frame->NegotiateBorderSpace(CFrameWnd::borderRequest, &border));
    EXPECT_TRUE(frame->NegotiateBorderSpace(CFrameWnd::borderSet, &border));
    View()->GetWindowRect(&viewRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect.bottom, client.bottom - 30);
    CRect tooMuch(0, 0, 0, client.Height());
    EXPECT_FALSE(frame->NegotiateBorderSpace(CFrameWnd::borderRequest, &tooMuch));
}

TEST_F(FrameDocViewTest, TitleNamesDocumentAfterFrame)
{
    CString title;
    frame->GetWindowText(title);
    EXPECT_STREQ(title, "Lines - Editor");
    doc->SetTitle("Other");
    frame->GetWindowText(title);
    EXPECT_STREQ(title, "Other - Editor");
}

// A document that counts how often its views are walked.
class CountingDoc : public LinesDoc {
public:
    mutable long viewsWalked = 0;
    CView* GetNextView(POSITION& rPosition) const override
    {
        ++viewsWalked;
        return LinesDoc::GetNextView(rPosition);
    }
};

LinesView* MakeView(CFrameWnd* pFrame, CDocument* pDoc, BOOL bShown, UINT nId)
{
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    auto* pView = new LinesView;
    const DWORD style = WS_CHILD | (bShown ? WS_VISIBLE : 0);
    if (!pView->Create(nullptr, nullptr, style, CRect(0, 0, 50, 50), pFrame, nId, &context))
        return nullptr;
    return pView;
}

// Views in tabs behind the shown one go one after another (a query window
// emptying thousands of result tabs): each hidden one that goes leaves the
// frames as they were, so the document's views are not walked again for it.
TEST_F(FrameDocViewTest, HiddenViewsGoingOneByOneAreNotEachCountedAgainstAllTheOthers)
{
    auto* counting = new CountingDoc;
    counting->m_bAutoDelete = FALSE;
    constexpr int kViews = 400;
    std::vector<LinesView*> views;
    for (int i = 0; i < kViews; ++i) {
        views.push_back(MakeView(frame, counting, i == 0, 4000 + UINT(i)));
        ASSERT_NE(views.back(), nullptr);
    }
    counting->viewsWalked = 0;
    for (LinesView* pView : views)
        pView->DestroyWindow();
    EXPECT_EQ(counting->GetFirstViewPosition(), nullptr);
    EXPECT_LE(counting->viewsWalked, 2 * kViews) << "every view that went walked all the others";
    delete counting;
}

// The shown view of one of two frames going still takes that frame out of
// the numbering: the other frame's title loses its ":1".
TEST_F(FrameDocViewTest, TheShownViewOfASecondFrameGoingRenumbersTheFirst)
{
    auto* second = new LinesFrame;
    ASSERT_TRUE(second->Create(nullptr, "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE,
                               CRect(20, 20, 300, 200), nullptr, nullptr, 0, nullptr));
    LinesView* pView = MakeView(second, doc, TRUE, AFX_IDW_PANE_FIRST);
    ASSERT_NE(pView, nullptr);
    second->InitialUpdateFrame(doc, TRUE);
    CString title;
    frame->GetWindowText(title);
    EXPECT_STREQ(title, "Lines:1 - Editor");
    pView->DestroyWindow();
    frame->GetWindowText(title);
    EXPECT_STREQ(title, "Lines - Editor");
    second->DestroyWindow();
}

struct RouteCase {
    UINT id;
    const char* winner;
};

void PrintTo(const RouteCase& c, std::ostream* os)
{
    *os << c.id << " -> " << c.winner;
}

class CommandRouteTest : public FrameDocViewTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(CommandRouteTest, EarliestHandlerInTheChainWins)
{
    frame->SendMessage(WM_COMMAND, GetParam().id);
    ASSERT_EQ(g_frameCalls.size(), 1u);
    EXPECT_EQ(g_frameCalls[0], GetParam().winner);
}

INSTANTIATE_TEST_SUITE_P(Frames, CommandRouteTest,
                         ::testing::Values(RouteCase{ID_EVERYONE, "view"}, RouteCase{ID_DOC_FRAME, "doc"},
                                           RouteCase{ID_FRAME_APP, "frame"}, RouteCase{ID_APP_ONLY, "app"}));

TEST_F(FrameDocViewTest, MenuItemsWithoutHandlerAreGreyedWhenThePopupOpens)
{
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, ID_UNHANDLED, "Nobody");
    popup.AppendMenu(MF_STRING, ID_APP_ONLY, "App");
    popup.AppendMenu(MF_STRING, ID_EVERYONE, "All");
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_TRUE(popup.GetMenuState(ID_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(popup.GetMenuState(ID_APP_ONLY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(popup.GetMenuState(ID_EVERYONE, MF_BYCOMMAND) & MF_GRAYED);

    frame->m_bAutoMenuEnable = FALSE;
    popup.EnableMenuItem(ID_UNHANDLED, MF_ENABLED);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_FALSE(popup.GetMenuState(ID_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED);
}

// Stands for a tool bar: on idle it asks its frame's command chain about its buttons.
class ButtonStrip : public CWnd {
protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
    {
        UpdateDialogControls(GetParentFrame(), static_cast<BOOL>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ButtonStrip, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

TEST_F(FrameDocViewTest, IdleUpdateDisablesButtonsNobodyHandles)
{
    ButtonStrip strip;
    ASSERT_TRUE(strip.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), frame, AFX_IDW_TOOLBAR));
    HWND handled = CreateWindowEx(0, "BUTTON", "All", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, strip.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_EVERYONE)), nullptr, nullptr);
    HWND orphan = CreateWindowEx(0, "BUTTON", "None", WS_CHILD | WS_VISIBLE, 60, 0, 50, 20, strip.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_UNHANDLED)), nullptr, nullptr);
    TheApp().OnIdle(0);
    EXPECT_TRUE(IsWindowEnabled(handled));
    EXPECT_FALSE(IsWindowEnabled(orphan));
}

TEST_F(FrameDocViewTest, PromptsGoToTheStatusBarAndIdleSaysReady)
{
    HWND bar = CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frameHwnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_STATUS_BAR)), nullptr, nullptr);
    frame->SetMessageText("Working");
    char text[64] = {};
    GetWindowText(bar, text, sizeof text);
    EXPECT_STREQ(text, "Working");
    frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    GetWindowText(bar, text, sizeof text);
    EXPECT_STREQ(text, "Ready");
    EXPECT_EQ(frame->m_nIDLastMessage, static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
}

TEST_F(FrameDocViewTest, ClosingAChangedDocumentAsksAndCancelKeepsIt)
{
    doc->SetModifiedFlag(TRUE);
    g_answer = IDCANCEL;
    SendMessage(frameHwnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(g_prompts.size(), 1u);
    EXPECT_EQ(g_prompts[0], "Save changes to Lines?");
    EXPECT_TRUE(IsWindow(frameHwnd));

    g_answer = IDNO;
    SendMessage(frameHwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_prompts.size(), 2u);
    EXPECT_FALSE(IsWindow(frameHwnd));  // the document went with its frame
}

TEST_F(FrameDocViewTest, UnchangedDocumentClosesWithoutAsking)
{
    SendMessage(frameHwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(g_prompts.empty());
    EXPECT_FALSE(IsWindow(frameHwnd));
}

TEST_F(FrameDocViewTest, SaveAnswerWritesTheFileBeforeClosing)
{
    doc->SetPathName("lines.dat");
    doc->lines.Add("one");
    doc->SetModifiedFlag(TRUE);
    g_answer = IDYES;
    SendMessage(frameHwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_prompts.at(0), "Save changes to lines.dat?");
    EXPECT_FALSE(IsWindow(frameHwnd));
    LinesDoc reopened;
    reopened.m_bAutoDelete = FALSE;
    ASSERT_TRUE(reopened.OnOpenDocument("lines.dat"));
    ASSERT_EQ(reopened.lines.GetSize(), 1);
    EXPECT_STREQ(reopened.lines[0], "one");
}

// The first line of the file as a document of lines reads it; empty when it cannot.
std::string FirstLineOf(const char* path)
{
    LinesDoc reader;
    reader.m_bAutoDelete = FALSE;
    if (!reader.OnOpenDocument(path) || reader.lines.IsEmpty())
        return {};
    return static_cast<LPCTSTR>(reader.lines[0]);
}

// A file of one line, written by a document of its own.
void WriteLinesFile(const char* path, const char* line)
{
    LinesDoc writer;
    writer.m_bAutoDelete = FALSE;
    writer.lines.Add(line);
    ASSERT_TRUE(writer.OnSaveDocument(path));
}

// Closing the window with its changes saved, over a file another window saved
// since this one read it: the save asks first; No keeps the window open and
// the other's text in the file, Yes saves and the window closes.
TEST_F(FrameDocViewTest, SaveOnCloseOverAFileChangedSinceItWasReadAsksFirst)
{
    WriteLinesFile("shared.dat", "first");
    ASSERT_TRUE(doc->OnOpenDocument("shared.dat"));
    doc->SetPathName("shared.dat");
    WriteLinesFile("shared.dat", "other");
    doc->lines.SetAt(0, "mine");
    doc->SetModifiedFlag(TRUE);

    TheApp().answers = {IDYES, IDNO};
    SendMessage(frameHwnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(g_prompts.size(), 2u);
    EXPECT_EQ(g_prompts[0], "Save changes to shared.dat?");
    EXPECT_NE(g_prompts[1].find("shared.dat was changed on disk after this window read or saved it"),
              std::string::npos) << g_prompts[1];
    EXPECT_TRUE(IsWindow(frameHwnd)) << "the window closed without its text saved";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(FirstLineOf("shared.dat"), "other");

    TheApp().answers = {IDYES, IDYES};
    SendMessage(frameHwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_prompts.size(), 4u);
    EXPECT_FALSE(IsWindow(frameHwnd));
    EXPECT_EQ(FirstLineOf("shared.dat"), "mine");
}

// Two documents that read one file, as two windows that opened it: a save
// over the file changed on disk since this document read or saved it asks
// first. Yes writes over it; No and Cancel leave the file as it is and the
// document unsaved. A file unchanged, or gone, is written without a word.
TEST(DocumentStorageTest, ASaveOverAFileChangedSinceItWasReadAsksFirst)
{
    enum class Meanwhile { Nothing, AnotherDocumentSaves, AnotherProgramRewritesInPlace, Removed };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        int answer;
        bool asked;
        bool saved;
        const char* fileHolds;
    };
    const Case cases[] = {
        {"nothing changed it", Meanwhile::Nothing, IDNO, false, true, "mine"},
        {"another window saved it, No", Meanwhile::AnotherDocumentSaves, IDNO, true, false, "other"},
        {"another window saved it, Cancel", Meanwhile::AnotherDocumentSaves, IDCANCEL, true, false, "other"},
        {"another window saved it, Yes", Meanwhile::AnotherDocumentSaves, IDYES, true, true, "mine"},
        {"another program rewrote it in place", Meanwhile::AnotherProgramRewritesInPlace, IDNO, true, false, "fifth"},
        {"it was removed", Meanwhile::Removed, IDNO, false, true, "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("shared.dat");
        WriteLinesFile("shared.dat", "first");
        LinesDoc mine, other;
        mine.m_bAutoDelete = other.m_bAutoDelete = FALSE;
        ASSERT_TRUE(mine.OnOpenDocument("shared.dat"));
        ASSERT_TRUE(other.OnOpenDocument("shared.dat"));
        switch (c.meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::AnotherDocumentSaves:
            other.lines.SetAt(0, "other");
            ASSERT_TRUE(other.DoSave("shared.dat"));
            break;
        case Meanwhile::AnotherProgramRewritesInPlace: {
            // As many bytes into the same file, a moment later, as an editor
            // that writes in place does.
            WriteLinesFile("fifth.dat", "fifth");
            const auto written = std::filesystem::last_write_time("shared.dat");
            std::filesystem::copy_file("fifth.dat", "shared.dat", std::filesystem::copy_options::overwrite_existing);
            std::filesystem::last_write_time("shared.dat", written + std::chrono::seconds(1));
            break;
        }
        case Meanwhile::Removed:
            std::filesystem::remove("shared.dat");
            break;
        }
        mine.lines.SetAt(0, "mine");
        mine.SetModifiedFlag(TRUE);
        g_prompts.clear();
        g_answer = c.answer;
        EXPECT_EQ(mine.DoSave("shared.dat") != FALSE, c.saved);
        EXPECT_EQ(g_prompts.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(mine.IsModified() != FALSE, !c.saved);
        EXPECT_EQ(FirstLineOf("shared.dat"), c.fileHolds);
        if (!c.saved)
            continue;
        // Its own save is not another's change: the next save asks nothing.
        g_prompts.clear();
        mine.lines.SetAt(0, "again");
        EXPECT_TRUE(mine.DoSave("shared.dat"));
        EXPECT_TRUE(g_prompts.empty());
        EXPECT_EQ(FirstLineOf("shared.dat"), "again");
    }
    g_answer = IDNO;
}

// A save through a symbolic link writes the file at the end of the link's
// chain and leaves every link a link; a link that leads nowhere, or to a
// folder that takes no new file, is told and the text stays unsaved.
TEST(DocumentStorageTest, ASaveThroughALinkWritesTheFileItLeadsToAndKeepsTheLink)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // link, where it leads, made in this order
        const char* written;   // the file the save is to change; null: the save fails
        const char* toldPart;  // part of the failure's message
    };
    const Case cases[] = {
        {"a link beside its file", {{"link.dat", "rapport_\xC3\xA9.dat"}}, "rapport_\xC3\xA9.dat", nullptr},
        {"a chain of links", {{"mid.dat", "rapport_\xC3\xA9.dat"}, {"link.dat", "mid.dat"}}, "rapport_\xC3\xA9.dat",
         nullptr},
        {"a link into a folder of its own", {{"link.dat", "sub/../sub/inner.dat"}}, "sub/inner.dat", nullptr},
        {"a link to a file that is gone", {{"link.dat", "gone.dat"}}, nullptr, "which does not exist"},
        {"a loop of links", {{"link.dat", "back.dat"}, {"back.dat", "link.dat"}}, nullptr, "loop"},
        {"a link into a folder that takes no new file", {{"link.dat", "/proc/version"}}, nullptr, "/proc/version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* old : {"link.dat", "mid.dat", "back.dat", "gone.dat", "rapport_\xC3\xA9.dat"})
            fs::remove(old);
        fs::remove_all("sub");
        fs::create_directory("sub");
        WriteLinesFile("rapport_\xC3\xA9.dat", "first");
        WriteLinesFile("sub/inner.dat", "first");
        for (const auto& [link, target] : c.links)
            fs::create_symlink(target, link);
        LinesDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.lines.Add("mine");
        doc.SetModifiedFlag(TRUE);
        g_prompts.clear();
        EXPECT_EQ(doc.DoSave("link.dat") != FALSE, c.written != nullptr);
        EXPECT_TRUE(fs::is_symlink("link.dat")) << "the link was replaced";
        for (const auto& [link, target] : c.links)
            EXPECT_EQ(fs::read_symlink(link).string(), target);
        if (c.written == nullptr) {
            ASSERT_EQ(g_prompts.size(), 1u);
            EXPECT_NE(g_prompts[0].find(c.toldPart), std::string::npos) << g_prompts[0];
            EXPECT_TRUE(doc.IsModified());
            EXPECT_FALSE(fs::exists(fs::symlink_status("gone.dat"))) << "a file was made at the end of the link";
            EXPECT_EQ(FirstLineOf("rapport_\xC3\xA9.dat"), "first");
            continue;
        }
        EXPECT_TRUE(g_prompts.empty()) << g_prompts.front();
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(FirstLineOf(c.written), "mine");
        // Its own save is no other's change, and the file's other name is the same file.
        LinesDoc byName;
        byName.m_bAutoDelete = FALSE;
        ASSERT_TRUE(byName.OnOpenDocument(c.written));
        doc.lines.SetAt(0, "again");
        EXPECT_TRUE(doc.DoSave("link.dat"));
        EXPECT_TRUE(g_prompts.empty()) << g_prompts.front();
        byName.lines.SetAt(0, "by name");
        g_answer = IDNO;
        EXPECT_FALSE(byName.DoSave(c.written)) << "the save through the link went unseen";
        ASSERT_EQ(g_prompts.size(), 1u);
        EXPECT_NE(g_prompts[0].find("was changed on disk"), std::string::npos) << g_prompts[0];
        EXPECT_EQ(FirstLineOf(c.written), "again");
        EXPECT_TRUE(fs::is_symlink("link.dat"));
    }
    g_answer = IDNO;
}

TEST(DocumentStorageTest, SerialisationRoundTripKeepsDataAndClearsModified)
{
    LinesDoc saved;
    saved.m_bAutoDelete = FALSE;
    saved.lines.Add("SELECT 1");
    saved.lines.Add("Ünïcode");
    saved.SetModifiedFlag(TRUE);
    ASSERT_TRUE(saved.DoSave("query.dat"));
    EXPECT_FALSE(saved.IsModified());
    EXPECT_STREQ(saved.GetTitle(), "query.dat");

    LinesDoc loaded;
    loaded.m_bAutoDelete = FALSE;
    loaded.lines.Add("stale");
    ASSERT_TRUE(loaded.OnOpenDocument("query.dat"));
    ASSERT_EQ(loaded.lines.GetSize(), 2);
    EXPECT_STREQ(loaded.lines[0], "SELECT 1");
    EXPECT_STREQ(loaded.lines[1], "Ünïcode");
    EXPECT_FALSE(loaded.IsModified());
}

TEST(DocumentStorageTest, OpeningAMissingOrDamagedFileFailsAndReports)
{
    g_prompts.clear();
    LinesDoc doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_FALSE(doc.OnOpenDocument("missing.dat"));
    EXPECT_EQ(g_prompts.size(), 1u);
    FILE* f = fopen("damaged.dat", "wb");
    fputs("\x05", f);
    fclose(f);
    EXPECT_FALSE(doc.OnOpenDocument("damaged.dat"));
    EXPECT_EQ(g_prompts.size(), 2u);
}

// A script its user made read-only is not written over by a save: the save
// fails with its box and the file keeps its text and mode.
TEST(DocumentStorageTest, SavingOverAReadOnlyFileFailsAndLeavesIt)
{
    LinesDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.lines.Add("one");
    ASSERT_TRUE(doc.OnSaveDocument("fixed.sql"));
    ASSERT_EQ(chmod("fixed.sql", 0444), 0);
    doc.lines.Add("two");
    g_prompts.clear();
    EXPECT_FALSE(doc.OnSaveDocument("fixed.sql"));
    EXPECT_EQ(g_prompts.size(), 1u);
    LinesDoc reopened;
    reopened.m_bAutoDelete = FALSE;
    ASSERT_TRUE(reopened.OnOpenDocument("fixed.sql"));
    EXPECT_EQ(reopened.lines.GetSize(), 1);
    struct stat st {};
    ASSERT_EQ(stat("fixed.sql", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tw-"), std::string::npos) << "no temporary left";
}

// A save that cannot be written tells the user of the file chosen and why,
// never of the temporary file the save writes first.
TEST(DocumentStorageTest, AFailedSaveNamesTheChosenFileAndTheCause)
{
    struct Case {
        const char* name;
        const char* path;
        bool sizeLimit;
        const char* told;
    };
    ASSERT_EQ(system("rm -f notafolder && touch notafolder"), 0);
    const Case cases[] = {
        {"a system folder that takes no files", "/proc/x.sql", false, "Access to /proc/x.sql was denied."},
        {"a folder that is not there", "nofolder/x.sql", false, "nofolder/x.sql contains an invalid path."},
        {"a folder that is a file", "notafolder/x.sql", false, "notafolder/x.sql contains an invalid path."},
        {"a write the system refuses", "big.sql", true,
         "big.sql could not be written because it would be larger than the system allows."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinesDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.lines.Add("select * from dbo.Products where UnitPrice > 10");
        g_prompts.clear();
        BOOL saved = TRUE;
        if (c.sizeLimit) {
            // Holds for root too: no file this process writes may grow past 16 bytes.
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit tiny = old;
            tiny.rlim_cur = 16;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
            saved = doc.OnSaveDocument(c.path);
            setrlimit(RLIMIT_FSIZE, &old);
        } else {
            saved = doc.OnSaveDocument(c.path);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(g_prompts, std::vector<std::string>{c.told});
        EXPECT_FALSE(std::filesystem::exists("big.sql"));
    }
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tw-"), std::string::npos) << "no temporary left";
}

// A save that never ends: what it wrote so far stays in its temporary file
// until its process is killed.
class EndlessSaveDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        if (!ar.IsStoring())
            return;
        const std::string chunk(1 << 20, 'x');
        ar.Write(chunk.data(), static_cast<UINT>(chunk.size()));
        ar.Flush();
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(60));
    }
};

TEST(KilledSaveVictim, SavesForever)
{
    const char* path = getenv("TW_ENDLESS_SAVE_FILE");
    if (!path)
        GTEST_SKIP() << "run by the killed-save test";
    EndlessSaveDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.OnSaveDocument(path);
}

// The folder's files other than the scripts a user put there.
std::vector<std::string> Leftovers(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "script.sql" && name != "other.sql")
            names.push_back(name);
    }
    return names;
}

// A save cut short by the end of its process leaves its temporary file; the
// next open or save in that folder removes it, but never the temporary of a
// save still at work in another instance.
TEST(DocumentStorageTest, ASaveKilledLeavesNothingPastTheNextOpenOfItsFolder)
{
    using Next = std::function<BOOL(LinesDoc&, const std::string& dir)>;
    auto in = [](const std::string& dir, const char* name) { return CString((dir + "/" + name).c_str()); };
    const struct {
        const char* name;
        Next next;
    } cases[] = {
        {"opening the script",
         [&](LinesDoc& doc, const std::string& dir) { return doc.OnOpenDocument(in(dir, "script.sql")); }},
        {"saving the script",
         [&](LinesDoc& doc, const std::string& dir) { return doc.OnSaveDocument(in(dir, "script.sql")); }},
        {"saving another script beside it",
         [&](LinesDoc& doc, const std::string& dir) { return doc.OnSaveDocument(in(dir, "other.sql")); }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = "killedsave" + std::to_string(round++);
        std::filesystem::create_directories(dir);
        LinesDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.lines.Add("one");
        ASSERT_TRUE(doc.OnSaveDocument(CString((dir + "/script.sql").c_str())));
        const pid_t writer =
            tw::test::StartInstance("KilledSaveVictim.SavesForever", {{"TW_ENDLESS_SAVE_FILE", dir + "/script.sql"}});
        ASSERT_GT(writer, 0);
        // A failed step does not leave the other instance waiting for ever.
        bool waited = false;
        const std::shared_ptr<void> ender(nullptr, [&waited, writer](void*) {
            if (!waited) {
                kill(writer, SIGKILL);
                tw::test::WaitInstance(writer);
            }
        });
        for (int wait = 0; wait < 10000 && Leftovers(dir).empty(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(Leftovers(dir).size(), 1u) << "the other instance is saving";

        EXPECT_TRUE(c.next(doc, dir));
        EXPECT_EQ(Leftovers(dir).size(), 1u) << "a save still at work keeps its file";

        kill(writer, SIGKILL);
        EXPECT_EQ(tw::test::WaitInstance(writer), 128 + SIGKILL);
        waited = true;
        EXPECT_TRUE(c.next(doc, dir));
        EXPECT_EQ(Leftovers(dir), std::vector<std::string>{});
        LinesDoc reopened;
        reopened.m_bAutoDelete = FALSE;
        ASSERT_TRUE(reopened.OnOpenDocument(CString((dir + "/script.sql").c_str())));
        ASSERT_EQ(reopened.lines.GetSize(), 1);
        EXPECT_STREQ(reopened.lines[0], "one") << "the killed save left the script as it was";
    }
}

// Closing the main window ends the thread's message loop: the frame's own
// clean-up must not forget it is the main window before the quit is posted.
TEST_F(FrameDocViewTest, ClosingTheMainFramePostsTheQuit)
{
    doc->SetModifiedFlag(FALSE);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(frameHwnd));
    EXPECT_EQ(TheApp().m_pMainWnd, nullptr);
    MSG msg;
    EXPECT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
