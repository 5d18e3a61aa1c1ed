/*
 * Checks that a download's suggested name becomes a file name made of its last path part only,
 * with control and direction characters removed and a length limit kept. The tests then check how
 * a taken name is numbered, how a file is reserved in a folder without replacing or following
 * anything there, and the status texts shown while saving.
 */
#include "browse/DownloadNames.h"
#include "browse/DownloadProgress.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::browse;

namespace {

// The last part after either slash or backslash is kept. Leading dots and outer spaces are
// dropped, and a name left empty becomes "download".
TEST(DownloadNamesTest, ANameIsItsLastPartWithoutHiddenCharactersOrLeadingDots)
{
    const struct
    {
        QString suggested;
        QString safe;
    } cases[] = {
        {u"report.pdf"_s, u"report.pdf"_s},
        {u"../../.bashrc"_s, u"bashrc"_s},
        {u"/etc/passwd"_s, u"passwd"_s},
        {u"..\\..\\Windows\\evil.exe"_s, u"evil.exe"_s},
        {u"dir/sub/"_s, u"download"_s},
        {u".."_s, u"download"_s},
        {u""_s, u"download"_s},
        {u"  spaced name.txt  "_s, u"spaced name.txt"_s},
        {u"line\nbreak\r.txt"_s, u"linebreak.txt"_s},
        {u"tab\tand\x01"
         "bell.txt"_s,
         u"tabandbell.txt"_s},
        {QString::fromUtf8("invoice\u202Efdp.exe"), u"invoicefdp.exe"_s}, // no direction override
        {QString::fromUtf8("caf\u00e9 \u00fcber.txt"), QString::fromUtf8("caf\u00e9 \u00fcber.txt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(c.suggested), c.safe) << c.suggested.toStdString();
}

// The limit counts UTF-8 bytes, at most 200, and the cut falls before the ending: 150 "é" are 300
// bytes, so they are cut while ".txt" stays.
TEST(DownloadNamesTest, ALongNameIsCutBeforeItsEndingToLeaveRoomForANumber)
{
    const QString name = safeFileName(QString(300, u'a') + u".pdf"_s);
    EXPECT_LE(name.toUtf8().size(), 200);
    EXPECT_TRUE(name.endsWith(u"aaa.pdf"_s));
    const QString wide = safeFileName(QString(150, QChar(0x00e9)) + u".txt"_s); // two bytes each in UTF-8
    EXPECT_LE(wide.toUtf8().size(), 200);
    EXPECT_TRUE(wide.endsWith(u".txt"_s));
}

// The number goes before the first dot after the last space; "archive.tar.gz" keeps ".tar.gz"
// whole, and a name with no dot gets the number at its end.
TEST(DownloadNamesTest, NumberedNamesKeepTheEnding)
{
    EXPECT_EQ(numberedName(u"report.pdf"_s, 1), u"report (1).pdf"_s);
    EXPECT_EQ(numberedName(u"archive.tar.gz"_s, 2), u"archive (2).tar.gz"_s);
    EXPECT_EQ(numberedName(u"notes"_s, 3), u"notes (3)"_s);
    EXPECT_EQ(numberedName(u"v1.2 notes.txt"_s, 1), u"v1.2 notes (1).txt"_s);
}

class ReserveFileTest : public ::testing::Test
{
protected:
    QString in(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ReserveFileTest, ATakenNameGetsTheNextFreeNumberAndNothingIsReplaced)
{
    ASSERT_TRUE(test::writeFile(in(u"report.pdf"_s), "old"));
    // A ".download" file counts as taking its name, so number 1 is skipped as well.
    ASSERT_TRUE(test::writeFile(in(u"report (1).pdf.download"_s), "")); // a download of that name under way
    const Result<QString> first = reserveFile(dir.path(), u"report.pdf"_s);
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    EXPECT_EQ(*first, in(u"report (2).pdf"_s));
    // Reserving creates the file, so the next call on the same name moves on to number 3.
    EXPECT_TRUE(QFile::exists(*first));
    EXPECT_EQ(reserveFile(dir.path(), u"report.pdf"_s).value(), in(u"report (3).pdf"_s));
    EXPECT_EQ(test::readFile(in(u"report.pdf"_s)), "old");
}

TEST_F(ReserveFileTest, ALinkInTheFolderIsNeverFollowed)
{
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath(u"target"_s);
    // A dangling link still counts as taken, and nothing is created at its target.
    ASSERT_TRUE(QFile::link(outside, in(u"data.bin"_s))); // dangling: nothing is there yet
    EXPECT_EQ(reserveFile(dir.path(), u"data.bin"_s).value(), in(u"data (1).bin"_s));
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(ReserveFileTest, AMissingFolderIsMadeAndAnUnwritableOneSaysWhy)
{
    const QString folder = in(u"Downloads/sub"_s);
    EXPECT_EQ(reserveFile(folder, u"a.txt"_s).value(), QDir(folder).filePath(u"a.txt"_s));

    ASSERT_TRUE(test::writeFile(in(u"plain file"_s), "x"));
    // A path that is a plain file cannot be made into a folder, so the result fails with a
    // non-empty reason.
    const Result<QString> refused = reserveFile(in(u"plain file"_s), u"a.txt"_s);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error(), u""_s);
}

TEST(DownloadProgressTest, StatusTextsGivePerCentSizeAndSpeed)
{
    // The C locale fixes the decimal point, so the expected texts match on any machine.
    QLocale::setDefault(QLocale::c());
    // Trace: 9,000,000 of 20,000,000 bytes is 45%, and 9,000,000 bytes over 3000 ms is 3,000 bytes
    // per ms, shown as 3.0 MB/s with 1000-based units.
    EXPECT_EQ(progressText(u"big.bin"_s, 9'000'000, 20'000'000, 3000),
              u"Downloading big.bin: 45% of 20.0 MB, 3.0 MB/s"_s);
    // With no total size known, only the amount so far is shown: 1500 bytes as 1.5 kB.
    EXPECT_EQ(progressText(u"big.bin"_s, 1500, 0, 0), u"Downloading big.bin: 1.5 kB"_s);
    EXPECT_EQ(progressText(u"big.bin"_s, 0, 512, 10), u"Downloading big.bin: 0% of 512 bytes, 0 bytes/s"_s);
    EXPECT_EQ(savedText(u"/home/ann/Downloads/big.bin"_s),
              u"Saved /home/ann/Downloads/big.bin - click to open its folder"_s);
    EXPECT_EQ(failedText(u"big.bin"_s, u"Network disconnected"_s),
              u"Download of big.bin failed: Network disconnected"_s);
}

} // namespace
