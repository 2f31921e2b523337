// Turns one T-SQL query or data statement (SELECT, INSERT, UPDATE, DELETE) or
// expression into SQLite text. Without a context it only checks the syntax and
// finds where the statement ends, which is how the parser uses it; with a
// context it resolves names for the session that runs the statement.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/Lexer.h"
#include "platform/server/TypeSpec.h"

namespace tw::server {

// What the translator asks of the session that runs the statement.
class TranslationContext {
public:
    virtual ~TranslationContext() = default;
    // The SQLite text naming the table [db].[owner].[name] (parts may be empty).
    virtual std::string TableReference(const std::string& db, const std::string& owner, const std::string& name) = 0;
    // A SQLite subquery standing for a table-valued system function (::fn_...).
    virtual std::string TableFunction(const std::string& name, const std::vector<std::string>& args) = 0;
    virtual bool AnsiNulls() const = 0;
    virtual bool ConcatNullYieldsNull() const = 0;
    // The declared type of a variable, or an unknown type; throws 137 when undeclared.
    virtual TypeSpec VariableType(const std::string& name) const = 0;
    // The columns an INSERT without a column list fills (all but the identity
    // column) and the identity column's name; false when the table is not catalogued.
    virtual bool InsertColumns(const std::string& db, const std::string& owner, const std::string& table,
                               std::vector<std::string>* columns, std::string* identity)
    {
        (void)db, (void)owner, (void)table, (void)columns, (void)identity;
        return false;
    }
    // The names of a table's or view's columns in their order, and the name of
    // its identity column (empty when it has none); false when it is not catalogued.
    virtual bool TableColumns(const std::string& db, const std::string& owner, const std::string& table,
                              std::vector<std::string>* names, std::string* identity)
    {
        (void)db, (void)owner, (void)table, (void)names, (void)identity;
        return false;
    }
    // SET ROWCOUNT: the most rows a statement may touch, 0 for no limit.
    virtual int64_t RowCountLimit() const { return 0; }
    // The catalogue type of a table's or view's column; unknown when there is none.
    virtual TypeSpec ColumnTypeOf(const std::string& db, const std::string& owner, const std::string& table,
                                  const std::string& column)
    {
        (void)db, (void)owner, (void)table, (void)column;
        return {};
    }
    // The SQLite text reading the table TableReference named last: the
    // reference itself, or a subquery that waits for rows other sessions hold.
    virtual std::string ReadSource(const std::string& reference) { return reference; }
    // The tokens the engine compiles in place of the object TableReference
    // named last, less the one of its name: a view's query, with the views it names.
    virtual double LastReferenceExpansion() { return 0; }
    // The name of the temporary table that holds a table variable's rows; throws 1087 when undeclared.
    virtual std::string TableVariable(const std::string& name);
    // Makes a user type (sp_addtype) its base type; false when `type` names none.
    virtual bool ResolveUserType(TypeSpec& type)
    {
        (void)type;
        return false;
    }
};

// How deeply expressions, queries, joins and statement blocks may nest
// before the text is refused (191): deep enough for any query a person
// writes, shallow enough that the recursion never reaches the end of a
// thread's stack. CASE has SQL Server's own, smaller limit (125).
constexpr int kMaxNesting = 200;
constexpr int kMaxCaseNesting = 10;

// Whether this is the address checker's build, whose frames are several
// times larger than a plain build's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressCheckedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressCheckedBuild = true;
#else
constexpr bool kAddressCheckedBuild = false;
#endif
#else
constexpr bool kAddressCheckedBuild = false;
#endif

// The stack a nesting level leaves unused on the thread that runs it, for what
// follows the deepest level (the leaf's own calls, the error's unwinding, the
// engine's compiling of the result). Text that would reach into it is refused
// like text nested beyond kMaxNesting, so a thread with a small stack, or a
// build whose frames are larger (the address checker's), never overflows.
constexpr size_t kNestingStackReserve = (kAddressCheckedBuild ? 1024 : 256) * 1024;

// How long a chain of CTEs (each naming the one before) may be, and the stack
// the engine spends resolving each link of it: a chain is refused (191) where
// it is longer than either allows. Far beyond any a person writes; the
// engine's time grows with the square of the chain.
constexpr size_t kMaxCteChain = 1000;
constexpr size_t kCteChainLevelStack = (kAddressCheckedBuild ? 8 : 2) * 1024;

// How many tokens a statement may add to its own once each CTE and view it names
// is copied into every place that names it; past it the statement is refused (8623).
// Any statement a person writes stays far below it (a 1,000-link chain is
// 8,000); at it the engine spends some 15 MB and a tenth of a second
// (bench_server_expansion), and twice as much at each doubling past it.
constexpr double kMaxExpandedSize = 250000;
// The bound in force: kMaxExpandedSize, unless a test has set another (the
// old one is returned).
double MaxExpandedSize();
double SetMaxExpandedSize(double tokens);

// Counts one level of recursion for as long as it lives.
class Nesting {
public:
    explicit Nesting(int& depth, int limit = kMaxNesting);
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& depth_;
};

struct SelectTarget {
    std::string variable; // "@v" for SELECT @v = expr
};

struct Translation {
    std::string sql;
    size_t end = 0;                       // index of the first token after the statement
    bool returnsRows = false;             // a SELECT that streams a result set
    std::vector<std::string> variables;   // @names bound as parameters
    std::vector<std::string> assignments; // SELECT @a = ..., in select-list order
    // Where an assignment reads a variable the SELECT assigns, each row's values are worked out in
    // turn: rowExpressions[i] computes assignments[i] from the row's columns, bound as :tw_row<k>,
    // which the query gives after its items (rowColumns of them).
    std::vector<std::string> rowExpressions;
    size_t rowColumns = 0;
    std::vector<TypeSpec> columnTypes;    // per select item, where the expression tells the type
    std::string intoTable;                // SELECT ... INTO name (SQLite reference)
    std::string targetTable;              // INSERT/UPDATE/DELETE target (SQLite reference)
    std::string targetDatabase;           // ... and its parts as written
    std::string targetName;
    std::string targetOwner;
    bool isInsert = false;
    bool compound = false;                // a UNION (EXCEPT, INTERSECT): columnTypes hold its columns' types
    std::vector<bool> notNullItems;       // per select item: its value is never NULL (a literal, ISNULL(x, literal))
    // SELECT ... INTO reads one table, without a join, a derived table or rolled-up groups ...
    bool intoReadsOneTable = false;
    bool intoGrouped = false; // ... and groups its rows, or aggregates them
    // The select item that is IDENTITY(type [, seed, increment]) in a SELECT ... INTO.
    int identityItem = -1;
    int64_t identitySeed = 1;
    int64_t identityIncrement = 1;
    int identityItems = 0; // how many items are IDENTITY functions
    int starItem = -1;                    // the select item that is the list's only * (or t.*), if any
    // The catalogue type of a result column, by its name, as a column of the
    // tables and views the query reads; for columns SQLite knows no origin of.
    std::function<TypeSpec(const std::string&)> columnTypeByName;
    // The type of the query's select item at an index, its bare columns' looked up.
    std::function<TypeSpec(size_t)> itemType;
};

class Translator {
public:
    Translator(const std::vector<Token>& tokens, std::string_view batch, TranslationContext* context);

