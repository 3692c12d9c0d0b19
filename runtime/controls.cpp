/*
 * Builds the windows' controls on Qt widgets and keeps the operator's actions apart from changes
 * made by code. The constructors name and place the control through init() and, where the control
 * has a handler, connect a Qt signal to it. Methods that act for the operator (press, choose,
 * doubleClick, enterText) update the widget where needed and then run the stored handler
 * themselves, while selectItem blocks signals and stays silent. The list classes take 1-based item
 * numbers and convert them to Qt's 0-based rows at each call.
 */
#include "runtime/controls.h"

#include <QAbstractItemView>
#include <QPixmap>
#include <QVariant>

#include "runtime/units.h"
#include "runtime/window.h"

namespace rt {
namespace {

// The Qt parent is already set by the constructor's base initialiser. Later size changes, such as
// the drop-down's fixed height, must come after this call, because place() sets the whole
// geometry.
template <class T>
T* init(T* w, Window* win, const char* name, const Rect& r) {
  w->setObjectName(QString::fromLatin1(name));
  place(w, r);
  return w;
}

// Disabled text is drawn as enabled text is: the toolkit's disabled grey
// is too faint to read on the windows' light backgrounds.
void keepTextColour(QWidget* w, QPalette::ColorRole role) {
  // The colour is copied once, so code that later changes only the active colour must set the
  // disabled one as well.
  QPalette p = w->palette();
  p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
  w->setPalette(p);
}

}  // namespace

void repaintNow(QWidget* w) {
  if (!w->isVisible()) return;
  if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
    // Item views put off their layout until the event loop runs; without this a line just added
    // could be missing from the repaint. The items are painted on the viewport, not on the view
    // itself.
    view->doItemsLayout();
    view->viewport()->repaint();
  }
  w->repaint();
}

// The units are kept as dynamic properties, so unitGeometry() need not convert back from pixels. A
// control moved with setGeometry() alone keeps reporting its old units.
void place(QWidget* w, const Rect& r) {
  w->setProperty("rt_ux", r.x);
  w->setProperty("rt_uy", r.y);
  w->setProperty("rt_uw", r.w);
  w->setProperty("rt_uh", r.h);
  w->setGeometry(units::toPixelsX(r.x), units::toPixelsY(r.y), units::toPixelsX(r.w),
                 units::toPixelsY(r.h));
}

// A widget that never went through place() has none of these properties and gives 0, 0, 0, 0.
Rect unitGeometry(const QWidget* w) {
  return Rect{w->property("rt_ux").toInt(), w->property("rt_uy").toInt(),
              w->property("rt_uw").toInt(), w->property("rt_uh").toInt()};
}

// The controls' own setFocus() leads here. The window is told even if Qt cannot move the focus at
// once, for instance while the control is hidden; nothing is recorded when the top-level widget is
// not a Window.
void focus(QWidget* w) {
  w->QWidget::setFocus();
  if (auto win = qobject_cast<Window*>(w->window())) win->noteFocus(w);
}

StaticText::StaticText(Window* win, const char* name, const QString& text, const Rect& r,
                       bool border)
    : QLabel(win) {
  init(this, win, name, r);
  setTextFormat(Qt::PlainText);
  if (border) setFrameStyle(QFrame::Box | QFrame::Plain);
  keepTextColour(this, QPalette::WindowText);
  display(text);
}

void StaticText::setText(const QString& text) {
  display(text);
  repaintNow(this);
}

// Whether the marks are kept or stripped depends on the buddy, so the text is worked out again
// from raw_; the text already shown may have lost its marks.
void StaticText::setBuddy(QWidget* control) {
  QLabel::setBuddy(control);
  display(raw_);
}

void StaticText::display(const QString& text) {
  raw_ = text;
  // Qt reads the access-key marks only of a label with a buddy.
  if (buddy() || !text.contains('&')) {
    QLabel::setText(text);
    return;
  }
  QString shown;
  // Each "&" is skipped and the character after it is taken as it is: "Save &As" gives "Save As"
  // and "A && B" gives "A & B". An "&" at the very end has nothing to mark and stays.
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  QLabel::setText(shown);
}

SingleLineEdit::SingleLineEdit(Window* win, const char* name, const Rect& r, int options)
    : QLineEdit(win) {
  init(this, win, name, r);
  if (options & DisplayOnly) {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
  }
  keepTextColour(this, QPalette::Text);
  if (options & Password) setEchoMode(QLineEdit::Password);
  connect(this, &QLineEdit::editingFinished, this, &SingleLineEdit::finish);
}

