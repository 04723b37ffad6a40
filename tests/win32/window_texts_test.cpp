// The window as Windows shows it and as the user works it. Its texts are read
// back with GetWindowTextW and compared with the UTF-16 the code page 932 texts
// stand for; the test runs under several ANSI code pages (932, 1252, 65001),
// and the texts must read the same under each. The keys and clicks go through
// the window's own message loop: Enter and Space on the button, the focus
// after the error box, and input made while the batch runs, which must not be
// carried out after it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "app/Unit1.h"
#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "platform/forms/Application.h"
#include "platform/forms/win32/Win32Backend.h"
#include "support/TempFolder.h"
#include "support/WindowsNames.h"

#include <windows.h>  // last: its macros (near, far) must not reach our headers

namespace {

using testing_support::MakeNamedFile;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

HWND WindowOf(const TControl& control) { return static_cast<HWND>(control.Peer()); }

std::wstring FaceNameOf(HWND window) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  LOGFONTW description{};
  if (font == nullptr || GetObjectW(font, sizeof description, &description) == 0) return {};
  return description.lfFaceName;
}

// The error boxes, each read while it is up (from a timer that its modal loop
// runs) and then closed with OK. A box that input closed before the timer
// came is never seen.
struct SeenBox {
  int count = 0;
  std::wstring title;  // of the first box
  std::wstring text;
};
SeenBox seen_box;
int box_tries = 0;

