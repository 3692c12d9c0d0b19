// velka-report-bench: what a long report costs. It fills a process status
// table of N rows in a new SQLite file and shows it as the compilation
// status report: retrieve, laying out the pages, building one page, a sort
// and a filter with the layout after each, and the whole report as an XLSX
// workbook and as PDF. Prints the time of each step and the peak memory
// after it; for the two saves also the peak the save itself added above
// what the process held when it began (the retrieved rows and their
// layout), which for the workbook stays the same at any number of rows.
//
//   velka-report-bench [rows] [--pdf FILE]
//
// rows defaults to 100,000; --pdf keeps the PDF (else it is removed).
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "compile/viewer/dw_main_compilation.h"
#include "runtime/db/transaction.h"
#include "runtime/report/export.h"
#include "runtime/report/paint.h"
#include "runtime/report/page_model.h"
#include "runtime/report/rows.h"

namespace {

long peakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

void report(const char* step, const QElapsedTimer& t, const QString& detail = {}) {
  std::printf("%-34s %9.1f ms  peak %5ld MiB  %s\n", step, t.nsecsElapsed() / 1e6, peakMiB(),
              detail.toUtf8().constData());
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return 0;
}

// The peak a step adds above what the process holds when it begins: the
// heap's free pages go back to the system (or the step would reuse them
// unseen), then the kernel's high-water mark is set back to the present
// size.
class AddedPeak {
 public:
  AddedPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    before_ = statusKiB("VmRSS");
  }
  double mib() const { return (statusKiB("VmHWM") - before_) / 1024.0; }

 private:
  long before_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each step as it ends, also into a file
  QApplication app(argc, argv);
  long rows = 100000;
  QString keep;
  for (int i = 1; i < argc; ++i) {
    QString a = QString::fromLocal8Bit(argv[i]);
    if (a == "--pdf" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
    else rows = a.remove(',').remove('_').toLong();
  }
  if (rows <= 0) {
    std::fprintf(stderr, "usage: velka-report-bench [rows] [--pdf FILE]\n");
    return 2;
  }

  QTemporaryDir dir;
  rt::db::Transaction t;
  t.DBMS = "SQLite";
  t.Database = dir.filePath("bench.db");
  t.DBParm = "Create=Yes";
  if (t.connect() != 0 ||
      t.execute("CREATE TABLE VELKA_R_PROCESS (Process_Id Integer, Ac_Year Varchar(7), "
                "Process_Date Timestamp, Data_Modified Integer)") != 0) {
    std::fprintf(stderr, "cannot make the table: %s\n", t.SQLErrText.toUtf8().constData());
    return 1;
  }
  QElapsedTimer timer;
  timer.start();
  for (long i = 0; i < rows; ++i) {
    const QString date = QString("20%1-03-%2 10:%3:00")
                             .arg(10 + i % 10)
                             .arg(1 + i % 28, 2, 10, QChar('0'))
                             .arg(i % 60, 2, 10, QChar('0'));
    t.execute("INSERT INTO VELKA_R_PROCESS VALUES (?, ?, ?, ?)",
              {static_cast<long long>(1 + i % 2), QString("%1").arg(i, 7, 10, QChar('0')), date,
               static_cast<long long>(i % 3 == 0)});
  }
  t.commit();
  std::printf("%ld rows of the compilation status report\n\n", rows);
  report("fill the table", timer);

  const rt::report::Definition def = rollup::dw_main_compilation();
  rt::report::Rows data(def.columns);
  timer.restart();
  const long got = data.retrieve(t, def.sql, {});
  report("retrieve", timer, QString("%1 rows").arg(got));

  timer.restart();
  auto model = std::make_unique<rt::report::PageModel>(def, data);
  report("lay out the pages", timer, QString("%1 pages").arg(model->pageCount()));

  timer.restart();
  const auto last = model->page(model->pageCount() - 1);
  report("build the last page", timer, QString("%1 elements").arg(last.elements.size()));

  timer.restart();
  data.setSort("ac_year D");
  data.sort();
  model = std::make_unique<rt::report::PageModel>(def, data);
  report("sort by year, descending, lay out", timer);

  timer.restart();
  data.setFilter("data_modified = 1 and ac_year >= '0050000'");
  data.filter();
  model = std::make_unique<rt::report::PageModel>(def, data);
  report("filter, lay out", timer, QString("%1 rows shown").arg(data.count()));

  data.setFilter("");
  data.filter();
  model = std::make_unique<rt::report::PageModel>(def, data);

  int xlsx = 0;
  {
    const AddedPeak added;
    timer.restart();
    xlsx = rt::report::saveRows(def, data, dir.filePath("bench.xlsx"), rt::report::FileFormat::XLSX);
    report("every row as XLSX", timer,
           QString("%1 rows, %2, save's own peak %3 MiB")
               .arg(data.count())
               .arg(xlsx == 1 ? "written" : "FAILED")
               .arg(added.mib(), 0, 'f', 1));
  }

  const QString pdf = keep.isEmpty() ? dir.filePath("bench.pdf") : keep;
  const AddedPeak added;
  timer.restart();
  const int rc = rt::report::savePdf(*model, pdf, def.name);
  report("every page as PDF", timer,
         QString("%1 pages, %2, save's own peak %3 MiB")
             .arg(model->pageCount())
             .arg(rc == 1 ? "written" : "FAILED")
             .arg(added.mib(), 0, 'f', 1));
  return rc == 1 && xlsx == 1 && got == rows ? 0 : 1;
}
