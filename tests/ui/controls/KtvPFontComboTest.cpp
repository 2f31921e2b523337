// The font lists: the one list the toolbar font buttons share and its life,
// what joins it and in which order, each button's type filter, a stored
// button loaded after the fonts changed, and the font box of the option
// pages filled, refilled and read.
#include "platform/win32/controls/stdctrl.h"
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "tests/support/ui/KtvControlTest.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarFontCombo.h"
#include "ui/controls/KtvPFontComboBox.h"

namespace {

using tw::test::KtvControlTest;

constexpr int kAllTypes = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE;

// Sets only the face name, charset and pitch-and-family that AddFont is shown to read. snprintf
// cuts longer names to LF_FACESIZE - 1 characters and always terminates them.
ENUMLOGFONTEX Face(const char* name, BYTE charSet = ANSI_CHARSET, BYTE pitch = VARIABLE_PITCH | FF_SWISS)
{
    ENUMLOGFONTEX elf{};
    std::snprintf(elf.elfLogFont.lfFaceName, LF_FACESIZE, "%s", name);
    elf.elfLogFont.lfCharSet = charSet;
    elf.elfLogFont.lfPitchAndFamily = pitch;
    return elf;
}

// Reads the shared static list in its stored order as full names, such as "Arial (Western)", or
// the bare face when no script was given.
std::vector<std::string> Names()
{
    std::vector<std::string> names;
    const CObList& fonts = CKtvPToolbarFontCombo::GetFontList();
    for (POSITION pos = fonts.GetHeadPosition(); pos != nullptr;)
        names.emplace_back((LPCTSTR)((CKtvPFontDesc*)fonts.GetNext(pos))->GetFullName());
    return names;
}

// Gives the button's items in order, which are face names without a script.
std::vector<std::string> Items(const CKtvPToolbarComboBoxButton& button)
{
    std::vector<std::string> items;
    for (int i = 0; i < button.GetCount(); i++)
        items.emplace_back(button.GetItem(i));
    return items;
}

bool Has(const std::vector<std::string>& list, const std::string& name)
{
    for (const auto& each : list) {
        if (each == name)
            return true;
    }
    return false;
}

TEST(ToolbarFontCombo, ButtonsShareOneListThatTheLastOneFrees)
{
    // The list is shared and static, so the test needs no button alive from elsewhere. A leftover
    // one would keep the list and its count.
    ASSERT_EQ(0, CKtvPToolbarFontCombo::GetInstanceCount());
    auto pFirst = std::make_unique<CKtvPToolbarFontCombo>(100, -1);
    const auto names = Names();
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(Has(names, "Arial (Western)")) << "Windows names that map to installed faces are listed";
    EXPECT_TRUE(Has(names, "Courier New (Western)"));

    auto pSecond = std::make_unique<CKtvPToolbarFontCombo>(101, -1);
    EXPECT_EQ(2, CKtvPToolbarFontCombo::GetInstanceCount());
    EXPECT_EQ(names, Names()) << "the second button reuses the list";
    ASSERT_GT(pSecond->GetCount(), 0);
    // Item data are pointers to descriptions in the list, so equal data in both buttons means the
    // two share one list.
    EXPECT_EQ(pFirst->GetItemData(0), pSecond->GetItemData(0)) << "both point into one list";

    pFirst.reset();
    auto* pDesc = (CKtvPFontDesc*)pSecond->GetItemData(0);
    EXPECT_STREQ(pSecond->GetItem(0), pDesc->m_strName) << "the survivor's items stay valid";
    EXPECT_EQ(names.size(), Names().size());

    pSecond.reset();
    EXPECT_EQ(0, CKtvPToolbarFontCombo::GetInstanceCount());
    EXPECT_TRUE(Names().empty()) << "freed with the last button";
}

TEST(ToolbarFontCombo, EachFaceJoinsOnceInOrderAndButtonsFilterByType)
{
    CKtvPToolbarFontCombo builder;  // builds nothing by itself
    ASSERT_TRUE(Names().empty());
    // Each report is what font enumeration would hand AddFont, and joins says whether AddFont must
    // return nonzero. A second script or a device copy of a listed face is refused, and so is a
    // MAC_CHARSET face.
    struct {
        ENUMLOGFONTEX face;
        int type;
        const char* script;
        bool joins;
    } reports[] = {
        {Face("Zeta"), TRUETYPE_FONTTYPE, "Western", true},
        {Face("Alpha"), TRUETYPE_FONTTYPE, "Western", true},
        {Face("Alpha"), TRUETYPE_FONTTYPE, "Greek", false},       // another script of a listed face
        {Face("Alpha"), DEVICE_FONTTYPE, "Western", false},       // the printer's copy
        {Face("Mac Face", MAC_CHARSET), TRUETYPE_FONTTYPE, "Western", false},
        {Face("Printer Face"), DEVICE_FONTTYPE, "", true},
        {Face("Bitmap Face"), RASTER_FONTTYPE, "Western", true},
    };
    for (const auto& r : reports)
        EXPECT_EQ(r.joins, builder.AddFont(&r.face, r.type, r.script) != FALSE) << r.face.elfLogFont.lfFaceName;
    // The list comes out sorted by full name whatever the report order. The device face reported
    // with an empty script has no "(script)" suffix.
    EXPECT_EQ((std::vector<std::string>{"Alpha (Western)", "Bitmap Face (Western)", "Printer Face", "Zeta (Western)"}),
              Names());

    // A button's type filter picks from the shared list: TRUETYPE_FONTTYPE keeps Alpha and Zeta,
    // while kAllTypes keeps all four faces.
    CKtvPToolbarFontCombo trueTypeOnly(7, -1, TRUETYPE_FONTTYPE);
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Zeta"}), Items(trueTypeOnly));
    CKtvPToolbarFontCombo all(8, -1, kAllTypes);
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Bitmap Face", "Printer Face", "Zeta"}), Items(all));

    // A pitch filter keeps only fonts with one of its bits.
    CKtvPToolbarFontCombo fixedOnly(9, -1, kAllTypes, DEFAULT_CHARSET, CBS_DROPDOWN, 0, FIXED_PITCH);
    // Alpha was reported as VARIABLE_PITCH, which shares no bit with FIXED_PITCH, so this button
    // refuses it while the fixed-pitch face is taken.
    EXPECT_FALSE(fixedOnly.AddFont(&reports[0].face, TRUETYPE_FONTTYPE, "Western") != FALSE);
    ENUMLOGFONTEX mono = Face("Mono Face", ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    EXPECT_TRUE(fixedOnly.AddFont(&mono, TRUETYPE_FONTTYPE, "Western") != FALSE);
}

// A stored font button comes back on a list where fonts came and went.
TEST(ToolbarFontCombo, ALoadedButtonSelectsItsFontByNameAndByIndexOnlyWhenItIsGone)
{
    // keeper holds the shared list for the whole test. Faces added with an empty script list under
    // their bare names.
    CKtvPToolbarFontCombo keeper;
    ENUMLOGFONTEX faces[] = {Face("Beta"), Face("Delta"), Face("Gamma")};
    for (auto& f : faces)
        keeper.AddFont(&f, TRUETYPE_FONTTYPE, "");

    // The archive is closed before returning, which flushes its buffer into the memory file. The
    // caller then owns the file.
    auto store = [](CKtvPToolbarFontCombo& button) {
        auto file = std::make_unique<CMemFile>();
        CArchive ar(file.get(), CArchive::store);
        button.Serialize(ar);
        ar.Close();
        return file;
    };
    // Rewinds first, because storing left the file's position at its end.
    auto load = [](CMemFile& file, CKtvPToolbarFontCombo& button) {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        button.Serialize(ar);
    };

    // The ID 300, type filter kAllTypes and width 120 must all come back from the archive.
    CKtvPToolbarFontCombo saved(300, -1, kAllTypes, DEFAULT_CHARSET, CBS_DROPDOWN, 120);
    ASSERT_TRUE(saved.SelectItem(1));  // Delta
    saved.m_strEdit = "Delta";
    auto file = store(saved);

    ENUMLOGFONTEX alpha = Face("Alpha");  // installed since: every index moves on
    keeper.AddFont(&alpha, TRUETYPE_FONTTYPE, "");
    // A default-constructed button takes everything from the archive. With Alpha now in front,
    // Delta is found by its stored name at index 2, not at the stored index 1.
    CKtvPToolbarFontCombo loaded;
    load(*file, loaded);
    EXPECT_EQ(300u, loaded.m_nID);
    EXPECT_EQ(120, loaded.m_nWidth);
    EXPECT_EQ(kAllTypes, loaded.m_nFontType);
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}), Items(loaded));
    EXPECT_EQ(2, loaded.m_iSelIndex) << "the same font, at its new place";
    EXPECT_STREQ("Delta", loaded.m_strEdit);

    // A name no longer on the list makes the load fall back to the stored index 3, which is now
    // Gamma, and the edit text follows that item.
    saved.m_strEdit = "Removed Face";
    saved.m_iSelIndex = 3;
    auto fileGone = store(saved);
    CKtvPToolbarFontCombo loadedGone;
    load(*fileGone, loadedGone);
    EXPECT_EQ(3, loadedGone.m_iSelIndex) << "a font that is gone falls back to the stored place";
    EXPECT_STREQ("Gamma", loadedGone.m_strEdit);
}

