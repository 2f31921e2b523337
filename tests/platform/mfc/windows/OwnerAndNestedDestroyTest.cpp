// The owner an object keeps for its window, children destroyed from their
// parent's WM_DESTROY handler (their objects still see their own end), and
// windows ended while one of their own messages is being handled.
#include "tests/platform/mfc/windows/WindowTestFixture.h"

#include "platform/mfc/WindowEnd.h"

namespace tw::mfc::test {
namespace {

struct OwnerCase {
    const char* label;
    DWORD style;
};

class WindowOwner : public WindowTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(WindowOwner, SetOwnerIsKeptByTheObjectAndFallsBackToTheParent)
{
    CWnd frame;
    CWnd other;
    CWnd wnd;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Other", WS_POPUP | WS_VISIBLE, CRect(300, 0, 400, 100), nullptr, 0));
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Wnd", GetParam().style | WS_VISIBLE, CRect(0, 0, 50, 50), &frame, 0));
    const HWND systemOwner = ::GetWindow(wnd.m_hWnd, GW_OWNER);
    EXPECT_EQ(wnd.GetOwner(), &frame);

    wnd.SetOwner(&other);
    EXPECT_EQ(wnd.GetOwner(), &other);
    // The window system's relations stay as they were.
    EXPECT_EQ(wnd.GetParent(), &frame);
    EXPECT_EQ(::GetWindow(wnd.m_hWnd, GW_OWNER), systemOwner);

