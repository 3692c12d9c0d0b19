#pragma once
// The controls of the system's windows: thin Qt widgets that keep the 4GL's
// semantics where they differ from Qt's (1-based items, a selection-changed
// handler that only the operator's choice or code's trigger runs, the edit's
// modified event, logical focus, unit geometry).
//
// Every control is created with its window, its name (the Qt object name,
// so tests and other windows reach it by name) and its geometry in window
// units. Enabled, visible and text are the widget's own (setEnabled,
// setVisible/isHidden, text/setText).

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace rt {

class Window;

// Position and size in window units, relative to the window's client area.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Places `w` at `r` (units) and remembers r for unitGeometry().
void place(QWidget* w, const Rect& r);
Rect unitGeometry(const QWidget* w);
// Gives `w` the focus and records it as its window's focused control.
void focus(QWidget* w);
// The visible property as set (a control of a window not yet shown is
// "visible" when it was not hidden).
inline bool shown(const QWidget* w) { return !w->isHidden(); }

// Paints `w` now, without waiting for the event loop: a long run inside one
// handler (a transfer) shows each line and counter as it changes. A list
// lays its items out first. Nothing happens while `w` is not visible.
void repaintNow(QWidget* w);

// A label. An "&" in its text marks the access key of the control it
// labels (setBuddy), as the original's labels did, and "&&" shows one
// ampersand; a label without a control shows the same text, without the
// mark. A disabled label keeps its text colour: the system creates labels,
// counters and status lines disabled, and the operator must still read them.
class StaticText : public QLabel {
  Q_OBJECT
 public:
  StaticText(Window* win, const char* name, const QString& text, const Rect& r,
             bool border = false);
  void setFocus() { focus(this); }
  // Sets the text and paints it at once (repaintNow).
  void setText(const QString& text);
  // The control whose access key the text marks.
  void setBuddy(QWidget* control);

 private:
  void display(const QString& text);
  QString raw_;  // the text as given, marks included
};

// An edit. A display-only edit can be neither edited nor focused; its text,
// like that of a disabled edit, keeps its colour.
class SingleLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  enum Option { Normal = 0, DisplayOnly = 1, Password = 2 };
  SingleLineEdit(Window* win, const char* name, const Rect& r, int options = Normal);
  void setFocus() { focus(this); }
  // The modified event: the text was changed and the edit lost the focus
  // or Enter/Tab was pressed.
  void onModified(std::function<void()> handler) { modified_ = std::move(handler); }
  // As the operator would: types `text` and leaves the edit.
  void enterText(const QString& text);

 private:
  void finish();
  std::function<void()> modified_;
};

class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  CommandButton(Window* win, const char* name, const QString& text, const Rect& r,
                bool isDefault = false);
  void setFocus() { focus(this); }
  void onClicked(std::function<void()> handler) { clicked_ = std::move(handler); }
  // As the operator would: nothing happens when the button is disabled or
  // hidden. Returns whether the click handler ran.
  bool press();

 private:
  std::function<void()> clicked_;
};

class RadioButton : public QRadioButton {
  Q_OBJECT
 public:
  RadioButton(Window* win, const char* name, const QString& text, const Rect& r,
              bool checked = false);
  void setFocus() { focus(this); }
  void onClicked(std::function<void()> handler) { clicked_ = std::move(handler); }
  // As the operator would: checks the button and runs its click handler.
  bool press();

 private:
  std::function<void()> clicked_;
};

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  CheckBox(Window* win, const char* name, const QString& text, const Rect& r,
           bool checked = false);
  void setFocus() { focus(this); }
};

class GroupBox : public QGroupBox {
  Q_OBJECT
 public:
  GroupBox(Window* win, const char* name, const QString& text, const Rect& r);
};

// A drop-down list of texts. Item numbers start at 1; 0 is "no item".
class DropDownListBox : public QComboBox {
  Q_OBJECT
 public:
  enum Option { Normal = 0, Sorted = 1 };
  DropDownListBox(Window* win, const char* name, const Rect& r, int options = Normal);
  void setFocus() { focus(this); }

  // Adds an item (in order when sorted); returns its number.
  int addItem(const QString& text);
  // Empties the list and its text.
  void resetItems();
  int totalItems() const { return count(); }
  QString itemText(int index) const;
  // Selects item `index` (0 selects none); returns the index, or -1 when out
  // of range (selection unchanged). Does not run the selection-changed handler.
  int selectItem(int index);
  // Selects the first item equal to `text`; returns its number or 0.
  int selectItem(const QString& text);
  // The selected item's number, 0 for none.
  int selectedIndex() const { return currentIndex() + 1; }

  // The list's text: the selected item, or the text set by setText().
  QString text() const;
  // Sets the text: selects the item equal to it when there is one, else
  // shows the text with no item selected.
  void setText(const QString& text);

  // The selection-changed handler (argument: the item number). It runs when
  // the operator chooses an item, or when code triggers it.
  void onSelectionChanged(std::function<void(int)> handler) { changed_ = std::move(handler); }
  void triggerSelectionChanged();
  // As the operator would: chooses item `index` (ignored when disabled).
  bool choose(int index);
  bool choose(const QString& text);

 private:
  bool sorted_;
  QString loose_;  // text shown when no item matches
  std::function<void(int)> changed_;
};

// A list of texts. Item numbers start at 1.
class ListBox : public QListWidget {
  Q_OBJECT
 public:
  enum Option { Normal = 0, Sorted = 1 };
  ListBox(Window* win, const char* name, const Rect& r, int options = Normal);
  void setFocus() { focus(this); }
  // Adds an item (in order when sorted) and paints the list at once
  // (repaintNow); returns its number.
  int addItem(const QString& text);
  // Empties the list. (Not reset(): that name is the item view's own slot.)
  void resetItems() { clear(); }
  int totalItems() const { return count(); }
  QString itemText(int index) const;
  // Number of the first item equal to `text` from item `start` on, or -1.
  int findItem(const QString& text, int start = 0) const;
  QStringList items() const;
  // Deletes item `index` and leaves no item selected; the count left, or -1
  // when out of range.
  int deleteItem(int index);

  // Selects item `index` (0 selects none) without running the
  // selection-changed handler; -1 when out of range (selection unchanged).
  int selectItem(int index);
  // The selected item's number (0 for none) and text ("" for none).
  int selectedIndex() const;
  QString selectedItem() const;

  // The selection-changed handler (argument: the item number) runs when the
  // operator selects an item; the double-click handler when the operator
  // double-clicks one.
  void onSelectionChanged(std::function<void(int)> handler) { changed_ = std::move(handler); }
  void onDoubleClicked(std::function<void(int)> handler) { doubleClicked_ = std::move(handler); }
  // As the operator would: selects (or double-clicks) item `index`; false,
  // doing nothing, when the list is disabled or the item does not exist.
  bool choose(int index);
  bool doubleClick(int index);

 private:
  bool sorted_;
  std::function<void(int)> changed_;
  std::function<void(int)> doubleClicked_;
};

// A picture from a file; a file that cannot be read shows nothing.
class Picture : public QLabel {
  Q_OBJECT
 public:
  Picture(Window* win, const char* name, const QString& file, const Rect& r);
};

// A decorative rectangle, behind the other controls.
class RectangleShape : public QFrame {
  Q_OBJECT
 public:
  RectangleShape(Window* win, const char* name, const Rect& r);
  void setLineColor(const QColor& c);
};

}  // namespace rt
