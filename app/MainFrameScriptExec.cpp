// Tools/Script File Executor: the modal executor, whose result is not used.
#include "app/MainFrame.h"
#include "servertools/ScriptExecDlg.h"

void CMainFrame::OnScriptFileExecutor()
{
    CScriptFileExecutorDlg dlg;
    dlg.DoModal();
}
