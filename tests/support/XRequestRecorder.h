#pragma once
// The requests one client sends the X server, as the server received them, through the
// RECORD extension: what a window manager gets asked, in the order it gets it, whatever it
// then makes of it. Only the requests that map, configure or set a property on a window.
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace zk::test {

struct XRequest {
    enum class Kind { Map, Configure, Property } kind;
    uint32_t window = 0;
    // Configure: the values asked, those the mask leaves out absent.
    bool hasPosition = false;
    int32_t x = 0, y = 0;
    // Property: which, and its 32-bit items (WM_NORMAL_HINTS and the like).
    uint32_t property = 0;
    std::vector<uint32_t> items;
};

class XRequestRecorder {
public:
    // Records, from now on, the requests of the client that owns `anyResourceOfIt` (a window
    // of this process's connection) on the display in DISPLAY. Fails the test when the
    // server has no RECORD extension.
    explicit XRequestRecorder(uint32_t anyResourceOfIt);
    ~XRequestRecorder();
    XRequestRecorder(const XRequestRecorder&) = delete;
    XRequestRecorder& operator=(const XRequestRecorder&) = delete;

    // Ends the recording once the server has handed over every request received before the
    // call; what was recorded, oldest first.
    std::vector<XRequest> Stop();

private:
    void take(const uint8_t* data, size_t size);

    xcb_connection_t* m_control = nullptr;
    xcb_connection_t* m_data = nullptr;
    uint32_t m_context = 0;
    unsigned m_sequence = 0;
    bool m_stopped = false;
    std::vector<XRequest> m_requests;
};

} // namespace zk::test
