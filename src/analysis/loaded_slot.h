// Whether a slot names a loaded sample whose records the analysis may use.
#pragma once

namespace qirel {

// 0 <= slot < nSampleCount, with every per-sample array holding the slot.
bool IsAnalysableSlot(int slot);

}  // namespace qirel
