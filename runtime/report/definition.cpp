/*
 * Builds, searches and compares report definitions. Item lookups and comparisons walk one shared
 * list of a definition's bands, and names match without regard to case. changedItems() writes the
 * differences between two definitions as settings in the form setItemProperty() reads, so changes
 * found on one report can be put on another. The item makers fill their items through one builder,
 * and tabular() uses them to lay out a plain report from columns alone. Registered definitions
 * live in one map for the process, keyed by lower-case name; findDefinition() finds what
 * registerDefinition() put there before.
 */
#include "runtime/report/definition.h"

#include <map>

#include "runtime/report/format.h"

namespace rt::report {

int Definition::column(const QString& n) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(n, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

QStringList Definition::columnNames() const {
  QStringList names;
  for (const ColumnDef& c : columns) names << c.name;
  return names;
}

Item* Definition::item(const QString& n) {
  // The search is written once, in the const overload. Casting const away is allowed here because
  // this overload is called on a definition that is not const.
  return const_cast<Item*>(static_cast<const Definition*>(this)->item(n));
}

namespace {
// The order decides which item wins when two share a name: header, detail, summary, footer, then
// the groups from the outermost in. The pointers lead into `d`, so they hold while it lives and
// its groups are not added to or removed.
std::vector<const Band*> bandsOf(const Definition& d) {
  std::vector<const Band*> bands{&d.header, &d.detail, &d.summary, &d.footer};
  for (const Group& g : d.groups) {
    bands.push_back(&g.header);
    bands.push_back(&g.trailer);
  }
  return bands;
}
}  // namespace

const Item* Definition::item(const QString& n) const {
  for (const Band* b : bandsOf(*this))
    for (const Item& i : b->items)
      if (!i.name.isEmpty() && i.name.compare(n, Qt::CaseInsensitive) == 0) return &i;
  return nullptr;
}

const Code* codeOf(const ColumnDef& column, const Datum& value) {
  if (column.codes.empty()) return nullptr;
  // Codes are matched as text, so a number 1 finds the entry whose value is "1". The first match
  // wins when a value is listed twice.
  const QString plain = value.toText();
  for (const Code& c : column.codes)
    if (c.value == plain) return &c;
  return nullptr;
}

QString displayText(const ColumnDef& column, const Datum& value) {
  if (const Code* c = codeOf(column, value)) return c->display;
  return formatDatum(value, column.format);
}

QString setItemProperty(Item& item, const ItemSetting& s) {
  const QString prop = s.property.toLower();
  bool ok = true;
  if (prop == "text") item.text = s.value;
  else if (prop == "width") item.w = s.value.toInt(&ok);
  else if (prop == "x") item.x = s.value.toInt(&ok);
  else if (prop == "visible") item.visible = s.value.toInt(&ok) != 0;
  else return "Unknown property in: " + s.item + "." + s.property;
  if (!ok) return "Not a number: " + s.value;
  return {};
}

std::vector<ItemSetting> changedItems(const Definition& base, const Definition& shown) {
  std::vector<ItemSetting> out;
  for (const Band* b : bandsOf(shown)) {
    for (const Item& i : b->items) {
      // Items without a name, or whose name `base` lacks, give no setting: a setting reaches its
      // item by name and cannot create one.
      const Item* was = i.name.isEmpty() ? nullptr : base.item(i.name);
      if (!was) continue;
      if (i.text != was->text) out.push_back({i.name, "text", i.text});
      if (i.x != was->x) out.push_back({i.name, "x", QString::number(i.x)});
      if (i.w != was->w) out.push_back({i.name, "width", QString::number(i.w)});
      if (i.visible != was->visible) out.push_back({i.name, "visible", i.visible ? "1" : "0"});
    }
  }
  return out;
}

namespace {
Item make(Item::Kind kind, const QString& name, const QString& text, Box at, Font font,
          Align align) {
  Item i;
  i.kind = kind;
  i.name = name;
  i.text = text;
  i.x = at.x;
  i.y = at.y;
  i.w = at.w;
  i.h = at.h;
  i.font = std::move(font);
  i.align = align;
  return i;
}
}  // namespace

Item textItem(const QString& name, const QString& text, Box at, Font font, Align align) {
  return make(Item::Kind::Text, name, text, at, std::move(font), align);
}
Item columnItem(const QString& column, Box at, Font font, Align align) {
  return make(Item::Kind::Column, column, column, at, std::move(font), align);
}
Item computedItem(const QString& name, const QString& expression, const QString& format, Box at,
                  Font font, Align align) {
  Item i = make(Item::Kind::Computed, name, expression, at, std::move(font), align);
  i.format = format;
  return i;
}
Item lineItem(Box at) { return make(Item::Kind::Line, {}, {}, at, {}, Align::Left); }

namespace {
std::map<QString, Definition>& registry() {
  // Created at the first call, so definitions may be registered from static initialisers of other
  // source files, whatever order those run in.
  static std::map<QString, Definition> r;
  return r;
}
}  // namespace

void registerDefinition(const Definition& d) { registry()[d.name.toLower()] = d; }

std::optional<Definition> findDefinition(const QString& name) {
  auto it = registry().find(name.toLower());
  if (it == registry().end()) return std::nullopt;
  // The caller gets a copy, so changing it, as a Modify does, leaves the registered definition as
  // it was.
  return it->second;
}

QStringList definitionNames() {
  QStringList names;
  for (const auto& [name, d] : registry()) names << name;
  return names;
}

Definition tabular(const QString& name, const std::vector<ColumnDef>& columns) {
  Definition d;
  d.name = name;
  d.columns = columns;
  const int usable = d.page.width - d.page.left - d.page.right;
  // Counts at least one column, so that an empty list does not divide by zero below.
  const int n = std::max<int>(1, static_cast<int>(columns.size()));
  // Columns share the width equally. On the default page 827 - 50 - 50 leaves 727, so four columns
  // are 181 apart (0, 181, 362, 543), each item 175 wide with a gap of 6.
  const int w = usable / n;
  Font bold;
  bold.bold = true;
  d.header.height = 30;
  d.detail.height = 18;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    const ColumnDef& c = columns[i];
    const Align a = c.type == ColumnType::Text || c.type == ColumnType::DateTime ? Align::Left
                                                                                 : Align::Right;
    d.header.items.push_back(textItem(c.name + "_t", c.heading.isEmpty() ? c.name : c.heading,
                                      {i * w, 4, w - 6, 18}, bold, a));
    d.detail.items.push_back(columnItem(c.name, {i * w, 0, w - 6, 16}, {}, a));
  }
  // The headings end at 4 + 18 = 22, so the line at 26 runs below them and inside the header's
  // height of 30.
  d.header.items.push_back(lineItem({0, 26, usable, 0}));
  d.footer.height = 24;
  d.footer.items.push_back(computedItem("page_t", "'Page ' + page() + ' of ' + pageCount()", {},
                                        {0, 4, usable, 16}, {}, Align::Center));
  return d;
}

}  // namespace rt::report
