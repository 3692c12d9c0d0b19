#pragma once
// Menus of the system's windows, built from a table of items as the 4GL's
// menu objects were: each item has a name, a parent item (none for the
// menu bar), a caption ("&" marks the access key, "\t" puts the accelerator
// text on the right, "-" is a separator), a microhelp text shown in the
// window's status line while the item is highlighted, a shortcut in the
// platform's key code, and a clicked script.
//
// Check marks and enabled states are the script's to set: a click never
// changes a check mark by itself. Menus are registered by name with the
// application (app.h) and created for the window that carries them.

#include <functional>
#include <map>
#include <vector>

#include <QKeySequence>
#include <QMenuBar>
#include <QString>

class QAction;

namespace rt {

class Window;
class Menu;

struct MenuItemDef {
  QString name;
  QString parent;  // "" for an item of the menu bar
  QString caption;
  QString microhelp;
  int shortcut = 0;  // 0 none; else the key code plus 256 for Ctrl, 512 Alt, 1024 Shift
  std::function<void(Menu&)> clicked;
};

// The key sequence of a platform key code (letters 65-90, digits 48-57,
// F1-F12 112-123, plus the modifier offsets).
QKeySequence shortcutOf(int code);

class Menu : public QMenuBar {
  Q_OBJECT
 public:
  // Builds the items in table order; a parent must come before its items.
  Menu(const QString& name, const std::vector<MenuItemDef>& items, Window* parent);

  const QString& name() const { return name_; }
  // The window the menu is attached to.
  Window* parentWindow() const { return window_; }

  // The item's action (a submenu's is its menu action), or null.
  QAction* item(const QString& name) const;
  QStringList itemNames() const;
  bool isChecked(const QString& name) const;
  void setChecked(const QString& name, bool on);
  bool isEnabled(const QString& name) const;
  void setEnabled(const QString& name, bool on);

  // As the operator would: runs the item's script. False when the item is
  // disabled or unknown.
  bool click(const QString& name);

  // Runs before any of the menu's lists opens (to enable items by state).
  void onShow(std::function<void(Menu&)> handler) { show_ = std::move(handler); }
  void refresh() {
    if (show_) show_(*this);
  }

 private:
  QString name_;
  Window* window_;
  std::map<QString, QAction*> items_;
  std::map<QString, bool> checked_;
  std::map<QString, std::function<void(Menu&)>> scripts_;
  std::function<void(Menu&)> show_;
  QString savedHelp_;
};

}  // namespace rt