BOOL CALLBACK ReadBox(HWND window, LPARAM /*unused*/) {
  wchar_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  if (std::wstring_view(class_name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  // Marked, so that the next tick does not count it again before it goes.
  if (GetPropW(window, L"seen") != nullptr) return FALSE;
  SetPropW(window, L"seen", window);
  if (seen_box.count++ == 0) {
    seen_box.title = TextOf(window);
    seen_box.text = TextOf(GetDlgItem(window, 0xFFFF));  // the box's text
  }
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForBox(HWND /*window*/, UINT /*message*/, UINT_PTR /*timer*/, DWORD /*time*/) {
  EnumThreadWindows(GetCurrentThreadId(), ReadBox, 0);
  if (seen_box.count == 0 && ++box_tries > 200) {  // ten seconds: the box cannot be read
    std::fprintf(stderr, "window_texts_test: an error box that cannot be read\n");
    ExitProcess(3);
  }
}

// Watches for error boxes from now until it goes.
class BoxWatch {
 public:
  BoxWatch() : timer_(SetTimer(nullptr, 0, 50, LookForBox)) {
    seen_box = SeenBox{};
    box_tries = 0;
  }
  ~BoxWatch() { KillTimer(nullptr, timer_); }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;

 private:
  UINT_PTR timer_;
};

// Input as the user makes it. Posted input goes to the button's window; typed
// input goes into the thread's input queue as the keyboard's does, and reaches
// whatever has the focus when it is taken out.
enum class Input { None, Click, Space, Enter, EnterRepeat, TypedSpace, TypedEnter };

const char* NameOf(Input input) {
  switch (input) {
    case Input::None:
      return "None";
    case Input::Click:
      return "Click";
    case Input::Space:
      return "Space";
    case Input::Enter:
      return "Enter";
    case Input::EnterRepeat:
      return "EnterRepeat";
    case Input::TypedSpace:
      return "TypedSpace";
    case Input::TypedEnter:
      return "TypedEnter";
  }
  return "?";
}

// A WM_KEYDOWN's or WM_KEYUP's key data: one stroke, the key's scan code, and
// the previous state and transition bits.
LPARAM KeyData(WORD key, bool up, bool held_before = false) {
  auto data = static_cast<LPARAM>(1 | (MapVirtualKeyW(key, MAPVK_VK_TO_VSC) << 16));
  if (up || held_before) data |= LPARAM{1} << 30;
  if (up) data |= LPARAM{1} << 31;
  return data;
}

void PostKey(HWND window, WORD key) {
  PostMessageW(window, WM_KEYDOWN, key, KeyData(key, false));
  PostMessageW(window, WM_KEYUP, key, KeyData(key, true));
}

void TypeKey(WORD key) {
  INPUT strokes[2] = {};
  for (INPUT& stroke : strokes) {
    stroke.type = INPUT_KEYBOARD;
    stroke.ki.wVk = key;
  }
  strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, strokes, sizeof(INPUT));
}

void Give(Input input, HWND button) {
  switch (input) {
    case Input::None:
      break;
    case Input::Click:
      PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
      PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
      break;
    case Input::Space:
      PostKey(button, VK_SPACE);
      break;
    case Input::Enter:
      PostKey(button, VK_RETURN);
      break;
    case Input::EnterRepeat:  // held down from before: the auto-repeat
      PostMessageW(button, WM_KEYDOWN, VK_RETURN, KeyData(VK_RETURN, false, true));
      PostMessageW(button, WM_KEYUP, VK_RETURN, KeyData(VK_RETURN, true));
      break;
    case Input::TypedSpace:
      TypeKey(VK_SPACE);
      break;
    case Input::TypedEnter:
      TypeKey(VK_RETURN);
      break;
  }
}

// The window as it stood once the message loop had nothing left to do after
// the click: read from a timer, which comes only when no other message waits
// (and not while the error box is up), and which then closes the window.
struct Settled {
  bool open = false;  // read at all: the window was still there
  std::wstring button;
  std::wstring status;
  bool focus_on_button = false;
};
Settled settled;
HWND settled_form = nullptr;
HWND settled_button = nullptr;
HWND settled_status = nullptr;

void CALLBACK ReadSettled(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  if (!IsWindowEnabled(settled_form)) return;  // under the error box
  KillTimer(nullptr, timer);
  settled =
      Settled{true, TextOf(settled_button), TextOf(settled_status), GetFocus() == settled_button};
  PostMessageW(settled_form, WM_CLOSE, 0, 0);
}

class WindowTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { Application->SetBackend(&backend_); }
  void TearDown() override {
    Application->DestroyForms();
    Application->SetBackend(nullptr);
  }

  // The window over the current folder, for a program named `program`
  // (code page 932 bytes).
  TForm1& Start(const char* program) {
    Application->Initialize(program);
    return *Application->CreateForm<TForm1>();
  }

  // Gives `start` to the button and runs the window's message loop until it
  // has settled (see Settled), then closes the window.
  void RunAfter(TForm1& form, Input start) {
    settled = Settled{};
    settled_form = WindowOf(form);
    settled_button = WindowOf(*form.Button1);
    settled_status = WindowOf(*form.Label2);
    Give(start, settled_button);  // queued before the loop: taken first
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, ReadSettled);
    Application->Run();
    KillTimer(nullptr, timer);
  }

  TempFolder folder_;
  Win32Backend backend_{GetModuleHandleW(nullptr)};
};

// The code page the run was arranged for, when the caller names one.
TEST(WindowTextsCodePageTest, AsArranged) {
  const char* expected = std::getenv("VANTREL_EXPECTED_CODE_PAGE");
  if (expected == nullptr) GTEST_SKIP() << "no code page named";
  EXPECT_EQ(std::to_string(GetACP()), expected);
}

TEST_F(WindowTextsTest, TitleLabelsButtonAndFont) {
  ASSERT_TRUE(MakeNamedFile(L"\u68cb\u8b5c.sgf", "(;GM[1])"));
  TForm1& form = Start("vantrel2sgf.exe");
  EXPECT_EQ(TextOf(WindowOf(form)),
            L" \u300cVantrel\u300d\u5f62\u5f0f\u306e\u68cb\u8b5c\u30c7\u30fc\u30bf \u3092 "
            L"SGF\u30d5\u30a1\u30a4\u30eb \u306b\u5909\u63db");  // 「Vantrel」形式の棋譜データ を
                                                                 // SGFファイル に変換
  EXPECT_EQ(TextOf(WindowOf(*form.Label1)), L"SGF File Count : 1");
  EXPECT_EQ(TextOf(WindowOf(*form.Button1)), L"Make  New  File");
  // The memo shows in the form's font, asked for by its Unicode name.
  EXPECT_EQ(FaceNameOf(WindowOf(*form.Memo1)),
            L"\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af");  // ＭＳ Ｐゴシック
}

