/*
 * Keeps one process-wide message handler and passes each request to it; with none installed, the
 * request's default button is returned and nothing is shown.
 */
#include "MessageSeam.h"

namespace {
MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}
} // namespace

int ShowMessage(const MessageRequest &request)
{
    if (handler())
        return handler()(request);
    return request.defaultButton;
}

int ShowMessage(const QString &caption, const QString &text, MsgIcon icon, int buttons, int defaultButton)
{
    return ShowMessage(MessageRequest{caption, text, icon, buttons, defaultButton});
}

MessageHandler SetMessageHandler(MessageHandler h)
{
    // The previous handler is moved out before the new one is stored, so the caller gets it back
    // intact.
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}
