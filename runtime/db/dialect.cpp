/*
 * Rewrites SQL for the engine in use by working on tokens, not on a parse tree. scan() cuts the
 * text into tokens that carry source offsets, Text answers questions about them, and
 * rewriteStatement() picks a rewriting by the leading words and copies what it does not change
 * from the source. classify() and dollarPlaceholders() use the same scanner, so quoted text and
 * comments do not pass for keywords or placeholders. A second group builds insert, upsert and
 * update texts from a WriteLayout; it pastes names in as they stand, so checkWriteLayout() has to
 * accept the layout first.
 */
#include "runtime/db/dialect.h"

#include <algorithm>
#include <cctype>

namespace rt::db {
namespace {

using K = Token::Kind;

// Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one token.
bool wordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

// The casts matter: std::toupper is undefined for a negative char, which a byte of a UTF-8 name
// can be.
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Index just past a quoted run starting at `i` (s[i] is the quote); a doubled
// quote is an escaped one. `backslash` also honours \x escapes (E'...').
std::size_t skipQuoted(std::string_view s, std::size_t i, char q, bool backslash) {
  std::size_t j = i + 1;
  while (j < s.size()) {
    // The escaped character is skipped with its backslash, so \' does not end the run. The step
    // may go past the end of the text; the loop test stops there and the size is returned.
    if (backslash && s[j] == '\\') { j += 2; continue; }
    if (s[j] == q) {
      if (j + 1 < s.size() && s[j + 1] == q) { j += 2; continue; }
      return j + 1;
    }
    ++j;
  }
  // A run that is never closed reaches to the end of the text.
  return s.size();
}

// Replaces `len` bytes at source offset `pos`. Lists of edits are applied in one forward pass, so
// they must be in rising order and must not overlap.
struct Edit {
  std::size_t pos, len;
  std::string with;
};

// Reads a token list the way the rewriting rules need it.
class Text {
 public:
  // Only a view of the text is kept and the tokens are offsets into it, so the caller's string
  // must outlive this object.
  explicit Text(std::string_view sql) : sql_(sql), t_(scan(sql)) {
    // A trailing ';' is not part of the statement.
    while (!t_.empty() && isPunct(t_.size() - 1, ';')) t_.pop_back();
  }
  std::size_t size() const { return t_.size(); }
  std::string_view at(std::size_t i) const { return t_[i].text(sql_); }
  // An index past the end gives false, here and in isPunct() and isName(), so rules can look ahead
  // without checking the size. A quoted name never matches a keyword, as its kind is not Word.
  bool isWord(std::size_t i, const char* w) const {
    return i < t_.size() && t_[i].kind == K::Word && iequals(at(i), w);
  }
  bool isPunct(std::size_t i, char c) const {
    return i < t_.size() && t_[i].kind == K::Punct && sql_[t_[i].pos] == c;
  }
  bool isName(std::size_t i) const {
    return i < t_.size() && (t_[i].kind == K::Word || t_[i].kind == K::QuotedName);
  }
  // End of a possibly qualified name starting at i (i when there is none).
  std::size_t nameEnd(std::size_t i) const {
    if (!isName(i)) return i;
    // For the tokens `a . b . c` starting at 0 this gives 5. A dot with no name after it is left
    // out, so `a .` gives 1.
    std::size_t e = i + 1;
    while (isPunct(e, '.') && isName(e + 1)) e += 2;
    return e;
  }
  // `open` must be the index of a '('. Parentheses inside literals and comments do not disturb the
  // count, since they are no tokens of their own. npos means the list is never closed.
  std::size_t matching(std::size_t open) const {
    int depth = 0;
    for (std::size_t i = open; i < t_.size(); ++i) {
      if (isPunct(i, '(')) ++depth;
      if (isPunct(i, ')') && --depth == 0) return i;
    }
    return std::string_view::npos;
  }
  // Elements between the parentheses at `open` and `close`, split at the
  // commas of that level: [first, last) token ranges.
  std::vector<std::pair<std::size_t, std::size_t>> elements(std::size_t open, std::size_t close) const {
    // In `(A Number(10, 2), B Date)` the comma inside Number(...) lies at depth 1 and does not
    // split, so two ranges come out. An empty list still gives one empty range.
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t start = open + 1;
    int depth = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
      if (isPunct(i, '(')) ++depth;
      else if (isPunct(i, ')')) --depth;
      else if (depth == 0 && isPunct(i, ',')) { out.emplace_back(start, i); start = i + 1; }
    }
    out.emplace_back(start, close);
    return out;
  }
  // Source text of tokens [a, b) with the edits that fall inside it.
  std::string render(std::size_t a, std::size_t b, const std::vector<Edit>& edits) const {
    if (a >= b) return {};
    // The copy runs from the first token's start to the last one's end, so blanks and comments
    // between tokens survive while those around the range do not.
    const std::size_t from = t_[a].pos, to = t_[b - 1].end();
    std::string out;
    std::size_t at = from;
    for (const Edit& e : edits) {
      // Edits carry offsets into the whole text; one outside the range is passed over, which lets
      // a caller render part of what it edited.
      if (e.pos < from || e.pos + e.len > to) continue;
      out.append(sql_.substr(at, e.pos - at));
      out.append(e.with);
      at = e.pos + e.len;
    }
    out.append(sql_.substr(at, to - at));
    return out;
  }
  std::string render(std::size_t a, std::size_t b) const { return render(a, b, {}); }

