#include "shared/schema.h"

#include <algorithm>

#include "runtime/db/dialect.h"

namespace velka::schema {

// The definitions live in tables_tavo.cpp, tables_velka.cpp and
// tables_2009.cpp.
void addTavoTables(std::vector<Table>& out);
void addVelkaTables(std::vector<Table>& out);
void addYearFormatTables(std::vector<Table>& out);

const Column* Table::column(const QString& n) const {
  for (const Column& c : columns)
    if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

QStringList Table::columnNames() const {
  QStringList names;
  for (const Column& c : columns) names << c.name;
  return names;
}

const std::vector<Table>& tables() {
  static const std::vector<Table> all = [] {
    std::vector<Table> t;
    addTavoTables(t);
    addVelkaTables(t);
    addYearFormatTables(t);
    return t;
  }();
  return all;
}

std::vector<const Table*> tables(Db db) {
  std::vector<const Table*> out;
  for (const Table& t : tables())
    if (t.db == db) out.push_back(&t);
  return out;
}

const Table* find(const QString& name) {
  for (const Table& t : tables())
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

namespace {

using rt::db::Engine;

// The column that is the whole key of its table and holds whole numbers
// (the code of a master list, VELKA_PROCESSLOG.Seq): it is declared Not Null
// on every engine, and on SQLite Int, not Integer. There a single-column
// Integer primary key is an alias of the row id, which turns a NULL into
// the next free number before any constraint sees it, and the primary key
// of any other column takes NULLs unless it is declared Not Null.
bool isWholeNumberKey(const Table& t, const Column& c) {
  return c.type == Type::Integer && t.key.size() == 1 &&
         t.key.front().compare(c.name, Qt::CaseInsensitive) == 0;
}
// What the check of such a key is named after, behind the column's name.
constexpr const char* kGiven = "given";

// The declared type. A whole number of some digits is Numeric(n) on the
// embedded engine, and Numeric on PostgreSQL in the VELKA tables, where
// Numeric(n) would round a fraction that its check must refuse.
QString typeName(const Table& t, const Column& c, Engine engine) {
  switch (c.type) {
    case Type::Varchar: return QString("Varchar(%1)").arg(c.width);
    case Type::Char: return QString("Char(%1)").arg(c.width);
    case Type::Integer:
      return engine == Engine::SQLite && isWholeNumberKey(t, c) ? "Int" : "Integer";
    case Type::Numeric:
      if (t.db == Db::Velka)
        return QString::fromStdString(rt::db::wholeNumberType(rt::db::dialectOf(engine), c.width));
      return QString("Numeric(%1)").arg(c.width);
    case Type::Real: return engine == Engine::PostgreSQL ? "Double Precision" : "Real";
    case Type::Timestamp: return "Timestamp";
  }
  return "Varchar(255)";
}

// "Name Type [Default d] [Not Null] [Constraint n Check (e)]..."
QString declaration(const Table& t, const Column& c, Engine engine, bool notNull) {
  QString d = c.name + " " + typeName(t, c, engine);
  if (!c.defaultValue.isEmpty()) d += " Default " + c.defaultValue;
  if (notNull && (c.notNull || isWholeNumberKey(t, c))) d += " Not Null";
  for (const rt::db::Check& k : checks(t, c, engine))
    d += QString(" Constraint %1 Check (%2)").arg(QString::fromStdString(k.name),
                                                  QString::fromStdString(k.expression));
  return d;
}

std::vector<rt::db::Check> tableChecks(const Table& t, Engine engine) {
  std::vector<rt::db::Check> all;
  for (const Column& c : t.columns) {
    std::vector<rt::db::Check> some = checks(t, c, engine);
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

}  // namespace

std::vector<rt::db::Check> checks(const Table& t, const Column& c, Engine engine) {
  using rt::db::ValueKind;
  std::vector<rt::db::Check> out;
  if (t.db != Db::Velka) return out;
  const rt::db::Dialect& d = rt::db::dialectOf(engine);
  const QString n = c.name;
  auto add = [&](const QString& what, const std::string& expression, const QString& type = {}) {
    if (expression.empty()) return;
    out.push_back({(n + "_" + what).toStdString(), n.toStdString(), expression, type.toStdString()});
  };
  const std::string column = n.toStdString();
  switch (c.type) {
    case Type::Varchar:
    case Type::Char:
      if (c.exact)
        add(QString("%1_characters").arg(c.width),
            QString("Length(%1) = %2").arg(n).arg(c.width).toStdString());
      else
        add(QString("at_most_%1_characters").arg(c.width),
            rt::db::typeCheck(d, column, ValueKind::Text, c.width));
      break;
    case Type::Integer:
      add("whole_number", rt::db::typeCheck(d, column, ValueKind::Whole, 0));
      // Refused by Not Null already; by its name a table made by an earlier
      // version is known to lack that (see create()).
      if (isWholeNumberKey(t, c)) add(kGiven, n.toStdString() + " Is Not Null");
      break;
    case Type::Numeric:
      add(QString("whole_number_of_%1_digits").arg(c.width),
          rt::db::typeCheck(d, column, ValueKind::Whole, c.width),
          d.numericRounds ? QString::fromStdString(rt::db::wholeNumberType(d, c.width)) : QString());
      break;
    case Type::Real: add("number", rt::db::typeCheck(d, column, ValueKind::Real, 0)); break;
    case Type::Timestamp: add("date", rt::db::typeCheck(d, column, ValueKind::Date, 0)); break;
  }
  return out;
}

std::string createStatement(const Table& t, Engine engine) {
  QStringList parts;
  for (const Column& c : t.columns) parts << declaration(t, c, engine, true);
  if (!t.key.isEmpty()) parts << "Primary Key (" + t.key.join(", ") + ")";
  QString options;
  if (t.fillPercent < 100 && engine == rt::db::Engine::PostgreSQL)
    options = QString(" With (fillfactor = %1)").arg(t.fillPercent);
  return ("Create Table " + t.name + " (" + parts.join(", ") + ")" + options).toStdString();
}

bool exists(rt::db::Transaction& tran, const QString& table) {
  // A query that reads no row tells whether the table is there on every
  // engine without a catalogue query of its own.
  auto q = tran.query("Select 1 From " + table + " Where 1 = 0");
  return q != nullptr;
}

QStringList missingColumns(rt::db::Transaction& tran, const Table& t) {
  auto q = tran.query("Select * From " + t.name + " Where 1 = 0");
  if (!q) return t.columnNames();
  QStringList missing;
  for (const Column& c : t.columns) {
    bool found = false;
    for (int i = 0; i < q->columnCount() && !found; ++i)
      found = c.name.compare(QString::fromStdString(q->columnName(i)), Qt::CaseInsensitive) == 0;
    if (!found) missing << c.name;
  }
  return missing;
}

QStringList missingChecks(rt::db::Transaction& tran, const Table& t) {
  const std::vector<rt::db::Check> all = tableChecks(t, tran.engine());
  return all.empty() ? QStringList() : tran.missingChecks(t.name, all);
}

namespace {

// Whether `t`, lacking the checks `missing`, was made on SQLite by an
// earlier version with its whole-number key the row id: no constraint
// added to that table can refuse a NULL key.
bool keyIsRowId(rt::db::Transaction& tran, const Table& t, const QStringList& missing) {
  if (tran.engine() != Engine::SQLite) return false;
  for (const Column& c : t.columns)
    if (isWholeNumberKey(t, c) && missing.contains(c.name + "_" + kGiven, Qt::CaseInsensitive))
      return true;
  return false;
}

// Makes `t` again from this version's definition with the rows it holds,
// as one unit, and without renaming it, so that the views naming it stay
// as they are (the system makes no index or trigger of its own on such a
// table). Returns 0, or -1 with the table as it was and the transaction's
// error set: a column this version does not define would be lost, and a
// row that does not fit the definition is not copied.
int remake(rt::db::Transaction& tran, const Table& t) {
  {
    auto q = tran.query("Select * From " + t.name + " Where 1 = 0");
    if (!q) return -1;
    if (q->columnCount() != static_cast<int>(t.columns.size()))
      return tran.record(
          rt::db::Result::failure("it has columns that this version does not define"));
  }
  if (tran.commit() != 0) return -1;
  rt::db::Connection& c = *tran.connection();
  const std::string name = t.name.toStdString(), kept = name + "_kept";
  const std::string columns = t.columnNames().join(", ").toStdString();
  const std::string copyBack =
      "Insert Into " + name + " (" + columns + ") Select " + columns + " From " + kept;
  rt::db::Result r = c.begin();
  if (!r.ok()) return tran.record(r);
  for (const std::string& sql : {"Create Table " + kept + " As Select * From " + name,
                                 "Drop Table " + name, createStatement(t, tran.engine()), copyBack,
                                 "Drop Table " + kept}) {
    r = c.execute(sql, {});
    if (!r.ok()) {
      if (sql == copyBack) r.text = "the rows of " + name + " do not all fit its columns: " + r.text;
      c.rollback();
      return tran.record(r);
    }
  }
  return tran.record(c.commit());
}

}  // namespace

int create(rt::db::Transaction& tran, Db db, const QStringList& only, QStringList* unchecked) {
  for (const Table* t : tables(db)) {
    if (!only.isEmpty() && !only.contains(t->name, Qt::CaseInsensitive)) continue;
    if (!exists(tran, t->name)) {
      if (tran.execute(QString::fromStdString(createStatement(*t, tran.engine()))) != 0) return -1;
      continue;
    }
    // Columns added by a later version: nullable cells, which every
    // engine can add to a table that holds rows.
    for (const QString& name : missingColumns(tran, *t)) {
      const Column& c = *t->column(name);
      const QString add = "Alter Table " + t->name + " Add " + declaration(*t, c, tran.engine(), false);
      if (tran.execute(add) != 0) return -1;
    }
    // The checks of a table made by an earlier version. A table holding a
    // row that does not fit them keeps its rows and goes without them.
    const QStringList missing = missingChecks(tran, *t);
    if (missing.isEmpty()) continue;
    const int rc = keyIsRowId(tran, *t, missing)
                       ? remake(tran, *t)
                       : tran.addChecks(t->name, tableChecks(*t, tran.engine()));
    if (rc != 0 && unchecked) *unchecked << t->name + ": " + tran.SQLErrText;
  }
  return tran.commit();
}

Column text(const QString& name, int width, bool notNull) {
  return Column{name, Type::Varchar, width, notNull, {}};
}
Column code(const QString& name, int width, bool notNull) {
  return Column{name, Type::Varchar, width, notNull, {}, true};
}
Column fixed(const QString& name, int width, bool notNull) {
  return Column{name, Type::Char, width, notNull, {}};
}
Column integer(const QString& name, const QString& defaultValue) {
  return Column{name, Type::Integer, 0, false, defaultValue};
}
Column numeric(const QString& name, int digits, const QString& defaultValue) {
  return Column{name, Type::Numeric, digits, false, defaultValue};
}
Column real(const QString& name) { return Column{name, Type::Real, 0, false, {}}; }
Column timestamp(const QString& name) { return Column{name, Type::Timestamp, 0, false, {}}; }

std::vector<Column> cells(const QString& pattern, int from, int to, const Column& like) {
  std::vector<Column> out;
  for (int i = from; i <= to; ++i) {
    Column c = like;
    c.name = pattern.arg(i);
    out.push_back(c);
  }
  return out;
}

std::vector<Column> namedCells(const QStringList& names, const Column& like) {
  std::vector<Column> out;
  for (const QString& n : names) {
    Column c = like;
    c.name = n;
    out.push_back(c);
  }
  return out;
}

std::vector<Column> operator+(std::vector<Column> a, const std::vector<Column>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

QStringList enrolmentCells(int from, int to, const QString& sep) {
  QStringList out;
  for (int c = from; c <= to; ++c)
    for (const char* sex : {"B", "G"})
      for (const char* group : {"G", "C", "T", "O"})
        out << QString("C%1%2%3%4").arg(c).arg(sep, group, sex);
  return out;
}

QStringList examCells(std::initializer_list<int> classes, const QString& sep) {
  QStringList out;
  for (int c : classes)
    for (const char* what : {"APP", "PASS"})
      for (const char* sex : {"B", "G"}) out << QString("C%1%2%3%4").arg(c).arg(sep, what, sex);
  return out;
}

QStringList populationCounts() {
  QStringList out;
  for (const char* group : {"Tot", "SC", "ST", "OBC", "GEN"})
    for (const char* band : {"610", "1113"})
      for (const char* sex : {"B", "G"}) out << QString(group) + band + sex;
  return out;
}

QStringList minorityCounts() { return {"Min_610B", "Min_610G", "Min_1113B", "Min_1113G"}; }

QStringList popDropCells() {
  QStringList out;
  for (const char* what : {"Pop", "Drop"})
    for (const char* band : {"610", "1113"})
      for (const char* sex : {"B", "G"}) out << QString(what) + band + sex;
  return out;
}

QStringList householdCells() {
  QStringList out{"HHLD_YN", "CHREC_PR", "CHRC_UPR"};
  for (const char* what : {"NE", "DO"})
    for (const char* band : {"611", "1214"})
      for (const char* sex : {"B", "G"}) out << QString(what) + "_" + band + sex;
  return out;
}

QStringList institutionCells() {
  QStringList out;
  for (const char* level :
       {"PRI", "UPRI", "PUP", "PUPSEC", "PUPSCH", "UPSEC", "UPHSEC", "SEC", "SHSEC", "HSEC"})
    for (const char* kind : {"_REC", "_UREC"}) out << QString(level) + kind;
  return out;
}

QStringList facilityCells() { return {"ENROL_B", "ENROL_G", "TCH_M", "TCH_F"}; }

const std::vector<std::pair<QString, QString>>& summaryInstitutionGroups() {
  static const std::vector<std::pair<QString, QString>> groups{
      {"PR", "PRI"},       {"PUP", "PUP"},       {"UP", "UPRI"},       {"PUPSEC", "PUPSEC"},
      {"PUPHSEC", "PUPSCH"}, {"UPSEC", "UPSEC"}, {"UPHSEC", "UPHSEC"}, {"SEC", "SEC"},
      {"SECHSEC", "SHSEC"}, {"HSEC", "HSEC"}};
  return groups;
}

const std::vector<std::pair<QString, QString>>& summaryHouseholdCells() {
  static const std::vector<std::pair<QString, QString>> cells = [] {
    std::vector<std::pair<QString, QString>> out{{"ENR_P_UNREC", "CHREC_PR"},
                                                 {"ENR_UP_UNREC", "CHRC_UPR"}};
    for (const auto& [target, source] : {std::pair{"NEC", "NE"}, {"DOC", "DO"}})
      for (const char* band : {"611", "1214"})
        for (const char* sex : {"B", "G"})
          out.push_back({QString(target) + "_" + band + sex, QString(source) + "_" + band + sex});
    return out;
  }();
  return cells;
}

QStringList summaryCentreGroups() { return {"NFE", "ASH", "EGS", "OTH", "BAL", "ANG", "IND", "PPA"}; }
const std::vector<MasterList>& masterLists() {
  static const std::vector<MasterList> all = {
      {"VELKA_SCHCAT", "SchCat_Id", "Tavo2k_SchCat"},
      {"VELKA_SCHMGT", "SchMgt_Id", "Tavo2k_SchMgt"},
      {"VELKA_MEDINSTR", "MedInstr_Id", "Tavo2k_MedInstr"},
      {"VELKA_RESITYPE", "ResiType_Id", "Tavo2k_ResiType"},
      {"VELKA_BLDSTATUS", "BldStatus_Id", "Tavo2k_BldStatus"},
      {"VELKA_BNDRYWALL", "BndryWall_Id", "Tavo2k_Bndrywall"},
      {"VELKA_WATER", "Water_Id", "Tavo2k_Water"},
      {"VELKA_TCHCAT", "TchCat_Id", "Tavo2k_TchCat"},
      {"VELKA_TCHCASTE", "TchCaste_Id", "Tavo2k_TchCaste"},
      {"VELKA_TCHPQUAL", "TchPQual_Id", "Tavo2k_TchPQual"},
      {"VELKA_TCHAQUAL", "TchAQual_Id", "Tavo2k_TchAQual"},
      {"VELKA_TCHCLSTAUGHT", "TchClsTaught_Id", "Tavo2k_TchClsTaught"},
      {"VELKA_TCHSUBTAUGHT", "TchSubTaught_Id", "Tavo2k_TchSubTaught"},
  };
  return all;
}

QString masterListPipeline(const MasterList& list, bool exportFile) {
  return "p_velka_" + QString(list.velka).mid(6).toLower() + (exportFile ? "_2k6_Db" : "_2k6");
}

std::vector<Column> masterListColumns(const QString& id) {
  return {Column{id, Type::Integer, 0, true, {}}, text("Item_Name", 50), integer("Sub_Category"),
          integer("PreDefined")};
}

namespace {
constexpr const char* kIncentives[] = {"TXT", "UNI", "ATT", "OTH"};
constexpr const char* kDisabilities[] = {"VI", "HI", "SI", "OH", "MR", "OT"};
}  // namespace

QStringList incentiveCells(const QString& level, const QString& sep) {
  QStringList out;
  for (const char* kind : kIncentives)
    for (const char* sex : {"B", "G"})
      for (const char* group : {"G", "C", "T", "O"}) out << level + kind + sep + group + sex;
  return out;
}

QStringList incentiveTotals(const QString& level, const QString& range, const QString& sep) {
  QStringList out;
  for (const char* kind : kIncentives)
    for (const char* sex : {"B", "G"}) out << level + kind + range + sep + sex;
  return out;
}

QStringList disabilityCells(const QString& range, const QString& sep) {
  QStringList out;
  for (const char* kind : kDisabilities)
    for (const char* sex : {"B", "G"}) out << QString(kind) + range + sep + sex;
  return out;
}

QStringList ageCells(int fromClass, int toClass) {
  QStringList out;
  for (int c = fromClass; c <= toClass; ++c) {
    // Classes 1 to 5 from their entry age (at the earliest 6) to 10; the
    // later classes at the two ages of their year.
    const int first = c <= 5 ? std::max(6, c + 4) : c + 4;
    const int last = c <= 5 ? 10 : c + 5;
    for (int age = first; age <= last; ++age)
      for (const char* sex : {"B", "G"}) out << QString("C%1_%2%3").arg(c).arg(age).arg(sex);
  }
  return out;
}

QStringList repeaterCells(int from, int to, const QString& sep) {
  QStringList out;
  for (const char* kind : {"FAILB", "FAILG", "ABSB", "ABSG"})
    for (int c = from; c <= to; ++c) out << QString("C%1%2%3").arg(c).arg(sep, kind);
  if (from <= 5 && to >= 5) out << "C5" + sep + "READB" << "C5" + sep + "READG";
  return out;
}

QStringList mediumCells(int from, int to, const QString& sep) {
  QStringList out;
  for (const char* sex : {"B", "G"})
    for (int c = from; c <= to; ++c) out << QString("C%1%2%3").arg(c).arg(sep, sex);
  return out;
}

}  // namespace velka::schema
