#include "platform/server/Translator.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <pthread.h>
#include <unordered_map>
#include <utility>

#include "platform/server/DateTimeValue.h"
#include "platform/server/Decimal.h"
#include "platform/server/SqlError.h"

namespace tw::server {

namespace translator_detail {

// The longest chain of CTEs the stack left to this thread allows.
size_t CteChainLimit();

SqlError IdentityWithoutInto()
{
    return SqlError(177, 15, "The IDENTITY function can only be used when the SELECT statement has an INTO clause.",
                    SqlError::Scope::Batch);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Where a recursive CTE's query checks its level, until OPTION (MAXRECURSION) is read.
constexpr const char* kMaxRecursionMark = "\x01maxrecursion\x01";

// Scalar functions the server implements, by their T-SQL names; each is
// registered on the connection under the same name (SqlFunctions).
const std::set<std::string>& ScalarFunctions()
{
    static const std::set<std::string> names = {
        "abs", "app_name", "ascii", "ceiling", "char", "charindex", "coalesce", "col_length", "col_name",
        "columnproperty", "databasepropertyex", "databaseproperty", "datalength", "day", "db_id", "db_name",
        "exp", "floor", "parsename", "error_number", "error_severity", "error_state", "error_line",
        "error_message", "error_procedure", "getdate", "getutcdate", "host_id", "host_name", "ident_current", "ident_seed", "ident_incr", "index_col", "indexproperty",
        "indexkey_property", "isdate", "isnull", "isnumeric", "left", "len", "log", "log10", "lower", "ltrim", "month", "nchar",
        "newid", "nullif", "object_id", "object_name", "objectproperty", "patindex", "pi", "power",
        "quotename", "rand", "replace", "replicate", "reverse", "right", "round", "rtrim", "serverproperty",
        "sign", "space", "sqrt", "square", "str", "stuff", "substring", "suser_id", "suser_name", "suser_sname",
        "type_name", "unicode", "upper", "user_id", "user_name", "year", "has_dbaccess", "is_member",
        "is_srvrolemember", "scope_identity", "permissions", "objectpropertyex", "sysdatetime", "soundex",
        "difference", "checksum", "xact_state"};
    return names;
}

// How many arguments a built-in function takes, as SQL Server counts them;
// the engine's own refusal would not say.
void CheckArgumentCount(const std::string& name, int count)
{
    struct Arity {
        int least, most;
    };
    static const std::map<std::string, Arity> arities = {
        {"abs", {1, 1}},      {"ascii", {1, 1}},     {"ceiling", {1, 1}},    {"char", {1, 1}},
        {"charindex", {2, 3}}, {"datalength", {1, 1}}, {"day", {1, 1}},       {"difference", {2, 2}},
        {"exp", {1, 1}},      {"floor", {1, 1}},     {"getdate", {0, 0}},    {"getutcdate", {0, 0}},
        {"isdate", {1, 1}},   {"isnull", {2, 2}},    {"isnumeric", {1, 1}},  {"left", {2, 2}},
        {"len", {1, 1}},      {"log", {1, 1}},       {"log10", {1, 1}},      {"lower", {1, 1}},
        {"ltrim", {1, 1}},    {"month", {1, 1}},     {"nchar", {1, 1}},      {"newid", {0, 0}},
        {"nullif", {2, 2}},   {"patindex", {2, 2}},  {"pi", {0, 0}},         {"power", {2, 2}},
        {"quotename", {1, 2}}, {"replace", {3, 3}},  {"replicate", {2, 2}},  {"reverse", {1, 1}},
        {"right", {2, 2}},    {"round", {2, 3}},     {"rtrim", {1, 1}},      {"sign", {1, 1}},
        {"soundex", {1, 1}},  {"space", {1, 1}},     {"sqrt", {1, 1}},       {"square", {1, 1}},
        {"str", {1, 3}},      {"stuff", {4, 4}},     {"substring", {3, 3}},  {"unicode", {1, 1}},
        {"upper", {1, 1}},    {"year", {1, 1}},      {"xact_state", {0, 0}}};
    const auto known = arities.find(name);
    if (known == arities.end() || (count >= known->second.least && count <= known->second.most))
        return;
    if (known->second.least == known->second.most)
        throw SqlError(174, 15, "The " + name + " function requires " + std::to_string(known->second.least) +
                                    " argument(s).", SqlError::Scope::Batch);
    throw SqlError(189, 15, "The " + name + " function requires " + std::to_string(known->second.least) + " to " +
                                std::to_string(known->second.most) + " arguments.", SqlError::Scope::Batch);
}

const std::set<std::string>& Aggregates()
{
    static const std::set<std::string> names = {"count", "count_big", "sum", "avg", "min", "max",
                                                "stdev", "stdevp", "var", "varp"};
    return names;
}

const std::set<std::string>& DateFunctions()
{
    static const std::set<std::string> names = {"dateadd", "datediff", "datepart", "datename"};
    return names;
}

// Words after a table that end it rather than naming its alias.
bool EndsTableAlias(const Token& t)
{
    static const char* const words[] = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT",
                                        "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "JOIN", "ON", "OUTER", "SET",
                                        "OPTION", "FOR", "WITH", "COMPUTE", "INTO", "VALUES", "SELECT", "OUTPUT"};
    if (t.kind != TokenKind::Name)
        return true;
    for (const char* w : words)
        if (t.Is(w))
            return true;
    return Lexer::IsReservedWord(t.text);
}

bool IsCharacterHint(const TypeSpec& t) { return t.IsKnown() && t.IsCharacter(); }
bool IsNumericHint(const TypeSpec& t)
{
    return t.IsKnown() && (t.IsInteger() || t.IsExactNumeric() || t.IsApproximate());
}

// An exact operand's precision and scale in decimal arithmetic. A whole-number
// literal counts its own digits (its precision field holds them), as SQL
// Server takes constants.
std::pair<int, int> DecimalShape(const TypeSpec& t)
{
    if (t.IsInteger())
        return {t.precision > 0 ? t.precision : t.Precision(), 0};
    return {t.Precision(), t.Scale()};
}

// SQL Server's precision and scale of a decimal result, at most 38 digits,
// giving up scale (keeping at least 6) before whole digits.
void SetDecimalResult(TypeSpec& result, const TypeSpec& a, const TypeSpec& b, char op)
{
    const auto [p1, s1] = DecimalShape(a);
    const auto [p2, s2] = DecimalShape(b);
    int p = 0;
    int s = 0;
    switch (op) {
    case '+':
    case '-':
        s = std::max(s1, s2);
        p = s + std::max(p1 - s1, p2 - s2) + 1;
        break;
    case '*':
        s = s1 + s2;
        p = p1 + p2 + 1;
        break;
    case '/':
        s = std::max(6, s1 + p2 + 1);
        p = p1 - s1 + s2 + s;
        break;
    default:  // '%'
        s = std::max(s1, s2);
        p = std::min(p1 - s1, p2 - s2) + s;
        break;
    }
    if (p > 38) {
        const int whole = p - s;
        s = std::max(std::min(s, 38 - whole), std::min(s, 6));
        p = 38;
    }
    result.precision = std::max(1, p);
    result.scale = std::max(0, std::min(s, result.precision));
}

} // namespace translator_detail


Translator::Translator(const std::vector<Token>& tokens, std::string_view batch, TranslationContext* context)
    : tokens_(tokens), batch_(batch), context_(context)
{
}

std::string Translator::Quote(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Translator::Literal(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

const Token& Translator::Peek(size_t ahead) const
{
    const size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_[i];
}

const Token& Translator::Next()
{
    const Token& t = Peek();
    if (pos_ < tokens_.size() - 1)
        ++pos_;
    return t;
}

bool Translator::Accept(std::string_view word)
{
    if (!Peek().Is(word))
        return false;
    Next();
    return true;
}

bool Translator::AcceptOp(std::string_view op)
{
    if (!Peek().IsOp(op))
        return false;
    Next();
    return true;
}

void Translator::Expect(std::string_view word)
{
    if (!Accept(word))
        Fail();
}

void Translator::ExpectOp(std::string_view op)
{
    if (!AcceptOp(op))
        Fail();
}

void Translator::Fail() const
{
    const Token& t = Peek();
    const bool keyword = t.kind == TokenKind::Name && Lexer::IsReservedWord(t.text);
    SqlError e = t.kind == TokenKind::End ? SqlError::SyntaxAtEnd(Lexer::TrailingKeyword(tokens_, batch_))
                                          : SqlError::Syntax(keyword ? t.text : t.Spelling(batch_), keyword);
    e.line = Lexer::ErrorLine(tokens_, t);
    throw e;
}

Translation Translator::Statement(size_t begin)
{
    pos_ = begin;
    out_ = Translation{};
    cteNames_.clear();
    cteSizes_.clear();
    cteColumns_.clear();
    pendingOperands_.clear();
    deferredAggregates_.clear();
    viewExpansion_ = 0;
    groupingPasses_ = 0;
    const std::string with = Peek().Is("WITH") ? CommonTableExpressions() : std::string();
    // Each CTE was measured on its own; the statement copies in those it names.
    const size_t body = pos_;
    const double viewsInCtes = viewExpansion_;
    const Token& t = Peek();
    if (t.Is("SELECT") || t.IsOp("(")) {
        out_.sql = Select(true);
        out_.returnsRows = out_.assignments.empty() && out_.intoTable.empty();
        out_.columnTypes.clear();
        // An aggregate of a derived table's column has its type now that the derived table's query is translated.
        for (const ItemType& item : queryItems_)
            out_.columnTypes.push_back(item.aggregate.empty() ? item.typed : ItemTypeIn(context_, item));
        out_.compound = compoundQuery_;
        for (const ItemType& item : queryItems_)
            out_.notNullItems.push_back(item.notNull);
        // With one * among the items, each other item's column can be told.
        int stars = 0;
        for (size_t i = 0; i < queryItems_.size(); ++i)
            if (queryItems_[i].star && stars++ == 0)
                out_.starItem = static_cast<int>(i);
        if (stars != 1 || compoundQuery_)
            out_.starItem = -1;
        if (context_ && !compoundQuery_)
            out_.columnTypeByName = [context = context_, scopes = specScopes_](const std::string& name) {
                return ColumnHintIn(context, scopes, {name});
            };
        if (context_)
            out_.itemType = [context = context_, items = queryItems_](size_t index) {
                // A column made of NULL alone is an int.
                if (index < items.size() && items[index].bareNull)
                    return TypeSpec{"int"};
                return index < items.size() ? ItemTypeIn(context, items[index]) : TypeSpec{};
            };
    } else if (t.Is("INSERT")) {
        out_.sql = Insert();
    } else if (t.Is("UPDATE")) {
        out_.sql = Update();
    } else if (t.Is("DELETE")) {
        out_.sql = Delete();
    } else {
        Fail();
    }
    // What ORDER BY summed of a derived table is known now that every query is translated.
    for (const PendingOperand& p : pendingOperands_)
        RefuseSummedType(p.function, ColumnHintIn(context_, p.scopes, p.column));
    pendingOperands_.clear();
    const int maxRecursion = MaxRecursion();
    if (Expansion(body, pos_) + viewExpansion_ - viewsInCtes > MaxExpandedSize())
        throw SqlError::PlanTooComplex();
    if (!with.empty()) {
        out_.sql = with + " " + out_.sql;
        for (size_t at = out_.sql.find(translator_detail::kMaxRecursionMark); at != std::string::npos;
             at = out_.sql.find(translator_detail::kMaxRecursionMark, at))
            out_.sql.replace(at, std::strlen(translator_detail::kMaxRecursionMark), std::to_string(maxRecursion));
    }
    ResolveDeferredAggregates(out_.sql);
    out_.end = pos_;
    return out_;
}

void Translator::ResolveDeferredAggregates(std::string& sql)
{
    for (const DeferredAggregate& d : deferredAggregates_) {
        const TypeSpec type = ColumnHintIn(context_, d.scopes, d.column);
        const bool money = type.name == "money" || type.name == "smallmoney";
        const std::string function = type.IsExactNumeric() ? "tw_" + d.function + (money ? "_money" : "_dec")
                                     : d.function == "avg" ? "tw_avg"
                                                           : "sum";
        for (size_t at = sql.find(d.mark); at != std::string::npos; at = sql.find(d.mark, at))
            sql.replace(at, d.mark.size(), function);
    }
    deferredAggregates_.clear();
}

TypeSpec Translator::AggregateType(const std::string& function, const TypeSpec& arg)
{
    if (!arg.IsExactNumeric())
        return arg.IsApproximate() ? TypeSpec{"float"} : TypeSpec{};
    // Exact to 38 digits: SUM keeps the scale, AVG has at least six decimals (money four).
    const bool money = arg.name == "money" || arg.name == "smallmoney";
    TypeSpec type = arg;
    type.name = money ? "money" : "decimal";
    type.precision = money ? -1 : 38;
    type.scale = money ? -1 : function == "avg" ? std::max(6, arg.Scale()) : arg.Scale();
    return type;
}

int Translator::MaxRecursion()
{
    if (!(Peek().Is("OPTION") && Peek(1).IsOp("(") && Peek(2).Is("MAXRECURSION")))
        return 100;
    pos_ += 3;
    if (Peek().kind != TokenKind::Number)
        Fail();
    const std::string& number = Next().text;
    const long value = number.find_first_not_of("0123456789") == std::string::npos && number.size() < 7
                           ? std::atol(number.c_str()) : -1;
    if (value < 0 || value > 32767)
        throw SqlError(310, 15, "The value " + number + " specified for the MAXRECURSION option exceeds the allowed "
                                "maximum of 32767.");
    ExpectOp(")");
    return static_cast<int>(value);
}

// The engine resolves a CTE that names another by recursing into that one, so
// a long chain of CTEs, each naming the one before, nests as deeply as it is
// long: one deeper than the stack left allows is refused (191) before it
// reaches the engine.
std::string Translator::CommonTableExpressions()
{
    Expect("WITH");
    std::string sql = "WITH RECURSIVE ";
    std::unordered_map<std::string, size_t> chains;  // each CTE's longest chain, itself included
    const size_t deepest = translator_detail::CteChainLimit();
    do {
        const size_t first = pos_;
        const double viewsBefore = viewExpansion_;
        sql += (sql.size() > 15 ? ", " : "") + CommonTableExpression();
        size_t chain = 1;
        for (size_t i = first + 1; i < pos_; ++i) {
            if (!tokens_[i].IsName())
                continue;
            const auto named = chains.find(translator_detail::Lower(tokens_[i].text));
            if (named != chains.end())
                chain = std::max(chain, named->second + 1);
        }
        if (chain > deepest)
            throw SqlError::NestedTooDeeply();
        chains[translator_detail::Lower(tokens_[first].text)] = chain;
        const double added = Expansion(first + 1, pos_) + viewExpansion_ - viewsBefore;
        if (added > MaxExpandedSize())
            throw SqlError::PlanTooComplex();
        cteSizes_[translator_detail::Lower(tokens_[first].text)] = added + static_cast<double>(pos_ - first - 1);
    } while (AcceptOp(","));
    return sql;
}

namespace {
std::atomic<double> g_maxExpandedSize{kMaxExpandedSize};
} // namespace

double MaxExpandedSize() { return g_maxExpandedSize.load(); }
double SetMaxExpandedSize(double tokens) { return g_maxExpandedSize.exchange(tokens); }

// The engine copies a CTE's query (and a view's) into each place that names
// it, before it plans anything: a CTE that names the one before twice doubles
// the text it compiles, and two dozen such fill the memory. What the tokens
// in [from, to) add to their own number: a CTE's name stands for the whole of
// its query, copies included (a qualifier "c." is no copy).
double Translator::Expansion(size_t from, size_t to) const
{
    double added = 0;
    if (cteSizes_.empty())
        return added;
    for (size_t i = from; i < to; ++i) {
        const Token& t = tokens_[i];
        const auto named = t.IsName() && !tokens_[i + 1].IsOp(".") && !(i > 0 && tokens_[i - 1].IsOp("."))
                               ? cteSizes_.find(translator_detail::Lower(t.text)) : cteSizes_.end();
        if (named != cteSizes_.end())
            added += named->second - 1;
    }
    return added;
}

// A recursive CTE (one whose query names it) is written as two: one that
// carries each row's recursion level beside its columns, so that a level
// past MAXRECURSION stops the statement (530), and the CTE itself without it.
std::string Translator::CommonTableExpression()
{
    if (!Peek().IsName())
        Fail();
    const std::string name = Next().text;
    const std::string lower = translator_detail::Lower(name);
    std::vector<std::string> columns;
    if (AcceptOp("(")) {
        do {
            if (!Peek().IsName())
                Fail();
            columns.push_back(Next().text);
        } while (AcceptOp(","));
        ExpectOp(")");
    }
    Expect("AS");
    ExpectOp("(");
    bool recursive = false;
    for (size_t i = pos_, level = 0; tokens_[i].kind != TokenKind::End; ++i) {
        if (tokens_[i].IsOp("("))
            ++level;
        else if (tokens_[i].IsOp(")") && level-- == 0)
            break;
        recursive = recursive || (tokens_[i].IsName() && translator_detail::Lower(tokens_[i].text) == lower &&
                                  !(i > 0 && tokens_[i - 1].IsOp(".")));
    }
    std::string list;
    for (const std::string& c : columns)
        list += (list.empty() ? "" : ", ") + Quote(c);
    cteNames_.push_back(lower);
    if (!recursive) {
        const std::string body = Select(false);
        ExpectOp(")");
        QueriedColumns queried = queryColumns_;
        if (!columns.empty()) {
            queried = QueriedColumns{};
            for (size_t i = 0; i < columns.size() && columns.size() == queryItems_.size(); ++i)
                queried.named.emplace_back(translator_detail::Lower(columns[i]), queryItems_[i]);
        }
        cteColumns_[lower] = std::move(queried);
        return Quote(name) + (list.empty() ? "" : "(" + list + ")") + " AS (" + body + ")";
    }
    const RecursiveCte outer = recursive_;
    recursive_ = RecursiveCte{lower, "tw_levels_" + name, depth_ + 1, {}};
    struct Restore {
        RecursiveCte& target;
        const RecursiveCte saved;
        ~Restore() { target = saved; }
    } restore{recursive_, outer};
    const std::string storage = Quote(recursive_.storage);
    itemNames_.clear();
    const std::string body = Select(false);
    ExpectOp(")");
    std::vector<std::string> names = columns.empty() ? itemNames_ : columns;
    if (std::find(names.begin(), names.end(), std::string()) != names.end() || names.empty())
        throw SqlError(8155, 16, "No column was specified for column 1 of '" + name + "'.");
    std::string visible;
    for (const std::string& c : names)
        visible += (visible.empty() ? "" : ", ") + Quote(c);
    return storage + "(" + visible + ", tw_level) AS (" + body + "), " + Quote(name) + "(" + visible +
           ") AS (SELECT " + visible + " FROM " + storage + ")";
}

bool Translator::IsCommonTableExpression(const std::vector<std::string>& parts) const
{
    return parts.size() == 1 &&
           std::find(cteNames_.begin(), cteNames_.end(), translator_detail::Lower(parts[0])) != cteNames_.end();
}

Translation Translator::Expression(size_t begin)
{
    pos_ = begin;
    out_ = Translation{};
    pendingOperands_.clear();
    deferredAggregates_.clear();
    out_.sql = Expr();
    ResolveDeferredAggregates(out_.sql);
    out_.columnTypes = {lastType_};
    out_.end = pos_;
    return out_;
}

TypeSpec Translator::Type(size_t begin, size_t& end)
{
    pos_ = begin;
    if (!Peek().IsName())
        Fail();
    TypeSpec type;
    type.name = translator_detail::Lower(Next().text);
    if (type.name == "dec")
        type.name = "decimal";
    if (Peek().IsOp("(")) {
        Next();
        if (Accept("max")) {
            type.length = TypeSpec::kMax;
        } else {
            if (Peek().kind != TokenKind::Number)
                Fail();
            const int first = std::atoi(Next().text.c_str());
            int second = -1;
            if (AcceptOp(",")) {
                if (Peek().kind != TokenKind::Number)
                    Fail();
                second = std::atoi(Next().text.c_str());
            }
            if (type.name == "decimal" || type.name == "numeric" || type.name == "float") {
                type.precision = first;
                type.scale = second;
            } else {
                type.length = first;
            }
        }
        ExpectOp(")");
    }
    end = pos_;
    return type;
}

// --- queries ---------------------------------------------------------------

std::string Translator::Select(bool topLevel, bool ordered)
{
    Nesting level(depth_);
    ++queries_;
    // A nested query groups on its own.
    const GroupingScope outer = grouping_;
    grouping_ = GroupingScope{};
    struct Restore {
        GroupingScope& target;
        const GroupingScope& saved;
        ~Restore() { target = saved; }
    } restore{grouping_, outer};
    return SelectBody(topLevel, ordered);
}

namespace translator_detail {

// Whether every key of the ORDER BY in tokens [begin, end) is a bare name
// (with ASC or DESC) that one of the select list's column names spells.
bool KeysNameSelectColumns(const std::vector<Token>& tokens, size_t begin, size_t end,
                           const std::vector<std::string>& names)
{
    size_t i = begin;
    if (i + 1 < end && tokens[i].Is("ORDER") && tokens[i + 1].Is("BY"))
        i += 2;
    for (bool first = true; i < end; first = false) {
        if (!first) {
            if (!tokens[i].IsOp(","))
                return false;
            ++i;
        }
        if (i >= end || !tokens[i].IsName())
            return false;
        const std::string key = Lower(tokens[i].text);
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return Lower(n) == key; }))
            return false;
        ++i;
        if (i < end && (tokens[i].Is("ASC") || tokens[i].Is("DESC")))
            ++i;
    }
    return true;
}

} // namespace translator_detail

