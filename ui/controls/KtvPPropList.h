// The library's property grid: rows of named values (CKtvPProp) shown as a
// tree of groups or as one list sorted by name, with a two-column header, a
// description area and in-place editors (edit, drop-down list, spin).
#pragma once

#include "platform/com/Variant.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CScrollBar.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringList.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/afxmsg.h"
#include "ui/controls/KtvPHeaderCtrl.h"

// Below, these classes appear only as pointers, so forward declarations suffice. CKtvPPropList is
// declared here because CKtvPProp refers to it before its definition.
class CDC;
class CComboBox;
class CKtvPSpinButton;
class CKtvPPropList;

// One row of the grid. A row is built either from a name and a VARIANT value (first constructor)
// or from a group name alone (second). Rows link upward through m_pParent and downward through
// m_lstSubItems.
class CKtvPProp : public CObject {
    // DECLARE_DYNAMIC gives the row run-time class information, so IsKindOf can test a CObject
    // pointer for this class.
    DECLARE_DYNAMIC(CKtvPProp)
    friend class CKtvPPropList;

public:
    // Flag bits.
    enum { PROP_HAS_LIST = 0x0001, PROP_HAS_BUTTON = 0x0002, PROP_HAS_SPIN = 0x0004 };
    // Hit areas.
    enum ClickArea { ClickExpandBox = 0, ClickName = 1, ClickValue = 2 };

    // The four text arguments after the description default to nullptr and dwData defaults to 0,
    // so a row can be made from a name and a value alone.
    CKtvPProp(const CString& strName, const VARIANT& varValue, LPCTSTR lpszDescr = nullptr, DWORD dwData = 0,
              LPCTSTR lpszEditMask = nullptr, LPCTSTR lpszEditTemplate = nullptr,
              LPCTSTR lpszValidChars = nullptr);
    // This form takes no VARIANT, only a name, the data word and the value-list switch, which
    // defaults to FALSE.
    CKtvPProp(const CString& strGroupName, DWORD dwData = 0, BOOL bIsValueList = FALSE);
    ~CKtvPProp() override;
    // Copying is disabled. A row keeps raw pointers to its parent, owner list, editor windows and
    // sub-items, and a member-wise copy would share them between two rows.
    CKtvPProp(const CKtvPProp&) = delete;
    CKtvPProp& operator=(const CKtvPProp&) = delete;

    // --- virtual operations, in table order ---
    virtual void DrawName(CDC* pDC, CRect rect);
    virtual void DrawValue(CDC* pDC, CRect rect);
    virtual void DrawExpandBox(CDC* pDC, CRect rect);
    virtual void DrawButton(CDC* pDC, CRect rect);
    virtual CString FormatValue();
    // Takes the editor's text into the value; FALSE when the text is refused.
    virtual BOOL ApplyEditorText();
    virtual BOOL BeginEdit(LPPOINT lptClick);
    virtual CWnd* CreateEditor(CRect rectEdit, BOOL& bDefaultFormat);
    virtual CKtvPSpinButton* CreateSpin(CRect rectSpin);
    virtual BOOL EndEdit();
    virtual void OnButtonClick(CPoint point);
    virtual BOOL OnValueDblClick(CPoint point);
    virtual void OnComboSelect();
    virtual void OnComboClose();
    virtual BOOL SetValueCursor() const;
    virtual BOOL OnTypedChar(UINT nChar);
    virtual CString GetNameTip();
    virtual CString GetValueTip();
    // These hooks do nothing by default, so a derived row overrides only the ones it needs.
    virtual void OnNameClick(CPoint /*point*/) {}
    virtual void OnNameRightClick(CPoint /*point*/) {}
    virtual void OnValueRightClick(CPoint /*point*/, BOOL /*bSelChanged*/) {}
    virtual void OnRectChanged(CRect /*rectOld*/) {}
    virtual void OnSelected(CKtvPProp* /*pOldSel*/) {}
    virtual void OnDeselected(CKtvPProp* /*pNewSel*/) {}
    virtual HBRUSH GetEditorBrush(CDC* pDC, UINT nCtlColor);
    virtual CComboBox* CreateCombo(CWnd* pWndParent, CRect rect);
    virtual void DestroyEditors();
    // Unless a derived row overrides this, losing the focus from the list is always accepted.
    virtual BOOL OnListKillFocus(CWnd* /*pNewWnd*/) { return TRUE; }
    // A drop-down list shows the button as well as a plain button does, but the spin bit alone
    // does not. Flags 0x0005 (list plus spin) give TRUE, while 0x0004 (spin alone) gives FALSE.
    virtual BOOL HasButton() const { return (m_dwFlags & (PROP_HAS_LIST | PROP_HAS_BUTTON)) != 0; }
    // Both default to TRUE for every row unless a derived class says otherwise.
    virtual BOOL ForwardFirstClick() const { return TRUE; }
    virtual BOOL HasValueColumn() const { return TRUE; }
    // Converts a text into the value; FALSE (value unchanged) when it does not read as the value's type.
    virtual BOOL ParseValue(const CString& strText);

