/*
 * Checks that ShowMessage returns the given default button when no handler is installed, and
 * otherwise passes caption and text unchanged to the handler and returns its answer.
 */
#include "frame/MessageSeam.h"
#include <gtest/gtest.h>

TEST(MessageSeam, AnswersDefaultButtonWithoutHandlerAndRoutesToHandler)
{
    auto old = SetMessageHandler(nullptr);
    EXPECT_EQ(ShowMessage("Atenção", "x", MsgIcon::Question, mbYes | mbNo, mbNo), mbNo);

    QString seen;
    SetMessageHandler([&](const MessageRequest &r) { seen = r.caption + "|" + r.text; return mbYes; });
    EXPECT_EQ(ShowMessage("Atenção", "Texto\rLinha"), mbYes);
    EXPECT_EQ(seen, QString("Atenção|Texto\rLinha"));
    SetMessageHandler(old);
}
