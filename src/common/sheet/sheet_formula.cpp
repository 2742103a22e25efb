/*
 * Compiles formula text into shared, cached stack-machine programs, and rewrites row-relative
 * references when a formula moves between rows. Tokenize splits the text into tokens and also
 * builds a key in which references are stored as offsets from the formula's own cell, so "A1*2" in
 * B1 and "A2*2" in B2 produce the same key. Compile looks that key up in the compiler's cache and
 * runs the Parser only on a miss. The Parser uses precedence climbing and emits instructions with
 * 16-bit indices into pools of numbers, strings, refs and ranges, while tracking the peak stack
 * depth. Every syntax failure returns one static program that is never cached.
 */
#include "common/sheet/sheet_formula.h"

#include "common/sheet/sheet_functions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace sheet_detail {
namespace {

// For single-character tokens, Tokenize writes '0' plus the enum value into the cache key, so the
// order of these values is part of the key.
enum class Tok : quint8 {
    Number, String, Ref, Name, LParen, RParen, Comma, Colon,
    Plus, Minus, Star, Slash, Caret, Percent, Eq, Ne, Lt, Le, Gt, Ge, End,
};

// start and length are offsets into the source text. ref is filled only for Ref tokens.
struct Token {
    Tok type;
    int start;
    int length;
    RefOperand ref;
};

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsNameChar(char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'_' || c == u'.' || c == u'$'; }
// Upper-cases ASCII letters only; every other character passes through unchanged.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// Reads "[$]letters[$]digits" as a whole word; false when the word is not a reference.
bool ReadRef(QStringView word, int cellRow, int cellCol, RefOperand& ref)
{
    qsizetype i = 0;
    const qsizetype n = word.size();
    const char16_t* const w = word.utf16();
    ref.colAbs = i < n && w[i] == u'$';
    if (ref.colAbs)
        ++i;
    int col = 0;
    int letters = 0;
    while (i < n && IsLetter(w[i])) {
        if (++letters > 3)
            return false;
        // Letters are read in bijective base 26: "AB" gives 1*26+2 = 28, and the three-letter cap
        // makes "ZZZ" = 18278 the largest.
        col = col * 26 + (Upper(w[i]) - u'A' + 1);
        ++i;
    }
    if (letters == 0)
        return false;
    ref.rowAbs = i < n && w[i] == u'$';
    if (ref.rowAbs)
        ++i;
    int row = 0;
    int digits = 0;
    while (i < n && IsDigit(w[i])) {
        if (++digits > 7)
            return false;
        row = row * 10 + (w[i] - u'0');
        ++i;
    }
    // The word must end right after the digits, so "A1B", "A" and "AAAA1" are not references and
    // fall back to names.
    if (digits == 0 || i != n)
        return false;
    // Relative parts become offsets from the formula's cell. "B3" read in cell (5, 4) gives row -2
    // and col -2, while "$B$3" keeps row 3 and col 2.
    ref.row = ref.rowAbs ? row : row - cellRow;
    ref.col = ref.colAbs ? col : col - cellCol;
    return true;
}

// Writes all 32 bits as two UTF-16 units, low half first, so negative offsets encode too. The key
// is binary data, not readable text.
void AppendInt(std::u16string& key, int value)
{
    const auto bits = quint32(value);
    key.push_back(char16_t(bits & 0xffff));
    key.push_back(char16_t(bits >> 16));
}

// Splits text into tokens and writes the formula's relative form into key.
// False when a character cannot start a token.
bool Tokenize(QStringView text, int row, int col, std::vector<Token>& tokens, std::u16string& key)
{
    // Whitespace adds nothing to the key, so "A1 + 1" and "A1+1" share a cache entry. Numbers and
    // strings keep their literal text, so "1.0" and "1" do not share one.
    tokens.clear();
    key.clear();
    const qsizetype n = text.size();
    // Plain array reads: QStringView's checked operator[] costs as much as
    // the rest of the scan in a checked build.
    const char16_t* const t = text.utf16();
    qsizetype i = 0;
    auto single = [&](Tok type, qsizetype length) {
        tokens.push_back({type, int(i), int(length), {}});
        key.push_back(char16_t(u'0' + int(type)));
        i += length;
    };
    while (i < n) {
        const char16_t c = t[i];
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        // A leading dot starts a number only when a digit follows. ".5" is a number, while a lone
        // "." reaches the switch default and fails.
        if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(t[i + 1]))) {
            const qsizetype start = i;
            while (i < n && IsDigit(t[i]))
                ++i;
            if (i < n && t[i] == u'.') {
                ++i;
                while (i < n && IsDigit(t[i]))
                    ++i;
            }
            // An exponent is taken only when at least one digit follows the optional sign. In
            // "2e+" the "e" is left to start a name token.
            if (i < n && (t[i] == u'e' || t[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (t[j] == u'+' || t[j] == u'-'))
                    ++j;
                if (j < n && IsDigit(t[j])) {
                    i = j;
                    while (i < n && IsDigit(t[i]))
                        ++i;
                }
            }
            tokens.push_back({Tok::Number, int(start), int(i - start), {}});
            key.push_back(u'n');
            key.append(reinterpret_cast<const char16_t*>(text.data() + start), size_t(i - start));
            key.push_back(u' ');
            continue;
        }
        // A doubled quote stays inside the string. A string with no closing quote makes the whole
        // text fail to tokenize.
        if (c == u'"') {
            const qsizetype start = i++;
            for (;;) {
                if (i >= n)
                    return false;
                if (t[i] == u'"') {
                    if (i + 1 < n && t[i + 1] == u'"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            tokens.push_back({Tok::String, int(start), int(i - start), {}});
            key.push_back(u's');
            key.append(reinterpret_cast<const char16_t*>(text.data() + start), size_t(i - start));
            continue;
        }
        if (IsLetter(c) || c == u'$' || c == u'_') {
            const qsizetype start = i;
            while (i < n && IsNameChar(t[i]))
                ++i;
            const QStringView word = text.mid(start, i - start);
            Token token{Tok::Ref, int(start), int(i - start), {}};
            if (ReadRef(word, row, col, token.ref)) {
                tokens.push_back(token);
                key.push_back(token.ref.rowAbs ? u'R' : u'r');
                AppendInt(key, token.ref.row);
                key.push_back(token.ref.colAbs ? u'C' : u'c');
                AppendInt(key, token.ref.col);
                continue;
            }
            // A word starting with "$" that is not a reference is rejected, while a word starting
            // with a letter or "_" becomes a name: "$X" fails, "X" is a name.
            if (!IsLetter(c) && c != u'_')
                return false;  // "$" that does not start a reference
            token.type = Tok::Name;
            tokens.push_back(token);
            key.push_back(u'f');
            // Names are upper-cased in the key, so "sum(A1)" and "SUM(A1)" map to the same cached
            // program.
            for (QChar ch : word)
                key.push_back(Upper(ch.unicode()));
            key.push_back(u' ');
            continue;
        }
        switch (c) {
        case u'(': single(Tok::LParen, 1); break;
        case u')': single(Tok::RParen, 1); break;
        // A semicolon is accepted as an argument separator and yields the same token as a comma.
        case u',': case u';': single(Tok::Comma, 1); break;
        case u':': single(Tok::Colon, 1); break;
        case u'+': single(Tok::Plus, 1); break;
        case u'-': single(Tok::Minus, 1); break;
        case u'*': single(Tok::Star, 1); break;
        case u'/': single(Tok::Slash, 1); break;
        case u'^': single(Tok::Caret, 1); break;
        case u'%': single(Tok::Percent, 1); break;
        case u'=': single(Tok::Eq, 1); break;
        case u'<':
            if (i + 1 < n && t[i + 1] == u'>')
                single(Tok::Ne, 2);
            else if (i + 1 < n && t[i + 1] == u'=')
                single(Tok::Le, 2);
            else
                single(Tok::Lt, 1);
            break;
        case u'>':
            if (i + 1 < n && t[i + 1] == u'=')
                single(Tok::Ge, 2);
            else
                single(Tok::Gt, 1);
            break;
        default:
            return false;
        }
    }
    // The End token is always last, so the parser stops on it instead of comparing pos against the
    // vector size.
    tokens.push_back({Tok::End, int(n), 0, {}});
    return true;
}

// Precedence climbing over the tokens; nesting is capped so that recursion
// stays shallow whatever the input.
class Parser {
public:
    Parser(QStringView text, const std::vector<Token>& tokens, Program& program)
        : text(text), tokens(tokens), program(program) {}

    void Run()
    {
        // The expression must consume every token up to End. A Name error keeps the emitted code
        // but returns before maxStack and numeric are set.
        if (!ParseExpr(0) || tokens[pos].type != Tok::End || program.code.size() >= 65536) {
            Fail();
            return;
        }
        if (program.error != CellError::None)
            return;
        program.maxStack = maxStack;
        // Marks programs made only of numbers, references, operators and jumps, which the
        // evaluator may run on plain doubles.
        program.numeric = std::all_of(program.code.begin(), program.code.end(), [](const Instr& instr) {
            return instr.op != Op::String && instr.op != Op::Range && instr.op != Op::Call;
        });
    }

private:
    void Fail()
    {
        program.error = CellError::Syntax;
        program.code.clear();
    }

    // stackDelta is the net number of values pushed. maxStack records the peak so the evaluator
    // can size its stack.
    void Emit(Op op, int index, int argCount, int stackDelta)
    {
        program.code.push_back({op, quint8(argCount), quint16(index)});
        stack += stackDelta;
        maxStack = std::max(maxStack, stack);
    }

    // Higher values bind tighter. 0 means the token is not a binary operator, which ends the loop
    // in ParseExpr.
    static int Precedence(Tok t)
    {
        switch (t) {
        case Tok::Eq: case Tok::Ne: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge: return 1;
        case Tok::Plus: case Tok::Minus: return 2;
        case Tok::Star: case Tok::Slash: return 3;
        case Tok::Caret: return 4;
        default: return 0;
        }
    }

    static Op BinaryOp(Tok t)
    {
        switch (t) {
        case Tok::Eq: return Op::Equal;
        case Tok::Ne: return Op::NotEqual;
        case Tok::Lt: return Op::Less;
        case Tok::Le: return Op::LessEqual;
        case Tok::Gt: return Op::Greater;
        case Tok::Ge: return Op::GreaterEqual;
        case Tok::Plus: return Op::Add;
        case Tok::Minus: return Op::Subtract;
        case Tok::Star: return Op::Multiply;
        case Tok::Slash: return Op::Divide;
        default: return Op::Power;
        }
    }

    // All binary operators group from the left.
    bool ParseExpr(int minPrecedence)
    {
        if (!ParseUnary())
            return false;
        for (;;) {
            const Tok t = tokens[pos].type;
            const int precedence = Precedence(t);
            if (precedence == 0 || precedence < minPrecedence)
                return true;
            ++pos;
            // Parsing the right side at precedence+1 stops it at an operator of equal precedence,
            // so "1-2-3" is (1-2)-3 and "2^3^2" is (2^3)^2 = 64.
            if (!ParseExpr(precedence + 1))
                return false;
            Emit(BinaryOp(t), 0, 0, -1);
        }
    }

    bool ParseUnary()
    {
        bool negate = false;
        // Any run of signs collapses to one parity: "-+-A1" has two minuses and emits no Negate.
        while (tokens[pos].type == Tok::Plus || tokens[pos].type == Tok::Minus) {
            if (tokens[pos].type == Tok::Minus)
                negate = !negate;
            ++pos;
        }
        if (!ParsePrimary())
            return false;
        while (tokens[pos].type == Tok::Percent) {
            ++pos;
            Emit(Op::Percent, 0, 0, 0);
        }
        // Negate is emitted after the primary and its percents, before any binary operator, so
        // "-2^2" is (-2)^2 = 4.
        if (negate)
            Emit(Op::Negate, 0, 0, 0);
        return true;
    }

    // A linear search reuses an equal entry, so "1+1" stores the number 1 only once. Otherwise the
    // item is appended and its new index returned.
    template <typename T>
    static int IndexOf(std::vector<T>& items, const T& item)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == item)
                return int(i);
        }
        items.push_back(item);
        return int(items.size() - 1);
    }