void SingleLineEdit::finish() {
  // Qt can report the end of editing twice, on Enter and again when the focus leaves; the modified
  // flag lets only the first one through. It is cleared before the handler runs, so a handler that
  // takes the focus away, say with a message box, does not start itself again.
  if (!isModified()) return;
  setModified(false);
  if (modified_) modified_();
}

void SingleLineEdit::enterText(const QString& text) {
  setText(text);
  // QLineEdit::setText() clears the modified flag, so it must be set after the text, or finish()
  // would return without running the handler.
  setModified(true);
  finish();
}

CommandButton::CommandButton(Window* win, const char* name, const QString& text, const Rect& r,
                             bool isDefault)
    : QPushButton(text, win) {
  init(this, win, name, r);
  // Qt can let a focused button take over as the default one; with this off, only isDefault
  // decides.
  setAutoDefault(false);
  setDefault(isDefault);
  connect(this, &QPushButton::clicked, this, [this] {
    if (clicked_) clicked_();
  });
}

bool CommandButton::press() {
  // isHidden() rather than isVisible() lets the button be pressed in a window that is not shown
  // yet.
  if (!isEnabled() || isHidden() || !clicked_) return false;
  clicked_();
  return true;
}

RadioButton::RadioButton(Window* win, const char* name, const QString& text, const Rect& r,
                         bool checked)
    : QRadioButton(text, win) {
  init(this, win, name, r);
  setChecked(checked);
  // clicked is not sent by setChecked(), so code can check the button without running the handler.
  // That is also why press() calls the handler itself.
  connect(this, &QRadioButton::clicked, this, [this] {
    if (clicked_) clicked_();
  });
}

// Returns true once the button is checked, even when no handler is set, unlike
// CommandButton::press().
bool RadioButton::press() {
  if (!isEnabled() || isHidden()) return false;
  setChecked(true);
  if (clicked_) clicked_();
  return true;
}

CheckBox::CheckBox(Window* win, const char* name, const QString& text, const Rect& r, bool checked)
    : QCheckBox(text, win) {
  init(this, win, name, r);
  setChecked(checked);
}

GroupBox::GroupBox(Window* win, const char* name, const QString& text, const Rect& r)
    : QGroupBox(text, win) {
  init(this, win, name, r);
  // A group box only frames the controls over it; it must not cover them.
  lower();
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

DropDownListBox::DropDownListBox(Window* win, const char* name, const Rect& r, int options)
    : QComboBox(win), sorted_(options & Sorted) {
  // The unit height includes the dropped list; the closed box is one line.
  init(this, win, name, r);
  // Only the pixel height changes; unitGeometry() still gives the full height, dropped list
  // included.
  setFixedHeight(sizeHint().height());
  setEditable(false);
  // activated is sent only for the operator's choice, also when the same item is chosen again.
  // currentIndexChanged would fire for changes made by code too.
  connect(this, &QComboBox::activated, this, [this](int i) {
    loose_.clear();
    if (changed_) changed_(i + 1);
  });
}

int DropDownListBox::addItem(const QString& text) {
  int at = count();
  // A new text goes after the items that are equal or smaller, compared case-sensitively: adding
  // "B" to "A", "C" stops at position 1 and returns 2.
  if (sorted_) {
    at = 0;
    while (at < count() && QComboBox::itemText(at) <= text) ++at;
  }
  const QSignalBlocker block(this);
  // Qt selects the first item put into an empty list; the system's lists
  // only change their selection when told to.
  const bool none = currentIndex() < 0;
  // Whether an item was selected has to be read before this insertion, since Qt may select the new
  // item.
  insertItem(at, text);
  if (none) setCurrentIndex(-1);
  return at + 1;
}

void DropDownListBox::resetItems() {
  const QSignalBlocker block(this);
  clear();
  loose_.clear();
  setPlaceholderText(QString());
}

QString DropDownListBox::itemText(int index) const {
  if (index < 1 || index > count()) return {};
  return QComboBox::itemText(index - 1);
}

// Index 0 becomes Qt's -1, which means no current item. Text left by setText() is dropped as well,
// so text() is then empty.
int DropDownListBox::selectItem(int index) {
  if (index < 0 || index > count()) return -1;
  const QSignalBlocker block(this);
  loose_.clear();
  setPlaceholderText(QString());
  setCurrentIndex(index - 1);
  return index;
}

int DropDownListBox::selectItem(const QString& text) {
  const int i = findText(text);
  // Without a match both the selection and any loose text stay as they were.
  if (i < 0) return 0;
  selectItem(i + 1);
  return i + 1;
}

QString DropDownListBox::text() const {
  if (currentIndex() >= 0) return currentText();
  return loose_;
}

void DropDownListBox::setText(const QString& text) {
  const int i = findText(text);
  const QSignalBlocker block(this);
  if (i >= 0) {
    loose_.clear();
    setPlaceholderText(QString());
    setCurrentIndex(i);
  } else {
    // With no current item the combo box draws its placeholder, which is how a text outside the
    // list is shown; loose_ keeps it for text().
    setCurrentIndex(-1);
    loose_ = text;
    setPlaceholderText(text);
  }
}

void DropDownListBox::triggerSelectionChanged() {
  // Passes 0 when nothing is selected, so a handler must accept 0 as well as item numbers.
  if (changed_) changed_(selectedIndex());
}

bool DropDownListBox::choose(int index) {
  if (!isEnabled() || index < 1 || index > count()) return false;
  // selectItem() is silent, so the handler is called here, also when the item was already
  // selected.
  selectItem(index);
  if (changed_) changed_(index);
  return true;
}

bool DropDownListBox::choose(const QString& text) {
  const int i = findText(text);
  return i >= 0 && choose(i + 1);
}

ListBox::ListBox(Window* win, const char* name, const Rect& r, int options)
    : QListWidget(win), sorted_(options & Sorted) {
  init(this, win, name, r);
  // This signal also fires when code moves the current row, so selectItem() and deleteItem() block
  // signals around their changes. Row -1, no current item, is not passed on.
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (changed_ && row >= 0) changed_(row + 1);
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
    if (doubleClicked_) doubleClicked_(row(it) + 1);
  });
}

