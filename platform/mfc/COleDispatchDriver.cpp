/*
 * Calls IDispatch methods and properties from C++ varargs, where a zero-ended string of VARTYPE
 * bytes says how to read each argument. CallArguments turns the arguments into a DISPPARAMS array
 * in reverse order, frees the strings it allocated, and copies by-reference booleans back.
 * InvokeHelperV runs Invoke, turns DISP_E_EXCEPTION into a COleDispatchException and other
 * failures into OLE exceptions, and StoreResult converts the result into the caller's return slot.
 * COleDispatchDriver holds one IDispatch pointer, released only when m_bAutoRelease is set, and
 * its InvokeHelper, SetProperty and GetProperty bracket that path with va_start and va_end.
 */
#include "platform/mfc/COleDispatchDriver.h"

#include <cstring>
#include <vector>

#include "platform/com/ClassRegistry.h"

namespace tw::mfc {

namespace dispatch_driver_detail {

// The arguments of one call in DISPPARAMS order, with what must be undone
// or written back afterwards.
class CallArguments {
public:
    CallArguments(const BYTE* pbParamInfo, va_list argList)
    {
        // The argument count is the number of bytes before the first zero, so a two-byte string
        // such as {VT_I4, VT_BSTR} gives 2; a null string means no arguments.
        const size_t count = pbParamInfo ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
        variants_.resize(count);
        // Only by-reference booleans are appended to bools_, at most one per argument, so count is
        // enough room.
        owned_.assign(count, false);
        // Reserved so that pointers into it stay valid while filling.
        bools_.reserve(count);
        // A copy of the list is walked, and the caller ends its own va_list.
        va_list walk;
        va_copy(walk, argList);
        try {
            for (size_t i = 0; i < count; ++i) {
                // The first argument goes last: DISPPARAMS holds them right to left.
                VARIANT& v = variants_[count - 1 - i];
                VariantInit(&v);
                Take(pbParamInfo[i], v, count - 1 - i, walk);
            }
        } catch (...) {
            va_end(walk);
            Clear();
            throw;
        }
        va_end(walk);
    }

    ~CallArguments() { Clear(); }

    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    // Null when there are no arguments; Count is then 0.
    VARIANT* Data() { return variants_.empty() ? nullptr : variants_.data(); }
    UINT Count() const { return static_cast<UINT>(variants_.size()); }

    // Called only after Invoke succeeds. Each boolean copy goes back to the caller's BOOL as
    // exactly TRUE or FALSE.
    void WriteBack()
    {
        for (const BoolOut& out : bools_)
            *out.target = out.value != VARIANT_FALSE ? TRUE : FALSE;
    }

private:
    struct BoolOut {
        VARIANT_BOOL value;
        BOOL* target;
    };

    // Only slots marked owned are cleared; the others hold the caller's pointers, values and
    // shallow VARIANT copies, and VariantClear would release what they point to.
    void Clear()
    {
        for (size_t i = 0; i < variants_.size(); ++i) {
            if (owned_[i])
                VariantClear(&variants_[i]);
            owned_[i] = false;
        }
    }

