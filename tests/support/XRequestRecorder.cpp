/*
 * Records, through the X RECORD extension, the requests one client sends and keeps only those that
 * map, configure or set a property on a window. The constructor opens two connections: the control
 * one creates the recording context and later disables and frees it, and the data one carries only
 * the enabling request, whose stream of replies brings the recorded bytes. Stop drains that stream
 * until the end-of-data reply, and take parses each reply's bytes into XRequest values in
 * m_requests. A constructor that fails at any step marks the recorder stopped, so Stop and the
 * destructor then return or disconnect without touching the server.
 */
#include "support/XRequestRecorder.h"

#include "support/EventLoopWait.h"

#include <xcb/record.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply: the recording answers one request again and again

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace zk::test {
namespace {

// The categories of the RECORD extension's replies.
constexpr uint8_t kFromClient = 1;
constexpr uint8_t kEndOfData = 5;

uint16_t u16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
uint32_t u32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

XRequestRecorder::XRequestRecorder(uint32_t anyResourceOfIt)
    : m_control(xcb_connect(nullptr, nullptr)), m_data(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_control) || xcb_connection_has_error(m_data)) {
        ADD_FAILURE() << "no X display to record on";
        // Stopped from the start, so Stop returns the empty list and the destructor skips the
        // disabling.
        m_stopped = true;
        return;
    }
    const xcb_query_extension_reply_t* record = xcb_get_extension_data(m_control, &xcb_record_id);
    if (!record || !record->present) {
        ADD_FAILURE() << "the X server has no RECORD extension";
        m_stopped = true;
        return;
    }
    // Only the exchange is needed: the version reply is awaited and freed unread.
    std::free(xcb_record_query_version_reply(m_control, xcb_record_query_version(m_control, 1, 13), nullptr));

    m_context = xcb_generate_id(m_control);
    xcb_record_range_t range;
    std::memset(&range, 0, sizeof range);
    // The range spans every core request from map to change-property; take keeps only the three
    // kinds it knows.
    range.core_requests.first = XCB_MAP_WINDOW;
    range.core_requests.last = XCB_CHANGE_PROPERTY;
    // A client is named by any resource it owns; the server records the client that created that
    // window.
    const xcb_record_client_spec_t client = anyResourceOfIt;
    if (xcb_generic_error_t* error = xcb_request_check(
            m_control, xcb_record_create_context_checked(m_control, m_context, 0, 1, 1, &client, &range))) {
        ADD_FAILURE() << "RECORD refused the context, error " << int(error->error_code);
        std::free(error);
        m_stopped = true;
        return;
    }
    // The sequence is kept because every reply of the recording answers this one request and is
    // polled by it.
    m_sequence = xcb_record_enable_context(m_data, m_context).sequence;
    xcb_flush(m_data);
    // The first reply says the recording has begun; nothing the client asks after it is missed.
    xcb_generic_error_t* error = nullptr;
    void* started = nullptr;
    EXPECT_TRUE(WaitFor([&] { return xcb_poll_for_reply(m_data, m_sequence, &started, &error) && (started || error); }))
        << "the recording did not start";
    std::free(started);
    std::free(error);
}

XRequestRecorder::~XRequestRecorder()
{
    // A recorder still running is drained first, so the server ends the recording before both
    // connections close.
    if (!m_stopped)
        Stop();
    xcb_disconnect(m_data);
    xcb_disconnect(m_control);
}

std::vector<XRequest> XRequestRecorder::Stop()
{
    // A second Stop returns the same list without asking the server again.
    if (m_stopped)
        return m_requests;
    m_stopped = true;
    // The server sends what it recorded before the disabling, then the end of the data.
    xcb_record_disable_context(m_control, m_context);
    xcb_flush(m_control);
    bool ended = false;
    EXPECT_TRUE(WaitFor([&] {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        while (!ended && xcb_poll_for_reply(m_data, m_sequence, &reply, &error)) {
            // An error, or no reply at all, also ends the wait, so a broken recording cannot loop
            // forever.
            if (error || !reply) {
                std::free(error);
                ended = true;
                break;
            }
            auto* r = static_cast<xcb_record_enable_context_reply_t*>(reply);
            EXPECT_FALSE(r->client_swapped) << "a client of another byte order";
            // Only replies from the client carry requests; the start-of-data and end-of-data
            // replies do not.
            if (r->category == kFromClient)
                take(xcb_record_enable_context_data(r), size_t(xcb_record_enable_context_data_length(r)));
            ended = r->category == kEndOfData;
            std::free(reply);
        }
        return ended;
    })) << "the recording did not end";
    xcb_record_free_context(m_control, m_context);
    xcb_flush(m_control);
    return m_requests;
}

// One reply may carry several requests, each as the client sent it.
void XRequestRecorder::take(const uint8_t* data, size_t size)
{
    while (size >= 4) {
        // The length field counts 4-byte words: a map-window request with length 2 is 8 bytes.
        size_t length = size_t(u16(data + 2)) * 4;
        const uint8_t* body = data;
        // The extended length sits at byte 4, and the body is shifted by 4 so the field offsets
        // below stay those of an ordinary request.
        if (length == 0 && size >= 8) { // a big request: the length follows, the rest moves on
            length = size_t(u32(data + 4)) * 4;
            body = data + 4;
        }
        // A length below one word or past the data stops the parse; the rest of this reply is
        // dropped.
        if (length < 4 || length > size)
            return;
        const size_t bodyLength = length - size_t(body - data);
        XRequest r{};
        switch (data[0]) {
        case XCB_MAP_WINDOW:
            r.kind = XRequest::Kind::Map;
            r.window = u32(body + 4);
            m_requests.push_back(r);
            break;
        case XCB_CONFIGURE_WINDOW: {
            r.kind = XRequest::Kind::Configure;
            r.window = u32(body + 4);
            const uint16_t mask = u16(body + 8);
            const uint8_t* values = body + 12;
            // Each value a 32-bit slot, in the order of the mask's bits; x and y first.
            if (mask & XCB_CONFIG_WINDOW_X) {
                r.x = int16_t(u32(values));
                values += 4;
            }
            if (mask & XCB_CONFIG_WINDOW_Y)
                r.y = int16_t(u32(values));
            r.hasPosition = (mask & XCB_CONFIG_WINDOW_X) && (mask & XCB_CONFIG_WINDOW_Y);
            m_requests.push_back(r);
            break;
        }
        case XCB_CHANGE_PROPERTY:
            r.kind = XRequest::Kind::Property;
            r.window = u32(body + 4);
            r.property = u32(body + 8);
            // Only properties of 32-bit format are read; items start at byte 24 and stop at the
            // body's end, so a count of 3 needs a body of at least 36 bytes.
            if (body[16] == 32) {
                const uint32_t count = u32(body + 20);
                for (uint32_t i = 0; i < count && 24 + 4 * (i + 1) <= bodyLength; ++i)
                    r.items.push_back(u32(body + 24 + 4 * i));
            }
            m_requests.push_back(r);
            break;
        default:
            break;
        }
        // The next request of the same reply follows at once.
        data += length;
        size -= length;
    }
}

} // namespace zk::test
