// Fuzz target for the record conversion: any bytes as a record's text, through
// one workspace that keeps what earlier inputs left in it, as a batch does.
// The conversion must neither crash nor read or write out of bounds, and must
// agree with the literal, quadratic conversion on everything it leaves; an
// error is fine when it is the range or capacity error both raise alike.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzWorkspace.h"
#include "conversion/ConversionCheck.h"
#include "conversion/marks/Exception.h"
#include "conversion/marks/RecordWorkspace.h"

namespace {

// The literal conversion is quadratic; longer inputs are only converted.
constexpr std::size_t kLiteralCheckBytes = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RecordWorkspace& workspace = FuzzWorkspace();
  if (size <= kLiteralCheckBytes) {
    const std::string difference = testing_support::CompareWithLiteral(workspace, text);
    if (!difference.empty()) {
      std::fprintf(stderr, "conversion differs from the literal one: %s\n", difference.c_str());
      std::abort();
    }
  } else {
    workspace.SourceText = Text(text);
    try {
      workspace.ConvertRecord();
    } catch (const Exception&) {
      // a range or capacity error: the record is refused, as the batch would
    }
  }
  return 0;
}