    // Reads one argument for code off the list into v; index is v's slot in variants_, used to
    // mark it owned.
    void Take(BYTE code, VARIANT& v, size_t index, va_list& argList)
    {
        // The VT_MFCBYREF bit means the argument is a pointer, stored by reference.
        if (code & VT_MFCBYREF) {
            TakeByRef(static_cast<VARTYPE>(code & ~VT_MFCBYREF), v, argList);
            return;
        }
        v.vt = code;
        switch (code) {
        // Varargs promote small integers to int and float to double, so these are read at the
        // promoted type and then narrowed.
        case VT_UI1:
            v.bVal = static_cast<BYTE>(va_arg(argList, int));
            break;
        case VT_I2:
            v.iVal = static_cast<SHORT>(va_arg(argList, int));
            break;
        case VT_I4:
            v.lVal = va_arg(argList, LONG);
            break;
        case VT_R4:
            v.fltVal = static_cast<FLOAT>(va_arg(argList, double));
            break;
        case VT_R8:
            v.dblVal = va_arg(argList, double);
            break;
        case VT_DATE:
            v.date = va_arg(argList, double);
            break;
        case VT_CY:
            v.cyVal = va_arg(argList, CY);
            break;
        case VT_BSTR: {
            LPCOLESTR text = va_arg(argList, LPCOLESTR);
            // The text is copied into a new BSTR that this object owns and frees.
            v.bstrVal = SysAllocString(text);
            owned_[index] = true;
            break;
        }
        case VT_BSTRA: {
            LPCSTR text = va_arg(argList, LPCSTR);
            v.vt = VT_BSTR;
            // Narrow text goes through tw::SysAllocStringUtf8, with a null pointer taken as empty,
            // and the slot is marked VT_BSTR so the object sees an ordinary string.
            v.bstrVal = tw::SysAllocStringUtf8(text ? text : "");
            owned_[index] = true;
            break;
        }
        case VT_DISPATCH:
            // Interface pointers are stored without AddRef and are not owned, so the caller's
            // reference has to last through the call.
            v.pdispVal = va_arg(argList, LPDISPATCH);
            break;
        case VT_ERROR:
            v.scode = va_arg(argList, SCODE);
            break;
        case VT_BOOL:
            // Any nonzero BOOL becomes VARIANT_TRUE.
            v.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_VARIANT: {
            // The caller keeps its value; the call only reads it.
            const VARIANT* value = va_arg(argList, const VARIANT*);
            // The copy is shallow and not marked owned, so Clear leaves the caller's contents
            // alone.
            if (value)
                v = *value;
            else
                v.vt = VT_EMPTY;
            break;
        }
        case VT_UNKNOWN:
            v.punkVal = va_arg(argList, LPUNKNOWN);
            break;
        // An unknown code throws, and the constructor's catch then frees what was built so far.
        default:
            AfxThrowOleException(DISP_E_BADVARTYPE);
        }
    }

    void TakeByRef(VARTYPE type, VARIANT& v, va_list& argList)
    {
        // Every by-reference slot carries VT_BYREF on top of the base type.
        v.vt = static_cast<VARTYPE>(type | VT_BYREF);
        switch (type) {
        case VT_UI1:
            v.pbVal = va_arg(argList, BYTE*);
            break;
        case VT_I2:
            v.piVal = va_arg(argList, SHORT*);
            break;
        case VT_I4:
            v.plVal = va_arg(argList, LONG*);
            break;
        case VT_R4:
            v.pfltVal = va_arg(argList, FLOAT*);
            break;
        case VT_R8:
            v.pdblVal = va_arg(argList, double*);
            break;
        case VT_DATE:
            v.pdate = va_arg(argList, DATE*);
            break;
        case VT_CY:
            v.pcyVal = va_arg(argList, CY*);
            break;
        case VT_BSTR:
            v.pbstrVal = va_arg(argList, BSTR*);
            break;
        case VT_DISPATCH:
            v.ppdispVal = va_arg(argList, LPDISPATCH*);
            break;
        case VT_ERROR:
            v.pscode = va_arg(argList, SCODE*);
            break;
        case VT_BOOL: {
            // The caller's BOOL is wider than the object's VARIANT_BOOL: the
            // object writes a copy of the right size, copied back afterwards.
            BOOL* target = va_arg(argList, BOOL*);
            // Example: a *target of 5 goes in as VARIANT_TRUE; if the object writes VARIANT_FALSE,
            // WriteBack stores FALSE.
            bools_.push_back(BoolOut{target && *target ? VARIANT_TRUE : VARIANT_FALSE, target});
            // The slot points into bools_, which the reserve keeps from moving; a null target gets
            // a null pointer, and its entry is removed since there is nothing to copy back.
            v.pboolVal = target ? &bools_.back().value : nullptr;
            if (!target)
                bools_.pop_back();
            break;
        }
        case VT_VARIANT:
            v.pvarVal = va_arg(argList, VARIANT*);
            break;
        case VT_UNKNOWN:
            v.ppunkVal = va_arg(argList, LPUNKNOWN*);
            break;
        default:
            AfxThrowOleException(DISP_E_BADVARTYPE);
        }
    }

