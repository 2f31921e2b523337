// Records for the data grid: a row of values as the one VARIANT array the
// grid's AppendRecord takes, and appending one while a grid is filled.
#pragma once

#include <vector>

#include "platform/com/ComVariant.h"
#include "session/dxDBGridDataset.h"

class CWnd;

// A VT_ARRAY | VT_VARIANT value holding copies of the values, in order.
_variant_t GridRecordOf(const std::vector<_variant_t>& values);

// Appends one record of values to a grid's dataset. A record the grid refuses
// is reported ("Error with AppendRecord()") in a box, the owner's when one is
// given, the application's otherwise, and the filling goes on.
void AppendGridRecord(CdxDBGridDataset& dataset, const std::vector<_variant_t>& values, CWnd* owner = nullptr);
