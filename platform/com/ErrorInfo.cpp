/*
 * Implements the per-thread error object machinery. CreateErrorInfo makes an ErrorObject, which is
 * filled through ICreateErrorInfo and IErrorLineInfo and read through IErrorInfo. SetErrorInfo
 * parks one reference to it in a thread_local slot, and GetErrorInfo hands that reference to the
 * caller and empties the slot, so a parked object is handed out once. ReportError strings these
 * together for a failing method: build the object, fill it, park it, then return the HRESULT
 * unchanged. ErrorLine reads the line back from any error object that offers IErrorLineInfo.
 */
#include "platform/com/ErrorInfo.h"

#include <string>

#include "platform/com/Bstr.h"

namespace {

BSTR CopyText(const std::u16string& text)
{
    // Copies by length, so a text with an embedded NUL stays whole; Give turns a null result into
    // E_OUTOFMEMORY.
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

std::u16string TextOf(LPOLESTR text)
{
    // A null text reads as empty; otherwise the copy stops at the first NUL.
    return text ? std::u16string(text) : std::u16string();
}

// Each text getter allocates a fresh BSTR that the caller frees; fields never set read as
// GUID_NULL, empty text and 0.
class ErrorObject : public tw::ComObject<IErrorInfo, ICreateErrorInfo, IErrorLineInfo> {
public:
    HRESULT GetGUID(GUID* pGUID) override { return Give(m_guid, pGUID); }
    HRESULT GetSource(BSTR* out) override { return Give(m_source, out); }
    HRESULT GetDescription(BSTR* out) override { return Give(m_description, out); }
    HRESULT GetHelpFile(BSTR* out) override { return Give(m_helpFile, out); }
    HRESULT GetHelpContext(DWORD* out) override { return Give(m_helpContext, out); }

    HRESULT SetGUID(REFGUID rguid) override
    {
        m_guid = rguid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR text) override
    {
        m_source = TextOf(text);
        return S_OK;
    }
    HRESULT SetDescription(LPOLESTR text) override
    {
        m_description = TextOf(text);
        return S_OK;
    }
    HRESULT SetHelpFile(LPOLESTR text) override
    {
        m_helpFile = TextOf(text);
        return S_OK;
    }
    HRESULT SetHelpContext(DWORD context) override
    {
        m_helpContext = context;
        return S_OK;
    }
    HRESULT GetLine(long* pLine) override { return Give(m_line, pLine); }
    HRESULT SetLine(long line) override
    {
        m_line = line;
        return S_OK;
    }

private:
    template <class T>
    static HRESULT Give(const T& value, T* out)
    {
        // A null out pointer answers E_INVALIDARG with nothing written.
        if (!out)
            return E_INVALIDARG;
        *out = value;
        return S_OK;
    }
    static HRESULT Give(const std::u16string& text, BSTR* out)
    {
        if (!out)
            return E_INVALIDARG;
        *out = CopyText(text);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    GUID m_guid = GUID_NULL;
    std::u16string m_source;
    std::u16string m_description;
    std::u16string m_helpFile;
    DWORD m_helpContext = 0;
    long m_line = 0;
};

// The thread's pending error object; released when the thread ends.
struct ThreadErrorSlot {
    IErrorInfo* info = nullptr;
    ~ThreadErrorSlot()
    {
        if (info)
            info->Release();
    }
};

thread_local ThreadErrorSlot t_errorSlot;

} // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo)
{
    if (!pperrinfo)
        return E_INVALIDARG;
    *pperrinfo = new ErrorObject; // born with the one reference we hand over
    return S_OK;
}

HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo)
{
    if (dwReserved != 0)
        return E_INVALIDARG;
    // The new object gains its reference before the old one loses its own: when perrinfo is the
    // object already held, releasing first could free it before it is stored again.
    if (perrinfo)
        perrinfo->AddRef();
    IErrorInfo* previous = t_errorSlot.info;
    t_errorSlot.info = perrinfo;
    if (previous)
        previous->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo)
{
    if (dwReserved != 0 || !pperrinfo)
        return E_INVALIDARG;
    *pperrinfo = t_errorSlot.info;
    // The slot's reference moves to the caller, who releases it; a second call on the same thread
    // then answers S_FALSE.
    t_errorSlot.info = nullptr;
    return *pperrinfo ? S_OK : S_FALSE;
}

namespace tw::com {

HRESULT ReportError(HRESULT hr, const char* source, const char* description, REFGUID iid, long line)
{
    ICreateErrorInfo* creator = nullptr;
    // Without an error object the failure code still comes back, so callers can return the result
    // directly.
    if (FAILED(CreateErrorInfo(&creator)))
        return hr;
    BSTR sourceText = tw::SysAllocStringUtf8(source ? source : "");
    BSTR descriptionText = tw::SysAllocStringUtf8(description ? description : "");
    creator->SetGUID(iid);
    creator->SetSource(sourceText);
    creator->SetDescription(descriptionText);
    // The setters copy the text into the object, so the BSTRs can be freed at once.
    SysFreeString(sourceText);
    SysFreeString(descriptionText);
    // A zero or negative line leaves the object's line at 0, which readers take as no line.
    if (line > 0) {
        IErrorLineInfo* lineInfo = nullptr;
        if (SUCCEEDED(creator->QueryInterface(IID_IErrorLineInfo, reinterpret_cast<void**>(&lineInfo)))) {
            lineInfo->SetLine(line);
            lineInfo->Release();
        }
    }
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(creator->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        // SetErrorInfo takes its own reference, so the local one and the creator's are released
        // after it and the object then lives on only in the thread's slot.
        SetErrorInfo(0, info);
        info->Release();
    }
    creator->Release();
    return hr;
}

long ErrorLine(IErrorInfo* info)
{
    IErrorLineInfo* lineInfo = nullptr;
    if (!info || FAILED(info->QueryInterface(IID_IErrorLineInfo, reinterpret_cast<void**>(&lineInfo))))
        return 0;
    long line = 0;
    // A failed GetLine leaves line at 0.
    lineInfo->GetLine(&line);
    lineInfo->Release();
    return line;
}

} // namespace tw::com