    // The other name of ApplyEditorText, kept for callers that use it.
    BOOL OnUpdateValue() { return ApplyEditorText(); }

    // --- tree and options ---
    BOOL AddSubItem(CKtvPProp* pProp);
    // The list's INT_PTR count is narrowed to int.
    int GetSubItemsCount() const { return (int)m_lstSubItems.GetCount(); }
    CKtvPProp* GetSubItem(int nIndex) const;
    CKtvPProp* GetParent() const { return m_pParent; }
    // Options are kept as strings in m_lstOptions and read back by index through GetOption.
    BOOL AddOption(LPCTSTR lpszOption);
    void RemoveAllOptions() { m_lstOptions.RemoveAll(); }
    int GetOptionCount() const { return (int)m_lstOptions.GetCount(); }
    LPCTSTR GetOption(int nIndex) const;
    // The range defaults to 0 to 0; pass nMin and nMax to give the spin a real span.
    void EnableSpinControl(BOOL bEnable = TRUE, int nMin = 0, int nMax = 0);
    BOOL ContainsItem(const CKtvPProp* pProp) const;
    int GetLevel() const;
    BOOL AreParentsExpanded() const;
    int GetExpandedCount() const;
    void SetOwnerList(CKtvPPropList* pList);

    // --- value and state ---
    const VARIANT& GetValue() const { return m_varValue; }
    void SetValue(const VARIANT& varValue);
    const CString& GetName() const { return m_strName; }
    void SetName(LPCTSTR lpszName) { m_strName = lpszName; }
    const CString& GetDescription() const { return m_strDescr; }
    void SetDescription(const CString& strDescr) { m_strDescr = strDescr; }
    // The data word is pointer-sized (DWORD_PTR), so a pointer can be stored in it.
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    DWORD GetFlags() const { return m_dwFlags; }
    BOOL IsGroup() const { return m_bGroup; }
    BOOL IsValueList() const { return m_bIsValueList; }
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL IsEnabled() const { return m_bEnabled; }
    // Enable and AllowEdit only store the flag; neither one redraws the row.
    void Enable(BOOL bEnable = TRUE) { m_bEnabled = bEnable; }
    BOOL IsAllowEdit() const { return m_bAllowEdit; }
    void AllowEdit(BOOL bAllow = TRUE) { m_bAllowEdit = bAllow; }
    BOOL IsInPlaceEditing() const { return m_bInPlaceEdit; }
    CWnd* GetEditor() const { return m_pWndInPlace; }
    CComboBox* GetCombo() const { return m_pWndCombo; }
    CKtvPSpinButton* GetSpin() const { return m_pWndSpin; }
    int GetSpinMin() const { return m_nMinValue; }
    int GetSpinMax() const { return m_nMaxValue; }
    // Both rectangles are returned by value, so changing the copy does not move the row or its
    // button.
    CRect GetRect() const { return m_Rect; }
    CRect GetButtonRect() const { return m_rectButton; }
    // Reads m_bNameIsTrancated and m_bValueIsTrancated as they were last stored.
    BOOL IsNameTruncated() const { return m_bNameIsTrancated; }
    BOOL IsValueTruncated() const { return m_bValueIsTrancated; }
    CKtvPPropList* GetOwnerList() const { return m_pWndList; }

    // Called without an argument, it expands.
    void Expand(BOOL bExpand = TRUE);
    void Redraw();
    BOOL IsSelected() const;
    CKtvPProp* HitTest(CPoint point, int* pnArea = nullptr);
    // y is a non-const reference, so the caller's value may come back changed; pass a variable,
    // not a literal.
    void Reposition(int& y);
    // lst is a non-const reference, so the caller's own list may be changed.
    void AddToSortedList(CList<CKtvPProp*, CKtvPProp*>& lst);

protected:
    void Init();
    // Formats a value held in this item's type; "*** error ***" for other types.
    CString FormatOwnValue(const VARIANT& var) const;
    void SetButtonRectFromRow();
    // Sends the change notification when the text of the value differs from strBefore.
    void NotifyIfChanged(const CString& strBefore);

