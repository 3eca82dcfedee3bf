// SPDX-License-Identifier: GPL-3.0-or-later
// The formula engine on any text: compile, then evaluate at several points.
// Whatever the text, the outcome is a finite value, one of the engine's own
// messages, or one of the three floating-point fault texts, and the compiled
// form keeps the shape every evaluation relies on.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "expr/Operations.h"
#include "fuzz/FuzzCheck.h"

namespace {

struct TCompiled {
  std::optional<TFaultKind> Fault;
  TMessage Message = TMessage::None;
  TPostfix Code;
};

// Marks the output so that a compilation that fails and still writes it is seen.
constexpr TPostfixItem Untouched{'Q', 12345.0};

bool SameItems(const TPostfix& a, const TPostfix& b) {
  for (int i = 0; i < PostfixCapacity; ++i) {
    if (a.Items[i].Kind != b.Items[i].Kind) return false;
    if (std::memcmp(&a.Items[i].Value, &b.Items[i].Value, sizeof(double)) != 0) return false;
  }
  return true;
}

TCompiled Compile(std::string_view text) {
  TCompiled result;
  for (TPostfixItem& item : result.Code.Items) item = Untouched;
  try {
    result.Message = CompileExpression(text, result.Code);
  } catch (const TFloatingPointFault& fault) {
    FUZZ_REQUIRE(FuzzCheck::IsFaultText(fault.what()));
    result.Fault = fault.Kind();
  }
  return result;
}

bool IsOperand(char kind) { return kind == Kind::Number || Kind::IsVariable(kind); }
bool IsOneArgument(char kind) { return kind == Kind::UnaryMinus || Kind::IsFunction(kind); }

// Checks the layout of a compiled formula and tells whether its items form
// one well-made postfix expression: every operator finds its operands and
// exactly one value is left at the end.
bool CheckCompiled(const TPostfix& code) {
  int count = 0;
  while (count < PostfixCapacity && code.Items[count].Kind != Kind::End) ++count;
  FUZZ_REQUIRE(count >= 1);                   // no formula without an item
  FUZZ_REQUIRE(count <= PostfixCapacity - 1);  // an end marker always follows
  for (int i = count; i < PostfixCapacity; ++i) {
    FUZZ_REQUIRE(code.Items[i].Kind == Kind::End);
    FUZZ_REQUIRE(code.Items[i].Value == 0.0);
  }
  int depth = 0;
  bool wellMade = true;
  for (int i = 0; i < count; ++i) {
    const TPostfixItem& item = code.Items[i];
    if (item.Kind == Kind::Number) {
      // Numbers are written without a sign; a minus is an item of its own.
      FUZZ_REQUIRE(std::isfinite(item.Value) && item.Value >= 0.0);
    } else {
      FUZZ_REQUIRE(item.Value == 0.0);
    }
    if (IsOperand(item.Kind)) {
      ++depth;
    } else if (Kind::IsBinaryOperator(item.Kind)) {
      if (depth < 2) wellMade = false;
      depth = depth > 0 ? depth - 1 : 0;
    } else {
      FUZZ_REQUIRE(IsOneArgument(item.Kind));
      if (depth < 1) wellMade = false;
      if (depth == 0) depth = 1;
    }
  }
  return wellMade && depth == 1;
}

bool UsesParameters(const TPostfix& code) {
  for (const TPostfixItem& item : code.Items)
    if (item.Kind == 'R' || item.Kind == 'S') return true;
  return false;
}

struct TEvaluated {
  std::optional<TFaultKind> Fault;
  TMessage Message = TMessage::None;
  double Value = 0.0;
};

TEvaluated Evaluate(const TPostfix& code, double r, double s) {
  TFormulaVariables variables;
  variables.R = r;
  variables.S = s;
  TEvaluated result;
  try {
    result.Value = EvaluatePostfix(code, variables, result.Message);
  } catch (const TFloatingPointFault& fault) {
    FUZZ_REQUIRE(FuzzCheck::IsFaultText(fault.what()));
    result.Fault = fault.Kind();
  }
  return result;
}

bool SameOutcome(const TEvaluated& a, const TEvaluated& b) {
  if (a.Fault != b.Fault || a.Message != b.Message) return false;
  if (a.Fault || a.Message != TMessage::None) return true;
  return std::memcmp(&a.Value, &b.Value, sizeof(double)) == 0;
}

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string CommasAsPoints(std::string_view text) {
  std::string changed(text);
  for (char& c : changed)
    if (c == ',') c = '.';
  return changed;
}

void RequireSameCompilation(const TCompiled& a, const TCompiled& b) {
  FUZZ_REQUIRE(a.Fault == b.Fault);
  FUZZ_REQUIRE(a.Message == b.Message);
  FUZZ_REQUIRE(SameItems(a.Code, b.Code));
}

constexpr double Points[][2] = {
    {0.0, 0.0}, {1.0, 2.0}, {-1.0, 0.5}, {3.14159, -2.5}, {1e-16, 1e16}, {-7.0, 1e300}, {0.5, -0.0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TCompiled compiled = Compile(text);

  // Case and the decimal comma make no difference to what a formula means.
  RequireSameCompilation(compiled, Compile(UpperCased(text)));
  RequireSameCompilation(compiled, Compile(CommasAsPoints(text)));

  if (compiled.Fault) {
    // Only a number beyond the double range faults while compiling.
    FUZZ_REQUIRE(*compiled.Fault == TFaultKind::Overflow);
    for (const TPostfixItem& item : compiled.Code.Items) FUZZ_REQUIRE(item.Kind == Untouched.Kind);
    return 0;
  }
  if (compiled.Message != TMessage::None) {
    FUZZ_REQUIRE(FuzzCheck::IsCompileMessage(compiled.Message));
    FUZZ_REQUIRE(FuzzCheck::IsMessageText(MessageText(compiled.Message)));
    for (const TPostfixItem& item : compiled.Code.Items) FUZZ_REQUIRE(item.Kind == Untouched.Kind);
    return 0;
  }

  const bool wellMade = CheckCompiled(compiled.Code);
  const bool usesParameters = UsesParameters(compiled.Code);
  std::optional<TEvaluated> first;
  for (const auto& point : Points) {
    const TEvaluated result = Evaluate(compiled.Code, point[0], point[1]);
    if (!result.Fault) {
      if (result.Message == TMessage::None) {
        FUZZ_REQUIRE(std::isfinite(result.Value));
        FUZZ_REQUIRE(wellMade);
      } else {
        FUZZ_REQUIRE(FuzzCheck::IsEvaluationMessage(result.Message));
        FUZZ_REQUIRE(FuzzCheck::IsMessageText(MessageText(result.Message)));
        // A well-made formula has the right number of values everywhere.
        if (wellMade) FUZZ_REQUIRE(result.Message != TMessage::BadEvaluation);
      }
    }
    // The evaluation is a function of the formula and the two parameters.
    FUZZ_REQUIRE(SameOutcome(result, Evaluate(compiled.Code, point[0], point[1])));
    if (!first) first = result;
    if (!usesParameters) FUZZ_REQUIRE(SameOutcome(result, *first));
  }
  return 0;
}