namespace translator_detail {

// SQLite joins at most 500 queries in one compound; SQL Server many more. A
// longer one is joined in groups, each group the first operand of the next:
// the operators take what is on their left whole, so the rows are the same.
constexpr size_t kCompoundGroup = 400;

// Gives a flag a value for as long as it lives, then its own back.
struct FlagScope {
    FlagScope(bool& flag, bool value) : flag_(flag), outer_(std::exchange(flag, value)) {}
    ~FlagScope() { flag_ = outer_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool outer_;
};

template <typename Branches>
std::string Compound(const Branches& branches, const std::vector<std::string>& pieces)
{
    std::string sql;
    for (size_t b = 0; b < pieces.size(); ++b) {
        if (b > 0 && b % kCompoundGroup == 0)
            sql = "SELECT * FROM (" + sql + ")";
        sql += (b ? " " + branches[b].op + " " : std::string()) + pieces[b];
    }
    return sql;
}

} // namespace translator_detail

std::string Translator::SelectBody(bool topLevel, bool ordered)
{
    if (Peek().IsOp("(")) {
        Next();
        std::string inner = Select(false, (topLevel || ordered) && !viewQuery_);
        ExpectOp(")");
        return "SELECT * FROM (" + inner + ")";
    }
    bool orderable = true;
    std::string limit;
    std::string sql = QuerySpecification(topLevel, orderable, limit);
    const OrderableItems orderItems = orderable_;
    const std::string ties = tiesSource_;
    tiesSource_.clear();
    std::vector<ItemType> items = queryItems_;
    bool compound = false;
    auto wrapLimited = [](const std::string& body, const std::string& lim) {
        return lim.empty() ? body : "SELECT * FROM (" + body + " LIMIT " + lim + ")";
    };
    std::string firstLimit = limit;
    // Each branch as it reads, its columns' own types, and the operator before it.
    struct Branch {
        std::string sql;
        std::vector<TypeSpec> types;
        std::string op;
    };
    std::vector<Branch> branches;
    const std::vector<std::string> firstNames = specificationNames_;
    const std::vector<ColumnSource> firstStars = specStars_;
    auto typesOf = [this](const std::vector<ItemType>& of) {
        std::vector<TypeSpec> types;
        for (const ItemType& item : of)
            types.push_back(ItemTypeOf(item));
        return types;
    };
    while (Peek().Is("UNION") || Peek().Is("EXCEPT") || Peek().Is("INTERSECT")) {
        if (!ties.empty())
            throw SqlError::NotSupported("TOP ... WITH TIES in a UNION");
        if (!compound) {
            sql = wrapLimited(sql, firstLimit);
            branches.push_back({sql, typesOf(items), ""});
        }
        compound = true;
        std::string op = Next().text;
        for (char& c : op)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (op == "UNION" && Accept("ALL"))
            op += " ALL";
        std::string part;
        std::string partLimit;
        bool ignored = true;
        if (Peek().IsOp("(")) {
            Next();
            part = "SELECT * FROM (" + Select(false) + ")";
            ExpectOp(")");
        } else {
            part = QuerySpecification(false, ignored, partLimit);
        }
        sql += " " + op + " " + wrapLimited(part, partLimit);
        branches.push_back({wrapLimited(part, partLimit), typesOf(queryItems_), op});
        // Each column takes a type that holds both branches' values.
        // A bare NULL has no type of its own: the column takes the other branch's.
        for (size_t i = 0; i < items.size(); ++i) {
            ItemType combined;
            if (items.size() == queryItems_.size()) {
                if (items[i].bareNull && queryItems_[i].bareNull)
                    combined.bareNull = true;
                else if (items[i].bareNull)
                    combined.typed = ItemTypeOf(queryItems_[i]);
                else if (queryItems_[i].bareNull)
                    combined.typed = ItemTypeOf(items[i]);
                else
                    combined.typed = CompoundColumnType(ItemTypeOf(items[i]), ItemTypeOf(queryItems_[i]));
                combined.notNull = items[i].notNull && queryItems_[i].notNull;
            }
            items[i] = std::move(combined);
        }
    }
    // (A recursive query's branches stay as they are: its recursive branch must name the query itself.)
    if (compound && depth_ != recursive_.depth) {
        // A branch whose values are of another kind than the column's (text
        // under a datetime column, say) gives them converted, as SQL Server
        // converts them; the first branch keeps its columns' names.
        const std::vector<TypeSpec> columns = typesOf(items);
        bool converted = false;
        std::vector<std::string> pieces;
        for (size_t b = 0; b < branches.size(); ++b) {
            const Branch& branch = branches[b];
            std::string piece = branch.sql;
            bool convert = branch.types.size() == columns.size() && (b > 0 || firstNames.size() == columns.size());
            bool any = false;
            for (size_t i = 0; convert && i < columns.size(); ++i)
                any |= BranchNeedsConversion(branch.types[i], columns[i]);
            if (convert && any) {
                std::string names, values;
                for (size_t i = 0; i < columns.size(); ++i) {
                    const std::string name = "tw_c" + std::to_string(i + 1);
                    names += (i ? ", " : "") + name;
                    // A failed conversion names the branch's own string type.
                    const TypeSpec& own = branch.types[i];
                    std::string value = BranchNeedsConversion(own, columns[i])
                                            ? "tw_convert(" + name + ", " + Literal(columns[i].Spelling()) + ", NULL" +
                                                  (own.IsCharacter() ? ", " + Literal(own.name) : "") + ")"
                                            : name;
                    if (b == 0)
                        value += " AS " + (firstNames[i].empty() ? std::string("\"\"") : Quote(firstNames[i]));
                    values += (i ? ", " : "") + value;
                }
                piece = "SELECT * FROM (WITH tw_branch(" + names + ") AS (" + piece + ") SELECT " + values +
                        " FROM tw_branch)";
                converted = true;
            }
            pieces.push_back(std::move(piece));
        }
        if (converted || branches.size() > translator_detail::kCompoundGroup)
            sql = translator_detail::Compound(branches, pieces);
    }
    std::string order;
    const std::string unordered = sql;
    const std::vector<std::string> selectNames = specificationNames_;
    if (Peek().Is("ORDER")) {
        // A nested query, or a view's, is a set of rows without an order of its own: only TOP makes one matter.
        if ((!(topLevel || ordered) || viewQuery_) && firstLimit.empty())
            throw SqlError(1033, 15, "The ORDER BY clause is invalid in views, inline functions, derived tables, "
                                     "subqueries, and common table expressions, unless TOP or FOR XML is also "
                                     "specified.", SqlError::Scope::Batch);
        order = OrderBy(compound ? nullptr : &orderItems);
        sql += order;
    }
    if (!ties.empty()) {
        // As many rows as rank within the first n by the ORDER BY: the n, and those tied with the last.
        if (order.empty())
            throw SqlError(1062, 16, "The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY "
                                     "clause.");
        for (size_t i = orderStart_; i < pos_; ++i)
            if (tokens_[i].kind == TokenKind::Number && (tokens_[i - 1].Is("BY") || tokens_[i - 1].IsOp(",")))
                throw SqlError::NotSupported("TOP ... WITH TIES ordered by column numbers");
        const std::string keys = order.substr(std::string(" ORDER BY ").size());
        // Keys that all name select-list columns (aliases among them) rank the query's own rows;
        // others rank the rows of its FROM clause, where the tables' columns are.
        if (translator_detail::KeysNameSelectColumns(tokens_, orderStart_, pos_, selectNames))
            firstLimit = "(SELECT count(*) FROM (SELECT rank() OVER (ORDER BY " + keys + ") AS tw_rank FROM (" +
                         unordered + ")) WHERE tw_rank <= " + firstLimit + ")";
        else
            firstLimit = "(SELECT count(*) FROM (SELECT rank() OVER (ORDER BY " + keys + ") AS tw_rank" + ties +
                         ") WHERE tw_rank <= " + firstLimit + ")";
    }
    // Those that read this query by its columns' names find them named as its first branch names them.
    queryColumns_ = QueriedColumns{};
    for (size_t i = 0; i < items.size() && firstNames.size() == items.size(); ++i)
        if (!firstNames[i].empty())
            queryColumns_.named.emplace_back(translator_detail::Lower(firstNames[i]), items[i]);
    queryColumns_.starred = firstStars;
    queryItems_ = std::move(items);
    compoundQuery_ = compound;
    if (!compound && !firstLimit.empty())
        sql += " LIMIT " + firstLimit;
    // FOR READ ONLY and FOR UPDATE end a cursor's query.
    const bool cursorClause = Peek().Is("FOR") && (Peek(1).Is("READ") || Peek(1).Is("UPDATE"));
    const bool maxRecursion = Peek().Is("OPTION") && Peek(1).IsOp("(") && Peek(2).Is("MAXRECURSION");
    if ((Peek().Is("FOR") && !cursorClause) || Peek().Is("COMPUTE") || (Peek().Is("OPTION") && !maxRecursion))
        throw SqlError::NotSupported("The " + translator_detail::Lower(Peek().text) + " clause");
    return sql;
}

std::string Translator::Top(bool& percent)
{
    Expect("TOP");
    std::string count;
    if (Peek().IsOp("(")) {
        Next();
        count = Expr();
        ExpectOp(")");
    } else if (Peek().kind == TokenKind::Number || Peek().kind == TokenKind::Variable) {
        count = Primary();
    } else {
        Fail();
    }
    percent = Accept("PERCENT");
    topTies_ = false;
    if (Peek().Is("WITH") && Peek(1).Is("TIES")) {
        if (percent)
            throw SqlError::NotSupported("TOP ... PERCENT WITH TIES");
        pos_ += 2;
        topTies_ = true;
    }
    return count;
}

namespace translator_detail {

// Words that end a FROM clause, or begin the next statement of a batch.
bool EndsFromClause(const Token& t)
{
    static const char* const words[] = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT",
                                        "OPTION", "FOR", "COMPUTE", "SELECT", "INSERT", "UPDATE", "DELETE", "IF",
                                        "ELSE", "WHILE", "PRINT", "EXEC", "EXECUTE", "DECLARE", "SET", "BEGIN",
                                        "RETURN", "CREATE", "DROP", "ALTER", "USE", "END"};
    if (t.kind == TokenKind::End || t.IsOp(";"))
        return true;
    if (t.kind != TokenKind::Name)
        return false;
    for (const char* w : words)
        if (t.Is(w))
            return true;
    return false;
}

bool JoinWord(const Token& t)
{
    for (const char* w : {"INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER", "JOIN"})
        if (t.Is(w))
            return true;
    return false;
}

} // namespace translator_detail

// Reads ahead, without translating, the tables named in the FROM clause of
// the query level that starts at the current token.
std::vector<Translator::ColumnSource> Translator::ScanFromClause() const
{
    std::vector<ColumnSource> sources;
    size_t i = pos_;
    int depth = 0;
    int cases = 0; // the ELSE of a CASE in the select list ends nothing
    for (;; ++i) {
        const Token& t = tokens_[i];
        if (t.kind == TokenKind::End)
            return sources;
        if (t.IsOp("("))
            ++depth;
        else if (t.IsOp(")") && --depth < 0)
            return sources;
        if (depth == 0 && t.Is("FROM"))
            break;
        if (depth == 0 && t.Is("CASE"))
            ++cases;
        else if (depth == 0 && t.Is("END") && cases > 0)
            --cases;
        if (depth == 0 && cases == 0 && translator_detail::EndsFromClause(t) && i > pos_ && !t.Is("END"))
            return sources;
    }
    ++i;
    int groups = 0; // brackets around joins, whose tables are sources too: FROM ((a JOIN b ON ...) JOIN c ON ...)
    for (;;) {
        while (tokens_[i].IsOp("(") && (tokens_[i + 1].IsOp("(") || tokens_[i + 1].kind == TokenKind::QuotedName ||
                                        tokens_[i + 1].kind == TokenKind::Variable ||
                                        (tokens_[i + 1].kind == TokenKind::Name && !tokens_[i + 1].Is("SELECT")))) {
            ++groups;
            ++i;
        }
        const Token& t = tokens_[i];
        const bool variable = t.kind == TokenKind::Variable;
        if (t.kind == TokenKind::QuotedName || variable ||
            (t.kind == TokenKind::Name && !translator_detail::JoinWord(t) && !translator_detail::EndsFromClause(t))) {
            std::vector<std::string> parts{t.text};
            // A table variable's columns are its temporary table's.
            if (variable && context_) {
                try {
                    parts[0] = context_->TableVariable(translator_detail::Lower(t.text));
                } catch (const SqlError&) {
                    parts[0].clear();
                }
            }
            ++i;
            while (tokens_[i].IsOp(".")) {
                ++i;
                if (tokens_[i].IsOp(".")) {
                    parts.emplace_back();
                    continue;
                }
                if (!tokens_[i].IsName())
                    break;
                parts.push_back(tokens_[i++].text);
            }
            ColumnSource source;
            source.name = parts.back();
            source.owner = parts.size() >= 2 ? parts[parts.size() - 2] : "";
            source.db = parts.size() >= 3 ? parts[parts.size() - 3] : "";
            if (IsCommonTableExpression(parts)) {
                const auto cte = cteColumns_.find(translator_detail::Lower(parts[0]));
                if (cte != cteColumns_.end())
                    source.queried = std::make_shared<QueriedColumns>(cte->second);
            }
            if (tokens_[i].Is("AS"))
                ++i;
            if (tokens_[i].IsName() && !translator_detail::EndsTableAlias(tokens_[i]))
                source.alias = tokens_[i++].text;
            sources.push_back(source);
        } else if (t.IsOp("(") && tokens_[i + 1].Is("SELECT")) {
            // A derived table: its columns are typed once TablePrimary has translated its query.
            ColumnSource source;
            source.queryAt = i;
            source.queried = std::make_shared<QueriedColumns>();
            size_t after = i + 1;
            for (int level = 1; level > 0 && tokens_[after].kind != TokenKind::End; ++after)
                level += tokens_[after].IsOp("(") ? 1 : tokens_[after].IsOp(")") ? -1 : 0;
            if (tokens_[after].Is("AS"))
                ++after;
            if (tokens_[after].IsName() && !translator_detail::EndsTableAlias(tokens_[after]))
                source.alias = tokens_[after].text;
            sources.push_back(source);
        }
        // On to the next source: past ON conditions, hints and derived tables.
        int level = 0;
        for (;; ++i) {
            const Token& u = tokens_[i];
            if (u.kind == TokenKind::End)
                return sources;
            if (u.IsOp("(")) {
                ++level;
            } else if (u.IsOp(")") && --level < 0) {
                if (groups == 0)
                    return sources;
                --groups;
                level = 0;
            }
            if (level > 0)
                continue;
            if (translator_detail::EndsFromClause(u))
                return sources;
            if (u.IsOp(",") || translator_detail::JoinWord(u))
                break;
        }
        while (tokens_[i].IsOp(",") || translator_detail::JoinWord(tokens_[i]))
            ++i;
    }
}

// The catalogue type of a column named with `parts`, from the innermost
// query level that has it; unknown when none or several sources have it.
TypeSpec Translator::ColumnHintIn(TranslationContext* context, const std::vector<std::vector<ColumnSource>>& scopes,
                                  const std::vector<std::string>& parts)
{
    if (!context || parts.empty())
        return {};
    const std::string column = parts.back();
    const std::string qualifier = parts.size() >= 2 ? translator_detail::Lower(parts[parts.size() - 2]) : "";
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        TypeSpec found;
        int matches = 0;
        for (const ColumnSource& source : *scope) {
            const std::string label = translator_detail::Lower(source.alias.empty() ? source.name : source.alias);
            if (!qualifier.empty() && qualifier != label)
                continue;
            const TypeSpec type = source.queried ? QueriedColumnType(context, *source.queried, column)
                                                 : context->ColumnTypeOf(source.db, source.owner, source.name, column);
            if (type.IsKnown()) {
                found = type;
                ++matches;
            }
        }
        if (matches == 1)
            return found;
        if (matches > 1)
            return {};
    }
    return {};
}

TypeSpec Translator::QueriedColumnType(TranslationContext* context, const QueriedColumns& columns,
                                      const std::string& column)
{
    const std::string wanted = translator_detail::Lower(column);
    for (const auto& [name, item] : columns.named)
        if (name == wanted)
            return ItemTypeIn(context, item);
    return columns.starred.empty() ? TypeSpec{} : ColumnHintIn(context, {columns.starred}, {column});
}

void Translator::NoteItem(const std::string& value)
{
    ItemType item;
    item.typed = lastType_;
    item.bareNull = value == "NULL";
    if (!lastType_.IsKnown()) {
        item.integer = operand_.integer;
        if (!operand_.column.empty()) {
            item.column = operand_.column;
            item.scopes = columnScopes_;
            item.aggregate = operand_.aggregate;
        }
    }
    specItems_.push_back(std::move(item));
}

TypeSpec Translator::ItemTypeIn(TranslationContext* context, const ItemType& item)
{
    if (item.typed.IsKnown())
        return item.typed;
    if (!item.aggregate.empty())
        return AggregateType(item.aggregate, ColumnHintIn(context, item.scopes, item.column));
    return item.column.empty() ? item.integer : ColumnHintIn(context, item.scopes, item.column);
}

namespace translator_detail {

// An operand of real arithmetic: converted to real unless it is one already
// (real columns, variables and results hold 4-byte floats).
std::string AsReal(const std::string& sql, const TypeSpec& type)
{
    return type.name == "real" ? sql : "tw_real(" + sql + ")";
}

// Numeric types by SQL Server's precedence, highest first; 0 for others.
int NumericRank(const TypeSpec& t)
{
    static const char* const order[] = {"float", "real", "decimal", "numeric", "money", "smallmoney",
                                        "bigint", "int", "smallint", "tinyint", "bit"};
    for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i)
        if (t.name == order[i])
            return static_cast<int>(sizeof order / sizeof order[0] - i);
    return 0;
}

// The rank of a type among those a UNION's column may combine: the higher
// holds the other's values once they are converted; 0 for types not ranked.
int TypePrecedence(const TypeSpec& t)
{
    static const char* const order[] = {"datetime", "smalldatetime", "float", "real", "decimal", "numeric",
                                        "money", "smallmoney", "bigint", "int", "smallint", "tinyint", "bit",
                                        "uniqueidentifier", "nvarchar", "nchar", "varchar", "char", "varbinary",
                                        "binary"};
    const std::string name = t.name == "sysname" ? "nvarchar" : t.name;
    for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i)
        if (name == order[i])
            return static_cast<int>(sizeof order / sizeof order[0] - i);
    return 0;
}

// The digits and decimals a value of a numeric type may have, as a decimal.
std::pair<int, int> UnionShape(const TypeSpec& t)
{
    if (t.name == "money") return {19, 4};
    if (t.name == "smallmoney") return {10, 4};
    if (t.IsInteger()) {
        TypeSpec plain;
        plain.name = t.name;
        return {plain.Precision(), 0};
    }
    return {t.Precision(), t.Scale()};
}

} // namespace translator_detail

