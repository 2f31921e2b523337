// Message boxes: the answer of every button set to each key, mnemonic and
// click; the layout, caption and icons; the modes; the framework's error box.
#include <cctype>
#include <map>

#include "platform/mfc/CException.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "resources/resource.h"
#include "tests/platform/win32/dialog/DialogTestFixture.h"

namespace tw::dlg::test {
namespace {

// The control id under which every test finds the box's text control.
constexpr int kTextId = 0xFFFF;

// One key to press, with Alt and/or Shift held around it when set.
struct Stroke {
    UINT vk;
    bool alt = false;
    bool shift = false;
};

// A button set, the keys queued before the box opens, and the answer those keys must give.
struct KeyCase {
    const char* name;
    UINT type;
    std::vector<Stroke> keys;
    int expected;
};

class MessageBoxTest : public DialogTest {
protected:
    // Each box in these tests is shown with this window as its owner.
    void SetUp() override
    {
        DialogTest::SetUp();
        owner = MakeOwner();
    }
    // Queues the strokes before the box opens, and the box's modal loop reads them once it runs;
    // Alt goes down before Shift, and both come up in the reverse order.
    void Queue(const std::vector<Stroke>& keys)
    {
        for (const Stroke& key : keys) {
            if (key.alt)
                input.KeyDown(VK_MENU);
            if (key.shift)
                input.KeyDown(VK_SHIFT);
            input.KeyStroke(key.vk);
            if (key.shift)
                input.KeyUp(VK_SHIFT);
            if (key.alt)
                input.KeyUp(VK_MENU);
        }
    }
    // Runs `look` once the box is up and idle, then answers it with Esc,
    // or with Enter where Esc gives no answer.
    int Inspect(const char* text, const char* caption, UINT type, const std::function<void(HWND)>& look)
    {
        // WM_ENTERIDLE reaches the owner while the box waits, with the box's handle in lParam; the
        // seen flag runs `look` only on the first idle, and the Enter queued after it closes the
        // box through its default button.
        bool seen = false;
        ownerHandler = [&](HWND, UINT message, WPARAM, LPARAM lParam) {
            if (message != WM_ENTERIDLE || seen)
                return;
            seen = true;
            look(reinterpret_cast<HWND>(lParam));
            Queue({{VK_RETURN}});
        };
        const int answer = MessageBox(owner, text, caption, type);
        // A box that never went idle would never run `look`, so this is checked as well.
        EXPECT_TRUE(seen);
        return answer;
    }
    // Converts a control's screen rectangle into the dialog's client coordinates by mapping its
    // two corners as two POINTs.
    static RECT RectIn(HWND dialog, HWND control)
    {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    HWND owner = nullptr;
};

class MessageBoxKeys : public MessageBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeys, AnswerTheButtonTheKeysChoose)
{
    // After answering, the owner must be enabled again and no dialog-class window may remain.
    Queue(GetParam().keys);
    EXPECT_EQ(MessageBox(owner, "Proceed?", "Question", GetParam().type), GetParam().expected);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), nullptr) << "the box is gone";
}