// Left, top, width, height.
using Place = std::array<LONG, 4>;

// The window's figures at a DPI: the designed ones (at 96) scaled, each
// rounded as MulDiv rounds.
struct Scaling {
  int dpi;
  SIZE outer;       // the form's outer frame
  Place button;     // in the client area
  int button_font;  // the font's height as LOGFONT gives it
  int label_font;   // both labels'
  POINT label1;     // the labels' top left corners
  POINT label2;
  Place memo;
};

// As designed, and at 150 % and 200 %. Another DPI is worked out.
constexpr Scaling kScalings[] = {
    {96, {466, 300}, {100, 200, 250, 40}, -29, -32, {80, 40}, {60, 120}, {16, 192, 50, 49}},
    {144, {699, 450}, {150, 300, 375, 60}, -44, -48, {120, 60}, {90, 180}, {24, 288, 75, 74}},
    {192, {932, 600}, {200, 400, 500, 80}, -58, -64, {160, 80}, {120, 240}, {32, 384, 100, 98}},
};

Scaling ScalingAt(int dpi) {
  for (const Scaling& scaling : kScalings) {
    if (scaling.dpi == dpi) return scaling;
  }
  const auto at = [dpi](int designed) { return MulDiv(designed, dpi, 96); };
  return Scaling{dpi,
                 {at(466), at(300)},
                 {at(100), at(200), at(250), at(40)},
                 at(-29),
                 at(-32),
                 {at(80), at(40)},
                 {at(60), at(120)},
                 {at(16), at(192), at(50), at(49)}};
}

int DpiOfWindow(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  const auto get_dpi_for_window =
      reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi_for_window != nullptr) return static_cast<int>(get_dpi_for_window(window));
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// A control's place in its form's client area: left, top, width, height.
Place PlaceOf(HWND control) {
  RECT bounds;
  GetWindowRect(control, &bounds);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
  return Place{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

LOGFONTW FontOf(HWND window) {
  LOGFONTW description{};
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  if (font != nullptr) GetObjectW(font, sizeof description, &description);
  return description;
}

// The height of a line in a window's font, which a label sized to its text has.
int LineHeightOf(HWND window) {
  const HDC dc = GetDC(window);
  const HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return metrics.tmHeight;
}

// Every figure of the window at `scaling`, and its texts unchanged.
void ExpectScaled(TForm1& form, const Scaling& scaling) {
  SCOPED_TRACE("at " + std::to_string(scaling.dpi) + " DPI");
  const HWND window = WindowOf(form);
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, scaling.outer.cx);
  EXPECT_EQ(outer.bottom - outer.top, scaling.outer.cy);
  // The client area is what the frame leaves of the outer size.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, scaling.outer.cx - (frame.right - frame.left));
  EXPECT_EQ(client.bottom, scaling.outer.cy - (frame.bottom - frame.top));

  EXPECT_EQ(PlaceOf(WindowOf(*form.Button1)), scaling.button);
  EXPECT_EQ(FontOf(WindowOf(*form.Button1)).lfHeight, scaling.button_font);
  EXPECT_EQ(PlaceOf(WindowOf(*form.Memo1)), scaling.memo);
  const struct {
    const TLabel* label;
    POINT corner;
  } labels[] = {{form.Label1, scaling.label1}, {form.Label2, scaling.label2}};
  for (const auto& [label, corner] : labels) {
    const HWND handle = WindowOf(*label);
    const Place place = PlaceOf(handle);
    EXPECT_EQ(place[0], corner.x);
    EXPECT_EQ(place[1], corner.y);
    EXPECT_EQ(FontOf(handle).lfHeight, scaling.label_font);
    // Sized to its text in the scaled font.
    EXPECT_EQ(place[3], LineHeightOf(handle));
    EXPECT_GE(place[3], -scaling.label_font);
  }
  EXPECT_EQ(FaceNameOf(WindowOf(*form.Button1)), L"Times New Roman");
  EXPECT_EQ(TextOf(WindowOf(*form.Label1)), L"SGF File Count : 1");
  EXPECT_EQ(TextOf(WindowOf(*form.Button1)), L"Make  New  File");
}

// What the manifest the program carries asks of Windows, as Windows took it:
// the process is aware of each monitor's DPI (so that Windows does not
// stretch its window as a bitmap), and its button is Common Controls 6's,
// drawn in the system's theme.
TEST_F(WindowTextsTest, AsTheManifestAsks) {
  using GetContextFunction = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using AwarenessFunction = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto get_context = reinterpret_cast<GetContextFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  const auto awareness_of = reinterpret_cast<AwarenessFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  ASSERT_NE(get_context, nullptr);
  ASSERT_NE(awareness_of, nullptr);
  EXPECT_EQ(awareness_of(get_context()), DPI_AWARENESS_PER_MONITOR_AWARE);

  WriteFile("a.sgf", "(;GM[1])");
  TForm1& form = Start("vantrel2sgf.exe");
  // The module whose code draws the button: its window procedure's.
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(WindowOf(*form.Button1), GWLP_WNDPROC)), &module);
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(module, path.data(), MAX_PATH));
  for (wchar_t& c : path) c = static_cast<wchar_t>(towlower(c));
  EXPECT_TRUE(path.ends_with(L"\\comctl32.dll")) << "the button's class comes from " << path;
}