    CString m_strName;
    // A raw VARIANT rather than a wrapper class, so copying or clearing its contents is never
    // automatic.
    VARIANT m_varValue;
    // The owning grid, set through SetOwnerList and read through GetOwnerList.
    CKtvPPropList* m_pWndList;
    DWORD_PTR m_dwData;
    CString m_strDescr;
    CString m_strEditMask;
    CString m_strEditTempl;
    CString m_strValidChars;
    CStringList m_lstOptions;
    // m_bInPlaceEdit and the three window pointers below describe the editors currently open on
    // this row.
    BOOL m_bInPlaceEdit;
    CWnd* m_pWndInPlace;
    CComboBox* m_pWndCombo;
    CKtvPSpinButton* m_pWndSpin;
    CRect m_Rect;
    CRect m_rectButton;
    BOOL m_bButtonIsDown;
    BOOL m_bGroup;
    BOOL m_bExpanded;
    BOOL m_bEnabled;
    BOOL m_bAllowEdit;
    BOOL m_bIsValueList;
    // Holds the PROP_HAS_* bits; HasButton tests two of them.
    DWORD m_dwFlags;
    CKtvPProp* m_pParent;
    // Holds raw pointers to the sub-items; GetSubItemsCount counts them.
    CList<CKtvPProp*, CKtvPProp*> m_lstSubItems;
    BOOL m_bNameIsTrancated;
    BOOL m_bValueIsTrancated;
    // The spin range, read back through GetSpinMin and GetSpinMax.
    int m_nMinValue;
    int m_nMaxValue;
};

// The window that shows the rows. m_lstProps holds the rows added through AddProperty,
// m_lstTerminalProps is the list that GetSortedItems hands out, and m_pSel is the current
// selection.
class CKtvPPropList : public CWnd {
    DECLARE_DYNAMIC(CKtvPPropList)
    friend class CKtvPProp;

public:
    CKtvPPropList();
    ~CKtvPPropList() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PreSubclassWindow() override;
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Virtual, so a derived grid may hand out another header; by default it returns m_wndHeader.
    virtual CKtvPHeaderCtrl& GetHeaderCtrl() { return m_wndHeader; }
    // The colour palette of the selected colour row has closed: its button
    // comes up and its editor takes the focus. FALSE when no colour row is selected.
    virtual BOOL CloseColorPopup();
    // A colour chosen in the selected colour row's palette.
    virtual void UpdateColor(COLORREF color);
    virtual void OnPropertyChanged(CKtvPProp* pProp) const;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Empty unless overridden.
    virtual void OnSelectionChanged(CKtvPProp* /*pNewSel*/, CKtvPProp* /*pOldSel*/) {}
    // Opens an editor on the item; TRUE only when one is open afterwards.
    virtual BOOL EditItem(CKtvPProp* pProp, LPPOINT lptClick = nullptr);
    virtual void OnClickButton(CPoint point);
    // bUpdateData defaults to TRUE.
    virtual BOOL EndEditItem(BOOL bUpdateData = TRUE);
    // Every row passes unless a derived grid overrides this.
    virtual BOOL ValidateItem(CKtvPProp* /*pProp*/) { return TRUE; }

protected:
    virtual BOOL DrawProperty(CDC* pDC, CKtvPProp* pProp) const;
    virtual void CreateHeader();
    virtual void Init();
    virtual void FillBackground(CDC* pDC, CRect rect) const;
    virtual void DrawList(CDC* pDC);
    virtual void DrawDescription(CDC* pDC, CRect rect);
    virtual BOOL ProcessClipboardKeys(UINT nChar);

public:
    // Public, unlike the other layout steps, so owners can ask for a new layout.
    virtual void AdjustLayout();

    // The column labels default to "Property" and "Value".
    void EnableHeaderCtrl(BOOL bEnable = TRUE, LPCTSTR lpszLeftColumn = _T("Property"),
                          LPCTSTR lpszRightColumn = _T("Value"));
    BOOL IsHeaderCtrl() const { return m_bHeaderCtrl; }
    void EnableDescriptionArea(BOOL bEnable = TRUE);
    BOOL IsDescriptionArea() const { return m_bDescriptionArea; }
    int GetDescriptionHeight() const { return m_nDescrHeight; }
    void SetAlphabeticMode(BOOL bSet = TRUE);
    BOOL IsAlphabeticMode() const { return m_bAlphabeticMode; }
    void SetNetLook(BOOL bSet = TRUE);
    BOOL IsNetLook() const { return m_bVSDotNetLook; }
    // These inline setters only store the flag and redraw nothing themselves.
    void SetLiveColumnTracking(BOOL bSet = TRUE) { m_bTrackColumnLive = bSet; }
    void SetGroupNameFullWidth(BOOL bSet = TRUE) { m_bGroupNameFullWidth = bSet; }
    // The seven colours are stored in the m_clr* fields below.
    void SetCustomColors(COLORREF clrBackground, COLORREF clrText, COLORREF clrGroupBackground,
                         COLORREF clrGroupText, COLORREF clrDescriptionBackground, COLORREF clrDescriptionText,
                         COLORREF clrLine);
    void SetBoolLabels(LPCTSTR lpszTrue, LPCTSTR lpszFalse);
    const CString& GetTrueText() const { return m_strTrue; }
    const CString& GetFalseText() const { return m_strFalse; }
    // Returns m_cListDelimeter as it stands.
    TCHAR GetListDelimiter() const { return m_cListDelimeter; }

