// The main window as a screen reader reads it over MSAA, from a process of
// its own, for the Windows test under Wine (scripts/windows-test.sh):
//
//   msaa_reader COUNT
//
// finds the running program's main window (class "TForm1"), takes its client
// object (AccessibleObjectFromWindow, OBJID_CLIENT) and walks its children:
// each is a child window's window object, and that window's client object
// holds what a screen reader says of the control. It asks each its name, role
// and state, where COUNT is the number of records the window should count;
// then presses "Make  New  File" by its default action, waits until the
// button reads "Close" (the batch has ended) and presses that, and waits for
// the window to go.
//
// Every question is a row of a table on standard output (UTF-8): the
// question, the answer Windows gives for its standard controls, the answer
// given here, and "pass", "FAIL" or "skipped: WHY". A question Wine's oleacc
// does not answer (an error such as E_NOTIMPL, no answer at all, or "client"
// as the role of a control it has no object for, where Windows names the
// control's own role) is skipped, with what Wine answered; any other answer
// that is not Windows' fails, as every unanswered question does on Windows.
// Where the default action cannot be done, the button is pressed as a click
// does (BM_CLICK to its window), and the row says so.
//
// Each wait is a poll bounded at a minute that ends on its event; a watchdog
// ends the program with status 1 when a step (a question to a window that
// does not answer) takes longer. The status is 1 when a row failed, 0
// otherwise.
#include <objbase.h>
#include <oleacc.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// IAccessible, spelled out: MinGW's IID_IAccessible links as an import
// thunk, not the GUID.
constexpr IID kIAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

constexpr DWORD kMinute = 60000;
constexpr DWORD kPoll = 50;  // milliseconds between two looks

// The window's texts, as Windows reads them out.
constexpr const wchar_t* kTitle = L" 「Vantrel」形式の棋譜データ を SGFファイル に変換";
constexpr const wchar_t* kMakeNewFile = L"Make  New  File";
constexpr const wchar_t* kClose = L"Close";
constexpr const wchar_t* kCountPrefix = L"SGF File Count : ";
constexpr const wchar_t* kDone = L"Convert OK.  bye-bye.";

CRITICAL_SECTION printing;
int passed = 0;
int failed = 0;
int skipped = 0;
// Wine's version when running under Wine, empty on Windows.
std::string wine;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring HresultText(HRESULT result) {
  switch (result) {
    case S_OK:
      return L"S_OK";
    case S_FALSE:
      return L"S_FALSE";
    case E_NOTIMPL:
      return L"E_NOTIMPL";
    case E_NOINTERFACE:
      return L"E_NOINTERFACE";
    case E_INVALIDARG:
      return L"E_INVALIDARG";
    case E_FAIL:
      return L"E_FAIL";
    case DISP_E_MEMBERNOTFOUND:
      return L"DISP_E_MEMBERNOTFOUND";
    default:
      break;
  }
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%08lx", static_cast<unsigned long>(result));
  return text;
}

// One row, printed at once: QUESTION, EXPECTED (Windows' answer), ANSWERED,
// and the outcome.
void Row(const std::wstring& question, const std::wstring& expected, const std::wstring& answered,
         const std::wstring& outcome) {
  EnterCriticalSection(&printing);
  std::printf("%s | %s | %s | %s\n", Utf8(question).c_str(), Utf8(expected).c_str(),
              Utf8(answered).c_str(), Utf8(outcome).c_str());
  std::fflush(stdout);
  LeaveCriticalSection(&printing);
}

void Pass(const std::wstring& question, const std::wstring& expected,
          const std::wstring& answered) {
  ++passed;
  Row(question, expected, answered, L"pass");
}

void Fail(const std::wstring& question, const std::wstring& expected,
          const std::wstring& answered) {
  ++failed;
  Row(question, expected, answered, L"FAIL");
}

// What a question was answered.
struct Answer {
  bool given = false;  // an answer, not an error or nothing
  std::wstring text;   // the answer, or the error
};

// A row for an answer: it passes when it is EXPECTED. Unanswered, or
// answered WINE_LACKS (what Wine's oleacc answers for what it has no object
// for), it is skipped under Wine, saying what Wine answered and NOTE; it
// fails on Windows, and for any other answer.
void Ask(const std::wstring& question, const std::wstring& expected, const Answer& answer,
         const std::wstring& wine_lacks = {}, const std::wstring& note = {}) {
  if (answer.given && answer.text == expected) {
    Pass(question, expected, answer.text);
    return;
  }
  const bool lacking = !answer.given || (!wine_lacks.empty() && answer.text == wine_lacks);
  if (lacking && !wine.empty()) {
    ++skipped;
    std::wstring why = L"skipped: Wine " + std::wstring(wine.begin(), wine.end()) +
                       L"'s oleacc answered " + answer.text;
    if (!note.empty()) why += L"; " + note;
    Row(question, expected, answer.text, why);
    return;
  }
  Fail(question, expected, answer.text);
}

