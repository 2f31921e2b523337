// A server sink for benchmarks: counts the rows of a result and the bytes of
// their cells' text, reports errors, and does nothing else. Taking the cells
// as views, it is the server's own work for a result and no more.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/server/ResultSink.h"

namespace tw::bench {

struct CountingSink : tw::server::ResultSink {
    explicit CountingSink(bool views = false) : views(views) {}

    const bool views;
    long rows = 0;
    long bytes = 0;

    void BeginResultSet(const std::vector<tw::server::ColumnInfo>&) override {}
    bool RowFetched(const tw::server::Row& row) override
    {
        ++rows;
        for (const tw::server::Value& v : row)
            bytes += static_cast<long>(v.text.size());
        return true;
    }
    bool TakesCellViews() const override { return views; }
    bool RowViewed(const tw::server::CellView* cells, size_t count) override
    {
        ++rows;
        for (size_t i = 0; i < count; ++i)
            bytes += static_cast<long>(cells[i].text.size());
        return true;
    }
    void EndResultSet() override {}
    void RowsAffected(int64_t, tw::server::RowCountOf) override {}
    void MessageReceived(const tw::server::Message& m) override
    {
        if (m.IsError())
            std::fprintf(stderr, "error: %s\n", m.text.c_str());
    }
    void ReturnStatus(int) override {}
    void OutputParameter(const std::string&, const tw::server::Value&) override {}
};

} // namespace tw::bench
