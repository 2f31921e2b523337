/*
 * Implements the dataset wrappers as dispatch calls by fixed id: the dataset with its navigation
 * and editing methods, its settings object, and its field definitions. Most of these calls take no
 * argument. Those that do describe their arguments with VTS strings for InvokeHelper. AppendRecord
 * is the one call that tries IDispatch::Invoke directly before falling back to the helper.
 */
#include "session/dxDBGridDataset.h"

#include "session/dxDBGridCalls.h"

void CdxDBGridDatasetSettings::SetProperty1104(LONG nNewValue)
{
    SetProperty(1104, VT_I4, nNewValue);
}

void CdxDBGridDatasetSettings::SetProperty1105(LONG nNewValue)
{
    SetProperty(1105, VT_I4, nNewValue);
}

void CdxDBGridDatasetSettings::SetProperty1106(LONG nNewValue)
{
    SetProperty(1106, VT_I4, nNewValue);
}

void CdxDBGridDatasetSettings::CallMethod1111()
{
    dxdbgrid::Method(*this, 1111);
}

void CdxDBGridDatasetSettings::CallMethod1113(LONG nValue)
{
    dxdbgrid::MethodWithLong(*this, 1113, nValue);
}

BOOL CdxDBGridDatasetSettings::GetUpdatesPending()
{
    BOOL bPending = FALSE;
    // With VT_BOOL the framework stores the control's VARIANT_BOOL as a BOOL, nonzero meaning
    // true.
    GetProperty(1114, VT_BOOL, &bPending);
    return bPending;
}

void CdxDBGridFieldDefs::Add(LPCTSTR lpszName, LONG nType, LONG nSize)
{
    static const BYTE params[] = VTS_BSTR VTS_I4 VTS_I4;
    // Three positional arguments in this order: the name as a BSTR, then the type and the size as
    // VT_I4.
    InvokeHelper(1201, DISPATCH_METHOD, VT_EMPTY, nullptr, params, lpszName, nType, nSize);
}

void CdxDBGridDataset::SetActive(BOOL bNewValue)
{
    SetProperty(1001, VT_BOOL, bNewValue);
}

void CdxDBGridDataset::Close()
{
    dxdbgrid::Method(*this, 1005);
}

void CdxDBGridDataset::Open()
{
    dxdbgrid::Method(*this, 1012);
}

LONG CdxDBGridDataset::GetRecordCount()
{
    return dxdbgrid::LongProperty(*this, 1020);
}

void CdxDBGridDataset::Append()
{
    dxdbgrid::Method(*this, 1024);
}

void CdxDBGridDataset::AppendRecord(const VARIANT& values)
{
    // Called once per row of a result: the argument goes on the stack rather
    // than through the general helper's argument lists. A refused record is
    // offered again through that helper, which raises the failure as every
    // wrapper call does (a refused record changes nothing in the grid).
    if (m_lpDispatch != nullptr) {
        // A bitwise copy shares the caller's data without owning it. It is therefore not cleared
        // here, and Invoke only reads it.
        VARIANT argument = values;
        // One positional argument and no named ones. No result, exception info or argument-error
        // slot is requested, so a failure shows only in the HRESULT.
        DISPPARAMS params{&argument, nullptr, 1, 0};
        if (SUCCEEDED(m_lpDispatch->Invoke(1025, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr)))
            return;
    }
    static const BYTE params[] = VTS_VARIANT;
    // VTS_VARIANT expects a pointer to the VARIANT, hence the address of the argument.
    InvokeHelper(1025, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &values);
}

void CdxDBGridDataset::Delete()
{
    dxdbgrid::Method(*this, 1027);
}

void CdxDBGridDataset::DisableControls()
{
    dxdbgrid::Method(*this, 1028);
}

void CdxDBGridDataset::Edit()
{
    dxdbgrid::Method(*this, 1029);
}

void CdxDBGridDataset::EnableControls()
{
    dxdbgrid::Method(*this, 1030);
}

void CdxDBGridDataset::First()
{
    dxdbgrid::Method(*this, 1035);
}

void CdxDBGridDataset::MoveToRecord(const VARIANT& record)
{
    static const BYTE params[] = VTS_VARIANT;
    InvokeHelper(1039, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &record);
}

void CdxDBGridDataset::Last()
{
    dxdbgrid::Method(*this, 1043);
}

void CdxDBGridDataset::Next()
{
    dxdbgrid::Method(*this, 1045);
}

void CdxDBGridDataset::Post()
{
    dxdbgrid::Method(*this, 1046);
}

void CdxDBGridDataset::Prior()
{
    dxdbgrid::Method(*this, 1047);
}

CdxDBGridDatasetSettings CdxDBGridDataset::GetSettings()
{
    return dxdbgrid::ObjectProperty<CdxDBGridDatasetSettings>(*this, 1053);
}

CdxDBGridFieldDefs CdxDBGridDataset::GetFieldDefs()
{
    return dxdbgrid::ObjectProperty<CdxDBGridFieldDefs>(*this, 1060);
}

void CdxDBGridDataset::SetFieldValue(LPCTSTR lpszFieldName, const VARIANT& value)
{
    static const BYTE params[] = VTS_BSTR VTS_VARIANT;
    // A property put with the field name as its index: the name comes first as a BSTR, then a
    // pointer to the value's VARIANT.
    InvokeHelper(1064, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, lpszFieldName, &value);
}