// --- The watchdog: a step that takes longer than a minute ends the program.
HANDLE step_started = nullptr;
std::atomic<const wchar_t*> step_name{L""};

DWORD WINAPI Watchdog(void*) {
  for (;;) {
    if (WaitForSingleObject(step_started, kMinute + kMinute / 2) == WAIT_TIMEOUT) {
      Fail(step_name.load(), L"done within a minute", L"not done after a minute and a half");
      std::printf("stopped: %d passed, %d skipped, %d failed\n", passed, skipped, failed);
      std::fflush(stdout);
      ExitProcess(1);
    }
  }
}

void Step(const wchar_t* name) {
  step_name = name;
  SetEvent(step_started);
}

// --- Questions to an accessible object about itself (CHILDID_SELF).
VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

Answer Text(HRESULT result, BSTR text) {
  Answer answer;
  if (result == S_OK && text != nullptr) {
    answer = {true, Quoted(text)};
  } else if (result == S_OK || result == S_FALSE) {
    answer.text = HresultText(result) + L" and no text";
  } else {
    answer.text = HresultText(result);
  }
  SysFreeString(text);
  return answer;
}

Answer NameOf(IAccessible* object) {
  BSTR name = nullptr;
  const HRESULT result = object->get_accName(Self(), &name);
  return Text(result, name);
}

Answer DefaultActionOf(IAccessible* object) {
  BSTR action = nullptr;
  const HRESULT result = object->get_accDefaultAction(Self(), &action);
  return Text(result, action);
}

// A role by its number and its English name (GetRoleText names it in the
// system's language).
std::wstring RoleText(LONG role) {
  const wchar_t* name = L"another role";
  switch (role) {
    case ROLE_SYSTEM_WINDOW:
      name = L"window";
      break;
    case ROLE_SYSTEM_CLIENT:
      name = L"client";
      break;
    case ROLE_SYSTEM_STATICTEXT:
      name = L"static text";
      break;
    case ROLE_SYSTEM_TEXT:
      name = L"editable text";
      break;
    case ROLE_SYSTEM_PUSHBUTTON:
      name = L"push button";
      break;
    default:
      break;
  }
  return std::to_wstring(role) + L" (" + name + L")";
}

Answer RoleOf(IAccessible* object) {
  VARIANT role;
  VariantInit(&role);
  const HRESULT result = object->get_accRole(Self(), &role);
  Answer answer;
  if (result == S_OK && role.vt == VT_I4) {
    answer = {true, RoleText(role.lVal)};
  } else {
    answer.text = HresultText(result) + (result == S_OK ? L" and no role" : L"");
  }
  VariantClear(&role);
  return answer;
}

// The state, 0 with `given` false when there is none.
struct State {
  bool given = false;
  LONG bits = 0;
  std::wstring text;
};

State StateOf(IAccessible* object) {
  // The states asked about, in English (GetStateText names them in the
  // system's language).
  static const struct {
    LONG bit;
    const wchar_t* name;
  } kNames[] = {{STATE_SYSTEM_UNAVAILABLE, L"unavailable"},
                {STATE_SYSTEM_FOCUSED, L"focused"},
                {STATE_SYSTEM_READONLY, L"read only"},
                {STATE_SYSTEM_INVISIBLE, L"invisible"},
                {STATE_SYSTEM_FOCUSABLE, L"focusable"}};
  VARIANT state;
  VariantInit(&state);
  const HRESULT result = object->get_accState(Self(), &state);
  State answer;
  if (result == S_OK && state.vt == VT_I4) {
    answer.given = true;
    answer.bits = state.lVal;
    wchar_t text[16];
    std::swprintf(text, 16, L"0x%08lx", static_cast<unsigned long>(answer.bits));
    answer.text = text;
    std::wstring names;
    for (const auto& known : kNames) {
      if ((answer.bits & known.bit) != 0)
        names += (names.empty() ? L"" : L", ") + std::wstring(known.name);
    }
    if (!names.empty()) answer.text += L" (" + names + L")";
  } else {
    answer.text = HresultText(result);
  }
  VariantClear(&state);
  return answer;
}

