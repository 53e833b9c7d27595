#pragma once
// Where the last pointer move reached any widget: tests wait for their own synthetic moves to
// arrive (on xcb they come late, and a move still queued is dropped when the next one comes).

#include <QCoreApplication>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>

namespace vesk::test {

/// Remembers where the last pointer move delivered to any widget happened, in screen pixels.
class TMoveWatch : public QObject {
public:
  TMoveWatch() { QCoreApplication::instance()->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* E) override {
    if (E->type() == QEvent::MouseMove) LastGlobal = static_cast<QMouseEvent*>(E)->globalPosition().toPoint();
    return false;
  }
  QPoint LastGlobal{-1, -1};
};

}  // namespace vesk::test
