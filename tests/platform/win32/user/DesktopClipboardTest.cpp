// The clipboard over the person's desktop clipboard, which other programs
// change. Each question to the desktop is a round trip through the program
// that owns its clipboard; the idle pass asks after every message whether
// Paste can be offered.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/user/winuser.h"

namespace tw::user::test {
namespace {

// A desktop whose clipboard another program fills; it counts the questions
// put to it, and tells of changes when it can.
class DesktopStandIn : public tw::display::HeadlessBackend {
public:
    explicit DesktopStandIn(bool tellsChanges) : tellsChanges_(tellsChanges) {}
    const char* Name() const override { return "desktop stand-in"; }
    bool IsHeadless() const override { return false; }
    bool SetClipboardText(const std::string& text) override
    {
        if (refuses)
            return false;
        AnotherProgramCopies(text);
        return true;
    }
    bool GetClipboardText(std::string& text) override
    {
        ++asked;
        text = text_;
        return !text_.empty();
    }
    bool ClipboardChangeCount(uint64_t& count) const override
    {
        count = changes_;
        return tellsChanges_;
    }
    void AnotherProgramCopies(const std::string& text)
    {
        text_ = text;
        ++changes_;
    }
    // Held text replaced without the desktop saying so.
    void TextChangesUnannounced(const std::string& text) { text_ = text; }
    // Another program copied, and does not hand its text over when asked.
    void AnotherProgramCopiesAndDoesNotAnswer()
    {
        AnotherProgramCopies("");
        answers_ = false;
    }
    tw::display::ClipboardRead ReadClipboardText(std::string& text) override
    {
        if (answers_)
            return HeadlessBackend::ReadClipboardText(text);
        ++asked;
        return tw::display::ClipboardRead::Failed;
    }

    int asked = 0;
    bool refuses = false;  // a copy of ours is not taken

private:
    bool tellsChanges_;
    bool answers_ = true;
    std::string text_;
    // Shared by every stand-in, so that a new desktop never repeats an old count.
    static inline uint64_t changes_ = 0;
};

std::string PastedText()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return "(not opened)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

class DesktopClipboardTest : public ::testing::Test {
protected:
    DesktopStandIn& Desktop(bool tellsChanges)
    {
        auto backend = std::make_unique<DesktopStandIn>(tellsChanges);
        DesktopStandIn& desktop = *backend;
        tw::display::Display::Use(std::move(backend));
        return desktop;
    }
    void TearDown() override { tw::display::Display::Reset(); }
};

TEST_F(DesktopClipboardTest, PasteIsOfferedFromOneQuestionUntilTheDesktopSaysItsClipboardChanged)
{
    DesktopStandIn& desktop = Desktop(true);
    desktop.AnotherProgramCopies("select 1");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    const int asked = desktop.asked;
    for (int idle = 0; idle < 10; ++idle)
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(asked, desktop.asked) << "nothing changed, yet the desktop was asked again";

    // Another program copies: the very next check asks, and Paste takes it.
    desktop.AnotherProgramCopies("select 2");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(asked + 1, desktop.asked);
    EXPECT_EQ("select 2", PastedText());

    // Pasting always asks the desktop itself, told of a change or not.
    desktop.TextChangesUnannounced("select 3");
    EXPECT_EQ("select 3", PastedText());
}

// Text copied in another program right after the idle pass found nothing to
// paste is offered, and pasted, at once.
TEST_F(DesktopClipboardTest, TextCopiedElsewhereAfterAnIdleCheckIsOfferedAtOnce)
{
    for (const bool tellsChanges : {true, false}) {
        SCOPED_TRACE(tellsChanges ? "the desktop tells of changes" : "the desktop cannot tell");
        DesktopStandIn& desktop = Desktop(tellsChanges);
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_TRUE(CloseClipboard());
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
        desktop.AnotherProgramCopies("select 4 " + std::to_string(tellsChanges));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_EQ("select 4 " + std::to_string(tellsChanges), PastedText());
    }
}

// A desktop that cannot tell of changes is asked at every check.
TEST_F(DesktopClipboardTest, ADesktopThatCannotTellOfChangesIsAskedEachTime)
{
    DesktopStandIn& desktop = Desktop(false);
    desktop.AnotherProgramCopies("select 5");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    const int asked = desktop.asked;
    desktop.TextChangesUnannounced("select 6");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(asked + 1, desktop.asked);
}

// This program's own copy reaches the desktop, and is offered back.
TEST_F(DesktopClipboardTest, OurOwnCopyGoesToTheDesktop)
{
    DesktopStandIn& desktop = Desktop(true);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const char text[] = "select 7";
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(data), text, sizeof text);
    GlobalUnlock(data);
    SetClipboardData(CF_TEXT, data);
    ASSERT_TRUE(CloseClipboard());
    std::string onDesktop;
    ASSERT_TRUE(desktop.GetClipboardText(onDesktop));
    EXPECT_EQ("select 7", onDesktop);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ("select 7", PastedText());
}

// Text holding a NUL, as the editor copies a line read from a file: another
// program gets every character of it but the NUL, which no text on the
// desktop can carry, while this program's own paste still has the NUL.
TEST_F(DesktopClipboardTest, ACopyHoldingANulReachesTheDesktopWholeButForTheNul)
{
    const std::string plain("a\0b\0\0c", 6);
    const std::u16string wide(u"a\0b\0\0c", 6);
    for (const UINT format : {UINT(CF_TEXT), UINT(CF_UNICODETEXT)}) {
        SCOPED_TRACE(format);
        DesktopStandIn& desktop = Desktop(true);
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        const bool unicode = format == CF_UNICODETEXT;
        const size_t bytes = unicode ? (wide.size() + 1) * sizeof(char16_t) : plain.size() + 1;
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(data), unicode ? static_cast<const void*>(wide.c_str()) : plain.c_str(), bytes);
        GlobalUnlock(data);
        ASSERT_EQ(data, SetClipboardData(format, data));
        ASSERT_TRUE(CloseClipboard());
        std::string onDesktop;
        ASSERT_TRUE(desktop.GetClipboardText(onDesktop));
        EXPECT_EQ("abc", onDesktop);

        ASSERT_TRUE(OpenClipboard(nullptr));
        for (const UINT asked : {UINT(CF_TEXT), UINT(CF_UNICODETEXT)}) {
            HANDLE held = GetClipboardData(asked);
            ASSERT_NE(nullptr, held) << asked;
            const size_t unit = asked == CF_UNICODETEXT ? sizeof(char16_t) : 1;
            const std::string heldBytes(static_cast<const char*>(GlobalLock(held)), GlobalSize(held));
            GlobalUnlock(held);
            const std::string expected = unit == 1 ? std::string(plain.c_str(), plain.size() + 1)
                                                   : std::string(reinterpret_cast<const char*>(wide.c_str()),
                                                                 (wide.size() + 1) * sizeof(char16_t));
            EXPECT_EQ(expected, heldBytes) << "the program's own paste lost the NUL or what follows it, as " << asked;
        }
        CloseClipboard();
    }
}

