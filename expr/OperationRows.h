// SPDX-License-Identifier: GPL-3.0-or-later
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

// The first lane whose value left the double range, with the fault that
// CheckedResult raises for it in `failure`, when `anyNonFinite` says there
// is one; n otherwise.
int FirstFault(const double* out, int n, bool anyNonFinite, TLaneFailure& failure);

// Loops over the lanes of a row, out[i] from a[i] (and b[i]). Those that
// return a bool tell whether any lane left the double range; a loop that
// ignores its second operand takes it for the same shape.
bool AddLanes(const double* a, const double* b, double* out, int n);
bool SubtractLanes(const double* a, const double* b, double* out, int n);
bool MultiplyLanes(const double* a, const double* b, double* out, int n);
bool DivideLanes(const double* a, const double* b, double* out, int n);
bool SquareLanes(const double* a, const double* b, double* out, int n);
bool CheckedExpLanes(const double* a, const double* b, double* out, int n);
void NegateLanes(const double* a, double* out, int n);
void AbsLanes(const double* a, double* out, int n);
void SqrtLanes(const double* a, double* out, int n);
// Sine, cosine and tangent, also for arguments of 2^63 and beyond.
void SineLanes(const double* a, double* out, int n);
void CosineLanes(const double* a, double* out, int n);
void TangentLanes(const double* a, double* out, int n);

// The row operation of a loop that cannot fail.
template <void (*Lanes)(const double*, double*, int)>
int PlainRow(const double* a, const double*, double* out, int n, TLaneFailure&) {
  Lanes(a, out, n);
  return n;
}

// The row operation of a loop whose lanes may leave the double range.
template <bool (*Lanes)(const double*, const double*, double*, int)>
int CheckedRow(const double* a, const double* b, double* out, int n, TLaneFailure& failure) {
  return FirstFault(out, n, Lanes(a, b, out, n), failure);
}
