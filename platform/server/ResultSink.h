// Receives what a batch produces, in the order the server produces it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/server/Message.h"
#include "platform/server/Value.h"

namespace tw::server {

// What a row count counts: the rows of the result set just ended (a SELECT's
// own count) or the rows a statement without results touched.
enum class RowCountOf { Statement, ResultSet };

class ResultSink {
public:
    virtual ~ResultSink() = default;

    virtual void BeginResultSet(const std::vector<ColumnInfo>& columns) = 0;
    // Return false to stop fetching: the statement ends as if cancelled, silently.
    virtual bool RowFetched(const Row& row) = 0;
    virtual void EndResultSet() = 0;
    // A sink that answers true is handed a query's rows as views of their
    // cells (RowViewed) instead of rows of values (RowFetched), which saves
    // copying each cell's text. The views are valid only during the call.
    virtual bool TakesCellViews() const { return false; }
    // Return false to stop fetching, as for RowFetched. By default the row
    // is copied into values and goes to RowFetched, so no row is lost to a
    // sink that asks for views without taking them itself.
    virtual bool RowViewed(const CellView* cells, size_t count)
    {
        Row row(count);
        for (size_t i = 0; i < count; ++i)
            row[i] = Value{cells[i].kind, cells[i].digitsScale < 0 ? cells[i].integer : 0, cells[i].real,
                           std::string(cells[i].text)};
        return RowFetched(row);
    }
    // The result set stops short because a row could not be produced; sent
    // before its EndResultSet, the error follows as a message.
    virtual void RowsFailed() {}
    // Called now and then on the batch's thread while the server works on
    // without sending anything (a scan that finds no more rows for a long
    // time): a sink that holds rows back to send them together sends those
    // it has.
    virtual void StillWorking() {}
    // The count of a statement that affected rows (a SELECT's too, after its
    // result set, marked RowCountOf::ResultSet).
    virtual void RowsAffected(int64_t count, RowCountOf of) = 0;
    virtual void MessageReceived(const Message& message) = 0;
    // The RETURN value and OUTPUT parameters of an EXEC issued by the batch itself.
    virtual void ReturnStatus(int status) = 0;
    virtual void OutputParameter(const std::string& name, const Value& value) = 0;
};

} // namespace tw::server
