#pragma once
// Per-user settings: one INI file. What were per-user registry values and
// fixed Windows paths on the original platform are keys of this file.
//
// The file is $VELKA_SETTINGS when that is set, else
// ~/.config/velka/velka.ini. A missing key reads as empty text.

#include <QString>
#include <QStringList>

namespace rt::settings {

// The settings file in use.
QString file();
// Points the process at another settings file (tests, tools).
void useFile(const QString& path);

// Value of `key` ("StateName", "Servers/local/Engine"); "" when missing.
QString value(const QString& key);
// Value of `key`, or `fallback` when it is missing or empty.
QString value(const QString& key, const QString& fallback);
void setValue(const QString& key, const QString& value);
// The child groups of `group` ("Servers" -> {"local", ...}).
QStringList groups(const QString& group);

// A path value: a leading "~/" is the home folder. Empty when missing.
QString path(const QString& key);

}  // namespace rt::settings
