// libFuzzer entry for the form-description reader (built with -DVESK_FUZZ=ON and clang):
//   build-fuzz/tests/fuzz_formstream -max_total_time=60 CORPUS_DIR
// Any input must read and round-trip, or be rejected with EReadError.

#include "FormStreamFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Registered = (fixture::RegisterTestClasses(), true);
  (void)Registered;
  try {
    fixture::FuzzOneInput(std::string_view(reinterpret_cast<const char*>(Data), Size));
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    std::abort();
  }
  return 0;
}