    bool ParsePrimary()
    {
        const Token& token = tokens[pos];
        switch (token.type) {
        case Tok::Number: {
            ++pos;
            // The tokenizer admits only ASCII digits, '.', 'e' and signs here, so narrowing each
            // character to char keeps it intact for from_chars.
            std::string digits;
            digits.reserve(size_t(token.length));
            for (QChar ch : text.mid(token.start, token.length))
                digits.push_back(char(ch.unicode()));
            double value = 0.0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // An out-of-range literal such as "1e999" sets an error code and becomes a syntax
            // error.
            if (result.ec != std::errc() || !std::isfinite(value))
                return false;
            Emit(Op::Number, IndexOf(program.numbers, value), 0, 1);
            return Limit();
        }
        case Tok::String: {
            ++pos;
            // Strips the surrounding quotes and turns each doubled quote into one, so "a""b"
            // becomes a"b. Strings are not deduplicated.
            QString value = text.mid(token.start + 1, token.length - 2).toString();
            value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            program.strings.push_back(value);
            Emit(Op::String, int(program.strings.size() - 1), 0, 1);
            return Limit();
        }
        case Tok::Ref: {
            ++pos;
            if (tokens[pos].type == Tok::Colon) {
                // Both ends of a range must be references, so "A1:B2" parses but "A1:5" fails.
                if (tokens[pos + 1].type != Tok::Ref)
                    return false;
                const RangeOperand range{token.ref, tokens[pos + 1].ref};
                pos += 2;
                Emit(Op::Range, IndexOf(program.ranges, range), 0, 1);
            } else {
                Emit(Op::Ref, IndexOf(program.refs, token.ref), 0, 1);
            }
            return Limit();
        }
        case Tok::Name: {
            ++pos;
            const QStringView name = text.mid(token.start, token.length);
            if (tokens[pos].type != Tok::LParen) {
                // A bare name with no "(" after it: TRUE gives 1 and FALSE gives 0, told apart by
                // length. Any other name sets the Name error but still emits a placeholder 0, so
                // parsing and stack counting go on.
                if (name.compare(u"TRUE", Qt::CaseInsensitive) == 0 || name.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
                    const double value = name.size() == 4 ? 1.0 : 0.0;
                    Emit(Op::Number, IndexOf(program.numbers, value), 0, 1);
                } else {
                    program.error = CellError::Name;
                    Emit(Op::Number, IndexOf(program.numbers, 0.0), 0, 1);
                }
                return Limit();
            }
            ++pos;
            // depth counts the calls and parentheses currently open and is decremented after each
            // close.
            if (++depth > kMaxFormulaDepth)
                return false;
            if (name.compare(u"IF", Qt::CaseInsensitive) == 0)
                return ParseIf();
            const int index = FindFunction(name);
            const bool refsAsRanges = index >= 0 && FunctionAt(index).refsAsRanges;
            int count = 0;
            if (tokens[pos].type != Tok::RParen) {
                for (;;) {
                    const Tok after = tokens[pos + 1].type;
                    // For functions flagged refsAsRanges, a lone reference argument such as the A1
                    // in "SUM(A1, 2)" is emitted as the one-cell range A1:A1. "A1+1" is still
                    // parsed as an expression, because the token after A1 is neither a comma nor
                    // ")".
                    if (refsAsRanges && tokens[pos].type == Tok::Ref && (after == Tok::Comma || after == Tok::RParen)) {
                        const RangeOperand range{tokens[pos].ref, tokens[pos].ref};
                        ++pos;
                        Emit(Op::Range, IndexOf(program.ranges, range), 0, 1);
                    } else if (!ParseExpr(0)) {
                        return false;
                    }
                    ++count;
                    if (tokens[pos].type != Tok::Comma)
                        break;
                    ++pos;
                }
            }
            if (tokens[pos].type != Tok::RParen)
                return false;
            ++pos;
            --depth;
            // An unknown function still parses fully, sets the Name error and calls index 0 as a
            // placeholder. The argument count is checked only for known functions, and a wrong
            // count is a syntax error.
            if (index < 0) {
                program.error = CellError::Name;
            } else {
                const FunctionInfo& info = FunctionAt(index);
                if (count < info.minArgs || count > info.maxArgs)
                    return false;
            }
            // A call pops its arguments and pushes one result, so "SUM(1,2,3)" changes the stack
            // by -2.
            Emit(Op::Call, std::max(index, 0), count, 1 - count);
            return Limit();
        }
        case Tok::LParen: {
            ++pos;
            if (++depth > kMaxFormulaDepth)
                return false;
            if (!ParseExpr(0) || tokens[pos].type != Tok::RParen)
                return false;
            ++pos;
            --depth;
            return true;
        }
        default:
            return false;
        }
    }

