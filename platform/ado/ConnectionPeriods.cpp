/*
 * Keeps each ended period's dropped-link messages under that period's number, so a recordset read
 * in it can fail with them later; End stores them before advancing the counter, and FailEnded
 * looks them up by period.
 */
#include "platform/ado/ConnectionPeriods.h"

namespace tw::ado {

ConnectionPeriods::ConnectionPeriods(ErrorsCollection& errors) : m_errorsPtr(&errors), m_errors(errors) {}

void ConnectionPeriods::End(const std::vector<ProviderMessage>& lost)
{
    std::lock_guard lock(m_mutex);
    if (!lost.empty()) {
        m_errors.Replace(lost);
        m_lost[m_current.load()] = lost;
    }
    // Counted last: whoever sees the period ended finds why.
    ++m_current;
}

void ConnectionPeriods::FailEnded(uint64_t period) const
{
    std::vector<ProviderMessage> lost;
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_lost.find(period); found != m_lost.end())
            lost = found->second;
    }
    // A period ended by Close has no entry here, so it fails as merely closed.
    if (lost.empty())
        Fail(ADODB::adErrObjectClosed);
    m_errors.Replace(lost);
    std::string text;
    for (const ProviderMessage& message : lost)
        text += (text.empty() ? "" : "\n") + message.text;
    // Fails with the first message's HRESULT and every text joined by newlines.
    FailWith(lost.front().hr, text);
}

} // namespace tw::ado
