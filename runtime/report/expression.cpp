/*
 * Parses expression text into a tree of nodes and computes the tree's value for a scope. A
 * recursive-descent parser reads one token ahead, with one method per level of precedence from
 * "or" down to single values, and binds column names to indexes. Errors travel as exceptions
 * inside the parser and end in Expression::parse(), which keeps them as a text with a position.
 * The tree is not changed once built, and eval() walks it recursively, taking the row, the group's
 * range and the page numbers from the scope. Depth is limited during parsing, so the later walks
 * need no check of their own.
 */
#include "runtime/report/expression.h"

#include <algorithm>

#include <QSet>

#include <stdexcept>

namespace rt::report {

// `value` serves literals and `column` column references. `a` is the operand of a unary operator
// or the argument of an aggregate, and `b` the right side of a binary operator. eval() follows
// these pointers unchecked, so a new operator must be built with the operands it reads.
struct Expression::Node {
  enum class Op {
    Literal, Column, Neg, Not, And, Or, Add, Sub, Mul, Div,
    Eq, Ne, Lt, Le, Gt, Ge, Today, Page, PageCount, Sum, Count, CountDistinct
  };
  Op op = Op::Literal;
  Datum value;
  int column = -1;
  int depth = 1;  // of the tree below and including this node
  std::shared_ptr<const Node> a, b;
};

namespace {

using Node = Expression::Node;
using Op = Node::Op;
using NodeP = std::shared_ptr<const Node>;

// The text for the user is in `message`; what() gives just a fixed word. Positions count
// characters from 1.
struct ParseError : std::runtime_error {
  ParseError(const QString& m, int pos)
      : std::runtime_error("parse"), message(m), position(pos) {}
  QString message;
  int position;
};

struct Token {
  enum Kind { End, Number, Text, Word, Symbol } kind = End;
  QString text;
  double number = 0;
  int pos = 0;  // 1-based
};

// Parsing, evaluating and releasing a tree recurse once per level, so the
// nesting is bounded well below what the stack holds.
constexpr int kMaxDepth = 256;

// Keeps references to the text and the column names, so both must outlive it. `tok_` is the token
// not yet consumed: a method looks at it and calls advance() to accept it. The constructor reads
// the first token and can therefore already throw.
class Parser {
 public:
  Parser(const QString& s, const QStringList& columns) : s_(s), columns_(columns) { advance(); }

  NodeP parseAll() {
    NodeP n = orExpr();
    // Catches what is left after a complete expression: "1 2" fails with "unexpected '2'" at
    // position 3.
    if (tok_.kind != Token::End) fail("unexpected " + describe(tok_));
    return n;
  }
  bool usesPage = false;

 private:
  [[noreturn]] void fail(const QString& what) { throw ParseError(what, tok_.pos); }
  [[noreturn]] void tooDeep() {
    fail(QString("the expression nests deeper than %1 levels").arg(kMaxDepth));
  }

  // Counts one level of the parser's own recursion while in scope (a
  // parenthesis, a "not" or a "-" nests without making a node of its own).
  struct Nested {
    explicit Nested(Parser& p) : p(p) {
      // When this throws, the destructor does not run and the count stays raised. That does no
      // harm because the error ends the parse and the parser is dropped.
      if (++p.nesting_ > kMaxDepth) p.tooDeep();
    }
    ~Nested() { --p.nesting_; }
    Parser& p;
  };

  static QString describe(const Token& t) {
    switch (t.kind) {
      case Token::End: return "end of the expression";
      case Token::Text: return "text '" + t.text + "'";
      default: return "'" + t.text + "'";
    }
  }

