// The fuzzers' one check: a property that does not hold ends the run, and libFuzzer keeps the
// input that broke it.
#pragma once

#include <cstdlib>

namespace brevora::fuzz {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace brevora::fuzz
