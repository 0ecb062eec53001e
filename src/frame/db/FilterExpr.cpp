/*
 * Turns a dataset filter text into a Node tree by recursive descent with one token of lookahead.
 * advance() always leaves the next token in m_tok, and each parse level consumes tokens by calling
 * it. Precedence rises from OR to AND to NOT to predicates, so "a=1 or b=2 and c=3" groups as a=1
 * or (b=2 and c=3). Every lexing or parsing error throws EDatabaseError quoting the trimmed source
 * text. swapped mirrors a comparison for callers that find the field on the right-hand side.
 */
#include "db/FilterExpr.h"
#include "db/Exceptions.h"

namespace db::filter {
namespace {

// For String tokens, text already holds the unquoted value with doubled quotes collapsed.
struct Token {
    enum class T { End, Ident, String, Number, LParen, RParen, Comma, Op };
    T type = T::End;
    QString text;   // identifier / string value / number text / operator
};

// Keeps only a reference to the source text, so the text must outlive the parser; parse passes its
// own argument.
class Parser {
public:
    // Reading the first token here means lexing errors such as an unclosed quote can already throw
    // from the constructor.
    explicit Parser(const QString &s) : m_s(s) { advance(); }

    std::unique_ptr<Node> parseAll()
    {
        auto n = parseOr();
        // Anything left after a complete OR expression is an error, e.g. "a=1 b=2" stops at the
        // identifier b.
        if (m_tok.type != Token::T::End)
            fail(QStringLiteral("texto inesperado \"%1\"").arg(m_tok.text));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw EDatabaseError(QStringLiteral("Expressão de filtro inválida: %1 em \"%2\"").arg(why, m_s.trimmed()));
    }

