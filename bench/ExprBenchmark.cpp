// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "expr/EvaluateBlock.h"
#include "render/SurfaceEvaluator.h"

#ifdef VANTORA_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

// One formula in our language, in muparser's, and written out in C++.
struct TFormula {
  // The suffix of every benchmark name registered for this formula.
  const char* Name;
  const char* Ours;
  const char* Muparser;
  double (*Native)(double r, double s);
};

// The "long" formula is spelled differently in each language: arctan and sqr in ours, atan and r*r
// in muparser's, and tan as sin over cos in C++.
const TFormula Formulas[] = {
    {"x", "sin(r)*(4+2*cos(s))", "sin(r)*(4+2*cos(s))",
     [](double r, double s) { return std::sin(r) * (4 + 2 * std::cos(s)); }},
    {"y", "cos(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))",
     [](double r, double s) { return std::cos(r) * (4 + 2 * std::cos(s)); }},
    {"z", "2*sin(s)", "2*sin(s)", [](double, double s) { return 2 * std::sin(s); }},
    {"long",
     "sqrt(abs(sin(r)*cos(s)))+exp(-r/4)*ln(s+2)-arctan(r*s)/(1+sqr(r))+(r-s)*(r+s)/3-tan(r/7)",
     "sqrt(abs(sin(r)*cos(s)))+exp(-r/4)*ln(s+2)-atan(r*s)/(1+r*r)+(r-s)*(r+s)/3-tan(r/7)",
     [](double r, double s) {
       return std::sqrt(std::fabs(std::sin(r) * std::cos(s))) + std::exp(-r / 4) * std::log(s + 2) -
              std::atan(r * s) / (1 + r * r) + (r - s) * (r + s) / 3 - std::sin(r / 7) / std::cos(r / 7);
     }},
};

// The parameter values cycle over a small grid so that nothing is hoisted.
constexpr int SampleCount = 64;
// For i in 0 to 63, r cycles 0.05 to 0.75 every eight samples while s climbs 3.14 to 3.84 once per
// eight; i = 9 gives r = 0.15, s = 3.24.
double SampleR(int i) { return 0.1 * (i % 8) + 0.05; }
double SampleS(int i) { return 3.14 + 0.1 * (i / 8); }

void BM_EvaluatePostfix(benchmark::State& state, const TFormula& formula) {
  TPostfix code;
  // A formula that does not compile marks the benchmark as skipped instead of timing nothing.
  if (CompileExpression(formula.Ours, code) != TMessage::None) {
    state.SkipWithError("formula does not compile");
    return;
  }
  TFormulaVariables variables;
  int i = 0;
  for (auto _ : state) {
    variables.R = SampleR(i);
    variables.S = SampleS(i);
    // The index wraps at 64, so the same 64 pairs repeat.
    i = (i + 1) % SampleCount;
    // A fresh message each turn; handing it to DoNotOptimize keeps the evaluator's write to it
    // from being dropped.
    TMessage message;
    benchmark::DoNotOptimize(EvaluatePostfix(code, variables, message));
    benchmark::DoNotOptimize(message);
  }
}