    // The statement starting at `begin` (SELECT, INSERT, UPDATE, DELETE or a parenthesised query).
    Translation Statement(size_t begin);
    // One scalar expression starting at `begin`.
    Translation Expression(size_t begin);
    // A type name starting at `begin`; sets `end`.
    TypeSpec Type(size_t begin, size_t& end);

    // The statement is a view's query, which may be ordered only with TOP (1033).
    void TranslateViewQuery() { viewQuery_ = true; }

    // SQLite spelling of a name: "x" with quotes doubled.
    static std::string Quote(const std::string& name);
    static std::string Literal(const std::string& text);


private:
    const Token& Peek(size_t ahead = 0) const;
    const Token& Next();
    bool Accept(std::string_view word);
    bool AcceptOp(std::string_view op);
    void Expect(std::string_view word);
    void ExpectOp(std::string_view op);
    [[noreturn]] void Fail() const;
    bool AtClauseEnd() const;

    // WITH name [(columns)] AS (query), ...: the SQLite WITH clause; names the CTEs for the statement.
    std::string CommonTableExpressions();
    double Expansion(size_t from, size_t to) const;
    std::string CommonTableExpression();
    // OPTION (MAXRECURSION n) after a statement: n, or SQL Server's default of 100.
    int MaxRecursion();
    bool IsCommonTableExpression(const std::vector<std::string>& parts) const;
    // `ordered`: the query may have an ORDER BY without TOP (a statement's own
    // query, INSERT's); any other nested query may not.
    std::string Select(bool topLevel, bool ordered = false);
    std::string SelectBody(bool topLevel, bool ordered);
    bool viewQuery_ = false;
    std::string QuerySpecification(bool topLevel, bool& orderable, std::string& limit);
    std::string SelectItem(size_t index);
    // IDENTITY(type [, seed, increment]) as a whole select item: noted for the
    // query block, whose INTO clause alone allows it.
    bool IdentityFunction(size_t index, std::string& value);
    struct IdentityItem {
        size_t index = 0;
        int64_t seed = 1;
        int64_t increment = 1;
        int count = 1; // the IDENTITY functions of the list so far
    };
    std::optional<IdentityItem> identityItem_;
    // The expression of tokens [from, to) is never NULL: a literal other than
    // NULL, or ISNULL whose second argument is such a value.
    bool NeverNull(size_t from, size_t to) const;
    // The query of a GROUP BY ... WITH ROLLUP or CUBE that starts at `start`, `full` its plain GROUP BY form.
    std::string GroupingSets(const std::string& full, size_t start, const std::vector<std::string>& groups,
                             const std::vector<std::string>& names, bool cube);
    // Whether `sql` is a group the grouping set being translated rolls up (so it reads NULL).
    bool RolledUp(const std::string& sql) const;
    struct Rollup {
        bool active = false;
        bool nulling = false; // in the select list or HAVING, where rolled-up groups read NULL
        int depth = -1;
        std::vector<std::string> kept;
        std::set<std::string> nulled;
    };
    Rollup rollup_;
    int groupingPasses_ = 0; // queries translated again for grouping sets, bounded per statement
    std::string FromClause();
    std::string TableSource();
    // `reading`: a source of rows, which may wait for rows other sessions hold; false for a change's target.
    // `leftmost`: the first source of a join, which needs no brackets of its own.
    std::string TablePrimary(bool reading = true, bool leftmost = false);
    // The number of tokens from Peek(at) that a table hint list takes (WITH (...)
    // or (...)), 0 when none starts there.
    size_t TableHintsLength(size_t at) const;
    // Reads a table hint list if one follows; a target's refuses dirty reads (1065).
    void TableHints(bool target);
    std::string TableName(std::string* spelling = nullptr);
    // A table variable where a table is named: its temporary table.
    std::string TableVariable();
    std::string TableOrVariable() { return Peek().kind == TokenKind::Variable ? TableVariable() : TableName(); }
    std::string Insert();
    std::string Update();
    std::string Delete();
    std::string TargetCondition();
    std::string JoinedDelete(const std::string& limit);
    std::string Top(bool& percent);
    struct OrderableItems;
    std::string OrderBy(const OrderableItems* items = nullptr);
    // A select list's `*` or `t.*` in a grouped query names its first column
    // that is no group (8120); `qualifier` is the t of `t.*`, empty for `*`.
    void RefuseUngroupedStar(const std::string& qualifier,
                             const std::vector<std::pair<std::string, std::string>>& groups) const;
    bool topTies_ = false;     // the TOP just read has WITH TIES
    std::string tiesSource_;   // of the query block just translated with TOP ... WITH TIES: its FROM onwards
    size_t orderStart_ = 0;    // where the ORDER BY just translated starts

