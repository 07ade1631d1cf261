#pragma once
// One step of the program's loop, and what its driver does until the next.

#include <cstdint>

namespace bm {

struct StepResult {
    // The program has ended: no more steps.
    bool finished = false;
    // How long nothing is due, in milliseconds: 0 to step again at once
    // (a driver called once per animation frame keeps stepping until it is
    // not 0), platform::WAIT_FOR_MESSAGE when only a message can bring work
    // (a minimised window). A driver may call sooner; the step then does
    // nothing that was not due.
    uint32_t wait_ms = 0;
};

}  // namespace bm
