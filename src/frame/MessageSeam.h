#pragma once
// The one way the program shows a message box. The window layer installs a
// handler that shows a real box; tests install one that records and answers.
#include <QString>
#include <functional>

enum class MsgIcon { None, Information, Warning, Error, Question };

enum MsgButton { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };

struct MessageRequest {
    QString caption;
    QString text;      // lines broken by '\r'
    MsgIcon icon = MsgIcon::None;
    int buttons = mbOK;
    int defaultButton = mbOK;
};

using MessageHandler = std::function<int(const MessageRequest &)>;

// Shows the box and returns the pressed button. Without a handler the
// default button is answered.
int ShowMessage(const MessageRequest &request);
int ShowMessage(const QString &caption, const QString &text, MsgIcon icon = MsgIcon::Information,
                int buttons = mbOK, int defaultButton = mbOK);

// Installs a handler; returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);
