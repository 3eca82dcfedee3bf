// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The bounds of the two parts a partition leaves: [lo, LeftLast] and
// [RightFirst, hi], with the keys between them equal to the pivot.
struct TParts {
  int LeftLast;
  int RightFirst;
};

// One partition-exchange pass over keys[lo..hi] around the middle key, as
// the plain pass makes it: a scan from the left stops at each key not below
// the pivot, one from the right at each key not above it, and the two keys
// they stop at are exchanged (a number in `order` goes wherever its key
// goes) until the scans cross.
TParts PartitionKeyByKey(double* keys, std::int32_t* order, int lo, int hi);

// The same pass with the same exchanges, the same final order and the same
// parts, but each scan looks at a block of keys at a time and notes where it
// would stop without a branch per key, which the processor cannot predict
// for keys in random order. The exchanges then pair the k-th stop of the
// left scan with the k-th stop of the right one, as the plain pass does.
TParts PartitionInBlocks(double* keys, std::int32_t* order, int lo, int hi);
