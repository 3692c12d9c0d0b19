// velka-passwd: sets the sign-on password of a user level in VELKA_AUTH.
//
//   velka-passwd [--level N] [--file <path> | --pg <conninfo>]
//
// Without --file or --pg it signs on to the VELKA database the settings
// name (Velka/Server, Velka/User), as the application does. From a terminal
// it asks for the password twice without echo; otherwise it reads one line
// from standard input. Only the password's salted hash is stored. A blank
// password, or one longer than the sign-on takes (kMaxPasswordLength), is
// refused with the reason.
#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "runtime/settings.h"
#include "shared/globals.h"
#include "shared/password.h"

namespace {

// One line from standard input; from a terminal, with echo off.
bool readLine(const char* prompt, std::string& line) {
  const bool terminal = isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  const bool ok = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fprintf(stderr, "\n");
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser cli;
  cli.setApplicationDescription("Sets the sign-on password of a user level.");
  cli.addHelpOption();
  QCommandLineOption level("level", "User level (1 = database administrator).", "n", "1");
  QCommandLineOption file("file", "SQLite file of the VELKA database.", "path");
  QCommandLineOption pg("pg", "PostgreSQL connection string of the VELKA database.", "conninfo");
  cli.addOptions({level, file, pg});
  cli.process(app);
  bool numeric = false;
  const int lvl = cli.value(level).toInt(&numeric);
  if (!numeric || lvl < 0 || lvl > 9 || (cli.isSet(file) && cli.isSet(pg))) {
    std::fprintf(stderr, "%s\n", qPrintable(cli.helpText()));
    return 2;
  }

  std::string first, second;
  if (!readLine("New password: ", first)) {
    std::fprintf(stderr, "velka-passwd: no password given\n");
    return 2;
  }
  // Refused before the database is reached, and before it is typed again.
  if (const QString why = velka::passwordProblem(QString::fromStdString(first)); !why.isEmpty()) {
    std::fprintf(stderr, "velka-passwd: %s Nothing changed.\n", qPrintable(why));
    return 1;
  }
  if (isatty(STDIN_FILENO) && (!readLine("Again: ", second) || second != first)) {
    std::fprintf(stderr, "velka-passwd: the two entries differ; nothing changed\n");
    return 2;
  }

  rt::db::Transaction t;
  if (cli.isSet(file)) {
    t.DBMS = "SQLite";
    t.Database = cli.value(file);
  } else if (cli.isSet(pg)) {
    t.DBMS = "PostgreSQL";
    t.DBParm = cli.value(pg);
  } else {
    velka::g().cnt_string = rt::settings::value("Velka/Server", "local");
    velka::setServerLogin(t, rt::settings::value("Velka/User", "velka"), {});
  }
  if (t.connect() != 0) {
    std::fprintf(stderr, "velka-passwd: cannot connect: %s\n", qPrintable(t.SQLErrText));
    return 1;
  }
  if (velka::setLevelPassword(t, lvl, QString::fromStdString(first)) != 0) {
    std::fprintf(stderr, "velka-passwd: %s\n", qPrintable(t.SQLErrText));
    return 1;
  }
  t.disconnect();
  std::fprintf(stderr, "velka-passwd: the password of level %d is set\n", lvl);
  return 0;
}
