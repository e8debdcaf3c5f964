/*
 * Ends a launcher's start-up notification by sending a text message to the X root window. The text
 * is built first, with the id escaped, and then cut into client messages of twenty bytes that the
 * X server passes to whoever watches the root window. Without an X11 connection, a screen or both
 * atoms, nothing is sent.
 */
#include "platform/ui/StartupNotification.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vesk {

std::string StartupRemoveMessage(std::string_view id)
{
    std::string message = "remove: ID=";
    for (char c : id) {
        if (c == '"' || c == '\\' || c == ' ')
            message += '\\';
        message += c;
    }
    return message;
}

namespace {

xcb_atom_t AtomOf(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create the atom when it does not exist yet. The reply is allocated
    // by xcb and must be freed here.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

void EndStartupNotification(std::string_view id)
{
    if (id.empty())
        return;
    // There is no X11 interface when Qt runs on another platform, such as Wayland.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (!screen.rem)
        return;
    const xcb_window_t root = screen.data->root;
    const xcb_atom_t begin = AtomOf(c, "_NET_STARTUP_INFO_BEGIN"), more = AtomOf(c, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    // The message and its closing NUL, twenty bytes a client message; the
    // first says a message begins, the rest go on with it.
    const std::string message = StartupRemoveMessage(id);
    // An id of 18 plain characters makes 29 bytes, 30 with the NUL: one message of 20 bytes and
    // one of 10, whose unused bytes stay zero.
    const std::size_t length = message.size() + 1;
    for (std::size_t sent = 0; sent < length; sent += 20) {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 8;
        e.window = root;
        e.type = sent == 0 ? begin : more;
        std::memcpy(e.data.data8, message.c_str() + sent, std::min<std::size_t>(20, length - sent));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&e));
    }
    // The events may still wait in xcb's own buffer; this pushes them out.
    xcb_flush(c);
}

}  // namespace vesk
