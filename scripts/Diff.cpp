/*
 * Wraps the text compare control in a framework window. Create registers the control's classes
 * once per process and then creates the control by its CLSID. Each setter and GetText passes one
 * value through the control's dispatch properties, by the control's dispatch ids.
 */
#include "scripts/Diff.h"

#include "platform/controls/compare/CompareControl.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/COleDispatchDriver.h"

IMPLEMENT_DYNCREATE(CDiff, CWnd)

CLSID const& CDiff::GetClsid() { return CLSID_TextCompare; }

BOOL CDiff::Create(LPCTSTR /*lpszClassName*/, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID, CCreateContext* /*pContext*/)
{
    // The comma expression runs RegisterClasses once, on the first Create, and the static stores
    // true.
    static const bool registered = (tw::compare::RegisterClasses(), true);
    (void)registered;
    // The class name and create context are ignored; the CLSID alone chooses the control.
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CDiff::SetFormat(LPCTSTR lpszFormat) { SetProperty(tw::compare::kDispFormat, VT_BSTR, lpszFormat); }

void CDiff::SetIgnoreFlags(LPCTSTR lpszFlags) { SetProperty(tw::compare::kDispIgnoreFlags, VT_BSTR, lpszFlags); }

void CDiff::SetContextLines(long nLines) { SetProperty(tw::compare::kDispContextLines, VT_I4, nLines); }

void CDiff::SetCompareFile(LPCTSTR lpszPath) { SetProperty(tw::compare::kDispCompareFile, VT_BSTR, lpszPath); }

void CDiff::SetToFile(LPCTSTR lpszPath) { SetProperty(tw::compare::kDispToFile, VT_BSTR, lpszPath); }

CString CDiff::GetText()
{
    CString text;
    // The property's BSTR arrives converted into the CString.
    GetProperty(tw::compare::kDispText, VT_BSTR, &text);
    return text;
}
