// Linked into the console programs of the Windows build: their standard output and error carry
// "\n" as it is written, with no "\r" put before it, so that what they print is byte for byte
// what the Linux build prints (and what tests and scripts compare). Standard input stays in text
// mode, so a file with Windows line ends still reads as lines.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

const bool kBinaryOutput = [] {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}();

}  // namespace