    // IF(condition, then, [else = 0]) runs only the branch it takes.
    bool ParseIf()
    {
        // "IF(A1,2,3)" compiles to Ref, JumpIfFalse 4, Number 2, Jump 5, Number 3. Jump targets
        // are instruction indices, patched once the branch after them is known. A fourth argument
        // fails at the ")" check.
        if (!ParseExpr(0) || tokens[pos].type != Tok::Comma)
            return false;
        ++pos;
        const size_t jumpIfFalse = program.code.size();
        Emit(Op::JumpIfFalse, 0, 0, -1);
        if (!ParseExpr(0))
            return false;
        const size_t jump = program.code.size();
        Emit(Op::Jump, 0, 0, 0);
        // Only one branch leaves a value at run time, so the then-branch push is undone before the
        // else branch is counted.
        --stack;
        program.code[jumpIfFalse].index = quint16(program.code.size());
        if (tokens[pos].type == Tok::Comma) {
            ++pos;
            if (!ParseExpr(0))
                return false;
        } else {
            Emit(Op::Number, IndexOf(program.numbers, 0.0), 0, 1);
        }
        if (tokens[pos].type != Tok::RParen)
            return false;
        ++pos;
        --depth;
        program.code[jump].index = quint16(program.code.size());
        return Limit();
    }

