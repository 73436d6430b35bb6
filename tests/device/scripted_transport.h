/*
 * Scripted HidTransport for channel tests. Public flags make open, writes and reads fail on
 * demand, the recorded frames are there for tests to inspect, and an empty reply queue answers
 * with defaultStatus followed by zeros.
 */
#pragma once

// A transport that records every frame and answers input reports from a script.
#include <deque>
#include <string>
#include <vector>

#include "device/hid_transport.h"

namespace q350::test {

struct ScriptedTransport final : HidTransport {
    bool open() override { return openResult; }
    void close() override { ++closes; }
    // A failed write records nothing.
    bool writeReport(std::span<const std::uint8_t, kReportSize> frame) override {
        if (!writeResult) {
            return fail(writeError);
        }
        written.emplace_back();
        std::copy(frame.begin(), frame.end(), written.back().begin());
        return true;
    }
    // The request is recorded before the read flag is checked, so failed reads still appear in
    // requests.
    bool getInputReport(std::span<std::uint8_t, kReportSize> frame) override {
        requests.emplace_back();
        std::copy(frame.begin(), frame.end(), requests.back().begin());
        if (!readResult) {
            return fail(readError);
        }
        Report reply{};
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        } else {
            reply[0] = defaultStatus;
        }
        std::copy(reply.begin(), reply.end(), frame.begin());
        return true;
    }
    void traceLine(std::u16string_view line) override { trace.emplace_back(line); }
    // Reports a time-out only while writes fail and writeTimesOut is set.
    bool timedOut() const override { return !writeResult && writeTimesOut; }

    // Queues a reply with the status at index 0 and the value at index 1. Replies are used in the
    // order they were queued.
    void reply(std::uint8_t status, std::uint8_t value = 0) {
        Report r{};
        r[0] = status;
        r[1] = value;
        replies.push_back(r);
    }

    bool openResult = true;
    bool writeResult = true;
    bool readResult = true;
    bool writeTimesOut = false;  // a failed write ran past its limit
    std::string writeError = "WriteFile: (0x0000001F) scripted write failure";
    std::string readError = "GetInputReport: (0x0000001F) scripted read failure";
    std::uint8_t defaultStatus = 1;
    int closes = 0;
    std::deque<Report> replies;
    std::vector<Report> written;
    std::vector<Report> requests;
    std::vector<std::u16string> trace;
};

}  // namespace q350::test