// A row for the state: shown or hidden as VISIBLE says, and for a button,
// one that can take the focus and can be pressed. The answer is the state's
// bits; an answer without them is skipped under Wine.
void AskState(const std::wstring& what, IAccessible* object, bool visible, bool button) {
  const State state = StateOf(object);
  std::wstring expected = visible ? L"not invisible" : L"invisible";
  if (button) expected += L", focusable, not unavailable";
  if (!state.given) {
    Ask(what + L": state", expected, Answer{false, state.text});
    return;
  }
  const bool shown = (state.bits & STATE_SYSTEM_INVISIBLE) == 0;
  const bool right =
      shown == visible && (!button || ((state.bits & STATE_SYSTEM_FOCUSABLE) != 0 &&
                                       (state.bits & STATE_SYSTEM_UNAVAILABLE) == 0));
  if (right) {
    Pass(what + L": state", expected, state.text);
  } else {
    Fail(what + L": state", expected, state.text);
  }
}

std::wstring WindowClass(HWND window) {
  wchar_t name[64] = L"";
  RealGetWindowClassW(window, name, 64);
  return name;
}

// A control of the window, in the order the program creates them (its
// control ID), with what Windows says of it.
struct Control {
  int id;
  const wchar_t* what;
  const wchar_t* window_class;  // as RealGetWindowClass names it
  LONG role;
  std::wstring name;  // read out while it is visible
  bool visible;
  IAccessible* window_object = nullptr;  // the client's child
  IAccessible* client = nullptr;         // what it shows
};

void Release(IAccessible*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

// The client object of a window, as a screen reader takes it.
IAccessible* ClientOf(HWND window, HRESULT& result) {
  IAccessible* object = nullptr;
  result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                      reinterpret_cast<void**>(&object));
  return SUCCEEDED(result) ? object : nullptr;
}

// The client's children, each given to the control with its window's ID.
void WalkChildren(IAccessible* client, std::vector<Control>& controls) {
  long count = 0;
  const HRESULT counted = client->get_accChildCount(&count);
  Ask(L"the window: number of children", std::to_wstring(controls.size()),
      counted == S_OK ? Answer{true, std::to_wstring(count)} : Answer{false, HresultText(counted)});
  if (counted != S_OK || count <= 0) return;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  for (VARIANT& child : children) VariantInit(&child);
  long obtained = 0;
  const HRESULT result = AccessibleChildren(client, 0, count, children.data(), &obtained);
  if (FAILED(result)) {
    Fail(L"the window: AccessibleChildren", L"S_OK", HresultText(result));
    return;
  }
  for (long i = 0; i < obtained; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    IAccessible* object = nullptr;
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
      child.pdispVal->QueryInterface(kIAccessible, reinterpret_cast<void**>(&object));
    }
    HWND window = nullptr;
    if (object != nullptr) WindowFromAccessibleObject(object, &window);
    bool taken = false;
    for (Control& control : controls) {
      if (window != nullptr && GetDlgCtrlID(window) == control.id &&
          control.window_object == nullptr) {
        control.window_object = object;
        taken = true;
      }
    }
    if (!taken) {
      Fail(L"the window: child " + std::to_wstring(i + 1), L"a window object of a control",
           object == nullptr ? L"no accessible object (type " + std::to_wstring(child.vt) + L")"
                             : L"the window of no control");
      Release(object);
    }
    VariantClear(&child);
  }
}

// The questions to a control through its window object and its client.
void AskControl(Control& control) {
  const std::wstring what = control.what;
  if (control.window_object == nullptr) {
    Fail(what + L": among the window's children", L"its window object", L"not there");
    return;
  }
  HWND window = nullptr;
  WindowFromAccessibleObject(control.window_object, &window);
  // The class Windows' oleacc gives the control's role and actions by.
  Ask(what + L": window class", control.window_class, Answer{true, WindowClass(window)});
  Ask(what + L": role of its window object", RoleText(ROLE_SYSTEM_WINDOW),
      RoleOf(control.window_object));
  if (control.visible) {
    Ask(what + L": name of its window object", Quoted(control.name), NameOf(control.window_object));
  }
  HRESULT result = S_OK;
  control.client = ClientOf(window, result);
  if (control.client == nullptr) {
    Fail(what + L": its client object", L"S_OK", HresultText(result));
    return;
  }
  Ask(what + L": role", RoleText(control.role), RoleOf(control.client),
      RoleText(ROLE_SYSTEM_CLIENT),
      L"the plain client object, its oleacc having none of its own for the class");
  if (control.visible) Ask(what + L": name", Quoted(control.name), NameOf(control.client));
  AskState(what, control.client, control.visible, control.role == ROLE_SYSTEM_PUSHBUTTON);
}