    // Indices of the program are 16-bit.
    bool Limit() const
    {
        // Every count must stay below 65536 so that the quint16 casts in Emit and Patch keep their
        // values. It is checked after each operand.
        return program.code.size() < 65536 && program.numbers.size() < 65536 && program.strings.size() < 65536 && program.refs.size() < 65536
            && program.ranges.size() < 65536 && stack < 65536;
    }

    QStringView text;
    const std::vector<Token>& tokens;
    Program& program;
    size_t pos = 0;
    int depth = 0;
    int stack = 0;
    int maxStack = 0;
};

// Built once on first use and shared by every syntax failure. Compile returns it without caching
// it.
std::shared_ptr<const Program> SyntaxError()
{
    static const std::shared_ptr<const Program> program = [] {
        auto p = std::make_shared<Program>();
        p->error = CellError::Syntax;
        return p;
    }();
    return program;
}

} // namespace

// Adds the row shift to each row-relative reference and copies everything else verbatim, including
// columns and absolute rows. For example, "A3+$B$3" moved from row 2 to row 5 becomes "A6+$B$3".
// Text that is too long or fails to tokenize is returned unchanged, and column 1 is passed because
// column offsets are not used here.
QString MovedFormulaText(QStringView text, int fromRow, int toRow)
{
    thread_local std::vector<Token> tokens;
    thread_local std::u16string key;
    if (toRow == fromRow || text.size() > kMaxFormulaLength || !Tokenize(text, fromRow, 1, tokens, key))
        return text.toString();
    QString moved;
    moved.reserve(text.size() + 8);
    qsizetype done = 0;
    for (const Token& token : tokens) {
        if (token.type != Tok::Ref || token.ref.rowAbs)
            continue;
        // The row number ends the reference.
        const qsizetype end = token.start + token.length;
        qsizetype digits = end;
        // Walks back over the trailing digits to find where the row number starts, so "$A12" keeps
        // "$A" and replaces "12".
        while (digits > token.start && IsDigit(text[digits - 1].unicode()))
            --digits;
        moved.append(text.mid(done, digits - done));
        moved.append(QString::number(fromRow + token.ref.row + (toRow - fromRow)));
        done = end;
    }
    moved.append(text.mid(done));
    return moved;
}

// The cache is keyed by the relative form, so cells holding the same relative formula share one
// program object. Syntax failures are never cached, but programs carrying a Name error are.
std::shared_ptr<const Program> FormulaCompiler::Compile(QStringView text, int row, int col)
{
    thread_local std::vector<Token> tokens;
    if (text.size() > kMaxFormulaLength || !Tokenize(text, row, col, tokens, key))
        return SyntaxError();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    auto program = std::make_shared<Program>();
    Parser(text, tokens, *program).Run();
    if (program->error == CellError::Syntax)
        return SyntaxError();
    cache.emplace(key, program);
    return program;
}

} // namespace sheet_detail
