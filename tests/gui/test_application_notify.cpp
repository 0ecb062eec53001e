/*
 * Checks that exceptions thrown while an event is delivered through TApplication::Deliver reach
 * the installed exception hook instead of escaping, and that a termination request waits for the
 * outermost delivery. The fixture installs a hook that records each exception as "class: message"
 * and restores the previous hook afterwards. It also clears the global termination request before
 * and after each test, so one test's request cannot end another's event loop.
 */
#include "frame/AppTermination.h"
#include "frame/ExceptionHook.h"
#include "frame/ui/Application.h"
#include "db/Exceptions.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records what reaches the application's exception hook.
class NotifyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Exception subclasses are recorded with their ClassName and Message, and any other
        // std::exception as "std" with what(). The first test expects a thrown int to arrive as
        // "Exception: Erro desconhecido.".
        m_old = SetExceptionHook([this](const std::exception &e) {
            const auto *ex = dynamic_cast<const Exception *>(&e);
            seen.push_back(QString::fromUtf8(ex ? ex->ClassName() : "std") + ": "
                           + (ex ? ex->Message() : QString::fromUtf8(e.what())));
        });
        ClearTerminationRequest();
    }
    void TearDown() override
    {
        // HandlerFailureDoesNotEscape installs a throwing hook, so restoring the saved one keeps
        // it from leaking into later tests.
        SetExceptionHook(m_old);
        ClearTerminationRequest();
    }
    // Delivers an event the way the application object does.
    static bool deliver(QObject *receiver, QEvent *event)
    {
        return TApplication::Deliver([&] { return QApplication::instance()->notify(receiver, event); });
    }

    QStringList seen;

private:
    ExceptionHook m_old;
};

// Press and release each go through Deliver, so a throw from the clicked slot is handled per
// click. The release carries NoButton, which leaves the button up.
void click(QPushButton &b)
{
    const QPointF pos(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, pos, b.mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, b.mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    TApplication::Deliver([&] { return QApplication::instance()->notify(&b, &press); });
    TApplication::Deliver([&] { return QApplication::instance()->notify(&b, &release); });
}

} // namespace

TEST_F(NotifyTest, ExceptionFromAnEventHandlerReachesTheHookAndTheProgramGoesOn)
{
    QPushButton button(QStringLiteral("Gerar"));
    button.resize(80, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        if (clicks == 1)
            throw EDatabaseError(QStringLiteral("Record/Key deleted"));
        if (clicks == 2)
            throw 42;
    });

    // The first click throws EDatabaseError, the second an int, and the third succeeds. A count of
    // 3 shows delivery went on after each failure.
    click(button);
    click(button);
    click(button);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("EDatabaseError: Record/Key deleted"),
                                 QStringLiteral("Exception: Erro desconhecido.")}));

    // The button still works after the failures.
    EXPECT_FALSE(button.isDown());
}

TEST_F(NotifyTest, HandlerFailureDoesNotEscape)
{
    // The hook itself throws here, so Deliver has to contain a failure raised inside its own
    // handling.
    SetExceptionHook([](const std::exception &) { throw std::runtime_error("no box"); });
    QEvent ev(QEvent::User);
    struct Thrower : QObject {
        bool event(QEvent *) override { throw std::runtime_error("boom"); }
    } thrower;
    EXPECT_NO_THROW(deliver(&thrower, &ev));
}

// A request made while an event is handled lets the handler finish (a modal
// box it opens still runs) and ends the loop once the outermost delivery returns.
TEST_F(NotifyTest, TerminationWaitsForTheOutermostDelivery)
{
    QEventLoop loop;
    int modalResult = 0;
    bool timedOut = false;
    // The inner delivery requests termination. The outer one then runs a modal loop that exits
    // with 7, and the main loop must still return 0 only after that.
    QTimer::singleShot(0, [&] {
        TApplication::Deliver([&] {
            TApplication::Deliver([] {
                TApplication::RequestTermination();
                return true;
            });
            QEventLoop modal; // stands for a message box shown after the request
            QTimer::singleShot(10, &modal, [&] { modal.exit(7); });
            modalResult = modal.exec();
            return true;
        });
    });
    // This is a safety exit, so a loop that never ends fails the test instead of hanging it.
    QTimer::singleShot(5000, &loop, [&] {
        timedOut = true;
        loop.exit(1);
    });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(modalResult, 7);
    EXPECT_TRUE(TerminationRequested());
}

TEST_F(NotifyTest, ExecReturnsAtOnceWhenTheEndWasRequestedBeforeTheLoop)
{
    Application_Terminate();
    EXPECT_EQ(TApplication::exec(), 0);
}