  // The type of the column defined by tokens [a, b), in Oracle spelling,
  // as an edit to the portable spelling. With `typed` (a new table), also
  // the check that keeps the type where the engine's own would not.
  void typeEdit(std::size_t a, std::size_t b, std::vector<Edit>& edits,
                const Dialect* typed = nullptr) const {
    // A column needs at least a name and a type. Constraints and columns of other types get no
    // edit and so keep their source text.
    if (b - a < 2 || isConstraint(a) || !isName(a)) return;
    const std::size_t ty = a + 1;
    std::string with;
    const bool text = isWord(ty, "VARCHAR2");
    if (text) with = "Varchar";
    else if (isWord(ty, "NUMBER")) with = "Numeric";
    else return;
    std::size_t last = ty;
    std::vector<std::string> sizes;
    if (ty + 1 < b && isPunct(ty + 1, '(')) {
      const std::size_t close = matching(ty + 1);
      if (close == std::string_view::npos || close >= b) return;
      with += '(';
      // Tokens are copied without the blanks between them: Number(*, 2) becomes Numeric(38,2),
      // with sizes "?" and "2".
      for (std::size_t k = ty + 2; k < close; ++k) {
        // Varchar2(35 Byte) / (35 Char): length semantics the engines lack.
        if (isWord(k, "BYTE") || isWord(k, "CHAR")) continue;
        // Number(*, s): the widest precision.
        with += isPunct(k, '*') ? std::string("38") : std::string(at(k));
        if (t_[k].kind == K::Number) sizes.emplace_back(at(k));
        else if (!isPunct(k, ',')) sizes.emplace_back("?");
      }
      with += ')';
      last = close;
    }
    // Only where columns are untyped: a typed engine keeps the type as the
    // original server did (its Numeric(p) rounds a fraction as Number(p)
    // did), and a later Modify can widen it.
    if (typed && typed->untypedColumns && t_[a].kind == K::Word) {
      const std::string column(at(a));
      // Just one plain size counts as a width. Varchar2(35) gives 35; Number(10, 2) has two sizes,
      // gives 0, and gets no check at all.
      const int width = sizes.size() == 1 && sizes[0] != "?" ? std::stoi(sizes[0]) : 0;
      std::string check;
      if (text && width > 0) {
        check = typeCheck(*typed, column, ValueKind::Text, width);
      } else if (!text && width > 0) {
        // On an untyped engine `Qty Number(5)` becomes `Qty Numeric(5) Check (Qty = Cast(Qty As
        // Integer) And Qty Between -99999 And 99999)`.
        check = typeCheck(*typed, column, ValueKind::Whole, width);
      } else if (!text && sizes.empty()) {
        // A Number without any size may hold fractions, so only its being a number is checked.
        check = typeCheck(*typed, column, ValueKind::Real, 0);
      }
      if (!check.empty()) with += " Check (" + check + ")";
    }
    // The edit covers the type and its parentheses alone; the column's name before it and clauses
    // such as Not Null after it stay as written.
    edits.push_back({t_[ty].pos, t_[last].end() - t_[ty].pos, std::move(with)});
  }
  bool isConstraint(std::size_t i) const {
    for (const char* w : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
      if (isWord(i, w)) return true;
    return false;
  }

 private:
  std::string_view sql_;
  std::vector<Token> t_;
};

Result refuse(const char* why, std::string_view text) { return Result::failure(why, std::string(text)); }

// Create Table: the column types, the rest verbatim.
bool rewriteCreateTable(const Dialect& d, const Text& t, std::string_view sql, std::string& out) {
  // Token 0 is the Create the caller has already matched. A false return means that the statement
  // is to be sent as it stands, whether it could not be read or needs no change.
  std::size_t i = 1;
  while (t.isWord(i, "GLOBAL") || t.isWord(i, "TEMPORARY") || t.isWord(i, "TEMP")) ++i;
  if (!t.isWord(i, "TABLE")) return false;
  ++i;
  if (t.isWord(i, "IF") && t.isWord(i + 1, "NOT") && t.isWord(i + 2, "EXISTS")) i += 3;
  const std::size_t open = t.nameEnd(i);
  // The list must follow the name directly, so Create Table ... As Select is left alone.
  if (open == i || !t.isPunct(open, '(')) return false;
  const std::size_t close = t.matching(open);
  if (close == std::string_view::npos) return false;
  std::vector<Edit> edits;
  for (auto [a, b] : t.elements(open, close)) t.typeEdit(a, b, edits, &d);
  if (edits.empty()) return false;
  std::string s;
  std::size_t at = 0;
  // Copying from `sql` and not through render() keeps everything outside the edits, a leading
  // comment and a trailing ';' included. The elements were visited from left to right, so the
  // offsets rise.
  for (const Edit& e : edits) {
    s.append(sql.substr(at, e.pos - at));
    s.append(e.with);
    at = e.pos + e.len;
  }
  s.append(sql.substr(at));
  out = std::move(s);
  return true;
}

// The elements after Add / Modify: a parenthesised list that ends the text,
// or one element without parentheses.
std::vector<std::pair<std::size_t, std::size_t>> alterElements(const Text& t, std::size_t i) {
  // The closing parenthesis must be the last token. Otherwise the empty result tells the caller
  // that the list cannot be split: rewriteAdd() then passes the statement on, and rewriteModify()
  // fails.
  if (t.isPunct(i, '(')) {
    const std::size_t close = t.matching(i);
    if (close != std::string_view::npos && close + 1 == t.size()) return t.elements(i, close);
    return {};
  }
  if (t.isWord(i, "COLUMN")) ++i;
  if (i >= t.size()) return {};
  return {{i, t.size()}};
}

Result rewriteAdd(const Dialect& d, const Text& t, const std::string& table, std::size_t i,
                  std::vector<std::string>& out) {
  const auto elements = alterElements(t, i);
  if (elements.empty()) {
    out.emplace_back(t.render(0, t.size()));
    return {};
  }
  std::vector<std::string> parts;
  for (auto [a, b] : elements) {
    std::vector<Edit> edits;
    // No dialect is handed to typeEdit(), so a column added here gets its type respelled but no
    // Check.
    if (d.oracleTypes) t.typeEdit(a, b, edits);
    parts.push_back((t.isConstraint(a) ? "ADD " : "ADD COLUMN ") + t.render(a, b, edits));
  }
  // `Alter Table T Add (A Number(3), B Varchar2(5))` becomes `ALTER TABLE T ADD COLUMN A
  // Numeric(3), ADD COLUMN B Varchar(5)` as one statement, or else two Alter Table statements with
  // one column each.
  if (d.addList == Dialect::AddList::OneStatement) {
    std::string s = "ALTER TABLE " + table + " ";
    for (std::size_t k = 0; k < parts.size(); ++k) s += (k ? ", " : "") + parts[k];
    out.push_back(std::move(s));
  } else {
    for (const std::string& p : parts) out.push_back("ALTER TABLE " + table + " " + p);
  }
  return {};
}

Result rewriteModify(const Dialect& d, const Text& t, std::string_view sql, const std::string& table,
                     std::size_t i, std::vector<std::string>& out) {
  if (d.modify == Dialect::Modify::Refuse) return refuse(d.noModify, sql);
  std::vector<std::string> parts;
  for (auto [a, b] : alterElements(t, i)) {
    if (!t.isName(a)) return Result::failure("cannot read the Modify clause", std::string(sql));
    const std::string col(t.at(a));
    std::size_t k = a + 1;
    // These words end a type; without the test a Not Null after the type would be read as part of
    // it.
    auto isClause = [&](std::size_t j) {
      return t.isWord(j, "DEFAULT") || t.isWord(j, "NOT") || t.isWord(j, "NULL") || t.isWord(j, "CONSTRAINT");
    };
    // The new type: words up to a clause, with their (...) if any.
    if (k < b && !isClause(k)) {
      const std::size_t from = k;
      while (k < b && t.isName(k) && !isClause(k)) ++k;
      if (k < b && t.isPunct(k, '(')) {
        const std::size_t close = t.matching(k);
        if (close == std::string_view::npos || close >= b)
          return Result::failure("cannot read the Modify clause", std::string(sql));
        k = close + 1;
      }
      std::vector<Edit> edits;
      // typeEdit() expects the column's name before its type, so the range starts at `a`. The
      // rendering below starts at `from`, which leaves the name out and still takes in the edit.
      if (d.oracleTypes) t.typeEdit(a, k, edits);
      const std::string type = t.render(from, k, edits);
      // `Name Varchar2(40) Not Null` gives `ALTER COLUMN Name TYPE Varchar(40) USING
      // Name::Varchar(40)` and then `ALTER COLUMN Name SET NOT NULL`. The Using cast is explicit
      // because PostgreSQL changes a type by itself only where an implicit or assignment cast
      // exists.
      parts.push_back("ALTER COLUMN " + col + " TYPE " + type + " USING " + col + "::" + type);
    }
    while (k < b) {
      if (t.isWord(k, "CONSTRAINT") && t.isName(k + 1)) {
        // The constraint's name is dropped, since SET NOT NULL takes none; the clause after it is
        // read on the next turn.
        k += 2;
      } else if (t.isWord(k, "NOT") && t.isWord(k + 1, "NULL")) {
        parts.push_back("ALTER COLUMN " + col + " SET NOT NULL");
        k += 2;
      } else if (t.isWord(k, "NULL")) {
        parts.push_back("ALTER COLUMN " + col + " DROP NOT NULL");
        ++k;
      } else if (t.isWord(k, "DEFAULT")) {
        std::size_t e = k + 1;
        int depth = 0;
        // The default's expression runs to the next clause word outside parentheses, so the Null
        // in `Coalesce(Null, 0)` does not cut it short.
        while (e < b && !(depth == 0 && (t.isWord(e, "NOT") || t.isWord(e, "NULL") || t.isWord(e, "CONSTRAINT")))) {
          if (t.isPunct(e, '(')) ++depth;
          if (t.isPunct(e, ')')) --depth;
          ++e;
        }
        if (e == k + 1) return Result::failure("cannot read the Modify clause", std::string(sql));
        parts.push_back("ALTER COLUMN " + col + " SET DEFAULT " + t.render(k + 1, e));
        k = e;
      } else {
        return Result::failure("cannot read the Modify clause", std::string(sql));
      }
    }
  }
  // Reached when the list could not be split, or when its elements name columns without changing
  // anything.
  if (parts.empty()) return Result::failure("cannot read the Modify clause", std::string(sql));
  std::string s = "ALTER TABLE " + table + " ";
  for (std::size_t k = 0; k < parts.size(); ++k) s += (k ? ", " : "") + parts[k];
  out.push_back(std::move(s));
  return {};
}

}  // namespace

// Tokens come out in source order and do not overlap; blanks and comments give none. Each branch
// moves `i` forward, so malformed text ends the scan too.
std::vector<Token> scan(std::string_view s) {
  std::vector<Token> out;
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto push = [&](K k, std::size_t from, std::size_t to) { out.push_back({k, from, to - from}); };
  while (i < n) {
    const unsigned char c = s[i];
    if (std::isspace(c)) { ++i; continue; }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const std::size_t e = s.find("*/", i + 2);
      // A comment that is never closed swallows the rest of the text.
      i = e == std::string_view::npos ? n : e + 2;
      continue;
    }
    if (c == '\'') { const std::size_t e = skipQuoted(s, i, '\'', false); push(K::String, i, e); i = e; continue; }
    if (c == '"') { const std::size_t e = skipQuoted(s, i, '"', false); push(K::QuotedName, i, e); i = e; continue; }
    // This must come before the test for words: otherwise the E would become a word and its string
    // would be read without backslash escapes.
    if ((c == 'E' || c == 'e') && i + 1 < n && s[i + 1] == '\'') {
      const std::size_t e = skipQuoted(s, i + 1, '\'', true);
      push(K::String, i, e);
      i = e;
      continue;
    }
    if (c == '$') {
      // $tag$ ... $tag$ (PostgreSQL), else $1 / $name parameters.
      std::size_t k = i + 1;
      // A digit after the '$' means a parameter such as $1, as a tag cannot begin with one.
      if (k < n && !std::isdigit(static_cast<unsigned char>(s[k]))) {
        while (k < n && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '_')) ++k;
        if (k < n && s[k] == '$') {
          const std::string_view tag = s.substr(i, k - i + 1);
          // Only the same tag closes the text, so a $b$ inside $a$ ... $a$ is content. With `$$`
          // the tag is the two signs alone.
          const std::size_t e = s.find(tag, k + 1);
          const std::size_t end = e == std::string_view::npos ? n : e + tag.size();
          push(K::String, i, end);
          i = end;
          continue;
        }
      }
      k = i + 1;
      while (k < n && wordChar(s[k])) ++k;
      // A '$' with no word characters after it is plain punctuation.
      push(k > i + 1 ? K::Param : K::Punct, i, k);
      i = k;
      continue;
    }
    if (c == '?') {
      // `?1` becomes one token of length 2, which dollarPlaceholders() tells by its length from a
      // bare `?` and leaves alone.
      std::size_t k = i + 1;
      while (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
      push(K::Param, i, k);
      i = k;
      continue;
    }
    if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      std::size_t k = i;
      while (k < n && (std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == '.')) ++k;
      if (k < n && (s[k] == 'e' || s[k] == 'E')) {
        std::size_t e = k + 1;
        if (e < n && (s[e] == '+' || s[e] == '-')) ++e;
        // The exponent belongs to the number only if a digit follows: `2e+5` is one token, while
        // `2e+` gives the number 2, the word e and a '+'.
        if (e < n && std::isdigit(static_cast<unsigned char>(s[e]))) {
          k = e;
          while (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
        }
      }
      push(K::Number, i, k);
      i = k;
      continue;
    }
    if (wordStart(c)) {
      std::size_t k = i + 1;
      while (k < n && wordChar(s[k])) ++k;
      push(K::Word, i, k);
      i = k;
      continue;
    }
    // Whatever is left becomes tokens of one character, so `<=` and `::` take two each.
    push(K::Punct, i, i + 1);
    ++i;
  }
  return out;
}

