// What the operator sees of the district match and the transfer window:
// labels, counters and status lines created disabled stay readable,
// display-only fields take neither focus nor typing, and a transfer paints
// its progress as it goes.
#include <cmath>

#include <QEvent>
#include <QWindow>

#include "import/w_map.h"
#include "import/w_transfer.h"
#include "runtime/controls.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using dataload::w_transfer;

// Contrast ratio of two colours as the web accessibility guidelines define it.
double contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every label and display-only field of `w` can be read as it is drawn, and
// no display-only field takes the focus or typing.
void expectReadable(const rt::Window& w) {
  int labels = 0;
  for (const auto* l : w.findChildren<rt::StaticText*>()) {
    if (!l->styleSheet().isEmpty()) continue;  // its colours are its own
    const QPalette::ColorGroup group = l->isEnabled() ? QPalette::Active : QPalette::Disabled;
    const double c = contrast(l->palette().color(group, QPalette::WindowText),
                              l->palette().color(group, QPalette::Window));
    EXPECT_GE(c, 4.5) << l->objectName().toStdString();
    ++labels;
  }
  EXPECT_GT(labels, 5);
  for (const auto* e : w.findChildren<rt::SingleLineEdit*>()) {
    if (!e->isReadOnly()) continue;
    EXPECT_EQ(e->focusPolicy(), Qt::NoFocus) << e->objectName().toStdString();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled})
      EXPECT_GE(contrast(e->palette().color(group, QPalette::Text),
                         e->palette().color(group, QPalette::Base)),
                4.5)
          << e->objectName().toStdString();
  }
}

class WindowLook : public ImportFixture {};

TEST_F(WindowLook, DisabledLabelsAndDisplayFieldsAreReadable) {
  openTransfer([&](w_transfer& t) { expectReadable(t); },
               [&](dataload::w_map& m) { expectReadable(m); });
}

// Records what a widget showed each time it was painted.
class PaintLog : public QObject {
 public:
  PaintLog(QWidget* watched, std::function<QString()> shown) : shown_(std::move(shown)) {
    watched->installEventFilter(this);
  }
  QStringList seen;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && (seen.isEmpty() || seen.back() != shown_())) seen << shown_();
    return false;
  }

 private:
  std::function<QString()> shown_;
};

TEST_F(WindowLook, TransferPaintsEachLineAndCounterAsItGoes) {
  openTransfer([&](w_transfer& t) {
    PaintLog list(t.lb_1->viewport(), [&] { return QString::number(t.lb_1->count()); });
    PaintLog status(t.st_mess, [&] { return t.st_mess->text(); });
    PaintLog rows(t.st_totrows, [&] { return t.st_totrows->text(); });
    rt::processEvents();  // on the screen, as it is long before Transfer is pressed
    ASSERT_TRUE(t.windowHandle() && t.windowHandle()->isExposed());
    transfer(t, "2010-11");
    // Painted while the Transfer handler ran, not once it had returned.
    EXPECT_GT(list.seen.size(), 20) << list.seen.join(" ").toStdString();
    EXPECT_EQ(status.seen.filter("Transferring block codes : ").size(), 1)
        << status.seen.join(" | ").toStdString();
    EXPECT_GT(rows.seen.size(), 5) << rows.seen.join(" ").toStdString();
  });
}

TEST_F(WindowLook, EmptyYearChoiceShowsTheArrowAgain) {
  openTransfer([&](w_transfer& t) {
    ui->pointers.clear();
    t.ddlb_yr->selectItem(0);
    t.ddlb_yr->triggerSelectionChanged();
    EXPECT_EQ(ui->last().text, "Select correct academic year");
    ASSERT_FALSE(ui->pointers.empty());
    EXPECT_EQ(ui->pointers.back(), rt::Pointer::Arrow);
  });
}

}  // namespace
}  // namespace velka::test