    // A bracketed identifier never counts as a keyword, so [and] or [null] can name a field.
    bool isKeyword(const char *kw) const
    {
        return m_tok.type == Token::T::Ident && !m_bracketed
            && m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    void advance()
    {
        // Cleared for every token, so only the token just read from brackets is marked.
        m_bracketed = false;
        const qsizetype n = m_s.size();
        while (m_pos < n && m_s.at(m_pos).isSpace())
            ++m_pos;
        // Only blanks left gives an End token with empty text.
        m_tok = Token();
        if (m_pos >= n)
            return;
        const QChar c = m_s.at(m_pos);
        // Either quote character opens a string, and only the same character closes it. Doubling
        // it inside inserts one, e.g. 'it''s' becomes it's.
        if (c == QChar('\'') || c == QChar('"')) {
            const QChar q = c;
            ++m_pos;
            QString v;
            for (;;) {
                if (m_pos >= n)
                    fail(QStringLiteral("aspas não fechadas"));
                const QChar d = m_s.at(m_pos++);
                if (d == q) {
                    if (m_pos < n && m_s.at(m_pos) == q) {
                        v.append(q);
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                v.append(d);
            }
            m_tok = {Token::T::String, v};
            return;
        }
        if (c == QChar('[')) {
            // A bracketed name runs to the first ']' with no nesting, and its text is trimmed,
            // e.g. "[ Name ]" gives Name.
            const qsizetype end = m_s.indexOf(QChar(']'), m_pos + 1);
            if (end < 0)
                fail(QStringLiteral("colchete não fechado"));
            m_tok = {Token::T::Ident, m_s.mid(m_pos + 1, end - m_pos - 1).trimmed()};
            m_bracketed = true;
            m_pos = end + 1;
            return;
        }
        if (c == QChar('(')) { ++m_pos; m_tok = {Token::T::LParen, QStringLiteral("(")}; return; }
        if (c == QChar(')')) { ++m_pos; m_tok = {Token::T::RParen, QStringLiteral(")")}; return; }
        if (c == QChar(',')) { ++m_pos; m_tok = {Token::T::Comma, QStringLiteral(",")}; return; }
        // Recognises the two-character forms <>, <=, >= and !=. A lone '!' is rejected, and "=<"
        // lexes as '=' followed by '<'.
        if (c == QChar('<') || c == QChar('>') || c == QChar('=') || c == QChar('!')) {
            QString op(c);
            ++m_pos;
            if (m_pos < n) {
                const QChar d = m_s.at(m_pos);
                if ((c == QChar('<') && (d == QChar('>') || d == QChar('='))) || (c == QChar('>') && d == QChar('='))
                    || (c == QChar('!') && d == QChar('='))) {
                    op.append(d);
                    ++m_pos;
                }
            }
            if (op == QStringLiteral("!"))
                fail(QStringLiteral("operador \"!\""));
            m_tok = {Token::T::Op, op};
            return;
        }
        // A leading + or - belongs to the number only when a digit or dot follows it, so "-5" is
        // one Number token.
        const bool sign = (c == QChar('-') || c == QChar('+')) && m_pos + 1 < n
            && (m_s.at(m_pos + 1).isDigit() || m_s.at(m_pos + 1) == QChar('.'));
        if (c.isDigit() || sign || (c == QChar('.') && m_pos + 1 < n && m_s.at(m_pos + 1).isDigit())) {
            const qsizetype start = m_pos;
            if (sign)
                ++m_pos;
            // Digits and dots are collected freely here; parseOperand rejects more than one dot,
            // e.g. "1.2.3".
            while (m_pos < n && (m_s.at(m_pos).isDigit() || m_s.at(m_pos) == QChar('.')))
                ++m_pos;
            m_tok = {Token::T::Number, m_s.mid(start, m_pos - start)};
            return;
        }
        // Keywords come out as plain identifiers; the parser tells them apart with isKeyword.
        if (c.isLetter() || c == QChar('_')) {
            const qsizetype start = m_pos;
            while (m_pos < n && (m_s.at(m_pos).isLetterOrNumber() || m_s.at(m_pos) == QChar('_')))
                ++m_pos;
            m_tok = {Token::T::Ident, m_s.mid(start, m_pos - start)};
            return;
        }
        // Any other character, e.g. '#', ends the parse.
        fail(QStringLiteral("caractere \"%1\"").arg(c));
    }

    // Builds a binary And/Or node with the left operand as kids[0].
    std::unique_ptr<Node> combine(Node::Kind k, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = k;
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        // The loop makes OR left-associative: "a or b or c" becomes Or(Or(a, b), c).
        while (isKeyword("or")) {
            advance();
            left = combine(Node::Kind::Or, std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isKeyword("and")) {
            advance();
            left = combine(Node::Kind::And, std::move(left), parseNot());
        }
        return left;
    }

    std::unique_ptr<Node> parseNot()
    {
        // NOT is a recursive prefix, so "not not x" is accepted, and it binds tighter than AND.
        if (isKeyword("not")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Not;
            n->kids.push_back(parseNot());
            return n;
        }
        return parsePredicate();
    }

    std::unique_ptr<Node> parsePredicate()
    {
        // A parenthesised group restarts at OR level and is returned as its own tree, with no
        // extra node.
        if (m_tok.type == Token::T::LParen) {
            advance();
            auto inner = parseOr();
            if (m_tok.type != Token::T::RParen)
                fail(QStringLiteral("falta \")\""));
            advance();
            return inner;
        }
        auto left = parseOperand();
        // A comparison takes exactly two operands with no chaining. In "a<b<c" the second '<' is
        // left over and parseAll fails.
        if (m_tok.type == Token::T::Op) {
            const QString op = m_tok.text;
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Compare;
            // The final else covers ">=", the only other text the lexer can produce for an Op
            // token.
            if (op == QStringLiteral("=")) n->op = CmpOp::Eq;
            else if (op == QStringLiteral("<>") || op == QStringLiteral("!=")) n->op = CmpOp::Ne;
            else if (op == QStringLiteral("<")) n->op = CmpOp::Lt;
            else if (op == QStringLiteral(">")) n->op = CmpOp::Gt;
            else if (op == QStringLiteral("<=")) n->op = CmpOp::Le;
            else n->op = CmpOp::Ge;
            n->kids.push_back(std::move(left));
            n->kids.push_back(parseOperand());
            return n;
        }
        // Handles "x not like ..." and "x not in (...)". NOT after an operand must be followed by
        // LIKE or IN.
        bool negated = false;
        if (isKeyword("not")) {
            advance();
            negated = true;
            if (!isKeyword("like") && !isKeyword("in"))
                fail(QStringLiteral("esperado LIKE ou IN depois de NOT"));
        }
        // kids[0] is the tested operand and kids[1] the pattern; the pattern may be a field as
        // well as a literal.
        if (isKeyword("like")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Like;
            n->negated = negated;
            n->kids.push_back(std::move(left));
            n->kids.push_back(parseOperand());
            return n;
        }
        // kids[0] is the tested operand and the rest are the list items in order. "x in ()" fails,
        // because parseOperand meets ')'.
        if (isKeyword("in")) {
            advance();
            if (m_tok.type != Token::T::LParen)
                fail(QStringLiteral("falta \"(\" depois de IN"));
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::In;
            n->negated = negated;
            n->kids.push_back(std::move(left));
            for (;;) {
                n->kids.push_back(parseOperand());
                if (m_tok.type == Token::T::Comma) {
                    advance();
                    continue;
                }
                if (m_tok.type != Token::T::RParen)
                    fail(QStringLiteral("falta \")\""));
                advance();
                break;
            }
            return n;
        }
        // IS [NOT] NULL keeps only the tested operand as its single child.
        if (isKeyword("is")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::IsNull;
            if (isKeyword("not")) {
                n->negated = true;
                advance();
            }
            if (!isKeyword("null"))
                fail(QStringLiteral("esperado NULL depois de IS"));
            advance();
            n->kids.push_back(std::move(left));
            return n;
        }
        // A bare operand: a Boolean field (or TRUE/FALSE) standing for itself.
        auto n = std::make_unique<Node>();
        // A bare operand is rewritten as operand = TRUE, e.g. "Active" becomes Active = true and
        // "not Active" becomes Not(Active = true).
        n->kind = Node::Kind::Compare;
        n->op = CmpOp::Eq;
        n->kids.push_back(std::move(left));
        auto t = std::make_unique<Node>();
        t->kind = Node::Kind::Const;
        t->value = Value(true);
        n->kids.push_back(std::move(t));
        return n;
    }

    std::unique_ptr<Node> parseOperand()
    {
        // Turns exactly one token into a Field or Const leaf, then advances past it.
        auto n = std::make_unique<Node>();
        switch (m_tok.type) {
        case Token::T::String:
            n->kind = Node::Kind::Const;
            n->value = Value(m_tok.text);
            break;
        case Token::T::Number: {
            n->kind = Node::Kind::Const;
            const QString &t = m_tok.text;
            const qsizetype dot = t.indexOf(QChar('.'));
            // Rejects numbers with more than one dot; they were lexed whole.
            if (t.count(QChar('.')) > 1)
                fail(QStringLiteral("número \"%1\"").arg(t));
            // Without a dot the number becomes an int64. A value out of range, e.g. 20 nines,
            // makes toLongLong fail.
            if (dot < 0) {
                bool ok = false;
                const qlonglong v = t.toLongLong(&ok);
                if (!ok)
                    fail(QStringLiteral("número \"%1\"").arg(t));
                n->value = Value(int64_t(v));
            } else {
                // The scale is the number of digits after the dot, e.g. "12.50" gives scale 2 and
                // "5." gives scale 0.
                const int scale = int(t.size() - dot - 1);
                try {
                    n->value = Value(Decimal::parse(t, scale));
                } catch (const EConvertError &) {
                    fail(QStringLiteral("número \"%1\"").arg(t));
                }
            }
            break;
        }
        case Token::T::Ident:
            // NULL is a Const left with a default-constructed Value.
            if (isKeyword("null")) {
                n->kind = Node::Kind::Const;
            } else if (isKeyword("true") || isKeyword("false")) {
                n->kind = Node::Kind::Const;
                // TRUE and FALSE become boolean constants.
                n->value = Value(isKeyword("true"));
            } else if (isKeyword("and") || isKeyword("or") || isKeyword("not") || isKeyword("like")
                       || isKeyword("is") || isKeyword("in")) {
                // A keyword where a value is expected, e.g. "a = and", is reported by name.
                fail(QStringLiteral("esperado um campo ou valor antes de \"%1\"").arg(m_tok.text));
            } else {
                n->kind = Node::Kind::Field;
                n->field = m_tok.text;
            }
            break;
        // The text ended where an operand was required, e.g. "a =".
        case Token::T::End:
            fail(QStringLiteral("expressão incompleta"));
        default:
            fail(QStringLiteral("esperado um campo ou valor em vez de \"%1\"").arg(m_tok.text));
        }
        // Consumes the operand's token; every error path above has already thrown.
        advance();
        return n;
    }

    const QString &m_s;
    qsizetype m_pos = 0;
    Token m_tok;
    bool m_bracketed = false;
};

} // namespace

std::unique_ptr<Node> parse(const QString &text)
{
    // A blank filter yields no tree rather than an error.
    if (text.trimmed().isEmpty())
        return nullptr;
    Parser p(text);
    return p.parseAll();
}

CmpOp swapped(CmpOp op)
{
    // Only the ordering operators change; Eq and Ne read the same with the operands swapped.
    switch (op) {
    case CmpOp::Lt: return CmpOp::Gt;
    case CmpOp::Gt: return CmpOp::Lt;
    case CmpOp::Le: return CmpOp::Ge;
    case CmpOp::Ge: return CmpOp::Le;
    default: return op;
    }
}

} // namespace db::filter
