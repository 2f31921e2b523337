/*
 * Each Error hands out one field of its own copy of a provider message through Guard, so a null
 * out pointer comes back as an E_POINTER error object rather than a crash. The Errors collection
 * keeps its messages in a list under m_mutex, with m_held recording how much of the shared message
 * memory they have taken. Replace and ReplaceWithNotes charge that memory one message at a time,
 * swap the new list in under the lock, and give back what the old list held outside it. TakeNotes
 * moves the informational messages into a TakenMessages, which gives back each message's bytes as
 * it lets that message go.
 */
#include "platform/ado/AdoErrors.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/ado/BatchCollector.h"
#include "platform/ado/MessageMemory.h"

namespace tw::ado {

namespace errorsdetail {
constexpr const char* kSource = "ADODB.Error";
} // namespace errorsdetail

HRESULT ErrorObject::get_Number(long* pl)
{
    return Guard(errorsdetail::kSource, ADODB::IID_Error, [&] {
        // The null test sits inside Guard so that FailWith's throw becomes an HRESULT with an
        // error object.
        if (!pl)
            FailWith(E_POINTER, "NULL");
        *pl = m_message.hr;
    });
}

HRESULT ErrorObject::get_Source(BSTR* pbstr)
{
    return Guard(errorsdetail::kSource, ADODB::IID_Error, [&] { HandOutText(pbstr, m_message.source); });
}

HRESULT ErrorObject::get_Description(BSTR* pbstr)
{
    return Guard(errorsdetail::kSource, ADODB::IID_Error, [&] { HandOutText(pbstr, m_message.text); });
}

HRESULT ErrorObject::get_SQLState(BSTR* pbstr)
{
    return Guard(errorsdetail::kSource, ADODB::IID_Error, [&] { HandOutText(pbstr, m_message.sqlState); });
}

HRESULT ErrorObject::get_NativeError(long* pl)
{
    return Guard(errorsdetail::kSource, ADODB::IID_Error, [&] {
        if (!pl)
            FailWith(E_POINTER, "NULL");
        *pl = m_message.nativeError;
    });
}

HRESULT ErrorObject::get_Line(long* pl)
{
    return Guard(errorsdetail::kSource, ADODB::IID_Error, [&] {
        if (!pl)
            FailWith(E_POINTER, "NULL");
        *pl = m_message.line;
    });
}

HRESULT ErrorsCollection::get_Count(long* c)
{
    return Guard("ADODB.Errors", ADODB::IID_Errors, [&] {
        if (!c)
            FailWith(E_POINTER, "NULL");
        std::lock_guard lock(m_mutex);
        *c = static_cast<long>(m_messages.size());
    });
}

HRESULT ErrorsCollection::get_Item(VARIANT Index, ADODB::Error** ppvObject)
{
    return Guard("ADODB.Errors", ADODB::IID_Errors, [&] {
        std::string name;
        long position = 0;
        // Errors can't be looked up by name: any VT_BSTR index fails as not found.
        if (IndexIsName(Index, name, position))
            Fail(ADODB::adErrItemNotFound);
        std::lock_guard lock(m_mutex);
        const long count = static_cast<long>(m_messages.size());
        // A negative position or one at or past the count also fails as not found, and so does any
        // index on an empty collection.
        if (position < 0 || position >= count)
            Fail(ADODB::adErrItemNotFound);
        // From the last one found when that is nearer than either end.
        if (m_foundAt < 0 || std::labs(position - m_foundAt) > std::min(position, count - 1 - position)) {
            // With count 10 and nothing remembered (m_foundAt -1), position 8 gives 8 <= 1 false,
            // so the walk starts at the last message (9) and steps back one. Asking for 9 next
            // gives |9 - 8| = 1, which is not more than min(9, 0) = 0 is false, so it restarts
            // from the end, and so on.
            const bool fromStart = position <= count - 1 - position;
            m_found = fromStart ? m_messages.begin() : std::prev(m_messages.end());
            m_foundAt = fromStart ? 0 : count - 1;
        }
        // A list iterator steps one node at a time, so the distance may be negative and costs its
        // absolute value.
        std::advance(m_found, position - m_foundAt);
        m_foundAt = position;
        // The new item is a copy of the message. The false argument makes the smart pointer adopt
        // the constructor's reference, HandOut adds the caller's, and the item's own reference
        // goes when it leaves scope.
        ADODB::ErrorPtr item(new ErrorObject(*m_found), false);
        HandOut(ppvObject, item.GetInterfacePtr());
    });
}

// Refresh has nothing to reload: only Replace, ReplaceWithNotes, Add and the clears change the
// list.
HRESULT ErrorsCollection::raw_Refresh() { return S_OK; }

HRESULT ErrorsCollection::raw_Clear()
{
    ClearAll();
    return S_OK;
}

// Gives back whatever the current messages still hold of the shared message memory.
ErrorsCollection::~ErrorsCollection() { GiveBackMessageMemory(m_held); }

int64_t ErrorsCollection::BytesFor(const ProviderMessage& message) { return ListedMessageBytes(message); }

void ErrorsCollection::Swap(MessageList& messages, int64_t& held)
{
    m_messages.swap(messages);
    std::swap(m_held, held);
    // After the swap, m_found points into the list that was handed back, so the remembered
    // position is dropped.
    m_foundAt = -1;
}

void ErrorsCollection::Replace(std::vector<ProviderMessage> messages, const std::vector<ProviderMessage>& more)
{
    ReplaceWithNotes(MessageList(std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end())),
                     more);
}