// A text the desktop does not take is refused by SetClipboardData itself,
// in whichever text form it comes: the caller keeps its data and learns why,
// and the clipboard offers no text that no other program can paste.
TEST_F(DesktopClipboardTest, TextTheDesktopRefusesIsNotSet)
{
    const auto block = [](UINT format) {
        const char16_t wide[] = u"select 9";
        const char plain[] = "select 9";
        const bool unicode = format == CF_UNICODETEXT;
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, unicode ? sizeof wide : sizeof plain);
        std::memcpy(GlobalLock(data), unicode ? static_cast<const void*>(wide) : plain, unicode ? sizeof wide : sizeof plain);
        GlobalUnlock(data);
        return data;
    };
    for (const UINT format : {UINT(CF_TEXT), UINT(CF_UNICODETEXT), UINT(CF_OEMTEXT)}) {
        SCOPED_TRACE(format);
        DesktopStandIn& desktop = Desktop(true);
        desktop.AnotherProgramCopies("theirs");
        desktop.refuses = true;
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        HGLOBAL data = block(format);
        SetLastError(0);
        EXPECT_EQ(nullptr, SetClipboardData(format, data));
        EXPECT_NE(0u, GetLastError());
        EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT)) << "a refused text is held as if copied";
        CloseClipboard();
        EXPECT_NE(0u, GlobalSize(data)) << "the refused data was freed under its caller";
        GlobalFree(data);
        std::string onDesktop;
        ASSERT_TRUE(desktop.GetClipboardText(onDesktop));
        EXPECT_EQ("theirs", onDesktop);
        // Taken again once the desktop takes it.
        desktop.refuses = false;
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        data = block(format);
        EXPECT_EQ(data, SetClipboardData(format, data));
        ASSERT_TRUE(CloseClipboard());
        ASSERT_TRUE(desktop.GetClipboardText(onDesktop));
        EXPECT_EQ("select 9", onDesktop);
        EXPECT_EQ("select 9", PastedText());
    }
}

// Another program's text that could not be read is a failed paste, never the
// text held before it passed for the clipboard's.
TEST_F(DesktopClipboardTest, TextThatCouldNotBeReadIsNoTextAtAll)
{
    DesktopStandIn& desktop = Desktop(true);
    desktop.AnotherProgramCopies("select 8");
    EXPECT_EQ("select 8", PastedText());
    desktop.AnotherProgramCopiesAndDoesNotAnswer();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));
    EXPECT_EQ(nullptr, GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
}

}  // namespace
}  // namespace tw::user::test