// Esc answers IDOK when OK is the only button and does nothing where there is no Cancel, so those
// cases add a second key; MB_DEFBUTTON4 on a two-button box falls back to the first button; R
// presses Retry even while Cancel is the default.
INSTANTIATE_TEST_SUITE_P(
    EveryButtonSet, MessageBoxKeys,
    ::testing::Values(
        KeyCase{"OkEnter", MB_OK, {{VK_RETURN}}, IDOK}, KeyCase{"OkEscIsOk", MB_OK, {{VK_ESCAPE}}, IDOK},
        KeyCase{"OkCancelEnter", MB_OKCANCEL, {{VK_RETURN}}, IDOK},
        KeyCase{"OkCancelEsc", MB_OKCANCEL, {{VK_ESCAPE}}, IDCANCEL},
        KeyCase{"OkCancelSecondDefault", MB_OKCANCEL | MB_DEFBUTTON2, {{VK_RETURN}}, IDCANCEL},
        KeyCase{"OkCancelTabEnter", MB_OKCANCEL, {{VK_TAB}, {VK_RETURN}}, IDCANCEL},
        KeyCase{"OkCancelArrowEnter", MB_OKCANCEL, {{VK_RIGHT}, {VK_RETURN}}, IDCANCEL},
        KeyCase{"OkCancelShiftTabWraps", MB_OKCANCEL, {{VK_TAB, false, true}, {VK_RETURN}}, IDCANCEL},
        KeyCase{"AbortRetryIgnoreEnter", MB_ABORTRETRYIGNORE, {{VK_RETURN}}, IDABORT},
        KeyCase{"AbortRetryIgnoreEscDoesNothing", MB_ABORTRETRYIGNORE, {{VK_ESCAPE}, {'I'}}, IDIGNORE},
        KeyCase{"AbortRetryIgnoreR", MB_ABORTRETRYIGNORE, {{'R'}}, IDRETRY},
        KeyCase{"AbortRetryIgnoreAltI", MB_ABORTRETRYIGNORE, {{'I', true}}, IDIGNORE},
        KeyCase{"AbortRetryIgnoreThirdDefault", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {{VK_RETURN}}, IDIGNORE},
        KeyCase{"YesNoCancelY", MB_YESNOCANCEL, {{'Y'}}, IDYES},
        KeyCase{"YesNoCancelN", MB_YESNOCANCEL, {{'N'}}, IDNO},
        KeyCase{"YesNoCancelEsc", MB_YESNOCANCEL, {{VK_ESCAPE}}, IDCANCEL},
        KeyCase{"YesNoCancelSecondDefault", MB_YESNOCANCEL | MB_DEFBUTTON2, {{VK_RETURN}}, IDNO},
        KeyCase{"YesNoEscDoesNothing", MB_YESNO, {{VK_ESCAPE}, {VK_RETURN}}, IDYES},
        KeyCase{"YesNoAltN", MB_YESNO, {{'N', true}}, IDNO},
        KeyCase{"YesNoMissingFourthDefaultIsTheFirst", MB_YESNO | MB_DEFBUTTON4, {{VK_RETURN}}, IDYES},
        KeyCase{"RetryCancelEnter", MB_RETRYCANCEL, {{VK_RETURN}}, IDRETRY},
        KeyCase{"RetryCancelEsc", MB_RETRYCANCEL, {{VK_ESCAPE}}, IDCANCEL},
        KeyCase{"RetryCancelR", MB_RETRYCANCEL | MB_DEFBUTTON2, {{'R'}}, IDRETRY}),
    [](const auto& info) { return std::string(info.param.name); });

struct MnemonicBox {
    const char* name;
    UINT type;
    // The order on the box is also the order of default positions used through MB_DEFBUTTONn.
    std::vector<int> ids;  // the buttons, in their order on the box
};

class MessageBoxMnemonics : public MessageBoxTest, public ::testing::WithParamInterface<MnemonicBox> {
protected:
    // Each button's underlined letter as the box shows it, upper case; 0
    // for a button without one.
    std::map<int, UINT> LettersShown(UINT type)
    {
        // The letters are read once, from a live box, and keyed by button id; the letter after the
        // first ampersand is upper-cased, and an ampersand at the very end counts as no letter.
        std::map<int, UINT> letters;
        Inspect("Which?", "Letters", type, [&](HWND box) {
            for (int id : GetParam().ids) {
                const std::string text = TextOf(GetDlgItem(box, id));
                const size_t amp = text.find('&');
                letters[id] = amp == std::string::npos || amp + 1 >= text.size()
                                  ? 0
                                  : UINT(std::toupper(static_cast<unsigned char>(text[amp + 1])));
            }
        });
        return letters;
    }
};

