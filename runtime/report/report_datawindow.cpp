/*
 * Holds one report, with its definition and rows, and shows, prints, saves and reopens it. Both
 * page layouts are built from the definition, the rows and the time in now_, and built only when
 * asked for; an operation that changes any of these has to end in relayout(), which drops both.
 * Painting and the scroll bars then read whichever layout suits the current mode, and printing and
 * PDF take the paged one. The usual order of calls is a definition, a transaction, then
 * retrieve().
 */
#include "runtime/report/report_datawindow.h"

#include <cmath>

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

#include "runtime/report/paint.h"
#include "runtime/report/report_file.h"
#include "runtime/ui.h"

namespace rt {
namespace {
// updateScrollBars() and paintEvent() both place pages by this gap; if they differed, the scroll
// range would no longer end at the last page.
constexpr int kGap = 16;  // pixels around and between previewed pages
}

ReportDataWindow::ReportDataWindow(QWidget* parent, const char* name, const Rect& r)
    : QAbstractScrollArea(parent) {
  setObjectName(QString::fromLatin1(name));
  place(this, r);
  // Bars that are always there keep the viewport the same size whatever their range. Bars that
  // came and went would resize it, and so call updateScrollBars() again from within its own
  // setRange().
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  viewport()->setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);  // the keys scroll the report
}

ReportDataWindow::~ReportDataWindow() = default;

// Returns -1 so that a caller can record the reason and return in one statement. Success does not
// clear error_, so the text means something only right after a failure.
int ReportDataWindow::fail(const QString& why) {
  error_ = why;
  return -1;
}

int ReportDataWindow::setDataObject(const QString& name) {
  std::optional<report::Definition> d = report::findDefinition(name);
  // An unknown name still replaces the report: the empty definition has an empty name, which is
  // what retrieve() tests, and relayout() clears the old picture before the failure is returned.
  def_ = d ? *d : report::Definition{};
  // A new Rows built from the columns alone, so a sort or filter stated for the previous
  // definition goes with the old rows.
  rows_ = report::Rows(def_.columns);
  relayout();
  if (!d) return fail("There is no report definition named " + name + ".");
  return 1;
}

long ReportDataWindow::retrieve(const std::vector<db::Value>& args) {
  if (def_.name.isEmpty()) return fail("The report has no definition to retrieve.");
  if (!tran_) return fail("The report is not bound to a transaction.");
  // Only the number of arguments is compared here, not their types.
  if (args.size() != def_.arguments.size())
    return fail(QString("The report %1 takes %2 arguments, not %3.")
                    .arg(def_.name)
                    .arg(def_.arguments.size())
                    .arg(args.size()));
  // repaint() draws at once, where update() would wait for the event loop, which the query may
  // hold up.
  window()->repaint();  // what the window says before the query begins
  const std::unique_ptr<report::Progress> progress =
      report::progressFor({"Retrieve", "%1 rows retrieved"}, this);
  const long n = rows_.retrieve(*tran_, def_.sql, args, progress.get());
  if (n >= 0) takeTypesOfValues();
  // The definition's own order, with its own progress (cancelled, the rows
  // stay in the order read).
  if (n > 0 && !def_.sort.isEmpty() && rows_.setSort(def_.sort).isEmpty()) sortRows();
  // A cancelled retrieve leaves the rows, and the time they were read.
  if (n >= 0) now_ = QDateTime::currentDateTime();
  // Needed after a failure too: a failed query leaves no rows, while the old layouts still show
  // the earlier ones.
  relayout();
  return n;
}