int ListBox::deleteItem(int index) {
  if (index < 1 || index > count()) return -1;
  const QSignalBlocker block(this);
  // takeItem() hands the item over to the caller, who must delete it.
  delete takeItem(index - 1);
  // The list keeps no selection after a deletion (Qt would select the next item).
  setCurrentItem(nullptr);
  clearSelection();
  return count();
}

int ListBox::selectItem(int index) {
  if (index < 0 || index > count()) return -1;
  const QSignalBlocker block(this);
  setCurrentRow(index - 1);
  // Qt keeps the current row and the selection apart, so the selection is cleared explicitly.
  if (index == 0) clearSelection();
  return index;
}

int ListBox::selectedIndex() const {
  const QListWidgetItem* it = currentItem();
  // The current item counts only while it is also selected; after clearSelection() the result is
  // 0.
  return it && it->isSelected() ? row(it) + 1 : 0;
}

QString ListBox::selectedItem() const { return itemText(selectedIndex()); }

bool ListBox::choose(int index) {
  if (!isEnabled() || index < 1 || index > count()) return false;
  selectItem(index);
  if (changed_) changed_(index);
  return true;
}

bool ListBox::doubleClick(int index) {
  // The selection-changed handler runs before the double-click handler, so the second can rely on
  // what the first has set up.
  if (!choose(index)) return false;
  if (doubleClicked_) doubleClicked_(index);
  return true;
}

int ListBox::addItem(const QString& text) {
  int at = count();
  if (sorted_) {
    at = 0;
    while (at < count() && item(at)->text() <= text) ++at;
  }
  insertItem(at, text);
  repaintNow(this);
  return at + 1;
}

QString ListBox::itemText(int index) const {
  if (index < 1 || index > count()) return {};
  return item(index - 1)->text();
}

int ListBox::findItem(const QString& text, int start) const {
  // The search includes item `start`, and a start below 1 means 1. To find the next match, pass
  // the last result plus 1.
  for (int i = std::max(start, 1); i <= count(); ++i) {
    if (item(i - 1)->text() == text) return i;
  }
  return -1;
}

QStringList ListBox::items() const {
  QStringList all;
  for (int i = 0; i < count(); ++i) all << item(i)->text();
  return all;
}

Picture::Picture(Window* win, const char* name, const QString& file, const Rect& r) : QLabel(win) {
  init(this, win, name, r);
  QPixmap p;
  // The picture is stretched to the control's rectangle without keeping its proportions.
  if (!file.isEmpty() && p.load(file)) {
    setPixmap(p);
    setScaledContents(true);
  }
  lower();
}

RectangleShape::RectangleShape(Window* win, const char* name, const Rect& r) : QFrame(win) {
  init(this, win, name, r);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(2);
  setEnabled(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
}

void RectangleShape::setLineColor(const QColor& c) {
  // The shape is disabled from its construction on, so its frame is drawn from the disabled group,
  // which must hold the colour too.
  QPalette p = palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Disabled, QPalette::WindowText, c);
  setPalette(p);
}

}  // namespace rt