void ErrorsCollection::ReplaceWithNotes(MessageList messages, const std::vector<ProviderMessage>& more)
{
    // Only what this call charges is counted. On a throw it is given back, and after the swap it
    // holds the old collection's share, which is given back after the lock is released.
    int64_t held = 0;
    try {
        const auto take = [&held](const ProviderMessage& message) {
            const int64_t bytes = BytesFor(message);
            if (!TakeMessageMemory(bytes))
                return false;
            held += bytes;
            return true;
        };
        auto kept = messages.begin();
        // Messages are charged in order until one can't be. That message and every one after it
        // are erased, so the kept part is always a prefix.
        while (kept != messages.end() && take(*kept))
            ++kept;
        bool full = kept != messages.end();
        // The failure that says so comes from where the one left out came from.
        std::string source = full ? kept->source : std::string();
        messages.erase(kept, messages.end());
        // Whether the one left out is the step's last error, which says how it ended.
        bool lastLeftOut = false;
        // The step's errors are tried only while nothing has been left out, and the loop stops at
        // the first one that can't be charged.
        for (size_t i = 0; i < more.size() && !full; ++i) {
            full = !take(more[i]);
            if (!full)
                messages.push_back(more[i]);
            lastLeftOut = full && i + 1 == more.size();
            if (full)
                source = more[i].source;
        }
        // When anything was left out, a notice saying so is appended, taking the source of the
        // first message that didn't fit.
        if (full) {
            messages.push_back({kMessagesTooMany, 0, 16, "HY001", source,
                                "The statement sent more messages than may be kept; the later ones are not shown."});
            if (!more.empty() && !lastLeftOut)
                messages.push_back(more.back());
        }
    } catch (...) {
        // Only this call's charges are given back, and the collection is left as it was before the
        // call.
        GiveBackMessageMemory(held);
        throw;
    }
    {
        std::lock_guard lock(m_mutex);
        // The lock covers only the swap. Afterwards `messages` and `held` are the replaced list
        // and its share, and both are freed outside the lock.
        Swap(messages, held);
    }
    // The messages replaced go, and what they held, outside the lock.
    GiveBackMessageMemory(held);
}

void ErrorsCollection::Add(const ProviderMessage& message)
{
    std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
    m_foundAt = -1;
}

void ErrorsCollection::ClearAll()
{
    // Swapping with an empty list empties the collection under the lock. The old messages are
    // destroyed when `released` leaves scope, after their memory has been given back.
    MessageList released;
    int64_t held = 0;
    {
        std::lock_guard lock(m_mutex);
        Swap(released, held);
    }
    GiveBackMessageMemory(held);
}

TakenMessages ErrorsCollection::TakeNotes()
{
    MessageList notes;
    std::lock_guard lock(m_mutex);
    int64_t bytes = 0;
    for (auto it = m_messages.begin(); it != m_messages.end();) {
        // The next position is taken first because splice moves `it` into `notes`.
        const auto next = std::next(it);
        // Only the first two SQLState characters are compared. "01000" is taken, "42000" stays,
        // and a state shorter than two characters never matches.
        if (it->sqlState.compare(0, 2, "01") == 0) {
            bytes += BytesFor(*it);
            notes.splice(notes.end(), m_messages, it);
        }
        it = next;
    }
    // What they hold goes with them.
    m_held -= std::min(bytes, m_held);
    m_foundAt = -1;
    return TakenMessages(std::move(notes));
}

std::string TakenMessages::TakeFrontText()
{
    // The list must not be empty. The bytes are measured before the text is moved out of the
    // message they measure.
    const int64_t bytes = ErrorsCollection::BytesFor(m_messages.front());
    std::string text = std::move(m_messages.front().text);
    m_messages.pop_front();
    GiveBackMessageMemory(bytes);
    return text;
}

void TakenMessages::KeepFirst(size_t count)
{
    if (count >= m_messages.size())
        return;
    // With count 2 and 5 messages, the last 3 are spliced into `after`, whose destructor clears
    // them and gives back their bytes.
    TakenMessages after;
    after.m_messages.splice(after.m_messages.end(), m_messages, std::next(m_messages.begin(), long(count)),
                            m_messages.end());
}

void TakenMessages::Clear() noexcept
{
    // The bytes are summed before the list is cleared, because BytesFor needs the messages
    // themselves.
    int64_t bytes = 0;
    for (const ProviderMessage& message : m_messages)
        bytes += ErrorsCollection::BytesFor(message);
    m_messages.clear();
    GiveBackMessageMemory(bytes);
}

std::string ErrorsCollection::JoinedDescriptions() const
{
    std::lock_guard lock(m_mutex);
    std::string text;
    for (const ProviderMessage& message : m_messages) {
        // The separator goes between descriptions only, so one message yields its text alone and
        // an empty collection yields "".
        if (!text.empty())
            text += "\n\n";
        text += message.text;
    }
    return text;
}

} // namespace tw::ado
