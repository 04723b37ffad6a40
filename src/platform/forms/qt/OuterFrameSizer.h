// Gives a top-level widget its designed outer size, frame included, when it
// is first shown.
//
// Qt sizes a window by its client area, while the form is designed by its
// outer frame. The frame's margins are known only once the window manager has
// framed the shown window, so the client size is set again whenever they
// change, until the window manager sizes the window itself or changes its
// state. From then on the window is the window manager's: a maximised window
// has other margins (often none at the sides), and fitting the designed size
// to them would undo the maximise. So maximise, restore and a size dragged on
// the frame stay as the window manager made them. Without a window manager
// (or on Qt's offscreen platform) there is no frame, and the client area takes
// the whole designed size.
#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

class OuterFrameSizer : public QObject {
 public:
  explicit OuterFrameSizer(QWidget& window);

  // Sizes the window so that, with the margins known now, its outer frame is
  // `outer`, and follows the margins from now until the window manager takes
  // the window over.
  void SetOuterSize(QSize outer);
  // The frame's margins as the window system reports them; none before the
  // window is shown.
  QMargins FrameMargins() const;

  // Whether a window given the client size `given` got the size `asked` for,
  // as the window system could give it at the device pixel ratio `ratio`. At
  // a whole ratio the sizes are the same. At a fractional one a logical size
  // is a fraction of device pixels, and Qt tells the window manager that the
  // window is sized in steps of the ratio rounded, in device pixels (2 at
  // 1.5 and at 1.75), which it rounds the size to: 466 x 300 asked at 1.5,
  // 699 x 450 device pixels, comes back as 698 x 450, or 465 x 300. So a size
  // one pixel off, either way, is the one asked for.
  static bool IsAskedSize(QSize given, QSize asked, qreal ratio);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fit();

  QWidget& window_;
  QSize outer_;
  QSize client_;  // the client size last asked for
  QMargins fitted_margins_;
  bool following_ = false;  // margin changes are still fitted
};