// Numbers take the type of higher precedence and, for decimals, the whole
// digits of the wider branch and the decimals of the finer one (at most 38
// digits, giving up decimals first). Strings take the longer length, varying
// and Unicode when either is. Other types are not combined.
TypeSpec Translator::UnionType(const TypeSpec& a, const TypeSpec& b)
{
    if (a.IsKnown() && b.IsKnown() && a.IsCharacter() && b.IsCharacter()) {
        auto plain = [](TypeSpec t) {
            if (t.name == "sysname")
                t = TypeSpec{"nvarchar", 128};
            return t;
        };
        const TypeSpec x = plain(a), y = plain(b);
        const bool unicode = x.IsUnicode() || y.IsUnicode();
        TypeSpec result;
        if (x.name == "text" || x.name == "ntext" || y.name == "text" || y.name == "ntext") {
            result.name = unicode ? "ntext" : "text";
            return result;
        }
        if ((x.length < 0 && x.length != TypeSpec::kMax) || (y.length < 0 && y.length != TypeSpec::kMax))
            return {};
        const bool varying = x.name.find("var") != std::string::npos || y.name.find("var") != std::string::npos;
        result.name = std::string(unicode ? "n" : "") + (varying ? "varchar" : "char");
        result.length = x.length == TypeSpec::kMax || y.length == TypeSpec::kMax ? TypeSpec::kMax
                                                                                 : std::max(x.length, y.length);
        return result;
    }
    if (a.IsKnown() && b.IsKnown() && (a.name == "binary" || a.name == "varbinary") &&
        (b.name == "binary" || b.name == "varbinary")) {
        TypeSpec result;
        result.name = a.name == "varbinary" || b.name == "varbinary" ? "varbinary" : "binary";
        if ((a.length < 0 && a.length != TypeSpec::kMax) || (b.length < 0 && b.length != TypeSpec::kMax))
            result.length = a.length == TypeSpec::kMax || b.length == TypeSpec::kMax ? TypeSpec::kMax : -1;
        else
            result.length = a.length == TypeSpec::kMax || b.length == TypeSpec::kMax ? TypeSpec::kMax
                                                                                     : std::max(a.length, b.length);
        return result;
    }
    const int ra = translator_detail::NumericRank(a), rb = translator_detail::NumericRank(b);
    if (ra == 0 || rb == 0)
        return {};
    TypeSpec result;
    result.name = (ra >= rb ? a : b).name;
    if (result.name != "decimal" && result.name != "numeric")
        return result;
    const auto [p1, s1] = translator_detail::UnionShape(a);
    const auto [p2, s2] = translator_detail::UnionShape(b);
    int s = std::max(s1, s2);
    const int whole = std::max(p1 - s1, p2 - s2);
    if (whole + s > 38)
        s = std::max(std::min(s, 38 - whole), std::min(s, 6));
    result.precision = std::min(38, whole + s);
    result.scale = std::max(0, std::min(s, result.precision));
    return result;
}

// Types of different kinds take the one of higher precedence, into which the
// other's values convert.
TypeSpec Translator::CompoundColumnType(const TypeSpec& a, const TypeSpec& b)
{
    const TypeSpec combined = UnionType(a, b);
    if (combined.IsKnown() || !a.IsKnown() || !b.IsKnown())
        return combined;
    if (a.name == b.name)
        return a;
    const int pa = translator_detail::TypePrecedence(a), pb = translator_detail::TypePrecedence(b);
    if (pa == 0 || pb == 0 || (a.IsCharacter() && b.IsCharacter()))
        return {};
    return pa >= pb ? a : b;
}

// Whether a branch's values of type `own` change as they are read as the
// compound column's `column` type: numbers and strings among themselves are
// read as the column's type as they are; other kinds are converted.
bool Translator::BranchNeedsConversion(const TypeSpec& own, const TypeSpec& column)
{
    if (!own.IsKnown() || !column.IsKnown() || own.name == column.name)
        return false;
    if (translator_detail::NumericRank(own) > 0 && translator_detail::NumericRank(column) > 0)
        return false;
    if (own.IsCharacter() && column.IsCharacter())
        return false;
    if ((own.name == "binary" || own.name == "varbinary") && (column.name == "binary" || column.name == "varbinary"))
        return false;
    return translator_detail::TypePrecedence(own) > 0 && translator_detail::TypePrecedence(column) > 0;
}

namespace translator_detail {

SqlError UngroupedColumn(const std::string& written)
{
    return SqlError(8120, 16, "Column '" + written + "' is invalid in the select list because it is not contained in "
                                  "either an aggregate function or the GROUP BY clause.",
                    SqlError::Scope::Batch);
}

bool Grouped(const std::vector<std::pair<std::string, std::string>>& groups, const std::string& lower)
{
    return std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == lower; });
}

} // namespace translator_detail

std::string Translator::QuerySpecification(bool topLevel, bool& orderable, std::string& limit)
{
    (void)orderable;
    const size_t start = pos_;
    const bool rolledPass = rollup_.active && rollup_.depth == depth_;
    // Its FROM, WHERE, GROUP BY and HAVING take no windowed function, whatever holds the query.
    const translator_detail::FlagScope windows{windowsAllowed_, false};
    Expect("SELECT");
    std::string head = "SELECT ";
    if (Accept("DISTINCT"))
        head += "DISTINCT ";
    else
        Accept("ALL");
    bool percent = false;
    bool ties = false;
    if (Peek().Is("TOP")) {
        limit = Top(percent);
        ties = topTies_;
        topTies_ = false;
        if (ties && head.find("DISTINCT") != std::string::npos)
            throw SqlError::NotSupported("SELECT DISTINCT TOP ... WITH TIES");
    }
    std::string items;
    size_t index = 0;
    std::vector<ItemType> outerItems = std::move(specItems_);
    specItems_.clear();
    std::vector<PendingOperand> outerPending = std::move(pendingOperands_);
    pendingOperands_.clear();
    struct IdentityScope {
        std::optional<IdentityItem>& pending;
        std::optional<IdentityItem> outer;
        ~IdentityScope() { pending = outer; }
    } identityScope{identityItem_, std::exchange(identityItem_, std::nullopt)};
    columnScopes_.push_back(ScanFromClause());
    struct ScopeEnd {
        std::vector<std::vector<ColumnSource>>& scopes;
        ~ScopeEnd() { scopes.pop_back(); }
    } scopeEnd{columnScopes_};
    // One alias names one table of a FROM clause.
    const std::vector<ColumnSource>& sources = columnScopes_.back();
    for (size_t i = 1; i < sources.size(); ++i)
        for (size_t j = 0; j < i && !sources[i].alias.empty(); ++j)
            if (translator_detail::Lower(sources[j].alias) == translator_detail::Lower(sources[i].alias))
                throw SqlError(1011, 16, "The correlation name '" + sources[i].alias + "' is specified multiple "
                                         "times in a FROM clause.", SqlError::Scope::Batch);
    grouping_ = GroupingScope{};
    grouping_.collecting = true;
    std::vector<std::string> names;
    std::vector<std::string> expressions;
    rollup_.nulling = rolledPass;
    do {
        if (index > 0)
            items += ", ";
        items += SelectItem(index++);
        names.push_back(lastItemName_);
        expressions.push_back(translator_detail::Lower(lastItemValue_));
    } while (AcceptOp(","));
    rollup_.nulling = false;
    // Kept here too: the queries of its FROM, WHERE and HAVING name their own columns meanwhile.
    specificationNames_ = names;
    const GroupingScope selected = grouping_;
    grouping_ = GroupingScope{};
    const bool recursiveBody = depth_ == recursive_.depth;
    if (recursiveBody) {
        if (itemNames_.empty())
            itemNames_ = specificationNames_;
        recursive_.qualifier.clear();
    }
    const bool into = Accept("INTO");
    if (into) {
        if (!topLevel)
            Fail();
        out_.intoTable = TableName();
    }
    if (identityItem_) {
        if (!into)
            throw translator_detail::IdentityWithoutInto();
        out_.identityItem = static_cast<int>(identityItem_->index);
        out_.identitySeed = identityItem_->seed;
        out_.identityIncrement = identityItem_->increment;
        out_.identityItems = identityItem_->count;
    }
    std::string from;
    if (Accept("FROM"))
        from = " FROM " + FromClause();
    if (recursiveBody)
        items += recursive_.qualifier.empty()
                     ? ", 0 AS tw_level"
                     : ", tw_recursion(" + Quote(recursive_.qualifier) + ".tw_level + 1, " +
                           translator_detail::kMaxRecursionMark + ") AS tw_level";
    std::string rest;
    bool grouped = false;
    std::vector<std::string> groups;
    bool rolling = false;
    bool cube = false;
    if (Accept("WHERE"))
        rest += " WHERE " + Expr();
    if (Peek().Is("GROUP")) {
        Next();
        Expect("BY");
        if (Peek().Is("ALL"))
            throw SqlError::NotSupported("GROUP BY ALL");
        // GROUP BY ROLLUP (...) and CUBE (...) are WITH ROLLUP and WITH CUBE written around the list.
        const bool wrapped = (Peek().Is("ROLLUP") || Peek().Is("CUBE")) && Peek(1).IsOp("(");
        if (wrapped) {
            cube = Next().Is("CUBE");
            rolling = true;
            ExpectOp("(");
        }
        grouping_.collecting = true;
        do
            groups.push_back(Expr());
        while (AcceptOp(","));
        grouping_.collecting = false;
        grouped = true;
        if (wrapped) {
            ExpectOp(")");
            if (Peek().Is("WITH"))
                Fail();
        } else if (Peek().Is("WITH") && (Peek(1).Is("ROLLUP") || Peek(1).Is("CUBE"))) {
            Next();
            cube = Next().Is("CUBE");
            rolling = true;
        }
        const std::vector<std::string>& kept = rolledPass ? rollup_.kept : groups;
        for (size_t i = 0; i < kept.size(); ++i)
            rest += (i ? ", " : " GROUP BY ") + kept[i];
    }
    if (grouped || selected.sawAggregate)
        RefuseUngroupedSelection(selected, grouping_.columns);
    if (into) {
        const std::vector<ColumnSource>& read = columnScopes_.back();
        out_.intoReadsOneTable = read.size() == 1 && !read[0].queried && !rolling;
        out_.intoGrouped = grouped || selected.sawAggregate;
    }
    OrderableItems orderItems;
    orderItems.distinct = head.find("DISTINCT") != std::string::npos;
    orderItems.grouped = grouped || selected.sawAggregate;
    orderItems.star = !selected.stars.empty();
    orderItems.names = names;
    orderItems.expressions = std::move(expressions);
    orderItems.columns = selected.columns;
    orderItems.groups = grouping_.columns;
    orderItems.sources = columnScopes_.back();
    bool ungroupedHaving = false;
    if (Accept("HAVING")) {
        rollup_.nulling = rolledPass;
        // What HAVING names outside aggregates is gathered apart, to be found among the groups.
        const GroupingScope groupedBy = grouping_;
        grouping_ = GroupingScope{};
        grouping_.collecting = true;
        const std::string condition = Expr();
        const GroupingScope having = grouping_;
        grouping_ = groupedBy;
        rollup_.nulling = false;
        RefuseUngroupedInHaving(having.columns, groupedBy.columns,
                                grouped || selected.sawAggregate || having.sawAggregate);
        // HAVING alone makes the rows one group, of which a bare column is no value.
        if (!grouped && !selected.sawAggregate)
            RefuseUngroupedSelection(selected, groupedBy.columns);
        orderItems.grouped = true;
        // Without GROUP BY, HAVING makes the rows one group, even none of them. The engine
        // takes HAVING only where the select list aggregates: the condition is then worked
        // out over the one group first, and the select list read once if it holds.
        if (!grouped && !selected.sawAggregate) {
            ungroupedHaving = true;
            rest = " FROM (SELECT count(*) AS tw_rows, (" + condition + ") AS tw_holds" + from + rest +
                   ") WHERE tw_holds";
        } else {
            rest += " HAVING " + condition;
        }
    }
    if (topLevel && !ungroupedHaving && !rolling)
        AddRowColumns(items, index);
    std::string sql = head + items + (ungroupedHaving ? "" : from) + rest;
    if (rolling && !rolledPass)
        sql = GroupingSets(sql, start, groups, std::vector<std::string>(names), cube);
    if (percent && !limit.empty()) {
        limit = "(SELECT CAST((COUNT(*) * (" + limit + ") + 99.999999) / 100 AS INTEGER) FROM (" + sql + "))";
    }
    // Its derived tables are translated now: what it sums of them is checked; what it sums
    // of an outer query's derived table waits for that one.
    for (PendingOperand& p : pendingOperands_) {
        const TypeSpec type = ColumnHintIn(context_, p.scopes, p.column);
        RefuseSummedType(p.function, type);
        if (!type.IsKnown())
            outerPending.push_back(std::move(p));
    }
    pendingOperands_ = std::move(outerPending);
    specStars_.clear();
    for (const auto& star : selected.stars)
        for (const ColumnSource& source : columnScopes_.back())
            if (star.second.empty() || translator_detail::Lower(star.second) ==
                                           translator_detail::Lower(source.alias.empty() ? source.name : source.alias))
                specStars_.push_back(source);
    tiesSource_ = ties ? from + rest : std::string();
    orderable_ = std::move(orderItems);
    queryItems_ = std::move(specItems_);
    specItems_ = std::move(outerItems);
    specScopes_ = columnScopes_;
    compoundQuery_ = false;
    specificationNames_ = std::move(names);
    return sql;
}

void Translator::RefuseUngroupedSelection(const GroupingScope& selected,
                                          const std::vector<std::pair<std::string, std::string>>& groups) const
{
    for (size_t i = 0, star = 0; i <= selected.columns.size(); ++i) {
        for (; star < selected.stars.size() && selected.stars[star].first == i; ++star)
            RefuseUngroupedStar(selected.stars[star].second, groups);
        if (i == selected.columns.size())
            break;
        const auto& [lower, written] = selected.columns[i];
        if (translator_detail::Grouped(groups, lower))
            continue;
        // SQL Server names the column by the table it binds to, as the query calls that table.
        std::string table;
        if (written.find('.') == std::string::npos && !columnScopes_.empty()) {
            const std::vector<ColumnSource>& sources = columnScopes_.back();
            if (context_) {
                table = ExposedTableOf(sources, written);
            } else if (sources.size() == 1) {
                table = sources[0].alias.empty() ? sources[0].name : sources[0].alias;
            } else if (sources.size() > 1) {
                continue; // which table has it is known when the statement runs, and refused then
            }
        }
        throw translator_detail::UngroupedColumn(table.empty() ? written : table + "." + written);
    }
}

void Translator::RefuseUngroupedStar(const std::string& qualifier,
                                     const std::vector<std::pair<std::string, std::string>>& groups) const
{
    if (!context_ || columnScopes_.empty())
        return;
    for (const ColumnSource& source : columnScopes_.back()) {
        const std::string label = source.alias.empty() ? source.name : source.alias;
        if (!qualifier.empty() && translator_detail::Lower(qualifier) != translator_detail::Lower(label))
            continue;
        if (source.db.empty() && source.owner.empty() && IsCommonTableExpression({source.name}))
            continue;
        std::vector<std::string> names;
        std::string identity;
        if (!context_->TableColumns(source.db, source.owner, source.name, &names, &identity))
            continue;
        for (const std::string& column : names)
            if (!translator_detail::Grouped(groups, translator_detail::Lower(column)))
                throw translator_detail::UngroupedColumn(label + "." + column);
    }
}

std::string Translator::ExposedTableOf(const std::vector<ColumnSource>& sources, const std::string& column) const
{
    if (!context_)
        return {};
    for (const ColumnSource& source : sources)
        if (context_->ColumnTypeOf(source.db, source.owner, source.name, column).IsKnown())
            return source.alias.empty() ? source.name : source.alias;
    return {};
}

// A column HAVING names outside an aggregate that is no group, of a table of
// this query (an outer one's is a value of the outer row), is refused as SQL
// Server refuses it, named by its table's alias or name.
// Without groups or aggregates the engine would refuse the HAVING before
// looking at its names: a name no table has is refused here.
void Translator::RefuseUngroupedInHaving(const std::vector<std::pair<std::string, std::string>>& having,
                                         const std::vector<std::pair<std::string, std::string>>& groups,
                                         bool aggregated) const
{
    if (!context_ || columnScopes_.empty())
        return;
    for (const auto& item : having) {
        const std::string& lower = item.first;
        const std::string& written = item.second;
        if (std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == lower; }))
            continue;
        const size_t dot = written.rfind('.');
        const std::string column = dot == std::string::npos ? written : written.substr(dot + 1);
        const std::string qualifier = dot == std::string::npos ? "" : written.substr(0, dot);
        for (const ColumnSource& source : columnScopes_.back()) {
            const std::string label = source.alias.empty() ? source.name : source.alias;
            if (!qualifier.empty() && translator_detail::Lower(qualifier) != translator_detail::Lower(label))
                continue;
            if (!context_->ColumnTypeOf(source.db, source.owner, source.name, column).IsKnown())
                continue;
            throw SqlError(8121, 16, "Column '" + (qualifier.empty() ? label : qualifier) + "." + column +
                                         "' is invalid in the HAVING clause because it is not contained in either "
                                         "an aggregate function or the GROUP BY clause.", SqlError::Scope::Batch);
        }
        if (aggregated)
            continue;
        if (qualifier.empty())
            throw SqlError::InvalidColumn(column);
        throw SqlError(4104, 16, "The multi-part identifier \"" + written + "\" could not be bound.",
                       SqlError::Scope::Batch);
    }
}

namespace translator_detail {

// What a GROUP BY expression and a select-list expression are compared by:
// a column without its table, any other expression as it is.
std::string GroupKey(const std::string& sql)
{
    if (sql.size() < 2 || sql.front() != '"' || sql.back() != '"' || sql.find_first_of(" (") != std::string::npos)
        return sql;
    const size_t dot = sql.rfind("\".\"");
    return dot == std::string::npos ? sql : sql.substr(dot + 2);
}

} // namespace translator_detail

namespace translator_detail {

// SQLite joins at most 500 queries in one compound: more are joined in groups.
std::string UnionAll(const std::vector<std::string>& queries)
{
    constexpr size_t kGroup = 400;
    const bool grouped = queries.size() > kGroup;
    std::string all;
    for (size_t first = 0; first < queries.size(); first += kGroup) {
        std::string group;
        for (size_t i = first; i < std::min(queries.size(), first + kGroup); ++i)
            group += (group.empty() ? "" : " UNION ALL ") + queries[i];
        all += (all.empty() ? "" : " UNION ALL ") + (grouped ? "SELECT * FROM (" + group + ")" : group);
    }
    return all;
}

} // namespace translator_detail

// WITH ROLLUP and WITH CUBE: the query once per grouping set, the columns it
// rolls up NULL (GROUPING() 1), joined with UNION ALL and, unless the query
// orders them, ordered as SQL Server streams them: each group's rows before
// its subtotal. A query's own ORDER BY names result columns or their numbers.
std::string Translator::GroupingSets(const std::string& full, size_t start, const std::vector<std::string>& groups,
                                     const std::vector<std::string>& names, bool cube)
{
    const size_t end = pos_;
    const size_t n = groups.size();
    if (n > 10)
        throw SqlError(8122, 16, "Only the first 10 expressions in the GROUP BY ... WITH CUBE or ROLLUP clause are "
                                 "allowed.");
    std::vector<std::string> branches{full};
    // A set is the bits of the groups it keeps: ROLLUP keeps leading ones, CUBE every combination.
    for (uint32_t set = (1u << n) - 1; set-- > 0;) {
        if (!cube && set != 0 && (set & (set + 1)) != 0)
            continue;
        // Grouping sets inside grouping sets multiply; a statement gets a bounded number.
        if (++groupingPasses_ > 4096)
            throw SqlError(8623, 16, "The query processor ran out of internal resources and could not produce a "
                                     "query plan.");
        rollup_ = Rollup{};
        rollup_.active = true;
        rollup_.depth = depth_;
        for (size_t i = 0; i < n; ++i)
            if (set & (1u << i))
                rollup_.kept.push_back(groups[i]);
            else
                rollup_.nulled.insert(translator_detail::GroupKey(groups[i]));
        pos_ = start;
        bool orderable = true;
        std::string limit;
        branches.push_back(QuerySpecification(false, orderable, limit));
    }
    const std::string all = translator_detail::UnionAll(branches);
    rollup_ = Rollup{};
    pos_ = end;
    std::string order;
    for (const std::string& group : groups) {
        const std::string key = translator_detail::Lower(translator_detail::GroupKey(group));
        const auto named = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
            return !name.empty() && translator_detail::Lower(Quote(name)) == key;
        });
        if (named != names.end())
            order += (order.empty() ? "" : ", ") + std::to_string(named - names.begin() + 1) + " NULLS LAST";
    }
    if (Peek().Is("ORDER") || order.empty())
        return all;
    return all + " ORDER BY " + order;
}

