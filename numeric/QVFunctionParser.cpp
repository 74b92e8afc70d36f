/*
 * Turns formula text into a postfix token program by recursive descent, simplifies it, and runs it
 * on a small value stack. Each grammar rule appends its operands before its operator, so the order
 * of the tokens in stack_ is the order of evaluation. After parsing, optimize folds constants and
 * measureDepth records the stack height the program needs, which evaluation relies on for its
 * fixed array. Variables are stored as positions in variables_, so the names must be set before
 * the formula is parsed.
 */
#include "numeric/QVFunctionParser.h"

#include <cctype>
#include <cmath>

#include "numeric/QVRandom.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Scanner.h"

namespace {

// 3.1415926535 / 180: the degree factor the formulas have always used, slightly off π / 180.
constexpr double kDegree = 0.017453292519444445;
// Nested rules a formula may open; far more than the evaluation stack allows for anyway.
constexpr int kMaxNesting = 256;

// Indexed by token type, so the order must follow the TokenType enumeration exactly.
const char* const kTokenNames[] = {
    "nop", "dup", "(value)", "(variable)", "add", "sub", "mul", "mod", "div", "pow", "min",
    "max", "neg", "sqrt", "sqr", "sin", "cos", "tan", "asin", "acos", "atan", "exp", "log",
    "sgn", "abs", "rect", "plus", "floor", "ceil", "rnd", "saw",
};

struct Function {
    const char* name;
    int32_t type;
    int arguments;
};

// The parser compares whole identifiers with these names before it looks at variables, so a
// variable called sin or min can never be reached from a formula.
const Function kFunctions[] = {
    {"floor", QVFunctionParser::Floor, 1}, {"acos", QVFunctionParser::Acos, 1},
    {"asin", QVFunctionParser::Asin, 1},   {"atan", QVFunctionParser::Atan, 1},
    {"ceil", QVFunctionParser::Ceil, 1},   {"plus", QVFunctionParser::Plus, 1},
    {"rect", QVFunctionParser::Rect, 1},   {"sqrt", QVFunctionParser::Sqrt, 1},
    {"abs", QVFunctionParser::Abs, 1},     {"cos", QVFunctionParser::Cos, 1},
    {"exp", QVFunctionParser::Exp, 1},     {"log", QVFunctionParser::Log, 1},
    {"rnd", QVFunctionParser::Rnd, 1},     {"sgn", QVFunctionParser::Sgn, 1},
    {"sin", QVFunctionParser::Sin, 1},     {"saw", QVFunctionParser::Saw, 1},
    {"sqr", QVFunctionParser::Sqr, 1},     {"tan", QVFunctionParser::Tan, 1},
    {"min", QVFunctionParser::Min, 2},     {"max", QVFunctionParser::Max, 2},
};

// Relies on Add through Max being contiguous in TokenType; a new two-operand type has to go inside
// that range.
bool isBinary(int32_t t) { return t >= QVFunctionParser::Add && t <= QVFunctionParser::Max; }

// Floored remainder: the result takes the sign of b.
double QVFMod(double a, double b) {
    // fmod takes the sign of a, so a remainder of the wrong sign is shifted by b: -7 mod 3 goes
    // from -1 to 2, and 7 mod -3 from 1 to -2. With b zero neither correction applies and the NaN
    // from fmod is returned.
    double r = std::fmod(a, b);
    if (b > 0 && r < 0) r += b;
    if (b < 0 && r > 0) r += b;
    return r;
}

// Shared by evaluation and constant folding, so a folded formula gives the value it would have
// computed at run time.
inline double binary(int32_t t, double a, double b) {
    switch (t) {
    case QVFunctionParser::Add: return a + b;
    case QVFunctionParser::Sub: return a - b;
    case QVFunctionParser::Mul: return a * b;
    case QVFunctionParser::Mod: return QVFMod(a, b);
    case QVFunctionParser::Div: return a / b;
    case QVFunctionParser::Pow: return std::pow(a, b);
    // Comparisons with NaN are false, so here and in Max a NaN in b is dropped while a NaN in a is
    // returned.
    case QVFunctionParser::Min: return a > b ? b : a;
    default: return a < b ? b : a;  // Max
    }
}

// Trigonometric functions take degrees and their inverses answer degrees. Rnd is not handled here
// because it needs the parser's seed; both callers treat it before they get this far.
inline double unary(int32_t t, double x) {
    switch (t) {
    case QVFunctionParser::Neg: return -x;
    case QVFunctionParser::Sqrt: return std::sqrt(x);
    case QVFunctionParser::Sqr: return x * x;
    case QVFunctionParser::Sin: return std::sin(x * kDegree);
    case QVFunctionParser::Cos: return std::cos(x * kDegree);
    case QVFunctionParser::Tan: return std::tan(x * kDegree);
    case QVFunctionParser::Asin: return std::asin(x) / kDegree;
    case QVFunctionParser::Acos: return std::acos(x) / kDegree;
    case QVFunctionParser::Atan: return std::atan(x) / kDegree;
    case QVFunctionParser::Exp: return std::exp(x);
    case QVFunctionParser::Log: return std::log(x);
    case QVFunctionParser::Sgn: return x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0;
    case QVFunctionParser::Abs: return std::fabs(x);
    case QVFunctionParser::Rect: return x >= -0.5 && x <= 0.5 ? 1.0 : 0.0;
    case QVFunctionParser::Plus: return x < 0 ? 0.0 : x;
    case QVFunctionParser::Floor: return std::floor(x);
    case QVFunctionParser::Ceil: return std::ceil(x);
    // A triangle wave of period 1, 0 at whole numbers and 1 halfway between. For x = -0.25 the
    // remainder is -0.25, shifted to 0.75, and the result is 2 * (1 - 0.75) = 0.5.
    case QVFunctionParser::Saw: {
        double f = std::fmod(x, 1.0);
        if (f < 0) f += 1.0;
        return f > 0.5 ? 2.0 * (1.0 - f) : 2.0 * f;
    }
    default: return x;
    }
}

// The cast matters because isalnum is undefined for negative char values. Underscores do not
// belong to identifiers.
bool isIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

QVFunctionParser::QVFunctionParser() { QVInitSeed(&seed_); }

// The names are copied before the formula because parsing looks them up. The program is rebuilt
// from the text, so variables fixed by replaceVariable are variables again in the copy.
std::unique_ptr<QVFunctionParser> QVFunctionParser::copy() const {
    auto parser = std::make_unique<QVFunctionParser>();
    parser->delegate_ = delegate_;
    parser->variables_ = variables_;
    if (functionString_) parser->setFunctionString(*functionString_);
    return parser;
}

bool QVFunctionParser::setFunctionString(const std::string& text) {
    functionString_ = text;
    return parse();
}

const std::string& QVFunctionParser::functionString() const {
    static const std::string none;
    return functionString_ ? *functionString_ : none;
}

bool QVFunctionParser::parse() {
    // Only a formula that was never set succeeds without parsing.
    if (!functionString_) return true;
    stackCnt_ = 0;
    nesting_ = 0;
    Scanner scanner(*functionString_);
    scanner.setCaseSensitive(true);
    errorString_.clear();
    errorLocation_ = 0;

    bool ok = parseExpression(scanner);
    // parseExpression stops at the first text it cannot continue with, so anything left over, such
    // as the parenthesis in 2), is an error.
    if (ok && !scanner.isAtEnd()) ok = setErrorString("Syntax error", scanner);
    if (ok)
        optimize();
    else
        measureDepth();
    // Checked after folding, so a formula whose constant parts collapse is judged by the smaller
    // program. The refused tokens stay in place, but evaluation tests the same limit and answers
    // 0.
    if (ok && depth_ > kStackDepth) ok = setErrorString("Formula too deeply nested", scanner);
    return ok;
}

// The loop emits each operator right after its right operand, which groups to the left: 8-3-2
// becomes 8 3 sub 2 sub, giving 3. Recursion in the grammar passes through this rule, by way of
// parentheses and function arguments, so counting levels here bounds the whole descent.
bool QVFunctionParser::parseExpression(Scanner& scanner) {
    // The destructor lowers the level on every return path, including the failing ones.
    struct Nesting {
        int& level;
        explicit Nesting(int& l) : level(++l) {}
        ~Nesting() { --level; }
    } nesting(nesting_);
    if (nesting_ > kMaxNesting) return setErrorString("Formula too deeply nested", scanner);

    if (!parseTerm(scanner)) return false;
    for (;;) {
        int32_t op;
        if (scanner.scanString("+"))
            op = Add;
        else if (scanner.scanString("-"))
            op = Sub;
        else
            return true;
        if (!parseTerm(scanner)) return false;
        if (!addToken(scanner, op)) return false;
    }
}

bool QVFunctionParser::parseTerm(Scanner& scanner) {
    if (!parseFactor(scanner)) return false;
    for (;;) {
        int32_t op;
        if (scanner.scanString("*"))
            op = Mul;
        else if (scanner.scanString("/"))
            op = Div;
        else if (scanner.scanString("%"))
            op = Mod;
        else
            return true;
        if (!parseFactor(scanner)) return false;
        if (!addToken(scanner, op)) return false;
    }
}

// Powers group to the left, so 2^3^2 is (2^3)^2 = 64. The sign binds more tightly than the power,
// so -2^2 is (-2)^2 = 4, and an exponent may carry its own sign, as in 2^-1.
bool QVFunctionParser::parseFactor(Scanner& scanner) {
    if (!parseSign(scanner)) return false;
    while (scanner.scanString("^")) {
        if (!parseSign(scanner)) return false;
        if (!addToken(scanner, Pow)) return false;
    }
    return true;
}

// A run of signs is reduced to its parity, so --x emits no token and ---x emits one Neg after the
// value.
bool QVFunctionParser::parseSign(Scanner& scanner) {
    bool negative = false;
    for (;;) {
        if (scanner.scanString("-"))
            negative = !negative;
        else if (!scanner.scanString("+"))
            break;
    }
    if (!parseValue(scanner)) return false;
    return !negative || addToken(scanner, Neg);
}

// Alternatives are tried in a fixed order: number, parenthesis, function, variable, constant. A
// variable named pi or e therefore hides the constant.
bool QVFunctionParser::parseValue(Scanner& scanner) {
    double number;
    if (scanner.scanDouble(&number)) {
        return addToken(scanner, Value, number);
    }
    if (scanner.scanString("(")) {
        if (!parseExpression(scanner)) return false;
        if (!scanner.scanString(")")) return setErrorString("')' expected", scanner);
        return true;
    }
    std::string identifier;
    if (!scanner.scanCharacters(isIdentifierCharacter, &identifier))
        return setErrorString("Value expected", scanner);
    for (const Function& function : kFunctions) {
        if (identifier == function.name) {
            if (!parseArgumentList(scanner, function.arguments)) return false;
            return addToken(scanner, function.type);
        }
    }
    if (variableIndex(identifier) >= 0) return parseVariable(scanner, identifier);
    if (identifier == "pi" || identifier == "e") return parseConstant(scanner, identifier);
    return setErrorString("Unknown identifier", scanner);
}

// With parentheses the argument ends at the closing one, so sin(x) + 1 adds after the sine.
// Functions of two arguments need them, because commas are accepted only inside this list.
bool QVFunctionParser::parseArgumentList(Scanner& scanner, int count) {
    if (!scanner.scanString("(")) {
        if (count > 1) return setErrorString("'(' expected", scanner);
        return parseExpression(scanner);  // sin x + 1 is sin(x + 1)
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !scanner.scanString(",")) return setErrorString("',' expected", scanner);
        if (!parseExpression(scanner)) return false;
    }
    if (!scanner.scanString(")")) return setErrorString("')' expected", scanner);
    return true;
}

