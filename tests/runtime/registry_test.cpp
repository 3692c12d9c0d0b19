// The application registry, events and list controls: the 4GL semantics
// the windows rely on.
#include <gtest/gtest.h>

#include <QPointer>

#include "runtime/app.h"
#include "runtime/controls.h"
#include "runtime/ui_scripted.h"
#include "runtime/window.h"
#include "tests/support/operator_close.h"

namespace {

// Checks the registry, window events and controls with a scripted operator in place of a person. A
// test registers a factory under a window name, gives the scripted ui a callback for that name and
// calls open(); for a Response window the callback runs before open() returns, so the operator's
// actions must be set up beforehand. Probe is the window opened: its handlers append to a log,
// whose order is then compared. ScriptedApp resets the registry around each test, and Closing
// tries each close case by close box and by Escape.
class Probe : public rt::Window {
 public:
  // Response by default, so open() returns only when the operator's script is done; tests that
  // need the window still up afterwards pass Main or Popup.
  explicit Probe(rt::WindowKind kind = rt::WindowKind::Response) : rt::Window("w_probe", kind) {
    list = new rt::DropDownListBox(this, "ddlb_list", {0, 0, 300, 300});
    list->onSelectionChanged([this](int i) { log << QString("changed %1").arg(i); });
    declareEvent("ue_work", [this] { log << "work"; });
  }
  void onOpen() override {
    log << "open";
    // Declared as ue_work, posted in capitals: event names match in any case. The handler is
    // queued, not run here, so "posted" is logged before "work".
    postEvent("UE_WORK");
    log << "posted";
  }
  void onClose() override { closedOnce++; }
  rt::DropDownListBox* list;
  QStringList log;
  int closedOnce = 0;
};

// The registry reset around each test, with the scripted operator.
template <class Base>
class ScriptedApp : public Base {
 protected:
  void SetUp() override {
    ui = &rt::useScriptedUi();
    rt::app().reset();
  }
  void TearDown() override {
    rt::app().reset();
    // Runs what the test left queued while the scripted ui is still installed; with the ui taken
    // away first, those handlers would run without it.
    rt::processEvents();
    rt::setUi(nullptr);
  }
  rt::ScriptedUi* ui = nullptr;
};

// ScriptedApp takes its gtest base as a parameter so that this plain fixture and the parameterised
// Closing share one setup and teardown.
class Registry : public ScriptedApp<::testing::Test> {};

TEST_F(Registry, UnknownWindowOrFunctionIsNamedInAMessageAndNothingElseHappens) {
  EXPECT_EQ(rt::app().open("w_nowhere", 1.0), -1);
  EXPECT_TRUE(ui->last().text.contains("w_nowhere"));
  const rt::Arg r = rt::app().call("f_nowhere", {QString("x")});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(r));
  EXPECT_TRUE(ui->last().text.contains("f_nowhere"));
  EXPECT_EQ(rt::app().message().DoubleParm, 1.0);  // the parameter still travels
}

TEST_F(Registry, ResponseWindowBlocksItsOpenerAndRunsPostedEventsAfterTheOpen) {
  Probe* seen = nullptr;
  QStringList log;
  rt::app().registerWindow("W_Probe", [] { return new Probe; });
  ui->onOpen("w_probe", [&](rt::Window& w) {
    seen = static_cast<Probe*>(&w);
    EXPECT_TRUE(rt::app().isOpen("W_PROBE"));
    // Copied while the window is up, because the comparison comes only after it has closed.
    log = seen->log;
    w.closeWindow();
    w.closeWindow();  // a second close does nothing
  });
  EXPECT_EQ(rt::app().open("w_probe", QString("text")), 1);
  EXPECT_EQ(log, (QStringList{"open", "posted", "work"}));
  EXPECT_FALSE(rt::app().isOpen("w_probe"));
  EXPECT_EQ(rt::app().message().StringParm, "text");
  EXPECT_TRUE(ui->leftOpen.isEmpty());
}

