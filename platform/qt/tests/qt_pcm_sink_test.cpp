// The Qt sound output on whatever this machine has: with an output device it takes and drops
// buffers as a sink does; without one (a build machine) it refuses to open and takes nothing.
#include "platform/qt/qt_pcm_sink.h"

#include <gtest/gtest.h>


namespace kel::platform {
namespace {

TEST(QtPcmSinkTest, TakesBuffersOnlyWhileOpen) {
    QtPcmSink sink;
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_FALSE(sink.Write(std::vector<std::uint8_t>(4096)));

    const PcmFormat format{22050, 1, 16};
    const bool opened = sink.Open(format);
    EXPECT_EQ(sink.IsOpen(), opened);
    EXPECT_EQ(sink.Write(std::vector<std::uint8_t>(4096)), opened);
    // Half a frame is no frame.
    EXPECT_FALSE(sink.Write(std::vector<std::uint8_t>(4095)));
    EXPECT_FALSE(sink.Write({}));
    EXPECT_LE(sink.QueuedBuffers(), 1U);
    sink.Reset();
    EXPECT_EQ(sink.QueuedBuffers(), 0U);
    EXPECT_EQ(sink.IsOpen(), opened);
    sink.Close();
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_FALSE(sink.Write(std::vector<std::uint8_t>(4096)));
}

TEST(QtPcmSinkTest, RefusesFormatsItCannotPlay) {
    QtPcmSink sink;
    EXPECT_FALSE(sink.Open(PcmFormat{22050, 1, 8}));
    EXPECT_FALSE(sink.Open(PcmFormat{0, 1, 16}));
    EXPECT_FALSE(sink.Open(PcmFormat{22050, 0, 16}));
    EXPECT_FALSE(sink.IsOpen());
}

}  // namespace
}  // namespace kel::platform