StatementKind classify(std::string_view sql) {
  const std::vector<Token> t = scan(sql);
  // Leading parentheses are skipped so that `(Select ...) Union ...` counts as a read.
  std::size_t i = 0;
  while (i < t.size() && t[i].kind == K::Punct && sql[t[i].pos] == '(') ++i;
  // Empty text, or text that does not begin with a word, falls to Write, as does any first word
  // not listed below.
  if (i >= t.size() || t[i].kind != K::Word) return StatementKind::Write;
  const std::string_view w = t[i].text(sql);
  for (const char* r : {"SELECT", "WITH", "VALUES", "EXPLAIN", "SHOW", "PRAGMA"})
    if (iequals(w, r)) return StatementKind::Read;
  for (const char* r : {"CREATE", "DROP", "ALTER", "TRUNCATE", "RENAME", "COMMENT", "GRANT", "REVOKE"})
    if (iequals(w, r)) return StatementKind::Definition;
  // PostgreSQL and SQLite take End as another spelling of Commit.
  if (iequals(w, "COMMIT") || iequals(w, "END")) return StatementKind::Commit;
  if (iequals(w, "ROLLBACK")) {
    std::size_t j = i + 1;
    if (j < t.size() && iequals(t[j].text(sql), "WORK")) ++j;
    // Rollback To goes back to a savepoint and leaves the transaction open, so it must not count
    // as the transaction's end.
    return j < t.size() && iequals(t[j].text(sql), "TO") ? StatementKind::Write : StatementKind::Rollback;
  }
  return StatementKind::Write;
}

