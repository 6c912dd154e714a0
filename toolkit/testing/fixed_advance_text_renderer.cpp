/*
 * Turns each DrawText call into one line of drawn and ignores the clip arguments.
 */
#include "toolkit/testing/fixed_advance_text_renderer.h"

#include <QString>

namespace kel {

void FixedAdvanceTextRenderer::DrawText(int x, int y, const RunText& run, bool inverted, int, int,
                                        int) {
    // Wide runs become UTF-8; byte runs keep their bytes unchanged.
    const std::string text = run.IsWide() ? QString::fromStdU16String(run.wide).toStdString()
                                          : run.bytes;
    drawn.push_back(std::to_string(x) + ' ' + std::to_string(y) + (inverted ? " inverted " : " ") +
                    text);
}

}  // namespace kel