bool Translator::RolledUp(const std::string& sql) const
{
    return rollup_.nulling && grouping_.aggregateDepth == 0 &&
           rollup_.nulled.count(translator_detail::GroupKey(sql)) > 0;
}

bool Translator::IdentityFunction(size_t index, std::string& value)
{
    if (!Peek().Is("IDENTITY") || !Peek(1).IsOp("("))
        return false;
    pos_ += 2;
    size_t end = pos_;
    const TypeSpec type = Type(pos_, end);
    IdentityItem item;
    item.index = index;
    auto whole = [this] {
        const bool negative = AcceptOp("-");
        if (!negative)
            AcceptOp("+");
        if (Peek().kind != TokenKind::Number || Peek().text.size() > 18 ||
            Peek().text.find_first_not_of("0123456789") != std::string::npos)
            Fail();
        const int64_t number = std::stoll(Next().text);
        return negative ? -number : number;
    };
    if (AcceptOp(",")) {
        item.seed = whole();
        ExpectOp(",");
        item.increment = whole();
    }
    ExpectOp(")");
    if (identityItem_)
        item.count = identityItem_->count + 1;
    identityItem_ = item;
    SetArithmeticResult({});
    lastType_ = type;
    value = "CAST(NULL AS INTEGER)";
    return true;
}

bool Translator::NeverNull(size_t from, size_t to) const
{
    // The matching ")" of the "(" at `open`, or `to` when there is none before it.
    auto closing = [this, to](size_t open) {
        int depth = 0;
        for (size_t i = open; i < to; ++i)
            if (tokens_[i].IsOp("("))
                ++depth;
            else if (tokens_[i].IsOp(")") && --depth == 0)
                return i;
        return to;
    };
    while (to - from >= 2 && tokens_[from].IsOp("(") && closing(from) == to - 1)
        ++from, --to;
    if (to - from == 2 && (tokens_[from].IsOp("-") || tokens_[from].IsOp("+")))
        ++from;
    if (to - from == 1) {
        const TokenKind kind = tokens_[from].kind;
        return kind == TokenKind::Number || kind == TokenKind::String || kind == TokenKind::Binary;
    }
    if (to - from < 4 || !tokens_[from].Is("ISNULL") || !tokens_[from + 1].IsOp("(") || closing(from + 1) != to - 1)
        return false;
    // ISNULL(x, y) is never NULL where y is not.
    int depth = 0;
    for (size_t i = from + 2; i < to - 1; ++i) {
        if (tokens_[i].IsOp("("))
            ++depth;
        else if (tokens_[i].IsOp(")"))
            --depth;
        else if (depth == 0 && tokens_[i].IsOp(","))
            return NeverNull(i + 1, to - 1);
    }
    return false;
}

std::string Translator::SelectItem(size_t index)
{
    const size_t start = pos_;
    const translator_detail::FlagScope windows{windowsAllowed_, true};
    lastItemName_.clear();
    lastItemValue_.clear();
    if (AcceptOp("*")) {
        specItems_.push_back({});
        specItems_.back().star = true;
        grouping_.stars.emplace_back(grouping_.columns.size(), std::string());
        return "*";
    }
    // t.* and owner.t.*
    {
        size_t i = 0;
        while (Peek(i).IsName() && Peek(i + 1).IsOp("."))
            i += 2;
        if (i > 0 && Peek(i).IsOp("*")) {
            const std::string table = Peek(i - 2).text;
            pos_ += i + 1;
            specItems_.push_back({});
            specItems_.back().star = true;
            grouping_.stars.emplace_back(grouping_.columns.size(), table);
            return Quote(table) + ".*";
        }
    }
    if (Peek().kind == TokenKind::Variable && Peek(1).IsOp("=")) {
        const std::string variable = translator_detail::Lower(Next().text);
        Next();
        const size_t from = pos_;
        const bool aggregated = grouping_.sawAggregate;
        const int queries = queries_;
        std::string value = Expr();
        out_.assignments.push_back(variable);
        if (grouping_.sawAggregate != aggregated || queries_ != queries ||
            translator_detail::Lower(value).find(" over ") != std::string::npos) {
            rowCapture_.opaque = true;
        } else {
            const size_t to = pos_;
            pos_ = from;
            struct Capturing {
                bool& on;
                ~Capturing() { on = false; }
            } capturing{capturing_ = true};
            rowCapture_.expressions.push_back(Expr());
            pos_ = to;
        }
        NoteItem(value);
        lastItemValue_ = value;
        return value + " AS " + Quote(variable);
    }
    if ((Peek().IsName() || Peek().kind == TokenKind::String) && Peek(1).IsOp("=")) {
        const std::string alias = Next().text;
        Next();
        const size_t from = pos_;
        std::string value;
        const bool identity = IdentityFunction(index, value);
        if (!identity)
            value = Expr();
        NoteItem(value);
        specItems_.back().notNull = identity || NeverNull(from, pos_);
        lastItemName_ = alias;
        lastItemValue_ = value;
        return value + " AS " + Quote(alias);
    }
    std::string value;
    const bool identity = IdentityFunction(index, value);
    if (!identity)
        value = Expr();
    lastItemValue_ = value;
    const size_t end = pos_;
    std::string alias;
    bool hasAlias = false;
    if (Accept("AS")) {
        if (!Peek().IsName() && Peek().kind != TokenKind::String)
            Fail();
        alias = Next().text;
        hasAlias = true;
    } else if (Peek().kind == TokenKind::QuotedName || Peek().kind == TokenKind::String ||
               (Peek().kind == TokenKind::Name && !translator_detail::EndsTableAlias(Peek()) &&
                !Peek().Is("FROM"))) {
        alias = Next().text;
        hasAlias = true;
    }
    NoteItem(value);
    specItems_.back().notNull = identity || NeverNull(start, end);
    lastItemName_ = alias;
    if (hasAlias)
        return value + " AS " + Quote(alias);
    bool plainColumn = !identity;
    for (size_t i = start; i < end; ++i)
        if (!(tokens_[i].IsName() || tokens_[i].IsOp(".")) || (tokens_[i].kind == TokenKind::Name &&
                                                               Lexer::IsReservedWord(tokens_[i].text)))
            plainColumn = false;
    // SQL Server names a plain column as the query spells it.
    if (plainColumn) {
        lastItemName_ = tokens_[end - 1].text;
        return value + " AS " + Quote(lastItemName_);
    }
    return value + " AS \"\"";
}

std::string Translator::FromClause()
{
    std::string sql = TableSource();
    while (AcceptOp(","))
        sql += ", " + TableSource();
    return sql;
}

std::string Translator::TableSource()
{
    Nesting level(depth_);
    std::string sql = TablePrimary(true, true);
    for (;;) {
        std::string join;
        if (Accept("INNER")) {
            join = " INNER JOIN ";
        } else if (Accept("LEFT")) {
            Accept("OUTER");
            join = " LEFT JOIN ";
        } else if (Accept("RIGHT")) {
            Accept("OUTER");
            join = " RIGHT JOIN ";
        } else if (Accept("FULL")) {
            Accept("OUTER");
            join = " FULL JOIN ";
        } else if (Peek().Is("CROSS") && Peek(1).Is("APPLY")) {
            throw SqlError::NotSupported("CROSS APPLY");
        } else if (Accept("CROSS")) {
            Expect("JOIN");
            sql += " CROSS JOIN " + TablePrimary();
            continue;
        } else if (Peek().Is("JOIN")) {
            join = " JOIN ";
        } else {
            return sql;
        }
        Expect("JOIN");
        sql += join + TablePrimary();
        Expect("ON");
        sql += " ON " + Expr();
    }
}

std::string Translator::TablePrimary(bool reading, bool leftmost)
{
    std::string sql;
    bool wrapped = false;
    bool self = false; // the recursive CTE named in its own query
    if (Peek().IsOp("(")) {
        const size_t at = pos_;
        Next();
        // "((a JOIN b ON ...))" brackets a join; "((SELECT ...))" a query.
        size_t inner = 0;
        while (Peek(inner).IsOp("("))
            ++inner;
        if (Peek(inner).Is("SELECT")) {
            sql = "(" + Select(false) + ")";
            ExpectOp(")");
            TypeDerivedTable(at, at + inner);
        } else {
            // A bracketed join on the left of a join is the same join unbracketed
            // (joins group from the left), and SQLite has room for only so many brackets.
            sql = TableSource();
            ExpectOp(")");
            return leftmost ? sql : "(" + sql + ")";
        }
    } else if (Peek().IsOp("::")) {
        Next();
        if (!Peek().IsName())
            Fail();
        const std::string name = translator_detail::Lower(Next().text);
        ExpectOp("(");
        std::vector<std::string> args;
        if (!Peek().IsOp(")")) {
            do {
                if (Accept("DEFAULT"))
                    args.push_back("NULL");
                else
                    args.push_back(Expr());
            } while (AcceptOp(","));
        }
        ExpectOp(")");
        sql = context_ ? context_->TableFunction(name, args) : "(SELECT 1)";
    } else if (Peek().kind == TokenKind::Variable) {
        sql = TableVariable();
    } else if (Peek().Is("OPENROWSET") || Peek().Is("OPENQUERY") || Peek().Is("OPENDATASOURCE") ||
               Peek().Is("OPENXML") || Peek().Is("CONTAINSTABLE") || Peek().Is("FREETEXTTABLE")) {
        throw SqlError::NotSupported(Peek().text);
    } else {
        // A keyword where a table's name belongs ("FROM WHERE") is no name at all.
        if (Peek().kind == TokenKind::Name && Lexer::IsReservedWord(Peek().text))
            Fail();
        selfReference_ = false;
        sql = TableName();
        self = selfReference_;
        if (Peek().IsOp("(") && !Peek(1).IsName())
            throw SqlError::NotSupported("Table-valued user-defined functions", SqlError::Number::Plural);
        if (reading && context_ && !cteReference_) {
            const std::string plain = sql;
            sql = context_->ReadSource(plain);
            wrapped = sql != plain;
        }
    }
    if (Accept("AS")) {
        if (!Peek().IsName())
            Fail();
        sql += " AS " + Quote(Next().text);
    } else if (Peek().kind == TokenKind::QuotedName ||
               (Peek().kind == TokenKind::Name && !translator_detail::EndsTableAlias(Peek()))) {
        sql += " AS " + Quote(Next().text);
    } else if (wrapped || self) {
        // Columns named through the table keep working on the subquery.
        sql += " AS " + Quote(lastTableName_);
    }
    if (self)
        recursive_.qualifier = tokens_[pos_ - 1].text;
    TableHints(!reading);
    return sql;
}

// The derived table whose "(" is at a token in [first, last] takes the columns
// of the query just translated; they see only that query's own tables.
void Translator::TypeDerivedTable(size_t first, size_t last)
{
    if (columnScopes_.empty())
        return;
    for (ColumnSource& source : columnScopes_.back()) {
        if (!source.queried || source.queryAt < first || source.queryAt > last)
            continue;
        QueriedColumns columns = queryColumns_;
        const size_t outer = columnScopes_.size();
        for (auto& named : columns.named) {
            std::vector<std::vector<ColumnSource>>& scopes = named.second.scopes;
            scopes.erase(scopes.begin(), scopes.begin() + static_cast<std::ptrdiff_t>(std::min(outer, scopes.size())));
        }
        *source.queried = std::move(columns);
    }
}

size_t Translator::TableHintsLength(size_t at) const
{
    if (!(Peek(at).Is("WITH") && Peek(at + 1).IsOp("(")) && !(Peek(at).IsOp("(") && Peek(at + 1).IsName()))
        return 0;
    size_t i = at + (Peek(at).Is("WITH") ? 1 : 0);
    int depth = 0;
    for (; Peek(i).kind != TokenKind::End; ++i) {
        if (Peek(i).IsOp("("))
            ++depth;
        else if (Peek(i).IsOp(")") && --depth == 0)
            return i + 1 - at;
    }
    return 0;
}

// Table hints: the lock manager decides locking, so ROWLOCK, NOLOCK and their
// like only need to be read; but the rows a statement changes are never read
// dirty or skipped.
void Translator::TableHints(bool target)
{
    const size_t length = TableHintsLength(0);
    if (length == 0) {
        if (Peek().Is("WITH") && Peek(1).IsOp("("))
            Fail();
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        const Token& hint = Next();
        if (target && (hint.Is("NOLOCK") || hint.Is("READUNCOMMITTED") || hint.Is("READPAST")))
            throw SqlError(1065, 15,
                           "The NOLOCK, READUNCOMMITTED, and READPAST lock hints are only allowed in a SELECT "
                           "statement.");
    }
}

std::string Translator::TableName(std::string* spelling)
{
    std::vector<std::string> parts;
    const size_t start = pos_;
    if (!Peek().IsName())
        Fail();
    parts.push_back(Next().text);
    while (Peek().IsOp(".")) {
        Next();
        if (Peek().IsOp(".")) {
            parts.push_back("");
            continue;
        }
        if (!Peek().IsName())
            Fail();
        parts.push_back(Next().text);
    }
    if (parts.size() > 4)
        Fail();
    if (parts.size() == 4)
        throw SqlError::NotSupported("Linked servers", SqlError::Number::Plural);
    if (spelling)
        *spelling = std::string(batch_.substr(tokens_[start].offset, tokens_[pos_ - 1].offset +
                                                                        tokens_[pos_ - 1].length - tokens_[start].offset));
    const std::string name = parts.back();
    const std::string owner = parts.size() >= 2 ? parts[parts.size() - 2] : "";
    const std::string db = parts.size() >= 3 ? parts[parts.size() - 3] : "";
    lastTableDatabase_ = db;
    lastTableName_ = name;
    lastTableOwner_ = owner;
    if (name.empty())
        Fail();
    cteReference_ = IsCommonTableExpression(parts);
    if (cteReference_ && translator_detail::Lower(name) == recursive_.name) {
        recursive_.qualifier = name;
        selfReference_ = true;
        return Quote(recursive_.storage);
    }
    if (!context_ || cteReference_)
        return Quote(name);
    std::string reference = context_->TableReference(db, owner, name);
    viewExpansion_ += context_->LastReferenceExpansion();
    return reference;
}

std::string TranslationContext::TableVariable(const std::string& name)
{
    throw SqlError(1087, 15, "Must declare the table variable \"" + name + "\".", SqlError::Scope::Batch);
}

std::string Translator::TableVariable()
{
    const std::string name = translator_detail::Lower(Next().text);
    if (!context_)
        return Quote(name);
    lastTableDatabase_.clear();
    lastTableOwner_.clear();
    lastTableName_ = context_->TableVariable(name);
    return context_->TableReference("", "", lastTableName_);
}

std::string Translator::OrderBy(const OrderableItems* items)
{
    orderStart_ = pos_;
    const translator_detail::FlagScope windows{windowsAllowed_, true};
    Expect("ORDER");
    Expect("BY");
    std::string sql = " ORDER BY ";
    bool first = true;
    do {
        if (!first)
            sql += ", ";
        first = false;
        // The columns each key names outside aggregates are gathered on their own.
        const size_t keyBegin = pos_;
        const GroupingScope outer = grouping_;
        grouping_ = GroupingScope{};
        grouping_.collecting = true;
        const std::string key = Expr();
        sql += key;
        const std::vector<std::pair<std::string, std::string>> named = std::move(grouping_.columns);
        grouping_ = outer;
        if (items)
            CheckOrderKey(*items, keyBegin, pos_, key, named);
        if (Accept("DESC"))
            sql += " DESC";
        else if (Accept("ASC"))
            sql += " ASC";
    } while (AcceptOp(","));
    return sql;
}

void Translator::CheckOrderKey(const OrderableItems& items, size_t begin, size_t end, const std::string& key,
                               const std::vector<std::pair<std::string, std::string>>& named) const
{
    // A select list position, or a name the select list gives, is one of its items.
    if (end == begin + 1 && tokens_[begin].kind == TokenKind::Number)
        return;
    auto namesItem = [&](const std::string& name) {
        const std::string lower = translator_detail::Lower(name);
        return std::any_of(items.names.begin(), items.names.end(),
                           [&](const std::string& n) { return translator_detail::Lower(n) == lower; });
    };
    if (end == begin + 1 && tokens_[begin].IsName() && namesItem(tokens_[begin].text))
        return;
    if (items.distinct && !items.star) {
        // A key that is more than a column is one of the list only as the list writes it.
        const bool bareColumn = std::all_of(tokens_.begin() + long(begin), tokens_.begin() + long(end),
                                            [](const Token& t) { return t.IsName() || t.IsOp("."); });
        const bool listed = !bareColumn && std::find(items.expressions.begin(), items.expressions.end(),
                                                     translator_detail::Lower(key)) != items.expressions.end();
        for (const auto& column : named)
            if (!listed && (!bareColumn ||
                            (!translator_detail::Grouped(items.columns, column.first) && !namesItem(column.first))))
                throw SqlError(145, 15, "ORDER BY items must appear in the select list if SELECT DISTINCT is "
                                        "specified.", SqlError::Scope::Batch);
    }
    if (!items.grouped)
        return;
    for (const auto& column : named) {
        if (translator_detail::Grouped(items.groups, column.first))
            continue;
        const std::string& written = column.second;
        std::string label = written;
        if (written.find('.') == std::string::npos) {
            // A column of no table of this query is an outer query's, one value for all the groups.
            const std::string table = ExposedTableOf(items.sources, written);
            if (table.empty())
                continue;
            label = table + "." + written;
        }
        throw SqlError(8127, 16, "Column \"" + label + "\" is invalid in the ORDER BY clause because it is not "
                                 "contained in either an aggregate function or the GROUP BY clause.",
                       SqlError::Scope::Batch);
    }
}