  void advance() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    tok_ = Token{};
    // Set before the token is read, so an error inside it points at its beginning.
    tok_.pos = static_cast<int>(i_) + 1;
    if (i_ >= s_.size()) return;
    const QChar c = s_[i_];
    if (c.isDigit() || (c == '.' && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
      qsizetype j = i_;
      while (j < s_.size() && (s_[j].isDigit() || s_[j] == '.')) ++j;
      tok_.kind = Token::Number;
      tok_.text = s_.mid(i_, j - i_);
      bool ok = false;
      tok_.number = tok_.text.toDouble(&ok);
      if (!ok) fail("malformed number '" + tok_.text + "'");
      i_ = j;
      return;
    }
    if (c == '\'' || c == '"') {
      qsizetype j = i_ + 1;
      QString text;
      // Runs to the closing quote of the kind that opened the text, so the other kind may stand
      // inside: both "it's" and 'it''s' give it's.
      for (;;) {
        if (j >= s_.size()) fail(QString("text begun with %1 is not closed").arg(c));
        if (s_[j] == c) {
          if (j + 1 < s_.size() && s_[j + 1] == c) {  // a doubled quote stands for itself
            text += c;
            j += 2;
            continue;
          }
          break;
        }
        text += s_[j++];
      }
      tok_.kind = Token::Text;
      tok_.text = text;
      i_ = j + 1;
      return;
    }
    if (c.isLetter() || c == '_') {
      qsizetype j = i_;
      // A minus sign ends a word, so "a-b" is a subtraction and not a name.
      while (j < s_.size() && (s_[j].isLetterOrNumber() || s_[j] == '_' || s_[j] == '#' ||
                               s_[j] == '$'))
        ++j;
      tok_.kind = Token::Word;
      tok_.text = s_.mid(i_, j - i_);
      i_ = j;
      return;
    }
    // Tried before the single characters, as "<=" would otherwise be split into "<" and "=".
    for (const char* two : {"<>", "<=", ">=", "!="}) {
      if (s_.mid(i_, 2) == QLatin1String(two)) {
        tok_.kind = Token::Symbol;
        tok_.text = QString::fromLatin1(two);
        i_ += 2;
        return;
      }
    }
    if (QString("=<>+-*/(),").contains(c)) {
      tok_.kind = Token::Symbol;
      tok_.text = c;
      ++i_;
      return;
    }
    fail(QString("unexpected character '%1'").arg(c));
  }