std::string dollarPlaceholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  std::size_t at = 0;
  int n = 0;
  for (const Token& t : scan(sql)) {
    // `A = ? And B = '?' And C = ?` becomes `A = $1 And B = '?' And C = $2`: the quoted mark lies
    // inside a String token and is not counted.
    if (t.kind != K::Param || t.len != 1 || sql[t.pos] != '?') continue;
    out.append(sql.substr(at, t.pos - at));
    out += '$';
    out += std::to_string(++n);
    at = t.end();
  }
  out.append(sql.substr(at));
  return out;
}

bool isSafeName(std::string_view name) {
  // A quoted name is accepted as one piece without any inner quote, so neither a doubled quote nor
  // `"a"."b"` passes.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    return name.substr(1, name.size() - 2).find('"') == std::string_view::npos;
  bool partStart = true;
  for (unsigned char c : name) {
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
      continue;
    }
    // Each part between dots must start like a word: `app.t1` passes, `app.1t` does not.
    if (partStart ? !wordStart(c) : !wordChar(c)) return false;
    partStart = false;
  }
  // Still being at the start of a part means the name was empty or ended in a dot.
  return !partStart;
}

namespace {

bool sameName(const std::string& a, const std::string& b) { return iequals(a, b); }

bool isKey(const WriteLayout& layout, const std::string& column) {
  return std::any_of(layout.key.begin(), layout.key.end(), [&](const std::string& k) { return sameName(k, column); });
}

bool isInsertOnly(const WriteLayout& layout, const std::string& column) {
  return std::any_of(layout.insertOnly.begin(), layout.insertOnly.end(),
                     [&](const std::string& k) { return sameName(k, column); });
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + v[i];
  return s;
}

}  // namespace

