#include "ConversionCheck.h"

#include <sstream>

#include "LiteralConversion.h"
#include "conversion/marks/Exception.h"

namespace testing_support {

std::string CompareWithLiteral(RecordWorkspace& w, const std::string& source) {
  const literal::Result want = literal::Convert(source);
  std::int32_t answer = -1;
  std::string error;
  w.SourceText = Text(source);
  try {
    answer = w.ConvertRecord();
  } catch (const Exception& e) {
    error = e.Message();
  }
  std::ostringstream why;
  if (answer != want.answer) {
    why << "answer " << answer << " instead of " << want.answer << " (" << error << ")";
  } else if (error != want.error) {
    why << "error \"" << error << "\" instead of \"" << want.error << "\"";
  } else if (answer == 1) {
    if (w.HeaderText != want.header) why << "header differs";
    if (w.CommentPool.View() != want.pool) why << "comment pool differs";
    if (w.BranchCount + 1 != static_cast<int>(want.slots.size())) {
      why << "BranchCount " << w.BranchCount << " instead of " << want.slots.size() - 1;
    }
    for (int b = 0; why.str().empty() && b <= w.BranchCount; ++b) {
      const literal::Slot& slot = want.slots[static_cast<std::size_t>(b)];
      const int n = slot.moves[0] % 1000;
      bool same = w.BranchLinks[b] == slot.link && w.MoveTable[b][0] == slot.moves[0];
      for (int k = 1; same && k <= n; ++k) {
        same = w.MoveTable[b][k] == slot.moves[static_cast<std::size_t>(k)] &&
               w.CommentTable[b][k] == slot.comments[static_cast<std::size_t>(k)];
      }
      if (same && n > 0) same = w.CommentTable[b][0] == slot.comments[0];
      if (!same) why << "slot " << b << " differs";
    }
    if (why.str().empty() && w.OutputText.View() != want.output) {
      why << "output differs:\n  " << w.OutputText.Bytes() << "\n  " << want.output;
    }
  }
  if (!why.str().empty()) return why.str();

  // Written over the record's own storage, the conversion comes out the same.
  const std::string output(w.OutputText.View());
  w.SourceText = Text(source);
  std::int32_t again = -1;
  std::string again_error;
  try {
    again = w.ConvertRecordInPlace();
  } catch (const Exception& e) {
    again_error = e.Message();
  }
  if (again != answer || again_error != error) {
    why << "in place: answer " << again << " (" << again_error << ")";
  } else if (w.OutputText.View() != output) {
    why << "in place: output differs:\n  " << w.OutputText.Bytes() << "\n  " << output;
  } else if (answer == 1 ? !w.SourceText.Empty() || !w.HeaderText.empty() || !w.RestText.empty()
                         : w.SourceText.View() != source) {
    why << "in place: SourceText left " << w.SourceText.Bytes();
  }
  return why.str();
}

}  // namespace testing_support