// The window at the DPI of the screen it shows on (the run arranges it with
// LogPixels and names it in VANTREL_EXPECTED_DPI): every position, size and
// font height scaled from the design.
TEST_F(WindowTextsTest, ScaledToTheDpi) {
  WriteFile("a.sgf", "(;GM[1])");
  TForm1& form = Start("vantrel2sgf.exe");
  const int dpi = DpiOfWindow(WindowOf(form));
  if (const char* expected = std::getenv("VANTREL_EXPECTED_DPI")) {
    ASSERT_EQ(std::to_string(dpi), expected);
  }
  ExpectScaled(form, ScalingAt(dpi));
}

// Moved to a monitor of another DPI: the controls are scaled to it and the
// window takes the rectangle the system suggests; moved back, every figure
// is as before.
TEST_F(WindowTextsTest, ScaledAgainOnAnotherMonitor) {
  WriteFile("a.sgf", "(;GM[1])");
  TForm1& form = Start("vantrel2sgf.exe");
  const HWND window = WindowOf(form);
  const int dpi = DpiOfWindow(window);
  const int other = dpi == 192 ? 144 : 192;
  const Scaling scaling = ScalingAt(other);
  RECT suggested{40, 30, 40 + scaling.outer.cx, 30 + scaling.outer.cy};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&suggested));
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_TRUE(EqualRect(&outer, &suggested));
  ExpectScaled(form, scaling);

  const Scaling back = ScalingAt(dpi);
  suggested = RECT{40, 30, 40 + back.outer.cx, 30 + back.outer.cy};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  ExpectScaled(form, back);
}

