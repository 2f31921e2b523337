// A grid showing an ADO recordset: the recordset's fields become the
// dataset's, its rows are read in as text, and every change made in the grid
// (a cell, an appended or a deleted row) is made in the recordset at once.
// With batch-optimistic locking the recordset keeps the changes until Save
// sends them (UpdateBatch); Refresh reads the rows again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/AdoInterfaces.h"
#include "platform/controls/grid/GridModel.h"

namespace tw::grid {

// What the rows read from a recordset may take, as the container that binds
// it counts memory: each row is offered before it is read in, and the read
// stops at the first one refused.
class GridLoadBudget {
public:
    virtual ~GridLoadBudget() = default;
    // A new read starts: the rows read before go.
    virtual void Release() = 0;
    // Room for one more row of about `bytes` (its text in the grid and its
    // values in the recordset); false when there is none.
    virtual bool Take(int64_t bytes) = 0;
};

class GridRecordsetBinding final : public GridRecordWriter {
public:
    explicit GridRecordsetBinding(GridModel& model) : model_(model) {}
    ~GridRecordsetBinding() override;
    GridRecordsetBinding(const GridRecordsetBinding&) = delete;
    GridRecordsetBinding& operator=(const GridRecordsetBinding&) = delete;

    // The recordset must be open; on failure the grid is left unbound and
    // error says why.
    bool Bind(ADODB::_Recordset* recordset, std::string& error);
    void Unbind();
    bool IsBound() const { return recordset_ != nullptr; }
    ADODB::_Recordset* Recordset() const { return recordset_; }

    // Sends the changes the recordset holds to the server.
    bool Save(std::string& error);
    // Drops the rows and reads them again from the server.
    bool Refresh(std::string& error);
    // A change made in the grid since the rows were read or last saved whole:
    // closing the grid now would lose it. A row appended and not typed into
    // is none.
    bool UpdatesPending() const { return changed_; }
    // The budget the rows are read within (none: every row is read); a read
    // it stopped cancels the rest of the recordset's rows and keeps those read.
    void SetBudget(std::shared_ptr<GridLoadBudget> budget) { budget_ = std::move(budget); }
    // Whether the last read was stopped by the budget.
    bool LastReadCut() const { return cut_; }

    bool StoreValue(int row, int field, std::optional<std::string_view> value,
                    std::optional<std::string>& shown) override;
    bool Takes(int field, std::string_view text) const override;
    bool AppendRecord() override;
    bool DeleteRecord(int row) override;
    RowSaveState SaveState(int row) const override;
    bool Untyped(int row) const override;

private:
    // After a save the server refused part of: which rows it holds now,
    // which it refused, and the text that tells the user so.
    std::string SettleRefusedSave(const std::vector<int>& sent, const std::string& reason);
    // The appended rows nobody typed into go from the grid and the recordset.
    void DropUntypedRows();
    bool Load(std::string& error);
    // The rows read again from the server; throws what the read failed with.
    void ReadAgain();
    // Whether a field of the rows is worked out by the query, not read from a column it could write.
    bool WorksOutValues() const;
    bool MoveToRow(int row);

    GridModel& model_;
    ADODB::_RecordsetPtr recordset_;
    // Each grid row's record, by the recordset's bookmark.
    std::vector<_variant_t> bookmarks_;
    // Each grid row's state against the table.
    std::vector<RowSaveState> states_;
    // Each grid row: appended and not typed into since. Such a row holds
    // nothing of the user's: Save lets it go instead of sending an empty row.
    std::vector<bool> untyped_;
    // A row was appended since the rows were read: what the table gave it
    // (its identity, its defaults) is known only after reading it again.
    bool appended_ = false;
    bool changed_ = false;
    std::shared_ptr<GridLoadBudget> budget_;
    bool cut_ = false;
};

}  // namespace tw::grid

// {3F9B6C14-8E2D-4A57-B1C3-5D7E9A0F2B86}
DEFINE_GUID(IID_IGridLoadBound, 0x3F9B6C14, 0x8E2D, 0x4A57, 0xB1, 0xC3, 0x5D, 0x7E, 0x9A, 0x0F, 0x2B, 0x86);

// How a container bounds what a grid bound to a recordset reads in (the
// grid's own Recordset property reads every row).
struct IGridLoadBound : public IUnknown {
    virtual HRESULT SetLoadBudget(std::shared_ptr<tw::grid::GridLoadBudget> budget) = 0;
    // S_OK when the last read was stopped by the budget, S_FALSE when it read every row.
    virtual HRESULT LastLoadCut() = 0;

protected:
    ~IGridLoadBound() = default;
};
TW_INTERFACE_ID(IGridLoadBound, IID_IGridLoadBound);
_COM_SMARTPTR_TYPEDEF(IGridLoadBound, IID_IGridLoadBound);
