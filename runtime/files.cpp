/*
 * Keeps open files in one process-wide table keyed by number; open() adds an entry, writeLine()
 * looks it up and close() removes it.
 */
#include "runtime/files.h"

#include <map>
#include <memory>

#include <QFile>

namespace rt::files {
namespace {

std::map<int, std::unique_ptr<QFile>>& table() {
  static std::map<int, std::unique_ptr<QFile>> t;
  return t;
}

}  // namespace

int open(const QString& path, Mode mode) {
  auto f = std::make_unique<QFile>(path);
  const QIODevice::OpenMode m =
      QIODevice::WriteOnly | (mode == Mode::Append ? QIODevice::Append : QIODevice::Truncate);
  if (path.isEmpty() || !f->open(m)) return -1;
  // Takes the lowest free number: with 1 and 3 open the next is 2, so a closed file's number can
  // be reused.
  int n = 1;
  while (table().count(n)) ++n;
  table()[n] = std::move(f);
  return n;
}

int writeLine(int number, const QString& line) {
  auto it = table().find(number);
  if (it == table().end()) return -1;
  // The line ending counts in the result: "ab" returns 4.
  const QByteArray bytes = line.toLocal8Bit() + "\r\n";
  if (it->second->write(bytes) != bytes.size() || !it->second->flush()) return -1;
  return static_cast<int>(bytes.size());
}

int close(int number) {
  auto it = table().find(number);
  if (it == table().end()) return -1;
  it->second->close();
  table().erase(it);
  return 1;
}

bool isOpen(int number) { return table().count(number) != 0; }

}  // namespace rt::files
