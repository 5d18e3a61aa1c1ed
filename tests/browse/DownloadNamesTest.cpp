#include "browse/DownloadNames.h"
#include "browse/DownloadProgress.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::browse;

namespace {

TEST(DownloadNamesTest, ANameIsItsLastPartWithoutHiddenCharactersOrLeadingDots)
{
    const struct
    {
        QString suggested;
        QString safe;
    } cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../.bashrc", "bashrc"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\Windows\\evil.exe", "evil.exe"},
        {"dir/sub/", "download"},
        {"..", "download"},
        {"", "download"},
        {"  spaced name.txt  ", "spaced name.txt"},
        {"line\nbreak\r.txt", "linebreak.txt"},
        {"tab\tand\x01"
         "bell.txt",
         "tabandbell.txt"},
        {QString::fromUtf8("invoice\u202Efdp.exe"), "invoicefdp.exe"}, // no direction override
        {QString::fromUtf8("caf\u00e9 \u00fcber.txt"), QString::fromUtf8("caf\u00e9 \u00fcber.txt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(c.suggested), c.safe) << c.suggested.toStdString();
}

TEST(DownloadNamesTest, ALongNameIsCutBeforeItsEndingToLeaveRoomForANumber)
{
    const QString name = safeFileName(QString(300, u'a') + ".pdf");
    EXPECT_LE(name.toUtf8().size(), 200);
    EXPECT_TRUE(name.endsWith("aaa.pdf"));
    const QString wide = safeFileName(QString(150, QChar(0x00e9)) + ".txt"); // two bytes each in UTF-8
    EXPECT_LE(wide.toUtf8().size(), 200);
    EXPECT_TRUE(wide.endsWith(".txt"));
}

TEST(DownloadNamesTest, NumberedNamesKeepTheEnding)
{
    EXPECT_EQ(numberedName("report.pdf", 1), "report (1).pdf");
    EXPECT_EQ(numberedName("archive.tar.gz", 2), "archive (2).tar.gz");
    EXPECT_EQ(numberedName("notes", 3), "notes (3)");
    EXPECT_EQ(numberedName("v1.2 notes.txt", 1), "v1.2 notes (1).txt");
}

class ReserveFileTest : public ::testing::Test
{
protected:
    QString in(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ReserveFileTest, ATakenNameGetsTheNextFreeNumberAndNothingIsReplaced)
{
    ASSERT_TRUE(test::writeFile(in("report.pdf"), "old"));
    ASSERT_TRUE(test::writeFile(in("report (1).pdf.download"), "")); // a download of that name under way
    const ReservedFile first = reserveFile(dir.path(), "report.pdf");
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.path, in("report (2).pdf"));
    EXPECT_TRUE(QFile::exists(first.path));
    EXPECT_EQ(reserveFile(dir.path(), "report.pdf").path, in("report (3).pdf"));
    EXPECT_EQ(test::readFile(in("report.pdf")), "old");
}

TEST_F(ReserveFileTest, ALinkInTheFolderIsNeverFollowed)
{
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath("target");
    ASSERT_TRUE(QFile::link(outside, in("data.bin"))); // dangling: nothing is there yet
    const ReservedFile file = reserveFile(dir.path(), "data.bin");
    EXPECT_EQ(file.path, in("data (1).bin"));
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(ReserveFileTest, AMissingFolderIsMadeAndAnUnwritableOneSaysWhy)
{
    const QString folder = in("Downloads/sub");
    EXPECT_EQ(reserveFile(folder, "a.txt").path, QDir(folder).filePath("a.txt"));

    ASSERT_TRUE(test::writeFile(in("plain file"), "x"));
    const ReservedFile refused = reserveFile(in("plain file"), "a.txt");
    EXPECT_EQ(refused.path, "");
    EXPECT_NE(refused.error, "");
}

TEST(DownloadProgressTest, StatusTextsGivePerCentSizeAndSpeed)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(progressText("big.bin", 9'000'000, 20'000'000, 3000),
              "Downloading big.bin: 45% of 20.0 MB, 3.0 MB/s");
    EXPECT_EQ(progressText("big.bin", 1500, 0, 0), "Downloading big.bin: 1.5 kB");
    EXPECT_EQ(progressText("big.bin", 0, 512, 10), "Downloading big.bin: 0% of 512 bytes, 0 bytes/s");
    EXPECT_EQ(savedText("/home/ann/Downloads/big.bin"),
              "Saved /home/ann/Downloads/big.bin - click to open its folder");
    EXPECT_EQ(failedText("big.bin", "Network disconnected"),
              "Download of big.bin failed: Network disconnected");
}

} // namespace