class FontComboBoxTest : public KtvControlTest {};

// Creating the box fills it at once, through a temporary toolbar font button that is gone again
// afterwards. The box lists bare face names whose item data are descriptions.
TEST_F(FontComboBoxTest, SetupFillsOnceRefillsAndGivesTheSelectedFont)
{
    CKtvPFontComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
                           CRect(10, 10, 200, 200), &host, 1001));
    const int nFilled = box.GetCount();
    ASSERT_GT(nFilled, 0) << "filled on creation";
    EXPECT_EQ(0, CKtvPToolbarFontCombo::GetInstanceCount()) << "the temporary button is gone";
    EXPECT_EQ(nullptr, box.GetSelFont()) << "nothing selected";

    EXPECT_TRUE(box.Setup());
    // A second Setup with explicit arguments refills the box; the count must equal the first fill,
    // so entries are not doubled.
    EXPECT_TRUE(box.Setup(7, DEFAULT_CHARSET, 0));
    EXPECT_EQ(nFilled, box.GetCount()) << "one entry per font after a second Setup";

    // A start index of -1 makes FindStringExact search the whole list from its beginning.
    const int iArial = box.FindStringExact(-1, "Arial");
    ASSERT_GE(iArial, 0) << "stored faces are found";
    box.SetCurSel(iArial);
    CKtvPFontDesc* pFont = box.GetSelFont();
    ASSERT_NE(nullptr, pFont);
    EXPECT_STREQ("Arial", pFont->m_strName);
    EXPECT_EQ(ANSI_CHARSET, pFont->m_nCharSet);

    // With only TrueType fonts and FIXED_PITCH asked for, Courier New stays and the proportional
    // Arial is dropped.
    EXPECT_TRUE(box.Setup(TRUETYPE_FONTTYPE, DEFAULT_CHARSET, FIXED_PITCH));
    EXPECT_GE(box.FindStringExact(-1, "Courier New"), 0);
    EXPECT_LT(box.FindStringExact(-1, "Arial"), 0) << "a proportional face is filtered out";
    box.DestroyWindow();
}

