// SPDX-License-Identifier: GPL-3.0-or-later
// The block evaluator against the single-point one, on any formula text and
// any parameter values: every lane must give the bits EvaluatePostfix gives
// (NaN included), and the first failing lane must fail the same way.
//
// Input: the formula text, a zero byte, then the values of r and s, lane by
// lane. A value byte below 64 picks an edge value from a table, one below
// 0xF0 a small multiple of 1/8, and any other takes the next eight bytes as
// the bits of a double.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "expr/EvaluateBlock.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/PlainEvaluation.h"

namespace {

constexpr double EdgeValues[] = {
    0.0, -0.0, 1e-16, -1e-16, 1e-15, -1e-15, 0.9e-15, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0, 3.0,
    1.0000001, -1.0000001, 12.0, 13.0, 170.0, 171.0, 2.5, -3.0, 1e10, 4294967296.0,
    2147483647.0, 2147483648.0, 710.0, -745.0, 1e300, -1e300, 1e-300, 5e-324,
    9223372036854775808.0, -9223372036854775808.0, 9223372036854774784.0, std::numbers::pi / 2,
    std::numbers::pi, -std::numbers::pi / 2, 0.1, 7.0, 1e154, 1e-154, 0.999999999, 1e15, -1e15,
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(), 1024.0, -1074.0, 0.75, 100.0, 1e-8, 6.0, 2.0 / 3.0,
    1.5, -1.5, 64.0, 1e5, 33.0, -13.0, 4.0};
static_assert(std::size(EdgeValues) == 64);

std::vector<double> ReadValues(const std::uint8_t* data, std::size_t size) {
  std::vector<double> values;
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t code = data[i++];
    if (code < 64) {
      values.push_back(EdgeValues[code]);
    } else if (code < 0xF0) {
      values.push_back((code - 128) / 8.0);
    } else if (i + sizeof(double) <= size) {
      double value;
      std::memcpy(&value, data + i, sizeof value);
      values.push_back(value);
      i += sizeof value;
    }
  }
  return values;
}

bool SameFailure(const TLaneFailure& a, const TLaneFailure& b) {
  return a.Message == b.Message && a.Fault == b.Fault;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t textSize = end ? static_cast<std::size_t>(end - data) : size;
  const std::string_view text(reinterpret_cast<const char*>(data), textSize);

  TPostfix code;
  try {
    if (CompileExpression(text, code) != TMessage::None) return 0;
  } catch (const TFloatingPointFault&) {
    return 0;
  }

  const std::size_t valuesAt = end ? textSize + 1 : size;
  const std::vector<double> values = ReadValues(data + valuesAt, size - valuesAt);
  std::vector<double> r;
  std::vector<double> s;
  // Enough lanes to cross the evaluator's block boundary twice; the restarts
  // below make a run cost the square of the lane count.
  constexpr std::size_t MaxLanes = 2 * TBlockEvaluator::BlockLanes + 64;
  for (std::size_t i = 0; i + 1 < values.size() && r.size() < MaxLanes; i += 2) {
    r.push_back(values[i]);
    s.push_back(values[i + 1]);
  }
  if (r.empty()) {
    r = {0.0, 1.0, -1.0, 0.5};
    s = {0.0, 2.0, 0.5, -0.0};
  }

  // Lane by lane from the first, then again from the lane after each
  // failing one, so that every lane is compared; blocks longer than one run
  // of the evaluator's lanes cross its block boundary.
  TBlockEvaluator evaluator(code);
  const int count = static_cast<int>(r.size());
  std::vector<double> results(r.size());
  for (int start = 0; start < count;) {
    const int lanes = count - start;
    const TBlockOutcome outcome = evaluator.Evaluate(TFormulaVariables{}, r.data() + start,
                                                     s.data() + start, lanes, results.data() + start);
    FUZZ_REQUIRE(outcome.Completed >= 0 && outcome.Completed <= lanes);
    for (int i = 0; i < outcome.Completed; ++i) {
      const TPlain plain = EvaluatePlain(code, TFormulaVariables{}, r[static_cast<std::size_t>(start + i)],
                                         s[static_cast<std::size_t>(start + i)]);
      FUZZ_REQUIRE(!plain.Failure.Failed());
      FUZZ_REQUIRE(std::memcmp(&plain.Value, &results[static_cast<std::size_t>(start + i)],
                               sizeof(double)) == 0);
    }
    if (outcome.Completed == lanes) {
      FUZZ_REQUIRE(!outcome.Failure.Failed());
      break;
    }
    const int failing = start + outcome.Completed;
    const TPlain plain = EvaluatePlain(code, TFormulaVariables{}, r[static_cast<std::size_t>(failing)],
                                       s[static_cast<std::size_t>(failing)]);
    FUZZ_REQUIRE(outcome.Failure.Failed());
    FUZZ_REQUIRE(SameFailure(outcome.Failure, plain.Failure));
    start = failing + 1;
  }
  return 0;
}
