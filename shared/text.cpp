/*
 * Trims texts by index and parses whole numbers; a text of blanks alone trims to empty and parses
 * as 0.
 */
#include "shared/text.h"

namespace velka {

QString rtrim(const QString& s) {
  int n = s.size();
  while (n > 0 && s.at(n - 1).isSpace()) --n;
  return s.left(n);
}

QString trimBlanks(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
  while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
  return text.mid(begin, end - begin);
}

// A number beyond 64 bits, such as 9223372036854775808, fails to convert and gives 0 too.
long long toInteger(const QString& s) {
  bool ok = false;
  const long long n = s.trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

}  // namespace velka