  bool isWord(const char* w) const {
    return tok_.kind == Token::Word && tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  bool isSymbol(const char* s) const {
    return tok_.kind == Token::Symbol && tok_.text == QLatin1String(s);
  }
  void expect(const char* s) {
    if (!isSymbol(s)) fail(QString("expected %1 but found %2").arg(s, describe(tok_)));
    advance();
  }

  NodeP make(Op op, NodeP a = {}, NodeP b = {}) {
    auto n = std::make_shared<Node>();
    n->op = op;
    // A leaf has depth 1, and a node is one deeper than its deeper child. In "1 + 1 + 1" the first
    // sum has depth 2 and the second 3, so a chain of 256 terms just fits and one more is refused,
    // though the parser itself loops over it.
    n->depth = 1 + std::max(a ? a->depth : 0, b ? b->depth : 0);
    // A long chain of "+" nests as deep as it is long.
    if (n->depth > kMaxDepth) tooDeep();
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  }

  NodeP orExpr() {
    // Counted here because each parenthesis and each aggregate argument comes back through this
    // method.
    Nested level(*this);
    NodeP n = andExpr();
    while (isWord("or")) {
      advance();
      n = make(Op::Or, n, andExpr());
    }
    return n;
  }
  NodeP andExpr() {
    NodeP n = notExpr();
    while (isWord("and")) {
      advance();
      n = make(Op::And, n, notExpr());
    }
    return n;
  }
  NodeP notExpr() {
    // "not" binds looser than a comparison, so "not a = b" means not (a = b).
    if (isWord("not")) {
      Nested level(*this);
      advance();
      return make(Op::Not, notExpr());
    }
    return comparison();
  }
  NodeP comparison() {
    NodeP n = sum();
    static const std::pair<const char*, Op> ops[] = {{"=", Op::Eq},  {"<>", Op::Ne}, {"!=", Op::Ne},
                                                     {"<=", Op::Le}, {">=", Op::Ge}, {"<", Op::Lt},
                                                     {">", Op::Gt}};
    for (const auto& [sym, op] : ops) {
      if (isSymbol(sym)) {
        advance();
        // Takes at most one comparison. In "a < b < c" the second "<" is left over and is reported
        // as unexpected.
        return make(op, n, sum());
      }
    }
    return n;
  }
  // One level of left-associative operators, each over `next`.
  NodeP binary(NodeP (Parser::*next)(), std::initializer_list<std::pair<const char*, Op>> ops) {
    NodeP n = (this->*next)();
    for (;;) {
      bool found = false;
      for (const auto& [sym, op] : ops) {
        if (isSymbol(sym)) {
          advance();
          // The tree so far becomes the left side, which groups from the left: 10 - 4 - 3 is (10 -
          // 4) - 3 = 3. After a match the outer loop tries the operators from the start again, so
          // "+" and "-" mix freely.
          n = make(op, n, (this->*next)());
          found = true;
          break;
        }
      }
      if (!found) return n;
    }
  }
  NodeP sum() { return binary(&Parser::product, {{"+", Op::Add}, {"-", Op::Sub}}); }
  NodeP product() { return binary(&Parser::unary, {{"*", Op::Mul}, {"/", Op::Div}}); }
  NodeP unary() {
    if (isSymbol("-")) {
      Nested level(*this);
      advance();
      // Calls itself, so "--1" is accepted. The sign binds tighter than "*": "-a * b" is (-a) * b.
      return make(Op::Neg, unary());
    }
    return primary();
  }
  NodeP literal(Datum d) {
    auto n = std::make_shared<Node>();
    n->value = std::move(d);
    // The caller has already built `d` from the current token, so the token can be passed now.
    advance();
    return n;
  }
  NodeP primary() {
    switch (tok_.kind) {
      case Token::Number: return literal(Datum::number(tok_.number));
      case Token::Text: return literal(Datum::text(tok_.text));
      case Token::End: fail("expected a value but the expression ends");
      case Token::Symbol:
        if (isSymbol("(")) {
          advance();
          NodeP n = orExpr();
          expect(")");
          return n;
        }
        fail("expected a value but found " + describe(tok_));
      case Token::Word: break;
    }
    if (isWord("true")) return literal(Datum::boolean(true));
    if (isWord("false")) return literal(Datum::boolean(false));
    if (isWord("null")) return literal(Datum());
    // Copied because advance() overwrites the token, while its name and position are still needed
    // for the lookup or the error.
    const Token word = tok_;
    advance();
    // The parenthesis decides between function and column, so a column called "count" can still be
    // used by its bare name.
    if (isSymbol("(")) return call(word);
    for (int i = 0; i < columns_.size(); ++i) {
      if (columns_[i].compare(word.text, Qt::CaseInsensitive) == 0) {
        auto n = std::make_shared<Node>();
        n->op = Op::Column;
        // Stores the index and not the name, so rows evaluated later must have their columns in
        // the order of the list given to parse().
        n->column = i;
        return n;
      }
    }
    throw ParseError("unknown column '" + word.text + "'", word.pos);
  }
  NodeP call(const Token& name) {
    advance();  // (
    static const std::pair<const char*, Op> none[] = {
        {"today", Op::Today}, {"now", Op::Today}, {"page", Op::Page}, {"pagecount", Op::PageCount}};
    for (const auto& [fn, op] : none) {
      if (name.text.compare(QLatin1String(fn), Qt::CaseInsensitive) == 0) {
        expect(")");
        // Noted for the whole expression, wherever the call stands in it, and handed on by
        // parse().
        if (op == Op::Page || op == Op::PageCount) usesPage = true;
        return make(op);
      }
    }
    for (const auto& [fn, op] : {std::pair{"sum", Op::Sum}, std::pair{"count", Op::Count},
                                 std::pair{"countdistinct", Op::CountDistinct}}) {
      if (name.text.compare(QLatin1String(fn), Qt::CaseInsensitive) == 0) {
        // An aggregate runs its argument over every row of the group; one
        // inside another would run it rows times rows.
        if (inAggregate_)
          throw ParseError("the aggregate '" + name.text + "' cannot stand inside another",
                           name.pos);
        inAggregate_ = true;
        NodeP arg = orExpr();
        // Cleared after the argument, so aggregates may stand side by side, as in "sum(a) /
        // count(b)". An error leaves it set, but then the parser is not used again.
        inAggregate_ = false;
        expect(")");
        return make(op, arg);
      }
    }
    throw ParseError("unknown function '" + name.text + "'", name.pos);
  }

  const QString& s_;
  const QStringList& columns_;
  qsizetype i_ = 0;
  Token tok_;
  int nesting_ = 0;
  bool inAggregate_ = false;
};

bool isNumeric(const Datum& d) {
  // Null is not numeric, which is how a null operand makes arithmetic give null in eval().
  return d.kind() == Datum::Kind::Number || d.kind() == Datum::Kind::Bool;
}

// A comparison's two sides made alike: a date against a text reads the
// text as a date.
int compareForTest(const Datum& a, const Datum& b) {
  // A text that is no date becomes null here and sorts before the date, so a date compared with it
  // is unequal and greater.
  if (a.kind() == Datum::Kind::DateTime && b.kind() == Datum::Kind::Text)
    return Datum::compare(a, Datum::dateTime(parseDateTime(b.toText())));
  if (b.kind() == Datum::Kind::DateTime && a.kind() == Datum::Kind::Text)
    return Datum::compare(Datum::dateTime(parseDateTime(a.toText())), b);
  return Datum::compare(a, b);
}

Datum eval(const Node& n, const Scope& s) {
  switch (n.op) {
    case Op::Literal: return n.value;
    case Op::Column:
      // Without a row, or with one shorter than the index, a column is null.
      if (!s.row || n.column >= static_cast<int>(s.row->size())) return {};
      return (*s.row)[n.column];
    // A time set in the scope lets several evaluations agree on one moment; without it the clock
    // is read at each call.
    case Op::Today: return Datum::dateTime(s.now.isValid() ? s.now : QDateTime::currentDateTime());
    case Op::Page: return Datum::number(s.page);
    case Op::PageCount: return Datum::number(s.pageCount);
    case Op::Sum:
    case Op::Count:
    case Op::CountDistinct: {
      double total = 0;
      QSet<QString> seen;
      // A copy, so that the argument sees another row on each pass while the page numbers and the
      // time stay as they were.
      Scope inner = s;
      // Both ends are included. An empty range or a scope without `rowAt` skips the loop, and the
      // aggregate is 0.
      for (int i = s.first; i <= s.last && s.rowAt; ++i) {
        inner.row = &s.rowAt(i);
        const Datum v = eval(*n.a, inner);
        if (n.op == Op::CountDistinct) {
          // Values are told apart by their plain text, so the number 1 and the text "1" count
          // once. Nulls are not counted.
          if (!v.isNull()) seen.insert(v.toText());
        } else if (n.op == Op::Count) {
          total += v.isNull() ? 0 : 1;
        } else {
          // Nulls and texts add 0, since toNumber() gives 0 for them.
          total += v.toNumber();
        }
      }
      return Datum::number(n.op == Op::CountDistinct ? static_cast<double>(seen.size()) : total);
    }
    case Op::Neg: {
      const Datum v = eval(*n.a, s);
      return isNumeric(v) ? Datum::number(-v.toNumber()) : Datum();
    }
    case Op::Not: return Datum::boolean(!eval(*n.a, s).toBool());
    // Null and text count as false, so the logical operators give true or false and not null: "not
    // null" is true. The right side is not evaluated when the left one decides.
    case Op::And: return Datum::boolean(eval(*n.a, s).toBool() && eval(*n.b, s).toBool());
    case Op::Or: return Datum::boolean(eval(*n.a, s).toBool() || eval(*n.b, s).toBool());
    default: break;
  }
  const Datum a = eval(*n.a, s);
  const Datum b = eval(*n.b, s);
  switch (n.op) {
    case Op::Add:
      // One text is enough to make "+" join, and grouping from the left shows: 1 + 2 + 'a' gives
      // "3a", but 'a' + 1 + 2 gives "a12".
      if (a.kind() == Datum::Kind::Text || b.kind() == Datum::Kind::Text)
        return Datum::text(a.toText() + b.toText());
      [[fallthrough]];
    case Op::Sub:
    case Op::Mul:
    case Op::Div: {
      if (!isNumeric(a) || !isNumeric(b)) return {};
      const double x = a.toNumber(), y = b.toNumber();
      switch (n.op) {
        case Op::Add: return Datum::number(x + y);
        case Op::Sub: return Datum::number(x - y);
        case Op::Mul: return Datum::number(x * y);
        // Dividing by zero gives null, which keeps infinities out of the report.
        default: return y == 0 ? Datum() : Datum::number(x / y);
      }
    }
    default: break;
  }
  // Nulls are settled before the ordering: null = null is true, null <> 5 is true, and "<", "<=",
  // ">" and ">=" with a null on either side are false, even null <= null.
  if (a.isNull() || b.isNull())
    return Datum::boolean(n.op == Op::Eq ? a.isNull() && b.isNull()
                                         : n.op == Op::Ne && a.isNull() != b.isNull());
  const int c = compareForTest(a, b);
  switch (n.op) {
    case Op::Eq: return Datum::boolean(c == 0);
    case Op::Ne: return Datum::boolean(c != 0);
    case Op::Lt: return Datum::boolean(c < 0);
    case Op::Le: return Datum::boolean(c <= 0);
    case Op::Gt: return Datum::boolean(c > 0);
    case Op::Ge: return Datum::boolean(c >= 0);
    default: return {};
  }
}

}  // namespace

Expression Expression::parse(const QString& text, const QStringList& columns) {
  Expression e;
  e.text_ = text;
  try {
    // Inside the try block because reading the first token can fail already. After an error
    // `root_` stays empty and `error_` tells why.
    Parser p(text, columns);
    e.root_ = p.parseAll();
    e.usesPage_ = p.usesPage;
  } catch (const ParseError& err) {
    e.error_ = QString("%1 at position %2").arg(err.message).arg(err.position);
  }
  return e;
}

Datum Expression::evaluate(const Scope& scope) const {
  // An expression that did not parse evaluates to null.
  return root_ ? eval(*root_, scope) : Datum();
}

}  // namespace rt::report
