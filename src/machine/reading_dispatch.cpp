#include "machine/reading_dispatch.h"

#include "machine/comm_link.h"

namespace qirel {

FrameHandover tFrameHandover;

void Change232Buff_Main(std::string& rs232Buff, std::int32_t& rs232Cnt) {
    FrameHandover& h = tFrameHandover;
    ++h.Count;
    if (!rs232Buff.empty()) {
        switch (rs232Buff.front()) {
            case 'L':
                h.LastL = rs232Buff;
                ++h.CountL;
                break;
            case 'S':
                h.LastS = rs232Buff;
                ++h.CountS;
                break;
            case 'D':
                h.LastD = rs232Buff;
                ++h.CountD;
                break;
            default:
                break;
        }
    }
    bReplyReceived = true;
}

}  // namespace qirel
