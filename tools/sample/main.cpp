// velka-sample: writes the sample VELKA database or a sample district export.
//
//   velka-sample velka (--file <path> | --pg <conninfo>)
//   velka-sample tavo  (--file <path> | --pg <conninfo>) [--district NAME --state NAME]
//                      [--schools N] [--seed S]
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>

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
  cli.addOptions({file, pg, state, district, schools, seed});
  cli.process(app);

  const QStringList args = cli.positionalArguments();
  if (args.size() != 1 || (args[0] != "velka" && args[0] != "tavo") ||
      (cli.isSet(file) == cli.isSet(pg))) {
    std::fprintf(stderr, "%s\n", qPrintable(cli.helpText()));
    return 2;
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
  int rc;
  if (args[0] == "velka") {
    rc = velka::sample::createVelka(t);
  } else {
    velka::sample::TavoOptions o;
    o.district = cli.value(district);
    o.state = cli.value(state);
    o.schools = cli.value(schools).toInt();
    o.seed = cli.value(seed).toUInt();
    rc = velka::sample::writeTavo(t, o);
  }
  if (rc != 0) {
    std::fprintf(stderr, "velka-sample: %s\n", qPrintable(t.SQLErrText));
    return 1;
  }
  t.disconnect();
  return 0;
}
