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
    explicit ErrorObject(ProviderMessage message) : m_message(std::move(message)) {}

    HRESULT get_Number(long* pl) override;
    HRESULT get_Source(BSTR* pbstr) override;
    HRESULT get_Description(BSTR* pbstr) override;
    HRESULT get_SQLState(BSTR* pbstr) override;
    HRESULT get_NativeError(long* pl) override;
    HRESULT get_Line(long* pl) override;

private:
    ProviderMessage m_message;
};

// Messages taken out of Errors: each still counts against the memory
// messages may take until it is let go, so that whoever holds them is counted
// while it does.
class TakenMessages {
public:
    TakenMessages() = default;
    explicit TakenMessages(MessageList messages) : m_messages(std::move(messages)) {}
    ~TakenMessages() { Clear(); }
    TakenMessages(TakenMessages&& other) noexcept { m_messages.swap(other.m_messages); }
    TakenMessages& operator=(TakenMessages&& other) noexcept
    {
        if (this != &other) {
            Clear();
            m_messages.swap(other.m_messages);
        }
        return *this;
    }

    bool Empty() const { return m_messages.empty(); }
    const MessageList& Messages() const { return m_messages; }
    const ProviderMessage& Front() const { return m_messages.front(); }
    // Those after the first `count` let go.
    void KeepFirst(size_t count);
    // The first one's text, moved out, and the message let go.
    std::string TakeFrontText();
    void Clear() noexcept;

private:
    MessageList m_messages;
};

class ErrorsCollection final : public AdoObject<ADODB::Errors> {
public:
    ~ErrorsCollection() override;

    HRESULT get_Count(long* c) override;
    // Each item is made as it is asked for, a copy of the message: the
    // collection holds the messages themselves, as many as a statement that
    // printed up to the bound sent, each once. Items asked for in order are
    // found in order, one step each.
    HRESULT get_Item(VARIANT Index, ADODB::Error** ppvObject) override;
    HRESULT raw_Refresh() override;
    HRESULT raw_Clear() override;

    // `messages`, then `more` (a step's errors). Each counts against the
    // memory messages may take; those past the bound are left out, and a
    // failure says so before the step's last error.
    void Replace(std::vector<ProviderMessage> messages, const std::vector<ProviderMessage>& more = {});
    // The same with a step's notes, taken over as they are: a batch may hand
    // over as many as the bound lets it hold, and none is copied or moved.
    void ReplaceWithNotes(MessageList notes, const std::vector<ProviderMessage>& more = {});
    // What the collection's copy of `message` takes of that memory.
    static int64_t BytesFor(const ProviderMessage& message);
    void Add(const ProviderMessage& message);
    void ClearAll();
    // The informational messages (SQLState class 01), taken out in their
    // order; the errors stay.
    class TakenMessages TakeNotes();
    // Every description, each followed by "\n\n" but the last.
    std::string JoinedDescriptions() const;

private:
    // Under m_mutex: the messages and what they hold of the memory messages
    // may take, and where the last item asked for was found.
    void Swap(MessageList& messages, int64_t& held);
    mutable std::mutex m_mutex;
    MessageList m_messages;
    int64_t m_held = 0;
    MessageList::iterator m_found;
    long m_foundAt = -1;
};

} // namespace tw::ado