// Pairs the columns of def_ and rows_ by index, which holds because rows_ is always built from
// def_.columns. When a column "total" turns from text to number, the item showing it and the
// heading item "total_t" both move to the right. This has to run before relayout(), as the
// alignment is part of what is laid out.
void ReportDataWindow::takeTypesOfValues() {
  using report::Align;
  using report::ColumnType;
  using report::Item;
  for (size_t c = 0; c < def_.columns.size(); ++c) {
    report::ColumnDef& column = def_.columns[c];
    const ColumnType read = rows_.columns()[c].type;
    if (!column.typedByValues || column.type == read) continue;
    column.type = read;
    // Numbers stand right, as a column declared numeric does.
    const Align a = read == ColumnType::Text ? Align::Left : Align::Right;
    // Items in other bands keep the alignment their definition gives them.
    for (report::Band* b : {&def_.header, &def_.detail})
      for (Item& i : b->items)
        if ((i.kind == Item::Kind::Column && i.text == column.name) ||
            (i.kind == Item::Kind::Text && i.name == column.name + "_t"))
          i.align = a;
  }
}

report::Datum ReportDataWindow::item(long row, int column) const {
  if (row < 1 || row > rows_.count() || column < 1 ||
      column > static_cast<int>(def_.columns.size()))
    return {};
  return rows_.at(static_cast<int>(row - 1))[column - 1];
}

QString ReportDataWindow::itemText(long row, int column) const {
  // The column is checked here as well as in item(), because it indexes def_.columns directly. The
  // row is left to item(), whose null value is then what gets formatted.
  if (column < 1 || column > static_cast<int>(def_.columns.size())) return {};
  return report::displayText(def_.columns[column - 1], item(row, column));
}

