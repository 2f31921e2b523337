/*
 * Builds the registry paths of pages and items and sends a snippet's text to the editor the user
 * is working in. TextToInsert uses an item's Opt value to choose between its File and Content
 * values. InsertionTarget finds the edit control of the active MDI child, and
 * InsertIntoActiveEditor combines the two.
 */
#include "scripts/SnippetStore.h"

#include "editctrl/KtvPEditCtrl.h"
#include "editctrl/KtvPEditView.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "session/ChildFrame.h"
#include "session/VelQryViews.h"
#include "ui/frames/KtvPRegistry.h"

namespace snippets {

namespace {
// Must match repository::kTitlePrefix; it is 18 characters long, which is the count
// InsertionTarget compares.
constexpr const char* kRepositoryTitlePrefix = "Repository File - ";

CKtvPEditCtrl* SnippetEditOf(CView* pView)
{
    // Null for any view that is not an edit view, so such windows get no snippet.
    auto* pEditView = dynamic_cast<CKtvPEditView*>(pView);
    return pEditView != nullptr ? pEditView->GetEditCtrl() : nullptr;
}
}  // namespace

// For page "SQL" this gives kRootKey + "\SQL", and ItemKey(“SQL”, "sel") appends "\sel" to that.
CString PageKey(const CString& strPage) { return CString(kRootKey) + "\\" + strPage; }

CString ItemKey(const CString& strPage, const CString& strItem) { return PageKey(strPage) + "\\" + strItem; }

CString TextToInsert(const CString& strPage, const CString& strItem)
{
    CString text;
    {
        CKtvPRegistry registry(FALSE, TRUE);
        if (registry.Open(ItemKey(strPage, strItem))) {
            DWORD dwOpt = 0;
            // A missing Opt value counts as 0, which selects the Content value.
            if (!registry.Read(strItem + kOptSuffix, dwOpt))
                dwOpt = 0;
            if (!registry.Read(strItem + (dwOpt != 0 ? kFileSuffix : kContentSuffix), text))
                text.Empty();
        }
    }
    // An empty or missing value, or an item key that does not open, gives the item's name.
    return text.IsEmpty() ? strItem : text;
}

CKtvPEditCtrl* InsertionTarget(CMDIFrameWnd* pMainWnd)
{
    if (pMainWnd == nullptr)
        return nullptr;
    CMDIChildWnd* pChild = pMainWnd->MDIGetActive();
    if (pChild == nullptr)
        return nullptr;
    CDocument* pDoc = pChild->GetActiveDocument();
    // A repository window is recognised by its document title alone; its active view is used even
    // when that view is no edit view, and then the result is null.
    if (pDoc != nullptr && pDoc->GetTitle().Left(18) == kRepositoryTitlePrefix)
        return SnippetEditOf(pChild->GetActiveView());
    auto* pQuery = dynamic_cast<CChildFrame*>(pChild);
    if (pQuery == nullptr || pQuery->m_pQueryView == nullptr)
        return nullptr;
    // The query view's active tab names its kind in its window text, and only the three kinds
    // below take snippets.
    CView* pTab = pQuery->m_pQueryView->GetActiveView();
    if (pTab == nullptr)
        return nullptr;
    CString kind;
    pTab->GetWindowText(kind);
    if (kind != "CMDEdit" && kind != "BatchEdit" && kind != "EditMode")
        return nullptr;
    return SnippetEditOf(pTab);
}

BOOL InsertIntoActiveEditor(CMDIFrameWnd* pMainWnd, const CString& strText)
{
    CKtvPEditCtrl* pEdit = InsertionTarget(pMainWnd);
    // An empty text is refused here, so no call is made to the editor.
    if (pEdit == nullptr || strText.IsEmpty())
        return FALSE;
    // At the caret, beside a selection and never over it, so emptying the
    // undo list in place of a step takes no text from the user.
    return pEdit->InsertText(strText, pEdit->GetCaretOffset(), TRUE, TRUE, TRUE, FALSE, TRUE);
}

}  // namespace snippets
