#pragma once
// Client-side filter expressions of the dataset: comparisons of fields with
// literals (' quoted, '' doubles a quote), LIKE with % and _, IS [NOT] NULL,
// IN (...), and/or/not and parentheses. Keywords are case-insensitive.
// The parser only builds the tree; the dataset binds it to its columns.
#include "db/Value.h"
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace db::filter {

enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

struct Node {
    enum class Kind { And, Or, Not, Compare, Like, IsNull, In, Field, Const };
    Kind kind = Kind::Const;
    CmpOp op = CmpOp::Eq;   // Compare
    bool negated = false;   // IS NOT NULL, NOT LIKE, NOT IN
    QString field;          // Field
    Value value;            // Const: QString, int64_t, Decimal, bool or NULL
    std::vector<std::unique_ptr<Node>> kids;  // operands / sub-expressions
};

// nullptr for a blank text; EDatabaseError for a malformed one.
std::unique_ptr<Node> parse(const QString &text);

// The comparison with its operands swapped (a < b  <=>  b > a).
CmpOp swapped(CmpOp op);

// SQL LIKE: '%' any run of characters, '_' any one character.
template <typename C, typename Fold>
bool likeMatch(const C *s, size_t n, const C *p, size_t m, Fold fold)
{
    constexpr size_t none = size_t(-1);
    size_t si = 0, pi = 0, starP = none, starS = 0;
    while (si < n) {
        if (pi < m && p[pi] == C('%')) {
            starP = ++pi;
            starS = si;
            continue;
        }
        if (pi < m && (p[pi] == C('_') || fold(p[pi]) == fold(s[si]))) {
            ++pi;
            ++si;
            continue;
        }
        if (starP != none) {
            pi = starP;
            si = ++starS;
            continue;
        }
        return false;
    }
    while (pi < m && p[pi] == C('%'))
        ++pi;
    return pi == m;
}

} // namespace db::filter