bool QVFunctionParser::parseVariable(Scanner& scanner, const std::string& identifier) {
    int index = variableIndex(identifier);
    if (index < 0) return false;
    // The position is kept in the token's double and converted back to an integer wherever it is
    // used.
    return addToken(scanner, Variable, index);
}

bool QVFunctionParser::parseConstant(Scanner& scanner, const std::string& identifier) {
    // This is the plain number, not a half turn: cos(pi) takes about 3.14 degrees.
    if (identifier == "pi") return addToken(scanner, Value, 2.0 * std::acos(0.0));
    if (identifier == "e") return addToken(scanner, Value, std::exp(1.0));
    return false;
}

bool QVFunctionParser::addToken(const Scanner& scanner, int32_t type, double value) {
    // A formula whose program does not fit is refused, and no part of it is left to evaluate.
    if (stackCnt_ >= kMaxTokens) {
        stackCnt_ = 0;
        return setErrorString("Formula too long", scanner);
    }
    stack_[stackCnt_++] = Token{type, value};
    return true;
}

// Answers false so that a rule can report and fail in one statement. The location is where the
// scanner stands, which for an unknown identifier is past its end.
bool QVFunctionParser::setErrorString(const char* message, const Scanner& scanner) {
    errorString_ = message;
    errorLocation_ = static_cast<int32_t>(scanner.scanLocation());
    return false;
}

