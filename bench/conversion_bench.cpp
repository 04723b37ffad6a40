// Conversion throughput per record shape and size: ConvertRecord on a record
// already loaded into the workspace, as the batch run calls it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RecordShapes.h"
#include "conversion/marks/RecordWorkspace.h"

namespace {

void ConvertShape(benchmark::State& state, RecordShape shape) {
  auto workspace = std::make_unique<RecordWorkspace>();
  workspace->StartWorkspace();
  workspace->SourceText = Text(MakeRecord(shape, static_cast<std::size_t>(state.range(0))));
  if (workspace->ConvertRecord() != 1) {
    state.SkipWithError("the record was not converted");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(workspace->ConvertRecord());
  const auto bytes = static_cast<std::int64_t>(workspace->SourceText.Length());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.counters["record_KiB"] = static_cast<double>(bytes) / 1024.0;
}

void RegisterShapes() {
  const RecordShape shapes[] = {RecordShape::kTypical,       RecordShape::kFullSlots,
                                RecordShape::kCommentHeavy,  RecordShape::kRootComment,
                                RecordShape::kLongTail,      RecordShape::kOpenComment,
                                RecordShape::kKanjiComments, RecordShape::kManyGames};
  const std::int64_t sizes[] = {10 << 10, 64 << 10, 256 << 10, 1 << 20, 4 << 20, 16 << 20};
  for (RecordShape shape : shapes) {
    const auto largest = static_cast<std::int64_t>(LargestRecord(shape));
    auto* run = benchmark::RegisterBenchmark(ShapeName(shape), ConvertShape, shape);
    for (std::int64_t size : sizes) {
      if (size < largest) run->Arg(size);
    }
    run->Arg(largest)->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterShapes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