// The letter underlined on a button presses it, plain, with Shift or with
// Alt, wherever the focus starts (each button in turn the default).
TEST_P(MessageBoxMnemonics, EveryUnderlinedLetterPressesItsButton)
{
    const std::map<int, UINT> letters = LettersShown(GetParam().type);
    // OK and Cancel may go without a letter; every other button must show one.
    for (const auto& [id, letter] : letters) {
        if (id != IDOK && id != IDCANCEL) {
            EXPECT_NE(letter, 0u) << "button " << id << " shows an underlined letter";
        }
    }
    // focusAt << 8 gives the MB_DEFBUTTONn flag: 1 becomes 0x100 (MB_DEFBUTTON2) and 2 becomes
    // 0x200 (MB_DEFBUTTON3), so each button holds the focus in turn.
    for (UINT focusAt = 0; focusAt < GetParam().ids.size(); ++focusAt) {
        const UINT type = GetParam().type | (focusAt << 8);
        for (const auto& [id, letter] : letters) {
            if (!letter)
                continue;
            // An upper-case letter is its own virtual-key code; each letter is pressed plain, with
            // Shift and with Alt, each time on a fresh box, so a Yes/No/Cancel set with two
            // letters opens 3 x 2 x 3 = 18 boxes.
            for (const Stroke& stroke : {Stroke{letter}, Stroke{letter, false, true}, Stroke{letter, true}}) {
                SCOPED_TRACE(testing::Message() << "letter " << char(letter) << (stroke.alt ? " with Alt" : "")
                                                << (stroke.shift ? " with Shift" : "") << ", focus on button "
                                                << focusAt);
                Queue({stroke});
                EXPECT_EQ(MessageBox(owner, "Which?", "Letters", type), id);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryButtonSet, MessageBoxMnemonics,
    ::testing::Values(MnemonicBox{"YesNo", MB_YESNO, {IDYES, IDNO}},
                      MnemonicBox{"YesNoCancel", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
                      MnemonicBox{"OkCancel", MB_OKCANCEL, {IDOK, IDCANCEL}},
                      MnemonicBox{"RetryCancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
                      MnemonicBox{"AbortRetryIgnore", MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClickCase {
    const char* name;
    UINT type;
    int button;
};

class MessageBoxClicks : public MessageBoxTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MessageBoxClicks, AnswerTheButtonClicked)
{
    bool clicked = false;
    // On the first idle, the mouse clicks the centre of the wanted button; an ASSERT_NE that fails
    // here returns only from the lambda.
    ownerHandler = [&](HWND, UINT message, WPARAM, LPARAM lParam) {
        if (message != WM_ENTERIDLE || clicked)
            return;
        clicked = true;
        HWND button = GetDlgItem(reinterpret_cast<HWND>(lParam), GetParam().button);
        ASSERT_NE(button, nullptr);
        const POINT at = CentreOf(button);
        input.Click(tw::display::MouseButton::Left, at.x, at.y);
    };
    EXPECT_EQ(MessageBox(owner, "Choose.", "Clicks", GetParam().type), GetParam().button);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

INSTANTIATE_TEST_SUITE_P(EveryButtonSet, MessageBoxClicks,
                         ::testing::Values(ClickCase{"Ok", MB_OK, IDOK}, ClickCase{"Cancel", MB_OKCANCEL, IDCANCEL},
                                           ClickCase{"Ignore", MB_ABORTRETRYIGNORE, IDIGNORE},
                                           ClickCase{"Retry", MB_ABORTRETRYIGNORE, IDRETRY},
                                           ClickCase{"No", MB_YESNOCANCEL, IDNO}, ClickCase{"Yes", MB_YESNO, IDYES},
                                           ClickCase{"RetryCancel", MB_RETRYCANCEL, IDCANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, ButtonsSitCentredInARowBelowTheTextWithTheDefaultFocused)
{
    // MB_DEFBUTTON2 makes No the default, so No must hold both the focus and the DM_GETDEFID
    // answer.
    Inspect("The file was changed outside the editor.", "Tarnwick", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2,
            [&](HWND box) {
                EXPECT_EQ(TextOf(box), "Tarnwick");
                HWND text = GetDlgItem(box, kTextId);
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(TextOf(text), "The file was changed outside the editor.");
                EXPECT_EQ(GetFocus(), GetDlgItem(box, IDNO));
                EXPECT_EQ(SendMessage(box, DM_GETDEFID, 0, 0), MAKELONG(IDNO, DC_HASDEFID));
                RECT client;
                GetClientRect(box, &client);
                const RECT textRect = RectIn(box, text);
                EXPECT_GT(textRect.left, 32) << "the text stands right of the icon";
                const RECT yes = RectIn(box, GetDlgItem(box, IDYES));
                const RECT no = RectIn(box, GetDlgItem(box, IDNO));
                const RECT cancel = RectIn(box, GetDlgItem(box, IDCANCEL));
                EXPECT_EQ(TextOf(GetDlgItem(box, IDYES)), "&Yes");
                EXPECT_EQ(TextOf(GetDlgItem(box, IDCANCEL)), "Cancel");
                EXPECT_EQ(yes.top, no.top);
                EXPECT_EQ(no.top, cancel.top);
                EXPECT_GT(yes.top, textRect.bottom);
                // The buttons stand left to right as Yes, No, Cancel, all of equal width; the row
                // is centred when Yes's left margin equals the space after Cancel.
                EXPECT_LT(yes.right, no.left);
                EXPECT_LT(no.right, cancel.left);
                EXPECT_EQ(yes.right - yes.left, cancel.right - cancel.left);
                EXPECT_NEAR(yes.left, client.right - cancel.right, 1) << "the row is centred";
                EXPECT_LE(textRect.right, client.right);
                EXPECT_LE(cancel.bottom, client.bottom);
                RECT boxRect;
                RECT ownerRect;
                GetWindowRect(box, &boxRect);
                GetWindowRect(owner, &ownerRect);
                EXPECT_NEAR((boxRect.left + boxRect.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1)
                    << "the box is centred over its owner";
            });
}

TEST_F(MessageBoxTest, EveryButtonIsPaintedOnceTheBoxIsUp)
{
    Inspect("All three buttons show.", "Paint", MB_YESNOCANCEL | MB_DEFBUTTON2, [&](HWND box) {
        HDC dc = GetDC(box);
        for (int id : {IDYES, IDNO, IDCANCEL}) {
            const RECT r = RectIn(box, GetDlgItem(box, id));
            // A push button's lower right corner is its dark edge, never the dialog's face.
            EXPECT_NE(GetPixel(dc, r.right - 1, r.bottom - 1), GetSysColor(COLOR_BTNFACE)) << "button " << id;
        }
        ReleaseDC(box, dc);
    });
}

TEST_F(MessageBoxTest, LongTextWrapsAndTheBoxStaysOnTheScreen)
{
    // Sixty copies of a 45-character sentence make 2700 characters, far more than fits on one line
    // of at most 480 pixels.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "The quick brown fox jumps over the lazy dog. ";
    Inspect(text.c_str(), nullptr, MB_OK, [&](HWND box) {
        EXPECT_EQ(TextOf(box), "Error") << "the caption of a box without one";
        const RECT textRect = RectIn(box, GetDlgItem(box, kTextId));
        EXPECT_LE(textRect.right - textRect.left, 480);
        EXPECT_GT(textRect.bottom - textRect.top, 100) << "many lines";
        RECT boxRect;
        GetWindowRect(box, &boxRect);
        EXPECT_GE(boxRect.left, 0);
        EXPECT_GE(boxRect.top, 0);
        EXPECT_LE(boxRect.right, GetSystemMetrics(SM_CXSCREEN));
    });
}

// A word longer than a line (a file's path) widens the text instead of
// running past its edge: the text control, which never breaks a word, gets
// room for it.
TEST_F(MessageBoxTest, AWordLongerThanALineWidensTheTextToHoldIt)
{
    // The path contains no spaces, 133 characters with the 90 x's, so the text control cannot
    // break it.
    const std::string path = "\"/home/someone/" + std::string(90, 'x') + "/settings/registry.reg.bad\";";
    const std::string text =
        "The settings file was damaged.\n\nIt was kept as " + path + " the others are back to their defaults.";
    Inspect(text.c_str(), "Tarnwick", MB_OK | MB_ICONEXCLAMATION, [&](HWND box) {
        HWND label = GetDlgItem(box, kTextId);
        const RECT textRect = RectIn(box, label);
        HDC dc = GetDC(label);
        // The width is measured in the label's own font, which is selected into the label's DC and
        // swapped back out before the DC is released.
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0)));
        SIZE word{};
        GetTextExtentPoint32(dc, path.c_str(), static_cast<int>(path.size()), &word);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        EXPECT_GE(textRect.right - textRect.left, word.cx);
        RECT client;
        GetClientRect(box, &client);
        EXPECT_LE(textRect.right, client.right) << "inside the box";
    });
}

struct IconCase {
    const char* name;
    UINT icon;
    POINT at;  // inside the 32 x 32 icon
    COLORREF colour;
};

class MessageBoxIcon : public MessageBoxTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(MessageBoxIcon, IsDrawnAtTheTopLeft)
{
    Inspect("Look at the icon.", "Icon", MB_OK | GetParam().icon, [&](HWND box) {
        HWND text = GetDlgItem(box, kTextId);
        const RECT textRect = RectIn(box, text);
        HDC dc = GetDC(box);
        // The icon sits at the margin; its top left is found from the text's left edge.
        const int left = textRect.left - 11 - 32;
        EXPECT_EQ(GetPixel(dc, left + GetParam().at.x, 11 + GetParam().at.y), GetParam().colour);
        ReleaseDC(box, dc);
    });
}

// Each case names a point inside its icon and the colour expected at that point.
INSTANTIATE_TEST_SUITE_P(EveryIcon, MessageBoxIcon,
                         ::testing::Values(IconCase{"Stop", MB_ICONSTOP, {16, 4}, RGB(255, 0, 0)},
                                           IconCase{"Error", MB_ICONERROR, {5, 13}, RGB(255, 0, 0)},
                                           IconCase{"Question", MB_ICONQUESTION, {5, 12}, RGB(255, 255, 255)},
                                           IconCase{"Warning", MB_ICONWARNING, {9, 27}, RGB(255, 255, 0)},
                                           IconCase{"Information", MB_ICONINFORMATION, {16, 15}, RGB(0, 0, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, WithoutAnIconTheTextStartsAtTheMargin)
{
    Inspect("Plain.", "Plain", MB_OK, [&](HWND box) {
        HWND text = GetDlgItem(box, kTextId);
        EXPECT_EQ(RectIn(box, text).left, 11);
        EXPECT_EQ(GetWindowLong(text, GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
        EXPECT_TRUE(GetWindowLong(text, GWL_STYLE) & SS_NOPREFIX) << "an ampersand in the text is shown as it is";
    });
    // MB_RIGHT aligns the text right by giving its control SS_RIGHT.
    Inspect("Right.", "Right", MB_OK | MB_RIGHT, [&](HWND box) {
        EXPECT_EQ(GetWindowLong(GetDlgItem(box, kTextId), GWL_STYLE) & SS_TYPEMASK, SS_RIGHT);
    });
}

TEST_F(MessageBoxTest, TopmostAndSystemModalBoxesStayOnTop)
{
    // MB_TOPMOST and MB_SYSTEMMODAL both give the box WS_EX_TOPMOST; a plain box gets neither.
    for (UINT mode : {static_cast<UINT>(MB_TOPMOST), static_cast<UINT>(MB_SYSTEMMODAL)}) {
        Inspect("On top.", "Top", MB_OK | mode, [&](HWND box) {
            EXPECT_TRUE(GetWindowLong(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
        });
    }
    Inspect("Not on top.", "Top", MB_OK, [&](HWND box) {
        EXPECT_FALSE(GetWindowLong(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
    });
}

TEST_F(MessageBoxTest, ATaskModalBoxWithoutOwnerDisablesTheThreadsWindowsMeanwhile)
{
    std::vector<WPARAM> enables;
    // Only the owner's WM_ENABLE messages are recorded, so the task-modal box must disable the
    // owner and then enable it again, in that order.
    ownerHandler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
        if (hwnd == owner && message == WM_ENABLE)
            enables.push_back(wParam);
    };
    Queue({{VK_RETURN}});
    EXPECT_EQ(MessageBox(nullptr, "Everything waits.", "Task", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_EQ(enables, (std::vector<WPARAM>{FALSE, TRUE}));
    EXPECT_TRUE(IsWindowEnabled(owner));

    enables.clear();
    Queue({{VK_RETURN}});
    EXPECT_EQ(MessageBox(nullptr, "Nothing waits.", "Application", MB_OK), IDOK);
    EXPECT_TRUE(enables.empty()) << "an application-modal box without owner disables nothing";
}

TEST_F(MessageBoxTest, AnUnknownButtonSetOrOwnerShowsNothing)
{
    // Both calls must return 0, without showing a box and without leaving the owner disabled.
    EXPECT_EQ(MessageBox(owner, "x", "x", 0x7), 0);
    EXPECT_EQ(MessageBox(reinterpret_cast<HWND>(0x7777), "x", "x", MB_OK), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, TheFrameworksErrorBoxIsAMessageBoxWithTheTextOrItsPrompt)
{
    // Installs the framework's box as the error box function; it is reset to null at the end so
    // later tests do not use it.
    tw::SetErrorBoxFunction(tw::ShowFrameworkErrorBox);
    std::string shown;
    std::string caption;
    bool seen = false;
    ownerHandler = [&](HWND, UINT message, WPARAM, LPARAM lParam) {
        if (message != WM_ENTERIDLE || seen)
            return;
        seen = true;
        HWND box = reinterpret_cast<HWND>(lParam);
        shown = TextOf(GetDlgItem(box, kTextId));
        caption = TextOf(box);
        Queue({{VK_ESCAPE}});
    };
    // The owner is made the active window before the box appears.
    SetActiveWindow(owner);
    // No text is given, so the string behind IDS_APP_TITLE is shown; Esc on an OK/Cancel box
    // answers IDCANCEL.
    EXPECT_EQ(tw::ShowErrorBox(nullptr, MB_OKCANCEL, IDS_APP_TITLE), IDCANCEL);
    EXPECT_EQ(shown, "Tarnwick") << "without a text the prompt's string is shown";
    EXPECT_EQ(caption, "Tarnwick") << "the program's title";

    // Resetting the flag lets the handler read the second box too; Esc on that box's lone OK
    // button answers IDOK.
    seen = false;
    CNotSupportedException error;
    EXPECT_EQ(error.ReportError(), IDOK);
    EXPECT_EQ(shown, "An unsupported operation was attempted.");
    EXPECT_TRUE(IsWindowEnabled(owner));
    tw::SetErrorBoxFunction(nullptr);
}

}  // namespace
}  // namespace tw::dlg::test
