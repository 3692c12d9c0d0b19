#pragma once
// A report definition (the DataWindow object of a report) as data: where its
// rows come from, its columns and how they show, and the bands it is laid
// out in. A definition holds no rows and knows no device; layout.h lays it
// out against rows into pages.
//
// Lengths are in hundredths of an inch; positions of items are relative to
// their band's top-left corner inside the page margins.
//
// Bands, as laid out: the header at the top of every page, the footer at its
// bottom; between them, per row, the headers of the groups that begin at the
// row (outermost first), the detail, and the trailers of the groups that end
// at it (innermost first); after the last row the summary. A band higher
// than zero that does not fit on the rest of a page begins the next page.
//
// Definitions are registered by name, as the platform's DataWindow objects
// are, so a window can name the one it shows and a report file can name
// the one it was saved from.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "runtime/report/datum.h"

namespace rt::report {

// Display text of a column's data value (a code table entry).
struct Code {
  QString value;  // the data value as plain text ("1", "2008-09")
  QString display;
};

struct ColumnDef {
  QString name;
  ColumnType type = ColumnType::Text;
  QString format;            // display format (format.h); empty: plain
  std::vector<Code> codes;   // a value found here shows its display text
  QString heading;           // column heading of exports; empty: the name
  // The type is told by the values a retrieve reads (a query the engine
  // cannot describe before it runs): Integer when every value is a whole
  // number, Number when every one is a number, else Text.
  bool typedByValues = false;
};

enum class Align { Left, Center, Right };

struct Font {
  QString family = "Arial";
  int points = 8;
  bool bold = false;
  bool italic = false;
};

// One object of a band.
struct Item {
  enum class Kind {
    Text,      // `text` as it stands
    Column,    // the column named `text`, through its code table and format
    Computed,  // the expression `text` (expression.h), shown with `format`
    Line,      // a line from (x, y) to (x + w, y + h)
  };
  Kind kind = Kind::Text;
  QString name;  // reached by this name (e.g. by Modify)
  QString text;
  int x = 0, y = 0, w = 0, h = 0;
  Font font;
  Align align = Align::Left;
  QString format;  // for computed fields
  bool visible = true;
};

// Item makers, so that a definition reads as a table of its objects.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};
Item textItem(const QString& name, const QString& text, Box at, Font font = {},
              Align align = Align::Left);
Item columnItem(const QString& column, Box at, Font font = {}, Align align = Align::Left);
Item computedItem(const QString& name, const QString& expression, const QString& format, Box at,
                  Font font = {}, Align align = Align::Left);
Item lineItem(Box at);

struct Band {
  int height = 0;
  std::vector<Item> items;
};

struct Group {
  QStringList by;  // the columns whose change begins a new group
  Band header;
  Band trailer;
};

struct PageSetup {
  int width = 827;  // A4 portrait
  int height = 1169;
  int left = 50, right = 50, top = 50, bottom = 50;
};

struct Argument {
  QString name;
  ColumnType type = ColumnType::Text;
};

struct Definition {
  QString name;
  QString sql;  // the source; `?` for each argument, in order
  std::vector<Argument> arguments;
  std::vector<ColumnDef> columns;  // in the order the source gives them
  Band header, detail, summary, footer;
  std::vector<Group> groups;  // outermost first
  // The definition's own sort ("name A, other D"), applied after every
  // retrieve; empty: the rows keep the order the source gives them.
  QString sort;
  PageSetup page;

  // Index of the column of that name (without regard to case), or -1.
  int column(const QString& name) const;
  QStringList columnNames() const;
  // The item of that name in any band, or null.
  Item* item(const QString& name);
  const Item* item(const QString& name) const;
};

// The display text of `value` in `column`: its code table's text when it
// has one, else the value through the column's display format.
QString displayText(const ColumnDef& column, const Datum& value);
// The entry of `column`'s code table for `value`; null when it has none.
const Code* codeOf(const ColumnDef& column, const Datum& value);

// The registry of definitions by name (without regard to case). A second
// registration of a name replaces the first.
void registerDefinition(const Definition& d);
std::optional<Definition> findDefinition(const QString& name);
// The names registered, in lower case and in order.
QStringList definitionNames();

// A property of a named item as a report shows it: what a Modify of the
// report can change ("text", "x", "width" or "visible", with its value as
// text: "Powered by ORVIN ", "420", "1").
struct ItemSetting {
  QString item;
  QString property;
  QString value;
};
// Sets one property of `item`; "" when set, else why not ("Unknown
// property in: ...", "Not a number: ...").
QString setItemProperty(Item& item, const ItemSetting& setting);
// The properties of the named items of `shown` that differ from those of
// the items of the same name in `base`: what was changed on the way.
std::vector<ItemSetting> changedItems(const Definition& base, const Definition& shown);

// A plain definition for rows of `columns`: the headings in the header and
// one detail line of columns, with page numbers in the footer (what a report
// file shows when its own definition is not known here).
Definition tabular(const QString& name, const std::vector<ColumnDef>& columns);

}  // namespace rt::report
