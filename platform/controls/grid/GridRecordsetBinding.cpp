#include "platform/controls/grid/GridRecordsetBinding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/ado/ValueMapping.h"
#include "platform/com/Bstr.h"
#include "platform/controls/grid/GridRowPage.h"

namespace tw::grid {

namespace gridbinding_detail {

std::string ErrorText(const _com_error& error)
{
    const _bstr_t description = error.Description();
    const char* text = description;
    return text && *text ? std::string(text) : std::string("The recordset refused the call.");
}

std::optional<std::string> ValueText(const _variant_t& value)
{
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return std::nullopt;
    // A bit reads 1 or 0, as the results grid and the server write it (not the -1 of a true boolean's text).
    if (value.vt == VT_BOOL)
        return std::string(value.boolVal != VARIANT_FALSE ? "1" : "0");
    // Money with its four decimals, as the results grid and the server write it.
    if (value.vt == VT_CY) {
        const long long units = value.cyVal.int64;
        const unsigned long long magnitude =
            units < 0 ? 0ull - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
        char text[32];
        std::snprintf(text, sizeof text, "%s%llu.%04llu", units < 0 ? "-" : "", magnitude / 10000, magnitude % 10000);
        return std::string(text);
    }
    // A text is read whole: a NUL in it is shown, not taken for its end.
    if (value.vt == VT_BSTR)
        return tw::BstrToUtf8(value.bstrVal);
    _bstr_t text = static_cast<_bstr_t>(value);
    return tw::BstrToUtf8(text.GetBSTR());
}

std::string DecimalTextAtScale(const DECIMAL& value, int scale)
{
    using Magnitude = unsigned __int128;
    Magnitude magnitude = Magnitude(value.Hi32) << 64 | value.Lo64;
    int places = value.scale;
    // Places beyond the column's are rounded half away from zero, as the server stores them.
    for (; places > scale; --places) {
        const unsigned last = unsigned(magnitude % 10);
        magnitude = magnitude / 10 + (last >= 5 ? 1 : 0);
    }
    std::string digits;
    for (; magnitude > 0; magnitude /= 10)
        digits.insert(digits.begin(), char('0' + unsigned(magnitude % 10)));
    const bool negative = value.sign == DECIMAL_NEG && !digits.empty();
    digits.append(size_t(scale - places), '0');
    if (digits.size() <= size_t(scale))
        digits.insert(0, size_t(scale) + 1 - digits.size(), '0');
    if (scale > 0)
        digits.insert(digits.size() - size_t(scale), ".");
    return negative ? "-" + digits : digits;
}

std::optional<std::string> FieldText(ADODB::Field* field)
{
    const _variant_t value = field->GetValue();
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return std::nullopt;
    // An exact number shows every place its column keeps, as the results
    // grid shows it, also one just typed with fewer: "1.50" in a decimal(9,2),
    // not "1.5"; money with its four.
    const ADODB::DataTypeEnum type = field->GetType();
    if (type == ADODB::adCurrency && value.vt != VT_CY) {
        _variant_t money;
        if (SUCCEEDED(VariantChangeType(&money, &value, 0, VT_CY)))
            return ValueText(money);
    }
    if (type == ADODB::adDecimal || type == ADODB::adNumeric) {
        _variant_t exact;
        if (SUCCEEDED(VariantChangeType(&exact, &value, 0, VT_DECIMAL)))
            return DecimalTextAtScale(exact.decVal, std::min(int(field->GetNumericScale()), 38));
    }
    return ValueText(value);
}

// "row 3", "rows 1 and 2", "rows 1, 2 and 4": grid rows counted from 1.
std::string RowList(const std::vector<int>& rows)
{
    constexpr size_t kNamed = 8;
    std::string text = rows.size() == 1 ? "row " : "rows ";
    const size_t named = std::min(rows.size(), kNamed);
    for (size_t i = 0; i < named; ++i) {
        if (i > 0)
            text += i + 1 == named && named == rows.size() ? " and " : ", ";
        text += std::to_string(rows[i] + 1);
    }
    if (named < rows.size())
        text += " and " + std::to_string(rows.size() - named) + " more";
    return text;
}

std::string Capitalized(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace gridbinding_detail

using gridbinding_detail::Capitalized;
using gridbinding_detail::ErrorText;
using gridbinding_detail::RowList;
using gridbinding_detail::FieldText;

GridRecordsetBinding::~GridRecordsetBinding()
{
    Unbind();
}

bool GridRecordsetBinding::Bind(ADODB::_Recordset* recordset, std::string& error)
{
    Unbind();
    if (!recordset) {
        error = "No recordset was given.";
        return false;
    }
    recordset_ = recordset;
    if (!Load(error)) {
        Unbind();
        return false;
    }
    return true;
}

void GridRecordsetBinding::Unbind()
{
    if (!recordset_)
        return;
    model_.SetRecordWriter(nullptr);
    recordset_ = nullptr;
    bookmarks_.clear();
    states_.clear();
    untyped_.clear();
}

bool GridRecordsetBinding::Load(std::string& error)
{
    model_.SetRecordWriter(nullptr);
    model_.Close();
    bookmarks_.clear();
    states_.clear();
    untyped_.clear();
    appended_ = false;
    changed_ = false;
    try {
        if (recordset_->GetState() == ADODB::adStateClosed) {
            error = "The recordset is not open.";
            return false;
        }
        ADODB::FieldsPtr fields = recordset_->GetFields();
        const long count = fields->GetCount();
        GridDataset& dataset = model_.Dataset();
        dataset.ClearFields();
        for (long i = 0; i < count; ++i) {
            ADODB::FieldPtr field = fields->GetItem(_variant_t(i));
            const _bstr_t name = field->GetName();
            const char* utf8 = name;
            dataset.AddField({utf8 ? utf8 : "", FieldType::String, int(field->GetDefinedSize())});
        }
        model_.DisableControls();
        cut_ = false;
        if (budget_)
            budget_->Release();
        if (!recordset_->GetBOF() || !recordset_->GetEOF())
            recordset_->MoveFirst();
        for (; !recordset_->GetEOF(); recordset_->MoveNext()) {
            std::vector<std::optional<std::string>> cells;
            size_t textBytes = 0;
            for (long i = 0; i < count; ++i) {
                cells.push_back(FieldText(fields->GetItem(_variant_t(i))));
                textBytes += cells.back() ? cells.back()->size() : 0;
            }
            // The row's text in the grid, its bookmark, and its values as the recordset keeps them.
            const int64_t rowBytes = int64_t(GridRowPage::BytesForRow(size_t(count), textBytes) + sizeof(_variant_t) +
                                             size_t(count) * sizeof(VARIANT) + 2 * textBytes);
            if (budget_ && !budget_->Take(rowBytes)) {
                cut_ = true;
                // The rows not read stay on the server: their statement ends there.
                try {
                    recordset_->Cancel();
                } catch (const _com_error&) {
                }
                break;
            }
            std::vector<std::optional<std::string_view>> views(cells.begin(), cells.end());
            dataset.Append(views);
            bookmarks_.push_back(recordset_->GetBookmark());
            states_.push_back(RowSaveState::Saved);
            untyped_.push_back(false);
        }
        model_.EnableControls();
    } catch (const _com_error& failure) {
        while (model_.ControlsDisabled())
            model_.EnableControls();
        error = ErrorText(failure);
        return false;
    }
    model_.Open();
    model_.SetRecordWriter(this);
    model_.MoveTo(0);
    return true;
}

bool GridRecordsetBinding::Save(std::string& error)
{
    if (!recordset_) {
        error = "The grid is not bound to a recordset.";
        return false;
    }
    model_.Post();
    DropUntypedRows();
    std::vector<int> sent;
    for (size_t row = 0; row < states_.size(); ++row)
        if (states_[row] != RowSaveState::Saved)
            sent.push_back(int(row));
    try {
        recordset_->UpdateBatch(ADODB::adAffectAll);
    } catch (const _com_error& failure) {
        error = SettleRefusedSave(sent, ErrorText(failure));
        model_.Changed();
        return false;
    }
    states_.assign(states_.size(), RowSaveState::Saved);
    model_.Changed();
    changed_ = false;
    if (sent.empty() || (!appended_ && !WorksOutValues()))
        return true;
    // The rows written are read again as the table now holds them, so that
    // the values the query works out from them (an expression over a changed
    // column, the identity and defaults of an appended row) show what the
    // server gives, and an appended row can be changed again at once; the
    // focus stays on its row.
    const int focused = model_.Selection().Focused();
    try {
        ReadAgain();
    } catch (const _com_error& failure) {
        error = ErrorText(failure);
        return false;
    }
    if (!Load(error))
        return false;
    model_.MoveTo(focused);
    return true;
}

void GridRecordsetBinding::DropUntypedRows()
{
    int focused = model_.Selection().Focused();
    bool dropped = false;
    for (int row = int(untyped_.size()) - 1; row >= 0; --row) {
        if (!untyped_[size_t(row)] || !model_.DeleteRow(row))
            continue;
        dropped = true;
        if (focused > row)
            --focused;
    }
    if (dropped && model_.Dataset().RowCount() > 0)
        model_.MoveTo(std::clamp(focused, 0, model_.Dataset().RowCount() - 1));
}

std::string GridRecordsetBinding::SettleRefusedSave(const std::vector<int>& sent, const std::string& reason)
{
    // The rows before the refused one are in the table; it and the rows after it are not.
    std::vector<int> saved;
    std::vector<int> unsent;
    int refused = -1;
    for (int row : sent) {
        long status = ADODB::adRecModified;
        try {
            recordset_->PutBookmark(bookmarks_[size_t(row)]);
            status = recordset_->GetStatus();
        } catch (const _com_error&) {
            // A row that cannot say stays to be saved: saving it again is safe, losing it is not.
        }
        if (status & (ADODB::adRecIntegrityViolation | ADODB::adRecConcurrencyViolation)) {
            states_[size_t(row)] = RowSaveState::Refused;
            refused = refused < 0 ? row : refused;
        } else if (status & (ADODB::adRecNew | ADODB::adRecModified)) {
            states_[size_t(row)] = RowSaveState::Pending;
            unsent.push_back(row);
        } else {
            states_[size_t(row)] = RowSaveState::Saved;
            saved.push_back(row);
        }
    }
    std::string text = refused >= 0 ? "Row " + std::to_string(refused + 1) + " was not saved: " + reason : reason;
    text += "\n\n";
    text += saved.empty() ? std::string("No row was saved.")
                          : Capitalized(RowList(saved)) + (saved.size() == 1 ? " was saved." : " were saved.");
    if (!unsent.empty())
        text += " " + Capitalized(RowList(unsent)) + (unsent.size() == 1 ? " was" : " were") + " not sent yet.";
    if (refused >= 0 || !unsent.empty())
        text += "\nThe rows not saved yet are marked in the grid; Save sends them.";
    if (refused >= 0)
        model_.MoveTo(refused);
    return text;
}

RowSaveState GridRecordsetBinding::SaveState(int row) const
{
    return row >= 0 && row < int(states_.size()) ? states_[size_t(row)] : RowSaveState::Saved;
}

bool GridRecordsetBinding::WorksOutValues() const
{
    // A field the recordset cannot write is one the query works out.
    try {
        ADODB::FieldsPtr fields = recordset_->GetFields();
        for (long i = 0, n = fields->GetCount(); i < n; ++i)
            if ((fields->GetItem(_variant_t(i))->GetAttributes() &
                 (ADODB::adFldUpdatable | ADODB::adFldUnknownUpdatable)) == 0)
                return true;
    } catch (const _com_error&) {
        return true;  // reading again is safe, a stale cell is not
    }
    return false;
}

void GridRecordsetBinding::ReadAgain()
{
    // A read that failed (a lock not had in time) left the recordset closed:
    // it is opened again on its own source and connection.
    if (recordset_->GetState() == ADODB::adStateClosed)
        recordset_->Open(vtMissing, vtMissing, recordset_->GetCursorType(), recordset_->GetLockType(),
                         ADODB::adCmdText);
    else
        recordset_->Requery(ADODB::adOptionUnspecified);
}

bool GridRecordsetBinding::Refresh(std::string& error)
{
    if (!recordset_) {
        error = "The grid is not bound to a recordset.";
        return false;
    }
    model_.Post();
    try {
        ReadAgain();
    } catch (const _com_error& failure) {
        error = ErrorText(failure);
        return false;
    }
    return Load(error);
}

bool GridRecordsetBinding::MoveToRow(int row)
{
    if (row < 0 || row >= int(bookmarks_.size()))
        return false;
    recordset_->PutBookmark(bookmarks_[size_t(row)]);
    return true;
}

bool GridRecordsetBinding::StoreValue(int row, int field, std::optional<std::string_view> value,
                                      std::optional<std::string>& shown)
{
    try {
        if (!MoveToRow(row))
            return false;
        _variant_t stored;
        if (value)
            stored = tw::ado::TextVariant(*value);
        else
            stored.vt = VT_NULL;
        ADODB::FieldPtr target = recordset_->GetFields()->GetItem(_variant_t(long(field)));
        target->PutValue(stored);
        recordset_->Update();
        changed_ = true;
        untyped_[size_t(row)] = false;
        if (states_[size_t(row)] == RowSaveState::Saved)
            states_[size_t(row)] = RowSaveState::Pending;
        shown = FieldText(target);
    } catch (const _com_error&) {
        // The value does not fit the field (a letter in a number): the cell keeps its old value.
        try {
            recordset_->CancelUpdate();
        } catch (const _com_error&) {
        }
        return false;
    }
    return true;
}

bool GridRecordsetBinding::Takes(int field, std::string_view text) const
{
    if (!recordset_)
        return true;
    VARTYPE target = VT_EMPTY;
    try {
        target = tw::ado::VariantTypeOf(
            recordset_->GetFields()->GetItem(_variant_t(long(field)))->GetType());
    } catch (const _com_error&) {
        return true;  // the store itself will say
    }
    if (target == VT_EMPTY)
        return true;
    _variant_t typed = tw::ado::TextVariant(text);
    VARIANT converted;
    VariantInit(&converted);
    const bool fits = SUCCEEDED(VariantChangeType(&converted, &typed, 0, target));
    VariantClear(&converted);
    return fits;
}

bool GridRecordsetBinding::AppendRecord()
{
    try {
        recordset_->AddNew();
        recordset_->Update();
        bookmarks_.push_back(recordset_->GetBookmark());
        states_.push_back(RowSaveState::Pending);
        untyped_.push_back(true);
        appended_ = true;
    } catch (const _com_error&) {
        return false;
    }
    return true;
}

bool GridRecordsetBinding::Untyped(int row) const
{
    return row >= 0 && size_t(row) < untyped_.size() && untyped_[size_t(row)];
}

bool GridRecordsetBinding::DeleteRecord(int row)
{
    try {
        if (!MoveToRow(row))
            return false;
        recordset_->Delete(ADODB::adAffectCurrent);
    } catch (const _com_error&) {
        return false;
    }
    changed_ = changed_ || !untyped_[size_t(row)];
    bookmarks_.erase(bookmarks_.begin() + row);
    states_.erase(states_.begin() + row);
    untyped_.erase(untyped_.begin() + row);
    return true;
}

}  // namespace tw::grid
