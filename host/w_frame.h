#pragma once
// The host's frame window: the main menu opens the system's windows by name.
// Entries of windows this installation does not have yet stay disabled.

#include <QAction>
#include <QMainWindow>

namespace host {

class w_frame : public QMainWindow {
  Q_OBJECT
 public:
  w_frame();
  ~w_frame() override;

 private:
  // An entry opening `window` (with `number` as its numeric parameter when
  // it is 0 or more); the entry is named "m_" and the window's name.
  QAction* addEntry(QMenu* menu, const QString& text, const QString& window, double number = -1);
};

}  // namespace host
