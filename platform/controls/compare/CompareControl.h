// The text compare control as a hosted control: an automation object whose
// properties (Format 2, IgnoreFlags 3, ContextLines 5, and the two files
// compared, CompareFile 6 and ToFile 7) set up the "TwTextCompare" window
// it creates. Text (8) gives what the window shows as text.
#pragma once

#include <string>
#include <vector>

#include "platform/com/ComSupport.h"
#include "platform/com/DispatchObject.h"
#include "platform/controls/compare/TextCompare.h"
#include "platform/ole/HostedControl.h"
#include "platform/win32/user/winuser.h"

// {5DC92A51-C010-11D0-9A9A-00C04FC3066A}
DEFINE_GUID(CLSID_TextCompare, 0x5DC92A51, 0xC010, 0x11D0, 0x9A, 0x9A, 0x00, 0xC0, 0x4F, 0xC3, 0x06, 0x6A);

namespace tw::compare {

enum : DISPID {
    kDispFormat = 2,
    kDispIgnoreFlags = 3,
    kDispContextLines = 5,
    kDispCompareFile = 6,
    kDispToFile = 7,
    kDispText = 8,
};

void RegisterClasses();

// The window: what it compares and how, and the result it draws.
class CompareView {
public:
    static constexpr const char* kClassName = "TwTextCompare";
    static constexpr const char* kObjectProp = "tw.textcompare";
    static void RegisterWindowClass();
    static CompareView* FromHandle(HWND hwnd);

    explicit CompareView(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    Format format = Format::Visual;
    Options options;
    std::string compareFile;
    std::string toFile;

    // The comparison as text in the chosen format; an unreadable file is said.
    std::string Text() const;
    // What is compared or how changed: measured again, scroll bars set, redrawn.
    void Refresh();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    // The rows side by side (Visual), else the listing's lines.
    std::vector<Row> VisualRows() const;
    void UpdateScrollBars();
    // The first row shown and the pixels scrolled sideways, kept in range.
    void ScrollTo(int top, int left);
    void OnScroll(int bar, int code);
    bool OnKey(UINT key);
    int PageRows() const;
    // The width the text of one side (or the listing) has to show in.
    int TextPageWidth() const;

    HWND hwnd_;
    int rowCount_ = 0;
    int widestPixels_ = 0;
    int charWidth_ = 8;
    int top_ = 0;
    int left_ = 0;
};

class CompareControlObject : public tw::com::DispatchObject<IDispatch, IHostedControl> {
public:
    CompareControlObject();

    HWND CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style, LPCSTR windowName) override;
    HWND ControlWindow() override;
    HRESULT GetEventInterface(IID* piid) override;

private:
    CompareView& View();
    HWND window_ = nullptr;
};

}  // namespace tw::compare
