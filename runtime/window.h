#pragma once
// The base of every window of the system: a real Qt window laid out in window
// units, with user events reached by name and the open/close events of the
// 4GL.
//
// Each window class creates its controls as members named as the system
// names them (the Qt object name is the same), declares its user events by
// name, and writes its open and close handling in onOpen()/onClose(). The
// registry (app.h) opens it; closeWindow() closes it.

#include <functional>
#include <initializer_list>
#include <map>

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

class QStatusBar;

#include "runtime/app.h"

namespace rt {

class CommandButton;

class Window : public QDialog {
  Q_OBJECT
 public:
  Window(const QString& className, WindowKind kind);
  ~Window() override;

  const QString& className() const { return className_; }
  WindowKind kind() const { return kind_; }

  // User events by name, matched without regard to case. Posting runs the
  // event after the current handler has returned (and, while opening, after
  // the window is shown); triggering runs it at once. Both return 1, or -1
  // when the window declares no such event.
  int postEvent(const QString& name);
  int triggerEvent(const QString& name);
  bool hasEvent(const QString& name) const;
  // Window functions by name (without regard to case), for callers that
  // reach an open window by its name: the function's result, or an empty
  // Arg with `found` false when the window declares no such function.
  Arg callFunction(const QString& name, const std::vector<Arg>& args = {}, bool* found = nullptr);
  bool hasFunction(const QString& name) const;

  // Position and size in window units. The position is on the screen.
  void setUnitGeometry(int x, int y, int width, int height);
  void setUnitPosition(int x, int y);
  void setUnitX(int x);
  void setUnitY(int y);
  int unitX() const { return ux_; }
  int unitY() const { return uy_; }
  int unitWidth() const { return uw_; }
  int unitHeight() const { return uh_; }

  void setTitle(const QString& title) { setWindowTitle(title); }
  QString title() const { return windowTitle(); }
  void setBackground(const QColor& c);
  // Without a control menu the title bar offers no close box and Escape does
  // not close the window: only the window's own commands end it (one of
  // them may stand for those ways, setCancelButton()).
  void setControlMenu(bool on);
  // The command that closing the window any other way stands for: the
  // close box, the window manager's close (Alt+F4) and Escape press
  // `button` as the operator would, with or without a control menu. The
  // window then ends, or stays, exactly as that command decides; while the
  // button is disabled those ways do nothing. Without one, they close a
  // window that has a control menu (requestClose()) and nothing else.
  void setCancelButton(CommandButton* button);

  // The status line of a frame window (its microhelp). A window without a
  // status line keeps the text and shows it nowhere.
  void setStatusLine(QStatusBar* line) { statusLine_ = line; }
  void setMicroHelp(const QString& text);
  const QString& microHelp() const { return microHelp_; }

  // The control of that name, or null.
  QWidget* control(const QString& name) const;
  template <class T>
  T* control(const QString& name) const {
    return qobject_cast<T*>(control(name));
  }

  // Makes `order` the tab order; no other control is a tab stop, and a
  // control that takes no focus at all (a display-only field) stays out.
  void setTabStops(std::initializer_list<QWidget*> order);

  // The control that last took the focus through the system (kept also when
  // the platform gives no real focus, as offscreen).
  QWidget* focusedControl() const { return focused_; }
  void noteFocus(QWidget* w) { focused_ = w; }

  // Closes the window: runs onClose(), takes it out of the registry, hides
  // and destroys it; a response window's opener resumes. Closing twice does
  // nothing.
  void closeWindow();
  bool isClosing() const { return closing_; }
  // Closes the window as the operator does (title bar, Escape, a Close
  // command): onCloseQuery() first, and only when it agrees closeWindow().
  // True when the window closed (or was closing).
  bool requestClose();

  // Opening, as the registry does it: onOpen(), then showing.
  void runOpen();

 protected:
  // The window's open and close events.
  virtual void onOpen() {}
  virtual void onClose() {}
  // The close question: false keeps the window open. closeWindow() itself
  // (a script's close, the application's reset) does not ask.
  virtual bool onCloseQuery() { return true; }
  void declareEvent(const QString& name, std::function<void()> handler);
  void declareFunction(const QString& name, Function f);

  void reject() override;
  // Tells the user-interface service that the response window at modal
  // depth `level` is open, once no window it opened is still modal.
  void announceOpened(int level);
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Resize handling in window units (the window's resize event).
  virtual void onResize(int unitWidth, int unitHeight) {}

 private:
  // The close box, the window manager's close or Escape: the cancel button
  // when there is one, otherwise requestClose() with a control menu.
  void closeByOperator();

  QString className_;
  WindowKind kind_;
  std::map<QString, std::function<void()>> events_;
  std::map<QString, Function> functions_;
  int ux_ = 0, uy_ = 0, uw_ = 0, uh_ = 0;
  bool controlMenu_ = true;
  QPointer<CommandButton> cancel_;
  bool closing_ = false;
  bool adoptedByModal_ = false;
  bool placing_ = false;
  QWidget* focused_ = nullptr;
  QStatusBar* statusLine_ = nullptr;
  QString microHelp_;
};

}  // namespace rt