    int depth_ = 0;
    int caseDepth_ = 0;

    // ROW_NUMBER, RANK or DENSE_RANK with its OVER clause, after the call's "(".
    std::string RankingFunction(const std::string& spelled);
    // Where a windowed function may stand: a select item, an ORDER BY key.
    bool windowsAllowed_ = false;
    bool inWindow_ = false; // translating an OVER clause

    std::string Expr();
    std::string OrExpr();
    // Joins the operands of a chain of ORs or ANDs without nesting them.
    static std::string FlatChain(const std::vector<std::string>& terms, const char* op);
    std::string AndExpr();
    std::string NotExpr();
    std::string ComparedWithReal(const std::string& sql, const TypeSpec& type, const TypeSpec& other);
    std::string Predicate();
    bool CompareExactly(const TypeSpec& left, size_t leftBegin, size_t leftEnd, const TypeSpec& right,
                        size_t rightBegin, size_t rightEnd) const;
    bool BareColumn(size_t begin, size_t end) const;
    // `sql`, one side of a comparison, under the collation of money and
    // decimal when either side is such a column (the other: otherType at otherBegin..otherEnd).
    std::string ExactColumnCollation(const std::string& sql, const TypeSpec& type, size_t begin, size_t end,
                                     const TypeSpec& otherType, size_t otherBegin, size_t otherEnd) const;
    std::string CoerceDate(const std::string& sql, size_t begin, size_t end, const std::string& other) const;
    // A string literal met by a date or an integer is converted to that type
    // when the statement runs, as SQL Server converts it (241, 245 if it cannot be).
    std::string ConvertedLiteral(const std::string& sql, size_t begin, size_t end, const TypeSpec& other) const;
    // A character operand (not a lone literal, which ConvertedLiteral takes) met by a number or a date
    // converts to the other's type, as SQL Server's type precedence does; else `sql` as it is.
    std::string ConvertedCharacter(const std::string& sql, const TypeSpec& own, const TypeSpec& other, size_t begin,
                                   size_t end) const;
    std::string Additive();
    // The SQL of an additive chain's operands and steps; `text` when its result is a string.
    std::string AdditiveSql(const std::vector<std::string>& terms, const std::string& steps,
                            const std::vector<TypeSpec>& exactTypes,
                            const std::vector<std::pair<TypeSpec, TypeSpec>>& realSteps, bool text);
    std::string Multiplicative();
    static TypeSpec ArithmeticType(const TypeSpec& a, const TypeSpec& b, char op = 0);
    // The type of a column that shapes the values it keeps: rounded to it
    // (decimal, numeric, money, real) or fitted to its length (character and
    // binary columns of a written length, as the session's ANSI_PADDING and
    // ANSI_WARNINGS say); unknown for any other column.
    TypeSpec ExactTarget(const std::string& db, const std::string& owner, const std::string& table,
                         const std::string& column) const;
    // `value` as a column of type `target` keeps it; `source` is the value's type when known.
    static std::string StoredAs(const std::string& value, const TypeSpec& target, const TypeSpec& source);
    static std::string ExactStep(char op, const std::string& left, const std::string& right, const TypeSpec& result);
    static std::string CheckedInteger(const std::string& expression, const TypeSpec& type);
    std::string Unary();
    static TypeSpec SummedIntegerType(const TypeSpec& argument);
    std::string Primary();
    std::string PrimaryTerm();
    std::string NameOrCall();
    std::string FunctionCall(const std::string& name);
    std::string CaseExpr();
    std::string CastExpr(bool isConvert);
    std::string SubqueryOrParen();
    std::string ExprList();

