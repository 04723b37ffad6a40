#include "platform/qt/OuterFrameSizer.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

OuterFrameSizer::OuterFrameSizer(QWidget& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
}

void OuterFrameSizer::SetOuterSize(QSize outer) {
  outer_ = outer;
  fitted_margins_ = FrameMargins();
  Fit();
}

QMargins OuterFrameSizer::FrameMargins() const {
  const QWindow* handle = window_.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

void OuterFrameSizer::Fit() {
  window_.resize(outer_.width() - fitted_margins_.left() - fitted_margins_.right(),
                 outer_.height() - fitted_margins_.top() - fitted_margins_.bottom());
}

bool OuterFrameSizer::eventFilter(QObject* watched, QEvent* event) {
  // Framing the window moves its client area, so a move or a show is where
  // new margins first show.
  if (watched == &window_ && outer_.isValid()) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) {
      const QMargins margins = FrameMargins();
      if (margins != fitted_margins_) {
        fitted_margins_ = margins;
        Fit();
      }
    }
  }
  return QObject::eventFilter(watched, event);
}