    wnd.SetOwner(nullptr);
    EXPECT_EQ(wnd.GetOwner(), &frame);
}

INSTANTIATE_TEST_SUITE_P(WindowTest, WindowOwner,
                         ::testing::Values(OwnerCase{"Child", WS_CHILD}, OwnerCase{"Popup", WS_POPUP}),
                         [](const ::testing::TestParamInfo<OwnerCase>& info) { return std::string(info.param.label); });

TEST_F(WindowTest, OwnerSetBeforeCreationHoldsForTheWindow)
{
    CWnd frame;
    CWnd other;
    CWnd child;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Other", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    child.SetOwner(&other);
    ASSERT_TRUE(child.Create(nullptr, "Child", WS_VISIBLE, CRect(0, 0, 10, 10), &frame, 1));
    EXPECT_EQ(child.GetOwner(), &other);
}

// How a window's end reached its object: told of it, and deleted.
struct EndCounts {
    int postNcDestroys = 0;
    bool deleted = false;
};

// Counts its window's end and, when asked, deletes itself at it.
class EndCountingWnd : public CWnd {
public:
    EndCountingWnd(EndCounts* counts, bool deleteSelf) : m_counts(counts), m_deleteSelf(deleteSelf) {}
    ~EndCountingWnd() override { m_counts->deleted = true; }

protected:
    void PostNcDestroy() override
    {
        ++m_counts->postNcDestroys;
        if (m_deleteSelf)
            delete this;
    }

private:
    EndCounts* m_counts;
    bool m_deleteSelf;
};

// Notes its own WM_DESTROY and end, and whether the object was still attached then.
class EndWatchingWnd : public EndCountingWnd {
public:
    struct Seen : EndCounts {
        int destroys = 0;
        int attachedAtDestroy = 0;
    };
    EndWatchingWnd(Seen* seen, bool deleteSelf) : EndCountingWnd(seen, deleteSelf), m_seen(seen) {}

protected:
    void OnDestroy()
    {
        ++m_seen->destroys;
        if (CWnd::FromHandlePermanent(m_hWnd) == this)
            ++m_seen->attachedAtDestroy;
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

private:
    Seen* m_seen;
};

BEGIN_MESSAGE_MAP(EndWatchingWnd, EndCountingWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// Destroys its child in its own WM_DESTROY, deleting the object afterwards if asked.
class ChildDestroyingWnd : public CWnd {
public:
    CWnd* child = nullptr;
    bool deleteChild = false;
    BOOL childDestroyed = FALSE;

protected:
    void OnDestroy()
    {
        childDestroyed = child->DestroyWindow();
        if (deleteChild)
            delete child;
        child = nullptr;
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChildDestroyingWnd, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

enum class ChildKind { Member, DeletedByParent, SelfDeleting };

struct NestedDestroyCase {
    const char* label;
    ChildKind kind;
};

class ChildDestroyedByParent : public WindowTest, public ::testing::WithParamInterface<NestedDestroyCase> {};

TEST_P(ChildDestroyedByParent, ChildObjectSeesItsOwnEnd)
{
    const ChildKind kind = GetParam().kind;
    EndWatchingWnd::Seen seen;
    EndWatchingWnd member(&seen, false);
    EndWatchingWnd* child = kind == ChildKind::Member ? &member
                                                      : new EndWatchingWnd(&seen, kind == ChildKind::SelfDeleting);
    EndWatchingWnd::Seen sibling;
    EndWatchingWnd siblingWnd(&sibling, false);

    ChildDestroyingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    ASSERT_TRUE(child->Create(nullptr, "Child", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
    ASSERT_TRUE(siblingWnd.Create(nullptr, "Sibling", WS_VISIBLE, CRect(60, 0, 110, 50), &parent, 2));
    const HWND hChild = child->m_hWnd;
    parent.child = child;
    parent.deleteChild = kind == ChildKind::DeletedByParent;

    EXPECT_TRUE(parent.DestroyWindow());

    EXPECT_TRUE(parent.childDestroyed);
    EXPECT_EQ(seen.destroys, 1);
    EXPECT_EQ(seen.attachedAtDestroy, 1);
    EXPECT_EQ(seen.postNcDestroys, 1);
    EXPECT_EQ(seen.deleted, kind != ChildKind::Member);
    if (kind == ChildKind::Member) {
        EXPECT_EQ(member.m_hWnd, nullptr);
    }
    EXPECT_FALSE(::IsWindow(hChild));
    EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
    // The rest of the family ends as usual.
    EXPECT_EQ(sibling.destroys, 1);
    EXPECT_EQ(sibling.attachedAtDestroy, 1);
    EXPECT_EQ(sibling.postNcDestroys, 1);
    EXPECT_EQ(siblingWnd.m_hWnd, nullptr);
    EXPECT_EQ(parent.m_hWnd, nullptr);
}

INSTANTIATE_TEST_SUITE_P(WindowTest, ChildDestroyedByParent,
                         ::testing::Values(NestedDestroyCase{"Member", ChildKind::Member},
                                           NestedDestroyCase{"DeletedByParent", ChildKind::DeletedByParent},
                                           NestedDestroyCase{"SelfDeleting", ChildKind::SelfDeleting}),
                         [](const ::testing::TestParamInfo<NestedDestroyCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(WindowTest, WindowDestroyingItselfFromItsOwnDestroyStaysAttachedToTheEnd)
{
    // DestroyWindow again from inside its own WM_DESTROY must not cut the
    // object off before WM_NCDESTROY.
    class Reentrant : public EndWatchingWnd {
    public:
        using EndWatchingWnd::EndWatchingWnd;
        BOOL again = FALSE;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_DESTROY)
                again = DestroyWindow();
            return EndWatchingWnd::WindowProc(message, wParam, lParam);
        }
    };
    EndWatchingWnd::Seen seen;
    Reentrant wnd(&seen, false);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Self", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_TRUE(wnd.again);
    EXPECT_EQ(seen.destroys, 1);
    EXPECT_EQ(seen.attachedAtDestroy, 1);
    EXPECT_EQ(seen.postNcDestroys, 1);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

// A window ended in the middle of one of its own messages, as a menu is when a
// command chosen in it closes it, or an editor whose window goes while a box
// its key started is up. Its handler goes on after the end with the object
// (restoring what it set, say), so the object stays until the outermost of its
// messages has returned, and goes then. The same holds when the message is a
// child's that lives inside the object, as a menu's bar does: the child goes
// with the object.
enum class Ender {
    Itself,           // the handler destroys its own window
    AnotherWindow,    // a message it sends makes another window destroy it
    InItsModalLoop,   // destroyed by a message handled in a modal loop its message runs
    OwnerOfTheObject  // its owner destroys and deletes it, in a message the handler sends
};

struct EndCase {
    const char* label;
    Ender ender;
    bool inMember;  // the message is the member child's, not the window's own
};

constexpr UINT kEndNow = WM_APP + 1;
constexpr UINT kEndOther = WM_APP + 2;

class EndsInItsMessageWnd;

// Ends the window it is told of, when asked, and lets a modal loop go after it.
class EnderWnd : public CWnd {
public:
    EndsInItsMessageWnd* target = nullptr;
    CWnd* modal = nullptr;
    bool ownerDeletes = false;

protected:
    LRESULT OnEndOther(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EnderWnd, CWnd)
    ON_MESSAGE(kEndOther, OnEndOther)
END_MESSAGE_MAP()

class EndsInItsMessageWnd : public EndCountingWnd {
    // Its class tells its size, so a member is known to be inside it.
    DECLARE_DYNAMIC(EndsInItsMessageWnd)

public:
    struct Seen : EndCounts {
        bool deletedUnderItsHandler = false;
        bool windowGoneUnderItsHandler = false;
        int handlersReturned = 0;
    };
    // A child held inside the object; its own message ends the object as the object's does.
    class Member : public CWnd {
    public:
        explicit Member(EndsInItsMessageWnd& holder) : m_holder(holder) {}

    protected:
        LRESULT OnEndNow(WPARAM wParam, LPARAM lParam) { return m_holder.OnEndNow(wParam, lParam); }
        DECLARE_MESSAGE_MAP()

    private:
        EndsInItsMessageWnd& m_holder;
    };

    EndsInItsMessageWnd(Seen* seen, bool deleteSelf) : EndCountingWnd(seen, deleteSelf), m_seen(seen) {}

    Ender ender = Ender::Itself;
    EnderWnd* other = nullptr;
    Member member{*this};

protected:
    LRESULT OnEndNow(WPARAM, LPARAM)
    {
        Seen* seen = m_seen;
        const HWND hWnd = m_hWnd;
        m_nDepth++;
        switch (ender) {
        case Ender::Itself: DestroyWindow(); break;
        case Ender::AnotherWindow:
        case Ender::OwnerOfTheObject: other->SendMessage(kEndOther); break;
        case Ender::InItsModalLoop: {
            CWnd modal;
            modal.CreateEx(0, nullptr, "Modal", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
            other->modal = &modal;
            other->PostMessage(kEndOther);
            modal.RunModalLoop();
            modal.DestroyWindow();
            break;
        }
        }
        seen->windowGoneUnderItsHandler = !::IsWindow(hWnd);
        seen->deletedUnderItsHandler = seen->deleted;
        if (!seen->deleted)
            m_nDepth--;  // what a handler puts back on its way out
        seen->handlersReturned++;
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    Seen* m_seen;
    int m_nDepth = 0;
};

IMPLEMENT_DYNAMIC(EndsInItsMessageWnd, CWnd)

BEGIN_MESSAGE_MAP(EndsInItsMessageWnd, EndCountingWnd)
    ON_MESSAGE(kEndNow, OnEndNow)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(EndsInItsMessageWnd::Member, CWnd)
    ON_MESSAGE(kEndNow, OnEndNow)
END_MESSAGE_MAP()

LRESULT EnderWnd::OnEndOther(WPARAM, LPARAM)
{
    if (ownerDeletes)
        AfxDestroyAndDelete(target);
    else
        target->DestroyWindow();
    if (modal != nullptr)
        modal->EndModalLoop(0);
    return 0;
}

class WindowEndedInItsOwnMessage : public WindowTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WindowEndedInItsOwnMessage, KeepsItsObjectUntilTheMessageReturns)
{
    const Ender ender = GetParam().ender;
    EndsInItsMessageWnd::Seen seen;
    auto* wnd = new EndsInItsMessageWnd(&seen, ender != Ender::OwnerOfTheObject);
    EnderWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Other", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "Ends", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    ASSERT_TRUE(wnd->member.Create(nullptr, "Member", WS_VISIBLE, CRect(0, 0, 20, 20), wnd, 1));
    const HWND hWnd = wnd->m_hWnd;
    const HWND hMember = wnd->member.m_hWnd;
    wnd->ender = ender;
    wnd->other = &other;
    other.target = wnd;
    other.ownerDeletes = ender == Ender::OwnerOfTheObject;

    ::SendMessage(GetParam().inMember ? hMember : hWnd, kEndNow, 0, 0);

    EXPECT_TRUE(seen.windowGoneUnderItsHandler) << "the window went at once";
    EXPECT_FALSE(seen.deletedUnderItsHandler) << "the object went under its own handler";
    EXPECT_EQ(seen.handlersReturned, 1);
    EXPECT_TRUE(seen.deleted) << "the object went once its message returned";
    EXPECT_EQ(seen.postNcDestroys, 1);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_FALSE(::IsWindow(hMember));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hMember), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WindowTest, WindowEndedInItsOwnMessage,
                         ::testing::Values(EndCase{"Itself", Ender::Itself, false},
                                           EndCase{"AnotherWindow", Ender::AnotherWindow, false},
                                           EndCase{"InItsModalLoop", Ender::InItsModalLoop, false},
                                           EndCase{"OwnerOfTheObject", Ender::OwnerOfTheObject, false},
                                           EndCase{"MemberEndsItsHolder", Ender::Itself, true},
                                           EndCase{"MemberAnotherWindow", Ender::AnotherWindow, true},
                                           EndCase{"MemberInItsModalLoop", Ender::InItsModalLoop, true},
                                           EndCase{"MemberOwnerOfTheObject", Ender::OwnerOfTheObject, true}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.label); });

// Outside its messages an object goes with its window, as before: an owner's
// delete and a self-deleting window's end are at once.
TEST_F(WindowTest, WindowEndedOutsideItsMessagesGoesAtOnce)
{
    for (const bool deleteSelf : {true, false}) {
        EndsInItsMessageWnd::Seen seen;
        auto* wnd = new EndsInItsMessageWnd(&seen, deleteSelf);
        ASSERT_TRUE(wnd->CreateEx(0, nullptr, "Ends", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
        if (deleteSelf)
            wnd->DestroyWindow();
        else
            AfxDestroyAndDelete(wnd);
        EXPECT_TRUE(seen.deleted) << deleteSelf;
        EXPECT_EQ(seen.postNcDestroys, 1) << deleteSelf;
    }
}

}  // namespace
}  // namespace tw::mfc::test