    // The DISPPARAMS array, with the last argument first.
    std::vector<VARIANT> variants_;
    // Parallel to variants_: true where the slot holds a BSTR this object allocated.
    std::vector<bool> owned_;
    // The VARIANT_BOOL copies that by-reference slots in variants_ point at, each with the BOOL it
    // is copied back to.
    std::vector<BoolOut> bools_;
};

[[noreturn]] void ThrowDispatchException(EXCEPINFO& info)
{
    // A server may defer filling EXCEPINFO; the callback fills it before any field is read.
    if (info.pfnDeferredFillIn)
        info.pfnDeferredFillIn(&info);
    auto* e = new COleDispatchException(info.bstrDescription ? tw::BstrToUtf8(info.bstrDescription).c_str() : "",
                                        info.dwHelpContext, info.wCode);
    e->m_strSource = info.bstrSource ? tw::BstrToUtf8(info.bstrSource).c_str() : "";
    e->m_strHelpFile = info.bstrHelpFile ? tw::BstrToUtf8(info.bstrHelpFile).c_str() : "";
    // A zero scode means the error is given only in wCode, which is turned into an HRESULT.
    e->m_scError = info.scode ? info.scode : _com_error::WCodeToHRESULT(info.wCode);
    // The three strings come from Invoke and are freed here once copied; SysFreeString accepts
    // null.
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    // Thrown by pointer, as AfxThrowOleException's exceptions are.
    throw e;
}

void StoreResult(VARIANT& result, VARTYPE vtRet, void* pvRet)
{
    // A VARIANT result is handed over whole, along with ownership of its contents, and pvRet must
    // point at a VARIANT.
    if (vtRet == VT_VARIANT) {
        *static_cast<VARIANT*>(pvRet) = result;
        return;
    }
    // The result is converted in place to the requested type; on failure it is freed before the
    // throw.
    const HRESULT hr = VariantChangeType(&result, &result, 0, vtRet);
    if (FAILED(hr)) {
        VariantClear(&result);
        AfxThrowOleException(hr);
    }
    switch (vtRet) {
    case VT_UI1:
        *static_cast<BYTE*>(pvRet) = result.bVal;
        break;
    case VT_I2:
        *static_cast<SHORT*>(pvRet) = result.iVal;
        break;
    case VT_I4:
        *static_cast<LONG*>(pvRet) = result.lVal;
        break;
    case VT_R4:
        *static_cast<FLOAT*>(pvRet) = result.fltVal;
        break;
    case VT_R8:
        *static_cast<double*>(pvRet) = result.dblVal;
        break;
    case VT_DATE:
        *static_cast<DATE*>(pvRet) = result.date;
        break;
    case VT_CY:
        *static_cast<CY*>(pvRet) = result.cyVal;
        break;
    // A string result goes into a CString, so pvRet must point at a CString, not a BSTR.
    case VT_BSTR:
        // The whole text: a NUL in it is not its end.
        *static_cast<CString*>(pvRet) = CString(result.bstrVal, static_cast<int>(SysStringLen(result.bstrVal)));
        // The CString holds its own copy, so the BSTR is freed.
        VariantClear(&result);
        break;
    case VT_DISPATCH:
        // The reference the result held passes to the caller.
        *static_cast<LPDISPATCH*>(pvRet) = result.pdispVal;
        break;
    case VT_UNKNOWN:
        *static_cast<LPUNKNOWN*>(pvRet) = result.punkVal;
        break;
    case VT_ERROR:
        *static_cast<SCODE*>(pvRet) = result.scode;
        break;
    // Any nonzero VARIANT_BOOL gives TRUE.
    case VT_BOOL:
        *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE;
        break;
    // A requested type with no case here frees the converted result and throws.
    default:
        VariantClear(&result);
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
}

}  // namespace dispatch_driver_detail

void InvokeHelperV(IDispatch* pDispatch, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                   const BYTE* pbParamInfo, va_list argList)
{
    namespace d = dispatch_driver_detail;
    // A driver with no interface throws before any argument is read.
    if (!pDispatch)
        AfxThrowOleException(E_UNEXPECTED);
    d::CallArguments args(pbParamInfo, argList);
    // A property put must name its value argument DISPID_PROPERTYPUT; putId is a local, so it
    // lasts through Invoke.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.Data(), nullptr, args.Count(), 0};
    // A put with no arguments names nothing.
    if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && params.cArgs > 0) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    UINT argErr = 0;
    // For VT_EMPTY no result VARIANT is passed, since none is wanted.
    const HRESULT hr = pDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &params,
                                         vtRet == VT_EMPTY ? nullptr : &result, &info, &argErr);
    // The exception's strings are moved into the thrown object; args frees its own strings as the
    // exception unwinds.
    if (hr == DISP_E_EXCEPTION)
        d::ThrowDispatchException(info);
    if (FAILED(hr))
        AfxThrowOleException(hr);
    // By-reference booleans are copied back only after a successful call.
    args.WriteBack();
    // A result with nowhere to go is freed.
    if (vtRet != VT_EMPTY && pvRet)
        d::StoreResult(result, vtRet, pvRet);
    else
        VariantClear(&result);
}