TEST_F(Registry, AWindowOpenedFromAResponseWindowOutlivesIt) {
  // The source-user dialog opens the next window and then closes itself.
  rt::app().registerWindow("w_next", [] { return new Probe(rt::WindowKind::Main); });
  rt::app().registerWindow("w_probe", [] { return new Probe; });
  ui->onOpen("w_probe", [&](rt::Window& w) {
    EXPECT_EQ(rt::app().open("w_next"), 1);
    w.closeWindow();
  });
  EXPECT_EQ(rt::app().open("w_probe"), 1);
  // Two rounds, so that work queued during the first is also done before the new window is looked
  // for.
  rt::processEvents();
  rt::processEvents();
  QPointer<rt::Window> next = rt::app().window("w_next");
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->isVisible());
  // Qt destroys a child widget with its parent, so a window that must outlive its opener cannot be
  // its child.
  EXPECT_EQ(next->parentWidget(), nullptr);
  next->closeWindow();
}

TEST_F(Registry, OpeningAnOpenWindowBringsItToTheFront) {
  int made = 0;
  rt::app().registerWindow("w_probe", [&] {
    ++made;
    return new Probe(rt::WindowKind::Popup);
  });
  EXPECT_EQ(rt::app().open("w_probe"), 1);
  EXPECT_EQ(rt::app().open("w_probe"), 1);
  EXPECT_EQ(made, 1);
  auto* p = static_cast<Probe*>(rt::app().window("w_probe"));
  // The second open() logged no second "open". "work" is still missing because a Popup's open()
  // returns before the posted event runs, unlike a Response window's.
  EXPECT_EQ(p->log, (QStringList{"open", "posted"}));
  rt::processEvents();
  EXPECT_EQ(p->log.last(), "work");
  EXPECT_EQ(p->triggerEvent("Ue_Work"), 1);
  EXPECT_EQ(p->triggerEvent("ue_none"), -1);
  p->closeWindow();
  EXPECT_EQ(p->closedOnce, 1);
}

TEST_F(Registry, ALabelShowsItsAmpersandsAsTheOriginalDid) {
  // Made without the registry, so onOpen() has not run and the log starts empty. The labels are
  // declared after p and so destroyed before it; a Qt parent that went first would delete its
  // children, which here live on the stack.
  Probe p;
  // Without a control to label: "&&" is one ampersand, a lone mark is dropped.
  rt::StaticText plain(&p, "st_1", "Free Space && Free Memory", {0, 0, 100, 10});
  EXPECT_EQ(plain.text(), "Free Space & Free Memory");
  plain.setText("&Total");
  EXPECT_EQ(plain.text(), "Total");
  // Labelling a control, the marks stay for Qt to show the access key.
  rt::StaticText key(&p, "st_2", "Select &year", {0, 0, 100, 10});
  key.setBuddy(p.list);
  EXPECT_EQ(key.text(), "Select &year");
}

TEST_F(Registry, DropDownListKeepsTheOriginalsItemRules) {
  Probe p;
  rt::DropDownListBox& l = *p.list;
  l.addItem("3");
  l.addItem("1");
  // Positions count from 1 and 0 means no selection, so with two items totalItems() is also the
  // position of the last.
  EXPECT_EQ(l.selectedIndex(), 0);  // adding selects nothing
  EXPECT_EQ(l.text(), "");
  EXPECT_EQ(l.selectItem(l.totalItems()), 2);  // the last item
  EXPECT_EQ(l.text(), "1");
  EXPECT_TRUE(p.log.isEmpty());  // code's selection runs no handler
  l.triggerSelectionChanged();
  EXPECT_EQ(p.log.last(), "changed 2");
  EXPECT_EQ(l.selectItem(5), -1);
  // A text that matches no item is still shown, with nothing selected; "3" below matches the first
  // item and selects it.
  l.setText("SOMETHING ELSE");
  EXPECT_EQ(l.selectedIndex(), 0);
  EXPECT_EQ(l.text(), "SOMETHING ELSE");
  l.setText("3");
  EXPECT_EQ(l.selectedIndex(), 1);
  EXPECT_TRUE(l.choose("1"));
  EXPECT_EQ(p.log.last(), "changed 2");
  l.setEnabled(false);
  EXPECT_FALSE(l.choose(1));
  l.resetItems();
  EXPECT_EQ(l.totalItems(), 0);
  EXPECT_EQ(l.text(), "");
}