TEST_F(FontComboBoxTest, AComboTakenOverFromADialogFillsItselfAndMarksFontTypes)
{
    // A dialog's template registers the standard classes before it makes its controls.
    tw::RegisterStandardControlClasses();
    // The control is made outside the class, as a dialog would make it, and SubclassWindow must
    // fill it just as Create does.
    HWND hwnd = ::CreateWindowEx(0, "COMBOBOX", "",
                                 WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                                 10, 10, 200, 200, host.GetSafeHwnd(), (HMENU)1002, nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd);
    CKtvPFontComboBox box;
    ASSERT_TRUE(box.SubclassWindow(hwnd));
    EXPECT_GT(box.GetCount(), 0) << "filled when taken over";

    // Drawn into a white 100 x 20 bitmap: a mark only for TrueType and device fonts.
    CKtvPFontDesc trueType("Arial", "Western", TRUETYPE_FONTTYPE, ANSI_CHARSET, 0);
    CKtvPFontDesc raster("Bitmap Face", "Western", RASTER_FONTTYPE, ANSI_CHARSET, 0);
    CClientDC screen(&box);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    // The bitmap is compatible with the screen so that GetPixel reads real colours. The old bitmap
    // is selected back before it is deleted.
    HBITMAP hbm = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 100, 20);
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hbm);
    // Counts non-white pixels in the first 16 columns, where the type mark goes. The description
    // is passed in as itemData, so any font can be drawn whether it is in the box or not.
    auto markPixels = [&](CKtvPFontDesc& desc) {
        dc.FillSolidRect(0, 0, 100, 20, RGB(255, 255, 255));
        dc.SetBkColor(RGB(255, 255, 255));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = 0;
        dis.itemState = 0;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = CRect(0, 0, 100, 20);
        dis.itemData = (ULONG_PTR)&desc;
        box.DrawItem(&dis);
        int n = 0;
        for (int y = 0; y < 20; y++) {
            for (int x = 0; x < 16; x++)
                n += dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
        }
        return n;
    };
    EXPECT_GT(markPixels(trueType), 0) << "a TrueType font has its mark";
    EXPECT_EQ(0, markPixels(raster)) << "a raster font has none; its text starts where the others' does";
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ::DeleteObject(hbm);
    box.DestroyWindow();
}

