// The tool windows: an MDI child under a caption bar whose client area is a
// two-row splitter; the main frame's tool commands put the tool's own views
// into the two panes. The document only names the tool.
#pragma once

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CSplitterWnd.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/afxmsg.h"
#include "ui/controls/KtvPCaptionBar.h"
#include "ui/frames/KtvPMDIChildWnd.h"

class CCmdUI;

// The documents' titles while a tool window is being built, before its views
// are in place and the window caption replaces them.
constexpr const char* TOOLDOC_EXTPROP = "ExtendedProperty";
constexpr const char* TOOLDOC_LOCKPROCESS = "LockProcess";
constexpr const char* TOOLWND_EXTPROP_CAPTION = "Extended Property Editor";

// The caption bar's control id and its first picture.
constexpr UINT ID_TOOL_CAPTION_BAR = 9201;
constexpr UINT IDB_TOOL_CAPTION = 604;
constexpr UINT IDB_PROCMON_CAPTION = 605;
constexpr UINT IDB_EXTPROP_CAPTION = 615;

// The caption bar's colours: red text on green, a blue border.
constexpr COLORREF kToolCaptionText = RGB(255, 0, 0);
constexpr COLORREF kToolCaptionBackground = RGB(51, 255, 102);
constexpr COLORREF kToolCaptionBorder = RGB(0, 0, 255);

// A tool view holding edits of its own that closing would lose.
class CToolPendingWork {
public:
    virtual ~CToolPendingWork() = default;
    // Offers to save unsaved edits; FALSE when they must stay (the save failed,
    // or the user cancelled where bMayCancel offers Cancel).
    virtual BOOL SaveOrDropEdits(BOOL bMayCancel) = 0;
};

class CToolDoc : public CDocument {
    DECLARE_DYNCREATE(CToolDoc)
public:
    CToolDoc() = default;
    BOOL OnNewDocument() override;
    // Tools have no file to save: only a view's pending edits are asked about.
    BOOL SaveModified() override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CToolChildFrame : public CKtvPMDIChildWnd {
    DECLARE_DYNCREATE(CToolChildFrame)
public:
    CToolChildFrame() = default;
    ~CToolChildFrame() override;

    CSplitterWnd m_wndSplitter;
    BOOL m_bSplitterReady = FALSE;
    CKtvPCaptionBar m_wndCaptionBar;
    // The views in row 0 and row 1; the main frame's tool commands keep them
    // naming the live panes when they replace the views.
    CView* m_pUpperView = nullptr;
    CView* m_pLowerView = nullptr;

    // Replaces the caption bar's picture (a bitmap resource, skipped when it
    // cannot be loaded) and text, and paints the bar in the tool colours.
    void DressCaptionBar(UINT nBitmap, COLORREF clrTransparent, LPCTSTR lpszText);
    // Replaces the caption bar's text and redraws the bar.
    void SetCaptionText(LPCTSTR lpszText);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnUpdateFileCommands(CCmdUI* pCmdUI);
    void OnFileSave();
    DECLARE_MESSAGE_MAP()
};

// The template's view and the upper pane's placeholder: draws nothing and
// leaves its background as it was.
class CToolNoUseMainView : public CView {
    DECLARE_DYNCREATE(CToolNoUseMainView)
public:
    CToolNoUseMainView() = default;
    void OnDraw(CDC* pDC) override;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

class CMultiDocTemplate;

namespace tw::servertools {

// The application's tool-window template: resource 130, CToolDoc,
// CToolChildFrame and CToolNoUseMainView. It never opens files.
CMultiDocTemplate* MakeToolTemplate();

}  // namespace tw::servertools

namespace tw::servertools {

// What a tool command opens: the document's title while the window is being
// built, the caption bar's picture and hint, the two views, the window's
// caption and the question asked when the views cannot be made.
struct ToolWindowKind {
    LPCTSTR lpszDocTitle;
    UINT nCaptionBitmap;
    COLORREF clrTransparent;
    LPCTSTR lpszHint;
    CRuntimeClass* pUpperView;
    CRuntimeClass* pLowerView;
    LPCTSTR lpszCaption;
    LPCTSTR lpszFailure;
};

}  // namespace tw::servertools