// With duplicate names the first one wins.
int QVFunctionParser::variableIndex(const std::string& name) const {
    for (size_t i = 0; i < variables_.size(); ++i)
        if (variables_[i] == name) return static_cast<int>(i);
    return -1;
}

// Any prefix of a program the grammar emits runs without underflow, so only the height matters;
// an underflow would still be caught here and refused like an overflow.
void QVFunctionParser::measureDepth() {
    int height = 0;
    depth_ = 0;
    for (int32_t i = 0; i < stackCnt_; ++i) {
        int32_t t = stack_[i].t;
        // Operands the token must find on the stack. For 1 2 add the heights are 1, 2, 1 and the
        // depth is 2.
        int needs = t == Value || t == Variable || t == Nop ? 0 : isBinary(t) ? 2 : 1;
        if (height < needs) {
            // One above the limit marks the program as not runnable for both parse and evaluation.
            depth_ = kStackDepth + 1;
            return;
        }
        if (t == Value || t == Variable || t == Dup)
            ++height;
        else if (isBinary(t))
            --height;
        if (height > depth_) depth_ = height;
    }
}

double QVFunctionParser::resultForVariableValues(std::span<const double> values) {
    // The depth test replaces bounds checks on every push: a program that passes it stays within
    // the array.
    if (stackCnt_ == 0 || depth_ > kStackDepth) return 0.0;
    double stack[kStackDepth];
    int sp = 0;
    for (int32_t i = 0; i < stackCnt_; ++i) {
        const Token& token = stack_[i];
        switch (token.t) {
        case Nop: break;
        case Value: stack[sp++] = token.v; break;
        case Variable: {
            size_t index = static_cast<size_t>(token.v);
            stack[sp++] = index < values.size() ? values[index] : 0.0;
            break;
        }
        case Dup:
            stack[sp] = stack[sp - 1];
            ++sp;
            break;
        // Scales the argument by a random number drawn with the parser's own seed, which is why
        // evaluation is not const.
        case Rnd: stack[sp - 1] *= QVFRandom(&seed_); break;
        case Add: case Sub: case Mul: case Mod: case Div: case Pow: case Min: case Max:
            // After the decrement the right operand is at sp and the left one just below, where
            // the result replaces it.
            --sp;
            stack[sp - 1] = binary(token.t, stack[sp - 1], stack[sp]);
            break;
        default: stack[sp - 1] = unary(token.t, stack[sp - 1]); break;
        }
    }
    double result = sp > 0 ? stack[sp - 1] : 0.0;
    // Only the final value is tested, so an infinity on the way may still lead to a finite result:
    // 1/(1/0) gives 0.
    return std::isfinite(result) ? result : 0.0;
}

