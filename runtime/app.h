#pragma once
// The application registry: windows and global functions reached by name.
//
// Libraries register their windows (by class name, with a factory) and their
// global functions; every caller opens a window or calls a function by its
// name, never by a direct call into another library. Names are matched
// without regard to case.
//
// Windows: one instance per class. Opening an open window brings it to the
// front. A response window is modal: open() returns only when it has
// closed, so the opener's handler waits. Other kinds return at once.
//
// The message object carries the open parameter of the last open that had
// one; a window may read it later than its opening, and a later open with a
// parameter replaces it (an open without a parameter leaves it as it was).

#include <functional>
#include <map>
#include <variant>
#include <vector>

#include <QString>
#include <QStringList>

class QWidget;

namespace rt {

class Menu;
class Window;

enum class WindowKind { Response, Popup, Main, MdiFrame, Child };

// The one application-wide message object.
struct Message {
  double DoubleParm = 0;
  QString StringParm;
};

// An argument or result of a global function.
using Arg = std::variant<std::monostate, long long, double, QString, Window*>;
using Function = std::function<Arg(const std::vector<Arg>& args)>;

class Application {
 public:
  static Application& instance();

  using Factory = std::function<Window*()>;
  void registerWindow(const QString& className, Factory factory);
  bool hasWindow(const QString& className) const;

  // Opens the window: 1 when it opened (for a response window: when it has
  // closed again) or was already open and came to the front; -1 when no
  // window of that name is registered, after a message box naming it.
  int open(const QString& className);
  int open(const QString& className, double number);
  int open(const QString& className, const QString& text);

  bool isOpen(const QString& className) const;
  // The open window of that class, or null.
  Window* window(const QString& className) const;
  QStringList openWindows() const;

  Message& message() { return message_; }

  // Menus by name: the factory builds the menu for the window that carries
  // it. createMenu gives null when no menu of that name is registered.
  using MenuFactory = std::function<Menu*(Window* parent)>;
  void registerMenu(const QString& name, MenuFactory factory);
  bool hasMenu(const QString& name) const;
  Menu* createMenu(const QString& name, Window* parent);

  void registerFunction(const QString& name, Function f);
  bool hasFunction(const QString& name) const;
  // Calls the function. A name that is not registered shows a message box
  // naming it and returns an empty Arg; nothing else happens.
  Arg call(const QString& name, const std::vector<Arg>& args = {});

  // The host's frame window (parent of sheets); null in tests.
  QWidget* frame = nullptr;

  // Ends the application with its close processing: every open window is
  // closed (a response window's opener resumes), then `onHalt` runs (the
  // host's close processing; tests record the call). Without a handler the
  // event loops are left with code 0. halted() tells that it happened.
  void halt();
  bool halted() const { return halted_; }
  std::function<void()> onHalt;

  // Called by a window as it closes.
  void closed(Window* w);
  // Forgets every registration and open window (tests).
  void reset();

 private:
  int openNew(const QString& className);

  std::map<QString, Factory> factories_;
  std::map<QString, Function> functions_;
  std::map<QString, MenuFactory> menus_;
  std::map<QString, Window*> open_;
  Message message_;
  bool halted_ = false;
};

inline Application& app() { return Application::instance(); }

// Runs the events posted so far (posted user events of non-modal windows run
// from the main loop; tests call this instead of entering it).
void processEvents();

// Argument helpers for global functions.
QString argText(const std::vector<Arg>& args, size_t i);
long long argInt(const std::vector<Arg>& args, size_t i);
Window* argWindow(const std::vector<Arg>& args, size_t i);
long long resultInt(const Arg& a);

}  // namespace rt