void SetPropertyV(IDispatch* pDispatch, DISPID dwDispID, VARTYPE vtProp, va_list argList)
{
    // A string property takes the program's text, as the wrappers pass it.
    const BYTE code = static_cast<BYTE>(vtProp == VT_BSTR ? VT_BSTRA : vtProp);
    // A one-argument info string, ended by the zero.
    const BYTE paramInfo[2] = {code, 0};
    // Object properties are set by reference with PUTREF; all others by value.
    const WORD flags =
        (vtProp == VT_DISPATCH || vtProp == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    InvokeHelperV(pDispatch, dwDispID, flags, VT_EMPTY, nullptr, paramInfo, argList);
}

}  // namespace tw::mfc

// The pointer is taken as it is, with no AddRef; bAutoRelease says whether this driver releases
// it.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease)
{
}

// A copy takes its own reference and so always releases it.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& dispatchSrc)
    : m_lpDispatch(dispatchSrc.m_lpDispatch), m_bAutoRelease(TRUE)
{
    if (m_lpDispatch)
        m_lpDispatch->AddRef();
}

COleDispatchDriver::~COleDispatchDriver()
{
    ReleaseDispatch();
}

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& dispatchSrc)
{
    if (this == &dispatchSrc)
        return *this;
    // The new pointer is AddRef'd before the old one is released, so when both drivers hold the
    // same interface it isn't freed in between.
    LPDISPATCH other = dispatchSrc.m_lpDispatch;
    if (other)
        other->AddRef();
    ReleaseDispatch();
    m_lpDispatch = other;
    m_bAutoRelease = TRUE;
    return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError)
{
    // Any current interface is let go first, so a failed creation leaves the driver empty.
    ReleaseDispatch();
    IUnknown* unknown = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&unknown));
    if (SUCCEEDED(hr)) {
        // OleRun puts the object into its running state before IDispatch is asked for.
        hr = OleRun(unknown);
        if (SUCCEEDED(hr))
            hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_lpDispatch));
        // The IUnknown reference is released in every case, since m_lpDispatch gets its own from
        // QueryInterface.
        unknown->Release();
    }
    if (FAILED(hr)) {
        m_lpDispatch = nullptr;
        if (pError)
            pError->m_sc = hr;
        return FALSE;
    }
    m_bAutoRelease = TRUE;
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError)
{
    CLSID clsid{};
    BSTR name = tw::SysAllocStringUtf8(lpszProgID ? lpszProgID : "");
    // CLSIDFromString takes a ProgID as well as a CLSID in braces.
    const HRESULT hr = CLSIDFromString(name, &clsid);
    SysFreeString(name);
    if (FAILED(hr)) {
        if (pError)
            pError->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease)
{
    // Re-attaching the same pointer only changes the flag, so the pointer is not released from
    // under itself.
    if (lpDispatch == m_lpDispatch) {
        m_bAutoRelease = bAutoRelease;
        return;
    }
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    // The caller takes over the reference; m_bAutoRelease is left as it was.
    LPDISPATCH detached = m_lpDispatch;
    m_lpDispatch = nullptr;
    return detached;
}

void COleDispatchDriver::ReleaseDispatch()
{
    // With m_bAutoRelease FALSE the pointer is dropped without Release.
    if (m_lpDispatch && m_bAutoRelease)
        m_lpDispatch->Release();
    m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...)
{
    va_list argList;
    // InvokeHelperV can throw, so va_end runs on both paths.
    va_start(argList, pbParamInfo);
    try {
        tw::mfc::InvokeHelperV(m_lpDispatch, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    va_list argList;
    va_start(argList, vtProp);
    try {
        tw::mfc::SetPropertyV(m_lpDispatch, dwDispID, vtProp, argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    // A get with no arguments; InvokeHelper only reads m_lpDispatch, so the const_cast changes
    // nothing.
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}
