// The embedded browser on Windows: the system's web browser control (IWebBrowser2) in an OLE
// site of our own. The site answers the control's questions (its window, its frame, the
// document host's flags), a DWebBrowserEvents2 sink turns the control's events into
// IBrowserEvents calls, and window.external is an object of ours with g_callCppFunc.
#include "BrowserControl.h"

#include "BrowserProfile.h"
#include "Text.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <mshtmhst.h>
#include <ole2.h>
#include <wininet.h>
#include <wrl/client.h>

#include <atomic>

namespace platform {
namespace {

using Microsoft::WRL::ComPtr;

// The control's own class: {8856F961-340A-11D0-A96B-00C04FD705A2}.
constexpr CLSID kWebBrowserClass = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// The dispatch id that GetIDsOfNames hands out for kCallCppFuncName and the only id InvokeEx
// accepts; every other name gets DISPID_UNKNOWN.
constexpr DISPID kCallCppFunc = 1;
// The suppression of persistent cookies, which mingw-w64's headers do not name.
constexpr DWORD kSuppressCookiePersist = 3;
constexpr wchar_t kCallCppFuncName[] = L"g_callCppFunc";

// Unwraps one level of VT_BYREF|VT_VARIANT, as the control passes some event arguments by
// reference, and copies the BSTR by its stored length; any other type, or a null BSTR, gives an
// empty string.
std::wstring TextOf(const VARIANT& value) {
    const VARIANT* inner = &value;
    if (inner->vt == (VT_BYREF | VT_VARIANT) && inner->pvarVal != nullptr) inner = inner->pvarVal;
    if (inner->vt == VT_BSTR && inner->bstrVal != nullptr) return std::wstring(inner->bstrVal, ::SysStringLen(inner->bstrVal));
    return {};
}

// scheme://host[:port] of an address, as the page's origin.
std::wstring OriginOf(const std::wstring& address) {
    const std::size_t scheme = address.find(L"://");
    if (scheme == std::wstring::npos) return {};
    const std::size_t end = address.find_first_of(L"/?#", scheme + 3);
    return address.substr(0, end);
}

// COM reference counting for objects that the control holds: each lives until the last
// reference goes.
template <typename Derived>
class Counted {
public:
    ULONG AddRefImpl() { return ++m_nReferences; }
    ULONG ReleaseImpl() {
        const ULONG left = --m_nReferences;
        // Deleting through Derived* runs the most-derived destructor, so BrowserHost's own
        // destructor gets to release its ScriptExternal.
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

private:
    // The count starts at 1: whoever creates the object with new holds that first reference and
    // must Release it.
    std::atomic<ULONG> m_nReferences{1};
};

class BrowserHost;

// window.external: one method, g_callCppFunc, whose caller (the document that called) the
// control names, so that a frame's call is known for what it is.
class ScriptExternal final : public IDispatchEx, public Counted<ScriptExternal> {
public:
    // Holds the host by plain pointer and takes no reference on it; the host owns this object
    // through m_pExternal, so Detach must clear the pointer before the host can go.
    explicit ScriptExternal(BrowserHost& host) : m_pHost(&host) {}
    // The control goes; the page may still hold this object and call it.
    void Detach() { m_pHost = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // All three interfaces are answered with the one IDispatchEx pointer, so each query gives
        // the same identity.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IDispatchEx)) {
            *object = static_cast<IDispatchEx*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefImpl(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseImpl(); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        HRESULT result = S_OK;
        for (UINT i = 0; i < count; ++i) {
            // The match is exact and case-sensitive; an unknown name still lets the other entries
            // be filled, while the call as a whole returns DISP_E_UNKNOWNNAME.
            const bool known = std::wstring_view(names[i]) == kCallCppFuncName;
            ids[i] = known ? kCallCppFunc : DISPID_UNKNOWN;
            if (!known) result = DISP_E_UNKNOWNNAME;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override {
        // A plain IDispatch call carries no caller, so InvokeEx cannot tell which document called
        // and leaves fromTopDocument untouched.
        return InvokeEx(id, locale, flags, parameters, result, exception, nullptr);
    }
    HRESULT STDMETHODCALLTYPE GetDispID(BSTR name, DWORD, DISPID* id) override {
        LPOLESTR names[] = {name};
        // The flags are not consulted: lookup goes through GetIDsOfNames, so even a
        // case-insensitive request needs the exact name.
        return GetIDsOfNames(IID_NULL, names, 1, 0, id);
    }
    HRESULT STDMETHODCALLTYPE InvokeEx(DISPID id, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                                       IServiceProvider* caller) override;
    // S_FALSE: the one member cannot be removed, by name or by id.
    HRESULT STDMETHODCALLTYPE DeleteMemberByName(BSTR, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE DeleteMemberByDispID(DISPID) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetMemberProperties(DISPID, DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMemberName(DISPID, BSTR*) override { return E_NOTIMPL; }
    // S_FALSE ends an enumeration at once, so the member is not listed to a script that walks the
    // object.
    HRESULT STDMETHODCALLTYPE GetNextDispID(DWORD, DISPID, DISPID*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetNameSpaceParent(IUnknown** parent) override {
        *parent = nullptr;
        return E_NOTIMPL;
    }

private:
    // Null after Detach; InvokeEx tests it before each use, since the page can still call after
    // the control has gone.
    BrowserHost* m_pHost;
};

// The OLE site, the document host and the event sink of one control.
class BrowserHost final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          public IDocHostUIHandler,
                          public IDispatch,
                          public Counted<BrowserHost> {
public:
    // Starts with one reference, held first by Create and then by WebBrowserControl; the control
    // adds its own through SetClientSite and the event connection.
    BrowserHost(HWND window, IBrowserEvents& events) : m_hWindow(window), m_pEvents(&events) {}
    ~BrowserHost() {
        // Drops the reference taken when GetExternal first made the object; the page's own
        // references may keep it alive, detached.
        if (m_pExternal != nullptr) m_pExternal->Release();
    }
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    IBrowserEvents* Events() { return m_pEvents; }
    // The control goes: no event reaches the owner any more.
    void Detach() {
        // Cleared first so that an event or script call arriving during teardown reaches no owner;
        // Invoke and InvokeEx both test for null.
        m_pEvents = nullptr;
        if (m_pExternal != nullptr) m_pExternal->Detach();
    }
    void SetBrowser(IWebBrowser2* browser) { m_pBrowser = browser; }
    IWebBrowser2* Browser() const { return m_pBrowser; }
    void SetScriptObjectEnabled(bool enabled) { m_bScriptObject = enabled; }

    // IUnknown, shared by every interface of the site.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // One object answers for all of the site's interfaces; each cast gives the vtable the
        // caller asked for, and DWebBrowserEvents2 is served by the IDispatch part so the
        // connection point can call Invoke.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *object = static_cast<IOleInPlaceFrame*>(this);
        } else if (iid == IID_IDocHostUIHandler) {
            *object = static_cast<IDocHostUIHandler*>(this);
        } else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
            *object = static_cast<IDispatch*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // Each successful query adds a reference the caller must release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefImpl(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseImpl(); }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (of the site and of the frame alike)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = m_hWindow;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        // The frame is an out parameter the caller will release, so it needs its own reference;
        // the position comes from m_rect, set by OnPosRectChange and so by SetRect, is the empty
        // rectangle before any SetRect, and also serves as the clip.
        AddRef();
        *document = nullptr;
        ::SetRect(position, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
        *clip = *position;
        info->fMDIApp = FALSE;
        // The host window is named as the frame window, and no accelerator table is offered.
        info->hwndFrame = m_hWindow;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT rect) override {
        // Stored for the next GetWindowContext; nothing is moved here, SetRect moves the control
        // through SetObjectRects.
        m_rect = *rect;
        return S_OK;
    }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no tool bars, menus or accelerators.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    // Border space is always refused, so the control places no tool bars on the host window.
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE means the key was not handled here, so the control processes it itself.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDocHostUIHandler: the page shows as a dialog without 3D borders; the browser keeps its
    // own context menus; window.external is ours.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override {
        // ORs onto the flags the control filled in rather than replacing them, so its own choices
        // stay.
        info->dwFlags |= DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                     IOleInPlaceUIWindow*) override {
        // S_FALSE means the host shows no UI of its own and the control shows its own.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    // S_FALSE leaves each key to the control's own handling.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        *key = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** target) override {
        *target = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override {
        // Read on every request, so EnableScriptObject affects only requests made after it; while
        // disabled the page gets no external object.
        if (!m_bScriptObject) {
            *external = nullptr;
            return S_FALSE;
        }
        // Made on first request and kept for the host's life, so every request returns the same
        // object; the caller gets its own added reference.
        if (m_pExternal == nullptr) m_pExternal = new ScriptExternal(*this);
        m_pExternal->AddRef();
        *external = m_pExternal;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override {
        *translated = nullptr;
        // S_FALSE with a null result leaves each address as the control gave it.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** filtered) override {
        *filtered = nullptr;
        // Data objects pass through unfiltered.
        return S_FALSE;
    }

    // IDispatch: the control's events (DWebBrowserEvents2).
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        IBrowserEvents* events = m_pEvents;
        // After Detach every event is swallowed with S_OK.
        if (events == nullptr || parameters == nullptr) return S_OK;
        VARIANTARG* arguments = parameters->rgvarg;  // the last argument first
        const UINT count = parameters->cArgs;
        switch (id) {
        case DISPID_BEFORENAVIGATE2:
            // BeforeNavigate2 declares browser, URL, flags, target frame, post data, headers,
            // cancel; reversed, the URL is index 5 and cancel index 0, and the count check guards
            // these fixed indices.
            if (count == 7) {
                bool cancel = false;
                events->OnBeforeNavigate(TextOf(arguments[5]), cancel);
                // Only a cancel from the owner is written back; otherwise the control's value is
                // left as it came.
                if (cancel && arguments[0].pboolVal != nullptr) *arguments[0].pboolVal = VARIANT_TRUE;
            }
            break;
        case DISPID_NAVIGATECOMPLETE2:
            // NavigateComplete2 and DocumentComplete declare browser and URL, so the URL, being
            // last, is index 0.
            if (count == 2) events->OnNavigateComplete(TextOf(arguments[0]));
            break;
        case DISPID_DOCUMENTCOMPLETE:
            if (count == 2) events->OnDocumentComplete(TextOf(arguments[0]));
            break;
        case DISPID_NAVIGATEERROR:
            // NavigateError declares browser, URL, frame, status code, cancel; reversed, the URL
            // is index 3 and the status index 1.
            if (count == 5) {
                const VARIANT& status = arguments[1];
                // The status may come by reference to a VARIANT; a null reference gives 0.
                const VARIANT* inner = status.vt == (VT_BYREF | VT_VARIANT) ? status.pvarVal : &status;
                events->OnNavigateError(TextOf(arguments[3]), inner != nullptr ? inner->lVal : 0);
            }
            break;
        case DISPID_NEWWINDOW3:
            // NewWindow3 declares browser out-pointer, cancel, flags, URL context, URL; reversed,
            // the URL is index 0 and cancel index 3, and the owner's answer does not change the
            // outcome.
            if (count == 5) {
                bool cancel = false;
                events->OnNewWindow(TextOf(arguments[0]), cancel);
                // The control never opens a window of its own.
                if (arguments[3].pboolVal != nullptr) *arguments[3].pboolVal = VARIANT_TRUE;
            }
            break;
        default: break;
        }
        return S_OK;
    }

private:
    HWND m_hWindow;
    IBrowserEvents* m_pEvents;
    IWebBrowser2* m_pBrowser = nullptr;  // not owned: the control that holds this site
    // Owned: one reference, released in the destructor.
    ScriptExternal* m_pExternal = nullptr;
    // Off until EnableScriptObject.
    bool m_bScriptObject = false;
    // The empty rectangle until the first SetRect.
    RECT m_rect{};
};

// The calling document: the window of the caller, compared with the top document's window.
HRESULT ScriptExternal::InvokeEx(DISPID id, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                                 IServiceProvider* caller) {
    // Only a method call on the one member is served; a property read of g_callCppFunc fails with
    // DISP_E_MEMBERNOTFOUND.
    if (id != kCallCppFunc || (flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
    // The result is left empty, so the script's call returns no value.
    if (result != nullptr) ::VariantInit(result);
    // After Detach, or before SetBrowser, the call is accepted and dropped.
    if (m_pHost == nullptr || m_pHost->Events() == nullptr || m_pHost->Browser() == nullptr) return S_OK;
    ScriptCall call;
    BSTR location = nullptr;
    // The origin is that of the control's top-level address, whichever frame called;
    // fromTopDocument is what says whether the caller is that top document.
    if (SUCCEEDED(m_pHost->Browser()->get_LocationURL(&location)) && location != nullptr) {
        call.origin = OriginOf(std::wstring(location, ::SysStringLen(location)));
        ::SysFreeString(location);
    }
    ComPtr<IDispatch> document;
    ComPtr<IHTMLDocument2> topDocument;
    ComPtr<IHTMLWindow2> topWindow;
    ComPtr<IHTMLWindow2> callerWindow;
    // The caller's service provider yields the calling window through SID_SHTMLWindow; each step
    // must succeed, otherwise fromTopDocument is left untouched.
    if (caller != nullptr && SUCCEEDED(m_pHost->Browser()->get_Document(&document)) && document != nullptr &&
        SUCCEEDED(document.As(&topDocument)) && SUCCEEDED(topDocument->get_parentWindow(&topWindow)) &&
        SUCCEEDED(caller->QueryService(SID_SHTMLWindow, IID_PPV_ARGS(&callerWindow)))) {
        ComPtr<IUnknown> top;
        ComPtr<IUnknown> calling;
        // Identity is compared through IUnknown, since two interface pointers of one window may
        // differ while their IUnknown pointers are equal.
        call.fromTopDocument = SUCCEEDED(topWindow.As(&top)) && SUCCEEDED(callerWindow.As(&calling)) && top == calling;
    }
    call.argumentCount = parameters != nullptr ? static_cast<int>(parameters->cArgs) : 0;
    // Text is taken only when exactly one argument came; argumentCount still reports any other
    // count to the owner.
    if (call.argumentCount == 1) {
        VARIANT text;
        ::VariantInit(&text);
        const VARIANT& argument = parameters->rgvarg[0];
        // Empty and null give no text; other types go through VariantChangeType, with
        // VARIANT_ALPHABOOL turning a boolean into a word rather than a number, and the number 42
        // becoming "42".
        if (argument.vt != VT_EMPTY && argument.vt != VT_NULL &&
            SUCCEEDED(::VariantChangeType(&text, const_cast<VARIANTARG*>(&argument), VARIANT_ALPHABOOL, VT_BSTR))) {
            // Copied by its stored length; VariantClear then frees the converted string, and is
            // harmless when conversion failed.
            call.text = std::wstring(text.bstrVal, ::SysStringLen(text.bstrVal));
        }
        ::VariantClear(&text);
    }
    m_pHost->Events()->OnScriptCall(call);
    return S_OK;
}

class WebBrowserControl final : public BrowserControl {
public:
    // Takes over the host's creation reference, which the destructor gives back with
    // m_pHost->Release.
    WebBrowserControl(BrowserHost* host, ComPtr<IOleObject> object, ComPtr<IWebBrowser2> browser)
        : m_pHost(host), m_object(std::move(object)), m_browser(std::move(browser)) {
        // Set before advising, so the first event or script call already finds the browser.
        m_pHost->SetBrowser(m_browser.Get());
        ComPtr<IConnectionPointContainer> points;
        // The host's IDispatch part becomes the event sink; the connection point keeps a reference
        // to it until Unadvise.
        if (SUCCEEDED(m_browser.As(&points)) && SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_events))) {
            // Reset on failure, so the destructor does not call Unadvise with a cookie that was
            // never given.
            if (FAILED(m_events->Advise(static_cast<IDispatch*>(m_pHost), &m_cookie))) m_events.Reset();
        }
    }
    ~WebBrowserControl() override {
        // Detach first so nothing reaches the owner, then stop events and the page, close the
        // control and take the site from it so it drops its references, then drop ours; the host's
        // own reference goes last, as the control may still call the site until
        // SetClientSite(nullptr).
        m_pHost->Detach();
        if (m_events != nullptr) m_events->Unadvise(m_cookie);
        m_browser->Stop();
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
        m_pHost->SetBrowser(nullptr);
        m_browser.Reset();
        m_object.Reset();
        m_pHost->Release();
    }
    WebBrowserControl(const WebBrowserControl&) = delete;
    WebBrowserControl& operator=(const WebBrowserControl&) = delete;

    void SetRect(int x, int y, int width, int height) override {
        // Width and height become right and bottom: (10, 20, 300, 200) gives {10, 20, 310, 220},
        // used as both position and clip.
        const RECT rect{x, y, x + width, y + height};
        // Stored in the host first, so a later GetWindowContext reports the same place.
        m_pHost->OnPosRectChange(&rect);
        ComPtr<IOleInPlaceObject> inPlace;
        if (SUCCEEDED(m_object.As(&inPlace))) inPlace->SetObjectRects(&rect, &rect);
    }

    void SetVisible(bool visible) override {
        ComPtr<IOleInPlaceObject> inPlace;
        HWND window = nullptr;
        // The control's own window, if it has one yet; without it nothing happens.
        if (SUCCEEDED(m_object.As(&inPlace)) && SUCCEEDED(inPlace->GetWindow(&window)) && window != nullptr) {
            ::ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
        }
    }

    void Navigate(const std::wstring& url) override {
        // Cookies the page's server sends as persistent live in memory only, when so asked.
        if (PersistentCookiesSuppressed() && !m_bCookiesSuppressed) {
            // Done once per control, with a null handle, which WinINet treats as a setting for the
            // whole process.
            DWORD behaviour = kSuppressCookiePersist;
            ::InternetSetOptionW(nullptr, INTERNET_OPTION_SUPPRESS_BEHAVIOR, &behaviour, sizeof(behaviour));
            m_bCookiesSuppressed = true;
        }
        VARIANT address;
        ::VariantInit(&address);
        address.vt = VT_BSTR;
        // The BSTR takes the string's length, so no terminator is relied on; VariantClear frees it
        // after Navigate2.
        address.bstrVal = ::SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
        VARIANT empty;
        ::VariantInit(&empty);
        // Flags, target frame, post data and headers are all left empty.
        m_browser->Navigate2(&address, &empty, &empty, &empty, &empty);
        ::VariantClear(&address);
    }

    void SetZoomPercent(int percent) override {
        VARIANT zoom;
        ::VariantInit(&zoom);
        zoom.vt = VT_I4;
        zoom.lVal = percent;
        // The stored zoom changes only when the control accepts the command; GetZoomPercent
        // reports this value, starting at 100, and does not ask the control.
        if (SUCCEEDED(m_browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, &zoom, nullptr))) m_nZoom = percent;
    }
    int GetZoomPercent() const override { return m_nZoom; }

    // Passed straight to the control; nothing is stored here.
    void SetSilent(bool silent) override { m_browser->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE); }

    // The page's window.external is the host's own object here: the script the Linux browser
    // injects has nothing to do on this system.
    void EnableScriptObject(const std::string&) override { m_pHost->SetScriptObjectEnabled(true); }

private:
    // One reference, taken over from Create and released last in the destructor.
    BrowserHost* m_pHost;
    ComPtr<IOleObject> m_object;
    ComPtr<IWebBrowser2> m_browser;
    // Null when the event connection could not be made; m_cookie is then unused.
    ComPtr<IConnectionPoint> m_events;
    DWORD m_cookie = 0;
    int m_nZoom = 100;
    // Set once the process-wide option has been set, so each control sets it at most once.
    bool m_bCookiesSuppressed = false;
};

}  // namespace

std::unique_ptr<BrowserControl> BrowserControl::Create(HWND host, IBrowserEvents& events) {
    // Null for a handle that is not a window.
    if (!::IsWindow(host)) return nullptr;
    // The control is an apartment-threaded COM object: the host's thread is its apartment.
    ::OleInitialize(nullptr);
    ComPtr<IOleObject> object;
    if (FAILED(::CoCreateInstance(kWebBrowserClass, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object)))) return nullptr;
    // One reference, ours; the control takes its own through SetClientSite and DoVerb.
    auto* site = new BrowserHost(host, events);
    ComPtr<IWebBrowser2> browser;
    // Activated in place with an empty rectangle in the host window; SetRect gives it its real
    // place later.
    RECT none{0, 0, 0, 0};
    if (FAILED(object->SetClientSite(site)) ||
        FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, host, &none)) || FAILED(object.As(&browser))) {
        // On any failure the control is closed and let go of the site before our reference is
        // dropped.
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        site->Release();
        return nullptr;
    }
    // On success the site's reference and the control pass to WebBrowserControl.
    return std::make_unique<WebBrowserControl>(site, std::move(object), std::move(browser));
}

}  // namespace platform
