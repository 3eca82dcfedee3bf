#pragma once

#include "expr/DomainRules.h"
#include "expr/LaneFailure.h"

// The operations of the formula language over rows of lanes, for the
// evaluator of a block. Lane i of a row operation gets exactly the bits of
// the operation of one value (OperationValues.h) for a[i] (and b[i]).

// The most lanes a row operation is given at once.
inline constexpr int RowLanes = 128;

// Computes out[i] for the lanes i < n from a[i] (and b[i] for a binary
// operator), and returns the first lane whose operation raised a
// floating-point fault, with that fault in `failure`, or n when none did.
// `out` may be `a` or `b`; lanes from the returned one on are unspecified.
using TRowOperation = int (*)(const double* a, const double* b, double* out, int n,
                              TLaneFailure& failure);

// The first lane i < n that `rule` refuses for a[i] (and b[i]), with
// `refusal` in `failure`, or the fault the rule's own test raised there;
// n when the rule admits every lane.
int FirstRefusedLane(TDomainRule rule, TMessage refusal, const double* a, const double* b, int n,
                     TLaneFailure& failure);

// The row form of any operation of one value: lane by lane, each lane
// calling `value` for its own operands; a fault it raises is the failure
// of its lane. Serves the operations that have no row form of their own.
int EachLane(double (*value)(double, double), const double* a, const double* b, double* out, int n,
             TLaneFailure& failure);

int AddRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int SubtractRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int MultiplyRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int DivideRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int NegateRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int SinRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int CosRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int ExpRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int LogRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int ArcTanRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int TanRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int SquareRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int SqrtRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
int AbsRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure);