// A column that is both in the key and in insertOnly counts as key here and in keepsExisting().
bool updatesExisting(const WriteLayout& layout, const std::string& column) {
  return !isKey(layout, column) && !isInsertOnly(layout, column);
}

bool keepsExisting(const WriteLayout& layout, const std::string& column) {
  return layout.mode == WriteMode::Upsert && isInsertOnly(layout, column) && !isKey(layout, column);
}

// True when each written column is a key or insert-only, so that the upsert can add missing rows
// but changes none that exist.
bool updatesNothing(const WriteLayout& layout) {
  return layout.mode == WriteMode::Upsert &&
         std::none_of(layout.columns.begin(), layout.columns.end(),
                      [&](const std::string& c) { return updatesExisting(layout, c); });
}

Result checkWriteLayout(const WriteLayout& layout) {
  if (!isSafeName(layout.table)) return Result::failure("not a table name: " + layout.table);
  if (layout.columns.empty()) return Result::failure("no columns to write into " + layout.table);
  for (const std::string& c : layout.columns)
    if (!isSafeName(c)) return Result::failure("not a column name: " + c);
  if (layout.mode == WriteMode::Upsert) {
    if (layout.key.empty()) return Result::failure("an upsert into " + layout.table + " needs a key");
    for (const std::string& k : layout.key) {
      // The key's values are taken from the written row, so each key column has to be in it. The
      // match also covers the key's text, because the column names were tested above.
      if (std::none_of(layout.columns.begin(), layout.columns.end(), [&](const std::string& c) { return sameName(c, k); }))
        return Result::failure("key column " + k + " is not among the written columns");
    }
  }
  return {};
}