// Closing a window by the close box or Escape goes the road of its cancel
// button when it has one, with or without a control menu.
enum class CancelButton { None, Closes, KeepsItOpen, Disabled };

// controlMenu and cancel set the window up; pressed and closed are the results expected of it.
struct CloseCase {
  const char* name;
  bool controlMenu;
  CancelButton cancel;
  bool pressed;
  bool closed;
};

// gtest finds this by argument type and prints the case's name in a failure instead of its bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing
    : public ScriptedApp<::testing::TestWithParam<std::tuple<CloseCase, velka::test::CloseWay>>> {};

TEST_P(Closing, TheOperatorsCloseIsTheCancelButtonWhenThereIsOne) {
  const auto& [c, way] = GetParam();
  int presses = 0;
  rt::app().registerWindow("w_probe", [&] {
    auto* w = new Probe;
    w->setControlMenu(c.controlMenu);
    if (c.cancel != CancelButton::None) {
      auto* cancel = new rt::CommandButton(w, "cb_cancel", "Cancel", {0, 300, 300, 100});
      // w is captured by value because the factory's local is gone when the button is pressed;
      // presses and c last until the test ends.
      cancel->onClicked([w, &presses, &c] {
        ++presses;
        if (c.cancel == CancelButton::Closes) w->closeWindow();
      });
      cancel->setEnabled(c.cancel != CancelButton::Disabled);
      w->setCancelButton(cancel);
    }
    return w;
  });
  bool closed = false;
  ui->onOpen("w_probe", [&](rt::Window& w) {
    velka::test::closeAsOperator(w, way);
    // Read inside the callback, while the reference to the window is still good.
    closed = w.isClosing();
  });
  ASSERT_EQ(rt::app().open("w_probe"), 1);
  EXPECT_EQ(presses, c.pressed ? 1 : 0);
  EXPECT_EQ(closed, c.closed);
  EXPECT_EQ(ui->leftOpen.isEmpty(), c.closed);
}

// CancelThatCloses closes even without a control menu, while DisabledCancel stays open in spite of
// one: a cancel button, once set, decides alone.
const CloseCase kCloseCases[] = {
    {"ControlMenuAlone", true, CancelButton::None, false, true},
    {"NoControlMenuAlone", false, CancelButton::None, false, false},
    {"CancelThatCloses", false, CancelButton::Closes, true, true},
    {"CancelThatKeepsItOpen", true, CancelButton::KeepsItOpen, true, false},
    {"DisabledCancel", true, CancelButton::Disabled, false, false},
};

// gtest needs unique test names, and each case runs twice, so the way is added:
// "DisabledCancel_Escape".
std::string closeCaseName(
    const ::testing::TestParamInfo<std::tuple<CloseCase, velka::test::CloseWay>>& info) {
  const CloseCase& c = std::get<0>(info.param);
  const bool box = std::get<1>(info.param) == velka::test::CloseWay::CloseBox;
  return std::string(c.name) + (box ? "_CloseBox" : "_Escape");
}

INSTANTIATE_TEST_SUITE_P(Ways, Closing,
                         ::testing::Combine(::testing::ValuesIn(kCloseCases),
                                            ::testing::Values(velka::test::CloseWay::CloseBox,
                                                              velka::test::CloseWay::Escape)),
                         closeCaseName);

}  // namespace
