// Leave files: any text parsed; a file that parses is written back and must parse to the same
// word list digest and, to the three decimals a file keeps, the same values.

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "solver/leave_values.h"

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  LeaveValues values;
  std::string error;
  if (!values.Parse(fuzz::AsText(data, size), &error)) {
    TW_FUZZ_CHECK(!error.empty());
    return 0;
  }
  LeaveValues again;
  TW_FUZZ_CHECK(again.Parse(values.Text(), &error));
  TW_FUZZ_CHECK(again.WordsDigest() == values.WordsDigest());
  for (int feature = 0; feature < LeaveValues::kFeatureCount; ++feature)
    // Half a unit of the third decimal, and a little more: the decimal value nearest to the
    // double rounds as the double itself lies (-3.1755 is stored a hair below and written -3.175).
    TW_FUZZ_CHECK(std::fabs(again.Weight(feature) - values.Weight(feature)) <= 0.0005 + 1e-9);
  return 0;
}