std::string insertStatement(const WriteLayout& layout) {
  std::string s = "INSERT INTO " + layout.table + " (" + joined(layout.columns) + ") VALUES (";
  // One placeholder per column, in the layout's order, so a row can be bound as it was added.
  for (std::size_t i = 0; i < layout.columns.size(); ++i) s += i ? ", ?" : "?";
  return s + ")";
}

std::string conflictClause(const WriteLayout& layout) {
  std::string set;
  // With columns Id, Name, Flag, key Id and insert-only Flag this gives `ON CONFLICT (Id) DO
  // UPDATE SET Name = excluded.Name`; `excluded` is the row that could not be inserted.
  for (const std::string& c : layout.columns)
    if (updatesExisting(layout, c)) set += (set.empty() ? "" : ", ") + c + " = excluded." + c;
  return "ON CONFLICT (" + joined(layout.key) + ") " + (set.empty() ? "DO NOTHING" : "DO UPDATE SET " + set);
}

std::string upsertStatement(const WriteLayout& layout) { return insertStatement(layout) + " " + conflictClause(layout); }

std::string nameList(const std::vector<std::string>& names) { return joined(names); }

// The values do not bind in row order: first the updated columns in the layout's order, then the
// key columns in the key's order. Insert-only columns take no placeholder.
std::string updateByKeyStatement(const WriteLayout& layout) {
  std::string set, where;
  for (const std::string& c : layout.columns)
    if (updatesExisting(layout, c)) set += (set.empty() ? "" : ", ") + c + " = ?";
  for (const std::string& k : layout.key) where += (where.empty() ? "" : " AND ") + k + " = ?";
  // Setting a key column to itself keeps the statement valid when there is nothing to update, and
  // the count of touched rows still shows whether the row exists. The key must not be empty here.
  if (set.empty()) set = layout.key.front() + " = " + layout.key.front();
  return "UPDATE " + layout.table + " SET " + set + " WHERE " + where;
}

