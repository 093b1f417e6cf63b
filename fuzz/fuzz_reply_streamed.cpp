// The streamed reply parser (29-character frames: load, displacement and
// extension with their decimals) with the conditioning and the live labels
// behind it: any text, also of another length, reads as finite values with 0
// to 9 decimals; the same by the indicator's mode; conditioned, every live
// value is a finite number and every caption a number's text.
#include <cstdint>

#include "fuzz_reply_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    const std::string frame(reinterpret_cast<const char*>(data), size);
    const StreamedReading r = Change232Buff_T4(frame);
    for (const FrameValue& v : r.readings) fuzz::CheckValue(v);
    if (!(Change232Buff_T5(frame, kIndicatorStreams) == ReplyReading(r))) fuzz::Fault("the mode's reading differs");
    fuzz::StartReading(kIndicatorStreams);
    fuzz::HandOver(frame);
    return 0;
}
