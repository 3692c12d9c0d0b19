#pragma once
// The operator's ways of closing a window other than its own commands, sent
// as the platform sends them.
#include <ostream>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velka::test {

enum class CloseWay { CloseBox, Escape };

inline void PrintTo(CloseWay w, std::ostream* os) {
  *os << (w == CloseWay::CloseBox ? "CloseBox" : "Escape");
}

// The close box and the window manager's close (Alt+F4) arrive as a close
// event; Escape as the key.
inline void closeAsOperator(QWidget& w, CloseWay way) {
  if (way == CloseWay::CloseBox) {
    w.close();
    return;
  }
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &escape);
}

}  // namespace velka::test
