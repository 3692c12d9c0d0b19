/*
 * Keeps the name tables through which windows, menus and functions reach one another, plus the
 * Message object that carries values into an opening window and back. open() brings forward the
 * window already in open_ under that name, or lets openNew() build one from its factory, enter it
 * in open_ and run its opening. halt() and reset() close what is still open; closed() takes a
 * window out of open_.
 */
#include "runtime/app.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "runtime/ui.h"
#include "runtime/window.h"

namespace rt {
namespace {
// Names pass through here before each table lookup or entry, so " W_MasterItems " and
// "w_masteritems" are one entry.
QString key(const QString& name) { return name.trimmed().toLower(); }
}  // namespace

Application& Application::instance() {
  static Application a;
  return a;
}

void Application::registerWindow(const QString& className, Factory factory) {
  factories_[key(className)] = std::move(factory);
}

bool Application::hasWindow(const QString& className) const {
  return factories_.count(key(className)) != 0;
}

int Application::open(const QString& className) {
  if (Window* w = window(className)) {
    w->raise();
    w->activateWindow();
    return 1;
  }
  return openNew(className);
}

int Application::open(const QString& className, double number) {
  // Stored before the opening, which may read it at once; when the window is already open it is
  // only brought forward and its opening does not run again.
  message_.DoubleParm = number;
  return open(className);
}

int Application::open(const QString& className, const QString& text) {
  message_.StringParm = text;
  return open(className);
}

int Application::openNew(const QString& className) {
  auto f = factories_.find(key(className));
  if (f == factories_.end()) {
    messageBox("Open window", "The window " + className + " is not available in this installation.",
               Icon::StopSign);
    return -1;
  }
  Window* w = f->second();
  // Entered before runOpen(), so the window is found by name while its own opening runs.
  open_[key(className)] = w;
  w->runOpen();
  return 1;
}

bool Application::isOpen(const QString& className) const { return window(className) != nullptr; }

Window* Application::window(const QString& className) const {
  auto it = open_.find(key(className));
  return it == open_.end() ? nullptr : it->second;
}

QStringList Application::openWindows() const {
  QStringList names;
  for (const auto& [k, w] : open_) names << w->className();
  return names;
}

void Application::registerMenu(const QString& name, MenuFactory factory) {
  menus_[key(name)] = std::move(factory);
}

bool Application::hasMenu(const QString& name) const { return menus_.count(key(name)) != 0; }

Menu* Application::createMenu(const QString& name, Window* parent) {
  auto it = menus_.find(key(name));
  return it == menus_.end() ? nullptr : it->second(parent);
}

void Application::registerFunction(const QString& name, Function f) {
  functions_[key(name)] = std::move(f);
}

bool Application::hasFunction(const QString& name) const {
  return functions_.count(key(name)) != 0;
}

Arg Application::call(const QString& name, const std::vector<Arg>& args) {
  auto it = functions_.find(key(name));
  if (it == functions_.end()) {
    messageBox("Call function", "The function " + name + " is not available in this installation.",
               Icon::StopSign);
    // The caller gets an empty result, which resultInt() reads as 0.
    return {};
  }
  return it->second(args);
}

void Application::closed(Window* w) {
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    // Matched by pointer, so a newer window entered under the same name keeps its entry.
    if (it->second == w) {
      open_.erase(it);
      return;
    }
  }
}

void Application::halt() {
  halted_ = true;
  // Walks a copy, because a closing window can be taken out of open_ by closed() during the loop.
  for (auto& [k, w] : std::map<QString, Window*>(open_)) w->closeWindow();
  if (onHalt)
    onHalt();
  else
    QCoreApplication::exit(0);
}

void Application::reset() {
  // Windows close while the functions are still registered, since closing code may call them by
  // name.
  for (auto& [k, w] : std::map<QString, Window*>(open_)) w->closeWindow();
  open_.clear();
  factories_.clear();
  functions_.clear();
  menus_.clear();
  message_ = Message{};
  onHalt = nullptr;
  halted_ = false;
}

void processEvents() {
  // Posted events may post further events; run until the queue is quiet.
  for (int i = 0; i < 8; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Qt's processEvents() leaves deferred deletions alone, so they are sent separately here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString argText(const std::vector<Arg>& args, size_t i) {
  if (i >= args.size()) return {};
  const Arg& a = args[i];
  if (auto s = std::get_if<QString>(&a)) return *s;
  if (auto n = std::get_if<long long>(&a)) return QString::number(*n);
  // Gives six significant digits: 1234567.0 becomes "1.23457e+06".
  if (auto d = std::get_if<double>(&a)) return QString::number(*d);
  return {};
}

long long argInt(const std::vector<Arg>& args, size_t i) {
  if (i >= args.size()) return 0;
  return resultInt(args[i]);
}

Window* argWindow(const std::vector<Arg>& args, size_t i) {
  if (i >= args.size()) return nullptr;
  auto w = std::get_if<Window*>(&args[i]);
  return w ? *w : nullptr;
}

long long resultInt(const Arg& a) {
  if (auto n = std::get_if<long long>(&a)) return *n;
  if (auto d = std::get_if<double>(&a)) return static_cast<long long>(*d);
  // Text that is not wholly a number gives 0: "12" gives 12, "12a" gives 0.
  if (auto s = std::get_if<QString>(&a)) return s->toLongLong();
  return 0;
}

}  // namespace rt