QString ReportDataWindow::modify(const QString& syntax) {
  // A value is a quoted text, in which a doubled quote stands for one, or else a run of characters
  // without blanks. So title.text = 'It''s due' gives the name title.text and, once unquoted
  // below, the value It's due.
  static const QRegularExpression pair(
      R"(\s*([A-Za-z_][\w.]*)\s*=\s*('(?:[^']|'')*'|"(?:[^"]|"")*"|\S+))");
  qsizetype at = 0;
  const QString rest = syntax.trimmed();
  if (rest.isEmpty()) return "Nothing to modify";
  while (at < rest.size()) {
    // The match must begin exactly at `at`; otherwise the search would skip over malformed text to
    // the next pair. Each match takes at least a letter, the equals sign and one character, so the
    // loop always moves on.
    const QRegularExpressionMatch m = pair.match(rest, at, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) return "Expecting name = value at: " + rest.mid(at);
    at = m.capturedEnd();
    while (at < rest.size() && rest[at].isSpace()) ++at;
    const QString name = m.captured(1).toLower();
    QString value = m.captured(2);
    // The size test keeps a lone quote, which the unquoted form lets through, from being taken as
    // both the opening and the closing one.
    if (value.size() >= 2 && (value[0] == '\'' || value[0] == '"') && value.back() == value[0]) {
      const QChar q = value[0];
      value = value.mid(1, value.size() - 2);
      value.replace(QString(2, q), QString(q));
    }
    if (name == "datawindow.print.preview") {
      if (value.compare("yes", Qt::CaseInsensitive) == 0) preview_ = true;
      else if (value.compare("no", Qt::CaseInsensitive) == 0) preview_ = false;
      else return "DataWindow.Print.Preview is Yes or No, not " + value;
    } else if (name == "datawindow.print.preview.zoom") {
      bool ok = false;
      const int z = value.toInt(&ok);
      // A zoom of 0 would shrink the previewed pages to nothing.
      if (!ok || z < 1 || z > 1000) return "The zoom is a percentage from 1 to 1000, not " + value;
      zoom_ = z;
    } else {
      // The item is looked up by the name as it was written, not in the lower case used for the
      // DataWindow properties.
      const QString written = m.captured(1);
      const qsizetype dot = written.indexOf('.');
      // The first dot parts item from property. A name without a dot gives -1, and so no item.
      report::Item* item = dot > 0 ? def_.item(written.left(dot)) : nullptr;
      if (!item) return "Unknown object in: " + written;
      const QString why =
          report::setItemProperty(*item, {written.left(dot), written.mid(dot + 1), value});
      if (!why.isEmpty()) return why;
    }
  }
  relayout();
  return {};
}

QString ReportDataWindow::describe(const QString& property) const {
  const QString p = property.trimmed().toLower();
  if (p == "datawindow.print.preview") return preview_ ? "yes" : "no";
  if (p == "datawindow.print.preview.zoom") return QString::number(zoom_);
  // The five characters of ".text" are cut off to leave the item's name: "title.text" asks for
  // "title".
  if (p.endsWith(".text"))
    if (const report::Item* i = def_.item(p.left(p.size() - 5))) return i->text;
  return "!";
}

// While updates are off, the update() in relayout() draws nothing, so several changes appear
// together in the one repaint at the end. Calls do not nest: one setRedraw(true) ends any number
// of setRedraw(false).
void ReportDataWindow::setRedraw(bool on) {
  viewport()->setUpdatesEnabled(on);
  if (on) viewport()->update();
}

int ReportDataWindow::setSort(const std::optional<QString>& order) {
  // The dialog starts from the order in force and hands its answer back in the same text.
  QString text = order.value_or(rows_.sortText());
  if (!order && ui().sortDialog(def_.columnNames(), text) != 1) return 0;
  if (const QString why = rows_.setSort(text); !why.isEmpty()) return fail("Sort: " + why);
  return 1;
}

// Leaves the layout alone so that retrieve() can sort and still lay out once; sort() adds the
// relayout for callers outside.
bool ReportDataWindow::sortRows() {
  const auto progress = report::progressFor(
      {"Sort", "Sorting " + report::grouped(rows_.count()) + " rows"}, this);
  return rows_.sort(progress.get());
}

int ReportDataWindow::sort() {
  if (!sortRows()) return 0;
  relayout();
  return 1;
}

int ReportDataWindow::setFilter(const std::optional<QString>& expression) {
  if (expression) {
    if (const QString why = rows_.setFilter(*expression); !why.isEmpty())
      return fail("The filter does not parse: " + why);
    return 1;
  }
  // Declared outside the loop so that a refused expression is still there when the dialog opens
  // again. The loop ends with a cancel or with an expression that parses.
  QString text = rows_.filterText();
  for (;;) {
    if (ui().filterDialog(def_.columnNames(), text) != 1) return 0;
    const QString why = rows_.setFilter(text);
    if (why.isEmpty()) return 1;
    messageBox("Filter", "The filter expression\r\r" + text + "\r\rdoes not parse: " + why + ".",
               Icon::StopSign);
  }
}

int ReportDataWindow::filter() {
  // Rows now filtered out are counted too: 300 shown and 700 hidden read as "Filtering 1,000
  // rows".
  const auto progress = report::progressFor(
      {"Filter", "Filtering " + report::grouped(rows_.count() + rows_.filteredCount()) + " rows"},
      this);
  if (!rows_.filter(progress.get())) return 0;
  relayout();
  return 1;
}

int ReportDataWindow::print() {
  // Printing takes the paged layout even while the screen shows the continuous sheet.
  report::PagesJob job(pages());
  return ui().printPages(job, def_.name.isEmpty() ? QString("Report") : def_.name);
}

int ReportDataWindow::saveAs() {
  QString path;
  QString format;
  const int rc = ui().saveFileDialog("Save Report As", path, format, "CSV", report::saveAsFilter());
  // 0 is a cancel and is passed on; any other code but 1 becomes a failure.
  if (rc != 1) return rc == 0 ? 0 : -1;
  const std::optional<report::FileFormat> f = report::formatFor(format, path);
  if (!f) {
    messageBox("Save As", "The report cannot be saved as " + QFileInfo(path).fileName() +
                              ": choose one of the file types offered.",
               Icon::StopSign);
    return -1;
  }
  // A name typed as "sales" gets the extension of the chosen format, while "sales.v2" already has
  // a suffix and stays as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += '.' + report::extensionOf(*f);
  int saved = 0;
  {
    // Every page of a long report as PDF takes seconds.
    setPointer(Pointer::HourGlass);
    // Destroyed at the end of this block, before a message box can open below.
    ArrowAtEnd arrow;
    saved = saveAs(path, *f);
  }
  // A cancelled save also sets error_, but returns 0 and so shows no box.
  if (saved == -1) messageBox("Save As", error_, Icon::StopSign);
  return saved;
}

int ReportDataWindow::saveAs(const QString& path, report::FileFormat f, bool headings) {
  const bool pdf = f == report::FileFormat::PDF;
  const auto progress = report::progressFor(
      {"Save As", pdf ? "%1 of %2 pages written" : "%1 of %2 rows written"}, this);
  int rc = -1;
  switch (f) {
    case report::FileFormat::PDF:
      rc = report::savePdf(pages(), path, def_.name, progress.get());
      break;
    case report::FileFormat::Report: {
      // Records how the items differ from what fileDefinition() gives for this name and these
      // columns. openReportFile() starts from the same function and applies the differences, so
      // both must go on using it or a reopened report will not look like the saved one.
      const report::Shown shown{
          now_, report::changedItems(fileDefinition(def_.name, rows_.columns()), def_)};
      rc = report::writeReportFile(path, def_.name, rows_, headings, shown, progress.get());
      break;
    }
    default: rc = report::saveRows(def_, rows_, path, f, headings, progress.get()); break;
  }
  if (rc == 0) {
    error_ = "The save was cancelled: " + path + " is as it was.";
    return 0;
  }
  if (rc != 1) return fail("The report could not be written to " + path + ".");
  return 1;
}

int ReportDataWindow::openReportFile() {
  QString path;
  if (ui().openFileDialog("Open Report File", path, "PSR", "Report (*.PSR),*.PSR") != 1) return 0;
  const int rc = openReportFile(path);
  if (rc != 1) messageBox("Open Report File", error_, Icon::StopSign);
  return rc;
}

int ReportDataWindow::openReportFile(const QString& path) {
  // Read into a local first, so a file that is refused leaves the definition, rows and time
  // untouched.
  report::ReportFile file;
  if (const QString why = report::readReportFile(path, file); !why.isEmpty())
    return fail(QFileInfo(path).fileName() + " cannot be opened: " + why + ".");
  def_ = fileDefinition(file.name, file.columns);
  // An item the definition no longer has (it changed since the save) is
  // passed over; the rows are shown whole all the same.
  for (const report::ItemSetting& s : file.shown.items)
    if (report::Item* i = def_.item(s.item)) report::setItemProperty(*i, s);
  // The order matters: the definition comes first, since the rows are built on its columns, and
  // the file's rows are moved in after that.
  rows_ = report::Rows(def_.columns);
  rows_.setRows(std::move(file.rows));
  // The saved time is optional in a report file; without it the time of opening is shown.
  now_ = file.shown.asOf.isValid() ? file.shown.asOf : QDateTime::currentDateTime();
  relayout();
  return 1;
}

report::Definition ReportDataWindow::fileDefinition(const QString& name,
                                                    const std::vector<report::ColumnDef>& columns) {
  // The registered definition is used only if its columns agree in number, order, name (in any
  // case) and type. With id and name registered, a file holding name and id gets the plain table.
  // Headings are not compared.
  std::optional<report::Definition> d = report::findDefinition(name);
  bool same = d && d->columns.size() == columns.size();
  for (size_t i = 0; same && i < columns.size(); ++i)
    same = d->columns[i].name.compare(columns[i].name, Qt::CaseInsensitive) == 0 &&
           d->columns[i].type == columns[i].type;
  return same ? *d : report::tabular(name, columns);
}

void ReportDataWindow::setNow(const QDateTime& t) {
  now_ = t;
  relayout();
}

// The layouts must go before updateScrollBars(), which builds the one for the current mode again
// to measure it. The other is not built until something asks for it.
void ReportDataWindow::relayout() {
  pages_.reset();
  screen_.reset();
  updateScrollBars();
  viewport()->update();
}

// The reference holds only until the next relayout(), which destroys the model, so it must not be
// kept across a change to the report.
const report::PageModel& ReportDataWindow::pages() {
  if (!pages_) pages_ = std::make_unique<report::PageModel>(def_, rows_, report::LayoutOptions{false, now_});
  return *pages_;
}

// The `true` asks for one continuous sheet, which is why painting outside preview draws page 0
// alone.
const report::PageModel& ReportDataWindow::screen() {
  if (!screen_) screen_ = std::make_unique<report::PageModel>(def_, rows_, report::LayoutOptions{true, now_});
  return *screen_;
}

// The zoom counts in preview only. At 96 dpi and a zoom of 150 the scale is 0.96 * 1.5 = 1.44, so
// a page 850 wide takes 1224 pixels.
double ReportDataWindow::scale() const {
  // Pixels per hundredth of an inch on this screen.
  const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  return dpi / 100.0 * (preview_ ? zoom_ / 100.0 : 1.0);
}

void ReportDataWindow::updateScrollBars() {
  const report::PageModel& m = preview_ ? pages() : screen();
  const double s = scale();
  int w = static_cast<int>(m.pageWidth() * s);
  int h = static_cast<int>(m.pageHeight() * s);
  if (preview_) {
    w += 2 * kGap;
    // One gap above each page and one below the last: three pages of 1000 pixels make 3 * 1016 +
    // 16 = 3064, and a view 600 high scrolls as far as 2464.
    h = static_cast<int>(m.pageCount() * (m.pageHeight() * s + kGap)) + kGap;
  }
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, w - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, h - view.height()));
  verticalScrollBar()->setPageStep(view.height());
}

