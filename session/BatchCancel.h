// The cancel worker of a query window's batch. It belongs to one batch: it
// carries the batch's number and the recordset the batch runs on, so a cancel
// that comes after its batch has ended (the fetch worker completed it first)
// neither marks nor interrupts the batch the window runs next.
#pragma once

#include <memory>

#include "session/FetchThreads.h"

// Starts the cancel worker of batch nBatchId and keeps it in the state's
// cancel slot, where the window's teardown waits for it. FALSE when the
// window is closing or the thread could not be made.
BOOL StartBatchCancel(const std::shared_ptr<QueryRunState>& state, unsigned long nBatchId,
                      const ADODB::_RecordsetPtr& pRecordset, BOOL bAsyncExecute);

// Marks the batch cancelled while it is still the window's, interrupts its
// recordset when the batch runs asynchronously, lets a paused worker go and
// posts WM_CANCEL_COMPLETED with the batch's number in lParam.
UINT CancelThreadProc(LPVOID pParam);
