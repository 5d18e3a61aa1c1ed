#include "mail/MessageList.h"

#include "mail/Pop3Mailbox.h"
#include "mail/WebMailbox.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

using namespace orvane::mail;

namespace {

// What each row shows in its last column and which message it stands for.
struct Row
{
    QString subject;
    QString id;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rows(const MessageList& list)
{
    std::vector<Row> shown;
    for (int row = 0; row < list.rowCount(); ++row)
        shown.push_back(
            {list.index(row, 2).data().toString(), list.index(row, 0).data(MessageList::IdRole).toString()});
    return shown;
}

MessageHeader header(const QString& id)
{
    return {id, QStringLiteral("05 Mar 2026 14:07:09"), QStringLiteral("Bob <bob@example.org>"),
            QStringLiteral("note ") + id};
}

struct ListCase
{
    const char* name;
    MailboxHabits habits;
    QStringList ids;
    std::vector<Row> expected;
    int firstMessageRow; // -1: none
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageListTest : public ::testing::TestWithParam<ListCase>
{
};

// Every row that stands for a message carries that message's id, whatever rows the mailbox adds around its
// messages; the others carry none, so a click or Delete there reaches no message.
TEST_P(MessageListTest, EachRowCarriesTheIdOfTheMessageItShows)
{
    const ListCase& c = GetParam();
    MessageList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.start(c.habits.titles, c.habits.blankLastRow);
    for (const QString& id : c.ids)
        list.append(header(id));
    EXPECT_EQ(rows(list), c.expected);
    EXPECT_EQ(list.messageCount(), c.ids.size());
    EXPECT_EQ(list.firstMessage().row(), c.firstMessageRow);
    if (const QModelIndex first = list.firstMessage(); first.isValid()) {
        EXPECT_EQ(list.index(first.row(), 0).data().toString(), u"05 Mar 2026 14:07:09"_s);
        EXPECT_EQ(list.index(first.row(), 1).data().toString(), u"Bob <bob@example.org>"_s);
    }

    // Another mailbox starts without these rows, and a listing still under way adds none to it.
    list.clear();
    list.append(header(QStringLiteral("late")));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_FALSE(list.firstMessage().isValid());
}

INSTANTIATE_TEST_SUITE_P(
    Mailboxes, MessageListTest,
    ::testing::Values(
        ListCase{"Pop3",
                 pop3Habits(),
                 {u"1"_s, u"2"_s, u"3"_s},
                 {{u"note 1"_s, u"1"_s}, {u"note 2"_s, u"2"_s}, {u"note 3"_s, u"3"_s}, {u""_s, u""_s}},
                 0},
        ListCase{"Pop3Empty", pop3Habits(), {}, {{u""_s, u""_s}}, -1},
        ListCase{"WebMail",
                 webMailHabits(),
                 {u"18c2"_s, u"18a7"_s},
                 {{u"Message"_s, u""_s}, {u"note 18c2"_s, u"18c2"_s}, {u"note 18a7"_s, u"18a7"_s}},
                 1},
        ListCase{"WebMailEmpty", webMailHabits(), {}, {{u"Message"_s, u""_s}}, -1}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

} // namespace
