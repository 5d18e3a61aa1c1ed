#include "base/ui/DeviceChoice.h"

#include "UiSupport.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;

namespace {

// Runs `answer` on the question once it is open, the way a person answers it.
int choose(const std::function<void(QWidget* dialog)>& answer)
{
    QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
    return widgets::chooseDevice(nullptr, QStringLiteral("<b>To which device</b> does \"Home\" go?"),
                                 {QStringLiteral("OrvaneApp1:Bob 3"), QStringLiteral("OrvaneApp1:Carl 9")});
}

// Something private goes nowhere by default: Enter alone sends nothing, a device is picked by its name.
TEST(DeviceChoiceTest, NothingIsChosenUntilTheUserPicksADeviceByItsName)
{
    const int picked = choose([](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLabel*>()->textFormat(), Qt::PlainText);
        auto* list = qobject_cast<QListWidget*>(test::findByAccessibleName(dialog, u"Devices"_s));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 2);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << "Enter with no device chosen sends nothing";
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Down);
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->selectedItems().first()->text(), u"OrvaneApp1:Carl 9"_s);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(choose([](QWidget* dialog) { QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape); }), -1);
}

} // namespace
