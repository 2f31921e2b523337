/*
 * Answers a test's modal windows without a user. Attach subclasses an owner window, storing its
 * old procedure in a window property, and points the one global script at this object so the
 * shared window procedure can reach it. While a modal loop waits, the owner receives WM_ENTERIDLE
 * naming the waiting window. Answer then logs that window, runs the next queued step or picks a
 * fallback button, and posts the click. Each answered window is subclassed as well, so boxes it
 * owns reach the script too; those windows restore themselves on WM_NCDESTROY, and Detach restores
 * the owners and reports unused steps.
 */
#include "tests/explorer/ModalScript.h"

#include <gtest/gtest.h>

namespace explorertest {
namespace {

ModalScript* g_modalScript = nullptr;
constexpr const char* kModalScriptProp = "tw.explorer.script";
// More answers than any command needs: the script is stuck in a loop.
constexpr int kModalScriptMaxAnswers = 60;

std::string ModalScriptText(HWND hwnd)
{
    // Captions or box texts longer than the buffer are cut off, which shortens the logged entry.
    char text[2048] = {};
    ::GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The dialogs of the object commands and the search form carry these controls.
bool ModalScriptIsDialog(HWND box)
{
    // Any one of these controls marks the window as a dialog; a window with none of them is
    // treated as a message box.
    for (int id : {1104, 1107, 1109, 1103})
        if (::GetDlgItem(box, id) != nullptr)
            return true;
    return false;
}

int ModalScriptButtonOf(HWND box, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (::GetDlgItem(box, id) != nullptr)
            return id;
    // IDCANCEL is the fallback when the window has none of the ids listed.
    return IDCANCEL;
}

}  // namespace

// The window's own procedure is kept with it; boxes it owns are answered.
void ModalScript::Watch(HWND hwnd)
{
    // The property check keeps a window from being subclassed twice; a second pass would store
    // WatchProc as its own previous procedure and recurse forever.
    if (hwnd == nullptr || ::GetProp(hwnd, kModalScriptProp) != nullptr)
        return;
    ::SetProp(hwnd, kModalScriptProp,
              reinterpret_cast<HANDLE>(
                  ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ModalScript::WatchProc))));
}

void ModalScript::Attach(HWND owner)
{
    // Only one script is live at a time: a later Attach from another script replaces this pointer
    // for every watched window.
    g_modalScript = this;
    Watch(owner);
    owners_.push_back(owner);
}

void ModalScript::Detach()
{
    for (HWND owner : owners_) {
        // Owners already destroyed, or already restored by WM_NCDESTROY, are skipped.
        if (!::IsWindow(owner) || ::GetProp(owner, kModalScriptProp) == nullptr)
            continue;
        ::SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(::GetProp(owner, kModalScriptProp)));
        ::RemoveProp(owner, kModalScriptProp);
    }
    owners_.clear();
    g_modalScript = nullptr;
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted answers were never asked for";
}

void ModalScript::Type(int id, const std::string& text, int button)
{
    steps_.push_back([id, text, button](HWND box) {
        EXPECT_NE(::GetDlgItem(box, id), nullptr) << "no control " << id;
        ::SetWindowText(::GetDlgItem(box, id), text.c_str());
        return button;
    });
}

void ModalScript::Press(int button)
{
    steps_.push_back([button](HWND) { return button; });
}

std::vector<std::string> ModalScript::Boxes() const
{
    std::vector<std::string> boxes;
    // Kept entries are those not starting with "dialog: ", so every "unexpected: " entry stays,
    // including an unscripted dialog's.
    for (const std::string& entry : log_)
        if (entry.rfind("dialog: ", 0) != 0)
            boxes.push_back(entry);
    return boxes;
}

void ModalScript::Answer(HWND box)
{
    // A dialog's own boxes idle with the dialog as their owner.
    Watch(box);
    const bool dialog = ModalScriptIsDialog(box);
    const std::string text = dialog ? "dialog: " + ModalScriptText(box) : ModalScriptText(::GetDlgItem(box, 0xFFFF));
    int button = 0;
    // The cap counts every answer, scripted or not, so a box that reopens after each press ends
    // with a failure and Cancel instead of a hang.
    if (++answered_ > kModalScriptMaxAnswers) {
        ADD_FAILURE() << "a modal window keeps coming back: " << text;
        button = IDCANCEL;
    } else if (steps_.empty()) {
        log_.push_back("unexpected: " + text);
        // With nothing scripted, a dialog is cancelled, and a message box gets the first of OK,
        // Cancel or No that it has.
        button = dialog ? IDCANCEL : ModalScriptButtonOf(box, {IDOK, IDCANCEL, IDNO});
    } else {
        log_.push_back(text);
        Step step = std::move(steps_.front());
        steps_.pop_front();
        button = step(box);
    }
    ::PostMessage(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

LRESULT CALLBACK ModalScript::WatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(::GetProp(hwnd, kModalScriptProp));
    // WM_ENTERIDLE with MSGF_DIALOGBOX reaches the owner while a dialog's modal loop idles, with
    // the dialog in lParam; Answer posts rather than sends the click, so the dialog handles it in
    // its own loop after this returns.
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && g_modalScript != nullptr) {
        g_modalScript->Answer(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    // The old procedure and its property are removed before the window goes, so nothing of the
    // subclass outlives it.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemoveProp(hwnd, kModalScriptProp);
    }
    return ::CallWindowProc(previous, hwnd, message, wParam, lParam);
}

}  // namespace explorertest
