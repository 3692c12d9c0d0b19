// The embedded engine's clock: CURRENT_DATE and its kin give the machine's
// local time, as a server gives its own, and as the log files are named.
#include <cstdlib>
#include <ctime>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"

namespace {

// Sets the zone of the local time for the life of the object.
class Zone {
 public:
  explicit Zone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~Zone() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

QString localDate() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// Far east and far west of UTC (POSIX zones, UTC+14 and UTC-12): at any
// hour one of them is on another day than UTC.
TEST(SqliteClock, CurrentDateIsTheLocalDate) {
  QTemporaryDir dir;
  for (const char* tz : {"EAST-14", "WEST+12"}) {
    SCOPED_TRACE(tz);
    Zone zone(tz);
    rt::db::Transaction t;
    t.DBMS = "SQLite";
    t.Database = dir.path() + "/clock.db";
    t.DBParm = "Create=Yes";
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
    QString date, stamp, quoted;
    ASSERT_EQ(t.selectInto("Select Current_Date, current_timestamp, 'Current_Date' ", {},
                           {date, stamp, quoted}),
              0)
        << t.SQLErrText.toStdString();
    EXPECT_EQ(date, localDate());
    EXPECT_TRUE(stamp.startsWith(localDate())) << stamp.toStdString();
    EXPECT_EQ(quoted, "Current_Date");
    ASSERT_EQ(t.execute("Create Table c (d Varchar(10) Default Current_Date, n Integer)"), 0);
    ASSERT_EQ(t.execute("Insert Into c (n) Values (1)"), 0);
    QString stored;
    ASSERT_EQ(t.selectInto("Select d From c", {}, {stored}), 0);
    EXPECT_EQ(stored, localDate());
    t.execute("Drop Table c");
  }
}

}  // namespace
