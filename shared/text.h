#pragma once
// Text conversions as the system's scripts make them.

#include <QString>

namespace velka {

// Removes trailing blanks only.
QString rtrim(const QString& s);
// `text` without leading and trailing space characters (spaces only).
QString trimBlanks(const QString& text);
// The whole number a text reads as; 0 for a text that is not a number.
long long toInteger(const QString& s);

}  // namespace velka
