#pragma once

#include "TestSupport.h"
#include "app/StartUp.h"
#include "base/SharedState.h"
#include "favorites/Bookmarks.h"
#include "lists/Lists.h"
#include "store/TableFile.h"
#include "vault/PasswordCipher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {

// One copy's collections in a folder of its own: bookmark and list tables open as the main window keeps
// them, a key for its passwords, and a clock.
struct Collections
{
    Collections()
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
        EXPECT_TRUE(bookmarks.openBookmarkFolders());
        EXPECT_TRUE(bookmarks.openBookmarks());
        EXPECT_TRUE(lists.openListDefinitions());
        EXPECT_TRUE(lists.openListSites());
    }

    void addBookmark(const QString& parent, const QString& folder, const QString& name, const QString& url)
    {
        EXPECT_TRUE(bookmarks.addBookmark(parent, folder, name, url));
    }
    void addList(const QString& name, const QString& description)
    {
        lists.addList();
        EXPECT_TRUE(lists.saveList(name, description, {}));
    }
    void addSite(const QString& list, const QString& url)
    {
        lists.siteTable.append();
        lists.siteTable.setField(lists::SiteListName, list);
        lists.siteTable.setField(lists::SiteURL, url);
        lists.siteTable.post();
    }
    // Every row of a table file, as texts by field position (the record number left out).
    QList<QStringList> rows(const store::TableLayout& layout) const
    {
        QList<QStringList> out;
        const Result<store::TableContent> read = store::tablefile::read(path(layout), layout);
        EXPECT_TRUE(read.ok()) << read.error().toStdString();
        if (!read)
            return out;
        for (const auto& record : read->records) {
            QStringList texts;
            for (qsizetype field = 1; field < record->values.size(); ++field)
                texts << record->values[field].toString();
            out << texts;
        }
        return out;
    }
    QString path(const store::TableLayout& layout) const { return dir.path() + u'/' + layout.fileName; }

    QTemporaryDir dir;
    SharedState state;
    FakeClock clock;
    MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    favorites::Bookmarks bookmarks{state, clock};
    lists::Lists lists{state, clock};
    store::Table mailAccounts{store::layouts::emailCfg()}; // the program's one object of EMailCfg.cds
};

} // namespace orvane::test