// A record that cannot be opened (another program holds it): the box names
// it as the file system spells it, under the program's own title.
TEST_F(WindowTextsTest, ErrorBoxNamesTheRecord) {
  ASSERT_TRUE(MakeNamedFile(L"\u68cb\u8b5c.sgf", "(;GM[1])"));
  const HANDLE holder =
      CreateFileW(testing_support::LongForm(L"\u68cb\u8b5c.sgf").c_str(), GENERIC_READ, 0, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  TForm1& form = Start("\x8a\xfb\x95\x88\x95\x5c.exe");  // 棋譜表.exe: 表 ends in 0x5C

  {
    const BoxWatch watch;
    SendMessageW(WindowOf(*form.Button1), BM_CLICK, 0, 0);
  }
  CloseHandle(holder);

  ASSERT_EQ(seen_box.count, 1);
  EXPECT_EQ(seen_box.title, L"\u68cb\u8b5c\u8868");
  EXPECT_EQ(seen_box.text,
            L"\u30d5\u30a1\u30a4\u30eb \u68cb\u8b5c.sgf \u306f\u958b\u3051\u307e\u305b\u3093.");
  // The window stands as the batch left it.
  EXPECT_EQ(TextOf(WindowOf(*form.Label2)), L"Plaese wait a moment ~~ ");
}

// Keys and clicks on the button in the window's message loop: Enter presses
// it as Space and a click do, once a key press (not again for the key's
// auto-repeat).
class ButtonInputTest : public WindowTextsTest,
                        public ::testing::WithParamInterface<std::tuple<Input, bool>> {};

TEST_P(ButtonInputTest, PressesTheButton) {
  const auto [input, presses] = GetParam();
  WriteFile("a.sgf", "(;GM[1];B[aa](;W[bb]);W[cc])");
  TForm1& form = Start("vantrel2sgf.exe");
  RunAfter(form, input);

  ASSERT_TRUE(settled.open);
  EXPECT_EQ(settled.button, presses ? L"Close" : L"Make  New  File");
  EXPECT_EQ(ReadFile("NewFile/a.sgf").empty(), !presses);
  EXPECT_FALSE(form.Closed());
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonInputTest,
                         ::testing::Values(std::tuple{Input::Click, true},
                                           std::tuple{Input::Space, true},
                                           std::tuple{Input::Enter, true},
                                           std::tuple{Input::EnterRepeat, false}),
                         [](const auto& test) { return NameOf(std::get<0>(test.param)); });

// Clicks and keys the user gives while the batch runs (from within a save)
// are not carried out after it: the button, by then "Close", is not pressed,
// and the window stays with the final status. When the batch fails, they do
// not reach the error box either: the box stays until it is read and closed
// (once), and then the focus is on the button again.
class InputDuringTheBatchTest : public WindowTextsTest,
                                public ::testing::WithParamInterface<std::tuple<Input, bool>> {
 protected:
  void TearDown() override {
    SetFileWriterFactory({});
    WindowTextsTest::TearDown();
  }
};

TEST_P(InputDuringTheBatchTest, IsDropped) {
  const auto [input, fails] = GetParam();
  WriteFile("a.sgf", "(;GM[1];B[aa](;W[bb]);W[cc])");
  TForm1& form = Start("vantrel2sgf.exe");
  const HWND button = WindowOf(*form.Button1);
  bool given = false;
  SetFileWriterFactory([&given, input = input, fails = fails, button](std::string_view path) {
    if (!std::exchange(given, true)) {
      SetForegroundWindow(GetParent(button));  // where typed keys go
      Give(input, button);
    }
    if (fails) throw EFCreateError(path);
    return NewSystemFileWriter(path);
  });
  const BoxWatch watch;
  RunAfter(form, Input::Click);

  ASSERT_TRUE(given);
  ASSERT_TRUE(settled.open);
  EXPECT_FALSE(form.Closed());
  if (fails) {
    EXPECT_EQ(seen_box.count, 1);
    EXPECT_EQ(settled.status, L"Plaese wait a moment ~~ ");
    EXPECT_EQ(settled.button, L"Make  New  File");
    EXPECT_TRUE(settled.focus_on_button);
  } else {
    EXPECT_EQ(seen_box.count, 0);
    EXPECT_EQ(settled.status, L"Convert OK.  bye-bye.");
    EXPECT_EQ(settled.button, L"Close");
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputDuringTheBatchTest,
                         ::testing::Combine(::testing::Values(Input::None, Input::Click,
                                                              Input::Space, Input::Enter,
                                                              Input::TypedSpace, Input::TypedEnter),
                                            ::testing::Bool()),
                         [](const auto& test) {
                           return std::string(NameOf(std::get<0>(test.param))) +
                                  (std::get<1>(test.param) ? "Failing" : "Done");
                         });

}  // namespace