// A poll, bounded at a minute, until DONE answers true; false when the minute
// ran out.
template <typename Done>
bool WaitFor(Done done) {
  const ULONGLONG deadline = GetTickCount64() + kMinute;
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPoll);
  }
  return true;
}

// Presses the button by its default action; where that cannot be done, as a
// click does, which the row says.
void Press(const std::wstring& what, IAccessible* button) {
  const HRESULT result = button->accDoDefaultAction(Self());
  const Answer answer = result == S_OK ? Answer{true, L"S_OK"} : Answer{false, HresultText(result)};
  Ask(what + L": accDoDefaultAction", L"S_OK", answer, {},
      L"pressed by BM_CLICK to its window instead");
  if (result != S_OK) {
    HWND window = nullptr;
    WindowFromAccessibleObject(button, &window);
    PostMessageW(window, BM_CLICK, 0, 0);
  }
}

int Read(int records) {
  Step(L"finding the window");
  HWND main = nullptr;
  if (!WaitFor([&main] { return (main = FindWindowW(L"TForm1", nullptr)) != nullptr; })) {
    Fail(L"the window", L"shown", L"no window of class TForm1 after a minute");
    return 1;
  }
  Step(L"reading the window");
  HRESULT result = S_OK;
  IAccessible* client = ClientOf(main, result);
  Ask(L"the window: AccessibleObjectFromWindow", L"S_OK",
      Answer{client != nullptr, HresultText(result)});
  if (client == nullptr) return 1;
  Ask(L"the window: name", Quoted(kTitle), NameOf(client));
  Ask(L"the window: role", RoleText(ROLE_SYSTEM_CLIENT), RoleOf(client));

  const std::wstring count = kCountPrefix + std::to_wstring(records);
  std::vector<Control> controls = {
      {1, L"the button", L"Button", ROLE_SYSTEM_PUSHBUTTON, kMakeNewFile, true},
      {2, L"the count", L"Static", ROLE_SYSTEM_STATICTEXT, count, true},
      {3, L"the status line (hidden)", L"Static", ROLE_SYSTEM_STATICTEXT, L"", false},
      {4, L"the memo (hidden)", L"Edit", ROLE_SYSTEM_TEXT, L"", false},
  };
  WalkChildren(client, controls);
  for (Control& control : controls) AskControl(control);
  IAccessible* const button = controls[0].client;
  if (button != nullptr) {
    Ask(L"the button: default action", Quoted(L"Press"), DefaultActionOf(button));
  }

  if (button != nullptr) {
    Step(L"the batch");
    Press(L"the button", button);
    Answer name;
    const bool closed = WaitFor([&] {
      name = NameOf(button);
      return name.given && name.text == Quoted(kClose);
    });
    if (!closed) name.text += L" after a minute";
    Ask(L"the button after the batch: name", Quoted(kClose), name);
    if (closed) {
      Step(L"reading the window after the batch");
      controls[2].name = kDone;
      controls[2].visible = true;
      Ask(L"the status line after the batch: name", Quoted(kDone), NameOf(controls[2].client));
      AskState(L"the status line after the batch", controls[2].client, true, false);
      Ask(L"the count after the batch: name", Quoted(count), NameOf(controls[1].client));
      Step(L"\"Close\"");
      Press(L"\"Close\"", button);
      const bool gone = WaitFor([main] { return !IsWindow(main); });
      Ask(L"the window after \"Close\"", L"gone",
          Answer{gone, gone ? L"gone" : L"still there after a minute"});
    } else {
      Fail(L"\"Close\"", L"pressed", L"not pressed: the batch did not end");
    }
  }
  for (Control& control : controls) {
    Release(control.window_object);
    Release(control.client);
  }
  Release(client);
  return failed > 0 ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: msaa_reader COUNT\n");
    return 2;
  }
  InitializeCriticalSection(&printing);
  using WineVersion = const char*(__cdecl*)();
  if (const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
    if (const FARPROC version = GetProcAddress(ntdll, "wine_get_version")) {
      wine = reinterpret_cast<WineVersion>(reinterpret_cast<void*>(version))();
    }
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  step_started = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr));
  std::printf("question | Windows answers | answered | outcome\n");
  const int status = Read(static_cast<int>(std::wcstol(argv[1], nullptr, 10)));
  std::printf("%d passed, %d skipped, %d failed\n", passed, skipped, failed);
  std::fflush(stdout);
  CoUninitialize();
  return status;
}
