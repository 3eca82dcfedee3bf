// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

#include "base/CheckedArithmetic.h"
#include "expr/OperationValues.h"

// The domain rules of the formula language: which operands an operation
// refuses, with its message, before it computes anything. Each rule is
// written here once; the evaluator of one point tests it on its operands,
// the evaluator of a block on every lane.
enum class TDomainRule : std::uint8_t {
  None,
  DivisorNearZero,      // a / b: |b| below Tiny
  BelowTiny,            // ln: below Tiny
  Negative,             // sqrt: below 0
  BeyondOne,            // arcsin, arccos: beyond -1 .. 1
  CosineNearZero,       // tan: the cosine of the argument below Tiny in magnitude
  PowerBase,            // a ^ b: a near 0 with b negative, or below Tiny with b fractional
  NotWholeNonNegative,  // factorial: negative or fractional
};

// Whether `rule` refuses the operand `a` of a function, or the operands `a`
// and `b` of a binary operator. The rules that round an operand to a 32-bit
// integer raise the fault of that rounding where it fails, as the operation
// itself would.
inline bool Refuses(TDomainRule rule, double a, double b) {
  switch (rule) {
  case TDomainRule::None: return false;
  case TDomainRule::DivisorNearZero: return std::fabs(b) < Tiny;
  case TDomainRule::BelowTiny: return a < Tiny;
  case TDomainRule::Negative: return a < 0;
  case TDomainRule::BeyondOne: return std::fabs(a) > 1;
  case TDomainRule::CosineNearZero: return std::fabs(Cosine(a)) < Tiny;
  case TDomainRule::PowerBase:
    if (std::fabs(a) < Tiny && b < 0) return true;
    return RoundToInt32(b) != b && a < Tiny;
  case TDomainRule::NotWholeNonNegative: return a < 0 || RoundToInt32(a) != a;
  }
  return false;
}

// Whether a rule tests only comparisons of its operands, which the block
// evaluator may run over a whole row before it looks for the first lane.
constexpr bool IsComparison(TDomainRule rule) {
  return rule == TDomainRule::DivisorNearZero || rule == TDomainRule::BelowTiny ||
         rule == TDomainRule::Negative || rule == TDomainRule::BeyondOne;
}