// Changes the compiled program only; the text keeps the name, so another parse brings the variable
// back. An unknown name replaces nothing.
void QVFunctionParser::replaceVariable(const std::string& name, double value) {
    int index = variableIndex(name);
    for (int32_t i = 0; i < stackCnt_; ++i)
        if (index >= 0 && stack_[i].t == Variable && static_cast<int>(stack_[i].v) == index)
            stack_[i] = Token{Value, value};
    optimize();
}

// Looks at the compiled program rather than the text, so it answers false once replaceVariable has
// fixed the variable.
bool QVFunctionParser::containsVariable(const std::string& name) const {
    int index = variableIndex(name);
    if (index < 0) return false;
    for (int32_t i = 0; i < stackCnt_; ++i)
        if (stack_[i].t == Variable && static_cast<int>(stack_[i].v) == index) return true;
    return false;
}

// Repeats until a pass removes nothing. It ends because each successful pass shortens the program
// by at least one token.
void QVFunctionParser::optimize() {
    while (optimizeStep()) {
    }
    measureDepth();
}

// One pass marks removable tokens as Nop, then closes the gaps. A folded result counts as a
// constant only in the next pass, once it is adjacent to its operator: 1 2 add 3 mul becomes 3 3
// mul, then 9.
bool QVFunctionParser::optimizeStep() {
    // Whether tokens j-1 and j-2 were constants when visited.
    bool constant1 = false, constant2 = false;
    for (int32_t j = 0; j < stackCnt_; ++j) {
        Token& token = stack_[j];
        Token* previous = j > 0 ? &stack_[j - 1] : nullptr;
        bool constant = false;
        switch (token.t) {
        case Value: constant = true; break;
        case Add: case Sub: case Mul: case Mod: case Div: case Pow: case Min: case Max:
            if (constant1 && constant2) {
                // The result goes into the left operand's place, and the right operand and the
                // operator are dropped.
                stack_[j - 2].v = binary(token.t, stack_[j - 2].v, previous->v);
                previous->t = Nop;
                token.t = Nop;
            }
            break;
        case Neg:
            if (previous && previous->t == Neg) {
                previous->t = Nop;
                token.t = Nop;
            } else if (constant1) {
                previous->v = -previous->v;
                token.t = Nop;
            }
            break;
        case Abs:
            // An abs makes an abs or a sign change directly beneath it irrelevant.
            if (previous && (previous->t == Abs || previous->t == Neg)) previous->t = Nop;
            if (constant1) {
                previous->v = std::fabs(previous->v);
                token.t = Nop;
            }
            break;
        // Rnd stays even over a constant, since folding would freeze one random draw for all
        // evaluations.
        case Variable: case Rnd: case Dup: case Nop: break;
        default:
            // Even functions ignore an abs beneath them; plus of an abs is the abs itself.
            if (previous && previous->t == Abs) {
                if (token.t == Cos || token.t == Sqr || token.t == Rect)
                    previous->t = Nop;
                else if (token.t == Plus)
                    token.t = Nop;
            }
            if (constant1) {
                previous->v = unary(token.t, previous->v);
                token.t = Nop;
            }
            break;
        }
        constant2 = constant1;
        constant1 = constant;
    }

    int32_t kept = 0;
    // Kept never runs ahead of j, so no token is overwritten before it has been moved.
    for (int32_t j = 0; j < stackCnt_; ++j)
        if (stack_[j].t != Nop) stack_[kept++] = stack_[j];
    if (kept == stackCnt_) return false;
    stackCnt_ = kept;
    measureDepth();
    return true;
}

// Meant for reading: values are cut to four decimals. 2*x+1 gives "2.0000 x mul 1.0000 add.", and
// an empty program gives no final period.
std::string QVFunctionParser::commandString() const {
    std::string text;
    for (int32_t i = 0; i < stackCnt_; ++i) {
        if (i > 0) text += ' ';
        const Token& token = stack_[i];
        if (token.t == Value) {
            text += format("%.4f", token.v);
        } else if (token.t == Variable) {
            size_t index = static_cast<size_t>(token.v);
            // A position beyond the current names, possible when they were replaced by a shorter
            // list after parsing, prints as the generic token name.
            text += index < variables_.size() ? variables_[index] : kTokenNames[Variable];
        } else {
            text += kTokenNames[token.t];
        }
    }
    if (stackCnt_ > 0) text += '.';
    return text;
}
