/*
 * Reads and writes the settings through a QSettings object opened anew for each call. The file
 * name is worked out at each opening, so useFile() takes effect from the next call on and nothing
 * read before is kept.
 */
#include "runtime/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace rt::settings {
namespace {

QString& overridden() {
  static QString path;
  return path;
}

QSettings open() { return QSettings(file(), QSettings::IniFormat); }

}  // namespace

QString file() {
  if (!overridden().isEmpty()) return overridden();
  const QByteArray env = qgetenv("VELKA_SETTINGS");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QDir::homePath() + "/.config/velka/velka.ini";
}

void useFile(const QString& path) { overridden() = path; }

QString value(const QString& key) { return open().value(key).toString(); }

QString value(const QString& key, const QString& fallback) {
  const QString v = value(key);
  return v.isEmpty() ? fallback : v;
}

void setValue(const QString& key, const QString& v) {
  QSettings s = open();
  s.setValue(key, v);
  s.sync();
}

QStringList groups(const QString& group) {
  QSettings s = open();
  s.beginGroup(group);
  return s.childGroups();
}

QString path(const QString& key) {
  QString v = value(key);
  // mid(1) keeps the slash: "~/data" becomes the home folder followed by "/data". A "~" alone
  // stays as written.
  if (v.startsWith("~/")) v = QDir::homePath() + v.mid(1);
  return v;
}

}  // namespace rt::settings