std::string Translator::Insert()
{
    Expect("INSERT");
    if (Peek().Is("TOP"))
        throw SqlError::NotSupported("INSERT TOP");
    Accept("INTO");
    const std::string table = TableOrVariable();
    // A target's hints come after WITH: a bracket alone starts the column list.
    if (Peek().Is("WITH") && Peek(1).IsOp("("))
        TableHints(true);
    out_.targetTable = table;
    out_.targetDatabase = lastTableDatabase_;
    out_.targetName = lastTableName_;
    out_.targetOwner = lastTableOwner_;
    out_.isInsert = true;
    std::string sql = "INSERT INTO " + table;
    std::vector<std::string> columns;
    std::string identity;
    const bool catalogued = context_ && context_->InsertColumns(lastTableDatabase_, lastTableOwner_, lastTableName_, &columns,
                                                                      &identity);
    // The columns the values go to, in order, when known.
    std::vector<std::string> targets = catalogued ? columns : std::vector<std::string>{};
    bool listed = false; // the columns were named
    const std::string targetDb = lastTableDatabase_, targetOwner = lastTableOwner_, targetName = lastTableName_;
    if (Peek().IsOp("(") && Peek(1).IsName() && !Peek(1).Is("SELECT")) {
        Next();
        sql += " (";
        bool first = true;
        targets.clear();
        listed = true;
        do {
            if (!Peek().IsName())
                Fail();
            const std::string column = Next().text;
            if (catalogued && translator_detail::Lower(column) != translator_detail::Lower(identity) &&
                std::none_of(columns.begin(), columns.end(), [&](const std::string& c) {
                    return translator_detail::Lower(c) == translator_detail::Lower(column);
                }))
                throw SqlError(207, 16, "Invalid column name '" + column + "'.");
            targets.push_back(column);
            if (catalogued && !identity.empty() && translator_detail::Lower(column) == translator_detail::Lower(identity))
                throw SqlError(544, 16, "Cannot insert explicit value for identity column in table '" +
                                            out_.targetName + "' when IDENTITY_INSERT is set to OFF.");
            sql += (first ? "" : ", ") + Quote(column);
            first = false;
        } while (AcceptOp(","));
        ExpectOp(")");
        sql += ")";
    } else if (catalogued && !identity.empty() && !Peek().Is("DEFAULT")) {
        // Without a column list the values fill every column but the identity one.
        sql += " (";
        for (size_t i = 0; i < columns.size(); ++i)
            sql += (i ? ", " : "") + Quote(columns[i]);
        sql += ")";
    }
    if (Accept("VALUES")) {
        sql += " VALUES ";
        bool firstRow = true;
        do {
            ExpectOp("(");
            std::string row;
            size_t index = 0;
            do {
                if (Peek().Is("DEFAULT"))
                    throw SqlError::NotSupported("DEFAULT in a VALUES list");
                const std::string value = Expr();
                const TypeSpec target = index < targets.size()
                                            ? ExactTarget(targetDb, targetOwner, targetName, targets[index])
                                            : TypeSpec{};
                row += (index ? ", " : "") +
                       (target.IsKnown() ? StoredAs(value, target, OperandType(CurrentOperand())) : value);
                ++index;
            } while (AcceptOp(","));
            ExpectOp(")");
            if (listed && index != targets.size())
                throw SqlError(index < targets.size() ? 109 : 110, 15,
                               std::string("There are ") + (index < targets.size() ? "more" : "fewer") +
                                   " columns in the INSERT statement than values specified in the VALUES clause. The "
                                   "number of values in the VALUES clause must match the number of columns specified "
                                   "in the INSERT statement.", SqlError::Scope::Batch);
            sql += (firstRow ? "(" : ", (") + row + ")";
            firstRow = false;
        } while (AcceptOp(","));
        return sql;
    }
    if (Accept("DEFAULT")) {
        Expect("VALUES");
        return sql + " DEFAULT VALUES";
    }
    if (Peek().Is("EXEC") || Peek().Is("EXECUTE"))
        throw SqlError::NotSupported("INSERT ... EXEC");
    if (Peek().Is("SELECT") || Peek().IsOp("(")) {
        std::string query = Select(false, true);
        const std::vector<ItemType> items = queryItems_;
        if (context_ && context_->RowCountLimit() > 0)
            query = "SELECT * FROM (" + query + ") LIMIT " + std::to_string(context_->RowCountLimit());
        // Rows for decimal and money columns are rounded and checked as values are.
        std::string names, stored;
        bool exact = false;
        for (size_t i = 0; i < targets.size(); ++i) {
            const std::string name = "c" + std::to_string(i + 1);
            const TypeSpec target = ExactTarget(targetDb, targetOwner, targetName, targets[i]);
            const std::string value =
                target.IsKnown() ? StoredAs(name, target, i < items.size() ? ItemTypeOf(items[i]) : TypeSpec{}) : name;
            exact = exact || value != name;
            names += (i ? ", " : "") + name;
            stored += (i ? ", " : "") + value;
        }
        if (exact)
            query = "WITH tw_rows(" + names + ") AS (" + query + ") SELECT " + stored + " FROM tw_rows";
        return sql + " " + query;
    }
    Fail();
}

std::string Translator::Update()
{
    Expect("UPDATE");
    std::string limit;
    bool percent = false;
    if (Peek().Is("TOP"))
        limit = Top(percent);
    if (topTies_)
        Fail();
    if (percent)
        throw SqlError::NotSupported("UPDATE TOP ... PERCENT");
    lastTableName_.clear();
    // A target named by a table of the FROM clause (by its alias or its name)
    // is that table: the rows changed are those the FROM clause and WHERE find.
    std::vector<std::string> parts;
    size_t afterTarget = 0;
    if (Peek().kind == TokenKind::Name || Peek().kind == TokenKind::QuotedName) {
        parts.push_back(Peek().text);
        afterTarget = 1;
        while (Peek(afterTarget).IsOp(".") && Peek(afterTarget + 1).IsName() && !Peek(afterTarget + 1).Is("SET")) {
            parts.push_back(Peek(afterTarget + 1).text);
            afterTarget += 2;
        }
    }
    std::optional<ColumnSource> chosen;
    std::vector<ColumnSource> sources;
    const size_t hints = afterTarget > 0 ? TableHintsLength(afterTarget) : 0;
    if (afterTarget > 0 && Peek(afterTarget + hints).Is("SET")) {
        const size_t start = pos_;
        pos_ += afterTarget + hints + 1;
        sources = ScanFromClause();
        pos_ = start;
        if (const ColumnSource* found = FromClauseTarget(sources, parts))
            chosen = *found;
    }
    std::string table;
    if (chosen) {
        pos_ += afterTarget;
        TableHints(true);
        table = context_ ? context_->TableReference(chosen->db, chosen->owner, chosen->name) : Quote(chosen->name);
        out_.targetTable = table;
        out_.targetDatabase = chosen->db;
        out_.targetName = chosen->name;
        out_.targetOwner = chosen->owner;
    } else {
        table = TablePrimary(false);
        out_.targetTable = table;
        out_.targetDatabase = lastTableDatabase_;
        out_.targetName = lastTableName_;
        out_.targetOwner = lastTableOwner_;
    }
    Expect("SET");
    // Columns of the FROM clause's tables are typed as a query's are, the target's alone when there is none.
    if (chosen)
        columnScopes_.push_back(sources);
    else
        columnScopes_.push_back({ColumnSource{out_.targetDatabase, out_.targetOwner, out_.targetName, {}, {}, 0}});
    struct ScopeEnd {
        std::vector<std::vector<ColumnSource>>& scopes;
        bool pushed;
        ~ScopeEnd()
        {
            if (pushed)
                scopes.pop_back();
        }
    } scopeEnd{columnScopes_, true};
    std::vector<std::string> columns, values;
    std::string sets;
    // An identity keeps the value it was given, whatever IDENTITY_INSERT says.
    std::vector<std::string> targetColumns;
    std::string identity;
    if (context_)
        context_->TableColumns(out_.targetDatabase, out_.targetOwner, out_.targetName, &targetColumns, &identity);
    do {
        if (Peek().kind == TokenKind::Variable)
            throw SqlError::NotSupported("Assigning variables in UPDATE");
        if (!Peek().IsName())
            Fail();
        std::string column = Next().text;
        while (AcceptOp(".")) {
            if (!Peek().IsName())
                Fail();
            column = Next().text;
        }
        if (!identity.empty() && translator_detail::Lower(column) == translator_detail::Lower(identity))
            throw SqlError(8102, 16, "Cannot update identity column '" + column + "'.", SqlError::Scope::Batch);
        ExpectOp("=");
        std::string value = Expr();
        const TypeSpec target = ExactTarget(out_.targetDatabase, out_.targetOwner, out_.targetName, column);
        if (target.IsKnown())
            value = StoredAs(value, target, OperandType(CurrentOperand()));
        sets += (sets.empty() ? "" : ", ") + Quote(column) + " = " + value;
        columns.push_back(Quote(column));
        values.push_back(value);
    } while (AcceptOp(","));
    if (chosen) {
        // The rows found and their new values are all worked out before any
        // row changes, so a table joined to itself reads its rows as they
        // were. Each row changes once, with the values of one of the rows of
        // the FROM clause that find it, as SQL Server changes it.
        Expect("FROM");
        const std::string tables = FromClause();
        std::string where;
        if (Accept("WHERE"))
            where = Expr();
        const std::string own = Quote(chosen->alias.empty() ? chosen->name : chosen->alias) + ".rowid";
        std::string cap = limit;
        if (cap.empty() && context_ && context_->RowCountLimit() > 0)
            cap = std::to_string(context_->RowCountLimit());
        std::string found = "SELECT " + own + " AS tw_row", list;
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string name = "tw_v" + std::to_string(i + 1);
            found += ", " + values[i] + " AS " + name;
            list += (i ? ", " : "") + columns[i] + " = tw_found." + name;
        }
        found += " FROM " + tables + (where.empty() ? "" : " WHERE " + where) + " GROUP BY tw_row" +
                 (cap.empty() ? "" : " LIMIT " + cap);
        return "UPDATE " + table + " AS tw_target SET " + list + " FROM (" + found +
               ") AS tw_found WHERE tw_found.tw_row = tw_target.rowid";
    }
    std::string sql = "UPDATE " + table + " SET " + sets;
    if (Accept("FROM"))
        sql += " FROM " + FromClause();
    std::string where;
    if (Accept("WHERE"))
        where = TargetCondition();
    if (limit.empty() && context_ && context_->RowCountLimit() > 0)
        limit = std::to_string(context_->RowCountLimit());
    if (!limit.empty())
        where = "rowid IN (SELECT rowid FROM " + table + (where.empty() ? "" : " WHERE " + where) + " LIMIT " +
                limit + ")";
    if (!where.empty())
        sql += " WHERE " + where;
    return sql;
}

// The WHERE of an UPDATE or DELETE without a FROM clause: the target's
// columns are typed there as a query's are, so that what they are compared
// with converts as in a query.
std::string Translator::TargetCondition()
{
    columnScopes_.push_back({ColumnSource{out_.targetDatabase, out_.targetOwner, out_.targetName, {}, nullptr, 0}});
    struct ScopeEnd {
        std::vector<std::vector<ColumnSource>>& scopes;
        ~ScopeEnd() { scopes.pop_back(); }
    } scopeEnd{columnScopes_};
    return Expr();
}

std::string Translator::Delete()
{
    Expect("DELETE");
    std::string limit;
    bool percent = false;
    if (Peek().Is("TOP"))
        limit = Top(percent);
    if (topTies_)
        Fail();
    if (percent)
        throw SqlError::NotSupported("DELETE TOP ... PERCENT");
    Accept("FROM");
    size_t afterTarget = 0;
    while ((Peek(afterTarget).IsName() && !Peek(afterTarget).Is("FROM") && !Peek(afterTarget).Is("WITH")) ||
           Peek(afterTarget).IsOp("."))
        ++afterTarget;
    const size_t hints = afterTarget > 0 ? TableHintsLength(afterTarget) : 0;
    if (Peek().IsName() && afterTarget > 0 && Peek(afterTarget - 1).IsName() &&
        Peek(afterTarget + hints).Is("FROM"))
        return JoinedDelete(limit);
    const std::string table = TableOrVariable();
    TableHints(true);
    out_.targetTable = table;
    out_.targetDatabase = lastTableDatabase_;
    out_.targetName = lastTableName_;
    out_.targetOwner = lastTableOwner_;
    if (Peek().Is("FROM"))
        throw SqlError::NotSupported("DELETE of a table variable with a second FROM clause (name it by an alias)");
    std::string where;
    if (Accept("WHERE"))
        where = TargetCondition();
    if (limit.empty() && context_ && context_->RowCountLimit() > 0)
        limit = std::to_string(context_->RowCountLimit());
    if (!limit.empty())
        where = "rowid IN (SELECT rowid FROM " + table + (where.empty() ? "" : " WHERE " + where) + " LIMIT " +
                limit + ")";
    return "DELETE FROM " + table + (where.empty() ? "" : " WHERE " + where);
}

// DELETE [FROM] t FROM <tables> [WHERE ...]: the rows of t, a table of the
// FROM clause named by its name or its alias, that the join and the
// condition find.
std::string Translator::JoinedDelete(const std::string& limit)
{
    std::vector<std::string> parts{Next().text};
    while (AcceptOp("."))
        parts.push_back(Peek().IsOp(".") ? std::string() : Next().text);
    TableHints(true);
    const size_t from = pos_;
    const std::vector<ColumnSource> sources = ScanFromClause();
    const ColumnSource* target = FromClauseTarget(sources, parts);
    if (!target) {
        std::string spelled;
        for (const std::string& part : parts)
            spelled += (spelled.empty() ? "" : ".") + part;
        throw SqlError::InvalidObject(spelled);
    }
    const ColumnSource chosen = *target;
    const std::string table = context_ ? context_->TableReference(chosen.db, chosen.owner, chosen.name)
                                       : Quote(chosen.name);
    out_.targetTable = table;
    out_.targetDatabase = chosen.db;
    out_.targetName = chosen.name;
    out_.targetOwner = chosen.owner;
    pos_ = from;
    Expect("FROM");
    const std::string tables = FromClause();
    std::string where;
    if (Accept("WHERE"))
        where = Expr();
    std::string rows = "SELECT " + Quote(chosen.alias.empty() ? chosen.name : chosen.alias) + ".rowid FROM " + tables +
                       (where.empty() ? "" : " WHERE " + where);
    std::string cap = limit;
    if (cap.empty() && context_ && context_->RowCountLimit() > 0)
        cap = std::to_string(context_->RowCountLimit());
    if (!cap.empty())
        rows += " LIMIT " + cap;
    return "DELETE FROM " + table + " WHERE rowid IN (" + rows + ")";
}

const Translator::ColumnSource* Translator::FromClauseTarget(const std::vector<ColumnSource>& sources,
                                                            const std::vector<std::string>& parts)
{
    const std::string written = translator_detail::Lower(parts.back());
    for (const ColumnSource& source : sources)
        if (!source.alias.empty() && translator_detail::Lower(source.alias) == written && parts.size() == 1 &&
            !source.queryAt)
            return &source;
    // By its name, the target is the table's instance known by that name; failing
    // that, its one instance under an alias. Of two aliased instances the name
    // cannot tell which, as it cannot tell a self-join's sides apart.
    const ColumnSource* aliased = nullptr;
    bool ambiguous = false;
    for (const ColumnSource& source : sources) {
        if (translator_detail::Lower(source.name) != written)
            continue;
        if (source.alias.empty())
            return &source;
        ambiguous = ambiguous || aliased;
        if (!aliased)
            aliased = &source;
    }
    if (ambiguous) {
        std::string spelled;
        for (const std::string& part : parts)
            spelled += (spelled.empty() ? "" : ".") + part;
        throw SqlError(8154, 16, "The table '" + spelled + "' is ambiguous.");
    }
    return aliased;
}

// --- expressions -------------------------------------------------------------

std::string Translator::ExprList()
{
    std::string sql = Expr();
    while (AcceptOp(","))
        sql += ", " + Expr();
    return sql;
}

namespace translator_detail {

// The lowest address this thread's recursion may reach before the reserve,
// or 0 when the thread cannot tell where its stack ends.
uintptr_t NestingStackFloor()
{
    thread_local const uintptr_t floor = [] {
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0)
            return uintptr_t(0);
        void* low = nullptr;
        size_t size = 0;
        const bool known = pthread_attr_getstack(&attr, &low, &size) == 0 && low != nullptr;
        pthread_attr_destroy(&attr);
        return known ? reinterpret_cast<uintptr_t>(low) + kNestingStackReserve : uintptr_t(0);
    }();
    return floor;
}

size_t CteChainLimit()
{
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    const uintptr_t floor = NestingStackFloor();
    if (floor == 0)
        return kMaxCteChain;
    return here <= floor ? 0 : std::min<size_t>(kMaxCteChain, (here - floor) / kCteChainLevelStack);
}

bool NestingStackSpent()
{
    // The frame's own address: the checker may keep locals elsewhere.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    const uintptr_t floor = NestingStackFloor();
    return floor != 0 && here < floor;
}

} // namespace translator_detail

Nesting::Nesting(int& depth, int limit) : depth_(depth)
{
    if (depth_ >= limit)
        throw limit == kMaxCaseNesting ? SqlError::CaseNestedTooDeeply() : SqlError::NestedTooDeeply();
    if (translator_detail::NestingStackSpent())
        throw SqlError::NestedTooDeeply();
    ++depth_;
}

std::string Translator::Expr()
{
    Nesting level(depth_);
    std::string sql = OrExpr();
    return RolledUp(sql) ? "NULL" : sql;
}

// SQLite's parser and its expression trees have a fixed depth, so a long
// chain is written flat, in groups that keep the tree shallow; OR and AND
// give the same answer however their operands are grouped.
std::string Translator::FlatChain(const std::vector<std::string>& terms, const char* op)
{
    if (terms.size() == 1)
        return terms.front();
    constexpr size_t kGroup = 50;
    const std::string separator = std::string(" ") + op + " ";
    std::string sql = "(";
    for (size_t first = 0; first < terms.size(); first += kGroup) {
        const size_t end = std::min(first + kGroup, terms.size());
        const bool wrap = terms.size() > kGroup && end - first > 1;
        if (first > 0)
            sql += separator;
        if (wrap)
            sql += "(";
        for (size_t i = first; i < end; ++i)
            sql += (i > first ? separator : "") + terms[i];
        if (wrap)
            sql += ")";
    }
    return sql + ")";
}

std::string Translator::OrExpr()
{
    std::vector<std::string> terms{AndExpr()};
    while (Accept("OR"))
        terms.push_back(AndExpr());
    if (terms.size() > 1)
        lastType_ = {};
    return FlatChain(terms, "OR");
}

std::string Translator::AndExpr()
{
    std::vector<std::string> terms{NotExpr()};
    while (Accept("AND"))
        terms.push_back(NotExpr());
    if (terms.size() > 1)
        lastType_ = {};
    return FlatChain(terms, "AND");
}

std::string Translator::NotExpr()
{
    if (Accept("NOT")) {
        Nesting level(depth_);
        std::string sql = "(NOT " + NotExpr() + ")";
        lastType_ = {};
        return sql;
    }
    return Predicate();
}

// A string literal that reads as a date meets a datetime operand as a
// datetime (SQL Server's type precedence): '20240301' and '2024-03-01'
// compare equal with a stored date.
std::string Translator::ConvertedLiteral(const std::string& sql, size_t begin, size_t end, const TypeSpec& other) const
{
    if (end != begin + 1 || tokens_[begin].kind != TokenKind::String)
        return sql;
    // A literal that reads as a date under the default format is left to CoerceDate.
    const bool date = other.IsDateTime() && !DateTimeValue::Parse(tokens_[begin].text);
    const bool money = other.name == "money" || other.name == "smallmoney";
    if (!date && !other.IsInteger() && !money)
        return sql;
    // An amount of money meets the money as the number it writes, as a
    // number written so does; text that is none is refused as it is read.
    if (money) {
        std::string text = tokens_[begin].text;
        const size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos && text[first] == '$')
            text.erase(0, first + 1);
        const auto amount = Decimal::Parse(text);
        if (amount && amount->FitsDouble())
            return "(" + amount->ToText() + ")";
    }
    // A failed conversion names the literal's own type.
    return "tw_convert(" + sql + ", " + Literal(other.name) + ", NULL" +
           (tokens_[begin].national ? ", 'nvarchar'" : "") + ")";
}

// A character type met by one of number or date kind: the other's type wins
// and the string converts to it, a value that does not convert refused in
// the words of a conversion of the string's own type.
namespace translator_detail {
bool OutranksCharacter(const TypeSpec& t)
{
    return t.IsKnown() && (t.IsInteger() || t.IsExactNumeric() || t.IsApproximate() || t.IsDateTime());
}
bool ConvertibleCharacter(const TypeSpec& t)
{
    return t.IsKnown() && t.IsCharacter() && t.name != "text" && t.name != "ntext";
}
// The conversion of a character value to a number or date type, refused in the words of its own type.
std::string CharacterConverted(const std::string& sql, const TypeSpec& target, const TypeSpec& own)
{
    return "tw_convert(" + sql + ", " + Translator::Literal(target.Spelling()) + ", NULL, " +
           Translator::Literal(own.name == "sysname" ? std::string("nvarchar") : own.name) + ")";
}
} // namespace translator_detail

std::string Translator::ConvertedCharacter(const std::string& sql, const TypeSpec& own, const TypeSpec& other,
                                           size_t begin, size_t end) const
{
    if (end == begin + 1 && tokens_[begin].kind == TokenKind::String)
        return sql;
    if (!translator_detail::ConvertibleCharacter(own) || !translator_detail::OutranksCharacter(other))
        return sql;
    return translator_detail::CharacterConverted(sql, other, own);
}

std::string Translator::CoerceDate(const std::string& sql, size_t begin, size_t end, const std::string& other) const
{
    if (end != begin + 1 || tokens_[begin].kind != TokenKind::String || !DateTimeValue::Parse(tokens_[begin].text))
        return sql;
    return "tw_datecoerce(" + sql + ", " + other + ")";
}

