// Keeps a top-level widget's outer size, frame included, at a designed size.
//
// Qt sizes a window by its client area, while the form is designed by its
// outer frame. The frame's margins are known only once the window manager has
// framed the shown window, so the client size is set again whenever they
// change. A size the user gives the window by dragging its frame is left
// alone. Without a window manager (or on Qt's offscreen platform) there is no
// frame, and the client area takes the whole designed size.
#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

class OuterFrameSizer : public QObject {
 public:
  explicit OuterFrameSizer(QWidget& window);

  // Sizes the window so that, with the margins known now, its outer frame is
  // `outer`.
  void SetOuterSize(QSize outer);
  // The frame's margins as the window system reports them; none before the
  // window is shown.
  QMargins FrameMargins() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fit();

  QWidget& window_;
  QSize outer_;
  QMargins fitted_margins_;
};
