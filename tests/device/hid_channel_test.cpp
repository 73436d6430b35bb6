/*
 * Tests HidChannel against ScriptedTransport. It covers how a payload is framed behind the report
 * id, the size limit, how receive sends its request bytes and copies back the reply, refusal while
 * closed, the texts lastFailure gives, and the static trace switch. Each test builds its own
 * transport and channel, so only the trace flag outlives a test. A write that times out latches
 * the channel as stalled; after that, transfers fail without reaching the transport until the
 * channel is opened again.
 */
#include "device/hid_channel.h"

#include <gtest/gtest.h>

#include "tests/device/scripted_transport.h"

namespace q350 {
namespace {

using test::ScriptedTransport;

// The three payload bytes land at indexes 1 to 3 behind the id byte 0xBA. Every byte from index 4
// up to kReportSize must be zero, so a change to the framing has to keep filling the rest of the
// frame.
TEST(HidChannelSend, FramesPayloadAfterReportIdAndZeroFillsTheRest) {
    ScriptedTransport t;
    HidChannel channel(t);
    ASSERT_TRUE(channel.open());
    const std::uint8_t payload[3] = {0xA6, 0x0B, 0x01};
    ASSERT_TRUE(channel.send(payload, 3));
    ASSERT_EQ(t.written.size(), 1u);
    const Report& f = t.written[0];
    EXPECT_EQ(f[0], 0xBA);
    EXPECT_EQ(f[1], 0xA6);
    EXPECT_EQ(f[3], 0x01);
    for (std::size_t i = 4; i < kReportSize; ++i) {
        EXPECT_EQ(f[i], 0) << i;
    }
}

// One byte goes to the report id, so a 31-byte payload ends at index 31 with its last byte 0x40 +
// 30. A 32-byte payload is refused, and so is a null pointer, and neither refusal reaches the
// transport, so exactly one frame stays recorded.
TEST(HidChannelSend, ThirtyOneBytesFillTheFrameAndThirtyTwoAreRefused) {
    ScriptedTransport t;
    HidChannel channel(t);
    ASSERT_TRUE(channel.open());
    std::uint8_t payload[32];
    for (int i = 0; i < 32; ++i) {
        payload[i] = static_cast<std::uint8_t>(0x40 + i);
    }
    ASSERT_TRUE(channel.send(payload, 31));
    EXPECT_EQ(t.written[0][31], 0x40 + 30);
    EXPECT_FALSE(channel.send(payload, 32));
    EXPECT_FALSE(channel.send(nullptr, 1));
    EXPECT_EQ(t.written.size(), 1u);
}

// A transport write that returns false makes send return false; nothing is retried.
TEST(HidChannelSend, FailedWriteFailsTheSend) {
    ScriptedTransport t;
    t.writeResult = false;
    HidChannel channel(t);
    ASSERT_TRUE(channel.open());
    const std::uint8_t b = 0xA2;
    EXPECT_FALSE(channel.send(&b, 1));
}

// The buffer goes out as the request, framed like a send: id, then 0xA2, then the buffer's zero.
// The reply's bytes 0 and 1 (status 1, value 2) come back into the buffer without skipping a
// report id.
TEST(HidChannelReceive, PassesRequestBytesAndReturnsTheReplysFirstBytes) {
    ScriptedTransport t;
    t.reply(1, 2);
    HidChannel channel(t);
    ASSERT_TRUE(channel.open());
    std::uint8_t buffer[2] = {0xA2, 0};
    ASSERT_TRUE(channel.receive(buffer, 2));
    ASSERT_EQ(t.requests.size(), 1u);
    EXPECT_EQ(t.requests[0][0], 0xBA);
    EXPECT_EQ(t.requests[0][1], 0xA2);
    EXPECT_EQ(t.requests[0][2], 0);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
}

// A failed read keeps the caller's bytes as they were, and a null buffer is refused.
TEST(HidChannelReceive, FailureLeavesTheBufferAlone) {
    ScriptedTransport t;
    t.readResult = false;
    HidChannel channel(t);
    ASSERT_TRUE(channel.open());
    std::uint8_t buffer[2] = {0xA3, 7};
    EXPECT_FALSE(channel.receive(buffer, 2));
    EXPECT_EQ(buffer[0], 0xA3);
    EXPECT_EQ(buffer[1], 7);
    EXPECT_FALSE(channel.receive(nullptr, 2));
    // A request that cannot be framed is refused rather than overrunning the report.
    std::uint8_t big[40] = {};
    // The read is allowed to succeed here, so the refusal can only come from the 32 bytes not
    // fitting beside the id.
    t.readResult = true;
    EXPECT_FALSE(channel.receive(big, 32));
}

// When open fails, the channel stays closed, and send, receive and sendFrame all refuse without
// recording any frame or request.
TEST(HidChannelLifecycle, ClosedChannelRefusesEverything) {
    ScriptedTransport t;
    t.openResult = false;
    HidChannel channel(t);
    EXPECT_FALSE(channel.open());
    EXPECT_FALSE(channel.isOpen());
    const std::uint8_t b = 0xA2;
    std::uint8_t buffer[2] = {0xA2, 0};
    EXPECT_FALSE(channel.send(&b, 1));
    EXPECT_FALSE(channel.receive(buffer, 2));
    EXPECT_FALSE(channel.sendFrame(Report{kReportId}));
    EXPECT_TRUE(t.written.empty());
    EXPECT_TRUE(t.requests.empty());
}

// close is passed on to the transport exactly once. A later open makes the channel usable again.
TEST(HidChannelLifecycle, AfterCloseSendAndReceiveFailUntilReopened) {
    ScriptedTransport t;
    HidChannel channel(t);
    ASSERT_TRUE(channel.open());
    channel.close();
    EXPECT_EQ(t.closes, 1);
    const std::uint8_t b = 0xA2;
    std::uint8_t buffer[2] = {0xA2, 0};
    EXPECT_FALSE(channel.send(&b, 1));
    EXPECT_FALSE(channel.receive(buffer, 2));
    ASSERT_TRUE(channel.open());
    EXPECT_TRUE(channel.send(&b, 1));
}

// lastFailure holds the reason for the most recent failure. The channel gives its own text for
// "not open" and for a request that does not fit, and passes the transport's error through word
// for word.
TEST(HidChannelFailure, SaysWhatFailedAndWhy) {
    ScriptedTransport t;
    HidChannel channel(t);
    const std::uint8_t b = 0xA2;
    std::uint8_t buffer[2] = {0xA2, 0};
    EXPECT_FALSE(channel.send(&b, 1));
    EXPECT_EQ(channel.lastFailure(), "the mouse is not open");
    ASSERT_TRUE(channel.open());
    std::uint8_t big[32] = {};
    EXPECT_FALSE(channel.receive(big, 32));
    EXPECT_EQ(channel.lastFailure(), "the request does not fit into a report");
    t.readResult = false;
    EXPECT_FALSE(channel.receive(buffer, 2));
    EXPECT_EQ(channel.lastFailure(), t.readError);
    // A write that ran past its limit: that one reports the transport's reason, every later
    // transfer says the mouse stopped earlier, and nothing more reaches the transport.
    t.writeResult = false;
    // The scripted transport reports a time-out only when writes fail and writeTimesOut is set, so
    // both flags are needed to make the channel stall.
    t.writeTimesOut = true;
    t.writeError = "WriteFile: the mouse took no report within 1000 ms";
    EXPECT_FALSE(channel.send(&b, 1));
    EXPECT_EQ(channel.lastFailure(), t.writeError);
    EXPECT_TRUE(channel.stalled());
    // The request count is taken before the receive, so the test can show that the stalled channel
    // never calls the transport.
    const std::size_t requests = t.requests.size();
    EXPECT_FALSE(channel.receive(buffer, 2));
    EXPECT_EQ(channel.lastFailure(), "the mouse stopped taking reports earlier");
    EXPECT_EQ(t.requests.size(), requests);
}

// Tracing is off by default, so a send leaves no line. Once it is on, each transfer writes one
// line in lowercase hex with a trailing space.
TEST(HidChannelTrace, SilentUnlessSwitchedOnThenHexLines) {
    ScriptedTransport t;
    HidChannel channel(t);
    ASSERT_TRUE(channel.open());
    const std::uint8_t payload[2] = {0xA6, 0x0E};
    ASSERT_TRUE(channel.send(payload, 2));
    EXPECT_TRUE(t.trace.empty());

    HidChannel::setTraceEnabled(true);
    ASSERT_TRUE(channel.send(payload, 2));
    t.reply(1, 0x2F);
    std::uint8_t buffer[2] = {0xA9, 0};
    ASSERT_TRUE(channel.receive(buffer, 2));
    // The switch is static and shared by every channel, so it is turned off again to keep later
    // tests silent.
    HidChannel::setTraceEnabled(false);

    ASSERT_EQ(t.trace.size(), 2u);
    // The Send line includes the id byte. The Receive line shows the reply (01 2f), not the
    // request byte 0xA9.
    EXPECT_EQ(t.trace[0], u"Send: ba a6 0e ");
    EXPECT_EQ(t.trace[1], u"Receive: 01 2f ");
}

}  // namespace
}  // namespace q350