// Whether a comparison needs the exact one: an operand of an exact type met by
// a number or text, unless one side is a bare column, which SQLite compares
// exactly itself (decimal columns keep decimal text under a numeric
// collation) and can look up in an index.
bool Translator::CompareExactly(const TypeSpec& left, size_t leftBegin, size_t leftEnd, const TypeSpec& right,
                                size_t rightBegin, size_t rightEnd) const
{
    auto comparable = [](const TypeSpec& t) { return !t.IsKnown() || !(t.IsDateTime() || t.IsBinary()); };
    if (!(left.IsExactNumeric() || right.IsExactNumeric()) || !comparable(left) || !comparable(right))
        return false;
    return !BareColumn(leftBegin, leftEnd) && !BareColumn(rightBegin, rightEnd);
}

// A money or decimal column compares by value, under its own collation,
// whatever the other side is: text a CAST, CASE or ISNULL carries inside
// would otherwise give the comparison its own, and '13.75' would differ from
// the stored '13.7500'. The column's collation keeps its index in use.
std::string Translator::ExactColumnCollation(const std::string& sql, const TypeSpec& type, size_t begin, size_t end,
                                             const TypeSpec& otherType, size_t otherBegin, size_t otherEnd) const
{
    const bool column = (type.IsExactNumeric() && BareColumn(begin, end)) ||
                        (otherType.IsExactNumeric() && BareColumn(otherBegin, otherEnd));
    return column ? sql + " COLLATE TWDEC" : sql;
}

bool Translator::BareColumn(size_t begin, size_t end) const
{
    if (begin >= end)
        return false;
    for (size_t i = begin; i < end; ++i)
        if (!tokens_[i].IsName() && !tokens_[i].IsOp("."))
            return false;
    return true;
}

// A number met by a real is converted to real, as SQL Server converts the
// operand of lower precedence; a real met by a float stays as it is.
std::string Translator::ComparedWithReal(const std::string& sql, const TypeSpec& type, const TypeSpec& other)
{
    if (other.name != "real" || !translator_detail::IsNumericHint(type) || type.IsApproximate())
        return sql;
    return "tw_real(" + sql + ")";
}

std::string Translator::Predicate()
{
    const size_t leftBegin = pos_;
    std::string left = Additive();
    const size_t leftEnd = pos_;
    for (;;) {
        const Operand leftOperand = CurrentOperand();
        const Token& t = Peek();
        static const char* const comparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
        std::string op;
        for (const char* c : comparisons)
            if (t.IsOp(c))
                op = c;
        if (!op.empty()) {
            Next();
            if (Peek().Is("ALL") || Peek().Is("ANY") || Peek().Is("SOME"))
                throw SqlError::NotSupported("Comparisons with ALL, ANY or SOME", SqlError::Number::Plural);
            const TypeSpec leftType = lastType_;
            const size_t rightBegin = pos_;
            std::string right = Additive();
            const bool exact = CompareExactly(leftType, leftBegin, leftEnd, lastType_, rightBegin, pos_);
            const TypeSpec leftNumber = OperandType(leftOperand), rightNumber = OperandType(CurrentOperand());
            {
                right = ComparedWithReal(right, rightNumber, leftNumber);
                left = ComparedWithReal(left, leftNumber, rightNumber);
                const std::string convertedLeft = ConvertedLiteral(left, leftBegin, leftEnd, rightNumber);
                right = ConvertedLiteral(right, rightBegin, pos_, leftNumber);
                left = ConvertedCharacter(convertedLeft, leftNumber, rightNumber, leftBegin, leftEnd);
                right = ConvertedCharacter(right, rightNumber, leftNumber, rightBegin, pos_);
            }
            const std::string coercedLeft = CoerceDate(left, leftBegin, leftEnd, right);
            right = CoerceDate(right, rightBegin, pos_, left);
            left = coercedLeft;
            const bool ansiNulls = !context_ || context_->AnsiNulls();
            if (op == "!<")
                op = ">=";
            else if (op == "!>")
                op = "<=";
            else if (op == "!=")
                op = "<>";
            if (!ansiNulls && op == "=")
                op = "IS";
            else if (!ansiNulls && op == "<>")
                op = "IS NOT";
            // A side of no known type (a CASE, a UNION's column, a subquery) met by a
            // number compares as numbers when both hold them: it may carry an exact
            // value's decimal text, which SQLite would order after every number.
            // Bare columns are left to SQLite, which may find them in an index.
            const bool loose = !exact && (op != "IS" && op != "IS NOT") &&
                               ((!leftType.IsKnown() && translator_detail::IsNumericHint(lastType_) &&
                                 !BareColumn(leftBegin, leftEnd)) ||
                                (!lastType_.IsKnown() && translator_detail::IsNumericHint(leftType) &&
                                 !BareColumn(rightBegin, pos_)));
            if (exact)
                left = "(tw_deccmp(" + left + ", " + right + ") " + op + " 0)";
            else if (loose)
                left = "COALESCE(tw_numcmp(" + left + ", " + right + ") " + op + " 0, " + left + " " + op + " " +
                       right + ")";
            else
                left = "(" + ExactColumnCollation(left, leftNumber, leftBegin, leftEnd, rightNumber, rightBegin, pos_) +
                       " " + op + " " + right + ")";
            lastType_ = {};
            continue;
        }
        if (t.Is("IS")) {
            Next();
            const bool negated = Accept("NOT");
            Expect("NULL");
            left = "(" + left + (negated ? " IS NOT NULL)" : " IS NULL)");
            lastType_ = {};
            continue;
        }
        bool negated = false;
        if (t.Is("NOT") && (Peek(1).Is("LIKE") || Peek(1).Is("IN") || Peek(1).Is("BETWEEN"))) {
            Next();
            negated = true;
        }
        const std::string neg = negated ? "NOT " : "";
        if (Accept("LIKE")) {
            std::string pattern = Additive();
            std::string call = "tw_like(" + pattern + ", " + left;
            if (Accept("ESCAPE"))
                call += ", " + Additive();
            left = "(" + neg + call + "))";
        } else if (Accept("IN")) {
            ExpectOp("(");
            left = ExactColumnCollation(left, OperandType(leftOperand), leftBegin, leftEnd, {}, 0, 0);
            const TypeSpec operandType = OperandType(leftOperand);
            if (Peek().Is("SELECT")) {
                std::string query = Select(false);
                // The subquery's column and the operand meet as a comparison's sides do.
                const TypeSpec column = queryItems_.size() == 1 ? ItemTypeOf(queryItems_[0]) : TypeSpec{};
                if (translator_detail::ConvertibleCharacter(column) && translator_detail::OutranksCharacter(operandType))
                    query = "WITH tw_in(tw_in1) AS (" + query + ") SELECT " +
                            translator_detail::CharacterConverted("tw_in1", operandType, column) + " FROM tw_in";
                left = "(" + ConvertedCharacter(left, operandType, column, leftBegin, leftEnd) + " " + neg + "IN (" +
                       query + "))";
            } else if (operandType.name == "real") {
                std::string items;
                do {
                    const std::string item = Expr();
                    items += (items.empty() ? "" : ", ") + ComparedWithReal(item, lastType_, TypeSpec{"real"});
                } while (AcceptOp(","));
                left = "(" + left + " " + neg + "IN (" + items + "))";
            } else {
                // A character operand meets a list of numbers (or dates) as that type; a
                // character item in a list met by a number converts to it.
                std::vector<std::pair<std::string, TypeSpec>> items;
                TypeSpec outranking;
                do {
                    const size_t at = pos_;
                    std::string item = Expr();
                    const TypeSpec type = OperandType(CurrentOperand());
                    item = ConvertedCharacter(ConvertedLiteral(item, at, pos_, operandType), type, operandType, at,
                                              pos_);
                    if (!outranking.IsKnown() && translator_detail::OutranksCharacter(type))
                        outranking = type;
                    items.emplace_back(std::move(item), type);
                } while (AcceptOp(","));
                std::string list;
                for (const auto& item : items)
                    list += (list.empty() ? "" : ", ") + item.first;
                left = "(" + ConvertedCharacter(left, operandType, outranking, leftBegin, leftEnd) + " " + neg +
                       "IN (" + list + "))";
            }
            ExpectOp(")");
        } else if (Accept("BETWEEN")) {
            const TypeSpec operandType = OperandType(leftOperand);
            size_t at = pos_;
            std::string low = ComparedWithReal(Additive(), lastType_, operandType);
            low = CoerceDate(ConvertedLiteral(low, at, pos_, operandType), at, pos_, left);
            const size_t lowAt = at, lowEnd = pos_;
            const TypeSpec lowType = OperandType(CurrentOperand());
            Expect("AND");
            at = pos_;
            low = ConvertedCharacter(low, lowType, operandType, lowAt, lowEnd);
            std::string high = ComparedWithReal(Additive(), lastType_, operandType);
            high = CoerceDate(ConvertedLiteral(high, at, pos_, operandType), at, pos_, left);
            const TypeSpec highType = OperandType(CurrentOperand());
            high = ConvertedCharacter(high, highType, operandType, at, pos_);
            // A character operand between numbers (or dates) is read as one.
            left = ConvertedCharacter(left, operandType,
                                      translator_detail::OutranksCharacter(lowType) ? lowType : highType, leftBegin,
                                      leftEnd);
            left = "(" + ExactColumnCollation(left, operandType, leftBegin, leftEnd, {}, 0, 0) + " " + neg + "BETWEEN " +
                   low + " AND " + high + ")";
        } else {
            if (negated)
                Fail();
            return left;
        }
        lastType_ = {};
    }
}

namespace translator_detail {

// The overflow check an integer result of a chain step takes: 'i' int, 'b'
// bigint, 's' smallint, 't' tinyint, '.' none.
char CheckCode(const TypeSpec& integerType)
{
    if (integerType.name == "bigint")
        return 'b';
    if (integerType.name == "smallint")
        return 's';
    if (integerType.name == "tinyint")
        return 't';
    if (integerType.IsInteger() && integerType.name != "bit")
        return 'i';
    return '.';
}

const char* CheckedTypeName(char check)
{
    return check == 'b' ? "bigint" : check == 's' ? "smallint" : check == 't' ? "tinyint" : "int";
}

std::string Checked(const std::string& expression, char check)
{
    if (check == '.')
        return expression;
    return "tw_checkinteger(" + expression + ", '" + CheckedTypeName(check) + "')";
}

// One step of an additive chain as SQLite text. Codes: '+' and '-' numbers,
// 'c' strings, 'a' either (decided on the values), '&', '|', '^' bits.
std::string AdditiveStep(const std::string& left, const std::string& right, char op, char check)
{
    switch (op) {
    case 'c': return "(" + left + " || " + right + ")";
    case 'a': return Checked("tw_add(" + left + ", " + right + ")", check);
    case '&': return "(" + left + " & " + right + ")";
    case '|': return "(" + left + " | " + right + ")";
    case '^': return "((" + left + " | " + right + ") - (" + left + " & " + right + "))";
    default: return Checked("(" + left + " " + op + " " + right + ")", check);
    }
}

// The type of COALESCE over strings alone: nvarchar when any of them is
// Unicode, as long as the longest; unknown when any other type takes part.
TypeSpec WidestString(const std::vector<std::pair<std::string, TypeSpec>>& arguments)
{
    TypeSpec widest;
    bool unicode = false;
    for (const auto& argument : arguments) {
        const TypeSpec& t = argument.second;
        if (!t.IsKnown())
            continue;
        if (!t.IsCharacter() || t.name == "text" || t.name == "ntext")
            return {};
        unicode = unicode || t.IsUnicode();
        if (!widest.IsKnown() || t.length == TypeSpec::kMax ||
            (widest.length != TypeSpec::kMax && t.length > widest.length))
            widest.length = t.length;
        widest.name = "varchar";
    }
    if (unicode)
        widest.name = "nvarchar";
    return widest;
}

// text, ntext and the (max) types hold values past 8,000 bytes.
bool IsLargeString(const TypeSpec& t)
{
    return t.length == TypeSpec::kMax || t.name == "text" || t.name == "ntext";
}

// A string expression cut to `cap` characters; the server's comparison rules
// stay with it through the call.
std::string CappedString(const std::string& sql, int64_t cap)
{
    static const std::string collate = " COLLATE TWCI";
    const bool collated = sql.size() > collate.size() && sql.compare(sql.size() - collate.size(), collate.size(),
                                                                      collate) == 0;
    const std::string inner = collated ? sql.substr(0, sql.size() - collate.size()) : sql;
    return "tw_capped(" + inner + ", " + std::to_string(cap) + ")" + (collated ? collate : "");
}

// A chain of several steps is one call of tw_chain, which folds its operands
// from the left exactly as the steps would, without nesting; SQLite takes
// at most 127 arguments a call, so a very long chain continues in the next call.
std::string AdditiveChain(const std::vector<std::string>& terms, const std::string& steps)
{
    constexpr size_t kOperands = 100;
    std::string sql = terms.front();
    for (size_t first = 1; first < terms.size(); first += kOperands - 1) {
        const size_t end = std::min(first + kOperands - 1, terms.size());
        std::string call = "tw_chain('" + steps.substr(2 * (first - 1), 2 * (end - first)) + "', " + sql;
        for (size_t i = first; i < end; ++i)
            call += ", " + terms[i];
        sql = call + ")";
    }
    return sql;
}

} // namespace translator_detail

std::string Translator::Additive()
{
    std::vector<size_t> termStarts{pos_}; // where each term's tokens begin
    std::vector<std::string> terms{Multiplicative()};
    std::string steps;
    // Decimal and money sums and differences go exactly, step by step.
    std::vector<TypeSpec> exactTypes;
    // Each step's operand types, for steps whose result is real.
    std::vector<std::pair<TypeSpec, TypeSpec>> realSteps;
    // Strings joined by + make a varchar of at most 8,000 bytes (an nvarchar
    // of 4,000 characters) unless one is of a (max) type: the longest the
    // result can be while that holds, -1 when not known, and its cap.
    int64_t longest = -1;
    int64_t stringCap = 0;
    // A date plus or minus a number (a number plus a date) is the date moved
    // by that many days, and binary values joined by + make one binary value:
    // the chain so far and the operand just read become the one term they give.
    auto fold = [&](const TypeSpec& type, bool swapped, const std::string& before, const std::string& between,
                    const std::string& after) {
        std::string right = std::move(terms.back());
        terms.pop_back();
        std::string left = AdditiveSql(terms, steps, exactTypes, realSteps, false);
        if (swapped)
            std::swap(left, right);
        terms = {before + left + between + right + after};
        steps.clear();
        exactTypes.clear();
        realSteps.clear();
        longest = -1;
        stringCap = 0;
        lastType_ = type;
        SetArithmeticResult({});
        return true;
    };
    auto dateStep = [&](const TypeSpec& leftValue, const TypeSpec& rightValue, char op) {
        const bool dateLeft = leftValue.IsDateTime() && translator_detail::IsNumericHint(rightValue);
        const bool dateRight = op == '+' && rightValue.IsDateTime() && translator_detail::IsNumericHint(leftValue);
        if (dateLeft || dateRight)
            return fold(dateLeft ? leftValue : rightValue, dateRight, "tw_dateplus(", ", ",
                        op == '-' ? ", -1)" : ", 1)");
        // One datetime less (or plus) another, or a string read as one, is
        // the span counted from 1900-01-01: a datetime too.
        auto dateOrText = [](const TypeSpec& t) { return t.IsDateTime() || translator_detail::IsCharacterHint(t); };
        if ((leftValue.IsDateTime() && dateOrText(rightValue)) || (rightValue.IsDateTime() && dateOrText(leftValue)))
            return fold(leftValue.IsDateTime() ? leftValue : rightValue, false, "tw_datespan(", ", ",
                        op == '-' ? ", -1)" : ", 1)");
        if (op != '+' || !leftValue.IsBinary() || !rightValue.IsBinary())
            return false;
        TypeSpec joined;
        joined.name = "varbinary";
        joined.length = leftValue.length > 0 && rightValue.length > 0 ? std::min(8000, leftValue.length + rightValue.length)
                                                                      : 8000;
        return fold(joined, false, "CAST((", " || ", ") AS BLOB)");
    };
    for (;;) {
        const TypeSpec leftType = lastType_;
        const Operand leftOperand = CurrentOperand();
        char op = 0;
        char check = '.';
        TypeSpec exact;
        TypeSpec stepRight;
        bool stringStep = false;
        // A string beside a number in a sum or difference converts to the number's type.
        auto numberStep = [&](const TypeSpec& leftValue, const TypeSpec& rightValue) {
            const size_t rightBegin = termStarts.back();
            terms.back() = ConvertedCharacter(terms.back(), rightValue, leftValue, rightBegin, pos_);
            if (terms.size() == 2)
                terms.front() = ConvertedCharacter(terms.front(), leftValue, rightValue, termStarts.front(),
                                                   rightBegin - 1);
        };
        if (AcceptOp("+")) {
            termStarts.push_back(pos_);
            terms.push_back(Multiplicative());
            const TypeSpec rightType = lastType_;
            stepRight = OperandType(CurrentOperand());
            if (!leftOperand.typed.IsDateTime() && !stepRight.IsDateTime())
                numberStep(OperandType(leftOperand), stepRight);
            if (dateStep(OperandType(leftOperand), stepRight, '+'))
                continue;
            const TypeSpec integerType = ArithmeticType(OperandType(leftOperand), OperandType(CurrentOperand()));
            exact = ArithmeticType(OperandType(leftOperand), OperandType(CurrentOperand()), '+');
            const bool cnyn = !context_ || context_->ConcatNullYieldsNull();
            if (translator_detail::IsNumericHint(leftType) && translator_detail::IsNumericHint(rightType))
                op = '+';
            else if (cnyn && translator_detail::IsCharacterHint(leftType) && translator_detail::IsCharacterHint(rightType))
                op = 'c';
            else
                op = 'a';
            if (op != 'c')
                check = translator_detail::CheckCode(integerType);
            const TypeSpec leftString = OperandType(leftOperand);
            if (translator_detail::IsCharacterHint(leftString) && translator_detail::IsCharacterHint(stepRight)) {
                const bool unicode = leftString.IsUnicode() || stepRight.IsUnicode();
                const bool max = translator_detail::IsLargeString(leftString) ||
                                 translator_detail::IsLargeString(stepRight);
                if (max && stringCap > 0 && terms.size() > 2) {
                    // The strings joined so far were cut before the (max) one joins them.
                    std::string right = std::move(terms.back());
                    terms.pop_back();
                    terms = {translator_detail::CappedString(
                                 AdditiveSql(terms, steps, exactTypes, realSteps, true), stringCap),
                             std::move(right)};
                    steps.clear();
                    exactTypes.clear();
                    realSteps.clear();
                }
                const int64_t cap = max ? 0 : unicode ? 4000 : 8000;
                if (terms.size() == 2)
                    longest = leftString.length > 0 ? leftString.length : -1;
                longest = longest >= 0 && stepRight.length > 0 ? longest + stepRight.length : -1;
                stringCap = cap > 0 && (longest < 0 || longest > cap) ? cap : 0;
                TypeSpec t;
                t.name = unicode ? "nvarchar" : "varchar";
                // As long as the strings joined can be, within the cap.
                t.length = max ? TypeSpec::kMax : static_cast<int>(longest > 0 && longest <= cap ? longest : cap);
                lastType_ = t;
                stringStep = true;
            } else if (translator_detail::IsCharacterHint(leftType) || translator_detail::IsCharacterHint(rightType)) {
                TypeSpec t;
                t.name = leftType.IsUnicode() || rightType.IsUnicode() ? "nvarchar" : "varchar";
                t.length = 8000;
                lastType_ = t;
            } else if (translator_detail::IsNumericHint(leftType) && translator_detail::IsNumericHint(rightType)) {
                lastType_ = ArithmeticType(leftType, rightType, '+');
            } else {
                lastType_ = {};
            }
            SetArithmeticResult(integerType);
        } else if (AcceptOp("-")) {
            termStarts.push_back(pos_);
            terms.push_back(Multiplicative());
            stepRight = OperandType(CurrentOperand());
            if (!OperandType(leftOperand).IsDateTime() && !stepRight.IsDateTime())
                numberStep(OperandType(leftOperand), stepRight);
            if (dateStep(OperandType(leftOperand), stepRight, '-'))
                continue;
            const TypeSpec integerType = ArithmeticType(OperandType(leftOperand), OperandType(CurrentOperand()));
            exact = ArithmeticType(OperandType(leftOperand), OperandType(CurrentOperand()), '-');
            op = '-';
            check = translator_detail::CheckCode(integerType);
            lastType_ = ArithmeticType(leftType, lastType_, '-');
            SetArithmeticResult(integerType);
        } else if (Peek().IsOp("&") || Peek().IsOp("|") || Peek().IsOp("^")) {
            op = Next().text[0];
            SetArithmeticResult({});
            terms.push_back(Multiplicative());
            lastType_ = ArithmeticType(leftType, lastType_);
        } else {
            break;
        }
        if (!stringStep) {
            longest = -1;
            stringCap = 0;
        }
        exactTypes.push_back(exact);
        const TypeSpec leftNumber = op == '+' || op == '-' || op == 'a' ? OperandType(leftOperand) : TypeSpec{};
        if (ArithmeticType(leftNumber, stepRight).name == "real") {
            // Real sums go in 4-byte floats: each operand and the result are rounded to one.
            realSteps.emplace_back(leftNumber, stepRight);
            lastType_ = TypeSpec{"real"};
            SetArithmeticResult({});
            op = op == 'a' ? '+' : op;
            check = '.';
        } else {
            realSteps.emplace_back();
        }
        if (exact.IsExactNumeric()) {
            lastType_ = exact;
            SetArithmeticResult({});
        }
        steps += op;
        steps += check;
    }
    std::string sql = AdditiveSql(terms, steps, exactTypes, realSteps, translator_detail::IsCharacterHint(lastType_));
    return stringCap > 0 ? translator_detail::CappedString(sql, stringCap) : sql;
}

