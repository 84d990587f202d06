// plural.cpp - a catalog's Plural-Forms formula ("nplurals=2; plural=n != 1;")
// parsed and evaluated as gettext does: C's operators on unsigned numbers,
// "?:", "&&" and "||" evaluating only the operand they need. A formula
// gettext would take a fault in (a division by zero, which glibc answers
// with SIGFPE) or could not parse answers -1 here, so the caller can fall
// back to English instead.
#include "i18n/plural.h"

#include <cctype>
#include <cstddef>
#include <cstring>

namespace {

// Deeper nesting than any real formula has: refused rather than recursed.
constexpr int kMaxDepth = 64;

// Where the parse is in the formula, the count it evaluates for, and
// whether it has failed; `live` in the functions below is false inside an
// operand that gettext would not evaluate, where a zero divisor is no fault.
struct Formula {
    const char* at;
    std::uint64_t n;
    int depth;
    bool failed;
};

// Marks the parse failed; the value it answers is never used.
std::uint64_t fail(Formula& f) {
    f.failed = true;
    return 0;
}

// Consumes `token` when it comes next, after blanks.
bool take(Formula& f, const char* token) {
    while (*f.at == ' ' || *f.at == '\t') ++f.at;
    const std::size_t length = std::strlen(token);
    if (std::strncmp(f.at, token, length) != 0) return false;
    f.at += length;
    return true;
}

std::uint64_t conditional(Formula& f, bool live);

// "!" operand, "n", a number or a parenthesised formula.
std::uint64_t unary(Formula& f, bool live) {
    if (f.failed || ++f.depth > kMaxDepth) return fail(f);
    std::uint64_t value = 0;
    if (take(f, "!")) {
        value = unary(f, live) == 0;
    } else if (take(f, "n")) {
        value = f.n;
    } else if (*f.at >= '0' && *f.at <= '9') {
        while (*f.at >= '0' && *f.at <= '9') value = value * 10 + static_cast<std::uint64_t>(*f.at++ - '0');
    } else if (take(f, "(")) {
        value = conditional(f, live);
        if (!take(f, ")")) fail(f);
    } else {
        fail(f);
    }
    --f.depth;
    return value;
}

// Operands joined by "*", "/" and "%", from the left; a zero divisor is a
// fault only where gettext would divide.
std::uint64_t product(Formula& f, bool live) {
    std::uint64_t value = unary(f, live);
    for (;;) {
        const char op = take(f, "*") ? '*' : take(f, "/") ? '/' : take(f, "%") ? '%' : '\0';
        if (op == '\0' || f.failed) return value;
        const std::uint64_t right = unary(f, live);
        if (op == '*') value *= right;
        else if (right == 0) value = live ? fail(f) : 0;
        else value = op == '/' ? value / right : value % right;
    }
}

// Products joined by "+" and "-", wrapping as unsigned numbers do.
std::uint64_t sum(Formula& f, bool live) {
    std::uint64_t value = product(f, live);
    for (;;) {
        const char op = take(f, "+") ? '+' : take(f, "-") ? '-' : '\0';
        if (op == '\0' || f.failed) return value;
        const std::uint64_t right = product(f, live);
        value = op == '+' ? value + right : value - right;
    }
}

// Sums joined by "<", ">", "<=" and ">=", each giving 0 or 1.
std::uint64_t comparison(Formula& f, bool live) {
    std::uint64_t value = sum(f, live);
    for (;;) {
        const int op = take(f, "<=") ? 1 : take(f, ">=") ? 2 : take(f, "<") ? 3 : take(f, ">") ? 4 : 0;
        if (op == 0 || f.failed) return value;
        const std::uint64_t right = sum(f, live);
        value = op == 1 ? value <= right : op == 2 ? value >= right : op == 3 ? value < right : value > right;
    }
}

// Comparisons joined by "==" and "!=".
std::uint64_t equality(Formula& f, bool live) {
    std::uint64_t value = comparison(f, live);
    for (;;) {
        const int op = take(f, "==") ? 1 : take(f, "!=") ? 2 : 0;
        if (op == 0 || f.failed) return value;
        const std::uint64_t right = comparison(f, live);
        value = op == 1 ? value == right : value != right;
    }
}

// "&&": the right side is evaluated only when the left is true.
std::uint64_t conjunction(Formula& f, bool live) {
    std::uint64_t value = equality(f, live);
    while (!f.failed && take(f, "&&")) {
        const bool right = equality(f, live && value != 0) != 0;
        value = value != 0 && right;
    }
    return value;
}

// "||": the right side is evaluated only when the left is false.
std::uint64_t disjunction(Formula& f, bool live) {
    std::uint64_t value = conjunction(f, live);
    while (!f.failed && take(f, "||")) {
        const bool right = conjunction(f, live && value == 0) != 0;
        value = value != 0 || right;
    }
    return value;
}

// "c ? a : b", grouping from the right; only the branch taken is evaluated.
std::uint64_t conditional(Formula& f, bool live) {
    const std::uint64_t condition = disjunction(f, live);
    if (f.failed || !take(f, "?")) return condition;
    if (++f.depth > kMaxDepth) return fail(f);
    const std::uint64_t then = conditional(f, live && condition != 0);
    if (!take(f, ":")) return fail(f);
    const std::uint64_t otherwise = conditional(f, live && condition == 0);
    --f.depth;
    return condition != 0 ? then : otherwise;
}

}  // namespace

int i18n_PluralIndex(const char* header, std::uint64_t count) {
    // Found as gettext finds them, anywhere in the header.
    const char* plural = std::strstr(header, "plural=");
    const char* nplurals = std::strstr(header, "nplurals=");
    if (plural == nullptr || nplurals == nullptr) return -1;
    nplurals += std::strlen("nplurals=");
    while (std::isspace(static_cast<unsigned char>(*nplurals))) ++nplurals;
    if (*nplurals < '0' || *nplurals > '9') return -1;
    constexpr std::uint64_t kMostForms = 1000;  // more than any language has; keeps the index an int
    std::uint64_t forms = 0;
    for (; *nplurals >= '0' && *nplurals <= '9' && forms <= kMostForms; ++nplurals)
        forms = forms * 10 + static_cast<std::uint64_t>(*nplurals - '0');
    Formula f = {plural + std::strlen("plural="), count, 0, false};
    const std::uint64_t index = conditional(f, true);
    // The formula ends where gettext's does: at ";", a line's end or the header's.
    while (*f.at == ' ' || *f.at == '\t') ++f.at;
    if (f.failed || (*f.at != ';' && *f.at != '\n' && *f.at != '\0')) return -1;
    return index < forms && index < kMostForms ? static_cast<int>(index) : -1;
}
