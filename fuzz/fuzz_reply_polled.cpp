// The polled reply parser (11-character frames: head, value, decimals) with
// the conditioning and the live labels behind it: any text, also of another
// length, reads as finite values with 0 to 9 decimals; the same by the
// indicator's mode; conditioned, every live value is a finite number and
// every caption a number's text.
#include <cstdint>

#include "fuzz_reply_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    const std::string frame(reinterpret_cast<const char*>(data), size);
    const PolledReading r = Change232Buff_T0(frame);
    fuzz::CheckValue(r.reading);
    if (!(Change232Buff_T5(frame, kIndicatorPolled) == ReplyReading(r))) fuzz::Fault("the mode's reading differs");
    fuzz::StartReading(kIndicatorPolled);
    fuzz::HandOver(frame);
    return 0;
}
