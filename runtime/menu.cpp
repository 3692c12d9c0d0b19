#include "runtime/menu.h"

#include <QAction>
#include <QMenu>

#include "runtime/window.h"

namespace rt {

QKeySequence shortcutOf(int code) {
  if (code <= 0) return {};
  int key = code & 0xFF;
  int q = 0;
  if (key >= 65 && key <= 90) q = Qt::Key_A + (key - 65);
  else if (key >= 48 && key <= 57) q = Qt::Key_0 + (key - 48);
  else if (key >= 112 && key <= 123) q = Qt::Key_F1 + (key - 112);
  else return {};
  if (code & 256) q |= Qt::CTRL;
  if (code & 512) q |= Qt::ALT;
  if (code & 1024) q |= Qt::SHIFT;
  return QKeySequence(q);
}

Menu::Menu(const QString& name, const std::vector<MenuItemDef>& items, Window* parent)
    : QMenuBar(parent), name_(name), window_(parent) {
  setObjectName(name);
  std::map<QString, QMenu*> lists;
  auto key = [](const QString& n) { return n.toLower(); };
  // An item with items of its own is a list.
  std::map<QString, bool> hasItems;
  for (const MenuItemDef& d : items)
    if (!d.parent.isEmpty()) hasItems[key(d.parent)] = true;
  for (const MenuItemDef& d : items) {
    QMenu* owner = d.parent.isEmpty() ? nullptr : lists[key(d.parent)];
    QAction* a = nullptr;
    // The accelerator text after the tab is Qt's shortcut display.
    const QString caption = d.caption.section('\t', 0, 0);
    if (d.caption == "-") {
      a = owner ? owner->addSeparator() : addSeparator();
    } else if (hasItems[key(d.name)]) {
      QMenu* list = owner ? owner->addMenu(caption) : addMenu(caption);
      list->setObjectName(d.name);
      connect(list, &QMenu::aboutToShow, this, [this, top = owner == nullptr] {
        // While a list of the bar is open its items' microhelp shows; the
        // window's own text comes back when it closes.
        if (top && window_) savedHelp_ = window_->microHelp();
        refresh();
      });
      if (!owner)
        connect(list, &QMenu::aboutToHide, this, [this] {
          if (window_) window_->setMicroHelp(savedHelp_);
        });
      lists[key(d.name)] = list;
      a = list->menuAction();
    } else {
      a = owner ? owner->addAction(caption) : addAction(caption);
      if (d.shortcut) {
        a->setShortcut(shortcutOf(d.shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
      }
      const QString n = key(d.name);
      connect(a, &QAction::triggered, this, [this, n] {
        // Qt toggles a checkable action before it reports the click; the
        // mark is the script's to change, so put it back first.
        setChecked(n, checked_[n]);
        click(n);
      });
    }
    a->setObjectName(d.name);
    if (!d.microhelp.isEmpty() && window_) {
      const QString help = d.microhelp;
      connect(a, &QAction::hovered, this, [this, help] { window_->setMicroHelp(help); });
    }
    items_[key(d.name)] = a;
    if (d.clicked) scripts_[key(d.name)] = d.clicked;
  }
}

QAction* Menu::item(const QString& name) const {
  auto it = items_.find(name.toLower());
  return it == items_.end() ? nullptr : it->second;
}

QStringList Menu::itemNames() const {
  QStringList names;
  for (const auto& [k, a] : items_) names << a->objectName();
  return names;
}

bool Menu::isChecked(const QString& name) const {
  auto it = checked_.find(name.toLower());
  return it != checked_.end() && it->second;
}

void Menu::setChecked(const QString& name, bool on) {
  QAction* a = item(name);
  if (!a) return;
  checked_[name.toLower()] = on;
  // Only a checked item shows a mark; an unchecked one shows no empty box.
  a->setCheckable(on);
  a->setChecked(on);
}

bool Menu::isEnabled(const QString& name) const {
  const QAction* a = item(name);
  return a && a->isEnabled();
}

void Menu::setEnabled(const QString& name, bool on) {
  if (QAction* a = item(name)) a->setEnabled(on);
}

bool Menu::click(const QString& name) {
  refresh();
  QAction* a = item(name);
  if (!a || !a->isEnabled()) return false;
  auto it = scripts_.find(name.toLower());
  if (it == scripts_.end()) return true;  // an item without a script does nothing
  auto script = it->second;
  script(*this);
  return true;
}

}  // namespace rt