std::string Translator::AdditiveSql(const std::vector<std::string>& terms, const std::string& steps,
                                    const std::vector<TypeSpec>& exactTypes,
                                    const std::vector<std::pair<TypeSpec, TypeSpec>>& realSteps, bool text)
{
    if (terms.size() == 1)
        return terms.front();
    constexpr size_t kExactSteps = 64; // nested calls; a longer chain stays one flat call
    const bool anyExact =
        std::any_of(exactTypes.begin(), exactTypes.end(), [](const TypeSpec& t) { return t.IsExactNumeric(); });
    const bool anyReal = std::any_of(realSteps.begin(), realSteps.end(),
                                     [](const std::pair<TypeSpec, TypeSpec>& r) { return r.first.IsKnown(); });
    if ((anyExact || anyReal) && exactTypes.size() <= kExactSteps) {
        std::string sql = terms.front();
        for (size_t i = 0; i < exactTypes.size(); ++i) {
            if (exactTypes[i].IsExactNumeric())
                sql = ExactStep(steps[2 * i] == '-' ? '-' : '+', sql, terms[i + 1], exactTypes[i]);
            else if (realSteps[i].first.IsKnown())
                sql = "tw_real(" +
                      translator_detail::AdditiveStep(translator_detail::AsReal(sql, realSteps[i].first),
                                                      translator_detail::AsReal(terms[i + 1], realSteps[i].second),
                                                      steps[2 * i], '.') +
                      ")";
            else
                sql = translator_detail::AdditiveStep(sql, terms[i + 1], steps[2 * i], steps[2 * i + 1]);
        }
        return sql;
    }
    if (anyExact) {
        // A long run with exact steps goes flat: calls of at most kChainTerms
        // terms, each taking the one before as its first; the steps between
        // that are not exact go as tw_chain's do.
        constexpr size_t kChainTerms = 100;
        std::string sql = terms.front();
        for (size_t first = 0; first < exactTypes.size(); first += kChainTerms) {
            const size_t end = std::min(exactTypes.size(), first + kChainTerms);
            std::string spec, args;
            for (size_t i = first; i < end; ++i) {
                if (exactTypes[i].IsExactNumeric())
                    spec += std::string(1, steps[2 * i] == '-' ? '-' : '+') + " " +
                            std::to_string(exactTypes[i].Precision()) + " " + std::to_string(exactTypes[i].Scale()) +
                            " " + exactTypes[i].Spelling() + ";";
                else
                    spec += "~" + steps.substr(2 * i, 2) + ";";
                args += ", " + terms[i + 1];
            }
            sql = "tw_decchain(" + Literal(spec) + ", " + sql + args + ")";
        }
        return text ? sql + " COLLATE TWCI" : sql;
    }
    if (terms.size() == 2)
        return translator_detail::AdditiveStep(terms[0], terms[1], steps[0], steps[1]);
    const std::string chain = translator_detail::AdditiveChain(terms, steps);
    // A string result keeps the server's comparison rules through the call.
    return text ? chain + " COLLATE TWCI" : chain;
}

// The type of an arithmetic result when both operands' types are known:
// the operand of higher precedence, as in SQL Server.
TypeSpec Translator::ArithmeticType(const TypeSpec& a, const TypeSpec& b, char op)
{
    if (!translator_detail::IsNumericHint(a) || !translator_detail::IsNumericHint(b))
        return {};
    // Decimal is above money: money beside a decimal counts as decimal(19,4).
    auto rank = [](const TypeSpec& t) -> double {
        if (t.name == "float") return 7;
        if (t.name == "real") return 6;
        if (t.name == "decimal" || t.name == "numeric") return 5;
        if (t.name == "money") return 4;
        if (t.name == "smallmoney") return 3;
        if (t.name == "bigint") return 2;
        // int above smallint above tinyint, a step below bigint.
        if (t.name == "smallint") return 0.5;
        if (t.name == "tinyint") return 0.25;
        if (t.name == "bit") return 0.0;
        return 1.0;
    };
    TypeSpec result = rank(a) >= rank(b) ? a : b;
    if (op != 0 && (result.name == "decimal" || result.name == "numeric"))
        translator_detail::SetDecimalResult(result, a, b, op);
    return result;
}

std::string Translator::Multiplicative()
{
    std::string left = Unary();
    for (;;) {
        const TypeSpec leftType = lastType_;
        const Operand leftOperand = CurrentOperand();
        bool checked = false;
        char op = 0;
        const std::string leftSql = left;
        std::string right;
        if (AcceptOp("*")) {
            right = Unary();
            left = "(" + left + " * " + right + ")";
            checked = true;
            op = '*';
        } else if (AcceptOp("/")) {
            right = Unary();
            left = "tw_divide(" + left + ", " + right + ")";
            checked = true;
            op = '/';
        } else if (AcceptOp("%")) {
            right = Unary();
            left = "tw_modulo(" + left + ", " + right + ")";
            op = '%';
        } else {
            return left;
        }
        const TypeSpec exact = ArithmeticType(OperandType(leftOperand), OperandType(CurrentOperand()), op);
        if (exact.IsExactNumeric()) {
            lastType_ = exact;
            SetArithmeticResult({});
            left = ExactStep(op, leftSql, right, exact);
            continue;
        }
        // Products and quotients are checked (the smallest int divided by -1),
        // so only they look the columns' types up.
        const TypeSpec integerType =
            checked ? ArithmeticType(OperandType(leftOperand), OperandType(CurrentOperand())) : TypeSpec{};
        if (op != '%') {
            // Real arithmetic goes in 4-byte floats: each operand and the result are rounded to one.
            const TypeSpec leftNumber = OperandType(leftOperand), rightNumber = OperandType(CurrentOperand());
            if (ArithmeticType(leftNumber, rightNumber).name == "real") {
                lastType_ = TypeSpec{"real"};
                SetArithmeticResult({});
                const std::string l = translator_detail::AsReal(leftSql, leftNumber);
                const std::string r = translator_detail::AsReal(right, rightNumber);
                left = "tw_real(" + (op == '*' ? "(" + l + " * " + r + ")" : "tw_divide(" + l + ", " + r + ")") + ")";
                continue;
            }
        }
        lastType_ = ArithmeticType(leftType, lastType_, op);
        SetArithmeticResult(integerType);
        if (checked)
            left = CheckedInteger(left, integerType);
    }
}

namespace translator_detail {

// A character or binary column of a written length (not text, ntext, image).
bool HasFixedLength(const TypeSpec& type)
{
    return (type.IsCharacter() || type.IsBinary()) && type.length > 0 && type.name != "text" &&
           type.name != "ntext" && type.name != "image";
}

} // namespace translator_detail

// A value going into a column: decimal, numeric and money columns keep it
// rounded to their scale and checked against their precision; real columns
// keep it as a 4-byte float.
TypeSpec Translator::ExactTarget(const std::string& db, const std::string& owner, const std::string& table,
                                 const std::string& column) const
{
    if (!context_ || table.empty())
        return {};
    TypeSpec type = context_->ColumnTypeOf(db, owner, table, column);
    if (type.IsExactNumeric() || type.name == "real" || translator_detail::HasFixedLength(type) ||
        type.IsInteger() || type.name == "float")
        return type;
    return {};
}

std::string Translator::StoredAs(const std::string& value, const TypeSpec& target, const TypeSpec& source)
{
    // A string stored as a whole or floating number converts as a CAST does, refused in its own type's words.
    if (target.IsInteger() || target.name == "float") {
        if (!translator_detail::ConvertibleCharacter(source))
            return value;
        return translator_detail::CharacterConverted(value, target, source);
    }
    if (translator_detail::HasFixedLength(target)) {
        const bool variable = target.name.rfind("var", 0) == 0 || target.name.rfind("nvar", 0) == 0;
        return "tw_fitstore(" + value + ", " + std::to_string(target.length) + ", " + (variable ? "1" : "0") + ")";
    }
    if (target.name == "real")
        return translator_detail::AsReal(value, source);
    // An overflow names the value's type as SQL Server does: decimals and
    // constants of more digits than an int holds are numeric.
    std::string word;
    if (source.name == "decimal" || source.name == "numeric" || (source.name == "bigint" && source.precision > 0))
        word = "numeric";
    else if (translator_detail::IsNumericHint(source) || source.IsCharacter())
        word = source.name == "sysname" ? "nvarchar" : source.name;
    return "tw_decstore(" + value + ", " + Literal(target.Spelling()) + (word.empty() ? "" : ", " + Literal(word)) +
           ")";
}

// One step of decimal or money arithmetic, exact to 38 digits.
std::string Translator::ExactStep(char op, const std::string& left, const std::string& right, const TypeSpec& result)
{
    return "tw_decop('" + std::string(1, op) + "', " + left + ", " + right + ", " +
           std::to_string(result.Precision()) + ", " + std::to_string(result.Scale()) + ", " +
           Literal(result.Spelling()) + ")";
}

// Integer sums, differences and products are checked against their type's
// range, which SQLite's 64-bit integers would otherwise pass (or turn into
// floating point beyond 64 bits).
std::string Translator::CheckedInteger(const std::string& expression, const TypeSpec& type)
{
    return translator_detail::Checked(expression, translator_detail::CheckCode(type));
}

// SUM and AVG of tinyint, smallint and int are int, of bigint bigint.
TypeSpec Translator::SummedIntegerType(const TypeSpec& argument)
{
    if (!argument.IsInteger() || argument.name == "bit")
        return {};
    TypeSpec summed;
    summed.name = argument.name == "bigint" ? "bigint" : "int";
    return summed;
}

std::string Translator::Unary()
{
    if (!Peek().IsOp("-") && !Peek().IsOp("+") && !Peek().IsOp("~"))
        return Primary();
    Nesting level(depth_);
    if (AcceptOp("-")) {
        // A literal's negation always fits (2147483648 is not an int).
        if (Peek().kind == TokenKind::Number) {
            const std::string literal = Unary();
            // Decimal text of many digits keeps them through the sign.
            if (!literal.empty() && literal[0] == '\'')
                return "'-" + literal.substr(1);
            return "(- " + literal + ")";
        }
        // The negation has its operand's type: a money column's stays money.
        const std::string operand = Unary();
        const TypeSpec type = OperandType(CurrentOperand());
        if (type.IsExactNumeric()) {
            lastType_ = type;
            SetArithmeticResult({});
            return "tw_decneg(" + operand + ")";
        }
        SetArithmeticResult(type);
        if (type.name == "smallint" || type.name == "int" || type.name == "bigint")
            lastType_ = type;
        // A tinyint has no sign: its negation is a smallint.
        return CheckedInteger("(- " + operand + ")", type.name == "tinyint" ? TypeSpec{"smallint"} : type);
    }
    if (AcceptOp("+"))
        return Unary();
    if (AcceptOp("~"))
        return "(~ " + Unary() + ")";
    return Primary();
}

std::string Translator::Primary()
{
    namedColumn_ = false;
    std::string sql = PrimaryTerm();
    if (!namedColumn_)
        operand_ = {};
    namedColumn_ = false;
    return sql;
}

std::string Translator::PrimaryTerm()
{
    const Token& t = Peek();
    lastType_ = {};
    switch (t.kind) {
    case TokenKind::Number: {
        Next();
        if (t.money) {
            lastType_.name = "money";
            const auto exact = Decimal::Parse(t.text);
            return exact && !exact->FitsDouble() ? Literal(exact->ToText()) : t.text;
        }
        const bool whole = t.text.find_first_of(".eE") == std::string::npos;
        if (whole) {
            const bool fitsInt = t.text.size() < 10 || (t.text.size() == 10 && t.text <= "2147483647");
            lastType_.name = fitsInt ? "int" : "bigint";
            if (t.text.size() > 18)
                lastType_.name = "numeric";
            // Its digits, for the decimal arithmetic it may take part in.
            const size_t firstDigit = std::min(t.text.find_first_not_of('0'), t.text.size() - 1);
            lastType_.precision = std::max(1, static_cast<int>(t.text.size() - firstDigit));
            if (lastType_.name == "numeric")
                lastType_.scale = 0;
        } else if (t.text.find_first_of("eE") != std::string::npos) {
            lastType_.name = "float";
        } else {
            // numeric(p, s) of the digits as written: 7.5 is numeric(2,1), 0.25 numeric(2,2).
            const size_t point = t.text.find('.');
            const std::string whole = t.text.substr(0, point);
            const size_t firstDigit = whole.find_first_not_of('0');
            const int wholeDigits = firstDigit == std::string::npos ? 0 : static_cast<int>(whole.size() - firstDigit);
            const int scale = static_cast<int>(t.text.size() - point - 1);
            lastType_.name = "numeric";
            lastType_.scale = scale;
            lastType_.precision = std::max(1, std::max(scale, wholeDigits + scale));
        }
        // Digits past a double's go to SQLite as decimal text.
        if (lastType_.name == "numeric") {
            const auto exact = Decimal::Parse(t.text);
            if (exact && !exact->FitsDouble())
                return Literal(exact->ToText());
        }
        return t.text;
    }
    case TokenKind::String: {
        Next();
        lastType_.name = t.national ? "nvarchar" : "varchar";
        lastType_.length = std::max<int>(1, static_cast<int>(t.text.size()));
        // Strings compare as under SQL Server's default collation: no case, no trailing blanks.
        return Literal(t.text) + " COLLATE TWCI";
    }
    case TokenKind::Binary: {
        Next();
        lastType_.name = "varbinary";
        std::string hex = t.text;
        if (hex.size() % 2)
            hex = "0" + hex;
        return "X'" + hex + "'";
    }
    case TokenKind::Variable: {
        Next();
        const std::string name = translator_detail::Lower(t.text);
        if (context_)
            lastType_ = context_->VariableType(t.text);
        if (seenVariables_.insert(name).second)
            out_.variables.push_back(name);
        if (capturing_)
            rowCapture_.reads.insert(name);
        return name;
    }
    case TokenKind::SystemVariable: {
        Next();
        const std::string name = translator_detail::Lower(t.text.substr(2));
        if (name == "version" || name == "servername" || name == "servicename" || name == "language")
            lastType_.name = "nvarchar";
        else
            lastType_.name = "int";
        return "tw_sysvar(" + Literal(name) + ")";
    }
    case TokenKind::Operator:
        if (t.IsOp("("))
            return SubqueryOrParen();
        Fail();
    case TokenKind::Name:
    case TokenKind::QuotedName:
        return NameOrCall();
    case TokenKind::End:
        Fail();
    }
    Fail();
}

std::string Translator::SubqueryOrParen()
{
    ExpectOp("(");
    std::string sql;
    if (Peek().Is("SELECT")) {
        const std::string query = Select(false);
        // A subquery used as a value gives at most one; the engine would take the first of several (512).
        sql = queryItems_.size() == 1 ? "(WITH tw_value(v) AS (" + query + ") SELECT tw_single(v) FROM tw_value)"
                                      : "(" + query + ")";
        // A scalar subquery has its one column's type.
        lastType_ = queryItems_.size() == 1 ? ItemTypeOf(queryItems_[0]) : TypeSpec{};
    } else {
        // Every translated expression is already bracketed where it needs
        // to be, and SQLite's parser has room for only so many parentheses.
        sql = Expr();
        // A bracketed column keeps its type, looked up now that its brackets hide it.
        if (!lastType_.IsKnown())
            lastType_ = OperandType(CurrentOperand());
    }
    ExpectOp(")");
    return sql;
}

std::string Translator::NameOrCall()
{
    const Token& t = Peek();
    if (t.kind == TokenKind::Name) {
        if (t.Is("NULL")) {
            Next();
            return "NULL";
        }
        if (t.Is("CASE"))
            return CaseExpr();
        if (t.Is("CAST") || t.Is("CONVERT")) {
            const bool isConvert = t.Is("CONVERT");
            Next();
            return CastExpr(isConvert);
        }
        if (t.Is("EXISTS")) {
            Next();
            ExpectOp("(");
            std::string sql = "EXISTS (" + Select(false) + ")";
            ExpectOp(")");
            lastType_ = {};
            return sql;
        }
        static const std::pair<const char*, const char*> niladic[] = {
            {"CURRENT_USER", "user_name()"}, {"SESSION_USER", "user_name()"}, {"USER", "user_name()"},
            {"SYSTEM_USER", "suser_sname()"}, {"CURRENT_TIMESTAMP", "tw_getdate()"}};
        for (const auto& [word, call] : niladic)
            if (t.Is(word) && !Peek(1).IsOp("(")) {
                Next();
                lastType_.name = std::string(word) == "CURRENT_TIMESTAMP" ? "datetime" : "nvarchar";
                return call;
            }
        if (Lexer::IsReservedWord(t.text) && !Peek(1).IsOp("(") && !t.Is("LEFT") && !t.Is("RIGHT"))
            Fail();
    }
    std::vector<std::string> parts;
    parts.push_back(Next().text);
    while (Peek().IsOp(".") && (Peek(1).IsName() || Peek(1).IsOp("."))) {
        Next();
        if (Peek().IsOp(".")) {
            parts.push_back("");
            continue;
        }
        parts.push_back(Next().text);
    }
    if (Peek().IsOp("(")) {
        if (parts.size() > 1)
            return FunctionCall(parts[parts.size() - 2] + "." + parts.back());
        return FunctionCall(parts.back());
    }
    if (parts.size() > 2)
        parts.erase(parts.begin(), parts.end() - 2);
    std::string sql;
    std::string written;
    for (const std::string& p : parts) {
        sql += (sql.empty() ? "" : ".") + Quote(p);
        written += (written.empty() ? "" : ".") + p;
    }
    if (grouping_.collecting && grouping_.aggregateDepth == 0)
        grouping_.columns.emplace_back(translator_detail::Lower(parts.back()), written);
    if (RolledUp(sql))
        return "NULL";
    operand_ = {{}, {}, parts, {}};
    namedColumn_ = true;
    return capturing_ && grouping_.aggregateDepth == 0 ? CapturedColumn(sql) : sql;
}

std::string Translator::CapturedColumn(const std::string& sql)
{
    std::vector<std::string>& columns = rowCapture_.columns;
    const size_t k = std::find(columns.begin(), columns.end(), sql) - columns.begin();
    if (k == columns.size())
        columns.push_back(sql);
    return ":tw_row" + std::to_string(k);
}

// Only where an assignment reads what the list assigns does the order of the rows
// matter to the values; the query then gives the columns the assignments read.
void Translator::AddRowColumns(std::string& items, size_t count)
{
    const RowCapture& capture = rowCapture_;
    if (capture.opaque || out_.assignments.empty() || capture.expressions.size() != out_.assignments.size() ||
        count != out_.assignments.size())
        return;
    bool reads = false;
    for (const std::string& variable : out_.assignments)
        reads = reads || capture.reads.count(variable) > 0;
    if (!reads)
        return;
    // The rows give the columns only: the assignments are worked out apart.
    items.clear();
    for (size_t i = 0; i < count; ++i)
        items += (i ? ", NULL AS " : "NULL AS ") + Quote(out_.assignments[i]);
    for (size_t k = 0; k < capture.columns.size(); ++k)
        items += ", " + capture.columns[k] + " AS tw_row" + std::to_string(k);
    out_.rowExpressions = capture.expressions;
    out_.rowColumns = capture.columns.size();
}

