/*
 * Implements the column wrappers, each call being one dispatch call by a fixed id on one of the
 * control's objects: the pick-list strings, a column's editor, a column, or the column collection.
 * A getter and a setter of the same property share an id and differ only in the invoke flag that
 * the framework's GetProperty and SetProperty use. Calls that yield an object return a fresh
 * wrapper, so a column found through the collection can be set at once. No state is kept between
 * calls.
 */
#include "session/dxDBGridColumns.h"

#include "session/dxDBGridCalls.h"

LONG CdxDBGridStrings::GetCount()
{
    return dxdbgrid::LongProperty(*this, 1);
}

LONG CdxDBGridStrings::Add(LPCTSTR lpszText)
{
    // VTS_BSTR lets the text go in as an LPCTSTR; the framework makes the BSTR for the call and
    // frees it afterwards.
    static const BYTE params[] = VTS_BSTR;
    LONG result = 0;
    InvokeHelper(10, DISPATCH_METHOD, VT_I4, &result, params, lpszText);
    return result;
}

void CdxDBGridStrings::Clear()
{
    dxdbgrid::Method(*this, 14);
}

CdxDBGridStrings CdxDBGridColumnEditor::GetItems()
{
    return dxdbgrid::ObjectProperty<CdxDBGridStrings>(*this, 151);
}

void CdxDBGridColumnEditor::SetProperty152(BOOL bNewValue)
{
    SetProperty(152, VT_BOOL, bNewValue);
}

void CdxDBGridColumnEditor::SetProperty153(BOOL bNewValue)
{
    SetProperty(153, VT_BOOL, bNewValue);
}

void CdxDBGridColumn::SetProperty1(LONG nNewValue)
{
    SetProperty(1, VT_I4, nNewValue);
}

CString CdxDBGridColumn::GetCaption()
{
    CString result;
    // For a VT_BSTR result the framework fills the CString and frees the BSTR, so the caller has
    // nothing to release.
    GetProperty(4, VT_BSTR, &result);
    return result;
}

void CdxDBGridColumn::SetCaption(LPCTSTR lpszNewValue)
{
    SetProperty(4, VT_BSTR, lpszNewValue);
}

void CdxDBGridColumn::SetName(LPCTSTR lpszNewValue)
{
    SetProperty(14, VT_BSTR, lpszNewValue);
}

void CdxDBGridColumn::SetProperty19(LONG nNewValue)
{
    SetProperty(19, VT_I4, nNewValue);
}

void CdxDBGridColumn::SetProperty24(BOOL bNewValue)
{
    SetProperty(24, VT_BOOL, bNewValue);
}

void CdxDBGridColumn::SetProperty25(LONG nNewValue)
{
    SetProperty(25, VT_I4, nNewValue);
}

LONG CdxDBGridColumn::GetWidth()
{
    return dxdbgrid::LongProperty(*this, 37);
}

void CdxDBGridColumn::SetWidth(LONG nNewValue)
{
    SetProperty(37, VT_I4, nNewValue);
}

CString CdxDBGridColumn::GetFieldName()
{
    CString result;
    GetProperty(45, VT_BSTR, &result);
    return result;
}

void CdxDBGridColumn::SetFieldName(LPCTSTR lpszNewValue)
{
    SetProperty(45, VT_BSTR, lpszNewValue);
}

void CdxDBGridColumn::SetProperty46(LONG nNewValue)
{
    SetProperty(46, VT_I4, nNewValue);
}

void CdxDBGridColumn::SetValueGrayed(LPCTSTR lpszNewValue)
{
    SetProperty(58, VT_BSTR, lpszNewValue);
}

LONG CdxDBGridColumn::GetIndex()
{
    return dxdbgrid::LongProperty(*this, 47);
}

CdxDBGridColumn CdxDBGridColumn::GetProperty49()
{
    return dxdbgrid::ObjectProperty<CdxDBGridColumn>(*this, 49);
}

CdxDBGridColumn CdxDBGridColumn::GetProperty50()
{
    return dxdbgrid::ObjectProperty<CdxDBGridColumn>(*this, 50);
}

void CdxDBGridColumn::SetProperty105(LONG nNewValue)
{
    SetProperty(105, VT_I4, nNewValue);
}

CdxDBGridColumnEditor CdxDBGridColumn::GetEditor()
{
    return dxdbgrid::ObjectProperty<CdxDBGridColumnEditor>(*this, 53);
}

void CdxDBGridColumn::CallMethod64()
{
    dxdbgrid::Method(*this, 64);
}

void CdxDBGridColumn::SetProperty115(BOOL bNewValue)
{
    SetProperty(115, VT_BOOL, bNewValue);
}

CdxDBGridColumn CdxDBGridColumns::GetItem(LONG nIndex)
{
    // Dispatch id 0 is the standard DISPID_VALUE, the collection's default member, so this reads
    // an item the way Columns(n) would in a script.
    return dxdbgrid::ObjectItem<CdxDBGridColumn>(*this, 0, nIndex);
}

LONG CdxDBGridColumns::GetCount()
{
    return dxdbgrid::LongProperty(*this, 1);
}

CdxDBGridColumn CdxDBGridColumns::Add(LONG nKind)
{
    static const BYTE params[] = VTS_I4;
    // The kind is sent as VT_I4, and the new column comes back as its own wrapper, ready for the
    // Set calls.
    return dxdbgrid::ObjectMethod<CdxDBGridColumn>(*this, 2, params, nKind);
}

void CdxDBGridColumns::DestroyColumns()
{
    dxdbgrid::Method(*this, 317);
}

CdxDBGridColumn CdxDBGridColumns::ColumnByName(LPCTSTR lpszName)
{
    static const BYTE params[] = VTS_BSTR;
    // ColumnByName and ColumnByFieldName differ only in their dispatch id; both send their key as
    // a BSTR.
    return dxdbgrid::ObjectMethod<CdxDBGridColumn>(*this, 321, params, lpszName);
}

CdxDBGridColumn CdxDBGridColumns::ColumnByFieldName(LPCTSTR lpszFieldName)
{
    static const BYTE params[] = VTS_BSTR;
    return dxdbgrid::ObjectMethod<CdxDBGridColumn>(*this, 322, params, lpszFieldName);
}

void CdxDBGridColumns::CallMethod332()
{
    dxdbgrid::Method(*this, 332);
}