// The option pages say bold marks the fixed-width faces: the entry of such a
// face is drawn in the bold of the font it is given, the others in it as is.
TEST_F(FontComboBoxTest, FixedWidthFacesAreDrawnInBold)
{
    CKtvPFontComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
                           CRect(10, 10, 200, 200), &host, 1003));
    CClientDC screen(&box);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    HBITMAP hbm = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 200, 20);
    HGDIOBJ hOldBitmap = ::SelectObject(dc.GetSafeHdc(), hbm);
    // A 13-pixel-high Arial is selected first. DrawItem must leave exactly this font selected, and
    // the bold it uses for fixed faces comes from it.
    HFONT hFont = ::CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    // The ink of the entry's text, right of the place for the type mark.
    auto textInk = [&](int iItem, CKtvPFontDesc& desc) {
        dc.FillSolidRect(0, 0, 200, 20, RGB(255, 255, 255));
        dc.SetBkColor(RGB(255, 255, 255));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = (UINT)iItem;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = CRect(0, 0, 200, 20);
        dis.itemData = (ULONG_PTR)&desc;
        box.DrawItem(&dis);
        EXPECT_EQ(::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), hFont) << "the font is given back";
        int n = 0;
        for (int y = 0; y < 20; y++) {
            for (int x = 22; x < 200; x++)
                n += dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
        }
        return n;
    };
    // Each face's pitch as expected. All four faces must be installed, or the ASSERT on
    // FindStringExact stops the test.
    const struct {
        const char* face;
        BYTE pitch;
    } faces[] = {{"Courier New", FIXED_PITCH | FF_MODERN}, {"DejaVu Sans Mono", FIXED_PITCH | FF_MODERN},
                 {"Arial", VARIABLE_PITCH | FF_SWISS}, {"Liberation Serif", VARIABLE_PITCH | FF_ROMAN}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.face);
        const int iItem = box.FindStringExact(-1, f.face);
        ASSERT_GE(iItem, 0);
        CKtvPFontDesc* pListed = (CKtvPFontDesc*)box.GetItemDataPtr(iItem);
        ASSERT_NE(nullptr, pListed);
        // Masking with 0x3 keeps the pitch bits of pitch-and-family and drops the family bits, so
        // FF_MODERN against FF_SWISS does not matter.
        EXPECT_EQ(f.pitch & 0x3, pListed->m_nPitchAndFamily & 0x3) << "the face's pitch as the list has it";
        // Two hand-made descriptions of one face differ only in pitch. More ink with the fixed one
        // shows bold follows the description's pitch, not the face. The listed description must
        // then ink like the fixed one for a fixed face and like the variable one otherwise.
        CKtvPFontDesc fixed(f.face, "Western", TRUETYPE_FONTTYPE, ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
        CKtvPFontDesc variable(f.face, "Western", TRUETYPE_FONTTYPE, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
        const int nListed = textInk(iItem, *pListed);
        const int nVariable = textInk(iItem, variable);
        EXPECT_GT(textInk(iItem, fixed), nVariable) << "bold inks more than regular";
        if ((f.pitch & 0x3) == FIXED_PITCH)
            EXPECT_GT(nListed, nVariable);
        else
            EXPECT_EQ(nListed, nVariable);
    }
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    ::DeleteObject(hFont);
    ::SelectObject(dc.GetSafeHdc(), hOldBitmap);
    ::DeleteObject(hbm);
    box.DestroyWindow();
}

// A font box whose parent is a toolbar reports IsOnToolbar, is not filled on creation, and refuses
// Setup. A font button inserted into the bar gets an owner-drawn font box after AdjustLayout,
// holding as many entries as the button has items.
TEST_F(FontComboBoxTest, OnAToolbarTheBoxStaysEmptyAndItsButtonFillsIt)
{
    CKtvPToolBar bar;
    ASSERT_TRUE(bar.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_TOP, 600));
    CKtvPFontComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 100, 100), &bar, 5));
    EXPECT_TRUE(box.IsOnToolbar());
    EXPECT_EQ(0, box.GetCount());
    EXPECT_FALSE(box.Setup());
    EXPECT_EQ(0, box.GetCount());
    box.DestroyWindow();

    const int i = bar.InsertButton(new CKtvPToolbarFontCombo(700, -1, TRUETYPE_FONTTYPE, DEFAULT_CHARSET,
                                                              CBS_DROPDOWN, 150));
    bar.AdjustLayout();
    auto* pButton = dynamic_cast<CKtvPToolbarFontCombo*>(bar.GetButton(i));
    ASSERT_NE(nullptr, pButton);
    ASSERT_NE(nullptr, pButton->m_pWndCombo);
    EXPECT_NE(nullptr, dynamic_cast<CKtvPFontComboBox*>(pButton->m_pWndCombo)) << "the button's box is a font box";
    EXPECT_EQ(pButton->GetCount(), pButton->m_pWndCombo->GetCount());
    EXPECT_TRUE(pButton->m_pWndCombo->GetStyle() & CBS_OWNERDRAWFIXED);
    bar.DestroyWindow();
}

}  // namespace