void ReportDataWindow::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // A new window size changes only the scroll ranges, so the layouts are kept.
  updateScrollBars();
}

void ReportDataWindow::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const double s = scale();
  const int dx = horizontalScrollBar()->value();
  const int dy = verticalScrollBar()->value();
  const QSize view = viewport()->size();
  if (!preview_) {
    painter.fillRect(viewport()->rect(), Qt::white);
    const report::PageModel& m = screen();
    // The visible strip in report units, with 1 added because the division cuts off the fraction.
    // At scale 0.96, scrolled 192 pixels in a view 480 high, it runs from 200 to 701.
    const int top = static_cast<int>(dy / s), bottom = static_cast<int>((dy + view.height()) / s) + 1;
    report::paintPage(painter, m.page(0, top, bottom), QPointF(-dx, -dy), s);
    return;
  }
  painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
  const report::PageModel& m = pages();
  const double pw = m.pageWidth() * s, ph = m.pageHeight() * s;
  // Centres a page narrower than the view but never goes below the gap: in a view of 1000 a page
  // of 600 starts at 200, and one of 990 at 16 rather than 5.
  const double x = std::max<double>(kGap, (view.width() - pw) / 2.0) - dx;
  // The first page that can be in view. With pages of 1000 pixels scrolled by 2100, 2084 / 1016
  // gives page 2, whose top then lies at -52.
  const int first = std::max(0, static_cast<int>((dy - kGap) / (ph + kGap)));
  for (int i = first; i < m.pageCount(); ++i) {
    const double y = kGap + i * (ph + kGap) - dy;
    // Pages run downwards, so the first one below the view ends the work.
    if (y > view.height()) break;
    // The shadow goes first; the white page then covers all of it but 3 pixels at the right and
    // the bottom.
    painter.fillRect(QRectF(x + 3, y + 3, pw, ph), QColor(64, 64, 64));
    painter.fillRect(QRectF(x, y, pw, ph), Qt::white);
    report::paintPage(painter, m.page(i), QPointF(x, y), s);
  }
}

}  // namespace rt
