#include "platform/forms/qt/OuterFrameSizer.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>

OuterFrameSizer::OuterFrameSizer(QWidget& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
}

void OuterFrameSizer::SetOuterSize(QSize outer) {
  outer_ = outer;
  fitted_margins_ = FrameMargins();
  following_ = true;
  Fit();
}

QMargins OuterFrameSizer::FrameMargins() const {
  const QWindow* handle = window_.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

bool OuterFrameSizer::IsAskedSize(QSize given, QSize asked, qreal ratio) {
  if (ratio == std::floor(ratio)) return given == asked;
  return std::abs(given.width() - asked.width()) <= 1 &&
         std::abs(given.height() - asked.height()) <= 1;
}

void OuterFrameSizer::Fit() {
  client_ = QSize(outer_.width() - fitted_margins_.left() - fitted_margins_.right(),
                  outer_.height() - fitted_margins_.top() - fitted_margins_.bottom());
  window_.resize(client_);
}

bool OuterFrameSizer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || !following_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::WindowStateChange:
      // Maximised, minimised or full screen, whatever the size comes to.
      following_ = false;
      break;
    case QEvent::Resize:
      // A size this did not ask for: a drag on the frame, a maximise.
      if (!IsAskedSize(static_cast<QResizeEvent*>(event)->size(), client_,
                       window_.devicePixelRatio())) {
        following_ = false;
        break;
      }
      [[fallthrough]];
    case QEvent::Show:
    case QEvent::Move: {
      // Framing the window moves its client area, so a move or a show is
      // where new margins first show.
      const QMargins margins = FrameMargins();
      if (margins != fitted_margins_) {
        fitted_margins_ = margins;
        Fit();
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
