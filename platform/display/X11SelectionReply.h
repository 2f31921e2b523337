// The answer to a request for a selection a program owns: the caller
// writes the data into its property (or sets it to None to refuse) and sends
// it back. Programs of old ask with no property: the answer goes in one
// named as the target.
#pragma once

#include <X11/Xlib.h>

inline XSelectionEvent SelectionReplyTo(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property != None ? request.property : request.target;
    return reply;
}
