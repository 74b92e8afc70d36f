#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Scanner;

// Compiles a formula over named variables into a short postfix program, folds its constant
// parts, and evaluates it quickly for many sets of variable values. Angles are in degrees.
class QVFunctionParser {
public:
    enum TokenType : int32_t {
        Nop, Dup, Value, Variable, Add, Sub, Mul, Mod, Div, Pow, Min, Max, Neg, Sqrt, Sqr,
        Sin, Cos, Tan, Asin, Acos, Atan, Exp, Log, Sgn, Abs, Rect, Plus, Floor, Ceil, Rnd, Saw,
    };
    struct Token {
        int32_t t;
        double v;
    };
    static constexpr int kMaxTokens = 512;
    // Values the evaluation keeps at once; programs needing more are refused by parse.
    static constexpr int kStackDepth = 64;

    QVFunctionParser();

    // copyWithZone: — same delegate, variable names and formula (parsed anew), its own seed.
    std::unique_ptr<QVFunctionParser> copy() const;

    void setSeed(uint32_t seed) { seed_ = seed; }

    bool setFunctionString(const std::string& text);
    // The formula as last set; empty when none was set.
    const std::string& functionString() const;

    // Does not parse again: set the names before the formula.
    void setVariableNames(std::vector<std::string> names) { variables_ = std::move(names); }
    const std::vector<std::string>& variableNames() const { return variables_; }

    // Stored and copied, never called.
    void setDelegate(void* delegate) { delegate_ = delegate; }
    void* delegate() const { return delegate_; }

    bool parse();

    // Variable number i takes values[i] (0 when the span is shorter); a result that is not
    // finite answers 0.0.
    double resultForVariableValues(std::span<const double> values);

    void replaceVariable(const std::string& name, double value);
    bool containsVariable(const std::string& name) const;

    void optimize();
    bool optimizeStep();

    std::string commandString() const;

    // The message of the last failed parse; empty after a successful one.
    const std::string& errorString() const { return errorString_; }
    int32_t errorLocation() const { return errorLocation_; }

    int32_t count() const { return stackCnt_; }
    const Token& tokenAt(int32_t index) const { return stack_[index]; }

private:
    bool parseExpression(Scanner& scanner);
    bool parseTerm(Scanner& scanner);
    bool parseFactor(Scanner& scanner);
    bool parseSign(Scanner& scanner);
    bool parseValue(Scanner& scanner);
    bool parseArgumentList(Scanner& scanner, int count);
    bool parseVariable(Scanner& scanner, const std::string& identifier);
    bool parseConstant(Scanner& scanner, const std::string& identifier);
    // Appends a token; false with the error "Formula too long" when the program is full.
    bool addToken(const Scanner& scanner, int32_t type, double value = 0.0);
    bool setErrorString(const char* message, const Scanner& scanner);
    int variableIndex(const std::string& name) const;
    void measureDepth();

    std::optional<std::string> functionString_;
    std::vector<std::string> variables_;
    std::string errorString_;
    int32_t errorLocation_ = 0;
    std::array<Token, kMaxTokens> stack_{};
    int32_t stackCnt_ = 0;
    void* delegate_ = nullptr;
    uint32_t seed_ = 0;
    // Values the program needs at once; above kStackDepth evaluation refuses to run it.
    int depth_ = 0;
    // Open rules during a parse, bounded so hostile nesting cannot exhaust the call stack.
    int nesting_ = 0;
};