    // bRedraw defaults to TRUE.
    int AddProperty(CKtvPProp* pProp, BOOL bRedraw = TRUE);
    void RemoveAll();
    CKtvPProp* GetProperty(int nIndex) const;
    int GetPropertyCount() const { return (int)m_lstProps.GetCount(); }
    CKtvPProp* HitTest(CPoint pt, int* pnArea = nullptr) const;
    // bRedraw defaults to TRUE here as well.
    void SelectItem(CKtvPProp* pProp, BOOL bRedraw = TRUE);
    CKtvPProp* GetCurSel() const { return m_pSel; }
    void EnsureVisible(CKtvPProp* pProp);

    int GetRowHeight() const { return m_nRowHeight; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetNameColumnWidth() const { return m_nLeftColumnWidth; }
    CRect GetListRect() const { return m_rectList; }
    int GetScrollOffset() const { return m_nVertScrollOffset; }
    int GetScrollTotal() const { return m_nVertScrollTotal; }
    int GetPageSize() const { return m_nVertScrollPage; }
    BOOL IsUsingBarColors() const { return m_bControlBarColors; }
    int GetToolCount() const { return m_nTooltipsCount; }
    // A const reference to the live list rather than a copy, so it reflects later changes and must
    // not be kept past the grid's lifetime.
    const CList<CKtvPProp*, CKtvPProp*>& GetSortedItems() const { return m_lstTerminalProps; }

    // Column width for a requested one: at least a row, at most the client width less the scroll bar and 5.
    int LimitColumnWidth(int nWidth) const;

protected:
    void UpdateBoldFont();
    void UpdateScrollBar();
    int GetVisibleRowCount() const;
    void RepositionItems();
    void TrackColumnDivider(int nOffset);
    void TrackDescriptionDivider(int y);
    void SetColumnWidthFromHeader(int nWidth);
    // Name column + 2 and client width + 10, as the rows are laid out.
    void SetHeaderWidths();
    void ScrollTo(int nCode, int nPos);
    HFONT GetFontHandle() const;
    CBrush* GetBackgroundBrush() const;
    COLORREF ShadowColor() const;
    void RunButton(CKtvPProp* pProp, CPoint point);
    CKtvPProp* FirstItem() const;
    CKtvPProp* LastItem() const;

    CKtvPHeaderCtrl m_wndHeader;
    BOOL m_bHeaderCtrl;
    BOOL m_bDescriptionArea;
    int m_nDescrHeight;
    CToolTipCtrl m_ToolTip;
    int m_nTooltipsCount;
    BOOL m_bAlphabeticMode;
    BOOL m_bVSDotNetLook;
    CString m_strTrue;
    CString m_strFalse;
    TCHAR m_cListDelimeter;
    CScrollBar m_wndScrollVert;
    // A bare font handle, next to m_fontBold, which is a CFont object.
    HFONT m_hFont;
    CFont m_fontBold;
    int m_nHeaderHeight;
    CRect m_rectList;
    int m_nRowHeight;
    int m_nLeftColumnWidth;
    // The scroll offset, total and page size, read back through GetScrollOffset, GetScrollTotal
    // and GetPageSize.
    int m_nVertScrollOffset;
    int m_nVertScrollTotal;
    int m_nVertScrollPage;
    // Rectangles for dragging the column divider and the description divider, each with its own
    // tracking flag below.
    CRect m_rectTrackHeader;
    CRect m_rectTrackDescr;
    BOOL m_bTracking;
    BOOL m_bTrackingDescr;
    // Holds raw pointers to the rows; GetPropertyCount counts this list.
    CList<CKtvPProp*, CKtvPProp*> m_lstProps;
    CList<CKtvPProp*, CKtvPProp*> m_lstTerminalProps;
    CKtvPProp* m_pSel;
    BOOL m_bFocused;
    COLORREF m_clrGray;
    BOOL m_bControlBarColors;
    BOOL m_bGroupNameFullWidth;
    BOOL m_bTrackColumnLive;
    COLORREF m_clrBackground;
    COLORREF m_clrText;
    COLORREF m_clrGroupBackground;
    COLORREF m_clrGroupText;
    COLORREF m_clrDescriptionBackground;
    COLORREF m_clrDescriptionText;
    COLORREF m_clrLine;
    CBrush m_brBackground;

    // These handlers are not virtual; DECLARE_MESSAGE_MAP lets the message map call them, and they
    // stay protected.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);
    UINT OnGetDlgCode();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDestroy();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    void OnHeaderItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHeaderTrack(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHeaderEndTrack(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelectCombo();
    void OnCloseCombo();
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
