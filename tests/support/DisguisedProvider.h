// A provider registered under a name of the test's choosing whose sessions
// are the embedded server's, except for what the test makes them say about
// themselves (their properties, their current database) and what it makes
// them do before a batch runs (throw as a faulty provider might).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/EmbeddedProvider.h"

namespace tw::test {

struct ProviderLook {
    // Answers of StaticProperty that replace the embedded server's.
    std::map<std::string, std::string> properties;
    // Replaces the session's current database when set.
    std::optional<std::string> currentDatabase;
    // Called with each batch before it runs; what it throws, the session throws.
    std::function<void(const std::string& batch)> beforeBatch;
};

class DisguisedProvider {
public:
    DisguisedProvider(std::string name, ProviderLook look)
        : m_name(std::move(name)), m_state(std::make_shared<State>(std::move(look)))
    {
        tw::ado::RegisterProvider(m_name, [state = m_state](const tw::ado::ConnectionString& settings,
                                                            const std::string& userId, const std::string& password) {
            return std::unique_ptr<tw::ado::ProviderSession>(
                new Session(tw::ado::OpenEmbeddedSession(settings, userId, password), state));
        });
    }
    ~DisguisedProvider() { tw::ado::RegisterProvider(m_name, {}); }
    DisguisedProvider(const DisguisedProvider&) = delete;
    DisguisedProvider& operator=(const DisguisedProvider&) = delete;

    // The batches its sessions were given, in order.
    std::vector<std::string> Batches() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->batches;
    }

private:
    struct State {
        explicit State(ProviderLook given) : look(std::move(given)) {}
        ProviderLook look;
        std::mutex mutex;
        std::vector<std::string> batches;
    };

    class Session : public tw::ado::ProviderSession {
    public:
        Session(std::unique_ptr<tw::ado::ProviderSession> inner, std::shared_ptr<State> state)
            : m_inner(std::move(inner)), m_state(std::move(state))
        {
        }
        void Execute(const std::string& batch, tw::server::ResultSink& sink) override
        {
            {
                std::lock_guard lock(m_state->mutex);
                m_state->batches.push_back(batch);
            }
            if (m_state->look.beforeBatch)
                m_state->look.beforeBatch(batch);
            m_inner->Execute(batch, sink);
        }
        void Cancel() override { m_inner->Cancel(); }
        std::string CurrentDatabase() override
        {
            return m_state->look.currentDatabase ? *m_state->look.currentDatabase : m_inner->CurrentDatabase();
        }
        std::string StaticProperty(const std::string& name) const override
        {
            const auto found = m_state->look.properties.find(name);
            return found != m_state->look.properties.end() ? found->second : m_inner->StaticProperty(name);
        }
        void ListCatalogs(tw::server::ResultSink& sink) override { m_inner->ListCatalogs(sink); }

    private:
        std::unique_ptr<tw::ado::ProviderSession> m_inner;
        std::shared_ptr<State> m_state;
    };

    std::string m_name;
    std::shared_ptr<State> m_state;
};

}  // namespace tw::test
