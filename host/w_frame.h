#pragma once
// The host's frame window: the main menu opens the system's windows by name.
// Entries of windows this installation does not have yet stay disabled.

#include <QMainWindow>

namespace host {

class w_frame : public QMainWindow {
  Q_OBJECT
 public:
  w_frame();
  ~w_frame() override;

 private:
  void addEntry(QMenu* menu, const QString& text, const QString& window, double number = -1);
};

}  // namespace host