const Dialect& passThroughDialect() {
  static const Dialect d{"pass-through", false, Dialect::Synonym::PublicView,
                         Dialect::AddList::OneStatement, Dialect::Modify::AlterColumn,
                         false, "", ""};
  return d;
}

Result rewriteStatement(const Dialect& d, std::string_view sql,
                        const std::function<std::string()>& quotedSchema,
                        std::vector<std::string>& out) {
  // Cleared first, and each failure below returns before anything is added, so `out` is empty
  // after a refusal.
  out.clear();
  // The dialect is recognised by its address, so this holds for the one object
  // passThroughDialect() returns and not for a copy.
  if (&d == &passThroughDialect()) {
    out.emplace_back(sql);
    return {};
  }
  const Text t(sql);

  if (t.isWord(0, "CREATE")) {
    std::size_t i = 1;
    const bool orReplace = t.isWord(i, "OR") && t.isWord(i + 1, "REPLACE");
    if (orReplace) i += 2;
    if (t.isWord(i, "PUBLIC") && t.isWord(i + 1, "SYNONYM")) {
      const std::size_t nameAt = i + 2, nameEnd = t.nameEnd(nameAt);
      const std::size_t targetAt = nameEnd + 1, targetEnd = t.nameEnd(targetAt);
      // The target must end the statement; anything after it, such as a database link, makes the
      // statement unreadable here.
      if (nameEnd == nameAt || !t.isWord(nameEnd, "FOR") || targetEnd == targetAt || targetEnd != t.size())
        return Result::failure("cannot read the Create Public Synonym statement", std::string(sql));
      if (d.publicSynonym == Dialect::Synonym::Refuse) return refuse(d.noPublicSynonym, sql);
      // The synonym's own name, unqualified: public synonyms live in public.
      const std::string name(t.at(nameEnd - 1));
      std::string target = t.render(targetAt, targetEnd);
      // A target of one token has no schema and is given the session's: with "app" as the schema,
      // `Create Public Synonym Cust For Cust` becomes `CREATE VIEW public.Cust AS SELECT * FROM
      // "app".Cust`. The callback is called only in this case.
      if (targetEnd == targetAt + 1) target = quotedSchema() + "." + target;
      out.push_back(std::string("CREATE ") + (orReplace ? "OR REPLACE " : "") + "VIEW public." + name +
                    " AS SELECT * FROM " + target);
      return {};
    }
    std::string s;
    out.push_back(d.oracleTypes && rewriteCreateTable(d, t, sql, s) ? s : std::string(sql));
    return {};
  }

  // A public synonym never kept its table from being dropped: the views in
  // public that stand for synonyms over the table go with it, in one unit
  // (the rebuild that drops a table names it again in its synonym
  // statement, which makes the view anew).
  if (d.publicSynonym == Dialect::Synonym::PublicView && t.isWord(0, "DROP") &&
      t.isWord(1, "TABLE") && t.size() > 2 && t.nameEnd(2) == t.size()) {
    // Only a bare `Drop Table name` gets here; with If Exists or Cascade the statement goes out as
    // it stands.
    const std::string table = t.render(2, t.size());
    // The name is placed in a string literal inside the block, so a quoted name is not handled
    // here and its Drop is sent alone.
    if (isSafeName(table) && table.find('"') == std::string::npos) {
      // A view depends on its table through its rewrite rule, often once per column, hence the
      // Distinct. to_regclass gives null for a table that does not exist, and the loop then finds
      // nothing.
      out.push_back(
          "DO $$ DECLARE v text; BEGIN FOR v IN SELECT DISTINCT c.relname FROM pg_depend d "
          "JOIN pg_rewrite w ON w.oid = d.objid JOIN pg_class c ON c.oid = w.ev_class "
          "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE d.refobjid = to_regclass('" +
          table +
          "') AND n.nspname = 'public' AND c.relkind = 'v' AND c.oid <> d.refobjid LOOP "
          "EXECUTE format('DROP VIEW public.%I', v); END LOOP; END $$");
      // The Drop has to follow the block, as PostgreSQL refuses to drop a table that views still
      // depend on.
      out.emplace_back(sql);
      return {};
    }
  }

  if (t.isWord(0, "DROP") && t.isWord(1, "PUBLIC") && t.isWord(2, "SYNONYM")) {
    // The size is tested as well because nameEnd(3) also gives 3 when no name follows.
    if (t.nameEnd(3) != t.size() || t.size() == 3)
      return Result::failure("cannot read the Drop Public Synonym statement", std::string(sql));
    if (d.publicSynonym == Dialect::Synonym::Refuse) return refuse(d.noPublicSynonym, sql);
    // Only the last part of the name is used, to match the view that the Create statement made.
    out.push_back("DROP VIEW public." + std::string(t.at(t.size() - 1)));
    return {};
  }

  if (t.isWord(0, "ALTER") && t.isWord(1, "TABLE")) {
    const std::size_t e = t.nameEnd(2);
    if (e > 2) {
      const std::string table = t.render(2, e);
      if (t.isWord(e, "ADD")) {
        // Constraints without a list are already portable.
        if (!t.isPunct(e + 1, '(') && t.isConstraint(e + 1)) {
          out.emplace_back(sql);
          return {};
        }
        return rewriteAdd(d, t, table, e + 1, out);
      }
      if (t.isWord(e, "MODIFY")) return rewriteModify(d, t, sql, table, e + 1, out);
    }
  }

  if (d.truncateAsDelete && t.isWord(0, "TRUNCATE") && t.isWord(1, "TABLE") && t.nameEnd(2) > 2) {
    // Options after the table's name are not carried over, since Delete has no place for them.
    out.push_back("DELETE FROM " + t.render(2, t.nameEnd(2)));
    return {};
  }

  out.emplace_back(sql);
  return {};
}

