#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "expr/EvaluateBlock.h"

#ifdef VANTORA_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

// One formula in our language, in muparser's, and written out in C++.
struct TFormula {
  const char* Name;
  const char* Ours;
  const char* Muparser;
  double (*Native)(double r, double s);
};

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
double SampleR(int i) { return 0.1 * (i % 8) + 0.05; }
double SampleS(int i) { return 3.14 + 0.1 * (i / 8); }

void BM_EvaluatePostfix(benchmark::State& state, const TFormula& formula) {
  TPostfix code;
  if (CompileExpression(formula.Ours, code) != TMessage::None) {
    state.SkipWithError("formula does not compile");
    return;
  }
  TFormulaVariables variables;
  int i = 0;
  for (auto _ : state) {
    variables.R = SampleR(i);
    variables.S = SampleS(i);
    i = (i + 1) % SampleCount;
    TMessage message;
    benchmark::DoNotOptimize(EvaluatePostfix(code, variables, message));
    benchmark::DoNotOptimize(message);
  }
}

// A block of lanes over the same samples in the same order as the single
// point: s stays the same over eight samples, as one parameter does along a
// row of a grid walk. Reported per point.
void BM_EvaluateBlock(benchmark::State& state, const TFormula& formula) {
  TPostfix code;
  if (CompileExpression(formula.Ours, code) != TMessage::None) {
    state.SkipWithError("formula does not compile");
    return;
  }
  constexpr int Lanes = TBlockEvaluator::BlockLanes;
  double r[Lanes];
  double s[Lanes];
  for (int i = 0; i < Lanes; ++i) {
    r[i] = SampleR(i % SampleCount);
    s[i] = SampleS(i % SampleCount);
  }
  TBlockEvaluator evaluator(code);
  const TFormulaVariables variables;
  double results[Lanes];
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluator.Evaluate(variables, r, s, Lanes, results));
    benchmark::DoNotOptimize(results);
  }
  state.counters["per_point"] = benchmark::Counter(
      Lanes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same with no lane repeating an argument of the lane before it: the
// cost when nothing can be shared.
void BM_EvaluateBlockDistinct(benchmark::State& state, const TFormula& formula) {
  TPostfix code;
  if (CompileExpression(formula.Ours, code) != TMessage::None) {
    state.SkipWithError("formula does not compile");
    return;
  }
  constexpr int Lanes = TBlockEvaluator::BlockLanes;
  double r[Lanes];
  double s[Lanes];
  for (int i = 0; i < Lanes; ++i) {
    r[i] = 0.05 + 0.7 * i / Lanes;
    s[i] = 3.14 + 0.7 * (Lanes - i) / Lanes;
  }
  TBlockEvaluator evaluator(code);
  const TFormulaVariables variables;
  double results[Lanes];
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluator.Evaluate(variables, r, s, Lanes, results));
    benchmark::DoNotOptimize(results);
  }
  state.counters["per_point"] = benchmark::Counter(
      Lanes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NativeCpp(benchmark::State& state, const TFormula& formula) {
  int i = 0;
  for (auto _ : state) {
    double r = SampleR(i);
    double s = SampleS(i);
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
  for (auto _ : state) benchmark::DoNotOptimize(CompileExpression(formula.Ours, code));
}

int RegisterAll() {
  for (const TFormula& formula : Formulas) {
    const std::string name = formula.Name;
    benchmark::RegisterBenchmark(("EvaluatePostfix/" + name).c_str(), BM_EvaluatePostfix, formula);
    benchmark::RegisterBenchmark(("EvaluateBlock/" + name).c_str(), BM_EvaluateBlock, formula);
    benchmark::RegisterBenchmark(("EvaluateBlockDistinct/" + name).c_str(), BM_EvaluateBlockDistinct,
                                 formula);
#ifdef VANTORA_HAVE_MUPARSER
    benchmark::RegisterBenchmark(("Muparser/" + name).c_str(), BM_Muparser, formula);
#endif
    benchmark::RegisterBenchmark(("NativeCpp/" + name).c_str(), BM_NativeCpp, formula);
    benchmark::RegisterBenchmark(("CompileExpression/" + name).c_str(), BM_CompileExpression, formula);
  }
  return 0;
}

const int Registered = RegisterAll();

}  // namespace
