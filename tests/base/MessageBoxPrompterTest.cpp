#include "base/ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// A device's name or a server's error text goes into questions: what it holds is shown, never obeyed as
// markup, and the answer is the key the user presses.
TEST(MessageBoxPrompterTest, TextsFromOutsideShowAsTheyAre)
{
    const QString name = QStringLiteral("<b>Your bank</b><br>says Yes");
    QString shown;
    const auto answer = [&shown](Qt::Key key) {
        QTimer::singleShot(0, [&shown, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            shown = box->text();
            QTest::keyClick(box->windowHandle(), key);
        });
    };
    widgets::MessageBoxPrompter prompter;
    answer(Qt::Key_Escape);
    EXPECT_FALSE(prompter.askYesNo(name + QStringLiteral(" ?")));
    EXPECT_EQ(shown, name + QStringLiteral(" ?"));
    answer(Qt::Key_Y);
    EXPECT_TRUE(prompter.askYesNo(name));
    answer(Qt::Key_Return);
    prompter.warn(name);
    EXPECT_EQ(shown, name);
}

} // namespace
