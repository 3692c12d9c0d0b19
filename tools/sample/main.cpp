// velka-sample: writes the sample VELKA database or a sample district export.
//
//   velka-sample velka (--file <path> | --pg <conninfo>) [--missing]
//   velka-sample tavo  (--file <path> | --pg <conninfo>) [--district NAME --state NAME]
//                      [--schools N] [--seed S] [--matched] [--missing]
//
// A district's export comes without its VELKA district code, which the
// district match writes into it. A source user on the server is one the
// state office holds: with --matched (always with --pg) the source is made
// with the code the sample state's list gives the district.
//
// With --missing an existing database is only completed: the VELKA tables,
// columns and checks it lacks are added (its lists are kept), and an export
// that lacks a table or column of this version is written again.
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "shared/schema.h"
#include "tools/sample/sample.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser cli;
  cli.setApplicationDescription("Writes the sample VELKA database or a sample district export.");
  cli.addHelpOption();
  cli.addPositionalArgument("what", "velka | tavo");
  QCommandLineOption file("file", "SQLite database file (created when missing).", "path");
  QCommandLineOption pg("pg", "PostgreSQL connection string.", "conninfo");
  QCommandLineOption state("state", "State name of the export.", "name", "EASTLAND");
  QCommandLineOption district("district", "District name of the export.", "name", "EASTVALE");
  QCommandLineOption schools("schools", "Schools of the export.", "n", "300");
  QCommandLineOption seed("seed", "Seed of the generated values.", "n", "1");
  QCommandLineOption missing("missing", "Only complete what an existing database lacks.");
  QCommandLineOption matched("matched",
                             "A source user on the server: the district's code as the district "
                             "match writes it (always with --pg).");
  cli.addOptions({file, pg, state, district, schools, seed, matched, missing});
  cli.process(app);

  const QStringList args = cli.positionalArguments();
  if (args.size() != 1 || (args[0] != "velka" && args[0] != "tavo") ||
      (cli.isSet(file) == cli.isSet(pg))) {
    std::fprintf(stderr, "%s\n", qPrintable(cli.helpText()));
    return 2;
  }

  QString code;
  if (args[0] == "tavo" && (cli.isSet(matched) || cli.isSet(pg))) {
    for (const velka::sample::District& d : velka::sample::districts())
      if (d.name.compare(cli.value(district).trimmed(), Qt::CaseInsensitive) == 0) code = d.code;
    if (code.isEmpty() && cli.isSet(matched)) {
      std::fprintf(stderr, "velka-sample: the sample state has no district %s: its code is not known\n",
                   qPrintable(cli.value(district)));
      return 2;
    }
  }

  rt::db::Transaction t;
  if (cli.isSet(file)) {
    t.DBMS = "SQLite";
    t.Database = cli.value(file);
    t.DBParm = "Create=Yes";
  } else {
    t.DBMS = "PostgreSQL";
    t.DBParm = cli.value(pg);
  }
  if (t.connect() != 0) {
    std::fprintf(stderr, "velka-sample: cannot connect: %s\n", qPrintable(t.SQLErrText));
    return 1;
  }
  const velka::schema::Db db = args[0] == "velka" ? velka::schema::Db::Velka : velka::schema::Db::Tavo;
  if (cli.isSet(missing)) {
    bool complete = true;
    for (const velka::schema::Table* table : velka::schema::tables(db))
      complete = complete && velka::schema::missingColumns(t, *table).isEmpty() &&
                 velka::schema::missingChecks(t, *table).isEmpty();
    if (complete) return 0;
    // A VELKA database in use keeps its lists: only what it lacks is added.
    if (db == velka::schema::Db::Velka && velka::schema::exists(t, "VELKA_STATLIST")) {
      QStringList unchecked;
      if (velka::schema::create(t, db, {}, &unchecked) != 0) {
        std::fprintf(stderr, "velka-sample: %s\n", qPrintable(t.SQLErrText));
        return 1;
      }
      for (const QString& table : unchecked)
        std::fprintf(stderr,
                     "velka-sample: warning: the table keeps rows that do not fit its columns, "
                     "and is not checked until they are replaced: %s\n",
                     qPrintable(table));
      if (velka::sample::ensureSamplePassword(t) != 0) {
        std::fprintf(stderr, "velka-sample: %s\n", qPrintable(t.SQLErrText));
        return 1;
      }
      return t.disconnect() == 0 ? 0 : 1;
    }
  }
  int rc;
  if (args[0] == "velka") {
    rc = velka::sample::createVelka(t);
  } else {
    velka::sample::TavoOptions o;
    o.district = cli.value(district);
    o.state = cli.value(state);
    o.schools = cli.value(schools).toInt();
    o.seed = cli.value(seed).toUInt();
    o.code = code;
    rc = velka::sample::writeTavo(t, o);
  }
  if (rc != 0) {
    std::fprintf(stderr, "velka-sample: %s\n", qPrintable(t.SQLErrText));
    return 1;
  }
  t.disconnect();
  return 0;
}
