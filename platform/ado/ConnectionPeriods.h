// The periods of one connection, each from an open to its close, shared with
// the recordsets read in them: a recordset read in a period that has ended is
// closed. A period ends by the connection's Close, or by the server dropping
// the link; a recordset of a dropped link fails every later call with the
// link's messages, which the connection's Errors then show, rather than as
// merely closed, so its reader learns why wherever it is.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/ado/AdoErrors.h"

namespace tw::ado {

class ConnectionPeriods {
public:
    explicit ConnectionPeriods(ErrorsCollection& errors);

    uint64_t Current() const { return m_current.load(); }
    bool Ended(uint64_t period) const { return m_current.load() != period; }
    // Ends the current period: by a Close, or with `lost` the messages of the
    // link the server dropped, which the Errors show from here on.
    void End(const std::vector<ProviderMessage>& lost = {});
    // Fails as `period` ended: with the dropped link's messages (shown in the
    // Errors again, as another step may have replaced them), else as closed.
    [[noreturn]] void FailEnded(uint64_t period) const;

private:
    ADODB::ErrorsPtr m_errorsPtr;
    ErrorsCollection& m_errors;
    mutable std::mutex m_mutex;
    std::atomic<uint64_t> m_current{0};
    std::map<uint64_t, std::vector<ProviderMessage>> m_lost;
};

} // namespace tw::ado
