// The connection's Errors collection: the provider's messages of the last
// operation that produced any, in the order they arrived.
#pragma once

#include <mutex>
#include <vector>

#include "platform/ado/AdoFailure.h"
#include "platform/ado/AdoInterfaces.h"
#include "platform/ado/Provider.h"

namespace tw::ado {

class ErrorObject final : public AdoObject<ADODB::Error> {
public:
    // `held`: what it took of the memory messages may take, given back as it goes.
    explicit ErrorObject(ProviderMessage message, int64_t held = 0) : m_message(std::move(message)), m_held(held) {}
    ~ErrorObject() override;

    HRESULT get_Number(long* pl) override;
    HRESULT get_Source(BSTR* pbstr) override;
    HRESULT get_Description(BSTR* pbstr) override;
    HRESULT get_SQLState(BSTR* pbstr) override;
    HRESULT get_NativeError(long* pl) override;

    // The description itself, moved out for a reader that keeps it and holds
    // the last reference: no copy of a long message is made on the way. The
    // error is left with an empty description.
    std::string TakeDescription() { return std::move(m_message.text); }

private:
    ProviderMessage m_message;
    const int64_t m_held;
};

class ErrorsCollection final : public AdoObject<ADODB::Errors> {
public:
    HRESULT get_Count(long* c) override;
    HRESULT get_Item(VARIANT Index, ADODB::Error** ppvObject) override;
    HRESULT raw_Refresh() override;
    HRESULT raw_Clear() override;

    // `messages`, then `more` (a step's errors). Each counts against the
    // memory messages may take; those past the bound are left out, and a
    // failure says so before the step's last error.
    // `messages` are moved into the collection, not copied: a batch may
    // hand over as many as the bound lets it hold.
    void Replace(std::vector<ProviderMessage> messages, const std::vector<ProviderMessage>& more = {});
    // What the list's copy of `message` takes of that memory.
    static int64_t BytesFor(const ProviderMessage& message);
    void Add(const ProviderMessage& message);
    void ClearAll();
    // Every description, each followed by "\n\n" but the last.
    std::string JoinedDescriptions() const;

private:
    mutable std::mutex m_mutex;
    std::vector<ADODB::ErrorPtr> m_items;
};

} // namespace tw::ado
