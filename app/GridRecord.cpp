/*
 * Packs a row of values into a zero-based, one-dimensional SAFEARRAY of VARIANTs wrapped in a
 * _variant_t. It then appends that record to a grid dataset, turning a thrown MFC exception into a
 * message box.
 */
#include "app/GridRecord.h"

#include "platform/com/SafeArray.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"

_variant_t GridRecordOf(const std::vector<_variant_t>& values)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<_variant_t*>(&values[static_cast<size_t>(i)]));
    VARIANT record;
    VariantInit(&record);
    record.vt = VT_ARRAY | VT_VARIANT;
    record.parray = array;
    // Passing false attaches the VARIANT without copying it, so the returned value owns the array.
    return _variant_t(record, false);
}

void AppendGridRecord(CdxDBGridDataset& dataset, const std::vector<_variant_t>& values, CWnd* owner)
{
    const _variant_t record = GridRecordOf(values);
    try {
        dataset.AppendRecord(record);
    } catch (CException* pError) {
        // The exception is freed before the box is shown; the record is dropped and nothing is
        // thrown on.
        pError->Delete();
        if (owner != nullptr)
            owner->MessageBox("Error with AppendRecord()", nullptr, MB_OK);
        else
            AfxMessageBox("Error with AppendRecord()", MB_OK);
    }
}