std::string Translator::FunctionCall(const std::string& spelled)
{
    const std::string name = translator_detail::Lower(spelled);
    // Only a whole select item of a SELECT ... INTO may number rows.
    if (name == "identity")
        throw translator_detail::IdentityWithoutInto();
    ExpectOp("(");
    if (name == "row_number" || name == "rank" || name == "dense_rank")
        return RankingFunction(spelled);
    std::string args;
    if (name == "grouping") {
        // 1 where the row rolls its argument up; its argument is a group, not a column of the select list.
        ++grouping_.aggregateDepth;
        const std::string arg = Expr();
        --grouping_.aggregateDepth;
        ExpectOp(")");
        grouping_.sawAggregate = true;
        lastType_ = TypeSpec{"int"};
        return rollup_.active && rollup_.nulled.count(translator_detail::GroupKey(arg)) ? "1" : "0";
    }
    if (translator_detail::Aggregates().count(name)) {
        if (grouping_.aggregateDepth > 0)
            throw SqlError(130, 16, "Cannot perform an aggregate function on an expression containing an aggregate "
                                    "or a subquery.", SqlError::Scope::Batch);
        std::string fn = name == "count_big" ? "count" : name;
        if (AcceptOp("*")) {
            if (fn != "count")
                Fail();
            grouping_.sawAggregate = true;
            ExpectOp(")");
            lastType_.name = name == "count_big" ? "bigint" : "int";
            return "count(*)";
        }
        std::string distinct;
        if (Accept("DISTINCT"))
            distinct = "DISTINCT ";
        else
            Accept("ALL");
        ++grouping_.aggregateDepth;
        grouping_.sawAggregate = true;
        std::string arg;
        try {
            arg = Expr();
        } catch (...) {
            --grouping_.aggregateDepth;
            throw;
        }
        --grouping_.aggregateDepth;
        if (Peek().IsOp(","))
            throw SqlError(174, 15, "The " + name + " function requires 1 argument(s).", SqlError::Scope::Batch);
        const TypeSpec argType = OperandType(CurrentOperand());
        const TypeSpec integerType = SummedIntegerType(argType);
        RefuseSummedType(fn, argType);
        // A derived table's column: its type is told once the derived table's query is translated.
        const bool deferred =
            !argType.IsKnown() && !lastType_.IsKnown() && !operand_.column.empty() && (fn == "sum" || fn == "avg");
        const std::vector<std::string> operandColumn = operand_.column;
        if (deferred)
            pendingOperands_.push_back({fn, operand_.column, columnScopes_});
        ExpectOp(")");
        lastType_ = {};
        if (fn == "count")
            lastType_.name = name == "count_big" ? "bigint" : "int";
        else if (fn == "min" || fn == "max")
            lastType_ = argType;
        else if (fn == "sum" && !argType.IsApproximate())
            lastType_ = integerType.IsKnown() ? integerType : argType;
        else if (fn != "avg" || argType.IsApproximate())
            lastType_.name = "float"; // STDEV, STDEVP, VAR, VARP; SUM and AVG of real and float
        if (fn == "sum" || fn == "avg")
            SetArithmeticResult(integerType);
        // The argument notes a NULL it passes, for the warning the aggregate then owes;
        // strings keep their collation through the call.
        std::string noted = "tw_nullseen(" + arg + ")";
        if (argType.IsCharacter())
            noted += " COLLATE TWCI";
        // MIN and MAX of decimal text order by value, as the column does.
        else if (argType.IsExactNumeric())
            noted += " COLLATE TWDEC";
        if ((fn == "sum" || fn == "avg") && argType.IsExactNumeric()) {
            const bool money = argType.name == "money" || argType.name == "smallmoney";
            lastType_ = AggregateType(fn, argType);
            return "tw_" + fn + (money ? "_money(" : "_dec(") + distinct + noted + ")";
        }
        if (deferred) {
            const std::string mark = "\x01tw_aggregate" + std::to_string(deferredAggregates_.size()) + "\x01";
            deferredAggregates_.push_back({mark, fn, operandColumn, columnScopes_});
            // The select item's type is the aggregate's of the column's, told later too.
            operand_ = {{}, {}, operandColumn, fn};
            namedColumn_ = true;
            return mark + "(" + distinct + noted + ")";
        }
        if (fn == "avg")
            return (integerType.name == "int" ? "tw_avg_int(" : "tw_avg(") + distinct + noted + ")";
        if (fn == "sum")
            return CheckedInteger("sum(" + distinct + noted + ")", integerType);
        return fn + "(" + distinct + noted + ")";
    }
    if (translator_detail::DateFunctions().count(name)) {
        if (!Peek().IsName())
            Fail();
        args = Literal(translator_detail::Lower(Next().text));
        while (AcceptOp(","))
            args += ", " + Expr();
        ExpectOp(")");
        lastType_ = {};
        lastType_.name = name == "dateadd" ? "datetime" : name == "datename" ? "nvarchar" : "int";
        return "tw_" + name + "(" + args + ")";
    }
    TypeSpec firstType;
    TypeSpec firstOperand;
    // COALESCE's arguments and their types: beside a date, text converts to one.
    std::vector<std::pair<std::string, TypeSpec>> coalesced;
    TypeSpec dateArgument;
    int argumentCount = 0;
    if (name == "checksum" && Peek().IsOp("*"))
        throw SqlError::NotSupported("CHECKSUM(*)");
    if (!Peek().IsOp(")")) {
        args = Expr();
        firstType = lastType_;
        firstOperand = OperandType(CurrentOperand());
        coalesced.emplace_back(args, firstOperand);
        if (firstOperand.IsDateTime())
            dateArgument = firstOperand;
        // DATALENGTH answers by the stored type: two bytes a character of nvarchar.
        if (name == "datalength") {
            const TypeSpec stored = OperandType(CurrentOperand());
            args += ", " + Literal(stored.IsKnown() ? stored.Spelling() : "");
        }
        ++argumentCount;
        while (AcceptOp(",")) {
            ++argumentCount;
            std::string next = Expr();
            // ISNULL's result has its first argument's type.
            if (name == "isnull" && (firstOperand.IsCharacter() || firstOperand.IsDateTime()))
                next = "tw_convert(" + next + ", " + Literal(firstOperand.Spelling()) + ", NULL)";
            else if (name == "isnull")
                next = ConvertedCharacter(next, OperandType(CurrentOperand()), firstOperand, 0, 0);
            if (name == "coalesce") {
                coalesced.emplace_back(next, OperandType(CurrentOperand()));
                if (coalesced.back().second.IsDateTime())
                    dateArgument = coalesced.back().second;
            }
            args += ", " + next;
        }
    }
    ExpectOp(")");
    lastType_ = {};
    if (name == "isnull")
        lastType_ = firstOperand;
    if (name == "coalesce" && dateArgument.IsKnown()) {
        args.clear();
        for (const auto& [sql, type] : coalesced)
            args += (args.empty() ? "" : ", ") +
                    (type.IsDateTime() ? sql : "tw_convert(" + sql + ", " + Literal(dateArgument.Spelling()) + ", NULL)");
        lastType_ = dateArgument;
    } else if (name == "coalesce") {
        lastType_ = translator_detail::WidestString(coalesced);
        // Strings beside numbers convert to the number's type, the result's.
        TypeSpec outranking;
        bool mixed = true;
        for (const auto& argument : coalesced) {
            if (translator_detail::OutranksCharacter(argument.second))
                outranking = outranking.IsKnown() ? UnionType(outranking, argument.second) : argument.second;
            else if (!translator_detail::ConvertibleCharacter(argument.second))
                mixed = false;
        }
        if (mixed && translator_detail::OutranksCharacter(outranking)) {
            args.clear();
            for (const auto& [sql, type] : coalesced)
                args += (args.empty() ? "" : ", ") + ConvertedCharacter(sql, type, outranking, 0, 0);
            lastType_ = outranking;
        }
    }
    // Exact values keep their type through these, so that they compare as numbers.
    if ((name == "isnull" || name == "coalesce" || name == "nullif") && firstOperand.IsExactNumeric())
        lastType_ = firstOperand;
    if (name.find('.') != std::string::npos) {
        // dbo.fn(...): a user-defined function, run by the executor.
        return "tw_udf(" + Literal(spelled) + (args.empty() ? "" : ", " + args) + ")";
    }
    if (!translator_detail::ScalarFunctions().count(name))
        throw SqlError::UnknownFunction(spelled);
    translator_detail::CheckArgumentCount(name, argumentCount);
    static const std::set<std::string> textResults = {
        "db_name", "object_name", "user_name", "suser_sname", "suser_name", "host_name", "app_name", "left",
        "right", "upper", "lower", "ltrim", "rtrim", "replace", "substring", "space", "replicate", "str",
        "quotename", "reverse", "stuff", "col_name", "type_name", "index_col", "char", "nchar", "parsename",
        "error_message", "error_procedure"};
    static const std::set<std::string> intResults = {"len", "charindex", "db_id", "object_id", "user_id",
                                                      "datalength", "patindex", "ascii", "unicode", "year",
                                                      "month", "day", "col_length", "isnumeric", "isdate",
                                                      "error_number", "error_severity", "error_state", "error_line",
                                                      "indexproperty", "indexkey_property", "checksum"};
    if (name == "space") {
        lastType_.name = "varchar";
        lastType_.length = 8000;
    } else if (name == "char") {
        lastType_.name = "char";
        lastType_.length = 1;
    } else if (textResults.count(name)) {
        lastType_.name = "nvarchar";
        lastType_.length =
            name == "db_name" || name == "object_name" || name == "user_name" || name == "parsename" ||
                    name == "error_procedure"
                ? 128
                : 4000;
    } else if (intResults.count(name)) {
        lastType_.name = "int";
    } else if (name == "xact_state") {
        lastType_.name = "smallint";
    } else if (name == "getdate" || name == "getutcdate" || name == "sysdatetime") {
        lastType_.name = "datetime";
    } else if (name == "databasepropertyex" || name == "serverproperty") {
        lastType_.name = "sql_variant";
    } else if (name == "nullif") {
        // NULLIF answers its first argument or NULL: that argument's type.
        lastType_ = firstOperand.IsKnown() ? firstOperand : firstType;
    }
    // These give varchar of a varchar, char or number and nvarchar of a Unicode
    // string, as long as their string can be; DATALENGTH counts by that.
    static const std::set<std::string> stringKept = {"left",  "right", "upper",     "lower",
                                                     "ltrim", "rtrim", "substring", "reverse"};
    const TypeSpec& source = firstOperand.IsKnown() ? firstOperand : firstType;
    if (stringKept.count(name) && source.IsKnown() && !source.IsBinary()) {
        const bool unicode = source.IsUnicode();
        lastType_ = {};
        lastType_.name = unicode ? "nvarchar" : "varchar";
        if (source.length == TypeSpec::kMax || translator_detail::HasFixedLength(source))
            lastType_.length = source.length;
        else
            lastType_.length = source.name == "sysname" ? 128 : unicode ? 4000 : 8000;
    }
    // ROUND, FLOOR, CEILING, ABS and SIGN of decimal and money stay exact and keep
    // the type (FLOOR and CEILING drop a decimal's scale).
    if (firstOperand.IsExactNumeric() &&
        (name == "round" || name == "floor" || name == "ceiling" || name == "abs" || name == "sign")) {
        lastType_ = firstOperand;
        if ((name == "floor" || name == "ceiling") && !(lastType_.name == "money" || lastType_.name == "smallmoney"))
            lastType_.scale = 0;
        return "tw_dec" + name + "(" + args + ")";
    }
    // ABS keeps an integer's type, whose least value has no opposite in it.
    if (name == "abs" && (firstOperand.name == "smallint" || firstOperand.name == "int" || firstOperand.name == "bigint")) {
        lastType_ = firstOperand;
        SetArithmeticResult(firstOperand);
        return CheckedInteger("abs(" + args + ")", firstOperand);
    }
    // REPLICATE, REPLACE and STUFF give at most 8,000 bytes (4,000 Unicode characters)
    // unless their string is of a (max) type, whose values grow as long as they need.
    if (name == "stuff" && argumentCount == 4) {
        const bool max = translator_detail::IsLargeString(firstOperand) || translator_detail::IsLargeString(firstType);
        const bool unicode = firstOperand.IsUnicode() || firstType.IsUnicode();
        lastType_ = {};
        lastType_.name = unicode ? "nvarchar" : "varchar";
        lastType_.length = max ? TypeSpec::kMax : unicode ? 4000 : 8000;
        return "stuff(" + args + ", " + (max ? "0" : unicode ? "4000" : "8000") + ")";
    }
    if (name == "replicate" || name == "replace") {
        const bool max = firstOperand.length == TypeSpec::kMax || firstOperand.name == "text" ||
                         firstOperand.name == "ntext";
        const bool unicode = firstOperand.IsUnicode() || firstType.IsUnicode();
        lastType_ = {};
        lastType_.name = unicode ? "nvarchar" : "varchar";
        lastType_.length = max ? TypeSpec::kMax : unicode ? 4000 : 8000;
        return std::string(name == "replicate" ? "replicate(" : "tw_replace(") + args + ", " +
               (max ? "0" : unicode ? "4000" : "8000") + ")";
    }
    static const std::pair<const char*, const char*> renamed[] = {{"isnull", "ifnull"},
                                                                  {"substring", "tw_substring"},
                                                                  {"getdate", "tw_getdate"},
                                                                  {"left", "tw_left"},
                                                                  {"right", "tw_right"},
                                                                  {"replace", "tw_replace"},
                                                                  {"char", "tw_char"},
                                                                  {"round", "tw_round"}};
    for (const auto& [from, to] : renamed)
        if (name == from)
            return std::string(to) + "(" + args + ")";
    return name + "(" + args + ")";
}

// Dates and strings are no numbers to add, though the engine would add what their text reads as.
std::string Translator::RankingFunction(const std::string& spelled)
{
    const std::string name = translator_detail::Lower(spelled);
    if (!Peek().IsOp(")"))
        throw SqlError(174, 15, "The " + name + " function requires 0 argument(s).", SqlError::Scope::Batch);
    Next();
    if (!Accept("OVER"))
        throw SqlError(10753, 15, "The function '" + spelled + "' must have an OVER clause.", SqlError::Scope::Batch);
    if (!windowsAllowed_)
        throw SqlError(4108, 15, "Windowed functions can only appear in the SELECT or ORDER BY clauses.",
                       SqlError::Scope::Batch);
    if (inWindow_ || grouping_.aggregateDepth > 0)
        throw SqlError(4109, 15, "Windowed functions cannot be used in the context of another windowed function or "
                                 "aggregate.", SqlError::Scope::Batch);
    const translator_detail::FlagScope window{inWindow_, true};
    ExpectOp("(");
    std::string over;
    if (Accept("PARTITION")) {
        Expect("BY");
        over = "PARTITION BY ";
        do
            over += Expr() + (Peek().IsOp(",") ? ", " : "");
        while (AcceptOp(","));
    }
    if (!Peek().Is("ORDER"))
        throw SqlError(4112, 15, "The function '" + spelled + "' must have an OVER clause with ORDER BY.",
                       SqlError::Scope::Batch);
    Next();
    Expect("BY");
    over += over.empty() ? "ORDER BY " : " ORDER BY ";
    do {
        over += Expr();
        if (Accept("DESC"))
            over += " DESC";
        else if (Accept("ASC"))
            over += " ASC";
        if (Peek().IsOp(","))
            over += ", ";
    } while (AcceptOp(","));
    ExpectOp(")");
    // What the OVER clause named is no operand of what holds the call.
    namedColumn_ = false;
    lastType_ = TypeSpec{"bigint"};
    return name + "() OVER (" + over + ")";
}

void Translator::RefuseSummedType(const std::string& function, const TypeSpec& type)
{
    static const std::set<std::string> dates = {"datetime", "smalldatetime", "date", "time", "datetime2",
                                                "datetimeoffset"};
    if ((function == "sum" || function == "avg") && (dates.count(type.name) || type.IsCharacter()))
        throw SqlError(8117, 16, "Operand data type " + (type.name == "sysname" ? "nvarchar" : type.name) +
                                     " is invalid for " + function + " operator.",
                       SqlError::Scope::Batch);
}

std::string Translator::CaseExpr()
{
    Nesting level(caseDepth_, kMaxCaseNesting);
    Expect("CASE");
    std::string sql = "CASE";
    if (!Peek().Is("WHEN"))
        sql += " " + Expr();
    // The result's type holds every branch's, as a UNION's column does (a
    // NULL branch has none); while a branch's type is unknown, the first known one.
    TypeSpec firstType, combined;
    bool allKnown = true, anyTyped = false;
    // Each result branch: where it stands in `sql`, its SQL and type.
    struct Branch {
        size_t at;
        std::string sql;
        TypeSpec type;
        size_t begin, end;
    };
    std::vector<Branch> branches;
    auto noteBranch = [&](const std::string& branch) {
        if (branch == "NULL")
            return;
        const TypeSpec type = OperandType(CurrentOperand());
        branches.push_back({sql.size() - branch.size(), branch, type, 0, 0});
        if (!firstType.IsKnown())
            firstType = lastType_;
        if (!type.IsKnown())
            allKnown = false;
        combined = anyTyped ? UnionType(combined, type) : type;
        anyTyped = true;
    };
    bool any = false;
    while (Accept("WHEN")) {
        any = true;
        sql += " WHEN " + Expr();
        Expect("THEN");
        const size_t begin = pos_;
        const std::string branch = Expr();
        sql += " THEN " + branch;
        noteBranch(branch);
        if (!branches.empty() && branches.back().sql == branch)
            branches.back().begin = begin, branches.back().end = pos_;
    }
    if (!any)
        Fail();
    if (Accept("ELSE")) {
        const size_t begin = pos_;
        const std::string branch = Expr();
        sql += " ELSE " + branch;
        noteBranch(branch);
        if (!branches.empty() && branches.back().sql == branch)
            branches.back().begin = begin, branches.back().end = pos_;
    }
    Expect("END");
    lastType_ = allKnown && combined.IsKnown() ? combined : firstType;
    // A string branch of a number's (or a date's) CASE converts to it, the last first so that places hold.
    TypeSpec outranking;
    bool mixed = allKnown;
    for (const Branch& b : branches) {
        if (translator_detail::OutranksCharacter(b.type))
            outranking = outranking.IsKnown() ? UnionType(outranking, b.type) : b.type;
        else if (!translator_detail::ConvertibleCharacter(b.type))
            mixed = false;
    }
    if (mixed && translator_detail::OutranksCharacter(outranking)) {
        lastType_ = outranking;
        for (auto b = branches.rbegin(); b != branches.rend(); ++b) {
            const std::string converted = ConvertedCharacter(b->sql, b->type, outranking, 0, 0);
            if (converted != b->sql)
                sql.replace(b->at, b->sql.size(), converted);
        }
    }
    return sql + " END";
}

std::string Translator::CastExpr(bool isConvert)
{
    ExpectOp("(");
    std::string value;
    TypeSpec type;
    TypeSpec sourceType;
    std::string style = "NULL";
    if (isConvert) {
        size_t end = pos_;
        type = Type(pos_, end);
        pos_ = end;
        ExpectOp(",");
        value = Expr();
        sourceType = OperandType(CurrentOperand());
        if (AcceptOp(","))
            style = Expr();
    } else {
        value = Expr();
        sourceType = OperandType(CurrentOperand());
        Expect("AS");
        size_t end = pos_;
        type = Type(pos_, end);
        pos_ = end;
    }
    ExpectOp(")");
    if (context_)
        context_->ResolveUserType(type);
    if (context_ && !type.IsSupported())
        throw SqlError(243, 16, "Type " + type.name + " is not a defined system type.");
    lastType_ = type;
    if (lastType_.IsCharacter() && lastType_.length == -1)
        lastType_.length = 30;
    // Dates, money and decimals convert to text by their own rules.
    std::string source;
    if (sourceType.IsDateTime())
        source = ", 'datetime'";
    else if (sourceType.IsExactNumeric())
        source = ", " + Literal(sourceType.Spelling());
    else if (sourceType.IsCharacter())
        source = ", " + Literal(sourceType.name); // named by a failed conversion
    return "tw_convert(" + value + ", " + Literal(type.Spelling()) + ", " + style + source + ")";
}

} // namespace tw::server
