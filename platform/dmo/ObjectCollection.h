// Collections of the model: read from the server on first use, found by
// position from 1, by "owner.name" or by bare name.
// Objects of one name under two owners stay two entries.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/com/Unknown.h"
#include "platform/dmo/DmoInterfaces.h"
#include "platform/dmo/ServerLink.h"
#include "platform/dmo/SqlQuoting.h"

namespace tw::dmo {

struct NameEntry {
    std::string name;
    std::string owner;
};

// The position (from 0) of the entry a name text picks, or -1. A separate
// owner narrows the name to it. Otherwise the whole text is tried as a name
// first (names may hold a full stop), then as "owner.name"; a bare name
// held by several owners picks the dbo's, else the first.
long FindNameEntry(const std::vector<NameEntry>& entries, const std::string& text, const std::string& owner);

// Text of a variant argument; empty when missing.
std::string ArgumentText(const _variant_t& value);
bool IsMissingArgument(const _variant_t& value);

// A collection's stamp: the rows of a catalogue query as one text.
std::string CatalogueStamp(ServerLink& link, const std::string& query, const std::string& database = {});

// Follows the server: a count or a lookup by name first reads the stamp (a
// small catalogue query naming every object of the kind) and reads the
// collection again when the stamp changed, so objects made, renamed or
// dropped by any session are seen. A lookup by position uses what the last
// count read, so walking the items from 1 to the count stays one snapshot.
// Collections without a stamp are read once and kept until Refresh, or until
// the model itself adds or removes an object over the same link.
template <class CollectionInterface>
class CollectionObject : public tw::ComObject<CollectionInterface> {
public:
    using ItemPtr = typename CollectionInterface::ItemPtr;
    using Loader = std::function<std::vector<ItemPtr>()>;
    using Stamp = std::function<std::string()>;

    CollectionObject(std::string kindName, Loader loader, ServerLinkRef link = {}, Stamp stamp = {})
        : m_kindName(std::move(kindName)), m_loader(std::move(loader)), m_link(std::move(link)),
          m_stamp(std::move(stamp))
    {
    }

    long GetCount() override
    {
        Load(true);
        return static_cast<long>(m_items.size());
    }

    ItemPtr Item(const _variant_t& index, const _variant_t& owner) override
    {
        if (index.vt == VT_I2 || index.vt == VT_I4 || index.vt == VT_UI1 || index.vt == VT_I8 || index.vt == VT_INT) {
            Load(false);
            return ItemAt(static_cast<long>(_variant_t(index)));
        }
        Load(true);
        const std::string text = ArgumentText(index);
        const long found = FindNameEntry(m_names, text, ArgumentText(owner));
        if (found < 0)
            RaiseDmoError(kDmoNameNotFound,
                          "The name '" + text + "' was not found in the " + m_kindName + " collection.");
        return m_items[static_cast<size_t>(found)];
    }

    void Refresh(VARIANT_BOOL) override
    {
        m_loaded = false;
        Load(false);
    }

private:
    ItemPtr ItemAt(long position)
    {
        if (position < 1 || position > static_cast<long>(m_items.size()))
            RaiseDmoError(kDmoIndexOutOfRange, "The " + m_kindName + " collection has no item " +
                                                   std::to_string(position) + ".");
        return m_items[static_cast<size_t>(position - 1)];
    }

    void Load(bool askServer)
    {
        const bool modelChanged = m_link && m_link->Changes() != m_changesSeen;
        std::string stamp;
        if (m_stamp && (askServer || !m_loaded || modelChanged))
            stamp = m_stamp();
        if (m_loaded && !modelChanged && (!askServer || !m_stamp || stamp == m_stampSeen))
            return;
        if (m_link)
            m_changesSeen = m_link->Changes();
        std::vector<ItemPtr> items = m_loader();
        std::vector<NameEntry> names;
        for (const ItemPtr& item : items)
            names.push_back({static_cast<const char*>(item->GetName()), OwnerOf(item)});
        m_items = std::move(items);
        m_names = std::move(names);
        m_stampSeen = std::move(stamp);
        m_loaded = true;
    }

    template <class Ptr>
    static std::string OwnerOf(const Ptr& item)
    {
        if constexpr (requires { item->GetOwner(); })
            return static_cast<const char*>(item->GetOwner());
        else
            return {};
    }

    std::string m_kindName;
    Loader m_loader;
    ServerLinkRef m_link;
    Stamp m_stamp;
    std::string m_stampSeen;
    unsigned m_changesSeen = 0;
    bool m_loaded = false;
    std::vector<ItemPtr> m_items;
    std::vector<NameEntry> m_names;
};

} // namespace tw::dmo