    const std::vector<Token>& tokens_;
    std::string_view batch_;
    TranslationContext* context_;
    size_t pos_ = 0;
    Translation out_;
    TypeSpec lastType_; // the type of the expression just translated, when known
    // The tables each query level reads, found ahead of its select list, so
    // that a column's catalogue type is known where integer arithmetic is
    // checked for overflow (and only there).
    struct QueriedColumns;
    struct ColumnSource {
        std::string db, owner, name, alias;
        // A derived table's or a CTE's columns, typed by its query (filled once
        // a derived table's query is translated, after the select list that names them).
        std::shared_ptr<QueriedColumns> queried;
        size_t queryAt = 0; // a derived table's "(" token
    };
    std::vector<std::vector<ColumnSource>> columnScopes_;
    // What the ORDER BY of a query block may name: with DISTINCT only what the
    // select list has (145), when grouped only groups and aggregates (8127).
    struct OrderableItems {
        bool distinct = false;
        bool grouped = false;
        bool star = false;
        std::vector<std::string> names;                           // the select items' names and aliases
        std::vector<std::string> expressions;                     // the select items' expressions, lower case
        std::vector<std::pair<std::string, std::string>> columns; // named outside aggregates in the select list
        std::vector<std::pair<std::string, std::string>> groups;  // named in GROUP BY
        std::vector<ColumnSource> sources;                        // the tables of its FROM clause
    };
    OrderableItems orderable_; // of the query block translated last
    void CheckOrderKey(const OrderableItems& items, size_t begin, size_t end, const std::string& key,
                       const std::vector<std::pair<std::string, std::string>>& named) const;

