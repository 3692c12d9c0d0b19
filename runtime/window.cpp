#include "runtime/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <QStatusBar>

#include "runtime/controls.h"
#include "runtime/ui.h"
#include "runtime/units.h"

namespace rt {

namespace {
// Response windows in their modal loops, innermost last.
int modalDepth = 0;
// Response windows whose "opened" notice came while a window they opened
// was still in its modal loop (their posted start-up opened it), with their
// depth: each gets its notice when it is the innermost again.
std::vector<std::pair<QPointer<Window>, int>> pendingOpened;
}  // namespace

Window::Window(const QString& className, WindowKind kind)
    : QDialog(nullptr), className_(className), kind_(kind) {
  setObjectName(className);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setSizeGripEnabled(false);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
}

Window::~Window() {
  if (!closing_) app().closed(this);
}

void Window::declareEvent(const QString& name, std::function<void()> handler) {
  events_[name.toLower()] = std::move(handler);
}

bool Window::hasEvent(const QString& name) const { return events_.count(name.toLower()) != 0; }

void Window::declareFunction(const QString& name, Function f) {
  functions_[name.toLower()] = std::move(f);
}

bool Window::hasFunction(const QString& name) const {
  return functions_.count(name.toLower()) != 0;
}

Arg Window::callFunction(const QString& name, const std::vector<Arg>& args, bool* found) {
  auto it = functions_.find(name.toLower());
  if (found) *found = it != functions_.end();
  if (it == functions_.end()) return {};
  auto f = it->second;
  return f(args);
}

int Window::postEvent(const QString& name) {
  auto it = events_.find(name.toLower());
  if (it == events_.end()) return -1;
  auto handler = it->second;
  QMetaObject::invokeMethod(
      this,
      [this, handler] {
        if (!closing_) handler();
      },
      Qt::QueuedConnection);
  return 1;
}

int Window::triggerEvent(const QString& name) {
  auto it = events_.find(name.toLower());
  if (it == events_.end()) return -1;
  auto handler = it->second;  // the handler may redeclare events
  handler();
  return 1;
}

void Window::setUnitGeometry(int x, int y, int width, int height) {
  ux_ = x;
  uy_ = y;
  uw_ = width;
  uh_ = height;
  placing_ = true;
  setFixedSize(units::toPixelsX(width), units::toPixelsY(height));
  if (kind_ == WindowKind::Popup || kind_ == WindowKind::Main) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(units::toPixelsX(width), units::toPixelsY(height));
  }
  move(units::toPixelsX(x), units::toPixelsY(y));
  placing_ = false;
}

void Window::setUnitPosition(int x, int y) {
  ux_ = x;
  uy_ = y;
  placing_ = true;
  move(units::toPixelsX(x), units::toPixelsY(y));
  placing_ = false;
}

void Window::setUnitX(int x) { setUnitPosition(x, uy_); }
void Window::setUnitY(int y) { setUnitPosition(ux_, y); }

void Window::setBackground(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
  setAutoFillBackground(true);
}

void Window::setControlMenu(bool on) {
  controlMenu_ = on;
  Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (on) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (kind_ == WindowKind::Popup && on) f |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(f);
}

void Window::setCancelButton(CommandButton* button) { cancel_ = button; }

void Window::setMicroHelp(const QString& text) {
  microHelp_ = text;
  if (statusLine_) statusLine_->showMessage(text);
}

QWidget* Window::control(const QString& name) const {
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
  }
  return nullptr;
}

void Window::setTabStops(std::initializer_list<QWidget*> order) {
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy(Qt::ClickFocus);
  }
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    if (w->focusPolicy() == Qt::NoFocus) continue;  // display only
    w->setFocusPolicy(Qt::StrongFocus);
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void Window::runOpen() {
  onOpen();
  if (closing_) return;  // the open handling closed the window again
  if (kind_ == WindowKind::Response) {
    setModal(true);
    const int level = ++modalDepth;
    QMetaObject::invokeMethod(this, [this, level] { announceOpened(level); }, Qt::QueuedConnection);
    exec();
    --modalDepth;
    for (auto it = pendingOpened.begin(); it != pendingOpened.end();) {
      if (it->second != modalDepth) {
        ++it;
        continue;
      }
      QPointer<Window> w = it->first;
      const int l = it->second;
      it = pendingOpened.erase(it);
      if (w) QMetaObject::invokeMethod(w, [w, l] { if (w) w->announceOpened(l); }, Qt::QueuedConnection);
    }
  } else {
    // A window opened from a modal one belongs to it; otherwise the modal
    // window would keep the operator from using it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
      setParent(modal, windowFlags());
      adoptedByModal_ = true;
    }
    show();
  }
}

void Window::announceOpened(int level) {
  if (closing_) return;
  if (modalDepth > level) {
    pendingOpened.emplace_back(this, level);
    return;
  }
  ui().responseWindowOpened(*this);
}

void Window::closeWindow() {
  if (closing_) return;
  closing_ = true;
  onClose();
  app().closed(this);
  // A window opened from this one while it was modal is the operator's
  // next step (the source-user dialog opens the district match, then
  // closes): it lives on, owned by whatever owned this one.
  for (Window* w : findChildren<Window*>(Qt::FindDirectChildrenOnly)) {
    if (!w->adoptedByModal_ || w->closing_) continue;
    const bool shown = w->isVisible();
    w->setParent(parentWidget(), w->windowFlags());
    if (shown) w->show();
  }
  if (kind_ == WindowKind::Response && isModal()) done(0);
  hide();
  deleteLater();
}

bool Window::requestClose() {
  if (closing_) return true;
  if (!onCloseQuery()) return false;
  closeWindow();
  return true;
}

void Window::reject() { closeByOperator(); }

void Window::closeEvent(QCloseEvent* e) {
  // The window closes only through closeWindow(), which hides it itself.
  if (closing_) {
    e->accept();
    return;
  }
  e->ignore();
  closeByOperator();
}

void Window::closeByOperator() {
  if (cancel_) {
    cancel_->press();
    return;
  }
  if (controlMenu_) requestClose();
}

void Window::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  // Only a move by the operator changes the unit position; our own moves
  // would come back with rounding differences.
  if (placing_ || !isVisible()) return;
  if (x() != units::toPixelsX(ux_)) ux_ = units::fromPixelsX(x());
  if (y() != units::toPixelsY(uy_)) uy_ = units::fromPixelsY(y());
}

void Window::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (placing_) return;
  if (width() == units::toPixelsX(uw_) && height() == units::toPixelsY(uh_)) return;
  uw_ = units::fromPixelsX(width());
  uh_ = units::fromPixelsY(height());
  onResize(uw_, uh_);
}

}  // namespace rt