// A block evaluation over a stream of a million points, no two lanes
// alike, in the ranges of the samples, 128 points a call. Every lane calls
// the library functions for its own arguments. Reported per point.
void BM_EvaluateBlockFresh(benchmark::State& state, const TFormula& formula) {
  TPostfix code;
  if (CompileExpression(formula.Ours, code) != TMessage::None) {
    state.SkipWithError("formula does not compile");
    return;
  }
  constexpr int Lanes = TBlockEvaluator::BlockLanes;
  constexpr int StreamLength = 1 << 20;
  std::vector<double> r(StreamLength);
  std::vector<double> s(StreamLength);
  for (std::size_t i = 0; i < r.size(); ++i) {
    // r rises from 0.05 and s falls from 3.84, each by 0.7 over the stream, so the points stay
    // inside the ranges of the samples and no two are alike.
    r[i] = 0.05 + 0.7 * static_cast<double>(i) / StreamLength;
    s[i] = 3.84 - 0.7 * static_cast<double>(i) / StreamLength;
  }
  TBlockEvaluator evaluator(code);
  const TFormulaVariables variables;
  double results[Lanes];
  std::size_t first = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        evaluator.Evaluate(variables, r.data() + first, s.data() + first, Lanes, results));
    benchmark::DoNotOptimize(results);
    // The window moves on by one block a turn and wraps back to the stream's start.
    first = (first + Lanes) % StreamLength;
  }
  // An iteration-invariant rate of Lanes points per iteration, inverted, reports seconds per point
  // instead of points per second.
  state.counters["per_point"] = benchmark::Counter(
      Lanes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The three default formulas at the points of a 447 x 447 grid walk (r from
// 0 and s from 3.14 to about 6.28, by the walk's own additions), as a run
// would hand them over, 1024 points at a time, x, y and z of each point.
// Reported per point, for all three formulas together.
struct TPointXYZ {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Appends points * points pairs, r in the outer loop: 447 gives 199,809 points.
void GridWalk(int points, std::vector<double>& r, std::vector<double>& s) {
  // s steps by 3.14/(points - 1) from 3.14 and r by twice that from 0, both by repeated addition,
  // so the last values may miss 6.28 by rounding.
  const double step = 3.14 / (points - 1);
  double rr = 0.0;
  for (int i = 0; i < points; ++i, rr = rr + 2 * step) {
    double ss = 3.14;
    for (int j = 0; j < points; ++j, ss = ss + step) {
      r.push_back(rr);
      s.push_back(ss);
    }
  }
}

void BM_SurfaceWalkBlock(benchmark::State& state) {
  TRunParameters parameters;
  // The results are not checked here; these are the three formulas the postfix benchmarks compile
  // first.
  CompileExpression(Formulas[0].Ours, parameters.CodeX);
  CompileExpression(Formulas[1].Ours, parameters.CodeY);
  CompileExpression(Formulas[2].Ours, parameters.CodeZ);
  std::vector<double> r;
  std::vector<double> s;
  GridWalk(447, r, s);
  const int count = static_cast<int>(r.size());
  std::vector<TPoint3D> points(r.size());
  TSurfaceEvaluator evaluator(parameters);
  for (auto _ : state) {
    for (int first = 0; first < count; first += 1024) {
      // The last block is shorter: 199,809 is 195 blocks of 1024 and one of 129.
      const int n = count - first < 1024 ? count - first : 1024;
      benchmark::DoNotOptimize(evaluator.Evaluate(&r[static_cast<std::size_t>(first)],
                                                  &s[static_cast<std::size_t>(first)], n, 0,
                                                  &points[static_cast<std::size_t>(first)], nullptr));
    }
    // Keeps the writes into the points buffer from being optimized away.
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["per_point"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same walk point by point, as the runs evaluate it now.
void BM_SurfaceWalkPostfix(benchmark::State& state) {
  TPostfix codes[3];
  for (int i = 0; i < 3; ++i) CompileExpression(Formulas[i].Ours, codes[i]);
  std::vector<double> r;
  std::vector<double> s;
  GridWalk(447, r, s);
  TFormulaVariables variables;
  for (auto _ : state) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      variables.R = r[i];
      variables.S = s[i];
      // One message serves all three evaluations of a point and is never read.
      TMessage message;
      TPointXYZ point;
      point.x = EvaluatePostfix(codes[0], variables, message);
      point.y = EvaluatePostfix(codes[1], variables, message);
      point.z = EvaluatePostfix(codes[2], variables, message);
      benchmark::DoNotOptimize(point);
    }
  }
  state.counters["per_point"] = benchmark::Counter(
      static_cast<double>(r.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NativeCpp(benchmark::State& state, const TFormula& formula) {
  int i = 0;
  for (auto _ : state) {
    double r = SampleR(i);
    double s = SampleS(i);
    // Passing r and s through DoNotOptimize hides their values, so the native call cannot be
    // folded to a constant.
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(s);
    i = (i + 1) % SampleCount;
    benchmark::DoNotOptimize(formula.Native(r, s));
  }
}

#ifdef VANTORA_HAVE_MUPARSER
void BM_Muparser(benchmark::State& state, const TFormula& formula) {
  double r = 0;
  double s = 0;
  mu::Parser parser;
  // muparser reads the variables through these addresses, so assigning r and s below changes what
  // Eval computes.
  parser.DefineVar("r", &r);
  parser.DefineVar("s", &s);
  parser.SetExpr(formula.Muparser);
  int i = 0;
  for (auto _ : state) {
    r = SampleR(i);
    s = SampleS(i);
    i = (i + 1) % SampleCount;
    benchmark::DoNotOptimize(parser.Eval());
  }
}
#endif

void BM_CompileExpression(benchmark::State& state, const TFormula& formula) {
  TPostfix code;
  // Each iteration recompiles the formula into the same code object.
  for (auto _ : state) benchmark::DoNotOptimize(CompileExpression(formula.Ours, code));
}

int RegisterAll() {
  for (const TFormula& formula : Formulas) {
    const std::string name = formula.Name;
    // The extra argument is passed on to the benchmark function, giving one benchmark per formula,
    // named like "EvaluatePostfix/x".
    benchmark::RegisterBenchmark(("EvaluatePostfix/" + name).c_str(), BM_EvaluatePostfix, formula);
    benchmark::RegisterBenchmark(("EvaluateBlockFresh/" + name).c_str(), BM_EvaluateBlockFresh,
                                 formula);
#ifdef VANTORA_HAVE_MUPARSER
    benchmark::RegisterBenchmark(("Muparser/" + name).c_str(), BM_Muparser, formula);
#endif
    benchmark::RegisterBenchmark(("NativeCpp/" + name).c_str(), BM_NativeCpp, formula);
    benchmark::RegisterBenchmark(("CompileExpression/" + name).c_str(), BM_CompileExpression, formula);
  }
  benchmark::RegisterBenchmark("SurfaceWalkPostfix", BM_SurfaceWalkPostfix)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SurfaceWalkBlock", BM_SurfaceWalkBlock)->Unit(benchmark::kMillisecond);
  return 0;
}

// A namespace-scope initializer runs RegisterAll before the benchmark library's main reads its
// registry; the value itself is never used.
const int Registered = RegisterAll();

}  // namespace