    // The alias or name by which one of `sources` having `column` is known; empty when none has it.
    std::string ExposedTableOf(const std::vector<ColumnSource>& sources, const std::string& column) const;
    // What is known of the operand just translated beside lastType_: the
    // integer type of an arithmetic result, or the bare column it names (its
    // type looked up only when arithmetic needs it).
    struct Operand {
        TypeSpec typed;
        TypeSpec integer;
        std::vector<std::string> column;
        std::string aggregate; // "sum" or "avg" of `column`, whose type is told later
    };
    Operand operand_;
    bool namedColumn_ = false; // the primary just translated was a bare column
    std::vector<ColumnSource> ScanFromClause() const;
    // The table of `sources` a target written as `parts` names: by its alias,
    // else by its table's name; null when none. Throws 8154 when the name is
    // that of two aliased instances and of none without an alias.
    static const ColumnSource* FromClauseTarget(const std::vector<ColumnSource>& sources,
                                                const std::vector<std::string>& parts);
    TypeSpec ColumnHint(const std::vector<std::string>& parts) const
    {
        return ColumnHintIn(context_, columnScopes_, parts);
    }
    static TypeSpec ColumnHintIn(TranslationContext* context, const std::vector<std::vector<ColumnSource>>& scopes,
                                 const std::vector<std::string>& parts);
    std::vector<std::vector<ColumnSource>> specScopes_; // of the query block translated last
    // A select item's type as far as the query tells it: its expression's, or
    // that of the bare column it names, looked up only when asked for.
    struct ItemType {
        TypeSpec typed;
        TypeSpec integer; // of integer arithmetic, when that is all that is known
        std::vector<std::string> column;
        std::vector<std::vector<ColumnSource>> scopes; // the query levels the column is found in
        bool bareNull = false; // the item is NULL and nothing else: of no type of its own
        std::string aggregate; // "sum" or "avg" of `column`: of the type that gives
        bool star = false;     // * or t.*: as many columns as its tables have
        bool notNull = false;  // a value that is never NULL
    };
    // The columns a query gives those that read it as a derived table or CTE.
    struct QueriedColumns {
        std::vector<std::pair<std::string, ItemType>> named; // lower-case name, its type
        std::vector<ColumnSource> starred;                    // the tables its select list's * reads
    };
    static TypeSpec QueriedColumnType(TranslationContext* context, const QueriedColumns& columns,
                                      const std::string& column);
    QueriedColumns queryColumns_;        // of the query just translated
    std::vector<ColumnSource> specStars_; // the tables the * of the query block just translated reads
    std::unordered_map<std::string, QueriedColumns> cteColumns_; // lower-case CTE name
    // SUM and AVG of a derived table's column, checked once its query is translated.
    struct PendingOperand {
        std::string function;
        std::vector<std::string> column;
        std::vector<std::vector<ColumnSource>> scopes;
    };
    std::vector<PendingOperand> pendingOperands_;
    // SUM and AVG of a derived table's column: the function that adds it up
    // (exactly, for money and decimal) stands in the SQL as a mark until the
    // derived table's query is translated and the column's type known.
    struct DeferredAggregate {
        std::string mark;
        std::string function;
        std::vector<std::string> column;
        std::vector<std::vector<ColumnSource>> scopes;
    };
    std::vector<DeferredAggregate> deferredAggregates_;
    void ResolveDeferredAggregates(std::string& sql);
    // What SUM or AVG (`function`) of a value of type `arg` gives; unknown when `arg` is.
    static TypeSpec AggregateType(const std::string& function, const TypeSpec& arg);
    static void RefuseSummedType(const std::string& function, const TypeSpec& type);
    void TypeDerivedTable(size_t first, size_t last);
    std::vector<ItemType> specItems_;  // of the query block being translated
    std::vector<ItemType> queryItems_; // of the query just translated, its UNION branches combined
    bool compoundQuery_ = false;       // ... which has UNION, EXCEPT or INTERSECT branches
    void NoteItem(const std::string& value); // the select item just translated, of lastType_ and operand_
    TypeSpec ItemTypeOf(const ItemType& item) const { return ItemTypeIn(context_, item); }
    static TypeSpec ItemTypeIn(TranslationContext* context, const ItemType& item);
    // The type of a column of a UNION of two queries whose columns have types `a` and `b`.
    static TypeSpec UnionType(const TypeSpec& a, const TypeSpec& b);
    // ... of a UNION, EXCEPT or INTERSECT: also of types of different kinds.
    static TypeSpec CompoundColumnType(const TypeSpec& a, const TypeSpec& b);
    static bool BranchNeedsConversion(const TypeSpec& own, const TypeSpec& column);
    Operand CurrentOperand() const { return {lastType_, operand_.integer, operand_.column, {}}; }
    // The integer type an arithmetic operand has: its own when known, else its column's.
    TypeSpec OperandType(const Operand& o) const
    {
        if (o.typed.IsKnown())
            return o.typed;
        return o.column.empty() ? o.integer : ColumnHint(o.column);
    }
    void SetArithmeticResult(const TypeSpec& integerType) { operand_ = {{}, integerType, {}, {}}; }
    std::set<std::string> seenVariables_;
    // The select list's assignments once more, with the columns they name made parameters.
    struct RowCapture {
        std::vector<std::string> columns;     // as translated, each once
        std::vector<std::string> expressions; // per assignment
        std::set<std::string> reads;          // the variables they read
        bool opaque = false;                  // one aggregates or queries: only the query works it out
    };
    RowCapture rowCapture_;
    bool capturing_ = false;
    int queries_ = 0; // query blocks translated so far
    std::string CapturedColumn(const std::string& sql);
    void AddRowColumns(std::string& items, size_t count);
    // Columns named outside aggregates in the select list and in GROUP BY, to
    // refuse what SQL Server refuses (8120) instead of answering arbitrarily.
    struct GroupingScope {
        bool collecting = false;
        int aggregateDepth = 0;
        bool sawAggregate = false;
        std::vector<std::pair<std::string, std::string>> columns; // lower-case name, as written
        // Where the select list has `*` (or `t.*`): the qualifier, its place among `columns`.
        std::vector<std::pair<size_t, std::string>> stars;
    };
    GroupingScope grouping_;
    // The select list's columns named outside aggregates that are no group
    // (8120), its stars' columns among them, the first of them refused.
    void RefuseUngroupedSelection(const GroupingScope& selected,
                                  const std::vector<std::pair<std::string, std::string>>& groups) const;
    void RefuseUngroupedInHaving(const std::vector<std::pair<std::string, std::string>>& having,
                                 const std::vector<std::pair<std::string, std::string>>& groups,
                                 bool aggregated) const;
    std::vector<std::string> cteNames_; // lower case, of the statement's WITH clause
    std::unordered_map<std::string, double> cteSizes_; // each CTE's tokens once every CTE it names is copied in
    double viewExpansion_ = 0; // the tokens the views the statement names add, their own views' included
    // The recursive CTE whose body is being translated: its rows carry their
    // recursion level in a column of their own, checked against MAXRECURSION.
    struct RecursiveCte {
        std::string name;     // lower case
        std::string storage;  // the SQLite name of the CTE with the level column
        int depth = -1;       // the nesting depth of the body's own query blocks
        std::string qualifier; // how the query block being translated names the CTE, when it does
    };
    RecursiveCte recursive_;
    std::vector<std::string> itemNames_; // the column names of the recursive CTE's first query
    std::vector<std::string> specificationNames_; // of the query block just translated
    std::string lastItemName_;          // of the select item just translated; empty for * and unnamed ones
    std::string lastItemValue_;         // its expression as translated; empty for *
    bool cteReference_ = false;         // the table name just translated names a CTE
    bool selfReference_ = false;        // ... the recursive CTE being defined
    std::string lastTableDatabase_;
    std::string lastTableName_;
    std::string lastTableOwner_;
};

} // namespace tw::server
