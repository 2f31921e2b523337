// "Editor": a property value edited as rich text, of which only the plain
// text goes back. Its toolbar offers the clipboard, undo, case, alignment,
// list and date-and-time commands.
#pragma once

#include "platform/mfc/CRichEditCtrl.h"
#include "platform/mfc/CStatic.h"
#include "servertools/ExtPropIds.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/frames/KtvPDialog.h"

class CCmdUI;

class CPropertyValueEditorDlg : public CKtvPDialog {
public:
    enum { IDD = IDD_TW_PROPVALUE };

    explicit CPropertyValueEditorDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CStatic m_wndToolBarPlace;
    CRichEditCtrl m_wndEditor;
    CString m_Text;
    CKtvPToolBar m_wndToolBar;

    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnClear();
    void OnUndo();
    void OnRedo();
    void OnInsertDateTime();
    void OnAlignLeft();
    void OnAlignCenter();
    void OnAlignRight();
    void OnNumbering();
    void OnBullets();
    void OnUpperCase();
    void OnLowerCase();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdateNeedSelection(CCmdUI* pCmdUI);
    void OnUpdatePaste(CCmdUI* pCmdUI);
    void OnUpdateUndo(CCmdUI* pCmdUI);
    void OnUpdateRedo(CCmdUI* pCmdUI);
    LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetAlignment(WORD wAlignment);
    void ToggleList(WORD wNumbering);
    void ChangeCase(BOOL bUpper);
};
