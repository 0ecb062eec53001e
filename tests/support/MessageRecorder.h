#pragma once
// Records every message box the program shows and answers it with its
// default button (or a chosen answer), for as long as the object lives.
#include "frame/MessageSeam.h"
#include "support/QStringPrint.h"
#include <QString>
#include <ostream>
#include <vector>

namespace testsupport {

class MessageRecorder {
public:
    MessageRecorder()
    {
        m_old = SetMessageHandler([this](const MessageRequest &r) {
            seen.push_back(r);
            return answer ? answer : r.defaultButton;
        });
    }
    ~MessageRecorder() { SetMessageHandler(m_old); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    std::vector<MessageRequest> seen;
    int answer = 0; // 0: the default button

private:
    MessageHandler m_old;
};

} // namespace testsupport