std::string wholeNumberType(const Dialect& d, int digits) {
  // A sized Numeric would round 2.5 to 3 before a check could refuse it, so a rounding engine gets
  // the type without a size and typeCheck() limits the digits.
  return d.numericRounds ? std::string("Numeric") : "Numeric(" + std::to_string(digits) + ")";
}

std::string typeCheck(const Dialect& d, std::string_view column, ValueKind kind, int width) {
  const std::string c(column);
  // The first value with too many digits: width 3 gives 1000, which the comparison below excludes.
  const std::string limit = "1" + std::string(static_cast<std::size_t>(std::max(width, 0)), '0');
  if (d.untypedColumns) {
    switch (kind) {
      case ValueKind::Text:
        // A NULL makes the comparison NULL, and a Check lets that pass. Without a width there is
        // nothing to limit, so no check is made.
        return width > 0 ? "Length(" + c + ") <= " + std::to_string(width) : std::string();
      case ValueKind::Whole: {
        // The column's numeric affinity has made an integer of every whole
        // value it could: what is left is a fraction, a text, a blob, or a
        // real it left alone. A fraction differs from its Cast to an
        // integer, and a text or a blob lies above any range of numbers, so
        // the two comparisons refuse what a test of Typeof() would, at a
        // fraction of the cost (SQLite judges the checks of every column of
        // every row). A whole real left alone would equal its Cast: the
        // library leaves none below 2^51 (older versions none beyond it
        // either), so only the widths past 15 digits test the type. The
        // range is a Between, not an Abs(), which fails on the lowest
        // integer instead of refusing it.
        const std::string nines(static_cast<std::size_t>(std::max(width, 0)), '9');
        // Width 3 gives -999 And 999; without a width the range is that of a 32-bit integer.
        const std::string range = width > 0 ? "-" + nines + " And " + nines : "-2147483648 And 2147483647";
        if (width <= 15) return c + " = Cast(" + c + " As Integer) And " + c + " Between " + range;
        return "Typeof(" + c + ") In ('integer', 'null') And " + c + " Between " + range;
      }
      case ValueKind::Real: return "Typeof(" + c + ") In ('integer', 'real', 'null')";
      case ValueKind::Date:
        // Datetime() gives NULL for text it cannot read as a date, so such text is refused while a
        // NULL in the column passes by the first test.
        return c + " Is Null Or (Typeof(" + c + ") = 'text' And Datetime(" + c + ") Is Not Null)";
    }
  }
  if (d.numericRounds && kind == ValueKind::Whole && width > 0)
    return c + " = Trunc(" + c + ") And Abs(" + c + ") < " + limit;
  // An empty text means that no check is needed, and the caller has to leave out the Check clause.
  return {};
}

const Dialect& dialectOf(Engine e) {
  switch (e) {
    case Engine::SQLite: return sqlite::dialect();
    case Engine::PostgreSQL: return postgres::dialect();
    // ODBC and None come here, so statements for them are not rewritten.
    default: return passThroughDialect();
  }
}

}  // namespace rt::db
