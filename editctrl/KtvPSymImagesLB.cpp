/*
 * A list whose items each carry one character code: a printable key moves the highlight to the
 * next item whose text begins with that character, and choosing an item types its character into
 * the edit control, over any selection there.
 */
#include "editctrl/KtvPSymImagesLB.h"

#include "editctrl/KtvPEditCtrl.h"
#include "editctrl/KtvPIntelliSenseData.h"

IMPLEMENT_DYNCREATE(CKtvPSymImagesLB, CKtvPBaseIntelliSenseLB)

BEGIN_MESSAGE_MAP(CKtvPSymImagesLB, CKtvPBaseIntelliSenseLB)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CKtvPSymImagesLB::InsertSelection()
{
    CKtvPEditCtrl* pEdit = GetEditCtrl();
    const CKtvPIntelliSenseData* pItem = GetItem(GetCurSel());
    // An item whose code is 0 inserts nothing.
    if (pEdit == nullptr || pItem == nullptr || pItem->m_nData == 0)
        return;
    if (pEdit->HasSelection())
        pEdit->RemoveSelection(FALSE, TRUE, FALSE);
    const TCHAR text[2] = {static_cast<TCHAR>(pItem->m_nData), '\0'};
    pEdit->InsertText(text, -1, TRUE);
}

int CKtvPSymImagesLB::FindNextBeginningWith(TCHAR ch) const
{
    const int count = GetCount();
    const int current = GetCurSel();
    for (int step = 1; step <= count; ++step) {
        // The search starts after the current item and wraps, so the current one is tried last:
        // with 5 items and item 3 selected the order is 4, 0, 1, 2, 3; with none selected (-1) it
        // starts at 0.
        const int index = (current + step + count) % count;
        const CKtvPIntelliSenseData* pItem = GetItem(index);
        if (pItem != nullptr && !pItem->m_strText.IsEmpty() && pItem->m_strText[0] == ch)
            return index;
    }
    return -1;
}

void CKtvPSymImagesLB::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!HandleChoiceKey(nChar, nRepCnt, nFlags))
        CKtvPBaseIntelliSenseLB::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKtvPSymImagesLB::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (PassCharAfterClose(nChar, nRepCnt, nFlags))
        return;
    // Control characters and anything above 127 are dropped here and change nothing.
    if (nChar < 32 || nChar > 127 || GetCount() == 0)
        return;
    const int found = FindNextBeginningWith(static_cast<TCHAR>(nChar));
    if (found >= 0)
        SetCurSel(found);
}
