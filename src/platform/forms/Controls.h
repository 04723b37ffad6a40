// The window, its controls and the screen as plain objects with the properties
// the program uses. They work without any display; a display backend, when
// one is attached to the application, is told of every change and shows the
// objects as real widgets. Captions are code page 932 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/FileIdentity.h"
#include "platform/files/RecordFile.h"

class Exception;
class TForm;

// Colours as 0x00BBGGRR; values with the top bit set name a system colour.
using TColor = std::uint32_t;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clTeal = 0x00808000;
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clWindowText = 0x80000008;

// Windows' own headers define these two as macros of the same values.
#ifndef ANSI_CHARSET
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int SHIFTJIS_CHARSET = 128;
#endif

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crHourGlass = -11;

struct TFont {
  std::string Name;  // family name, code page 932 bytes
  int Charset = ANSI_CHARSET;
  TColor Color = clWindowText;
  // As the form resource stores it: negative, the character height in pixels
  // without internal leading.
  int Height = -12;
  bool Bold = false;
  friend bool operator==(const TFont&, const TFont&) = default;
};

class TObject {
 public:
  virtual ~TObject() = default;
};

class TControl : public TObject {
 public:
  enum class Kind { Form, Label, Button, Memo };

  TControl(TForm* owner, Kind kind, std::string name)
      : owner_(owner), kind_(kind), name_(std::move(name)) {}
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  Kind ControlKind() const { return kind_; }
  const std::string& Name() const { return name_; }
  TForm* Owner() const { return owner_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool parent_font);
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int tab_order) { tab_order_ = tab_order; }

  // Opaque slot for the display backend's widget.
  void* Peer() const { return peer_; }
  void SetPeer(void* peer) { peer_ = peer; }

 protected:
  void Changed();

 private:
  TForm* owner_;
  Kind kind_;
  std::string name_;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TFont font_;
  bool parent_font_ = true;
  int tab_order_ = -1;
  void* peer_ = nullptr;
};

class TLabel : public TControl {
 public:
  TLabel(TForm* owner, std::string name) : TControl(owner, Kind::Label, std::move(name)) {}
  bool AutoSize() const { return true; }  // labels size themselves to their text
};

using TNotifyEvent = std::function<void(TObject* sender)>;

class TButton : public TControl {
 public:
  TButton(TForm* owner, std::string name) : TControl(owner, Kind::Button, std::move(name)) {}
  TNotifyEvent OnClick;

  // A click as the user makes it: nothing when the button is disabled.
  // An Exception that escapes the handler is caught here and shown in the
  // application's error box, as for every event handler, so handlers catch
  // nothing themselves; memory that runs out (std::bad_alloc) is shown as
  // EOutOfMemory. Answers false when an error was shown.
  bool Click();
};

// The hidden multi-line edit that serves as the buffer for one record's text.
// Its text holds no zero byte, but for a file loaded whole.
class TMemo : public TControl {
 public:
  // The largest text the memo holds; a load beyond it raises EInvalidOperation.
  static constexpr std::size_t kCapacity = std::size_t{512} << 20;

  TMemo(TForm* owner, std::string name);
  ~TMemo() override;

  const std::string& Text() const { return text_; }
  // Replaces the text: kept up to its first zero byte, line breaks as given.
  void SetText(std::string_view text);
  void SetText(std::string&& text);
  // Empties the memo, and closes the file it was loaded from.
  void Clear();
  // Hands the text over without copying it; the memo is then empty.
  std::string TakeText();
  // Takes back the text that TakeText handed over, unchanged: as loaded, it
  // is still the loaded file's bytes for a save (SaveToFile).
  void GiveBackText(std::string&& text);

  // The whole file read at once, cut at its first zero byte and its line
  // breaks normalised to CR LF; EFOpenError or EInvalidOperation on failure.
  // `read_from`, when given, is set to the identity of the file read.
  void LoadFromFile(std::string_view path, FileIdentity* read_from = nullptr);
  // LoadFromFile, but a file holding a zero byte is taken whole, its bytes
  // as they stand, neither cut nor normalised: then it answers true, and the
  // text holds zero bytes until it is replaced.
  // Either load keeps the file open until the text is replaced or cleared.
  bool LoadWholeFromFile(std::string_view path, FileIdentity* read_from = nullptr);
  // The text written byte for byte; EFCreateError or EWriteError on failure,
  // with any earlier file of that name left as it was. EFCreateError too when
  // what stands at `path` is the file `spared` identifies. A text that is
  // still its loaded file's bytes is copied from that file by the system
  // where it can be (SaveRecordText).
  void SaveToFile(std::string_view path, const FileIdentity& spared = {}) const;

 private:
  bool Load(std::string_view path, FileIdentity* read_from, bool whole);
  void ForgetFile();

  std::string text_;
  std::unique_ptr<RecordFile> file_;  // the file loaded last, while the text comes from it
  bool as_in_file_ = false;           // whether the text is that file's bytes as they stand
  const char* lent_ = nullptr;        // where the bytes that TakeText lent stand
};

class TForm : public TControl {
 public:
  explicit TForm(std::string name);
  ~TForm() override;

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int PixelsPerInch() const { return 96; }

  // The controls in their declared order.
  const std::vector<TControl*>& Controls() const { return controls_; }

  // Asks the window to close; for the main window this ends the program.
  void Close();
  bool Closed() const { return closed_; }
  // Carries out the window's pending paint at once.
  void Update();

  // A line shown under an error's message in the error box, naming what the
  // window was working on; empty for none.
  virtual std::string ExceptionContext(const Exception& error) const;

 protected:
  template <class Control>
  Control* AddControl(std::string name) {
    auto control = std::make_unique<Control>(this, std::move(name));
    Control* raw = control.get();
    controls_.push_back(raw);
    owned_.push_back(std::move(control));
    return raw;
  }

 private:
  TColor color_ = clBtnFace;
  bool closed_ = false;
  std::vector<TControl*> controls_;
  std::vector<std::unique_ptr<TControl>> owned_;
};

class TScreen : public TObject {
 public:
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

 private:
  TCursor cursor_ = crDefault;
};
